/*
 * Checks the room view's zoom, picture saving and printing by driving a main window with keys,
 * wheel events and menu commands. The fixture compares up to three images of the same view: Grab()
 * paints it afresh, Shown() reads back what stands on the screen, and Expected() draws the scene
 * apart from the view through ScenePicture(). Open() has to come before the first use of View(),
 * which reaches through the window. Answers for the file and print dialogs go into script before
 * the command that asks for them.
 */
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <sstream>

#include "cli/options.h"
#include "cli/robikrun.h"
#include "commands/commands.h"
#include "learnerkeysfixture.h"
#include "mainwindowfixture.h"
#include "world/scenepicture.h"

using namespace command;

namespace {

class PictureZoomTest : public LearnerKeysTest {
  protected:
    CRoomView& View() { return window->Client().RoomView(); }

    void FocusRoom() {
        View().setFocus();
        Settle();
    }

    // A room with bricks, a wall and a mark, built by direct keys.
    void BuildRoom() {
        FocusRoom();
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Insert,
                            Qt::Key_Right, Qt::Key_Home, Qt::Key_Home}) {
            Key(key);
        }
    }

    // The part of the view the scroll bars leave, which shows the scene.
    QImage Grab() {
        return View().grab(View().Viewport()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the window last put on the screen for the view: grab() paints it all anew, this shows
    // what the repaints of the changed areas left.
    QImage Shown() {
        // The screen is grabbed through the top-level window, so the view's corner is first mapped
        // into that window's coordinates. The size comes from the viewport, which leaves the
        // scroll bars out and gives the same dimensions as Grab() and Expected().
        QWidget* top = View().window();
        const QPoint at = View().mapTo(top, QPoint(0, 0));
        const QRect shown = View().Viewport();
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), shown.width(), shown.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // What the view must show: the scene at the zoom, placed as Paint places it.
    QImage Expected() {
        QImage expected(View().Viewport().size(), QImage::Format_RGB32);
        // A small zoom can leave part of the viewport outside the scene; the fill gives that
        // margin a defined colour, so that whole images can be compared.
        expected.fill(View().palette().color(QPalette::Button));
        QPainter painter(&expected);
        // Zoom() is a percentage and ScenePicture takes a factor: 125 becomes 1.25.
        painter.drawImage(View().SceneOrigin(), ScenePicture(World(), View().Zoom() / 100.0));
        return expected;
    }
};

TEST_F(PictureZoomTest, AtOneHundredPercentThePixelsAreThoseOfTheUnscaledPaint) {
    Open();
    BuildRoom();
    const QImage unscaled = Grab();
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 125);
    // Shows that the zoom really alters the pixels; without it the equality after Ctrl+0 would
    // also hold for a zoom that did nothing.
    EXPECT_NE(Grab(), unscaled);
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(View().Zoom(), 100);
    EXPECT_EQ(Grab(), unscaled);
    EXPECT_EQ(Grab(), Expected());
}

TEST_F(PictureZoomTest, ZoomedViewFollowsEveryChangeThroughItsScaledDirtyRectangle) {
    Open();
    BuildRoom();
    // The list mixes enlarging and shrinking, with jumps both ways. It has to end with 300,
    // because the rectangle check after the loop counts on a zoom of three.
    for (int zoom : {200, 50, 75, 400, 300}) {
        SCOPED_TRACE(zoom);
        View().SetZoom(zoom);
        Settle();
        EXPECT_EQ(Grab(), Expected());
        // Each key repaints only its changed area, scaled: the view still shows the whole truth.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_Insert, Qt::Key_End}) {
            Key(key);
            // Shown() is the comparison that can catch a dirty rectangle scaled too small, since
            // stale pixels stay on the screen; Grab() would paint over them. Both assert, so the
            // trace names the first zoom and key that went wrong.
            ASSERT_EQ(Shown(), Expected()) << key;
            ASSERT_EQ(Grab(), Expected()) << key;
        }
    }
    const QRect sceneRect(64, 32, 65, 49);
    const QPoint origin = View().SceneOrigin();
    // At 300 percent each number is tripled and the origin added to the position: 64 and 32 become
    // 192 and 96, and the size 65 by 49 becomes 195 by 147.
    EXPECT_EQ(View().ViewRectOf(sceneRect), QRect(origin + QPoint(192, 96), QSize(195, 147)));
}

