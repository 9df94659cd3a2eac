#include "cli/classreport.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <map>
#include <utility>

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
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString Escaped(char16_t c) {
    switch (c) {
        case u'\n':
            return QStringLiteral("\\n");
        case u'\r':
            return QStringLiteral("\\r");
        case u'\t':
            return QStringLiteral("\\t");
        default:
            return (c < 0x100 ? QStringLiteral("\\x%1") : QStringLiteral("\\u%1"))
                .arg(static_cast<uint>(c), c < 0x100 ? 2 : 4, 16, QLatin1Char('0'));
    }
}

QString EscapedWhere(const QString& text, bool (*escape)(char16_t)) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (escape(c.unicode())) {
            line += Escaped(c.unicode());
        } else {
            line += c;
        }
    }
    return line;
}

// What XML 1.0 cannot hold at all, so the writer would drop it.
bool NotInXml(char16_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// A text of one line of the table.
QString TableLine(const QString& text) {
    return EscapedWhere(text, Unprintable);
}

QString XmlText(const QString& text) {
    return EscapedWhere(text, NotInXml);
}

QString CaseName(const TaskCase& taskCase) {
    return QString::fromStdString(taskCase.name);
}

QString ScoreText(const ClassScore& score) {
    return QStringLiteral("%1/%2").arg(score.passed).arg(score.total);
}

QString Padded(const QString& text, qsizetype width) {
    return text + QString(std::max<qsizetype>(width - text.size(), 0), QLatin1Char(' '));
}

// A field of RFC 4180: quoted when it holds the separator, a quote or a line end.
QString CsvField(const QString& text, char separator) {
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
    return CsvField(NeutralisedCsvText(text), separator);
}

}  // namespace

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

QString TableCellText(const TaskCase& taskCase, const CaseResult& result) {
    const QString word = OutcomeText(result);
    return WithinPar(taskCase, result) ? CliString(kWithinParText, word) : word;
}

