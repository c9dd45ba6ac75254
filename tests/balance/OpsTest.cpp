/*
 * Checks the monthly OPS payment file that BC_OPSMMAA writes and its log. The file holds a record
 * "10" per commitment and order paid in the month, each followed by a record "11" for the order's
 * cheque, then a closing "99". SetUp, on top of SettlementTest, adds two entities, three
 * creditors, two cards, commitments 45 and 46, and two bank accounts of entity 1. Tests add shares
 * and cheques, set the decimal separator, run the routine for code "7" and month 3, and compare
 * OPS0309.TXT. share10 and cheque11 build the expected 374-character records from fixed-width
 * pieces.
 */
#include "balance/BC_OPSMMAA.h"

#include "SettlementSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// Origin columns of the 2009 commitments: 21 zeros.
const QString kZeros21(21, u'0');
// Origin columns of commitment 46, dated 2008; its last six digits follow the commitment's
// CATEC_ANT and become zeros when that is null.
const QString kOrigin = QStringLiteral("020104000002002339030");
// The 3211 card's codes with its organ 99 written as the entity's court code 7.
const QString kCodes2 = QStringLiteral("0005070104122100244905103");
// VALORIRRF as every expectation here writes it, with a comma even when the run's separator is a
// point.
const QString kIrrf = QStringLiteral("0000000000,00");

class OpsTest : public SettlementTest {
protected:
    void SetUp() override {
        // Entity 1's third value is 7, the code every run passes to f.context.
        entity("1", "1", "7");
        entity("2", "2", "3");
        // Creditor codtip 1, 2 and 3 give the creditor types "2", "1" and "0" that the records
        // expect.
        creditor("1", QStringLiteral("JOSÉ DA SILVA"), "1", "123.456.789-01");
        creditor("2", QStringLiteral("CONSTRUTORA PLANALTO LTDA"), "2", "12.345.678/0001-90");
        creditor("3", QStringLiteral("MARIA CONCEIÇÃO"), "3", "987.654.321-00");
        card({});
        // Card 20 is marked extra "S", yet its share is written, and its codes give kCodes2.
        card({.ficha = 20,
              .programa = "0005",
              .poder = "99",
              .projativ = "1002",
              .catec = "4.4.90.51.03",
              .extra = "S",
              .balco = "3211001"});
        commitment({.pkemp = 1, .nempg = "45", .datae = "2009-03-02"});
        // Commitment 46 belongs to creditor 2, card 20 and 2008, with its own codlo, cfpro and
        // catec for the origin columns.
        commitment({.pkemp = 2,
                    .ficha = 20,
                    .nempg = "46",
                    .datae = "2008-10-01",
                    .codif = "2",
                    .codlo = "0201",
                    .cfpro = "04.122.0002.2002",
                    .catec = "3.3.90.30.01"});
        // Entity 1's accounts: 12.345-6 under ledger 1111201 writes bank digits; 91.001-0 under
        // 3211001 writes nines in their place.
        account("1", "001", "1234-X", "12.345-6", "1111201");
        account("1", "104", "0012", "91.001-0", "3211001");
    }
    QString share10(const QString& codes, const QString& origin, const char* nempg,
                    const char* ordpg, const char* tipoop, const char* dtemp, const char* dtop,
                    const QString& valor, const QString& nome, const char* tipo, const char* cpf,
                    int s) {
        // Type, 25 code and 21 origin characters, commitment and order of 6, operation type,
        // commitment and payment dates, amount of 13, name cut or padded to 50, creditor type,
        // VALORIRRF, 14-digit CPF/CNPJ, 200 blanks and sequence: 374 characters.
        return QStringLiteral("10") + codes + origin + QLatin1String(nempg) + QLatin1String(ordpg) +
               QLatin1String(tipoop) + QLatin1String(dtemp) + QLatin1String(dtop) + valor +
               fit(nome, 50) + QLatin1String(tipo) + kIrrf + QLatin1String(cpf) + blanks(200) +
               seq(s);
    }
    QString cheque11(const QString& codes, const QString& origin, const char* nempg,
                     const char* ordpg, const char* bank, const QString& valor, const char* date,
                     int s) {
        // Codes and origin repeat the share's; the 36 bank characters are bank 3, agency 6,
        // account 12 and cheque number 15, so 2+25+21+6+6+36+13+8+251+6 = 374.
        return QStringLiteral("11") + codes + origin + QLatin1String(nempg) + QLatin1String(ordpg) +
               QLatin1String(bank) + valor + QLatin1String(date) + blanks(251) + seq(s);
    }
};

