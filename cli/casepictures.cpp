#include "cli/casepictures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>

#include "base/filewriter.h"
#include "world/graphics.h"

namespace {

constexpr int kGap = 16;  // pixels between the two rooms
// Bytes of a name before its number and ".png": well inside the 255 most file systems allow.
constexpr qsizetype kLongestStem = 200;

QImage RoomPicture(const RoomData& room, const AppSettings& settings) {
    AppSettings ownSettings = settings;
    CGraphics graphics(ownSettings);
    if (!BuildRoom(graphics, room, ownSettings)) {
        return {};
    }
    graphics.DrawingOn();
    return graphics.SceneImage();
}

QImage SideBySide(const QImage& left, const QImage& right) {
    QImage picture(left.width() + kGap + right.width(), std::max(left.height(), right.height()),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + kGap, 0, right);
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
    std::vector<QImage> expected;
    for (const TaskCase& taskCase : task.cases) {
        expected.push_back(RoomPicture(taskCase.expected, settings));
    }
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            if (result.outcome == CaseOutcome::Passed || result.outcome == CaseOutcome::FileError) {
                continue;
            }
            const QString path = QDir(folder).filePath(names[p][c]);
            QByteArray png;
            QBuffer buffer(&png);
            const QImage picture = SideBySide(expected[c], RoomPicture(result.finalRoom, settings));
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
