/*
 * Tests BC_ANLMMAA, which writes the ANL file of a month as 349-character records. For each
 * cancellation and date there is one "10" record with the creditor and the cancelled commitment,
 * then for each source (fongrupo) an "11" record. Where the entries name a work, a "12" record
 * follows each "11". A "99" trailer closes the file. The r10, r11, r12 and trailer helpers build
 * the expected lines from kClass and the fields under test. ExpenseFixture's entry returns the new
 * entry's key, which a cancelling entry takes as its pkempa to point at the commitment it cancels.
 */
#include "balance/BC_ANLMMAA.h"

#include "BalanceSupport.h"
#include "ExpenseFixture.h"
#include "output/NumberFormat.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"

namespace {

// Program, organ, unit, function, subfunction, action nature and number, element, sub-element.
const QString kClass = QStringLiteral("0004020104122") + QStringLiteral("2001") +
                       QStringLiteral("339030") + QStringLiteral("01");
// A zero amount in the 13-character comma form; an unfound commitment gets it as its original
// value.
const QString kZero = QStringLiteral("0000000000,00");

QString r10(const QString& number, const QString& cancelledOn, const QString& committedOn,
            const QString& original, const QString& value, const QString& nome, const QString& tipo,
            const QString& cpf, const QString& produ, int s, const QString& cls = kClass) {
    // The number is padded to six digits and its last three repeated after the cancellation date:
    // "45" gives "000045" and "045". A longer number is not cut.
    const QString n = number.rightJustified(6, u'0');
    // 2 + 25 + 6 + 8 + 3 + 8 + 13 + 13 + 50 + 1 + 14 + 200 + 6 characters of sequence = 349. Name
    // and description are fitted to 50 and 200.
    return QStringLiteral("10") + cls + n + cancelledOn + n.mid(3, 3) + committedOn + original +
           value + fit(nome, 50) + tipo + cpf + fit(produ, 200) + seq(s);
}
QString r11(const QString& number, const QString& fonte, const QString& original,
            const QString& value, int s, const QString& cls = kClass) {
    // 2 + 25 + 6 + 2 + 13 + 13, then 282 blanks and the sequence, again 349 characters.
    return QStringLiteral("11") + cls + number.rightJustified(6, u'0') + fonte + original + value +
           blanks(282) + seq(s);
}
QString r12(const QString& number, const QString& date, const QString& obra, const QString& value,
            int s, const QString& cls = kClass) {
    // The date and the work code of 8 characters each, then the amount and 281 blanks, to 349.
    return QStringLiteral("12") + cls + number.rightJustified(6, u'0') + date + obra + value +
           blanks(281) + seq(s);
}
QString trailer(int s) {
    return QStringLiteral("99") + blanks(341) + seq(s);
}

class AnlTest : public ExpenseFixture {
protected:
    void SetUp() override {
        ExpenseFixture::SetUp();
        creditor("1", "JOSÉ DA SILVA", "1", "123.456.789-01");
        work("12", "2008", "PAVIMENTAÇÃO");
        // Cards 1 and 2 differ only by source, "01" and "02", so one commitment spread over both
        // yields two "11" records.
        card({.ficha = 1, .fongrupo = "01"});
        card({.ficha = 2, .fongrupo = "02"});
    }
};

TEST_F(AnlTest, WholeFileOfACancellationOnTwoSourcesOfAnEarlierCommitment) {
    creditor("2", "COMÉRCIO CENTRAL LTDA", "3", "12.345.678/0001-90");
    card({.ficha = 3, .extra = "S"});
    card({.ficha = 4, .empresa = "3"});
    // Commitment 45 of January on both sources, cancelled in March on both.
    const QString first = entry({.ficha = 1,
                                 .datae = "2009-01-15",
                                 .vadem = "1000.00",
                                 .codobra = "12",
                                 .produ = "AQUISIÇÃO DE MATERIAL\nDE CONSUMO"});
    entry({.ficha = 2, .datae = "2009-01-15", .vadem = "500.00", .codobra = "12"});
    entry({.ficha = 1, .vadem = "-150.00", .codobra = "12", .pkempa = first});
    entry({.ficha = 2, .vadem = "-50.00", .codobra = "12", .pkempa = first});
    // Cancellation 47 whose commitment is unknown, of a creditor of another type.
    entry({.ficha = 1, .nempg = "47", .datae = "2009-03-31", .vadem = "-20.00", .codif = "2"});
    // Not reported: commitments, other months and years, other cards.
    entry({.ficha = 1, .nempg = "48", .vadem = "70.00"});
    entry({.ficha = 1, .nempg = "49", .datae = "2009-04-01", .vadem = "-5.00"});
    entry({.ficha = 1, .nempg = "50", .datae = "2008-03-10", .vadem = "-5.00"});
    entry({.ficha = 3, .nempg = "51", .vadem = "-5.00"});
    entry({.ficha = 4, .nempg = "52", .vadem = "-5.00"});

    // The separator is set to '.', yet every amount expected below has a comma: this file does not
    // follow the setting.
    NumberFormat::setDecimalSeparator(u'.');
    BC_ANLMMAA(f.context("1", 3));

    const QString value45 = QStringLiteral("-000000200,00");
    // The "10" of 45 sums the cancellations, -150 and -50, to -200. Its original is the 1000.00 of
    // the entry pkempa names, not the 1500 of both cards. Each "11" keeps its own source's
    // cancellation. Both "12" records carry the -200 total. The untimed cancellations come out
    // dated 10032009, and the description's line break becomes a space.
    const QStringList records = {
        r10("45", "10032009", "15012009", "0000001000,00", value45, "JOSÉ DA SILVA", "2",
            "00012345678901", "AQUISIÇÃO DE MATERIAL DE CONSUMO", 1),
        r11("45", "01", "0000001000,00", "-000000150,00", 2),
        r12("45", "10032009", "00122008", value45, 3),
        r11("45", "02", "0000001000,00", "-000000050,00", 4),
        r12("45", "10032009", "00122008", value45, 5),
        r10("47", "31032009", "00000000", kZero, "-000000020,00", "COMÉRCIO CENTRAL LTDA", "0",
            "12345678000190", QString(), 6),
        r11("47", "01", kZero, "-000000020,00", 7),
        trailer(8),
    };
    for (const QString& r : records)
        ASSERT_EQ(r.size(), 349);
    EXPECT_EQ(f.inst.readOutput("ANL0309.TXT"), fileOf(records));
    EXPECT_EQ(layoutProblems(f.inst.readOutput("ANL0309.TXT"), "ANL0309.TXT"), QStringList());
    EXPECT_EQ(readLog(f, "BC_ANLMMAA"), logBytes({{"10", 6, 1, "DESPES", "DATAE"},
                                                  {"10", 6, 4, "DESFOR", "CODTIP"},
                                                  {"10", 6, 1, "DESPES", "PRODU"}}));
    // A single line count is reported, eight, for the whole file.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    EXPECT_EQ(f.observer.lines[0].lines, u"8");
    EXPECT_EQ(f.observer.progress.last(), u"p1 3/3");
}

// The link is the PKEMPA of the row's own cancellation entry: another entity's cancellation of
// the same number, which the lookup by number alone may find first, is not it.
TEST_F(AnlTest, TheLinkIsTheEntitysOwnCancellation) {
    card({.ficha = 4, .empresa = "3"});
    // The other entity's commitment and its cancellation use the same default number as the own
    // one.
    const QString other =
        entry({.ficha = 4, .datae = "2009-03-01", .vadem = "900.00", .produ = "OUTRA ENTIDADE"});
    entry({.ficha = 4, .vadem = "-9.00", .pkempa = other});
    const QString own = entry({.ficha = 1, .datae = "2009-03-02", .vadem = "300.00"});
    entry({.ficha = 1, .vadem = "-30.00", .pkempa = own});
    BC_ANLMMAA(f.context("1", 3));
    const QStringList l = lines("ANL0309.TXT");
    // The "10" and "11" of the own cancellation and the trailer; there is no "12" because no work
    // is named.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], r10("45", "10032009", "02032009", "0000000300,00", "-000000030,00",
                        "JOSÉ DA SILVA", "2", "00012345678901", "AQUISIÇÃO DE MATERIAL", 1));
    EXPECT_EQ(l[1], r11("45", "01", "0000000300,00", "-000000030,00", 2));
    EXPECT_EQ(readLog(f, "BC_ANLMMAA"), QByteArray());
}

