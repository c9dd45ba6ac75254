#pragma once

#include <QList>
#include <QString>

// The choices of a generation command, read once from the arguments.
struct GenerationOptions {
    QString ini;
    QString orgao;  // an entity's CODAUDESP, or "todos"
    QString saida;
    QList<int> months;   // 1..12, in order
    bool batch = false;  // every entity or several months: one subfolder per entity and month
    bool ppa = false;
    bool balancete = false;
    bool compactar = false;
    bool verificar = false;  // report on the whole output folder, not only the run's files
};