class OpsSeparatorTest : public OpsTest, public ::testing::WithParamInterface<char> {};

TEST_P(OpsSeparatorTest, WholeFileOfSharesChequesAndAnOrderWithoutCheque) {
    const QChar sep = QLatin1Char(GetParam());
    share(1, "45", "15", "2009-03-10", "1500.00");
    cheque("15", "12.345-6", "850001", "1500.00", "2009-03-11");
    share(2, "46", "16", "2009-03-12", "300.00");
    cheque("16", "91.001-0", "850002", "300.00", "2009-03-12");
    commitment({.pkemp = 3, .nempg = "47", .codif = "3"});
    share(3, "47", "17", "2009-03-20", "100.00");  // no cheque
    share(1, "45", "18", "2009-02-10", "1.00");    // another month
    share(1, "45", "19", "2009-03-10", "-5.00");   // a cancellation: the AOP file's

    // The separator is set just before the run; money13 writes expected amounts, given in cents
    // (150000 for 1500.00), with the same character.
    NumberFormat::setDecimalSeparator(sep);
    BC_OPSMMAA(f.context("7", 3));

    // Expected order is commitment 45, then 47 with its blank "11", then 46 on card 20, although
    // order 16 precedes 17. The February share and the -5.00 share are absent, so six records and
    // the trailer make seven.
    const QStringList records = {
        share10(kCodes, kZeros21, "000045", "000015", "1", "02032009", "10032009",
                money13(150000, sep), QStringLiteral("JOSÉ DA SILVA"), "2", "00012345678901", 1),
        cheque11(kCodes, kZeros21, "000045", "000015", "001001234000000123456999999999999999",
                 money13(150000, sep), "11032009", 2),
        share10(kCodes, kZeros21, "000047", "000017", "1", "02032009", "20032009",
                money13(10000, sep), QStringLiteral("MARIA CONCEIÇÃO"), "0", "00098765432100", 3),
        // The order without cheque: every empty field keeps its columns, blanks in a text
        // field and zeros in a number.
        QStringLiteral("11") + blanks(4) + "00" + blanks(2 + 2 + 3 + 1 + 3 + 6 + 2) + blanks(21) +
            "000000000000" + "000" + "000000" + "000000000000" + "999999999999999" +
            money13(0, sep) + "00000000" + blanks(251) + seq(4),
        share10(kCodes2, kOrigin, "000046", "000016", "3", "01102008", "12032009",
                money13(30000, sep), QStringLiteral("CONSTRUTORA PLANALTO LTDA"), "1",
                "12345678000190", 5),
        cheque11(kCodes2, kOrigin, "000046", "000016", "999999999999999999999000000000850002",
                 money13(30000, sep), "12032009", 6),
        QStringLiteral("99") + blanks(366) + seq(7)};
    // Records 2 and 4 come from the same helpers as records 0 and 1, so their widths follow from
    // those.
    EXPECT_EQ(records[0].size(), 374);
    EXPECT_EQ(records[1].size(), 374);
    EXPECT_EQ(records[3].size(), 374);
    EXPECT_EQ(records[5].size(), 374);
    EXPECT_EQ(records[6].size(), 374);
    EXPECT_EQ(f.inst.readOutput("OPS0309.TXT"), fileOf(records));
    // The court's layout finds every record, the cheque record of the order without cheque too,
    // in its place.
    EXPECT_EQ(layoutProblems(f.inst.readOutput("OPS0309.TXT"), "OPS0309.TXT"), QStringList());
    // Creditor 3's codtip 3 is logged against record 3 with 4. The blank "11" at sequence 4 logs
    // each empty DESDIS code field with 1, PROJATIV and CATEC twice each, and each missing payment
    // field.
    std::vector<LogLine> log = {{"10", 3, 4, "DESFOR", "CODTIP"}};
    for (const char* field : {"PROGRAMA", "PODER", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROJATIV",
                              "PROJATIV", "CATEC", "CATEC"})
        log.push_back({"11", 4, 1, "DESDIS", field});
    for (const char* field : {"NEMPG", "ORDPG", "BANCO", "CONTA", "DATACHEQUE"})
        log.push_back({"11", 4, 1, "RATEIO_PAGAMENTO", field});
    EXPECT_EQ(readLog(f, "BC_OPSMMAA"), logBytes(log));
    // Seven lines are counted: six records and the trailer.
    EXPECT_EQ(f.observer.lines.at(0).lines, u"7");
    EXPECT_EQ(f.observer.progress.last(), u"p1 4/4");
}

