/*
 * Runs the modal program editor: a list of definitions, or a keyword reference in its place,
 * beside an edit with colouring, completion and marks on structure words. RunProgramEditor sets
 * keywords, text and file name first, because Open fills the controls from them, and then runs the
 * dialog. Buttons, menus and the child controls' commands meet in OnCommand, which hands each to
 * its method. One timer rebuilds the list from the text, another delays the search for a structure
 * partner. Keep leaves the encoded text in resultText_ and Discard leaves without it; both go
 * through done, which stops the timers.
 */
#include "editor/editordlg.h"

#include <QAction>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>

#include "base/accessibletext.h"
#include "base/resources.h"
#include "editor/commandlistbox.h"
#include "editor/editorcommands.h"
#include "editor/editormenus.h"
#include "editor/formattext.h"
#include "editor/linebreak.h"
#include "editor/newnamedlg.h"
#include "editor/programedit.h"
#include "editor/programhighlighter.h"
#include "editor/referencetext.h"
#include "editor/structurepartner.h"
#include "editor/textzoom.h"
#include "editor/wordcompletion.h"
#include "editor/words.h"
#include "lang/document/programdocument.h"
#include "prompts/prompts.h"

namespace {

constexpr int kTitle = 103;
constexpr int kModifiedTitle = 119;
constexpr int kDiscardQuestion = 110;
constexpr int kDiscardCaption = 111;
constexpr int kEmptyNameCaption = 108;
constexpr int kEmptyName = 109;
constexpr int kSpaceInNameCaption = 106;
constexpr int kSpaceInName = 107;
constexpr int kShowReferenceText = 174;
constexpr int kShowListText = 175;
// Open joins these strings in number order, both ends included, to make the reference's source
// text.
constexpr int kFirstReferenceString = 166;
constexpr int kLastReferenceString = 173;
constexpr int kCaretPlace = 401;
constexpr int kUnencodable = 402;
constexpr int kUnencodableCaption = 403;
// In dialog units. BuildControls turns them into pixels and adds the menu bar's height on top.
constexpr int kDialogWidth = 388;
constexpr int kDialogHeight = 250;
constexpr int kEditorPointSize = 11;
// Each caret move or edit starts this wait again, so a burst of typing leads to one search after
// it pauses.
constexpr int kStructureDelayMs = 80;

// The two-pixel etched line under the menu bar.
class EtchedLine : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width(), 1, palette().color(QPalette::Dark));
        painter.fillRect(0, 1, width(), 1, palette().color(QPalette::Light));
    }
};

// The size and plain style are set after the choice, so the system's fixed font, when it stands
// in, gets them as well.
QFont EditorFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kEditorPointSize);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    // Program text needs no shaping; leaving it out keeps long lines quick to lay out.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The pairs must go first: "\r\n\r\n" then becomes two line feeds. Replacing single carriage
// returns first would make four of them.
QString WithoutCarriageReturns(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

// The result keeps the table's indexes, so kBegin or kProcedure picks the same keyword in both.
std::array<QString, kKeywordCount> ShownSpellings(const KeywordTable& keywords) {
    // One language file has one encoding, judged over all its spellings as a run judges it.
    const TextEncoding encoding = EncodingOfAll(keywords);
    std::array<QString, kKeywordCount> spellings;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        spellings[i] = DecodeAs(keywords[i], encoding);
    }
    return spellings;
}

// Without a clock from the caller the dialog makes its own, and clock_ refers to it; ownClock_
// therefore has to be initialised before clock_, which depends on their order in the class. A
// clock that is passed in must outlive the dialog. program_ starts as an empty text, so it is not
// null before SetProgramText.
CEditorDlg::CEditorDlg(QWidget* owner, const KeywordTable& keywords,
                       const ResourceSource& resources, Prompts& prompts, EditorClock* clock)
    : QDialog(owner),
      resources_(resources),
      prompts_(prompts),
      ownClock_(clock == nullptr ? std::make_unique<SteadyEditorClock>() : nullptr),
      clock_(clock == nullptr ? *ownClock_ : *clock),
      spellings_(ShownSpellings(keywords)),
      program_(std::make_unique<ProgramText>(std::string())) {
    setObjectName(QStringLiteral("editorDialog"));
    setWindowTitle(resources_.DialogText(kEditorDialog, 0));
    // This replaces the whole set of window flags, so each wanted part of the frame has to be
    // named.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    newNameDlg_ = std::make_unique<CNewNameDlg>(resources_, this);
    BuildControls();

    // Only wired here. Open starts it, once the first refresh has had its chance to lengthen the
    // period.
    refreshTimer_.setObjectName(QStringLiteral("refreshTimer"));
    connect(&refreshTimer_, &QTimer::timeout, this, &CEditorDlg::RefreshList);
    structureTimer_.setSingleShot(true);
    structureTimer_.setInterval(kStructureDelayMs);
    connect(&structureTimer_, &QTimer::timeout, this, &CEditorDlg::UpdateStructureMatch);
}

