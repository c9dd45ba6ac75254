/*
 * Checks that BC_AOCMMAA, run for an entity and a month, writes a file named with that month and
 * the year's two digits as 83-character records. Month 3 of 2009 gives AOC0309.TXT. For each
 * action the file holds a record 10 with its earlier and current balances, records 11 and 12 by
 * element, alteration number and source, a law record 90 or 91, and a closing 99. The fixture's
 * card and alteration calls fill the tables before each run. The helpers below rebuild every
 * expected record from its fields, so the whole file, its layout check, the log lines and the
 * observer's report are all compared exactly.
 */
#include "balance/BC_AOCMMAA.h"

#include "BalanceSupport.h"
#include "ExpenseFixture.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// Program, organ, unit, function, subfunction, action nature and number.
const QString kAction =
    QStringLiteral("0004020104122") + QStringLiteral("2") + QStringLiteral("001");

// An amount as the file writes it: thirteen characters, zeros after the sign.
QString amt(const char* text) {
    // Pads with zeros after any sign without cutting. "-400,00" becomes "-" plus "400,00" widened
    // to twelve, giving "-000000400,00". "1100,00" becomes "0000001100,00". A text of thirteen or
    // more characters, such as "1234567890,12", is left as it is.
    const QString t = QString::fromLatin1(text);
    return t.startsWith(u'-') ? u'-' + t.mid(1).rightJustified(12, u'0')
                              : t.rightJustified(13, u'0');
}

// Record 10 of an action holds its balance before the window and its current one. The fields take
// 77 characters, so the 83 asserted below leave six for the sequence from seq.
QString a10(const QString& action, const QString& before, const QString& now, int s) {
    return QStringLiteral("10") + action + before + now + blanks(32) + seq(s);
}
// Record 11 of one alteration of an element holds the date as day, month and year, the alteration
// number, its type, the alteration's value and the element's two balances.
QString a11(const QString& action, const QString& elemento, const QString& date,
            const QString& number, const QString& type, const QString& value, const QString& before,
            const QString& now, int s) {
    return QStringLiteral("11") + action + elemento + date + number + type + value + before + now +
           seq(s);
}
// Record 12 of one element on one source holds the value and balances of that pair; eleven blanks
// bring it to 83 like the others.
QString a12(const QString& action, const QString& elemento, const QString& fonte,
            const QString& value, const QString& before, const QString& now, int s) {
    return QStringLiteral("12") + action + elemento + fonte + value + before + now + blanks(11) +
           seq(s);
}
// The law record takes its type, 90 or 91, from the caller, followed by the law number, its date
// and the value.
QString law(const QString& type, const QString& lei, const QString& date, const QString& value,
            int s) {
    return type + lei + date + value + blanks(48) + seq(s);
}
// The closing record; its sequence is the count of all records including itself.
QString trailer(int s) {
    return QStringLiteral("99") + blanks(75) + seq(s);
}

