/*
 * Tests BC_ALQMMAA, which writes the ALQ file of a month (ALQ0309.TXT for month 3 of 2009) as
 * 106-character records: "10" records for cancelled liquidations, then a "99" trailer. The fixture
 * seeds two entities, a creditor, two cards, two commitments each with a cancelling entry that
 * points back through pkempa, and one liquidation on each commitment. Each test adds negative
 * liquidations and compares the written file and its log. The character at index 73 tells kind
 * "1", for the current-year commitment, from kind "2", for the earlier-year one. Separate tests
 * vary the decimal separator, the entity's period type, and null or unlinked data.
 */
#include "balance/BC_ALQMMAA.h"

#include "SettlementSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// Kind-1 records carry these 21 zeros at the place where kind-2 records carry kOrigin.
const QString kZeros21(21, u'0');
// The 21 characters from index 27 of a kind-2 record: "10" (2 characters) plus kCodes2 (25
// characters) come before them.
const QString kOrigin = QStringLiteral("020104000002002339030");
const QString kCodes2 = QStringLiteral("0005020104122100244905103");

class AlqTest : public SettlementTest {
protected:
    void SetUp() override {
        entity("1", "1", "1");
        entity("3", "2", "3");
        creditor("1", QStringLiteral("JOSÉ DA SILVA"), "1", "123.456.789-01");
        card({});
        card({.ficha = 20,
              .programa = "0005",
              .projativ = "1002",
              .catec = "4.4.90.51.03",
              .extra = "S",
              .balco = "3211001"});
        // A budgetary commitment and the entry that cancels part of it.
        commitment({.pkemp = 1, .nempg = "45"});
        commitment({.pkemp = 2, .pkempa = "1", .nempg = "45", .vadem = "-250.00"});
        // An earlier-year commitment on the 3211 card and its cancelling entry.
        commitment({.pkemp = 3,
                    .ficha = 20,
                    .nempg = "12345",
                    .codlo = "0201",
                    .cfpro = "04.122.0002.2002",
                    .catec = "3.3.90.30.01"});
        commitment({.pkemp = 4,
                    .pkempa = "3",
                    .ficha = 20,
                    .nempg = "12345",
                    .vadem = "-150.00",
                    .codlo = "0201",
                    .cfpro = "04.122.0002.2002",
                    .catec = "3.3.90.30.01"});
        liquidation(1, 10, "45", "2009-02-10", "1000.00");
        liquidation(3, 20, "12345", "2008-11-10", "500.00");
    }
    // The kind-2 cancellation dates (positions 63 to 70) of a file.
    QStringList kind2Dates(const QString& name) {
        QStringList d;
        // A record "10" whose kind character at index 73 is "2"; its cancellation date is 8
        // characters from index 62.
        for (const QString& l : lines(name))
            if (l.startsWith(u"10") && l.mid(73, 1) == u"2")
                d << l.mid(62, 8);
        return d;
    }
};

class AlqSeparatorTest : public AlqTest, public ::testing::WithParamInterface<char> {};

