/*
 * Tests how the command line reacts to damaged settings or databases. Each fault must exit with 3,
 * name the cause on standard error, print nothing on standard output and write no IDE.TXT. INI
 * variants it tolerates must run normally: a UTF-8 mark, UTF-16 in either byte order, odd case,
 * and blanks around the equal sign. Each table case starts from copies of the good INI and
 * database taken once, so no case inherits another's damage. Two more tests cover a database held
 * open by another process and one that a server can only read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <functional>

#include "cli/CommandLine.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

class BrokenSettingsTest : public testing::Test {
protected:
    // The database is closed after seeding so that the run attaches to it itself.
    void SetUp() override {
        EntityTables tables(inst);
        tables.entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "1"});
        tables.client();
        inst.seedParamFiles();
        inst.closeDatabase();
    }
    Outcome run() {
        QString out, err;
        QTextStream o(&out), e(&err);
        // The same arguments every time: entity 1, month 3, whole balance.
        const int status = CommandLine::run({"--ini", inst.iniPath(), "--orgao", "1", "--mes", "3",
                                             "--saida", inst.outputFolder(), "--balancete"},
                                            inst.iniPath(), o, e);
        return {status, out, err};
    }
    void writeIni(const QByteArray& bytes) {
        QFile f(inst.iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray dadosLine() const {
        // Points the database path at the installation's dados folder; root ends in a slash.
        return "Caminho_Base_Dados=" + inst.root().toUtf8() + "dados/\r\n";
    }
    TestInstallation inst;
};

TEST_F(BrokenSettingsTest, EachFaultGetsItsStatusAndAMessageThatNamesIt) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int status;
        QStringList said;  // texts the standard error must hold
    };
    const QString notFound =
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    const Case cases[] = {
        {"garbage in place of the settings file",
         [&] { writeIni(QByteArray("\x00\xFF\x13\x80 lixo \xFE\r\n=\r\n[", 14)); },
         3,
         {notFound, inst.iniPath(), QStringLiteral("não informa o ano")}},
        {"a UTF-8 byte-order mark before the section",
         [&] { writeIni("\xEF\xBB\xBF[VOLD]\r\nAno=2009\r\n" + dadosLine()); },
         0,
         {}},
        {"UTF-16 little-endian, as Windows Notepad saves it",
         [&] {
             QStringEncoder encode(QStringConverter::Utf16LE);
             // The byte-order mark is written ahead of the encoded text.
             writeIni("\xFF\xFE" + QByteArray(encode(QStringLiteral("[VOLD]\r\nAno=2009\r\n") +
                                                     QString::fromUtf8(dadosLine()))));
         },
         0,
         {}},
        {"UTF-16 big-endian with its mark",
         [&] {
             QStringEncoder encode(QStringConverter::Utf16BE);
             writeIni("\xFE\xFF" + QByteArray(encode(QStringLiteral("[VOLD]\r\nAno=2009\r\n") +
                                                     QString::fromUtf8(dadosLine()))));
         },
         0,
         {}},
        {"section and keys in odd case, blanks around the equal sign",
         [&] {
             writeIni("[vold]\r\naNO = 2009\r\n" +
                      dadosLine().replace("Caminho_Base_Dados=", "CAMINHO_base_DADOS = "));
         },
         0,
         {}},
        {"a year that is not a number",
         [&] { writeIni("[VOLD]\r\nAno=20X9\r\n" + dadosLine()); },
         3,
         {notFound, QStringLiteral("\"20X9\""), QStringLiteral("quatro dígitos")}},
        {"no year at all",
         [&] { writeIni("[VOLD]\r\n" + dadosLine()); },
         3,
         {notFound, QStringLiteral("chave Ano")}},
        {"no settings file",
         [&] { QFile::remove(inst.iniPath()); },
         3,
         {notFound, QStringLiteral("Arquivo de configuração não encontrado: ") + inst.iniPath()}},
        {"a database file that is not a database",
         [&] {
             QFile f(inst.databasePath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         },
         3,
         {notFound, inst.databasePath()}},
        {"an empty database file",
         [&] { QFile(inst.databasePath()).resize(0); },
         3,
         {notFound, inst.databasePath()}},
    };
    // Good copies taken before any case runs; the loop writes them back before each case.
    const QByteArray ini = readBytes(inst.iniPath());
    const QByteArray database = readBytes(inst.databasePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(ini);
        {
            QFile f(inst.databasePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(database);
        }
        // The fault is applied after the restore, so it is the only damage present.
        c.make();
        const Outcome r = run();
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        for (const QString& s : c.said)
            EXPECT_TRUE(r.err.contains(s)) << r.err.toStdString();
        // Success must produce IDE.TXT. Failure must leave standard output empty and produce no
        // IDE.TXT.
        if (c.status == 0) {
            EXPECT_TRUE(inst.outputExists("IDE.TXT"));
        } else {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_FALSE(inst.outputExists("IDE.TXT"));
        }
        // Removed so the next case's check starts without it.
        QFile::remove(inst.outputFolder() + "IDE.TXT");
    }
}

TEST_F(BrokenSettingsTest, ADatabaseHeldByAnotherProcessIsReportedNotWaitedFor) {
    // isql stays attached for the whole run.
    QProcess holder;
    holder.start(QStringLiteral("isql-fb"), {"-user", "SYSDBA", inst.databasePath()});
    ASSERT_TRUE(holder.waitForStarted(10000));
    holder.write("select 'attached' from rdb$database;\n");
    // Waiting for its answer ensures the attachment exists before the run starts; the run must
    // then fail with 3 instead of waiting.
    ASSERT_TRUE(holder.waitForReadyRead(20000)) << "isql did not attach";

    const Outcome r = run();
    // Closing its input lets isql end, and then its exit is awaited.
    holder.closeWriteChannel();
    holder.waitForFinished(20000);

    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.contains(inst.databasePath())) << r.err.toStdString();
    EXPECT_FALSE(inst.outputExists("IDE.TXT"));
}

TEST_F(BrokenSettingsTest, ADatabaseTheServerCanOnlyReadIsReportedWithTheServersReason) {
    const QByteArray host = qgetenv("VOLD_TEST_FB_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "VOLD_TEST_FB_SERVER is not set";
    // The server's own user may go through the folders and read the file, not write it.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString& folder : {inst.root(), inst.root() + "dados/", inst.dataFolder()})
        QFile::setPermissions(folder, open);
    // Others, which includes the server's user, may read the database but not write it.
    QFile::setPermissions(inst.databasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadOther);
    // The INI sends the run through the server at host, so the server opens the file.
    writeIni("[VOLD]\r\nAno=2009\r\nServidor=" + host +
             "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=" + inst.root().toUtf8() +
             "dados/\r\nDiretorio_Servidor=" + inst.root().toUtf8() + "dados/\r\n");

    const Outcome r = run();
    EXPECT_EQ(r.status, 3);
    // The message names the server path, "host:" plus the file, and carries the server's
    // "read-write" reason.
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(host) + ":" + inst.databasePath()))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("read-write")) << r.err.toStdString();
    EXPECT_FALSE(inst.outputExists("IDE.TXT"));
}

}  // namespace
