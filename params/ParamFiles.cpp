/*
 * Gives the generators the organ and municipality parameter packets, either loaded from the data
 * folder and checked against the column lists or seeded from the accounting database. Seeding runs
 * a query whose result columns become packet fields and whose rows become packet rows. Loading
 * reads the file and rejects it with a ParamFileError when a listed column is absent. The seed
 * queries alias their columns to exactly the names and order of kOrgaoColumns and kMunicColumns,
 * so a seeded packet passes the same check a loaded one does.
 */
#include "params/ParamFiles.h"

#include "db/Transaction.h"

namespace ParamFiles {

// Only CODAUDESP, EMPRESA, NOME, TIPO and CGC come from TABEMPRESA. Every other column is a NULL
// cast to a VARCHAR, so the result still carries a type and a length for fromQuery to declare.
const QString kSeedOrgaoSql = QStringLiteral(
    "SELECT CODAUDESP AS CODPODER,EMPRESA AS CODORGAO,CAST(NULL AS VARCHAR(11)) AS "
    "CPFGESTOR,NOME AS DESCORGAO,TIPO AS TIPOORGAO,CAST(CGC AS VARCHAR(14)) AS "
    "CNPJORGAO,CAST(NULL AS VARCHAR(45)) AS NOMEGESTOR,CAST(NULL AS VARCHAR(50)) AS "
    "LOGRARESGESTOR,CAST(NULL AS VARCHAR(20)) AS SETORLOGRAGESTOR,CAST(NULL AS VARCHAR(20)) AS "
    "CIDADELOGRAGESTOR,CAST(NULL AS VARCHAR(2)) AS UFCIDADELOGRAGESTOR,CAST(NULL AS VARCHAR(8)) "
    "AS CEPLOGRAGESTOR,CAST(NULL AS VARCHAR(45)) AS NOMECONTADOR,CAST(NULL AS VARCHAR(11)) AS "
    "CPFCONTADOR,CAST(NULL AS VARCHAR(11)) AS CRCCONTADOR,CAST(NULL AS VARCHAR(2)) AS "
    "UFCRCCONTADOR,CAST(NULL AS VARCHAR(45)) AS NOMECONTROLEINTERNO,CAST(NULL AS VARCHAR(11)) AS "
    "CPFCONTROLEINTERNO FROM TABEMPRESA");

// The query gives one row per CADCLI row. CODMUNIC and the council and registration columns are
// typed NULLs, so a freshly seeded file has them empty.
const QString kSeedMunicSql = QStringLiteral(
    "SELECT CAST(NULL AS VARCHAR(4)) AS CODMUNIC,A.CLNT1 AS NOMEMUNICIPIO,CGC AS "
    "CNPJ,A.PREN AS NOMEPREFEITO,A.CPFPRE AS CPFPREFEITO,CAST(NULL AS VARCHAR(45)) AS "
    "PRESIDENTECAMARA,CAST(NULL AS VARCHAR(14)) AS CPFPRESIDENTECAMARA,A.CONN AS "
    "NOMECONTADOR,A.CPFCON AS CPFCONTADOR,CAST(NULL AS VARCHAR(11)) AS "
    "CRCCONTADOR,CAST(NULL AS VARCHAR(2)) AS UFCRCCONTADOR FROM CADCLI A");

const QStringList kOrgaoColumns = {
    QStringLiteral("CODPODER"),
    QStringLiteral("CODORGAO"),
    QStringLiteral("CPFGESTOR"),
    QStringLiteral("DESCORGAO"),
    QStringLiteral("TIPOORGAO"),
    QStringLiteral("CNPJORGAO"),
    QStringLiteral("NOMEGESTOR"),
    QStringLiteral("LOGRARESGESTOR"),
    QStringLiteral("SETORLOGRAGESTOR"),
    QStringLiteral("CIDADELOGRAGESTOR"),
    QStringLiteral("UFCIDADELOGRAGESTOR"),
    QStringLiteral("CEPLOGRAGESTOR"),
    QStringLiteral("NOMECONTADOR"),
    QStringLiteral("CPFCONTADOR"),
    QStringLiteral("CRCCONTADOR"),
    QStringLiteral("UFCRCCONTADOR"),
    QStringLiteral("NOMECONTROLEINTERNO"),
    QStringLiteral("CPFCONTROLEINTERNO"),
};

const QStringList kMunicColumns = {
    QStringLiteral("CODMUNIC"),
    QStringLiteral("NOMEMUNICIPIO"),
    QStringLiteral("CNPJ"),
    QStringLiteral("NOMEPREFEITO"),
    QStringLiteral("CPFPREFEITO"),
    QStringLiteral("PRESIDENTECAMARA"),
    QStringLiteral("CPFPRESIDENTECAMARA"),
    QStringLiteral("NOMECONTADOR"),
    QStringLiteral("CPFCONTADOR"),
    QStringLiteral("CRCCONTADOR"),
    QStringLiteral("UFCRCCONTADOR"),
};

namespace {

// Collects every absent column before throwing, so one message names all of them. For example, a
// file lacking CNPJ and CPFPREFEITO yields "faltam as colunas CNPJ, CPFPREFEITO". Columns beyond
// the list are accepted.
DataPacket loadChecked(const QString& path, const QStringList& columns) {
    DataPacket packet = DataPacket::load(path);
    QStringList missing;
    for (const QString& c : columns) {
        if (packet.fieldIndex(c) < 0)
            missing << c;
    }
    if (!missing.isEmpty()) {
        throw ParamFileError(
            QStringLiteral("Arquivo de parâmetros %1 inválido: faltam as colunas %2")
                .arg(path, missing.join(QStringLiteral(", "))));
    }
    return packet;
}

}  // namespace

DataPacket loadOrgao(const QString& dataFolder) {
    // The folder and file name are joined by plain concatenation, so dataFolder must already end
    // with a separator.
    return loadChecked(dataFolder + kOrgaoFile, kOrgaoColumns);
}

DataPacket loadMunic(const QString& dataFolder) {
    return loadChecked(dataFolder + kMunicFile, kMunicColumns);
}

DataPacket fromQuery(Transaction& transaction, const QString& sql) {
    Statement statement = transaction.prepare(sql);
    DataPacket packet;
    // The columns are read from the prepared statement before it is opened. The same index i later
    // picks each row's value, so fields and row entries stay aligned.
    const DbColumns& columns = *statement.columns();
    for (int i = 0; i < columns.size(); ++i) {
        const DbColumn& c = columns.at(i);
        DataPacket::Field f;
        // Upper-cased so the names match the column lists.
        f.name = c.name.toUpper();
        switch (c.type) {
            case DbColumn::Type::Integer:
                f.type = QStringLiteral("i4");
                break;
            case DbColumn::Type::Decimal:
            case DbColumn::Type::Float:
                f.type = QStringLiteral("r8");
                break;
            case DbColumn::Type::Date:
                f.type = QStringLiteral("date");
                break;
            // Any other type is kept as text, with the column's length as its width.
            default:
                f.type = QStringLiteral("string");
                f.width = c.length;
        }
        packet.addField(f);
    }
    Cursor cursor = statement.open();
    while (cursor.next()) {
        DataPacket::Row row;
        for (int i = 0; i < columns.size(); ++i) {
            const DbValue& v = cursor.row().at(i);
            if (v.isNull()) {
                row.emplace_back(std::nullopt);
            } else if (v.isDate()) {
                row.emplace_back(v.toDate().toString(QStringLiteral("yyyyMMdd")));
            } else {
                row.emplace_back(v.fieldText(u'.'));
            }
        }
        packet.addRow(std::move(row));
    }
    return packet;
}

DataPacket seedOrgao(Transaction& transaction) {
    return fromQuery(transaction, kSeedOrgaoSql);
}

DataPacket seedMunic(Transaction& transaction) {
    return fromQuery(transaction, kSeedMunicSql);
}

// A linear search that returns the first match. A null CODPODER reads as empty text, and the
// comparison is exact, so "1" does not match "01".
int findOrgaoRow(const DataPacket& orgao, const QString& codEntidade) {
    for (int i = 0; i < orgao.rowCount(); ++i) {
        if (orgao.text(i, QStringLiteral("CODPODER")) == codEntidade)
            return i;
    }
    return -1;
}

}  // namespace ParamFiles
