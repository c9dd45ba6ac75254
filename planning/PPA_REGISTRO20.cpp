/*
 * Writes the program lines "20" and, right after each, its action lines "21". Each action line
 * calls the "22" generator for its element and source lines, so the file nests sources under
 * elements, elements under actions, and actions under programs. A single ProgramStatements serves
 * every nested lookup. Each nested generator calls step at its end, so "21" steps once per program
 * and the deeper types once per parent line; their step count follows the data.
 */
#include "planning/PPA_REGISTRO20.h"

#include <utility>

#include "output/Record.h"
#include "planning/PPA_REGISTRO22.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningLine.h"
#include "planning/ProgramStatements.h"
#include "run/RunContext.h"

using namespace PlanningFields;
using PlanningLine::Blank;

void PPA_REGISTRO20(RunContext& c) {
    const QString type = QStringLiteral("20");
    const QString table = QStringLiteral("PPAPROG");
    // Grouping by code, name and objective sums the four goals per program. A code stored with two
    // different names or objectives gives two lines.
    Statement programs = c.transaction().prepare(QStringLiteral(
        "select coddiscri,discri,objet,sum(meta01) as meta01, sum(meta02) as meta02, sum(meta03) "
        "as meta03, sum(meta04) as meta04 from ppaprog group by coddiscri,discri,objet"));
    // Built once here and passed down, so the "21", "22" and "23" generators share it for every
    // program.
    ProgramStatements statements(c.transaction(), c.setBasedReading);
    Cursor rows = programs.open();
    while (rows.next()) {
        Record r(c.arquivo(), type);
        const QString program = rows.text(QStringLiteral("CODDISCRI"));
        r.formatted("CODPROGRAMA", program);
        PlanningLine::requiredText(r, "NOMEPROGRAMA", rows.text(QStringLiteral("DISCRI")), table,
                                   QStringLiteral("DISCRI"));
        // Only a null objective is missing ("NC"); a blank one is written as it is.
        const DbValue& objective = rows.value(QStringLiteral("OBJET"));
        if (objective.isNull())
            r.missing(table, QStringLiteral("OBJET"));
        r.text("OBJETIVO", objective.isNull() ? QStringLiteral("NC") : objective.fieldText());
        for (const char* goal : {"META01", "META02", "META03", "META04"}) {
            const QString column = QString::fromLatin1(goal);
            PlanningLine::cutAmount(r, goal, rows.text(column), table, column);
        }
        r.write();
        // The actions follow the program line they belong to.
        PPA_REGISTRO21(c, statements, program);
    }
    PlanningLine::step(c);
}

void PPA_REGISTRO21(RunContext& c, ProgramStatements& statements, const QString& program) {
    const QString type = QStringLiteral("21");
    const QString table = QStringLiteral("PPAACOES");
    for (const DbRow& rows : statements.actionsOf(program)) {
        Record r(c.arquivo(), type);
        // A code cut from its column at `from`, as wide as its field.
        auto piece = [&](const char* field, const char* column, qsizetype from) {
            const QString name = QString::fromLatin1(column);
            return PlanningLine::code(r, field, rows.text(name).mid(from, r.width(field)), table,
                                      name, Blank::Zeros);
        };
        // Filled with the codes as written, which are the keys that "22" looks its elements up
        // with.
        ActionClassification action;
        action.program = piece("CODPROGRAMA", "CODDISCRI", 0);
        // CODLO is the organ and the unit ("0301"), FUNSUBFUN the function and the subfunction
        // ("10.301"), PROJATIV the nature and the number of the action ("2001").
        action.organ = piece("CODORGAO", "CODLO", 0);
        action.unit = piece("CODUNIDADE", "CODLO", 2);
        action.function = piece("CODFUNCAO", "FUNSUBFUN", 0);
        action.subfunction = piece("CODSUBFUNCAO", "FUNSUBFUN", 3);
        action.nature = piece("NATUREZA", "PROJATIV", 0);
        action.number = piece("PROJATIV", "PROJATIV", 1);

        for (const auto& [field, column] :
             {std::pair{"DESCRICAO", "DESCRI"}, std::pair{"PRODUTO", "PRODU"},
              std::pair{"UNIDADEMEDIDA", "UNMED"}}) {
            const QString name = QString::fromLatin1(column);
            PlanningLine::requiredText(r, field, rows.text(name), table, name);
        }
        for (const auto& [field, column] :
             {std::pair{"METAFISICA01", "META01"}, std::pair{"METAFISICA02", "META02"},
              std::pair{"METAFISICA03", "META03"}, std::pair{"METAFISICA04", "META04"}})
            r.formatted(field,
                        physicalGoal(rows.text(QString::fromLatin1(column)), r.width(field)));
        for (const char* value : {"VALOR01", "VALOR02", "VALOR03", "VALOR04"}) {
            const QString column = QString::fromLatin1(value);
            PlanningLine::cutAmount(r, value, rows.text(column), table, column);
        }
        r.write();
        PPA_REGISTRO22(c, statements, action);
    }
    // Runs once per program line.
    PlanningLine::step(c);
}
