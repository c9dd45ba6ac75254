/*
 * Tests the DSP expense file for monthly entity "1" and four-month entity "3". Each test builds
 * budget cards, DESALD alterations and commitments through the fixture's helpers, runs BC_DSPMMAA
 * for an entity and month, and compares the file's records ("10" per action, "11" per element,
 * "12" per element and source, then "99") either whole or column by column. It also compares the
 * error log entry by entry. The cases cover a full file, January, a four-month window, a card that
 * is not found, the order in which wide values are logged, and parameterized field cases.
 */
#include "balance/BC_DSPMMAA.h"

#include <gtest/gtest.h>

#include "BalanceSupport.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// A zero amount in the file's 13-character format with a comma decimal, used for movement columns
// that have nothing.
const QString Z = QStringLiteral("0000000000,00");

class DspTest : public ::testing::Test {
protected:
    void SetUp() override {
        entity("1", "1");  // monthly
        entity("3", "2");  // four-month
        unit("02", "01", "SECRETARIA DE ADMINISTRAÇÃO");
        action("2001", "MANUTENÇÃO DA SECRETARIA");
    }
    // The first test sets the separator through a static call, so without this reset it would
    // carry over into later tests.
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }

    void entity(const char* code, const char* tipo) { f.tables.numberedEntity(code, tipo); }
    void unit(const QString& poder, const QString& orgao, const QString& nome) {
        f.tables.unit(poder, orgao, nome);
    }
    void action(const QString& code, const QString& nome) { f.tables.action(code, nome); }
    // The defaults make a budgetary card ("N") of entity 1 in unit 02/01 on action 2001 with a
    // dotation of 1000.00; tests set only the fields they vary.
    struct Card {
        int ficha;
        QString empresa = QStringLiteral("1");
        QString programa = QStringLiteral("0004");
        QString poder = QStringLiteral("02");
        QString orgao = QStringLiteral("01");
        QString funcao = QStringLiteral("04");
        QString subfuncao = QStringLiteral("122");
        QString projativ = QStringLiteral("2001");
        QString catec = QStringLiteral("3.1.90.11.00");
        QString fongrupo = QStringLiteral("01");
        QString dotac = QStringLiteral("1000.00");
        QString extra = QStringLiteral("N");
    };
    void card(const Card& c) {
        f.tables.card({.ficha = c.ficha,
                       .empresa = c.empresa,
                       .programa = c.programa,
                       .poder = c.poder,
                       .orgao = c.orgao,
                       .funcao = c.funcao,
                       .subfuncao = c.subfuncao,
                       .projativ = c.projativ,
                       .catec = c.catec,
                       .fongrupo = c.fongrupo,
                       .dotac = c.dotac,
                       .extra = c.extra});
    }
    // A negative value is read as a reduction, and zero or positive as a supplement; the date
    // decides whether the row falls before, within or after the period.
    void alteration(int ficha, const char* date, const char* valor) {
        f.inst.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (?, ?, ?)",
                    {QString::number(ficha), date, valor});
    }
    void commitment(int ficha, const char* date, const char* vadem) {
        // The counter starts at 0, so commitments get keys and numbers 1, 2, 3 in order of calls.
        ++pkemp;
        f.tables.commitment({.pkemp = pkemp,
                             .ficha = ficha,
                             .nempg = QString::number(pkemp),
                             .datae = date,
                             .vadem = vadem});
    }
    QStringList lines(const char* name) { return recordsOf(f, QString::fromLatin1(name)); }
    // A run that logs nothing leaves no file, and the empty result then equals QString().
    QString log() {
        const QString path = f.inst.outputFolder() + QStringLiteral("log_erro_BC_DSPMMAA.dat");
        return QFile::exists(path) ? QString::fromLatin1(readBytes(path)) : QString();
    }

