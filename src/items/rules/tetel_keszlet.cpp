// The item's stock per warehouse: the tab's editable grid, the side grid,
// the totals, the minimum and maximum levels and the shortage mark.
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/query.h"
#include "platform/ui/dialog_service.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::Field;
using platform::db::SilentAbort;

namespace items {

namespace {

// Default orders of the two grids. They are not interchangeable: the side order names raktar_nevek
// columns, and only the side query has that table in its FROM.
const QString kRaktarRend = QStringLiteral("Raktar_kod Asc");
const QString kOldalRend = QStringLiteral("raktar_nevek.raktar_tipus, raktar_nevek.lang_0000040e Asc");

} // namespace

// Decided from the current item row, so the answer changes as the item changes; openKeszlet asks
// again on each call.
bool TetelTorzs::stockRowsHidden() const
{
    return keszletNelkuliTetel(TetelZQuery());
}

// Sets up the three stock queries once. The empty strings in the statements are reserved lines
// that openKeszlet overwrites by index, so adding or removing a line here means changing the
// setLine numbers there.
void TetelTorzs::wireStock()
{
    m_raktarRend = kRaktarRend;
    m_oldalRend = kOldalRend;

    TZQuery& r = *m_raktar;
    r.setName(QStringLiteral("Tetel_raktarZQuery"));
    r.sql().setLines({QStringLiteral("select tetel_raktar.*, (SELECT lang_0000040e||'' FROM raktar_nevek WHERE "
                                     "tetel_raktar.raktar_kod = raktar_nevek.kod) as raktar_memo"),
                      QStringLiteral("  from tetel_raktar"), QStringLiteral("  where Tetel_kod = :Tetel_kod"),
                      QStringLiteral("   and raktar_kod <> 0"), QString(), QString(), QString()});
    // The SELECT also carries a subselect for the warehouse name, so the table to write and its
    // key are named explicitly.
    r.setUpdateTable(QStringLiteral("tetel_raktar"));
    r.setKeyFields({QStringLiteral("kod")});
    r.setPingServerBeforeOpen(false);
    r.addCalculatedField(QStringLiteral("raktar"), platform::db::FieldType::String);
    auto& ev = r.events();
    ev.onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("raktar")).setValue(ds.fieldByName(QStringLiteral("raktar_memo")).asString());
    };
    // Stock rows can only be edited here: starting an insert or a delete in the grid is aborted
    // before anything happens to the data.
    ev.beforeInsert = [](Dataset&) { throw SilentAbort(); };
    ev.beforeDelete = [](Dataset&) { throw SilentAbort(); };
    auto noRight = [this] {
        master::refuse(lang(QStringLiteral("Nincsjog!"), QStringLiteral("Nincs jogosultsága ehhez a művelethez!")));
    };
    ev.beforeEdit = [this, noRight](Dataset&) {
        if (!m_editor->hasRight(master::Right::Edit)) noRight();
    };
    // The edit right is asked for again at the moment of writing, then the row gets its user data
    // before it is sent.
    ev.beforePost = [this, noRight](Dataset& ds) {
        if (!m_editor->hasRight(master::Right::Edit)) noRight();
        auditOf(m_dm).StoreUserData(ds);
    };
    // Logged after the post, so a write that failed leaves no audit entry. The entry holds both
    // levels as saved, whichever of them was changed.
    ev.afterPost = [this](Dataset& ds) {
        auto s = [&](const char* n) { return ds.fieldByName(QString::fromLatin1(n)).asString(); };
        auto d = [&](const char* n) { return ds.fieldByName(QString::fromLatin1(n)).asDecimal().toString(); };
        auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL-RAKTÁR"), QStringLiteral("Módosítás rögzítve: tetel_kod:") + s("tetel_kod")
                                                                     + QStringLiteral("; raktar_kod: ") + s("raktar_kod")
                                                                     + QStringLiteral("; Minimum készlet:") + d("minimum_keszlet")
                                                                     + QStringLiteral("; Maximum készlet:") + d("maximum_keszlet"));
    };
    auto afterOpen = [](Dataset& ds) {
        // Only the two levels are the window's to change.
        for (int i = 0; i < ds.fieldCount(); ++i) {
            Field& f = ds.field(i);
            // Lower case makes the comparisons independent of the field name's spelling. The "m_"
            // prefix test does not catch minimum_keszlet or maximum_keszlet, so both reach the
            // line that leaves them writable, while keszlet, for example, becomes read-only.
            const QString n = f.name().toLower();
            // (the stamps are the data module's to set)
            if (!f.isCalculated() && !n.startsWith(QLatin1String("c_")) && !n.startsWith(QLatin1String("m_")))
                f.setReadOnly(n != QLatin1String("minimum_keszlet") && n != QLatin1String("maximum_keszlet"));
        }
    };
    ev.afterOpen = afterOpen;

    TZQuery& o = *m_raktarOldal;
    o.setName(QStringLiteral("Tetel_raktarOldalZQuery"));
    o.setReadOnly(true);
    o.sql().setLines({QStringLiteral("select tetel_raktar.*, raktar_nevek.lang_0000040e as raktar"),
                      QStringLiteral("  from tetel_raktar, raktar_nevek"),
                      QStringLiteral("  where tetel_raktar.raktar_kod = raktar_nevek.kod"),
                      QStringLiteral("   and tetel_raktar.Tetel_kod = :Tetel_kod"),
                      QStringLiteral("   and ( (tetel_raktar.szabad <> 0) or (tetel_raktar.keszlet <> 0) or "
                                     "(tetel_raktar.foglalt <> 0) )"),
                      QString(), QString(), QString(), QString()});

    TZQuery& s = *m_raktarOsszeg;
    s.setName(QStringLiteral("Tetel_raktar_osszegZQuery"));
    s.setReadOnly(true);
    // Because of the GROUP BY, an item without stock rows gives an empty result here, not a row of
    // nulls.
    s.sql().setLines({QStringLiteral("select SUM(szabad) as szabad, SUM(foglalt) as foglalt, SUM(keszlet) as keszlet"),
                      QStringLiteral("  from tetel_raktar"), QStringLiteral("  where Tetel_kod = :Tetel_kod"),
                      QStringLiteral("  group by Tetel_kod")});
}

