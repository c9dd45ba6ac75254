/*
 * Tests BC_RSPMMAA, which lists commitments of flagged cards of one ledger with their origin
 * codes, amounts and own cancellation. SetUp gives two entities, one creditor and card 20.
 * earlier() adds commitments of one fixed appropriation of origin, and record() builds the
 * 181-column line such a commitment should become. The tests run the generator for entity code 7
 * and compare the whole file, single columns, the log and the observer's counts.
 */
#include "balance/BC_RSPMMAA.h"

#include "SettlementSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// The appropriation of origin 0201 / 04.122.0002.2002 / 3.3.90.30.01 in both earlier formats.
const QString kOrigin2001 = QStringLiteral("020104000002002339030");
const QString kOrigin2002 = QStringLiteral("00020104122200233903001");

class RspTest : public SettlementTest {
protected:
    void SetUp() override {
        entity("1", "1", "7");
        entity("2", "2", "3");
        creditor("1", QStringLiteral("JOSÉ DA SILVA"), "1", "123.456.789-01");
        // Card 20 carries every listed commitment. Cards 10 and 30 differ from it in flag or
        // ledger, and card 40 in entity, and their commitments stay out of the file.
        card({.ficha = 20, .extra = "S", .balco = "3211001"});
    }
    // Uses the fixed origin columns that kOrigin2001 and kOrigin2002 spell. A non-null pkempa
    // makes the row a cancellation of that commitment, which gets no record of its own.
    void earlier(int pkemp, const QString& pkempa, int ficha, const QString& nempg,
                 const QString& datae, const QString& vadem, const QString& vapag) {
        commitment({.pkemp = pkemp,
                    .pkempa = pkempa,
                    .ficha = ficha,
                    .nempg = nempg,
                    .datae = datae,
                    .vadem = vadem,
                    .vapag = vapag,
                    .codlo = "0201",
                    .cfpro = "04.122.0002.2002",
                    .catec = "3.3.90.30.01"});
    }
    // Columns: 0–1 "10", 2–3 "07", 4–47 both origin codes, 48–53 number, 54–61 date, 62–111 name,
    // 112–119 cancellation date, 120–122 short number, 123–174 original twice, paid and cancelled,
    // then the sequence, which the size check makes six wide.
    QString record(const QString& origins, const char* nempg, const char* datae,
                   const char* cancelDate, const char* number, const QString& original,
                   const QString& paid, const QString& cancelled, int s) {
        return QStringLiteral("10") + "07" + origins + QLatin1String(nempg) + QLatin1String(datae) +
               fit(QStringLiteral("JOSÉ DA SILVA"), 50) + QLatin1String(cancelDate) +
               QLatin1String(number) + original + original + paid + cancelled + seq(s);
    }
};

class RspSeparatorTest : public RspTest, public ::testing::WithParamInterface<char> {};

TEST_P(RspSeparatorTest, WholeFileWithAndWithoutOwnCancellation) {
    const QChar sep = QLatin1Char(GetParam());
    // Commitment 1, with its cancellation in row 2, becomes the first record: 500000 original,
    // 120000 paid and -30000 cancelled cents.
    earlier(1, QString(), 20, "45", "2008-05-10", "5000.00", "1200.00");
    earlier(2, "1", 20, "45", "2009-02-10", "-300.00", "0.00");
    // Another commitment of the same appropriation of origin, never cancelled.
    earlier(3, QString(), 20, "1234567", "2008-06-01", "250.00", "0.00");
    // Budgetary commitments and flagged cards of other ledgers are not listed.
    card({.ficha = 10});
    commitment({.pkemp = 4, .ficha = 10, .nempg = "9"});
    card({.ficha = 30, .extra = "S", .balco = "2.1.8"});
    commitment({.pkemp = 5, .ficha = 30, .nempg = "8"});

    // Set before the run so the file and the expected money13 strings use the same separator;
    // TearDown resets it.
    NumberFormat::setDecimalSeparator(sep);
    BC_RSPMMAA(f.context("7", 3));

    // Commitment 3 shows zeros for cancellation date and amount. Its seven-digit number appears as
    // "123456" in the number columns and "456" in the short ones.
    const QStringList records = {
        record(kOrigin2001 + kOrigin2002, "000045", "10052008", "10022009", "045",
               money13(500000, sep), money13(120000, sep), money13(-30000, sep), 1),
        record(kOrigin2001 + kOrigin2002, "123456", "01062008", "00000000", "456",
               money13(25000, sep), money13(0, sep), money13(0, sep), 2),
        QStringLiteral("99") + blanks(173) + seq(3)};
    // Every line, the trailer included, must be 181 columns.
    for (const QString& r : records)
        EXPECT_EQ(r.size(), 181);
    EXPECT_EQ(f.inst.readOutput("RSP0309.TXT"), fileOf(records));
    EXPECT_EQ(layoutProblems(f.inst.readOutput("RSP0309.TXT"), "RSP0309.TXT"), QStringList());
    // The seven-digit number is cut to its six columns, and the cut is logged.
    EXPECT_EQ(readLog(f, "BC_RSPMMAA"),
              logBytes({{"10", 2, 1, "DESPES", "DATAE"}, {"10", 2, 4, "DESPES", "NEMPG"}}));
    // The observer counts three lines for the file and ends its progress at three of three.
    EXPECT_EQ(f.observer.lines.at(0).lines, u"3");
    EXPECT_EQ(f.observer.progress.last(), u"p1 3/3");
}