INSTANTIATE_TEST_SUITE_P(Separators, OpsSeparatorTest, ::testing::Values(',', '.'));

TEST_F(OpsTest, ThreeSharesGiveSevenLines) {
    // Three commitments paid by order 15 and one cheque of 300.00 make three "10"/"11" pairs plus
    // the trailer.
    commitment({.pkemp = 3, .nempg = "47"});
    commitment({.pkemp = 4, .nempg = "48"});
    for (const char* k : {"45", "47", "48"})
        share(k == QStringLiteral("45") ? 1 : (k == QStringLiteral("47") ? 3 : 4),
              QString::fromLatin1(k), "15", "2009-03-10", "100.00");
    cheque("15", "12.345-6", "850001", "300.00", "2009-03-11");
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 7);
    QStringList kinds;
    for (int i = 0; i < l.size(); ++i) {
        kinds << l[i].left(2);
        // Sequence numbers run across record kinds, 1 to 7, with no restart per kind.
        EXPECT_EQ(l[i].right(6), seq(i + 1));
    }
    EXPECT_EQ(kinds, (QStringList{"10", "11", "10", "11", "10", "11", "99"}));
}

struct BankCase {
    const char* name;
    QString agencia, conta, cheqn, balco;
    const char* expect;  // bank, agency, account and cheque number
    // RATEIO_PAGAMENTO fields expected in the log, each against record 2 with 1.
    std::vector<const char*> log;
};

// googletest prints a failing parameter through this, showing the case's name instead of its raw
// bytes.
void PrintTo(const BankCase& c, std::ostream* os) {
    *os << c.name;
}

class OpsBankTest : public OpsTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(OpsBankTest, BankFieldsFollowTheAccountsLedger) {
    const BankCase& p = GetParam();
    // An account of entity 1 at bank 237; cheque() refers to it by the case's account number.
    account("1", "237", p.agencia, p.conta, p.balco);
    share(1, "45", "15", "2009-03-10", "10.00");
    cheque("15", p.conta, p.cheqn, "10.00", "2009-03-11");
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 3);
    // Column 60 starts the 36 bank characters of the cheque record.
    EXPECT_EQ(l[1].mid(60, 36), QLatin1String(p.expect));
    std::vector<LogLine> log;
    for (const char* field : p.log)
        log.push_back({"11", 2, 1, "RATEIO_PAGAMENTO", field});
    EXPECT_EQ(readLog(f, "BC_OPSMMAA"), logBytes(log));
}

