/*
 * Handles the count rows in the database: enters quantities, totals and deletes them, and reads
 * the warehouses and movement kinds to choose from. Its queries run on the data module's main
 * connection, except that rogzit also takes a connection from its caller. Rows are kept apart by
 * warehouse and by idokozi, the kind of count. The code utolsoKod returns can serve as the upper
 * limit of torles, which then leaves rows with higher codes alone.
 */
#include "planning/stocktaking/leltar_service.h"

#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

using platform::Decimal;
using platform::db::Result;

namespace planning::stocktaking {

QString nincsJogSzoveg() { return QStringLiteral("Nincs jogosultsága ehhez a művelethez!"); }

LeltarService::LeltarService(TDM& dm)
    : m_dm(dm)
{
}

LeltarRogzites LeltarService::rogzit(const LeltarBejegyzes& b) { return rogzit(mainConnectionOf(m_dm), b); }

LeltarRogzites LeltarService::rogzit(platform::db::Connection& conn, const LeltarBejegyzes& b)
{
    // Both statements below use this list, so $1 to $6 must mean the same in each.
    const QVariantList params = {b.raktarKod, b.tetelKod, int(b.fajta), b.megjegyzes, QVariant::fromValue(b.kiskerAr),
                                 QVariant::fromValue(b.mennyiseg)};
    // One statement: the row is found, locked and added to at once; a
    // simultaneous entry into the same row waits and then adds to the new total.
    Result r = conn.exec(
        QStringLiteral("UPDATE leltar SET mennyiseg = mennyiseg + $6::numeric WHERE kod = ("
                       " SELECT kod FROM leltar WHERE raktar_kod = $1 AND tetel_kod = $2 AND idokozi = $3"
                       " AND coalesce(megjegyzes, '') = $4 AND coalesce(kisker_ar, 0) = $5::numeric"
                       " ORDER BY kod LIMIT 1) RETURNING kod, mennyiseg"),
        params);
    LeltarRogzites out;
    // No row had the same warehouse, item, kind, remark and price, so one is inserted. Entering 5
    // and then 3 with the same data leaves one row of 8, with ujSor set only for the first.
    if (r.rowCount() == 0) {
        r = conn.exec(
            QStringLiteral("INSERT INTO leltar (raktar_kod, tetel_kod, idokozi, megjegyzes, kisker_ar, mennyiseg) "
                           "VALUES ($1, $2, $3, $4, $5::numeric, $6::numeric) RETURNING kod, mennyiseg"),
            params);
        out.ujSor = true;
    }
    // Both statements return kod and mennyiseg in this order; osszesen is the row's total after
    // the entry, not the amount just added.
    out.kod = int(r.asInteger(0, 0));
    out.osszesen = r.asDecimal(0, 1);
    return out;
}

LeltarSorokSzama LeltarService::sorokSzama(int raktarKod, LeltarFajta fajta)
{
    // SUM over no rows is NULL, so coalesce makes an empty count come back as 0 rows and quantity
    // 0.
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT COUNT(kod) AS db, coalesce(SUM(mennyiseg), 0) AS me FROM leltar "
                       "WHERE raktar_kod = $1 AND idokozi = $2"),
        {raktarKod, int(fajta)});
    return {int(r.asInteger(0, 0)), r.asDecimal(0, 1)};
}

int LeltarService::utolsoKod(int raktarKod, LeltarFajta fajta)
{
    // Gives 0 when the warehouse has no rows of this kind.
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT coalesce(max(kod), 0) FROM leltar WHERE raktar_kod = $1 AND idokozi = $2"),
        {raktarKod, int(fajta)});
    return int(r.asInteger(0, 0));
}

bool LeltarService::jogosult(const QString& menuPont)
{
    // An empty menu point needs no right; otherwise a negative value from GetMenuVisible means
    // refusal.
    return menuPont.isEmpty() || layoutsOf(m_dm).GetMenuVisible(IniFunct::MainTable.UserId, menuPont) >= 0;
}