TEST_P(AlqSeparatorTest, WholeFileOfBothKinds) {
    const QChar sep = QLatin1Char(GetParam());
    liquidation(2, 10, "45", "2009-03-15", "-200.00");
    liquidation(2, 10, "45", "2009-03-15", "-50.00");      // same day: summed
    liquidation(2, 10, "45", "2009-02-15", "-10.00");      // kind 1 of another month
    liquidation(4, 20, "12345", "2009-01-20", "-150.00");  // kind 2 of an earlier month
    liquidation(4, 20, "12345", "2009-04-01", "-1.00");    // kind 2 after the period

    // The separator is process-wide and decides the character inside each money13 field below.
    NumberFormat::setDecimalSeparator(sep);
    // Entity "1" and month 3 give ALQ0309.TXT.
    BC_ALQMMAA(f.context("1", 3));

    // Amounts are in cents. The first record's cancellation, -25000, is the two same-day entries
    // summed: -200.00 + -50.00. The February -10.00 is not in the March file. The kind-2 record
    // carries only the January -150.00; the April -1.00 falls after the period.
    const QStringList records = {
        QStringLiteral("10") + kCodes + kZeros21 + "000045" + "10022009" + "15032009" + "045" +
            "1" + money13(100000, sep) + money13(-25000, sep) + seq(1),
        QStringLiteral("10") + kCodes2 + kOrigin + "012345" + "10112008" + "20012009" + "123" +
            "2" + money13(50000, sep) + money13(-15000, sep) + seq(2),
        QStringLiteral("99") + blanks(98) + seq(3)};
    // 2 + 25 + 21 + 6 + 8 + 8 + 3 + 1 + 13 + 13 + 6 characters of sequence = 106.
    for (const QString& r : records)
        EXPECT_EQ(r.size(), 106);
    EXPECT_EQ(f.inst.readOutput("ALQ0309.TXT"), fileOf(records));
    EXPECT_EQ(layoutProblems(f.inst.readOutput("ALQ0309.TXT"), "ALQ0309.TXT"), QStringList());
    EXPECT_EQ(readLog(f, "BC_ALQMMAA"), QByteArray());
    // The observer is told the line count of the file: two records and the trailer.
    EXPECT_EQ(f.observer.lines.at(0).lines, u"3");
    EXPECT_EQ(f.observer.progress.last(), u"p1 3/3");
}

INSTANTIATE_TEST_SUITE_P(Separators, AlqSeparatorTest, ::testing::Values(',', '.'));

TEST_F(AlqTest, TheExampleCancellationIsSignedFirst) {
    liquidation(2, 10, "45", "2009-03-15", "-150.00");
    NumberFormat::setDecimalSeparator(u',');
    BC_ALQMMAA(f.context("1", 3));
    // Index 87 is the cancelled amount, 13 characters with the sign in front of the zero padding.
    EXPECT_EQ(lines("ALQ0309.TXT").at(0).mid(87, 13), QStringLiteral("-000000150,00"));
}

struct PeriodCase {
    const char* name;
    const char* tipo;
    int month;
    QStringList kind1;  // months of kind 1 reported
    QStringList kind2;  // kind-2 dates reported
};

// Lets gtest print a case by its name.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.name;
}

class AlqPeriodTest : public AlqTest, public ::testing::WithParamInterface<PeriodCase> {};

// Kind 1 takes the month or four-month period of the year; kind 2 every cancellation up to the
// end of the period, of any year.
TEST_P(AlqPeriodTest, KindOneByPeriodKindTwoCumulative) {
    const PeriodCase& p = GetParam();
    // TIPO "1" is used for the monthly cases and "2" for the four-month ones below.
    f.inst.exec("UPDATE TABEMPRESA SET TIPO = ? WHERE EMPRESA = 1", {p.tipo});
    // The dates straddle the period edges: the previous year, end of March and start of April, end
    // of August and start of September, and the end of the year.
    for (const char* d : {"2008-06-01", "2009-01-15", "2009-03-31", "2009-04-01", "2009-08-31",
                          "2009-09-01", "2009-12-31"}) {
        // Each date gets a kind-2 cancellation (commitment 4, card 20) and a kind-1 one
        // (commitment 2, card 10).
        liquidation(4, 20, "12345", QString::fromLatin1(d), "-1.00");
        liquidation(2, 10, "45", QString::fromLatin1(d), "-1.00");
    }
    BC_ALQMMAA(f.context("1", p.month));
    // The month is zero-padded to two digits: month 6 gives ALQ0609.TXT.
    const QString name =
        QStringLiteral("ALQ%1").arg(p.month, 2, 10, QChar(u'0')) + QStringLiteral("09.TXT");
    QStringList kind1;
    for (const QString& l : lines(name))
        if (l.startsWith(u"10") && l.mid(73, 1) == u"1")
            kind1 << l.mid(62, 8);
    EXPECT_EQ(kind1, p.kind1);
    EXPECT_EQ(kind2Dates(name), p.kind2);
}

