#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "cli/CommandLine.h"
#include "params/ParamFiles.h"
#include "support/CliFixture.h"
#include "support/NoRootOverride.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

using Outcome = CliFixture::Outcome;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Every run checks the files it wrote: an operator's typing mistake in a parameter file (a letter
// in a CPF) gives a record the court rejects, though the run itself completes.
class EndCheckTest : public testing::Test {
protected:
    void SetUp() override { CliFixture::seedPrefectureAndCouncil(inst); }
    // The manager's CPF of one entity typed with the letter O for a zero.
    void mistypeCpf(const char* code) {
        DataPacket orgao = DataPacket::load(inst.dataFolder() + ParamFiles::kOrgaoFile);
        const int row = ParamFiles::findOrgaoRow(orgao, QString::fromLatin1(code));
        ASSERT_GE(row, 0);
        orgao.setValue(row, QStringLiteral("CPFGESTOR"), QStringLiteral("O4567890123"));
        inst.writeOrgaoFile(orgao);
    }
    Outcome run(const QStringList& args) { return CliFixture::run(inst, args); }
    QStringList single(const char* orgao) const {
        return {"--orgao", orgao, "--mes", "3", "--saida", inst.outputFolder(), "--balancete"};
    }
    QString sub(const char* name) const { return inst.outputFolder() + QLatin1String(name); }
    TestInstallation inst;
};

TEST_F(EndCheckTest, ABlockingProblemInTheRunsFilesExitsOneAndPrintsTheFinding) {
    mistypeCpf("1");
    struct Case {
        const char* orgao;
        QStringList extra;
        int status;
    };
    const Case cases[] = {
        {"1", {}, 1},
        {"1", {"--verificar"}, 1},
        {"1", {"--compactar"}, 1},
        {"20", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orgao) + " " + c.extra.join(' ').toStdString());
        QDir(inst.outputFolder()).removeRecursively();
        QDir().mkpath(inst.outputFolder());
        const Outcome r = run(single(c.orgao) + c.extra);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        // The files were written all the same: the run completed.
        EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("^RSP0309\\.TXT "),
                                                      QRegularExpression::MultilineOption)))
            << r.out.toStdString();
        EXPECT_TRUE(inst.outputExists("RSP0309.TXT"));
        const bool blocking = c.status == 1;
        EXPECT_EQ(r.out.contains(QStringLiteral(
                      "BLOQUEANTE [tipo-do-campo] ORGAO.TXT linha 1 campo CPFGESTOR")),
                  blocking)
            << r.out.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("1 erro(s) bloqueante(s)")), blocking)
            << r.err.toStdString();
        EXPECT_TRUE(
            r.out.contains(QStringLiteral("18 arquivo(s), %1 bloqueante(s)").arg(blocking ? 1 : 0)))
            << r.out.toStdString();
        // The flag answers the final question: the archive is made, and says what it holds.
        EXPECT_EQ(inst.outputExists("PREST0309.ZIP"), c.extra.contains("--compactar"));
    }
}

// Files of another run lying in the folder are not the run's doing: they do not fail it, and
// are not checked as part of its delivery, but --verificar checks the whole folder and names them.
TEST_F(EndCheckTest, AnotherRunsBrokenFileInTheFolderIsNamedOnlyWithVerificar) {
    for (const bool verificar : {false, true}) {
        SCOPED_TRACE(verificar);
        writeFile(inst.outputFolder() + "ARC0209.TXT", "990000000002\r\n");
        const Outcome r =
            run(single("20") + (verificar ? QStringList{"--verificar"} : QStringList{}));
        EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out.contains(QStringLiteral("AVISO [fora-da-entrega] ARC0209.TXT:")), verificar)
            << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("BLOQUEANTE [tamanho-do-registro] ARC0209.TXT")))
            << r.out.toStdString();
    }
}

