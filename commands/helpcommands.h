#pragma once

#include <QString>
#include <memory>

class CGraphics;
class CommandRouter;
class CHelpWindow;
class QWidget;

// The commands of the Help menu: the About box and the help window over the help document.
class HelpCommands {
  public:
    // The About box shows the world's component version.
    HelpCommands(QWidget* window, const CGraphics& graphics);
    ~HelpCommands();

    // The About box with the window's version and date texts, the help and its topic finder.
    void Register(CommandRouter& router, const QString& versionText, const QString& versionDate);

    // 32795: the About box with the window's version and date texts.
    void OnAbout(const QString& versionText, const QString& versionDate);
    // 32808: the contents; 32809: the topic finder.
    void OnHelp(bool topicFinder);
    // The help at one of the document's anchors.
    void OnHelpAt(const QString& anchor);
    // The help window closes with the main window.
    void Close();

    // The help window once it has been opened; nullptr before.
    CHelpWindow* HelpWindow() const { return helpWindow_.get(); }

  private:
    QWidget* window_;
    const CGraphics& graphics_;
    std::unique_ptr<CHelpWindow> helpWindow_;
};
