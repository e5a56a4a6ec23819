/*
 * Builds the order preparation list in steps. The caller sets the sort and filters on the request,
 * elokeszitesSorok runs the planning statement, adds the item codes from a second query and has
 * ertekel price each row, and elokeszitesLista drops the rows without need and sums the rest.
 * elokeszitesRendeles hands rows to rendelesKitolt for a supplier order. A row carries the amounts
 * and prices ertekel needs, so another valuation can be worked out without a new query.
 */
#include "planning/orders/rendeles_elokeszites.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

#include "data/document_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace planning::orders {

using platform::Decimal;

QString ertekelesFelirat(Ertekeles e)
{
    switch (e) {
    case Ertekeles::AtlagAr: return QStringLiteral("Mérlegelt átlagáron");
    case Ertekeles::Fifo: return QStringLiteral("FIFO");
    case Ertekeles::KiskerBrutto: return QStringLiteral("Kiskereskedelmi áron (bruttó)");
    case Ertekeles::KiskerNetto: return QStringLiteral("Kiskereskedelmi áron (nettó)");
    // Leaves the switch for the return below, which thus also serves a value outside the enum.
    case Ertekeles::UtolsoBeszerzesi: break;
    }
    return QStringLiteral("Utolsó beszerzési áron");
}

Ertekeles alapErtekeles(int arnyilvantartasModja, bool beszerzesiArLathato)
{
    if (!beszerzesiArLathato) return Ertekeles::KiskerBrutto;
    switch (arnyilvantartasModja) {
    case 1: return Ertekeles::Fifo;
    case 2: return Ertekeles::KiskerBrutto;
    default: break;
    }
    return Ertekeles::AtlagAr;
}

QString arazasFelirat(SzuksegletArazas a)
{
    return a == SzuksegletArazas::UtolsoBeszerzesi ? QStringLiteral("Legutolsó beszerzési ár szerint.")
                                                   : QStringLiteral("Választott értékelésmóddal számított átalag.");
}

void elokeszitesSorrend(KeszletSzuksegletKeres& k, int sorrend)
{
    static const QString sorok[] = {QStringLiteral("sor2"), QStringLiteral("sor3"), QStringLiteral("sor4")};
    const QString nev = QStringLiteral("lang_0000040e");
    // A fresh Rendezes also puts the direction back to ascending. A sorrend of 2 gives sor3 and
    // then the name; a value outside 1 to 3 gives the name first.
    k.rendezes = {};
    k.tovabbiRendezes.clear();
    if (sorrend >= 1 && sorrend <= 3) {
        k.rendezes.kulcs = sorok[sorrend - 1];
        k.tovabbiRendezes << nev;
    } else {
        k.rendezes.kulcs = nev;
        k.tovabbiRendezes << sorok[0] << sorok[1] << sorok[2];
    }
}

void elokeszitesSzurok(KeszletSzuksegletKeres& k)
{
    k.hasznalatbanSzuro = true;
    k.munkatarsId.clear();
    k.tetelKod = 0;
}

// With a stock of 4 and an atlagarOsszeg of 1000, AtlagAr gives a unit value of 250. A need of 6
// is then worth 1500 when priced by the valuation, or 1800 when priced by a last purchase price of
// 300. The two retail cases go the other way, from the unit price to the sum, so they keep their
// unit price at zero stock.
void ertekel(ElokeszitesSor& s, Ertekeles e, SzuksegletArazas a)
{
    const Decimal& k = s.t.keszlet;
    // Without stock there is nothing to divide by; the unit value becomes 0, and so does a need
    // priced by it.
    auto egyseg = [&k](const Decimal& osszeg) { return k.isZero() ? Decimal() : osszeg / k; };
    switch (e) {
    case Ertekeles::AtlagAr:
        s.osszeg = s.t.atlagarOsszeg;
        s.egysegar = egyseg(s.osszeg);
        break;
    case Ertekeles::Fifo:
        s.osszeg = s.t.fifoOsszeg;
        s.egysegar = egyseg(s.osszeg);
        break;
    case Ertekeles::KiskerBrutto:
        s.egysegar = s.t.kiskerarBrutto;
        s.osszeg = s.egysegar * k;
        break;
    case Ertekeles::KiskerNetto:
        s.egysegar = s.t.kiskerar;
        s.osszeg = s.egysegar * k;
        break;
    case Ertekeles::UtolsoBeszerzesi:
        // The unit value is divided back out of the sum, so at zero stock it is 0 even when the
        // last purchase price is known.
        s.osszeg = s.utolsobeszerzesiar * k;
        s.egysegar = egyseg(s.osszeg);
        break;
    }
    s.szukseges_ertek = s.t.szukseges * (a == SzuksegletArazas::UtolsoBeszerzesi ? s.utolsobeszerzesiar : s.egysegar);
}

