#pragma once

#include "output/FileLayout.h"

// The court's layout of the annual planning file "PPALOA" + year + ".txt": a fixed part of 344
// characters, then the line's number without leading zeros.
const FileLayout& planningLayout();
