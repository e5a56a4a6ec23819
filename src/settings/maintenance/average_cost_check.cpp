/*
 * Recomputes one item's warehouse quantities and moving averages on session-private copies of its
 * rows. chooseItem() fills the copies and remembers the item; list() reads the lines in time
 * order; replay() feeds them with the opening stock to ReplayAverageCost() and writes the outcome
 * back. That function works in memory without the database, so the costing rule stands apart from
 * the SQL. An item has to be chosen before a replay has anything to work on.
 */
#include "settings/maintenance/average_cost_check.h"

#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace settings {

using platform::Decimal;
using platform::db::Result;
using platform::db::Transaction;

namespace {

// The scale of the stock and average columns.
Decimal atScale(const Decimal& d) { return d.rounded(4); }

} // namespace

// Each line sees the stock as the earlier lines left it, so the lines must arrive in time order.
// An issue lowers the quantity and leaves the average alone; a receipt changes both. For a
// transfer the source side is handled first.
std::vector<AverageCostResult> ReplayAverageCost(const std::vector<AverageCostLine>& lines,
                                                 std::map<int, AverageCostStock>& stock)
{
    std::vector<AverageCostResult> out;
    Decimal a; // the running average, carried from line to line
    // Looks up without inserting, so a warehouse lacking a stock row gives null and stock gains no
    // new keys; replay() relies on this when it writes the map back.
    const auto row = [&](int w) -> AverageCostStock* {
        const auto it = stock.find(w);
        return it == stock.end() ? nullptr : &it->second;
    };
    for (const AverageCostLine& line : lines) {
        int s = line.forras;
        int t = line.cel;
        Decimal q = line.mennyiseg;
        Decimal v = line.netto_osszeg_huf;
        // A negative receipt is an issue of the positive quantity.
        if (s == 0 && t != 0 && q < Decimal(0)) {
            // Example: cel 2, quantity -3, value -300 becomes forras 2, quantity 3, value 300.
            // With t now 0 the receipt branch is skipped, so the warehouse's average stays as it
            // was.
            s = t;
            t = 0;
            q = -q;
            v = -v;
        }
        AverageCostResult r;
        r.kod = line.kod;
        if (s != 0) {
            AverageCostStock* src = row(s);
            if (src) src->mennyiseg = atScale(src->mennyiseg - q);
            r.forras = true;
            r.forras_ujkeszlet = src ? src->mennyiseg : Decimal(0);
            r.forras_atlagar = src ? src->atlagar : Decimal(0);
        }
        if (t != 0) {
            // A line without a value is costed at the source's average: 4 pieces from a warehouse
            // averaging 100 arrive with a value of 400. With no source, or no stock row for it,
            // the value stays 0.
            if (v == Decimal(0)) {
                const AverageCostStock* src = s != 0 ? row(s) : nullptr;
                v = src ? src->atlagar * q : Decimal(0);
            }
            AverageCostStock* dst = row(t);
            const Decimal g = dst ? dst->mennyiseg : Decimal(0);
            const Decimal h = dst ? dst->atlagar : Decimal(0);
            // Old stock value plus incoming value, over the new quantity: 10 pieces at 100 and 5
            // more worth 800 give (1000 + 800) / 15 = 120. The test avoids a division by zero when
            // receipt and stock cancel out; a then keeps its earlier value.
            if (q + g != Decimal(0)) a = atScale((g * h + v) / (q + g));
            if (dst) {
                dst->mennyiseg = atScale(dst->mennyiseg + q);
                dst->atlagar = a;
            }
            r.cel = true;
            r.cel_ujkeszlet = atScale(q + g);
            r.cel_atlagar = a;
        }
        // A line that names no warehouse changes nothing and yields no result.
        if (r.forras || r.cel) out.push_back(r);
    }
    return out;
}

AverageCostCheck::AverageCostCheck(platform::db::Connection& conn)
    : m_conn(conn)
{
}

QString AverageCostCheck::serviceItemMessage()
{
    return QStringLiteral("A kiválasztott tétel nem készletkezet típusú.");
}

void AverageCostCheck::ensureTables()
{
    // LIKE takes over the columns in the same order, which the INSERT ... SELECT * in chooseItem()
    // depends on. IF NOT EXISTS lets each public step call this freely.
    m_conn.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS _temp_tetel_raktar (LIKE tetel_raktar)"));
    m_conn.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS _temp_raktar_mozgas (LIKE raktar_mozgas)"));
}

