#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "base/resources.h"

namespace {

const QString kModules = QStringLiteral(ROBIK_TEST_MODULES_DIR);

// The menu's shape: every command in order, 0 for a separator, -1 closing a popup.
std::vector<int> CommandsOf(const std::vector<MenuItem>& items) {
    std::vector<int> commands;
    for (const MenuItem& item : items) {
        commands.push_back(item.command);
        if (!item.children.empty()) {
            const std::vector<int> inner = CommandsOf(item.children);
            commands.insert(commands.end(), inner.begin(), inner.end());
            commands.push_back(-1);
        }
    }
    return commands;
}

class ResourceModuleTest : public testing::Test {
  protected:
    void TearDown() override { UnloadResourceModule(); }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(ResourceModuleTest, LoadedModuleAnswersEverything) {
    ASSERT_TRUE(LoadResourceModule(kModules + "/first.rrs"));
    EXPECT_TRUE(ResourceModuleLoaded());
    EXPECT_EQ(resources().String(181), "first");
    EXPECT_EQ(resources().String(102), "Module program.rpr");
    // The whole set is replaced: what the module lacks is missing, not taken from the built-in set.
    EXPECT_TRUE(resources().String(150).isEmpty());
    EXPECT_TRUE(resources().Accelerators(173).empty());
    const auto menu = resources().Menu(148);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].children[0].command, 32798);

    UnloadResourceModule();
    EXPECT_FALSE(ResourceModuleLoaded());
    EXPECT_EQ(resources().String(150), "Robik 3D program");
}

// The class check's threads may be the first to ask for a text, all at once, when no module is
// loaded or after one was unloaded.
TEST_F(ResourceModuleTest, TheBuiltInSetAnswersManyThreadsAtOnce) {
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(LoadResourceModule(kModules + "/first.rrs"));
        UnloadResourceModule();
        constexpr int kReaders = 8;
        std::latch start(kReaders);
        std::atomic<int> answered{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < kReaders; ++i) {
            readers.emplace_back([&] {
                start.arrive_and_wait();
                if (resources().String(150) == QStringLiteral("Robik 3D program")) {
                    ++answered;
                }
            });
        }
        for (std::thread& reader : readers) {
            reader.join();
        }
        EXPECT_EQ(answered.load(), kReaders) << round;
    }
}

TEST_F(ResourceModuleTest, WrongTagIsLoadedAsItStands) {
    ASSERT_TRUE(LoadResourceModule(kModules + "/capital-first.rrs"));
    EXPECT_EQ(resources().String(181), "First");
}

TEST_F(ResourceModuleTest, FilesThatAreNoModuleCountAsMissing) {
    QFile valid(kModules + "/first.rrs");
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();

    const QString cases[] = {
        dir_.filePath("absent.rrs"),
        dir_.path(),
        WriteFile("empty.rrs", {}),
        WriteFile("garbage.rrs", "This is not a resource module at all.\n"),
        WriteFile("truncated.rrs", bytes.left(20)),
        WriteFile("header-only.rrs", bytes.left(bytes.indexOf("qres") + 4)),
    };
    for (const QString& path : cases) {
        EXPECT_FALSE(LoadResourceModule(path)) << path.toStdString();
        EXPECT_FALSE(ResourceModuleLoaded());
        EXPECT_EQ(resources().String(181), "first") << path.toStdString();
    }
}

// A module damaged in one byte anywhere, as a broken copy leaves it: either refused or read,
// never a read past the end of the file.
TEST_F(ResourceModuleTest, DamagedModuleIsRefusedOrReadSafely) {
    QFile valid(kModules + "/first.rrs");
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();
    const QString path = dir_.filePath("language.rrs");
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        for (const char value : {'\x00', '\xFF'}) {
            QByteArray damaged = bytes;
            damaged[at] = value;
            WriteFile("language.rrs", damaged);
            if (LoadResourceModule(path)) {
                resources().String(181);
                resources().Menu(148);
                resources().Bitmap(161);
                resources().Icon(145);
                UnloadResourceModule();
            }
        }
    }
    EXPECT_EQ(resources().String(181), "first");
}

