/*
 * Shows an HTML help document in a text browser, with a searchable list of its headings beside it.
 * The file is read when the window is first asked to show something, and each heading that has
 * text becomes a topic. Typing in the search line refills the list, and a chosen row is led back
 * to its topic through shownTopics_, which must stay in step with the rows. A topic is then
 * reached by its anchor or, if it has none, by searching for its title.
 */
#include "ui/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QString documentPath, QWidget* parent)
    : QWidget(parent, Qt::Window), documentPath_(std::move(documentPath)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Robik 3D for Win32 súgója"));
    resize(820, 600);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setOpenExternalLinks(true);

    finder_ = new QWidget(this);
    search_ = new QLineEdit(finder_);
    search_->setObjectName(QStringLiteral("topicSearch"));
    search_->setPlaceholderText(QStringLiteral("Írd be, mit keresel…"));
    list_ = new QListWidget(finder_);
    list_->setObjectName(QStringLiteral("topicList"));
    auto* finderLayout = new QVBoxLayout(finder_);
    finderLayout->setContentsMargins(0, 0, 0, 0);
    finderLayout->addWidget(new QLabel(QStringLiteral("Tartalomjegyzék és tárgymutató:"), finder_));
    finderLayout->addWidget(search_);
    finderLayout->addWidget(list_, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(finder_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 590});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(search_, &QLineEdit::textChanged, this, &CHelpWindow::Filter);
    connect(search_, &QLineEdit::returnPressed, this, [this] { OpenTopic(list_->currentRow()); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenTopic(list_->row(item)); });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenTopic(list_->row(item)); });
}

bool CHelpWindow::LoadDocument() {
    if (loaded_) {
        return true;
    }
    QFile file(documentPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing document is the viewer's own concern: it says so instead of the help.
        browser_->setPlainText(
            QStringLiteral("A súgó nem található: %1\n(%2)")
                .arg(QDir::toNativeSeparators(documentPath_), file.errorString()));
        // loaded_ stays false here, so the next request to show the help tries the file again.
        return false;
    }
    // Set before the HTML, so that relative names in it, such as pictures, are looked up in the
    // document's own folder.
    browser_->setSearchPaths({QFileInfo(documentPath_).absolutePath()});
    browser_->setHtml(QString::fromUtf8(file.readAll()));
    topics_.clear();
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        // Level 0 is ordinary text; only headings become topics.
        if (block.blockFormat().headingLevel() == 0) {
            continue;
        }
        HelpTopic topic{block.text().trimmed(), QString()};
        // The first anchor name found in the heading wins. A heading without one keeps an empty
        // anchor, which OpenTopic checks for.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && topic.anchor.isEmpty(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            if (!names.isEmpty()) {
                topic.anchor = names.constFirst();
            }
        }
        if (!topic.title.isEmpty()) {
            topics_.push_back(topic);
        }
    }
    loaded_ = true;
    // Text may already stand in the search line, typed after an earlier load had failed, so the
    // list is filled by that text and not simply with all topics.
    Filter(search_->text());
    return true;
}

// Gives indices into topics_, in document order. Blank text matches every title, because each
// string contains the empty one.
std::vector<int> CHelpWindow::MatchingTopics(const QString& text) const {
    std::vector<int> matching;
    for (std::size_t i = 0; i < topics_.size(); ++i) {
        if (topics_[i].title.contains(text.trimmed(), Qt::CaseInsensitive)) {
            matching.push_back(static_cast<int>(i));
        }
    }
    return matching;
}

QStringList CHelpWindow::MatchingTitles(const QString& text) const {
    QStringList titles;
    for (int i : MatchingTopics(text)) {
        titles << topics_[static_cast<std::size_t>(i)].title;
    }
    return titles;
}

// Row k of the list stands for topic shownTopics_[k]. If topics 1 and 3 match, row 1 opens topic
// 3, so the rows and the vector must be rebuilt together.
void CHelpWindow::Filter(const QString& text) {
    list_->clear();
    shownTopics_ = MatchingTopics(text);
    for (int i : shownTopics_) {
        list_->addItem(topics_[static_cast<std::size_t>(i)].title);
    }
    if (list_->count() > 0) {
        // With the first match made current, Enter in the search line opens it at once.
        list_->setCurrentRow(0);
    }
}

void CHelpWindow::OpenTopic(int row) {
    // The current row is -1 when nothing matches, and Enter can still be pressed then.
    if (row < 0 || row >= static_cast<int>(shownTopics_.size())) {
        return;
    }
    const HelpTopic& topic = topics_[static_cast<std::size_t>(shownTopics_[row])];
    if (!topic.anchor.isEmpty()) {
        browser_->scrollToAnchor(topic.anchor);
    } else {
        browser_->find(topic.title);
    }
}

void CHelpWindow::ShowContents() {
    LoadDocument();
    finder_->hide();
    browser_->moveCursor(QTextCursor::Start);
    browser_->ensureCursorVisible();
    show();
    raise();
    activateWindow();
}

void CHelpWindow::ShowTopicFinder() {
    LoadDocument();
    finder_->show();
    show();
    raise();
    activateWindow();
    search_->setFocus(Qt::OtherFocusReason);
    // The old search text is selected, so the next typing replaces it.
    search_->selectAll();
}
