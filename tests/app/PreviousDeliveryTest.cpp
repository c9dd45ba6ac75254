/*
 * Tests how continuity with the previous delivery is worked out. It covers which months make up
 * the period before, depending on whether the entity is monthly or four-monthly, and where a
 * previous delivery is found: among batch subfolders, as an archive in the output folder, or in
 * the folder itself. It also covers which files a delivery holds, and how Continuity::check
 * compares DSP accumulated totals and AOC previous balances with the previous delivery, or says in
 * one finding why it could not. DeliveryFiles built in memory with fromFiles let the comparison
 * tests run without touching disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/Continuity.h"
#include "app/DeliveryFiles.h"
#include "app/FileRecords.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

class PreviousDelivery : public ::testing::Test {
protected:
    // Writes a file under the temporary folder, creating its parents, and returns the full path.
    // The default content "99" is enough where only the name matters.
    QString touch(const QString& relative, const QByteArray& bytes = "99") {
        const QString path = dir_.path() + u'/' + relative;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Creates the folder and returns its cleaned path, the form findPrevious is expected to
    // return. Calling it again on an existing folder gives the expected value.
    QString sub(const QString& relative) {
        const QString path = dir_.path() + u'/' + relative;
        EXPECT_TRUE(QDir().mkpath(path));
        return QDir::cleanPath(path);
    }
    QTemporaryDir dir_;
};

TEST(PreviousMonths, ThePeriodBeforeOfEachKindOfEntity) {
    struct Case {
        int month;
        bool fourMonthly;
        std::vector<int> previous;
    };
    // Monthly entities look back one month, and January has none. Four-monthly ones look back over
    // the whole previous period, latest month first: months 1 to 4 have none, 5 to 8 get 4, 3, 2,
    // 1, and 9 to 12 get 8, 7, 6, 5.
    const Case cases[] = {
        {1, false, {}},          {2, false, {1}},         {12, false, {11}},
        {1, true, {}},           {4, true, {}},           {5, true, {4, 3, 2, 1}},
        {8, true, {4, 3, 2, 1}}, {9, true, {8, 7, 6, 5}}, {12, true, {8, 7, 6, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Continuity::previousMonths({c.month, 2009, c.fourMonthly}), c.previous)
            << c.month << (c.fourMonthly ? " quadrimestral" : " mensal");
}

TEST(PreviousMonths, ARunsPeriodFollowsItsEntity) {
    // Tipo "2" must make the entity four-monthly and "1" monthly. Month 6 comes from the context,
    // and the year is the fixture's 2009.
    for (const char* tipo : {"1", "2"}) {
        RunFixture f;
        f.tables.entity({.empresa = "1", .nome = "FUNDO", .tipo = tipo, .codaudesp = "4"});
        const Continuity::Period p = Continuity::periodOf(f.context(QStringLiteral("4"), 6));
        EXPECT_EQ(p.month, 6);
        EXPECT_EQ(p.year, 2009);
        EXPECT_EQ(p.fourMonthly, QLatin1String(tipo) == QLatin1String("2"));
    }
}

// Where a previous delivery stands beside the current one, the latest month of the period before
// first.
TEST_F(PreviousDelivery, IsFoundBesideTheCurrentOne) {
    // A batch run's subfolders.
    sub("lote/2_02");
    const QString march = sub("lote/2_03");
    sub("lote/4_03");
    sub("lote/4_04");
    const QString august = sub("lote/4_08");
    sub("lote/4_07");  // the same four-month period: not the one before
    // March looks for February and finds 2_02. August, being four-monthly, looks back from April
    // to January and takes the latest one present, 4_04 over 4_03, while 4_07 lies in August's own
    // period. May finds no April folder.
    EXPECT_EQ(Continuity::findPrevious(march, {3, 2009, false}), sub("lote/2_02"));
    EXPECT_EQ(Continuity::findPrevious(august, {8, 2009, true}), sub("lote/4_04"));
    EXPECT_EQ(Continuity::findPrevious(sub("lote/2_05"), {5, 2009, false}), QString());

    // The previous archive in the output folder, its name in any case.
    const QString out = sub("saida");
    touch("saida/PREST0309.ZIP");
    touch("saida/prest0209.zip");
    touch("saida/PREST0208.ZIP");  // another year
    // Archive names are matched without regard to case, so March finds prest0209.zip and April
    // finds PREST0309.ZIP. PREST0208.ZIP is not taken for February, and May finds nothing for
    // April.
    EXPECT_EQ(Continuity::findPrevious(out, {3, 2009, false}),
              out + QStringLiteral("/prest0209.zip"));
    EXPECT_EQ(Continuity::findPrevious(out, {4, 2009, false}),
              out + QStringLiteral("/PREST0309.ZIP"));
    EXPECT_EQ(Continuity::findPrevious(out, {5, 2009, false}), QString());

    // Every month kept in one folder: the folder itself holds the previous month's files.
    const QString kept = sub("todos");
    touch("todos/DSP0609.TXT");
    touch("todos/EMP0709.TXT");  // not a file continuity reads
    // Only DSP0609.TXT counts here. July finds June in the folder itself, August finds nothing
    // because EMP0709.TXT is ignored, and four-monthly September looks over May to August and
    // finds June.
    EXPECT_EQ(Continuity::findPrevious(kept, {7, 2009, false}), kept);
    EXPECT_EQ(Continuity::findPrevious(kept, {8, 2009, false}), QString());
    EXPECT_EQ(Continuity::findPrevious(kept, {9, 2009, true}), kept);
}

// What cannot be compared says so in one finding; the first period has nothing to compare.
TEST_F(PreviousDelivery, WhatCannotBeComparedSaysSo) {
    // The two ORGAO.TXT contents differ, and a previous delivery with the other one must be
    // reported as another entity's.
    const QByteArray orgao02 = "1002", orgao04 = "1004";
    const QString current = sub("atual");
    touch("atual/DSP0309.TXT");
    touch("atual/ORGAO.TXT", orgao02);
    touch("outra/DSP0209.TXT");
    touch("outra/ORGAO.TXT", orgao04);
    touch("antiga/DSP0109.TXT");
    touch("quebrado.zip", "not an archive");
    struct Case {
        const char* name;
        QString previous;
        Continuity::Period period;
        const char* reason;  // null: nothing to say
    };
    // Every case ends unchecked with no breaks. Each case with a reason yields a single
    // non-blocking finding under the continuity rule whose message contains that reason. The first
    // four-month period yields no finding but still fills reason.
    const Case cases[] = {
        {"no previous delivery at hand", QString(), {3, 2009, false}, "não foi encontrada"},
        {"another entity's",
         dir_.path() + QStringLiteral("/outra"),
         {3, 2009, false},
         "de outra entidade"},
        {"another period's",
         dir_.path() + QStringLiteral("/antiga"),
         {3, 2009, false},
         "não traz REC, DSP nem AOC do período anterior"},
        {"an archive that cannot be read",
         dir_.path() + QStringLiteral("/quebrado.zip"),
         {3, 2009, false},
         "quebrado.zip"},
        {"a folder that is not there",
         dir_.path() + QStringLiteral("/nada"),
         {3, 2009, false},
         "nada"},
        {"the first period of the year", QString(), {4, 2009, true}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Continuity::Result r = Continuity::check(current, c.previous, c.period);
        EXPECT_FALSE(r.checked);
        EXPECT_TRUE(r.breaks.empty());
        if (!c.reason) {
            EXPECT_TRUE(r.findings.empty());
            EXPECT_FALSE(r.reason.isEmpty());
            continue;
        }
        ASSERT_EQ(r.findings.size(), 1u);
        const Finding& f = r.findings.front();
        EXPECT_EQ(f.rule, QLatin1String(Continuity::kRule));
        EXPECT_FALSE(f.blocking());
        EXPECT_TRUE(f.message.startsWith(QStringLiteral("continuidade não verificada: ")));
        EXPECT_TRUE(f.message.contains(QString::fromUtf8(c.reason))) << f.message.toStdString();
    }
}

// The files of a delivery are its court files only, from its folder or its archive alike.
TEST_F(PreviousDelivery, ADeliveryHoldsItsCourtFilesOnly) {
    touch("entrega/DSP0309.TXT", "dsp");
    touch("entrega/rec0309.txt", "rec");
    touch("entrega/log_erro_BC_DSPMMAA.dat", "log");
    touch("entrega/RESUMO0309.html", "report");
    touch("entrega/senhas.txt", "secret");
    touch("entrega/sub/EMP0309.TXT", "another");
    // Only court files directly in the folder are taken, so the log, the HTML report, senhas.txt
    // and the file in sub are left out. Names keep their own case, while lookup ignores it:
    // REC0309.TXT finds rec0309.txt.
    const DeliveryFiles d = DeliveryFiles::read(dir_.path() + QStringLiteral("/entrega"));
    EXPECT_EQ(d.names(), QStringList({"DSP0309.TXT", "rec0309.txt"}));
    EXPECT_EQ(d.bytes(QStringLiteral("REC0309.TXT")), QByteArray("rec"));
    EXPECT_EQ(d.balanceFile(QStringLiteral("REC"), 3, 2009), QStringLiteral("rec0309.txt"));
    // No February DSP is present, so the lookup for month 2 gives an empty name.
    EXPECT_EQ(d.balanceFile(QStringLiteral("DSP"), 2, 2009), QString());
}

// DSP writes nine significant digits: from ten million on, the accumulated total may differ from
// the previous one plus the movements by the rounding of each, and by no more.
TEST(DspContinuity, AmountsOfTenMillionOrMoreCarryOnWithinTheirRounding) {
    // Builds a DSP with one type-11 record. It holds the key digits and element, a fixed amount,
    // supplements, reductions, the accumulated total, commitments, padding and sequence, and is
    // followed by a line starting with 99.
    auto record11 = [](const char* accumulated, const char* supplements, const char* reductions,
                       const char* commitments) {
        const QByteArray r =
            "11"
            "00010201041222001"
            "319011"
            "0010000000,00" +
            QByteArray(supplements) + reductions + accumulated + commitments + "0000000000,00" +
            QByteArray(154, ' ') + "000001\r\n";
        return r + "99" + QByteArray(255, ' ') + "000002\r\n";
    };
    struct Case {
        const char* previousAccumulated;
        const char* supplements;
        const char* reductions;
        const char* commitments;
        const char* accumulated;
        bool breaks;
    };
    // Worked cases: 12345678,90 plus 0,01 stays within rounding at 12345678,90 but breaks at
    // 12345679,90. Then 1000 + 100 − 50 + 30 = 1080 carries on, while 1080,01 breaks by a cent.
    // Last, 1000 with no movement breaks at 999,99.
    const Case cases[] = {
        {"0012345678,90", "0000000000,01", "0000000000,00", "0000000000,00", "0012345678,90",
         false},
        {"0012345678,90", "0000000000,01", "0000000000,00", "0000000000,00", "0012345679,90", true},
        {"0000001000,00", "0000000100,00", "-000000050,00", "0000000030,00", "0000001080,00",
         false},
        {"0000001000,00", "0000000100,00", "-000000050,00", "0000000030,00", "0000001080,01", true},
        {"0000001000,00", "0000000000,00", "0000000000,00", "0000000000,00", "0000000999,99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accumulated);
        const DeliveryFiles previous = DeliveryFiles::fromFiles(
            "fevereiro", {{"DSP0209.TXT", record11(c.previousAccumulated, c.supplements,
                                                   c.reductions, c.commitments)}});
        const DeliveryFiles current = DeliveryFiles::fromFiles(
            "marco", {{"DSP0309.TXT", record11(c.accumulated, "0000000000,00", "0000000000,00",
                                               "0000000000,00")}});
        const Continuity::Result r = Continuity::check(current, previous, {3, 2009, false});
        ASSERT_TRUE(r.checked);
        ASSERT_EQ(r.files.size(), 1u);
        EXPECT_EQ(r.files[0].compared, 1);
        EXPECT_EQ(r.breaks.size(), c.breaks ? 1u : 0u);
        if (c.breaks) {
            EXPECT_EQ(r.breaks[0].key, QStringLiteral("0001 02 01 04 122 2 001 319011"));
            EXPECT_EQ(r.breaks[0].line, 1);
            EXPECT_EQ(r.breaks[0].field, QStringLiteral("VRACUMULADO"));
        }
    }
}

// AOC's previous balance of an action, an element and a source is the previous delivery's current
// balance of the same key, the separator of the regional settings either way.
TEST(AocContinuity, ThePreviousBalanceIsThePreviousCurrentBalance) {
    const QByteArray action = "00010201041222001";
    auto line = [](QByteArray r, int seq) {
        // Every record is padded to 77 characters before its six-digit sequence, whatever its
        // content.
        return r.leftJustified(77, ' ') + QByteArray::number(seq).rightJustified(6, '0') + "\r\n";
    };
    auto aoc = [&](const char* before, const char* now, const char* sourceBefore) {
        QByteArray f = line("10" + action + before + now, 1);
        f += line("11" + action +
                      "319011"
                      "10032009"
                      "001"
                      "01"
                      "0000000100,00" +
                      before + now,
                  2);
        f += line("12" + action +
                      "31901101"
                      "0000000100,00" +
                      QByteArray(sourceBefore) + now,
                  3);
        f += line(
            "90000123"
            "15032009"
            "0000000100,00",
            4);
        return f + "99" + QByteArray(75, ' ') + "000005\r\n";
    };
    // February's current balance is written with a dot, while March's previous balances use a
    // comma. A match between them shows that the separator does not matter.
    const DeliveryFiles february = DeliveryFiles::fromFiles(
        "fevereiro", {{"AOC0209.TXT", aoc("0000001000,00", "0000001500.00", "0000001000,00")}});
    struct Case {
        const char* name;
        const char* previousBalance;
        const char* sourcePreviousBalance;
        std::vector<QString> broken;  // record types
    };
    // Records 10 and 11 carry the action's previous balance and record 12 the source's. A wrong
    // action balance therefore breaks two records and a wrong source balance one, while all three
    // are compared each time.
    const Case cases[] = {
        {"carries on", "0000001500,00", "0000001500,00", {}},
        {"an alteration of February entered since", "0000001400,00", "0000001500,00", {"10", "11"}},
        {"only the source", "0000001500,00", "0000001500,01", {"12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeliveryFiles march = DeliveryFiles::fromFiles(
            "marco",
            {{"AOC0309.TXT", aoc(c.previousBalance, "0000002000,00", c.sourcePreviousBalance)}});
        const Continuity::Result r = Continuity::check(march, february, {3, 2009, false});
        ASSERT_TRUE(r.checked);
        ASSERT_EQ(r.files.size(), 1u);
        EXPECT_EQ(r.files[0].compared, 3);
        std::vector<QString> broken;
        for (const Continuity::Break& b : r.breaks) {
            broken.push_back(b.recordType);
            EXPECT_EQ(b.field, QStringLiteral("SALDOANT"));
            // Whatever breaks, the expected value is February's 1500, shown in the regional
            // format.
            EXPECT_EQ(FileRecords::money(b.expected), QStringLiteral("1.500,00"));
        }
        EXPECT_EQ(broken, c.broken);
    }
}

}  // namespace
