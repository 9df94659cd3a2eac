/*
 * Shows an HTML help document in a text browser, with a searchable list of its headings beside it.
 * Loading splits the document into topics, one for each heading with a title, and the search box
 * filters these into the list. Opening a row maps it back to its topic and scrolls or selects
 * there. The public Show methods load first, then set up the finder, and place the window before
 * they raise it. Loading happens once, but a failed read is tried again at the next call.
 */
#include "views/helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/accessibletext.h"
#include "base/fileerrortext.h"
#include "base/filereader.h"
#include "base/resources.h"
#include "editor/textzoom.h"

namespace {

constexpr QSize kPreferredSize(820, 600);
constexpr int kTitle = 350;
constexpr int kSearchPlaceholder = 351;
constexpr int kFinderCaption = 352;
// The document is missing: "%1" its path, "%2" the reason.
constexpr int kNoDocument = 353;

// The frame the window system puts around a window: known once one is shown, and the main
// window's is the best guess before this one is.
QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    // Each margin is the distance between the outer and inner edge, e.g. 30 at the top for a 30
    // pixel title bar; all are 0 while no frame is known.
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                    frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

// Moves `outer` the least so that it lies inside `area`; its top-left wins when it cannot fit.
QRect MovedInside(QRect outer, const QRect& area) {
    // With an area from 0 to 1919 and a width of 820, a left edge of 1800 becomes 1919 - 820 + 1 =
    // 1100. The outer max comes last, so a rectangle wider than the area starts at its left edge.
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() - outer.width() + 1)));
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() - outer.height() + 1)));
    return outer;
}

}  // namespace

CHelpWindow::CHelpWindow(QString documentPath, QWidget* parent)
    : QWidget(parent, Qt::Window), documentPath_(std::move(documentPath)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(resources().String(kTitle));
    resize(kPreferredSize);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenExternalLinks(true);

    finder_ = new QWidget(this);
    search_ = new QLineEdit(finder_);
    search_->setObjectName(QStringLiteral("topicSearch"));
    search_->setPlaceholderText(resources().String(kSearchPlaceholder));
    list_ = new QListWidget(finder_);
    list_->setObjectName(QStringLiteral("topicList"));
    auto* finderLayout = new QVBoxLayout(finder_);
    finderLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(resources().String(kFinderCaption), finder_);
    searchLabel->setBuddy(search_);
    finderLayout->addWidget(searchLabel);
    search_->setAccessibleName(AccessibleText(searchLabel->text()));
    list_->setAccessibleName(resources().String(kTopicListName));
    browser_->setAccessibleName(resources().String(kHelpTextName));
    finderLayout->addWidget(search_);
    finderLayout->addWidget(list_, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(finder_);
    splitter->addWidget(browser_);
    // Extra width goes to the text; the finder keeps its own when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 590});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(search_, &QLineEdit::textChanged, this, &CHelpWindow::Filter);
    connect(search_, &QLineEdit::returnPressed, this, [this] { OpenTopic(list_->currentRow()); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenTopic(list_->row(item)); });
    // Whether a single click activates an item depends on the desktop's style, so clicks are
    // connected too. Where both signals come, the second opens the same topic again and changes
    // nothing.
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenTopic(list_->row(item)); });
    // The finder stands left of the text: Tab reads it first.
    setTabOrder(search_, list_);
    setTabOrder(list_, browser_);
    new TextZoom(*this, {browser_, list_});
}

bool CHelpWindow::LoadDocument() {
    // Set only after a successful read, so the topics and the positions in them are built once and
    // stay valid for the loaded document.
    if (loaded_) {
        return true;
    }
    // Read as every file is, so a pipe or a device in the document's place never stalls the help.
    const FileResult<std::string> bytes = ReadFileBytes(documentPath_);
    if (!bytes) {
        // A missing document is the viewer's own concern: it says so instead of the help.
        browser_->setPlainText(
            resources()
                .String(kNoDocument)
                .arg(QDir::toNativeSeparators(documentPath_), FileErrorText(bytes.error())));
        return false;
    }
    // Relative links and pictures in the HTML are looked up beside the document; this must be
    // known before the HTML is set.
    browser_->setSearchPaths({QFileInfo(documentPath_).absolutePath()});
    browser_->setHtml(QString::fromUtf8(bytes->data(), static_cast<qsizetype>(bytes->size())));
    topics_.clear();
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) {
            // Text ahead of the first heading belongs to no topic and can't be found through the
            // list.
            if (!topics_.empty()) {
                topics_.back().text += block.text() + u'\n';
            }
            continue;
        }
        HelpTopic topic{block.text().trimmed(), QString(), QString(), block.position()};
        // The first anchor name found in the heading's fragments wins; a heading without one keeps
        // an empty anchor and is opened by its position instead.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && topic.anchor.isEmpty(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            if (!names.isEmpty()) {
                topic.anchor = names.constFirst();
            }
        }
        // A blank heading starts no topic, so the text under it is added to the topic before.
        if (!topic.title.isEmpty()) {
            topics_.push_back(topic);
        }
    }
    loaded_ = true;
    // The list was empty until now, and the search box may already hold words.
    Filter(search_->text());
    return true;
}

