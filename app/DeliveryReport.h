#pragma once

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "app/Continuity.h"
#include "app/DatabaseTotal.h"
#include "output/Decimal.h"
#include "output/LayoutCheck.h"

// The delivery report "RESUMO" + month + two-digit year + ".html", written beside the files and
// never packed: the entity, the period, the moment the database was read, each file with its
// records and totals (beside the database's where they were computed), every finding grouped by
// rule, the continuity with the previous delivery and a picture of the period's budget execution.
// UTF-8 HTML with its own style, readable in any browser and printable.
class DeliveryReport {
public:
    // A file of the delivery: its records of each type and the sum of each amount field of each
    // type.
    struct FileSums {
        QString name;
        std::map<QString, int> records;                   // by record type
        std::vector<std::pair<QString, Decimal>> totals;  // "10 VLRBRUTO" → sum, in layout order
        // By record type, the records whose fields are not where their layout puts them (the
        // layout check blocks them): no amount of that type is summed, as none can be read.
        std::map<QString, int> outOfLayout;
        // The sum of a field over the records of a type; none when they are not all in layout.
        std::optional<Decimal> total(const QString& type, const char* field) const;
    };

    struct Input {
        QString folder;
        QString entityName;
        QString entityCode;  // the court organ code, CODAUDESP
        Continuity::Period period;
        QDateTime snapshot;  // when the run's snapshot of the database began
        std::vector<Finding> findings;
        std::optional<Continuity::Result> continuity;  // none: not checked
        std::vector<DatabaseTotal> databaseTotals;     // empty: not computed
        // The files as filesOf gives them; none: read from the folder.
        std::optional<std::vector<FileSums>> files;
    };

    // "RESUMO0309.html".
    static QString fileName(int month, int year);
    // The folder's court files, in the delivery's order. Throws EnvironmentError when the folder
    // cannot be read.
    static std::vector<FileSums> filesOf(const QString& folder);
    // The report's text. Throws EnvironmentError when the folder cannot be read.
    static QString html(const Input& input);
    // Writes the report into the folder and returns its path. Throws EnvironmentError when it
    // cannot be written.
    static QString write(const Input& input);
};
