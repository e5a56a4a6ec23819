#pragma once

// One reference table copied from the information database into the firm's:
// its columns (in the order both databases share), id column and sequence.
// Identifiers come only from the program's own lists of these.

#include "data/dm.h"

struct TDM::ReferenceDownload {
    const char* table;
    const char* heading; // what the splash shows while it copies
    const char* columns;
    const char* idColumn;
    const char* sequence;
    const char* order;   // " ORDER BY ..." of the source, or empty
};

// Copies one reference table while the firm's is empty (one transaction;
// failures are logged, never thrown).
void downloadReferenceTable(TDM& dm, const TDM::ReferenceDownload& rd);
