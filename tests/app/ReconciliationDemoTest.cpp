/*
 * Builds the demo installation in a temporary folder, runs the command line for every entity over
 * months 1 to 12, then reattaches the database and reconciles each entity-month output folder
 * against one snapshot. For each period the test allows differences only from the prefecture's
 * left-out IPTU card. REC's collected and accumulated totals must fall short by exactly that
 * card's amounts, and every other total must agree. It also checks that the delivery report's
 * per-file sums equal the totals the reconciliation read. The separator parameter is set after the
 * demo is built and reset in TearDown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/DeliveryReport.h"
#include "app/EntityList.h"
#include "app/Reconciliation.h"
#include "cli/CommandLine.h"
#include "db/Database.h"
#include "output/NumberFormat.h"
#include "schema/DemoInstallation.h"
#include "support/QtPrinters.h"

namespace {

// The demo installation's whole year, every entity and month, reconciles without a finding: on
// sound data the files hold every row of the period. Run under both decimal separators.
class ReconciliationDemoTest : public ::testing::TestWithParam<char16_t> {
protected:
    // The separator is static state set through NumberFormat, so resetting it here keeps later
    // tests from starting under the separator this run chose.
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
};

TEST_P(ReconciliationDemoTest, TheDemoYearReconcilesForEveryEntityAndMonth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DemoInstallation::Options options;
    options.folder = dir.path();
    const DemoInstallation::Paths paths = DemoInstallation::build(options);
    // Set after DemoInstallation::build, so the demo is built under the default separator and only
    // the command-line run and the reconciliation see the parameter.
    NumberFormat::setDecimalSeparator(QChar(GetParam()));
    const QString out = dir.path() + QStringLiteral("/saida");
    QString text, err;
    QTextStream o(&text), e(&err);
    // A non-zero exit code stops the test and prints whatever the run wrote to its error stream.
    ASSERT_EQ(CommandLine::run({"--orgao", "todos", "--mes", "1-12", "--saida", out},
                               paths.settingsFile, o, e),
              0)
        << err.toStdString();

    Database db = Database::attach(paths.databaseFile);
    const std::vector<DbRow> entities = EntityList::load(db);
    // At least two entities are required, so the loop below covers more than one entity.
    ASSERT_GE(entities.size(), 2u);
    // One snapshot serves all the entity-month checks, so every period is compared against the
    // same database state.
    Transaction t = db.begin(TransactionMode::Snapshot);
    int reconciled = 0;
    bool sawDatabaseAmounts = false;
    for (const DbRow& entity : entities) {
        const QString code = entity.text(QStringLiteral("CODAUDESP")).trimmed();
        for (int month = 1; month <= 12; ++month) {
            // Zero-padded to two digits: month 3 gives "03".
            const QString mes = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
            Reconciliation::Period p;
            p.empresa = entity.text(QStringLiteral("EMPRESA"));
            p.exercicio = QStringLiteral("2009");
            p.mes = mes;
            // The period is monthly only when TIPO is exactly "1".
            p.monthly = entity.text(QStringLiteral("TIPO")) == u"1";
            // The folder name is the two-digit code, an underscore and the month: CODAUDESP "1" in
            // month 3 gives "01_03".
            const QString folder = QDir(out).filePath(code.rightJustified(2, u'0') + u'_' + mes);
            const Reconciliation::Result r = Reconciliation::check(t, p, folder);
            // The prefecture's IPTU heading has two cards, the year's tax and the installments
            // of earlier years, and REC reports the first one's receipts only: the second's are
            // named, and they are all REC's collected totals lack.
            Decimal leftCollected, leftAccumulated;
            // Sums what the left-out cards collected and accumulated; every such card must belong
            // to heading 1112.02.00.
            for (const Reconciliation::LeftOutCard& c : r.leftOutCards) {
                EXPECT_EQ(c.heading, QStringLiteral("1112.02.00")) << folder.toStdString();
                leftCollected = leftCollected + c.collected;
                leftAccumulated = leftAccumulated + c.accumulated;
            }
            // EMPRESA "1" is treated as the prefecture: it must have exactly one left-out card,
            // and every other entity must have none.
            const bool prefecture = p.empresa.trimmed() == u"1";
            EXPECT_EQ(r.leftOutCards.size(), prefecture ? 1u : 0u) << folder.toStdString();
            // The totals' shortfall is the card's, which its own finding names: no other.
            for (const Finding& f : r.findings) {
                const bool heading = f.file.startsWith(QLatin1String("REC")) &&
                                     f.message.contains(QLatin1String("1112.02.00"));
                // Any finding fails the test unless it is the prefecture's REC finding that names
                // the heading.
                if (!prefecture || !heading)
                    ADD_FAILURE() << folder.toStdString() << ": " << f.file.toStdString() << " "
                                  << f.line << " " << f.message.toStdString();
            }
            // A difference is the file's total minus the database's, so a card that collected
            // 50,00 and was left out gives a REC VLARRECADADO difference of -50,00.
            for (const Reconciliation::Total& total : r.totals) {
                if (total.file.startsWith(QLatin1String("REC")) && total.field == u"VLARRECADADO")
                    EXPECT_EQ(total.difference(), -leftCollected) << folder.toStdString();
                else if (total.file.startsWith(QLatin1String("REC")) &&
                         total.field == u"VLACUMULADO")
                    EXPECT_EQ(total.difference(), -leftAccumulated) << folder.toStdString();
                else
                    EXPECT_TRUE(total.agrees())
                        << folder.toStdString() << " " << total.file.toStdString() << " "
                        << total.field.toStdString();
            }
            // The delivery report shows the same file totals as the reconciliation reads.
            const std::vector<DeliveryReport::FileSums> sums = DeliveryReport::filesOf(folder);
            for (const Reconciliation::Total& total : r.totals) {
                // Each total's file must appear in the delivery report, or the test stops here.
                const auto file = std::find_if(sums.begin(), sums.end(),
                                               [&](const auto& f) { return f.name == total.file; });
                ASSERT_NE(file, sums.end()) << total.file.toStdString();
                // An empty field means the total counts records of one type; a type the report did
                // not see counts as 0.
                if (total.field.isEmpty()) {
                    const auto n = file->records.find(total.recordType);
                    EXPECT_EQ(Decimal::fromInteger(n == file->records.end() ? 0 : n->second),
                              total.fileTotal)
                        << folder.toStdString() << " " << total.file.toStdString();
                } else
                    EXPECT_EQ(file->total(total.recordType, total.field.toLatin1().constData()),
                              total.fileTotal)
                        << folder.toStdString() << " " << total.file.toStdString() << " "
                        << total.field.toStdString();
            }
            // From February on, the prefecture's left-out card has receipts from earlier months,
            // so its accumulated amount cannot be zero.
            if (prefecture && month > 1) {
                EXPECT_FALSE(leftAccumulated.isZero()) << folder.toStdString();
            }
            // Every file with amounts was found and reconciled.
            EXPECT_EQ(r.totals.size(), 25u) << folder.toStdString();
            // Guards against a database whose amounts are all zero, where every total would agree
            // trivially.
            for (const Reconciliation::Total& total : r.totals)
                if (!total.databaseTotal.isZero())
                    sawDatabaseAmounts = true;
            ++reconciled;
        }
    }
    // Every entity-month pair must have reached the end of the loop body: N entities give 12N
    // reconciliations.
    EXPECT_EQ(reconciled, int(entities.size()) * 12);
    EXPECT_TRUE(sawDatabaseAmounts);
}

// Runs the whole year once with ',' and once with '.' as the decimal separator.
INSTANTIATE_TEST_SUITE_P(Separators, ReconciliationDemoTest, ::testing::Values(u',', u'.'));

}  // namespace
