/*
 * Tests the BC_EXTMMAA generator, which writes one EXT file of movements and balances for an
 * entity and month. ExtTest inserts rows straight into the run fixture's database (titles, revenue
 * and expense cards, receipts, commitments, DESCON accounts and cash orders). records() then runs
 * the generator and splits the written file into records. Each movement is a type 10 record
 * holding category, type, title, day and amount, and a final type 99 record carries six balances;
 * both kinds end in a sequence number and are 86 characters long. The parameterised suites repeat
 * these checks over decimal separators, reporting periods and account codes.
 */
#include "balance/BC_EXTMMAA.h"

#include <gtest/gtest.h>

#include "BalanceSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

const QString kExtLog = QStringLiteral("BC_EXTMMAA");
const QString kZero = QStringLiteral("0000000000,00");

class ExtTest : public ::testing::Test {
protected:
    // The Brazilian regional settings, unless a test sets another separator.
    void SetUp() override {
        NumberFormat::setDecimalSeparator(u',');
        f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        f.tables.entity({.empresa = "3",
                         .nome = "FUNDO DE SAÚDE",
                         .tipo = EntityTables::kFourMonth,
                         .codaudesp = "3"});
        // The budgetary commitment entries the retentions were withheld from.
        f.inst.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (900, 1, 'N')");
        // Commitments 1 to 3 exist so that receipts can reference them by PKEMP. Their card 900
        // has EXTRA 'N', so they never appear as movements themselves.
        for (int pkemp = 1; pkemp <= 3; ++pkemp)
            f.inst.exec(
                "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (?, 900, "
                "?, '2009-01-05', 1000.00)",
                {QString::number(pkemp), QString::number(pkemp)});
    }
    // Also undoes the separator that ExtWholeFile sets per parameter.
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }

    void title(const QString& balco, const QString& titco) {
        f.inst.exec("INSERT INTO CONPLA (BALCO, TITCO) VALUES (?, ?)", {balco, titco});
    }
    void revenueCard(int ficha, const QString& balco, const char* empresa = "1",
                     const char* extra = "S") {
        f.inst.exec("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (?, ?, ?, ?)",
                    {QString::number(ficha), empresa, extra, balco});
    }
    void receipt(int ficha, const QString& dtlan, const QString& varec,
                 const QString& pkemp = "1") {
        // DTREC and DTLAN get the same date, so these tests don't tell which of the two selects
        // the period.
        f.inst.exec("INSERT INTO RECEIT (FICHA, DTREC, DTLAN, VAREC, PKEMP) VALUES (?, ?, ?, ?, ?)",
                    {QString::number(ficha), dtlan, dtlan, varec, pkemp});
    }
    void expenseCard(int ficha, const QString& balco, const char* empresa = "1",
                     const char* extra = "S") {
        f.inst.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (?, ?, ?, ?)",
                    {QString::number(ficha), empresa, extra, balco});
    }
    void commitment(int ficha, const QString& datae, const QString& vadem) {
        // NEMPG is always 1 here. Only PKEMP tells the commitments apart.
        f.inst.exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM) VALUES (?, ?, 1, ?, ?)",
                    {QString::number(++pkemp), QString::number(ficha), datae, vadem});
    }
    void account(const QString& conta, const QString& balco, const QString& dtlan,
                 const QString& saldo = "0.00", const char* empresa = "1") {
        f.inst.exec(
            "INSERT INTO DESCON (EMPRESA, CONTA, BALCO, SALDO, DTLAN) VALUES (?, ?, ?, ?, ?)",
            {empresa, conta, balco, saldo, dtlan});
    }
    void order(const QString& conta, const QString& credi, const QString& debit) {
        f.inst.exec("INSERT INTO ORDCAI (CONTA, CREDI, DEBIT) VALUES (?, ?, ?)",
                    {conta, credi, debit});
    }
    // The file name is EXT plus the two-digit month plus 09, so month 3 reads EXT0309.TXT.
    QStringList records(const char* code = "1", int month = 3) {
        BC_EXTMMAA(f.context(QString::fromLatin1(code), month));
        const QString text = QString::fromLatin1(f.inst.readOutput(
            QStringLiteral("EXT%1").arg(month, 2, 10, QChar(u'0')) + QStringLiteral("09.TXT")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList l = text.split(QStringLiteral("\r\n"));
        // Splitting after the final CRLF leaves an empty last element, which is dropped here. If
        // the CRLF were missing, a real record would be lost, but the EXPECT above has already
        // failed.
        l.removeLast();
        return l;
    }

    RunFixture f;
    // Starts at 100 so that commitment() numbers begin at 101, past the PKEMPs 1 to 3 that SetUp
    // inserts.
    int pkemp = 100;
};

// Lays out a type 10 record as 2 + 1 + 2 + 50 + 8 + 13 + 4 = 80 characters before the sequence
// number. The date therefore starts at offset 55, and the sequence number takes the last six of
// the 86 characters.
QString movement(const char* categoria, const char* tipo, const QString& descricao,
                 const char* date, const QString& valor, int s) {
    return QStringLiteral("10") + QLatin1String(categoria) + QLatin1String(tipo) +
           fit(descricao, 50) + QLatin1String(date) + valor + blanks(4) + seq(s);
}

class ExtWholeFile : public ExtTest, public ::testing::WithParamInterface<char> {};

TEST_P(ExtWholeFile, MovementsBalancesAndLog) {
    const QChar sep = QChar(GetParam());
    NumberFormat::setDecimalSeparator(sep);
    // EXT amounts follow the configured separator, so expected values written with a comma are
    // rewritten to the parameter.
    auto amount = [&](const char* text) { return QString::fromLatin1(text).replace(u',', sep); };
    const QString inss = QStringLiteral("CONSIGNAÇÕES - INSS");
    const QString longTitle =
        QStringLiteral("OUTRAS OBRIGAÇÕES A PAGAR DE CURTO PRAZO - VALORES RESTITUÍVEIS");
    title("32311000", inss);
    title("32313000", inss);
    title("32312000", QString());
    title("32410000", QStringLiteral("DEPÓSITOS DE TERCEIROS"));
    title("31300000", QStringLiteral("RESTOS A PAGAR"));
    title("32361000", QStringLiteral("CONSIGNAÇÕES JUDICIAIS"));
    title("39000000", longTitle);

    revenueCard(1, "32311000");
    revenueCard(2, "32410000");
    revenueCard(3, "32312000");
    revenueCard(6, "32313000");
    revenueCard(7, "32311000", "1", "N");
    revenueCard(8, "32311000", "3");
    // Retentions: summed per account and day; a second account of the same title with the same
    // day and amount is a movement of its own.
    receipt(1, "2009-03-10", "250.00", "1");
    receipt(1, "2009-03-10", "50.00", "2");
    receipt(1, "2009-03-11", "10.00");
    receipt(6, "2009-03-10", "300.00");
    receipt(3, "2009-03-12", "7.00");
    receipt(2, "2009-03-05", "80.00", "3");
    // Out of the file: other months and years, no commitment entry, a budgetary card, another
    // entity.
    receipt(1, "2009-04-01", "1.00");
    receipt(1, "2008-03-10", "1.00");
    // An empty PKEMP, and PKEMP 999 with no DESPES row, both keep the receipt out.
    receipt(1, "2009-03-10", "1.00", QString());
    receipt(1, "2009-03-10", "1.00", "999");
    receipt(7, "2009-03-10", "1.00");
    receipt(8, "2009-03-10", "1.00");

    expenseCard(50, "32361000");
    expenseCard(51, "31300000");
    expenseCard(52, "39000000");
    expenseCard(53, "32361000", "1", "N");
    // The 120.00 and -20.00 on ficha 50 on the same day net to one 100.00 movement. A negative
    // total keeps its sign, as ficha 51's -30.00 shows.
    commitment(50, "2009-03-15", "120.00");
    commitment(50, "2009-03-15", "-20.00");
    commitment(51, "2009-03-20", "-30.00");
    commitment(52, "2009-03-31", "5.00");
    commitment(50, "2009-02-15", "1.00");
    commitment(53, "2009-03-15", "1.00");

    // Previous year's balances; this year's rows and another entity's stay out.
    account("C0", "31110100", "2008-12-31", "100.00");
    // Only entity 1's 2008 rows count toward the first three trailer values: 100.00, 2000.00 and
    // -50.00.
    account("B0", "11120100", "2008-12-31", "2000.00");
    account("L0", "31210000", "2008-12-31", "-50.00");
    account("C0", "31110100", "2009-01-31", "999.00");
    account("B9", "11120100", "2008-12-31", "999.00", "3");
    // Next month's movement on the accounts dated in April.
    account("C1", "31110100", "2009-04-01");
    account("B1", "11120100", "2009-04-30");
    account("B1", "11120100", "2009-04-30");
    account("L1", "31210000", "2009-04-15");
    // Each next-month value is CREDI minus DEBIT over the orders: 500.00 - 200.00 = 300.00, and
    // 1000.00 - 400.00 = 600.00 for B1, counted once despite its two DESCON rows, then 70.00.
    order("C1", "500.00", "200.00");
    order("B1", "1000.00", QString());
    order("B1", QString(), "400.00");
    order("L1", "70.00", QString());

    // The expected list runs by category (receipts 0, commitments 1), then type, then title, then
    // day. That is why the blank-titled 32312000 comes before the INSS accounts, and why the
    // 39000000 title is cut to 50 characters.
    const QStringList expected = {
        movement("0", "01", QString(), "12032009", amount("0000000007,00"), 1),
        movement("0", "01", inss, "10032009", amount("0000000300,00"), 2),
        movement("0", "01", inss, "10032009", amount("0000000300,00"), 3),
        movement("0", "01", inss, "11032009", amount("0000000010,00"), 4),
        movement("0", "02", QStringLiteral("DEPÓSITOS DE TERCEIROS"), "05032009",
                 amount("0000000080,00"), 5),
        movement("1", "03", QStringLiteral("RESTOS A PAGAR"), "20032009", amount("-000000030,00"),
                 6),
        movement("1", "04", QStringLiteral("CONSIGNAÇÕES JUDICIAIS"), "15032009",
                 amount("0000000100,00"), 7),
        movement("1", "99", longTitle.left(50), "31032009", amount("0000000005,00"), 8),
        QStringLiteral("99") + amount("0000000100,00") + amount("0000002000,00") +
            amount("-000000050,00") + amount("0000000300,00") + amount("0000000600,00") +
            amount("0000000070,00") + seq(9)};
    // Checks the expectations themselves first, so a miscounted expected record fails here instead
    // of as a hard-to-read list mismatch.
    for (const QString& r : expected)
        ASSERT_EQ(r.size(), 86) << r.toStdString();
    EXPECT_EQ(records(), expected);
    EXPECT_EQ(layoutProblems(f.inst.readOutput("EXT0309.TXT"), "EXT0309.TXT"), QStringList());
    // A single log entry is expected, naming CONPLA's TITCO for a type 10 record.
    EXPECT_EQ(readLog(f, kExtLog), logBytes({{"10", 1, 1, "CONPLA", "TITCO"}}));
    ASSERT_EQ(f.observer.lines.size(), 1u);
    // One line-count report of 9, which is eight movements plus the trailer, and progress must
    // finish at 9 of 9.
    EXPECT_EQ(f.observer.lines[0].lines, u"9");
    EXPECT_EQ(f.observer.progress.last(), u"p1 9/9");
}

INSTANTIATE_TEST_SUITE_P(Separators, ExtWholeFile, ::testing::Values(',', '.'));

TEST_F(ExtTest, NoMovementGivesTheTrailerWithItsBalances) {
    // With no movement, the trailer is record 1. It holds this 12.50 as the first balance, zeros
    // elsewhere, and nothing is logged.
    account("C0", "31110100", "2008-12-31", "12.50");
    EXPECT_EQ(records(), QStringList{QStringLiteral("99") + QStringLiteral("0000000012,50") +
                                     kZero + kZero + kZero + kZero + kZero + seq(1)});
    EXPECT_EQ(readLog(f, kExtLog), QByteArray());
}

// Two accounts of one title with the same day and amount are two movements.
TEST_F(ExtTest, EqualMovementsOfTwoAccountsAreBothKept) {
    title("32311000", QStringLiteral("RETENÇÕES"));
    title("32313000", QStringLiteral("RETENÇÕES"));
    expenseCard(50, "32311000");
    expenseCard(51, "32313000");
    commitment(50, "2009-03-15", "10.00");
    commitment(51, "2009-03-15", "10.00");
    const QStringList l = records();
    ASSERT_EQ(l.size(), 3);
    // The first 80 characters match exactly; only the sequence numbers 1 and 2 differ, and the
    // third record is the trailer.
    EXPECT_EQ(l[0].left(80), l[1].left(80));
    EXPECT_EQ(l[0].mid(80), seq(1));
    EXPECT_EQ(l[1].mid(80), seq(2));
}

// A cash order counts once, however many rows its account has in DESCON.
TEST_F(ExtTest, CashOrderCountsOnceForAnAccountOfTwoRows) {
    account("B1", "11120100", "2009-04-10");
    account("B1", "11120100", "2009-04-20");
    order("B1", "100.00", "40.00");
    // Offset 54 is the fifth trailer amount, the next-month value of the 11120100 account: 100.00
    // - 40.00 = 60.00.
    EXPECT_EQ(records().at(0).mid(54, 13), u"0000000060,00");
}

// A side without values counts as zero instead of voiding the balance.
TEST_F(ExtTest, NextMonthBalanceWithOneSideOnly) {
    account("C1", "31110100", "2009-04-10");
    account("L1", "31210000", "2009-04-10");
    order("C1", QString(), "40.00");
    order("L1", "25.00", QString());
    const QString trailer = records().at(0);
    // Offsets 41 and 67 are the fourth and sixth trailer amounts, giving 0 - 40.00 and 25.00 - 0.
    EXPECT_EQ(trailer.mid(41, 13), u"-000000040,00");
    EXPECT_EQ(trailer.mid(67, 13), u"0000000025,00");
}

struct PeriodCase {
    const char* code;
    const char* empresa;
    int month;
    const char* accountDate;  // the DESCON date whose orders are next month's movement
    // A date in the previous year. Any day counts, as the 2008-01-01 case shows, not only the
    // year's end.
    const char* previousYearDate;
};

class ExtBalancePeriods : public ExtTest, public ::testing::WithParamInterface<PeriodCase> {};

// Next month is the month after the reported one even across a year end, so month 12 reads a
// January 2010 account. For four-month entity 3 in month 6, it is July.
TEST_P(ExtBalancePeriods, NextMonthAndPreviousYear) {
    const PeriodCase& p = GetParam();
    account("C1", "31110100", p.accountDate, "0.00", p.empresa);
    account("C2", "31110100", "2009-06-01", "0.00", p.empresa);  // never the next month here
    order("C1", "10.00", "0.00");
    order("C2", "99.00", "0.00");
    account("C0", "31110100", p.previousYearDate, "5.00", p.empresa);
    const QString trailer = records(p.code, p.month).last();
    EXPECT_EQ(trailer.mid(2, 13), u"0000000005,00");
    // Offset 2 is the previous-year balance of 5.00, and offset 41 is C1's 10.00 alone, since C2's
    // 99.00 never counts.
    EXPECT_EQ(trailer.mid(41, 13), u"0000000010,00");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtBalancePeriods,
                         ::testing::Values(PeriodCase{"1", "1", 3, "2009-04-30", "2008-01-01"},
                                           PeriodCase{"1", "1", 12, "2010-01-05", "2008-12-31"},
                                           PeriodCase{"1", "1", 9, "2009-10-01", "2008-06-30"},
                                           PeriodCase{"3", "3", 6, "2009-07-15", "2008-07-15"}));

// Entity 3 in month 6 covers May to August 2009, so the 30 April, 1 September and 2008 rows, as
// well as entity 1's card 61, stay out.
TEST_F(ExtTest, FourMonthEntityReportsItsWholeWindow) {
    title("32311000", QStringLiteral("RETENÇÕES"));
    expenseCard(60, "32311000", "3");
    expenseCard(61, "32311000");  // the monthly entity's
    commitment(60, "2009-04-30", "1.00");
    commitment(60, "2009-05-01", "2.00");
    commitment(60, "2009-08-31", "3.00");
    commitment(60, "2009-09-01", "4.00");
    commitment(60, "2008-06-01", "5.00");
    commitment(61, "2009-06-01", "6.00");
    revenueCard(62, "32311000", "3");
    receipt(62, "2009-06-30", "7.00");
    receipt(62, "2009-09-30", "8.00");
    QStringList dates;
    for (const QString& r : records("3", 6))
        if (r.startsWith(u"10"))
            dates << r.mid(2, 3) + r.mid(55, 21);
    EXPECT_EQ(dates, (QStringList{"001300620090000000007,00", "101010520090000000002,00",
                                  "101310820090000000003,00"}));
}

struct TypeCase {
    const char* balco;
    const char* tipo;
};

class ExtMovementType : public ExtTest, public ::testing::WithParamInterface<TypeCase> {};

// Only the account code changes, and offset 3 holds the two-digit movement type.
TEST_P(ExtMovementType, FromTheAccountCode) {
    title(QString::fromLatin1(GetParam().balco), QStringLiteral("CONTA"));
    expenseCard(50, QString::fromLatin1(GetParam().balco));
    commitment(50, "2009-03-15", "1.00");
    EXPECT_EQ(records().at(0).mid(3, 2), QString::fromLatin1(GetParam().tipo));
}

// Codes starting 3236 or 3237 give 04, and other 323 codes, even the bare 323, give 01. 3241 gives
// 02, 3130 gives 03, and the rest, such as 3111 and 32, give 99.
INSTANTIATE_TEST_SUITE_P(Cases, ExtMovementType,
                         ::testing::Values(TypeCase{"3231", "01"}, TypeCase{"32351", "01"},
                                           TypeCase{"3236", "04"}, TypeCase{"32370", "04"},
                                           TypeCase{"3241", "02"}, TypeCase{"3130", "03"},
                                           TypeCase{"3111", "99"}, TypeCase{"323", "01"},
                                           TypeCase{"32", "99"}));

}  // namespace
