#include "app/Generators.h"

#include "balance/BC_ALQMMAA.h"
#include "balance/BC_ANLMMAA.h"
#include "balance/BC_AOCMMAA.h"
#include "balance/BC_AOPMMAA.h"
#include "balance/BC_ARCMMAA.h"
#include "balance/BC_COBMMAA.h"
#include "balance/BC_CONMMAA.h"
#include "balance/BC_CTBMMAA.h"
#include "balance/BC_DSPMMAA.h"
#include "balance/BC_EMPMMAA.h"
#include "balance/BC_EXTMMAA.h"
#include "balance/BC_Ide.h"
#include "balance/BC_LQDMMAA.h"
#include "balance/BC_NTFMMAA.h"
#include "balance/BC_OPSMMAA.h"
#include "balance/BC_Orgao.h"
#include "balance/BC_RECMMAA.h"
#include "balance/BC_RSPMMAA.h"
#include "planning/PPA.h"

const std::vector<GeneratorEntry>& balanceGenerators() {
    static const std::vector<GeneratorEntry> generators = {
        // clang-format off
        {"BC_Ide", &BC_Ide},
        {"BC_Orgao", &BC_Orgao},
        {"BC_RECMMAA", &BC_RECMMAA},
        {"BC_ARCMMAA", &BC_ARCMMAA},
        {"BC_DSPMMAA", &BC_DSPMMAA},
        {"BC_AOCMMAA", &BC_AOCMMAA},
        {"BC_COBMMAA", &BC_COBMMAA},
        {"BC_EMPMMAA", &BC_EMPMMAA},
        {"BC_ANLMMAA", &BC_ANLMMAA},
        {"BC_CTBMMAA", &BC_CTBMMAA},
        {"BC_NTFMMAA", &BC_NTFMMAA},
        {"BC_CONMMAA", &BC_CONMMAA},
        {"BC_EXTMMAA", &BC_EXTMMAA},
        {"BC_LQDMMAA", &BC_LQDMMAA},
        {"BC_ALQMMAA", &BC_ALQMMAA},
        {"BC_OPSMMAA", &BC_OPSMMAA},
        {"BC_AOPMMAA", &BC_AOPMMAA},
        {"BC_RSPMMAA", &BC_RSPMMAA},
        // clang-format on
    };
    return generators;
}

Generator planningGenerator() {
    return &PPA;
}

RunGenerators runGenerators() {
    return {planningGenerator(), balanceGenerators()};
}
