#pragma once

// Renewal of old uninvoiced delivery notes: the listed notes are taken in
// groups of one partner, warehouse and movement type; each group's notes are
// cancelled and one new note dated today takes their open quantities (units
// included, at the old unit prices). A group is one transaction: it is
// renewed whole or not at all, and a failure stops the run there.

#include <functional>

#include <QtCore/QList>
#include <QtCore/QString>

#include "analyses/uninvoiced/nem_szamlazott.h"

class TDM;

namespace analyses {

struct MegujitasEredmeny {
    QList<int> ujKodok;   // the new notes, in order
    int csoportok = 0;    // groups renewed
    QString hiba;         // why the run stopped (empty: it did not)
};

class SzallitoMegujito {
public:
    explicit SzallitoMegujito(TDM& dm);

    // The two questions the window asks first, in order.
    static QString elsoKerdes();   // "Valóban a szállító visszavonást ..."
    static QString masodikKerdes(); // "Ez egy visszafordíthatatlan folyamat, ..."

    // Renews the delivery notes the document list shows under `sz`; nothing
    // without a ticked warehouse or for a user who is not a superuser.
    MegujitasEredmeny run(const NemSzamlazottSzuro& sz);

    // Progress text per step (the window's progress window).
    std::function<void(const QString&)> halad;
    // Runs before the boxes a rolled-back group leaves (the window hides its
    // progress window, which would stand over them).
    std::function<void()> dobozokElott;
    // Prints a saved new note (after its group committed); default: the
    // program's document print.
    std::function<void(int kod)> nyomtat;

private:
    struct Csoport;
    int csoport(const Csoport& cs, bool kiskermod);

    TDM& m_dm;
};

} // namespace analyses
