#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/textcodec.h"

// The program's bytes as the editor shows them, and the way back. The editor holds the decoded
// text with every line end as one '\n' and without a UTF-8 byte-order mark; editor positions
// count UTF-16 units of that text. An edited text gets its bytes back line by line: a line the
// learner left alone keeps its bytes and its own line end, a changed line is encoded with the
// program's encoding and keeps the line end of the old line in its place, and a new line ends
// with the program's usual line end.
class ProgramText {
  public:
    explicit ProgramText(std::string bytes);

    const std::string& Bytes() const { return bytes_; }
    const QString& Shown() const { return shown_; }
    TextEncoding Encoding() const { return encoding_; }
    // The line end new lines get: the most frequent one of the program, "\r\n" when it has none.
    std::string_view UsualLineEnd() const { return usualLineEnd_; }

    // The editor position of a byte offset; an offset inside a line end or inside a character's
    // bytes gives the position before them.
    int EditorPosition(std::size_t byteOffset) const;
    // The byte offset of an editor position.
    std::size_t ByteOffset(int editorPosition) const;

    struct Encoded {
        std::string bytes;
        // -1, or the editor position of the first character the program's encoding cannot hold;
        // bytes are then empty.
        int unencodable = -1;
    };
    // The bytes of the editor's text `edited` (lines divided by '\n').
    Encoded Encode(QStringView edited) const;

  private:
    struct Line {
        std::size_t byteBegin = 0;  // first byte of the line's content
        std::size_t byteEnd = 0;    // end of the content, start of its line end
        std::size_t lineEnd = 0;    // end of its line end (equal to byteEnd for the last line)
        int shownBegin = 0;
        int shownLength = 0;
    };

    QStringView ShownLine(const Line& line) const {
        return QStringView(shown_).mid(line.shownBegin, line.shownLength);
    }
    std::size_t LineOfPosition(int position) const;

    std::string bytes_;
    QString shown_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::size_t bomLength_ = 0;
    std::string_view usualLineEnd_ = "\r\n";  // always one of the three literals
    std::vector<Line> lines_;
};
