/*
 * Tests the program's connection object against a throwaway installation. Each test builds a
 * TestInstallation and closes the fixture's own handle on the database, so the connection under
 * test attaches alone. It then checks what connect() yields or throws. The cases cover the year
 * taken from the settings file, a missing database or settings file, an unusable lock folder, a
 * database file the user may only read, and which paths count as local. Tests that must meet file
 * permissions run connect() inside a NoRootOverride scope, so a run as root still sees them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/DbError.h"
#include "settings/Conexao.h"
#include "support/NoRootOverride.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

TEST(Conexao, OpensTheYearsDatabaseThroughTheEmbeddedEngine) {
    TestInstallation inst;
    // The fixture's attachment is released first, so connect() opens the copied database on its
    // own.
    inst.closeDatabase();
    Conexao c(inst.iniPath());
    c.connect();
    EXPECT_EQ(c.Exercicio(), "2009");
    EXPECT_EQ(c.exercicioPane(), "Exerc.: 2009");
    EXPECT_EQ(c.databasePath(), inst.databasePath());
    Transaction t = c.database().begin(TransactionMode::ReadOnly);
    // The MON$ row describes the transaction just begun, so R is expected to be 1 because that
    // transaction was begun ReadOnly.
    const auto iso = t.first(
        QStringLiteral("SELECT MON$ISOLATION_MODE AS I, MON$READ_ONLY AS R FROM MON$TRANSACTIONS "
                       "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->text("I"), "2");  // read committed
    EXPECT_EQ(iso->text("R"), "1");
    const auto user = t.first(QStringLiteral("SELECT CURRENT_USER AS U FROM RDB$DATABASE"));
    // CURRENT_USER is trimmed before the comparison, since the engine may pad it.
    EXPECT_EQ(user->text("U").trimmed(), "KTRVOLD8");
}

TEST(Conexao, TheYearIsTheFirstFourCharactersOfAno) {
    TestInstallation inst;
    inst.closeDatabase();
    // The folder takes the whole key; the file name and the pane the year only.
    inst.writeIni(
        QStringLiteral("[VOLD]\r\nANO=2009XY\r\nCaminho_Base_Dados=%1dados/\r\n").arg(inst.root()));
    // The data folder is renamed to the full ANO value so connect() can find it; the database file
    // inside keeps the four-character year.
    QFile::rename(inst.root() + QStringLiteral("dados/ARQ2009"),
                  inst.root() + QStringLiteral("dados/ARQ2009XY"));
    Conexao c(inst.iniPath());
    c.connect();
    EXPECT_EQ(c.Exercicio(), "2009");
    EXPECT_EQ(c.exercicioPane(), "Exerc.: 2009");
}

TEST(Conexao, AFailedProbeGivesTheFatalMessage) {
    TestInstallation inst;
    inst.closeDatabase();
    // With the database file gone, the probe is expected to return false and connect() to throw
    // DatabaseNotFound, leaving no connection.
    ASSERT_TRUE(QFile::remove(inst.databasePath()));
    EXPECT_FALSE(Conexao::TestaConexao(inst.iniPath(), "VOLD2009.FDB", "D"));
    Conexao c(inst.iniPath());
    try {
        c.connect();
        // Reached only when connect() returns without throwing.
        FAIL();
    } catch (const DatabaseNotFound& e) {
        EXPECT_EQ(e.message(),
                  "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
        EXPECT_EQ(DatabaseNotFound::kCaption, "Erro na Base de Dados");
    }
    EXPECT_FALSE(c.isConnected());
}

TEST(Conexao, AMissingSettingsFileLooksForVoldFdbAndFails) {
    // Without any settings file, connect() still throws DatabaseNotFound and the year stays empty.
    Conexao c(QStringLiteral("/nonexistent/Vold.ini"));
    EXPECT_THROW(c.connect(), DatabaseNotFound);
    EXPECT_EQ(c.Exercicio(), "");
}

// A user who may not write in the engine's lock folder gets a message naming the folder, never
// a crash of the engine. The variable is read by the check before the engine is asked anything.
TEST(Conexao, AnUnusableLockFolderIsNamedInsteadOfOpeningTheDatabase) {
    TestInstallation inst;
    inst.closeDatabase();
    QTemporaryDir dir;
    const QString closed = dir.path() + QStringLiteral("/closed");
    ASSERT_TRUE(QDir().mkpath(closed));
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString notAFolder = dir.path() + QStringLiteral("/file");
    QFile(notAFolder).open(QIODevice::WriteOnly);
    // Three unusable cases: a folder with no write permission, a missing subfolder below it, and a
    // plain file where a folder is expected.
    for (const QString& folder : {closed, closed + QStringLiteral("/lock/"), notAFolder}) {
        SCOPED_TRACE(folder.toStdString());
        // Both the old value and whether it was set are kept, so the variable is restored exactly,
        // including unset when it was unset.
        const QByteArray previous = qgetenv("FIREBIRD_LOCK");
        const bool hadPrevious = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
        qputenv("FIREBIRD_LOCK", folder.toLocal8Bit());
        Conexao c(inst.iniPath());
        QString message;
        {
            // Only connect() runs without root's override. If it returns normally, message stays
            // empty and the checks below fail.
            NoRootOverride asUser;
            try {
                c.connect();
            } catch (const LockFolderUnusable& e) {
                message = e.message();
            }
        }
        // Restored before the expectations, so the next folder and later tests start from the
        // original environment.
        if (hadPrevious)
            qputenv("FIREBIRD_LOCK", previous);
        else
            qunsetenv("FIREBIRD_LOCK");
        EXPECT_TRUE(message.contains(folder)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("grupo firebird"))) << message.toStdString();
        EXPECT_FALSE(c.isConnected());
    }
}

// The engine opens a database for reading and writing even to read it: a file the user may only
// read is refused, and the message says so instead of only that the database was not found.
TEST(Conexao, ADatabaseFileTheUserMayOnlyReadIsRefusedWithTheReason) {
    TestInstallation inst;
    inst.closeDatabase();
    const QString path = inst.databasePath();
    // Kept so the file gets its permissions back before the second connect().
    const QFileDevice::Permissions before = QFile::permissions(path);
    ASSERT_TRUE(QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Conexao c(inst.iniPath());
    QString detail;
    {
        NoRootOverride asUser;
        try {
            c.connect();
        } catch (const DatabaseNotFound& e) {
            detail = e.detail();
        }
    }
    // Puts back the owner's read and write, which the second connect() below relies on.
    QFile::setPermissions(path, before);
    EXPECT_TRUE(detail.contains(QStringLiteral("permissão de gravação"))) << detail.toStdString();
    EXPECT_TRUE(detail.contains(path)) << detail.toStdString();
    EXPECT_FALSE(c.isConnected());
    // Nothing of the file changed: it opens again once it may be written.
    c.connect();
    EXPECT_TRUE(c.isConnected());
}

// A colon alone does not make a path remote. A drive letter, or a colon after the first slash,
// stays local. A host name or address ahead of the path makes it remote.
TEST(Database, OnlyAHostInFrontMakesAPathRemote) {
    EXPECT_TRUE(Database::isLocalPath(QStringLiteral("/dados/ARQ2009/VOLD2009.FDB")));
    EXPECT_TRUE(Database::isLocalPath(QStringLiteral("/dados/a:b/VOLD2009.FDB")));
    EXPECT_TRUE(Database::isLocalPath(QStringLiteral("C:/DADOS/VOLD2009.FDB")));
    EXPECT_TRUE(Database::isLocalPath(QStringLiteral("VOLD2009.FDB")));
    EXPECT_FALSE(Database::isLocalPath(QStringLiteral("127.0.0.1:/dados/VOLD2009.FDB")));
    EXPECT_FALSE(Database::isLocalPath(QStringLiteral("servidor:C:/DADOS/VOLD2009.FDB")));
}

}  // namespace
