/*
 * Each case stores one value wider than its field in a monthly file and runs one generator for
 * entity 1 in month 3. The cases cover a four-character subfunction, a three-character organ or
 * source, a fifteen-digit document, a nine-digit work number and a five-digit work year. Each case
 * checks that the file still has lines and that the log's Erro:4 lines equal the case's list
 * exactly, in order. The rows come from ExpenseFixture helpers, which the fixture makes public so
 * lambdas and cardWith can call them.
 */
#include <functional>
#include <vector>

#include "BalanceSupport.h"
#include "ExpenseFixture.h"
#include "balance/BC_AOCMMAA.h"
#include "balance/BC_COBMMAA.h"
#include "balance/BC_EMPMMAA.h"
#include "support/QtPrinters.h"

// A number or code wider than its field in the monthly files: the record keeps the value as it
// is (it grows, and the layout check stops it) and the file's log says which field of which
// record came too wide from which table and column.
namespace {

class WideFieldsTest : public ExpenseFixture {
public:
    // What a case stores beyond the fixture's entities.
    using Rows = std::function<void(WideFieldsTest&)>;
    using ExpenseFixture::alteration;
    using ExpenseFixture::card;
    using ExpenseFixture::creditor;
    using ExpenseFixture::entry;
    using ExpenseFixture::work;
};

struct WideCase {
    // Also becomes the test's name suffix through the naming lambda at the end.
    const char* name;
    WideFieldsTest::Rows rows;
    // The generator under test, called with the run context.
    void (*generator)(RunContext&);
    const char* fileName;
    const char* logName;
    std::vector<LogLine> logged;  // the code-4 lines, in order
};

class WideFieldsCaseTest : public WideFieldsTest, public ::testing::WithParamInterface<WideCase> {};

// The log's lines of code 4 only: the cases' rows leave some other fields empty, which the
// files' own tests cover.
QByteArray invalidLines(const QByteArray& log) {
    QByteArray out;
    for (const QByteArray& l : log.split('\n'))
        if (l.contains("Erro:4"))
            out += l + '\n';
    return out;
}

TEST_P(WideFieldsCaseTest, IsWrittenWholeAndLogged) {
    const WideCase& p = GetParam();
    // The rows must be stored before the generator runs, since it reads them from the database.
    p.rows(*this);
    p.generator(f.context("1", 3));
    EXPECT_FALSE(lines(QString::fromLatin1(p.fileName)).isEmpty());
    EXPECT_EQ(invalidLines(readLog(f, QString::fromLatin1(p.logName))), logBytes(p.logged));
}

// Shared rows for the card-field cases: only the card differs. The creditor uses type "1" with a
// formatted CPF, and the alteration and entry take defaults.
void cardWith(WideFieldsTest& t, ExpenseFixture::Card c) {
    t.card(c);
    t.alteration({});
    t.creditor("1", QStringLiteral("JOSÉ"), "1", "123.456.789-01");
    t.entry({});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideFieldsCaseTest,
    ::testing::Values(
        WideCase{"subfunctionOfFourCharactersInAoc",
                 [](WideFieldsTest& t) { cardWith(t, {.ficha = 1, .subfuncao = "1220"}); },
                 BC_AOCMMAA,
                 "AOC0309.TXT",
                 "BC_AOCMMAA",
                 {{"10", 1, 4, "DESDIS", "SUBFUNCAO"},
                  {"11", 2, 4, "DESDIS", "SUBFUNCAO"},
                  {"12", 3, 4, "DESDIS", "SUBFUNCAO"}}},
        WideCase{"sourceOfThreeCharactersInAoc",
                 [](WideFieldsTest& t) { cardWith(t, {.ficha = 1, .fongrupo = "123"}); },
                 BC_AOCMMAA,
                 "AOC0309.TXT",
                 "BC_AOCMMAA",
                 {{"12", 3, 4, "DESDIS", "FONGRUPO"}}},
        WideCase{"organOfThreeCharactersInEmp",
                 [](WideFieldsTest& t) { cardWith(t, {.ficha = 1, .poder = "123"}); },
                 BC_EMPMMAA,
                 "EMP0309.TXT",
                 "BC_EMPMMAA",
                 {{"10", 1, 4, "DESDIS", "PODER"}, {"11", 2, 4, "DESDIS", "PODER"}}},
        WideCase{"sourceOfThreeCharactersInEmp",
                 [](WideFieldsTest& t) { cardWith(t, {.ficha = 1, .fongrupo = "123"}); },
                 BC_EMPMMAA,
                 "EMP0309.TXT",
                 "BC_EMPMMAA",
                 {{"11", 2, 4, "DESDIS", "FONGRUPO"}}},
        WideCase{"cpfCnpjOfFifteenDigitsInEmp",
                 [](WideFieldsTest& t) {
                     t.card({.ficha = 1});
                     // Type "2" with fifteen digits, which is wider than the field that takes
                     // INSMF in EMP record 10.
                     t.creditor("1", QStringLiteral("JOSÉ"), "2", "123456789012345");
                     t.entry({});
                 },
                 BC_EMPMMAA,
                 "EMP0309.TXT",
                 "BC_EMPMMAA",
                 {{"10", 1, 4, "DESFOR", "INSMF"}}},
        WideCase{"workNumberOfNineDigitsInEmp",
                 [](WideFieldsTest& t) {
                     t.card({.ficha = 1});
                     t.creditor("1", QStringLiteral("JOSÉ"), "1", "123.456.789-01");
                     t.work("123456789", "2009", QStringLiteral("PONTE"));
                     t.entry({.codobra = "123456789"});
                 },
                 BC_EMPMMAA,
                 "EMP0309.TXT",
                 "BC_EMPMMAA",
                 {{"12", 3, 4, "DESPES", "CODOBRA"}}},
        WideCase{"workYearOfFiveDigitsInCob",
                 [](WideFieldsTest& t) {
                     t.card({.ficha = 1});
                     t.creditor("1", QStringLiteral("JOSÉ"), "1", "123.456.789-01");
                     t.work("9", "20090", QStringLiteral("PONTE"));
                     t.entry({.codobra = "9"});
                 },
                 BC_COBMMAA,
                 "COB0309.TXT",
                 "BC_COBMMAA",
                 {{"10", 1, 4, "CADOBRA", "ANO"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
