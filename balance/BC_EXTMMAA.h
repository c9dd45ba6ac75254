#pragma once

class RunContext;

// EXT + month + two-digit year + ".TXT": the extra-budgetary receipts and commitments of the
// period per account and day ("10"), and a trailer with the previous year's cash, bank and
// linked-account balances and the next month's movement on them.
void BC_EXTMMAA(RunContext& context);
