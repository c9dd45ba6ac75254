#include "balance/BC_CTBMMAA.h"

#include <gtest/gtest.h>

#include "BalanceSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

const QString kCtbLog = QStringLiteral("BC_CTBMMAA");

class CtbTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "7"});
        f.tables.entity({.empresa = "2",
                         .nome = "CÂMARA",
                         .tipo = EntityTables::kFourMonth,
                         .codaudesp = "12"});
    }
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }

    struct Account {
        QString empresa = QStringLiteral("1");
        QString banco{}, agencia{}, conta{};
        QString balco = QStringLiteral("11120100");
        QString recur{};
        QString saldoInicial = QStringLiteral("0.00");
        QString saldo = QStringLiteral("0.00");
    };
    void account(const Account& a) {
        f.inst.exec(
            "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, "
            "SALDO, DTLAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2009-01-01')",
            {a.empresa, a.banco, a.agencia, a.conta, a.balco, a.recur, a.saldoInicial, a.saldo});
    }
    QByteArray run(int month = 3, const char* code = "7") {
        BC_CTBMMAA(f.context(QString::fromLatin1(code), month));
        return f.inst.readOutput(QStringLiteral("CTB%1").arg(month, 2, 10, QChar(u'0')) +
                                 QStringLiteral("09.TXT"));
    }

    RunFixture f;
};

QString record(const QString& bank, const QString& verba, const QString& saldoInicial,
               const QString& saldo, int s) {
    return QStringLiteral("10") + QStringLiteral("07") + bank + fit(verba, 50) + saldoInicial +
           saldo + seq(s);
}

