// Checks arbitrary bytes as a resource module and, when they pass, lets Qt read everything in
// them: every folder listed, every file read (and unpacked), and the texts parsed as the program
// parses them. The bytes end where a page without access begins, so a read past the module's
// end, which Qt would not notice in its own code, stops the run.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QResource>

#include "base/resourcemodulefile.h"
#include "base/resources.h"

namespace {

constexpr char kRoot[] = "/fuzz";

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Room for `size` bytes that end right before a page no one may touch.
class GuardedBytes {
  public:
    explicit GuardedBytes(std::size_t size) : size_(size) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        pages_ = (size + page - 1) / page * page + 2 * page;
        base_ = static_cast<char*>(
            mmap(nullptr, pages_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        Check(base_ != MAP_FAILED);
        // One page before the bytes' pages and one after them are closed.
        Check(mprotect(base_, page, PROT_NONE) == 0);
        Check(mprotect(base_ + pages_ - page, page, PROT_NONE) == 0);
        data_ = base_ + pages_ - page - size;
    }
    ~GuardedBytes() { munmap(base_, pages_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    char* data() { return data_; }
    std::size_t size() const { return size_; }

  private:
    std::size_t size_;
    std::size_t pages_ = 0;
    char* base_ = nullptr;
    char* data_ = nullptr;
};

// Qt's warnings about damaged packed data would drown the fuzzer's own output.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QtMessageHandler previous = qInstallMessageHandler(Quiet);
    static_cast<void>(previous);
    GuardedBytes bytes(size);
    std::memcpy(bytes.data(), data, size);
    const QByteArray module =
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!IsSoundResourceModule(module)) {
        return 0;
    }
    const auto* start = reinterpret_cast<const uchar*>(bytes.data());
    if (!QResource::registerResource(start, QString::fromLatin1(kRoot))) {
        return 0;
    }
    // In a scope of its own: the module can be let go only once nothing reads it any more.
    {
        const QString root = QStringLiteral(":") + QString::fromLatin1(kRoot);
        QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                file.readAll();
            }
            QResource(path).uncompressedData();
        }
        // What the program reads from a module: its texts, menus, shortcuts and dialogs.
        const ResourceSource source(root);
        source.String(181);
    }
    Check(QResource::unregisterResource(start, QString::fromLatin1(kRoot)));
    return 0;
}
