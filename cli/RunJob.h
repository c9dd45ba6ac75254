#pragma once

#include <QStringList>
#include <QTextStream>

#include "cli/GenerationOptions.h"
#include "db/DbRow.h"
#include "run/GenerationRun.h"

class Conexao;

// One generation run of the command line: one entity, one month, one folder. It prints the files
// as they are written, checks them at the end and prints what the check found.
class RunJob {
public:
    struct Outcome {
        // 0 completed; 1 a check before the run failed, or the run's files have a blocking
        // problem; 3 the environment ended the run or the archive could not be written.
        int status = 0;
        QString reason;  // why a run that did not complete stopped
        int files = 0;   // files written whole
        EndCheck check;  // what the check of the run's files found
    };

    static Outcome run(Conexao& conexao, const DbRow& entity, int month, const QString& folder,
                       const GenerationOptions& options, QTextStream& out, QTextStream& err);

    // The months an entity's files of `month` cover: the month itself, or its four-month period.
    static QList<int> coveredMonths(const DbRow& entity, int month);
};
