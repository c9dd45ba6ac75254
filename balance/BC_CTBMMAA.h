#pragma once

class RunContext;

// CTB + month + two-digit year + ".TXT": the entity's bank and cash accounts ("10") with their
// resource and opening and current balances. The content does not depend on the month.
void BC_CTBMMAA(RunContext& context);
