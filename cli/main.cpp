#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "base/resources.h"
#include "cli/options.h"
#include "cli/robikrun.h"
#include "cli/taskcommand.h"

int main(int argc, char** argv) {
    // No platform plugin and no palette of the machine: the same files paint the same picture.
    // Only the labels of a class check's pictures need fonts, and with them a platform: the
    // minimal one, which shows nothing, and no desktop theme.
    std::unique_ptr<QCoreApplication> app;
    if (AsksForPictures(std::vector<std::string>(argv + 1, argv + argc))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QPA_PLATFORMTHEME", "none");
        // The platform's remarks on the desktop session (no XDG_RUNTIME_DIR under cron) are no
        // part of a check's report; its critical errors still are.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                std::cerr << text.toStdString() << '\n';
            }
        });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The texts come from the program folder's resource module, as in the window. Only a loaded
    // module can be made for another program: the built-in set needs no reading to know.
    SetModuleDir(QCoreApplication::applicationDirPath());
    if (LoadResourceModule(ModuleDir() + QStringLiteral("/language.rrs")) &&
        resources().String(kModuleTagString) != QStringLiteral("first")) {
        std::cerr << kInitErrorText.toStdString() << '\n';
        return kRunBadInput;
    }
    // The command text is taken as the bytes the shell gave; the run brings them to its encoding.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.options) {
        std::cerr << "RobikRun: " << parsed.error << "\n\n" << UsageText();
        return kRunBadInput;
    }
    if (parsed.options->help) {
        std::cout << UsageText();
        return kRunOk;
    }
    if (parsed.options->taskFile) {
        return RunTaskCheck(*parsed.options, std::cout, std::cerr);
    }
    return RunRobik(*parsed.options, std::cout, std::cerr);
}
