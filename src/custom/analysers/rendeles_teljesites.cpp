/*
 * Lists the customer orders of a period line by line, with the delivered quantity and the
 * difference still owed. rendelesek first reads the order lines through rendelesStatement, whose
 * subquery already sums the deliveries per reference number and item. When the fulfilment rows are
 * wanted and the list type allows them, a second statement fetches the delivering documents of all
 * lines at once, and they are handed out in memory by the same two keys. Both statements take
 * their deliveries from one shared FROM and WHERE text, so the sum and the detail rows rest on the
 * same documents.
 */
#include "custom/analysers/rendeles_teljesites.h"

#include <map>

#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"

namespace custom {

using analyses::SqlSzoveg;
using platform::Decimal;

namespace {

// Both statements bind this list to :szallitas_fajtak, so a kind added here enters the delivered
// sum and the detail rows together, while fajtaSzoveg would still give it an empty text.
const QVariantList& rtSzallitasFajtak()
{
    static const QVariantList l{kinds::Fajta::Szamla, kinds::Fajta::Szallito};
    return l;
}

// The delivered lines joined to their serial rows.
void rtTeljesitesForras(SqlSzoveg& s, const QString& behuzas)
{
    s.add(behuzas + QStringLiteral("FROM raktar_mozgas_fej"));
    s.add(behuzas + QStringLiteral("INNER JOIN raktar_mozgas ON (raktar_mozgas.fej_kod = raktar_mozgas_fej.kod)"));
    s.add(behuzas + QStringLiteral("INNER JOIN raktar_mozgas_egyedi ON (raktar_mozgas_egyedi.rm_kod = raktar_mozgas.kod)"));
    s.add(behuzas + QStringLiteral("INNER JOIN tetel_egyedi ON (tetel_egyedi.kod = raktar_mozgas_egyedi.egyedi_azonosito_kod)"));
    // Names the parameter without binding it, so each statement built on this text has to bind
    // szallitas_fajtak itself. The WHERE stands last so that the caller can go on with a GROUP BY
    // or with further AND conditions.
    s.add(behuzas + QStringLiteral("WHERE raktar_mozgas_fej.bizonylat_fajta = ANY(:szallitas_fajtak)"));
}

} // namespace

const QStringList& rendelesListaFeliratok()
{
    // The texts stand in the order of the enum values 0, 1 and 2, so a list type can serve as the
    // index of its caption.
    static const QStringList l{QStringLiteral("Beérkezett és visszaigazolt rendelések"), QStringLiteral("Csak teljesült rendelések"),
                               QStringLiteral("Csak nem teljesült rendelések")};
    return l;
}

bool teljesitesValaszthato(RendelesLista l) { return l != RendelesLista::NemTeljesult; }

QString TeljesitesSor::fajtaSzoveg() const
{
    if (bizonylatFajta == kinds::Fajta::Szamla) return QStringLiteral("számla");
    if (bizonylatFajta == kinds::Fajta::Szallito) return QStringLiteral("szállító");
    // Other kinds get an empty text; the statement that fills these rows selects just the two
    // above.
    return {};
}

SqlSzoveg rendelesStatement(const RendelesSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("select raktar_mozgas_fej.kod as fej_kod, raktar_mozgas_fej.telj_datum, raktar_mozgas_fej.kelte,"));
    s.add(QStringLiteral("       raktar_mozgas_fej.hivszam, raktar_mozgas_fej.megjegyzes, raktar_mozgas_fej.torolve,"));
    s.add(QStringLiteral("       raktar_mozgas.tetel_kod, raktar_mozgas.mennyiseg,"));
    s.add(QStringLiteral("       tetel.lang_0000040e as tetel_nev, tetel.sor2 as tetel_sor2, tetel.sor3 as tetel_sor3, "
                         "tetel.sor4 as tetel_sor4,"));
    s.add(QStringLiteral("       mennyisegi_egyseg.lang_0000040e as mee, teljesites.mennyiseg as t_mennyiseg"));
    s.add(QStringLiteral("  from raktar_mozgas_fej"));
    s.add(QStringLiteral("  inner join raktar_mozgas on (raktar_mozgas.fej_kod = raktar_mozgas_fej.kod)"));
    s.add(QStringLiteral("  inner join tetel on (tetel.kod = raktar_mozgas.tetel_kod)"));
    s.add(QStringLiteral("  left join mennyisegi_egyseg on (mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg)"));
    // Deliveries are summed before they are joined to the orders, so several delivering documents
    // do not multiply an order line. The left join keeps lines without a delivery, with
    // t_mennyiseg null.
    s.add(QStringLiteral("  left join (select tetel_egyedi.egyedi_azonosito, raktar_mozgas.tetel_kod, "
                         "sum(raktar_mozgas.mennyiseg) as mennyiseg"));
    rtTeljesitesForras(s, QStringLiteral("               "));
    s.add(QStringLiteral("              group by tetel_egyedi.egyedi_azonosito, raktar_mozgas.tetel_kod) teljesites"));
    s.add(QStringLiteral("    ON (raktar_mozgas_fej.hivszam = teljesites.egyedi_azonosito) and "
                         "(raktar_mozgas.tetel_kod = teljesites.tetel_kod)"));
    s.add(QStringLiteral(" where raktar_mozgas_fej.bizonylat_fajta = :rendeles_fajta"));
    // Both ends of the period are included, and the limit applies to the order's own date, not to
    // that of the delivery.
    s.add(QStringLiteral("   and raktar_mozgas_fej.kelte >= :datum1"));
    s.add(QStringLiteral("   and raktar_mozgas_fej.kelte <= :datum2"));
    switch (sz.lista) {
    case RendelesLista::Mind: break;
    // The quantities must be equal, so 10 ordered with 10 delivered is listed. A line without a
    // delivery compares with null, which is not true in SQL, and drops out.
    case RendelesLista::Teljesult: s.add(QStringLiteral("    and raktar_mozgas.mennyiseg = teljesites.mennyiseg")); break;
    case RendelesLista::NemTeljesult:
        // Takes what is not an exact match: of 10 ordered, 4 or 12 delivered. The null test has to
        // be spelled out, because the comparison alone would lose the lines without a delivery.
        s.add(QStringLiteral("    and ((raktar_mozgas.mennyiseg <> teljesites.mennyiseg) or (teljesites.mennyiseg is null))"));
        break;
    }
    // A null torolve counts as not deleted. Without the coalesce such orders would vanish from the
    // list, as null <> 1 is not true.
    if (!sz.torolt) s.add(QStringLiteral("    and (coalesce(raktar_mozgas_fej.torolve, 0) <> 1)"));
    // The line's own code comes last, to give lines that agree in date, reference and item a fixed
    // order.
    s.add(QStringLiteral(" order by raktar_mozgas_fej.kelte, raktar_mozgas_fej.hivszam, raktar_mozgas.tetel_kod, raktar_mozgas.kod"));
    s.bind(QStringLiteral("szallitas_fajtak"), rtSzallitasFajtak());
    s.bind(QStringLiteral("rendeles_fajta"), kinds::Fajta::VevoiRendeles);
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    return s;
}

