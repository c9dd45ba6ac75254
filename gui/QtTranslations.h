#pragma once

#include <QList>

class QTranslator;

// Qt's own texts in Brazilian Portuguese (the buttons of the questions, the folder dialog), from
// the catalogs of the Qt installation, for as long as this object lives (inside the life of the
// application object).
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // False when the installation has no Portuguese catalog: Qt's texts stay in English.
    bool loaded() const { return !translators_.isEmpty(); }

private:
    QList<QTranslator*> translators_;
};
