/*
 * Checks ProfileFile, which keeps keys and values in named sections of an INI text. The lookup
 * tables parse a text in memory and ask for one key, each row fixing one rule of the format. The
 * writing tests go the other way: SetString builds the content, ToBytes shows its exact form, and
 * Write and Read take it through a real file. Failures come back as a FileResult with a caption
 * and a detail.
 */
#include "base/profile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/filereader.h"
#include "base/filewriter.h"
#include "tests/childprocess.h"

namespace {

struct LookupCase {
    const char* name;
    const char* fileText;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the default "<none>"
    std::size_t bufferSize = 260;
};

class ProfileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookup, ReadsValueAsTheIniFunctionsDo) {
    const LookupCase& c = GetParam();
    const ProfileFile file = ProfileFile::Parse(c.fileText);
    // A null expectation differs from an empty one: "k=" is a key that is present with an empty
    // value, so it must give "" and not the default.
    EXPECT_EQ(file.GetString(c.section, c.key, "<none>", c.bufferSize),
              c.expected ? std::string(c.expected) : std::string("<none>"));
}

// Blanks around a value go, but those inside quotes stay, and only one matching pair of quotes is
// taken off: ""x"" gives "x" with its inner quotes. Where a key occurs twice, the earlier one
// counts, even if the later one stands under a second heading that differs only in case, as [A]
// and [a] do.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileLookup,
    ::testing::Values(LookupCase{"plain", "[ROOM]\nWidth=8\n", "ROOM", "Width", "8"},
                      LookupCase{"section_case", "[room]\nWidth=8\n", "ROOM", "Width", "8"},
                      LookupCase{"key_case", "[ROOM]\nwIDTH=8\n", "ROOM", "Width", "8"},
                      LookupCase{"first_wins", "[ROOM]\nWidth=8\nWidth=9\n", "ROOM", "Width", "8"},
                      LookupCase{"first_wins_across_sections", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n",
                                 "A", "k", "1"},
                      LookupCase{"blanks_trimmed", "[S]\n  k \t=  a b  \r\n", "S", "k", "a b"},
                      LookupCase{"double_quotes", "[S]\nk=\" x \"\n", "S", "k", " x "},
                      LookupCase{"single_quotes", "[S]\nk='x'\n", "S", "k", "x"},
                      LookupCase{"only_one_pair", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
                      LookupCase{"unbalanced_quote_kept", "[S]\nk=\"x\n", "S", "k", "\"x"},
                      LookupCase{"missing_key", "[S]\nk=1\n", "S", "other", nullptr},
                      LookupCase{"missing_section", "[S]\nk=1\n", "T", "k", nullptr},
                      LookupCase{"key_before_any_section", "k=1\n[S]\n", "S", "k", nullptr},
                      LookupCase{"comment_ignored", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
                      LookupCase{"line_without_equals", "[S]\nnonsense\nk=2\n", "S", "k", "2"},
                      LookupCase{"bom_skipped", "\xEF\xBB\xBF[S]\nk=2\n", "S", "k", "2"},
                      LookupCase{"empty_value", "[S]\nk=\n", "S", "k", ""},
                      LookupCase{"equals_in_value", "[S]\nk=a=b\n", "S", "k", "a=b"},
                      LookupCase{"cut_to_buffer", "[S]\nk=abcdef\n", "S", "k", "abc", 4},
                      LookupCase{"default_cut_too", "[S]\n", "S", "k", "<no", 4},
                      LookupCase{"no_final_newline", "[S]\nk=v", "S", "k", "v"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files saved on an old Mac end their lines with a lone CR.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ProfileLookup,
    ::testing::Values(LookupCase{"lone_cr", "[S]\rk=1\rj=2\r", "S", "j", "2"},
                      LookupCase{"mixed", "[S]\r\nk=1\rj=2\nh=3", "S", "j", "2"},
                      LookupCase{"cr_before_section", "[A]\rk=1\r[S]\rk=2", "S", "k", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The default serves only for a missing key. A value that is present is converted as far as its
// digits go: " -7x" gives -7, while "abc" and an empty value give 0 and not 5. A number too large
// for 64 bits stops at INT64_MAX instead of wrapping round.
TEST(ProfileInt, ReadsLikeCDecimalConversion) {
    const ProfileFile file =
        ProfileFile::Parse("[S]\na=12\nb= -7x\nc=abc\nd=99999999999999999999999\ne=+3\nf=\n");
    EXPECT_EQ(file.GetInt("S", "a", 5), 12);
    EXPECT_EQ(file.GetInt("S", "b", 5), -7);
    EXPECT_EQ(file.GetInt("S", "c", 5), 0);
    EXPECT_EQ(file.GetInt("S", "d", 5), INT64_MAX);
    EXPECT_EQ(file.GetInt("S", "e", 5), 3);
    EXPECT_EQ(file.GetInt("S", "f", 5), 0);
    EXPECT_EQ(file.GetInt("S", "missing", 5), 5);
}

TEST(ProfileWrite, KeepsOrderAndRoundTrips) {
    ProfileFile file;
    file.SetString("ROOM", "FileVersion", "1");
    file.SetString("ROOM", "Width", "8");
    file.SetString("room", "fileversion", "0");  // same key: replaced in place
    // The first spelling of section and key stays, only the value changes, and lines end in CR LF
    // whatever the platform.
    EXPECT_EQ(file.ToBytes(), "[ROOM]\r\nFileVersion=0\r\nWidth=8\r\n");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("room.rrm");
    ASSERT_TRUE(file.Write(path));
    const FileResult<ProfileFile> back = ProfileFile::Read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetString("ROOM", "Width", "", 260), "8");
}

TEST(ProfileRead, MissingFileGivesError) {
    const FileResult<ProfileFile> read = ProfileFile::Read("/nonexistent/dir/file.ini");
    ASSERT_FALSE(read);
    // A file that cannot be opened has another caption than a write that fails midway, which gives
    // kFileErrorCaption.
    EXPECT_EQ(read.error().message, kFileCannotOpenCaption);
    EXPECT_FALSE(read.error().detail.isEmpty());
}

TEST(ProfileWrite, FailedWriteKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("file.ini");
    const std::string old = "[S]\r\nk=old\r\n";
    ASSERT_TRUE(WriteFileBytes(path, old));
    ProfileFile file;
    // The value alone is twice the 4096 bytes the child may write, so the save must fail whatever
    // the section and key lines add.
    file.SetString("S", "k", std::string(8192, 'v'));
    // The limit is set in a child process so that it does not bind the later tests in this one.
    const FileResult<void> written = WriteInLimitedChild(4096, [&] { return file.Write(path); });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, kFileErrorCaption);
    EXPECT_FALSE(written.error().detail.isEmpty());
    // The parent reads what the child left on disk. Writing straight over the old file would fail
    // here, as its content would be gone before the limit was met.
    EXPECT_EQ(*ReadFileBytes(path), old);
}

}  // namespace
