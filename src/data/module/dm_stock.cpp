// Stock look-ups one item at a time, the register of unique items (serial
// numbers and batches), the bill of materials and the warehouse set-up
// questions.

#include "data/dm.h"
#include "data/stock_lookups.h"
#include "data/dm_support.h"
#include "data/ini_funct_settings.h"
#include "data/owner_switches.h"
#include "data/z_query.h"

using platform::Decimal;
using platform::db::Result;
using namespace dmsupport;

// Sums the stored balances of an item: szabad when asked for, else keszlet. A raktarKod of 0 or
// below switches the warehouse condition off, so 0 gives the total of all warehouses. No matching
// row gives 0, not NULL.
Decimal dmstock::GetKeszlet(platform::db::Connection& conn, int tetelKod, int raktarKod, bool szabad)
{
    const Result r = conn.execPrepared(
        szabad ? QStringLiteral("SELECT coalesce(sum(szabad), 0) FROM tetel_raktar"
                                " WHERE tetel_kod = $1::int AND ($2::int <= 0 OR raktar_kod = $2::int)")
               : QStringLiteral("SELECT coalesce(sum(keszlet), 0) FROM tetel_raktar"
                                " WHERE tetel_kod = $1::int AND ($2::int <= 0 OR raktar_kod = $2::int)"),
        {tetelKod, raktarKod});
    return decAt(r, 0, 0);
}

// Works the balance out from the movements instead of reading tetel_raktar: 10 in and 4 out by the
// date give 6. The date itself is included. UNION drops equal rows, so kod must stay in both
// selects, or two lines of one document with the same quantity would count once. Unlike in
// GetKeszlet, a raktarKod of 0 does not mean all warehouses.
Decimal dmstock::Get_Keszlet(platform::db::Connection& conn, int tetelKod, int raktarKod, const QDateTime& datum)
{
    // Every line of every document up to the date counts, in each direction
    // once: a line within one warehouse nets to nothing.
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT coalesce(sum(x.mennyiseg), 0) FROM ("
                       "  SELECT rm.kod, rm.fej_kod, rm.mennyiseg FROM raktar_mozgas rm"
                       "   WHERE rm.tetel_kod = $2::int AND rm.cel_raktar_kod = $1::int"
                       "  UNION"
                       "  SELECT rm.kod, rm.fej_kod, -rm.mennyiseg FROM raktar_mozgas rm"
                       "   WHERE rm.tetel_kod = $2::int AND rm.forras_raktar_kod = $1::int"
                       ") x JOIN raktar_mozgas_fej f ON f.kod = x.fej_kod"
                       " WHERE f.datum <= $3::timestamp"),
        {raktarKod, tetelKod, datum});
    return decAt(r, 0, 0);
}

// Tells its outcome through mennyiseg: -2 for an identifier not in the register, -1 for a known
// one without a single stock row for this item and warehouse, otherwise the stored quantity. In
// the first two cases foglalt and szabad keep what the caller had in them.
void dmstock::GetTetelEgyediKeszlet(platform::db::Connection& conn, const QString& azonosito, int tetelKod, int raktarKod, TTetelEgyediKeszlet& keszlet)
{
    keszlet.mennyiseg = Decimal(-1);
    const Result known = conn.execPrepared(
        QStringLiteral("SELECT 1 FROM tetel_egyedi WHERE egyedi_azonosito = $1 LIMIT 1"), {azonosito});
    // The register is asked separately because the joined read below cannot tell an unknown
    // identifier from one that has no stock here.
    if (known.rowCount() == 0) {
        keszlet.mennyiseg = Decimal(-2);
        return;
    }
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT s.mennyiseg, s.foglalt, s.szabad FROM tetel_raktar_egyedi s"
                       "  JOIN tetel_egyedi e ON e.kod = s.egyedi_azonosito_kod"
                       " WHERE s.tetel_kod = $1::int AND s.raktar_kod = $2::int AND e.egyedi_azonosito = $3"),
        {tetelKod, raktarKod, azonosito});
    // Two or more rows are treated like none: mennyiseg stays -1 rather than taking one of them.
    if (r.rowCount() != 1) return;
    keszlet.mennyiseg = decAt(r, 0, 0);
    keszlet.foglalt = decAt(r, 0, 1);
    keszlet.szabad = decAt(r, 0, 2);
}

