// Project look-ups: the project record, its turnover summary and date span;
// the partner event log.

#include <stdexcept>

#include <QtCore/QFile>

#include "data/dm.h"
#include "data/module/dm_topic_helpers.h"
#include "data/document_kinds.h"
#include "data/esemeny_naplo.h"
#include "platform/db/transaction.h"

using platform::Decimal;
using platform::db::Result;
using kinds::KindTrait;
using kinds::kindsParam;
namespace Fajta = kinds::Fajta;

namespace {

using TEgysegar = TDMFormula::TEgysegar;

Decimal decAt(const Result& r, int row, int column)
{
    return r.isNull(row, column) ? Decimal(0) : r.asDecimal(row, column);
}

// The program's rounding of a paid share: halves to the even neighbour.
Decimal roundPaid(const Decimal& d)
{
    return d.rounded(0, platform::RoundingMode::HalfEven);
}

void add(TEgysegar& e, const Decimal& net, const Decimal& gross)
{
    e.netto += net;
    e.brutto += gross;
}

Decimal withVat(const Decimal& net, const Decimal& ratePercent)
{
    return net * (Decimal(1) + ratePercent / Decimal(100));
}

const char* const kOpen = "(COALESCE(m.mennyiseg, 0) - COALESCE(m.mennyiseg_szamlazva, 0))";
const char* const kActive = "f.sztornozott_bizonylat_kod = 0 AND f.sztornozo_bizonylat_kod = 0";
const char* const kHasSnapshot = "EXISTS (SELECT 1 FROM bizonylatszoveg_fej bf WHERE bf.fej_kod = f.kod)";
const char* const kLineRate = "LEFT JOIN tetel t ON t.kod = m.tetel_kod LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs";

} // namespace

void TDM::GetProjektInfo(int projekt, TProjektInfo& info)
{
    info = TProjektInfo();
    const auto r = ZConnection.exec(
        QStringLiteral("SELECT kod, besorolas, partner_kod, helyszin, leiras, rogzites, datum1, datum2, utemezes, vegzi, "
                       "ellenorzi, megjegyzes, hasznalatban, statusz, bejelento, forditott_adozas, "
                       "forditott_adozas_afakulcs FROM projektek WHERE kod = $1::integer"),
        {qlonglong(projekt)});
    if (r.rowCount() > 0) {
        const auto i = [&](const char* c) {
            const QString n = QLatin1String(c);
            return r.isNull(0, n) ? 0 : int(r.asInteger(0, n));
        };
        const auto s = [&](const char* c) {
            const QString n = QLatin1String(c);
            return r.isNull(0, n) ? QString() : r.asString(0, n);
        };
        const auto d = [&](const char* c) {
            const QString n = QLatin1String(c);
            return r.isNull(0, n) ? QDate() : r.asDate(0, n);
        };
        info.kod = i("kod"), info.besorolas = i("besorolas"), info.partner_kod = i("partner_kod");
        info.helyszin = s("helyszin"), info.leiras = s("leiras");
        info.rogzites = d("rogzites"), info.datum1 = d("datum1"), info.datum2 = d("datum2");
        info.utemezes = i("utemezes"), info.utemezes2 = i("utemezes");
        info.vegzi = i("vegzi"), info.ellenorzi = i("ellenorzi"), info.megjegyzes = s("megjegyzes");
        info.hasznalatban = i("hasznalatban"), info.statusz = i("statusz"), info.bejelento = s("bejelento");
        info.forditott_adozas = i("forditott_adozas");
        info.forditott_adozas_afakulcs = i("forditott_adozas_afakulcs");
    }
    info.kod_szoveg = QString::number(info.kod).rightJustified(8, QLatin1Char('0'));
}

