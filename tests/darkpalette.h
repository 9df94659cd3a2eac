/*
 * Helpers for tests of text colours on a dark background. DarkPalette swaps the application's
 * palette for as long as it lives, and ExpectReadable then measures the coloured text of an edit
 * against that edit's own background, using the contrast ratio built on Luminance. The palette
 * must be in place before the edit is coloured, or the colours belong to another background.
 */
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string>

// WCAG's relative luminance of a colour.
inline double Luminance(const QColor& colour) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it; the weights
    // below apply to linear light only.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, and white on black gives 1.05 / 0.05 = 21.
inline double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The application's palette made dark for one test, as a dark desktop theme gives it.
class DarkPalette {
  public:
    DarkPalette() : saved_(QApplication::palette()) {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
        dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(saved_); }
    // A copy would put the saved palette back a second time, at the end of its own life.
    DarkPalette(const DarkPalette&) = delete;
    DarkPalette& operator=(const DarkPalette&) = delete;

  private:
    QPalette saved_;
};

// Each range of the text with its own colour, against the edit's background, at least 4.5:1.
inline void ExpectReadable(QTextEdit* rich, QPlainTextEdit* plain, const std::string& what) {
    // One of the two pointers must be set; rich is used if both are.
    QTextDocument* document = rich != nullptr ? rich->document() : plain->document();
    const QPalette palette = rich != nullptr ? rich->palette() : plain->palette();
    const QColor base = palette.color(QPalette::Base);
    int ranges = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Colours set by a syntax highlighter live in the block's layout and not in the document,
        // so the fragments below would not show them.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.hasProperty(QTextFormat::ForegroundBrush)) {
                ++ranges;
                EXPECT_GE(Contrast(range.format.foreground().color(), base), 4.5)
                    << what << " line " << block.blockNumber() + 1 << " at " << range.start;
            }
        }
        // Colours that are part of the document itself are found in the character formats of its
        // fragments.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                ++ranges;
                EXPECT_GE(Contrast(format.foreground().color(), base), 4.5)
                    << what << " line " << block.blockNumber() + 1;
            }
        }
    }
    // Without this, a text with no colours at all would pass unmeasured.
    EXPECT_GT(ranges, 0) << what;
}