INSTANTIATE_TEST_SUITE_P(Separators, RspSeparatorTest, ::testing::Values(',', '.'));

TEST_F(RspTest, EveryMonthListsTheSameCommitments) {
    earlier(1, QString(), 20, "45", "2008-05-10", "5000.00", "1200.00");
    earlier(2, "1", 20, "45", "2009-11-10", "-300.00", "0.00");
    f.inst.exec("UPDATE TABEMPRESA SET TIPO = 2 WHERE EMPRESA = 1");
    BC_RSPMMAA(f.context("7", 1));
    const QByteArray january = f.inst.readOutput("RSP0109.TXT");
    BC_RSPMMAA(f.context("7", 12));
    EXPECT_EQ(f.inst.readOutput("RSP1209.TXT"), january);
    // January already shows the November cancellation date, so the chosen month does not limit the
    // cancellations read.
    EXPECT_EQ(january.mid(112, 8), QByteArray("10112009"));
}

// Another entity's cancellation of the same organ, origin and number, and a cancellation of
// another commitment of the same origin, are not this commitment's.
TEST_F(RspTest, OnlyTheCommitmentsOwnCancellationCounts) {
    earlier(1, QString(), 20, "45", "2008-05-10", "5000.00", "1200.00");
    earlier(2, QString(), 20, "46", "2008-05-11", "100.00", "0.00");
    earlier(3, "2", 20, "46", "2009-02-10", "-100.00", "0.00");
    card({.ficha = 40, .empresa = "2", .extra = "S", .balco = "3211001"});
    earlier(4, QString(), 40, "45", "2008-05-10", "10.00", "0.00");
    earlier(5, "4", 40, "45", "2009-02-11", "-10.00", "0.00");
    NumberFormat::setDecimalSeparator(u',');
    BC_RSPMMAA(f.context("7", 3));
    const QStringList l = lines("RSP0309.TXT");
    ASSERT_EQ(l.size(), 3);
    // The uncancelled 45 keeps zero date and amount, although entity 2's row 5 cancels a 45 of the
    // same origin.
    EXPECT_EQ(l[0].mid(112, 11), QStringLiteral("00000000045"));
    EXPECT_EQ(l[0].mid(162, 13), QStringLiteral("0000000000,00"));
    EXPECT_EQ(l[1].mid(112, 11), QStringLiteral("10022009046"));
    EXPECT_EQ(l[1].mid(162, 13), QStringLiteral("-000000100,00"));
    // Only the record without a cancellation logs DATAE, as in the other tests where that date is
    // zero.
    EXPECT_EQ(readLog(f, "BC_RSPMMAA"), logBytes({{"10", 1, 1, "DESPES", "DATAE"}}));
}

// Every piece of the codes of origin has its own zeros, so missing columns keep both widths.
TEST_F(RspTest, MissingEarlierFormatColumnsKeepTheWidths) {
    commitment({.pkemp = 1, .ficha = 20, .nempg = "45", .datae = "2008-05-10"});
    BC_RSPMMAA(f.context("7", 3));
    const QStringList l = lines("RSP0309.TXT");
    ASSERT_EQ(l.size(), 2);
    // With codlo, cfpro and catec null, all 44 origin columns are zeros.
    EXPECT_EQ(l[0].mid(4, 44), QString(44, u'0'));
    EXPECT_EQ(l[0].size(), 181);
}

TEST_F(RspTest, EmptyNameAndNumberAreLogged) {
    creditor("2", QStringLiteral("   "), "1", "1");
    commitment({.pkemp = 1,
                .ficha = 20,
                .nempg = QString(),
                .datae = "2008-05-10",
                .codif = "2",
                .codlo = "0201",
                .cfpro = "04.122.0002.2002",
                .catec = "3.3.90.30.01"});
    BC_RSPMMAA(f.context("7", 3));
    const QStringList l = lines("RSP0309.TXT");
    ASSERT_EQ(l.size(), 2);
    // A null number zero-fills both number fields, and a blank name stays 50 blanks. Each of the
    // three is logged for record 1.
    EXPECT_EQ(l[0].mid(48, 6), QStringLiteral("000000"));
    EXPECT_EQ(l[0].mid(62, 50), blanks(50));
    EXPECT_EQ(l[0].mid(120, 3), QStringLiteral("000"));
    EXPECT_EQ(readLog(f, "BC_RSPMMAA"), logBytes({{"10", 1, 1, "DESPES", "NEMPG"},
                                                  {"10", 1, 1, "DESFOR", "NOME"},
                                                  {"10", 1, 1, "DESPES", "DATAE"}}));
}

}  // namespace
