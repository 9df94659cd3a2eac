#include "cli/casepictures.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>

#include "base/filewriter.h"
#include "check/checktexts.h"
#include "check/roomcompare.h"
#include "world/graphics.h"
#include "world/scenepicture.h"

namespace {

constexpr int kGap = 16;  // pixels between the two rooms
// Bytes of a name before its number and ".png": well inside the 255 most file systems allow.
constexpr qsizetype kLongestStem = 200;

constexpr int kLabelMargin = 4;  // pixels around each line of the labels

// The room as the room view paints it, with `marked` outlined as the task window marks them.
QImage RoomPicture(const RoomData& room, const AppSettings& settings,
                   const std::vector<QPoint>& marked) {
    AppSettings ownSettings = settings;
    CGraphics graphics(ownSettings);
    if (!BuildRoom(graphics, room, ownSettings)) {
        return {};
    }
    graphics.DrawingOn();
    QImage picture = graphics.SceneImage();
    MarkCells(picture, graphics, marked);
    return picture;
}

// The cells the task window would mark on the goal of this case.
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

// The two rooms side by side under a line with the case's name and a line that names each room.
QImage LabelledSideBySide(const QImage& left, const QImage& right, const QString& caseName) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QString expected = CliString(kExpectedLabelText);
    const QString actual = CliString(kActualLabelText);
    const int leftWidth = std::max(left.width(), metrics.horizontalAdvance(expected));
    const int rightWidth = std::max(right.width(), metrics.horizontalAdvance(actual));
    const int width = std::max(leftWidth + kGap + rightWidth, metrics.horizontalAdvance(caseName));
    const int line = metrics.height() + 2 * kLabelMargin;
    QImage picture(width, 2 * line + std::max(left.height(), right.height()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = kLabelMargin + metrics.ascent();
    painter.drawText(0, baseline, caseName);
    painter.drawText(0, line + baseline, expected);
    painter.drawText(leftWidth + kGap, line + baseline, actual);
    painter.drawImage(0, 2 * line, left);
    painter.drawImage(leftWidth + kGap, 2 * line, right);
    return picture;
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
                                                             const AppSettings& settings) {
    std::vector<std::pair<QString, FileError>> failures;
    QDir().mkpath(folder);
    const std::vector<std::vector<QString>> names = CasePictureNames(task, results);
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            if (result.outcome == CaseOutcome::Passed || result.outcome == CaseOutcome::FileError) {
                continue;
            }
            const QString path = QDir(folder).filePath(names[p][c]);
            QByteArray png;
            QBuffer buffer(&png);
            const TaskCase& taskCase = task.cases[c];
            const std::vector<QPoint> marked = MarkedCells(taskCase, result, settings);
            const QImage picture =
                LabelledSideBySide(RoomPicture(taskCase.expected, settings, marked),
                                   RoomPicture(result.finalRoom, settings, marked),
                                   QString::fromStdString(taskCase.name));
            if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
                failures.emplace_back(path, FileError{kFileErrorCaption, {}});
                continue;
            }
            const FileResult<void> written = WriteFileBytes(
                path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
            if (!written) {
                failures.emplace_back(path, written.error());
            }
        }
    }
    return failures;
}
