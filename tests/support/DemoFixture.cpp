/*
 * Builds a fresh demo installation in the test's temporary folder before each test. It gives tests
 * short ways to export a month through the command line and to run SQL on the demo database.
 * exec() and first() each attach anew and end their own transaction, so a change is committed
 * before the next call reads it.
 */
#include "support/DemoFixture.h"

#include <QDir>
#include <QTextStream>
#include <optional>

#include "cli/CommandLine.h"
#include "db/Database.h"
#include "db/DbRow.h"
#include "db/Transaction.h"

void DemoFixture::SetUp() {
    // A fatal failure here stops the test before its body runs.
    ASSERT_TRUE(dir_.isValid());
    DemoInstallation::Options options;
    options.folder = dir_.path() + QStringLiteral("/demo");
    paths_ = DemoInstallation::build(options);
}

QString DemoFixture::folder(const QString& name) const {
    return dir_.path() + u'/' + name + u'/';
}

void DemoFixture::exportMonth(const QString& organ, int month, const QString& to, bool pack) {
    // For example, organ "1" and month 3 give --orgao 1 --mes 3 --saida <to> --balancete.
    QStringList args = {"--orgao", organ, "--mes",      QString::number(month),
                        "--saida", to,    "--balancete"};
    if (pack)
        args << QStringLiteral("--compactar");
    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_TRUE(QDir().mkpath(to));
    // A nonzero status fails the test and prints what the command line wrote to its error stream.
    ASSERT_EQ(CommandLine::run(args, paths_.settingsFile, o, e), 0) << err.toStdString();
}

void DemoFixture::exec(const QString& sql, const QStringList& params) {
    Database db = Database::attach(paths_.databaseFile);
    Transaction t = db.begin(TransactionMode::ReadWrite);
    t.execute(sql, params);
    t.commit();
}

QString DemoFixture::first(const QString& sql, const QStringList& params) {
    Database db = Database::attach(paths_.databaseFile);
    Transaction t = db.begin(TransactionMode::ReadOnly);
    const std::optional<DbRow> row = t.first(sql, params);
    // No row gives a null QString.
    return row ? row->at(0).fieldText() : QString();
}
