// Reads arbitrary bytes as a task file in a folder that holds a few rooms and a language file, so
// the names a task gives can reach real files: nothing may crash or hang, and an accepted task
// keeps every number inside the range the reader promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "check/taskfile.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void Put(const QDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// The folder the task file is read from: rooms of both kinds, a language file, a sub-folder.
const QTemporaryDir& TaskFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        Check(made.isValid());
        const QDir dir(made.path());
        Put(dir, "a.rrm",
            "[ROOM]\nFileVersion=0\nWidth=2\nDepth=1\nHeight=1\nRobikPosX=0\nRobikPosY=0\n"
            "RobikDir=0\nYLine0=0,0,0,0,0,0,0,0\n");
        Put(dir, "b.rrm",
            "[ROOM]\nFileVersion=0\nWidth=2\nDepth=1\nHeight=1\nRobikPosX=1\nRobikPosY=0\n"
            "RobikDir=0\nYLine0=0,0,0,0,0,0,1,0\n");
        static const char kOldRoom[] =
            "\x0a\x00\x03\x00\x02\x00\x01\x00\x00\x02\x00\x07\x00\x01"
            "\x00\x03\x00\x01\x00\x00\x00\xff\x02\xff";
        Put(dir, "c.rum", QByteArray(kOldRoom, sizeof kOldRoom - 1));
        Put(dir, "m.rld", "[Names]\n7=LEPJ\n20=ISMETELD\n30=*ISMETELD\n[Info]\nMadeBy=x\n");
        Check(dir.mkdir(QStringLiteral("sub")));
        // The program folder's languages, where a language the task's folder lacks is looked for.
        Check(dir.mkdir(QStringLiteral("Languages")));
        Put(QDir(dir.filePath(QStringLiteral("Languages"))), "p.rld", "[Names]\n7=GO\n");
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QDir(TaskFolder().path()).filePath(QStringLiteral("task.ini"));
    const QString languages = QDir(TaskFolder().path()).filePath(QStringLiteral("Languages"));
    const LoadedTask loaded =
        ParseTask(path, languages, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!loaded.task) {
        Check(!loaded.fault.message.isEmpty() && loaded.fault.line >= 0);
        return 0;
    }
    const Task& task = *loaded.task;
    Check(task.timeLimitMs >= 1 && task.climb >= 1 && task.climb <= 20 && !task.cases.empty());
    for (const TaskCase& taskCase : task.cases) {
        Check(taskCase.weight >= 0 && taskCase.weight <= 1000000);
        Check(!taskCase.maxSteps || *taskCase.maxSteps >= 0);
        Check(taskCase.maxWords >= 0);
        Check(taskCase.command.find_first_not_of(" \t") != std::string::npos);
        Check(taskCase.room.width > 0 && taskCase.expected.width > 0);
    }
    for (const std::string& spelling : task.keywords) {
        Check(spelling.size() <= kMaxSpellingLength);
    }
    return 0;
}
