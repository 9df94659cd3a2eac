/*
 * Turns the results of a class check into text: an aligned table with an optional summary and
 * details, CSV, or JUnit XML. The table is made in two stages: TableParts::Of lays out one
 * program's cells from words prepared once, and TableParts::Text measures all the rows together,
 * since the column widths are known only then. A cell carries its UTF-8 bytes with the width
 * counted while they were escaped, so nothing is decoded again for padding. Each format escapes in
 * its own way: AppendTableLine for the table, CsvField for CSV, XmlText for XML.
 */
#include "cli/classreport.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/checktexts.h"

namespace {

// The texts of the list of programs checked and entries skipped.
enum ListingText : int {
    kProgramsCheckedText = 440,    // %1 the number of programs
    kCheckedAndSkippedText = 441,  // %1 the programs, %2 the entries skipped, %3 the reasons
    kNameAndReasonText = 442,      // %1 a reason or a name, %2 its count or its reason
    kNotAProgramText = 443,
    kHiddenText = 444,
    kFolderTooDeepText = 445,
    kFolderWithoutProgramText = 446,
    kGivenTwiceText = 447,
    kSkippedHeadingText = 448,
};

// The order in which CheckedLine names the reasons. A reason left out here would still count in
// the total of skipped entries but would not be named beside it.
constexpr SkipReason kSkipReasons[] = {SkipReason::NotAProgram, SkipReason::Hidden,
                                       SkipReason::FolderTooDeep, SkipReason::FolderWithoutProgram,
                                       SkipReason::GivenTwice};

QString ReasonText(SkipReason reason) {
    switch (reason) {
        case SkipReason::NotAProgram:
            return CliString(kNotAProgramText);
        case SkipReason::Hidden:
            return CliString(kHiddenText);
        case SkipReason::FolderTooDeep:
            return CliString(kFolderTooDeepText);
        case SkipReason::FolderWithoutProgram:
            return CliString(kFolderWithoutProgramText);
        case SkipReason::GivenTwice:
            return CliString(kGivenTwiceText);
    }
    return {};
}

// Counts the skipped entries once per reason and leaves out the reasons that did not occur. With
// two hidden entries and one given twice, the total is 3 and the list has two items, parted by a
// comma.
QString CheckedLine(const ClassResults& results) {
    const QString checked = QString::number(results.programs.size());
    if (results.skipped.empty()) {
        return CliString(kProgramsCheckedText, checked);
    }
    QStringList reasons;
    for (const SkipReason reason : kSkipReasons) {
        const auto count = std::count_if(results.skipped.begin(), results.skipped.end(),
                                         [&](const SkippedEntry& e) { return e.reason == reason; });
        if (count > 0) {
            reasons << CliString(kNameAndReasonText, ReasonText(reason), QString::number(count));
        }
    }
    return CliString(kCheckedAndSkippedText, checked, QString::number(results.skipped.size()),
                     reasons.join(QStringLiteral(", ")));
}

// Characters that would break a line of the table or change how the rest of it reads: controls,
// line and paragraph separators, and the marks that reorder right-to-left text.
bool Unprintable(char16_t c) {
    // All these ranges lie below the surrogates, so looking at one UTF-16 unit at a time is
    // enough.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The escape of a character as ASCII text, such as \\n or \\u202e.
std::string EscapeOf(char16_t c) {
    switch (c) {
        case u'\n':
            return "\\n";
        case u'\r':
            return "\\r";
        case u'\t':
            return "\\t";
        default: {
            char text[8];
            std::snprintf(text, sizeof text, c < 0x100 ? "\\x%02x" : "\\u%04x",
                          static_cast<unsigned>(c));
            return text;
        }
    }
}

// Builds a copy in which each unit that `escape` picks is replaced by its ASCII spelling; the
// rest, surrogate pairs included, passes through unit by unit.
QString EscapedWhere(const QString& text, bool (*escape)(char16_t)) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (escape(c.unicode())) {
            line += QLatin1String(EscapeOf(c.unicode()));
        } else {
            line += c;
        }
    }
    return line;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Appends a text of one line of the table as UTF-8, with what would break the line escaped, in
// one pass and no text of its own; gives its width in the UTF-16 units the columns count.
qsizetype AppendTableLine(std::string& out, QStringView text) {
    // No character takes more than an escape's six bytes.
    constexpr std::size_t kMostBytes = 6;
    // The text is written straight into the string's own buffer: first grown to the worst case,
    // then cut to what was used. Ten units make room for 60 bytes, whatever they hold. The write
    // pointer is taken after the resize and stays good only because nothing resizes `out` before
    // the final cut.
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(text.size()) * kMostBytes);
    char* to = out.data() + start;
    qsizetype width = 0;
    const char16_t* const end = text.utf16() + text.size();
    for (const char16_t* at = text.utf16(); at != end; ++at) {
        const char16_t c = *at;
        ++width;
        // Plain ASCII is tested first, as it needs neither an escape nor more than one byte.
        if (c >= 0x20 && c < 0x7F) {
            *to++ = static_cast<char>(c);
        } else if (Unprintable(c)) {
            const std::string escape = EscapeOf(c);
            to = std::copy(escape.begin(), escape.end(), to);
            // The unit itself was counted as one above, so a four-character escape such as \x1b
            // adds three and comes to four columns.
            width += static_cast<qsizetype>(escape.size()) - 1;
        } else if (c < 0x80) {
            *to++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *to++ = static_cast<char>(0xC0 | (c >> 6));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (IsHighSurrogate(c) && at + 1 != end && IsLowSurrogate(at[1])) {
            // The two halves carry ten bits each above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600, written as four bytes.
            const char32_t u =
                0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(at[1]) - 0xDC00);
            *to++ = static_cast<char>(0xF0 | (u >> 18));
            *to++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (u & 0x3F));
            // The low half is used up here and must not be met again by the loop. It still counts
            // in the width, so a pair is two columns wide, as in a QString's size.
            ++at;
            ++width;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // Half a pair: spelled as Qt spells it everywhere else.
            const QByteArray spelled = QStringView(at, 1).toUtf8();
            to = std::copy(spelled.begin(), spelled.end(), to);
        } else {
            *to++ = static_cast<char>(0xE0 | (c >> 12));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // Drops the unused room. Without this the zero bytes of the resize would stay in the text.
    out.resize(static_cast<std::size_t>(to - out.data()));
    return width;
}

// The text of a cell is already escaped, so it may be appended to the output as it is; only raw
// texts go through AppendTableLine.
TableCell CellOf(QStringView text) {
    TableCell cell;
    cell.text.reserve(static_cast<std::size_t>(text.size()));
    cell.width = AppendTableLine(cell.text, text);
    return cell;
}

// What XML 1.0 cannot hold at all, so the writer would drop it.
bool NotInXml(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// A control such as 0x01 stays visible as the text \x01 instead of being lost. Markup characters
// such as < and & are left alone here, because QXmlStreamWriter escapes them itself.
QString XmlText(const QString& text) {
    return EscapedWhere(text, NotInXml);
}

QString CaseName(const TaskCase& taskCase) {
    return QString::fromStdString(taskCase.name);
}

// Digits and a slash only, so that the number of bytes is also the width, which TableParts::Of
// relies on.
std::string ScoreText(const ClassScore& score) {
    return std::to_string(score.passed) + '/' + std::to_string(score.total);
}

// A field of RFC 4180: quoted when it holds the separator, a quote or a line end.
QString CsvField(const QString& text, char separator) {
    // With the separator ; the text a;b becomes "a;b", and a"b becomes "a""b". A text with none of
    // the four characters is returned unchanged, without quotes.
    if (!text.contains(QLatin1Char(separator)) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A field of text that came from outside (a file name, a section of the task file).
QString CsvTextField(const QString& text, char separator) {
    // The apostrophe has to go in before the quoting, so that it lands inside the quotes: with the
    // separator ; the name =1;2 becomes "'=1;2".
    return CsvField(NeutralisedCsvText(text), separator);
}

}  // namespace

// Only a run error's text depends on more than the outcome, and it names the line and column when
// the place is known. TableParts::Words keeps the other texts ready made on this ground, so a new
// outcome whose text holds a number of its own needs the same exception there.
QString OutcomeText(const CaseResult& result) {
    switch (result.outcome) {
        case CaseOutcome::Passed:
            return CliString(kPassedText);
        case CaseOutcome::RoomDiffers:
            return CliString(kRoomDiffersText);
        case CaseOutcome::RunError:
            if (result.errorPlace) {
                return CliString(kRunErrorAtText, QString::number(result.errorCode),
                                 QString::number(result.errorPlace->line),
                                 QString::number(result.errorPlace->column));
            }
            return CliString(kRunErrorText, QString::number(result.errorCode));
        case CaseOutcome::StoppedBySteps:
            return CliString(kStepLimitText);
        case CaseOutcome::StoppedByWords:
            return CliString(kWordLimitText);
        case CaseOutcome::StoppedByTime:
            return CliString(kTimeLimitText);
        case CaseOutcome::FileError:
            return CliString(kFileErrorText);
    }
    return {};
}

// The text for within par is put around the outcome's word, not in place of it.
QString TableCellText(const TaskCase& taskCase, const CaseResult& result) {
    const QString word = OutcomeText(result);
    return WithinPar(taskCase, result) ? CliString(kWithinParText, word) : word;
}

namespace {

// Rows of cells in columns two spaces apart; the last column is not padded, and no line ends in
// spaces.
std::string AlignedCells(const std::vector<std::vector<TableCell>>& cells) {
    // One pass finds the widest cell of every column, a second writes the rows. A cell of width 4
    // in a column of width 5 is followed by 5 + 2 - 4 = 3 spaces, so the next column starts at the
    // same place in every row.
    std::vector<qsizetype> widths;
    std::size_t bytes = 0;
    for (const std::vector<TableCell>& row : cells) {
        // Rows may differ in length: the widths grow to the longest row, and a shorter one simply
        // ends early.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].width);
            bytes += row[i].text.size();
        }
    }
    std::string text;
    text.reserve(bytes + cells.size() * (widths.size() * 2 + 1));
    for (const std::vector<TableCell>& row : cells) {
        const std::size_t start = text.size();
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += row[i].text;
            if (i + 1 < row.size()) {
                // Padding goes by the width in UTF-16 units and not by the bytes, which are more
                // for any letter outside ASCII.
                text.append(
                    static_cast<std::size_t>(std::max<qsizetype>(widths[i] + 2 - row[i].width, 0)),
                    ' ');
            }
        }
        // Empty cells at the end of a row leave the padding of the cells before them behind.
        // Stopping at `start` keeps an empty row from running past its own beginning into the line
        // above.
        while (text.size() > start && text.back() == ' ') {
            text.pop_back();
        }
        text += '\n';
    }
    return text;
}

// Rows of texts, each escaped to one line, aligned as above.
std::string AlignedRows(const std::vector<std::vector<QString>>& rows) {
    std::vector<std::vector<TableCell>> cells;
    cells.reserve(rows.size());
    for (const std::vector<QString>& row : rows) {
        cells.emplace_back();
        cells.back().reserve(row.size());
        for (const QString& text : row) {
            cells.back().push_back(CellOf(text));
        }
    }
    return AlignedCells(cells);
}

// A text of the resources with its arguments still open, as the table's pieces: a cell of
// many is then put together from its arguments' cells, with no text formatted each time. It is
// the cell of the text the arguments were put into, character for character.
class CellPattern {
  public:
    // The pattern of `text` with `arguments` (at most 2) open; none when the text holds one of
    // the characters that mark them, or a surrogate, whose pair only the whole formatted text
    // spells right.
    static std::optional<CellPattern> Of(const QString& text, int arguments) {
        // Checked before the arguments are put in: a mark already in the text could not be told
        // from one that stands for an argument.
        for (const QChar c : text) {
            if (c.unicode() == kFirstMark || c.unicode() == kFirstMark + 1 || c.isSurrogate()) {
                return std::nullopt;
            }
        }
        const QString first{QChar(kFirstMark)};
        const QString second{QChar(kFirstMark + 1)};
        // Qt itself puts the marks where the arguments belong, so a translation may swap or repeat
        // them and the pattern still follows it.
        const QString marked = arguments == 1 ? text.arg(first) : text.arg(first, second);
        CellPattern pattern;
        qsizetype from = 0;
        // Runs one step past the end, so that the text after the last mark is stored too. "%1 op,
        // %2 w" gives the pieces "", argument 0, " op, ", argument 1 and " w"; an empty piece does
        // no harm.
        for (qsizetype i = 0; i <= marked.size(); ++i) {
            const bool mark = i < marked.size() && (marked[i].unicode() == kFirstMark ||
                                                    marked[i].unicode() == kFirstMark + 1);
            if (mark || i == marked.size()) {
                pattern.pieces_.push_back({CellOf(QStringView(marked).mid(from, i - from)), -1});
                if (mark) {
                    pattern.pieces_.push_back({{}, marked[i].unicode() - kFirstMark});
                }
                from = i + 1;
            }
        }
        return pattern;
    }

    // The widths can simply be added, because each piece was escaped and measured by itself. With
    // 12 and 40 in "%1 op, %2 w" that is 0 + 2 + 5 + 2 + 2 = 11. A pattern of one argument never
    // looks at `second`.
    TableCell Fill(const TableCell& first, const TableCell& second = {}) const {
        TableCell cell;
        for (const Piece& piece : pieces_) {
            const TableCell& part = piece.argument < 0    ? piece.text
                                    : piece.argument == 0 ? first
                                                          : second;
            cell.text += part.text;
            cell.width += part.width;
        }
        return cell;
    }

  private:
    // Private-use characters, which no text of the table holds.
    static constexpr char16_t kFirstMark = 0xE000;
    // The argument number decides which field counts: at -1 the piece is its own text, otherwise
    // `text` stays empty and is not read.
    struct Piece {
        TableCell text;    // a piece of the text itself
        int argument = 0;  // or the argument of this number, when not negative
    };
    std::vector<Piece> pieces_;
};

TableCell NumberCell(std::int64_t number) {
    std::string digits = std::to_string(number);
    // Has to be taken before the move in the next line empties `digits`. Every character is ASCII,
    // so bytes and width agree.
    const auto width = static_cast<qsizetype>(digits.size());
    return {std::move(digits), width};
}

// The pieces of the efficiency cell and of the star, read once for every cell.
struct EfficiencyPatterns {
    // Either pattern may be missing, when its text holds a character that CellPattern refuses;
    // EfficiencyCell then formats the whole text instead.
    std::optional<CellPattern> counts = CellPattern::Of(CliString(kEfficiencyCellText), 2);
    std::optional<CellPattern> withinPar = CellPattern::Of(CliString(kWithinParText), 1);
    TableCell uncounted = CellOf(QStringLiteral("-"));
};

// What the case used, when it counts: operations and words, and the star of par.
TableCell EfficiencyCell(const EfficiencyPatterns& patterns, const TaskCase& taskCase,
                         const CaseResult& result) {
    const bool star = WithinPar(taskCase, result);
    // The ready pieces serve only when every pattern this cell needs is there: a missing par
    // pattern matters just for a cell with a star. Otherwise the code below formats the text
    // afresh and gives the same cell more slowly.
    if (patterns.counts && (patterns.withinPar || !star)) {
        TableCell cell = result.counted ? patterns.counts->Fill(NumberCell(result.operations),
                                                                NumberCell(result.words))
                                        : patterns.uncounted;
        // The star goes around the finished cell, so the counts are filled in first and their cell
        // is the argument of the second pattern.
        return star ? patterns.withinPar->Fill(cell) : cell;
    }
    QString cell = result.counted
                       ? CliString(kEfficiencyCellText, QString::number(result.operations),
                                   QString::number(result.words))
                       : QStringLiteral("-");
    if (star) {
        cell = CliString(kWithinParText, cell);
    }
    return CellOf(cell);
}

// The kind of a failure as the summary counts it: a run error by its code, wherever it was met.
QString FailureKind(const CaseResult& result) {
    // Leaves out the line and column that OutcomeText would add, so that the same error met at
    // different places in different programs is counted as one kind.
    if (result.outcome == CaseOutcome::RunError) {
        return CliString(kRunErrorText, QString::number(result.errorCode));
    }
    return OutcomeText(result);
}

}  // namespace

// Makes one row per case: its name, how many programs passed it, and the most frequent failure
// with its count. Programs are the rows of the results, so each case is read down a column.
std::string SummaryText(const Task& task, const ClassResults& results) {
    std::vector<std::vector<QString>> rows{{CliString(kSummaryCaseColumnText),
                                            CliString(kSummaryPassedColumnText),
                                            CliString(kSummaryFailureColumnText)}};
    for (std::size_t c = 0; c < task.cases.size(); ++c) {
        // Kinds in the order of the outcomes and, among run errors, of their codes, so that a
        // tie always names the same kind.
        std::map<std::pair<int, int>, std::pair<int, QString>> failures;
        int passed = 0;
        for (const std::vector<CaseResult>& row : results.results) {
            // A program without a result for this case adds neither a pass nor a failure, but
            // still counts in the number of programs after the slash.
            if (c >= row.size()) {
                continue;
            }
            const CaseResult& result = row[c];
            if (result.outcome == CaseOutcome::Passed) {
                ++passed;
                continue;
            }
            // The code is part of the key only for run errors; for the other outcomes it is 0, so
            // each of them makes a single entry.
            const std::pair<int, int> key{
                static_cast<int>(result.outcome),
                result.outcome == CaseOutcome::RunError ? result.errorCode : 0};
            auto& [count, kind] = failures[key];
            ++count;
            // Written again for each result with this key, which changes nothing: the outcome and
            // the code settle the text.
            kind = FailureKind(result);
        }
        // Gives the first of several equal counts, and the map is sorted by key: with the counts
        // 3, 5 and 5 the second entry is named, whatever the order of the programs.
        const auto most = std::max_element(
            failures.begin(), failures.end(),
            [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
        // With no failure the map is empty and the last cell stays blank; it must not be read
        // through the end iterator.
        rows.push_back({CaseName(task.cases[c]),
                        QStringLiteral("%1/%2").arg(passed).arg(results.results.size()),
                        most == failures.end() ? QString()
                                               : CliString(kSummaryFailureText, most->second.second,
                                                           QString::number(most->second.first))});
    }
    return '\n' + Utf8(CliString(kSummaryHeadingText)) + '\n' + AlignedRows(rows);
}

// The cells that are the same for every program, made once and only read afterwards. That lets the
// threads of a run make their programs' parts side by side without a lock.
struct TableParts::Words {
    explicit Words(const Task& task, bool details) {
        caseNames.reserve(task.cases.size());
        for (const TaskCase& taskCase : task.cases) {
            caseNames.push_back(CellOf(CaseName(taskCase)));
        }
        // The words that are the same in every cell; a run error's holds its numbers.
        for (std::size_t outcome = 0; outcome < fixedWords.size(); ++outcome) {
            // Goes through the outcomes by number with an otherwise default result. The slot of
            // the run error stays empty, and TableParts::Of formats that outcome each time instead
            // of reading it.
            CaseResult result;
            result.outcome = static_cast<CaseOutcome>(outcome);
            if (result.outcome != CaseOutcome::RunError) {
                fixedWords[outcome] = CellOf(OutcomeText(result));
            }
        }
        withinParWord = CellOf(CliString(kWithinParText, CliString(kPassedText)));
        // Only the detailed table has efficiency cells. TableParts::Of reads this member after its
        // early return for a table without details, so both have to go by the same flag.
        if (details) {
            efficiency.emplace();
        }
    }

    TableCell programColumn = CellOf(CliString(kProgramColumnText));
    std::vector<TableCell> caseNames;
    // Indexed by the outcome's number, so FileError has to stay the last of the outcomes: one
    // numbered after it would fall outside the array.
    std::array<TableCell, static_cast<std::size_t>(CaseOutcome::FileError) + 1> fixedWords;
    TableCell withinParWord;  // passed within par, the only outcome that takes a star
    std::optional<EfficiencyPatterns> efficiency;
};

// The words are held by a shared pointer to const, so copies of a TableParts use one set of them.
TableParts::TableParts(const Task& task, bool details)
    : task_(task), details_(details), words_(std::make_shared<const Words>(task, details)) {}

// Makes all that the table says of one program: its row, and with details also its failures and
// its efficiency cells. It changes nothing in the object, and the padding is left to Text, as the
// other programs' widths are not known yet.
ProgramTable TableParts::Of(const ClassProgram& program,
                            const std::vector<CaseResult>& results) const {
    const Words& words = *words_;
    const auto outcomeCell = [&](const CaseResult& result) {
        return result.outcome == CaseOutcome::RunError
                   ? CellOf(OutcomeText(result))
                   : words.fixedWords[static_cast<std::size_t>(result.outcome)];
    };
    // The shorter of the two lists sets the number of cells, so neither is read past its end.
    const std::size_t cases = std::min(results.size(), task_.cases.size());
    ProgramTable part;
    const TableCell name = CellOf(program.name);
    part.row.reserve(cases + 2);
    part.row.push_back(name);
    for (std::size_t c = 0; c < cases; ++c) {
        // The ready cell for within par holds the word for a pass, so it may stand in only because
        // no other outcome can be within par.
        part.row.push_back(WithinPar(task_.cases[c], results[c]) ? words.withinParWord
                                                                 : outcomeCell(results[c]));
    }
    std::string score = ScoreText(ScoreOf(task_, results));
    const auto scoreWidth = static_cast<qsizetype>(score.size());
    part.row.push_back({std::move(score), scoreWidth});
    if (!details_) {
        return part;
    }
    for (std::size_t c = 0; c < cases; ++c) {
        const CaseResult& result = results[c];
        if (result.outcome == CaseOutcome::Passed) {
            continue;
        }
        // A failure reads as an empty line, then "name [case]: outcome", then its details indented
        // by two spaces. The name, the case and the outcome come from cells and are escaped
        // already; the details are raw and are escaped as they are appended.
        part.failures += '\n';
        part.failures += name.text;
        part.failures += " [";
        part.failures += words.caseNames[c].text;
        part.failures += "]: ";
        part.failures += outcomeCell(result).text;
        part.failures += '\n';
        for (const QString& detail : result.details) {
            part.failures += "  ";
            AppendTableLine(part.failures, detail);
            part.failures += '\n';
        }
    }
    part.efficiency.reserve(cases + 1);
    part.efficiency.push_back(name);
    for (std::size_t c = 0; c < cases; ++c) {
        part.efficiency.push_back(EfficiencyCell(*words.efficiency, task_.cases[c], results[c]));
    }
    return part;
}

// Puts the finished parts together in the order of `parts`: title, table, the line of programs
// checked, then the summary if asked for, and with details the failures, the efficiency table and
// the skipped entries. The parts are taken by value because their efficiency rows are moved out.
std::string TableParts::Text(const ClassResults& results, std::vector<ProgramTable> parts,
                             bool summary) const {
    const Words& words = *words_;
    // The program's name, one column per case, and the score.
    const std::size_t columns = task_.cases.size() + 2;
    std::vector<TableCell> header{words.programColumn};
    header.reserve(columns);
    header.insert(header.end(), words.caseNames.begin(), words.caseNames.end());
    header.push_back(CellOf(CliString(kScoreColumnText)));
    std::vector<qsizetype> widths(columns, 0);
    std::size_t bytes = 0;
    const auto measure = [&](const std::vector<TableCell>& row) {
        for (std::size_t i = 0; i < row.size() && i < columns; ++i) {
            widths[i] = std::max(widths[i], row[i].width);
            // Sums up the size of the text for the reserve below, taking two spaces per cell.
            // Wider padding makes the text longer than this, and the string then grows by itself.
            bytes += row[i].text.size() + 2;
        }
    };
    measure(header);
    for (const ProgramTable& part : parts) {
        measure(part.row);
        bytes += part.failures.size();
    }
    std::string text;
    text.reserve(bytes + parts.size() + 1);
    if (!task_.title.isEmpty()) {
        AppendTableLine(text, CliString(kTaskTitleText, task_.title));
        text += '\n';
    }
    const auto append = [&](const std::vector<TableCell>& row) {
        // Works like AlignedCells, but straight from the parts, without first copying their rows
        // into one list. The line end is written with the last column, so a row needs a cell for
        // every column.
        for (std::size_t i = 0; i < row.size() && i < columns; ++i) {
            text += row[i].text;
            if (i + 1 < columns) {
                text.append(
                    static_cast<std::size_t>(std::max<qsizetype>(widths[i] + 2 - row[i].width, 0)),
                    ' ');
            } else {
                text += '\n';
            }
        }
    };
    append(header);
    for (const ProgramTable& part : parts) {
        append(part.row);
    }
    text += Utf8(CheckedLine(results));
    text += '\n';
    if (summary) {
        text += SummaryText(task_, results);
    }
    if (!details_) {
        return text;
    }
    // This table has no score column, so its header is the program column and the cases, matching
    // the name and the cells that Of put into `efficiency`.
    std::vector<std::vector<TableCell>> efficiency{{words.programColumn}};
    efficiency.reserve(parts.size() + 1);
    efficiency.front().insert(efficiency.front().end(), words.caseNames.begin(),
                              words.caseNames.end());
    // One pass does both: the failures go into the text at once, while the efficiency rows are
    // only gathered, since their table follows the failures of all programs.
    for (ProgramTable& part : parts) {
        text += part.failures;
        efficiency.push_back(std::move(part.efficiency));
    }
    text += '\n' + Utf8(CliString(kEfficiencyHeadingText)) + '\n' + AlignedCells(efficiency);
    if (!results.skipped.empty()) {
        text += '\n';
        text += Utf8(CliString(kSkippedHeadingText));
        text += '\n';
    }
    for (const SkippedEntry& entry : results.skipped) {
        text += "  ";
        // The same text as in the line of programs checked, but with the entry's name first and
        // its reason second, where that line has a reason and its count.
        AppendTableLine(text, CliString(kNameAndReasonText, entry.name, ReasonText(entry.reason)));
        text += '\n';
    }
    return text;
}

// The whole table on the calling thread, by the same two stages that CheckClass spreads over its
// run. `results` needs a row of results for every program.
std::string TableText(const Task& task, const ClassResults& results, bool details, bool summary) {
    const TableParts table(task, details);
    std::vector<ProgramTable> parts;
    parts.reserve(results.programs.size());
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        parts.push_back(table.Of(results.programs[p], results.results[p]));
    }
    return table.Text(results, std::move(parts), summary);
}

// A spreadsheet may take a field that starts with one of these characters for a formula; the
// apostrophe in front makes it text. Only the first character is looked at: -a.txt becomes
// '-a.txt, while a-b.txt stays as it is. An empty text has no first character and is returned
// before it is asked for.
QString NeutralisedCsvText(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front())) {
        return QLatin1Char('\'') + text;
    }
    return text;
}

