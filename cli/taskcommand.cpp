/*
 * A class check runs from the parsed options to an exit status: the picture module is loaded if
 * needed, CheckClass does the checking, and its table, reports and pictures are then written.
 * Faults that leave nothing to report end the run early, while a failed report is noted and the
 * remaining ones are still tried.
 */
#include "cli/taskcommand.h"

#include <QFile>
#include <QThread>

#include "base/appsettings.h"
#include "base/filewriter.h"
#include "check/checktexts.h"
#include "check/taskfile.h"
#include "cli/casepictures.h"
#include "cli/classcheck.h"
#include "cli/classreport.h"
#include "cli/picturemodule.h"
#include "cli/robikrun.h"

namespace {

std::string PathText(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Writes the report `make` gives, made only when it was asked for.
template <typename MakeText>
bool WriteReport(const std::optional<QString>& path, MakeText&& make, std::ostream& err) {
    // A report that was not asked for counts as written, so the caller can combine the results
    // without checking which options were set.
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
    const QString languagesFolder = ModuleDir() + QLatin1Char('/') + AppSettings{}.DirToRLDFiles;
    // Prints "file:line: message", or "file: message" when the fault has no line (0), and returns
    // the status so that callers can return it directly.
    const auto reportFault = [&](const TaskFault& fault) {
        err << PathText(fault.file);
        if (fault.line > 0) {
            err << ':' << fault.line;
        }
        err << ": " << Utf8(fault.message) << '\n';
        return kRunBadInput;
    };

    // A module that cannot paint is found before the class is run, not after; a task that
    // cannot be read is still named first.
    LoadedPictureModule pictures;
    if (options.picturesDir) {
        pictures = LoadPictureModule(ModuleDir());
        if (pictures.table == nullptr) {
            // The task is loaded here only to see whether it has a fault of its own, which then
            // takes the place of the picture module's message.
            if (const LoadedTask loaded = LoadTask(*options.taskFile, languagesFolder);
                !loaded.task) {
                return reportFault(loaded.fault);
            }
            err << Utf8(pictures.message) << '\n';
            return kRunBadInput;
        }
    }

    ClassCheckRequest request;
    request.taskFile = *options.taskFile;
    request.languagesFolder = languagesFolder;
    request.programs = options.programs;
    // Without a job count, Qt's ideal thread count for this machine is used.
    request.jobs = options.jobs.value_or(QThread::idealThreadCount());
    if (options.sortRows) {
        request.sortLocale = CliString(kCollationLocaleText);
    }
    request.details = options.details;
    request.summary = options.summary;
    const ClassCheck check = CheckClass(request);
    // This comes before the test for programs, since the task is dereferenced below and its fault
    // has to be reported first.
    if (!check.loaded.task) {
        return reportFault(check.loaded.fault);
    }
    if (check.results.programs.empty()) {
        err << "RobikRun: " << Utf8(CliString(kNoProgramsFoundText)) << '\n';
        return kRunBadInput;
    }
    const Task& task = *check.loaded.task;
    const ClassResults& results = check.results;

    // The table goes out before any file is written, so a full disk or a bad report path does not
    // cost the user the results.
    out << check.table;
    const CsvOptions csv{options.csvSeparator, options.csvByteOrderMark};
    const auto csvText = [&] { return CsvText(task, results, csv); };
    const auto junitText = [&] { return JUnitText(task, results); };
    bool written = WriteReport(options.csvFile, csvText, err);
    // WriteReport stands left of `&&` so that it runs even when the CSV failed; the other way
    // round, short-circuiting would skip the JUnit report.
    written = WriteReport(options.junitFile, junitText, err) && written;
    if (options.picturesDir) {
        for (const auto& [path, error] : WriteCasePictures(task, results, *options.picturesDir,
                                                           check.settings, *pictures.table)) {
            err << PathText(path) << ": " << Utf8(FileErrorLine(error)) << '\n';
            written = false;
        }
    }
    // An unwritten report outranks the verdict: a class that passed everything still ends with 4
    // if its CSV could not be saved.
    if (!written) {
        return kRunBadInput;
    }
    return AllPassed(results) ? kRunOk : kRunRoomDiffers;
}
