/*
 * Puts the program's questions to the user through real Qt dialogs, unless a replacement has been
 * installed. Callers reach the object in use through prompts(), which checks the shared
 * replacement pointer on each call, so a swap takes effect from the next call on. Icons, buttons,
 * colours and file filters are converted to Qt's forms on the way in, and answers and colours are
 * converted back on the way out.
 */
#include "prompts.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

namespace {

QMessageBox::Icon ToQtIcon(Prompts::Icon icon) {
    switch (icon) {
        case Prompts::Icon::Error:
            return QMessageBox::Critical;
        case Prompts::Icon::Warning:
            return QMessageBox::Warning;
        case Prompts::Icon::Information:
            return QMessageBox::Information;
        case Prompts::Icon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(Prompts::Buttons buttons) {
    switch (buttons) {
        case Prompts::Buttons::Ok:
            return QMessageBox::Ok;
        case Prompts::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Prompts::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A window manager cuts a title wider than its window, and a short message makes a narrow box:
// a row of the caption's width, with room for the title bar's icon and buttons, keeps it whole.
void KeepCaptionVisible(QMessageBox& box, const QString& caption) {
    // The message box's grid is an internal arrangement of Qt; with another kind of layout the
    // cast gives null and the box keeps its usual width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    constexpr int kTitleBarExtras = 120;
    // Multiplying before dividing keeps the integer rounding below one pixel: a caption 200 pixels
    // wide asks for 200 * 11 / 10 + 120 = 340.
    const int width = box.fontMetrics().horizontalAdvance(caption) * 11 / 10 + kTitleBarExtras;
    // The spacer has no height and spans every column of a new last row, so it widens the box
    // without moving its contents. The grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

class DialogPrompts final : public Prompts {
  public:
    Answer Message(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                   Buttons buttons) override {
        QMessageBox box(ToQtIcon(icon), caption, text, ToQtButtons(buttons), parent);
        KeepCaptionVisible(box, caption);
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            case QMessageBox::Cancel:
                return Answer::Cancel;
            default:
                // An Ok box answers Ok however it is closed; in the other boxes a result that
                // matches none of the cases above counts as Cancel.
                return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        }
    }

    std::optional<QString> OpenFile(QWidget* parent, const FileDialog& options) override {
        QFileDialog dialog(parent, options.caption, QString(), QtFileFilter(options.filter));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        return Run(dialog, options);
    }

    std::optional<QString> SaveFile(QWidget* parent, const FileDialog& options) override {
        QFileDialog dialog(parent, options.caption, QString(), QtFileFilter(options.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!options.promptOverwrite) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        }
        return Run(dialog, options);
    }

    std::optional<std::uint32_t> ChooseColor(QWidget* parent, std::uint32_t initial) override {
        // Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The
        // top byte is ignored here and is 0 in the result.
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(start, parent);
        // Cancelling the colour dialog returns an invalid colour, which must not be packed as if
        // it were black.
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(chosen.red()) |
               (static_cast<std::uint32_t>(chosen.green()) << 8) |
               (static_cast<std::uint32_t>(chosen.blue()) << 16);
    }

    int ExecDialog(QDialog& dialog) override { return dialog.exec(); }

  private:
    static std::optional<QString> Run(QFileDialog& dialog, const FileDialog& options) {
        if (!options.defaultExtension.isEmpty()) {
            dialog.setDefaultSuffix(options.defaultExtension);
        }
        if (!options.initialName.isEmpty()) {
            dialog.selectFile(options.initialName);
        }
        // The second test protects constFirst below, which needs a list that is not empty.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    }
};

std::unique_ptr<Prompts>& replacementPrompts() {
    static std::unique_ptr<Prompts> replacement;
    return replacement;
}

}  // namespace

Prompts& prompts() {
    static DialogPrompts real;
    if (replacementPrompts()) {
        return *replacementPrompts();
    }
    return real;
}

// The previous replacement is destroyed here, so a reference obtained from prompts() while it was
// in use must not be kept across this call.
void SetPrompts(std::unique_ptr<Prompts> replacement) {
    replacementPrompts() = std::move(replacement);
}

QString QtFileFilter(const QString& resourceFilter) {
    // Dropping empty parts makes the closing "||" harmless: "Name (*.x)|*.x|All (*.*)|*.*||" gives
    // four parts, thus two pairs. An empty name or pattern in the middle would shift the pairs
    // after it.
    const QStringList parts = resourceFilter.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // "*.*" means every file on Windows; here it would hide the files without a dot.
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        // Qt reads the patterns from the name's parentheses, so the name shows the mapped ones.
        QString name = parts[i].trimmed();
        const qsizetype open = name.lastIndexOf(u'(');
        // Only a parenthesis that ends the name and has text before it is cut off: "All (*.*)"
        // becomes "All", and the next line makes it "All (*)".
        if (open > 0 && name.endsWith(u')')) {
            name = name.left(open).trimmed();
        }
        filters << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}
