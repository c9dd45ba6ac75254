// The files read with one grouped query per level and those read with a lookup per row are the
// same bytes, logs included, on demo municipalities of several seeds with awkward data added.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/EntityList.h"
#include "app/Generators.h"
#include "balance/BC_DSPMMAA.h"
#include "db/Database.h"
#include "db/RoundTrips.h"
#include "run/GenerationRun.h"
#include "schema/DemoInstallation.h"
#include "settings/Conexao.h"
#include "support/QtPrinters.h"
#include "support/RecordingObserver.h"
#include "support/RunFixture.h"
#include "support/TestInstallation.h"

namespace {

// Rows that the demo does not hold and that a grouped reading could get wrong: codes with
// trailing blanks, empty and null codes, empty and null sources, a card of another entity with
// the same classification, cards without movements, movements without date, value or card, and
// the same movement twice.
const char* const kAwkwardData[] = {
    // Another entity's cards with the same classification, and their movements.
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 900000, EMPRESA + 1, PROGRAMA, PODER, ORGAO, "
    "FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA FROM DESDIS WHERE MOD(FICHA, 7) "
    "= 0 AND FICHA < 900000",
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) SELECT FICHA + 900000, NLANC, "
    "DTLAN, VALOR * 3, IE, DECRETO FROM DESALD WHERE MOD(FICHA, 7) = 0 AND FICHA < 900000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 9000000, FICHA "
    "+ 900000, NEMPG, DATAE, VADEM * 2, CODIF FROM DESPES WHERE MOD(FICHA, 7) = 0 AND FICHA < "
    "900000",
    // Cards of the same classification with a trailing blank in the action, a null or empty
    // source, a null or empty program, an action code longer than the record holds.
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 910000, EMPRESA, PROGRAMA, PODER, ORGAO, "
    "FUNCAO, SUBFUNCAO, PROJATIV || ' ', CATEC, NULL, DOTAC, EXTRA FROM DESDIS WHERE MOD(FICHA, "
    "5) = 1 AND FICHA < 900000",
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 920000, EMPRESA, PROGRAMA, PODER, ORGAO, "
    "FUNCAO, SUBFUNCAO, PROJATIV, CATEC, '', NULL, EXTRA FROM DESDIS WHERE MOD(FICHA, 5) = 2 AND "
    "FICHA < 900000",
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 930000, EMPRESA, NULL, PODER, ORGAO, FUNCAO, "
    "SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA FROM DESDIS WHERE MOD(FICHA, 11) = 3 AND "
    "FICHA < 900000",
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 940000, EMPRESA, '', PODER, ORGAO, FUNCAO, "
    "SUBFUNCAO, PROJATIV || '9', CATEC || '  ', ' ' || FONGRUPO, DOTAC, EXTRA FROM DESDIS WHERE "
    "MOD(FICHA, 11) = 4 AND FICHA < 900000",
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 950000, EMPRESA, PROGRAMA, '', ORGAO, FUNCAO, "
    "SUBFUNCAO, PROJATIV, SUBSTRING(CATEC FROM 1 FOR 9), FONGRUPO, DOTAC, 'S' FROM DESDIS WHERE "
    "MOD(FICHA, 13) = 5 AND FICHA < 900000",
    // Movements of some of these cards; others keep none.
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) SELECT FICHA + 910000, NLANC, "
    "DTLAN, VALOR, IE, DECRETO FROM DESALD WHERE MOD(FICHA, 5) = 1 AND MOD(NLANC, 2) = 0",
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) SELECT FICHA + 920000, NLANC, "
    "DTLAN, CASE WHEN MOD(NLANC, 3) = 0 THEN VALOR END, IE, DECRETO FROM DESALD WHERE MOD(FICHA, "
    "5) = 2 AND FICHA < 900000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 9100000, FICHA "
    "+ 920000, NEMPG, DATAE, VADEM, CODIF FROM DESPES WHERE MOD(FICHA, 5) = 2 AND MOD(PKEMP, 3) = "
    "0",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 9200000, FICHA "
    "+ 930000, NEMPG, DATAE, VADEM, CODIF FROM DESPES WHERE MOD(FICHA, 11) = 3",
    // Movements without date, without value, without card, and one counted twice.
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE) SELECT FICHA, NLANC + 5000, NULL, "
    "VALOR, IE FROM DESALD WHERE MOD(NLANC, 4) = 1",
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE) SELECT FICHA, NLANC + 6000, DTLAN, "
    "NULL, IE FROM DESALD WHERE MOD(NLANC, 4) = 2 AND NLANC < 5000",
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) SELECT FICHA, NLANC, DTLAN, "
    "VALOR, IE, DECRETO FROM DESALD WHERE MOD(NLANC, 4) = 3 AND NLANC < 5000",
    "INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE) SELECT NULL, NLANC + 7000, DTLAN, "
    "VALOR, IE FROM DESALD WHERE MOD(NLANC, 4) = 0 AND NLANC < 5000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 9300000, FICHA, "
    "NEMPG, NULL, VADEM, CODIF FROM DESPES WHERE MOD(PKEMP, 9) = 1 AND PKEMP < 9000000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 9400000, FICHA, "
    "NEMPG, DATAE, VADEM, CODIF FROM DESPES WHERE MOD(PKEMP, 9) = 2 AND PKEMP < 9000000",
    // A second entry of the same commitment with another description and creditor.
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, PRODU) SELECT PKEMP + 9500000, "
    "FICHA, NEMPG, DATAE, VADEM + 1, CODIF + 1, 'OUTRA ' || COALESCE(PRODU, '') FROM DESPES "
    "WHERE MOD(PKEMP, 9) = 3 AND PKEMP < 9000000",
    // Commitments with several sources, one of them differing only by a trailing blank, and
    // with several works whose numbers sort otherwise as text than as numbers, one of a null
    // year.
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 960000, EMPRESA, PROGRAMA, PODER, ORGAO, "
    "FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO || ' ', DOTAC, EXTRA FROM DESDIS WHERE "
    "MOD(FICHA, 3) = 0 AND FICHA < 900000",
    "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
    "CATEC, FONGRUPO, DOTAC, EXTRA) SELECT FICHA + 970000, EMPRESA, PROGRAMA, PODER, ORGAO, "
    "FUNCAO, SUBFUNCAO, PROJATIV, CATEC, '10', DOTAC, EXTRA FROM DESDIS WHERE MOD(FICHA, 3) = 1 "
    "AND FICHA < 900000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 20000000, "
    "FICHA + 960000, NEMPG, DATAE, VADEM + 5, CODIF FROM DESPES WHERE MOD(FICHA, 3) = 0 AND "
    "FICHA < 900000 AND PKEMP < 9000000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) SELECT PKEMP + 30000000, "
    "FICHA + 970000, NEMPG, DATAE, VADEM + 7, CODIF FROM DESPES WHERE MOD(FICHA, 3) = 1 AND "
    "FICHA < 900000 AND PKEMP < 9000000",
    "UPDATE CADOBRA SET ANO = NULL WHERE SEQUENCIAL = 10",
    "INSERT INTO CADOBRA (SEQUENCIAL, ANO, DESCRICAO) SELECT 100, 2008, 'OBRA CEM' FROM "
    "RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM CADOBRA WHERE SEQUENCIAL = 100)",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CODOBRA) SELECT PKEMP + "
    "40000000, FICHA, NEMPG, DATAE, VADEM + 3, CODIF, 10 + MOD(PKEMP, 2) * 90 FROM DESPES WHERE "
    "MOD(PKEMP, 4) IN (0, 1) AND PKEMP < 9000000",
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CODOBRA) SELECT PKEMP + "
    "50000000, FICHA, NEMPG, DATAE, VADEM + 4, CODIF, 9 FROM DESPES WHERE MOD(PKEMP, 4) IN (0, "
    "2) AND PKEMP < 9000000",
    // Budget rows of the plan with a trailing blank in a code or a source, another and a null
    // source, a short category; actions and programs whose codes differ by a trailing blank.
    "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, "
    "DOTAC) SELECT PROGRAMA, PODER, ORGAO || ' ', FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, "
    "DOTAC + 1 FROM DESORC WHERE MOD(CHAR_LENGTH(COALESCE(CATEC, '')) + DOTAC, 3) = 0",
    "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, "
    "DOTAC) SELECT PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, '10', DOTAC + 2 "
    "FROM DESORC WHERE MOD(DOTAC, 2) = 0",
    "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, "
    "DOTAC) SELECT PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, NULL, DOTAC + 3 "
    "FROM DESORC WHERE MOD(DOTAC, 5) = 1",
    "INSERT INTO DESORC (PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, "
    "DOTAC) SELECT PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, SUBSTRING(CATEC FROM 1 "
    "FOR 6), FONGRUPO || ' ', DOTAC FROM DESORC WHERE MOD(DOTAC, 7) = 2",
    "INSERT INTO PPAACOES (CODIGO, CODLO, FUNSUBFUN, PROJATIV, PRODU, DESCRI, UNMED, META01, "
    "VALOR01) SELECT CODIGO, CODLO || ' ', FUNSUBFUN, PROJATIV, PRODU, DESCRI, UNMED, META01, "
    "VALOR01 FROM PPAACOES WHERE MOD(CODIGO, 3) = 0",
    "INSERT INTO PPAACOES (CODIGO, CODLO, FUNSUBFUN, PROJATIV, PRODU, DESCRI, UNMED, META01, "
    "VALOR01) SELECT CODIGO, CODLO, FUNSUBFUN, '9' || PROJATIV, NULL, DESCRI, UNMED, META01, "
    "VALOR01 FROM PPAACOES WHERE MOD(CODIGO, 3) = 1",
    "INSERT INTO PPAPROG (CODIGO, CODDISCRI, DISCRI, OBJET, META01) SELECT CODIGO, CODDISCRI || "
    "' ', DISCRI, OBJET, META01 FROM PPAPROG WHERE MOD(CODIGO, 4) = 0",
    // Cancellations of commitments of past years a day before or after their own, with the
    // same appropriation of origin.
    "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, CODLO_ANT, CFPRO_ANT, "
    "CATEC_ANT) SELECT PKEMP + 60000000, FICHA, NEMPG, DATAE + 1 - 2 * MOD(PKEMP, 2), VADEM - 1, "
    "CODIF, CODLO_ANT, CFPRO_ANT, CATEC_ANT FROM DESPES WHERE VADEM < 0 AND CODLO_ANT IS NOT "
    "NULL AND PKEMP < 9000000",
    // Payment shares without commitment number, a share paid twice on other days, and a
    // second cheque of some orders.
    "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, ORDPG, DTLAN, VALOR) SELECT PKEMP, NULL, ORDPG "
    "+ 500000, DTLAN, VALOR FROM RATEIO_PAGAMENTO WHERE MOD(ORDPG, 5) = 1",
    "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, ORDPG, DTLAN, VALOR) SELECT PKEMP, NULL, ORDPG, "
    "DTLAN, VALOR FROM RATEIO_PAGAMENTO WHERE MOD(ORDPG, 7) = 3 AND ORDPG < 500000",
    "INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, ORDPG, DTLAN, VALOR) SELECT PKEMP, NEMPG, ORDPG, "
    "DTLAN + 1, VALOR + 1 FROM RATEIO_PAGAMENTO WHERE MOD(ORDPG, 5) = 2 AND ORDPG < 500000",
    "INSERT INTO CHEQORD (ORDPG, CONTA, CHEQN, VALOR, DTLAN) SELECT ORDPG, CONTA, '9' || "
    "SUBSTRING(COALESCE(CHEQN, '') FROM 1 FOR 14), VALOR + 2, DTLAN FROM CHEQORD WHERE "
    "MOD(ORDPG, 3) = 0",
    // The accounts again under an entity that does not exist, with the other ledger, and in
    // some entities a second row of the bank account, its number with a trailing blank and the
    // ledger of earlier years' commitments.
    "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO) SELECT EMPRESA + 10, BANCO, "
    "AGENCIA, CONTA, CASE WHEN BALCO STARTING WITH '3211' THEN '1111201' ELSE '3211001' END "
    "FROM DESCON WHERE EMPRESA < 10",
    "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO) SELECT EMPRESA, BANCO, AGENCIA, "
    "CONTA || ' ', '3211002' FROM DESCON WHERE MOD(EMPRESA, 2) = 1 AND BALCO = '1111201'",
    // A budget unit and an action for the classifications the rows above invent.
    "INSERT INTO TABPROJATIV (PROJATIV, NOME) SELECT DISTINCT PROJATIV, 'AÇÃO ' || PROJATIV FROM "
    "DESDIS WHERE PROJATIV NOT IN (SELECT PROJATIV FROM TABPROJATIV) AND CHAR_LENGTH(PROJATIV) "
    "< 10",
};