SqlSzoveg teljesitesStatement(const QStringList& hivszamok, const QList<int>& tetelek)
{
    SqlSzoveg s;
    s.add(QStringLiteral("select raktar_mozgas_fej.kelte, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.bizonylat_fajta, "
                         "tetel_egyedi.egyedi_azonosito, raktar_mozgas.tetel_kod, raktar_mozgas.mennyiseg"));
    rtTeljesitesForras(s, QStringLiteral("  "));
    // The two lists are filtered independently of each other, so the result may hold pairs of
    // reference and item that no order line has; rendelesek sorts these out by looking up the
    // exact pair.
    s.add(QStringLiteral("    and tetel_egyedi.egyedi_azonosito = ANY(:hivszamok)"));
    s.add(QStringLiteral("    and raktar_mozgas.tetel_kod = ANY(:tetelek)"));
    // This order carries over into each line's teljesitesek, since the rows are appended as they
    // are read.
    s.add(QStringLiteral("  order by raktar_mozgas_fej.kelte, raktar_mozgas_fej.bizonylatszam, raktar_mozgas.kod"));
    QVariantList h;
    for (const QString& v : hivszamok) h << v;
    s.bind(QStringLiteral("szallitas_fajtak"), rtSzallitasFajtak());
    s.bind(QStringLiteral("hivszamok"), h);
    s.bind(QStringLiteral("tetelek"), analyses::kodokParam(tetelek));
    return s;
}

QString rendelesSzuroSor(const RendelesSzuro& sz)
{
    const QString f = QStringLiteral("yyyy.MM.dd.");
    // January 2024 reads "2024.01.01. - 2024.01.31."; an invalid date formats as an empty text.
    QString s = QStringLiteral("Visszaigazolások időszaka: ") + sz.datum1.toString(f) + QStringLiteral(" - ") + sz.datum2.toString(f);
    // Tests the same two conditions as rendelesek, so the line does not announce fulfilment rows
    // that were not loaded.
    if (sz.teljesitesek && teljesitesValaszthato(sz.lista)) s += QStringLiteral(" [Teljesítés sorok megjelenítve]");
    if (sz.torolt) s += QStringLiteral(" [Törölt rendelések is a listában]");
    return s;
}

