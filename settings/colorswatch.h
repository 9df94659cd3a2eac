#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

// A focusable patch of one colour (0x00BBGGRR). A click, a double click or the space bar opens the
// colour chooser with that colour; choosing one with OK makes it the swatch's colour.
class CColorSwatch : public QWidget {
    Q_OBJECT
  public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    std::uint32_t Color() const { return color_; }
    // Repaints; emits colorChanged only when the value differs.
    void SetColor(std::uint32_t color);
    bool HasFocusMark() const { return focused_; }

    QSize sizeHint() const override;

  signals:
    void colorChanged(std::uint32_t color);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void Choose();

    std::uint32_t color_ = 0;
    bool focused_ = false;
    // The left button went down on the swatch: its release there is a click.
    bool pressed_ = false;
    // The release that ends a double click opens nothing.
    bool endsDoubleClick_ = false;
    // When the last click opened the chooser, so the double click it begins does not again.
    std::optional<quint64> chosenByClickAt_;
};
