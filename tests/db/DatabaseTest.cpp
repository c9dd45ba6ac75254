/*
 * Exercises the database layer against a test installation: exact decimal sums and their text
 * under either decimal separator, parameters bound as text, empty text against numbers, the text
 * of each column kind, error contents, rollback, read-committed visibility and rows that outlive
 * their cursor. RoundTrips counters are sampled before and after calls to count prepares and
 * executions. Further tests cover schema script splitting, a connection through a real server when
 * one is configured, statements prepared at first use, and KeyedRows, which answers lookups from
 * rows loaded once and leaves ambiguous keys to a per-key query.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/DbError.h"
#include "db/KeyedRows.h"
#include "db/RoundTrips.h"
#include "output/NumberFormat.h"
#include "schema/SchemaScript.h"
#include "settings/Conexao.h"
#include "support/EntityTables.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

namespace {

class DatabaseLayer : public testing::Test {
protected:
    // Three receipts for ficha 10: two in month 3 that add to 1130.00 and one in month 4 of -0.01,
    // so month-3 queries see 2 rows and all rows sum to 1129.99.
    void SetUp() override {
        EntityTables(inst).entity({.empresa = "1", .nome = "PREFEITURA", .codaudesp = "7"});
        inst.exec(QStringLiteral("INSERT INTO RECEIT (FICHA, DTREC, VAREC) VALUES (?, ?, ?)"),
                  {"10", "2009-03-05", "1000.10"});
        inst.exec(QStringLiteral("INSERT INTO RECEIT (FICHA, DTREC, VAREC) VALUES (?, ?, ?)"),
                  {"10", "2009-03-20", "129.90"});
        inst.exec(QStringLiteral("INSERT INTO RECEIT (FICHA, DTREC, VAREC) VALUES (?, ?, ?)"),
                  {"10", "2009-04-01", "-0.01"});
    }
    // The separator is set through a static call, so it is reset after each test; a ',' left by
    // one test would change the text in later ones.
    void TearDown() override { NumberFormat::resetDecimalSeparator(); }
    TestInstallation inst;
};

TEST_F(DatabaseLayer, SumsOfAmountsAreExactDecimals) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    const auto row = t.first(QStringLiteral("SELECT SUM(VAREC) AS TOTAL FROM RECEIT"));
    ASSERT_TRUE(row);
    // 1000.10 + 129.90 - 0.01 = 1129.99, held exactly as 112999 units at scale 2. The lowercase
    // "total" finds the TOTAL column, so field names match regardless of case.
    const Decimal total = row->value("total").toDecimal();
    EXPECT_EQ(total.units(), 112999);
    EXPECT_EQ(total.scale(), 2);
    // text renders through the current separator, so the same row reads 1129,99 and then 1129.99.
    NumberFormat::setDecimalSeparator(u',');
    EXPECT_EQ(row->text("TOTAL"), "1129,99");
    NumberFormat::setDecimalSeparator(u'.');
    EXPECT_EQ(row->text("TOTAL"), "1129.99");
}

// Every prepare and every execution is a round trip to the engine; fetching rows is not counted.
TEST_F(DatabaseLayer, CountsEachPrepareAndEachExecution) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    // The counters are cumulative; only the difference from this snapshot is checked.
    const RoundTrips::Counts before = RoundTrips::counts();
    Statement s = t.prepare(QStringLiteral("SELECT VAREC FROM RECEIT WHERE FICHA = ?"));
    // The empty ficha returns no row, but its open still counts as an execution.
    for (const char* ficha : {"10", "11", ""}) {
        Cursor c = s.open({QLatin1String(ficha)});
        while (c.next()) {
        }
    }
    const RoundTrips::Counts after = RoundTrips::counts();
    // Three opens of one statement cost one prepare and three executions; the loops that fetch
    // rows add nothing.
    EXPECT_EQ(after.prepared - before.prepared, 1u);
    EXPECT_EQ(after.executed - before.executed, 3u);
}

TEST_F(DatabaseLayer, TextBoundValuesBehaveAsQuotedLiterals) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    Statement s = t.prepare(QStringLiteral(
        "SELECT COUNT(*) AS N FROM RECEIT A WHERE EXTRACT(MONTH FROM A.DTREC) = ? AND FICHA = ?"));
    // The month is bound as text yet matches numerically: "03" and "3" both find the two month-3
    // rows, and "04" finds the one month-4 row.
    EXPECT_EQ(s.first({"03", "10"})->value("N").toInteger(), 2);
    EXPECT_EQ(s.first({"3", "10"})->value("N").toInteger(), 2);
    EXPECT_EQ(s.first({"04", "10"})->value("N").toInteger(), 1);
    EXPECT_EQ(s.first({"03", "11"})->value("N").toInteger(), 0);
    Statement less = t.prepare(
        QStringLiteral("SELECT COUNT(*) AS N FROM RECEIT A WHERE EXTRACT(MONTH FROM A.DTREC) < ?"));
    // An ordering comparison takes the text too: below "04" are the two month-3 rows.
    EXPECT_EQ(less.first({"04"})->value("N").toInteger(), 2);
}

TEST_F(DatabaseLayer, AnEmptyTextAgainstANumberIsNoRow) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    Statement s = t.prepare(QStringLiteral("SELECT FICHA FROM RECEIT WHERE FICHA = ?"));
    // Empty text compared with the numeric FICHA gives no row instead of a conversion error.
    EXPECT_FALSE(s.first({""}).has_value());
    EXPECT_TRUE(s.first({"10"}).has_value());
    // Any other conversion failure is still an error.
    EXPECT_THROW(s.first({"abc"}), DbError);
}

TEST_F(DatabaseLayer, TextKeepsItsAccentsAndQuotesAreHarmless) {
    // Accented letters, a single quote, typographic quotes, a dash and a per-mille sign, all of
    // which must survive the update and the lookup unchanged.
    const QString name = QStringLiteral("SÃO JOÃO D'ALIANÇA – “FUNDO” ‰");
    inst.exec(QStringLiteral("UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = ?"), {name, "1"});
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    Statement s = t.prepare(QStringLiteral("SELECT NOME, CGC FROM TABEMPRESA WHERE NOME = ?"));
    const auto row = s.first({name});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("nome"), name);
    // The unset CGC is null as a value, yet text gives the empty string for it.
    EXPECT_TRUE(row->value("CGC").isNull());
    EXPECT_EQ(row->text("CGC"), "");
    // The quote-laden text is bound as a single value, so it matches no name instead of widening
    // the WHERE clause.
    EXPECT_FALSE(s.first({QStringLiteral("X' OR '1'='1")}).has_value());
}

TEST_F(DatabaseLayer, FieldTextOfEachKind) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    const auto row = t.first(QStringLiteral(
        "SELECT EMPRESA, CAST(1500.00 AS NUMERIC(15,2)) AS A, CAST(1234.50 AS NUMERIC(15,2)) AS B,"
        " CAST(-0.5 AS NUMERIC(15,2)) AS C, CAST('2009-03-07' AS DATE) AS D, CAST(NULL AS INTEGER)"
        " AS E, CAST('AB' AS CHAR(4)) AS F FROM TABEMPRESA"));
    ASSERT_TRUE(row);
    NumberFormat::setDecimalSeparator(u',');
    EXPECT_EQ(row->text("EMPRESA"), "1");
    // Numeric text drops trailing fractional zeros: 1500.00 gives "1500" and 1234.50 gives
    // "1234,5" under the ',' separator.
    EXPECT_EQ(row->text("A"), "1500");
    EXPECT_EQ(row->text("B"), "1234,5");
    EXPECT_EQ(row->text("C"), "-0,5");
    // A date renders as day, month and year in eight digits without separators.
    EXPECT_EQ(row->text("D"), "07032009");
    // A null integer reads as empty text.
    EXPECT_EQ(row->text("E"), "");
    // CHAR(4) keeps its padding: "AB" comes back with two trailing blanks.
    EXPECT_EQ(row->text("F"), "AB  ");
    // Asking for a column the row does not have throws instead of returning a null value.
    EXPECT_THROW(row->value("MISSING"), DbError);
}

TEST_F(DatabaseLayer, ErrorsCarryTheDatabaseMessageAndTheStatement) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    try {
        // The unknown table is reported at prepare, so FAIL is never reached. The error keeps both
        // the engine's message and the statement's text.
        t.prepare(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.databaseMessage().contains("NO_SUCH_TABLE")) << e.message().toStdString();
        EXPECT_EQ(e.sql(), "SELECT * FROM NO_SUCH_TABLE");
    }
}

TEST_F(DatabaseLayer, ATransactionRollsBackUnlessCommitted) {
    {
        // This transaction leaves its scope without commit, which rolls the update back.
        Transaction t = inst.db().begin(TransactionMode::ReadWrite);
        t.execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2"));
    }
    Transaction r = inst.db().begin(TransactionMode::ReadOnly);
    EXPECT_EQ(r.first(QStringLiteral("SELECT TIPO FROM TABEMPRESA"))->text("TIPO"), "1");
    // A ReadOnly transaction refuses a write with DbError.
    EXPECT_THROW(r.execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2")), DbError);
}

TEST_F(DatabaseLayer, ReadCommittedSeesWhatAnotherConnectionCommitted) {
    // The statement is prepared once in the reading transaction. After another attachment commits
    // TIPO 5, executing the statement again inside the same transaction sees the new value.
    Transaction r = inst.db().begin(TransactionMode::ReadOnly);
    Statement s = r.prepare(QStringLiteral("SELECT TIPO FROM TABEMPRESA"));
    EXPECT_EQ(s.first()->text("TIPO"), "1");
    Database other = Database::attach(inst.databasePath());
    Transaction w = other.begin(TransactionMode::ReadWrite);
    w.execute(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 5"));
    w.commit();
    EXPECT_EQ(s.first()->text("TIPO"), "5");
}

TEST_F(DatabaseLayer, RowsStayValidAfterTheCursorMoves) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    Statement s = t.prepare(QStringLiteral("SELECT VAREC FROM RECEIT WHERE FICHA = ?"));
    Cursor c = s.open({"10"});
    // Rows are copied out with c.row() while the cursor keeps moving; their values must still add
    // to 1129.99 afterwards.
    std::vector<DbRow> rows;
    while (c.next())
        rows.push_back(c.row());
    ASSERT_EQ(rows.size(), 3u);
    // A default Decimal is the starting value of the sum; the final total shows it adds nothing.
    Decimal sum;
    for (const DbRow& r : rows)
        sum = sum + r.value("VAREC").toDecimal();
    EXPECT_EQ(sum, Decimal(112999, 2));
}

TEST(SchemaScript, SplitsStatementsOutsideQuotesAndComments) {
    // Semicolons inside the line comment, the quoted default and the block comment do not split.
    // The trailing blank line yields no statement, and the terminating semicolons are dropped.
    const QStringList s = SchemaScript::statements(QStringLiteral(
        "-- a comment; with a semicolon\nCREATE TABLE A (X VARCHAR(3) DEFAULT ';');\n"
        "/* block; */ CREATE VIEW V AS SELECT X FROM A;\n  \n"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], "CREATE TABLE A (X VARCHAR(3) DEFAULT ';')");
    EXPECT_EQ(s[1], "CREATE VIEW V AS SELECT X FROM A");
}

