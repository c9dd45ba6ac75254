/*
 * Drives BC_EMPMMAA against rows set up through a RunFixture, then checks three things: the
 * fixed-width commitment file it writes, its error log, and what it reports to the observer.
 * EmpTest's SetUp seeds two numbered entities, a creditor and a work. Each test then adds budget
 * cards with card() and commitment rows with entry(), and runs the generator with context "1" for
 * month 3. It reads the results back through lines(), numbers() and log(). EmpFieldTest runs one
 * commitment per row of a table of creditor, number, element and source values, comparing fixed
 * positions of the four records and the exact log text.
 */
#include "balance/BC_EMPMMAA.h"

#include <gtest/gtest.h>

#include <QFile>

#include "BalanceSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// Builds one expected error-log line, ended by CRLF, in the text the generator writes. The code
// indexes desc from 1, so code 1 picks the first description and code 4 the last; callers pass
// only codes 1 to 4.
QString logLine(const char* rec, int s, int code, const char* table, const char* field) {
    static const char* const desc[] = {"Campo Vazio", "Tabela Vazia", "Registro não Encontrado",
                                       "Informação do Registro Inválida"};
    return QStringLiteral(
               "Registro:%1 Sequência:%2 Erro:%3 Descrição do Erro: %4(Arquivo:%5, "
               "Campo:%6)\r\n")
        .arg(QLatin1String(rec))
        .arg(s)
        .arg(code)
        .arg(QString::fromUtf8(desc[code - 1]), QLatin1String(table), QLatin1String(field));
}

// The 25-character classification that follows the two-character type in every "10", "11" and "12"
// record. EmpFieldTest takes only its first 23 characters as fixed, since the last two come from
// the card's element.
const QString kClass = QStringLiteral("0004020104122") + QStringLiteral("2001") +
                       QStringLiteral("339030") + QStringLiteral("01");

class EmpTest : public ::testing::Test {
protected:
    // Entities "1" and "3" get different type codes. Creditor "1" has a punctuated CPF that the
    // "10" record writes as digits padded to 14. Work 12 of 2008 is what the "12" records show as
    // "00122008".
    void SetUp() override {
        entity("1", "1");
        entity("3", "2");
        creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
        f.tables.work("12", "2008", QString());
    }
    // Tests that set the decimal separator would otherwise leave it set for the tests that follow.
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }

    void entity(const char* code, const char* tipo) { f.tables.numberedEntity(code, tipo); }
    void creditor(const QString& codif, const QString& nome, const QString& codtip,
                  const QString& insmf) {
        f.tables.creditor(codif, nome, codtip, insmf);
    }
    // The defaults make a card of entity 1 on element 3.3.90.30.01 with extra "N".
    // MonthlyEntitySelectsItsMonthOfTheYear shows that a card with extra "S", or one of entity 3,
    // is left out of the file.
    void card(int ficha, const QString& fongrupo, const QString& catec = "3.3.90.30.01",
              const char* empresa = "1", const char* extra = "N") {
        f.tables.card({.ficha = ficha,
                       .empresa = empresa,
                       .catec = catec,
                       .fongrupo = fongrupo,
                       .extra = extra});
    }
    // The defaults describe commitment number 45 of 10 March 2009 for 1000.00 to creditor 1. Its
    // two-line description reaches the "10" record with the line break turned into a space.
    struct Entry {
        int ficha = 10;
        QString nempg = QStringLiteral("45");
        QString datae = QStringLiteral("2009-03-10");
        QString vadem = QStringLiteral("1000.00");
        QString codif = QStringLiteral("1");
        QString codobra = QString();
        QString produ = QStringLiteral("AQUISIÇÃO DE MATERIAL\nDE CONSUMO");
    };
    // Each call inserts a new row under the next primary key, starting at 1, so a test can add
    // entries without choosing keys.
    void entry(const Entry& e) {
        f.tables.commitment({.pkemp = ++pkemp,
                             .ficha = e.ficha,
                             .nempg = e.nempg,
                             .datae = e.datae,
                             .vadem = e.vadem,
                             .codif = e.codif,
                             .codobra = e.codobra,
                             .produ = e.produ});
    }
    QStringList lines(const char* name) { return recordsOf(f, QString::fromLatin1(name)); }
    // Returns an empty string when the generator wrote no log file, so a test expecting no errors
    // compares against QString().
    QString log() {
        const QString path = f.inst.outputFolder() + QStringLiteral("log_erro_BC_EMPMMAA.dat");
        return QFile::exists(path) ? QString::fromLatin1(readBytes(path)) : QString();
    }
    // The commitment numbers of the records "10", in file order.
    QStringList numbers(const char* name) {
        QStringList n;
        for (const QString& l : lines(name))
            if (l.startsWith(u"10"))
                n << l.mid(27, 6);
        n.sort();
        return n;
    }

    RunFixture f;
    // Counter behind entry(). gtest builds a new fixture object for each test, so keys restart at
    // 1.
    int pkemp = 0;
};

