#pragma once

class RunContext;

// OPS + month + two-digit year + ".TXT": per share of a payment order of the period, the share
// with its creditor ("10") and the order's cheque with its bank account ("11").
void BC_OPSMMAA(RunContext& context);
