/*
 * Fetches texts by number from the current resources, fills in their values and words file errors
 * as one line.
 */
#include "check/checktexts.h"

#include "base/fileerrortext.h"
#include "base/fileresult.h"
#include "base/resources.h"

QString CliString(int id) {
    return resources().String(id);
}

QString CliString(int id, const QString& first) {
    return CliString(id).arg(first);
}

QString CliString(int id, const QString& first, const QString& second) {
    // Both values go in with one call: chained calls would fill a "%2" that happened to stand
    // inside the first value.
    return CliString(id).arg(first, second);
}

QString CliString(int id, const QString& first, const QString& second, const QString& third) {
    return CliString(id).arg(first, second, third);
}

QString CliString(int id, const QString& first, const QString& second, const QString& third,
                  const QString& fourth) {
    return CliString(id).arg(first, second, third, fourth);
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QString FileErrorLine(const FileError& error) {
    QString line = FileErrorText(error);
    const QString detail = FileErrorDetail(error);
    // A detail that only repeats the message is not printed twice; otherwise the line reads
    // "message (detail)".
    if (!detail.isEmpty() && line != detail) {
        line += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    return line;
}
