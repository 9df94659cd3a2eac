#include "editor/programhighlighter.h"

#include <QPalette>

#include "editor/words.h"

namespace {

// A block's user state: -1 while it is not coloured, else the name-follows state its colouring
// started from (0 or 1).
constexpr int kNotColoured = -1;

// A change of at most this many blocks is coloured at once, so the next paint has it ready; a
// larger one (a whole new text) waits until its blocks are shown.
constexpr int kColouredAtOnce = 64;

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
                                       QTextDocument* document, Reach reach)
    : QObject(document), document_(document), reach_(reach) {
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
    if (document_ == nullptr) {
        return;
    }
    connect(document_, &QTextDocument::contentsChange, this, &ProgramHighlighter::OnContentsChange);
    if (reach_ == Reach::EveryBlock) {
        ColourBlocks(document_->begin(), document_->lastBlock());
    }
}

ProgramHighlighter::~ProgramHighlighter() {
    if (document_ == nullptr) {
        return;
    }
    // The text stays, plain, for whoever colours it next.
    bool cleared = false;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == kNotColoured) {
            continue;
        }
        block.setUserState(kNotColoured);
        if (!block.layout()->formats().isEmpty()) {
            block.layout()->clearFormats();
            cleared = true;
        }
    }
    if (cleared) {
        document_->markContentsDirty(0, document_->characterCount());
    }
}

bool IsDarkTextBackground(const QPalette& palette) {
    return palette.color(QPalette::Base).lightnessF() < 0.5;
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
    if (document_ == nullptr) {
        return;
    }
    // Every block is coloured anew in the new colours, now or when it is shown.
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        block.setUserState(kNotColoured);
    }
    if (reach_ == Reach::EveryBlock) {
        ColourBlocks(document_->begin(), document_->lastBlock());
    }
    document_->markContentsDirty(0, document_->characterCount());
}

int ProgramHighlighter::KeywordOf(QStringView word) const {
    const qsizetype length = std::min<qsizetype>(word.size(), editorwords::kMaxNameLength);
    if ((keywordLengths_ & (quint64{1} << length)) == 0) {
        return -1;
    }
    return keywords_.value(Folded(word), -1);
}

bool ProgramHighlighter::IsDefinitionWord(QStringView word) const {
    const int keyword = KeywordOf(word);
    return keyword == kProcedure || keyword == kFunction;
}

ProgramHighlighter::Line ProgramHighlighter::ColourLine(QStringView text, bool nameFollows) const {
    Line line;
    if (text.size() > kLongestColouredLine) {
        return line;
    }
    for (qsizetype at = editorwords::SkipSeparators(text, 0); at < text.size();
         at = editorwords::NextWord(text, at)) {
        const qsizetype length = editorwords::WordLength(text, at);
        const QStringView word = text.mid(at, length);
        const auto add = [&](const QTextCharFormat& format) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(at);
            range.length = static_cast<int>(length);
            range.format = format;  // shared, not copied
            line.ranges.append(range);
        };
        if (nameFollows) {
            add(nameFormat_);
            nameFollows = false;
            continue;
        }
        const int keyword = KeywordOf(word);
        if (keyword >= 0) {
            add(keywordFormat_);
            nameFollows = keyword == kProcedure || keyword == kFunction;
        } else if (IsNumber(word)) {
            add(numberFormat_);
        }
    }
    line.nameFollows = nameFollows;
    return line;
}

bool ProgramHighlighter::NameFollowsAfter(const QTextBlock& block) const {
    // After any other word, or a line too long to colour, no name follows; each definition word
    // after it turns the state over (the first makes the next word a name, that name ends it).
    int definitionWords = 0;
    for (QTextBlock at = block; at.isValid(); at = at.previous()) {
        const QString text = at.text();
        if (text.size() > kLongestColouredLine) {
            break;
        }
        const QStringView view(text);
        qsizetype end = view.size();
        for (;;) {
            while (end > 0 && editorwords::IsSeparator(view[end - 1])) {
                --end;
            }
            if (end == 0) {
                break;
            }
            qsizetype start = end;
            while (start > 0 && !editorwords::IsSeparator(view[start - 1])) {
                --start;
            }
            if (!IsDefinitionWord(view.mid(start, end - start))) {
                return definitionWords % 2 == 1;
            }
            ++definitionWords;
            end = start;
        }
    }
    return definitionWords % 2 == 1;
}