TEST_F(EndCheckTest, ABatchSummarySaysBloqueanteForARunWhoseFilesWereRejected) {
    mistypeCpf("1");
    const Outcome r =
        run({"--orgao", "todos", "--mes", "3", "--saida", inst.outputFolder(), "--balancete"});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QString summary = r.out.mid(r.out.indexOf(QStringLiteral("Resumo:")));
    EXPECT_TRUE(summary.startsWith(
        QStringLiteral("Resumo: 2 execução(ões), 2 concluída(s), 0 com falha, 1 bloqueante(s)\n")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(
        QStringLiteral("  entidade 1, mês 3: bloqueante (1 problema(s) em ORGAO.TXT): gravados "
                       "18 arquivo(s) em ")))
        << summary.toStdString();
    EXPECT_TRUE(
        summary.contains(QStringLiteral("  entidade 20, mês 3: gravados 18 arquivo(s) em ")))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("falhou"))) << summary.toStdString();
}

// `verificar` on a batch run's output checks each subfolder, and its status is the worst of them.
TEST_F(EndCheckTest, VerificarOnABatchFolderReportsEachSubfolder) {
    ASSERT_EQ(run({"--orgao", "todos", "--mes", "3", "--saida", inst.outputFolder(), "--balancete"})
                  .status,
              0);
    Outcome r = run({"verificar", inst.outputFolder()});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("Resumo: 2 pasta(s) verificada(s), 0 com erro bloqueante")))
        << r.out.toStdString();

    // One bad subfolder: a trailer that does not count its file's lines.
    writeFile(sub("20_03/ARC0309.TXT"), "99" + QByteArray(244, ' ') + "000002\r\n");
    r = run({"verificar", inst.outputFolder()});
    EXPECT_EQ(r.status, 1) << r.out.toStdString();
    const qsizetype first =
        r.out.indexOf(QStringLiteral("== ") + QDir::toNativeSeparators(sub("01_03")));
    const qsizetype second =
        r.out.indexOf(QStringLiteral("== ") + QDir::toNativeSeparators(sub("20_03")));
    ASSERT_GE(first, 0) << r.out.toStdString();
    ASSERT_GT(second, first) << r.out.toStdString();
    const QString good = r.out.mid(first, second - first);
    const QString bad = r.out.mid(second);
    EXPECT_TRUE(good.contains(QStringLiteral("18 arquivo(s), 0 bloqueante(s)")))
        << good.toStdString();
    EXPECT_TRUE(bad.contains(QStringLiteral("BLOQUEANTE [trailer] ARC0309.TXT linha 1")))
        << bad.toStdString();
    // The file is not the one its run recorded either.
    EXPECT_TRUE(bad.contains(QStringLiteral("BLOQUEANTE [entrega-alterada] ARC0309.TXT:")))
        << bad.toStdString();
    EXPECT_TRUE(bad.contains(QStringLiteral("18 arquivo(s), 2 bloqueante(s)")))
        << bad.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("Resumo: 2 pasta(s) verificada(s), 1 com erro bloqueante")))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 erro(s) bloqueante(s) em 1 pasta(s)")))
        << r.err.toStdString();

    // A subfolder that cannot be read is named, and the status is the worst: the environment's.
    QFile::setPermissions(sub("20_03"), QFileDevice::WriteOwner);
    {
        NoRootOverride asUser;
        r = run({"verificar", inst.outputFolder()});
    }
    QFile::setPermissions(sub("20_03"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.status, 3) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(sub("20_03"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 ilegível(is)"))) << r.out.toStdString();
}

TEST_F(EndCheckTest, VerificarOnAFolderWithoutCourtFilesSaysSoAndExitsOne) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> make;
    };
    const Case cases[] = {
        {"empty", [](const QString&) {}},
        {"only other files",
         [](const QString& f) {
             writeFile(f + "senhas.txt", "segredo\r\n");
             writeFile(f + "log_erro_IDE.dat", "Registro:10\r\n");
             QDir().mkpath(f + "fotos");
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = inst.root() + QStringLiteral("vazia%1/").arg(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        c.make(folder);
        const Outcome r = run({"verificar", folder});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("nenhum arquivo do TCM-GO")))
            << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("0 bloqueante(s)"))) << r.out.toStdString();
    }
}

}  // namespace
