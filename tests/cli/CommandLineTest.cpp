/*
 * Drives CommandLine::run with captured streams against an installation that holds entity 1
 * (PREFEITURA) and entity 2 (CÂMARA), court codes 1 and 20. The tests pin down the exit codes: 0
 * for a completed run, help or the entity list; 2 for a usage error, always with the usage text; 1
 * for an unknown court code or a failed parameter check; 3 for a missing folder, database or INI.
 * They also check the file table and its titles, the entity listing, and how four-month entities
 * map a month to its period.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "cli/CommandLine.h"
#include "cli/RunJob.h"
#include "params/ParamFiles.h"
#include "support/CliFixture.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override { CliFixture::seedPrefectureAndCouncil(inst); }
    Outcome run(QStringList args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int status = CommandLine::run(args, inst.iniPath(), o, e);
        return {status, out, err};
    }
    // By default court code 20 in month 3, whole balance. --ini comes first, so args[1] is the INI
    // path.
    QStringList base(const char* orgao = "20", const char* mes = "3") {
        return {"--ini", inst.iniPath(), "--orgao",           orgao,        "--mes",
                mes,     "--saida",      inst.outputFolder(), "--balancete"};
    }
    TestInstallation inst;
};

TEST_F(CommandLineTest, ACompletedRunListsItsFiles) {
    // "03" is accepted while "003" below is rejected.
    const Outcome r = run(base("20", "03"));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression(QStringLiteral("^ARC0309\\.TXT +1 +\\d{8} +0 Kb OK$"),
                                          QRegularExpression::MultilineOption)))
        << r.out.toStdString();
    // A single 254-byte record.
    EXPECT_EQ(inst.readOutput("ARC0309.TXT").size(), 254);
}

TEST_F(CommandLineTest, UsageErrorsExitWithTwoAndTheUsage) {
    // Covers no arguments, a missing --saida, months 13, 0 and 003, an unknown option, --orgao
    // without a value, an unknown word, and the subcommands verificar and entidades mixed with run
    // options.
    const QStringList bad[] = {
        {},
        {"--orgao", "1", "--mes", "3"},
        {"--orgao", "1", "--mes", "13", "--saida", "x"},
        {"--orgao", "1", "--mes", "0", "--saida", "x"},
        {"--orgao", "1", "--mes", "003", "--saida", "x"},
        {"--orgao", "1", "--mes", "3", "--saida", "x", "--bogus"},
        {"--orgao"},
        {"desconhecido"},
        {"--orgao", "1", "verificar", "x"},
        {"--mes", "3", "entidades"},
    };
    for (const QStringList& args : bad) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("uso: vold-tcmgo-cli")) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(CommandLineTest, AnUnknownEntityCodeExitsWithOne) {
    const Outcome r = run(base("99"));
    EXPECT_EQ(r.status, 1);
    // The message names the unknown court code, and no file is written.
    EXPECT_TRUE(r.err.contains("CODAUDESP 99")) << r.err.toStdString();
    EXPECT_FALSE(inst.outputExists("ARC0309.TXT"));
}

TEST_F(CommandLineTest, AFailedCheckExitsWithOneAndItsMessage) {
    QFile::remove(inst.dataFolder() + ParamFiles::kOrgaoFile);
    const Outcome r = run(base());
    EXPECT_EQ(r.status, 1);
    // The parameter file is checked before any generation, and its message is the entire standard
    // error.
    EXPECT_EQ(r.err, "Arquivo de Paramêtro do Arquivo Orgao.txt não encontrado!\n");
}

TEST_F(CommandLineTest, EnvironmentErrorsExitWithThree) {
    QStringList args = base();
    // Replaces the --saida value with a folder that does not exist.
    args[args.indexOf("--saida") + 1] = inst.root() + QStringLiteral("nao-existe");
    Outcome r = run(args);
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.contains(inst.root() + QStringLiteral("nao-existe"))) << r.err.toStdString();

    QFile::remove(inst.databasePath());
    r = run(base());
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.startsWith(
        "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\n"))
        << r.err.toStdString();

    args = base();
    // args[1] is the --ini value, replaced with a path that does not exist.
    args[1] = QStringLiteral("/nonexistent/Vold.ini");
    EXPECT_EQ(run(args).status, 3);
}

TEST_F(CommandLineTest, HelpPrintsTheUsageAndExitsZero) {
    // Help wins wherever it appears, even after other options, and nothing is generated.
    const QStringList asked[] = {{"--help"},
                                 {"-h"},
                                 {"--ajuda"},
                                 {"--orgao", "20", "--ajuda"},
                                 {"--ini", inst.iniPath(), "-h"}};
    for (const QStringList& args : asked) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(CommandLine::kUsage)) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    EXPECT_FALSE(inst.outputExists("IDE.TXT"));
}

// The court code that --orgao takes is not the entity's own number; both are listed, with the way
// the entity reports.
TEST_F(CommandLineTest, EntidadesListsEveryEntityWithBothNumbersAndItsPeriod) {
    // Adds entity 3 with court code 30, so the two numbers differ in every listed row.
    EntityTables(inst).entity({.empresa = "3",
                               .nome = "FUNDO MUNICIPAL DE SAÚDE",
                               .tipo = EntityTables::kFourMonth,
                               .codaudesp = "30"});
    inst.closeDatabase();
    const Outcome r = run({"--ini", inst.iniPath(), "entidades"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    // At least the title line and the three entities.
    ASSERT_GE(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].contains(
        QRegularExpression(QStringLiteral("^ *CÓDIGO +EMPRESA +PRESTAÇÃO +NOME$"))))
        << lines[0].toStdString();
    const QString expected[] = {
        QStringLiteral("^ +1 +1 mensal +PREFEITURA$"), QStringLiteral("^ +20 +2 mensal +CÂMARA$"),
        QStringLiteral("^ +30 +3 quadrimestral +FUNDO MUNICIPAL DE SAÚDE$")};
    for (const QString& e : expected)
        EXPECT_TRUE(r.out.contains(QRegularExpression(e, QRegularExpression::MultilineOption)))
            << e.toStdString() << "\n"
            << r.out.toStdString();

    EXPECT_EQ(run({"--ini", inst.iniPath(), "entidades", "x"}).status, 2);
    // A missing INI is an environment error.
    EXPECT_EQ(run({"--ini", inst.root() + "nao-existe.ini", "entidades"}).status, 3);
}

TEST_F(CommandLineTest, AnUnknownEntityCodeListsTheCodesThereAre) {
    // 2 is CÂMARA's entity number, not its court code, so the run exits 1 and lists the valid
    // codes on standard error.
    const Outcome r = run(base("2"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("^ +20 +2 mensal +CÂMARA$"),
                                                  QRegularExpression::MultilineOption)))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QRegularExpression(QStringLiteral("^ +1 +1 mensal +PREFEITURA$"),
                                                  QRegularExpression::MultilineOption)))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(CommandLineTest, TheFileListHasColumnTitlesAboveTheFirstFile) {
    const Outcome r = run(base("20", "3"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("IDE.TXT "));
    });
    // When no IDE.TXT row exists, ide equals lines.size() and the assertion fails. ide >= 1
    // ensures a title line can sit above it.
    const qsizetype ide = first - lines.begin();
    ASSERT_TRUE(ide >= 1 && ide < lines.size()) << r.out.toStdString();
    EXPECT_TRUE(lines[ide - 1].contains(
        QRegularExpression(QStringLiteral("^ARQUIVO +LINHAS +DATA +TAMANHO SITUAÇÃO$"))))
        << r.out.toStdString();
    // The title line appears once, not once per file.
    EXPECT_EQ(r.out.count(QStringLiteral("ARQUIVO ")), 1);
    EXPECT_FALSE(r.out.contains(QStringLiteral("quadrimestre"))) << "a monthly entity";
}

TEST(RunJobMonths, AFourMonthEntityCoversTheFourMonthPeriodOfItsMonth) {
    struct Case {
        int tipo;
        int month;
        QList<int> covered;
    } cases[] = {
        {1, 3, {3}},
        {2, 1, {1, 2, 3, 4}},
        {2, 4, {1, 2, 3, 4}},
        {3, 5, {5, 6, 7, 8}},
        {2, 8, {5, 6, 7, 8}},
        {2, 9, {9, 10, 11, 12}},
        {2, 12, {9, 10, 11, 12}},
    };
    TestInstallation inst;
    for (const Case& c : cases) {
        // coveredMonths takes a row, so a one-column row with TIPO is selected from rdb$database.
        const std::optional<DbRow> row = inst.db()
                                             .begin(TransactionMode::ReadOnly)
                                             .first(QStringLiteral("select %1 as TIPO from "
                                                                   "rdb$database")
                                                        .arg(c.tipo));
        ASSERT_TRUE(row);
        EXPECT_EQ(RunJob::coveredMonths(*row, c.month), c.covered)
            << "tipo " << c.tipo << " month " << c.month;
    }
}

TEST_F(CommandLineTest, AFourMonthEntitysRunSaysWhichMonthsItCovers) {
    EntityTables(inst).entity({.empresa = "3",
                               .nome = "FUNDO MUNICIPAL",
                               .tipo = EntityTables::kFourMonth,
                               .codaudesp = "30"});
    inst.closeDatabase();
    // Month 6 falls in the period 05 to 08, which the run announces before the file table.
    const Outcome r = run(base("30", "6"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(
        QStringLiteral("A entidade 30 (FUNDO MUNICIPAL) presta contas por quadrimestre: os "
                       "arquivos do mês 06 cobrem os meses 05 a 08 de 2009.\nARQUIVO ")))
        << r.out.toStdString();
}

}  // namespace
