/*
 * Saves the room's scene as a PNG or SVG file, or prints it. Both saves go through Save, which
 * asks for the path, makes the picture in memory and only then writes the file; OnPrint paints the
 * scene straight onto the printer. A cancelled dialog gives false without a message, while a
 * picture that cannot be made or written is reported first.
 */
#include "commands/picturecommands.h"

#include <QBuffer>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "base/fileerrortext.h"
#include "base/filewriter.h"
#include "base/resources.h"
#include "commands/commandrouter.h"
#include "commands/commands.h"
#include "prompts/prompts.h"
#include "world/scenegraphics.h"
#include "world/scenepicture.h"

namespace {

constexpr int kPngFilter = 305;
constexpr int kSvgFilter = 306;
constexpr int kPictureName = 307;
constexpr int kPrintFailed = 308;
constexpr int kPictureFailed = 316;

}  // namespace

PictureCommands::PictureCommands(CSceneGraphics& graphics, QWidget* parent)
    : graphics_(graphics), parent_(parent) {}

// The handlers keep this, so the object must live as long as the router may call them. scale is
// called when the command runs, not here, so a later zoom counts.
void PictureCommands::Register(CommandRouter& router, std::function<double()> scale) {
    router.Register(command::kSavePicturePng, [this, scale] { OnSavePng(scale()); });
    router.Register(command::kSavePictureSvg, [this] { OnSaveSvg(); });
    router.Register(command::kPrintPicture, [this] { OnPrint(); });
}

bool PictureCommands::OnSavePng(double scale) {
    return Save(kPngFilter, "png", false, scale);
}

bool PictureCommands::OnSaveSvg() {
    // The scale is there only to fill the parameter: Save does not read it for an SVG.
    return Save(kSvgFilter, "svg", true, 1.0);
}

bool PictureCommands::Save(int filter, const char* extension, bool svg, double scale) {
    const ResourceSource& res = resources();
    Prompts::FileDialog options;
    options.filter = res.String(filter);
    options.defaultExtension = QString::fromLatin1(extension);
    options.initialName = res.String(kPictureName);
    options.promptOverwrite = true;
    const std::optional<QString> path = prompts().SaveFile(parent_, options);
    if (!path) {
        return false;
    }
    // The picture is complete before the path is written to, so a failed drawing leaves an
    // existing file as it was.
    QByteArray bytes;
    if (svg) {
        bytes = SceneSvg(graphics_);
    } else {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !ScenePicture(graphics_, scale).save(&buffer, "PNG")) {
            // A failed save may have left some bytes behind; clearing them lets the one isEmpty
            // test below serve both formats.
            bytes.clear();
        }
    }
    if (bytes.isEmpty()) {
        prompts().Message(parent_, res.String(kPictureFailed), res.String(kFileErrorCaption),
                          Prompts::Icon::Error, Prompts::Buttons::Ok);
        return false;
    }
    const FileResult<void> written = WriteFileBytes(
        *path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written) {
        prompts().Message(parent_, FileErrorText(written.error()),
                          FileErrorCaption(written.error()), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return false;
    }
    return true;
}

bool PictureCommands::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(resources().String(kPictureName));
    QPrintDialog dialog(&printer, parent_);
    if (prompts().ExecDialog(dialog) != QDialog::Accepted) {
        return false;
    }
    // Declared after printer and so destroyed before it on every way out, as a painter must not
    // outlive its device.
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompts().Message(parent_, resources().String(kPrintFailed),
                          resources().String(kFileErrorCaption), Prompts::Icon::Error,
                          Prompts::Buttons::Ok);
        return false;
    }
    // As large as the page allows, centred; the outlines stay vectors on the printer.
    const QRect page = painter.viewport();
    const QRect scene(0, 0, graphics_.GetSceneWidth(), graphics_.GetSceneHeight());
    // The smaller ratio keeps the whole scene on the page. A page of 4000 by 6000 and a scene of
    // 800 by 600 give 5 and 10, so the scale is 5 and the picture 4000 by 3000.
    const double scale = std::min(static_cast<double>(page.width()) / scene.width(),
                                  static_cast<double>(page.height()) / scene.height());
    // Comes before the scaling, so the offsets count in page units: 0 and 1500 in that example.
    // After it they would be multiplied by the scale.
    painter.translate((page.width() - scene.width() * scale) / 2,
                      (page.height() - scene.height() * scale) / 2);
    painter.scale(scale, scale);
    graphics_.PaintScene(painter, scene);
    return painter.end();
}
