#pragma once

// The preparation-list picker ("Összekészítés listák keresése") without its
// widgets: the current user's lists of one document kind in a date range,
// the lines of the current list, the choice (which counts the list as
// loaded once more) and the final delete.

#include <QtCore/QDate>
#include <QtCore/QString>

#include "data/z_query.h"

class TDM;

namespace documents::entry {

class KesziteslistakGyujtese {
public:
    explicit KesziteslistakGyujtese(TDM& dm);

    // Input: the document kind listed.
    int bizonylatFajta = 0;
    QDate datum1, datum2;          // the save dates listed, both today at first
    bool csakMegBeNemToltott = true; // "Csak még be nem töltött összekészítés lista megjelenítése"

    TZQuery kesziteslista_fej_ZReadOnlyQuery;
    TZQuery kesziteslista_ZReadOnlyQuery;

    // Reads the lists again, staying on the current one when still listed,
    // and the lines of the current list.
    void Frissit();
    // The lines of the current list.
    void tetelekFrissitese();
    // Chooses the current list: its load count goes up by one; false when
    // nothing is listed.
    bool Kivalaszt();
    // The chosen list's key (0: none).
    int valasztottKod = 0;
    // Deletes the current list with its lines and units after the
    // question; false when not deleted.
    bool Torles();

private:
    TDM& m_dm;
};

} // namespace documents::entry
