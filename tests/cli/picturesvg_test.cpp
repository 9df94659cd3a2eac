/*
 * Writes a picture under four file names by calling RunRobik in the test's own process, and tells
 * from the bytes of each file whether it is a PNG or a vector picture.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <sstream>

#include "base/appsettings.h"
#include "cli/options.h"
#include "cli/robikrun.h"
#include "tests/scopedsettings.h"

namespace {

// The picture's kind follows the name: .svg (any case) a vector picture, anything else a PNG.
TEST(RobikRunPicture, NameEndingInSvgWritesAVectorPicture) {
    // The pictures are painted by the module beside the built RobikRun.
    const ScopedModuleDir programFolder(QStringLiteral(ROBIK_DIST_DIR));
    QTemporaryDir tmp;
    for (const char* name : {"room.svg", "ROOM.SVG", "room.png", "room"}) {
        SCOPED_TRACE(name);
        RunOptions options;
        options.commandText = "PUT LEFT PUT CHECK";
        options.pictureFile = tmp.filePath(QString::fromLatin1(name));
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunRobik(options, out, err), 0) << err.str();
        QFile file(*options.pictureFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const bool svg =
            QString::fromLatin1(name).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
        // A PNG file begins with the byte 0x89 and the letters PNG.
        EXPECT_EQ(bytes.startsWith("\x89PNG"), !svg);
        if (svg) {
            QXmlStreamReader reader(bytes);
            int shapes = 0;
            while (!reader.atEnd()) {
                if (reader.readNext() == QXmlStreamReader::StartElement &&
                    (reader.name() == u"polygon" || reader.name() == u"path")) {
                    ++shapes;
                }
            }
            // The reader is also at its end after an error, so malformed text ends the loop early
            // and shows up only here.
            EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
            // A drawing without content is well-formed too, so shapes are counted.
            EXPECT_GT(shapes, 10);
        }
    }
    // The settings are shared by the whole process and go back to their defaults for later tests.
    appSettings() = AppSettings{};
}

}  // namespace
