/*
 * Checks the field rules of the expenditure files by writing one value into a real record and
 * reading back only that field. ExpenseField opens an output file in a temporary folder with a
 * one-record layout and builds a type 10 record. It fills one field through Record::amount or the
 * ExpenseAmounts helpers, then covers the other fields with markers so that the text left over is
 * the wanted field alone. Each check builds a fresh ExpenseField, so no record or file state
 * carries over between values. The one test that changes the global decimal separator resets it
 * before it returns.
 */
#include "balance/ExpenseAmounts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "output/NumberFormat.h"
#include "output/OutputFile.h"
#include "output/Record.h"
#include "run/ReportingPeriod.h"
#include "support/QtPrinters.h"
#include "support/RecordingObserver.h"

namespace {

using namespace LayoutFields;

// The fields these rules fill in the expenditure files: an amount, a CPF/CNPJ and a commitment
// number, each of its files' width.
const FileLayout kLayout{QStringLiteral("DSP"),
                         {{"10",
                           0,
                           {type("10"),
                            {"VALOR", 3, 13, FieldKind::Amount, nullptr, Separator::Comma},
                            dig("CPFCNPJ", 16, 14),
                            dig("EMPENHO", 30, 6)}}}};

// One record's field as the expenditure files write it.
class ExpenseField {
public:
    // The members are built in declaration order, so observer_ and clock_ already exist when file_
    // takes them. The folder is set before open so that the file lands in the temporary directory.
    ExpenseField() : file_(observer_, clock_) {
        file_.setFolder(dir_.path() + u'/');
        file_.open(QStringLiteral("DSP0309.TXT"), QStringLiteral("BC_DSPMMAA"), &kLayout);
    }
    // Closes the file before dir_ is destroyed, since dir_ is declared first and is therefore
    // destroyed last, taking the directory with it.
    ~ExpenseField() { file_.close(); }
    // Goes through the record's own amount formatting, which is the path the expenditure files
    // use, and returns the 13-character VALOR text exactly as written.
    QString amount(const Decimal& value) {
        Record r = record();
        r.amount("VALOR", value, QStringLiteral("DESDIS"), QStringLiteral("DOTAC"));
        return field(r, "VALOR");
    }
    QString cpfCnpj(const QString& insmf) {
        Record r = record();
        ExpenseAmounts::putCpfCnpj(r, "CPFCNPJ", insmf);
        return field(r, "CPFCNPJ");
    }
    QString commitmentNumber(const QString& nempg) {
        Record r = record();
        ExpenseAmounts::putCommitmentNumber(r, "EMPENHO", nempg);
        return field(r, "EMPENHO");
    }

private:
    // Each call makes a new type "10" record on the already open file, so one field's value never
    // leaks into the next check.
    Record record() { return Record(file_, QStringLiteral("10")); }
    // The other fields given a marker, the field's text is what stands between them.
    static QString field(Record& r, const char* name) {
        for (const char* other : {"VALOR", "CPFCNPJ", "EMPENHO"})
            if (qstrcmp(other, name) != 0)
                r.formatted(other, QStringLiteral("|"));
        // mid(2) drops the record type "10". Because the other two fields hold only '|' markers,
        // removing the markers leaves the wanted field, even when that field runs past its layout
        // width.
        const QString text = r.text().mid(2);
        return QString(text).remove(u'|');
    }
    QTemporaryDir dir_;
    RecordingObserver observer_;
    FixedClock clock_;
    OutputFile file_;
};

// A parse failure marks the test failed but returns a default Decimal, so the later checks still
// run and report.
Decimal dec(const char* text) {
    Decimal d;
    EXPECT_TRUE(Decimal::parse(QString::fromLatin1(text), &d)) << text;
    return d;
}

// Both separator settings must give the same text: a comma, the sign ahead of the zero padding,
// and 13 characters. For example, -1500.50 becomes "-" + "000001500" + ",50".
TEST(ExpenseAmounts, AnAmountAlwaysCarriesACommaAndKeepsTheSignFirst) {
    struct Case {
        const char* fixed;
        const char* expected;
    } cases[] = {
        {"1500.00", "0000001500,00"},
        {"1500,00", "0000001500,00"},
        {"-1500.50", "-000001500,50"},
        {"0.00", "0000000000,00"},
        {"12345678.90", "0012345678,90"},
        {"123456789.00", "0123456789,00"},
        {"-123456789.00", "-123456789,00"},
        // Longer than the width: written whole, sign kept.
        {"-1234567890.12", "-1234567890,12"},
    };
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        NumberFormat::setDecimalSeparator(separator);
        for (const Case& c : cases)
            EXPECT_EQ(ExpenseField().amount(dec(c.fixed)), QString::fromLatin1(c.expected))
                << c.fixed;
    }
    // Non-fatal EXPECT failures don't leave the loop, so this reset still runs and later tests see
    // the default separator.
    NumberFormat::resetDecimalSeparator();
}

