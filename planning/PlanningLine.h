#pragma once

#include <QString>

class RunContext;

// Every line of the planning file: a fixed part of 344 characters, then its own line number in
// decimal without leading zeros, then CR LF.
namespace PlanningLine {

// Writes the fixed part and the current SeqRegistro, then advances SeqRegistro.
void write(RunContext& c, const QString& fixedPart);
// The record type and 342 blanks, numbered as any other line.
void writePlaceholder(RunContext& c, const QString& recordType);
// Logs code 4 under the current line when a value is wider than its field. Such a value is
// written whole where its rule does not cut it and cut where it does; either way the court
// would get another number than the database holds.
void checkWidth(RunContext& c, const QString& recordType, const QString& value, int width,
                const QString& table, const QString& field);
// One step of both progress bars.
void step(RunContext& c);

}  // namespace PlanningLine