// Header and rows are built in the same order of columns and have to be changed together. Two
// cases, one of them with a par, make 1 + 2 + 2 + 4 + 1 = 10 columns: the program, the outcomes,
// score and total, operations and words of each case, and the par.
std::string CsvText(const Task& task, const ClassResults& results, const CsvOptions& options) {
    const char separator = options.separator;
    QStringList header{CsvField(CliString(kProgramColumnText), separator)};
    for (const TaskCase& taskCase : task.cases) {
        header << CsvTextField(CaseName(taskCase), separator);
    }
    header << CsvField(CliString(kScoreColumnText), separator)
           << CsvField(CliString(kTotalColumnText), separator);
    // What each case used comes after the columns older readers know, so theirs stay in place.
    for (const TaskCase& taskCase : task.cases) {
        header << CsvTextField(CliString(kOperationsColumnText, CaseName(taskCase)), separator)
               << CsvTextField(CliString(kWordsColumnText, CaseName(taskCase)), separator);
    }
    for (const TaskCase& taskCase : task.cases) {
        // Only cases with a par get this column; the rows below apply the same test, so that
        // header and fields keep in step.
        if (taskCase.par) {
            header << CsvTextField(CliString(kParColumnText, CaseName(taskCase)), separator);
        }
    }
    // The mark goes in as a character of the text, and the conversion at the end writes it as the
    // three bytes EF BB BF, from which spreadsheets recognise UTF-8.
    QString text = options.byteOrderMark ? QString(QChar(0xFEFF)) : QString();
    text += header.join(QLatin1Char(separator)) + QStringLiteral("\r\n");
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        const std::vector<CaseResult>& row = results.results[p];
        QStringList fields{CsvTextField(results.programs[p].name, separator)};
        // The fields follow the results without looking at the task, so a row is expected to hold
        // one result per case, in the task's order.
        for (const CaseResult& result : row) {
            fields << CsvField(OutcomeText(result), separator);
        }
        const ClassScore score = ScoreOf(task, row);
        fields << QString::number(score.passed) << QString::number(score.total);
        for (const CaseResult& result : row) {
            // A case that was not counted gets two empty fields instead of none, or every later
            // field of the line would move to the left.
            fields << (result.counted ? QString::number(result.operations) : QString())
                   << (result.counted ? QString::number(result.words) : QString());
        }
        for (std::size_t c = 0; c < task.cases.size() && c < row.size(); ++c) {
            if (task.cases[c].par) {
                fields << (WithinPar(task.cases[c], row[c]) ? QStringLiteral("\u2605") : QString());
            }
        }
        text += fields.join(QLatin1Char(separator)) + QStringLiteral("\r\n");
    }
    return Utf8(text);
}

