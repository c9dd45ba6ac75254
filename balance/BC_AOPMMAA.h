#pragma once

class RunContext;

// AOP + month + two-digit year + ".TXT": the cancelled payment shares of the period ("10"), each
// with its creditor and the payment it cancels.
void BC_AOPMMAA(RunContext& context);
