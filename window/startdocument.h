#pragma once

#include <QString>

// What the document named at start-up is, by the extension of its own name: a room (".rrm" in
// any case), a program (any other extension), or nothing to open (no name, or no dot in it).
enum class StartDocument { None, Room, Program };

StartDocument StartDocumentKind(const QString& path);

// The first argument that is not an option (a test runner's or the platform's); empty for none.
QString DocumentFromCommandLine();
