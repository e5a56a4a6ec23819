// Look-ups of document headers, the links of a document to its follow-up
// and project, and the supplier invoice recorded with a goods receipt.

#include "data/dm.h"
#include "data/document_lookups.h"
#include "data/document_lookups_cache.h"
#include "data/module/dm_topic_helpers.h"
#include "data/module/dm_local_tx.h"
#include "platform/db/row_reader.h"

using platform::Decimal;
using platform::db::Result;

namespace {

// Picks the table for the header look-ups below. The preview table is read with the same column
// names as the stored documents, so a column asked for through headerColumn has to exist in both.
QString headerTable(int prev)
{
    return prev == TDM::kPreview ? QStringLiteral("_prev_raktar_mozgas_fej") : QStringLiteral("raktar_mozgas_fej");
}

// The three readers below look at the first row and treat "no row" and NULL alike, so callers need
// no check of their own. Text comes back empty.
QString textAt(const Result& r, int c)
{
    return r.rowCount() > 0 && !r.isNull(0, c) ? r.asString(0, c) : QString();
}

// Gives 0 for no row or NULL, so a caller cannot tell a missing document from one whose column is
// 0.
int intAt(const Result& r, int c)
{
    return r.rowCount() > 0 && !r.isNull(0, c) ? int(r.asInteger(0, c)) : 0;
}

// Gives an invalid QDate for no row or NULL; test it with isValid() before calculating with it.
QDate dateAt(const Result& r, int c)
{
    return r.rowCount() > 0 && !r.isNull(0, c) ? r.asDate(0, c) : QDate();
}

// One column of a document header or preview; the column names are the
// callers' literals.
Result headerColumn(platform::db::Connection& conn, const char* column, int kod, int prev)
{
    // Column and table names are joined into the text because SQL cannot bind them; the key is
    // bound. Keep passing fixed names as the column, not input.
    return conn.exec(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM ") + headerTable(prev) +
                         QStringLiteral(" WHERE kod = $1::integer"),
                     {qlonglong(kod)});
}

} // namespace

void dmdoc::GetLastBizKelt(platform::db::Connection& conn, QDate& datum, QTime& ido)
{
    // PostgreSQL sorts NULL first in descending order. Without NULLS LAST a header with no date
    // would be taken for the latest document.
    static const QString sql = QStringLiteral("SELECT Datum, Ido FROM raktar_mozgas_fej "
                                              "ORDER BY Datum DESC NULLS LAST, Ido DESC NULLS LAST LIMIT 1");
    // Read ahead with the other reads when a new document starts.
    const auto r = dmcache::readAhead(sql, {}, [&] { return conn.exec(sql); });
    datum = dateAt(r, 0);
    // With no document at all, both outputs are reset to invalid values, so the caller's earlier
    // contents do not survive.
    ido = r.rowCount() > 0 && !r.isNull(0, 1) ? r.asTime(0, 1) : QTime();
}

// MAX skips NULL dates and returns one NULL row when the kind has no documents, which dateAt turns
// into an invalid date.
QDate dmdoc::GetLastFobizBizKelt(platform::db::Connection& conn, int bizonylatFajta)
{
    static const QString sql = QStringLiteral("SELECT MAX(kelte) FROM raktar_mozgas_fej WHERE bizonylat_fajta = $1::integer");
    // The same list goes to the read-ahead and to the query, so the look-up and the fallback ask
    // for the same kind.
    const QVariantList params{qlonglong(bizonylatFajta)};
    return dateAt(dmcache::readAhead(sql, params, [&] { return conn.exec(sql, params); }), 0);
}

int dmdoc::GetRaktarBizonylatFajta(platform::db::Connection& conn, int kod, int prev)
{
    return intAt(headerColumn(conn, "bizonylat_fajta", kod, prev), 0);
}

int dmdoc::GetRaktarForrasBizonylatFajta(platform::db::Connection& conn, int kod, int prev)
{
    return intAt(headerColumn(conn, "forras_bizonylat_fajta", kod, prev), 0);
}

QString dmdoc::GetRaktarBizonylatszam(platform::db::Connection& conn, int kod, int prev)
{
    return textAt(headerColumn(conn, "bizonylatszam", kod, prev), 0);
}

// Passes 0 as prev to read the number from a stored header.
QString dmdoc::GetFobizonylat(platform::db::Connection& conn, int kod)
{
    return GetRaktarBizonylatszam(conn, kod, 0);
}

// If a number occurs more than once within a kind, the highest key wins. An aggregate returns a
// row even without a match, so the NULL test is what detects "not found". The answer is then -1,
// not the 0 used by the other look-ups.
int dmdoc::GetFejKod(platform::db::Connection& conn, const QString& bizonylatszam, int bizonylatFajta)
{
    const auto r = conn.exec(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej WHERE bizonylatszam = $1 "
                                                   "AND bizonylat_fajta = $2::integer"),
                                    {bizonylatszam, qlonglong(bizonylatFajta)});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? int(r.asInteger(0, 0)) : -1;
}

