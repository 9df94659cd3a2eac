/*
 * Changes the text size of a group of widgets by a shared step, driven by keyboard shortcuts and
 * remembered in the settings. Each size is worked out from the font a widget had at construction,
 * so steps do not add up and step 0 restores the original.
 */
#include "editor/textzoom.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

#include "base/settingsstore.h"

namespace {

const QString kSection = QStringLiteral("Learner");
const QString kKey = QStringLiteral("TextSize");

}  // namespace

TextZoom::TextZoom(QWidget& window, std::vector<QWidget*> texts) : QObject(&window) {
    for (QWidget* text : texts) {
        // The fonts must be taken before the first Apply, or a remembered step would become part
        // of the base size.
        texts_.push_back({text, text->font()});
    }
    const auto keys = [&](std::initializer_list<QKeySequence> sequences, auto act) {
        for (const QKeySequence& sequence : sequences) {
            auto* shortcut = new QShortcut(sequence, &window);
            connect(shortcut, &QShortcut::activated, this, act);
        }
    };
    // "+" is a shifted key on most keyboards, "=" beside it and the keypad's need no Shift.
    keys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
         [this] { SetStep(step_ + 1); });
    keys({QKeySequence(Qt::CTRL | Qt::Key_Minus),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))},
         [this] { SetStep(step_ - 1); });
    keys({QKeySequence(Qt::CTRL | Qt::Key_0),
          QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))},
         [this] { SetStep(0); });
    // Set directly and not through SetStep, so starting up writes nothing to the settings.
    step_ = Remembered();
    Apply();
}

int TextZoom::Remembered() {
    return std::clamp(SettingsStore().ReadInt(kSection, kKey, 0), kSmallest, kLargest);
}

void TextZoom::SetStep(int step) {
    step = std::clamp(step, kSmallest, kLargest);
    // At either limit a further key press ends here, without touching fonts or settings.
    if (step == step_) {
        return;
    }
    step_ = step;
    Apply();
    SettingsStore store;
    store.WriteInt(kSection, kKey, step_);
    store.Flush();
}

void TextZoom::Apply() {
    for (const Text& text : texts_) {
        if (text.widget.isNull()) {
            continue;
        }
        QFont font = text.font;
        // pointSizeF() is -1 for a font sized in pixels, which takes the other branch.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(std::max(4.0, font.pointSizeF() + step_));
        } else {
            // Multiplying before the integer division matters: step 3 adds 4 pixels, step 2 adds
            // 2.
            font.setPixelSize(std::max(6, font.pixelSize() + step_ * 4 / 3));
        }
        text.widget->setFont(font);
    }
}
