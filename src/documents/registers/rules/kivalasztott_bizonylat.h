#pragma once

// What the storno, fix, copy and invoice-correction rules read of the
// document selected in the main documents window.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "documents/registers/rules/fo_bizonylatok_muveletek.h"

class TDM;

namespace documents::registers {

struct KivalasztottBizonylat {
    int kod = 0;
    int bizonylat_fajta = 0;
    int forras_bizonylat_fajta = 0;
    int forras_bizonylat_kod = 0;
    // Not 0: cancelled by that storno document.
    int sztornozo_bizonylat_kod = 0;
    // Not 0: this is the storno document of that one.
    int sztornozott_bizonylat_kod = 0;
    int fizetesmod_kod = 0;
    QDate datum;
    QString bizonylatszam;
    QString raktar_mozgas_bizonylat;
    QString c_userid;

    // The number messages name: the main number, else (none yet, or "-")
    // the stock-movement number.
    QString mutatottSzam() const;
    // A main number was given ("-" or empty while there is none).
    bool vanSzama() const;
};

// The selected header row as the window's field reader gives it.
KivalasztottBizonylat kivalasztottBizonylat(const FoBizonylatKornyezet& env);

// A cash invoice recorded before today, today being the server's date (a
// workstation with a wrong clock must not decide it).
bool korabbiKeszpenzes(TDM& dm, const KivalasztottBizonylat& b);

} // namespace documents::registers