bool ProgramHighlighter::Colour(QTextBlock& block, bool nameFollows) {
    Line line = ColourLine(block.text(), nameFollows);
    block.setUserState(nameFollows ? 1 : 0);
    QTextLayout* layout = block.layout();
    // Text being composed by an input method keeps its own formats, and shifts the words after it.
    const int preeditStart = layout->preeditAreaPosition();
    const int preeditLength = static_cast<int>(layout->preeditAreaText().size());
    QList<QTextLayout::FormatRange> ranges;
    if (preeditLength > 0) {
        for (const QTextLayout::FormatRange& range : layout->formats()) {
            if (range.start >= preeditStart &&
                range.start + range.length <= preeditStart + preeditLength) {
                ranges.append(range);
            }
        }
        for (QTextLayout::FormatRange& range : line.ranges) {
            if (range.start >= preeditStart) {
                range.start += preeditLength;
            } else if (range.start + range.length >= preeditStart) {
                range.length += preeditLength;
            }
        }
    }
    ranges.append(line.ranges);
    if (ranges == layout->formats()) {
        return line.nameFollows;
    }
    layout->setFormats(ranges);
    // Inside a change this joins the change's own new layout; elsewhere it lays the block out now.
    document_->markContentsDirty(block.position(), block.length());
    return line.nameFollows;
}

void ProgramHighlighter::ColourBlocks(QTextBlock first, const QTextBlock& last) {
    if (document_ == nullptr) {
        return;
    }
    bool known = false;
    bool nameFollows = false;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (IsColoured(block)) {
            known = false;
        } else {
            if (!known) {
                nameFollows = NameFollowsAfter(block.previous());
            }
            nameFollows = Colour(block, nameFollows);
            known = true;
        }
        if (block == last) {
            break;
        }
    }
}

void ProgramHighlighter::OnContentsChange(int position, int removed, int added) {
    if (document_ == nullptr || insideChange_) {
        return;
    }
    insideChange_ = true;
    QTextBlock block = document_->findBlock(position);
    QTextBlock last = document_->findBlock(position + added + (removed > 0 ? 1 : 0));
    if (!last.isValid()) {
        last = document_->lastBlock();
    }
    if (!block.isValid()) {
        insideChange_ = false;
        return;
    }
    const bool colourNow =
        reach_ == Reach::EveryBlock || last.blockNumber() - block.blockNumber() < kColouredAtOnce;
    bool nameFollows = colourNow && NameFollowsAfter(block.previous());
    for (;;) {
        if (colourNow) {
            nameFollows = Colour(block, nameFollows);
        } else if (block.userState() != kNotColoured) {
            // Only coloured blocks hold formats of ours; a new block has none.
            block.setUserState(kNotColoured);
            block.layout()->clearFormats();
        }
        if (block == last || !block.next().isValid()) {
            break;
        }
        block = block.next();
    }
    if (!colourNow) {
        nameFollows = NameFollowsAfter(last);
    }
    // The blocks after the change are coloured again while the state that runs into them moved.
    for (QTextBlock next = last.next(); next.isValid(); next = next.next()) {
        const int state = next.userState();
        if (state != kNotColoured) {
            if ((state == 1) == nameFollows) {
                break;
            }
            nameFollows = Colour(next, nameFollows);
            continue;
        }
        const QString text = next.text();
        const bool afterNot = ColourLine(text, false).nameFollows;
        const bool afterName = ColourLine(text, true).nameFollows;
        if (afterNot == afterName) {
            break;
        }
        nameFollows = nameFollows ? afterName : afterNot;
    }
    insideChange_ = false;
}
