/*
 * Checks that BC_AOPMMAA, run for an entity and a month, writes one 385-character record 10 for
 * each payment order cancelled in that month, followed by a 99 record. It also logs the columns it
 * could not write as they are. SetUp gives every test the same entities, creditors, cards and
 * commitments. Each test then adds shares, which are payment entries that are positive when paid
 * and negative when cancelled, and compares the file, its layout and the log. The record helper
 * rebuilds an expected line field by field, with amounts from money13 under the chosen separator.
 */
#include "balance/BC_AOPMMAA.h"

#include "SettlementSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// The origin field of a current-year commitment: 21 zeros.
const QString kZeros21(21, u'0');
// The origin of commitment 2, dated 2008. Its earlier location code 0201 comes first and its
// earlier element 339030 last, as the zeroed columns in
// EarlierYearCommitmentWithoutSomeEarlierColumns show.
const QString kOrigin = QStringLiteral("020104000002002339030");
// The code block expected for commitment 2, on card 20.
const QString kCodes2 = QStringLiteral("0005070104122100244905103");

class AopTest : public SettlementTest {
protected:
    void SetUp() override {
        entity("1", "1", "7");
        entity("2", "2", "3");
        // Creditor types 1, 2 and 3 come out in the records as 2, 1 and 0, and the last is logged
        // as CODTIP. Document numbers lose their punctuation and are zero-filled to fourteen.
        creditor("1", QStringLiteral("JOSÉ DA SILVA"), "1", "123.456.789-01");
        creditor("2", QStringLiteral("CONSTRUTORA PLANALTO LTDA"), "2", "12.345.678/0001-90");
        creditor("3", QStringLiteral("MARIA CONCEIÇÃO"), "3", "987.654.321-00");
        card({});
        // Cards 20 and 30 are marked extra and differ in program and balco. Commitments 2 and 3
        // use them, and their records expect order types 3 and 9, against 1 for the default card.
        card({.ficha = 20,
              .programa = "0005",
              .poder = "99",
              .projativ = "1002",
              .catec = "4.4.90.51.03",
              .extra = "S",
              .balco = "3211001"});
        card({.ficha = 30, .programa = "0006", .extra = "S", .balco = "2.1.8"});
        commitment({.pkemp = 1, .nempg = "4521", .datae = "2009-01-02"});
        // Commitment 2 is of the earlier year and carries the earlier location, program and
        // element that fill its origin field.
        commitment({.pkemp = 2,
                    .ficha = 20,
                    .nempg = "46",
                    .datae = "2008-10-01",
                    .codif = "2",
                    .codlo = "0201",
                    .cfpro = "04.122.0002.2002",
                    .catec = "3.3.90.30.01"});
        commitment({.pkemp = 3, .ficha = 30, .nempg = "45", .codif = "3"});
    }
    // The fields take 379 characters: 2 type, 25 codes, 21 origin, 6 commitment, 6 order, 8
    // cancellation date, 3 number, 1 order type, 8 and 8 dates, 13 and 13 amounts, 50 name, 1
    // document type, 14 document and 200 blanks. The sequence's six bring it to 385. The positions
    // the later tests slice at, 48, 72, 101 and 114, are sums of these widths.
    QString record(const QString& codes, const QString& origin, const char* nempg,
                   const char* ordpg, const char* annulled, const char* number, const char* tipoop,
                   const char* dtemp, const char* dtop, const QString& paid,
                   const QString& cancelled, const QString& nome, const char* tipo, const char* cpf,
                   int s) {
        return QStringLiteral("10") + codes + origin + QLatin1String(nempg) + QLatin1String(ordpg) +
               QLatin1String(annulled) + QLatin1String(number) + QLatin1String(tipoop) +
               QLatin1String(dtemp) + QLatin1String(dtop) + paid + cancelled + fit(nome, 50) +
               QLatin1String(tipo) + QLatin1String(cpf) + blanks(200) + seq(s);
    }
};

// Runs the whole-file test once under a comma and once under a point.
class AopSeparatorTest : public AopTest, public ::testing::WithParamInterface<char> {};

