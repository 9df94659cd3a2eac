#include "base/settingsstore.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "tests/childprocess.h"

namespace {

class SettingsStoreTest : public testing::Test {
  protected:
    QString Path() const { return dir_.filePath("store.conf"); }

    // What a second start would see: the record read back from the file.
    AppSettings ReadBack() const {
        SettingsStore store(Path());
        AppSettings settings;
        ReadAppSettings(store, settings);
        ReadColorTable(store, settings);
        return settings;
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, EmptyStoreGivesDefaultsAndExitWritesEveryValue) {
    AppSettings settings;
    settings.MaxX = 3;  // proves the read overwrites what the record held
    {
        SettingsStore store(Path());
        ReadAppSettings(store, settings);
        ReadColorTable(store, settings);
        WriteAppSettings(store, settings);
        WriteColorTable(store, settings);
        store.Flush();
    }
    const AppSettings defaults;
    EXPECT_EQ(settings.MaxX, 8);
    EXPECT_EQ(settings.pens, defaults.pens);

    QSettings raw(Path(), QSettings::IniFormat);
    for (const char* key :
         {"Settings/MaxX", "Settings/MaxY", "Settings/MaxZ", "Settings/MaxJump",
          "Settings/SpeedInFastMode", "Settings/SpeedForSlowFast", "Settings/ShowPositionBar",
          "Settings/ShowToolBar", "Settings/SlowDown", "Settings/DirToRLDFiles", "Settings/RLDFile",
          "CommandList/MaxListCount", "Colors/Pen 0", "Colors/Pen 9", "Colors/Brush 0",
          "Colors/Brush 9"}) {
        EXPECT_TRUE(raw.contains(key)) << key;
    }
    EXPECT_EQ(raw.value("Settings/DirToRLDFiles").toString(), "Languages");
    EXPECT_EQ(raw.value("Colors/Brush 9").toUInt(), 0x00C552u);

    const AppSettings back = ReadBack();
    EXPECT_EQ(back.MaxZ, 16);
    EXPECT_EQ(back.RLDFile, "Default");
    EXPECT_EQ(back.brushes, defaults.brushes);
}

// On a nearly full disk the exit's write fails; the store of the last start must stay whole.
TEST_F(SettingsStoreTest, AFailedExitWriteKeepsTheOldStoreWhole) {
    {
        SettingsStore store(Path());
        WriteAppSettings(store, AppSettings{});
        WriteColorTable(store, AppSettings{});
        ASSERT_TRUE(store.Flush());
    }
    const FileResult<std::string> before = ReadFileBytes(Path());
    ASSERT_TRUE(before);
    const FileResult<void> written =
        WriteInLimitedChild(static_cast<rlim_t>(before->size()), [this]() -> FileResult<void> {
            SettingsStore store(Path());
            store.WriteText(QStringLiteral("CommandList"), QStringLiteral("0"),
                            QString(200, QLatin1Char('L')));
            if (store.Flush()) {
                return {};
            }
            return FileError{1, QStringLiteral("not written")};
        });
    EXPECT_FALSE(written);
    const FileResult<std::string> after = ReadFileBytes(Path());
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before);
    EXPECT_EQ(ReadBack().MaxX, 8);
}

// The window writes the history through a store of its own before the exit writes the rest.
TEST_F(SettingsStoreTest, TwoStoresOfOneFileKeepEachOthersValues) {
    SettingsStore exitStore(Path());
    WriteAppSettings(exitStore, AppSettings{});
    ASSERT_TRUE(exitStore.Flush());
    {
        SettingsStore windowStore(Path());
        windowStore.WriteText(QStringLiteral("CommandList"), QStringLiteral("0"),
                              QStringLiteral("STEP"));
        ASSERT_TRUE(windowStore.Flush());
    }
    exitStore.WriteInt(QStringLiteral("Settings"), QStringLiteral("MaxX"), 12);
    ASSERT_TRUE(exitStore.Flush());
    const SettingsStore again(Path());
    EXPECT_EQ(again.ReadText(QStringLiteral("CommandList"), QStringLiteral("0"), {}),
              QStringLiteral("STEP"));
    EXPECT_EQ(again.ReadInt(QStringLiteral("Settings"), QStringLiteral("MaxX"), 0), 12);
}

// Rewrites a store's file with other bytes of the same length and gives it back its time, as a
// second window's write within the same millisecond, or a clock of coarse ticks, leaves it.
void RewriteWithinTheSameTick(const QString& path, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    const QDateTime time = QFileInfo(path).lastModified();
    FileResult<std::string> bytes = ReadFileBytes(path);
    ASSERT_TRUE(bytes);
    const std::size_t at = bytes->find(from);
    ASSERT_NE(at, std::string::npos) << *bytes;
    bytes->replace(at, from.size(), to);
    ASSERT_TRUE(WriteFileBytes(path, *bytes));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_EQ(QFileInfo(path).lastModified(), time);
}

// A store opened after such a rewrite reads what the file holds, not the copy of it that an
// earlier store of the process read; and writing over it keeps the other window's value.
TEST_F(SettingsStoreTest, ARewriteOfTheSameSizeAndTimeIsReadAnew) {
    const QString learner = QStringLiteral("Learner");
    const QString size = QStringLiteral("TextSize");
    {
        SettingsStore store(Path());
        store.WriteInt(learner, size, 1);
        ASSERT_TRUE(store.Flush());
    }
    ASSERT_EQ(SettingsStore(Path()).ReadInt(learner, size, 0), 1);
    RewriteWithinTheSameTick(Path(), "TextSize=1", "TextSize=2");
    {
        SettingsStore store(Path());
        EXPECT_EQ(store.ReadInt(learner, size, 0), 2);
        // Given back as read, the value is no change of this store's.
        store.WriteInt(learner, size, store.ReadInt(learner, size, 0));
        store.WriteInt(learner, QStringLiteral("RoomZoom"), 150);
        ASSERT_TRUE(store.Flush());
    }
    const SettingsStore again(Path());
    EXPECT_EQ(again.ReadInt(learner, size, 0), 2);
    EXPECT_EQ(again.ReadInt(learner, QStringLiteral("RoomZoom"), 0), 150);
}

// Two windows of one user: each reads the store at its start and writes the whole record at its
// exit. Window A hides the position labels, window B picks a slow speed; whichever closes last,
// both changes are kept.
class TwoWindowsTest : public SettingsStoreTest, public testing::WithParamInterface<bool> {};

TEST_P(TwoWindowsTest, EachWindowKeepsTheOthersChange) {
    {
        SettingsStore first(Path());
        WriteAppSettings(first, AppSettings{});
        WriteColorTable(first, AppSettings{});
        ASSERT_TRUE(first.Flush());
    }
    SettingsStore a(Path());
    SettingsStore b(Path());
    AppSettings inA;
    AppSettings inB;
    ReadAppSettings(a, inA);
    ReadColorTable(a, inA);
    ReadAppSettings(b, inB);
    ReadColorTable(b, inB);
    inA.ShowPositionBar = 0;
    inB.SlowDown = 500;
    inB.pens[7] = 0x00FF00;
    const auto close = [](SettingsStore& store, const AppSettings& settings) {
        WriteAppSettings(store, settings);
        WriteColorTable(store, settings);
        return store.Flush();
    };
    const bool aLast = GetParam();
    ASSERT_TRUE(aLast ? close(b, inB) : close(a, inA));
    ASSERT_TRUE(aLast ? close(a, inA) : close(b, inB));

    const FileResult<std::string> file = ReadFileBytes(Path());
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("ShowPositionBar=0"), std::string::npos) << *file;
    EXPECT_NE(file->find("SlowDown=500"), std::string::npos) << *file;
    EXPECT_NE(file->find("Pen%207=65280"), std::string::npos) << *file;
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TwoWindowsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ALastToClose" : "BLastToClose";
                         });

