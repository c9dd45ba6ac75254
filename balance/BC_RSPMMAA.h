#pragma once

class RunContext;

// RSP + month + two-digit year + ".TXT": every commitment of the entity on the earlier-year 3211
// appropriations ("10"), with its appropriation of origin in both earlier formats and its
// cancellation.
void BC_RSPMMAA(RunContext& context);