int LeltarService::torles(int raktarKod, LeltarFajta fajta, const QString& menuPont, std::optional<int> igKod)
{
    // Checked before the statement runs, so a refusal deletes nothing.
    if (!jogosult(menuPont)) throw LeltarJogHiba(nincsJogSzoveg());
    // The presence of igKod decides, not its value: a limit of 0 is still a limit, while none at
    // all deletes every row of this kind in the warehouse.
    const Result r = igKod
        ? mainConnectionOf(m_dm).exec(
              QStringLiteral("DELETE FROM leltar WHERE idokozi = $1 AND raktar_kod = $2 AND kod <= $3"),
              {int(fajta), raktarKod, *igKod})
        : mainConnectionOf(m_dm).exec(QStringLiteral("DELETE FROM leltar WHERE idokozi = $1 AND raktar_kod = $2"),
                                {int(fajta), raktarKod});
    return r.affectedRows();
}

QList<KodNev> LeltarService::raktarak(bool bizomanyos)
{
    // Comparing the condition with $1 lets one statement serve both cases: true keeps only type 3,
    // false only the other types.
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT kod, lang_0000040e FROM raktar_nevek WHERE kod <> 0 AND hasznalatban = 1 "
                       "AND (raktar_tipus = 3) = $1 ORDER BY lang_0000040e, kod"),
        {bizomanyos});
    QList<KodNev> out;
    for (int i = 0; i < r.rowCount(); ++i) out << KodNev{int(r.asInteger(i, 0)), r.asString(i, 1)};
    return out;
}

QList<KodNev> LeltarService::mozgasnemek(MozgasnemValasztas v)
{
    // tipus, the warehouse side that must be empty, bizonylat_kapcsolat
    struct Feltetel {
        int tipus;
        const char* ures;
        int kapcsolat;
    };
    // The starting value equals the Hiany case, so a value outside the enum would read that list.
    Feltetel f{2, "cel_raktar", 0};
    switch (v) {
    case MozgasnemValasztas::Hiany: f = {2, "cel_raktar", 0}; break;
    case MozgasnemValasztas::HianySzamla: f = {2, "cel_raktar", 5}; break;
    case MozgasnemValasztas::HianySzallito: f = {2, "cel_raktar", 4}; break;
    case MozgasnemValasztas::Tobblet: f = {1, "forras_raktar", 0}; break;
    case MozgasnemValasztas::Visszavet: f = {3, "", 2}; break;
    }
    // A column name cannot be a bound parameter, so it goes into the text, taken only from the
    // constants above. Tobblet adds " AND forras_raktar = 0"; Visszavet has an empty name and adds
    // no such condition.
    const QString ures = *f.ures ? QStringLiteral(" AND %1 = 0").arg(QString::fromLatin1(f.ures)) : QString();
    const Result r = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT kod, lang_0000040e FROM mozgasnem WHERE kod <> 0 AND tipus = $1 AND bizonylat_kapcsolat = $2 "
                       "AND sztorno = 0 AND hasznalatban = 1%1 ORDER BY lang_0000040e, kod")
            .arg(ures),
        {f.tipus, f.kapcsolat});
    QList<KodNev> out;
    for (int i = 0; i < r.rowCount(); ++i) out << KodNev{int(r.asInteger(i, 0)), r.asString(i, 1)};
    return out;
}

int LeltarService::vonalkodosTetelekSzama(const QString& vonalkod)
{
    // Returns the number of matches, so the caller can tell an unknown barcode (0) from one shared
    // by several items.
    const Result r = mainConnectionOf(m_dm).exec(QStringLiteral("SELECT COUNT(*) FROM tetel WHERE vonalkod = $1"), {vonalkod});
    return int(r.asInteger(0, 0));
}

} // namespace planning::stocktaking
