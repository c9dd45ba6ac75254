#pragma once

#include <QStringList>
#include <QTextStream>
#include <optional>
#include <vector>

#include "cli/GenerationOptions.h"
#include "db/DbRow.h"

class Conexao;

// Many runs from one command: `--orgao todos` runs every entity of TABEMPRESA and `--mes` takes a
// range or a list ("1-12", "1,3,5", "1-3,7"). Each entity and month goes into its own subfolder
// of --saida, named by the entity's code and the month ("02_03"), with its archive when
// --compactar is given. A failing run does not stop the others; a summary closes the output and
// the exit status is the worst of the runs.
namespace BatchRun {

// True when the values of --orgao and --mes ask for more than one entity or month.
bool isBatch(const QString& orgao, const QString& mes);
// The months of a --mes value, in order and without repeats; nothing for a value that is not a
// month, a range or a list of them.
std::optional<QList<int>> months(const QString& value);

// Runs each entity for each month of the options, in the same connection.
int run(Conexao& conexao, const std::vector<DbRow>& entities, const GenerationOptions& options,
        QTextStream& out, QTextStream& err);

}  // namespace BatchRun