public:
    // An "Erro:1" empty-field entry; each entry ends in CR LF, so joined entries compare directly
    // with the whole log.
    static QString logLine(const char* rec, int s, const char* table, const char* field) {
        return QStringLiteral(
                   "Registro:%1 Sequência:%2 Erro:1 Descrição do Erro: Campo "
                   "Vazio(Arquivo:%3, Campo:%4)\r\n")
            .arg(QLatin1String(rec))
            .arg(s)
            .arg(QLatin1String(table), QLatin1String(field));
    }
    // The "Erro:4" invalid-value entry, in the same shape as logLine.
    static QString invalidLine(const char* rec, int s, const QString& table, const QString& field) {
        return QStringLiteral(
                   "Registro:%1 Sequência:%2 Erro:4 Descrição do Erro: Informação do Registro "
                   "Inválida(Arquivo:%3, Campo:%4)\r\n")
            .arg(QLatin1String(rec))
            .arg(s)
            .arg(table, field);
    }

protected:
    RunFixture f;
    int pkemp = 0;
};

// Program 0004, branch 02, organ 01, function 04, subfunction 122 and action 2001: the Card
// defaults, 17 characters in all.
const QString kPrefix = QStringLiteral("0004020104122") + QStringLiteral("2001");

TEST_F(DspTest, WholeFileOfOneActionWithTwoElements) {
    card({.ficha = 1, .catec = "3.1.90.11.01", .fongrupo = "01", .dotac = "1000.00"});
    card({.ficha = 2, .catec = "3.1.90.11.02", .fongrupo = "02", .dotac = "500.00"});
    card({.ficha = 3, .catec = "3.3.90.30.01", .fongrupo = "01", .dotac = "250.50"});
    // Not budgetary, and another entity's card of the same classification: neither counts.
    card({.ficha = 4, .catec = "3.1.90.11.01", .dotac = "7777.00", .extra = "S"});
    card({.ficha = 5, .empresa = "3", .catec = "3.1.90.11.01", .dotac = "8888.00"});
    alteration(1, "2009-02-10", "100.00");    // before the period
    alteration(1, "2009-03-05", "200.00");    // supplement
    alteration(1, "2009-03-06", "0.00");      // zero counts as a supplement
    alteration(1, "2009-03-07", "-1500.50");  // reduction
    alteration(1, "2009-04-01", "50.00");     // after the period
    alteration(2, "2009-03-20", "10.00");
    alteration(4, "2009-03-20", "999.00");
    alteration(5, "2009-03-20", "888.00");
    commitment(1, "2009-01-15", "30.00");
    commitment(1, "2009-03-15", "400.00");
    commitment(1, "2009-03-16", "-20.00");
    commitment(5, "2009-03-16", "66.00");

    // The expected amounts below still use a comma, so the file's amount format does not follow
    // this separator.
    NumberFormat::setDecimalSeparator(u'.');
    RunContext& c = f.context("1", 3);
    BC_DSPMMAA(c);

    // Total 1750.50 = 1000.00 + 500.00 + 250.50 from cards 1 to 3; cards 4 and 5 are left out.
    const QString r10 = QStringLiteral("10") + kPrefix +
                        fit(QStringLiteral("SECRETARIA DE ADMINISTRAÇÃO"), 25) +
                        fit(QStringLiteral("MANUTENÇÃO DA SECRETARIA"), 200) +
                        QStringLiteral("0000001750,50") + seq(1);
    // The element carries the movements of both of its cards.
    const QString r11a = QStringLiteral("11") + kPrefix + QStringLiteral("319011") +
                         QStringLiteral("0000001500,00") + QStringLiteral("0000000210,00") +
                         QStringLiteral("-000001500,50") + QStringLiteral("0000001630,00") +
                         QStringLiteral("0000000400,00") + QStringLiteral("-000000020,00") +
                         blanks(154) + seq(2);
    // Card 1 in March: supplements 200.00 + 0.00, reduction -1500.50, accumulated 1000.00 + 100.00
    // (February) + 30.00 (January) = 1130.00, commitments 400.00, cancellations -20.00. Record 11
    // above adds card 2: 1500.00, 210.00 and 1630.00.
    const QString r12a = QStringLiteral("12") + kPrefix + QStringLiteral("319011") +
                         QStringLiteral("01") + QStringLiteral("0000001000,00") +
                         QStringLiteral("0000000200,00") + QStringLiteral("-000001500,50") +
                         QStringLiteral("0000001130,00") + QStringLiteral("0000000400,00") +
                         QStringLiteral("-000000020,00") + blanks(152) + seq(3);
    // Card 2 has only its March supplement of 10.00, so its accumulated total is just the
    // dotation.
    const QString r12b = QStringLiteral("12") + kPrefix + QStringLiteral("319011") +
                         QStringLiteral("02") + QStringLiteral("0000000500,00") +
                         QStringLiteral("0000000010,00") + Z + QStringLiteral("0000000500,00") + Z +
                         Z + blanks(152) + seq(4);
    const QString r11b = QStringLiteral("11") + kPrefix + QStringLiteral("339030") +
                         QStringLiteral("0000000250,50") + Z + Z + QStringLiteral("0000000250,50") +
                         Z + Z + blanks(154) + seq(5);
    const QString r12c = QStringLiteral("12") + kPrefix + QStringLiteral("339030") +
                         QStringLiteral("01") + QStringLiteral("0000000250,50") + Z + Z +
                         QStringLiteral("0000000250,50") + Z + Z + blanks(152) + seq(6);
    // The trailer keeps the sequence going: 7 after six data records.
    const QString r99 = QStringLiteral("99") + blanks(255) + seq(7);
    const QString expected =
        QStringList{r10, r11a, r12a, r12b, r11b, r12c, r99}.join(QStringLiteral("\r\n")) +
        QStringLiteral("\r\n");
    // Every record must be 263 characters before its CR LF.
    for (const QString& r : {r10, r11a, r12a, r12b, r11b, r12c, r99})
        ASSERT_EQ(r.size(), 263);
    EXPECT_EQ(f.inst.readOutput("DSP0309.TXT"), expected.toLatin1());
    EXPECT_EQ(layoutProblems(f.inst.readOutput("DSP0309.TXT"), "DSP0309.TXT"), QStringList());
    EXPECT_EQ(log(), QString());
    // The observer saw one file with 7 lines, and the last progress step is "p1 2/2".
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].name, u"DSP0309.TXT");
    EXPECT_EQ(f.observer.lines[0].lines, u"7");
    EXPECT_EQ(f.observer.progress.last(), u"p1 2/2");
}

