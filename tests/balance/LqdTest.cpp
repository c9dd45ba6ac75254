/*
 * Tests the generator that writes the monthly liquidation file LQD0309.TXT for entity "1" in month
 * 3 of 2009. Each test adds cards, commitments and liquidations through the settlement fixture,
 * runs BC_LQDMMAA once, and compares the file byte for byte or by column slices, then compares the
 * generator's log. A "10" record is laid out as 2 type characters, 25 codes, a 21-character
 * origin, a 6-character commitment, an 8-character date, a 3-character number, a 1-character kind,
 * a 13-character amount and a 6-character sequence: 85 in all. The trailer is "99", 77 blanks and
 * a sequence equal to the line count.
 */
#include "balance/BC_LQDMMAA.h"

#include <QFile>

#include "SettlementSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// The origin field of every kind-1 record, and of a kind-2 record whose earlier-format columns are
// all missing.
const QString kZeros21(21, u'0');
// The earlier-format code of 0201 / 04.122.0002.2002 / 3.3.90.30.01.
const QString kOrigin = QStringLiteral("020104000002002339030");

class LqdTest : public SettlementTest {
protected:
    // Two entities, one creditor, a default card and commitment (ficha 10, number 45) and a
    // flagged card 20 with the 3211 balance code, whose commitment 2 carries a seven-digit number
    // and earlier-format columns, making it kind 2.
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
        commitment({});
        commitment({.pkemp = 2,
                    .ficha = 20,
                    .nempg = "1234567",
                    .codlo = "0201",
                    .cfpro = "04.122.0002.2002",
                    .catec = "3.3.90.30.01"});
    }
    // Concatenates the fields in file order. The total is 85 only when each part has its nominal
    // width, which is why records[2] comes out at 86.
    QString record(const QString& codes, const QString& origin, const QString& empenho,
                   const QString& date, const QString& number, const char* kind,
                   const QString& amount, int s) {
        return QStringLiteral("10") + codes + origin + empenho + date + number +
               QLatin1String(kind) + amount + seq(s);
    }
};

// Runs each case under both a comma and a point as the decimal separator, which money13 uses for
// the expected amounts.
class LqdSeparatorTest : public LqdTest, public ::testing::WithParamInterface<char> {};

TEST_P(LqdSeparatorTest, WholeFileOfBothKinds) {
    const QChar sep = QLatin1Char(GetParam());
    // Of these, only the 5 and 20 March liquidations of commitment 1 and the one of commitment 2
    // appear. The February, 2008 and negative ones are left out, and so is the one on card 30,
    // which is flagged but lacks the 3211 code.
    liquidation(1, 10, "45", "2009-03-05", "1000.00");
    liquidation(1, 10, "45", "2009-03-05", "234.50");  // same day: one record with the sum
    liquidation(1, 10, "45", "2009-03-20", "100.00");  // another day: a record of its own
    liquidation(1, 10, "45", "2009-02-05", "10.00");   // another month
    liquidation(1, 10, "45", "2008-03-05", "10.00");   // another year
    liquidation(1, 10, "45", "2009-03-06", "-50.00");  // a cancellation: the ALQ file's
    liquidation(2, 20, "1234567", "2009-03-10", "99.99");
    card({.ficha = 30, .extra = "S", .balco = "2.1.8"});  // flagged, but not 3211
    commitment({.pkemp = 3, .ficha = 30, .nempg = "46"});
    liquidation(3, 30, "46", "2009-03-10", "10.00");

    NumberFormat::setDecimalSeparator(sep);
    BC_LQDMMAA(f.context("1", 3));

    // Program 0005, project 1002 and element 4.4.90.51.03 of card 20, laid out as the 25 code
    // characters.
    const QString codes2 = QStringLiteral("0005020104122100244905103");
    // Record 1 sums the two 5 March amounts: 1000.00 + 234.50 = 1234.50, so money13(123450).
    // Sequences run 1 to 4, and the trailer's 4 is the line count.
    const QStringList records = {
        record(kCodes, kZeros21, "000045", "05032009", "045", "1", money13(123450, sep), 1),
        record(kCodes, kZeros21, "000045", "20032009", "045", "1", money13(10000, sep), 2),
        record(codes2, kOrigin, "1234567", "10032009", "456", "2", money13(9999, sep), 3),
        QStringLiteral("99") + blanks(77) + seq(4)};
    EXPECT_EQ(records[0].size(), 85);
    EXPECT_EQ(records[2].size(), 86);  // the seven-digit number moves what follows
    EXPECT_EQ(records[3].size(), 85);
    EXPECT_EQ(f.inst.readOutput("LQD0309.TXT"), fileOf(records));
    // The check of the court's layout stops the record the seven-digit number lengthened.
    EXPECT_EQ(
        layoutProblems(f.inst.readOutput("LQD0309.TXT"), "LQD0309.TXT"),
        QStringList({"tamanho-do-registro 3 : 86 caracteres: o registro \"10\" de LQD tem 85"}));
    // ... and its own log says which number is wider than its field.
    EXPECT_EQ(readLog(f, "BC_LQDMMAA"), logBytes({{"10", 3, 4, "VIEWLIQ", "NEMPG"}}));
    // A single generator produced a single file of four lines, and the last progress report covers
    // all four.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"4");
    EXPECT_EQ(f.observer.progress.last(), u"p1 4/4");
}

