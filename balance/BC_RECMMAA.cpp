#include "balance/BC_RECMMAA.h"

#include <vector>

#include "balance/BalanceFiles.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

const QString kRubricas = QStringLiteral(
    "SELECT SUBSTRING(A.CODRE FROM 1 FOR 4)||SUBSTRING(A.CODRE FROM 6 FOR 2)||SUBSTRING(A.CODRE "
    "FROM 9 FOR 2) AS RUBRICA,SUM(A.TOTOR) AS VLPREVISTO FROM RECDIS A INNER JOIN RECTAB B ON "
    "B.CODRE = A.CODRE WHERE A.EMPRESA = ? GROUP BY SUBSTRING(A.CODRE FROM 1 FOR "
    "4),SUBSTRING(A.CODRE FROM 6 FOR 2),SUBSTRING(A.CODRE FROM 9 FOR 2)");

const QString kFichaDaRubrica = QStringLiteral(
    "SELECT A.FICHA,B.NOMRE AS ESPECIFICACAO FROM RECDIS A INNER JOIN RECTAB B ON B.CODRE = "
    "A.CODRE WHERE SUBSTRING(A.CODRE FROM 1 FOR 4)||SUBSTRING(A.CODRE FROM 6 FOR "
    "2)||SUBSTRING(A.CODRE FROM 9 FOR 2) = ? AND A.EMPRESA = ? ");

// The card's receipts in a window of months: the reporting period, or the months before it.
QString receipts(const char* sum, const SqlCondition& window) {
    return QStringLiteral("SELECT A.FICHA,SUM(A.VAREC) AS ") + QLatin1String(sum) +
           QStringLiteral(" FROM RECEIT A WHERE ") + window.text +
           QStringLiteral(" AND FICHA = ? GROUP BY A.FICHA");
}

}  // namespace

QString recAmount(const DbValue& value, int width) {
    return Fields::withComma(Fields::signedAmount(value.fieldText(), width));
}

void BC_RECMMAA(RunContext& c) {
    c.openFile(BalanceFiles::file("REC"));

    Transaction& t = c.transaction();
    Statement rubricas = t.prepare(kRubricas);
    Statement fichaDaRubrica = t.prepare(kFichaDaRubrica);
    const SqlCondition inPeriod = c.period().inPeriod(QStringLiteral("A.DTREC"));
    const SqlCondition before = c.period().beforePeriod(QStringLiteral("A.DTREC"));
    Statement arrecadado = t.prepare(receipts("VLARRECADADO", inPeriod));
    Statement acumulado = t.prepare(receipts("VLACUMULADO", before));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    // The headings are read whole first: their count is the progress bar's maximum.
    const std::vector<DbRow> rows = rubricas.rows({empresa});
    c.p1().reset(int(rows.size()) + 1);

    const QString r10 = QStringLiteral("10");
    const QString tabempresa = QStringLiteral("TABEMPRESA"),
                  codaudespColumn = QStringLiteral("CODAUDESP");
    const QString codAudesp = c.entity.text(codaudespColumn);
    // Checked once, before the first record, whether or not one follows.
    if (codAudesp.trimmed().isEmpty())
        c.log_erro(r10, c.arquivo().sequence(), tabempresa, codaudespColumn, 1);

    for (const DbRow& row : rows) {
        Record r(c.arquivo(), r10);
        const QString rubrica = row.text(QStringLiteral("RUBRICA"));
        // Only the first card of the heading gives the description and the receipts.
        const std::optional<DbRow> card = fichaDaRubrica.first({rubrica, empresa});
        const QString ficha = card ? card->text(QStringLiteral("FICHA")) : QString();
        const QString especificacao =
            card ? card->text(QStringLiteral("ESPECIFICACAO")).left(r.width("ESPECIFICACAO"))
                 : QString();
        r.empty(rubrica, QStringLiteral("RECDIS"), QStringLiteral("CODRE"));
        r.empty(especificacao, QStringLiteral("RECTAB"), QStringLiteral("NOMRE"));

        const std::optional<DbRow> noPeriodo =
            arrecadado.first(inPeriod.params + QStringList{ficha});
        const std::optional<DbRow> antes = acumulado.first(before.params + QStringList{ficha});

        // An amount too long for its field is written whole, as the layout has no room to cut
        // it, and noted so the file does not pass as sound.
        auto amount = [&](const char* field, const DbValue& value, const char* table,
                          const char* column) {
            r.checked(field, recAmount(value, r.width(field)), QLatin1String(table),
                      QLatin1String(column));
        };
        r.number("CODORGAO", codAudesp, tabempresa, codaudespColumn)
            .text("RUBRICA", rubrica)
            .text("ESPECIFICACAO", especificacao);
        amount("VLPREVISTO", row.value(QStringLiteral("VLPREVISTO")), "RECDIS", "TOTOR");
        amount("VLARRECADADO",
               noPeriodo ? noPeriodo->value(QStringLiteral("VLARRECADADO")) : DbValue(), "RECEIT",
               "VAREC");
        amount("VLACUMULADO", antes ? antes->value(QStringLiteral("VLACUMULADO")) : DbValue(),
               "RECEIT", "VAREC");
        r.write();
        c.p1().step();
    }

    c.p1().step();
    c.arquivo().finish();
}