TEST_P(AopSeparatorTest, WholeFileOfTheThreeOrderKinds) {
    const QChar sep = QLatin1Char(GetParam());
    // Order 15 of commitment 4521 is paid 800 in February and cancelled in full on 5 March.
    share(1, "4521", "15", "2009-02-10", "800.00");
    share(1, "4521", "15", "2009-03-05", "-800.00");
    share(2, "46", "16", "2009-02-12", "300.00");
    share(2, "46", "16", "2009-03-06", "-100.00");
    share(2, "46", "16", "2009-03-06", "-50.00");  // same day: summed
    // Order 17 is paid and cancelled within March itself, and the record keeps both dates, 1 and
    // 20 March.
    share(3, "45", "17", "2009-03-01", "70.00");
    share(3, "45", "17", "2009-03-20", "-70.00");
    share(1, "4521", "15", "2009-02-11", "-1.00");  // another month

    NumberFormat::setDecimalSeparator(sep);
    BC_AOPMMAA(f.context("7", 3));

    // Record 2 pairs the 300 paid in February with -100 - 50 = -150 cancelled on 6 March. The
    // number field holds the fourth to sixth characters of the six-digit commitment number: 004521
    // gives 521 and 000046 gives 046.
    const QStringList records = {
        record(kCodes, kZeros21, "004521", "000015", "05032009", "521", "1", "02012009", "10022009",
               money13(80000, sep), money13(-80000, sep), QStringLiteral("JOSÉ DA SILVA"), "2",
               "00012345678901", 1),
        record(kCodes2, kOrigin, "000046", "000016", "06032009", "046", "3", "01102008", "12022009",
               money13(30000, sep), money13(-15000, sep),
               QStringLiteral("CONSTRUTORA PLANALTO LTDA"), "1", "12345678000190", 2),
        record(QStringLiteral("0006") + kCodes.mid(4), kZeros21, "000045", "000017", "20032009",
               "045", "9", "02032009", "01032009", money13(7000, sep), money13(-7000, sep),
               QStringLiteral("MARIA CONCEIÇÃO"), "0", "00098765432100", 3),
        QStringLiteral("99") + blanks(377) + seq(4)};
    // EXPECT rather than ASSERT, so a wrong length is reported and the file is still compared.
    for (const QString& r : records)
        EXPECT_EQ(r.size(), 385);
    EXPECT_EQ(f.inst.readOutput("AOP0309.TXT"), fileOf(records));
    EXPECT_EQ(layoutProblems(f.inst.readOutput("AOP0309.TXT"), "AOP0309.TXT"), QStringList());
    // Only creditor 3, of type 3, is logged, at sequence 3.
    EXPECT_EQ(readLog(f, "BC_AOPMMAA"), logBytes({{"10", 3, 4, "DESFOR", "CODTIP"}}));
    // The observer reports 4 lines, counting the trailer.
    EXPECT_EQ(f.observer.lines.at(0).lines, u"4");
    EXPECT_EQ(f.observer.progress.last(), u"p1 4/4");
}

INSTANTIATE_TEST_SUITE_P(Separators, AopSeparatorTest, ::testing::Values(',', '.'));

// The payment a cancellation undoes is the entity's, of the same order: not another entity's
// payment of that commitment number, nor a payment of the same commitment by another order.
TEST_F(AopTest, ThePaymentIsTheCancelledOrdersOwn) {
    // Entity 2 gets a card and a commitment with the same number 4521. Its payment of 999 by order
    // 15 must not be taken as the payment cancelled.
    card({.ficha = 40, .empresa = "2"});
    commitment({.pkemp = 9, .ficha = 40, .nempg = "4521", .codif = "2"});
    share(9, "4521", "15", "2009-01-10", "999.00");  // entity 2, same numbers
    share(1, "4521", "14", "2009-01-20", "111.00");  // another order of the commitment
    share(1, "4521", "15", "2009-02-10", "800.00");
    share(1, "4521", "15", "2009-03-05", "-800.00");
    NumberFormat::setDecimalSeparator(u',');
    BC_AOPMMAA(f.context("7", 3));
    // The paid amount stays 800, from entity 1's order 15 alone, and nothing is logged.
    EXPECT_EQ(f.inst.readOutput("AOP0309.TXT"),
              fileOf({record(kCodes, kZeros21, "004521", "000015", "05032009", "521", "1",
                             "02012009", "10022009", money13(80000, u','), money13(-80000, u','),
                             QStringLiteral("JOSÉ DA SILVA"), "2", "00012345678901", 1),
                      QStringLiteral("99") + blanks(377) + seq(2)}));
    EXPECT_EQ(readLog(f, "BC_AOPMMAA"), QByteArray());
}

// A cancellation without its payment: the amount is the number 0 under the file's separator, and
// the creditor is still the order's.
TEST_F(AopTest, CancellationWithoutPaymentGivesZero) {
    // Only the cancellation exists, so the paid amount is written as 0000000000.00, and the order
    // date read is the cancellation's own, 5 March.
    share(1, "4521", "15", "2009-03-05", "-800.00");
    NumberFormat::setDecimalSeparator(u'.');
    BC_AOPMMAA(f.context("7", 3));
    // From position 72 come the commitment date, order date, paid and cancelled amounts: 8 + 8 +
    // 13 + 13 = 42 characters.
    EXPECT_EQ(lines("AOP0309.TXT").at(0).mid(72, 42),
              QStringLiteral("02012009") + "05032009" + "0000000000.00" + "-000000800.00");
    EXPECT_EQ(readLog(f, "BC_AOPMMAA"), QByteArray());
}

