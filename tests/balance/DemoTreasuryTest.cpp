/*
 * Fills a demo database and runs four treasury generators in turn on one context for entity "2" in
 * March. It then checks that each file has widths of record plus CR, "10" data records and a final
 * "99" record, some particular column contents in CTB and EXT, and a field named in each error
 * log. A second test fills three separate installations to show that two fills at the same scale
 * give identical counts and sums, and that scale 3 gives more than twice the notes and contracts
 * of scale 1.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "balance/BC_CONMMAA.h"
#include "balance/BC_CTBMMAA.h"
#include "balance/BC_EXTMMAA.h"
#include "balance/BC_NTFMMAA.h"
#include "schema/DemoData.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// The fourth argument stays the same on every call, so two fills at the same scale should produce
// the same data.
void fillDemo(TestInstallation& inst, int scale) {
    Transaction t = inst.db().begin(TransactionMode::ReadWrite);
    DemoData::fill(t, 2009, scale, 2009);
    t.commit();
}

// Reads the first column of the first row as an integer, so the query must return at least one
// row.
qint64 count(TestInstallation& inst, const char* sql) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    return t.first(QString::fromLatin1(sql))->at(0).toInteger();
}

// Drops the empty element after the final newline; each record keeps its trailing CR.
QList<QByteArray> lines(const RunFixture& f, const char* name) {
    QList<QByteArray> l = f.inst.readOutput(QString::fromLatin1(name)).split('\n');
    l.removeLast();
    return l;
}

// The prefecture's March: every record type of the four files, and the problems the demo
// carries in their logs.
TEST(DemoTreasury, PrefectureMarchShowsEveryRecordAndItsProblems) {
    RunFixture f;
    fillDemo(f.inst, 1);
    // All four generators share this one context and run in this order.
    RunContext& c = f.context("2", 3);
    BC_CTBMMAA(c);
    BC_NTFMMAA(c);
    BC_CONMMAA(c);
    BC_EXTMMAA(c);
    for (const auto& [name, width] :
         {std::pair{"CTB0309.TXT", 107}, std::pair{"NTF0309.TXT", 210},
          std::pair{"CON0309.TXT", 352}, std::pair{"EXT0309.TXT", 86}}) {
        const QList<QByteArray> l = lines(f, name);
        // Asks for at least one data record plus the trailer; fewer lines would make the loop
        // below meaningless.
        ASSERT_GE(l.size(), 2) << name;
        for (qsizetype i = 0; i < l.size(); ++i) {
            EXPECT_EQ(l[i].size(), width + 1) << name << " line " << i + 1;
            EXPECT_TRUE(l[i].startsWith(i + 1 < l.size() ? "10" : "99")) << name;
        }
    }
    // The cash account, the next month's movement and both extra-budgetary categories.
    const QList<QByteArray> ctb = lines(f, "CTB0309.TXT");
    // At least one CTB record must carry all nines in its 21 columns starting at column 4.
    EXPECT_TRUE(std::any_of(ctb.begin(), ctb.end(), [](const QByteArray& l) {
        return l.mid(4, 21) == "999999999999999999999";
    }));
    const QList<QByteArray> ext = lines(f, "EXT0309.TXT");
    // The first EXT record starts with "100", and some record starts with "101".
    EXPECT_TRUE(ext.first().startsWith("100"));
    EXPECT_TRUE(std::any_of(ext.begin(), ext.end(),
                            [](const QByteArray& l) { return l.startsWith("101"); }));
    // ext.last() is the "99" trailer; any nonzero digit in its columns 41 to 79 shows the amount
    // there is not all zeros or blanks.
    const QByteArray nextMonth = ext.last().mid(41, 39);
    EXPECT_TRUE(std::any_of(nextMonth.begin(), nextMonth.end(), [](char ch) {
        return ch >= '1' && ch <= '9';
    })) << nextMonth.constData();

    auto log = [&](const char* name) {
        return f.inst.readOutput(QStringLiteral("log_erro_") + QLatin1String(name) +
                                 QStringLiteral(".dat"));
    };
    // Each generator must log its own field: RECUR, UF, DTPUBL and TITCO, in that order of calls.
    EXPECT_TRUE(log("BC_CTBMMAA").contains("Campo:RECUR)"));
    EXPECT_TRUE(log("BC_NTFMMAA").contains("Campo:UF)"));
    EXPECT_TRUE(log("BC_CONMMAA").contains("Campo:DTPUBL)"));
    EXPECT_TRUE(log("BC_EXTMMAA").contains("Campo:TITCO)"));
}

TEST(DemoTreasury, GrowsWithTheScaleAndRepeatsFromTheSeed) {
    // Three independent installations, so neither fill can see the others' data.
    TestInstallation a, b, small;
    fillDemo(a, 3);
    fillDemo(b, 3);
    fillDemo(small, 1);
    for (const char* sql :
         {"SELECT COUNT(*) FROM DESCON", "SELECT COUNT(*) FROM ORDCAI", "SELECT COUNT(*) FROM NOTA",
          "SELECT COUNT(*) FROM CONTRATOS", "SELECT COUNT(*) FROM RECEIT WHERE PKEMP IS NOT NULL",
          "SELECT CAST(SUM(SALDO) AS VARCHAR(30)) FROM DESCON"}) {
        Transaction ta = a.db().begin(TransactionMode::ReadOnly);
        Transaction tb = b.db().begin(TransactionMode::ReadOnly);
        // Compared as field text, so the SUM of SALDO, cast to VARCHAR, must match digit for
        // digit.
        EXPECT_EQ(ta.first(QString::fromLatin1(sql))->at(0).fieldText(),
                  tb.first(QString::fromLatin1(sql))->at(0).fieldText())
            << sql;
    }
    // Strictly more than double: the scale-3 fill must give more than twice the notes of scale 1.
    EXPECT_GT(count(a, "SELECT COUNT(*) FROM NOTA"), 2 * count(small, "SELECT COUNT(*) FROM NOTA"));
    EXPECT_GT(count(a, "SELECT COUNT(*) FROM CONTRATOS"),
              2 * count(small, "SELECT COUNT(*) FROM CONTRATOS"));
}

}  // namespace
