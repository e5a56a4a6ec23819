/*
 * Prepares balance notices to customers about unpaid invoices. One filter selects the invoices for
 * the list, and a second, derived from it, serves the letter. egyenlegListaToltes folds the
 * invoice rows into a memory table with one row per partner, holding the summed debt, the invoice
 * numbers and the address found by egyenlegEmailCim. The attachment name is built separately from
 * the owner's name and the period.
 */
#include "analyses/registers/egyenlegkozlo.h"

#include "analyses/registers/vevoi_szla_nyilv.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"

namespace analyses {

using platform::Decimal;

// The names shift here: the kiegy dates fill datum1 and datum2, while the parameters datum1 and
// datum2 go to datum3 and datum4.
VevoiSzamlaSzuro egyenlegSzuro(const QDate& kiegy1, const QDate& kiegy2, const QDate& datum1, const QDate& datum2,
                               bool teljDatum)
{
    VevoiSzamlaSzuro sz;
    sz.datum1 = kiegy1;
    sz.datum2 = kiegy2;
    sz.datum3 = datum1;
    sz.datum4 = datum2;
    // Midnight at the start of the datum2 day, not its end.
    sz.datum5 = QDateTime(datum2, QTime(0, 0));
    sz.teljDatum = teljDatum;
    sz.csakLejart = true;
    sz.listaFajta = 1;
    sz.sorrend = 0;
    return sz;
}

VevoiSzamlaSzuro egyenlegLevelSzuro(const VevoiSzamlaSzuro& lista, bool megjegyzes)
{
    // Starts from a copy, so the dates and whatever is not reset below carry over from the list's
    // filter.
    VevoiSzamlaSzuro sz = lista;
    sz.MozgasnemKod = 0;
    sz.UzletkotoKod = -1;
    sz.FizetesmodKod = 0;
    sz.devizaNev.clear();
    sz.csakLejart = true;
    sz.penzugyiTr = false;
    sz.partnerReszossz = false;
    sz.listaFajta = 3;
    sz.sorrend = 0;
    sz.megjegyzes = megjegyzes;
    return sz;
}

QString egyenlegEmailCim(platform::db::Connection& db, int partnerKod)
{
    // Gives the first value trimmed, or an empty string when no row is found; for the flag that
    // turns into 0, so an unknown partner counts as not set.
    auto egy = [&db, partnerKod](const QString& sql) {
        const auto r = db.exec(sql, {partnerKod});
        return r.rowCount() ? r.asString(0, 0).trimmed() : QString();
    };
    const int emailben = egy(QStringLiteral("SELECT COALESCE(szamla_kuldese_emailban, 0) FROM partner WHERE kod = $1")).toInt();
    const QString cimzett = egy(QStringLiteral("SELECT email FROM partner_emailtar WHERE partner_kod = $1 "
                                               "AND szamla_cimzett = 1 ORDER BY kod DESC LIMIT 1"));
    const QString alap = egy(QStringLiteral("SELECT email FROM partner_emailtar WHERE partner_kod = $1 "
                                            "AND alapertelmezett = 1 ORDER BY kod DESC LIMIT 1"));
    // The invoice address counts only if the partner's flag is at least 1. With the flag at 0, or
    // no such address, the default one is returned, which may be empty. Among several candidates
    // the highest kod wins.
    if (emailben >= 1 && !cimzett.isEmpty()) return cimzett;
    return alap;
}

QString egyenlegCsatolmanyNev(const QString& tulajdonosNev, const QDate& tol, const QDate& ig)
{
    // "Minta Kft." from 2024.03.01. to 2024.03.31. gives
    // "Minta_Kft_VEVŐISZÁMLA_EGYENLEG_2024-03-01-_2024-03-31-". The closing dot of each date
    // becomes a dash too, and no file extension is added.
    QString nev = tulajdonosNev;
    nev.replace(QLatin1Char(' '), QLatin1Char('_'));
    nev.remove(QLatin1Char('.'));
    auto datum = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")).replace(QLatin1Char('.'), QLatin1Char('-')); };
    return nev + QStringLiteral("_VEVŐISZÁMLA_EGYENLEG_") + datum(tol) + QLatin1Char('_') + datum(ig);
}

void egyenlegListaMezok(platform::db::MemTable& t)
{
    using platform::db::FieldType;
    // Closed and cleared first, so that a repeated fill defines the fields afresh instead of
    // adding them a second time.
    t.close();
    t.clearFieldDefs();
    t.addField(QStringLiteral("kod"), FieldType::Integer);
    t.addField(QStringLiteral("partner_kod"), FieldType::Integer);
    t.addField(QStringLiteral("partner_nev"), FieldType::String, QStringLiteral("Partner"), 100);
    t.addField(QStringLiteral("tartozas"), FieldType::Integer, QStringLiteral("Tartozás"));
    t.addField(QStringLiteral("szamlak"), FieldType::String, QStringLiteral("Számlák"), 200);
    t.addField(QStringLiteral("email"), FieldType::String, QStringLiteral("Email"), 200);
    t.open();
}

// The partner's row is looked up in the table for each invoice, so the invoices need not arrive
// sorted by partner.
void egyenlegListaToltes(platform::db::MemTable& t, TZReadOnlyQuery& szamlak, platform::db::Connection& db)
{
    egyenlegListaMezok(t);
    for (szamlak.first(); !szamlak.eof(); szamlak.next()) {
        const qlonglong partner = szamlak.fieldByName(QStringLiteral("partner_kod")).asInteger();
        const QString szam = szamlak.fieldByName(QStringLiteral("bizonylatszam")).asString();
        // Each invoice is rounded to a whole number before adding, halves to the even side: 100.5
        // and 100.5 add up to 200, not 201.
        const qlonglong tartozas
            = szamlak.fieldByName(QStringLiteral("tartozas")).asDecimal().rounded(0, platform::RoundingMode::HalfEven).toInt64();
        if (t.locate(QStringLiteral("partner_kod"), partner)) {
            t.edit();
            // The list of numbers is cut to the field's 200 characters, but the debt below still
            // includes invoices whose number no longer fits.
            t.fieldByName(QStringLiteral("szamlak"))
                .setAsString((t.fieldByName(QStringLiteral("szamlak")).asString() + QStringLiteral("; ") + szam).left(200));
            t.fieldByName(QStringLiteral("tartozas")).setAsInteger(t.fieldByName(QStringLiteral("tartozas")).asInteger() + tartozas);
            t.post();
            continue;
        }
        t.append();
        t.fieldByName(QStringLiteral("partner_kod")).setAsInteger(partner);
        t.fieldByName(QStringLiteral("partner_nev")).setAsString(szamlak.fieldByName(QStringLiteral("nev")).asString().left(100));
        t.fieldByName(QStringLiteral("szamlak")).setAsString(szam.left(200));
        t.fieldByName(QStringLiteral("tartozas")).setAsInteger(tartozas);
        // Looked up when the partner's row is created, so its three queries run once per partner
        // and not for each invoice.
        t.fieldByName(QStringLiteral("email")).setAsString(egyenlegEmailCim(db, int(partner)).left(200));
        t.post();
    }
    t.first();
}

} // namespace analyses
