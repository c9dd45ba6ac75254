#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "gui/QtTranslations.h"

namespace {

QString yesNoTexts() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Atenção"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text() + u'/' + box.button(QMessageBox::No)->text();
}

// The questions' buttons speak Portuguese while the program's translations are installed, and
// Qt's own texts come back once they are gone.
TEST(QtTranslations, TheQuestionsButtonsSpeakPortuguese) {
    const QString english = yesNoTexts();
    {
        const QtTranslations portuguese;
        ASSERT_TRUE(portuguese.loaded());
        EXPECT_EQ(yesNoTexts(), QStringLiteral("&Sim/&Não"));
    }
    EXPECT_EQ(yesNoTexts(), english);
}

}  // namespace