void TDM::GetProjektForgalomInfo(int kod, const QString& mode, TProjektForgalomInfo& info)
{
    info.kod = 0;
    if (kod == 0) return;
    // A mode outside the three is a programming error; it must not turn
    // into a summary of every project.
    QString filter;
    if (mode == QLatin1String("projekt"))
        filter = QStringLiteral("p.kod = $1::integer");
    else if (mode == QLatin1String("partner"))
        filter = QStringLiteral("p.partner_kod = $1::integer");
    else if (mode.isEmpty())
        filter = QStringLiteral("$1::integer IS NOT NULL");
    else
        throw std::invalid_argument(QStringLiteral("GetProjektForgalomInfo - érvénytelen mode: \"%1\"").arg(mode).toStdString());
    const QVariantList params{qlonglong(kod)};
    const auto sql = [&](QString text) { return text.replace(QStringLiteral("{F}"), filter); };
    const QString open = QLatin1String(kOpen), active = QLatin1String(kActive), snap = QLatin1String(kHasSnapshot),
                  lineRate = QLatin1String(kLineRate);

    TProjektForgalomInfo out;
    const QString huf = QStringLiteral("HUF");

    // Open delivery notes and project consumption notes, per partner and
    // classification kind; the partial sums all add up.
    const auto notes = ZConnection.exec(
        sql(QStringLiteral("SELECT f.bizonylat_fajta, sum(COALESCE(m.netto_egysegar_huf, 0) * %1) AS netto, "
                           "sum(COALESCE(m.brutto_egysegar_huf, 0) * %1) AS brutto, "
                           "sum(COALESCE(m.forras_raktar_atlagar, 0) * %1) AS konyv, "
                           "max(COALESCE(a.afakulcs, 0)) AS afakulcs "
                           "FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt "
                           "JOIN projekt_besorolas b ON b.kod = p.besorolas "
                           "JOIN raktar_mozgas m ON m.fej_kod = f.kod %2 "
                           "WHERE f.bizonylat_fajta = ANY($2::integer[]) AND %3 AND %4 AND {F} "
                           "GROUP BY f.bizonylat_fajta, f.partner_kod, b.automata_tervezes")
                .arg(open, lineRate, active, snap)),
        params + QVariantList{kindsParam(KindTrait::ProjectDelivery)});
    {
        const int kind = notes.requireColumn(QStringLiteral("bizonylat_fajta"));
        const int net = notes.requireColumn(QStringLiteral("netto"));
        const int gross = notes.requireColumn(QStringLiteral("brutto"));
        const int bookCol = notes.requireColumn(QStringLiteral("konyv"));
        const int vat = notes.requireColumn(QStringLiteral("afakulcs"));
        for (int i = 0; i < notes.rowCount(); ++i) {
            const bool delivery = notes.asInteger(i, kind) == Fajta::Szallito;
            const Decimal book = decAt(notes, i, bookCol);
            add(delivery ? out.szallitolevelek : out.projekt_szallitolevelek, decAt(notes, i, net),
                decAt(notes, i, gross));
            add(delivery ? out.szallitolevelek_nyilv : out.projekt_szallitolevelek_nyilv, book,
                withVat(book, decAt(notes, i, vat)));
        }
    }

    // Invoices, per document; the paid share of a zero-total invoice is 0.
    const auto invoices = ZConnection.exec(
        sql(QStringLiteral("SELECT f.netto_arbevetel_vegosszeg_huf, f.brutto_arbevetel_vegosszeg_huf, "
                           "(SELECT sum(COALESCE(m.forras_raktar_atlagar, 0) * COALESCE(m.mennyiseg, 0)) "
                           "   FROM raktar_mozgas m WHERE m.fej_kod = f.kod) AS konyv, "
                           "(SELECT max(COALESCE(a.afakulcs, 0)) FROM raktar_mozgas m %1 WHERE m.fej_kod = f.kod) "
                           "AS afakulcs, "
                           "CASE WHEN COALESCE(f.brutto_arbevetel_vegosszeg, 0) = 0 THEN 0 ELSE "
                           "  (SELECT COALESCE(sum(pi.osszeg), 0) FROM penzeszkoz_iktato pi "
                           "    WHERE pi.raktar_mozgas_fej_kod = f.kod) "
                           "  / f.brutto_arbevetel_vegosszeg * COALESCE(f.brutto_arbevetel_vegosszeg_huf, 0) END "
                           "AS fizetve "
                           "FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt "
                           "WHERE f.bizonylat_fajta = $2::integer AND %2 AND %3 AND {F}")
                .arg(lineRate, active, snap)),
        params + QVariantList{Fajta::Szamla});
    {
        const int net = invoices.requireColumn(QStringLiteral("netto_arbevetel_vegosszeg_huf"));
        const int gross = invoices.requireColumn(QStringLiteral("brutto_arbevetel_vegosszeg_huf"));
        const int bookCol = invoices.requireColumn(QStringLiteral("konyv"));
        const int vat = invoices.requireColumn(QStringLiteral("afakulcs"));
        const int paid = invoices.requireColumn(QStringLiteral("fizetve"));
        for (int i = 0; i < invoices.rowCount(); ++i) {
            add(out.szamlak, decAt(invoices, i, net), decAt(invoices, i, gross));
            const Decimal book = decAt(invoices, i, bookCol);
            add(out.szamlak_nyilv, book, withVat(book, decAt(invoices, i, vat)));
            out.szamlak_kifizetve.brutto += roundPaid(decAt(invoices, i, paid));
        }
    }

    const auto supplier = ZConnection.exec(
        sql(QStringLiteral("SELECT s.netto_vegosszeg_huf, s.brutto_vegosszeg_huf, "
                           "CASE WHEN COALESCE(s.brutto_vegosszeg, 0) = 0 THEN 0 ELSE "
                           "  (SELECT COALESCE(sum(pi.osszeg), 0) FROM penzeszkoz_iktato pi "
                           "    WHERE pi.szallitoi_szamlak_kod = s.kod) "
                           "  / s.brutto_vegosszeg * COALESCE(s.brutto_vegosszeg_huf, 0) END "
                           "FROM szallitoi_szamlak s JOIN projektek p ON p.kod = s.projekt "
                           "WHERE s.kod > 0 AND {F}")),
        params);
    for (int i = 0; i < supplier.rowCount(); ++i) {
        add(out.szallitoi_szamlak, decAt(supplier, i, 0), decAt(supplier, i, 1));
        out.szallitoi_szamlak_kifizetve.brutto += roundPaid(decAt(supplier, i, 2));
    }

    const auto planned = ZConnection.exec(
        sql(QStringLiteral(
                "SELECT COALESCE(sum(n), 0), COALESCE(sum(g), 0) FROM ("
                " SELECT sum(k.novekedes) AS n, sum(k.novekedes + k.afa) AS g FROM projektek_konyveles k "
                "  JOIN projektek p ON p.kod = k.projekt LEFT JOIN projekt_besorolas b ON b.kod = p.besorolas "
                "  WHERE k.tipus = 1 AND k.novekedes > 0 AND COALESCE(b.automata_tervezes, 0) <> 1 AND {F} "
                " UNION ALL "
                " SELECT sum(COALESCE(m.netto_egysegar_huf, 0) * %1), sum(COALESCE(m.brutto_egysegar_huf, 0) * %1) "
                "  FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt "
                "  JOIN projekt_besorolas b ON b.kod = p.besorolas JOIN raktar_mozgas m ON m.fej_kod = f.kod "
                "  WHERE f.bizonylat_fajta = ANY($2::integer[]) AND b.automata_tervezes = 1 AND %2 AND {F} "
                " UNION ALL "
                " SELECT sum(f.netto_arbevetel_vegosszeg_huf), sum(f.brutto_arbevetel_vegosszeg_huf) "
                "  FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt "
                "  JOIN projekt_besorolas b ON b.kod = p.besorolas "
                "  WHERE f.bizonylat_fajta = $3::integer AND b.automata_tervezes = 1 AND %2 AND {F}) x")
                .arg(open, active)),
        params + QVariantList{kindsParam(KindTrait::ProjectDelivery), Fajta::Szamla});
    add(out.tervezett_bevetel, decAt(planned, 0, 0), decAt(planned, 0, 1));

    const auto costs = ZConnection.exec(
        sql(QStringLiteral(
                "SELECT COALESCE(sum(n), 0), COALESCE(sum(g), 0) FROM ("
                " SELECT -sum(k.novekedes) AS n, -sum(k.novekedes + k.afa) AS g FROM projektek_konyveles k "
                "  JOIN projektek p ON p.kod = k.projekt LEFT JOIN projekt_besorolas b ON b.kod = p.besorolas "
                "  WHERE k.tipus = 1 AND k.novekedes < 0 AND COALESCE(b.automata_tervezes, 0) <> 1 AND {F} "
                " UNION ALL "
                " SELECT book, book * (1 + rate / 100) FROM ("
                "  SELECT sum(COALESCE(m.forras_raktar_atlagar, 0) * %1) AS book, max(COALESCE(a.afakulcs, 0)) AS rate "
                "   FROM raktar_mozgas_fej f JOIN projektek p ON p.kod = f.projekt "
                "   JOIN projekt_besorolas b ON b.kod = p.besorolas JOIN raktar_mozgas m ON m.fej_kod = f.kod %2 "
                "   WHERE f.bizonylat_fajta = ANY($2::integer[]) AND b.automata_tervezes = 1 AND %3 AND {F} "
                "   GROUP BY f.partner_kod) per_partner) x")
                .arg(open, lineRate, active)),
        params + QVariantList{kindsParam(KindTrait::ProjectCost)});
    add(out.koltseg, decAt(costs, 0, 0), decAt(costs, 0, 1));

    const auto bookings = ZConnection.exec(
        sql(QStringLiteral("SELECT COALESCE(sum(k.novekedes) FILTER (WHERE k.tipus = 4), 0), "
                           "COALESCE(sum(k.novekedes) FILTER (WHERE k.tipus = 5), 0) "
                           "FROM projektek_konyveles k JOIN projektek p ON p.kod = k.projekt WHERE {F}")),
        params);
    out.konyveles_tipus4 = decAt(bookings, 0, 0);
    out.konyveles_tipus5 = decAt(bookings, 0, 1);

    out.konyvelt_bevetel = out.szamlak;
    add(out.nyilvantartasi_ertek, out.szallitolevelek_nyilv.netto + out.projekt_szallitolevelek_nyilv.netto +
                                      out.szamlak_nyilv.netto,
        out.szallitolevelek_nyilv.brutto + out.projekt_szallitolevelek_nyilv.brutto + out.szamlak_nyilv.brutto);
    for (TEgysegar* e : {&out.tervezett_bevetel, &out.konyvelt_bevetel, &out.szallitolevelek,
                         &out.projekt_szallitolevelek, &out.szamlak, &out.szamlak_kifizetve, &out.nyilvantartasi_ertek,
                         &out.szallitolevelek_nyilv, &out.projekt_szallitolevelek_nyilv, &out.szamlak_nyilv,
                         &out.szallitoi_szamlak, &out.szallitoi_szamlak_kifizetve})
        e->deviza_nev = huf;
    info = out;
}

