#include "cli/casepictures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "base/filewriter.h"
#include "world/graphics.h"

namespace {

constexpr int kGap = 16;  // pixels between the two rooms

QImage RoomPicture(const RoomData& room) {
    CGraphics graphics;
    if (!BuildRoom(graphics, room)) {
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

QString CasePictureName(const ClassProgram& program, const TaskCase& taskCase) {
    QString name = program.name + QLatin1Char('-') + QString::fromStdString(taskCase.name);
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-')) {
            c = QLatin1Char('_');
        }
    }
    return name + QStringLiteral(".png");
}

std::vector<std::pair<QString, FileError>> WriteCasePictures(const Task& task,
                                                             const ClassResults& results,
                                                             const QString& folder) {
    std::vector<std::pair<QString, FileError>> failures;
    QDir().mkpath(folder);
    std::vector<QImage> expected;
    for (const TaskCase& taskCase : task.cases) {
        expected.push_back(RoomPicture(taskCase.expected));
    }
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            if (result.outcome == CaseOutcome::Passed || result.outcome == CaseOutcome::FileError) {
                continue;
            }
            const QString path =
                QDir(folder).filePath(CasePictureName(results.programs[p], task.cases[c]));
            QByteArray png;
            QBuffer buffer(&png);
            const QImage picture = SideBySide(expected[c], RoomPicture(result.finalRoom));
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