// ExpenseFixture's helpers plus the data set shared by the whole-file tests.
class AocTest : public ExpenseFixture {
protected:
    // The whole-file case: one action with two elements, one of them on two sources, and an
    // action opened without appropriation on a card without source.
    void fillTwoActions() {
        // Cards 1 to 3 share the default action and entity but differ in element or source. Their
        // appropriations, 1000, 500 and 2000, enter a balance only once the card has an entry in
        // that window.
        card({.ficha = 1, .catec = "3.3.90.30.01", .fongrupo = "01", .dotac = "1000.00"});
        card({.ficha = 2, .catec = "3.3.90.30.02", .fongrupo = "02", .dotac = "500.00"});
        card({.ficha = 3, .catec = "3.1.90.11.01", .fongrupo = "01", .dotac = "2000.00"});
        // Card 4 has program 0005 and projativ 1001, which replace the first and last four
        // characters of kAction. It has no source and no appropriation, so its action is the
        // file's second.
        card({.ficha = 4,
              .programa = "0005",
              .projativ = "1001",
              .catec = "4.4.90.51.01",
              .fongrupo = QString(),
              .dotac = "0.00"});
        // Card 5, marked extra, and card 6, of entity 3, have the same element but add nothing to
        // the expected file.
        card({.ficha = 5, .catec = "3.3.90.30.01", .dotac = "7000.00", .extra = "S"});
        card({.ficha = 6, .empresa = "3", .catec = "3.3.90.30.01", .dotac = "8000.00"});
        // Card 1 ends February at 1000 + 100 = 1100, the action's earlier balance. Cards 2 and 3
        // have no February entry, so theirs is zero.
        alteration({.ficha = 1, .dtlan = "2009-02-10", .valor = "100.00", .nlanc = "1"});
        // Alteration 2 has three entries on 5 March across two cards and two sources. Its record
        // 11 carries 200 + 50 - 30 = 220, source 01 carries 250 and source 02 carries -30.
        alteration({.ficha = 1, .dtlan = "2009-03-05", .valor = "200.00", .nlanc = "2"});
        alteration({.ficha = 1, .dtlan = "2009-03-05", .valor = "50.00", .nlanc = "2"});
        alteration({.ficha = 2, .dtlan = "2009-03-05", .valor = "-30.00", .nlanc = "2"});
        // A reduction of 400 on card 3 under decree 124, bringing that card to 2000 - 400 = 1600.
        alteration({.ficha = 3,
                    .dtlan = "2009-03-12",
                    .valor = "-400.00",
                    .nlanc = "3",
                    .ie = "2",
                    .decreto = "124"});
        // This April entry and the 2008 one below fall outside January to March and are left out.
        // The action's current balance is 1350 + 470 + 1600 = 3420.
        alteration({.ficha = 1, .dtlan = "2009-04-02", .valor = "999.00", .nlanc = "4"});
        alteration({.ficha = 1, .dtlan = "2008-03-05", .valor = "888.00", .nlanc = "5"});
        // Card 4's entry has no alteration number, type or decree. The expected record writes 000,
        // 00 and 000000, and the log names each column.
        alteration({.ficha = 4,
                    .dtlan = "2009-03-20",
                    .valor = "300.00",
                    .nlanc = QString(),
                    .ie = QString(),
                    .decreto = QString()});
        alteration({.ficha = 5, .valor = "70.00"});
        alteration({.ficha = 6, .valor = "80.00"});
    }
};

TEST_F(AocTest, WholeFileOfTwoActionsUnderAComma) {
    fillTwoActions();
    NumberFormat::setDecimalSeparator(u',');
    // Runs the export for entity 1 and month 3.
    BC_AOCMMAA(f.context("1", 3));

    const QString other = QStringLiteral("0005020104122") + QStringLiteral("1001");
    const QString zero = amt("0,00");
    // Record 90 of the first action carries 2500, the appropriation counted once for each of
    // alteration 2's entries: 1000 twice on card 1 plus 500 on card 2. The second action's law
    // record is a 91 with a zero value.
    const QStringList records = {
        a10(kAction, amt("1100,00"), amt("3420,00"), 1),
        a11(kAction, "319011", "12032009", "003", "02", amt("-400,00"), zero, amt("1600,00"), 2),
        a12(kAction, "319011", "01", amt("-400,00"), zero, amt("1600,00"), 3),
        a11(kAction, "339030", "05032009", "002", "01", amt("220,00"), amt("1100,00"),
            amt("1820,00"), 4),
        a12(kAction, "339030", "01", amt("250,00"), amt("1100,00"), amt("1350,00"), 5),
        a12(kAction, "339030", "02", amt("-30,00"), zero, amt("470,00"), 6),
        law("90", "000123", "05032009", amt("2500,00"), 7),
        a10(other, zero, amt("300,00"), 8),
        a11(other, "449051", "20032009", "000", "00", amt("300,00"), zero, amt("300,00"), 9),
        a12(other, "449051", "  ", amt("300,00"), zero, amt("300,00"), 10),
        law("91", "000000", "20032009", zero, 11),
        trailer(12),
    };
    // Each expected record must itself be 83 characters, so a fault in a builder shows here rather
    // than as a file mismatch.
    for (const QString& r : records)
        ASSERT_EQ(r.size(), 83) << r.toStdString();
    EXPECT_EQ(f.inst.readOutput("AOC0309.TXT"), fileOf(records));
    // The written file is checked against its layout and must report no problem.
    EXPECT_EQ(layoutProblems(f.inst.readOutput("AOC0309.TXT"), "AOC0309.TXT"), QStringList());
    // Each log line names the record type, its sequence in the file, and the table and column that
    // could not be written as read: card 4's empty number, type and source, and its missing
    // decree.
    EXPECT_EQ(readLog(f, "BC_AOCMMAA"), logBytes({{"11", 9, 1, "DESALD", "NLAN"},
                                                  {"11", 9, 1, "DESALD", "IE"},
                                                  {"12", 10, 1, "DESDIS", "FONGRUPO"},
                                                  {"90-91", 11, 1, "DESALD", "DECRETO"}}));
    // The observer receives one report of the 12 lines written, and its last progress message.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"12");
    EXPECT_EQ(f.observer.progress.last(), u"p1 3/3");
}

