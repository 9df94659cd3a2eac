#pragma once
// Starts RobikRun (or a copy of it) as a child process and collects what it printed.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/childprocess.h"

inline const QString kRobikRunPath = QStringLiteral(ROBIK_DIST_DIR "/RobikRun");

struct Finished {
    int status = -1;  // -1: did not end by itself in time, or ended by a signal
    std::string out;
    std::string err;
};

struct ChildSetup {
    QString workingDir;           // empty: the test's own
    rlim_t fileSizeLimit = 0;     // above 0: no file grows beyond it, as on a full disk
    bool asOrdinaryUser = false;  // keeps root from passing permissions
};

// Arguments are raw bytes: a command text need not be UTF-8, which a QString would have to be.
inline Finished RunProcess(const QString& program, const std::vector<std::string>& arguments,
                           const ChildSetup& setup = {}) {
    constexpr auto kLongestRun = std::chrono::seconds(60);
    // Root's build folder may be closed to "nobody" (a home of mode 700): that child runs a copy.
    QTemporaryDir copyFolder;
    QString runnable = program;
    if (setup.asOrdinaryUser && geteuid() == 0 && copyFolder.isValid()) {
        runnable = copyFolder.filePath(QFileInfo(program).fileName());
        const bool copied = QFile::copy(program, runnable) &&
                            chmod(QFile::encodeName(copyFolder.path()).constData(), 0755) == 0 &&
                            chmod(QFile::encodeName(runnable).constData(), 0755) == 0;
        if (!copied) {
            return Finished{};
        }
    }
    const QByteArray programPath = QFile::encodeName(runnable);
    const QByteArray workingDir = QFile::encodeName(setup.workingDir);
    std::vector<char*> argv = {const_cast<char*>(programPath.constData())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int outPipe[2];
    int errPipe[2];
    Finished finished;
    if (pipe(outPipe) != 0) {
        return finished;
    }
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return finished;
    }
    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        close(errPipe[1]);
        if (!workingDir.isEmpty() && chdir(workingDir.constData()) != 0) {
            _exit(127);
        }
        if (setup.fileSizeLimit > 0) {
            LimitFileSize(setup.fileSizeLimit);
        }
        if (setup.asOrdinaryUser && !BecomeOrdinaryUser()) {
            _exit(127);
        }
        execv(programPath.constData(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    if (child < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return finished;
    }
    // Both pipes are drained together, so a child that fills one is never stuck on it.
    const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
    pollfd channels[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&finished.out, &finished.err};
    int open = 2;
    bool late = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        const int ready = poll(channels, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            late = true;
            break;
        }
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (channels[i].fd < 0 || channels[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(channels[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(channels[i].fd);
                channels[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& channel : channels) {
        if (channel.fd >= 0) {
            close(channel.fd);
        }
    }
    int status = 0;
    if (late) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Finished{};
    }
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        finished.status = WEXITSTATUS(status);
    } else {
        finished.status = -1;
    }
    return finished;
}

// Arguments as text, encoded for the file system as a started program receives them.
inline Finished RunProcess(const QString& program, const QStringList& arguments,
                           const ChildSetup& setup = {}) {
    std::vector<std::string> bytes;
    for (const QString& argument : arguments) {
        bytes.push_back(QFile::encodeName(argument).toStdString());
    }
    return RunProcess(program, bytes, setup);
}
