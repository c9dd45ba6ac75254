#pragma once

#include <QTextStream>

#include "cli/GenerationOptions.h"

// vold-tcmgo-cli --orgao CODIGO --mes MM --saida PASTA ...: connects once, finds the entities and
// runs one entity and month into --saida, or a batch (BatchRun) into its subfolders.
namespace GenerationCommand {

int run(const GenerationOptions& options, QTextStream& out, QTextStream& err);

}  // namespace GenerationCommand
