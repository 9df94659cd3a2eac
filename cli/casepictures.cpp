#include "cli/casepictures.h"

#include <QDir>
#include <QSet>

#include "base/filewriter.h"
#include "check/checktexts.h"
#include "check/roomcompare.h"
#include "world/graphics.h"

namespace {

// Bytes of a name before its number and ".png": well inside the 255 most file systems allow.
constexpr qsizetype kLongestStem = 200;

// The room as a case's run builds it, cut to its height; one without cells, which the module
// paints as nothing, when it cannot be built.
RoomData BuiltRoom(const RoomData& room, const AppSettings& settings) {
    AppSettings ownSettings = settings;
    CGraphics graphics(ownSettings);
    if (!BuildRoom(graphics, room, ownSettings)) {
        return RoomData{0, 0, 0, 0, 0, 0, {}, 0};
    }
    return TakeSnapshot(graphics);
}

// The cells the task window would outline on the goal of this case.
std::vector<QPoint> MarkedCells(const TaskCase& taskCase, const CaseResult& result,
                                const AppSettings& settings) {
    if (result.outcome != CaseOutcome::RoomDiffers) {
        return {};
    }
    CheckRoom expected(settings);
    if (!expected.Build(taskCase.expected)) {
        return {};
    }
    return DifferingCells(result.finalRoom, expected.graphics, taskCase.compare);
}

}  // namespace

namespace {

// A long name keeps its end, where the program's own file name and the case are.
QString Stem(const ClassProgram& program, const TaskCase& taskCase) {
    QString name = program.name + QLatin1Char('-') + QString::fromStdString(taskCase.name);
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-')) {
            c = QLatin1Char('_');
        }
    }
    while (name.toUtf8().size() > kLongestStem) {
        name.remove(0, name.front().isHighSurrogate() ? 2 : 1);
    }
    return name;
}

}  // namespace

std::vector<std::vector<QString>> CasePictureNames(const Task& task, const ClassResults& results) {
    std::vector<std::vector<QString>> names(results.programs.size());
    QSet<QString> taken;
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        for (const TaskCase& taskCase : task.cases) {
            const QString stem = Stem(results.programs[p], taskCase);
            QString name = stem + QStringLiteral(".png");
            for (int number = 2; taken.contains(name.toCaseFolded()); ++number) {
                name = stem + QStringLiteral("-%1.png").arg(number);
            }
            taken.insert(name.toCaseFolded());
            names[p].push_back(name);
        }
    }
    return names;
}

std::vector<std::pair<QString, FileError>> WriteCasePictures(const Task& task,
                                                             const ClassResults& results,
                                                             const QString& folder,
                                                             const AppSettings& settings,
                                                             const PictureModuleTable& pictures) {
    std::vector<std::pair<QString, FileError>> failures;
    QDir().mkpath(folder);
    const std::vector<std::vector<QString>> names = CasePictureNames(task, results);
    std::vector<RoomData> expected;
    for (const TaskCase& taskCase : task.cases) {
        expected.push_back(BuiltRoom(taskCase.expected, settings));
    }
    std::vector<CasePicture> requests;
    std::vector<QString> paths;
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            if (result.outcome == CaseOutcome::Passed || result.outcome == CaseOutcome::FileError) {
                continue;
            }
            // The room after a failed run is the snapshot of a built room already.
            requests.push_back({c, &result.finalRoom, MarkedCells(task.cases[c], result, settings),
                                QString::fromStdString(task.cases[c].name)});
            paths.push_back(QDir(folder).filePath(names[p][c]));
        }
    }
    const CasePictureLabels labels{CliString(kExpectedLabelText), CliString(kActualLabelText)};
    pictures.casePictures(
        expected, requests, labels, settings, [&](std::size_t i, const QByteArray& png) {
            if (png.isEmpty()) {
                failures.emplace_back(paths[i], FileError{kFileErrorCaption, {}});
                return;
            }
            const FileResult<void> written = WriteFileBytes(
                paths[i], std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
            if (!written) {
                failures.emplace_back(paths[i], written.error());
            }
        });
    return failures;
}
