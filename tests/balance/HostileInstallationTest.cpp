#include <gtest/gtest.h>

#include <QFile>

#include "app/ErrorLog.h"
#include "app/Generators.h"
#include "db/DbError.h"
#include "params/ParamFiles.h"
#include "schema/DemoData.h"
#include "support/QtPrinters.h"
#include "support/RunFixture.h"

namespace {

// What years of hand-typed data hold: quotes, apostrophes, semicolons, percent signs, SQL, line
// breaks, tabs, empty and blank texts, texts as long as their columns, amounts of zero, negative,
// at the edge of the court's widths and beyond, codes of the wrong width.
QStringList hostileValues() {
    QStringList v = {QStringLiteral("O'Brien d'Ávila"),
                     QStringLiteral("\"entre aspas\""),
                     QStringLiteral("a;b;c"),
                     QStringLiteral("100% 50%"),
                     QStringLiteral("'; DELETE FROM TABEMPRESA; --"),
                     QStringLiteral("1' OR '1'='1"),
                     QStringLiteral("linha 1\r\nlinha 2\rlinha 3\nfim"),
                     QStringLiteral("col\tuna\t"),
                     QString(),
                     QStringLiteral("   "),
                     QStringLiteral("0"),
                     QStringLiteral("-1"),
                     QStringLiteral("-1234.56"),
                     QStringLiteral("999999999.99"),
                     QStringLiteral("-999999999.99"),
                     QStringLiteral("1000000000000"),
                     QStringLiteral("1"),
                     QStringLiteral("123456789012345")};
    for (int n : {2, 3, 4, 6, 8, 11, 14, 18, 20, 30, 45, 50, 60, 80, 100, 200, 255})
        v << QStringLiteral("ÇÃ\"'%;").repeated(n).left(n);
    return v;
}

// Spreads the hostile values and nulls over every column of every table, a few rows each,
// different rows for different columns. A value a column cannot take is refused by the database
// and skipped. The entities keep their number, type and court code, which the run requires.
void poison(TestInstallation& inst) {
    Transaction t = inst.db().begin(TransactionMode::ReadWrite);
    std::vector<std::pair<QString, QString>> columns;
    {
        Statement s = t.prepare(
            QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) AS T, TRIM(RF.RDB$FIELD_NAME) AS C "
                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R "
                           "ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                           "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL"));
        Cursor c = s.open();
        while (c.next())
            columns.emplace_back(c.row().text(QStringLiteral("T")),
                                 c.row().text(QStringLiteral("C")));
    }
    const QStringList values = hostileValues();
    int k = 0;
    for (const auto& [table, column] : columns) {
        ++k;
        if (table == u"TABEMPRESA" &&
            (column == u"EMPRESA" || column == u"TIPO" || column == u"CODAUDESP"))
            continue;
        auto tryUpdate = [&](const QString& value, bool null, int first) {
            const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3 ROWS %4 TO %5")
                                    .arg(table, column, null ? QStringLiteral("NULL") : "?")
                                    .arg(first)
                                    .arg(first + 1);
            try {
                t.execute(sql, null ? QStringList() : QStringList{value});
            } catch (const DbError&) {
                // Refused (type, width, key, not null): the column keeps what it had.
            }
        };
        tryUpdate(QString(), true, 1 + k % 5);
        for (int i = 0; i < values.size(); ++i)
            tryUpdate(values[i], false, 2 + (k + i * 3) % 40);
    }
    t.commit();
}

// Hand-typed tables without a primary key or unique index hold the same key twice: a few rows of
// each such table are copied whole. Returns the tables that got copies.
QStringList duplicateKeys(TestInstallation& inst) {
    Transaction t = inst.db().begin(TransactionMode::ReadWrite);
    QStringList tables;
    {
        Statement s = t.prepare(QStringLiteral(
            "SELECT TRIM(R.RDB$RELATION_NAME) AS T FROM RDB$RELATIONS R "
            "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL AND NOT EXISTS ("
            "SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$RELATION_NAME = "
            "R.RDB$RELATION_NAME AND C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE')) "
            "AND NOT EXISTS (SELECT 1 FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = "
            "R.RDB$RELATION_NAME AND I.RDB$UNIQUE_FLAG = 1)"));
        Cursor c = s.open();
        while (c.next())
            tables << c.row().text(QStringLiteral("T"));
    }
    QStringList copied;
    for (const QString& table : tables) {
        // The name comes from the catalogue, not from data.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
        const qint64 before = t.first(count)->at(0).toInteger();
        t.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 ROWS 6").arg(table));
        if (t.first(count)->at(0).toInteger() > before)
            copied << table;
    }
    t.commit();
    return copied;
}

void poisonParamFiles(TestInstallation& inst) {
    const QStringList texts = {QStringLiteral("中文 €‰ ŒŸ — \u0301"), QStringLiteral("a\r\nb\tc"),
                               QStringLiteral("'; DROP TABLE X; --"), QString(200, u'W'),
                               QStringLiteral("12.345.678/0001-99")};
    for (const QString& name : {ParamFiles::kOrgaoFile, ParamFiles::kMunicFile}) {
        const QString path = inst.dataFolder() + name;
        DataPacket p = DataPacket::load(path);
        for (int r = 0; r < p.rowCount(); ++r) {
            for (size_t f = 0; f < p.fields().size(); ++f) {
                const DataPacket::Field& field = p.fields()[f];
                if (field.name == u"CODPODER")
                    continue;
                p.setValue(r, field.name,
                           (r + int(f)) % 6 == 5
                               ? std::optional<QString>()
                               : std::optional<QString>(texts[size_t(r + int(f)) % 5]));
            }
        }
        p.save(path);
    }
}

// One record a line, each ending with CR LF (the organ file's trailer excepted), no byte that
// breaks a line or that the code page does not hold, the trailer last with the right count.
void expectWellFormed(const QString& name, const QByteArray& bytes) {
    SCOPED_TRACE(name.toStdString());
    const bool organ = name == u"ORGAO.TXT";
    QList<QByteArray> lines = bytes.split('\n');
    if (!organ) {
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        lines.removeLast();
    }
    ASSERT_FALSE(lines.isEmpty());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!(organ && i == lines.size() - 1)) {
            ASSERT_TRUE(line.endsWith('\r')) << "line " << i + 1;
            line.chop(1);
        }
        EXPECT_FALSE(line.contains('\r')) << "line " << i + 1;
        EXPECT_FALSE(line.contains('\t')) << "line " << i + 1;
        EXPECT_FALSE(line.contains('\x1A')) << "line " << i + 1;
    }
    if (name == u"IDE.TXT")
        return;  // a single record, no trailer
    const QByteArray trailer = lines.last().trimmed();
    EXPECT_TRUE(trailer.startsWith("99")) << trailer.toStdString();
    if (!name.startsWith(u"PPALOA")) {
        EXPECT_TRUE(
            trailer.endsWith(QString::number(lines.size()).rightJustified(6, u'0').toLatin1()))
            << trailer.toStdString();
    }
}

