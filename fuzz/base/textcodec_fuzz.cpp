// Bytes decoded for a widget and encoded back with the encoding they were read with come back
// unchanged, whichever encoding the bytes chose; read as Windows-1250 every byte survives too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodedText decoded = DecodeForWidget(bytes);
    if (EncodeAs(decoded.text, decoded.encoding) != bytes) {
        std::abort();
    }
    const QString asWindows1250 = DecodeAs(bytes, TextEncoding::Windows1250);
    if (asWindows1250.size() != static_cast<qsizetype>(size) ||
        EncodeAs(asWindows1250, TextEncoding::Windows1250) != bytes) {
        std::abort();
    }
    return 0;
}