// The movement columns of the single element record of a one-card tree.
QStringList elementAmounts(const QString& record) {
    // Starts after the 2-character type, the 17-character prefix and the 6-character element, so
    // the columns begin at 25, 38, 51 and so on.
    QStringList a;
    for (int i = 0; i < 6; ++i)
        a << record.mid(25 + 13 * i, 13);
    return a;
}

TEST_F(DspTest, MonthlyEntityInJanuaryHasNothingBefore) {
    card({.ficha = 1});
    alteration(1, "2009-01-10", "100.00");
    commitment(1, "2009-01-15", "30.00");
    BC_DSPMMAA(f.context("1", 1));
    const QStringList l = lines("DSP0109.TXT");
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(elementAmounts(l[1]), (QStringList{"0000001000,00", "0000000100,00", Z,
                                                 "0000001000,00", "0000000030,00", Z}));
}

// At month 6 the window runs from 05 to 08: supplements 1 + 2 = 3, reduction -3, commitments 20,
// cancellation -5; accumulated 1000 + 100 - 40 + 10 = 1070; rows from September onward are left
// out.
TEST_F(DspTest, FourMonthEntitySumsItsWindowAndAccumulatesTheEarlierOne) {
    card({.ficha = 1, .empresa = "3"});
    alteration(1, "2009-03-10", "100.00");  // before: months 01 to 04
    alteration(1, "2009-04-30", "-40.00");  // before
    alteration(1, "2009-05-02", "1.00");    // window 05 to 08
    alteration(1, "2009-08-31", "2.00");    // window, after June
    alteration(1, "2009-07-01", "-3.00");   // window reduction
    alteration(1, "2009-09-01", "500.00");  // after
    commitment(1, "2009-02-01", "10.00");   // before
    commitment(1, "2009-06-01", "20.00");   // window
    commitment(1, "2009-08-01", "-5.00");   // window cancellation
    commitment(1, "2009-10-01", "70.00");   // after
    BC_DSPMMAA(f.context("3", 6));
    const QStringList l = lines("DSP0609.TXT");
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(elementAmounts(l[1]),
              (QStringList{"0000001000,00", "0000000003,00", "-000000003,00", "0000001070,00",
                           "0000000020,00", "-000000005,00"}));
    // Record 12 has a 2-character source after the element, so its amounts start at 27; with one
    // card they equal record 11's.
    EXPECT_EQ(l[2].mid(27, 78), elementAmounts(l[1]).join(QString()));
}

