#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "langpick/commandline.h"
#include "langpick/selectordlg.h"
#include "langpick/selectorprompts.h"
#include "langpick/selectorstyle.h"

// CSelectorApp: the selector dialog is the whole program; it ends when the dialog closes. Given
// options, LangPick works from the command line instead and opens no window, so a script can
// run it without a display.
int main(int argc, char** argv) {
    if (argc > 1) {
        const QCoreApplication app(argc, argv);
        return RunCommandLine(QCoreApplication::arguments().mid(1),
                              QCoreApplication::applicationDirPath(), stdout, stderr);
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new SelectorStyle(QApplication::style()->name()));
    DialogSelectorPrompts prompts;
    CSelectorDlg dialog(prompts, StartDetached);
    dialog.exec();
    return 0;
}