// Defined here because deleting what the unique_ptr members hold needs their complete types.
CEditorDlg::~CEditorDlg() = default;

void CEditorDlg::BuildControls() {
    // Dialog units from the dialog font, as the resource's layout is given in them.
    const QFontMetricsF metrics(font());
    // A horizontal unit is a quarter of the average letter width, a vertical one an eighth of the
    // font height. With letters 8 pixels wide on average and a height of 16, both units are 2
    // pixels, so the list at 7, 17 with size 122 by 205 lands at x 14, 34 pixels below the menu
    // bar, and measures 244 by 410.
    const double unitX = metrics.horizontalAdvance(QStringLiteral(
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                         52.0 / 4.0;
    const double unitY = metrics.height() / 8.0;

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("editorMenuBar"));
    if (const std::optional<MenuResource> menu = resources_.Menu(kEditorMenuBar)) {
        editormenus::FillMenuBar(*menuBar_, *menu, [this](int id) { OnCommand(id); });
    }
    for (const int id : {kCmdShowList, kCmdShowReference}) {
        if (QAction* action = MenuCommand(id)) {
            action->setCheckable(true);
        }
    }
    // The editing items are brought up to date just before a popup opens. The handlers are
    // connected before edit_ is created further down, hence the test for null.
    for (QAction* popup : menuBar_->actions()) {
        if (QMenu* menu = popup->menu()) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                if (edit_ != nullptr) {
                    edit_->UpdateEditingItems(*menu);
                }
            });
        }
    }
    const int top = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, static_cast<int>(kDialogWidth * unitX), top);
    auto* etched = new EtchedLine(this);
    etched->setGeometry(0, top, static_cast<int>(kDialogWidth * unitX), 2);

    // Takes dialog units, cuts fractions of a pixel off and shifts each row down by the menu bar's
    // height.
    const auto place = [&](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(static_cast<int>(x * unitX), top + static_cast<int>(y * unitY),
                            static_cast<int>(w * unitX), static_cast<int>(h * unitY));
    };

    list_ = new CCommandListBox(resources_, this);
    place(list_, 7, 17, 122, 205);
    edit_ = new CProgramEdit(resources_, this);
    place(edit_, 133, 17, 248, 205);
    auto* ok = new QPushButton(resources_.DialogText(kEditorDialog, kCmdOk), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    place(ok, 331, 229, 50, 14);
    auto* cancel = new QPushButton(resources_.DialogText(kEditorDialog, kCmdCancel), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    place(cancel, 277, 229, 50, 14);
    auto* listLabel = new QLabel(resources_.DialogText(kEditorDialog, 1082), this);
    place(listLabel, 7, 7, 122, 9);
    auto* editorLabel = new QLabel(resources_.DialogText(kEditorDialog, -1), this);
    place(editorLabel, 131, 7, 250, 9);
    list_->setAccessibleName(AccessibleText(listLabel->text()));
    edit_->setAccessibleName(AccessibleText(editorLabel->text()));
    toggleButton_ = new QPushButton(resources_.String(kShowReferenceText), this);
    toggleButton_->setObjectName(QStringLiteral("toggleReference"));
    place(toggleButton_, 7, 229, 122, 14);
    reference_ = new QTextEdit(this);
    reference_->setObjectName(QStringLiteral("reference"));
    reference_->setReadOnly(true);
    reference_->setLineWrapMode(QTextEdit::NoWrap);
    reference_->setAccessibleName(AccessibleText(resources_.DialogText(kEditorDialog, 1080)));
    reference_->hide();
    // Double clicks arrive at the viewport but key presses at the text edit itself, so eventFilter
    // has to watch both.
    reference_->viewport()->installEventFilter(this);
    reference_->installEventFilter(this);
    // A provisional place: Open gives the reference the list's geometry.
    place(reference_, 141, 229, 40, 14);
    caretPlace_ = new QLabel(this);
    caretPlace_->setObjectName(QStringLiteral("caretPlace"));
    place(caretPlace_, 133, 231, 140, 10);

    // Each call puts the second widget right after the first, so the pairs have to follow one
    // another in this order.
    setTabOrder(list_, edit_);
    setTabOrder(edit_, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, toggleButton_);
    setTabOrder(toggleButton_, reference_);
    setFixedSize(static_cast<int>(kDialogWidth * unitX),
                 top + static_cast<int>(kDialogHeight * unitY));

    connect(ok, &QPushButton::clicked, this, [this] { OnCommand(kCmdOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCommand(kCmdCancel); });
    connect(toggleButton_, &QPushButton::clicked, this, [this] { OnCommand(kCmdToggleButton); });
    // Queued, so a command runs only after the list or the edit has finished the event that raised
    // it. Some commands open a modal dialog, hide the list or close this dialog, which should not
    // happen in the middle of the sender's own handler.
    connect(list_, &CCommandListBox::command, this, &CEditorDlg::OnCommand, Qt::QueuedConnection);
    connect(edit_, &CProgramEdit::command, this, &CEditorDlg::OnCommand, Qt::QueuedConnection);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        ShowCaretPlace();
        structureTimer_.start();
    });
    // An edit can change the match without moving the caret, as when the character after it is
    // deleted.
    connect(edit_->document(), &QTextDocument::contentsChanged, this,
            [this] { structureTimer_.start(); });
    // The definitions come from the list's present items, so a name just typed can complete only
    // after a refresh has added it.
    edit_->SetCompletionSource([this](QStringView prefix) {
        return wordcompletion::Candidates(prefix, spellings_, list_->Model().Items());
    });
    // The third argument is the position where the block's text ends: length() counts the block's
    // separator too, so "abc" starting at 10 has length 4 and ends at 13. The whole text is passed
    // as a function, so it is copied only if it is asked for.
    edit_->SetLineBreakMaker([this](const QTextBlock& block, int caretInBlock) {
        return MakeLineBreak(
            block.text(), caretInBlock, block.position() + block.length() - 1,
            [this] { return EditorText(); }, spellings_);
    });
}

