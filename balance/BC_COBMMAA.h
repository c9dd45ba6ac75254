#pragma once

class RunContext;

// COB + month + two-digit year + ".TXT": one record "10" per commitment entry of the period that
// names a public work, with the organ and unit of its card and the work's number, year and
// description; the records "12" of EMP and ANL refer to these works.
void BC_COBMMAA(RunContext& context);