// fourMonthJune covers May to August, so kind 1 keeps only 31082009, not 01042009, while kind 2
// runs from 2008 through 31082009. fourMonthOctober covers September to December. monthlyMarch
// keeps only March for kind 1 and everything up to 31032009 for kind 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlqPeriodTest,
    ::testing::Values(
        PeriodCase{"monthlyMarch", "1", 3, {"31032009"}, {"01062008", "15012009", "31032009"}},
        PeriodCase{
            "monthlyDecember",
            "1",
            12,
            {"31122009"},
            {"01062008", "15012009", "31032009", "01042009", "31082009", "01092009", "31122009"}},
        PeriodCase{"fourMonthJune",
                   "2",
                   6,
                   {"31082009"},
                   {"01062008", "15012009", "31032009", "01042009", "31082009"}},
        PeriodCase{
            "fourMonthOctober",
            "2",
            10,
            {"01092009", "31122009"},
            {"01062008", "15012009", "31032009", "01042009", "31082009", "01092009", "31122009"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancellation booked on an entry that cancels nothing has no PKEMPA: its reference is a row
// not found, not an SQL error.
TEST_F(AlqTest, EntryWithoutReferenceIsLoggedAndZeroed) {
    // Commitment 1 has no pkempa, so its record carries zeros for the commitment date and the
    // original value and "000" for the short number, and the log names VIEWLIQ NEMPG and DATAE.
    liquidation(1, 10, "45", "2009-03-15", "-40.00");
    NumberFormat::setDecimalSeparator(u'.');
    BC_ALQMMAA(f.context("1", 3));
    EXPECT_EQ(f.inst.readOutput("ALQ0309.TXT"),
              fileOf({QStringLiteral("10") + kCodes + kZeros21 + "000045" + "00000000" +
                          "15032009" + "000" + "1" + "0000000000.00" + "-000000040.00" + seq(1),
                      QStringLiteral("99") + blanks(98) + seq(2)}));
    EXPECT_EQ(readLog(f, "BC_ALQMMAA"),
              logBytes({{"10", 1, 1, "VIEWLIQ", "NEMPG"}, {"10", 1, 1, "VIEWLIQ", "DATAE"}}));
}

// A null economic code gives the element its zeros, as in the LQD file: no "CATEC" line, only
// the sub-element's.
TEST_F(AlqTest, NullEconomicCodeKeepsTheElementWidth) {
    // Card 30 has a null economic code.
    card({.ficha = 30, .catec = QString()});
    commitment({.pkemp = 5, .ficha = 30, .nempg = "50"});
    commitment({.pkemp = 6, .pkempa = "5", .ficha = 30, .nempg = "50", .vadem = "-1.00"});
    liquidation(5, 30, "50", "2009-03-01", "7.00");
    liquidation(6, 30, "50", "2009-03-15", "-7.00");
    NumberFormat::setDecimalSeparator(u',');
    BC_ALQMMAA(f.context("1", 3));
    // The 8-character element stays in place as zeros after the first 17 code characters, and only
    // the sub-element is logged.
    EXPECT_EQ(lines("ALQ0309.TXT").at(0), QStringLiteral("10") + kCodes.left(17) + "00000000" +
                                              kZeros21 + "000050" + "01032009" + "15032009" +
                                              "050" + "1" + "0000000007,00" + "-000000007,00" +
                                              seq(1));
    EXPECT_EQ(readLog(f, "BC_ALQMMAA"), logBytes({{"10", 1, 4, "DESDIS", "DESDOBRO"}}));
}

TEST_F(AlqTest, KindTwoWithoutEarlierEconomicCodeIsLogged) {
    // Without an earlier economic code, the last six of kOrigin's 21 characters are expected as
    // zeros, with one DESPES CATEC_ANT log line.
    f.inst.exec("UPDATE DESPES SET CATEC_ANT = NULL WHERE PKEMP = 4");
    liquidation(4, 20, "12345", "2009-01-20", "-150.00");
    BC_ALQMMAA(f.context("1", 3));
    const QStringList l = lines("ALQ0309.TXT");
    // Only the kind-2 record and the trailer: commitment 1 has no cancelling liquidation in this
    // test.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].mid(27, 21), QStringLiteral("020104000002002000000"));
    EXPECT_EQ(readLog(f, "BC_ALQMMAA"), logBytes({{"10", 1, 1, "DESPES", "CATEC_ANT"}}));
}

}  // namespace
