/*
 * Loads the built-in Qt translation when first needed and switches it on and off; a flag makes
 * repeated calls harmless in both directions.
 */
#include "qttexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

constexpr char kQtTextsPath[] = ":/robik/qt/qt_hu.qm";

QTranslator& HungarianQtTexts() {
    static QTranslator translator;
    return translator;
}

bool installed = false;

}  // namespace

bool InstallHungarianQtTexts() {
    if (installed) {
        return true;
    }
    QTranslator& translator = HungarianQtTexts();
    // Removal leaves the texts loaded, so a later installation skips the load.
    if (translator.isEmpty() && !translator.load(QString::fromLatin1(kQtTextsPath))) {
        return false;
    }
    installed = QCoreApplication::installTranslator(&translator);
    return installed;
}

void RemoveHungarianQtTexts() {
    if (installed) {
        QCoreApplication::removeTranslator(&HungarianQtTexts());
        installed = false;
    }
}
