#include "resourcemodulefile.h"

#include <cstdint>
#include <vector>

#include "base/filereader.h"

namespace {

// A module holds texts and a few small pictures; anything far bigger is not one.
constexpr qint64 kLargestModule = 64 * 1024 * 1024;

// Qt makes room for what a packed entry says it unpacks to before it unpacks it: a few bytes
// claiming a terabyte would end the program. No entry of a module comes near the module's limit.
constexpr std::uint64_t kLargestUnpackedEntry = kLargestModule;

constexpr std::uint16_t kCompressedFlag = 0x01;
constexpr std::uint16_t kDirectoryFlag = 0x02;
constexpr std::uint16_t kZstdFlag = 0x04;

// Big-endian reads that say when the field does not lie inside the file.
class Reader {
  public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    bool Has(std::uint64_t at, std::uint64_t length) const {
        return at <= static_cast<std::uint64_t>(bytes_.size()) &&
               length <= static_cast<std::uint64_t>(bytes_.size()) - at;
    }

    std::uint32_t U32(std::uint64_t at) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + at;
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
               (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
    }

    std::uint8_t U8(std::uint64_t at) const {
        return static_cast<std::uint8_t>(bytes_.constData()[at]);
    }

    // Little-endian, as a zstd frame keeps its numbers.
    std::uint64_t LittleEndian(std::uint64_t at, std::uint64_t length) const {
        std::uint64_t value = 0;
        for (std::uint64_t i = length; i > 0; --i) {
            value = (value << 8) | U8(at + i - 1);
        }
        return value;
    }

    std::uint16_t U16(std::uint64_t at) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + at;
        return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    }

  private:
    const QByteArray& bytes_;
};

// The size a zlib entry (its unpacked size first, then the stream) says it unpacks to.
bool ZlibClaimFits(const Reader& file, std::uint64_t at, std::uint64_t length) {
    return length >= 4 && file.U32(at) <= kLargestUnpackedEntry;
}

// The size a zstd frame's header says the frame unpacks to, when it says one; anything but a plain
// zstd frame is refused, since the library might read a size from it too.
bool ZstdClaimFits(const Reader& file, std::uint64_t at, std::uint64_t length) {
    constexpr std::uint32_t kMagic = 0xFD2FB528;
    if (length < 5 || file.LittleEndian(at, 4) != kMagic) {
        return false;
    }
    const std::uint8_t descriptor = file.U8(at + 4);
    const unsigned sizeFlag = descriptor >> 6;
    const bool singleSegment = (descriptor & 0x20) != 0;
    constexpr std::uint64_t kDictionaryIdBytes[] = {0, 1, 2, 4};
    constexpr std::uint64_t kSizeBytes[] = {0, 2, 4, 8};
    const std::uint64_t sizeBytes = sizeFlag == 0 && singleSegment ? 1 : kSizeBytes[sizeFlag];
    const std::uint64_t sizeAt =
        at + 5 + (singleSegment ? 0 : 1) + kDictionaryIdBytes[descriptor & 0x03];
    if (sizeAt + sizeBytes > at + length) {
        return false;
    }
    // Without a size the library says the size is unknown, and Qt reads nothing.
    const std::uint64_t claimed = file.LittleEndian(sizeAt, sizeBytes) + (sizeBytes == 2 ? 256 : 0);
    return claimed <= kLargestUnpackedEntry;
}

// A name that is one step of a path (UTF-16, big-endian): an empty name, "." or "..", or one
// with a "/", would show a folder inside itself to whoever walks the folders by their paths.
bool IsPathSegment(const Reader& file, std::uint64_t at, std::uint16_t length) {
    bool onlyDots = true;
    for (std::uint64_t i = 0; i < length; ++i) {
        const std::uint16_t unit = file.U16(at + 2 * i);
        if (unit == u'/') {
            return false;
        }
        onlyDots = onlyDots && unit == u'.';
    }
    return length > 0 && !(onlyDots && length <= 2);
}

// Qt reads the offsets and counts as signed 32-bit numbers.
bool FitsSigned32(std::uint32_t value) {
    return value <= 0x7FFFFFFFu;
}

}  // namespace

bool IsSoundResourceModule(const QByteArray& bytes) {
    const Reader file(bytes);
    if (!file.Has(0, 20) || !bytes.startsWith("qres")) {
        return false;
    }
    const std::uint32_t version = file.U32(4);
    if (version < 1 || version > 3 || (version >= 3 && !file.Has(0, 24))) {
        return false;
    }
    const std::uint64_t tree = file.U32(8);
    const std::uint64_t data = file.U32(12);
    const std::uint64_t names = file.U32(16);
    const std::uint64_t size = static_cast<std::uint64_t>(bytes.size());
    if (tree >= size || data >= size || names >= size) {
        return false;
    }
    // A node: name offset, flags, then child count and first child or locale and data offset,
    // and from version 2 on a time stamp.
    const std::uint64_t nodeSize = version >= 2 ? 22 : 14;
    const std::uint64_t nodeCount = (size - tree) / nodeSize;
    if (nodeCount == 0) {
        return false;
    }

    std::vector<bool> seen(nodeCount, false);
    std::vector<std::uint64_t> pending{0};
    seen[0] = true;
    while (!pending.empty()) {
        const std::uint64_t node = pending.back();
        pending.pop_back();
        const std::uint64_t at = tree + node * nodeSize;

        const std::uint32_t nameOffset = file.U32(at);
        if (!FitsSigned32(nameOffset) || !file.Has(names + nameOffset, 6)) {
            return false;
        }
        const std::uint16_t nameLength = file.U16(names + nameOffset);
        if (nameLength > 0x7FFF || !file.Has(names + nameOffset + 6, 2ull * nameLength) ||
            (node != 0 && !IsPathSegment(file, names + nameOffset + 6, nameLength))) {
            return false;
        }

        const std::uint16_t flags = file.U16(at + 4);
        // The root is always read as a folder.
        if (node == 0 || (flags & kDirectoryFlag) != 0) {
            const std::uint32_t childCount = file.U32(at + 6);
            const std::uint32_t firstChild = file.U32(at + 10);
            if (!FitsSigned32(childCount) || !FitsSigned32(firstChild) ||
                std::uint64_t(firstChild) + childCount > nodeCount) {
                return false;
            }
            // A tree, as rcc writes it: a node met a second time would make a folder its own
            // descendant, and whoever walks the folders would never come to an end.
            for (std::uint64_t child = firstChild; child < firstChild + childCount; ++child) {
                if (seen[child]) {
                    return false;
                }
                seen[child] = true;
                pending.push_back(child);
            }
            continue;
        }
        const std::uint32_t dataOffset = file.U32(at + 10);
        if (!FitsSigned32(dataOffset) || !file.Has(data + dataOffset, 4)) {
            return false;
        }
        const std::uint32_t dataLength = file.U32(data + dataOffset);
        const std::uint64_t payload = data + dataOffset + 4;
        if (!file.Has(payload, dataLength) ||
            ((flags & kCompressedFlag) != 0 && !ZlibClaimFits(file, payload, dataLength)) ||
            ((flags & kZstdFlag) != 0 && !ZstdClaimFits(file, payload, dataLength))) {
            return false;
        }
    }
    return true;
}

std::optional<QByteArray> ReadResourceModuleFile(const QString& path) {
    const FileResult<std::string> read = ReadFileBytes(path, kLargestModule);
    if (!read) {
        return std::nullopt;
    }
    QByteArray bytes(read->data(), static_cast<qsizetype>(read->size()));
    if (!IsSoundResourceModule(bytes)) {
        return std::nullopt;
    }
    return bytes;
}
