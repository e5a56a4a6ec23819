#pragma once

// What one run of the document writer carries from step to step: the
// arguments, what was decided before the transaction, the numbers and key
// written, what the lines found and what waits for the commit. The checks,
// the header and line writer and the payment steps share it; nothing of it
// outlives the save.

#include <functional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/bizonylat.h"
#include "data/dm_info_records.h"
#include "data/raktar_mozgas_fej_info.h"
#include "data/dm_storno_tx.h"

namespace platform::db {
class Connection;
}

namespace documents::entry {

struct SaveRun {
    int prev = 0;            // 1: the preview copy under "_prev_"
    bool tranz = true;       // the writer owns the transaction
    QString prefix;          // "_prev_" or empty
    platform::db::Connection* conn = nullptr; // the connection the document is written on
    bool visszadatumozott = false; // the server's date differs from the header's Datum
    TPenzeszkozInfo penzeszkoz;    // the header's cash means
    TFizmodInfo fizmod;            // the header's payment method
    bool azonnalFizetve = false;   // paid on the spot (decided before the transaction)
    // The supplier invoice of a goods receipt: whether the receipt stands
    // for one, and whether the user recorded it with which values (asked
    // before the transaction, written inside it).
    bool szallitoiSzamla = false;
    bool szallitoiSzamlaRogzit = false;
    TAddNew_szallitoi_szamla_dlgValues szallitoiSzamlaErtekek;
    bool vanRaktarmozgatoTetel = false; // a line moves stock
    int fobizonylatonMegjeleno = 0;     // lines shown on the main document
    bool forrasTullepes = false;        // a source line was overrun
    QString forrasTullepesSzoveg;       // its diagnostic text
    int fejKod = 0;                     // the header row written
    QString raktarMozgasBizonylat;      // numbers as written on the header
    QString bizonylatszam;
    // What the numbers are claimed by at the end: the header's issue date,
    // its source warehouse, whether its call number is still to be given.
    QDate kelte;
    int forrasRaktar = 0;
    bool hivszamUres = false;
    int kind = 0;                       // the header's bizonylat_fajta
    // The predecessor this document replaces: asked about before the
    // transaction, cancelled inside it, its storno printed after the commit.
    bool elozmenySztorno = false;
    dmop::SztornoKeres sztornoKeres;
    bool sztornoNyomtatas = false;
    int sztornoKod = 0;
    // Steps of the storno that may run only once the document is committed
    // (its voucher prints, its notices).
    std::vector<std::function<void()>> utana;
};

} // namespace documents::entry
