#include "planning/PlanningLine.h"

#include "output/Fields.h"
#include "run/RunContext.h"

namespace PlanningLine {

void write(RunContext& c, const QString& fixedPart) {
    c.arquivo().writeRecord(fixedPart + QString::number(c.SeqRegistro));
    ++c.SeqRegistro;
}

void writePlaceholder(RunContext& c, const QString& recordType) {
    write(c, recordType + Fields::vazio(342));
}

void checkWidth(RunContext& c, const QString& recordType, const QString& value, int width,
                const QString& table, const QString& field) {
    if (value.size() > width)
        c.log_erro(recordType, c.SeqRegistro, table, field, 4);
}

void step(RunContext& c) {
    c.p1().step();
    c.p2().step();
}

}  // namespace PlanningLine