TEST_F(DspTest, CardNotFoundGivesZeroMovementsThroughTheEmptyCard) {
    // A six-character action code: the lookup asks for nature + number "20010", which no card
    // has, so the sums run with an empty card, which the database never sees as a number.
    action("200100", "AÇÃO DE CÓDIGO LONGO");
    card({.ficha = 1, .projativ = "200100"});
    alteration(1, "2009-03-10", "100.00");
    alteration(1, "2009-02-10", "100.00");
    commitment(1, "2009-03-15", "30.00");
    BC_DSPMMAA(f.context("1", 3));
    const QStringList l = lines("DSP0309.TXT");
    ASSERT_EQ(l.size(), 4);
    // The six-character action fills columns 15 to 20, so the amounts start one column later, at
    // 26.
    EXPECT_EQ(l[1].mid(16, 4), u"0010");
    EXPECT_EQ(l[1].size(), 264);
    // Only the dotation shows: zero movements and an accumulated total of 1000.00, although the
    // card has alterations and a commitment.
    EXPECT_EQ(l[1].mid(26, 78),
              QStringLiteral("0000001000,00") + Z + Z + QStringLiteral("0000001000,00") + Z + Z);
    // The four-character action number is written whole and said to be wider than its field.
    const QString wide = QStringLiteral(
        "Registro:%1 Sequência:%2 Erro:4 Descrição do Erro: Informação do Registro "
        "Inválida(Arquivo:DESDIS, Campo:PROJATIV)\r\n");
    // PROJATIV is logged once for each data record, in sequence 1, 2, 3.
    EXPECT_EQ(log(), wide.arg("10").arg(1) + wide.arg("11").arg(2) + wide.arg("12").arg(3));
}

// Several wide values in one record: a record's amounts are logged from its last column to its
// first, and before its codes; the action's total after the codes of its record "10".
TEST_F(DspTest, WideValuesOfOneRecordAreLoggedInTheirFixedOrder) {
    // The program has five digits, the source has three, and the alterations and commitments are
    // in the billions.
    card({.ficha = 1, .programa = "00004", .fongrupo = "123", .dotac = "1234567890.12"});
    alteration(1, "2009-03-05", "2000000000.00");
    alteration(1, "2009-03-06", "-3000000000.00");
    commitment(1, "2009-03-15", "4000000000.00");
    commitment(1, "2009-03-16", "-5000000000.00");
    BC_DSPMMAA(f.context("1", 3));
    const QStringList l = lines("DSP0309.TXT");
    ASSERT_EQ(l.size(), 4);
    // Splits "TABLE.FIELD" at the dot into table and field, keeping the order of the list.
    auto logged = [](const char* record, int sequence, const QStringList& fields) {
        QString text;
        for (const QString& field : fields)
            text +=
                invalidLine(record, sequence, field.section(u'.', 0, 0), field.section(u'.', 1));
        return text;
    };
    // Read from the last column back: cancellations and commitments (VADEM), accumulated (DOTAC),
    // reductions and supplements (VALOR), dotation (DOTAC).
    const QStringList amounts = {"DESPES.VADEM", "DESPES.VADEM", "DESDIS.DOTAC",
                                 "DESALD.VALOR", "DESALD.VALOR", "DESDIS.DOTAC"};
    EXPECT_EQ(log(),
              logged("10", 1, {"DESDIS.PROGRAMA", "DESDIS.DOTAC"}) +
                  logged("11", 2, amounts + QStringList{"DESDIS.PROGRAMA"}) +
                  logged("12", 3, amounts + QStringList{"DESDIS.PROGRAMA", "DESDIS.FONGRUPO"}));
}

