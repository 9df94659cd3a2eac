#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <string>

#include "base/filereader.h"
#include "base/filewriter.h"

// A file's bytes for comparing, or a marker that no expected output equals.
inline std::string Read(const QString& path) {
    const FileResult<std::string> bytes = ReadFileBytes(path);
    return bytes ? *bytes : std::string("<unreadable>");
}

// Writes a fixture file, making its folder first.
inline void Write(const QString& path, const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(WriteFileBytes(path, bytes));
}
