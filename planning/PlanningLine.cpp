/*
 * Writes the planning file's fields through a Record under shared logging rules. Codes, required
 * texts and cut amounts are each checked and logged before they are written, and a table with no
 * rows is written as one placeholder line.
 */
#include "planning/PlanningLine.h"

#include "output/Record.h"
#include "planning/PlanningFields.h"
#include "run/RunContext.h"

namespace PlanningLine {

// A non-blank value goes through Record::code and is returned as read. A blank one is written as
// `blank` chooses; AsRead writes the blank value unchanged.
QString code(Record& r, const char* field, const QString& value, const QString& table,
             const QString& column, Blank blank) {
    if (!r.empty(value, table, column)) {
        r.code(field, value, table, column);
        return value;
    }
    QString written = value;
    if (blank == Blank::Zeros)
        written = QString(r.width(field), u'0');
    else if (blank == Blank::Blanks)
        written = QString(r.width(field), u' ');
    r.formatted(field, written);
    return written;
}

void requiredText(Record& r, const char* field, const QString& value, const QString& table,
                  const QString& column) {
    r.text(field, value);
    // Only the part that fits the field is tested for blankness, so a value whose first width
    // characters are blanks counts as blank even if text follows.
    r.empty(value.left(r.width(field)), table, column);
}

void cutAmount(Record& r, const char* field, const QString& plain, const QString& table,
               const QString& column) {
    const int width = r.width(field);
    // The check compares the amount as read with the field, before PlanningFields::cutAmount
    // shortens it.
    r.invalid(plain.size() > width, table, column);
    r.formatted(field, PlanningFields::cutAmount(plain, width));
}

void writePlaceholder(RunContext& c, const QString& recordType, const QString& table) {
    Record r(c.arquivo(), recordType);
    for (const FieldLayout& f : c.arquivo().layout()->record(recordType)->fields)
        if (f.kind != FieldKind::Literal && f.kind != FieldKind::Blanks &&
            f.kind != FieldKind::Sequence)
            r.text(f.name, QString());
    // The entry is logged under the placeholder's own sequence number, with "*.*" in place of a
    // column.
    c.arquivo().log_erro(recordType, r.sequence(), table, QStringLiteral("*.*"), 2);
    r.write();
}

void step(RunContext& c) {
    c.p1().step();
    c.p2().step();
}

}  // namespace PlanningLine