// A window's first exit fills in every value the file lacks, and a value no number could be read
// from is replaced; but nothing another window stored after this one read is undone.
TEST_F(SettingsStoreTest, GivingBackWhatWasReadFillsGapsOnly) {
    {
        QSettings raw(Path(), QSettings::IniFormat);
        raw.setValue("Settings/MaxY", "wide");
    }
    SettingsStore window(Path());
    AppSettings settings;
    ReadAppSettings(window, settings);
    {
        QSettings other(Path() + ".other", QSettings::IniFormat);
        other.setValue("Settings/MaxY", "wide");
        other.setValue("Settings/MaxX", 12);
    }
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_TRUE(QFile::rename(Path() + ".other", Path()));
    WriteAppSettings(window, settings);
    ASSERT_TRUE(window.Flush());
    const FileResult<std::string> file = ReadFileBytes(Path());
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("MaxX=12"), std::string::npos) << *file;
    EXPECT_NE(file->find("MaxY=8"), std::string::npos) << *file;
    EXPECT_NE(file->find("RLDFile=Default"), std::string::npos) << *file;
}

TEST_F(SettingsStoreTest, StoredValuesComeBackUnchanged) {
    AppSettings settings;
    settings.MaxX = 12;
    settings.ShowToolBar = 0;
    settings.SlowDown = 250;
    settings.RLDFile = "Magyar ő";
    settings.pens[7] = 0x123456;
    {
        SettingsStore store(Path());
        WriteAppSettings(store, settings);
        WriteColorTable(store, settings);
    }
    const AppSettings back = ReadBack();
    EXPECT_EQ(back.MaxX, 12);
    EXPECT_EQ(back.ShowToolBar, 0);
    EXPECT_EQ(back.SlowDown, 250);
    EXPECT_EQ(back.RLDFile, "Magyar ő");
    EXPECT_EQ(back.pens[7], 0x123456u);
}

