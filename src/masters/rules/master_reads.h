#pragma once

// What the reference tables' windows read and write beside their own table,
// without any widget.

#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace masters {

// The look-up lists of the windows: the currencies but HUF by name, the
// counties and the settlement ranks by name, the own warehouses no other
// warehouse is linked to by name.
QStringList devizaListaSql();
QStringList megyeListaSql();
QStringList telepulesJogallasListaSql();
QStringList kapcsolhatoRaktarakSql();

// The storno twins of the movement types made or updated after a write
// (inside the write's transaction).
void sztornoMozgasnemekFrissitese(platform::db::Connection& conn);
// Whether the movement types' warehouse swap may be forbidden
// (_setup_main.kiemelt_mozgasnem_korlatozas).
bool kiemeltMozgasnemKorlatozas(platform::db::Connection& conn);

// Whether a warehouse holds any stock (a non-zero stock row of an item).
bool raktarbanVanKeszlet(platform::db::Connection& conn, const QVariant& raktarKod);
// Whether invoices and delivery notes are numbered apart per site
// (either of the two switches of _setup_main).
bool telephelyenkentiSorszamozas(platform::db::Connection& conn);

// The item's name in Hungarian; empty when none.
QString tetelNev(platform::db::Connection& conn, int kod);

} // namespace masters
