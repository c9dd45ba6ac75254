/*
 * Tests the output file writer. It opens a file in its folder and deletes that file's old error
 * log. It writes records one byte per character with CR LF and adds numbered error lines to the
 * log. On close it reports the file to the observer as a list line with size, count, date and
 * state. Other tests cover the size and line-count helpers, what is kept about a closed file,
 * fields wider than their width, and write failures that become environment errors saying the disk
 * is full.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "output/EnvironmentError.h"
#include "output/IoReason.h"
#include "output/NumberFormat.h"
#include "output/OutputFile.h"
#include "support/QtPrinters.h"
#include "support/RecordingObserver.h"
#include "support/WriteFault.h"

#include <cerrno>
#include <cstring>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Members are built in declaration order, so dir, observer and clock exist before file is
// constructed with them and before setFolder runs.
class OutputFileTest : public testing::Test {
protected:
    OutputFileTest() : file(observer, clock) { file.setFolder(dir.path() + u'/'); }
    QString path(const char* name) const { return dir.path() + u'/' + QString::fromLatin1(name); }
    QTemporaryDir dir;
    RecordingObserver observer;
    FixedClock clock{QDate(2009, 4, 7)};
    OutputFile file;
};

// Bytes divided by 1024, rounded half to even: 512 is 0.5 and gives 0, 1536 is 1.5 and gives 2,
// 2560 is 2.5 and gives 2. A file that is missing counts as 1.
TEST_F(OutputFileTest, SizesRoundHalvesToEven) {
    const std::pair<int, int> cases[] = {{0, 0},    {254, 0},  {512, 0},  {513, 1},
                                         {1535, 1}, {1536, 2}, {2560, 2}, {3584, 4}};
    for (auto [bytes, kb] : cases) {
        writeBytes(path("s.txt"), QByteArray(bytes, 'x'));
        EXPECT_EQ(OutputFile::sizeInKb(path("s.txt")), kb) << bytes;
    }
    EXPECT_EQ(OutputFile::sizeInKb(path("missing.txt")), 1);
}

// An unterminated last line counts like a terminated one: "A\r\nB" and "A\r\nB\r\n" both give 1,
// while "A" gives 0.
TEST_F(OutputFileTest, LineCountsAfterTheFirstLine) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"A\r\n", 0}, {"A\r\nB\r\n", 1}, {"A\r\nB", 1}, {"A", 0}, {"A\r\nB\r\nC\r\n", 2}};
    for (auto [content, count] : cases) {
        writeBytes(path("l.txt"), QByteArray(content));
        EXPECT_EQ(OutputFile::quantaslin(path("l.txt")), count) << content;
    }
}

// Code 9 has no description of its own, so only the file and the field in parentheses follow.
TEST_F(OutputFileTest, LogLineFormat) {
    EXPECT_EQ(OutputFile::logLine("10", 1, "TABEMPRESA", "*.*", 2),
              "Registro:10 Sequência:1 Erro:2 Descrição do Erro: Tabela "
              "Vazia(Arquivo:TABEMPRESA, Campo:*.*)");
    EXPECT_EQ(OutputFile::logLine("20", 12, "DESDIS", "FICHA", 3),
              "Registro:20 Sequência:12 Erro:3 Descrição do Erro: Registro não "
              "Encontrado(Arquivo:DESDIS, Campo:FICHA)");
    EXPECT_EQ(OutputFile::logLine("10", 1, "IDE", "X", 9),
              "Registro:10 Sequência:1 Erro:9 Descrição do Erro: (Arquivo:IDE, Campo:X)");
}

// Opening truncates the existing file and deletes its old log. Records go out in Latin-1, one byte
// each, so Ç and Ã become C7 and C3.
TEST_F(OutputFileTest, ACleanFileGetsTheCheckAndNoLog) {
    writeBytes(path("IDE.TXT"), "old content that must go\r\n");
    writeBytes(path("log_erro_IDE.dat"), "old log\r\n");
    file.open("IDE.TXT", "IDE");
    EXPECT_EQ(file.NomeArquivo(), "IDE.TXT");
    EXPECT_FALSE(QFile::exists(path("log_erro_IDE.dat")));
    file.writeRecord(QStringLiteral("10AÇÃO"));
    file.writeRecord(QStringLiteral("99"));
    file.close();
    EXPECT_EQ(readAll(path("IDE.TXT")), QByteArray("10A\xC7\xC3O\r\n99\r\n"));
    ASSERT_EQ(observer.lines.size(), 1u);
    const FileListLine& l = observer.lines[0];
    EXPECT_EQ(l.name, "IDE.TXT");
    // The list shows the count after the first line plus one: two terminated records count 1, so
    // it reads 2, and ten bytes round to 0 Kb.
    EXPECT_EQ(l.lines, "2");
    EXPECT_EQ(l.date, "07042009");
    EXPECT_EQ(l.size, "0 Kb");
    EXPECT_EQ(l.state, FileState::Ok);
    EXPECT_EQ(observer.events, QStringList({"start IDE.TXT", "done IDE.TXT"}));
    EXPECT_GE(observer.eventsProcessed, 1);
}

// Each log_erro call writes its line at once, not at close. The next open starts the error count
// again at 0.
TEST_F(OutputFileTest, LoggedProblemsGiveTheTriangleAndACompleteLog) {
    file.open("ORGAO.TXT", "ORGAO");
    file.log_erro("10", 1, "TABEMPRESA", "CODAUDESP", 1);
    EXPECT_EQ(readAll(path("log_erro_ORGAO.dat")),
              QByteArray("Registro:10 Sequ\xEAncia:1 Erro:1 Descri\xE7\xE3o do Erro: Campo "
                         "Vazio(Arquivo:TABEMPRESA, Campo:CODAUDESP)\r\n"));
    file.log_erro("10", 1, "XML_ORGAO", "CPFGESTOR", 1);
    file.writeText(QStringLiteral("99"));
    file.close();
    EXPECT_EQ(file.QtdErros(), 2);
    EXPECT_EQ(readAll(path("log_erro_ORGAO.dat")).count("\r\n"), 2);
    const FileListLine& l = observer.lines.at(0);
    EXPECT_EQ(l.state, FileState::Errors);
    EXPECT_EQ(l.lines, "1");  // an empty-ended single line still counts one
    EXPECT_EQ(l.logPath, path("log_erro_ORGAO.dat"));
    // The next file starts with no errors.
    file.open("IDE.TXT", "IDE");
    EXPECT_EQ(file.QtdErros(), 0);
}

// The manifest takes each file as it was written: the size and SHA-256 of its bytes on disk, and
// the list line its line count. A file opened again is unknown until it is closed again.
TEST_F(OutputFileTest, AClosedFileIsKnownByTheSizeAndHashOfItsBytes) {
    file.open("IDE.TXT", "IDE");
    EXPECT_EQ(file.written(path("IDE.TXT")), nullptr);
    for (int i = 0; i < 3000; ++i)  // more than a write buffer
        file.writeRecord(QStringLiteral("10AÇÃO %1").arg(i));
    file.writeText(QStringLiteral("99"));
    file.close();
    const QByteArray bytes = readAll(path("IDE.TXT"));
    const OutputFile::Written* w = file.written(path("IDE.TXT"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size, bytes.size());
    EXPECT_EQ(w->sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // The list line counts the lines written as a reading of the file would: 3000 records and the
    // open last line.
    EXPECT_EQ(w->linesAfterFirst, OutputFile::quantaslin(path("IDE.TXT")));
    EXPECT_EQ(observer.lines.at(0).lines, "3001");

    file.open("IDE.TXT", "IDE");
    EXPECT_EQ(file.written(path("IDE.TXT")), nullptr);
    file.writeRecord(QStringLiteral("10"));
    file.close();
    ASSERT_NE(file.written(path("IDE.TXT")), nullptr);
    // The reopen truncated the 3000-record file, so only 10 and CR LF remain, four bytes.
    EXPECT_EQ(file.written(path("IDE.TXT"))->size, 4);
    EXPECT_EQ(file.written(path("IDE.TXT"))->sha256,
              QCryptographicHash::hash("10\r\n", QCryptographicHash::Sha256).toHex());
}

// With nothing written the count after the first line is 0, so the list still reads 1.
TEST_F(OutputFileTest, AnEmptyFileShowsOneLine) {
    file.open("VAZIO.TXT", "VAZIO");
    file.close();
    EXPECT_EQ(observer.lines.at(0).lines, "1");
    EXPECT_EQ(observer.lines.at(0).size, "0 Kb");
}

TEST_F(OutputFileTest, AFolderThatCannotBeWrittenIsAnErrorNamingIt) {
    file.setFolder(dir.path() + QStringLiteral("/missing/"));
    try {
        file.open("IDE.TXT", "IDE");
        FAIL();
    } catch (const EnvironmentError& e) {
        EXPECT_TRUE(e.message().contains(dir.path() + QStringLiteral("/missing/IDE.TXT")))
            << e.message().toStdString();
    }
}

// The decimal separator is process-wide, so it is set before the calls and reset at the end.
// 1234567890,12 does not fit width 9: it comes back whole and logs code 4 at record 10, sequence
// 3, while 123,45 logs nothing.
TEST_F(OutputFileTest, AnAmountTooLargeForFixedNotationIsWrittenWholeAndLogged) {
    NumberFormat::setDecimalSeparator(u',');
    file.open("DSP.TXT", "DSP");
    EXPECT_EQ(file.fixedAmount(Decimal(123456789012, 2), 9, "10", 3, "DESDIS", "DOTAC"),
              "1234567890,12");
    EXPECT_EQ(file.fixedAmount(Decimal(12345, 2), 9, "10", 3, "DESDIS", "DOTAC"), "123,45");
    file.close();
    EXPECT_EQ(file.QtdErros(), 1);
    EXPECT_TRUE(readAll(path("log_erro_DSP.dat")).startsWith("Registro:10 Sequ\xEAncia:3 Erro:4 "));
    NumberFormat::resetDecimalSeparator();
}

// The test expects ENOSPC and EDQUOT to say the disk is full and any other code to give exactly
// the system's strerror text.
TEST(IoReason, AFullDiskSaysSoAndEveryOtherErrorGivesTheSystemsText) {
    struct Case {
        int error;
        bool full;
    };
    const Case cases[] = {
        {ENOSPC, true}, {EDQUOT, true}, {EACCES, false}, {EROFS, false}, {EIO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        const QString reason = IoReason::text(c.error);
        EXPECT_EQ(reason.contains(QStringLiteral("disco cheio")), c.full) << reason.toStdString();
        if (!c.full) {
            EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(c.error)));
        }
        EXPECT_FALSE(reason.contains(QStringLiteral("Unknown error"))) << reason.toStdString();
    }
}

// The fault is set up after the first record, and the second record's write must then throw an
// error naming the full path and a full disk.
TEST_F(OutputFileTest, AWriteOnAFullDiskSaysTheDiskIsFull) {
    file.open("IDE.TXT", "IDE");
    file.writeRecord("10");
    WriteFault fault(QStringLiteral("IDE.TXT"), 1);
    try {
        file.writeRecord("20");
        FAIL() << "the write did not fail";
    } catch (const EnvironmentError& e) {
        EXPECT_TRUE(e.message().contains(path("IDE.TXT"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio")))
            << e.message().toStdString();
    }
}

// A real device that is always full: the error log is appended to it, so the reason comes from the
// system's own failure, not from a test hook.
TEST_F(OutputFileTest, AnErrorLogOnADeviceWithNoSpaceSaysTheDiskIsFull) {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    file.open("IDE.TXT", "IDE");
    // Every write to /dev/full fails for lack of space, so appending the log line through this
    // link must throw. The link is removed afterwards.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("log_erro_IDE.dat")));
    try {
        file.log_erro("10", 1, "TABEMPRESA", "TIPO", 1);
        FAIL() << "the log line was not refused";
    } catch (const EnvironmentError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("disco cheio")))
            << e.message().toStdString();
    }
    QFile::remove(path("log_erro_IDE.dat"));
}

struct FittedCase {
    const char* name;
    const char* value;
    int width;
    bool number;
    const char* field;
    bool logged;
};

class OutputFileFittedTest : public OutputFileTest,
                             public ::testing::WithParamInterface<FittedCase> {};

// The log file exists only when a case logs, so otherwise readAll reports it missing.
TEST_P(OutputFileFittedTest, FillsOrKeepsTheValueAndLogsAWideOne) {
    const FittedCase& p = GetParam();
    file.open("OPS.TXT", "OPS");
    EXPECT_EQ(
        file.fitted(QString::fromLatin1(p.value), p.width, p.number, "11", 4, "DESALD", "NLAN"),
        QString::fromLatin1(p.field));
    file.close();
    EXPECT_EQ(file.QtdErros(), p.logged ? 1 : 0);
    EXPECT_EQ(readAll(path("log_erro_OPS.dat")),
              p.logged ? QByteArray("Registro:11 Sequ\xEAncia:4 Erro:4 Descri\xE7\xE3o do Erro: "
                                    "Informa\xE7\xE3o do Registro Inv\xE1lida(Arquivo:DESALD, "
                                    "Campo:NLAN)\r\n")
                       : QByteArray("<missing>"));
}

// Numbers are filled with zeros, and an empty number is all zeros. Empty or blank text becomes
// blanks, while shorter text comes back unpadded. A number or text wider than its width comes back
// whole and is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileFittedTest,
    ::testing::Values(FittedCase{"numberZeroFilled", "7", 3, true, "007", false},
                      FittedCase{"numberOfItsWidth", "999", 3, true, "999", false},
                      FittedCase{"numberWiderWrittenWhole", "1000", 3, true, "1000", true},
                      FittedCase{"emptyNumberIsZeros", "", 3, true, "000", false},
                      FittedCase{"emptyTextIsBlanks", "", 4, false, "    ", false},
                      FittedCase{"blankTextIsBlanks", " ", 2, false, "  ", false},
                      FittedCase{"shortTextAsRead", "1", 2, false, "1", false},
                      FittedCase{"textWiderWrittenWhole", "00045", 4, false, "00045", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