// Rebuilds and reopens the stock queries for the current item. All three are closed first, but a
// grid is opened again only if its tab or panel is showing; a hidden one stays closed until this
// runs again after it is shown.
void TetelTorzs::openKeszlet()
{
    const TZQuery& t = TetelZQuery();
    // Without an open item row the key is 0, so nothing is read from an empty dataset.
    const qlonglong kod = t.isActive() && !t.isEmpty() ? t.fieldByName(QStringLiteral("kod")).asInteger() : 0;
    // Items that hold no stock show no rows.
    const QString tipusSor = stockRowsHidden() ? QStringLiteral("  and tetel_raktar.raktar_kod = -1") : QString();
    TZQuery& r = *m_raktar;
    r.close();
    r.setParam(QStringLiteral("Tetel_kod"), kod);
    // The same condition serves both grids, as it qualifies its column with tetel_raktar, which
    // both statements have in their FROM.
    r.sql().setLine(4, tipusSor);
    r.sql().setLine(6, QStringLiteral("  order by ") + m_raktarRend);
    TZQuery& o = *m_raktarOldal;
    o.close();
    o.setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
    o.setParam(QStringLiteral("Tetel_kod"), kod);
    // 1 leaves out warehouses of type 3, 2 keeps only those, and any other value lists all types.
    o.sql().setLine(5, oldalRaktarTipus == 1   ? QStringLiteral("and (raktar_nevek.raktar_tipus <> 3)")
                       : oldalRaktarTipus == 2 ? QStringLiteral("and (raktar_nevek.raktar_tipus = 3)")
                                               : QString());
    // A row with szabad 0, keszlet 5 and foglalt 5 passes the wide filter but not the narrow one,
    // which looks at szabad alone. The line is written in both cases, so switching the option off
    // restores the wide filter.
    o.sql().setLine(4, csakSzabadKeszletOldalt
                           ? QStringLiteral("   and tetel_raktar.szabad <> 0")
                           : QStringLiteral("   and ( (tetel_raktar.szabad <> 0) or (tetel_raktar.keszlet <> 0) or "
                                            "(tetel_raktar.foglalt <> 0) )"));
    o.sql().setLine(6, tipusSor);
    o.sql().setLine(8, QStringLiteral("  order by ") + m_oldalRend);
    TZQuery& s = *m_raktarOsszeg;
    s.close();
    s.setPingServerBeforeOpen(IniFunct::MainTable.PingBeforeOpen);
    // The totals have no warehouse condition to switch, so for an item holding no stock the key
    // itself is replaced with -1.
    s.setParam(QStringLiteral("Tetel_kod"), stockRowsHidden() ? qlonglong(-1) : kod);
    if (keszletFulAktiv) r.open();
    if (jobbPanelNyitva) o.open();
    s.open();
}

