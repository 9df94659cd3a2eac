#pragma once
// Starts RobikRun (or a copy of it) as a child process and collects what it printed.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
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

// Points the thread sanitizer's options of `environment`, when they name a suppressions file, at
// a copy of it in `folder`, which every user may read; false when it cannot be copied.
inline bool ReadableSuppressions(std::vector<std::string>& environment, const QString& folder) {
    static const std::string kOptions = "TSAN_OPTIONS=";
    static const std::string kFile = "suppressions=";
    for (std::string& variable : environment) {
        const std::size_t start =
            variable.rfind(kOptions, 0) == 0 ? variable.find(kFile) : variable.npos;
        if (start == std::string::npos) {
            continue;
        }
        const std::size_t from = start + kFile.size();
        const std::size_t end = std::min(variable.find(':', from), variable.size());
        const QString original = QFile::decodeName(variable.substr(from, end - from).c_str());
        const QString copy = folder + QStringLiteral("/tsan-suppressions.txt");
        if (!QFile::copy(original, copy) || chmod(QFile::encodeName(copy).constData(), 0644) != 0) {
            return false;
        }
        variable.replace(from, end - from, QFile::encodeName(copy).toStdString());
    }
    return true;
}

// Arguments are raw bytes: a command text need not be UTF-8, which a QString would have to be.
inline Finished RunProcess(const QString& program, const std::vector<std::string>& arguments,
                           const ChildSetup& setup = {}) {
    constexpr auto kLongestRun = std::chrono::seconds(60);
    // Root's build folder may be closed to "nobody" (a home of mode 700): that child runs a copy,
    // and reads a copy of the thread sanitizer's suppressions, which it cannot start without.
    QTemporaryDir copyFolder;
    QString runnable = program;
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    if (setup.asOrdinaryUser && geteuid() == 0 && copyFolder.isValid()) {
        runnable = copyFolder.filePath(QFileInfo(program).fileName());
        const bool copied = QFile::copy(program, runnable) &&
                            chmod(QFile::encodeName(copyFolder.path()).constData(), 0755) == 0 &&
                            chmod(QFile::encodeName(runnable).constData(), 0755) == 0;
        if (!copied || !ReadableSuppressions(environment, copyFolder.path())) {
            return Finished{};
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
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
        execve(programPath.constData(), argv.data(), envp.data());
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