void TDM::GetMaxMinProjektDatum(int projekt, QDate& start, QDate& end)
{
    const QVariantList params{qlonglong(projekt)};
    const auto d = [](const Result& r, int c) { return r.rowCount() && !r.isNull(0, c) ? r.asDate(0, c) : QDate(); };
    const auto p = projekt != 0
                       ? ZConnection.exec(QStringLiteral("SELECT datum1, datum2 FROM projektek WHERE kod = $1::integer"), params)
                       : ZConnection.exec(QStringLiteral("SELECT min(datum1), max(datum2) FROM projektek "
                                                         "WHERE kod <> 0 AND $1::integer = 0"),
                                          params);
    start = d(p, 0);
    end = d(p, 1);
    // A date before the start or after the end widens the span; a missing
    // start or end counts as the earliest date.
    const auto widen = [&](const QDate& lowest, const QDate& highest) {
        if (lowest.isValid() && start.isValid() && lowest < start) start = lowest;
        if (highest.isValid() && (!end.isValid() || highest > end)) end = highest;
    };
    const auto k = ZConnection.exec(QStringLiteral("SELECT min(datum), max(datum) FROM projektek_konyveles "
                                                   "WHERE ($1::integer = 0 OR projekt = $1::integer)"),
                                    params);
    widen(d(k, 0), d(k, 1));
    const auto f = ZConnection.exec(QStringLiteral("SELECT min(datum), max(datum), max(fiz_hatarido) FROM raktar_mozgas_fej "
                                                   "WHERE ($1::integer = 0 OR projekt = $1::integer)"),
                                    params);
    widen(d(f, 0), d(f, 1));
    widen(QDate(), d(f, 2));
    if (!start.isValid() || !end.isValid()) {
        const QDate today = ZConnection.exec(QStringLiteral("SELECT current_date")).asDate(0, 0);
        if (!start.isValid()) start = today;
        if (!end.isValid()) end = today;
    }
}

