#pragma once

class RunContext;

// NTF + month + two-digit year + ".TXT": the invoices entered in the period against the entity's
// budgetary commitments ("10"), with the commitment's classification and value and the supplier.
void BC_NTFMMAA(RunContext& context);
