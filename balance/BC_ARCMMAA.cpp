#include "balance/BC_ARCMMAA.h"

#include "balance/BalanceFiles.h"
#include "output/Fields.h"
#include "run/RunContext.h"

void BC_ARCMMAA(RunContext& c) {
    c.p1().reset(1);
    c.openFile(BalanceFiles::file("ARC"));
    c.arquivo().writeRecord(QStringLiteral("99") + Fields::vazio(244) + QStringLiteral("000001"));
    c.p1().step();
    c.arquivo().close();
}
