/*
 * Builds the table of keyword spellings by starting from the built-in ones and laying a language
 * file's values over them. The path parts are joined, the file is read as a profile and turned
 * into a table, and that table replaces the process-wide one in a single assignment. A file that
 * cannot be read leads to the built-in spellings instead of an error.
 */
#include "lang/keywords.h"

#include <utility>

#include "base/profile.h"

namespace {

constexpr char kNamesSection[] = "Names";
constexpr char kInfoSection[] = "Info";
// The Info values are read into buffers of 1024 characters.
constexpr std::size_t kInfoBufferSize = 1024;

}  // namespace

KeywordTable& keywordTable() {
    static KeywordTable table;
    return table;
}

KeywordTable BuiltinKeywordTable() {
    KeywordTable table;
    for (int i = 0; i < kKeywordCount; ++i) {
        table[i] = std::string(kBuiltinSpellings[i]);
    }
    return table;
}

QString LanguageFilePath(const QString& moduleDir, const QString& dirToRldFiles,
                         const QString& rldFile) {
    return moduleDir + u'/' + dirToRldFiles + u'/' + rldFile + QStringLiteral(".rld");
}

KeywordTable KeywordTableFromFile(const ProfileFile& file) {
    KeywordTable table = BuiltinKeywordTable();
    for (int i = 0; i < kKeywordCount; ++i) {
        const std::string key = std::to_string(i);
        // Find separates a missing key from one with an empty value; GetString's default alone
        // would make both look empty.
        if (file.Find(kNamesSection, key)) {
            // The size counts the terminator, so 256 leaves 255 bytes for the spelling.
            table[i] = file.GetString(kNamesSection, key, "", kMaxSpellingLength + 1);
        }
    }
    return table;
}

KeywordTable ReadKeywordTable(const QString& path) {
    const FileResult<ProfileFile> file = ProfileFile::Read(path);
    if (!file) {
        return BuiltinKeywordTable();
    }
    return KeywordTableFromFile(*file);
}

void LoadKeywordTableFrom(const QString& moduleDir, const QString& dirToRldFiles,
                          const QString& rldFile) {
    // Assigned even when the read failed, so spellings from an earlier load do not linger.
    keywordTable() = ReadKeywordTable(LanguageFilePath(moduleDir, dirToRldFiles, rldFile));
}

LanguageInfo ReadLanguageInfo(const ProfileFile& file) {
    LanguageInfo info;
    info.MadeBy = file.GetString(kInfoSection, "MadeBy", "?", kInfoBufferSize);
    info.FileVersion = file.GetString(kInfoSection, "FileVersion", "?", kInfoBufferSize);
    info.RobikVersion = file.GetString(kInfoSection, "RobikVersion", "?", kInfoBufferSize);
    info.NumberOfNames = file.GetString(kInfoSection, "NumberOfNames", "?", kInfoBufferSize);
    return info;
}