TEST_F(EmpTest, WholeFileOfACommitmentWithTwoSourcesAndAWork) {
    card(10, "01");
    card(11, "02");
    entry({.ficha = 10, .vadem = "1000.00", .codobra = "12"});
    entry({.ficha = 11, .vadem = "500.00"});
    entry({.ficha = 10, .vadem = "-100.00", .produ = "ANULAÇÃO"});  // cancellation: left out
    entry({.ficha = 10, .nempg = "46", .datae = "2009-02-10"});     // another month

    // The point is set as the regional separator, yet every expected amount below is written with
    // a comma.
    NumberFormat::setDecimalSeparator(u'.');
    BC_EMPMMAA(f.context("1", 3));

    // Layout traced: type 2 + class 25 + number 6 + source 2 + day-month-year date 8 + amount 13 +
    // name 50 + creditor type 1 + CPF 14 + description 200 + sequence 6 = 327. The 1500,00 is the
    // 1000.00 and 500.00 entries of number 45 in March, without the cancellation or the February
    // entry.
    const QString r10 = QStringLiteral("10") + kClass + QStringLiteral("000045") +
                        QStringLiteral("01") + QStringLiteral("10032009") +
                        QStringLiteral("0000001500,00") + fit(QStringLiteral("JOSÉ DA SILVA"), 50) +
                        QStringLiteral("2") + QStringLiteral("00012345678901") +
                        fit(QStringLiteral("AQUISIÇÃO DE MATERIAL DE CONSUMO"), 200) + seq(1);
    // Each "11" record carries one card's source group and that card's amount, padded with blanks
    // to the same 327 characters.
    auto source = [&](const char* fonte, const char* valor, int s) {
        return QStringLiteral("11") + kClass + QStringLiteral("000045") + QLatin1String(fonte) +
               QLatin1String(valor) + blanks(273) + seq(s);
    };
    // The "12" record of work 12 of 2008, carrying the 1000,00 of the entry that names the work.
    auto work = [&](int s) {
        return QStringLiteral("12") + kClass + QStringLiteral("000045") +
               QStringLiteral("00122008") + QStringLiteral("0000001000,00") + blanks(267) + seq(s);
    };
    // Expected order: the "10" record, then each source's "11" followed by a "12", then the "99"
    // trailer. Sequences run 1 to 6 across all record types.
    const QStringList records = {r10,     source("01", "0000001000,00", 2),
                                 work(3), source("02", "0000000500,00", 4),
                                 work(5), QStringLiteral("99") + blanks(319) + seq(6)};
    for (const QString& r : records)
        ASSERT_EQ(r.size(), 327);
    // Records are joined with CRLF, the file also ends with one, and the comparison is on Latin-1
    // bytes.
    EXPECT_EQ(f.inst.readOutput("EMP0309.TXT"),
              (records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    EXPECT_EQ(layoutProblems(f.inst.readOutput("EMP0309.TXT"), "EMP0309.TXT"), QStringList());
    EXPECT_EQ(log(), QString());
    // A single observer line for the one file, counting its six records.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"6");
    EXPECT_EQ(f.observer.progress.last(), u"p1 2/2");
}

// Only numbers 2 and 3 are kept. Numbers 1 and 4 fall on either side of March, and 5 is of 2008.
// Numbers 6 and 7 have a zero or negative amount. Numbers 8 and 9 are on a card with extra "S" or
// of entity 3. Number 10 names a creditor with no row.
TEST_F(EmpTest, MonthlyEntitySelectsItsMonthOfTheYear) {
    card(10, "01");
    card(20, "01", "3.3.90.30.01", "1", "S");  // not budgetary
    card(30, "01", "3.3.90.30.01", "3");       // another entity
    entry({.nempg = "1", .datae = "2009-02-28"});
    entry({.nempg = "2", .datae = "2009-03-01"});
    entry({.nempg = "3", .datae = "2009-03-31"});
    entry({.nempg = "4", .datae = "2009-04-01"});
    entry({.nempg = "5", .datae = "2008-03-15"});  // another year
    entry({.nempg = "6", .vadem = "0.00"});
    entry({.nempg = "7", .vadem = "-5.00"});
    entry({.ficha = 20, .nempg = "8"});
    entry({.ficha = 30, .nempg = "9"});
    entry({.nempg = "10", .codif = "99"});  // no creditor row
    BC_EMPMMAA(f.context("1", 3));
    EXPECT_EQ(numbers("EMP0309.TXT"), (QStringList{"000002", "000003"}));
}

TEST_F(EmpTest, EmptyCommitmentNumberIsAnsweredAsNoRow) {
    // The null number reaches the detail, source and works queries as an empty text against an
    // integer column: each answers "no row" instead of a conversion error.
    card(10, "01");
    entry({.nempg = QString(), .codobra = "12"});
    BC_EMPMMAA(f.context("1", 3));
    const QStringList l = lines("EMP0309.TXT");
    ASSERT_EQ(l.size(), 2);
    // With no number, the "10" record still appears with 000000, source 01, a blank date, blank
    // name and description, creditor type 0 and a zero CPF. No "11" or "12" follows, so the file
    // holds only this record and the trailer.
    EXPECT_EQ(l[0], QStringLiteral("10") + kClass + QStringLiteral("000000") +
                        QStringLiteral("01") + blanks(8) + QStringLiteral("0000001000,00") +
                        blanks(50) + QStringLiteral("0") + QString(14, u'0') + blanks(200) +
                        seq(1));
    // Every problem is logged against record "10" at sequence 1: the empty fields with code 1, the
    // creditor type with code 4.
    EXPECT_EQ(log(),
              logLine("10", 1, 1, "DESPES", "NEMPG") + logLine("10", 1, 1, "DESPES", "DATAE") +
                  logLine("10", 1, 1, "DESFOR", "NOME") + logLine("10", 1, 4, "DESFOR", "CODTIP") +
                  logLine("10", 1, 1, "DESFOR", "INSMF") + logLine("10", 1, 1, "DESPES", "PRODU"));
}

// One run of EmpFieldTest: the creditor type code, tax number and name, commitment number,
// element, description and source group to insert, then what the records and the log must show.
struct FieldCase {
    const char* name;
    const char* codtip;
    const char* insmf;
    const char* nempg;
    const char* catec;
    const char* nome;
    const char* produ;
    const char* fongrupo;  // nullptr: null
    const char* tipo;      // expected creditor type
    const char* cpf;       // expected CPF/CNPJ
    const char* nro10;     // expected number in "10" and "11"
    const char* nro12;     // expected number in "12"
    const char* fonte;     // expected source in "11"
    // Expected log lines in order; an empty list means the run must write no log.
    QStringList log;
};

class EmpFieldTest : public EmpTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(EmpFieldTest, WritesAndLogs) {
    const FieldCase& p = GetParam();
    // Creditor 2 and card 10 come from the case, on top of SetUp's rows. The entry names work 12
    // so that the file gets a "12" record.
    creditor("2", QString::fromUtf8(p.nome), QString::fromLatin1(p.codtip),
             QString::fromLatin1(p.insmf));
    card(10, p.fongrupo ? QString::fromLatin1(p.fongrupo) : QString(),
         QString::fromLatin1(p.catec));
    entry({.nempg = p.nempg, .codif = "2", .codobra = "12", .produ = QString::fromUtf8(p.produ)});
    BC_EMPMMAA(f.context("1", 3));
    const QStringList l = lines("EMP0309.TXT");
    // Four records: "10", "11", "12" and the trailer.
    ASSERT_EQ(l.size(), 4);
    const QString nro10 = QString::fromLatin1(p.nro10), nro12 = QString::fromLatin1(p.nro12);
    const QString cls = l[0].mid(2, 25);
    // The class ends with two characters of the element: mid(10, 2) of "3.3.90.30.01" is "01", and
    // of "3.3.90.30.00" it is "00".
    EXPECT_EQ(cls, kClass.left(23) + QString::fromLatin1(p.catec).mid(10, 2));
    EXPECT_EQ(l[0].mid(27, 6), nro10);
    // Position 106 holds the creditor type. Positions 107 to 120 hold the tax number's digits,
    // punctuation removed and zero-padded to 14.
    EXPECT_EQ(l[0].mid(106, 1), QString::fromLatin1(p.tipo));
    EXPECT_EQ(l[0].mid(107, 14), QString::fromLatin1(p.cpf));
    // The name is checked at positions 56 to 105, fitted to 50 characters.
    EXPECT_EQ(l[0].mid(56, 50), fit(QString::fromUtf8(p.nome), 50));
    EXPECT_EQ(l[0].size(), 327);
    EXPECT_EQ(l[1], QStringLiteral("11") + cls + nro10 + QString::fromLatin1(p.fonte) +
                        QStringLiteral("0000001000,00") + blanks(273) + seq(2));
    // The "12" record pads the number to six digits but does not cut it, so longNumber expects all
    // seven digits here, while "10" and "11" keep the first six.
    EXPECT_EQ(l[2], QStringLiteral("12") + cls + nro12.rightJustified(6, u'0') +
                        QStringLiteral("00122008") + QStringLiteral("0000001000,00") + blanks(267) +
                        seq(3));
    EXPECT_EQ(log(), p.log.join(QString()));
}

// Creditor type code 2 becomes type 1 and code 1 becomes 2, without a log line. Code 3 becomes 0
// and is logged with code 4. A seven-digit number, sub-element 00 or a null source is logged once
// per record it reaches. Punctuation alone becomes fourteen zeros. Blank name and description are
// logged as empty.
INSTANTIATE_TEST_SUITE_P(Cases, EmpFieldTest,
                         ::testing::Values(FieldCase{"company",
                                                     "2",
                                                     "12.345.678/0001-90",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     "COMÉRCIO LTDA",
                                                     "MATERIAL",
                                                     "01",
                                                     "1",
                                                     "12345678000190",
                                                     "000045",
                                                     "45",
                                                     "01",
                                                     {}},
                                           FieldCase{"otherCreditorType",
                                                     "3",
                                                     "123.456.789-01",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     "JOÃO",
                                                     "MATERIAL",
                                                     "1",
                                                     "0",
                                                     "00012345678901",
                                                     "000045",
                                                     "45",
                                                     "01",
                                                     {logLine("10", 1, 4, "DESFOR", "CODTIP")}},
                                           FieldCase{"longNumber",
                                                     "1",
                                                     "123.456.789-01",
                                                     "1234567",
                                                     "3.3.90.30.01",
                                                     "JOÃO",
                                                     "MATERIAL",
                                                     "01",
                                                     "2",
                                                     "00012345678901",
                                                     "123456",
                                                     "1234567",
                                                     "01",
                                                     {logLine("10", 1, 4, "DESPES", "NEMPG"),
                                                      logLine("11", 2, 4, "DESPES", "NEMPG"),
                                                      logLine("12", 3, 4, "DESPES", "NEMPG")}},
                                           FieldCase{"subElementZero",
                                                     "1",
                                                     "123.456.789-01",
                                                     "45",
                                                     "3.3.90.30.00",
                                                     "JOÃO",
                                                     "MATERIAL",
                                                     "01",
                                                     "2",
                                                     "00012345678901",
                                                     "000045",
                                                     "45",
                                                     "01",
                                                     {logLine("10", 1, 4, "DESDIS", "DESDOBRO"),
                                                      logLine("11", 2, 4, "DESDIS", "DESDOBRO"),
                                                      logLine("12", 3, 4, "DESDIS", "DESDOBRO")}},
                                           FieldCase{"emptyCreditorAndDescription",
                                                     "1",
                                                     "..-/",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     "  ",
                                                     "   ",
                                                     "01",
                                                     "2",
                                                     "00000000000000",
                                                     "000045",
                                                     "45",
                                                     "01",
                                                     {logLine("10", 1, 1, "DESFOR", "NOME"),
                                                      logLine("10", 1, 1, "DESFOR", "INSMF"),
                                                      logLine("10", 1, 1, "DESPES", "PRODU")}},
                                           FieldCase{"nullSource",
                                                     "1",
                                                     "123.456.789-01",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     "JOÃO",
                                                     "MATERIAL",
                                                     nullptr,
                                                     "2",
                                                     "00012345678901",
                                                     "000045",
                                                     "45",
                                                     "00",
                                                     {logLine("11", 2, 1, "DESDIS", "FONGRUPO"),
                                                      logLine("12", 3, 1, "DESDIS", "FONGRUPO")}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
