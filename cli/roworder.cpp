/*
 * Rows are put in order by sorting indexes, not the programs themselves. ComposeNames is meant to
 * run before SortPrograms: an "é" stored as "e" and a separate accent starts with byte 65 hex and
 * would sort before "f" in byte order, while the composed one starts with C3 and sorts after "z".
 */
#include "cli/roworder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

void ComposeNames(std::vector<ClassProgram>& programs, std::vector<SkippedEntry>& skipped) {
    for (ClassProgram& program : programs) {
        program.name = program.name.normalized(QString::NormalizationForm_C);
    }
    for (SkippedEntry& entry : skipped) {
        entry.name = entry.name.normalized(QString::NormalizationForm_C);
    }
}

// The result holds positions in `names`, first row first: "b", "a" gives 1, 0.
std::vector<std::size_t> CollatedOrder(const std::vector<QString>& names, const QString& locale) {
    std::vector<QByteArray> bytes;
    bytes.reserve(names.size());
    for (const QString& name : names) {
        bytes.push_back(name.toUtf8());
    }
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const QLocale language(locale);
    // QLocale turns a name it does not know into the C locale, so testing for C catches unknown
    // names too.
    const bool collate = !locale.isEmpty() && language.language() != QLocale::C;
    QCollator collator(language);
    // Digits compare as numbers, so "group2" precedes "group10"; the plain byte order puts
    // "group10" first.
    collator.setNumericMode(true);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (collate) {
            const int compared = collator.compare(names[a], names[b]);
            if (compared != 0) {
                return compared < 0;
            }
        }
        return bytes[a] < bytes[b];
    });
    return order;
}

void SortPrograms(std::vector<ClassProgram>& programs, const QString& locale) {
    std::vector<QString> names;
    names.reserve(programs.size());
    for (const ClassProgram& program : programs) {
        names.push_back(program.name);
    }
    const std::vector<std::size_t> order = CollatedOrder(names, locale);
    std::vector<ClassProgram> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order) {
        // Each index occurs once in `order`, so no program is moved from twice. The names were
        // copied beforehand and do not depend on the moved programs.
        sorted.push_back(std::move(programs[i]));
    }
    programs = std::move(sorted);
}