// Takes the row with the highest key, the same choice GetFejKod makes, so the two agree on a
// repeated number. An empty text means either no such document or no value in it.
QString dmdoc::GetRkmozgBiz(platform::db::Connection& conn, const QString& bizonylatszam, int bizonylatFajta)
{
    return textAt(conn.exec(QStringLiteral("SELECT raktar_mozgas_bizonylat FROM raktar_mozgas_fej "
                                                  "WHERE bizonylatszam = $1 AND bizonylat_fajta = $2::integer "
                                                  "ORDER BY kod DESC LIMIT 1"),
                                   {bizonylatszam, qlonglong(bizonylatFajta)}),
                  0);
}

void dmdoc::GetRaktar_mozgas_fejInfo(platform::db::Connection& conn, int kod, TRaktar_mozgas_fejInfo& info)
{
    // Reset before the query, so that a header that is not found leaves a default record and not
    // the data of an earlier call.
    info = TRaktar_mozgas_fejInfo();
    // The partner name comes from the document's text row through an inner join. A header without
    // that row is therefore treated as not found.
    const auto r = conn.exec(
        QStringLiteral("SELECT f.kod, f.bizonylatszam, f.raktar_mozgas_bizonylat, f.bizonylat_fajta, f.datum, f.kelte, "
                       "f.telj_datum, f.fiz_hatarido, f.partner_kod, f.mozgasnem_kod, f.deviza_nev, f.deviza_arfolyam, "
                       "f.fizetesmod_kod, b.partner_nev FROM raktar_mozgas_fej f "
                       "JOIN bizonylatszoveg_fej b ON b.fej_kod = f.kod WHERE f.kod = $1::integer"),
        {qlonglong(kod)});
    if (r.rowCount() == 0) return;
    using F = TRaktar_mozgas_fejInfo;
    // Pairs column names with the members they fill. A new member needs its column in the SELECT
    // above as well as a pair here.
    platform::db::readRow(
        r, 0, info, {{"kod", &F::kod}, {"bizonylatszam", &F::bizonylatszam},
                     {"raktar_mozgas_bizonylat", &F::raktar_mozgas_bizonylat}, {"bizonylat_fajta", &F::bizonylat_fajta},
                     {"datum", &F::datum}, {"kelte", &F::kelte}, {"telj_datum", &F::telj_datum},
                     {"fiz_hatarido", &F::fiz_hatarido}, {"partner_kod", &F::partner_kod},
                     {"mozgasnem_kod", &F::mozgasnem_kod}, {"deviza_nev", &F::deviza_nev},
                     {"deviza_arfolyam", &F::deviza_arfolyam}, {"fizetesmod_kod", &F::fizetesmod_kod},
                     {"partner_nev", &F::partner_nev}});
}

// Works like the header look-up, on the supplier invoice table and without a join: the record is
// reset first and stays at its defaults when the key is unknown.
void dmdoc::GetSzallitoi_szamlakInfo(platform::db::Connection& conn, int kod, TSzallitoi_szamlakInfo& info)
{
    info = TSzallitoi_szamlakInfo();
    const auto r = conn.exec(
        QStringLiteral("SELECT kod, bizonylatszam, kelte, telj_datum, fiz_hatarido, partner_kod, deviza_nev, "
                       "deviza_arfolyam, fizetesmod_kod, netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, "
                       "brutto_vegosszeg_huf FROM szallitoi_szamlak WHERE kod = $1::integer"),
        {qlonglong(kod)});
    if (r.rowCount() == 0) return;
    using S = TSzallitoi_szamlakInfo;
    platform::db::readRow(
        r, 0, info, {{"kod", &S::kod}, {"bizonylatszam", &S::bizonylatszam}, {"kelte", &S::kelte},
                     {"telj_datum", &S::telj_datum}, {"fiz_hatarido", &S::fiz_hatarido},
                     {"partner_kod", &S::partner_kod}, {"deviza_nev", &S::deviza_nev},
                     {"deviza_arfolyam", &S::deviza_arfolyam}, {"fizetesmod_kod", &S::fizetesmod_kod},
                     {"netto_vegosszeg", &S::netto_vegosszeg}, {"brutto_vegosszeg", &S::brutto_vegosszeg},
                     {"netto_vegosszeg_huf", &S::netto_vegosszeg_huf},
                     {"brutto_vegosszeg_huf", &S::brutto_vegosszeg_huf}});
}

