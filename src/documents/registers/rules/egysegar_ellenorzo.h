#pragma once

// Looking over the selling prices after a goods receipt: the receipt's
// lines with their purchase prices, and for the item of the current line its
// margins, last purchase prices and unit prices of every price kind, which
// may be changed and saved together. Runs without a window
// (Tegysegar_ellenorzo_ablakForm binds to it).

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/z_query.h"

class TDM;

namespace documents::registers {

class EgysegarEllenorzo {
public:
    explicit EgysegarEllenorzo(TDM& dm);

    // The receipt's header key (raktar_mozgas_fej.kod), set by the opener.
    int BizKod = 0;

    TZQuery ZQuery;                // the receipt's lines (read-only)
    TZQuery TetelZQuery;           // the current line's item
    TZQuery Tetel_egysegarZQuery;  // its prices

    // Set when the item row's margin, minimum margin or last purchase price
    // changes; a new edit of the item row clears them.
    bool HaszonkulcsValtozott = false;
    bool MinimumHaszonkulcsValtozott = false;
    bool UtolsoBeszerzesiArValtozott = false;

    // Read at show: gross entry of prices (kiskermod), the last purchase
    // prices may be typed, the titles of the name lines.
    bool bruttoSzerkesztes = false;
    bool beszerzesiArModosithato = false;
    QString nevsor2Cim, nevsor3Cim, nevsor4Cim;
    QString bevetBizonylatSzam;
    QString arCim() const;

    void FormShow();
    void FormClose();
    // The list's current line changed: its item and prices are reloaded.
    void ListaGorgetes();
    // "Frissítés".
    void Frissit();
    // A click on the price grid's heading.
    void ArNezetValtas();
    // Whether something waits for "Rögzítés".
    bool fuggoben() const;
    // "Rögzítés": the pending price row, then the pending item row, in one
    // transaction; then the automatic prices the changes feed.
    void Rogzites();
    // The unit's name of the current list row.
    QString mennyisegiEgyseg();

    // The last purchase price fields (HUF, EUR, USD, CNY) and their dates.
    static const QStringList& beszerzesiArMezok();

private:
    void installItemRules();
    void installPriceRules();
    void requireRight();
    void tetelNyitas();

    TDM& m_dm;
    bool m_jog = false;
    bool m_rogzites = false;
    bool m_arKotes = false;
    QStringList m_naplo;
};

} // namespace documents::registers