// Modules made to harm, each refused before Qt sees it: Qt makes room for what a packed entry
// claims to unpack to before unpacking it, so a few hundred bytes claiming gigabytes end the
// program; a nameless entry shows its folder inside itself to whoever walks the folders. A packed
// module of honest sizes, zstd's as well as zlib's, still loads.
TEST_F(ResourceModuleTest, HostileModulesAreRefused) {
    const struct {
        const char* file;
        bool loads;
    } cases[] = {
        {"zstd.rrs", true},
        {"zlib-claims-2gb.rrs", false},
        {"zstd-claims-1tb.rrs", false},
        {"folder-in-itself.rrs", false},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral(ROBIK_TEST_DATA_DIR "/base/hostile-modules/") + c.file;
        EXPECT_EQ(LoadResourceModule(path), c.loads) << c.file;
        if (c.loads) {
            EXPECT_EQ(resources().String(100),
                      "Robik text number 0 Robik text number 0 "
                      "Robik text number 0 ")
                << c.file;
        }
        UnloadResourceModule();
    }
}

// An entry's name is one step of a path: "", "." and ".." and a name with "/" are refused.
TEST_F(ResourceModuleTest, NamesThatAreNoStepOfAPathAreRefused) {
    QFile valid(kModules + "/first.rrs");
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();
    // The names table's offset is the header's fifth number; its first name is an entry's.
    const auto at = static_cast<qsizetype>(qFromBigEndian<quint32>(bytes.constData() + 16));
    const struct {
        const char* name;
        bool loads;
    } cases[] = {{"", false},   {".", false},  {"..", false}, {"/", false},
                 {"a/", false}, {"...", true}, {"x", true}};
    for (const auto& c : cases) {
        QByteArray damaged = bytes;
        const auto length = static_cast<quint16>(std::strlen(c.name));
        ASSERT_LE(length, qFromBigEndian<quint16>(bytes.constData() + at));
        qToBigEndian(length, damaged.data() + at);
        for (quint16 i = 0; i < length; ++i) {
            qToBigEndian(static_cast<quint16>(c.name[i]), damaged.data() + at + 6 + 2 * i);
        }
        EXPECT_EQ(LoadResourceModule(WriteFile("language.rrs", damaged)), c.loads) << c.name;
        UnloadResourceModule();
    }
}

#ifdef Q_OS_UNIX
TEST_F(ResourceModuleTest, PipeOfThatNameIsRefusedWithoutWaiting) {
    const QString fifo = dir_.filePath("language.rrs");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(LoadResourceModule(fifo));
}
#endif

TEST_F(ResourceModuleTest, LoadingAgainReplacesTheEarlierModule) {
    ASSERT_TRUE(LoadResourceModule(kModules + "/capital-first.rrs"));
    ASSERT_TRUE(LoadResourceModule(kModules + "/first.rrs"));
    EXPECT_EQ(resources().String(181), "first");
    EXPECT_EQ(resources().String(180), "Module.html");
}

TEST(EnglishModule, CarriesEveryBuiltinStringAndTheTag) {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rrs")));
    const ResourceSource& english = resources();
    const ResourceSource builtin{QString::fromLatin1(kBuiltinResourceRoot)};
    EXPECT_EQ(english.String(181), "first");
    EXPECT_EQ(english.String(112), "Do it!");
    for (int id = 100; id < 200; ++id) {
        EXPECT_EQ(english.String(id).isEmpty(), builtin.String(id).isEmpty()) << id;
    }
    EXPECT_EQ(english.Accelerators(173).size(), builtin.Accelerators(173).size());
    for (int id : {141, 143, 148, 174}) {
        ASSERT_TRUE(english.Menu(id).has_value()) << id;
        EXPECT_EQ(CommandsOf(english.Menu(id)->items), CommandsOf(builtin.Menu(id)->items)) << id;
    }
    for (int dialog : {100, 102, 107, 129, 144, 145, 163, 165, 175}) {
        for (int control = -20; control < 1100; ++control) {
            EXPECT_EQ(english.DialogText(dialog, control).isEmpty(),
                      builtin.DialogText(dialog, control).isEmpty())
                << dialog << "/" << control;
        }
    }
    EXPECT_FALSE(english.Icon(145).isNull());
    UnloadResourceModule();
    QFile name(QStringLiteral(ROBIK_DIST_DIR "/Resources/english.rsn"));
    ASSERT_TRUE(name.open(QIODevice::ReadOnly));
    EXPECT_EQ(name.readAll(), "English");
}

}  // namespace