// Looks through the popups of the menu bar in order and gives the first match, or null when none
// holds the id.
QAction* CEditorDlg::MenuCommand(int id) const {
    for (QAction* popup : menuBar_->actions()) {
        if (popup->menu() != nullptr) {
            if (QAction* action = editormenus::FindCommand(*popup->menu(), id)) {
                return action;
            }
        }
    }
    return nullptr;
}

// The two words are both what the definition search looks for and what InsertNewDefinition writes.
// They have to be set before Open, whose first refresh already searches with them. The template
// may use any line breaks; they are unified when it is inserted.
void CEditorDlg::SetKeywords(const QString& commandWord, const QString& conditionWord,
                             const QString& bodyTemplate) {
    commandWord_ = commandWord;
    conditionWord_ = conditionWord;
    bodyTemplate_ = bodyTemplate;
}

void CEditorDlg::SetFileName(const QString& fileName) {
    fileName_ = fileName;
    ShowTitle();
}

// Changes only the stored program. The edit gets its text in Open, so this has to come before it.
void CEditorDlg::SetProgramText(std::string bytes) {
    program_ = std::make_unique<ProgramText>(std::move(bytes));
}

void CEditorDlg::ShowTitle() {
    setWindowTitle(
        FormatResourceText(resources_.String(modified_ ? kModifiedTitle : kTitle), {fileName_}));
}