std::vector<RendelesSor> rendelesek(platform::db::Connection& db, const RendelesSzuro& sz)
{
    std::vector<RendelesSor> sorok;
    {
        TZReadOnlyQuery q(&db);
        analyses::lekerdezesNyit(q, rendelesStatement(sz), QStringLiteral("EGYEDI_51_Beerkezett_rendelesek_ZQuery.sql"));
        for (q.first(); !q.eof(); q.next()) {
            RendelesSor r;
            r.fejKod = int(q.fieldByName(QStringLiteral("fej_kod")).asInteger());
            r.teljDatum = q.fieldByName(QStringLiteral("telj_datum")).asDate();
            r.kelte = q.fieldByName(QStringLiteral("kelte")).asDate();
            r.hivszam = q.fieldByName(QStringLiteral("hivszam")).asString();
            r.megjegyzes = q.fieldByName(QStringLiteral("megjegyzes")).asString();
            r.torolve = q.fieldByName(QStringLiteral("torolve")).asInteger() == 1;
            r.tetelKod = int(q.fieldByName(QStringLiteral("tetel_kod")).asInteger());
            // The four parts are joined even when some are empty, so a name alone ends in three
            // spaces; the whole is then cut to 190 characters.
            r.tetelAdatsor = QStringList{q.fieldByName(QStringLiteral("tetel_nev")).asString(),
                                         q.fieldByName(QStringLiteral("tetel_sor2")).asString(),
                                         q.fieldByName(QStringLiteral("tetel_sor3")).asString(),
                                         q.fieldByName(QStringLiteral("tetel_sor4")).asString()}
                                 .join(u' ')
                                 .left(190);
            r.mee = q.fieldByName(QStringLiteral("mee")).asString();
            r.mennyiseg = q.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
            const platform::db::Field& t = q.fieldByName(QStringLiteral("t_mennyiseg"));
            // Null stays an empty optional, which keeps a line without a delivery apart from one
            // whose delivered sum is zero.
            if (!t.isNull()) r.tMennyiseg = t.asDecimal();
            // With nothing delivered the whole quantity is owed: 10 gives 10. With 4 delivered it
            // gives 6, and with 12 delivered it gives -2.
            r.tartozas = r.mennyiseg - r.tMennyiseg.value_or(Decimal());
            sorok.push_back(std::move(r));
        }
    }
    // Without order lines there is nothing to look up, and the second statement would run with
    // empty arrays.
    if (!sz.teljesitesek || !teljesitesValaszthato(sz.lista) || sorok.empty()) return sorok;
    QStringList hivszamok;
    QList<int> tetelek;
    for (const RendelesSor& r : sorok) {
        // A reference or an item goes into the parameters once, however many lines share it.
        if (!hivszamok.contains(r.hivszam)) hivszamok << r.hivszam;
        if (!tetelek.contains(r.tetelKod)) tetelek << r.tetelKod;
    }
    // With order lines (A, 1) and (B, 2) the statement may also return (A, 2); it lands under its
    // own key, which no line looks up.
    std::map<std::pair<QString, int>, std::vector<TeljesitesSor>> kulcs;
    TZReadOnlyQuery q(&db);
    analyses::lekerdezesNyit(q, teljesitesStatement(hivszamok, tetelek), QStringLiteral("EGYEDI_51_Beerkezett_rendelesek_t_ZQuery.sql"));
    for (q.first(); !q.eof(); q.next()) {
        TeljesitesSor t;
        t.kelte = q.fieldByName(QStringLiteral("kelte")).asDate();
        t.bizonylatszam = q.fieldByName(QStringLiteral("bizonylatszam")).asString();
        t.bizonylatFajta = int(q.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger());
        t.mennyiseg = q.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
        kulcs[{q.fieldByName(QStringLiteral("egyedi_azonosito")).asString(), int(q.fieldByName(QStringLiteral("tetel_kod")).asInteger())}]
            .push_back(std::move(t));
    }
    for (RendelesSor& r : sorok) {
        const auto it = kulcs.find({r.hivszam, r.tetelKod});
        // Copied, not moved: two lines with the same reference and item find the same entry, and a
        // move would leave the second one empty.
        if (it != kulcs.end()) r.teljesitesek = it->second;
    }
    return sorok;
}

} // namespace custom