void dmdoc::GetSzamlazottIdoszak(platform::db::Connection& conn, int szerzodesKod, QDate& first, QDate& last)
{
    // The order matters: the first and last rows are taken below as the ends of the period.
    const auto r = conn.exec(
        QStringLiteral("SELECT ev, honap FROM szerzodes_szaml_idoszak WHERE szerzodes_kod = $1::integer ORDER BY ev, honap"),
        {qlonglong(szerzodesKod)});
    // A contract with no invoiced months leaves both dates invalid.
    first = last = QDate();
    if (r.rowCount() == 0) return;
    const int n = r.rowCount() - 1;
    // The period runs from the first day of the earliest month to the last day of the latest.
    // Months missing in between do not show in the result.
    first = QDate(int(r.asInteger(0, 0)), int(r.asInteger(0, 1)), 1);
    const QDate lastMonth(int(r.asInteger(n, 0)), int(r.asInteger(n, 1)), 1);
    // Going to the next month and back one day gives the right length for any month: for 2024 and
    // 2, 1 February becomes 1 March and then 29 February.
    last = lastMonth.addMonths(1).addDays(-1);
}

// Stores in a document the key, number and kind of the document that follows from it. A failed
// write is reported as false and not thrown. True means the statement ran; the number of rows it
// changed is not looked at, so an unknown kod also gives true.
bool dmdoc::SetCelbizonylat(platform::db::Connection& conn, int kod, int celKod, const QString& celBizonylatszam,
                            int celBizonylatFajta)
{
    try {
        dmtx::InCallerTransaction(conn, [&] {
            conn.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET cel_bizonylat = $2, cel_bizonylat_kod = $3::integer, "
                                            "cel_bizonylat_fajta = $4::integer WHERE kod = $1::integer"),
                             {qlonglong(kod), celBizonylatszam, qlonglong(celKod), qlonglong(celBizonylatFajta)});
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The log entry is written after the update has gone through, so a failed assignment leaves no
// trace in the log. It stands outside the try block: an exception from logging would reach the
// caller and would not become false.
bool TDM::SetProjectKod(int kod, int projekt)
{
    try {
        dmtx::InCallerTransaction(ZConnection, [&] {
            ZConnection.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET projekt = $2::integer WHERE kod = $1::integer"),
                             {qlonglong(kod), qlonglong(projekt)});
        });
    } catch (const std::exception&) {
        return false;
    }
    AddLogItem(QStringLiteral("PROJEKT BESOROLÁS"),
                       QStringLiteral("Módosítás: ") + QString::number(kod) + QStringLiteral(" új projekt szám: ") +
                           QString::number(projekt));
    return true;
}

// Deletes at most one row, the twin with the lowest key, and does nothing when the movement type
// has none.
void dmdoc::Delete_kapcsolt_mozgasnem(platform::db::Connection& conn, int mozgasnemKod)
{
    // Code 0 is "no movement type": every type without a twin links to it,
    // so it names no twin to delete.
    if (mozgasnemKod == 0) return;
    // Only a twin: a main row also names its twin in kapcsolt_mozgas, so the
    // link alone could point the other way.
    conn.exec(QStringLiteral("DELETE FROM mozgasnem WHERE kod = (SELECT kod FROM mozgasnem "
                                    "WHERE kapcsolt_mozgas = $1::integer AND sztorno = 1 "
                                    "ORDER BY kod LIMIT 1)"),
                     {qlonglong(mozgasnemKod)});
}

// Works in two steps: the dialog settles number, amounts, currency and ledger account in v, then
// the invoice is written from v and the remaining arguments. Returns the new key, or 0 with
// nothing stored when the dialog is not accepted.
int TDM::AddNew_szallitoi_szamla(const QString& bizonylatszam, int partnerKod, const QDate& teljDatum,
                                 const QDate& fizHatarido, int fizetesmodKod, int atvevoKod, const QDate& kelte,
                                 const Decimal& netto, const Decimal& brutto, const Decimal& nettoHuf,
                                 const Decimal& bruttoHuf, const QString& megjegyzes, int projekt, int penzeszkozKod,
                                 const Decimal& kerekitesHuf, const Decimal& kerekites, const QString& devizaNev,
                                 const Decimal& devizaArfolyam, const QString& fokonyviszam)
{
    TAddNew_szallitoi_szamla_dlgValues v;
    if (!SzallitoiSzamlaKerdes(*this, v, bizonylatszam, netto, brutto, nettoHuf, bruttoHuf, devizaNev, fokonyviszam))
        return 0;
    return SzallitoiSzamlaIras(*this, v, partnerKod, teljDatum, fizHatarido, fizetesmodKod, atvevoKod, kelte, megjegyzes,
                               projekt, penzeszkozKod, kerekitesHuf, kerekites, devizaArfolyam);
}

// Fills v with the proposed values, overwriting what it held, and lets the dialog change them.
// After a true result, use v and not the arguments passed in.
bool SzallitoiSzamlaKerdes(TDM& dm, TAddNew_szallitoi_szamla_dlgValues& v, const QString& bizonylatszam,
                           const Decimal& netto, const Decimal& brutto, const Decimal& nettoHuf,
                           const Decimal& bruttoHuf, const QString& devizaNev, const QString& fokonyviszam)
{
    v = SzallitoiSzamlaJavaslat(bizonylatszam, netto, brutto, nettoHuf, bruttoHuf, devizaNev, fokonyviszam);
    // A dialog function set on the data module takes precedence over the registered window. With
    // neither present the answer is false, so no invoice is recorded without a confirmation.
    return dm.RunSzallitoiSzamlaDialog ? dm.RunSzallitoiSzamlaDialog(v)
                                   : dmwindows::windows().szallitoiSzamla && dmwindows::windows().szallitoiSzamla(dm, v);
}

// Inserts the invoice from the confirmed values without asking anything. Database errors are not
// caught here, so they reach the caller.
int SzallitoiSzamlaIras(TDM& dm, const TAddNew_szallitoi_szamla_dlgValues& v, int partnerKod, const QDate& teljDatum,
                        const QDate& fizHatarido, int fizetesmodKod, int atvevoKod, const QDate& kelte,
                        const QString& megjegyzes, int projekt, int penzeszkozKod, const Decimal& kerekitesHuf,
                        const Decimal& kerekites, const Decimal& devizaArfolyam)
{
    // Money is stored at the columns' four decimals, halves to even.
    const auto m = [](const Decimal& d) { return QVariant::fromValue(d.rounded(4, platform::RoundingMode::HalfEven)); };
    // An invalid date is stored as NULL, so an unset deadline does not become a made-up day.
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // The partner as the data module's partner record gives it.
    TPartnerInfo p;
    // Without a partner, p keeps its empty defaults, and the COALESCE calls in the statement store
    // '' for its name and address fields.
    if (partnerKod != 0) dm.GetPartnerInfo(partnerKod, 0, 0, p);
    // The parameters are numbered by position, so keep the list and the numbers in step. The gross
    // totals $12 and $14 are used twice, also as the payable amounts; the rounding difference is
    // stored beside them and not added. VAT is gross less net, so 127 and 100 give 27. The ledger
    // account is $21 although its column stands last, after the partner fields $22 to $26.
    const auto r = dm.ZConnection.exec(
        QStringLiteral(
            "INSERT INTO szallitoi_szamlak (bizonylatszam, partner_kod, telj_datum, fiz_hatarido, fizetesmod_kod, "
            "atvevo_kod, kelte, projekt, deviza_arfolyam, deviza_nev, netto_vegosszeg, brutto_vegosszeg, "
            "netto_vegosszeg_huf, brutto_vegosszeg_huf, megjegyzes, penzeszkoz_kod, afa_vegosszeg, afa_vegosszeg_huf, "
            "kerekites, kerekites_huf, fizetendo, fizetendo_huf, partner_nev, partner_orszag, partner_iszam, "
            "partner_telepules, partner_cim, kapcsolt_fokonyviszam) "
            "VALUES ($1, $2::integer, $3::date, $4::date, $5::integer, $6::integer, $7::date, $8::integer, $9::numeric, "
            "$10, $11::numeric, $12::numeric, $13::numeric, $14::numeric, $15, $16::integer, $17::numeric, $18::numeric, "
            "$19::numeric, $20::numeric, $12::numeric, $14::numeric, COALESCE($22, ''), COALESCE($23, ''), "
            "COALESCE($24, ''), COALESCE($25, ''), COALESCE($26, ''), $21) RETURNING kod"),
        {v.bizonylatszam, qlonglong(partnerKod), date(teljDatum), date(fizHatarido), qlonglong(fizetesmodKod),
         qlonglong(atvevoKod), date(kelte), qlonglong(projekt), m(devizaArfolyam), v.deviza_nev, m(v.netto_vegosszeg),
         m(v.brutto_vegosszeg), m(v.netto_vegosszeg_huf), m(v.brutto_vegosszeg_huf), megjegyzes,
         qlonglong(penzeszkozKod), m(v.brutto_vegosszeg - v.netto_vegosszeg),
         m(v.brutto_vegosszeg_huf - v.netto_vegosszeg_huf), m(kerekites), m(kerekitesHuf), v.fokonyviszam, p.nev,
         p.Orszag, p.Iszam, p.Telepules, p.Cim});
    // RETURNING hands back the key the database gave the new row, which callers tell apart from
    // the 0 of a refused dialog.
    return int(r.asInteger(0, 0));
}