// Loads the stored program into the controls and resets the view, the title and the modified
// state. The text zoom and the highlighter are made once and kept if Open runs again; the
// structure search is made anew, because it depends on the encoding of the program being opened.
void CEditorDlg::Open(int editPosition) {
    edit_->setFont(EditorFont());
    if (textZoom_ == nullptr) {
        textZoom_ = new TextZoom(*this, {edit_, reference_});
    }
    // Tab stops are eight spaces apart in the font just set: a space 9 pixels wide gives a stop
    // every 72 pixels.
    edit_->setTabStopDistance(QFontMetricsF(edit_->font()).horizontalAdvance(u' ') * 8);
    structure_ = std::make_unique<StructurePartner>(spellings_, program_->Encoding());
    if (highlighter_ == nullptr) {
        // Only the shown lines are coloured, so a big program opens and types quickly.
        highlighter_ = new ProgramHighlighter(spellings_, edit_->document(),
                                              ProgramHighlighter::Reach::ShownBlocks);
        edit_->SetBeforePaint([this](const QTextBlock& first, const QTextBlock& last) {
            highlighter_->ColourBlocks(first, last);
        });
    }
    highlighter_->SetOnDarkBackground(IsDarkTextBackground(edit_->palette()));
    edit_->setPlainText(program_->Shown());
    QTextCursor caret(edit_->document());
    // A negative position counts as 0. The upper limit is the last place a caret can stand:
    // characterCount() includes the final paragraph separator, so "abc" counts 4 and the caret may
    // go up to 3.
    caret.setPosition(
        std::min(program_->EditorPosition(static_cast<std::size_t>(std::max(editPosition, 0))),
                 edit_->document()->characterCount() - 1));
    edit_->setTextCursor(caret);
    // Kept for showEvent, which scrolls again once the edit has its final size.
    openingTopLine_ = caret.blockNumber();
    ScrollLineToTop(openingTopLine_);
    // Fills the list at once, so it need not wait for the timer's first tick.
    RefreshListFrom(QStringView(program_->Shown()));
    modified_ = false;
    ShowTitle();
    // Connected after the text is loaded, so that loading does not count as an edit. Only the
    // change to modified is taken up: undoing back to the loaded text leaves modified_ true.
    connect(edit_->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        if (changed) {
            MarkModified();
        }
    });
    reference_->setGeometry(list_->geometry());
    // BuildReferenceText turns the joined strings and the spellings into plain text and gives the
    // bold parts as ranges of positions in it.
    QString source;
    for (int id = kFirstReferenceString; id <= kLastReferenceString; ++id) {
        source += resources_.String(id);
    }
    const ReferenceText reference = BuildReferenceText(source, spellings_);
    reference_->setPlainText(reference.text);
    QTextCursor all(reference_->document());
    all.select(QTextCursor::Document);
    // On a dark palette the reference takes the palette's own text colour.
    const bool dark = IsDarkTextBackground(reference_->palette());
    const QColor text = reference_->palette().color(QPalette::Text);
    QTextCharFormat grey;
    grey.setForeground(dark ? text : QColor(64, 64, 64));
    // The grey goes over the whole text first and the bold ranges are merged on top. The other way
    // round, the grey would overwrite the black of the keywords.
    all.mergeCharFormat(grey);
    for (const ReferenceText::Range& range : reference.bold) {
        QTextCursor word(reference_->document());
        word.setPosition(range.start);
        word.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(dark ? text : QColor(Qt::black));
        word.mergeCharFormat(bold);
    }
    reference_->moveCursor(QTextCursor::Start);
    // referenceShown_, the two widgets, the menu marks and the button text describe one state and
    // are reset together. The button names the view it would switch to, not the one on show.
    referenceShown_ = false;
    list_->show();
    reference_->hide();
    MenuCommand(kCmdShowList)->setChecked(true);
    MenuCommand(kCmdShowReference)->setChecked(false);
    toggleButton_->setText(resources_.String(kShowReferenceText));
    refreshTimer_.start(static_cast<int>(refreshPeriod_));
    list_->setFocus(Qt::OtherFocusReason);
    ShowCaretPlace();
}

void CEditorDlg::ScrollLineToTop(int line) {
    // Without wrapping the vertical scroll bar counts lines; its maximum keeps the last page full.
    edit_->verticalScrollBar()->setValue(line);
}

