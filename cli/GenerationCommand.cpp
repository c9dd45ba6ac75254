/*
 * Connects once with the settings file, loads every entity and picks the ones --orgao names. It
 * hands them to BatchRun, or the single entity and first month to RunJob. Environment errors from
 * any step are printed by CliObserver, which also gives the status.
 */
#include "cli/GenerationCommand.h"

#include "app/EntityList.h"
#include "cli/BatchRun.h"
#include "cli/CliObserver.h"
#include "cli/EntitiesCommand.h"
#include "cli/RunJob.h"
#include "output/EnvironmentError.h"
#include "settings/Conexao.h"

int GenerationCommand::run(const GenerationOptions& options, QTextStream& out, QTextStream& err) {
    try {
        Conexao conexao(options.ini);
        conexao.connect();
        const std::vector<DbRow> all = EntityList::load(conexao.database());
        std::vector<DbRow> chosen;
        if (options.orgao == u"todos") {
            QStringList codes;
            for (const DbRow& row : all) {
                const QString code = row.text(QStringLiteral("CODAUDESP")).trimmed();
                if (!code.isEmpty() && !codes.contains(code)) {
                    codes << code;
                    chosen.push_back(row);
                }
            }
            if (chosen.empty()) {
                err << "vold-tcmgo-cli: nenhuma entidade de TABEMPRESA tem CODAUDESP\n";
                err.flush();
                return 1;
            }
        } else if (const std::optional<DbRow> entity = EntityList::find(all, options.orgao)) {
            chosen.push_back(*entity);
        } else {
            err << "vold-tcmgo-cli: nenhuma entidade de TABEMPRESA tem CODAUDESP " << options.orgao
                << "; as entidades são:\n"
                << EntitiesCommand::table(all);
            err.flush();
            return 1;
        }
        if (options.batch)
            return BatchRun::run(conexao, chosen, options, out, err);
        // A non-batch run has one entity and one month, so the first of each is taken; the run's
        // status is the exit status.
        return RunJob::run(conexao, chosen.front(), options.months.front(), options.saida, options,
                           out, err)
            .status;
    } catch (const EnvironmentError& e) {
        return CliObserver::printError(err, e);
    }
}