class QuietObserver : public RecordingObserver {
public:
    bool askYesNo(const OperatorMessage&, bool) override { return false; }
};

// Every file of the folder by name, with its bytes.
std::map<QString, QByteArray> filesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = readBytes(folder + u'/' + name);
    return files;
}

std::map<QString, QByteArray> runInto(const QString& ini, const QString& codaudesp, int month,
                                      const QString& folder, bool setBased) {
    QDir().mkpath(folder);
    Conexao conexao(ini);
    conexao.connect();
    QuietObserver observer;
    FixedClock clock;
    RunChoices choices;
    choices.entity = EntityList::find(EntityList::load(conexao.database()), codaudesp);
    EXPECT_TRUE(choices.entity.has_value());
    choices.outputFolder = folder;
    choices.monthIndex = month - 1;
    choices.ppa = true;
    GenerationRun run(conexao, observer, clock, runGenerators());
    run.setSetBasedReading(setBased);
    EXPECT_EQ(run.gerarClick(choices).outcome, GenerationRun::Outcome::Completed);
    return filesOf(folder);
}

struct Case {
    quint32 seed;
    int month;
};

class SetBasedReading : public ::testing::TestWithParam<Case> {};

TEST_P(SetBasedReading, WritesTheSameFilesAndLogsAsTheRowByRowReading) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DemoInstallation::Options options;
    options.folder = dir.path() + QStringLiteral("/demo");
    options.seed = GetParam().seed;
    const DemoInstallation::Paths paths = DemoInstallation::build(options);
    {
        Database db = Database::attach(paths.databaseFile);
        for (const char* sql : kAwkwardData)
            db.executeImmediate(QLatin1String(sql));
    }
    // The prefecture reports monthly, the health fund by four-month period.
    for (const QString& codaudesp : {QStringLiteral("2"), QStringLiteral("4")}) {
        SCOPED_TRACE(codaudesp.toStdString());
        const QString out = dir.path() + QStringLiteral("/saida-") + codaudesp;
        const auto rowByRow = runInto(paths.settingsFile, codaudesp, GetParam().month,
                                      out + QStringLiteral("/linhas"), false);
        const auto setBased = runInto(paths.settingsFile, codaudesp, GetParam().month,
                                      out + QStringLiteral("/conjunto"), true);
        ASSERT_GE(rowByRow.size(), 18u);
        std::vector<QString> rowByRowNames, setBasedNames;
        for (const auto& [name, bytes] : rowByRow)
            rowByRowNames.push_back(name);
        for (const auto& [name, bytes] : setBased)
            setBasedNames.push_back(name);
        ASSERT_EQ(rowByRowNames, setBasedNames);
        for (const auto& [name, bytes] : rowByRow) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(setBased.at(name), bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SetBasedReading,
                         ::testing::Values(Case{2009, 6}, Case{7, 1}, Case{31337, 8},
                                           Case{424242, 12}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Month" +
                                    std::to_string(info.param.month);
                         });

// A DSP file reads its elements and sources with one grouped query each and leaves a parent (an
// action, or an element of one) to the query of that parent alone only where a group under it
// holds a code stored both with and without trailing blanks: the database finds them equal and
// its order decides which text the group gives. Counted as the statements the file runs beyond
// those of an entity without cards, which runs the grouped readings and nothing else; the
// row-by-row reading writes the same bytes.
struct DspCard {
    const char* programa;
    const char* projativ;
    const char* catec;
    const char* fongrupo;
};

struct FallbackCase {
    const char* name;
    std::vector<DspCard> cards;
    int perParentQueries;
};

void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.name;
}

class DspFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(DspFallback, ReadsAParentAloneOnlyWhereItsGroupsTextsDiffer) {
    RunFixture f;
    f.addEntity(1, QStringLiteral("PREFEITURA"), 1, 1);
    f.addEntity(2, QStringLiteral("SEM FICHAS"), 1, 2);
    f.inst.exec("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('02', '01', 'SECRETARIA')");
    for (const char* code : {"2001", "2002"})
        f.inst.exec("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES (?, 'AÇÃO')",
                    {QLatin1String(code)});
    int ficha = 0;
    // The same action's cards in the other entity, which no grouped reading of entity 1 reads.
    for (const char* empresa : {"1", "2000"})
        for (const DspCard& k : GetParam().cards)
            f.inst.exec(
                "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, "
                "SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA) VALUES (?, ?, ?, "
                "'02', '01', '04', '122', ?, ?, ?, 100, 'N')",
                {QString::number(++ficha), QLatin1String(empresa), QLatin1String(k.programa),
                 QLatin1String(k.projativ), QLatin1String(k.catec), QLatin1String(k.fongrupo)});
    f.inst.exec(
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) SELECT FICHA, '2009-03-10', 10 FROM "
        "DESDIS");

    auto executed = [&](const char* codaudesp, bool setBased) {
        RunContext& c = f.context(QLatin1String(codaudesp), 3);
        c.setBasedReading = setBased;
        const quint64 before = RoundTrips::counts().executed;
        BC_DSPMMAA(c);
        return RoundTrips::counts().executed - before;
    };
    const quint64 groupedOnly = executed("2", true);
    const quint64 setBased = executed("1", true);
    const QByteArray setBasedFile = f.inst.readOutput("DSP0309.TXT");
    executed("1", false);
    EXPECT_EQ(setBased - groupedOnly, quint64(GetParam().perParentQueries));
    EXPECT_EQ(setBasedFile, f.inst.readOutput("DSP0309.TXT"));
    // The tree is written: an action, an element and a source above the trailer at least.
    EXPECT_GT(setBasedFile.count("\r\n"), qsizetype(GetParam().cards.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DspFallback,
    ::testing::Values(FallbackCase{"EveryGroupHasOneText",
                                   {{"0004", "2001", "3.1.90.11.01", "01"},
                                    {"0004", "2001", "3.1.90.11.02", "02"},
                                    {"0004", "2001", "3.3.90.30.01", "01"},
                                    {"0005", "2002", "3.1.90.11.01", "01"}},
                                   0},
                      // The element's sources are read alone.
                      FallbackCase{"ASourceWithATrailingBlank",
                                   {{"0004", "2001", "3.1.90.11.01", "01"},
                                    {"0004", "2001", "3.1.90.11.02", "01 "},
                                    {"0004", "2001", "3.3.90.30.01", "01"},
                                    {"0005", "2002", "3.1.90.11.01", "01"}},
                                   1},
                      // The action's elements are read alone, and the sources of the element whose
                      // source group holds both texts; those of its other element are not.
                      FallbackCase{"AProgramWithATrailingBlank",
                                   {{"0004", "2001", "3.1.90.11.01", "01"},
                                    {"0004 ", "2001", "3.1.90.11.02", "01"},
                                    {"0004", "2001", "3.3.90.30.01", "01"},
                                    {"0005", "2002", "3.1.90.11.01", "01"}},
                                   2},
                      // Differing codes in separate groups leave every group one text.
                      FallbackCase{"TrailingBlanksInGroupsOfTheirOwn",
                                   {{"0004", "2001", "3.1.90.11.01", "01 "},
                                    {"0004", "2001", "3.1.90.11.02", "02"},
                                    {"0004", "2001", "3.3.90.30.01", "01"},
                                    {"0005 ", "2002", "3.1.90.11.01", "01"}},
                                   0}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

}  // namespace
