#pragma once

class RunContext;

// LQD + month + two-digit year + ".TXT": the liquidations of the period ("10"), summed per
// appropriation, commitment, date and kind (1 budgetary, 2 earlier-year commitments on 3211).
void BC_LQDMMAA(RunContext& context);
