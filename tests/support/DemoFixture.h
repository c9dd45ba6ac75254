#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "schema/DemoInstallation.h"

// A demo installation of its own for each test, for tests that change its database, and the
// command line's export of its entities' months.
class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // A folder of the test's own, "/"-ended; not created.
    QString folder(const QString& name) const;

    // The balance files of the entity (its court code) and month into the folder, created when
    // missing, optionally packed; the export must succeed.
    void exportMonth(const QString& organ, int month, const QString& to, bool pack = false);

    // Runs one statement on the demo database and commits.
    void exec(const QString& sql, const QStringList& params = {});
    // The first column of the first row; empty when there is none.
    QString first(const QString& sql, const QStringList& params = {});

    QTemporaryDir dir_;
    DemoInstallation::Paths paths_;
};
