/*
 * Writes the element lines "22" of an action and, after each, its funding source lines "23", both
 * from DESORC rows given by ProgramStatements. The elements are looked up with the action's seven
 * codes. Each element line then rebuilds its classification from the codes it writes, and adds the
 * element code; those eight values look up its sources. Every problem is reported under DESORC
 * with the source column's name.
 */
#include "planning/PPA_REGISTRO22.h"

#include "output/Record.h"
#include "planning/PlanningLine.h"
#include "planning/ProgramStatements.h"
#include "run/RunContext.h"

using PlanningLine::Blank;

namespace {

const QString kTable = QStringLiteral("DESORC");

// Returns the seven codes in this fixed order. sourcesOf gets the same list with the element
// appended as the eighth value.
QStringList actionParameters(const ActionClassification& a) {
    return {a.program, a.organ, a.unit, a.function, a.subfunction, a.nature, a.number};
}

// A classification code of a DESORC row, whose columns are named as the layout's fields.
QString code(Record& r, const DbRow& row, const char* field, const char* column, Blank blank) {
    // Reads the row's column named like the layout field, such as CODORGAO. `column`, such as
    // PODER, only names the source in reports. The written code is returned.
    return PlanningLine::code(r, field, row.text(QString::fromLatin1(field)), kTable,
                              QString::fromLatin1(column), blank);
}

void allocation(Record& r, const DbRow& row) {
    // The amount is read from RECURSO and reported as DOTAC.
    PlanningLine::cutAmount(r, "RECURSO", row.text(QStringLiteral("RECURSO")), kTable,
                            QStringLiteral("DOTAC"));
}

}  // namespace

void PPA_REGISTRO22(RunContext& c, ProgramStatements& statements,
                    const ActionClassification& action) {
    const QString type = QStringLiteral("22");
    for (const DbRow& row : statements.elementsOf(actionParameters(action))) {
        Record r(c.arquivo(), type);
        // What is written is what the sources of the element are looked up with.
        ActionClassification element;
        element.program = code(r, row, "CODPROGRAMA", "PROGRAMA", Blank::Blanks);
        element.organ = code(r, row, "CODORGAO", "PODER", Blank::Zeros);
        element.unit = code(r, row, "CODUNIDADE", "ORGAO", Blank::Zeros);
        element.function = code(r, row, "CODFUNCAO", "FUNCAO", Blank::Zeros);
        element.subfunction = code(r, row, "CODSUBFUNCAO", "SUBFUNCAO", Blank::Zeros);
        element.nature = code(r, row, "NATUREZA", "PROJATIV", Blank::Zeros);
        element.number = code(r, row, "PROJATIV", "PROJATIV", Blank::Zeros);
        const QString expense = code(r, row, "ELEMENTO", "CATEC", Blank::Zeros);
        allocation(r, row);
        r.write();
        // The sources follow the element line they belong to.
        PPA_REGISTRO23(c, statements, element, expense);
    }
    // Runs once per action line.
    PlanningLine::step(c);
}

void PPA_REGISTRO23(RunContext& c, ProgramStatements& statements,
                    const ActionClassification& action, const QString& element) {
    const QString type = QStringLiteral("23");
    QStringList params = actionParameters(action);
    // The element code is the eighth lookup value.
    params << element;
    for (const DbRow& row : statements.sourcesOf(params)) {
        Record r(c.arquivo(), type);
        // The codes are only written here, since nothing below needs them.
        code(r, row, "CODPROGRAMA", "PROGRAMA", Blank::Blanks);
        code(r, row, "CODORGAO", "PODER", Blank::Zeros);
        code(r, row, "CODUNIDADE", "ORGAO", Blank::Zeros);
        code(r, row, "CODFUNCAO", "FUNCAO", Blank::AsRead);
        code(r, row, "CODSUBFUNCAO", "subfuncao", Blank::AsRead);
        code(r, row, "NATUREZA", "PROJATIV", Blank::AsRead);
        code(r, row, "PROJATIV", "PROJATIV", Blank::AsRead);
        // The element is zero-filled, blank or not; the query gives it six characters at most.
        const QString expense = row.text(QStringLiteral("ELEMENTO"));
        r.empty(expense, kTable, QStringLiteral("CATEC"));
        r.number("ELEMENTO", expense, kTable, QStringLiteral("CATEC"));
        // The source is read from FONTE and reported as FONGRUPO.
        r.number("FONTE", row.text(QStringLiteral("FONTE")), kTable, QStringLiteral("FONGRUPO"));
        allocation(r, row);
        r.write();
    }
    // Runs once per element line.
    PlanningLine::step(c);
}