INSTANTIATE_TEST_SUITE_P(Separators, LqdSeparatorTest, ::testing::Values(',', '.'));

// Position 66, after 2 + 25 + 21 + 6 + 8 + 3 + 1 characters, is where the amount starts. With a
// comma, 1234.50 fills 13 characters with leading zeros.
TEST_F(LqdTest, TheExampleAmountUnderACommaIsThirteenCharacters) {
    liquidation(1, 10, "45", "2009-03-05", "1234.50");
    NumberFormat::setDecimalSeparator(u',');
    BC_LQDMMAA(f.context("1", 3));
    EXPECT_EQ(lines("LQD0309.TXT").at(0).mid(66, 13), QStringLiteral("0000001234,50"));
}

// Only dates inside March are written, and both of its ends are inclusive. The date field begins
// at position 54.
TEST_F(LqdTest, MonthlyEntityReportsItsMonth) {
    for (const char* d : {"2009-02-28", "2009-03-01", "2009-03-31", "2009-04-01"})
        liquidation(1, 10, "45", QString::fromLatin1(d), "10.00");
    BC_LQDMMAA(f.context("1", 3));
    QStringList dates;
    for (const QString& l : lines("LQD0309.TXT"))
        if (l.startsWith(u"10"))
            dates << l.mid(54, 8);
    EXPECT_EQ(dates, (QStringList{"01032009", "31032009"}));
}

// A single-card, single-commitment case. Its expected code, commitment and number fields are
// combined with a fixed date, kind 1 and an amount of 10,00.
struct FieldCase {
    const char* name;
    SettlementTest::Card card;
    QString nempg;         // null: no commitment number
    QString expectCodes;   // positions 3 to 27
    QString expectNumber;  // positions 49 to 54
    QString expectLiq;     // the liquidation number
    std::vector<LogLine> log;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class LqdFieldTest : public LqdTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(LqdFieldTest, WritesAndLogs) {
    const FieldCase& p = GetParam();
    Card c = p.card;
    // Forces ficha 50 so the card always matches the commitment and liquidation below, whatever
    // the case supplies.
    c.ficha = 50;
    card(c);
    commitment({.pkemp = 5, .ficha = 50, .nempg = p.nempg});
    liquidation(5, 50, p.nempg, "2009-03-05", "10.00");
    NumberFormat::setDecimalSeparator(u',');
    BC_LQDMMAA(f.context("1", 3));
    const QStringList l = lines("LQD0309.TXT");
    // One liquidation gives one record plus the trailer.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("10") + p.expectCodes + kZeros21 + p.expectNumber +
                        QStringLiteral("05032009") + p.expectLiq + QStringLiteral("1") +
                        QStringLiteral("0000000010,00") + seq(1));
    EXPECT_EQ(readLog(f, "BC_LQDMMAA"), logBytes(p.log));
}

