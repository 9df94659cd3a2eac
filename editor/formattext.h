#pragma once

#include <QString>
#include <initializer_list>

// Fills the "%s" and "%d" placeholders of a resource string in turn; the values go in as they
// are, so a "%" in a file name is no placeholder of its own.
inline QString FormatResourceText(QString format, std::initializer_list<QString> values) {
    qsizetype from = 0;
    for (const QString& value : values) {
        qsizetype at = from;
        while ((at = format.indexOf(u'%', at)) >= 0 && at + 1 < format.size() &&
               format[at + 1] != u's' && format[at + 1] != u'd') {
            at += format[at + 1] == u'%' ? 2 : 1;
        }
        if (at < 0 || at + 1 >= format.size()) {
            break;
        }
        format.replace(at, 2, value);
        from = at + value.size();
    }
    return format;
}
