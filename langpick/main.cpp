#include <QApplication>

#include "langpick/selectordlg.h"
#include "langpick/selectorprompts.h"

// CSelectorApp: the selector dialog is the whole program; it ends when the dialog closes.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DialogSelectorPrompts prompts;
    CSelectorDlg dialog(prompts, StartDetached);
    dialog.exec();
    return 0;
}