void AverageCostCheck::chooseItem(int tetelKod)
{
    const Result t = m_conn.exec(QStringLiteral("SELECT tetel_tipus, lang_0000040e FROM tetel WHERE kod = $1"), {tetelKod});
    // A missing item is refused like a service item. The throw comes before the copies are
    // emptied, so the earlier choice stays usable.
    if (t.rowCount() == 0 || t.asInteger(0, 0) == 0)
        throw platform::UserError(serviceItemMessage(), QStringLiteral("Tétel hiba"));
    // Outside the transaction below, since a rollback would take freshly created tables with it.
    ensureTables();
    Transaction tx(m_conn);
    m_conn.exec(QStringLiteral("DELETE FROM _temp_tetel_raktar"));
    m_conn.exec(QStringLiteral("DELETE FROM _temp_raktar_mozgas"));
    m_conn.exec(QStringLiteral("INSERT INTO _temp_tetel_raktar SELECT * FROM tetel_raktar WHERE tetel_kod = $1"),
                {tetelKod});
    m_conn.exec(QStringLiteral("INSERT INTO _temp_raktar_mozgas SELECT * FROM raktar_mozgas "
                               "WHERE tetel_kod = $1 AND csak_fobizonylat_tetel = 0"),
                {tetelKod});
    tx.commit();
    // Set after the commit, so if copying fails the code and name still match the rows in the
    // copies.
    m_tetelKod = tetelKod;
    m_tetelNev = t.isNull(0, 1) ? QString() : t.asString(0, 1).trimmed();
}

Result AverageCostCheck::list()
{
    ensureTables();
    // The headers come from the live table, the lines from the copies. The replay depends on this
    // order too: rt.kod settles lines that share a date and time.
    return m_conn.exec(
        QStringLiteral("select rf.raktar_mozgas_bizonylat, rf.bizonylatszam, rf.datum, rf.ido, rt.kod, rt.fej_kod,"
                       "       rt.forras_raktar_kod, rt.forras_raktar_ujkeszlet, rt.forras_raktar_atlagar,"
                       "       rt.cel_raktar_kod, rt.cel_raktar_ujkeszlet, rt.cel_raktar_atlagar,"
                       "       rt.mennyiseg, rt.netto_osszeg_huf, rf.bizonylat_fajta,"
                       "       rf.sztornozott_bizonylat_kod, rf.sztornozo_bizonylat_kod"
                       "  from raktar_mozgas_fej rf, _temp_raktar_mozgas rt"
                       " where rf.kod = rt.fej_kod and rt.tetel_kod = $1 and (rt.csak_fobizonylat_tetel = 0)"
                       " order by rf.datum, rf.ido, rt.kod"),
        {m_tetelKod});
}

void AverageCostCheck::replay()
{
    ensureTables();
    const Result rows = list();
    std::vector<AverageCostLine> lines;
    lines.reserve(size_t(rows.rowCount()));
    for (int i = 0; i < rows.rowCount(); ++i) {
        AverageCostLine l;
        l.kod = rows.asInteger(i, QStringLiteral("kod"));
        l.forras = int(rows.asInteger(i, QStringLiteral("forras_raktar_kod")));
        l.cel = int(rows.asInteger(i, QStringLiteral("cel_raktar_kod")));
        l.mennyiseg = rows.asDecimal(i, QStringLiteral("mennyiseg"));
        l.netto_osszeg_huf = rows.asDecimal(i, QStringLiteral("netto_osszeg_huf"));
        lines.push_back(l);
    }
    std::map<int, AverageCostStock> stock;
    // The starting point is what the copied stock rows hold now, keyed by warehouse.
    const Result st = m_conn.exec(
        QStringLiteral("SELECT raktar_kod, atl_mennyiseg, atl_atlagar FROM _temp_tetel_raktar WHERE tetel_kod = $1"),
        {m_tetelKod});
    for (int i = 0; i < st.rowCount(); ++i)
        stock[int(st.asInteger(i, QStringLiteral("raktar_kod")))]
            = {st.asDecimal(i, QStringLiteral("atl_mennyiseg")), st.asDecimal(i, QStringLiteral("atl_atlagar"))};

    // All computing is done before the transaction opens, so an error here leaves the copies
    // untouched.
    const std::vector<AverageCostResult> results = ReplayAverageCost(lines, stock);

    Transaction tx(m_conn);
    for (const AverageCostResult& r : results) {
        // Just the sides the replay touched are written; the other side's columns keep their
        // copied values.
        if (r.forras)
            m_conn.exec(QStringLiteral("UPDATE _temp_raktar_mozgas SET forras_raktar_ujkeszlet = $1, "
                                       "forras_raktar_atlagar = $2 WHERE kod = $3"),
                        {QVariant::fromValue(r.forras_ujkeszlet), QVariant::fromValue(r.forras_atlagar), r.kod});
        if (r.cel)
            m_conn.exec(QStringLiteral("UPDATE _temp_raktar_mozgas SET cel_raktar_ujkeszlet = $1, "
                                       "cel_raktar_atlagar = $2 WHERE kod = $3"),
                        {QVariant::fromValue(r.cel_ujkeszlet), QVariant::fromValue(r.cel_atlagar), r.kod});
    }
    // The map holds the warehouses loaded above and no others, so an UPDATE is enough and no row
    // has to be inserted.
    for (const auto& [w, s] : stock)
        m_conn.exec(QStringLiteral("UPDATE _temp_tetel_raktar SET atl_mennyiseg = $1, atl_atlagar = $2 "
                                   "WHERE tetel_kod = $3 AND raktar_kod = $4"),
                    {QVariant::fromValue(s.mennyiseg), QVariant::fromValue(s.atlagar), m_tetelKod, w});
    tx.commit();
}

} // namespace settings
