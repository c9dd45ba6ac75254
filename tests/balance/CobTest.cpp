/*
 * Tests the COB writer: which commitment entries of a period name a registered work, how each work
 * is laid into a 120-column record, and which field problems reach the BC_COBMMAA log.
 * ExpenseFixture supplies the creditor, card, work and entry helpers. Each test adds rows, runs
 * BC_COBMMAA for an entity code and month, then compares the written file, the layout check and
 * the log.
 */
#include "balance/BC_COBMMAA.h"

#include "BalanceSupport.h"
#include "ExpenseFixture.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// A file with no records holds only the trailer: 2 + 112 blanks + 6 digits = 120 columns, numbered
// 1.
const QString kTrailerOnly = QStringLiteral("99") + QString(112, u' ') + QStringLiteral("000001");

// A detail record is "10", two columns each of poder and orgao, four of work number, four of year,
// 100 of description and the sequence: 2+2+2+4+4+100+6 = 120 when the inputs have those widths.
QString cob(const QString& poder, const QString& orgao, const QString& obra, const QString& ano,
            const QString& descricao, int s) {
    return QStringLiteral("10") + poder + orgao + obra + ano + fit(descricao, 100) + seq(s);
}

class CobTest : public ExpenseFixture {
protected:
    void SetUp() override {
        ExpenseFixture::SetUp();
        // Card 1 and work 12 of 2009 exist in every test, so an entry naming work 12 on card 1
        // needs no further setup.
        creditor("1", "CONSTRUTORA PLANALTO LTDA", "2", "12.345.678/0001-90");
        card({.ficha = 1});
        work("12", "2009", "PAVIMENTACAO");
    }
};

TEST_F(CobTest, WholeFileWithEveryEntryThatNamesAWork) {
    work("7", "2008", QString());
    work("3", QString(), "REFORMA DA ESCOLA");
    card({.ficha = 2, .poder = "03", .orgao = "02"});
    card({.ficha = 3, .extra = "S"});
    card({.ficha = 4, .empresa = "3"});
    entry({.ficha = 1, .codobra = "12"});
    entry({.ficha = 1, .datae = "2009-03-20", .vadem = "-300.00", .codobra = "12"});  // cancelled
    entry({.ficha = 2, .codobra = "7"});
    entry({.ficha = 1, .datae = "2009-03-31", .codobra = "3"});
    entry({.ficha = 1, .codobra = QString()});                    // no work
    entry({.ficha = 1, .codobra = "99"});                         // a work not registered
    entry({.ficha = 1, .datae = "2009-02-28", .codobra = "12"});  // another month
    entry({.ficha = 1, .datae = "2009-04-01", .codobra = "12"});
    entry({.ficha = 3, .codobra = "12"});  // not budgetary
    entry({.ficha = 4, .codobra = "12"});  // another entity

    NumberFormat::setDecimalSeparator(u'.');
    BC_COBMMAA(f.context("1", 3));

    // Expected: both work-12 entries, including the cancelled one, then work 3 with its missing
    // year as "0000", then card 2's work 7 with a blank description. The entries without a work,
    // with an unregistered work, of February or April, on extra-budgetary card 3 or of entity 3
    // give no record.
    const QStringList records = {
        cob("02", "01", "0012", "2009", "PAVIMENTACAO", 1),
        cob("02", "01", "0012", "2009", "PAVIMENTACAO", 2),
        cob("02", "01", "0003", "0000", "REFORMA DA ESCOLA", 3),
        cob("03", "02", "0007", "2008", QString(), 4),
        QStringLiteral("99") + blanks(112) + seq(5),
    };
    // Every record, trailer included, must be 120 columns for the file comparison to mean
    // anything.
    for (const QString& r : records)
        ASSERT_EQ(r.size(), 120);
    EXPECT_EQ(f.inst.readOutput("COB0309.TXT"), fileOf(records));
    EXPECT_EQ(layoutProblems(f.inst.readOutput("COB0309.TXT"), "COB0309.TXT"), QStringList());
    // Sequences 3 and 4 are the records of work 3 and work 7; each logs an empty CADOBRA field
    // (code 1), while the cancelled entry logs nothing.
    EXPECT_EQ(readLog(f, "BC_COBMMAA"),
              logBytes({{"10", 3, 1, "CADOBRA", "ANO"}, {"10", 4, 1, "CADOBRA", "DESCRICAO"}}));
    // One line count is reported: five, the four records plus the trailer.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"5");
    EXPECT_EQ(f.observer.progress.first(), u"p1 0/2");
    EXPECT_EQ(f.observer.progress.last(), u"p1 5/5");
}