// Under a point the amounts keep the regional separator, the fallback for nothing read too.
TEST_F(AocTest, APointSeparatorStaysInTheFile) {
    fillTwoActions();
    // With a point as separator the amounts are written with points; they are spelled out rather
    // than built with amt.
    NumberFormat::setDecimalSeparator(u'.');
    BC_AOCMMAA(f.context("1", 3));
    const QStringList l = lines("AOC0309.TXT");
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[0], a10(kAction, "0000001100.00", "0000003420.00", 1));
    EXPECT_EQ(l[1], a11(kAction, "319011", "12032009", "003", "02", "-000000400.00",
                        "0000000000.00", "0000001600.00", 2));
    // A zero value takes the point too, as in the second action's law record 91.
    EXPECT_EQ(l[10], law("91", "000000", "20032009", "0000000000.00", 11));
}

// A four-month entity in June reports May to August; its earlier balances take January to April
// and its current ones January to August.
TEST_F(AocTest, FourMonthEntityWindows) {
    // Entity 3 is the four-month one; with month 6 the file is AOC0609.TXT.
    card({.ficha = 1, .empresa = "3", .dotac = "1000.00"});
    // 30 April falls in the earlier window, January to April, giving 1000 + 10 = 1010. 31 August
    // is the last day of the current window, giving 1010 + 20 = 1030. The 1 September entry is
    // left out.
    alteration({.dtlan = "2009-04-30", .valor = "10.00", .nlanc = "1"});
    alteration({.dtlan = "2009-08-31", .valor = "20.00", .nlanc = "2"});
    alteration({.dtlan = "2009-09-01", .valor = "40.00", .nlanc = "3"});
    BC_AOCMMAA(f.context("3", 6));
    const QString before = amt("1010,00"), now = amt("1030,00");
    EXPECT_EQ(f.inst.readOutput("AOC0609.TXT"),
              fileOf({a10(kAction, before, now, 1),
                      a11(kAction, "339030", "31082009", "002", "01", amt("20,00"), before, now, 2),
                      a12(kAction, "339030", "01", amt("20,00"), before, now, 3),
                      law("90", "000123", "31082009", amt("1000,00"), 4), trailer(5)}));
}

TEST_F(AocTest, MonthlyEntityInJanuaryHasNoEarlierBalance) {
    // In January the earlier window is empty, so the earlier balance is zero even though the card
    // has an appropriation.
    card({.ficha = 1, .dotac = "1000.00"});
    alteration({.dtlan = "2009-01-15", .valor = "-1234.50"});
    BC_AOCMMAA(f.context("1", 1));
    // 1000 - 1234.50 = -234.50; amt puts the sign first and pads the rest to twelve.
    const QString zero = amt("0,00"), now = amt("-234,50");
    EXPECT_EQ(
        f.inst.readOutput("AOC0109.TXT"),
        fileOf({a10(kAction, zero, now, 1),
                a11(kAction, "339030", "15012009", "007", "01", amt("-1234,50"), zero, now, 2),
                a12(kAction, "339030", "01", amt("-1234,50"), zero, now, 3),
                law("90", "000123", "15012009", amt("1000,00"), 4), trailer(5)}));
}

