/*
 * Checks that Record fills one fixed-width line of an open OutputFile from the FileLayout the file
 * was opened with, putting each field at its own column and width, and that OutputFile numbers the
 * records and ends the file with its trailer. A Record is built for one record type, takes every
 * layout field once through a rule such as text, number, code, amount or checked, and is then
 * written. An unknown type, a field left out or a field given too often throws std::logic_error. A
 * value wider than its field is written whole and logged with code 4 under the file and field
 * labels the caller passes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <utility>

#include "output/NumberFormat.h"
#include "output/OutputFile.h"
#include "output/Record.h"
#include "support/QtPrinters.h"
#include "support/RecordingObserver.h"

namespace {

using namespace LayoutFields;

// A small file: a record "10" with one field of every rule, a name that repeats with another
// width, and the trailer "99"; and a file numbered at the end of its lines.
FileLayout sample() {
    // Columns count from 1 and follow each other with no gaps: the type takes 1-2, NOME 3-7,
    // CODIGO 8-11, and so on up to SEQUENCIAL at 40-45, so a record line is 45 characters before
    // its line end. REF is listed twice, so a record may give it twice: first for columns 29-30,
    // then for 34-39.
    return {QStringLiteral("AMO"),
            {{"10",
              0,
              {type("10"),
               txt("NOME", 3, 5),
               dig("CODIGO", 8, 4),
               txt("SIGLA", 12, 3),
               {"VALOR", 15, 8, FieldKind::Amount, nullptr, Separator::Comma},
               {"TAXA", 23, 6, FieldKind::Amount, nullptr, Separator::Either},
               txt("REF", 29, 2),
               blanks(31, 3),
               txt("REF", 34, 6),
               {"SEQUENCIAL", 40, 6, FieldKind::Sequence}}},
             {"99", 0, {type("99"), blanks(3, 3), {"SEQUENCIAL", 6, 6, FieldKind::Sequence}}}}};
}

// With variableSequenceAfter set to 6, the line number comes right after NOME's last column with
// no zero padding, so it grows from one digit to two at the tenth line.
FileLayout numberedAtTheEnd() {
    FileLayout l{QStringLiteral("NUM"), {{"01", 0, {type("01"), txt("NOME", 3, 4)}}}};
    l.variableSequenceAfter = 6;
    return l;
}

class RecordTest : public testing::Test {
protected:
    // bytes() reads from the same folder, so it finds the fixture's output files by name alone.
    RecordTest() : file(observer, clock) { file.setFolder(dir.path() + u'/'); }
    // The decimal separator is set for the whole process, so it is put back after each test to
    // keep one test's setting out of the next.
    ~RecordTest() override { NumberFormat::resetDecimalSeparator(); }
    QByteArray bytes(const char* name) const {
        QFile f(dir.path() + u'/' + QLatin1String(name));
        // A missing file reads as a marker text, so an equality check fails and shows it instead
        // of comparing against empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
    RecordingObserver observer;
    FixedClock clock{QDate(2009, 4, 7)};
    OutputFile file;
    const FileLayout layout = sample();
};

TEST_F(RecordTest, PlacesEveryFieldByTheTableAndNumbersTheRecordsAndTheTrailer) {
    // The same file name is opened again for each separator. The sequences start again at 1 and
    // the final bytes hold only two records, which shows that each open starts a new file and a
    // new count.
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        NumberFormat::setDecimalSeparator(separator);
        file.open(QStringLiteral("AMO.TXT"), QStringLiteral("AMO"), &layout);
        for (int i = 0; i < 2; ++i) {
            Record r(file, QStringLiteral("10"));
            EXPECT_EQ(r.sequence(), i + 1);
            // Traced against the layout: the name is cut to 5 characters, code 7 is zero-filled to
            // 0007, the blank code stays as three blanks with no log line, VALOR always takes a
            // comma (-12.5 becomes -0012,50), and TAXA takes the current separator (001,25 or
            // 001.25).
            r.text("NOME", QStringLiteral("JOSÉ DA SILVA"))
                .number("CODIGO", QStringLiteral("7"), "T", "C")
                .code("SIGLA", QStringLiteral("  "), "T", "S")
                .amount("VALOR", Decimal(-125, 1), "T", "V")
                .amount("TAXA", Decimal(125, 2), "T", "X")
                .text("REF", QStringLiteral("A"))
                .text("REF", QStringLiteral("B"))
                .write();
        }
        file.finish();
        const QString taxa =
            separator == u',' ? QStringLiteral("001,25") : QStringLiteral("001.25");
        const QString line =
            QStringLiteral("10JOSÉ 0007   -0012,50") + taxa + QStringLiteral("A    B     ");
        // Each line ends with CR LF and carries its 6-digit sequence; the trailer 99 is the third
        // line, so it is numbered 000003.
        EXPECT_EQ(bytes("AMO.TXT"), (line + QStringLiteral("000001\r\n") + line +
                                     QStringLiteral("000002\r\n99   000003\r\n"))
                                        .toLatin1())
            << separator.toLatin1();
        EXPECT_EQ(file.QtdErros(), 0);
    }
}

TEST_F(RecordTest, AValueWiderThanItsFieldIsWrittenWholeAndLoggedWhereItWasGiven) {
    file.open(QStringLiteral("AMO.TXT"), QStringLiteral("AMO"), &layout);
    Record r(file, QStringLiteral("10"));
    // NOME is padded as usual, but CODIGO and SIGLA, wider than their 4 and 3 columns, are written
    // whole and push every later column to the right. formatted() takes no labels, and the null
    // REF values log nothing, so only the three labelled wide values reach the log.
    r.text("NOME", QStringLiteral("X"))
        .number("CODIGO", QStringLiteral("123456"), "CADX", "COD")
        .checked("SIGLA", QStringLiteral("ABCD"), "CADX", "SIG")
        .amount("VALOR", Decimal::fromInteger(1234567890), "CADX", "VAL")
        .formatted("TAXA", QStringLiteral("000000"))
        .text("REF", QString())
        .text("REF", QString());
    // The line can be read before write(), so the shift can be checked in memory.
    EXPECT_TRUE(r.text().contains(QStringLiteral("X    123456ABCD")));
    r.write();
    file.close();
    QFile log(file.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);  // three lines and the empty text after the last line end
    // Each log line names the error code and ends with the file and field labels given to the
    // call, not the layout's field name.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Erro:4"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(Arquivo:CADX, Campo:COD)")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("(Arquivo:CADX, Campo:SIG)")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("(Arquivo:CADX, Campo:VAL)")))
        << lines[2].toStdString();
}

// A record whose type the generator chooses between two logs every problem under the label that
// names both, whichever rule finds it, and still writes its own type.
TEST_F(RecordTest, ARecordLoggedUnderAnotherLabelLogsEveryProblemThereAndKeepsItsType) {
    file.open(QStringLiteral("AMO.TXT"), QStringLiteral("AMO"), &layout);
    // The third argument is the label every log line of this record uses, while the type written
    // in columns 1-2 stays 10.
    Record r(file, QStringLiteral("10"), QStringLiteral("10-11"));
    // empty, invalid and missing log straight away without filling any field; in the expected log
    // they give codes 1, 4 and 1.
    r.empty(QStringLiteral(" "), "T", "E");
    r.invalid(true, "T", "I");
    r.missing("T", "M");
    r.text("NOME", QStringLiteral("X"))
        .number("CODIGO", QStringLiteral("123456"), "T", "N")
        .code("SIGLA", QStringLiteral("ABCD"), "T", "C")
        .amount("VALOR", Decimal::fromInteger(1234567890), "T", "V")
        .checked("TAXA", QStringLiteral("0000000"), "T", "K")
        .text("REF", QString())
        .text("REF", QString());
    EXPECT_TRUE(r.text().startsWith(QStringLiteral("10X    123456ABCD")));
    r.write();
    file.close();
    QFile log(file.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const auto& [field, code] :
         {std::pair{"E", 1}, {"I", 4}, {"M", 1}, {"N", 4}, {"C", 4}, {"V", 4}, {"K", 4}})
        expected << OutputFile::logLine(QStringLiteral("10-11"), 1, QStringLiteral("T"),
                                        QLatin1String(field), code);
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_F(RecordTest, AFieldLeftOutOrGivenTwiceOrUnknownIsAProgrammingError) {
    file.open(QStringLiteral("AMO.TXT"), QStringLiteral("AMO"), &layout);
    Record r(file, QStringLiteral("10"));
    r.text("NOME", QStringLiteral("X"));
    // text() with no argument builds the line, so it throws while any layout field is still unset.
    EXPECT_THROW(r.text(), std::logic_error);  // CODIGO and the rest not given
    // NOME occurs once in the layout, so a second value has no slot left; REF, listed twice,
    // accepts two.
    EXPECT_THROW(r.text("NOME", QStringLiteral("Y")), std::logic_error);
    EXPECT_THROW(r.text("NENHUM", QStringLiteral("Y")), std::logic_error);
    // The type must be one the layout defines, and 55 is not.
    EXPECT_THROW(Record(file, QStringLiteral("55")), std::logic_error);
    file.close();
}

TEST_F(RecordTest, AFileNumberedAtTheEndOfItsLinesGetsTheNumberWithoutZeros) {
    const FileLayout numbered = numberedAtTheEnd();
    file.open(QStringLiteral("NUM.txt"), QStringLiteral("NUM"), &numbered);
    for (int i = 0; i < 10; ++i)
        Record(file, QStringLiteral("01")).text("NOME", QStringLiteral("AB")).write();
    file.close();
    const QByteArray b = bytes("NUM.txt");
    // Ten records give the numbers 1 to 10 straight after column 6, so the tenth line is one
    // character longer than the first nine.
    EXPECT_TRUE(b.startsWith("01AB  1\r\n01AB  2\r\n")) << b.toStdString();
    EXPECT_TRUE(b.endsWith("01AB  10\r\n")) << b.toStdString();
}

}  // namespace