// Without a year condition an entry of March of another year would name its work as well.
TEST_F(CobTest, AnEntryOfTheSameMonthOfAnotherYearIsOutsideThePeriod) {
    entry({.datae = "2008-03-10", .codobra = "12"});
    BC_COBMMAA(f.context("1", 3));
    EXPECT_EQ(f.inst.readOutput("COB0309.TXT"), fileOf({kTrailerOnly}));

    // The second run rewrites the file with one record for this entry, while the 2008 entry added
    // before stays out.
    entry({.datae = "2009-03-11", .codobra = "12"});
    BC_COBMMAA(f.context("1", 3));
    EXPECT_EQ(f.inst.readOutput("COB0309.TXT"),
              fileOf({cob("02", "01", "0012", "2009", "PAVIMENTACAO", 1),
                      QStringLiteral("99") + blanks(112) + seq(2)}));
}

TEST_F(CobTest, FourMonthEntityReportsItsWholePeriod) {
    card({.ficha = 30, .empresa = "3", .poder = "04", .orgao = "02"});
    for (const char* date : {"2009-01-02", "2009-04-30", "2009-05-01", "2008-02-01"})
        entry({.ficha = 30, .datae = date, .codobra = "12"});
    // For this entity, month 2 takes the entries of January 2 and April 30 of 2009, leaves out May
    // 1 and the 2008 date, and writes COB0209.TXT.
    BC_COBMMAA(f.context("3", 2));
    EXPECT_EQ(f.inst.readOutput("COB0209.TXT"),
              fileOf({cob("04", "02", "0012", "2009", "PAVIMENTACAO", 1),
                      cob("04", "02", "0012", "2009", "PAVIMENTACAO", 2),
                      QStringLiteral("99") + blanks(112) + seq(3)}));
}

// One work as stored in CADOBRA, the card's poder and orgao, the record expected without its
// sequence, and the log it should leave.
struct WorkCase {
    const char* name;
    const char* poder;
    const char* orgao;
    const char* sequencial;
    const char* ano;
    QString descricao;
    QString expected;  // the record without its sequence
    std::vector<LogLine> log;
};

class CobFieldTest : public CobTest, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(CobFieldTest, WritesAndLogs) {
    const WorkCase& p = GetParam();
    card({.ficha = 5, .poder = p.poder, .orgao = p.orgao});
    // Work 12 is already registered by SetUp with 2009 and PAVIMENTACAO, so its case registers
    // nothing and expects those stored values.
    if (QLatin1String(p.sequencial) != u"12")
        work(p.sequencial, p.ano, p.descricao);
    entry({.ficha = 5, .codobra = p.sequencial});
    BC_COBMMAA(f.context("1", 3));
    const QStringList l = lines("COB0309.TXT");
    // One record plus the trailer.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], p.expected + seq(1));
    EXPECT_EQ(readLog(f, "BC_COBMMAA"), logBytes(p.log));
}

// Ninety-eight X, then YZ, then CORTADO make 107 characters; a 100-column cut keeps everything up
// to YZ.
const QString kLong = QString(98, u'X') + QStringLiteral("YZ") + QStringLiteral("CORTADO");

// In these cases, the six-digit work 123456 is written whole and logged as invalid (code 4), so
// its year and everything after it move two columns right. A description's CR and LF each become a
// blank, and a blank description gives 100 blanks with a code 1 log. A blank poder and an empty
// orgao give four blanks and log both DESDIS fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, CobFieldTest,
    ::testing::Values(WorkCase{"asStored",
                               "02",
                               "01",
                               "12",
                               "",
                               QString(),
                               QStringLiteral("1002010012") + QStringLiteral("2009") +
                                   fit(QStringLiteral("PAVIMENTACAO"), 100),
                               {}},
                      WorkCase{"wideNumber",
                               "02",
                               "01",
                               "123456",
                               "2009",
                               QStringLiteral("PONTE"),
                               QStringLiteral("10020112345620") + QStringLiteral("09") +
                                   fit(QStringLiteral("PONTE"), 100),
                               {{"10", 1, 4, "CADOBRA", "SEQUENCIAL"}}},
                      WorkCase{
                          "longDescriptionIsCut",
                          "02",
                          "01",
                          "5",
                          "2009",
                          kLong,
                          QStringLiteral("1002010005") + QStringLiteral("2009") + kLong.left(100),
                          {}},
                      WorkCase{"lineBreakBecomesABlank",
                               "02",
                               "01",
                               "6",
                               "2009",
                               QStringLiteral("PRAÇA\r\nCENTRAL"),
                               QStringLiteral("1002010006") + QStringLiteral("2009") +
                                   fit(QStringLiteral("PRAÇA  CENTRAL"), 100),
                               {}},
                      WorkCase{"blankDescription",
                               "02",
                               "01",
                               "8",
                               "2009",
                               QStringLiteral("   "),
                               QStringLiteral("1002010008") + QStringLiteral("2009") + blanks(100),
                               {{"10", 1, 1, "CADOBRA", "DESCRICAO"}}},
                      WorkCase{"emptyOrganAndUnit",
                               " ",
                               "",
                               "9",
                               "2009",
                               QStringLiteral("POÇO"),
                               QStringLiteral("10    0009") + QStringLiteral("2009") +
                                   fit(QStringLiteral("POÇO"), 100),
                               {{"10", 1, 1, "DESDIS", "PODER"}, {"10", 1, 1, "DESDIS", "ORGAO"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