std::vector<int> CHelpWindow::MatchingTopics(const QString& text) const {
    const QString wanted = text.trimmed();
    std::vector<int> byTitle;
    std::vector<int> byText;
    for (std::size_t i = 0; i < topics_.size(); ++i) {
        // An empty text is contained in every title, so it gives all topics in document order. The
        // else keeps a topic that matches in both title and text from being listed twice.
        if (topics_[i].title.contains(wanted, Qt::CaseInsensitive)) {
            byTitle.push_back(static_cast<int>(i));
        } else if (topics_[i].text.contains(wanted, Qt::CaseInsensitive)) {
            byText.push_back(static_cast<int>(i));
        }
    }
    byTitle.insert(byTitle.end(), byText.begin(), byText.end());
    return byTitle;
}

QStringList CHelpWindow::MatchingTitles(const QString& text) const {
    QStringList titles;
    for (int i : MatchingTopics(text)) {
        titles << topics_[static_cast<std::size_t>(i)].title;
    }
    return titles;
}

void CHelpWindow::Filter(const QString& text) {
    list_->clear();
    // Row n of the list stands for shownTopics_[n], an index into topics_. Both must be refilled
    // together, or a row would open the wrong topic.
    shownTopics_ = MatchingTopics(text);
    for (int i : shownTopics_) {
        list_->addItem(topics_[static_cast<std::size_t>(i)].title);
    }
    if (list_->count() > 0) {
        // With the first match current, Enter in the search box opens it without a visit to the
        // list.
        list_->setCurrentRow(0);
    }
}

void CHelpWindow::OpenTopic(int row) {
    // Enter with no matches arrives here with row -1, the list's current row when it is empty.
    if (row < 0 || row >= static_cast<int>(shownTopics_.size())) {
        return;
    }
    const HelpTopic& topic = topics_[static_cast<std::size_t>(shownTopics_[row])];
    const QString wanted = search_->text().trimmed();
    if (!topic.anchor.isEmpty()) {
        browser_->scrollToAnchor(topic.anchor);
        // With no words to look for, the anchor is enough; otherwise the search below goes on to
        // the words themselves.
        if (wanted.isEmpty()) {
            return;
        }
    }
    // The words looked for are selected where they first stand in the topic, heading included.
    QTextCursor from(browser_->document());
    from.setPosition(topic.position);
    // The search starts at the heading, so earlier topics that hold the same words are passed
    // over. Without an anchor or words, the title itself is looked for.
    const QTextCursor found =
        browser_->document()->find(wanted.isEmpty() ? topic.title : wanted, from);
    if (!found.isNull()) {
        browser_->setTextCursor(found);
        browser_->ensureCursorVisible();
    }
}

void CHelpWindow::PlaceOnScreen() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // Before the window is shown its own frame isn't known, so the owner's stands in for it.
    const QMargins frame = isVisible() || owner == nullptr ? FrameOf(*this) : FrameOf(*owner);
    const QSize room = area.size().shrunkBy(frame);
    const QSize wanted = placed_ ? size() : kPreferredSize;
    // On a free area of 1024x600 with a frame of 1, 30, 1 and 1 pixels the room is 1022x569, so
    // 820x600 becomes 820x569. The minimum size is cut to the room as well, so it can't push the
    // window past the screen.
    resize(wanted.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    QRect outer(frameGeometry().topLeft(), size().grownBy(frame));
    // Only the first placement centres the window; later ones keep the user's size and position as
    // far as they fit.
    if (!placed_) {
        outer.moveCenter(owner != nullptr ? owner->frameGeometry().center() : area.center());
    }
    // move() takes the corner of the frame, not of the contents, which is why the rectangle
    // includes the frame.
    move(MovedInside(outer, area).topLeft());
    placed_ = true;
}

void CHelpWindow::ShowPlaced() {
    // A window already open stays where the user has put it.
    if (isVisible()) {
        show();
        return;
    }
    PlaceOnScreen();
    show();
    // The window system may give the frame its real size only once the window is shown.
    QTimer::singleShot(0, this, &CHelpWindow::PlaceOnScreen);
}

void CHelpWindow::ShowContents() {
    LoadDocument();
    finder_->hide();
    browser_->moveCursor(QTextCursor::Start);
    browser_->ensureCursorVisible();
    ShowPlaced();
    raise();
    activateWindow();
}

void CHelpWindow::ShowAnchor(const QString& anchor) {
    // This goes to the top of the document first, so an unknown anchor leaves the contents in
    // view.
    ShowContents();
    browser_->scrollToAnchor(anchor);
    // A window shown just now is laid out only after the event loop: scroll there again then.
    QTimer::singleShot(0, this, [this, anchor] { browser_->scrollToAnchor(anchor); });
}

void CHelpWindow::ShowTopicFinder() {
    LoadDocument();
    finder_->show();
    ShowPlaced();
    raise();
    activateWindow();
    search_->setFocus(Qt::OtherFocusReason);
    // Typing replaces the words of the last search, while the list still shows their matches.
    search_->selectAll();
}
