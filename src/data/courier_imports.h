#pragma once

// The courier and postal label files of a document, and the postal and
// public-space reference tables copied from the maker's information
// database. Callers reach them through courierImportsOf(TDM&); the label
// clock and the postal label dialog's seam stay on the data module.

#include "data/dm_fwd.h"

class CourierImportService {
public:
    // GLS and Express One: 1 when the document was written or needs no file
    // of that carrier; 0 when the document cannot be read or the file was
    // not written (a missing folder or a failed write is reported and
    // logged). MPL: 0 when its folder is not set or missing, else 1 (also
    // when the dialog is cancelled).
    int GLS_Import_fajl(int kod);
    int Expressone_Import_fajl(int kod);
    int MPL_Import_fajl(int kod);

    // Fill the postal tables (post offices, then pick-up points) and the
    // public-space kinds from the information database, each only while it
    // is empty. One transaction per table: a failing row leaves its table
    // empty, to be tried again at the next start. Failures are logged, never
    // thrown.
    void mpl_tabla_teszt();
    void kozterulet_teszt();

private:
    explicit CourierImportService(TDM& dm) : m_dm(dm) {}
    friend CourierImportService courierImportsOf(TDM& dm);
    TDM& m_dm;
};

CourierImportService courierImportsOf(TDM& dm);
