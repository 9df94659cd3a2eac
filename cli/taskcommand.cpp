#include "cli/taskcommand.h"

#include <QFile>
#include <QThread>

#include "base/appsettings.h"
#include "base/filewriter.h"
#include "check/checktexts.h"
#include "check/taskfile.h"
#include "cli/casepictures.h"
#include "cli/classreport.h"
#include "cli/classrun.h"
#include "cli/picturemodule.h"
#include "cli/robikrun.h"
#include "cli/roworder.h"
#include "cli/submissions.h"

namespace {

std::string PathText(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Writes the report `make` gives, made only when it was asked for.
template <typename MakeText>
bool WriteReport(const std::optional<QString>& path, MakeText&& make, std::ostream& err) {
    if (!path) {
        return true;
    }
    const FileResult<void> written = WriteFileBytes(*path, make());
    if (!written) {
        err << PathText(*path) << ": " << Utf8(FileErrorLine(written.error())) << '\n';
    }
    return static_cast<bool>(written);
}

}  // namespace

int RunTaskCheck(const RunOptions& options, std::ostream& out, std::ostream& err) {
    // A language the task names is looked for beside it, then in the program folder's own.
    const LoadedTask loaded =
        LoadTask(*options.taskFile, ModuleDir() + QLatin1Char('/') + AppSettings{}.DirToRLDFiles);
    if (!loaded.task) {
        err << PathText(loaded.fault.file);
        if (loaded.fault.line > 0) {
            err << ':' << loaded.fault.line;
        }
        err << ": " << Utf8(loaded.fault.message) << '\n';
        return kRunBadInput;
    }
    const Task& task = *loaded.task;
    // Every run starts from the default settings with the task's climbing limit; the settings
    // store is never read or written.
    AppSettings settings;
    settings.MaxJump = task.climb + 1;

    // A module that cannot paint is found before the class is run, not after.
    LoadedPictureModule pictures;
    if (options.picturesDir) {
        pictures = LoadPictureModule(ModuleDir());
        if (pictures.table == nullptr) {
            err << Utf8(pictures.message) << '\n';
            return kRunBadInput;
        }
    }

    CollectedPrograms collected = CollectPrograms(options.programs);
    if (collected.programs.empty()) {
        err << "RobikRun: " << Utf8(CliString(kNoProgramsFoundText)) << '\n';
        return kRunBadInput;
    }
    ComposeNames(collected.programs, collected.skipped);
    ClassResults results = RunClass(task, std::move(collected.programs),
                                    options.jobs.value_or(QThread::idealThreadCount()), settings);
    results.skipped = std::move(collected.skipped);
    if (options.sortRows) {
        SortRows(results, CliString(kCollationLocaleText));
    }

    out << TableText(task, results, options.details, options.summary);
    const CsvOptions csv{options.csvSeparator, options.csvByteOrderMark};
    const auto csvText = [&] { return CsvText(task, results, csv); };
    const auto junitText = [&] { return JUnitText(task, results); };
    bool written = WriteReport(options.csvFile, csvText, err);
    written = WriteReport(options.junitFile, junitText, err) && written;
    if (options.picturesDir) {
        for (const auto& [path, error] :
             WriteCasePictures(task, results, *options.picturesDir, settings, *pictures.table)) {
            err << PathText(path) << ": " << Utf8(FileErrorLine(error)) << '\n';
            written = false;
        }
    }
    if (!written) {
        return kRunBadInput;
    }
    return AllPassed(results) ? kRunOk : kRunRoomDiffers;
}