// Each card counts its appropriation once in a balance, however many entries it has in the
// window; an alteration's value is the sum of its own entries. The decree's value stays the
// appropriation counted for each entry.
struct BalanceCase {
    // The case's name, also used as the parameterized test's suffix.
    const char* name;
    std::vector<const char*> march;  // the card's March entries, one alteration number each
    QStringList values;              // expected value of each record "11"
    const char* sources;             // expected value of the records "12"
    const char* now;                 // expected current balance
    const char* decree;              // expected value of the record "90"
};

class AocBalanceTest : public AocTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(AocBalanceTest, CountsTheAppropriationOnce) {
    const BalanceCase& p = GetParam();
    card({.ficha = 1, .dotac = "1000.00"});
    int n = 0;
    // Each March entry gets its own alteration number, 1, 2 and so on, and the fixture's default
    // date, 10 March.
    for (const char* v : p.march)
        alteration({.valor = v, .nlanc = QString::number(++n)});
    BC_AOCMMAA(f.context("1", 3));

    // With no February entry the earlier balance is zero; the current balance is 1000 plus the
    // entries, 1050 in twoEntries.
    const QString zero = amt("0,00"), now = amt(p.now);
    QStringList records = {a10(kAction, zero, now, 1)};
    for (int i = 0; i < p.values.size(); ++i) {
        // Each alteration gets a record 11 with its own value and a record 12 with the card's
        // whole source value, 50 in twoEntries. The sequence follows the list's size, so it runs
        // on from record 10's 1.
        records << a11(kAction, "339030", "10032009", QStringLiteral("00%1").arg(i + 1), "01",
                       p.values[i], zero, now, int(records.size()) + 1);
        records << a12(kAction, "339030", "01", amt(p.sources), zero, now, int(records.size()) + 1);
    }
    records << law("90", "000123", "10032009", amt(p.decree), int(records.size()) + 1);
    records << trailer(int(records.size()) + 1);
    EXPECT_EQ(f.inst.readOutput("AOC0309.TXT"), fileOf(records));
}

// In oneEntry, 1000 + 100 = 1100 now and the decree counts 1000 once. In twoEntries, 1000 + 100 -
// 50 = 1050 now, but the decree counts 1000 per entry, giving 2000.
INSTANTIATE_TEST_SUITE_P(
    Cases, AocBalanceTest,
    ::testing::Values(
        BalanceCase{"oneEntry", {"100.00"}, {amt("100,00")}, "100,00", "1100,00", "1000,00"},
        BalanceCase{"twoEntries",
                    {"100.00", "-50.00"},
                    {amt("100,00"), amt("-50,00")},
                    "50,00",
                    "1050,00",
                    "2000,00"}),
    [](const auto& info) { return std::string(info.param.name); });

// A card without source is written with two blanks and still finds its balances.
TEST_F(AocTest, ACardWithoutSourceFindsItsBalances) {
    // Without a source, record 12 writes two blanks and the log names FONGRUPO. February's 10
    // still makes the earlier balance 1010, and March's 20 makes the current one 1030.
    card({.ficha = 1, .fongrupo = QString(), .dotac = "1000.00"});
    alteration({.dtlan = "2009-02-10", .valor = "10.00", .nlanc = "1"});
    alteration({.valor = "20.00", .nlanc = "2"});
    BC_AOCMMAA(f.context("1", 3));
    const QStringList l = lines("AOC0309.TXT");
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[2], a12(kAction, "339030", "  ", amt("20,00"), amt("1010,00"), amt("1030,00"), 3));
    EXPECT_EQ(readLog(f, "BC_AOCMMAA"), logBytes({{"12", 3, 1, "DESDIS", "FONGRUPO"}}));
}

struct AocFieldCase {
    const char* name;
    ExpenseFixture::Alteration alteration;
    QString fields;  // date, number and type of the record "11"
    QString lei;     // law number and date of the record "90"
    std::vector<LogLine> log;
};

class AocFieldTest : public AocTest, public ::testing::WithParamInterface<AocFieldCase> {};

