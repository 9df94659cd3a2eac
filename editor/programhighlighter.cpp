#include "editor/programhighlighter.h"

#include "editor/words.h"

namespace {

// The block state: a definition word ended the line, so the next word is a name.
constexpr int kNameFollows = 1;

QString Folded(QStringView word) {
    QString folded =
        word.first(std::min<qsizetype>(word.size(), editorwords::kMaxNameLength)).toString();
    for (QChar& c : folded) {
        if (c.unicode() >= u'a' && c.unicode() <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return folded;
}

bool IsNumber(QStringView word) {
    for (const QChar c : word) {
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            return false;
        }
    }
    return !word.isEmpty();
}

}  // namespace

ProgramHighlighter::ProgramHighlighter(const std::array<QString, kKeywordCount>& spellings,
                                       QTextDocument* document)
    : QSyntaxHighlighter(document) {
    for (int i = 0; i < kKeywordCount; ++i) {
        const QString& spelling = spellings[static_cast<std::size_t>(i)];
        if (spelling.isEmpty()) {
            continue;
        }
        const QString key = Folded(spelling);
        if (!keywords_.contains(key)) {
            keywords_.insert(key, i);
        }
        keywordLengths_ |= quint64{1} << key.size();
    }
    nameFormat_.setFontWeight(QFont::Bold);
    SetColours(false);
}

void ProgramHighlighter::SetColours(bool dark) {
    // Calm colours that keep the text readable on a light background; on a dark one, their light
    // kin, each at least 4.5:1 against it.
    keywordFormat_.setForeground(dark ? QColor(0x8c, 0xb8, 0xff) : QColor(0x1d, 0x4e, 0x89));
    nameFormat_.setForeground(dark ? QColor(0xff, 0xb3, 0x80) : QColor(0x8a, 0x3b, 0x12));
    numberFormat_.setForeground(dark ? QColor(0x8f, 0xdb, 0x8f) : QColor(0x2e, 0x7d, 0x32));
}

void ProgramHighlighter::SetOnDarkBackground(bool dark) {
    if (dark == dark_) {
        return;
    }
    dark_ = dark;
    SetColours(dark);
    rehighlight();
}

int ProgramHighlighter::KeywordOf(QStringView word) const {
    const qsizetype length = std::min<qsizetype>(word.size(), editorwords::kMaxNameLength);
    if ((keywordLengths_ & (quint64{1} << length)) == 0) {
        return -1;
    }
    return keywords_.value(Folded(word), -1);
}

void ProgramHighlighter::highlightBlock(const QString& text) {
    bool nameFollows = previousBlockState() == kNameFollows;
    if (text.size() > kLongestColouredLine) {
        setCurrentBlockState(0);
        return;
    }
    const QStringView line(text);
    for (qsizetype at = editorwords::SkipSeparators(line, 0); at < line.size();
         at = editorwords::NextWord(line, at)) {
        const qsizetype length = editorwords::WordLength(line, at);
        const QStringView word = line.mid(at, length);
        if (nameFollows) {
            setFormat(static_cast<int>(at), static_cast<int>(length), nameFormat_);
            nameFollows = false;
            continue;
        }
        const int keyword = KeywordOf(word);
        if (keyword >= 0) {
            setFormat(static_cast<int>(at), static_cast<int>(length), keywordFormat_);
            nameFollows = keyword == kProcedure || keyword == kFunction;
        } else if (IsNumber(word)) {
            setFormat(static_cast<int>(at), static_cast<int>(length), numberFormat_);
        }
    }
    setCurrentBlockState(nameFollows ? kNameFollows : 0);
}
