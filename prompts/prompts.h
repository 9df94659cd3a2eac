#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

// Every message box, file dialog, colour chooser and modal dialog of the program goes through
// this seam, so tests answer them with scripted replies and every question path runs unattended.
class Prompts {
  public:
    enum class Icon { Error, Warning, Information, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    struct FileDialog {
        QString caption;               // empty: the platform's own
        QString filter;                // the resource form: "Name (*.x)|*.x|All (*.*)|*.*||"
        QString defaultExtension;      // without the dot
        QString initialName;           // file name or path proposed
        bool mustExist = false;        // open: the file must exist
        bool promptOverwrite = false;  // save: ask before replacing a file
    };

    virtual ~Prompts() = default;

    virtual Answer Message(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                           Buttons buttons) = 0;
    // The chosen path, or nullopt on Cancel.
    virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialog& options) = 0;
    virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialog& options) = 0;
    // Colours are 0x00BBGGRR.
    virtual std::optional<std::uint32_t> ChooseColor(QWidget* parent, std::uint32_t initial) = 0;
    // Runs one of our own modal dialogs; tests read its widgets and return a result instead.
    virtual int ExecDialog(QDialog& dialog) = 0;
};

// The prompts in use: the real dialogs unless a test installed its own.
Prompts& prompts();

// Replaces the prompts in use (tests); nullptr restores the real dialogs.
void SetPrompts(std::unique_ptr<Prompts> replacement);

// "Name (*.x)|*.x|All (*.*)|*.*||" as a Qt file dialog filter; "*.*" becomes "*", every file.
QString QtFileFilter(const QString& resourceFilter);