namespace {

// Rows of cells, each escaped to one line, in columns two spaces apart; the last column is not
// padded.
QString AlignedRows(std::vector<std::vector<QString>> rows) {
    std::vector<qsizetype> widths;
    for (std::vector<QString>& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = TableLine(row[i]);
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    QString text;
    for (const std::vector<QString>& row : rows) {
        QString line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += i + 1 < row.size() ? Padded(row[i], widths[i] + 2) : row[i];
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

// What the case used, for every case that ran: operations and words, and the star of par.
QString EfficiencyText(const Task& task, const ClassResults& results) {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> header{CliString(kProgramColumnText)};
    for (const TaskCase& taskCase : task.cases) {
        header.push_back(CaseName(taskCase));
    }
    rows.push_back(header);
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        std::vector<QString> row{results.programs[p].name};
        for (std::size_t c = 0; c < results.results[p].size() && c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            QString cell = result.counted
                               ? CliString(kEfficiencyCellText, QString::number(result.operations),
                                           QString::number(result.words))
                               : QStringLiteral("-");
            if (WithinPar(task.cases[c], result)) {
                cell = CliString(kWithinParText, cell);
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return QLatin1Char('\n') + CliString(kEfficiencyHeadingText) + QLatin1Char('\n') +
           AlignedRows(rows);
}

// The kind of a failure as the summary counts it: a run error by its code, wherever it was met.
QString FailureKind(const CaseResult& result) {
    if (result.outcome == CaseOutcome::RunError) {
        return CliString(kRunErrorText, QString::number(result.errorCode));
    }
    return OutcomeText(result);
}

}  // namespace

QString SummaryText(const Task& task, const ClassResults& results) {
    std::vector<std::vector<QString>> rows{{CliString(kSummaryCaseColumnText),
                                            CliString(kSummaryPassedColumnText),
                                            CliString(kSummaryFailureColumnText)}};
    for (std::size_t c = 0; c < task.cases.size(); ++c) {
        // Kinds in the order of the outcomes and, among run errors, of their codes, so that a
        // tie always names the same kind.
        std::map<std::pair<int, int>, std::pair<int, QString>> failures;
        int passed = 0;
        for (const std::vector<CaseResult>& row : results.results) {
            if (c >= row.size()) {
                continue;
            }
            const CaseResult& result = row[c];
            if (result.outcome == CaseOutcome::Passed) {
                ++passed;
                continue;
            }
            const std::pair<int, int> key{
                static_cast<int>(result.outcome),
                result.outcome == CaseOutcome::RunError ? result.errorCode : 0};
            auto& [count, kind] = failures[key];
            ++count;
            kind = FailureKind(result);
        }
        const auto most = std::max_element(
            failures.begin(), failures.end(),
            [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
        rows.push_back({CaseName(task.cases[c]),
                        QStringLiteral("%1/%2").arg(passed).arg(results.results.size()),
                        most == failures.end() ? QString()
                                               : CliString(kSummaryFailureText, most->second.second,
                                                           QString::number(most->second.first))});
    }
    QString text = QLatin1Char('\n') + CliString(kSummaryHeadingText) + QLatin1Char('\n');
    for (const QString& line : AlignedRows(rows).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The last column may be empty: no line ends in spaces.
        QString trimmed = line;
        while (trimmed.endsWith(QLatin1Char(' '))) {
            trimmed.chop(1);
        }
        text += trimmed + QLatin1Char('\n');
    }
    return text;
}

std::string TableText(const Task& task, const ClassResults& results, bool details, bool summary) {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> header{CliString(kProgramColumnText)};
    for (const TaskCase& taskCase : task.cases) {
        header.push_back(CaseName(taskCase));
    }
    header.push_back(CliString(kScoreColumnText));
    rows.push_back(header);
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        std::vector<QString> row{results.programs[p].name};
        for (std::size_t c = 0; c < results.results[p].size() && c < task.cases.size(); ++c) {
            row.push_back(TableCellText(task.cases[c], results.results[p][c]));
        }
        row.push_back(ScoreText(ScoreOf(task, results.results[p])));
        rows.push_back(row);
    }
    QString text;
    if (!task.title.isEmpty()) {
        text += TableLine(CliString(kTaskTitleText, task.title)) + QLatin1Char('\n');
    }
    text += AlignedRows(rows);
    text += CheckedLine(results) + QLatin1Char('\n');
    if (summary) {
        text += SummaryText(task, results);
    }
    if (details) {
        for (std::size_t p = 0; p < results.programs.size(); ++p) {
            for (std::size_t c = 0; c < task.cases.size(); ++c) {
                const CaseResult& result = results.results[p][c];
                if (result.outcome == CaseOutcome::Passed) {
                    continue;
                }
                text += QLatin1Char('\n') +
                        TableLine(results.programs[p].name + QStringLiteral(" [") +
                                  CaseName(task.cases[c]) + QStringLiteral("]: ") +
                                  OutcomeText(result)) +
                        QLatin1Char('\n');
                for (const QString& detail : result.details) {
                    text += QStringLiteral("  ") + TableLine(detail) + QLatin1Char('\n');
                }
            }
        }
        text += EfficiencyText(task, results);
        if (!results.skipped.empty()) {
            text += QLatin1Char('\n') + CliString(kSkippedHeadingText) + QLatin1Char('\n');
        }
        for (const SkippedEntry& entry : results.skipped) {
            text += QStringLiteral("  ") +
                    TableLine(CliString(kNameAndReasonText, entry.name, ReasonText(entry.reason))) +
                    QLatin1Char('\n');
        }
    }
    return Utf8(text);
}

QString NeutralisedCsvText(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front())) {
        return QLatin1Char('\'') + text;
    }
    return text;
}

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
        if (taskCase.par) {
            header << CsvTextField(CliString(kParColumnText, CaseName(taskCase)), separator);
        }
    }
    QString text = options.byteOrderMark ? QString(QChar(0xFEFF)) : QString();
    text += header.join(QLatin1Char(separator)) + QStringLiteral("\r\n");
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        const std::vector<CaseResult>& row = results.results[p];
        QStringList fields{CsvTextField(results.programs[p].name, separator)};
        for (const CaseResult& result : row) {
            fields << CsvField(OutcomeText(result), separator);
        }
        const ClassScore score = ScoreOf(task, row);
        fields << QString::number(score.passed) << QString::number(score.total);
        for (const CaseResult& result : row) {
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

bool IsError(CaseOutcome outcome) {
    return outcome == CaseOutcome::RunError || outcome == CaseOutcome::FileError;
}

void WriteProperty(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    xml.writeEmptyElement(QStringLiteral("property"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeAttribute(QStringLiteral("value"), XmlText(value));
}

}  // namespace

std::string JUnitText(const Task& task, const ClassResults& results) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    int failures = 0;
    int errors = 0;
    for (const std::vector<CaseResult>& row : results.results) {
        for (const CaseResult& result : row) {
            failures += result.outcome != CaseOutcome::Passed && !IsError(result.outcome);
            errors += IsError(result.outcome);
        }
    }
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), XmlText(task.title));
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
            if (result.outcome != CaseOutcome::Passed) {
                xml.writeStartElement(IsError(result.outcome) ? QStringLiteral("error")
                                                              : QStringLiteral("failure"));
                xml.writeAttribute(QStringLiteral("message"), OutcomeText(result));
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