QList<ElokeszitesSor> elokeszitesSorok(platform::db::Connection& conn, const KeszletSzuksegletKeres& k, Ertekeles e,
                                       SzuksegletArazas a, bool beszerzesiArLathato, const QString& fajlNev)
{
    // Has to come before the rows are valued, because ertekel takes the valuation as given and
    // does not look at the user's right.
    if (!beszerzesiArLathato) e = Ertekeles::KiskerBrutto;
    const QList<TervSor> terv = tervSorok(conn, k, ArMod::UtolsoBeszerzesi, beszerzesiArLathato, fajlNev);
    // The item's own codes the list prints beside the planning columns.
    QVariantList kodok;
    for (const TervSor& t : terv) kodok << t.kod;
    struct Kodok {
        QString szoveges, vonalkod, fokonyvi;
        int engedely = 0;
    };
    QHash<int, Kodok> tetelKodok;
    if (!kodok.isEmpty()) {
        const platform::db::Result r = conn.exec(
            QStringLiteral("SELECT kod, szoveges_kod, vonalkod, kapcsolt_fokonyviszam, engedely_koteles FROM tetel WHERE kod = ANY($1)"),
            {QVariant(kodok)});
        auto txt = [&r](int i, int c) { return r.isNull(i, c) ? QString() : r.asString(i, c); };
        const int kod = r.requireColumn(QStringLiteral("kod")), szoveges = r.requireColumn(QStringLiteral("szoveges_kod")),
                  vonalkod = r.requireColumn(QStringLiteral("vonalkod")),
                  fokonyvi = r.requireColumn(QStringLiteral("kapcsolt_fokonyviszam")),
                  engedely = r.requireColumn(QStringLiteral("engedely_koteles"));
        for (int i = 0; i < r.rowCount(); ++i)
            tetelKodok.insert(int(r.asInteger(i, kod)), {txt(i, szoveges), txt(i, vonalkod), txt(i, fokonyvi),
                                                         r.isNull(i, engedely) ? 0 : int(r.asInteger(i, engedely))});
    }
    QList<ElokeszitesSor> out;
    out.reserve(terv.size());
    for (const TervSor& t : terv) {
        ElokeszitesSor s;
        s.t = t;
        // An item the query did not return gets empty codes and an engedely of 0.
        const Kodok c = tetelKodok.value(t.kod);
        s.szoveges_kod = c.szoveges;
        s.vonalkod = c.vonalkod;
        s.kapcsolt_fokonyviszam = c.fokonyvi;
        s.engedely_koteles = c.engedely;
        s.utolsobeszerzesiar = t.utolso[0].value_or(Decimal());
        // ertekel reads utolsobeszerzesiar, so that field has to be filled first.
        ertekel(s, e, a);
        out << s;
    }
    return out;
}

ElokeszitesLista elokeszitesLista(const QList<ElokeszitesSor>& sorok)
{
    ElokeszitesLista l;
    for (const ElokeszitesSor& s : sorok) {
        // A skipped row also leaves its stock value out of osszeg, so the sums cover the printed
        // rows only; a negative need is not zero and stays.
        if (s.t.szukseges.isZero()) continue;
        l.sorok << s;
        l.osszeg += s.osszeg;
        l.szukseges_ertek += s.szukseges_ertek;
    }
    return l;
}

int elokeszitesRaktar(platform::db::Connection& conn)
{
    // With several default warehouses the lowest code is taken.
    const platform::db::Result r = conn.exec(QStringLiteral("SELECT kod FROM raktar_nevek WHERE alapertelmezett = 1 ORDER BY 1"));
    return r.rowCount() > 0 ? int(r.asInteger(0, 0)) : 1;
}

int elokeszitesRendeles(TDM& dm, platform::db::Connection& conn, docbuild::DocumentBuilder& b, int partnerKod,
                        const QDate& datum, const QList<ElokeszitesSor>& sorok, bool interaktiv)
{
    RendelesKeszites r;
    r.fajta = kinds::Fajta::SzallitoiRendeles;
    r.partnerKod = partnerKod;
    r.partnerAdatok = false;
    r.raktarKod = elokeszitesRaktar(conn);
    r.datum = datum;
    r.interaktiv = interaktiv;
    QList<TervSor> terv;
    terv.reserve(sorok.size());
    // Only the code, the need and the unit value go over; the other TervSor fields keep their
    // defaults. Rows with no need are not filtered here, so the caller passes the sorok of
    // elokeszitesLista to leave them out. The unit value is the valuation's even when the need was
    // priced by the last purchase price.
    for (const ElokeszitesSor& s : sorok) {
        TervSor t;
        t.kod = s.t.kod;
        t.szukseges = s.t.szukseges;
        t.egysegar = s.egysegar;
        terv << t;
    }
    return rendelesKitolt(dm, b, r, terv);
}

} // namespace planning::orders
