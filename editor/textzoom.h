#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

// One text size for the windows that show text (editor, run view, help, task window): Ctrl++
// and Ctrl+- make it larger and smaller, Ctrl+0 brings the window's own size back. The size is
// remembered in the settings store, so every window opens with the size last chosen.
class TextZoom : public QObject {
  public:
    static constexpr int kSmallest = -4;
    static constexpr int kLargest = 16;

    // The keys work anywhere in `window`; `texts` take the size, from the fonts they have now.
    TextZoom(QWidget& window, std::vector<QWidget*> texts);

    // Points added to each text's own size.
    int Step() const { return step_; }
    void SetStep(int step);

    // The remembered step, clamped.
    static int Remembered();

  private:
    struct Text {
        QPointer<QWidget> widget;
        QFont font;
    };
    void Apply();

    std::vector<Text> texts_;
    int step_ = 0;
};