void TDM::GetEsemenyInfo(int kod, TEsemenyInfo& info)
{
    info.kod = 0;
    const auto r = ZConnection.exec(QStringLiteral("SELECT kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, partner_kod "
                                                   "FROM esemeny_naplo WHERE kod = $1::integer"),
                                    {qlonglong(kod)});
    if (r.rowCount() != 1) return;
    const auto i = [&](const QString& c) { return r.isNull(0, c) ? 0 : int(r.asInteger(0, c)); };
    const auto s = [&](const QString& c) { return r.isNull(0, c) ? QString() : r.asString(0, c); };
    info.kod = i(QStringLiteral("kod"));
    info.naploszam = i(QStringLiteral("naploszam"));
    info.esemeny_kod = i(QStringLiteral("esemeny_kod"));
    info.megjegyzes = s(QStringLiteral("megjegyzes"));
    info.leiras = s(QStringLiteral("leiras"));
    const QString datum = QStringLiteral("datum");
    info.datum = r.isNull(0, datum) ? QDate() : r.asDate(0, datum);
    info.partner_kod = i(QStringLiteral("partner_kod"));
}

int TDM::AddNew_Esemeny(int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
                        const QString& fileName, const QString& fileKind, int emailKuldemenySzam)
{
    QVariant document, documentKind = QString();
    if (fileKind == QLatin1String("RTF") && !fileName.isEmpty() && QFile::exists(fileName)) {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly)) {
            document = f.readAll();
            documentKind = QStringLiteral("RTF");
        }
    }
    // The journal number is the next free one of the partner's entries,
    // taken under the partner's numbering lock so that two workstations
    // filing at once get consecutive numbers.
    auto tx = platform::db::Transaction::joinOrBegin(ZConnection);
    esemenynaplo::Zar(ZConnection, partnerKod);
    const auto r = ZConnection.exec(
        QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, "
                       "kapcsolt_dokumentum1, kapcsolt_dokumentum1_tipusa, email_kuldemeny_szam, c_userid, c_date, c_time) "
                       "VALUES ($1::integer, (SELECT COALESCE(max(naploszam), 0) + 1 FROM esemeny_naplo "
                       "WHERE partner_kod = $1::integer), -10, $2, $3, $4::date, $5::bytea, $6, $7::integer, $8, "
                       "current_date, localtime) RETURNING kod"),
        {qlonglong(partnerKod), esemenynaplo::Megjegyzes(megjegyzes), leiras, datum.isValid() ? QVariant(datum) : QVariant(),
         document, documentKind, qlonglong(emailKuldemenySzam), dmtopic::StampUserId()});
    const int kod = int(r.asInteger(0, 0));
    tx.commit();
    return kod;
}

