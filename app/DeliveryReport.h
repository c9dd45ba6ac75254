#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "app/Continuity.h"
#include "app/DatabaseTotal.h"
#include "output/LayoutCheck.h"

// The delivery report "RESUMO" + month + two-digit year + ".html", written beside the files and
// never packed: the entity, the period, the moment the database was read, each file with its
// records and totals (beside the database's where they were computed), every finding grouped by
// rule, the continuity with the previous delivery and a picture of the period's budget execution.
// UTF-8 HTML with its own style, readable in any browser and printable.
class DeliveryReport {
public:
    struct Input {
        QString folder;
        QString entityName;
        QString entityCode;  // the court organ code, CODAUDESP
        Continuity::Period period;
        QDateTime snapshot;  // when the run's snapshot of the database began
        std::vector<Finding> findings;
        std::optional<Continuity::Result> continuity;  // none: not checked
        std::vector<DatabaseTotal> databaseTotals;     // empty: not computed
    };

    // "RESUMO0309.html".
    static QString fileName(int month, int year);
    // The report's text. Throws EnvironmentError when the folder cannot be read.
    static QString html(const Input& input);
    // Writes the report into the folder and returns its path. Throws EnvironmentError when it
    // cannot be written.
    static QString write(const Input& input);
};
