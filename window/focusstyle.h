#pragma once

#include <QProxyStyle>

// The platform's style with a focus that shows on every control walked by keys. Fusion, the
// style of Qt programs on Debian's desktops, draws a default button with the focus as it draws
// it without, and a text view's frame alike with and without: here both get the focus outline.
class FocusStyle : public QProxyStyle {
  public:
    // Over the style of the given name (the application's when empty).
    explicit FocusStyle(const QString& baseName = {});

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
