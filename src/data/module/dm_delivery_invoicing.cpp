// Invoiced quantities of delivery-note lines: the counters an invoice made
// from delivery notes adds to, a storno or correction gives back, and the
// documents window books as invoiced outside the system.

#include "data/dm.h"
#include "data/delivery_invoicing.h"
#include "data/module/dm_local_tx.h"
#include "data/document_kinds.h"
#include "platform/core/display_format.h"
#include "platform/db/transaction.h"

using platform::Decimal;

namespace {

Decimal decOrZero(const platform::db::Result& r, int row, const QString& col)
{
    return r.isNull(row, col) ? Decimal() : r.asDecimal(row, col);
}

int intOrZero(const platform::db::Result& r, int row, const QString& col)
{
    return r.isNull(row, col) ? 0 : int(r.asInteger(row, col));
}

// The number as the diagnostic text shows it: shortest form, the program's
// decimal separator.
QString numText(const Decimal& d)
{
    return platform::formatNumber(QString(), d);
}

// Quantities are written at the column's four decimals, halves to even.
QVariant qty(const Decimal& d)
{
    return QVariant::fromValue(d.rounded(4, platform::RoundingMode::HalfEven));
}

// Whether a counter may become `szamlazva` (rest `maradek`) on a line of
// `mennyiseg`: the rest keeps the line's sign (a return line is invoiced
// towards its negative quantity), and so does the counter itself, so that a
// give-back never takes back more than was invoiced; a line of quantity 0
// takes nothing.
bool fits(const Decimal& mennyiseg, const Decimal& szamlazva, const Decimal& maradek)
{
    if (mennyiseg > Decimal(0)) return maradek >= Decimal(0) && szamlazva >= Decimal(0);
    if (mennyiseg < Decimal(0)) return maradek <= Decimal(0) && szamlazva <= Decimal(0);
    return false;
}

// A delivery-note line's (or one of its unique items') invoiced counters
// as its locked read gave them, and the counter after `mennyiseg` more is
// invoiced: a down-payment invoice books its quantity back.
struct Szamlalok {
    Decimal menny, szamlazva, kivul;
    int fajta = 0;
    Decimal d, uj;
};

Szamlalok szamlalok(const platform::db::Result& r, const Decimal& mennyiseg)
{
    Szamlalok s;
    s.menny = decOrZero(r, 0, QStringLiteral("mennyiseg"));
    s.szamlazva = decOrZero(r, 0, QStringLiteral("mennyiseg_szamlazva"));
    s.kivul = decOrZero(r, 0, QStringLiteral("mennyiseg_szamlazva_bol_rendszeren_kivul"));
    s.fajta = intOrZero(r, 0, QStringLiteral("bizonylat_fajta"));
    s.d = s.fajta == kinds::Fajta::ElolegSzamla ? -mennyiseg : mennyiseg;
    s.uj = s.szamlazva + s.d;
    return s;
}

} // namespace

bool dmszamlazas::SzallitoSzamlazas(platform::db::Connection& conn, int sorKod, bool rendszerenKivul, QString& szoveg, const Decimal& mennyiseg)
{
    szoveg = QStringLiteral("sor_kod: ") + QString::number(sorKod) + QStringLiteral("; Mennyiseg:") +
             numText(mennyiseg) + QStringLiteral("; ");
    bool ok = false;
    try {
        ok = dmtx::InCallerTransaction(conn, [&]() -> bool {
            // The line stays locked until the caller's transaction ends: a
            // second invoice of the same line waits and then sees this one's
            // booking.
            const auto r = conn.exec(
                QStringLiteral("SELECT rm.mennyiseg, rm.mennyiseg_szamlazva, "
                               "rm.mennyiseg_szamlazva_bol_rendszeren_kivul, f.bizonylat_fajta "
                               "FROM raktar_mozgas rm LEFT JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod "
                               "WHERE rm.kod = $1::integer FOR UPDATE OF rm"),
                {qlonglong(sorKod)});
            if (r.rowCount() == 0) return true;
            const auto [menny, szamlazva, kivul, fajta, d, uj] = szamlalok(r, mennyiseg);
            szoveg += QStringLiteral("bizonylat_fajta: ") + QString::number(fajta) + QStringLiteral("; Talált tétel: ") +
                      numText(menny) + u'/' + numText(szamlazva) + QStringLiteral("; ");

            const Decimal maradek = (menny - uj).rounded(2, platform::RoundingMode::HalfEven);
            if (!fits(menny, uj.rounded(2, platform::RoundingMode::HalfEven), maradek)) return false;

            szoveg += QStringLiteral(" Új mennyiseg_szamlazva: ") + numText(uj);
            if (rendszerenKivul) {
                const Decimal ujKivul = kivul + d;
                conn.exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = $2::numeric, "
                                                "mennyiseg_szamlazva_bol_rendszeren_kivul = $3::numeric "
                                                "WHERE kod = $1::integer"),
                                 {qlonglong(sorKod), qty(uj), qty(ujKivul)});
                szoveg += QStringLiteral("; Új rendszeren_kivul: ") + numText(ujKivul);
            } else {
                conn.exec(
                    QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = $2::numeric WHERE kod = $1::integer"),
                    {qlonglong(sorKod), qty(uj)});
            }
            return true;
        });
    } catch (...) {
        szoveg += u'\r';
        throw;
    }
    szoveg += u'\r';
    return ok;
}