// bank: 1234-X and 77.777-7 keep their digits, padded to 6 and 12, and the cheque number becomes
// nines. lowerCaseX drops a lower-case x like an upper-case one. ledger3211 writes 21 nines and
// the cheque number 123 as 15 digits, or zeros without a number. An account of separators alone
// writes zeros and logs CONTA.
INSTANTIATE_TEST_SUITE_P(Cases, OpsBankTest,
                         ::testing::Values(BankCase{"bank",
                                                    "1234-X",
                                                    "77.777-7",
                                                    "123",
                                                    "1111201",
                                                    "237001234000000777777999999999999999",
                                                    {}},
                                           BankCase{"lowerCaseX",
                                                    "98x",
                                                    "7-x",
                                                    "123",
                                                    "1111201",
                                                    "237000098000000000007999999999999999",
                                                    {}},
                                           BankCase{"ledger3211",
                                                    "1234-X",
                                                    "77.777-7",
                                                    "123",
                                                    "3211001",
                                                    "999999999999999999999000000000000123",
                                                    {}},
                                           BankCase{"ledger3211WithoutChequeNumber",
                                                    "1234-X",
                                                    "77.777-7",
                                                    QString(),
                                                    "3211001",
                                                    "999999999999999999999000000000000000",
                                                    {}},
                                           BankCase{"accountOfSeparatorsOnly",
                                                    QString(),
                                                    "-.X",
                                                    "123",
                                                    "1111201",
                                                    "237000000000000000000999999999999999",
                                                    {"CONTA"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CreditorCase {
    const char* name;
    QString nome, codtip, insmf;
    QString expect;  // name, type, VALORIRRF and CPF/CNPJ (positions 91 to 168)
    // DESFOR fields expected in the log against record 1: CODTIP with 4, the others with 1.
    std::vector<const char*> log;
};

void PrintTo(const CreditorCase& c, std::ostream* os) {
    *os << c.name;
}

class OpsCreditorTest : public OpsTest, public ::testing::WithParamInterface<CreditorCase> {};

TEST_P(OpsCreditorTest, CreditorFields) {
    const CreditorCase& p = GetParam();
    // Creditor 9 and commitment 90 give each case its own creditor, paid from the bank-digit
    // account.
    creditor("9", p.nome, p.codtip, p.insmf);
    commitment({.pkemp = 9, .nempg = "90", .codif = "9"});
    share(9, "90", "15", "2009-03-10", "10.00");
    cheque("15", "12.345-6", "1", "10.00", "2009-03-11");
    // A point as separator; kIrrf still carries a comma in every expectation.
    NumberFormat::setDecimalSeparator(u'.');
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].mid(90, 78), p.expect);
    std::vector<LogLine> log;
    for (const char* field : p.log)
        log.push_back({"10", 1, QLatin1String(field) == u"CODTIP" ? 4 : 1, "DESFOR", field});
    EXPECT_EQ(readLog(f, "BC_OPSMMAA"), logBytes(log));
}

// codtip 1 writes type "2" and codtip 2 type "1", with the CPF or CNPJ digits left-padded to 14. A
// 60-character name is cut to 50. codtip 3 or none writes "0" and logs CODTIP. A blank name and a
// punctuation-only document write 50 blanks and 14 zeros and log NOME and INSMF.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpsCreditorTest,
    ::testing::Values(CreditorCase{"cpf",
                                   "ANA",
                                   "1",
                                   "123.456.789-01",
                                   fit("ANA", 50) + "2" + kIrrf + "00012345678901",
                                   {}},
                      CreditorCase{"cnpj",
                                   "ANA",
                                   "2",
                                   "12.345.678/0001-90",
                                   fit("ANA", 50) + "1" + kIrrf + "12345678000190",
                                   {}},
                      CreditorCase{"longName",
                                   QString(60, u'N'),
                                   "1",
                                   "1",
                                   QString(50, u'N') + "2" + kIrrf + "00000000000001",
                                   {}},
                      CreditorCase{"otherType",
                                   "ANA",
                                   "3",
                                   "1",
                                   fit("ANA", 50) + "0" + kIrrf + "00000000000001",
                                   {"CODTIP"}},
                      CreditorCase{"noType",
                                   "ANA",
                                   QString(),
                                   "1",
                                   fit("ANA", 50) + "0" + kIrrf + "00000000000001",
                                   {"CODTIP"}},
                      CreditorCase{"emptyNameAndDocument",
                                   "  ",
                                   "1",
                                   "./-",
                                   blanks(50) + "2" + kIrrf + "00000000000000",
                                   {"NOME", "INSMF"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Another entity with the same order, commitment number and account number: its share, its
// creditor, its cheque and its account take no part in this entity's records.
TEST_F(OpsTest, AnotherEntitysSameNumbersAreIgnored) {
    card({.ficha = 30, .empresa = "2"});
    commitment({.pkemp = 9, .ficha = 30, .nempg = "45", .datae = "2009-01-05", .codif = "2"});
    // Entity 2's own 12.345-6 is under ledger 3211001; had it been taken for entity 1's cheque,
    // the bank characters would be nines.
    account("2", "001", "9999", "12.345-6", "3211001");
    account("2", "001", "9999", "55.555-5", "1111201");
    share(9, "45", "15", "2009-03-01", "999.00");
    cheque("15", "55.555-5", "770001", "999.00", "2009-03-01");
    share(1, "45", "15", "2009-03-10", "1500.00");
    cheque("15", "12.345-6", "850001", "1500.00", "2009-03-11");
    NumberFormat::setDecimalSeparator(u',');
    BC_OPSMMAA(f.context("7", 3));
    EXPECT_EQ(f.inst.readOutput("OPS0309.TXT"),
              fileOf({share10(kCodes, kZeros21, "000045", "000015", "1", "02032009", "10032009",
                              money13(150000, u','), QStringLiteral("JOSÉ DA SILVA"), "2",
                              "00012345678901", 1),
                      cheque11(kCodes, kZeros21, "000045", "000015",
                               "001001234000000123456999999999999999", money13(150000, u','),
                               "11032009", 2),
                      QStringLiteral("99") + blanks(366) + seq(3)}));
    // No log line at all for this run.
    EXPECT_EQ(readLog(f, "BC_OPSMMAA"), QByteArray());
}

// The account that decides the nines is the entity's own, even when another entity's account of
// the same bank and number comes first.
TEST_F(OpsTest, TheBankAccountIsTheEntitysOwn) {
    // Entity 2's account with the same bank, agency and number is inserted first, under 3211001;
    // the expected bank digits show entity 1's 1111201 decides.
    account("2", "001", "1234-X", "33.333-3", "3211001");
    account("1", "001", "1234-X", "33.333-3", "1111201");
    share(1, "45", "15", "2009-03-10", "10.00");
    cheque("15", "33.333-3", "850001", "10.00", "2009-03-11");
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].mid(60, 36), QStringLiteral("001001234000000333333999999999999999"));
    EXPECT_EQ(readLog(f, "BC_OPSMMAA"), QByteArray());
}

// Two shares of one order: each cheque row is summed once, and each record "11" belongs to the
// share before it.
TEST_F(OpsTest, SharesOfOneOrderCountEachChequeOnce) {
    commitment({.pkemp = 3, .nempg = "45"});  // a reinforcement of commitment 45
    // Shares of 1000.00 and 500.00 on keys 1 and 3, both numbered 45, form one record of 1500.00.
    share(1, "45", "15", "2009-03-10", "1000.00");
    share(3, "45", "15", "2009-03-10", "500.00");
    share(2, "46", "15", "2009-03-10", "300.00");
    cheque("15", "12.345-6", "850001", "1800.00", "2009-03-11");
    NumberFormat::setDecimalSeparator(u',');
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 5);
    // Column 77 holds the share amount and column 96 the cheque amount; the 1800.00 cheque appears
    // whole in both "11" records.
    EXPECT_EQ(l[0].mid(77, 13), QStringLiteral("0000001500,00"));
    EXPECT_EQ(l[1].mid(2, 25), kCodes);
    EXPECT_EQ(l[1].mid(48, 6), QStringLiteral("000045"));
    EXPECT_EQ(l[1].mid(96, 13), QStringLiteral("0000001800,00"));
    EXPECT_EQ(l[2].mid(77, 13), QStringLiteral("0000000300,00"));
    EXPECT_EQ(l[3].mid(2, 46), kCodes2 + kOrigin);
    EXPECT_EQ(l[3].mid(48, 6), QStringLiteral("000046"));
    EXPECT_EQ(l[3].mid(96, 13), QStringLiteral("0000001800,00"));
}

TEST_F(OpsTest, ShareOnAnEarlierYearCommitmentWithoutEconomicCode) {
    // With CATEC_ANT null the origin's last six digits become zeros, and both records log it with
    // 1.
    f.inst.exec("UPDATE DESPES SET CATEC_ANT = NULL WHERE PKEMP = 2");
    share(2, "46", "16", "2009-03-12", "300.00");
    cheque("16", "91.001-0", "850002", "300.00", "2009-03-12");
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].mid(27, 21), QStringLiteral("020104000002002000000"));
    EXPECT_EQ(l[1].mid(27, 21), QStringLiteral("020104000002002000000"));
    EXPECT_EQ(readLog(f, "BC_OPSMMAA"),
              logBytes({{"10", 1, 1, "DESPES", "CATEC_ANT"}, {"11", 2, 1, "DESPES", "CATEC_ANT"}}));
}

// A share entered without commitment number: its creditor and its cheque are still found, as a
// null number matches a null number.
TEST_F(OpsTest, AShareWithoutCommitmentNumberFindsItsCreditorAndCheque) {
    share(1, QString(), "15", "2009-03-10", "1500.00");
    cheque("15", "12.345-6", "850001", "1500.00", "2009-03-11");
    NumberFormat::setDecimalSeparator(u',');
    BC_OPSMMAA(f.context("7", 3));
    const QStringList l = lines("OPS0309.TXT");
    ASSERT_EQ(l.size(), 3);
    // The commitment date, the creditor's name and the cheque fields come out as they do for the
    // numbered share of commitment 45.
    EXPECT_EQ(l[0].mid(61, 29), QStringLiteral("02032009") + "10032009" + "0000001500,00");
    EXPECT_EQ(l[0].mid(90, 50), fit(QStringLiteral("JOSÉ DA SILVA"), 50));
    EXPECT_EQ(l[1].mid(60, 57), QStringLiteral("001001234000000123456999999999999999") +
                                    "0000001500,00" + "11032009");
}

}  // namespace
