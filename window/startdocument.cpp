#include "window/startdocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

StartDocument StartDocumentKind(const QString& path) {
    if (path.isEmpty()) {
        return StartDocument::None;
    }
    // The extension is looked for in the file's own name, so a dot in a folder name does not
    // make a file without one a document.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return StartDocument::None;
    }
    return name.mid(dot).compare(QStringLiteral(".rrm"), Qt::CaseInsensitive) == 0
               ? StartDocument::Room
               : StartDocument::Program;
}

QString DocumentFromCommandLine() {
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-')) {
            return arguments[i];
        }
    }
    return QString();
}