QByteArray file(const QStringList& records) {
    return bytes(records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString trailer(int s) {
    return QStringLiteral("99") + blanks(99) + seq(s);
}

class CtbWholeFile : public CtbTest, public ::testing::WithParamInterface<char> {};

// Every kind of account of one entity, under a comma and a point: the file always carries a
// comma, and its rows come in the order of the grouping (bank, agency, account, ledger account).
TEST_P(CtbWholeFile, EveryAccountAndItsLog) {
    NumberFormat::setDecimalSeparator(QChar(GetParam()));
    // The cash account: no bank data, nines in the file, and still its own resource.
    account({.balco = "31110100",
             .recur = "CAIXA DA TESOURARIA",
             .saldoInicial = "150.00",
             .saldo = "75.25"});
    // A bank account in two rows of the table: one record with their sums.
    account({.banco = "1",
             .agencia = "1234-5",
             .conta = "12345-x",
             .recur = "RECURSOS PRÓPRIOS",
             .saldoInicial = "1000.50",
             .saldo = "-250.75"});
    account({.banco = "1",
             .agencia = "1234-5",
             .conta = "12345-x",
             .recur = "RECURSOS PRÓPRIOS",
             .saldoInicial = "0.50",
             .saldo = "-0.25"});
    // One account number at two agencies, each with its own resource.
    account({.banco = "104",
             .agencia = "0001 X",
             .conta = "5555",
             .balco = "11120200",
             .recur = "FUNDEB",
             .saldoInicial = "12345678.91",
             .saldo = "1234567890.12"});
    account({.banco = "104",
             .agencia = "0002",
             .conta = "5555",
             .balco = "11120200",
             .recur = "SAÚDE",
             .saldoInicial = "-1234567890.12",
             .saldo = "10"});
    // A linked account without resource.
    account({.banco = "237",
             .agencia = "777",
             .conta = "1 2-3",
             .balco = "31210000",
             .recur = "   ",
             .saldoInicial = "5",
             .saldo = "6"});
    // Another entity's account stays out.
    account({.empresa = "2", .banco = "341", .agencia = "1", .conta = "1", .recur = "CÂMARA"});

    const QByteArray out = run();
    const QStringList records = {
        record("999999999999999999999", "CAIXA DA TESOURARIA", "0000000150,00", "0000000075,25", 1),
        record("001012345000000012345", "RECURSOS PRÓPRIOS", "0000001001,00", "-000000251,00", 2),
        record("104000001000000005555", "FUNDEB", "0012345678,90", "1234567890,12", 3),
        record("104000002000000005555", "SAÚDE", "-1234567890,12", "0000000010,00", 4),
        record("237000777000000001 23", "", "0000000005,00", "0000000006,00", 5),
        trailer(6)};
    EXPECT_EQ(out, file(records));
    // The check of the court's layout stops the opening balance of fourteen characters and the
    // account number with a blank in it.
    EXPECT_EQ(
        layoutProblems(out, "CTB0309.TXT"),
        QStringList({"tamanho-do-registro 4 : 108 caracteres: o registro \"10\" de CTB tem 107",
                     "tipo-do-campo 5 CONTA: colunas 14 a 25 trazem \"000000001 23\"; o "
                     "leiaute pede dígitos"}));
    EXPECT_EQ(readLog(f, kCtbLog), logBytes({{"10", 3, 4, "DESCON", "SALDO"},
                                             {"10", 4, 4, "DESCON", "SALDOINICIAL"},
                                             {"10", 5, 1, "DESCON", "RECUR"}}));
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"6");
    EXPECT_EQ(f.observer.progress.first(), u"p1 0/2");
    EXPECT_EQ(f.observer.progress.last(), u"p1 6/6");
}

INSTANTIATE_TEST_SUITE_P(Separators, CtbWholeFile, ::testing::Values(',', '.'));

TEST_F(CtbTest, SameContentForEveryMonth) {
    account({.banco = "1", .agencia = "1", .conta = "1", .recur = "PRÓPRIOS", .saldo = "1"});
    const QByteArray january = run(1);
    EXPECT_EQ(run(12), january);
    EXPECT_TRUE(january.startsWith("1007001000001000000000001"));
}

// The resource is looked up with the values the accounts query read: a cash account kept without
// bank, agency or number finds its own row instead of a false "Campo Vazio".
TEST_F(CtbTest, CashAccountWithoutBankDataFindsItsResource) {
    account({.balco = "31110100", .recur = "CAIXA"});
    EXPECT_EQ(run(),
              file({record("999999999999999999999", "CAIXA", "0000000000,00", "0000000000,00", 1),
                    trailer(2)}));
    EXPECT_EQ(readLog(f, kCtbLog), QByteArray());
}

// The agency is part of the lookup: one account number at two agencies keeps each resource.
TEST_F(CtbTest, OneNumberAtTwoAgenciesKeepsEachResource) {
    account({.banco = "001", .agencia = "0002", .conta = "9", .recur = "SEGUNDA"});
    account({.banco = "001", .agencia = "0001", .conta = "9", .recur = "PRIMEIRA"});
    const QByteArray out = run();
    EXPECT_EQ(
        out, file({record("001000001000000000009", "PRIMEIRA", "0000000000,00", "0000000000,00", 1),
                   record("001000002000000000009", "SEGUNDA", "0000000000,00", "0000000000,00", 2),
                   trailer(3)}));
}

// An opening balance whose text already fills the field still gets its comma.
TEST_F(CtbTest, OpeningBalanceOfThirteenCharactersCarriesAComma) {
    NumberFormat::setDecimalSeparator(u'.');
    account({.banco = "1",
             .agencia = "1",
             .conta = "1",
             .recur = "X",
             .saldoInicial = "-999999999.99",
             .saldo = "999999999.99"});
    const QByteArray out = run();
    // 999,999,999.99 rounds to ten integer digits at nine significant ones: written exactly and
    // logged.
    EXPECT_EQ(out.mid(75, 13), "-999999999,99");
    EXPECT_EQ(out.mid(88, 13), "0999999999,99");
    EXPECT_EQ(readLog(f, kCtbLog),
              logBytes({{"10", 1, 4, "DESCON", "SALDOINICIAL"}, {"10", 1, 4, "DESCON", "SALDO"}}));
}

// A resource longer than its 50 columns is cut and the balances keep their place.
TEST_F(CtbTest, LongResourceIsCut) {
    const QString verba = QString(49, u'R') + QStringLiteral("ÇÃO DE RECURSOS");
    account({.banco = "1", .agencia = "1", .conta = "1", .recur = verba, .saldo = "2"});
    const QByteArray out = run();
    EXPECT_EQ(
        out,
        file({record("001000001000000000001", verba.left(50), "0000000000,00", "0000000002,00", 1),
              trailer(2)}));
    EXPECT_EQ(readLog(f, kCtbLog), QByteArray());
}

struct BankCase {
    const char* name;
    const char* banco;
    const char* agencia;
    const char* conta;
    const char* balco;
    const char* expected;  // positions 5 to 25
};

class CtbBankFields : public CtbTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(CtbBankFields, CleansAndFills) {
    const BankCase& p = GetParam();
    account(
        {.banco = p.banco, .agencia = p.agencia, .conta = p.conta, .balco = p.balco, .recur = "R"});
    EXPECT_EQ(QString::fromLatin1(run().mid(4, 21)), QString::fromLatin1(p.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtbBankFields,
    ::testing::Values(BankCase{"dashesAndX", "1", "1234-5", "12345-x", "11120100",
                               "001012345000000012345"},
                      BankCase{"blanksStayInTheNumber", "01", "12 34", "12 34", "11120100",
                               "001001234000000012 34"},
                      BankCase{"longValuesAreCutFirst", "00123", "1234567-8", "1234567890123-X",
                               "11120100", "001123456123456789012"},
                      BankCase{"upperX", "341", "X12X", "X9X", "11120100", "341000012000000000009"},
                      BankCase{"cashAccountWhateverItHolds", "1", "1234-5", "12345-x", "31110100",
                               "999999999999999999999"},
                      BankCase{"nearCashAccount", "1", "1", "1", "3112", "001000001000000000001"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
