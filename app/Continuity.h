#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/DeliveryFiles.h"
#include "output/Decimal.h"
#include "output/LayoutCheck.h"

class RunContext;

// Checks that a delivery carries on from the one of the period before it: every amount the files
// state as accumulated before the period or as a previous balance must be what the previous
// delivery gives for the same key. REC's accumulated collection is the previous accumulated plus
// the previous period's collection; DSP's accumulated total (records "11" and "12") is the
// previous one plus the previous period's supplements, reductions, commitments and cancellations;
// AOC's previous balance (records "10", "11" and "12") is the previous delivery's current balance.
// Keys present in one delivery only are not compared. A break is a warning: the files are well
// formed, but the court holds a previous period that the database no longer gives.
class Continuity {
public:
    static constexpr const char* kRule = "continuidade";

    struct Period {
        int month = 0;  // 1..12, the run's reference month
        int year = 0;   // the fiscal year
        bool fourMonthly = false;
    };

    struct Break {
        QString file;
        int line = 0;
        QString recordType;
        QString key;  // the key's values, as the file writes them
        QString field;
        Decimal expected;  // from the previous delivery
        Decimal found;
        Decimal difference() const { return found + -expected; }
    };

    struct FileSummary {
        QString file;
        QString previousFile;
        int compared = 0;  // keys found in both deliveries
        int breaks = 0;
    };

    struct Result {
        bool checked = false;
        QString previousSource;  // the folder or archive compared with
        QString reason;          // why nothing was compared
        std::vector<FileSummary> files;
        std::vector<Break> breaks;
        std::vector<Finding> findings;  // one per break, or one saying nothing was checked
    };

    // The period of a run: its month, its year and its entity's periodicity.
    static Period periodOf(const RunContext& c);
    // The period of a delivery read from its files' names (REC, DSP or AOC + MM + YY); a
    // four-month entity cannot be told from them, so fourMonthly is false. None when no such
    // file is there.
    static std::optional<Period> periodOf(const DeliveryFiles& delivery);
    // The continuity of a delivery folder read from its files alone: the entity's type in
    // ORGAO.TXT tells a monthly entity from a four-month one; without ORGAO.TXT, as a monthly
    // entity's, or as a four-month entity's when the previous delivery found or given holds the
    // previous four-month period instead of the previous month.
    static Result checkFolder(const QString& currentFolder, const QString& previousPath);

    // The months whose deliveries stand for the period before, latest first: the month before
    // for a monthly entity, the months of the four-month period before for the others; none for
    // the first period of the year.
    static std::vector<int> previousMonths(const Period& period);

    // Where the previous period's delivery is expected beside the current one: the subfolder of the
    // previous month beside a batch run's "<code>_<MM>" subfolder, the archive
    // "PREST<MM><AA>.ZIP" of a previous month in the folder, or the folder itself when it also
    // holds a previous month's files. Empty when there is none.
    static QString findPrevious(const QString& currentFolder, const Period& period);

    // Compares the current delivery with the previous one (a folder or an archive); with no
    // previous path, looks for it with findPrevious. Throws EnvironmentError when the current
    // folder cannot be read; a previous delivery that cannot be read is a finding.
    static Result check(const QString& currentFolder, const QString& previousPath,
                        const Period& period);
    static Result check(const DeliveryFiles& current, const DeliveryFiles& previous,
                        const Period& period);

    // The finding of a break, as the reports print it.
    static Finding finding(const Break& b, const QString& previousSource);
};
