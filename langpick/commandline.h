#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// The exit statuses of LangPick's command line.
enum CommandLineStatus {
    kDone = 0,
    kNotChanged = 1,  // the installed pair is as it was
    kWrongUsage = 2,
    kNotOffered = 3,
    kPreviousLost = 4,  // the installed pair could not be kept
};

// The text of LangPick's own numbered resource `id` (English, fixed, as the window's texts).
QString LangPickText(int id);

// LangPick used from a script: --list, --install NAME or --help, with `arguments` the command
// line after the program's name and `ownFolder` the program folder it works in. Lists go to
// `out`, messages to `err`; the result is the exit status.
int RunCommandLine(const QStringList& arguments, const QString& ownFolder, std::FILE* out,
                   std::FILE* err);
