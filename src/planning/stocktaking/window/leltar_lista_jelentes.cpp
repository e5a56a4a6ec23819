/*
 * Translates a count window's list description into the settings of the general list print and
 * starts it; texts, columns, totals and extra bands are carried over, while the title and the
 * report number are fixed here.
 */
#include "planning/stocktaking/window/leltar_lista_jelentes.h"

#include "planning/orders/window/rendeles_racs.h"
#include "platform/report/data_source.h"

namespace planning::stocktaking {

void leltarListaJelentes(platform::db::Connection& conn, const LeltarJelentes& j)
{
    // Without a data source nothing is printed; the pointer is dereferenced in the last step.
    if (!j.forras) return;
    orders::ListaNyomtatas l;
    l.reportNev = j.nev;
    l.cim = QStringLiteral("Leltár lista");
    l.alcim = QStringLiteral("/ A lista ") + j.sorrend + QStringLiteral(" sorrendben készült /");
    l.szuroSor = j.szuro;
    l.fekvo = true;
    l.reportSzam = 36;
    for (const LeltarJelentesOszlop& c : j.oszlopok) l.oszlopok.push_back({c.cim, c.mezo, c.szelesseg, c.maszk});
    l.osszegek = j.osszegek;
    l.osszegFelkover = false;
    l.savok = j.savok;
    orders::listaNyomtatas(conn, l, *j.forras);
}

} // namespace planning::stocktaking
