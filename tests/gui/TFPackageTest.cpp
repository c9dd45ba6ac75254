/*
 * Checks that TFPackage's list, found by the object name lstUnits, includes a sample of five core
 * and window unit names.
 */
#include <gtest/gtest.h>

#include <QListWidget>

#include "gui/TFPackage.h"

namespace {

TEST(TFPackage, ListsTheUnitsOfTheCoreAndTheWindows) {
    TFPackage package;
    auto* list = package.findChild<QListWidget*>(QStringLiteral("lstUnits"));
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // contains only, so the list may hold more units than these.
    for (const char* unit : {"run/GenerationRun", "app/ZipPackager", "balance/BC_ARCMMAA",
                             "settings/Conexao", "gui/TFrmPrincipal"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(unit))) << unit;
    }
}

}  // namespace
