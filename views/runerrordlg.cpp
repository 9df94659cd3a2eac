#include "views/runerrordlg.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "base/accessibletext.h"
#include "base/resources.h"

namespace {

constexpr int kDialog = 163;
constexpr int kErrorIcon = 164;
// Where the error lies: the command line or the program.
constexpr int kInCommandLine = 140;
constexpr int kInProgram = 141;
constexpr int kLineAndColumn = 303;
// The link to the error's help topic, with "%s" for its anchor.
constexpr int kHelpLink = 304;

// A label whose links the keys reach: Tab onto it lands on its first link (Shift+Tab on its
// last), which shows the focus, instead of on the label with no link marked.
class LinkLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
        }
    }
};

// True when `position` lies in `text` from its first byte up to and including its terminator.
bool PointsInto(const char* position, std::string_view text) {
    if (position == nullptr || text.data() == nullptr) {
        return false;
    }
    const std::less_equal<const char*> notAfter;
    return notAfter(text.data(), position) && notAfter(position, text.data() + text.size());
}

struct ShownText {
    QString text;
    int caret = 0;
};

// The text as the box holds it, one '\n' for each line end (CR LF, CR or LF), and the caret's
// character offset for the byte offset.
ShownText ShowText(std::string_view bytes, std::size_t offset) {
    const TextEncoding encoding =
        IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1250;
    ShownText shown;
    shown.caret = ShownPositions(bytes, encoding)[std::min(offset, bytes.size())];
    std::size_t lineStart = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t lineEnd = LineEndLength(bytes, i);
        if (lineEnd == 0 && i < bytes.size()) {
            continue;
        }
        shown.text += DecodeAs(bytes.substr(lineStart, i - lineStart), encoding);
        if (lineEnd == 0) {
            return shown;
        }
        shown.text += u'\n';
        i += lineEnd - 1;
        lineStart = i + 1;
    }
}

bool IsWordEnd(QChar c) {
    return c.isNull() || c == u' ' || c == u'\t' || c == u'\n';
}

// The word that starts at the caret, marked by its background only: the caret and its empty
// selection stay where they are.
QTextEdit::ExtraSelection ErrorWord(QPlainTextEdit& edit, int caret) {
    const QString text = edit.toPlainText();
    int end = caret;
    while (end < text.size() && !IsWordEnd(text[end])) {
        ++end;
    }
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(edit.document());
    selection.cursor.setPosition(caret);
    selection.cursor.setPosition(end, QTextCursor::KeepAnchor);
    selection.format.setBackground(QColor(255, 190, 190));
    selection.format.setForeground(Qt::black);
    return selection;
}

// Each "%d" of format in turn with the next number.
QString WithNumbers(QString format, std::initializer_list<int> numbers) {
    qsizetype from = 0;
    for (const int number : numbers) {
        const qsizetype at = format.indexOf(QStringLiteral("%d"), from);
        if (at < 0) {
            break;
        }
        const QString text = QString::number(number);
        format.replace(at, 2, text);
        from = at + text.size();
    }
    return format;
}

}  // namespace

QString CRunErrorDlg::HelpAnchor(int errorCode) {
    return QStringLiteral("hiba%1").arg(-errorCode);
}

