#pragma once

#include <QFile>
#include <QString>
#include <csignal>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/fileresult.h"

// Makes a process act as on a nearly full disk: no file of it grows beyond `limit` bytes, and a
// write past that fails with EFBIG instead of ending the process with SIGXFSZ. Safe in a child
// between fork and exec.
inline bool LimitFileSize(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit tight{limit, limit};
    return setrlimit(RLIMIT_FSIZE, &tight) == 0;
}

// Permissions do not bind root, so a test that needs them binding runs its child as "nobody".
inline constexpr uid_t kOrdinaryUser = 65534;

// Makes the process an ordinary user when it runs as root; safe between fork and exec.
inline bool BecomeOrdinaryUser() {
    return geteuid() != 0 || (setgid(kOrdinaryUser) == 0 && setuid(kOrdinaryUser) == 0);
}

// Gives a file to the user a child of BecomeOrdinaryUser runs as, so that it may write it.
inline bool HandToOrdinaryUser(const QString& path) {
    return geteuid() != 0 ||
           chown(QFile::encodeName(path).constData(), kOrdinaryUser, kOrdinaryUser) == 0;
}

// Runs `write` in a child process after `prepare`, so the test process keeps its own limits and
// user, and hands back its outcome. A child whose `prepare` fails or that ends any other way
// reports message -1.
inline FileResult<void> WriteInChild(const std::function<bool()>& prepare,
                                     const std::function<FileResult<void>()>& write) {
    int channel[2];
    if (pipe(channel) != 0) {
        return FileError{-1, QStringLiteral("no pipe")};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report = "not prepared";
        if (prepare()) {
            const FileResult<void> result = write();
            report = result ? std::string("ok")
                            : std::to_string(result.error().message) + ' ' +
                                  result.error().detail.toStdString();
        }
        const ssize_t sent = ::write(channel[1], report.data(), report.size());
        _exit(sent == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || report == "not prepared") {
        return FileError{-1, QString::fromStdString(report)};
    }
    if (report == "ok") {
        return {};
    }
    const std::size_t space = report.find(' ');
    return FileError{std::stoi(report.substr(0, space)),
                     QString::fromStdString(report.substr(space + 1))};
}

// WriteInChild under LimitFileSize(limit).
inline FileResult<void> WriteInLimitedChild(rlim_t limit,
                                            const std::function<FileResult<void>()>& write) {
    return WriteInChild([limit] { return LimitFileSize(limit); }, write);
}
