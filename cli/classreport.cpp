#include "cli/classreport.h"

#include <QXmlStreamWriter>
#include <algorithm>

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

// A field of RFC 4180: quoted when it holds a separator, a quote or a line end.
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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

std::string TableText(const Task& task, const ClassResults& results, bool details) {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> header{CliString(kProgramColumnText)};
    for (const TaskCase& taskCase : task.cases) {
        header.push_back(CaseName(taskCase));
    }
    header.push_back(CliString(kScoreColumnText));
    rows.push_back(header);
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        std::vector<QString> row{results.programs[p].name};
        for (const CaseResult& result : results.results[p]) {
            row.push_back(OutcomeText(result));
        }
        row.push_back(ScoreText(ScoreOf(task, results.results[p])));
        rows.push_back(row);
    }
    for (std::vector<QString>& row : rows) {
        std::transform(row.begin(), row.end(), row.begin(),
                       [](const QString& cell) { return TableLine(cell); });
    }
    std::vector<qsizetype> widths(header.size(), 0);
    for (const std::vector<QString>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    QString text;
    if (!task.title.isEmpty()) {
        text += TableLine(CliString(kTaskTitleText, task.title)) + QLatin1Char('\n');
    }
    for (const std::vector<QString>& row : rows) {
        QString line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += i + 1 < row.size() ? Padded(row[i], widths[i] + 2) : row[i];
        }
        text += line + QLatin1Char('\n');
    }
    text += CheckedLine(results) + QLatin1Char('\n');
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

std::string CsvText(const Task& task, const ClassResults& results) {
    QStringList header{CsvField(CliString(kProgramColumnText))};
    for (const TaskCase& taskCase : task.cases) {
        header << CsvField(CaseName(taskCase));
    }
    header << CsvField(CliString(kScoreColumnText)) << CsvField(CliString(kTotalColumnText));
    QString text = header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (std::size_t p = 0; p < results.programs.size(); ++p) {
        QStringList row{CsvField(results.programs[p].name)};
        for (const CaseResult& result : results.results[p]) {
            row << CsvField(OutcomeText(result));
        }
        const ClassScore score = ScoreOf(task, results.results[p]);
        row << QString::number(score.passed) << QString::number(score.total);
        text += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return Utf8(text);
}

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
            failures +=
                result.outcome != CaseOutcome::Passed && result.outcome != CaseOutcome::FileError;
            errors += result.outcome == CaseOutcome::FileError;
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
            suiteFailures +=
                result.outcome != CaseOutcome::Passed && result.outcome != CaseOutcome::FileError;
            suiteErrors += result.outcome == CaseOutcome::FileError;
        }
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), program);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(task.cases.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(suiteFailures));
        xml.writeAttribute(QStringLiteral("errors"), QString::number(suiteErrors));
        for (std::size_t c = 0; c < task.cases.size(); ++c) {
            const CaseResult& result = results.results[p][c];
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("name"), XmlText(CaseName(task.cases[c])));
            xml.writeAttribute(QStringLiteral("classname"), program);
            if (result.outcome != CaseOutcome::Passed) {
                xml.writeStartElement(result.outcome == CaseOutcome::FileError
                                          ? QStringLiteral("error")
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