// ---- the event log's numbering lock and filed printed forms ---------------

namespace esemenynaplo {

void Zar(platform::db::Connection& db, int partnerKod)
{
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1::integer, $2::integer)"),
            {qlonglong(ZarKulcs), qlonglong(partnerKod)});
}

QString Megjegyzes(const QString& megjegyzes) { return megjegyzes.left(100); }

int AddNyomtatvany(TDM& dm, int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
                   const QString& doccode, const QList<QByteArray>& oldalak)
{
    auto& ZConnection = dm.ZConnection;
    QString columns, values;
    QVariantList params{qlonglong(partnerKod), Megjegyzes(megjegyzes), leiras,
                        datum.isValid() ? QVariant(datum) : QVariant(), doccode.left(10), dmtopic::StampUserId()};
    for (int n = 1; n <= 10 && n <= oldalak.size(); ++n) {
        if (oldalak.at(n - 1).isEmpty()) continue;
        // Column names come from this fixed pattern, never from data.
        columns += QStringLiteral(", kapcsolt_dokumentum%1, kapcsolt_dokumentum%1_tipusa").arg(n);
        params << oldalak.at(n - 1);
        values += QStringLiteral(", $%1::bytea, 'RTF'").arg(params.size());
    }
    auto tx = platform::db::Transaction::joinOrBegin(ZConnection);
    Zar(ZConnection, partnerKod);
    const auto r = ZConnection.exec(
        QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, "
                       "doccode, c_userid, c_date, c_time")
            + columns
            + QStringLiteral(") VALUES ($1::integer, (SELECT COALESCE(max(naploszam), 0) + 1 FROM esemeny_naplo "
                             "WHERE partner_kod = $1::integer), -10, $2, $3, $4::date, $5, $6, current_date, localtime")
            + values + QStringLiteral(") RETURNING kod"),
        params);
    const int kod = int(r.asInteger(0, 0));
    tx.commit();
    return kod;
}

} // namespace esemenynaplo
