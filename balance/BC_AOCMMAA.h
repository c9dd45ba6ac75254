#pragma once

class RunContext;

// AOC + month + two-digit year + ".TXT": the budget alterations of the period by action ("10"),
// element and alteration entry ("11") and source ("12"), each with its balances before and at
// the end of the period, and the decree or law behind each action's alterations ("90"/"91").
void BC_AOCMMAA(RunContext& context);
