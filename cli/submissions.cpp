#include "cli/submissions.h"

#include <dirent.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "base/filecause.h"
#include "base/fileresult.h"
#include "base/textcodec.h"

namespace {

namespace fs = std::filesystem;
using NameText = fs::path::string_type;

#ifndef Q_OS_WIN

// A lead byte's count of continuation bytes, or -1 when it cannot start a UTF-8 character.
int ContinuationCount(unsigned char lead) {
    if (lead < 0x80) {
        return 0;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return -1;
}

QString BytesDisplayName(std::string_view bytes) {
    QString text;
    std::size_t valid = 0;  // start of the run of valid characters not yet appended
    std::size_t i = 0;
    const auto flush = [&](std::size_t to) {
        text += QString::fromUtf8(bytes.data() + valid, static_cast<qsizetype>(to - valid));
    };
    while (i < bytes.size()) {
        const int extra = ContinuationCount(static_cast<unsigned char>(bytes[i]));
        const std::size_t length = extra < 0 ? 0 : static_cast<std::size_t>(extra) + 1;
        if (length > 0 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
            i += length;
            continue;
        }
        flush(i);
        text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16,
                                            QLatin1Char('0'));
        valid = ++i;
    }
    flush(bytes.size());
    return text;
}

#endif

bool LooksLikeProgram(const fs::path& name) {
    const NameText& text = name.native();
    constexpr char kExtension[] = ".rpr";
    constexpr std::size_t kLength = sizeof(kExtension) - 1;
    if (text.size() < kLength) {
        return false;
    }
    for (std::size_t i = 0; i < kLength; ++i) {
        const auto c = text[text.size() - kLength + i];
        const auto lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        if (lower != kExtension[i]) {
            return false;
        }
    }
    return true;
}

bool Hidden(const fs::path& name) {
    return !name.native().empty() && name.native()[0] == '.';
}

// The file a path reaches, so that one file given twice over different roads is seen as one.
// A path that reaches nothing (a dangling link, a link loop) is told apart by its own place.
NameText Identity(const fs::path& path) {
    std::error_code error;
    const fs::path canonical = fs::canonical(path, error);
    if (!error) {
        return canonical.native();
    }
    fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (!absolute.has_filename()) {
        absolute = absolute.parent_path();
    }
    const fs::path parent = fs::canonical(absolute.parent_path(), error);
    return error ? absolute.native() : (parent / absolute.filename()).native();
}

// An entry of a folder with the type its listing gave (none when it gave none).
struct ListedEntry {
    fs::path path;
    fs::file_type type = fs::file_type::none;
};

// The entries of a folder in the byte order of their names, so that every run lists one class in
// the same order; the folder's own canonical path, when it has one; and the error that stopped
// the listing.
struct Listing {
    std::vector<ListedEntry> entries;
    std::optional<fs::path> canonical;
    std::error_code error;
};

fs::file_type TypeOf(unsigned char listed) {
    switch (listed) {
        case DT_REG:
            return fs::file_type::regular;
        case DT_DIR:
            return fs::file_type::directory;
        case DT_LNK:
            return fs::file_type::symlink;
        case DT_FIFO:
            return fs::file_type::fifo;
        case DT_SOCK:
            return fs::file_type::socket;
        case DT_CHR:
            return fs::file_type::character;
        case DT_BLK:
            return fs::file_type::block;
        default:
            return fs::file_type::none;
    }
}

// Read with the C library's calls, not std::filesystem's iterator, which ends the program when
// memory runs out while it makes an entry.
Listing List(const fs::path& folder) {
    Listing listing;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        if (errno == ENOMEM) {
            // Memory, not the folder, is missing.
            throw std::bad_alloc();
        }
        listing.error = std::error_code(errno, std::generic_category());
        return listing;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                listing.error = std::error_code(errno, std::generic_category());
            }
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            listing.entries.push_back({folder / entry->d_name, TypeOf(entry->d_type)});
        }
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) {
                  return a.path.filename().native() < b.path.filename().native();
              });
    std::error_code error;
    fs::path canonical = fs::canonical(folder, error);
    if (!error) {
        listing.canonical = std::move(canonical);
    }
    return listing;
}