// The cancelled commitment is looked up in the whole fiscal year: one of an earlier month keeps
// its date, value and description; one of another year is not found.
struct CommitmentCase {
    const char* name;
    const char* committedOn;  // date of the commitment entry
    // Index 44; the original value follows at index 52.
    QString date;             // expected at position 45
    QString original;         // expected at position 53
    QString produ;            // expected description
    std::vector<LogLine> log;
};

class AnlCommitmentTest : public AnlTest, public ::testing::WithParamInterface<CommitmentCase> {};

TEST_P(AnlCommitmentTest, FindsTheCancelledCommitment) {
    const CommitmentCase& p = GetParam();
    const QString pk = entry({.ficha = 1, .datae = p.committedOn, .vadem = "800.00"});
    entry({.ficha = 1, .datae = "2009-03-25", .vadem = "-80.00", .pkempa = pk});
    BC_ANLMMAA(f.context("1", 3));
    const QStringList l = lines("ANL0309.TXT");
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], r10("45", "25032009", p.date, p.original, "-000000080,00", "JOSÉ DA SILVA", "2",
                        "00012345678901", p.produ, 1));
    EXPECT_EQ(l[1], r11("45", "01", p.original, "-000000080,00", 2));
    EXPECT_EQ(readLog(f, "BC_ANLMMAA"), logBytes(p.log));
}

