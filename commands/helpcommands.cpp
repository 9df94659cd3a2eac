/*
 * Serves the About box and the help window. The box is built anew for each request, while OnHelp
 * makes the help window once and keeps it in helpWindow_ for later calls. Closing it leaves the
 * pointer set, so it can be shown again.
 */
#include "commands/helpcommands.h"

#include <QCoreApplication>

#include "base/appsettings.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "prompts/prompts.h"
#include "views/aboutdlg.h"
#include "views/helpwindow.h"
#include "world/graphics.h"

HelpCommands::HelpCommands(QWidget* window, const CGraphics& graphics)
    : window_(window), graphics_(graphics) {}

// Defined here because unique_ptr needs the complete CHelpWindow to delete it, and the header only
// declares the name.
HelpCommands::~HelpCommands() = default;

void HelpCommands::Register(CommandRouter& router, const QString& versionText,
                            const QString& versionDate) {
    // The texts are captured by value, since the handler runs after Register has returned.
    router.Register(command::kAbout,
                    [this, versionText, versionDate] { OnAbout(versionText, versionDate); });
    router.Register(command::kHelp, [this] { OnHelp(false); });
    router.Register(command::kHelpTopics, [this] { OnHelp(true); });
}

void HelpCommands::OnAbout(const QString& versionText, const QString& versionDate) {
    const QString program = QStringLiteral("Robik 3D for Win32 (") + versionText + u')';
    CAboutDlg about(window_, ComponentVersion(graphics_), program, versionDate);
    prompts().ExecDialog(about);
}

void HelpCommands::OnHelpAt(const QString& anchor) {
    // This makes the window when there is none, so helpWindow_ can be used on the next line.
    OnHelp(false);
    helpWindow_->ShowAnchor(anchor);
}

void HelpCommands::OnHelp(bool topicFinder) {
    if (helpWindow_ == nullptr) {
        // A path from HelpFilePath() wins over the file beside the program; it is read only when
        // the window is made.
        const QString path = HelpFilePath().isEmpty()
                                 ? QCoreApplication::applicationDirPath() + u'/' +
                                       resources().String(kHelpFileString)
                                 : HelpFilePath();
        // A child of the main window, which runs modally: other windows would get no input.
        helpWindow_ = std::make_unique<CHelpWindow>(path, window_);
    }
    if (topicFinder) {
        helpWindow_->ShowTopicFinder();
    } else {
        helpWindow_->ShowContents();
    }
}

void HelpCommands::Close() {
    if (helpWindow_ != nullptr) {
        helpWindow_->close();
    }
}
