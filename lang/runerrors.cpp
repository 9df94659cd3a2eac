/*
 * Maps a run error's code to its string number and fills that string with the two keyword
 * spellings.
 */
#include "lang/runerrors.h"

#include <array>

#include "base/resources.h"
#include "base/textcodec.h"

namespace {

constexpr std::array<int, 9> kErrorStrings = {131, 132, 133, 134, 139, 135, 136, 137, 138};

}  // namespace

int RunErrorStringId(int code) {
    // Code -5 takes element 4, which is 139. The range check comes first, as any other code would
    // index outside the array.
    return IsRunError(code) ? kErrorStrings[-code - 1] : 0;
}

QString FormatRunErrorString(const QString& format, const QString& first, const QString& second) {
    QString out;
    out.reserve(format.size() + first.size() + second.size());
    int filled = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            const QChar next = format[i + 1];
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            // After two fills a further "%s" is copied as it stands. Text filled in is not scanned
            // again, so a spelling with "%" in it stays whole.
            if (next == u's' && filled < 2) {
                out += filled == 0 ? first : second;
                ++filled;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

QString RunErrorMessage(int code, const KeywordTable& keywords) {
    const int id = RunErrorStringId(code);
    if (id == 0) {
        return {};
    }
    return FormatRunErrorString(resources().String(id), DecodeForWidget(keywords[kIs]).text,
                                DecodeForWidget(keywords[kIsNot]).text);
}
