/*
 * Writes the organ records "10" and the unit records "11", each from a single query read row by
 * row. When a query yields nothing, one placeholder line of the type is written instead, naming
 * the table. Each type then advances the progress once, whether or not rows were found.
 */
#include "planning/PPA_REGISTRO10.h"

#include "output/Record.h"
#include "planning/PlanningLine.h"
#include "run/RunContext.h"

using PlanningLine::Blank;

void PPA_REGISTRO10(RunContext& c) {
    const QString type = QStringLiteral("10");
    const QString table = QStringLiteral("TABEMPRESA");
    // The inner join drops any TABPODER organ without a TABEMPRESA row whose CODAUDESP equals its
    // code. The ordering puts organ lines in ascending code order.
    Statement organs = c.transaction().prepare(QStringLiteral(
        "SELECT A.PODER AS CODORGAO, A.NOME AS DESCORGAO, B.TIPO AS TIPOORGAO FROM TABPODER A "
        "INNER JOIN TABEMPRESA B ON B.CODAUDESP = A.PODER ORDER BY A.PODER ASCENDING"));
    Cursor rows = organs.open();
    bool any = false;
    while (rows.next()) {
        any = true;
        Record r(c.arquivo(), type);
        PlanningLine::code(r, "CODORGAO",
                           rows.text(QStringLiteral("CODORGAO")).left(r.width("CODORGAO")), table,
                           QStringLiteral("EMPRESA"), Blank::AsRead);
        PlanningLine::requiredText(r, "DESCORGAO", rows.text(QStringLiteral("DESCORGAO")), table,
                                   QStringLiteral("NOME"));
        const QString entityType = rows.text(QStringLiteral("TIPOORGAO"));
        const QString tipo = QStringLiteral("TIPO");
        // A blank type is reported first, and then passed to number as empty text.
        r.number("TIPOORGAO", r.empty(entityType, table, tipo) ? QString() : entityType, table,
                 tipo);
        r.write();
    }
    // A query with no rows still leaves a line of this type in the file.
    if (!any)
        PlanningLine::writePlaceholder(c, type, table);
    PlanningLine::step(c);
}

void PPA_REGISTRO11(RunContext& c) {
    const QString type = QStringLiteral("11");
    const QString table = QStringLiteral("TABORGAO");
    Statement units = c.transaction().prepare(
        QStringLiteral("SELECT PODER AS CODORGAO, ORGAO AS CODUNIDADE, NOME AS DESCUNIDADE FROM "
                       "TABORGAO WHERE ORGAO <> '00'"));
    Cursor rows = units.open();
    bool any = false;
    while (rows.next()) {
        any = true;
        Record r(c.arquivo(), type);
        PlanningLine::requiredText(r, "DESCUNIDADE", rows.text(QStringLiteral("DESCUNIDADE")),
                                   table, QStringLiteral("NOME"));
        PlanningLine::code(r, "CODORGAO", rows.text(QStringLiteral("CODORGAO")), table,
                           QStringLiteral("PODER"), Blank::Zeros);
        PlanningLine::code(r, "CODUNIDADE", rows.text(QStringLiteral("CODUNIDADE")), table,
                           QStringLiteral("ORGAO"), Blank::Zeros);
        r.write();
    }
    if (!any)
        PlanningLine::writePlaceholder(c, type, table);
    PlanningLine::step(c);
}