struct FieldCase {
    const char* name;
    QString nempg, codtip, insmf, catec;
    QString expectNumbers;  // commitment, order, date, cancellation number: positions 49 to 71
    std::vector<LogLine> log;
};

// gtest prints a failing parameter with this, showing the case name instead of the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class AopFieldTest : public AopTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AopFieldTest, WritesAndLogs) {
    const FieldCase& p = GetParam();
    card({.ficha = 50, .catec = p.catec});
    creditor("9", QStringLiteral("ANA"), p.codtip, p.insmf);
    commitment({.pkemp = 9, .ficha = 50, .nempg = p.nempg, .codif = "9"});
    // One cancellation of 10 on 5 March, on the case's card, creditor and commitment, gives one
    // record and the trailer.
    share(9, p.nempg, "15", "2009-03-05", "-10.00");
    BC_AOPMMAA(f.context("7", 3));
    const QStringList l = lines("AOP0309.TXT");
    ASSERT_EQ(l.size(), 2);
    // Position 48 is where the commitment number starts, after type, codes and origin.
    EXPECT_EQ(l[0].mid(48, p.expectNumbers.size()), p.expectNumbers);
    EXPECT_EQ(readLog(f, "BC_AOPMMAA"), logBytes(p.log));
}

// shortNumber is padded to 000045 and gives number 045. longNumber's 1234567 is written whole, its
// number field becomes 456, and NEMPG is logged. otherTypeAndNoDocument logs both type 3 and the
// missing document. subElementZero, with an element ending in 00, logs DESDOBRO.
INSTANTIATE_TEST_SUITE_P(
    Cases, AopFieldTest,
    ::testing::Values(
        FieldCase{"shortNumber", "45", "1", "1", "3.3.90.30.01", "00004500001505032009045", {}},
        FieldCase{"longNumber",
                  "1234567",
                  "1",
                  "1",
                  "3.3.90.30.01",
                  "123456700001505032009456",
                  {{"10", 1, 4, "RATEIO_PAGAMENTO", "NEMPG"}}},
        FieldCase{"otherTypeAndNoDocument",
                  "45",
                  "3",
                  QString(),
                  "3.3.90.30.01",
                  "00004500001505032009045",
                  {{"10", 1, 4, "DESFOR", "CODTIP"}, {"10", 1, 1, "DESFOR", "INSMF"}}},
        FieldCase{"subElementZero",
                  "45",
                  "1",
                  "1",
                  "3.3.90.30.00",
                  "00004500001505032009045",
                  {{"10", 1, 4, "DESDIS", "DESDOBRO"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancellation on an earlier-year commitment that lacks some of its earlier-format columns
// keeps the code's 21 characters, with zeros for what is missing, and logs each column.
TEST_F(AopTest, EarlierYearCommitmentWithoutSomeEarlierColumns) {
    // Clears the earlier location and element of commitment 2 directly in DESPES.
    f.inst.exec("UPDATE DESPES SET CODLO_ANT = NULL, CATEC_ANT = NULL WHERE PKEMP = 2");
    share(2, "46", "16", "2009-02-12", "300.00");
    share(2, "46", "16", "2009-03-06", "-100.00");
    BC_AOPMMAA(f.context("7", 3));
    const QStringList l = lines("AOP0309.TXT");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].size(), 385);
    // The origin starts at position 27. The missing location and element are zero-filled, while
    // the middle eleven characters stay as in kOrigin.
    EXPECT_EQ(l[0].mid(27, 21), QStringLiteral("000004000002002000000"));
    EXPECT_EQ(readLog(f, "BC_AOPMMAA"),
              logBytes({{"10", 1, 1, "DESPES", "CODLO_ANT"}, {"10", 1, 1, "DESPES", "CATEC_ANT"}}));
}

// A share entered without commitment number: its creditor and the order's date are still found,
// as a null number matches a null number in the creditor query.
TEST_F(AopTest, AShareWithoutCommitmentNumberFindsItsCreditor) {
    // Both shares of order 15 lack the commitment number.
    share(1, QString(), "15", "2009-02-10", "800.00");
    share(1, QString(), "15", "2009-03-05", "-800.00");
    NumberFormat::setDecimalSeparator(u',');
    BC_AOPMMAA(f.context("7", 3));
    const QStringList l = lines("AOP0309.TXT");
    ASSERT_EQ(l.size(), 2);
    // The commitment date and the February payment's date are still found.
    EXPECT_EQ(l[0].mid(72, 16), QStringLiteral("02012009") + "10022009");
    // The cancelled amount sits at position 101 and the creditor's name at 114, fitted to 50
    // characters.
    EXPECT_EQ(l[0].mid(101, 13), QStringLiteral("-000000800,00"));
    EXPECT_EQ(l[0].mid(114, 50), fit(QStringLiteral("JOSÉ DA SILVA"), 50));
}

}  // namespace
