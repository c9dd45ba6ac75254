#pragma once

class RunContext;

// ALQ + month + two-digit year + ".TXT": the cancelled liquidations ("10"), each with the
// liquidation entry it refers to; kind 2 cumulative up to the end of the period.
void BC_ALQMMAA(RunContext& context);