// A January commitment is still found for a March cancellation. One dated in December 2008 is not,
// so it gets zeros, kZero, an empty description and two log lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnlCommitmentTest,
    ::testing::Values(
        CommitmentCase{
            "samePeriod", "2009-03-02", "02032009", "0000000800,00", "AQUISIÇÃO DE MATERIAL", {}},
        CommitmentCase{
            "earlierMonth", "2009-01-20", "20012009", "0000000800,00", "AQUISIÇÃO DE MATERIAL", {}},
        CommitmentCase{"anotherYear",
                       "2008-12-20",
                       "00000000",
                       kZero,
                       QString(),
                       {{"10", 1, 1, "DESPES", "DATAE"}, {"10", 1, 1, "DESPES", "PRODU"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two cancellations of one commitment on different dates: each record "11" and "12" carries
// its own cancellation only.
TEST_F(AnlTest, CancellationsOnTwoDatesKeepTheirOwnSourcesAndWorks) {
    const QString pk =
        entry({.ficha = 1, .datae = "2009-03-01", .vadem = "800.00", .codobra = "12"});
    entry({.ficha = 1, .datae = "2009-03-10", .vadem = "-100.00", .codobra = "12", .pkempa = pk});
    // Ten days apart from the first cancellation, so it forms a second "10" group, numbered from
    // sequence 4.
    entry({.ficha = 1, .datae = "2009-03-20", .vadem = "-30.00", .codobra = "12", .pkempa = pk});
    BC_ANLMMAA(f.context("1", 3));
    // Both groups show the commitment's 800.00 as original, each with its own cancelled amount.
    const QString original = QStringLiteral("0000000800,00");
    const QStringList records = {
        r10("45", "10032009", "01032009", original, "-000000100,00", "JOSÉ DA SILVA", "2",
            "00012345678901", "AQUISIÇÃO DE MATERIAL", 1),
        r11("45", "01", original, "-000000100,00", 2),
        r12("45", "10032009", "00122008", "-000000100,00", 3),
        r10("45", "20032009", "01032009", original, "-000000030,00", "JOSÉ DA SILVA", "2",
            "00012345678901", "AQUISIÇÃO DE MATERIAL", 4),
        r11("45", "01", original, "-000000030,00", 5),
        r12("45", "20032009", "00122008", "-000000030,00", 6),
        trailer(7),
    };
    EXPECT_EQ(f.inst.readOutput("ANL0309.TXT"), fileOf(records));
}

TEST_F(AnlTest, AnAmountBeyondNineDigitsIsWrittenWholeAndLogged) {
    const QString pk =
        entry({.ficha = 1, .datae = "2009-03-01", .vadem = "2000000000.00", .codobra = "12"});
    // Both amounts have ten integer digits, more than the nine the test's name allows, so each
    // amount field is logged under DESPES VADEM. That makes two in "10", two in "11" and one in
    // "12": five log lines. The 14-character cancellation is still written whole.
    entry({.ficha = 1, .vadem = "-1234567890.12", .codobra = "12", .pkempa = pk});
    NumberFormat::setDecimalSeparator(u'.');
    BC_ANLMMAA(f.context("1", 3));
    const QString value = QStringLiteral("-1234567890,12");
    const QString original = QStringLiteral("2000000000,00");
    EXPECT_EQ(f.inst.readOutput("ANL0309.TXT"),
              fileOf({r10("45", "10032009", "01032009", original, value, "JOSÉ DA SILVA", "2",
                          "00012345678901", "AQUISIÇÃO DE MATERIAL", 1),
                      r11("45", "01", original, value, 2),
                      r12("45", "10032009", "00122008", value, 3), trailer(4)}));
    EXPECT_EQ(readLog(f, "BC_ANLMMAA"), logBytes({{"10", 1, 4, "DESPES", "VADEM"},
                                                  {"10", 1, 4, "DESPES", "VADEM"},
                                                  {"11", 2, 4, "DESPES", "VADEM"},
                                                  {"11", 2, 4, "DESPES", "VADEM"},
                                                  {"12", 3, 4, "DESPES", "VADEM"}}));
}

struct FieldCase {
    const char* name;
    const char* codtip;
    const char* insmf;
    const char* nempg;
    const char* catec;
    const char* fongrupo;  // nullptr: null
    const char* nome;
    const char* vadem;
    // The expected output: creditor type, 14-digit document, number, its last-three part, source
    // and cancelled amount.
    QString tipo, cpf, number, part, fonte, value;
    std::vector<LogLine> log;
};

class AnlFieldTest : public AnlTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(AnlFieldTest, WritesAndLogs) {
    const FieldCase& p = GetParam();
    creditor("3", QString::fromUtf8(p.nome), QString::fromLatin1(p.codtip),
             QString::fromLatin1(p.insmf));
    card({.ficha = 5,
          .catec = p.catec,
          .fongrupo = p.fongrupo ? QString::fromLatin1(p.fongrupo) : QString()});
    const QString pk = entry({.ficha = 5,
                              .nempg = p.nempg,
                              .datae = "2009-03-01",
                              .vadem = "2000.00",
                              .codif = "3",
                              .codobra = "12"});
    entry({.ficha = 5,
           .nempg = p.nempg,
           .vadem = p.vadem,
           .codif = "3",
           .codobra = "12",
           .pkempa = pk});
    BC_ANLMMAA(f.context("1", 3));
    const QStringList l = lines("ANL0309.TXT");
    ASSERT_EQ(l.size(), 4);
    // The element is catec without dots, cut to six, and the sub-element is catec's characters 11
    // and 12. "3.3.90.30.01" gives "339030" and "01".
    const QString cls = kClass.left(17) + QString::fromLatin1(p.catec).remove(u'.').left(6) +
                        QString::fromLatin1(p.catec).mid(10, 2);
    const QString original = QStringLiteral("0000002000,00");
    EXPECT_EQ(l[0], QStringLiteral("10") + cls + p.number + QStringLiteral("10032009") + p.part +
                        QStringLiteral("01032009") + original + p.value +
                        fit(QString::fromUtf8(p.nome), 50) + p.tipo + p.cpf +
                        fit(QStringLiteral("AQUISIÇÃO DE MATERIAL"), 200) + seq(1));
    EXPECT_EQ(l[1], QStringLiteral("11") + cls + p.number + p.fonte + original + p.value +
                        blanks(282) + seq(2));
    EXPECT_EQ(l[2], QStringLiteral("12") + cls + p.number + QStringLiteral("10032009") +
                        QStringLiteral("00122008") + p.value + blanks(281) + seq(3));
    EXPECT_EQ(readLog(f, "BC_ANLMMAA"), logBytes(p.log));
}

// Creditor type "2" writes "1", and "1" writes "2" with the CPF zero-padded to 14 digits. A
// seven-digit number is written whole and logged in all three records, its part being "456". Type
// "3" writes "0", and punctuation alone becomes 14 zeros, both logged. A sub-element "00" is
// written and logged. A null source writes "00" and logs FONGRUPO in "11" and "12". Source "7" is
// padded to "07" without a log line.
INSTANTIATE_TEST_SUITE_P(Cases, AnlFieldTest,
                         ::testing::Values(FieldCase{"company",
                                                     "2",
                                                     "12.345.678/0001-90",
                                                     "4567",
                                                     "3.3.90.30.01",
                                                     "01",
                                                     "COMÉRCIO LTDA",
                                                     "-1500.00",
                                                     "1",
                                                     "12345678000190",
                                                     "004567",
                                                     "567",
                                                     "01",
                                                     "-000001500,00",
                                                     {}},
                                           FieldCase{"longNumber",
                                                     "1",
                                                     "123.456.789-01",
                                                     "1234567",
                                                     "3.3.90.30.01",
                                                     "01",
                                                     "JOÃO",
                                                     "-1.50",
                                                     "2",
                                                     "00012345678901",
                                                     "1234567",
                                                     "456",
                                                     "01",
                                                     "-000000001,50",
                                                     {{"10", 1, 4, "DESPES", "NEMPG"},
                                                      {"11", 2, 4, "DESPES", "NEMPG"},
                                                      {"12", 3, 4, "DESPES", "NEMPG"}}},
                                           FieldCase{"otherCreditorTypeAndEmptyCpf",
                                                     "3",
                                                     "..-/",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     "01",
                                                     " ",
                                                     "-10.00",
                                                     "0",
                                                     "00000000000000",
                                                     "000045",
                                                     "045",
                                                     "01",
                                                     "-000000010,00",
                                                     {{"10", 1, 1, "DESFOR", "NOME"},
                                                      {"10", 1, 4, "DESFOR", "CODTIP"},
                                                      {"10", 1, 1, "DESFOR", "INSMF"}}},
                                           FieldCase{"subElementZero",
                                                     "1",
                                                     "123.456.789-01",
                                                     "45",
                                                     "3.3.90.30.00",
                                                     "01",
                                                     "JOÃO",
                                                     "-10.00",
                                                     "2",
                                                     "00012345678901",
                                                     "000045",
                                                     "045",
                                                     "01",
                                                     "-000000010,00",
                                                     {{"10", 1, 4, "DESDIS", "DESDOBRO"},
                                                      {"11", 2, 4, "DESDIS", "DESDOBRO"},
                                                      {"12", 3, 4, "DESDIS", "DESDOBRO"}}},
                                           FieldCase{"nullSource",
                                                     "1",
                                                     "123.456.789-01",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     nullptr,
                                                     "JOÃO",
                                                     "-10.00",
                                                     "2",
                                                     "00012345678901",
                                                     "000045",
                                                     "045",
                                                     "00",
                                                     "-000000010,00",
                                                     {{"11", 2, 1, "DESDIS", "FONGRUPO"},
                                                      {"12", 3, 1, "DESDIS", "FONGRUPO"}}},
                                           FieldCase{"oneDigitSource",
                                                     "1",
                                                     "123.456.789-01",
                                                     "45",
                                                     "3.3.90.30.01",
                                                     "7",
                                                     "JOÃO",
                                                     "-10.00",
                                                     "2",
                                                     "00012345678901",
                                                     "000045",
                                                     "045",
                                                     "07",
                                                     "-000000010,00",
                                                     {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
