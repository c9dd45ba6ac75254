#include "balance/BC_ARCMMAA.h"

#include "balance/BalanceFiles.h"
#include "run/RunContext.h"

// The file holds its trailer only.
void BC_ARCMMAA(RunContext& c) {
    c.p1().reset(1);
    c.openFile(BalanceFiles::file("ARC"));
    c.p1().step();
    c.arquivo().finish();
}
