#pragma once

class RunContext;

// CON + month + two-digit year + ".TXT": the contracts signed in the period, one record "10" per
// contract, commitment that names it and budget classification.
void BC_CONMMAA(RunContext& context);