// Each case's name becomes its test name. Null program, function, subfunction, project and element
// codes are written as zeros. A missing or zero sub-element is logged from DESDIS, and a null
// commitment number gives zeros and a VIEWLIQ log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LqdFieldTest,
    ::testing::Values(FieldCase{"plain", {}, "45", kCodes, "000045", "045", {}},
                      FieldCase{"nullCodesTakeTheirZeros",
                                {.programa = QString(),
                                 .funcao = QString(),
                                 .subfuncao = QString(),
                                 .projativ = QString(),
                                 .catec = QString()},
                                "7",
                                QStringLiteral("0000020100000000000000000"),
                                "000007",
                                "007",
                                {{"10", 1, 4, "DESDIS", "DESDOBRO"}}},
                      FieldCase{"organAndUnitAsStoredAndMissing",
                                {.poder = QString(), .orgao = QStringLiteral("1")},
                                "45",
                                QStringLiteral("0004  1") + kCodes.mid(8),
                                "000045",
                                "045",
                                {{"10", 1, 1, "DESDIS", "PODER"}}},
                      FieldCase{"subElementZero",
                                {.catec = "3.3.90.30.00"},
                                "45",
                                kCodes.left(23) + "00",
                                "000045",
                                "045",
                                {{"10", 1, 4, "DESDIS", "DESDOBRO"}}},
                      FieldCase{"emptyCommitmentNumber",
                                {},
                                QString(),
                                kCodes,
                                "000000",
                                "000",
                                {{"10", 1, 1, "VIEWLIQ", "NEMPG"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A kind-2 commitment lacking earlier-format columns keeps the 21 characters, each missing piece
// as zeros, and every missing column is logged after the sub-element test.
struct OriginCase {
    // Earlier-format location, function-program and element columns of the commitment, the
    // expected 21 origin characters, and the log lines expected beyond the sub-element one.
    const char* name;
    QString codlo, cfpro, catec;
    QString expect;
    std::vector<LogLine> log;
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class LqdOriginTest : public LqdTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(LqdOriginTest, MissingColumnsAreZerosAndLogged) {
    const OriginCase& p = GetParam();
    // The flagged card with the 3211 code makes the record kind 2. Its sub-element 00 always logs
    // DESDOBRO, which the test places first in the expected log.
    card({.ficha = 60, .catec = "3.3.90.30.00", .extra = "S", .balco = "3211001"});
    commitment({.pkemp = 6,
                .ficha = 60,
                .nempg = "61",
                .codlo = p.codlo,
                .cfpro = p.cfpro,
                .catec = p.catec});
    liquidation(6, 60, "61", "2009-03-05", "10.00");
    BC_LQDMMAA(f.context("1", 3));
    const QStringList l = lines("LQD0309.TXT");
    ASSERT_EQ(l.size(), 2);
    // Whatever is missing, the origin keeps 21 characters at positions 27 to 47, so the record
    // stays at 85.
    EXPECT_EQ(l[0].mid(27, 21), p.expect);
    EXPECT_EQ(l[0].size(), 85);
    // Position 65 is the kind, which stays 2 even when no earlier-format column is present.
    EXPECT_EQ(l[0].mid(65, 1), QStringLiteral("2"));
    std::vector<LogLine> log = {{"10", 1, 4, "DESDIS", "DESDOBRO"}};
    log.insert(log.end(), p.log.begin(), p.log.end());
    EXPECT_EQ(readLog(f, "BC_LQDMMAA"), logBytes(log));
}

// Dropping one column zeroes only its own part of the origin and logs that column from DESPES.
// Dropping all three gives kZeros21 and three log lines, in the order location, function-program,
// element.
INSTANTIATE_TEST_SUITE_P(
    Cases, LqdOriginTest,
    ::testing::Values(
        OriginCase{"complete", "0201", "04.122.0002.2002", "3.3.90.30.01", kOrigin, {}},
        OriginCase{"noCodlo",
                   QString(),
                   "04.122.0002.2002",
                   "3.3.90.30.01",
                   "000004000002002339030",
                   {{"10", 1, 1, "DESPES", "CODLO_ANT"}}},
        OriginCase{"noCfpro",
                   "0201",
                   QString(),
                   "3.3.90.30.01",
                   "020100000000000339030",
                   {{"10", 1, 1, "DESPES", "CFPRO_ANT"}}},
        OriginCase{"noCatec",
                   "0201",
                   "04.122.0002.2002",
                   QString(),
                   "020104000002002000000",
                   {{"10", 1, 1, "DESPES", "CATEC_ANT"}}},
        OriginCase{"none",
                   QString(),
                   QString(),
                   QString(),
                   kZeros21,
                   {{"10", 1, 1, "DESPES", "CODLO_ANT"},
                    {"10", 1, 1, "DESPES", "CFPRO_ANT"},
                    {"10", 1, 1, "DESPES", "CATEC_ANT"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
