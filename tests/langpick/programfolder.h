/*
 * Holds the fixture and the fakes for tests of the language selector: a temporary program folder
 * that can be filled, write-protected and compared, and prompts that record what is shown and
 * answer from a script. A test prepares a ProgramFolder, sets up a SelectorScript, wraps it in
 * ScriptedSelectorPrompts and opens the dialog with OpenSelector. The prompts and the dialog's
 * start callback write into that one script, which the test reads afterwards. The functions at the
 * end reach the dialog's widgets by object name.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "langpick/selectordlg.h"
#include "langpick/selectorprompts.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// Readable failures: gtest prints QStrings and byte arrays as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo through the namespace of its argument, so both overloads must stand in
// Qt's; the macros around them open it when Qt is built with one.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

inline const QString kBuiltIn = QStringLiteral("Magyar <Beépített> (Hungarian <Integrated>)");

// The real English name file, so the fixtures read what the build ships.
inline QByteArray EnglishName() {
    QFile file(QStringLiteral(LANGPICK_ENGLISH_NAME_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// User id 0 passes write checks whatever the file mode says, so MakeReadOnly does not hold it
// back. The effective id is asked for because file access goes by it.
inline bool RunsAsAdministrator() {
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// A throw-away program folder F with its Resources folder. Module files are a few bytes that
// name themselves: the selector copies bytes and never looks inside.
class ProgramFolder {
  public:
    ProgramFolder() { QDir(path()).mkpath(QStringLiteral("Resources")); }
    ~ProgramFolder() {
        // Give back write access so the temporary folder can be removed.
        QDirIterator all(path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        // The iterator yields only what lies below F, so F gets its access back separately. The
        // tree itself is deleted after this body, when dir_ is destroyed.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        while (all.hasNext()) {
            const QString entry = all.next();
            // The owner's rights are added to those the entry has. The execute bit matters for
            // subfolders, which cannot be entered without it.
            QFile::setPermissions(entry, QFile::permissions(entry) | QFile::WriteOwner |
                                             QFile::ReadOwner | QFile::ExeOwner);
        }
    }

    QString path() const { return dir_.path(); }
    QString At(const QString& relative) const { return path() + u'/' + relative; }

    void Write(const QString& relative, const QByteArray& bytes) const {
        QFile file(At(relative));
        // ASSERT leaves only this function, so after a failure the caller still goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            << relative.toStdString();
        file.write(bytes);
    }
    void MakeFolder(const QString& relative) const {
        QDir(path()).mkpath(relative);
        // The file inside keeps a plain rmdir from removing the folder; it takes a recursive
        // removal, as in Remove.
        Write(relative + QStringLiteral("/inside"), "keeps the folder non-empty");
    }
    void Remove(const QString& relative) const {
        const QFileInfo info(At(relative));
        // isDir follows links, so without the second test a link to a folder would have the
        // contents of its target deleted instead of being removed itself.
        if (info.isDir() && !info.isSymLink()) {
            QDir(At(relative)).removeRecursively();
        } else {
            QFile::remove(At(relative));
        }
    }
    // Offers Resources/stem.rrs with its name file.
    void Offer(const QString& stem, const QByteArray& name) const {
        Write(QStringLiteral("Resources/") + stem + QStringLiteral(".rrs"), ModuleBytes(stem));
        Write(QStringLiteral("Resources/") + stem + QStringLiteral(".rsn"), name);
    }
    // Installs a pair as a previous run would have left it.
    void Install(const QString& stem, const QByteArray& name) const {
        Write(QStringLiteral("language.rrs"), ModuleBytes(stem));
        Write(QStringLiteral("language.rsn"), name);
    }
    // The bytes depend on the stem alone, so a test can tell which module was installed: "english"
    // gives "fake resource module english".
    static QByteArray ModuleBytes(const QString& stem) {
        return "fake resource module " + stem.toUtf8();
    }
    // Replaces the whole mode, leaving no write bit for anyone: a file gets 0444 and a folder
    // 0554, since a folder needs execute rights to be entered.
    void MakeReadOnly(const QString& relative) const {
        QFile::setPermissions(
            At(relative), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther |
                              (QFileInfo(At(relative)).isDir() ? QFile::ExeOwner | QFile::ExeGroup
                                                               : QFile::Permissions()));
    }

    // Every entry below F, hidden ones included: folders as "<folder>", files as their bytes.
    std::map<QString, QByteArray> Snapshot() const {
        std::map<QString, QByteArray> entries;
        // On Unix the System flag also brings in broken links and special files, so leftovers of
        // those kinds show up too.
        QDirIterator all(path(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString entry = all.next();
            const QString relative = QDir(path()).relativeFilePath(entry);
            if (QFileInfo(entry).isDir()) {
                entries[relative] = "<folder>";
                continue;
            }
            QFile file(entry);
            // A file that cannot be opened still gets an entry, so it is not mistaken for a
            // missing one.
            entries[relative] = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        }
        return entries;
    }
    // The installed pair and anything else in F itself, Resources left out.
    std::map<QString, QByteArray> Installed() const {
        std::map<QString, QByteArray> entries = Snapshot();
        // The prefix covers the folder's own entry as well as paths such as
        // "Resources/english.rrs", so no other entry in F may begin with that word if it is to be
        // seen.
        std::erase_if(entries, [](const auto& entry) {
            return entry.first.startsWith(QStringLiteral("Resources"));
        });
        return entries;
    }

  private:
    QTemporaryDir dir_;
};

// What the scripted prompts saw and how they answer.
struct SelectorScript {
    struct Shown {
        QString text;
        QString caption;
        // True for a question with retry and cancel, false for a plain error; RetryBoxes counts by
        // it.
        bool retryBox = false;
    };
    std::vector<Shown> messages;
    std::deque<SelectorPrompts::Answer> answers;  // for the retry box; Cancel when empty
    std::function<void(int)> beforeAnswer;        // called with the retry box's count so far
    std::function<int(QDialog&)> dialog;          // our modal dialogs; Rejected when unset
    int dialogsRun = 0;
    std::vector<QString> started;
    // The start callback returns this as it is at every start, after noting the program in
    // `started`.
    std::optional<QString> startFailure;
};

class ScriptedSelectorPrompts final : public SelectorPrompts {
  public:
    explicit ScriptedSelectorPrompts(SelectorScript& script) : script_(script) {}

    Answer RetryOrCancel(QWidget*, const QString& text, const QString& caption) override {
        script_.messages.push_back({text, caption, true});
        // The box is recorded first, so the first call gets 1. The answer is taken only after the
        // callback, which may therefore still change the folder or add answers.
        if (script_.beforeAnswer) {
            script_.beforeAnswer(RetryBoxes());
        }
        // Cancel as the fallback also ends a retry loop when the script holds too few answers.
        if (script_.answers.empty()) {
            return Answer::Cancel;
        }
        const Answer answer = script_.answers.front();
        script_.answers.pop_front();
        return answer;
    }
    void ShowError(QWidget*, const QString& text, const QString& caption) override {
        script_.messages.push_back({text, caption, false});
    }
    int ExecDialog(QDialog& dialog) override {
        ++script_.dialogsRun;
        // No event loop runs: the callback works on the dialog object directly, and its return
        // value stands for the dialog's result.
        return script_.dialog ? script_.dialog(dialog) : QDialog::Rejected;
    }

  private:
    int RetryBoxes() const {
        return static_cast<int>(std::count_if(script_.messages.begin(), script_.messages.end(),
                                              [](const auto& shown) { return shown.retryBox; }));
    }
    SelectorScript& script_;
};

inline std::unique_ptr<CSelectorDlg> OpenSelector(const ProgramFolder& folder,
                                                  SelectorPrompts& prompts,
                                                  SelectorScript& script) {
    // The dialog is given `prompts`, and its callback holds `script` by reference, so both must
    // outlive the returned dialog.
    auto dialog = std::make_unique<CSelectorDlg>(
        prompts,
        [&script](const QString& program) {
            script.started.push_back(program);
            return script.startFailure;
        },
        folder.path());
    return dialog;
}

// Gives null when no combo box has this object name. The helpers below use the result as it is, so
// they depend on the dialog keeping that name.
inline QComboBox* Languages(CSelectorDlg& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("languages"));
}

inline QStringList Entries(CSelectorDlg& dialog) {
    QStringList texts;
    QComboBox* combo = Languages(dialog);
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

// The selected entry's text, or "<none>".
inline QString Selected(CSelectorDlg& dialog) {
    QComboBox* combo = Languages(dialog);
    return combo->currentIndex() < 0 ? QStringLiteral("<none>") : combo->currentText();
}

inline void Choose(CSelectorDlg& dialog, const QString& text) {
    QComboBox* combo = Languages(dialog);
    const int index = combo->findText(text, Qt::MatchExactly);
    // Stops before setCurrentIndex(-1), which would clear the selection without a word.
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

// Asking for the base class finds push buttons and other kinds alike; the result is null when no
// button has the name.
inline QAbstractButton* Button(CSelectorDlg& dialog, const char* name) {
    return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
}