CRunErrorDlg::CRunErrorDlg(QWidget* parent, const QString& message, const char* position,
                           std::string_view programText, std::string_view commandText,
                           int errorCode, const QString& hint)
    : QDialog(parent), message_(message) {
    const ResourceSource& res = resources();
    setWindowTitle(res.DialogText(kDialog, 0));
    setObjectName(QStringLiteral("runErrorDialog"));

    // Which text holds the error; an error without a position is shown in the command text.
    inProgram_ = PointsInto(position, programText);
    const std::string_view shown = inProgram_ ? programText : commandText;
    const std::size_t offset =
        PointsInto(position, shown) ? static_cast<std::size_t>(position - shown.data()) : 0;
    offset_ = static_cast<int>(offset);
    place_ = res.String(inProgram_ ? kInProgram : kInCommandLine);
    const ShownText shownText = ShowText(shown, offset);
    caret_ = shownText.caret;

    auto* icon = new QLabel(this);
    icon->setPixmap(res.Icon(kErrorIcon).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* messageLabel = new QLabel(message_, this);
    messageLabel->setObjectName(QStringLiteral("message"));
    messageLabel->setWordWrap(true);
    auto* placeCaption = new QLabel(res.DialogText(kDialog, -1), this);
    auto* placeLabel = new QLabel(place_, this);
    placeLabel->setObjectName(QStringLiteral("place"));
    auto* lineLabel = new QLabel(this);
    lineLabel->setObjectName(QStringLiteral("lineAndColumn"));
    auto* hintLabel = new LinkLabel(this);
    hintLabel->setObjectName(QStringLiteral("hint"));
    hintLabel->setWordWrap(true);
    hintLabel->setTextFormat(Qt::RichText);
    hintLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    if (errorCode <= -1 && errorCode >= -9) {
        const QString link = QString(res.String(kHelpLink))
                                 .replace(QStringLiteral("%s"), u'#' + HelpAnchor(errorCode));
        QString lines = hint.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        if (!lines.isEmpty()) {
            lines += QStringLiteral("<br>");
        }
        hintLabel->setText(lines + link);
    } else {
        hintLabel->hide();
    }
    connect(hintLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        helpAsked_ = link.mid(1);
        accept();
    });

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setPlainText(shownText.text);
    text_->setMinimumSize(420, 160);
    // A screen reader reads the place and the hint with the text, as the eye reads them above it.
    text_->setAccessibleName(AccessibleText(placeCaption->text()) + u' ' + place_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(res.DialogText(kDialog, 1), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    editorButton_ = buttons->addButton(res.DialogText(kDialog, 1068), QDialogButtonBox::ActionRole);
    editorButton_->setObjectName(QStringLiteral("editorButton"));
    editorButton_->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(editorButton_, &QPushButton::clicked, this, [this] { done(kEditorResult); });

    auto* top = new QGridLayout;
    top->addWidget(icon, 0, 0, 4, 1);
    top->addWidget(messageLabel, 0, 1, 1, 2);
    top->addWidget(hintLabel, 1, 1, 1, 2);
    top->addWidget(placeCaption, 2, 1);
    top->addWidget(placeLabel, 2, 2);
    top->addWidget(lineLabel, 3, 1, 1, 2);
    top->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);

    // Caret at the error with an empty selection, its line first; the editor shows only the
    // program, so an error in the command line leads it to the start.
    QTextCursor cursor(text_->document());
    cursor.setPosition(std::min(caret_, static_cast<int>(text_->document()->characterCount() - 1)));
    text_->setTextCursor(cursor);
    text_->setExtraSelections({ErrorWord(*text_, cursor.position())});
    lineLabel->setText(WithNumbers(res.String(kLineAndColumn),
                                   {cursor.blockNumber() + 1, cursor.positionInBlock() + 1}));
    const QString spokenHint = hintLabel->isHidden() ? QString() : hint;
    text_->setAccessibleDescription(lineLabel->text() + u' ' + spokenHint);
    setAccessibleDescription(message_ + u' ' + text_->accessibleName() + u' ' + lineLabel->text() +
                             u' ' + spokenHint);
    if (!inProgram_) {
        offset_ = 0;
    }
    layout->activate();
    ScrollCaretLineToTop();
    // The learner reads the text first, where the caret stands at the error.
    text_->setFocus(Qt::OtherFocusReason);
}

void CRunErrorDlg::ScrollCaretLineToTop() {
    // Without wrapping the vertical scroll bar counts lines; its maximum keeps the last page full.
    text_->verticalScrollBar()->setValue(text_->textCursor().blockNumber());
}

void CRunErrorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ScrollCaretLineToTop();
    text_->setFocus(Qt::OtherFocusReason);
}