// Changes the order of one grid and remembers it for later openings. Listed fields sort
// descending; there is no toggling, so choosing the same field twice gives the same order.
void TetelTorzs::rendezKeszlet(bool oldal, const QString& field)
{
    // The order comes from the grid's own columns; "raktar" is the default.
    static const QStringList mezok = {QStringLiteral("keszlet"), QStringLiteral("szabad"), QStringLiteral("foglalt"),
                                      QStringLiteral("rendelt"), QStringLiteral("atl_atlagar"),
                                      QStringLiteral("minimum_keszlet"), QStringLiteral("maximum_keszlet"),
                                      QStringLiteral("hiany"), QStringLiteral("hiany_megjegyzes"),
                                      QStringLiteral("raktar_kod")};
    // The name ends up in the SQL text, where it cannot be a bound parameter, so only names from
    // the fixed list are used and anything else falls back to the default. "Szabad" becomes
    // "tetel_raktar.szabad Desc".
    const QString f = field.toLower();
    QString order;
    if (f == QLatin1String("raktar") || f == QLatin1String("raktar_memo") || !mezok.contains(f))
        order = oldal ? kOldalRend : kRaktarRend;
    else
        order = QStringLiteral("tetel_raktar.") + f + QStringLiteral(" Desc");
    (oldal ? m_oldalRend : m_raktarRend) = order;
    // The order is part of the statement, so the rows have to be read again for it to show.
    openKeszlet();
}

// Stamps a shortage time and remark on one stock row with a direct UPDATE, outside the grid's
// dataset. The grid's afterPost therefore does not run, and the audit entry is written here
// instead.
void TetelTorzs::Hiany_jelzes(int raktarKod, const QString& megjegyzes)
{
    const TZQuery& t = TetelZQuery();
    if (!t.isActive() || t.isEmpty()) return;
    // Warehouse code 0 means none was chosen; the user is told and nothing is written.
    if (raktarKod == 0) {
        platform::ui::showMessage(QStringLiteral("A hiány jelzéséhez raktárat kell választani!"));
        return;
    }
    const int kod = int(t.fieldByName(QStringLiteral("kod")).asInteger());
    // The mark goes onto the item's stock row of that warehouse; the audit
    // row tells only of a mark that was written.
    const platform::db::Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("UPDATE tetel_raktar SET hiany = now(), hiany_megjegyzes = $1 WHERE raktar_kod = $2 AND "
                       "tetel_kod = $3 RETURNING kod"),
        {megjegyzes, raktarKod, kod});
    // RETURNING yields one row per updated record, so zero rows means the item has no stock row in
    // that warehouse. The mark never creates one.
    if (r.rowCount() == 0) {
        platform::ui::showMessage(
            QStringLiteral("A tételnek ebben a raktárban nincs készlet sora, a hiány nem rögzíthető."));
        return;
    }
    auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL"), QStringLiteral("Hiányjel: ") + t.fieldByName(QStringLiteral("lang_0000040e")).asString()
                                                          + QStringLiteral("; ") + QString::number(kod)
                                                          + QStringLiteral("; Raktár kód:") + QString::number(raktarKod));
    // The open grids still hold the values from before the UPDATE, so they are read again; if both
    // are closed there is nothing to refresh.
    if (m_raktar->isActive() || m_raktarOldal->isActive()) openKeszlet();
}

// Loads the detail data of the current item, but only for the tabs and the side panel that are
// showing.
void TetelTorzs::reszletekBetoltese()
{
    const TZQuery& t = TetelZQuery();
    if (!t.isActive()) return;
    // While a new item is being inserted, no details are loaded.
    if (m_editor->isInserting()) return;
    if (keszletFulAktiv || jobbPanelNyitva) openKeszlet();
    if (arFulAktiv || jobbPanelNyitva) {
        // A price row in the middle of an edit or insert is left alone, since reopening the query
        // would take the user's unsaved input with it.
        if (m_egysegar->state() == DatasetState::Browse || m_egysegar->state() == DatasetState::Inactive) openEgysegar();
    }
}

} // namespace items
