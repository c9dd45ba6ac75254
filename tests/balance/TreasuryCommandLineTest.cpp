/*
 * Runs the whole --balancete command line for a four-month entity, court code 9, in month 12, once
 * with a comma and once with a period as the decimal separator. The test seeds a bank account and
 * a cash account, a budget card and an extra-budget card, a creditor, two commitments, a note and
 * a contract. It then checks the exit status, the order in which the file names appear in the
 * output, and the exact bytes of CTB, NTF, CON and EXT.
 */
#include <gtest/gtest.h>

#include <QTextStream>

#include "BalanceSupport.h"
#include "cli/CommandLine.h"
#include "output/NumberFormat.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

// The parameter is the decimal separator. TearDown restores the default, so one instance's
// separator does not reach other tests.
class TreasuryCommandLine : public ::testing::TestWithParam<char> {
protected:
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
};

// The whole balance run through the command line of a four-month entity: the four files come
// after EMP, CTB always with a comma, the others with the regional separator.
TEST_P(TreasuryCommandLine, FourMonthEntityInDecember) {
    const QChar sep = QChar(GetParam());
    NumberFormat::setDecimalSeparator(sep);
    TestInstallation inst;
    EntityTables(inst).entity({.empresa = "5",
                               .nome = "FUNDO MUNICIPAL",
                               .tipo = EntityTables::kFourMonth,
                               .codaudesp = "9"});
    inst.exec(
        "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, "
        "SALDO, DTLAN) VALUES (5, '001', '0001-9', '77-X', '11120100', 'FUNDO', 10.10, "
        "-20.20, '2009-12-31')");
    inst.exec(
        "INSERT INTO DESCON (EMPRESA, CONTA, BALCO, DTLAN) VALUES (5, 'CX', '31110100', "
        "'2010-01-02')");
    inst.exec("INSERT INTO ORDCAI (CONTA, CREDI, DEBIT) VALUES ('CX', 15.00, 5.50)");
    inst.exec("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('32311000', 'INSS')");
    inst.exec(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, "
        "PROJATIV, CATEC, EXTRA) VALUES (1, 5, '0010', '03', '02', '10', '301', '2006', "
        "'3.3.90.30.01', 'N')");
    inst.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 5, 'S', '32311000')");
    inst.exec(
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, INEST, CEP, UF) VALUES (1, "
        "'FARMÁCIA', 2, '12.345.678/0001-90', '99', '73760000', 'GO')");
    inst.exec(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CONTRATO) VALUES "
        "(1, 1, 301, '2009-09-15', 1234.50, 1, '0008/2009')");
    inst.exec(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (2, 2, 302, "
        "'2009-11-30', 135.79, 1)");
    inst.exec(
        "INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (1, '55', 'U', "
        "'2009-10-01', 1234.50)");
    inst.exec(
        "INSERT INTO CONTRATOS (CODIGO, MODALI, OBJETO, DTASSI, DTPUBL, VIGENI, VIGENF, "
        "VALCON, CODIF) VALUES ('0008/2009', 'PREGAO', 'MEDICAMENTOS', '2009-09-01', "
        "'2009-09-02', '2009-09-03', '2010-09-02', 9876.54, 1)");
    inst.seedParamFiles();
    inst.closeDatabase();

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const int rc = CommandLine::run({"--ini", inst.iniPath(), "--orgao", "9", "--mes", "12",
                                     "--saida", inst.outputFolder(), "--balancete"},
                                    inst.iniPath(), out, err);
    // On failure both streams are printed to show why.
    ASSERT_EQ(rc, 0) << outText.toStdString() << errText.toStdString();
    const QString o = outText;
    // indexOf gives -1 for a missing name. Because the chain demands emp >= 0 and each later index
    // to be strictly greater, every name must be present and in order.
    const qsizetype emp = o.indexOf(u"EMP1209.TXT"), ctb = o.indexOf(u"CTB1209.TXT"),
                    ntf = o.indexOf(u"NTF1209.TXT"), con = o.indexOf(u"CON1209.TXT"),
                    ext = o.indexOf(u"EXT1209.TXT");
    EXPECT_TRUE(emp >= 0 && emp < ctb && ctb < ntf && ntf < con && con < ext) << o.toStdString();

    // Turns the comma of an expected amount into the separator under test. With '.',
    // "0000001234,50" becomes "0000001234.50". The CTB expectation deliberately does not use it.
    auto amount = [&](const char* text) { return QString::fromLatin1(text).replace(u',', sep); };
    // The cash account without resource first, then the bank account.
    EXPECT_EQ(inst.readOutput("CTB1209.TXT"),
              bytes(QStringLiteral("1009999999999999999999999") + blanks(50) +
                    QStringLiteral("0000000000,000000000000,00") + seq(1) + QStringLiteral("\r\n") +
                    QStringLiteral("1009001000019000000000077") + fit(QStringLiteral("FUNDO"), 50) +
                    QStringLiteral("0000000010,10-000000020,20") + seq(2) +
                    QStringLiteral("\r\n99") + blanks(99) + seq(3) + QStringLiteral("\r\n")));
    // Only the first 210 bytes, the start of the first record, are compared.
    EXPECT_EQ(
        inst.readOutput("NTF1209.TXT").left(210),
        bytes(QStringLiteral("100010030210301200633903001000301") + QStringLiteral("0000000055") +
              fit(QStringLiteral("U"), 8) + fit(QStringLiteral("301"), 15) +
              QStringLiteral("01102009") + amount("0000001234,50") + amount("0000001234,50") +
              QStringLiteral("12345678000190") + QStringLiteral("000000000000099").repeated(2) +
              QStringLiteral("73760000GO") + fit(QStringLiteral("FARMÁCIA"), 50) + seq(1)));
    // 21 bytes is the 8-digit date plus the 13-character amount. VIGENF '2010-09-02' appears as
    // 02092010 next to VALCON 9876.54.
    EXPECT_EQ(inst.readOutput("CON1209.TXT").mid(260, 21),
              bytes(QStringLiteral("02092010") + amount("0000009876,54")));
    // The single record comes from commitment 302 on card 2, an extra card whose account is titled
    // INSS, dated 30112009 with 135.79. The trailer's 9,50 equals 15.00 minus 5.50 from the ORDCAI
    // row.
    EXPECT_EQ(inst.readOutput("EXT1209.TXT"),
              bytes(QStringLiteral("10101") + fit(QStringLiteral("INSS"), 50) +
                    QStringLiteral("30112009") + amount("0000000135,79") + blanks(4) + seq(1) +
                    QStringLiteral("\r\n99") + amount("0000000000,00").repeated(3) +
                    amount("0000000009,50") + amount("0000000000,00").repeated(2) + seq(2) +
                    QStringLiteral("\r\n")));
}

INSTANTIATE_TEST_SUITE_P(Separators, TreasuryCommandLine, ::testing::Values(',', '.'));

}  // namespace
