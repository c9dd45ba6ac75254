#include "planning/PPA_REGISTRO22.h"

#include "output/Fields.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningLine.h"
#include "planning/ProgramStatements.h"
#include "run/RunContext.h"

using namespace PlanningFields;

namespace {

const QString kTable = QStringLiteral("DESORC");

QStringList actionParameters(const ActionClassification& a) {
    return {a.programa, a.orgao, a.unidade, a.funcao, a.subfuncao, a.natureza, a.numero};
}

// The classification codes of a DESORC row, read as they are and logged when empty; `fallback`
// is what goes into the line instead (a null fallback writes the empty value as read).
class ExpenseRow {
public:
    ExpenseRow(RunContext& c, const DbRow& rows, const QString& type)
        : c_(c), rows_(rows), type_(type) {}

    QString code(const char* column, const char* field, const QString& fallback, int width) {
        const QString value = rows_.text(QString::fromLatin1(column));
        if (!isBlank(value)) {
            PlanningLine::checkWidth(c_, type_, value, width, kTable, QString::fromLatin1(field));
            return value;
        }
        c_.log_erro(type_, c_.SeqRegistro, kTable, QString::fromLatin1(field), 1);
        return fallback.isNull() ? value : fallback;
    }

private:
    RunContext& c_;
    const DbRow& rows_;
    QString type_;
};

// The allocation, cut to its 12 characters by its rule; a longer one is logged.
QString allocationField(RunContext& c, const DbRow& rows, const QString& type) {
    const QString plain = rows.text(QStringLiteral("RECURSO"));
    PlanningLine::checkWidth(c, type, plain, 12, kTable, QStringLiteral("DOTAC"));
    return allocation(plain);
}

}  // namespace

void PPA_REGISTRO22(RunContext& c, ProgramStatements& statements,
                    const ActionClassification& action) {
    const QString type = QStringLiteral("22");
    for (const DbRow& rows : statements.elementsOf(actionParameters(action))) {
        ExpenseRow r(c, rows, type);
        ActionClassification element;
        element.programa = r.code("CODPROGRAMA", "PROGRAMA", QStringLiteral("    "), 4);
        element.orgao = r.code("CODORGAO", "PODER", QStringLiteral("00"), 2);
        element.unidade = r.code("CODUNIDADE", "ORGAO", QStringLiteral("00"), 2);
        element.funcao = r.code("CODFUNCAO", "FUNCAO", QStringLiteral("00"), 2);
        element.subfuncao = r.code("CODSUBFUNCAO", "SUBFUNCAO", QStringLiteral("000"), 3);
        element.natureza = r.code("NATUREZA", "PROJATIV", QStringLiteral("0"), 1);
        element.numero = r.code("PROJATIV", "PROJATIV", QStringLiteral("000"), 3);
        const QString code = r.code("ELEMENTO", "CATEC", QStringLiteral("000000"), 6);
        const QString line = type + element.programa + element.orgao + element.unidade +
                             element.funcao + element.subfuncao + element.natureza +
                             element.numero + code + allocationField(c, rows, type) +
                             Fields::vazio(307);
        PlanningLine::write(c, line);
        PPA_REGISTRO23(c, statements, element, code);
    }
    PlanningLine::step(c);
}

void PPA_REGISTRO23(RunContext& c, ProgramStatements& statements,
                    const ActionClassification& action, const QString& element) {
    const QString type = QStringLiteral("23");
    QStringList params = actionParameters(action);
    params << element;
    for (const DbRow& rows : statements.sourcesOf(params)) {
        ExpenseRow r(c, rows, type);
        QString line = type;
        line += r.code("CODPROGRAMA", "PROGRAMA", QStringLiteral("    "), 4);
        line += r.code("CODORGAO", "PODER", QStringLiteral("00"), 2);
        line += r.code("CODUNIDADE", "ORGAO", QStringLiteral("00"), 2);
        line += r.code("CODFUNCAO", "FUNCAO", QString(), 2);
        line += r.code("CODSUBFUNCAO", "subfuncao", QString(), 3);
        line += r.code("NATUREZA", "PROJATIV", QString(), 1);
        line += r.code("PROJATIV", "PROJATIV", QString(), 3);
        line += Fields::number(r.code("ELEMENTO", "CATEC", QString(), 6), 6);
        const QString fonte = rows.text(QStringLiteral("FONTE"));
        PlanningLine::checkWidth(c, type, fonte, 2, kTable, QStringLiteral("FONGRUPO"));
        line += Fields::number(fonte, 2);
        line += allocationField(c, rows, type);
        line += Fields::vazio(305);
        PlanningLine::write(c, line);
    }
    PlanningLine::step(c);
}