TEST_P(AocFieldTest, WritesAndLogs) {
    const AocFieldCase& p = GetParam();
    card({.ficha = 1, .dotac = "1000.00"});
    alteration(p.alteration);
    BC_AOCMMAA(f.context("1", 3));
    const QStringList l = lines("AOC0309.TXT");
    ASSERT_EQ(l.size(), 5);
    // Record 11 starts with 25 characters of type, action and element and ends with 45 of three
    // amounts and the sequence. The slice between them is date, number and type, and it grows when
    // a value is written whole.
    EXPECT_EQ(l[1].mid(25, l[1].size() - 25 - 45), p.fields);
    // Likewise the law record's two-character type and its last 67 characters (value, blanks and
    // sequence) are cut away, leaving law number and date.
    EXPECT_EQ(l[3].mid(2, l[3].size() - 2 - 67), p.lei);
    EXPECT_EQ(readLog(f, "BC_AOCMMAA"), logBytes(p.log));
}

// In padded, number 7, type 1 and decree 12 become 007, 01 and 000012 with no log line. In wide, a
// number and decree too long are written whole and logged, while type 12 fits. In
// threeDigitNumberFits, 999 and 123456 fill their fields exactly. In empty, a missing number and
// decree become 000 and 000000, a blank type becomes "0 ", and each is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, AocFieldTest,
    ::testing::Values(AocFieldCase{"padded",
                                   {.nlanc = "7", .ie = "1", .decreto = "12"},
                                   "10032009"
                                   "007"
                                   "01",
                                   "000012"
                                   "10032009",
                                   {}},
                      AocFieldCase{
                          "wide",
                          {.nlanc = "12345", .ie = "12", .decreto = "1234567"},
                          "10032009"
                          "12345"
                          "12",
                          "1234567"
                          "10032009",
                          {{"11", 2, 4, "DESALD", "NLAN"}, {"90-91", 4, 4, "DESALD", "DECRETO"}}},
                      AocFieldCase{"threeDigitNumberFits",
                                   {.nlanc = "999", .ie = "1", .decreto = "123456"},
                                   "10032009"
                                   "999"
                                   "01",
                                   "123456"
                                   "10032009",
                                   {}},
                      // The thousandth alteration of the year no longer fits its three digits:
                      // written whole (the record grows to 84), and said so.
                      AocFieldCase{"alterationNumberOf1000",
                                   {.nlanc = "1000", .ie = "1", .decreto = "12"},
                                   "10032009"
                                   "1000"
                                   "01",
                                   "000012"
                                   "10032009",
                                   {{"11", 2, 4, "DESALD", "NLAN"}}},
                      AocFieldCase{"empty",
                                   {.nlanc = QString(), .ie = " ", .decreto = QString()},
                                   "10032009"
                                   "000"
                                   "0 ",
                                   "000000"
                                   "10032009",
                                   {{"11", 2, 1, "DESALD", "NLAN"},
                                    {"11", 2, 1, "DESALD", "IE"},
                                    {"90-91", 4, 1, "DESALD", "DECRETO"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AocTest, AnAmountBeyondNineDigitsIsWrittenWholeAndLogged) {
    // A zero appropriation and one alteration whose value needs thirteen characters without a
    // sign.
    card({.ficha = 1, .dotac = "0.00"});
    alteration({.valor = "1234567890.12"});
    BC_AOCMMAA(f.context("1", 3));
    // Too wide for zero padding, the amount is written as its thirteen characters and the balances
    // carry it unchanged; the law record is a 91 with zero value.
    const QString big = QStringLiteral("1234567890,12"), zero = amt("0,00");
    EXPECT_EQ(f.inst.readOutput("AOC0309.TXT"),
              fileOf({a10(kAction, zero, big, 1),
                      a11(kAction, "339030", "10032009", "007", "01", big, zero, big, 2),
                      a12(kAction, "339030", "01", big, zero, big, 3),
                      law("91", "000123", "10032009", zero, 4), trailer(5)}));
    // The log names DOTAC on the three records that carry balances and VALOR on the two that carry
    // the alteration's value.
    EXPECT_EQ(readLog(f, "BC_AOCMMAA"), logBytes({{"10", 1, 4, "DESDIS", "DOTAC"},
                                                  {"11", 2, 4, "DESDIS", "DOTAC"},
                                                  {"11", 2, 4, "DESALD", "VALOR"},
                                                  {"12", 3, 4, "DESDIS", "DOTAC"},
                                                  {"12", 3, 4, "DESALD", "VALOR"}}));
}

}  // namespace
