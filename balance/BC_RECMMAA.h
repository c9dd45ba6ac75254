#pragma once

#include <QString>

class DbValue;
class RunContext;

// REC + month + two-digit year + ".txt": per revenue heading of the entity its forecast for the
// year, what was collected in the reporting period and what was collected before it.
void BC_RECMMAA(RunContext& context);

// An amount of the REC file in a field of the given width: the value's plain text (regional
// separator, no trailing zeros), zero-filled to the width after the sign, every "." then made a
// ","; null gives zeros only. A text of the width or longer is returned whole.
QString recAmount(const DbValue& value, int width);