// Field cases: one card whose fields vary, the records' leading columns and the log.
struct FieldCase {
    const char* name;
    const char* programa;
    const char* poder;
    const char* fongrupo;  // nullptr: null
    const char* unitName;
    const char* actionName;
    const char* prefix10;  // the first 19 characters of every data record, with "10"
    const char* source;    // the source columns of record "12"
    QStringList log;
};

// Inherits DspTest, so each case gets the same SetUp, helpers and TearDown.
class DspFieldTest : public DspTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(DspFieldTest, WritesAndLogs) {
    const FieldCase& p = GetParam();
    // Removes the unit added by SetUp, so the case's branch and name are the only unit.
    f.inst.exec("DELETE FROM TABORGAO");
    unit(QString::fromUtf8(p.poder), "01", QString::fromUtf8(p.unitName));
    // The UPDATE has no WHERE clause, so it renames every action; SetUp adds only one.
    if (QByteArray(p.actionName) != "MANUTENÇÃO DA SECRETARIA")
        f.inst.exec("UPDATE TABPROJATIV SET NOME = ?", {QString::fromUtf8(p.actionName)});
    Card k{.ficha = 1, .programa = p.programa, .poder = p.poder};
    // Set apart from the initializer because a null source needs a null QString, not an empty one.
    k.fongrupo = p.fongrupo ? QString::fromLatin1(p.fongrupo) : QString();
    card(k);
    alteration(1, "2009-03-10", "100.00");
    BC_DSPMMAA(f.context("1", 3));
    const QStringList l = lines("DSP0309.TXT");
    ASSERT_EQ(l.size(), 4);
    const QString prefix = QString::fromLatin1(p.prefix10);
    EXPECT_EQ(l[0].left(prefix.size()), prefix);
    EXPECT_EQ(l[1].left(prefix.size()), QStringLiteral("11") + prefix.mid(2));
    EXPECT_EQ(l[2].left(prefix.size()), QStringLiteral("12") + prefix.mid(2));
    // The source of record 12 follows the 6-character element; with a 19-character prefix it sits
    // at 25.
    const int at = prefix.size() + 6;
    EXPECT_EQ(l[2].mid(at, 2), QString::fromLatin1(p.source));
    // The card is found: the supplement is there in both movement records.
    EXPECT_EQ(l[1].mid(at + 13, 13), u"0000000100,00");
    EXPECT_EQ(l[2].mid(at + 2 + 13, 13), u"0000000100,00");
    EXPECT_EQ(log(), p.log.join(QString()));
}

// Case names become the test names; a one-digit branch or source is written zero-padded, a null
// source as "00" with an empty-field entry, and an empty program as four blanks, logged on all
// three records.
INSTANTIATE_TEST_SUITE_P(
    Cases, DspFieldTest,
    ::testing::Values(FieldCase{"plain",
                                "0004",
                                "02",
                                "01",
                                "SECRETARIA DE ADMINISTRAÇÃO",
                                "MANUTENÇÃO DA SECRETARIA",
                                "1000040201041222001",
                                "01",
                                {}},
                      FieldCase{"organOfOneDigit",
                                "0004",
                                "2",
                                "7",
                                "SECRETARIA",
                                "MANUTENÇÃO DA SECRETARIA",
                                "1000040201041222001",
                                "07",
                                {}},
                      FieldCase{"nullSource",
                                "0004",
                                "02",
                                nullptr,
                                "SECRETARIA",
                                "MANUTENÇÃO DA SECRETARIA",
                                "1000040201041222001",
                                "00",
                                {DspTest::logLine("12", 3, "DESDIS", "FONGRUPO")}},
                      FieldCase{"emptyProgramAndNames",
                                "",
                                "02",
                                "01",
                                "   ",
                                "",
                                "10    0201041222001",
                                "01",
                                {DspTest::logLine("10", 1, "DESDIS", "PROGRAMA"),
                                 DspTest::logLine("10", 1, "TABORGAO", "NOME"),
                                 DspTest::logLine("10", 1, "TABPROJATIV", "NOME"),
                                 DspTest::logLine("11", 2, "DESDIS", "PROGRAMA"),
                                 DspTest::logLine("12", 3, "DESDIS", "PROGRAMA")}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
