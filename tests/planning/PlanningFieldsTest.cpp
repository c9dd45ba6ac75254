/*
 * Checks the PlanningFields functions that turn a value's field text into the fixed-width text of
 * one planning field. Amounts come in as DbValue field text under the regional separator. The
 * amount rules write a point whatever that separator is, while physicalGoal keeps it. The
 * parameterized tests run once with each separator. Functions that report an empty value, or a
 * value that does not fit, set a bool through a pointer.
 */
#include <gtest/gtest.h>

#include "db/DbValue.h"
#include "output/NumberFormat.h"
#include "planning/PlanningFields.h"
#include "support/QtPrinters.h"

using namespace PlanningFields;

namespace {

// An amount as the data layer gives it under the regional separator: NUMERIC(15,2) units.
QString plain(qint64 cents) {
    // Cents are scaled by 2, so 25075 becomes 250.75, written with the current separator.
    return DbValue::decimal(Decimal(cents, 2)).fieldText();
}
const QString kNull;

class PlanningFieldsTest : public ::testing::TestWithParam<char16_t> {
protected:
    // The separator is set for the whole process; SetUp sets the parameter and TearDown puts the
    // default back.
    void SetUp() override { NumberFormat::setDecimalSeparator(QChar(GetParam())); }
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
};

TEST_P(PlanningFieldsTest, AmountsCarryAPointWhateverTheRegionalSeparator) {
    struct Case {
        const char* rule;
        QString (*format)(const QString&, int);
        qint64 cents;
        const char* expected;
    };
    // Trailing zeros of the cents are dropped before padding: 1234.50 becomes 1234.5 and 15000.00
    // becomes 15000, then zeros fill the left up to 12 characters.
    const Case cases[] = {
        {"allocation", &cutAmount, 1500000, "000000015000"},
        {"allocation", &cutAmount, 25075, "000000250.75"},
        {"allocation", &cutAmount, 123450, "0000001234.5"},
        // Longer than the field: the first 12 characters.
        {"allocation", &cutAmount, 123456789012, "1234567890.1"},
        {"program goal", &cutAmount, 150000, "000000001500"},
        {"program goal", &cutAmount, 123450, "0000001234.5"},
        {"program goal", &cutAmount, 0, "000000000000"},
        {"financial value", &cutAmount, 25000050, "0000250000.5"},
        {"financial value", &cutAmount, 99999999999, "999999999.99"},
        {"total", &total, 24806493, "000248064.93"},
        {"total", &total, 15000000, "000000150000"},
        // The total keeps its sign where it stands.
        {"total", &total, -120050, "00000-1200.5"},
    };
    // Every case uses a width of 12.
    for (const Case& k : cases)
        EXPECT_EQ(k.format(plain(k.cents), 12), QString::fromLatin1(k.expected))
            << k.rule << " of " << k.cents << " cents";
}

TEST_P(PlanningFieldsTest, NullAmounts) {
    EXPECT_EQ(cutAmount(kNull, 12), u"000000000000");
    EXPECT_EQ(physicalGoal(kNull, 4), u"0000");
    EXPECT_EQ(total(kNull, 12), u"000000000000");
}

TEST_P(PlanningFieldsTest, Forecast) {
    struct Case {
        qint64 cents;
        const char* expected;
    };
    // forecast puts the padding between the sign and the digits: -1200.5 is 7 characters, so five
    // zeros follow the minus to make 12.
    const Case cases[] = {
        {15000000, "000000150000"},
        {9876543, "000098765.43"},
        {-120050, "-000001200.5"},
        {0, "000000000000"},
        // Below twelve characters the sign goes first; twelve or more are written whole.
        {-12345678900, "-00123456789"},
        {-123456789012, "-1234567890.12"},
    };
    for (const Case& k : cases) {
        // The flag starts true so the test can see forecast clear it for a value that is present.
        bool empty = true;
        EXPECT_EQ(forecast(plain(k.cents), 12, &empty), QString::fromLatin1(k.expected)) << k.cents;
        EXPECT_FALSE(empty);
    }
    bool empty = false;
    // A null forecast is written with two decimals showing, unlike the zero value, and it sets the
    // flag.
    EXPECT_EQ(forecast(kNull, 12, &empty), u"000000000.00");
    EXPECT_TRUE(empty);
}

TEST_P(PlanningFieldsTest, PhysicalGoalKeepsTheRegionalSeparator) {
    // Whole values lose their cents, 123456 is cut to its first four digits, and 2.5 keeps the
    // regional separator.
    EXPECT_EQ(physicalGoal(plain(1200), 4), u"0012");
    EXPECT_EQ(physicalGoal(plain(12345600), 4), u"1234");
    EXPECT_EQ(physicalGoal(plain(250), 4), QStringLiteral("02") + QChar(GetParam()) + u'5');
}

TEST_P(PlanningFieldsTest, Percentage) {
    struct Case {
        qint64 cents;
        const char* expected;
        bool fits;
    };
    const Case cases[] = {
        {750, "007.50", true},   {1250, "012.50", true}, {1234, "012.30", true},
        {99900, "999.00", true}, {5, "000.05", true},    {100000, "1000.00", false},
    };
    for (const Case& k : cases) {
        // fits starts as the opposite of the expected result, so a call that left it untouched
        // would fail.
        bool fits = !k.fits;
        EXPECT_EQ(percentage(DbValue::decimal(Decimal(k.cents, 2)), &fits),
                  QString::fromLatin1(k.expected))
            << k.cents;
        EXPECT_EQ(fits, k.fits) << k.cents;
    }
    bool fits = false;
    // A null percentage is written as zero and counts as fitting.
    EXPECT_EQ(percentage(DbValue(), &fits), u"000.00");
    EXPECT_TRUE(fits);
}

INSTANTIATE_TEST_SUITE_P(Separators, PlanningFieldsTest, ::testing::Values(u',', u'.'),
                         [](const auto& info) {
                             return info.param == u',' ? std::string("Comma")
                                                       : std::string("Point");
                         });

TEST(PlanningFields, LawNumber) {
    struct Case {
        QString text;
        const char* expected;
        bool empty;
    };
    // Longer text keeps its first six characters, shorter text is zero-filled on the left, and
    // blanks of any length become zeros and are reported empty, unlike null text.
    const Case cases[] = {
        {QStringLiteral("1234"), "001234", false},
        {QStringLiteral("1234567"), "123456", false},
        {QStringLiteral("123456"), "123456", false},
        {QString(), "000000", false},  // zero-filled before the test
        {QStringLiteral("      "), "000000", true},
        {QStringLiteral("         "), "000000", true},
    };
    for (const Case& k : cases) {
        bool empty = !k.empty;
        EXPECT_EQ(lawNumber(k.text, 6, &empty), QString::fromLatin1(k.expected))
            << k.text.toStdString();
        EXPECT_EQ(empty, k.empty) << k.text.toStdString();
    }
}

TEST(PlanningFields, Date) {
    bool empty = true;
    // Written as day, month and year in eight digits; a null date gives eight zeros and sets the
    // flag.
    EXPECT_EQ(date(DbValue::date(QDate(2009, 3, 5)).fieldText(), &empty), u"05032009");
    EXPECT_FALSE(empty);
    EXPECT_EQ(date(QString(), &empty), u"00000000");
    EXPECT_TRUE(empty);
}

TEST(PlanningFields, MunicipalityCode) {
    // Codes are zero-filled on the left, and a longer code keeps its first four digits.
    EXPECT_EQ(municipalityCode(QStringLiteral("52"), 4), u"0052");
    EXPECT_EQ(municipalityCode(QStringLiteral("52101"), 4), u"5210");
    EXPECT_EQ(municipalityCode(QString(), 4), u"0000");
}

TEST(PlanningFields, DocumentNumbersLoseTheirPunctuationBeforeTheCut) {
    EXPECT_EQ(documentNumber(QStringLiteral("01.234.567/0001-89"), 14), u"01234567000189");
    EXPECT_EQ(documentNumber(QStringLiteral("01234567000189"), 14), u"01234567000189");
    EXPECT_EQ(documentNumber(QStringLiteral("123.456.789-01"), 11), u"12345678901");
    EXPECT_EQ(documentNumber(QStringLiteral("12345678901"), 11), u"12345678901");
    EXPECT_EQ(documentNumber(QStringLiteral("123456789012345"), 11), u"12345678901");
    // Digits are not padded, so six digits stay six in a field of eleven.
    EXPECT_EQ(documentNumber(QStringLiteral("123.456"), 11), u"123456");
    EXPECT_EQ(documentDigits(QStringLiteral("555.666.777-88/99")), u"5556667778899");
}

}  // namespace
