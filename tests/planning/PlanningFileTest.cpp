/*
 * Exercises the planning file generator, PPA and single record writers such as PPA_REGISTRO10 and
 * PPA_REGISTRO11, against database rows and parameter files set up through RunFixture and
 * PlanningFixture. A full run is compared byte for byte with the fixture's expected file and log.
 * Other tests insert only the rows one record type needs, run PPA or a single writer on a context,
 * and compare chosen lines built with the Layout helpers line, blanks, text and placeholder.
 * Expected log lines come from logLine, whose arguments are the record type, the file line, the
 * error code, the table and the column.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <utility>
#include <vector>

#include "output/NumberFormat.h"
#include "params/DataPacket.h"
#include "params/ParamFiles.h"
#include "planning/PPA.h"
#include "planning/PPA_REGISTRO10.h"
#include "planning/PlanningFixture.h"
#include "planning/PlanningLayout.h"
#include "support/LayoutProblems.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

using namespace Layout;

namespace {

const QString kFile = QStringLiteral("PPALOA2009.txt");
const QString kLog = QStringLiteral("log_erro_PPALOA2009.dat");

// Splits on LF and puts the LF back, so each element is a whole line with its CR LF and joining
// them gives the file again. The empty piece after the last line end is dropped so it is not
// counted as a line.
QList<QByteArray> linesOf(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        l += '\n';
    return lines;
}

// Returns the most recent progress message for the given bar, or an empty string when that bar
// never reported.
QString last(const QStringList& progress, const QString& bar) {
    for (auto it = progress.rbegin(); it != progress.rend(); ++it)
        if (it->startsWith(bar))
            return *it;
    return {};
}

// ASSERT_TRUE in a void helper only returns from the helper, so the calling test goes on after a
// failed open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The lines of an error log that report a value wider than its field (code 4).
QByteArray wideValueLines(const QByteArray& log) {
    QByteArray wide;
    // Each kept line has its line end, so the result can be compared with concatenated logLine
    // output.
    for (const QByteArray& l : linesOf(log))
        if (l.contains("Erro:4"))
            wide += l;
    return wide;
}

class PlanningFileTest : public ::testing::TestWithParam<char16_t> {
protected:
    void SetUp() override { NumberFormat::setDecimalSeparator(QChar(GetParam())); }
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
};

TEST_P(PlanningFileTest, EveryRecordTypeInOrderThroughTheRun) {
    RunFixture f;
    PlanningFixture::insertAll(f.inst);
    // A file and a log left by an earlier run of the year are replaced, not appended to.
    writeFile(f.inst.outputFolder() + kFile, "old file\r\n");
    writeFile(f.inst.outputFolder() + kLog, "old log\r\n");

    const GenerationRun::Result result = f.run(QStringLiteral("1"), 3, true, false);

    ASSERT_EQ(result.outcome, GenerationRun::Outcome::Completed);
    const QByteArray file = f.inst.readOutput(kFile);
    // expectedFile takes its date from the fixture clock, because record 01 carries the run's
    // date.
    EXPECT_EQ(file, PlanningFixture::expectedFile(f.clock.today()));
    // layoutProblems reports nothing for a file whose lines all match the planning layout.
    EXPECT_EQ(layoutProblems(file, kFile), QStringList());
    EXPECT_EQ(f.inst.readOutput(kLog), PlanningFixture::expectedLog());

    // The trailer's number is the file's line count.
    EXPECT_EQ(linesOf(file).size(), 25);
    // The single listed file has state Errors, a count of 25 lines and the path of its log.
    ASSERT_EQ(f.observer.lines.size(), 1u);
    const FileListLine& line = f.observer.lines[0];
    EXPECT_EQ(line.name, kFile);
    EXPECT_EQ(line.lines, u"25");
    EXPECT_EQ(line.date, u"07042009");
    EXPECT_EQ(line.state, FileState::Errors);
    EXPECT_EQ(line.logPath, f.inst.outputFolder() + kLog);

    // 00, 01, 10, 11, three calls of 23, three of 22, two of 21, 20, two lines 30, three
    // lines 31, 39 and 99.
    EXPECT_EQ(last(f.observer.progress, QStringLiteral("p1")), u"p1 20/11");
    EXPECT_EQ(last(f.observer.progress, QStringLiteral("p2")), u"p2 20/11");
}

INSTANTIATE_TEST_SUITE_P(Separators, PlanningFileTest, ::testing::Values(u',', u'.'),
                         [](const auto& info) {
                             return info.param == u',' ? std::string("Comma")
                                                       : std::string("Point");
                         });

TEST(PlanningFile, ActionsElementsAndSourcesNestUnderTheirProgram) {
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    f.inst.exec(
        QStringLiteral("INSERT INTO PPAPROG (CODIGO, CODDISCRI, DISCRI, OBJET, META01) "
                       "VALUES (7, '0010', 'SAÚDE DA FAMÍLIA', 'ATENDER AS FAMÍLIAS', 10)"));
    // Three actions of program 7, told apart only by PROJATIV.
    for (const char* projativ : {"2001", "2002", "2003"}) {
        f.inst.exec(QStringLiteral("INSERT INTO PPAACOES (CODIGO, CODLO, FUNSUBFUN, PROJATIV, "
                                   "PRODU, DESCRI, UNMED, META01, VALOR01) VALUES (7, '0301', "
                                   "'10.301', ?, 'FAMÍLIA ATENDIDA', 'AÇÃO', 'FAMÍLIA', 5, 100)"),
                    {QString::fromLatin1(projativ)});
    }
    // DESORC rows are tied to the program by its CODDISCRI 0010 and to an action by PROJATIV. Each
    // distinct CATEC gives an element line and each FONGRUPO under it gives a source line.
    const QString desorc = QStringLiteral(
        "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, "
        "FONGRUPO, DOTAC) VALUES ('0010', '03', '01', '10', '301', ?, ?, ?, 10)");
    f.inst.exec(desorc, {"2001", "3.3.90.30.00", "01"});
    f.inst.exec(desorc, {"2002", "3.1.90.11.00", "01"});
    f.inst.exec(desorc, {"2002", "3.1.90.11.00", "02"});
    f.inst.exec(desorc, {"2002", "3.3.90.39.00", "01"});
    f.inst.exec(desorc, {"2003", "4.4.90.52.00", "03"});
    // An allocation of another action with the same program does not belong here.
    f.inst.exec(desorc, {"2009", "3.3.90.30.00", "01"});

    RunContext& c = f.context(QStringLiteral("1"), 3);
    PPA(c);

    const QStringList expected = {"00/1",  "10/2",  "11/3",  "20/4",  "21/5",  "22/6",  "23/7",
                                  "21/8",  "22/9",  "23/10", "23/11", "22/12", "23/13", "21/14",
                                  "22/15", "23/16", "30/17", "31/18", "39/19", "99/20"};
    EXPECT_EQ(typesAndNumbers(f.inst.readOutput(kFile)), expected);
}

TEST(PlanningFile, EmptyTablesGivePlaceholdersAndNoLawRecord) {
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);

    f.run(QStringLiteral("1"), 3, true, false);

    const QByteArray header = linesOf(PlanningFixture::expectedFile(QDate()))[0];
    // Without a PARAMORC row there is no line 01 and the next line is number 2.
    const QByteArray expected =
        header + placeholder(QStringLiteral("10"), 2) + placeholder(QStringLiteral("11"), 3) +
        placeholder(QStringLiteral("30"), 4) + placeholder(QStringLiteral("31"), 5) +
        line(QStringLiteral("39000000000000") + blanks(330), 6) +
        placeholder(QStringLiteral("99"), 7);
    // Records 10, 11, 30 and 31 become placeholders because their tables are empty; 39 is still
    // written, with zeros and blanks.
    EXPECT_EQ(f.inst.readOutput(kFile), expected);
    // The column *.* with code 2 marks a whole table found empty, logged at its placeholder's
    // line.
    const QString empty = QStringLiteral("*.*");
    EXPECT_EQ(f.inst.readOutput(kLog),
              logLine(QStringLiteral("10"), 2, 2, QStringLiteral("TABEMPRESA"), empty) +
                  logLine(QStringLiteral("11"), 3, 2, QStringLiteral("TABORGAO"), empty) +
                  logLine(QStringLiteral("30"), 4, 2, QStringLiteral("RECORC"), empty) +
                  logLine(QStringLiteral("31"), 5, 2, QStringLiteral("RECORC"), empty));
    // Seven lines: the header, four placeholders, 39 and 99.
    EXPECT_EQ(f.observer.lines.at(0).lines, u"7");
    // 00, 10, 11, 20, the placeholders 30 and 31, 39, 99.
    EXPECT_EQ(last(f.observer.progress, QStringLiteral("p1")), u"p1 8/11");
}

TEST(PlanningFile, EmptyProgramAndExpenseCodesAreLoggedAndReplaced) {
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    // A blank objective is written as blanks without a log line; only a null one is "NC".
    f.inst.exec(
        QStringLiteral("INSERT INTO PPAPROG (CODIGO, CODDISCRI, DISCRI, OBJET) VALUES (1, "
                       "'0001', '   ', '   ')"));
    f.inst.exec(
        QStringLiteral("INSERT INTO PPAACOES (CODIGO, CODLO, FUNSUBFUN, PROJATIV, PRODU, "
                       "DESCRI, UNMED) VALUES (1, '', NULL, NULL, '  ', NULL, NULL)"));
    const QString desorc = QStringLiteral(
        "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, "
        "FONGRUPO, DOTAC) VALUES ('0001', '00', '00', '00', '000', '0000', ?, ?, ?)");
    // One allocation has a null CATEC, the other has a null FONGRUPO and a null DOTAC; both are on
    // the zero action codes.
    f.inst.exec(desorc, {QString(), "01", "10"});
    f.inst.exec(desorc, {"3.1.90.11.00", QString(), QString()});

    RunContext& c = f.context(QStringLiteral("1"), 3);
    PPA(c);

    const QList<QByteArray> lines = linesOf(f.inst.readOutput(kFile));
    ASSERT_EQ(lines.size(), 12);
    // The action key is the program code followed by 13 zeros, because every code of the action is
    // empty or null.
    const QString action = QStringLiteral("0001") + QString(13, u'0');
    EXPECT_EQ(lines[3], line(QStringLiteral("200001") + blanks(50) + blanks(230) +
                                 QString(48, u'0') + blanks(10),
                             4));
    EXPECT_EQ(lines[4], line(QStringLiteral("21") + action + QStringLiteral("1") + blanks(245) +
                                 QString(64, u'0') + blanks(15),
                             5));
    // The element without a code is written 000000 and its sources are looked up with that.
    EXPECT_EQ(lines[5], line(QStringLiteral("22") + action + QStringLiteral("000000000000000010") +
                                 blanks(307),
                             6));
    // Element 319011 has a zero allocation because its DOTAC is null. The 000000 element gets no
    // 23 line, because no stored CATEC matches it, even though its row had source 01.
    EXPECT_EQ(lines[6], line(QStringLiteral("22") + action + QStringLiteral("319011") +
                                 QStringLiteral("000000000000") + blanks(307),
                             7));
    // The source line writes the null FONGRUPO as 00 after the element code, then a zero
    // allocation.
    EXPECT_EQ(lines[7], line(QStringLiteral("23") + action + QStringLiteral("31901100") +
                                 QStringLiteral("000000000000") + blanks(305),
                             8));

    const QString ppaacoes = QStringLiteral("PPAACOES");
    const QString t21 = QStringLiteral("21");
    const QString empty = QStringLiteral("*.*");
    const QByteArray expectedLog =
        logLine(QStringLiteral("10"), 2, 2, QStringLiteral("TABEMPRESA"), empty) +
        logLine(QStringLiteral("11"), 3, 2, QStringLiteral("TABORGAO"), empty) +
        logLine(QStringLiteral("20"), 4, 1, QStringLiteral("PPAPROG"), QStringLiteral("DISCRI")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("CODLO")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("CODLO")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("FUNSUBFUN")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("FUNSUBFUN")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("PROJATIV")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("PROJATIV")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("DESCRI")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("PRODU")) +
        logLine(t21, 5, 1, ppaacoes, QStringLiteral("UNMED")) +
        logLine(QStringLiteral("22"), 6, 1, QStringLiteral("DESORC"), QStringLiteral("CATEC")) +
        logLine(QStringLiteral("30"), 9, 2, QStringLiteral("RECORC"), empty) +
        logLine(QStringLiteral("31"), 10, 2, QStringLiteral("RECORC"), empty);
    EXPECT_EQ(f.inst.readOutput(kLog), expectedLog);
}

TEST(PlanningFile, OrgansAndUnits) {
    RunFixture f;
    // Organ 01 is shared by two entities of different types; organ 02's entity has no type.
    f.tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
    f.tables.entity({.empresa = "3",
                     .nome = "FUNDO MUNICIPAL DE SAÚDE",
                     .tipo = EntityTables::kFourMonth,
                     .codaudesp = "1"});
    // A null TIPO is written as 00 and logged under TABEMPRESA TIPO at that line.
    f.tables.entity({.empresa = "2", .nome = "CÂMARA", .tipo = QString(), .codaudesp = "2"});
    const QString name20 = QStringLiteral("SECRETARIA DE SAÚDE.");
    ASSERT_EQ(name20.size(), 20);
    f.tables.power("02", QString());
    f.tables.power("01", name20);
    f.tables.unit("01", "00", "A UNIDADE 00 NÃO É LISTADA");
    f.tables.unit("01", "01", QString());
    f.tables.unit("02", "02", "GABINETE DA PRESIDÊNCIA");

    RunContext& c = f.context(QStringLiteral("1"), 3);
    c.arquivo().open(kFile, QStringLiteral("PPALOA2009"), &planningLayout());
    PPA_REGISTRO10(c);
    PPA_REGISTRO11(c);
    c.arquivo().close(&planningSizeInKb);

    const QList<QByteArray> lines = linesOf(f.inst.readOutput(kFile));
    ASSERT_EQ(lines.size(), 5);
    // The two entities of organ 01 come in no particular order between themselves.
    QList<QByteArray> shared = {lines[0].chopped(3), lines[1].chopped(3)};
    // chopped(3) drops the one-digit line number and the CR LF, so the two lines can be sorted on
    // their content alone.
    std::sort(shared.begin(), shared.end());
    // The 20-character name is padded to the 50 columns of the name field.
    const QString organ01 = QStringLiteral("1001") + text(name20, 50);
    EXPECT_EQ(shared[0], (organ01 + QStringLiteral("01") + blanks(288)).toLatin1());
    EXPECT_EQ(shared[1], (organ01 + QStringLiteral("02") + blanks(288)).toLatin1());
    EXPECT_TRUE(lines[0].endsWith("1\r\n") && lines[1].endsWith("2\r\n"));
    EXPECT_EQ(lines[2],
              line(QStringLiteral("1002") + blanks(50) + QStringLiteral("00") + blanks(288), 3));
    EXPECT_EQ(lines[3], line(QStringLiteral("110101") + blanks(50) + blanks(288), 4));
    EXPECT_EQ(lines[4], line(QStringLiteral("110202") +
                                 text(QStringLiteral("GABINETE DA PRESIDÊNCIA"), 50) + blanks(288),
                             5));
    EXPECT_EQ(
        f.inst.readOutput(kLog),
        logLine(QStringLiteral("10"), 3, 1, QStringLiteral("TABEMPRESA"), QStringLiteral("NOME")) +
            logLine(QStringLiteral("10"), 3, 1, QStringLiteral("TABEMPRESA"),
                    QStringLiteral("TIPO")) +
            logLine(QStringLiteral("11"), 4, 1, QStringLiteral("TABORGAO"),
                    QStringLiteral("NOME")));
}

TEST(PlanningFile, DocumentNumbersStoredAsDigitsGiveTheSameHeader) {
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    // With the document numbers stored as bare digits, the header must still equal the fixture's
    // own header.
    PlanningFixture::setMunic(
        f.inst, {"CNPJ", "01234567000189", "CPFPREFEITO", "12345678901", "CPFPRESIDENTECAMARA",
                 "55566677788", "CPFCONTADOR", "98765432100"});
    RunContext& c = f.context(QStringLiteral("1"), 3);
    PPA(c);
    EXPECT_EQ(linesOf(f.inst.readOutput(kFile))[0],
              linesOf(PlanningFixture::expectedFile(QDate()))[0]);
}

TEST(PlanningFile, EmptyMunicipalityFieldsAreLogged) {
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    const QString path = f.inst.dataFolder() + ParamFiles::kMunicFile;
    DataPacket munic = DataPacket::load(path);
    for (const DataPacket::Field& field : munic.fields())
        munic.setValue(0, field.name, std::nullopt);
    munic.setValue(0, QStringLiteral("NOMEMUNICIPIO"), QStringLiteral("   "));
    f.inst.writeMunicFile(munic);

    RunContext& c = f.context(QStringLiteral("1"), 3);
    PPA(c);

    // Codes are written as zeros and names as blanks.
    EXPECT_EQ(linesOf(f.inst.readOutput(kFile))[0],
              line(QStringLiteral("000000") + blanks(50) + blanks(45) + blanks(45) + blanks(45) +
                       blanks(11) + blanks(93),
                   1));
    QByteArray expected;
    for (const char* field :
         {"NOMEMUNICIPIO", "CNPJ", "NOMEPREFEITO", "CPFPREFEITO", "PRESIDENTECAMARA",
          "CPFPRESIDENTECAMARA", "NOMECONTADOR", "CPFCONTADOR", "CRCCONTADOR", "UFCRCCONTADOR"}) {
        expected +=
            logLine(QStringLiteral("00"), 1, 1, QStringLiteral("XML"), QString::fromLatin1(field));
    }
    EXPECT_TRUE(f.inst.readOutput(kLog).startsWith(expected));
}

TEST(PlanningFile, EmptyLawFieldsAreLogged) {
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    // A blank law number and a percentage of 1000, with every date null.
    f.inst.exec(QStringLiteral("INSERT INTO PARAMORC (LEI_PPA, PERCE) VALUES ('      ', 1000)"));
    RunContext& c = f.context(QStringLiteral("1"), 3);
    PPA(c);

    // Each law is a six-digit number followed by two eight-digit dates.
    const QString zeroLaw =
        QStringLiteral("000000") + QStringLiteral("00000000") + QStringLiteral("00000000");
    // A null law number is zero-filled before it is tested, so only the blank one is logged.
    EXPECT_EQ(linesOf(f.inst.readOutput(kFile))[1],
              line(QStringLiteral("01PPALOA    VOLD  ") + zeroLaw + zeroLaw + zeroLaw +
                       QStringLiteral("1000.00") + QStringLiteral("000.00000.00") +
                       QString(22, u'0') + QStringLiteral("07042009") + blanks(212),
                   2));
    const QString paramorc = QStringLiteral("PARAMORC");
    const QString t01 = QStringLiteral("01");
    // Only the blank LEI_PPA is logged; 1000.00 is one character wider than the percentage's six
    // and is written whole with code 4 under PERCE.
    const QByteArray expected = logLine(t01, 2, 1, paramorc, QStringLiteral("LEI_PPA")) +
                                logLine(t01, 2, 1, paramorc, QStringLiteral("DTPUBLICACAO_PPA")) +
                                logLine(t01, 2, 1, paramorc, QStringLiteral("DTPUBLICACAO_PPA")) +
                                logLine(t01, 2, 1, paramorc, QStringLiteral("DTPUBLICACAO_LDO")) +
                                logLine(t01, 2, 1, paramorc, QStringLiteral("DTPUBLICACAO_LDO")) +
                                logLine(t01, 2, 1, paramorc, QStringLiteral("DTLEI")) +
                                logLine(t01, 2, 1, paramorc, QStringLiteral("DTPUBLICACAO")) +
                                logLine(t01, 2, 4, paramorc, QStringLiteral("PERCE"));
    EXPECT_TRUE(f.inst.readOutput(kLog).startsWith(expected));
}

TEST(PlanningFile, SizeOfAMissingFileIsZero) {
    RunFixture f;
    EXPECT_EQ(planningSizeInKb(f.inst.outputFolder() + QStringLiteral("absent.txt")), 0);
    writeFile(f.inst.outputFolder() + QStringLiteral("present.txt"), QByteArray(1536, 'x'));
    // 1536 bytes is a kilobyte and a half and rounds up to 2; a missing file counts as 0.
    EXPECT_EQ(planningSizeInKb(f.inst.outputFolder() + QStringLiteral("present.txt")), 2);
}

// Values wider than their planning field: each is logged with code 4 under its line and the
// table and column it came from.
struct WideCase {
    const char* name;
    const char* poder;
    const char* totor;
    const char* recordThirty;  // the organ and forecast columns of record "30"
    std::vector<std::pair<const char*, const char*>> logged;  // record type and column
};

class PlanningWideTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(PlanningWideTest, WideValuesAreWrittenAndLogged) {
    const WideCase& p = GetParam();
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    f.tables.heading("1.1.1.2.02.00", "IPTU");
    f.inst.exec(QStringLiteral("INSERT INTO RECORC (PODER, CODRE, TOTOR) VALUES (?, "
                               "'1.1.1.2.02.00', ?)"),
                {QString::fromLatin1(p.poder), QString::fromLatin1(p.totor)});

    PPA(f.context(QStringLiteral("1"), 3));

    const QList<QByteArray> lines = linesOf(f.inst.readOutput(kFile));
    const auto thirty = std::find_if(lines.begin(), lines.end(),
                                     [](const QByteArray& l) { return l.startsWith("30"); });
    ASSERT_NE(thirty, lines.end());
    // The check ends with a blank, so a longer organ or forecast than expected would not pass.
    EXPECT_TRUE(thirty->startsWith(QByteArray("30") + p.recordThirty + ' '));

    const QByteArray wide = wideValueLines(f.inst.readOutput(kLog));
    QByteArray expected;
    for (const auto& [record, column] : p.logged) {
        // Logged under the line the record type's one line has.
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const QByteArray& l) { return l.startsWith(record); });
        ASSERT_NE(at, lines.end());
        // The file line is the index of the first line of that type, plus one, because log lines
        // count from 1.
        expected += logLine(QString::fromLatin1(record), int(at - lines.begin()) + 1, 4,
                            QStringLiteral("RECORC"), QString::fromLatin1(column));
    }
    EXPECT_EQ(wide, expected);
}

// 999999999.99 is twelve characters and fits, so nothing is logged. Organ 021 is written whole and
// pushes the forecast 10.00, written as 000000000010, one column to the right.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanningWideTest,
    ::testing::Values(
        WideCase{"forecastJustUnderABillion", "02", "999999999.99", "02999999999.99", {}},
        // A billion and cents is thirteen characters in a field of twelve: written whole,
        // logged in the organ's line, the heading's line and the total.
        WideCase{"forecastOfABillion",
                 "02",
                 "1234567890.12",
                 "021234567890.12",
                 {{"30", "TOTOR"}, {"31", "TOTOR"}, {"39", "TOTOR"}}},
        WideCase{"organOfThreeCharacters",
                 "021",
                 "10.00",
                 "021000000000010",
                 {{"30", "PODER"}, {"31", "PODER"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values of the program, action and allocation lines wider than their fields: each is written
// as its rule says (an amount cut to its field, a number whole) and logged with code 4 under
// its line and the table and column it came from.
struct WideProgramCase {
    const char* name;
    const char* update;   // makes one value wider than its field
    const char* record;   // the record type whose line carries it
    int pos;              // the field's first column in that line
    const char* written;  // what the line carries there
    std::vector<std::pair<const char*, const char*>> logged;  // record type and table.column
};

class PlanningWideProgramTest : public ::testing::TestWithParam<WideProgramCase> {};

TEST_P(PlanningWideProgramTest, WideValuesAreWrittenAndLogged) {
    const WideProgramCase& p = GetParam();
    RunFixture f;
    PlanningFixture::insertMunicipality(f.inst);
    f.inst.exec(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'PREFEITURA')"));
    f.inst.exec(
        QStringLiteral("INSERT INTO PPAPROG (CODIGO, CODDISCRI, DISCRI, OBJET, META01, META02) "
                       "VALUES (7, '0010', 'SAÚDE', 'ATENDER', 10, 20)"));
    f.inst.exec(
        QStringLiteral("INSERT INTO PPAACOES (CODIGO, CODLO, FUNSUBFUN, PROJATIV, PRODU, DESCRI, "
                       "UNMED, META01, VALOR01, VALOR04) VALUES (7, '0301', '10.301', '2001', "
                       "'FAMÍLIA', 'AÇÃO', 'FAMÍLIA', 5, 100, 400)"));
    f.inst.exec(
        QStringLiteral("INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
                       "CATEC, FONGRUPO, DOTAC) VALUES ('0010', '03', '01', '10', '301', '2001', "
                       "'3.3.90.30.00', '01', 10)"));
    // The case's update runs last, over the rows above, to widen exactly one value.
    f.inst.exec(QString::fromUtf8(p.update));

    PPA(f.context(QStringLiteral("1"), 3));

    const QList<QByteArray> lines = linesOf(f.inst.readOutput(kFile));
    // Returns lines.size() when no line has the type, which the ASSERT_LT below catches.
    auto lineOf = [&](const char* record) {
        return int(std::find_if(lines.begin(), lines.end(),
                                [&](const QByteArray& l) { return l.startsWith(record); }) -
                   lines.begin());
    };
    const int at = lineOf(p.record);
    ASSERT_LT(at, lines.size());
    // pos counts from 1, so mid starts at pos - 1.
    EXPECT_EQ(lines[at].mid(p.pos - 1, qsizetype(qstrlen(p.written))), QByteArray(p.written));

    const QByteArray wide = wideValueLines(f.inst.readOutput(kLog));
    QByteArray expected;
    for (const auto& [record, column] : p.logged) {
        const QStringList tableAndColumn = QString::fromLatin1(column).split(u'.');
        // The column text is table.column, split into logLine's table and column arguments.
        expected += logLine(QString::fromLatin1(record), lineOf(record) + 1, 4, tableAndColumn[0],
                            tableAndColumn[1]);
    }
    EXPECT_EQ(wide, expected);
}

// One wide DOTAC is logged twice, once at the 22 line and once at the 23 line. FONGRUPO 123 is one
// character longer than the source's two, so the allocation after it starts one column later. TIPO
// 123 takes three characters at column 55, where the type field has two.
INSTANTIATE_TEST_SUITE_P(Cases, PlanningWideProgramTest,
                         ::testing::Values(
                             // Thirteen characters: the first twelve are written.
                             WideProgramCase{"programGoal",
                                             "UPDATE PPAPROG SET META02 = 1234567890.12",
                                             "20",
                                             299,
                                             "1234567890.1",
                                             {{"20", "PPAPROG.META02"}}},
                             WideProgramCase{"actionValue",
                                             "UPDATE PPAACOES SET VALOR04 = 9876543210.99",
                                             "21",
                                             318,
                                             "9876543210.9",
                                             {{"21", "PPAACOES.VALOR04"}}},
                             // Twelve characters fit.
                             WideProgramCase{"actionValueThatFits",
                                             "UPDATE PPAACOES SET VALOR04 = 987654321.99",
                                             "21",
                                             318,
                                             "987654321.99",
                                             {}},
                             // The element's line and its source's line carry the allocation.
                             WideProgramCase{"allocation",
                                             "UPDATE DESORC SET DOTAC = 1000000000.55",
                                             "23",
                                             28,
                                             "1000000000.5",
                                             {{"22", "DESORC.DOTAC"}, {"23", "DESORC.DOTAC"}}},
                             // A number is written whole.
                             WideProgramCase{"source",
                                             "UPDATE DESORC SET FONGRUPO = '123'",
                                             "23",
                                             26,
                                             "123000000000010",
                                             {{"23", "DESORC.FONGRUPO"}}},
                             WideProgramCase{"entityType",
                                             "UPDATE TABEMPRESA SET TIPO = 123 WHERE EMPRESA = 1",
                                             "10",
                                             55,
                                             "123 ",
                                             {{"10", "TABEMPRESA.TIPO"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