// Totals over all warehouses and identifiers of the item. An aggregate without GROUP BY gives one
// row, so the three fields are set each time, to 0 when there is no stock; the -1 and -2 of
// GetTetelEgyediKeszlet do not occur here.
void dmstock::GetTetelEgyediOsszesKeszlet(platform::db::Connection& conn, int tetelKod, TTetelEgyediKeszlet& keszlet)
{
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT coalesce(sum(mennyiseg), 0), coalesce(sum(foglalt), 0), coalesce(sum(szabad), 0)"
                       "  FROM tetel_raktar_egyedi WHERE tetel_kod = $1::int"),
        {tetelKod});
    keszlet.mennyiseg = decAt(r, 0, 0);
    keszlet.foglalt = decAt(r, 0, 1);
    keszlet.szabad = decAt(r, 0, 2);
}

// Returns 1 when the row was added and 0 when the identifier was there already, in which case the
// stored data wins over the arguments. An invalid gyartasDatum is passed as an empty QVariant
// instead of a date.
int dmstock::AddTetelEgyediInfo(platform::db::Connection& conn, const QString& azonosito, const QString& muszak, const QDate& gyartasDatum, int munkatars,
                            const QString& minosites, int minosito, const QString& megjegyzes)
{
    // The identifier is unique in the register: a second workstation
    // registering it at the same moment finds it there and changes nothing.
    const Result r = conn.exec(
        QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito, muszak, gyartas_datum, munkatars, minosites,"
                       " minosito, megjegyzes, hasznalatban)"
                       " VALUES ($1, $2, $3::date, $4::int, $5, $6::int, $7, 1)"
                       " ON CONFLICT (egyedi_azonosito) DO NOTHING"),
        {azonosito, muszak, gyartasDatum.isValid() ? QVariant(gyartasDatum) : QVariant(), munkatars, minosites,
         minosito, megjegyzes});
    return r.affectedRows() > 0 ? 1 : 0;
}

namespace {

// Shared by both look-ups below; copyEgyedi reads these columns by name, so one removed here must
// go there too.
const QString kEgyediColumns = QStringLiteral(
    "SELECT kod, egyedi_azonosito, gyartas_datum, muszak, munkatars, minosites, minosito, megjegyzes FROM tetel_egyedi");

// Copies row 0 without checking that there is one; callers test rowCount() == 1 first. A NULL date
// becomes an invalid QDate.
void copyEgyedi(const Result& r, TTetelEgyediInfo& info)
{
    info.kod = intAt(r, 0, "kod");
    info.egyedi_azonosito = strAt(r, 0, "egyedi_azonosito");
    info.gyartas_datum = toDate(r.value(0, r.requireColumn(QStringLiteral("gyartas_datum"))));
    info.muszak = strAt(r, 0, "muszak");
    info.munkatars = intAt(r, 0, "munkatars");
    info.minosites = strAt(r, 0, "minosites");
    info.minosito = intAt(r, 0, "minosito");
    info.megjegyzes = strAt(r, 0, "megjegyzes");
}

} // namespace

// Looks an identifier up and, with letrehoz, registers it when missing. info.kod stays -1 if
// nothing is found, and the other fields then keep their earlier contents, so callers must test
// kod.
void dmstock::GetTetelEgyediInfo(platform::db::Connection& conn, const QString& azonosito, bool letrehoz, TTetelEgyediInfo& info)
{
    info.kod = -1;
    const QString sql = kEgyediColumns + QStringLiteral(" WHERE egyedi_azonosito = $1");
    Result r = conn.execPrepared(sql, {azonosito});
    if (letrehoz && r.rowCount() == 0) {
        // The production date is the database server's day, not the workstation's, so a wrong
        // local clock does not get into the register.
        const QDate ma = toDate(conn.exec(QStringLiteral("SELECT current_date")).value(0, 0));
        AddTetelEgyediInfo(conn, azonosito, QString(), ma, 0, QString(), 0, QString());
        // Read again whatever the insert returned: if another workstation was quicker, its row is
        // the one handed back, and either way kod comes from the table.
        r = conn.execPrepared(sql, {azonosito});
    }
    if (r.rowCount() == 1) copyEgyedi(r, info);
}

