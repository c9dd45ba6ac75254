#include "gui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_pt_BR" gathers the catalogs of every Qt module; "qtbase_pt_BR" alone holds the texts
    // of the widgets this program uses, for an installation that ships only that one.
    for (const char* name : {"qtbase_pt_BR", "qt_pt_BR"}) {
        auto* translator = new QTranslator;
        if (translator->load(QString::fromLatin1(name), folder) &&
            QCoreApplication::installTranslator(translator)) {
            translators_ << translator;
            return;
        }
        delete translator;
    }
}

QtTranslations::~QtTranslations() {
    for (QTranslator* t : translators_) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
