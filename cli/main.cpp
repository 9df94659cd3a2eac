#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/appsettings.h"
#include "base/resources.h"
#include "cli/options.h"
#include "cli/picturemodule.h"
#include "cli/robikrun.h"
#include "cli/taskcommand.h"
#include "cli/translatecommand.h"

int main(int argc, char** argv) {
    // No platform plugin and no palette of the machine: the same files paint the same picture.
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    SetModuleDir(QCoreApplication::applicationDirPath());
    // Only the labels of a class check's pictures need fonts, and with them the pictures'
    // module's application; a module that cannot be loaded is reported by the check itself.
    if (AsksForPictures(std::vector<std::string>(argv + 1, argv + argc))) {
        if (const LoadedPictureModule pictures = LoadPictureModule(ModuleDir()); pictures.table) {
            app.reset();
            app.reset(pictures.table->startApplication(argc, argv));
        }
    }
    // The texts come from the program folder's resource module, as in the window. Only a loaded
    // module can be made for another program: the built-in set needs no reading to know.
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
    if (parsed.options->translation) {
        return RunKeywordTranslation(*parsed.options->translation, std::cout, std::cerr);
    }
    if (parsed.options->taskFile) {
        return RunTaskCheck(*parsed.options, std::cout, std::cerr);
    }
    return RunRobik(*parsed.options, std::cout, std::cerr);
}