// The look-up by key has no creating variant: an unknown kod just leaves info.kod at -1.
void dmstock::GetTetelEgyediInfo_via_kod(platform::db::Connection& conn, int kod, TTetelEgyediInfo& info)
{
    info.kod = -1;
    const Result r = conn.execPrepared(kEgyediColumns + QStringLiteral(" WHERE kod = $1::int"), {kod});
    if (r.rowCount() == 1) copyEgyedi(r, info);
}

// Builds the query once and keeps it in the data module, which goes on owning the returned
// pointer. The inner joins leave out a component whose item or afa_kulcs row is missing.
TZReadOnlyQuery* TDM::GetGyartasSQL()
{
    if (!m_gyartas) {
        m_gyartas = std::make_shared<TZReadOnlyQuery>(&ZConnection);
        m_gyartas->setName(QStringLiteral("GetGyartasSQL"));
        m_gyartas->sql().setText(QStringLiteral(
            "SELECT g.kesztermek, g.beepulo, g.mennyiseg, g.osszeg, t.lang_0000040e AS nev, t.afa_kulcs,"
            "       a.lang_0000040e AS afakulcs\n"
            "  FROM gyartas g\n"
            "  JOIN tetel t ON t.kod = g.beepulo\n"
            "  JOIN afa_kulcs a ON a.kod = t.afa_kulcs\n"
            " WHERE g.kesztermek = :kesztermek\n"
            " ORDER BY g.mennyiseg DESC"));
    }
    return m_gyartas.get();
}

// Opens the components of one product and returns how many there are. The rows stay open in the
// query of GetGyartasSQL for the caller to read, until the next call replaces them.
int TDM::GetGyartas(int kesztermek)
{
    TZReadOnlyQuery* q = GetGyartasSQL();
    // Closed first, so that open() runs the statement again with the new product instead of
    // keeping the previous rows.
    q->close();
    q->setParam(QStringLiteral("kesztermek"), kesztermek);
    q->open();
    return q->recordCount();
}

// True only with exactly one warehouse besides kod 0 and exactly one row in egysegarak; none at
// all is false as well.
bool dmstock::egy_raktar_egy_egysegar_teszt(platform::db::Connection& conn)
{
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT (SELECT count(*) FROM raktar_nevek WHERE kod <> 0) = 1"
                       "   AND (SELECT count(*) FROM egysegarak) = 1"));
    return r.asBool(0, 0);
}

// Starts from the lowest warehouse code other than 0, or 0 when there is none, and lets the
// overload below replace it by the user's own warehouse.
int dmstock::egy_raktar_kod(platform::db::Connection& conn)
{
    const Result r = conn.execPrepared(
        QStringLiteral("SELECT coalesce(min(kod), 0) FROM raktar_nevek WHERE kod <> 0"));
    const int elso = intAt(r, 0, 0);
    // One customer's users may each be bound to a warehouse of their own.
    const Result o = conn.execPrepared(
        QStringLiteral("SELECT (SELECT adoszam FROM tulajdonos LIMIT 1),"
                       "       (SELECT kizarolagos_raktar_kod FROM _setup WHERE userid = $1)"),
        {IniFunct::MainTable.UserId});
    // The second read has one row even if both subqueries find nothing; the NULLs then arrive as
    // an empty text and 0. A scalar subquery fails on two rows, so userid must be unique in
    // _setup.
    return egy_raktar_kod(elso, strAt(o, 0, 0), intAt(o, 0, 1));
}

// The decision alone, without database access. With first warehouse 1 and bound warehouse 3 the
// result is 3 if the owner's switch is on and 1 if it is off; a bound warehouse of 0 means not
// bound and gives 1.
int dmstock::egy_raktar_kod(int elsoRaktar, const QString& tulajdonosAdoszam, int kizarolagosRaktarKod)
{
    if (owners::ownerSwitches(tulajdonosAdoszam.trimmed()).userWarehouseIsTheOnly && kizarolagosRaktarKod != 0)
        return kizarolagosRaktarKod;
    return elsoRaktar;
}