TEST(HostileInstallation, EveryEntityRunsToTheEndWithWellFormedFilesAndLoggedProblems) {
    RunFixture f;
    {
        Transaction t = f.inst.db().begin(TransactionMode::ReadWrite);
        DemoData::fill(t, 2009, 1, 2009);
        t.commit();
    }
    f.inst.seedParamFiles();
    poison(f.inst);
    const QStringList duplicated = duplicateKeys(f.inst);
    for (const char* table : {"CADCLI", "DESLIQ", "RECEIT", "NOTA", "CHEQORD"})
        EXPECT_TRUE(duplicated.contains(QLatin1String(table))) << table;
    poisonParamFiles(f.inst);
    {
        // The hostile values landed.
        Transaction t = f.inst.db().begin(TransactionMode::ReadOnly);
        auto count = [&](const char* sql, const QString& value) {
            return t.first(QString::fromLatin1(sql), {value})->at(0).toInteger();
        };
        EXPECT_GT(count("SELECT COUNT(*) FROM DESFOR WHERE NOME CONTAINING ?", "\r\n"), 0);
        EXPECT_GT(count("SELECT COUNT(*) FROM DESPES WHERE VADEM = ?", "999999999.99"), 0);
        EXPECT_GT(count("SELECT COUNT(*) FROM DESPES WHERE VADEM = ?", "1000000000000"), 0);
        EXPECT_GT(count("SELECT COUNT(*) FROM DESPES WHERE VADEM = ?", "-1234.56"), 0);
    }

    QStringList codes;
    {
        Transaction t = f.inst.db().begin(TransactionMode::ReadOnly);
        Statement s = t.prepare(QStringLiteral("SELECT CODAUDESP, TIPO FROM TABEMPRESA"));
        Cursor c = s.open();
        while (c.next())
            codes << c.row().text(QStringLiteral("CODAUDESP"));
    }
    const qint64 entities = codes.size();
    ASSERT_GE(entities, 2);

    int logged = 0;
    qint64 records = 0;
    for (const QString& code : codes) {
        SCOPED_TRACE("entity " + code.toStdString());
        f.observer = RecordingObserver();
        ASSERT_NO_THROW(f.run(code, 6, true, true));
        ASSERT_EQ(f.observer.lines.size(), balanceGenerators().size() + 1);
        for (const FileListLine& line : f.observer.lines) {
            expectWellFormed(line.name, readBytes(line.filePath));
            records += line.lines.toInt();
            if (line.state == FileState::Errors) {
                ++logged;
                for (const ErrorLog::Entry& e : ErrorLog::read(line.logPath))
                    EXPECT_TRUE(e.parsed) << e.line.toStdString();
            }
        }
    }
    EXPECT_GT(logged, 0) << "the hostile data gave no logged problem";
    EXPECT_GT(records, 500) << "the runs wrote hardly any record";

    // No text reached a query as SQL.
    f.conexao();
    Transaction t = f.inst.db().begin(TransactionMode::ReadOnly);
    EXPECT_EQ(t.first(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"))->at(0).toInteger(),
              entities);
}

}  // namespace
