/*
 * Looks up how the logged-in user is tied to a warehouse and fills the warehouse choice
 * accordingly, from scratch at each call.
 */
#include "planning/stocktaking/window/leltar_raktar_valasztas.h"

#include <QtWidgets/QComboBox>

#include "data/ini_funct_settings.h"
#include "planning/stocktaking/leltar_beallitasok.h"
#include "planning/stocktaking/leltar_service.h"

namespace planning::stocktaking {

bool leltarRaktarKotott(platform::db::Connection& conn)
{
    return leltarFelhasznalo(conn, IniFunct::MainTable.UserId).raktarKotott;
}

void leltarRaktarValasztas(TDM& dm, platform::db::Connection& conn, QComboBox* box, bool bizomanyos)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const KodNev& r : LeltarService(dm).raktarak(bizomanyos)) box->addItem(r.nev, r.kod);
    // Adding the first item selects it, so the choice is emptied again.
    box->setCurrentIndex(-1);
    const LeltarFelhasznalo f = leltarFelhasznalo(conn, IniFunct::MainTable.UserId);
    // If the own warehouse is not among those offered, findData gives -1: no choice.
    if (f.sajatRaktar != 0) box->setCurrentIndex(box->findData(f.sajatRaktar));
    box->setEnabled(!f.raktarKotott);
}

} // namespace planning::stocktaking
