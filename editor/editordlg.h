#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "editor/editorclock.h"
#include "editor/programtext.h"
#include "lang/keywords.h"

class CCommandListBox;
class CNewNameDlg;
class CProgramEdit;
class ProgramDocument;
class ProgramHighlighter;
class TextZoom;
class Prompts;
class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QTextEdit;
class ResourceSource;
class StructurePartner;

// The program editor (dialog 129): the whole program text in one editor control beside the
// self-refreshing list of the commands and conditions it defines, or the built-in reference.
class CEditorDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultKeep = 1;
    static constexpr int kResultDiscard = 2;
    static constexpr unsigned kFirstRefreshPeriod = 1000;

    // keywords are the spellings in force; clock null: the steady clock.
    CEditorDlg(QWidget* owner, const KeywordTable& keywords, const ResourceSource& resources,
               Prompts& prompts, EditorClock* clock = nullptr);
    ~CEditorDlg() override;

    void SetKeywords(const QString& commandWord, const QString& conditionWord,
                     const QString& bodyTemplate);
    void SetFileName(const QString& fileName);
    void SetProgramText(std::string bytes);

    // The opening: the text with the caret at the byte offset editPosition and its line on
    // top, the first refresh, the title, the reference, the timer, the focus on the list.
    void Open(int editPosition);

    void RefreshList();
    void JumpToDefinition();
    void InsertNewDefinition();
    void ToggleReference();
    // Every command of the dialog's menu, buttons and controls arrives here.
    void OnCommand(int id);

    bool Modified() const { return modified_; }
    bool ReferenceShown() const { return referenceShown_; }
    const std::string& ResultText() const { return resultText_; }
    unsigned RefreshPeriod() const { return refreshPeriod_; }
    const ProgramText& Program() const { return *program_; }

    CProgramEdit* Editor() const { return edit_; }
    CCommandListBox* List() const { return list_; }
    QTextEdit* Reference() const { return reference_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    QAction* MenuCommand(int id) const;
    CNewNameDlg& NewNameDialog() { return *newNameDlg_; }

    // The editor's whole text, line ends as '\n'.
    QString EditorText() const;

    void reject() override;
    void done(int result) override;

    // The keyword of the reference at a position of its text, put in at the editor's caret with
    // a blank where it would touch a word; false when no keyword stands there.
    bool InsertReferenceWord(int referencePosition);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // shownText: the editor's text when the caller holds it already.
    void RefreshListFrom(std::optional<QStringView> shownText);
    void Keep();
    void Discard();
    void MarkModified();
    void ShowTitle();
    void ShowCaretPlace();
    void UpdateStructureMatch();
    bool CaretOnOpeningWord() const;
    void ScrollLineToTop(int line);
    void BuildControls();

    const ResourceSource& resources_;
    Prompts& prompts_;
    std::unique_ptr<EditorClock> ownClock_;
    EditorClock& clock_;
    std::array<QString, kKeywordCount> spellings_;

    bool referenceShown_ = false;
    QString fileName_;
    bool modified_ = false;
    std::string resultText_;
    std::unique_ptr<CNewNameDlg> newNameDlg_;
    QString commandWord_;
    QString conditionWord_;
    QString bodyTemplate_;
    unsigned refreshPeriod_ = kFirstRefreshPeriod;
    int openingTopLine_ = -1;  // the line put on top at opening, until the dialog is shown
    std::unique_ptr<ProgramText> program_;

    QTimer refreshTimer_;
    QTimer structureTimer_;
    QMenuBar* menuBar_ = nullptr;
    CCommandListBox* list_ = nullptr;
    CProgramEdit* edit_ = nullptr;
    QTextEdit* reference_ = nullptr;
    QPushButton* toggleButton_ = nullptr;
    QLabel* caretPlace_ = nullptr;
    ProgramHighlighter* highlighter_ = nullptr;
    TextZoom* textZoom_ = nullptr;
    std::unique_ptr<StructurePartner> structure_;
};

// What the editor opened by the window's editing command did with the program.
struct EditorOutcome {
    bool kept = false;      // closed with keep: the document holds the edited text
    bool modified = false;  // the text was edited while the editor was open
};

// The window's editing command: the editor over the document with the spellings in force, the
// caret at the byte offset editPosition; on keep the document takes the text and moves its state.
// The caller sets its edit position back to 0 afterwards.
EditorOutcome RunProgramEditor(QWidget* owner, ProgramDocument& document,
                               const KeywordTable& keywords, const ResourceSource& resources,
                               Prompts& prompts, int editPosition);

// The spellings of a keyword table as the editor shows them.
std::array<QString, kKeywordCount> ShownSpellings(const KeywordTable& keywords);