bool dmszamlazas::SzallitoEgyedSzamlazas(platform::db::Connection& conn, int kod, bool rendszerenKivul, const Decimal& mennyiseg)
{
    return dmtx::InCallerTransaction(conn, [&]() -> bool {
        const auto r = conn.exec(
            QStringLiteral("SELECT e.mennyiseg, e.mennyiseg_szamlazva, e.mennyiseg_szamlazva_bol_rendszeren_kivul, "
                           "f.bizonylat_fajta "
                           "FROM raktar_mozgas_egyedi e "
                           "LEFT JOIN raktar_mozgas rm ON rm.kod = e.rm_kod "
                           "LEFT JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod "
                           "WHERE e.kod = $1::integer FOR UPDATE OF e"),
            {qlonglong(kod)});
        if (r.rowCount() == 0) return false;
        const auto [menny, szamlazva, kivul, fajta, d, uj] = szamlalok(r, mennyiseg);
        // unique items are counted exactly: no rounding of the rest
        if (!fits(menny, uj, menny - uj)) return false;
        conn.exec(QStringLiteral("UPDATE raktar_mozgas_egyedi SET mennyiseg_szamlazva = $2::numeric, "
                                        "mennyiseg_szamlazva_bol_rendszeren_kivul = $3::numeric WHERE kod = $1::integer"),
                         {qlonglong(kod), qty(uj), qty(rendszerenKivul ? kivul + d : kivul)});
        return true;
    });
}

bool dmszamlazas::SzallitoEgyedSzamlazas_str(platform::db::Connection& conn, int sorKod, int egyediAzonositoKod, bool rendszerenKivul,
                                     const Decimal& mennyiseg)
{
    // A give-back without any check: the counters were booked by the same
    // rows before.
    const auto r = conn.exec(
        QStringLiteral("UPDATE raktar_mozgas_egyedi SET mennyiseg_szamlazva = mennyiseg_szamlazva + $3::numeric, "
                       "mennyiseg_szamlazva_bol_rendszeren_kivul = "
                       "CASE WHEN $4::integer = 1 THEN COALESCE(mennyiseg_szamlazva_bol_rendszeren_kivul, 0) + $3::numeric "
                       "ELSE mennyiseg_szamlazva_bol_rendszeren_kivul END "
                       "WHERE kod = (SELECT kod FROM raktar_mozgas_egyedi WHERE rm_kod = $1::integer "
                       "AND egyedi_azonosito_kod = $2::integer ORDER BY kod LIMIT 1) RETURNING kod"),
        {qlonglong(sorKod), qlonglong(egyediAzonositoKod), qty(mennyiseg), qlonglong(rendszerenKivul ? 1 : 0)});
    return r.rowCount() > 0;
}

QStringList dmszamlazas::GetSzamlaNev(platform::db::Connection& conn, int sorKod)
{
    const auto r = conn.exec(QStringLiteral("SELECT f.bizonylatszam FROM raktar_mozgas rm "
                                                   "JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod "
                                                   "WHERE rm.szallitos_tetel_kod = $1::integer ORDER BY rm.kod"),
                                    {qlonglong(sorKod)});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i) out << (r.isNull(i, 0) ? QString() : r.asString(i, 0));
    return out;
}
