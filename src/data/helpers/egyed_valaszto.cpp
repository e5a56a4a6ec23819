/*
 * Lists the individually identified units of an item with their free quantities and lets one be
 * picked. Valaszt takes the list from Egyedek, passes it to the unitPicker service or, without
 * one, to the window's plain list, and loads the chosen unit from the database. The answer is an
 * index into that same list, so its order must not change in between.
 */
#include "data/egyed_valaszto.h"

#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "data/stock_lookups.h"
#include "data/dm_windows.h"
#include "data/services.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

namespace egyedvalaszto {

namespace {

// %1 takes the free-quantity expression, which differs by source. The column names and aliases
// must match those that readRows is given in Egyedek; COALESCE turns missing texts into empty
// ones.
const QString kColumns = QStringLiteral(
    "tetel_egyedi.kod, tetel_egyedi.egyedi_azonosito, %1 AS szabad, tetel_egyedi.gyartas_datum, "
    "COALESCE(tetel_egyedi.muszak, '') AS muszak, COALESCE(tetel_egyedi.minosites, '') AS minosites, "
    "COALESCE(tetel_egyedi.megjegyzes, '') AS megjegyzes ");

// The stand-in of the register window (the window library's list): the
// identifiers with their free quantity; none without windows.
int listaAblak(const QList<EgyedSor>& egyedek)
{
    const auto& lista = dmwindows::windows().egyedLista;
    if (!lista) return -1;
    QStringList sorok;
    for (const EgyedSor& e : egyedek)
        sorok << e.egyedi_azonosito + QStringLiteral("  (") + e.szabad.toHungarian(4, false) + u')';
    return lista(sorok);
}

} // namespace

QList<EgyedSor> Egyedek(TDM& dm, int tetelKod, int raktarKod, int rmKod)
{
    // With a movement line given, the free quantity is the line's quantity less what was invoiced:
    // 5 less 2 leaves 3, and a NULL invoiced amount counts as 0. raktarKod is then ignored; it
    // filters only the stock query used when rmKod is 0.
    const platform::db::Result r =
        rmKod != 0
            ? mainConnectionOf(dm).exec(
                  QStringLiteral("SELECT ") +
                      kColumns.arg(QStringLiteral("raktar_mozgas_egyedi.mennyiseg - "
                                                  "COALESCE(raktar_mozgas_egyedi.mennyiseg_szamlazva, 0)")) +
                      QStringLiteral("FROM raktar_mozgas_egyedi "
                                     "JOIN tetel_egyedi ON tetel_egyedi.kod = raktar_mozgas_egyedi.egyedi_azonosito_kod "
                                     "JOIN raktar_mozgas ON raktar_mozgas.kod = raktar_mozgas_egyedi.rm_kod "
                                     "WHERE raktar_mozgas.tetel_kod = $1::integer AND raktar_mozgas_egyedi.rm_kod = "
                                     "$2::integer ORDER BY tetel_egyedi.egyedi_azonosito"),
                  {qlonglong(tetelKod), qlonglong(rmKod)})
            : mainConnectionOf(dm).exec(
                  QStringLiteral("SELECT ") + kColumns.arg(QStringLiteral("tetel_raktar_egyedi.szabad")) +
                      QStringLiteral("FROM tetel_raktar_egyedi "
                                     "JOIN tetel_egyedi ON tetel_egyedi.kod = tetel_raktar_egyedi.egyedi_azonosito_kod "
                                     "WHERE tetel_raktar_egyedi.tetel_kod = $1::integer "
                                     "AND tetel_raktar_egyedi.raktar_kod = $2::integer "
                                     "ORDER BY tetel_egyedi.egyedi_azonosito"),
                  {qlonglong(tetelKod), qlonglong(raktarKod)});
    using E = EgyedSor;
    return platform::db::readRows<E>(
        r, {{"kod", &E::egyedi_azonosito_kod}, {"egyedi_azonosito", &E::egyedi_azonosito}, {"szabad", &E::szabad},
            {"gyartas_datum", &E::gyartas_datum}, {"muszak", &E::muszak}, {"minosites", &E::minosites},
            {"megjegyzes", &E::megjegyzes}});
}

bool Valaszt(TDM& dm, int tetelKod, int raktarKod, int rmKod, TTetelEgyediInfo& valasztott)
{
    const QList<EgyedSor> egyedek = Egyedek(dm, tetelKod, raktarKod, rmKod);
    const auto& picker = app::services().unitPicker;
    const int i = picker ? picker(egyedek, tetelKod, raktarKod, rmKod) : listaAblak(egyedek);
    // A negative or too large index counts as no choice and leaves valasztott untouched;
    // listaAblak gives -1 when there is no window.
    if (i < 0 || i >= egyedek.size()) return false;
    dmstock::GetTetelEgyediInfo_via_kod(mainConnectionOf(dm), egyedek[i].egyedi_azonosito_kod, valasztott);
    return valasztott.kod > 0;
}

} // namespace egyedvalaszto