// The host:path form through a real Firebird server on 127.0.0.1 (scripts/test starts one).
TEST(ServerConnection, HostPathGoesThroughTheServer) {
    // Without VOLD_TEST_FB_SERVER the test is skipped, not failed.
    const QByteArray host = qgetenv("VOLD_TEST_FB_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "VOLD_TEST_FB_SERVER is not set";
    // Root is needed for the chown below, which hands the database tree to the firebird user so
    // the server process can open it.
    ASSERT_EQ(geteuid(), 0u) << "the test hands the database file to the firebird user";
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("dados/ARQ2009")));
    const QString db = root + QStringLiteral("dados/ARQ2009/VOLD2009.FDB");
    // The template database is placed under dados/ARQ2009, below the dados/ folder the ini names
    // as Caminho_Base_Dados.
    ASSERT_TRUE(QFile::copy(templateDatabase(), db));
    ASSERT_EQ(::system(("chown -R firebird:firebird " + root.toStdString() + "dados").c_str()), 0);
    QFile ini(root + QStringLiteral("Vold.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The ini names the server, and both the base path and the server directory point at the same
    // dados/ folder under the temporary root.
    ini.write(QStringLiteral("[VOLD]\r\nAno=2009\r\nServidor=%1\r\nSO_Servidor=LINUX\r\n"
                             "Caminho_Base_Dados=%2dados/\r\nDiretorio_Servidor=%2dados/\r\n")
                  .arg(QString::fromLatin1(host), root)
                  .toLatin1());
    ini.close();

    Conexao c(ini.fileName());
    c.connect();
    // A configured server turns the path into host:path, which makes the attach go through the
    // server.
    EXPECT_EQ(c.databasePath(), QString::fromLatin1(host) + u':' + db);
    Transaction t = c.database().begin(TransactionMode::ReadOnly);
    const auto row = t.first(QStringLiteral(
        "SELECT MON$REMOTE_PROTOCOL AS P, MON$REMOTE_ADDRESS AS A FROM MON$ATTACHMENTS "
        "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    ASSERT_TRUE(row);
    // The monitoring tables confirm that this attachment arrived over TCPv4.
    EXPECT_EQ(row->text("P").trimmed(), "TCPv4");
    const auto iso = t.first(
        QStringLiteral("SELECT MON$ISOLATION_MODE AS I, MON$READ_ONLY AS R FROM MON$TRANSACTIONS "
                       "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    // Reads the isolation mode and read-only flag the layer gave a ReadOnly transaction through
    // the server.
    EXPECT_EQ(iso->text("I"), "2");
    EXPECT_EQ(iso->text("R"), "1");
    // Through the server the conversion error of an empty value arrives with the first fetch;
    // it is still no row.
    EXPECT_FALSE(t.first(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"),
                         {QStringLiteral("")}));
    // The same holds when the cursor is opened and fetched directly, not only through first.
    Statement lookup =
        t.prepare(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"));
    Cursor rows = lookup.open({QStringLiteral("")});
    EXPECT_FALSE(rows.next());
}

}  // namespace

namespace {

// A null read back as text becomes "", and binding that text again must match a stored empty
// string.
TEST_F(DatabaseLayer, ANullFieldBoundAgainCompareAsTheEmptyLiteral) {
    // Every CGC becomes the empty literal, which the lookup below must find.
    inst.exec(QStringLiteral("UPDATE TABEMPRESA SET CGC = ''"));
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    const auto row =
        t.first(QStringLiteral("SELECT CAST(NULL AS VARCHAR(5)) AS V FROM TABEMPRESA"));
    ASSERT_TRUE(row);
    Statement s = t.prepare(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CGC = ?"));
    // The null column's text is bound as the parameter; a row is found because it compares as ''.
    EXPECT_TRUE(s.first({row->text("V")}).has_value());
}

// A statement prepared when used costs nothing until a file asks it, and then once.
TEST_F(DatabaseLayer, AStatementPreparedWhenUsedIsPreparedOnceAtItsFirstUse) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    const RoundTrips::Counts before = RoundTrips::counts();
    Statement s =
        t.prepareWhenUsed(QStringLiteral("SELECT SUM(VAREC) AS VAREC FROM RECEIT WHERE FICHA = ?"));
    // prepareWhenUsed alone reaches the engine zero times.
    EXPECT_EQ(RoundTrips::counts().prepared, before.prepared);
    EXPECT_EQ(s.first({"10"})->value("VAREC").toDecimal(), Decimal(112999, 2));
    // SUM over no matching rows is null, not zero.
    EXPECT_TRUE(s.first({"11"})->value("VAREC").isNull());
    const RoundTrips::Counts after = RoundTrips::counts();
    // Two uses cost one prepare and two executions: the first use prepares, and the second reuses
    // the prepared statement.
    EXPECT_EQ(after.prepared - before.prepared, 1u);
    EXPECT_EQ(after.executed - before.executed, 2u);
}

TEST_F(DatabaseLayer, AFaultyStatementPreparedWhenUsedFailsAtItsFirstUseWithItsText) {
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    const QString sql = QStringLiteral("SELECT NOCOLUMN FROM RECEIT WHERE FICHA = ?");
    Statement s = t.prepareWhenUsed(sql);
    // Two attempts: a second use must fail the same way, with the same statement text and the
    // engine's message, and not succeed silently.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            s.first({"10"});
            ADD_FAILURE() << "no error on attempt " << attempt;
        } catch (const DbError& e) {
            EXPECT_EQ(e.sql(), sql);
            EXPECT_TRUE(e.databaseMessage().contains("NOCOLUMN"))
                << e.databaseMessage().toStdString();
        }
    }
}

// The first row of a lookup without order is known from the rows read once when the key has
// one row, or several alike in every column; otherwise the lookup itself is asked.
TEST_F(DatabaseLayer, KeyedRowsAnswerAFirstRowOnlyWhenTheDatabaseOrderCannotMatter) {
    struct Account {
        const char *banco, *agencia, *conta;
    };
    // Accounts 002/20 twice alike; 001 as "10" and "10 "; 003/30 under two agencies; 004/40 once.
    for (const Account& a :
         {Account{"002", "1", "20"}, Account{"002", "1", "20"}, Account{"001", "1", "10"},
          Account{"001", "1", "10 "}, Account{"003", "1", "30"}, Account{"003", "2", "30"},
          Account{"004", "1", "40"}}) {
        inst.exec(QStringLiteral(
                      "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA) VALUES (1, ?, ?, ?)"),
                  {a.banco, a.agencia, a.conta});
    }
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    Statement all = t.prepare(QStringLiteral("SELECT BANCO, AGENCIA, CONTA FROM DESCON"));
    KeyedRows rows;
    using K = KeyedRows::Kind;
    // Rows are keyed by BANCO and CONTA as text. AGENCIA is outside the key, so 003/30 is one key
    // holding two different rows.
    rows.load(all, {}, {{"BANCO", K::Text}, {"CONTA", K::Text}});
    Statement lookup = t.prepare(
        QStringLiteral("SELECT BANCO, AGENCIA, CONTA FROM DESCON WHERE BANCO = ? AND CONTA = ?"));

    const struct {
        const char *banco, *conta;
        bool asksTheDatabase;
        const char* agencia;  // of the row answered; null for none
    } cases[] = {
        {"002", "20", false, "1"},      // two rows alike in every column
        {"004", "40 ", false, "1"},     // one row, found by a value with a trailing blank
        {"009", "90", false, nullptr},  // no row
        {"001", "10", true, "1"},       // the account's text differs by a trailing blank
        {"003", "30", true, nullptr},   // the agencies differ: the database's order decides
    };
    for (const auto& c : cases) {
        const QStringList key = {QLatin1String(c.banco), QLatin1String(c.conta)};
        const RoundTrips::Counts before = RoundTrips::counts();
        // The change in executed shows whether the answer came from the loaded rows (0) or from
        // running lookup (1).
        const std::optional<DbRow> row = rows.firstOr(lookup, key, key);
        EXPECT_EQ(RoundTrips::counts().executed - before.executed, c.asksTheDatabase ? 1u : 0u)
            << c.banco;
        // When no query is expected and no row exists, the loaded rows must answer with nothing.
        if (!c.asksTheDatabase && !c.agencia) {
            EXPECT_FALSE(row.has_value()) << c.banco;
            continue;
        }
        ASSERT_TRUE(row.has_value()) << c.banco;
        // For 003/30 the database's order picks the agency, so only the presence of a row is
        // checked.
        if (c.agencia) {
            EXPECT_EQ(row->text("AGENCIA"), QLatin1String(c.agencia)) << c.banco;
        }
    }
}

// A group whose rows the database finds equal but whose texts differ by trailing blanks has no
// fixed text: its key is left to the per-key query. A null group and an even group are not.
TEST_F(DatabaseLayer, KeyedRowsLeaveAGroupWithTextsOfDifferentLengthsToThePerKeyQuery) {
    // Account 001 has "10" and "10 ", which the database groups together, plus "30"; account 003
    // has "20" twice.
    const std::pair<const char*, const char*> accounts[] = {
        {"001", "10"}, {"001", "10 "}, {"001", "30"}, {"003", "20"}, {"003", "20"}};
    for (const auto& [banco, conta] : accounts)
        inst.exec(QStringLiteral("INSERT INTO DESCON (EMPRESA, BANCO, CONTA, SALDO) VALUES "
                                 "(1, ?, ?, 1)"),
                  {QLatin1String(banco), QLatin1String(conta)});
    // Bank 002 gets a row whose CONTA is null.
    inst.exec(QStringLiteral("INSERT INTO DESCON (EMPRESA, BANCO, SALDO) VALUES (1, '002', 1)"));
    Transaction t = inst.db().begin(TransactionMode::ReadOnly);
    const SqlQuery grouped{
        {QStringLiteral("BANCO"), QStringLiteral("CONTA"), QStringLiteral("SUM(SALDO) AS SALDO")},
        QStringLiteral("DESCON"),
        {},
        {QStringLiteral("BANCO"), QStringLiteral("CONTA")},
        {}};
    // withShape prefixes SHAPE_SPREAD, the longest minus the shortest grouped text length in each
    // group. For 001's "10" and "10 " that is 3 - 2 = 1; for 003's two "20" it is 0, and COALESCE
    // turns the null account's spread into 0.
    Statement all = t.prepare(KeyedRows::withShape(grouped).text());
    KeyedRows rows;
    rows.load(all, {}, {{"BANCO", KeyedRows::Kind::Text}});
    std::vector<const DbRow*> found;
    // The spread of 1 makes findAll refuse 001 as a whole, though its "30" group is even, leaving
    // the key to the per-key query.
    EXPECT_FALSE(rows.findAll({"001"}, &found));  // "10" and "10 " in one group
    // A null CONTA has spread 0 after COALESCE, so it is answered from the loaded rows.
    ASSERT_TRUE(rows.findAll({"002"}, &found));   // the null account
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->value("CONTA").isNull());
    EXPECT_EQ(found[0]->value("SALDO").toDecimal(), Decimal::fromInteger(1));
    // The two equal 003 rows form one group whose SALDO is 1 + 1 = 2.
    ASSERT_TRUE(rows.findAll({"003"}, &found));  // two rows of one text
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->value("SALDO").toDecimal(), Decimal::fromInteger(2));
}

// The shape measures the grouped texts it is given, or every grouped expression of the query,
// and leads the select list.
TEST(KeyedRowsShape, LeadsTheSelectListWithTheSpreadOfTheGroupedTexts) {
    // Select list, table, conditions, then GROUP BY expressions; the shape reads the GROUP BY
    // list.
    const SqlQuery q{{QStringLiteral("a"), QStringLiteral("SUM(b)")},
                     QStringLiteral("t"),
                     {QStringLiteral("c = ?")},
                     {QStringLiteral("A"), QStringLiteral("SUBSTRING(D FROM 1 FOR 2)")},
                     {}};
    const QString spread = QStringLiteral("COALESCE(MAX(CHAR_LENGTH(%1))-MIN(CHAR_LENGTH(%1)),0)");
    const QString tail =
        QStringLiteral(",a,SUM(b) FROM t WHERE c = ? GROUP BY A,SUBSTRING(D FROM 1 FOR 2)");
    // With no texts named, each GROUP BY expression gets its own spread term, the terms are joined
    // by '+', and their sum leads the query's own columns.
    EXPECT_EQ(KeyedRows::withShape(q).text(),
              QStringLiteral("SELECT ") + spread.arg(QStringLiteral("A")) + u'+' +
                  spread.arg(QStringLiteral("SUBSTRING(D FROM 1 FOR 2)")) +
                  QStringLiteral(" AS SHAPE_SPREAD") + tail);
    // Naming A measures only that expression; the rest of the query is unchanged.
    EXPECT_EQ(KeyedRows::withShape(q, {QStringLiteral("A")}).text(),
              QStringLiteral("SELECT ") + spread.arg(QStringLiteral("A")) +
                  QStringLiteral(" AS SHAPE_SPREAD") + tail);
}

}  // namespace