// The identity of an entry: an entry that is no link is its folder's canonical path and its
// name, which spares resolving every part of the path again for each learner.
NameText Identity(const Listing& listing, const ListedEntry& entry) {
    std::error_code error;
    const bool link = entry.type != fs::file_type::none
                          ? entry.type == fs::file_type::symlink
                          : fs::is_symlink(fs::symlink_status(entry.path, error));
    if (listing.canonical && !link && !error) {
        return (*listing.canonical / entry.path.filename()).native();
    }
    return Identity(entry.path);
}

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The type the listing read is used, so that most entries need no look-up of their own.
bool IsFolder(const ListedEntry& entry) {
    if (entry.type != fs::file_type::none && entry.type != fs::file_type::symlink) {
        return entry.type == fs::file_type::directory;
    }
    return IsFolder(entry.path);
}

class Collector {
  public:
    void Argument(const fs::path& argument) {
        if (!IsFolder(argument)) {
            Program(argument, argument, Identity(argument));
            return;
        }
        const Listing listing = List(argument);
        for (const ListedEntry& entry : listing.entries) {
            const fs::path& path = entry.path;
            const fs::path name = path.filename();
            if (Hidden(name)) {
                Skip(path, SkipReason::Hidden);
            } else if (LooksLikeProgram(name)) {
                Program(path, path, Identity(listing, entry));
            } else if (IsFolder(entry)) {
                LearnerFolder(path);
            } else {
                Skip(path, SkipReason::NotAProgram);
            }
        }
        if (listing.error) {
            Unlisted(argument, listing.error);
        }
    }

    CollectedPrograms Take() { return std::move(collected_); }

  private:
    void LearnerFolder(const fs::path& folder) {
        const Listing listing = List(folder);
        const auto programs = std::count_if(listing.entries.begin(), listing.entries.end(),
                                            [](const ListedEntry& entry) {
                                                const fs::path name = entry.path.filename();
                                                return !Hidden(name) && LooksLikeProgram(name);
                                            });
        for (const ListedEntry& entry : listing.entries) {
            const fs::path& path = entry.path;
            const fs::path name = path.filename();
            if (Hidden(name)) {
                Skip(path, SkipReason::Hidden);
            } else if (LooksLikeProgram(name)) {
                Program(path, programs == 1 && !listing.error ? folder : path,
                        Identity(listing, entry));
            } else if (IsFolder(entry)) {
                Skip(path, SkipReason::FolderTooDeep);
            } else {
                Skip(path, SkipReason::NotAProgram);
            }
        }
        if (listing.error) {
            Unlisted(folder, listing.error);
        } else if (programs == 0) {
            Skip(folder, SkipReason::FolderWithoutProgram);
        }
    }

    void Program(const fs::path& path, const fs::path& shownAs, NameText identity) {
        if (!seen_.insert(std::move(identity)).second) {
            Skip(shownAs, SkipReason::GivenTwice);
            return;
        }
        ClassProgram program;
        program.name = PathDisplayName(shownAs);
        program.file = PathDisplayName(path);
        program.unread = path;
        collected_.programs.push_back(std::move(program));
    }

    // A folder that could not be listed is a row of its own, so that its learners are not lost.
    void Unlisted(const fs::path& folder, const std::error_code& error) {
        if (!seen_.insert(Identity(folder)).second) {
            Skip(folder, SkipReason::GivenTwice);
            return;
        }
        ClassProgram program;
        program.name = PathDisplayName(folder);
        program.file = program.name;
        program.error = FileError{kFileCannotOpenCaption, qt_error_string(error.value()),
                                  FileCauseOfErrno(error.value())};
        collected_.programs.push_back(std::move(program));
    }

    void Skip(const fs::path& path, SkipReason reason) {
        collected_.skipped.push_back({PathDisplayName(path), reason});
    }

    CollectedPrograms collected_;
    std::set<NameText> seen_;
};

}  // namespace

QString PathDisplayName(const fs::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdU16String(path.u16string());
#else
    return BytesDisplayName(path.native());
#endif
}

CollectedPrograms CollectPrograms(const std::vector<fs::path>& arguments) {
    Collector collector;
    for (const fs::path& argument : arguments) {
        collector.Argument(argument);
    }
    return collector.Take();
}