TEST_F(PictureZoomTest, KeysAndTheWheelStepBetweenFiftyAndFourHundredPercentAndItIsRemembered) {
    Open();
    FocusRoom();
    // Twelve presses have to reach 50, and any left over must leave it there, so the loop tests
    // the limit as well as the steps. The next loop does the same for 400.
    for (int i = 0; i < 12; ++i) {
        Key(Qt::Key_Minus, Qt::ControlModifier);
    }
    EXPECT_EQ(View().Zoom(), 50);
    for (int i = 0; i < 12; ++i) {
        Key(Qt::Key_Plus, Qt::ControlModifier);
    }
    EXPECT_EQ(View().Zoom(), 400);
    QWidget& client = window->Client();
    const QPointF at = QPointF(View().geometry().center());
    // A vertical angle of -120 is one notch of a common wheel turned back, and with Ctrl it takes
    // one step down, from 400 to 300. The event goes to the client window, with the view's centre
    // as its position.
    QWheelEvent down(at, client.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&client, &down);
    EXPECT_EQ(View().Zoom(), 300);
    // The same notch without Ctrl must leave the zoom alone.
    QWheelEvent plain(at, client.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&client, &plain);
    EXPECT_EQ(View().Zoom(), 300);

    // The old window is destroyed before the new one opens, so the 300 has to come from what was
    // remembered outside the window.
    window.reset();
    Open();
    EXPECT_EQ(View().Zoom(), 300);
}

TEST_F(PictureZoomTest, SavedPngMatchesRobikRunsPictureAndTheSvgParses) {
    // RobikRun's pictures come from the module beside the built program.
    const ScopedModuleDir programFolder(QStringLiteral(ROBIK_DIST_DIR));
    QTemporaryDir tmp;
    RunOptions options;
    options.pictureFile = tmp.filePath(QStringLiteral("robikrun.png"));
    options.commandText = "PUT LEFT PUT CHECK";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunRobik(options, out, err), 0) << err.str();
    // Puts the shared settings back to their defaults, so that the window does not start from
    // anything the run above left in them.
    appSettings() = AppSettings{};

    Open();
    RunLine(QStringLiteral("PUT LEFT PUT CHECK"));
    // The names are handed out in the order of the three commands below, which is why
    // fileDialogs[1] at the end is the SVG's dialog.
    script.files = {tmp.filePath(QStringLiteral("window.png")),
                    tmp.filePath(QStringLiteral("window.svg")),
                    tmp.filePath(QStringLiteral("zoomed.png"))};
    window->OnCommand(kSavePicturePng);
    window->OnCommand(kSavePictureSvg);
    View().SetZoom(200);
    window->OnCommand(kSavePicturePng);
    EXPECT_TRUE(script.messages.empty());

    const QImage fromWindow(tmp.filePath(QStringLiteral("window.png")));
    const QImage fromRobikRun(tmp.filePath(QStringLiteral("robikrun.png")));
    // Two null images compare equal, so without this check two pictures that failed to load would
    // pass.
    ASSERT_FALSE(fromWindow.isNull());
    // QImage's comparison also looks at the format, so both are brought to the same one first.
    EXPECT_EQ(fromWindow.convertToFormat(QImage::Format_RGB32),
              fromRobikRun.convertToFormat(QImage::Format_RGB32));
    // The saved picture follows the view's zoom: 200 percent doubles both width and height.
    EXPECT_EQ(QImage(tmp.filePath(QStringLiteral("zoomed.png"))).size(), fromWindow.size() * 2);

    QFile svg(tmp.filePath(QStringLiteral("window.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&svg);
    bool root = false;
    // Reading goes on to the end because an XML error can come after the root element; an error
    // also makes atEnd() true, so the loop stops.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"svg") {
            root = true;
        }
    }
    EXPECT_TRUE(root);
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(script.fileDialogs[1].defaultExtension, QStringLiteral("svg"));
}

TEST_F(PictureZoomTest, PictureThatCannotBeWrittenIsReportedAndCancelWritesNothing) {
    Open();
    // The empty name stands for a cancelled dialog and must stay silent; the second lies in a
    // folder that is not there and must give one error message.
    script.files = {QString(), QStringLiteral("/nonexistent-folder/picture.png")};
    window->OnCommand(kSavePicturePng);
    EXPECT_TRUE(script.messages.empty());
    window->OnCommand(kSavePicturePng);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].icon, Prompts::Icon::Error);
}

TEST_F(PictureZoomTest, PrintGoesThroughThePrintDialogToThePrinter) {
    Open();
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("room.pdf"));
    bool cancel = true;
    // The handler holds cancel by reference, so the same script rejects the first print and
    // accepts the second once the flag is flipped.
    script.dialog = [&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        EXPECT_NE(print, nullptr);
        if (print == nullptr || cancel) {
            return int(QDialog::Rejected);
        }
        // Sending the dialog's printer to a PDF file makes the result something the test can look
        // at, with no printing device needed.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    window->OnCommand(kPrintPicture);
    EXPECT_FALSE(QFile::exists(pdf));
    cancel = false;
    window->OnCommand(kPrintPicture);
    // A missing file has size 0 and fails here too. The check shows that something was printed,
    // not what the page holds.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

}  // namespace
