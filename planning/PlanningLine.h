#pragma once

#include <QString>

class Record;
class RunContext;

// The rules the record types of the planning file share beyond their layout. Every line is a
// Record of the planning layout: its fixed part, then its own number without leading zeros.
namespace PlanningLine {

// What a blank code is written as: zeros or blanks of the field's width, or the blank value as
// it was read.
enum class Blank { Zeros, Blanks, AsRead };

// A code written as read, logged with code 4 when it is wider than its field. A blank one is
// logged with code 1 and written as `blank` says. Returns what was written.
QString code(Record& r, const char* field, const QString& value, const QString& table,
             const QString& column, Blank blank);
// A text cut or padded to its field, logged with code 1 when nothing but blanks is left of it.
void requiredText(Record& r, const char* field, const QString& value, const QString& table,
                  const QString& column);
// An amount of the plan or the budget, cut to its field (see PlanningFields::cutAmount): logged
// with code 4 when the amount as read is wider than the field, since the court would get another
// number.
void cutAmount(Record& r, const char* field, const QString& plain, const QString& table,
               const QString& column);
// The line that stands for a table without rows: the record type with every field blank,
// logged with code 2 ("Tabela Vazia") under its own number.
void writePlaceholder(RunContext& c, const QString& recordType, const QString& table);
// One step of both progress bars.
void step(RunContext& c);

}  // namespace PlanningLine