TEST_F(SettingsStoreTest, LongTextIsCutTo259Characters) {
    const QString longDir(300, QChar('d'));
    {
        SettingsStore store(Path());
        store.WriteText("Settings", "DirToRLDFiles", longDir);
    }
    const AppSettings back = ReadBack();
    EXPECT_EQ(back.DirToRLDFiles, QString(259, QChar(u'd')));
}

TEST_F(SettingsStoreTest, ValueThatIsNoNumberGivesTheDefault) {
    {
        SettingsStore store(Path());
        store.WriteText("Settings", "MaxY", "wide");
    }
    EXPECT_EQ(ReadBack().MaxY, 8);
}

TEST_F(SettingsStoreTest, ProcessFileRedirectsEveryDefaultStore) {
    SettingsStore::UseFileForProcess(Path());
    SettingsStore().WriteText("CommandList", "0", "STEP");
    SettingsStore::UseFileForProcess({});
    EXPECT_EQ(SettingsStore(Path()).ReadText("CommandList", "0", ""), "STEP");
}

struct ClampCase {
    int AppSettings::*field;
    int stored;
    int expected;
};

class ClampTest : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, StartsWithinTheSheetRange) {
    AppSettings settings;
    settings.*GetParam().field = GetParam().stored;
    ClampToSheetRanges(settings);
    EXPECT_EQ(settings.*GetParam().field, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ClampTest,
    testing::Values(ClampCase{&AppSettings::MaxX, 500, 20}, ClampCase{&AppSettings::MaxX, 0, 1},
                    ClampCase{&AppSettings::MaxX, 20, 20}, ClampCase{&AppSettings::MaxY, -3, 1},
                    ClampCase{&AppSettings::MaxZ, 6, 7}, ClampCase{&AppSettings::MaxZ, 27, 26},
                    ClampCase{&AppSettings::MaxJump, 1, 2},
                    ClampCase{&AppSettings::MaxJump, 22, 21},
                    ClampCase{&AppSettings::MaxListCount, 0, 1},
                    ClampCase{&AppSettings::MaxListCount, 500, 500},
                    ClampCase{&AppSettings::MaxListCount, 2000000000, kMaxListCountLimit},
                    ClampCase{&AppSettings::SlowDown, -1, 0},
                    ClampCase{&AppSettings::SlowDown, 1001, 1000}));

}  // namespace
