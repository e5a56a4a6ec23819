/*
 * Turns the filter values of the item list into a printable list: a column profile plus SQL
 * fragments, bound parameters, a subtitle and readable filter texts. The profile is made from the
 * settings alone, while the statement is built afresh from one set of filters for each listing.
 * Each condition goes to a fixed line number of the SzurtLista, so an unused filter simply leaves
 * its line unset. Values reach the statement as parameters, and the name lists that caption the
 * choices also supply the words of the printed filter line, indexed by the same numbers.
 */
#include "items/tetel_lista_nyomtatas.h"

#include "data/ini_funct_settings.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/sql_text.h"

namespace items {

namespace {

// Line numbers in the statement, just after the profile's ten fixed lines. The unnumbered names
// count on from the one before, so sSor2 is 11 and sTipus is 19. The six category filters take 20
// to 25 as sFajta1 + i, which is why sHiany cannot start below 26. The ordering has the highest
// number, as it must follow the conditions.
enum Sor {
    sNev = 10, sSor2, sSor3, sSor4, sTetelAzon, sBesorolas, sFokonyv, sBeszallito, sEngkot, sTipus,
    sFajta1 = 20, sHiany = 26, sKeszlet = 27, sAkcios = 28, sHasznalatban = 38, sSorrend = 40
};

} // namespace

// Built once, on the first call, and returned by reference afterwards. The leading "Minden tétel"
// shifts the item types by one: index 0 means no filter, index 1 is type 0 and index 8 is type 7.
// The teteltipus filter relies on that shift when it subtracts 1.
const QStringList& TetelListaTipusNevek()
{
    static const QStringList n = [] {
        QStringList l = {QStringLiteral("Minden tétel")};
        const QStringList& t = TetelTipusNevek();
        // Type 7 gets a shortened caption here; the others keep the name from TetelTipusNevek.
        for (int i = 0; i < t.size(); ++i) l << (i == 7 ? QStringLiteral("Közvetített szolg. tétel") : t[i]);
        return l;
    }();
    return n;
}

// The position is the stored filter value: 0 sets no condition, 1 asks for Akcios = 1 and 2 for
// Akcios = 0. Reordering the captions would make the printed filter contradict the statement.
const QStringList& TetelListaAkciosNevek()
{
    static const QStringList n = {QStringLiteral("Minden tétel"), QStringLiteral("Csak az akciós tételek"),
                                  QStringLiteral("Csak a nem akciós tételek")};
    return n;
}

// Indexed by the engkot filter in the same way: 0 leaves the statement alone, 1 and 2 test
// Engedely_koteles for 1 and 0.
const QStringList& TetelListaEngKotNevek()
{
    static const QStringList n = {QStringLiteral("Minden tétel"), QStringLiteral("Csak engedély köteles"),
                                  QStringLiteral("Csak a nem engedély köteles")};
    return n;
}

// The order must match the "order by" list in buildTetelListaNyomtatas, since one index picks both
// the sorting and its name in the subtitle. It is not cached, because the three line names come
// from the caller.
QStringList TetelListaSorrendNevek(const QString& sor2, const QString& sor3, const QString& sor4)
{
    return {QStringLiteral("Név"), sor2, sor3, sor4, QStringLiteral("Tétel besorolás"), QStringLiteral("Főkönyviszám")};
}

// The code decides, not the name: with code 0 a leftover name is ignored.
QString TetelListaSzurok::keszletRaktarSzoveg() const
{
    return KeszletRaktarKod == 0 ? QStringLiteral("Raktár: {bármelyik}") : QStringLiteral("Raktár: ") + keszletRaktarNev;
}

// Pairs each column number with its title, the result field it shows and an optional number
// format. The field names have to agree with what the statement returns.
SzurtListaProfil tetelListaProfil(const TetelBeallitasok& b)
{
    SzurtListaProfil p;
    p.formName = QStringLiteral("Tetel_ListaForm");
    p.queryName = QStringLiteral("TetelZQuery");
    p.title = QStringLiteral("Tétel lista");
    p.sorokSzama = 53;
    p.fekvo = true;
    p.fej = tetelListaNyomtatasFej();
    const QString ar = QStringLiteral("###,###,###,##0.00");
    // The firm's six category names are split: f[0] to f[2] title columns 13 to 15, and f[3] to
    // f[5] title columns 25 to 27.
    const auto& f = b.fajtaNevek;
    p.oszlopok = {{1, QStringLiteral("Név"), QStringLiteral("lang_0000040e"), {}},
                  {2, b.tetelNevsor2, QStringLiteral("sor2"), {}},
                  {3, QStringLiteral("Vonalkód"), QStringLiteral("vonalkod"), {}},
                  {4, QStringLiteral("Mee."), QStringLiteral("mennyisegi_egyseg_nev"), {}},
                  {5, QStringLiteral("Tétel besorolás"), QStringLiteral("tetel_azonosito_kod"), {}},
                  {6, b.tetelNevsor3, QStringLiteral("sor3"), {}},
                  {7, b.tetelNevsor4, QStringLiteral("sor4"), {}},
                  {8, QStringLiteral("Besorolás"), QStringLiteral("besorolas"), {}},
                  {9, QStringLiteral("Főkönyvi-szám"), QStringLiteral("kapcsolt_fokonyviszam"), {}},
                  {10, QStringLiteral("Nyitás"), QStringLiteral("nyitas"), {}},
                  {11, QStringLiteral("Pontérték"), QStringLiteral("pontertek"), {}},
                  {12, QStringLiteral("Tizedesjegy"), QStringLiteral("tizedesjegy"), {}},
                  {13, f[0], QStringLiteral("fajta1_nev"), {}},
                  {14, f[1], QStringLiteral("fajta2_nev"), {}},
                  {15, f[2], QStringLiteral("fajta3_nev"), {}},
                  {16, QStringLiteral("Garancia"), QStringLiteral("garancia"), {}},
                  {17, QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"), {}},
                  {18, QStringLiteral("Nettó egységár"), QStringLiteral("egysegar"), ar},
                  {19, QStringLiteral("Bruttó egységár"), QStringLiteral("egysegar_brutto"), QStringLiteral("###,###,###,##0")},
                  {20, QStringLiteral("Szöv.kód"), QStringLiteral("szoveges_kod"), {}},
                  {21, QStringLiteral("Kód"), QStringLiteral("kod"), {}},
                  {22, QStringLiteral("Készlet"), QStringLiteral("keszlet"), ar},
                  {23, QStringLiteral("Utolsó besz.ár"), QStringLiteral("utolsobeszerzesiar"), QStringLiteral("###,###,##0.00")},
                  {24, QStringLiteral("Utolsó besz. ár datuma"), QStringLiteral("utolsobeszerzesiardatuma"), {}},
                  {25, f[3], QStringLiteral("fajta4_nev"), {}},
                  {26, f[4], QStringLiteral("fajta5_nev"), {}},
                  {27, f[5], QStringLiteral("fajta6_nev"), {}},
                  {28, QStringLiteral("Jellemző beszállító"), QStringLiteral("jellemzo_beszallito_neve"), {}},
                  {29, QStringLiteral("Hiány megjegyzés"), QStringLiteral("hiany_megjegyzes"), {}},
                  {30, QStringLiteral("Készlet (fő)"), QStringLiteral("keszlet2"), ar}};
    return p;
}

// Starts from a cleared list, then sets the conditions, the ordering, the general parameters and
// finally the texts describing them. A parameter that belongs to an optional condition is bound
// under the same test that adds the condition, so the two must be changed together.
void buildTetelListaNyomtatas(const TetelListaSzurok& sz, SzurtLista& lista)
{
    // Clears what an earlier build left; otherwise the line of a filter since switched off could
    // remain in the statement.
    lista.ujraKezd();
    // A text filter: the typed text is a prefix, its wildcards taken
    // literally.
    struct Szoveg {
        int sor;
        const char* oszlop;
        const QString* ertek;
        QString cim;
    };
    // The table keeps pointers to the texts in sz, which outlives this call. The column name
    // doubles as the parameter name, so each column may appear here once.
    const Szoveg szovegek[] = {
        {sNev, "lang_0000040e", &sz.nev, QStringLiteral("Név")},
        {sSor2, "sor2", &sz.sor2, sz.sor2Cim},
        {sSor3, "sor3", &sz.sor3, sz.sor3Cim},
        {sSor4, "sor4", &sz.sor4, sz.sor4Cim},
        {sTetelAzon, "tetel_azonosito_kod", &sz.tetelAzonositoKod, QStringLiteral("Tétel besorolás")},
        {sBesorolas, "besorolas", &sz.besorolas, QStringLiteral("Besorolás")},
        {sFokonyv, "kapcsolt_fokonyviszam", &sz.kapcsoltFokonyviszam, QStringLiteral("Főkönyviszám")},
    };
    for (const Szoveg& s : szovegek) {
        if (s.ertek->isEmpty()) continue;
        const QString col = QLatin1String(s.oszlop);
        lista.setLine(s.sor, QStringLiteral("  and (upper(tetel.%1) like upper(CAST(:%1 AS text)))").arg(col));
        // Typing "abc" binds abc%, which matches texts beginning with abc in either case, as both
        // sides are put through upper. The escaping comes before the closing % is added, so that
        // this one stays a wildcard.
        lista.setParam(col, platform::db::likePattern(*s.ertek) + u'%');
        lista.addSzuro(s.cim + QStringLiteral(": ") + *s.ertek);
    }
    if (sz.JellemzoBeszallitoKod != 0) {
        lista.setLine(sBeszallito, QStringLiteral("  and (jellemzo_beszallito = :jellemzo_beszallito)"));
        lista.setParam(QStringLiteral("jellemzo_beszallito"), sz.JellemzoBeszallitoKod);
    }
    if (sz.engkot == 1) lista.setLine(sEngkot, QStringLiteral("  and (tetel.Engedely_koteles = 1)"));
    if (sz.engkot == 2) lista.setLine(sEngkot, QStringLiteral("  and (tetel.Engedely_koteles = 0)"));
    if (sz.teteltipus > 0) {
        lista.setLine(sTipus, QStringLiteral("  and (tetel.Tetel_tipus = :tetel_tipus)"));
        // Undoes the shift made by "Minden tétel": choice 1 binds type 0, choice 8 binds type 7.
        lista.setParam(QStringLiteral("tetel_tipus"), sz.teteltipus - 1);
    }
    if (sz.fajtaSzuro) {
        for (int i = 0; i < 6; ++i) {
            // The placeholder text in the name marks a category without a filter. The name is
            // tested rather than the code, so a category whose name is anything else filters by
            // its code even if that is 0.
            if (sz.fajtaNev[size_t(i)] == QStringLiteral("< üres >")) continue;
            const QString p = QStringLiteral("fajta%1").arg(i + 1);
            lista.setLine(sFajta1 + i, QStringLiteral("  and tetel.%1 = :%1").arg(p));
            lista.setParam(p, sz.FajtaSzuroKod[size_t(i)]);
        }
    }
    if (sz.hiany) {
        // Items marked short in the date range with no receipt since the mark.
        const bool raktar = sz.RaktarSzuroKod != 0;
        lista.setLine(sHiany, tetelListaHianySor(raktar));
        lista.setParam(QStringLiteral("hiany_tol"), sz.hianyTol);
        lista.setParam(QStringLiteral("hiany_ig"), sz.hianyIg);
        // Bound under the same flag that tetelListaHianySor received, so the parameter goes with
        // the variant that restricts to a warehouse.
        if (raktar) lista.setParam(QStringLiteral("hiany_raktar"), sz.RaktarSzuroKod);
    }
    {
        // Services, intermediated services, non-stock products and shipping
        // pass whatever their stock; an item without a stock row has none.
        const bool raktarral = sz.KeszletRaktarKod != 0 && (sz.keszletMod == 2 || sz.keszletMod == 4);
        const QString keszlet = tetelListaKeszlet(raktarral);
        // Also closes the outer bracket opened by both conditions below: "and ( (stock > 0) OR
        // (type in ...) )". Without that bracket the OR would let these types past the other
        // filters.
        const QString nemKeszlet = QStringLiteral(" OR (tetel.tetel_tipus in (0,7,8,9)) )");
        if (sz.keszletMod == 1 || sz.keszletMod == 2)
            lista.setLine(sKeszlet, QStringLiteral("  and ( (") + keszlet + QStringLiteral(" > 0)") + nemKeszlet);
        if (sz.keszletMod == 3 || sz.keszletMod == 4)
            lista.setLine(sKeszlet, QStringLiteral("  and ( (") + keszlet + QStringLiteral(" = 0)") + nemKeszlet);
        if (raktarral) lista.setParam(QStringLiteral("keszlet_raktar"), sz.KeszletRaktarKod);
    }
    if (sz.akcios == 1) lista.setLine(sAkcios, QStringLiteral("  and (tetel.Akcios = 1)"));
    if (sz.akcios == 2) lista.setLine(sAkcios, QStringLiteral("  and (tetel.Akcios = 0)"));
    switch (sz.hasznalatban) {
    case hsInaktiv: lista.setLine(sHasznalatban, QStringLiteral("   and (hasznalatban = 0)")); break;
    case hsAktiv:
        lista.setLine(sHasznalatban,
                      QStringLiteral("   and ( (hasznalatban = 1) or (hasznalatban = 2) or (hasznalatban = 3) )"));
        break;
    case hsNormal: lista.setLine(sHasznalatban, QStringLiteral("   and (hasznalatban = 1)")); break;
    case hsElfekvo: lista.setLine(sHasznalatban, QStringLiteral("   and (hasznalatban = 2)")); break;
    case hsRendelesre: lista.setLine(sHasznalatban, QStringLiteral("   and (hasznalatban = 3)")); break;
    // Any other choice lets every state from 0 upwards through.
    default: lista.setLine(sHasznalatban, QStringLiteral("   and (hasznalatban >= 0)")); break;
    }
    static const QStringList rendezes = {QStringLiteral("  order by tetel.lang_0000040e"),
                                         QStringLiteral("  order by tetel.sor2, tetel.lang_0000040e"),
                                         QStringLiteral("  order by tetel.sor3, tetel.lang_0000040e"),
                                         QStringLiteral("  order by tetel.sor4, tetel.lang_0000040e"),
                                         QStringLiteral("  order by tetel.tetel_azonosito_kod, tetel.lang_0000040e"),
                                         QStringLiteral("  order by tetel.kapcsolt_fokonyviszam, tetel.lang_0000040e")};
    // An index out of range falls back to the nearest end: -1 sorts by name, 9 by ledger number.
    // The subtitle uses the bounded value too, so it names the order really applied.
    const int sorrend = qBound(0, sz.sorrend, int(rendezes.size()) - 1);
    // The item code as last key gives items with equal names a settled order.
    lista.setLine(sSorrend, rendezes[sorrend] + QStringLiteral(", tetel.kod"));

    lista.setParam(QStringLiteral("egysegar_kod"), sz.ListaEgysegarKod);
    lista.setParam(QStringLiteral("rkod"), sz.ListaRaktarKod());
    lista.setParam(QStringLiteral("rkod2"), 1);

    lista.setAlcim(QStringLiteral("/ A lista ")
                   + TetelListaSorrendNevek(sz.sor2Cim, sz.sor3Cim, sz.sor4Cim).value(sorrend)
                   + QStringLiteral(" sorrendben készült /"));
    if (sz.ListaRaktarKod() != 0) {
        // Follows the rule of ListaRaktarKod: the chosen warehouse comes before the default one,
        // so the printed name belongs to the code bound as rkod.
        const QString nev = sz.RaktarSzuroKod != 0 ? sz.raktarSzuroNev : sz.alapRaktarNev;
        lista.addSzuro(QStringLiteral("Készlet \"") + nev + QStringLiteral("\" a raktárból"));
    }
    // value() gives an empty text for an index outside the list, so an unknown choice prints
    // without a name instead of failing.
    lista.addSzuro(QStringLiteral("Státusz: ") + HasznalatbanSzuroNevek().value(sz.hasznalatban));
    if (sz.keszletMod != 0)
        lista.addSzuro(KeszletModNevek().value(sz.keszletMod) + QStringLiteral(" (") + sz.keszletRaktarSzoveg()
                       + u')');
    if (sz.JellemzoBeszallitoKod != 0) lista.addSzuro(QStringLiteral("Jell. beszállító: ") + sz.jellemzoBeszallitoNev);
    lista.addSzuro(QStringLiteral("Tétel típus: ") + TetelListaTipusNevek().value(sz.teteltipus));
    lista.addSzuro(QStringLiteral("Akciós tétel: ") + TetelListaAkciosNevek().value(sz.akcios));
    lista.addSzuro(QStringLiteral("Engedély köteles: ") + TetelListaEngKotNevek().value(sz.engkot));
    if (sz.fajtaSzuro) {
        QStringList nevek;
        // All six names are printed in their order, placeholders included, so the position tells
        // which category a name belongs to.
        for (const QString& n : sz.fajtaNev) nevek << n;
        lista.addSzuro(QStringLiteral("Fajta: ") + nevek.join(QStringLiteral(", ")));
    }
}

} // namespace items
