/*
 * Writes the revenue records from RECORC's TOTOR: "30" sums the forecast per organ, "31" sums it
 * per organ and revenue heading, and "39" gives the grand total. Unlike the other generators, "30"
 * and "31" step after every line, or once after their placeholder, so their progress follows the
 * number of rows. "39" always writes one line and one step.
 */
#include "planning/PPA_REGISTRO30.h"

#include "output/Record.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningLine.h"
#include "run/RunContext.h"

using PlanningLine::Blank;

namespace {

const QString kRecorc = QStringLiteral("RECORC");

// Both "30" and "31" alias PODER as CODORGAO, so one helper serves them.
void organ(Record& r, const Cursor& rows) {
    PlanningLine::code(r, "CODORGAO", rows.text(QStringLiteral("CODORGAO")), kRecorc,
                       QStringLiteral("PODER"), Blank::Zeros);
}

// A null sum reads as empty text. It becomes zeros with ".00" ("000000000.00" in the 12-wide
// field) and is reported as missing TOTOR before the checked write.
void forecast(Record& r, const Cursor& rows) {
    const QString totor = QStringLiteral("TOTOR");
    bool empty = false;
    const QString field = PlanningFields::forecast(rows.text(QStringLiteral("VLPREVISTOTOTAL")),
                                                   r.width("VLPREVISTOTOTAL"), &empty);
    if (empty)
        r.missing(kRecorc, totor);
    r.checked("VLPREVISTOTOTAL", field, kRecorc, totor);
}

}  // namespace

void PPA_REGISTRO30(RunContext& c) {
    const QString type = QStringLiteral("30");
    Statement organs = c.transaction().prepare(QStringLiteral(
        "SELECT PODER AS CODORGAO, SUM(TOTOR) AS VLPREVISTOTOTAL FROM RECORC GROUP BY PODER"));
    Cursor rows = organs.open();
    bool any = false;
    while (rows.next()) {
        any = true;
        Record r(c.arquivo(), type);
        organ(r, rows);
        forecast(r, rows);
        r.write();
        PlanningLine::step(c);
    }
    if (!any) {
        PlanningLine::writePlaceholder(c, type, kRecorc);
        PlanningLine::step(c);
    }
}

void PPA_REGISTRO31(RunContext& c) {
    const QString type = QStringLiteral("31");
    Statement headings = c.transaction().prepare(QStringLiteral(
        "SELECT A.PODER AS CODORGAO, SUBSTRING(A.CODRE FROM 1 FOR 4)||SUBSTRING(A.CODRE FROM 6 FOR "
        "2)||SUBSTRING(A.CODRE FROM 9 FOR 2) AS RUBRICA, B.NOMRE AS ESPECIFICACAO, SUM(A.TOTOR) AS "
        "VLPREVISTOTOTAL FROM RECORC A INNER JOIN RECTAB B ON B.CODRE = A.CODRE GROUP BY A.PODER, "
        "A.CODRE, B.NOMRE"));
    Cursor rows = headings.open();
    bool any = false;
    while (rows.next()) {
        any = true;
        Record r(c.arquivo(), type);
        organ(r, rows);
        PlanningLine::code(r, "RUBRICA", rows.text(QStringLiteral("RUBRICA")), kRecorc,
                           QStringLiteral("CODRE"), Blank::Zeros);
        PlanningLine::requiredText(r, "ESPECIFICACAO", rows.text(QStringLiteral("ESPECIFICACAO")),
                                   QStringLiteral("RECTAB"), QStringLiteral("NOMRE"));
        forecast(r, rows);
        r.write();
        PlanningLine::step(c);
    }
    if (!any) {
        PlanningLine::writePlaceholder(c, type, kRecorc);
        PlanningLine::step(c);
    }
}

void PPA_REGISTRO39(RunContext& c) {
    const auto row =
        c.transaction().first(QStringLiteral("SELECT SUM(TOTOR) AS VLTOTALRECEITA FROM RECORC"));
    Record r(c.arquivo(), QStringLiteral("39"));
    const QString sum = row ? row->text(QStringLiteral("VLTOTALRECEITA")) : QString();
    // Unlike forecast, an empty total is not reported as missing here.
    r.checked("VLTOTALRECEITA", PlanningFields::total(sum, r.width("VLTOTALRECEITA")), kRecorc,
              QStringLiteral("TOTOR"));
    r.write();
    PlanningLine::step(c);
}
