#pragma once

#include "output/FileLayout.h"
#include "run/CourtFile.h"

// The court's layout of the annual planning file "PPALOA" + year + ".txt": a fixed part of 344
// characters, then the line's number without leading zeros.
const FileLayout& planningLayout();

// The planning file's declaration: "PPALOA{AAAA}.txt", its log "PPALOA{AAAA}", the layout above
// and its generator, eleven steps of the run.
const CourtFile& planningFile();