namespace {

// JUnit tells errors from failures. A run error and a file error are errors; a differing room and
// a run stopped by one of its limits are failures.
bool IsError(CaseOutcome outcome) {
    return outcome == CaseOutcome::RunError || outcome == CaseOutcome::FileError;
}

void WriteProperty(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    xml.writeEmptyElement(QStringLiteral("property"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeAttribute(QStringLiteral("value"), XmlText(value));
}

}  // namespace

// Writes one suite per program and one test case per case of the task. Unlike the table, it reads
// a result for every case without looking at the row's length, so each program needs a full row.
// With no programs the document is still complete, with no suites and 0 tests.
std::string JUnitText(const Task& task, const ClassResults& results) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    int failures = 0;
    int errors = 0;
    // The totals are attributes of the outermost element, and the writer only goes forward, so
    // they have to be counted before that element is started.
    for (const std::vector<CaseResult>& row : results.results) {
        for (const CaseResult& result : row) {
            // The condition adds 1 or 0. A result that is neither passed nor an error is a
            // failure, so no result is counted twice.
            failures += result.outcome != CaseOutcome::Passed && !IsError(result.outcome);
            errors += IsError(result.outcome);
        }
    }
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), XmlText(task.title));
    // Each program counts once for every case: 30 programs and 4 cases give 120 tests.
    xml.writeAttribute(QStringLiteral("tests"),
                       QString::number(results.programs.size() * task.cases.size()));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    xml.writeAttribute(QStringLiteral("errors"), QString::number(errors));
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        const QString program = XmlText(results.programs[p].name);
        int suiteFailures = 0;
        int suiteErrors = 0;
        for (const CaseResult& result : results.results[p]) {
            suiteFailures += result.outcome != CaseOutcome::Passed && !IsError(result.outcome);
            suiteErrors += IsError(result.outcome);
        }
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), program);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(task.cases.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(suiteFailures));
        xml.writeAttribute(QStringLiteral("errors"), QString::number(suiteErrors));
        const ClassScore score = ScoreOf(task, results.results[p]);
        xml.writeStartElement(QStringLiteral("properties"));
        WriteProperty(xml, QStringLiteral("score"), QString::number(score.passed));
        WriteProperty(xml, QStringLiteral("total"), QString::number(score.total));
        // JUnit has no notion of weights, so they are given as properties, from which a reader can
        // see how the score came about.
        for (const TaskCase& taskCase : task.cases) {
            WriteProperty(xml, QStringLiteral("weight.") + CaseName(taskCase),
                          QString::number(taskCase.weight));
        }
        xml.writeEndElement();
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            const TaskCase& taskCase = task.cases[c];
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("name"), XmlText(CaseName(taskCase)));
            xml.writeAttribute(QStringLiteral("classname"), program);
            // Without counts the whole block is left out, the par with it, so a reader does not
            // take missing numbers for zeros.
            if (result.counted) {
                xml.writeStartElement(QStringLiteral("properties"));
                WriteProperty(xml, QStringLiteral("operations"),
                              QString::number(result.operations));
                WriteProperty(xml, QStringLiteral("words"), QString::number(result.words));
                if (taskCase.par) {
                    WriteProperty(xml, QStringLiteral("par"), QString::number(*taskCase.par));
                    WriteProperty(xml, QStringLiteral("withinPar"),
                                  WithinPar(taskCase, result) ? QStringLiteral("true")
                                                              : QStringLiteral("false"));
                }
                xml.writeEndElement();
            }
            // A passed case gets no such element, which is how JUnit marks a pass.
            if (result.outcome != CaseOutcome::Passed) {
                xml.writeStartElement(IsError(result.outcome) ? QStringLiteral("error")
                                                              : QStringLiteral("failure"));
                xml.writeAttribute(QStringLiteral("message"), OutcomeText(result));
                // The details become the element's text, one on each line. Joining them first is
                // harmless, as XmlText leaves line ends as they are.
                xml.writeCharacters(XmlText(result.details.join(QLatin1Char('\n'))));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}
