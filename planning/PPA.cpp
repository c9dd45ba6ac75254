/*
 * Writes the planning file. It opens the file, emits the record types in layout order from "00" to
 * "39", steps once for the trailer, and finishes the file with planningSizeInKb as its size rule.
 */
#include "planning/PPA.h"

#include <QFileInfo>

#include "planning/PPA_REGISTRO00.h"
#include "planning/PPA_REGISTRO10.h"
#include "planning/PPA_REGISTRO20.h"
#include "planning/PPA_REGISTRO30.h"
#include "planning/PlanningLayout.h"
#include "planning/PlanningLine.h"
#include "run/RunContext.h"

int planningSizeInKb(const QString& path) {
    // A missing file reports 0 Kb instead of calling sizeInKb.
    return QFileInfo::exists(path) ? OutputFile::sizeInKb(path) : 0;
}

void PPA(RunContext& c) {
    c.openFile(planningFile());
    PPA_REGISTRO00(c);
    PPA_REGISTRO01(c);
    PPA_REGISTRO10(c);
    PPA_REGISTRO11(c);
    PPA_REGISTRO20(c);
    PPA_REGISTRO30(c);
    PPA_REGISTRO31(c);
    PPA_REGISTRO39(c);
    // The trailer "99" is a step of its own, as every record type is.
    PlanningLine::step(c);
    c.arquivo().finish(&planningSizeInKb);
}
