/*
 * Builds the entity table that both `entidades` and an unknown --orgao print. It connects through
 * Conexao, loads the rows with EntityList and formats each as code, number, reporting period and
 * name in fixed columns, followed by a legend.
 */
#include "cli/EntitiesCommand.h"

#include "app/EntityList.h"
#include "cli/CliObserver.h"
#include "output/EnvironmentError.h"
#include "run/RunContext.h"
#include "settings/Conexao.h"

namespace {

QString row(const QString& code, const QString& number, const QString& period,
            const QString& name) {
    // Positive widths right-align the code in 6 and the number in 7 characters, and -13
    // left-aligns the period; the name comes last and unpadded, so a long name never shifts the
    // other columns.
    return QStringLiteral("%1 %2 %3 %4").arg(code, 6).arg(number, 7).arg(period, -13).arg(name);
}

QString period(const DbRow& entity) {
    // A row with no TIPO column, or with an empty TIPO, shows "sem tipo" and is not classed by
    // RunContext::reportsMonthly.
    if (!entity.has(QStringLiteral("TIPO")) || entity.text(QStringLiteral("TIPO")).isEmpty())
        return QStringLiteral("sem tipo");
    return RunContext::reportsMonthly(entity) ? QStringLiteral("mensal")
                                              : QStringLiteral("quadrimestral");
}

}  // namespace

QString EntitiesCommand::table(const std::vector<DbRow>& entities) {
    QString text = row(QStringLiteral("CÓDIGO"), QStringLiteral("EMPRESA"),
                       QStringLiteral("PRESTAÇÃO"), QStringLiteral("NOME")) +
                   u'\n';
    for (const DbRow& e : entities) {
        const QString code = e.text(QStringLiteral("CODAUDESP")).trimmed();
        // An entity with a blank CODAUDESP shows "-", so the code column is never empty.
        text += row(code.isEmpty() ? QStringLiteral("-") : code,
                    e.text(QStringLiteral("EMPRESA")).trimmed(), period(e),
                    e.text(QStringLiteral("NOME")).trimmed()) +
                u'\n';
    }
    text += QStringLiteral(
        "CÓDIGO é o código da entidade no TCM-GO (CODAUDESP), o que --orgao recebe; EMPRESA é o "
        "número da entidade no sistema.\n"
        "PRESTAÇÃO: mensal (tipo 1) ou quadrimestral (outro tipo: cada mês gera o quadrimestre "
        "que o contém).\n");
    return text;
}

int EntitiesCommand::run(const QStringList& arguments, const QString& ini, QTextStream& out,
                         QTextStream& err) {
    if (!arguments.isEmpty()) {
        err << "uso: vold-tcmgo-cli [--ini ARQUIVO] entidades\n";
        err.flush();
        return 2;
    }
    try {
        Conexao conexao(ini);
        conexao.connect();
        out << table(EntityList::load(conexao.database()));
        out.flush();
        return 0;
    } catch (const EnvironmentError& e) {
        return CliObserver::printError(err, e);
    }
}
