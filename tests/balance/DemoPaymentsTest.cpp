/*
 * Fills demo entities, expenses and payments from a generator seeded with 2009, then runs the five
 * payment-side generators for entity "2" in every month of 2009. Across all 60 runs it collects
 * file code + record type keys, plus a "-3211" key for a file whenever a line holds the kind digit
 * checked at that file's column. It checks the record width of each line and notes each file whose
 * error log exists. At the end every expected key and every file's log must have turned up at
 * least once.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "balance/BC_ALQMMAA.h"
#include "balance/BC_AOPMMAA.h"
#include "balance/BC_LQDMMAA.h"
#include "balance/BC_OPSMMAA.h"
#include "balance/BC_RSPMMAA.h"
#include "schema/DemoData.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// The fixed seed makes the demo repeat from run to run; only entities, expenses and payments are
// filled, in that order.
void fillDemo(TestInstallation& inst, int scale) {
    Transaction t = inst.db().begin(TransactionMode::ReadWrite);
    std::mt19937 random(2009);
    DemoData::Context c{t, 2009, scale, random};
    DemoData::fillEntities(c);
    DemoData::fillExpenses(c);
    DemoData::fillPayments(c);
    t.commit();
}

// Pairs a file code with its generator and its record width, without the CR.
struct File {
    const char* code;
    void (*generator)(RunContext&);
    int width;
};

const File kFiles[] = {{"LQD", &BC_LQDMMAA, 85},
                       {"ALQ", &BC_ALQMMAA, 106},
                       {"OPS", &BC_OPSMMAA, 374},
                       {"AOP", &BC_AOPMMAA, 385},
                       {"RSP", &BC_RSPMMAA, 181}};

// Over the prefecture's year every record type of the five files appears, every record has its
// width, and each file's log reports a data problem of the demo.
TEST(DemoPayments, ThePrefecturesYearShowsEveryRecordTypeAndEachLog) {
    RunFixture f;
    fillDemo(f.inst, 1);
    QSet<QString> seen, logs;
    // The outer loop runs over months, so all five files are produced for one month before the
    // next month starts.
    for (int month = 1; month <= 12; ++month) {
        for (const File& file : kFiles) {
            RunContext& c = f.context("2", month);
            file.generator(c);
            // For example, code OPS in month 3 gives OPS0309.TXT: the month is zero-padded to two
            // digits and the year suffix is fixed.
            const QString name = QStringLiteral("%1%2%3.TXT")
                                     .arg(QLatin1String(file.code))
                                     .arg(month, 2, 10, QChar(u'0'))
                                     .arg(QStringLiteral("09"));
            const QList<QByteArray> lines = f.inst.readOutput(name).split('\n');
            // Stopping at size - 1 skips the empty element that follows the last newline.
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                const QByteArray& l = lines[i];
                // Prefixing the file code keeps types apart: "OPS10" and "AOP10" are different
                // keys.
                seen << QLatin1String(file.code) + QString::fromLatin1(l.left(2));
                // Kind 2 of the liquidation files, kind 3 of the payment files.
                if ((file.code == QByteArray("LQD") && l.size() > 65 && l[65] == '2') ||
                    (file.code == QByteArray("ALQ") && l.size() > 73 && l[73] == '2') ||
                    (file.code == QByteArray("OPS") && l.startsWith("10") && l[60] == '3') ||
                    (file.code == QByteArray("AOP") && l.size() > 71 && l[71] == '3'))
                    seen << QLatin1String(file.code) + QStringLiteral("-3211");
                // Records of the files without empty fields keep their width.
                if (file.code != QByteArray("OPS") || l.startsWith("10")) {
                    // Each line keeps its CR from the CR LF, hence width + 1.
                    EXPECT_EQ(l.size(), file.width + 1) << name.toStdString() << " line " << i + 1;
                }
            }
            // Only the existence of the log file counts, and the set keeps growing across months,
            // so one month with a log is enough for a file.
            if (QFile::exists(f.inst.outputFolder() + QStringLiteral("log_erro_BC_") +
                              QLatin1String(file.code) + QStringLiteral("MMAA.dat")))
                logs << QLatin1String(file.code);
        }
    }
    // RSP has no "-3211" key because no kind column is checked for it.
    for (const char* k :
         {"LQD10", "LQD99", "LQD-3211", "ALQ10", "ALQ99", "ALQ-3211", "OPS10", "OPS11", "OPS99",
          "OPS-3211", "AOP10", "AOP99", "AOP-3211", "RSP10", "RSP99"})
        EXPECT_TRUE(seen.contains(QLatin1String(k))) << k;
    for (const File& file : kFiles)
        EXPECT_TRUE(logs.contains(QLatin1String(file.code))) << file.code;
}

}  // namespace
