#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// One heading of the help document and the text under it, up to the next heading.
struct HelpTopic {
    QString title;
    QString anchor;
    QString text;
    int position = 0;  // where the heading starts in the document
};

// The help viewer: the HTML help document beside the program, at its contents or with a topic
// finder that narrows the document's topics to those whose heading or text holds the typed
// words, the headings that hold them first.
class CHelpWindow : public QWidget {
    Q_OBJECT
  public:
    // The accessible names of the topic list and of the document.
    static constexpr int kTopicListName = 631;
    static constexpr int kHelpTextName = 632;

    explicit CHelpWindow(QString documentPath, QWidget* parent = nullptr);

    // Command 32808: the document from its beginning.
    void ShowContents();
    // The document scrolled to one of its anchors (the contents when it has none of that name).
    void ShowAnchor(const QString& anchor);
    // Command 32809: the document with the topic finder, ready for typing.
    void ShowTopicFinder();

    const std::vector<HelpTopic>& Topics() const { return topics_; }
    // The titles the finder lists for `text` (case ignored); all of them for an empty text.
    QStringList MatchingTitles(const QString& text) const;

    // Where the window opens: its preferred size, shrunk to the screen's free area, over the main
    // window the first time, and moved wholly inside that area, title bar and frame included.
    void PlaceOnScreen();

  private:
    void ShowPlaced();
    bool LoadDocument();
    std::vector<int> MatchingTopics(const QString& text) const;
    void Filter(const QString& text);
    void OpenTopic(int row);

    QString documentPath_;
    bool loaded_ = false;
    bool placed_ = false;
    std::vector<HelpTopic> topics_;
    std::vector<int> shownTopics_;
    QTextBrowser* browser_;
    QWidget* finder_;
    QLineEdit* search_;
    QListWidget* list_;
};
