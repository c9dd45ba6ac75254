#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "output/FileLayout.h"
#include "run/Generator.h"

// One court file, declared once: the rule of its name, its error log's name, its layout (which
// carries its code) and its generator. The run's order, the window's log lookup, the delivery
// check, the manifest and the archive all go by these declarations.
//
// A name rule is the file name with {MM} for the month, {AA} for the year's last two digits and
// {AAAA} for the whole year: "REC{MM}{AA}.txt", "IDE.TXT", "PPALOA{AAAA}.txt".
struct CourtFile {
    QString namePattern;  // the name rule of the file
    QString logPattern;   // the name rule of its error log: "BC_RECMMAA", "PPALOA{AAAA}"
    FileLayout layout;
    Generator generate = nullptr;
    // The steps it takes on the run's progress bar.
    int runSteps = 1;

    // "IDE", "ORGAO", "REC" … "RSP", "PPALOA": the code its layout is known by.
    const QString& code() const { return layout.code; }

    QString fileName(const QString& mes, const QString& exercicio) const;
    QString logName(const QString& mes, const QString& exercicio) const;
    // The court writes some names in lower case: a delivered name is recognised in any case.
    struct NameMatch {
        int month = 0;  // 0 when the rule names no month
        int year = 0;   // the whole year, the two-digit one as read, or 0 when the rule has none
    };
    std::optional<NameMatch> match(const QString& fileName) const;
    // Whether the name rule carries the period: the monthly files; not IDE, ORGAO, the planning.
    bool namedByMonth() const;
};

// What a run is handed: the planning file (null while there is none) and the monthly balance
// files in the order of a run.
struct RunGenerators {
    const CourtFile* planning = nullptr;
    std::vector<const CourtFile*> balance;
};