TEST(ExpenseAmounts, MovementWithoutRowIsZero) {
    // A sum without a row is the zero amount.
    EXPECT_EQ(ExpenseField().amount(Decimal()), u"0000000000,00");
    EXPECT_EQ(ExpenseField().amount(dec("-1500.50")), u"-000001500,50");
    EXPECT_EQ(ExpenseField().amount(dec("0.00")), u"0000000000,00");
}

// A monthly period looks back one month, so 03 gives 02 and 01 gives 00. A four-month period gives
// the month before its window starts: 05 to 08 give 04, and 01 to 04 give 00.
TEST(ExpenseAmounts, LimitMonthOfBothPeriodicities) {
    auto limitMonth = [](const char* mes, bool monthly) {
        return ReportingPeriod(QString::fromLatin1(mes).toInt(), monthly).limitMonth();
    };
    EXPECT_EQ(limitMonth("01", true), u"00");
    EXPECT_EQ(limitMonth("03", true), u"02");
    EXPECT_EQ(limitMonth("12", true), u"11");
    for (const char* m : {"01", "02", "03", "04"})
        EXPECT_EQ(limitMonth(m, false), u"00") << m;
    for (const char* m : {"05", "06", "07", "08"})
        EXPECT_EQ(limitMonth(m, false), u"04") << m;
    for (const char* m : {"09", "10", "11", "12"})
        EXPECT_EQ(limitMonth(m, false), u"08") << m;
}

// The total is the plain sum of the five amounts: 1000.00 + 100.00 + 30.00 = 1130.00.
TEST(ExpenseAmounts, AccumulatedTotalOfTheMarchExample) {
    // 1000.00 appropriated, 100.00 supplemented in February, 30.00 committed in January.
    const Decimal total = ExpenseAmounts::accumulatedTotal(dec("1000.00"), dec("100.00"), Decimal(),
                                                           dec("30.00"), Decimal());
    EXPECT_EQ(ExpenseField().amount(total), u"0000001130,00");
    const Decimal lowered = ExpenseAmounts::accumulatedTotal(
        dec("1000.00"), dec("100.00"), dec("-250.25"), dec("30.00"), dec("-10.00"));
    // 1130.00 - 250.25 - 10.00 = 869.75. The value is shown through fixedText with an explicit
    // '.', which keeps this check apart from the global separator.
    EXPECT_EQ(lowered.fixedText(9, u'.'), u"869.75");
}

TEST(ExpenseAmounts, CreditorTypeAndDocument) {
    // Code "1" maps to "2" and "2" maps to "1". Any other code, including an empty one, gives "0".
    EXPECT_EQ(ExpenseAmounts::creditorType("1"), u"2");
    EXPECT_EQ(ExpenseAmounts::creditorType("2"), u"1");
    EXPECT_EQ(ExpenseAmounts::creditorType("3"), u"0");
    EXPECT_EQ(ExpenseAmounts::creditorType(""), u"0");
    // Punctuation is stripped and the digits are left-padded with zeros to 14. An empty input
    // gives all zeros, and 15 digits are written whole.
    EXPECT_EQ(ExpenseField().cpfCnpj("123.456.789-01"), u"00012345678901");
    EXPECT_EQ(ExpenseField().cpfCnpj("12.345.678/0001-90"), u"12345678000190");
    EXPECT_EQ(ExpenseField().cpfCnpj(""), u"00000000000000");
    EXPECT_EQ(ExpenseField().cpfCnpj("123456789012345"), u"123456789012345");
    // The number is zero-padded to six. A longer one keeps its first six digits, so "1234567"
    // becomes "123456".
    EXPECT_EQ(ExpenseField().commitmentNumber("45"), u"000045");
    EXPECT_EQ(ExpenseField().commitmentNumber("1234567"), u"123456");
    EXPECT_EQ(ExpenseField().commitmentNumber(""), u"000000");
}

}  // namespace