// Each separator is replaced by one character, so a position in this text is the same position in
// the document; jumping, reporting a character and marking structure words rely on that.
// toPlainText would not do, as it also turns no-break spaces into ordinary ones.
QString CEditorDlg::EditorText() const {
    QString text = edit_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void CEditorDlg::RefreshList() {
    RefreshListFrom(std::nullopt);
}

// Brings the list in line with the definitions in the text. The seen marks are cleared before the
// search and the unseen items removed after it, so what this pass finds stays in the list and the
// rest goes.
void CEditorDlg::RefreshListFrom(std::optional<QStringView> shownText) {
    const std::int64_t started = clock_.Ticks();
    // The control's own text, its line breaks being separators like line feeds; while
    // opening that is still the text just given to it, so it needs no copy.
    QString copied;
    // The optional tells "no text given" from an empty program, which is a text like another.
    if (!shownText) {
        copied = edit_->document()->toRawText();
    }
    const QStringView text = shownText ? *shownText : QStringView(copied);
    list_->ClearSeen();
    for (const editorwords::FoundDefinition& found :
         editorwords::FindDefinitions(text, commandWord_, conditionWord_)) {
        list_->FindOrAdd(found.name, found.kind);
    }
    list_->RemoveUnseen();
    // A slow refresh gets more time between refreshes, so typing stays quick.
    const std::int64_t ended = clock_.Ticks();
    // A refresh may take up to a third of the period. With a period of 1000 ms, one of 400 ms
    // gives 1200, which is more, so the period becomes 3000; the next 400 ms then fit. Nothing
    // here shortens the period again. During Open the timer is not running yet on a first opening,
    // so only the number changes and Open starts with it.
    if (ended > started && 3 * (ended - started) > static_cast<std::int64_t>(refreshPeriod_)) {
        refreshPeriod_ *= 3;
        if (refreshTimer_.isActive()) {
            refreshTimer_.stop();
            refreshTimer_.start(static_cast<int>(refreshPeriod_));
        }
    }
}

// The list can be older than the text, so the definition is searched for in the text as it is now,
// and nothing happens if it has gone. Of several definitions with the same name and kind, the last
// one is taken.
void CEditorDlg::JumpToDefinition() {
    const CommandListItem* item = list_->CaretItem();
    if (item == nullptr) {
        return;
    }
    const QString text = EditorText();
    const qsizetype found = editorwords::FindLastDefinition(text, commandWord_, conditionWord_,
                                                            {item->name, item->kind});
    if (found < 0) {
        return;
    }
    QTextCursor caret(edit_->document());
    caret.setPosition(static_cast<int>(found));
    edit_->setTextCursor(caret);
    ScrollLineToTop(caret.blockNumber());
    edit_->setFocus(Qt::OtherFocusReason);
}

void CEditorDlg::InsertNewDefinition() {
    // Decides whether a line break goes before the new definition; an empty program needs none.
    const bool empty = edit_->document()->isEmpty();
    newNameDlg_->Prepare();
    const int result = prompts_.ExecDialog(*newNameDlg_);
    QString word;
    if (result == CNewNameDlg::kMakeCommand) {
        word = commandWord_;
    } else if (result == CNewNameDlg::kMakeCondition) {
        word = conditionWord_;
    } else {
        // Any other result means that neither kind was chosen, so it ends here without a message.
        return;
    }
    const QString& name = newNameDlg_->Name();
    if (name.isEmpty()) {
        prompts_.Message(this, resources_.String(kEmptyName), resources_.String(kEmptyNameCaption),
                         Prompts::Icon::Error, Prompts::Buttons::Ok);
        return;
    }
    // The heading line itself separates keyword and name by a space, so the name must not contain
    // one.
    if (name.contains(u' ')) {
        prompts_.Message(this, resources_.String(kSpaceInName),
                         resources_.String(kSpaceInNameCaption), Prompts::Icon::Error,
                         Prompts::Buttons::Ok);
        return;
    }
    // Appended as one edit the learner can undo.
    const QString head = (empty ? QString() : QStringLiteral("\n")) + word + u' ' + name + u'\n';
    // The caret's place is computed from this string below. A "\r\n" left in it would be two
    // characters here but one in the document, and the caret would land one too far.
    const QString body = WithoutCarriageReturns(bodyTemplate_);
    QTextCursor end(edit_->document());
    end.movePosition(QTextCursor::End);
    // Read before the insertion, because the cursor moves to the end of what it inserts.
    const int start = end.position();
    end.insertText(head + body);
    // The whole new definition comes into view, and the caret waits on the body's empty line.
    edit_->setTextCursor(end);
    edit_->ensureCursorVisible();
    const qsizetype firstBreak = body.indexOf(u'\n');
    QTextCursor caret(edit_->document());
    // With start 20, a head of 9 characters such as "\nto tree\n" and a body that begins
    // "begin\n\n", the first break is at 5 and the caret goes to 20 + 9 + 6 = 35, the empty line
    // under "begin". A body without a line break puts the caret at its end.
    caret.setPosition(start + static_cast<int>(head.size()) +
                      static_cast<int>(firstBreak < 0 ? body.size() : firstBreak + 1));
    edit_->setTextCursor(caret);
    edit_->ensureCursorVisible();
    edit_->setFocus(Qt::OtherFocusReason);
}

// List and reference share one place in the dialog, so exactly one of them is shown. The menu
// marks are left to OnCommand, which sets them after its switch.
void CEditorDlg::ToggleReference() {
    referenceShown_ = !referenceShown_;
    list_->setVisible(!referenceShown_);
    reference_->setVisible(referenceShown_);
    toggleButton_->setText(resources_.String(referenceShown_ ? kShowListText : kShowReferenceText));
}

// The common entry for buttons, menus, the list and the edit. An unknown id changes nothing apart
// from setting the two view marks again.
void CEditorDlg::OnCommand(int id) {
    switch (id) {
        case kCmdOk:
        case kCmdKeep:
            Keep();
            break;
        case kCmdCancel:
        case kCmdDiscard:
            Discard();
            break;
        case kCmdRefresh:
            RefreshList();
            break;
        case kCmdRequestNew:
            list_->RequestNew();
            break;
        case kCmdNewDefinition:
            InsertNewDefinition();
            break;
        case kCmdJump:
            JumpToDefinition();
            break;
        case kCmdToggleButton:
            ToggleReference();
            break;
        // The two menu entries name a view rather than a switch, so choosing the view already on
        // show must not toggle it.
        case kCmdShowList:
            if (referenceShown_) {
                ToggleReference();
            }
            break;
        case kCmdShowReference:
            if (!referenceShown_) {
                ToggleReference();
            }
            break;
        // The editing commands go to the program edit whichever control has the focus.
        case kCmdUndo:
            edit_->undo();
            break;
        case kCmdCut:
            edit_->cut();
            break;
        case kCmdCopy:
            edit_->copy();
            break;
        case kCmdPaste:
            edit_->paste();
            break;
        case kCmdSelectAll:
            edit_->selectAll();
            break;
        default:
            break;
    }
    // A checkable item flips itself when chosen; the view decides its mark.
    if (QAction* list = MenuCommand(kCmdShowList)) {
        list->setChecked(!referenceShown_);
    }
    if (QAction* reference = MenuCommand(kCmdShowReference)) {
        reference->setChecked(referenceShown_);
    }
}

// Ends the dialog with the text as bytes in resultText_, or leaves it open when a character has no
// place in the program's encoding.
void CEditorDlg::Keep() {
    if (!modified_) {
        // An untouched program gives back its own bytes, without a round trip through decoding and
        // encoding that might alter them.
        resultText_ = program_->Bytes();
        done(kResultKeep);
        return;
    }
    ProgramText::Encoded encoded = program_->Encode(EditorText());
    if (encoded.unencodable >= 0) {
        // Nothing is lost silently: the learner sees the character and decides.
        QTextCursor caret(edit_->document());
        // The position counts in EditorText, so it holds in the document as well. The character is
        // selected both to show it and to quote it in the message, whose line number counts from
        // 1.
        caret.setPosition(encoded.unencodable);
        caret.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        edit_->setTextCursor(caret);
        const QTextBlock block = caret.block();
        prompts_.Message(
            this,
            FormatResourceText(resources_.String(kUnencodable),
                               {caret.selectedText(), QString::number(block.blockNumber() + 1)}),
            resources_.String(kUnencodableCaption), Prompts::Icon::Error, Prompts::Buttons::Ok);
        edit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    resultText_ = std::move(encoded.bytes);
    done(kResultKeep);
}

void CEditorDlg::Discard() {
    // Only a modified program raises the question, and any answer but Yes keeps the dialog open.
    if (modified_ && prompts_.Message(this, resources_.String(kDiscardQuestion),
                                      resources_.String(kDiscardCaption), Prompts::Icon::Error,
                                      Prompts::Buttons::YesNo) != Prompts::Answer::Yes) {
        return;
    }
    done(kResultDiscard);
}

// Qt sends Escape and the window's close button here. Without this override they would close the
// dialog without asking and with a result code of QDialog's own.
void CEditorDlg::reject() {
    Discard();
}

// Keep and Discard both end here, so neither timer goes on working on a text that is no longer
// being edited.
void CEditorDlg::done(int result) {
    refreshTimer_.stop();
    structureTimer_.stop();
    QDialog::done(result);
}

void CEditorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scroll range exists only once the control has its size.
    if (openingTopLine_ >= 0) {
        ScrollLineToTop(openingTopLine_);
        // Cleared after use, so that showing the window again does not scroll away from the place
        // reached since.
        openingTopLine_ = -1;
    }
}

// A double click is still passed on, so the reference also handles it as usual. Return is taken
// only if a keyword was inserted; otherwise it goes on as an ordinary key.
bool CEditorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reference_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            InsertReferenceWord(
                reference_->cursorForPosition(mouse->position().toPoint()).position());
        }
    } else if (watched == reference_ && event->type() == QEvent::KeyPress) {
        // Return does from the keyboard what the double click does.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            InsertReferenceWord(reference_->textCursor().position())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the keyword at this place of the reference into the program at the caret. It widens the
// position to a whole word, looks for a spelling within that word that touches the position, and
// inserts it. Returns false, with the program unchanged, when there is none.
bool CEditorDlg::InsertReferenceWord(int referencePosition) {
    const QString text = reference_->toPlainText();
    const QStringView view(text);
    if (referencePosition < 0 || referencePosition > text.size()) {
        return false;
    }
    int start = referencePosition;
    while (start > 0 && !editorwords::IsSeparator(text[start - 1])) {
        --start;
    }
    // Nothing to the left and a separator or the end to the right means no word. A caret right
    // behind a word's last letter has already been walked back into it and passes.
    if (start == referencePosition &&
        (start == text.size() || editorwords::IsSeparator(text[start]))) {
        return false;
    }
    const QStringView word = view.mid(start, editorwords::WordLength(view, start));
    const qsizetype at = referencePosition - start;
    // "#00#/#01#" stands for two keywords; "<NÉV>" for a name, not for the keyword inside it.
    const auto edge = [&](qsizetype i) { return i < 0 || i >= word.size() || word[i] == u'/'; };
    QString found;
    // Tries each spelling at each offset and keeps the longest that touches the position and fills
    // the space between slashes or word ends. In "if/while" with the position at offset 4, "if"
    // covers 0 to 2 and is out; "while" covers 3 to 8, with a slash before it and the word's end
    // after it, and is taken.
    for (const QString& spelling : spellings_) {
        for (qsizetype from = 0; !spelling.isEmpty() && from + spelling.size() <= word.size();
             ++from) {
            if (from <= at && at <= from + spelling.size() && spelling.size() > found.size() &&
                edge(from - 1) && edge(from + spelling.size()) &&
                editorwords::SameWord(word.mid(from, spelling.size()), spelling)) {
                found = spelling;
            }
        }
    }
    if (found.isEmpty()) {
        return false;
    }
    // With a selection the keyword replaces it, so the neighbours to look at are those outside
    // both of its ends.
    QTextCursor caret = edit_->textCursor();
    const QTextDocument& program = *edit_->document();
    const bool wordBefore =
        caret.selectionStart() > 0 &&
        !editorwords::IsSeparator(program.characterAt(caret.selectionStart() - 1));
    const bool wordAfter = !editorwords::IsSeparator(program.characterAt(caret.selectionEnd()));
    // Spaces keep the keyword from growing together with its neighbours: "if" inserted in the
    // middle of "abcd" gives "ab if cd", while between two spaces none are added.
    caret.insertText((wordBefore ? QStringLiteral(" ") : QString()) + found +
                     (wordAfter ? QStringLiteral(" ") : QString()));
    edit_->setTextCursor(caret);
    edit_->setFocus(Qt::OtherFocusReason);
    return true;
}

// Only the first change has to alter the title; later calls return at once.
void CEditorDlg::MarkModified() {
    if (modified_) {
        return;
    }
    modified_ = true;
    ShowTitle();
}

// Line and column are shown from 1 while Qt counts from 0. A tab counts as one column.
void CEditorDlg::ShowCaretPlace() {
    const QTextCursor caret = edit_->textCursor();
    caretPlace_->setText(FormatResourceText(
        resources_.String(kCaretPlace),
        {QString::number(caret.blockNumber() + 1), QString::number(caret.positionInBlock() + 1)}));
    // A screen reader asks the edit where its caret is; the label beside it is out of its reach.
    edit_->setAccessibleDescription(caretPlace_->text());
}

bool CEditorDlg::CaretOnOpeningWord() const {
    // Only an opening word is worth the whole text's pass: typing elsewhere stays cheap.
    const QTextCursor caret = edit_->textCursor();
    const QString line = caret.block().text();
    const QStringView view(line);
    qsizetype start = caret.positionInBlock();
    // A caret right behind a word still belongs to it: in "if x" at 2 it stands before the space,
    // so it steps back onto the "f", and the loop below then finds the start at 0.
    if ((start == line.size() || editorwords::IsSeparator(line[start])) && start > 0) {
        --start;
    }
    // Still no letter under the position: the caret is between separators, or the line is empty.
    if (start >= line.size() || editorwords::IsSeparator(line[start])) {
        return false;
    }
    while (start > 0 && !editorwords::IsSeparator(line[start - 1])) {
        --start;
    }
    const int keyword =
        highlighter_->KeywordOf(view.mid(start, editorwords::WordLength(view, start)));
    return keyword == kBegin || keyword == kIf || keyword == kWhile || keyword == kRepeat;
}

void CEditorDlg::UpdateStructureMatch() {
    QList<QTextEdit::ExtraSelection> marks;
    // Open makes structure_ and the highlighter together, so this test also covers the highlighter
    // that CaretOnOpeningWord uses.
    if (structure_ != nullptr && CaretOnOpeningWord()) {
        const QString text = EditorText();
        const std::optional<StructurePartner::Match> match =
            structure_->Find(text, edit_->document()->revision(), edit_->textCursor().position());
        if (match) {
            const auto mark = [&](const StructurePartner::Word& word, const QColor& colour) {
                QTextEdit::ExtraSelection selection;
                selection.cursor = QTextCursor(edit_->document());
                selection.cursor.setPosition(word.start);
                selection.cursor.setPosition(word.start + word.length, QTextCursor::KeepAnchor);
                selection.format.setBackground(colour);
                // The marks are light: a dark palette's light text would vanish on them.
                if (IsDarkTextBackground(edit_->palette())) {
                    selection.format.setForeground(QColor(Qt::black));
                }
                marks.append(selection);
            };
            const QColor partner(0xff, 0xf0, 0xa8);
            // An opening word without its closing one is marked pale red instead of yellow, so an
            // unfinished structure stands out. An else word, where there is one, gets its own pale
            // blue.
            mark(match->opening, match->closing ? partner : QColor(0xf8, 0xc8, 0xc8));
            if (match->closing) {
                mark(*match->closing, partner);
            }
            if (match->elseWord) {
                mark(*match->elseWord, QColor(0xe4, 0xee, 0xf8));
            }
        }
    }
    // Also set when the list is empty, which takes away the old marks once the caret has left the
    // word.
    edit_->setExtraSelections(marks);
}

// Edits the document in a modal dialog and changes it only if the result is to keep; otherwise the
// outcome is a default one.
EditorOutcome RunProgramEditor(QWidget* owner, ProgramDocument& document,
                               const KeywordTable& keywords, const ResourceSource& resources,
                               Prompts& prompts, int editPosition) {
    CEditorDlg editor(owner, keywords, resources, prompts);
    const std::array<QString, kKeywordCount> spellings = ShownSpellings(keywords);
    // The body is the opening keyword, an empty line for the caret, the closing keyword and an
    // empty line after it. InsertNewDefinition finds the caret's place by the first line break.
    editor.SetKeywords(spellings[kProcedure], spellings[kFunction],
                       spellings[kBegin] + QStringLiteral("\r\n\r\n") + spellings[kEnd] +
                           QStringLiteral("\r\n\r\n"));
    editor.SetProgramText(document.Text());
    editor.SetFileName(document.DocumentName());
    editor.Open(editPosition);
    if (prompts.ExecDialog(editor) != CEditorDlg::kResultKeep) {
        return {};
    }
    // Called for an unmodified program too; the flag tells the document whether the text was
    // edited.
    document.AcceptEdit(editor.ResultText(), editor.Modified());
    return {true, editor.Modified()};
}
