/*
 * Builds a grouped summary of stock movement lines, for sales or purchases, as one SQL statement
 * and a report to match. fajta picks the grouping key, descriptive columns, extra joins and
 * default order of a list kind, and osszesitesStatement sets them into a fixed select list, so one
 * report layout fits all kinds. Rows carry the net of the chosen period and of the one before it,
 * from which addValtozasMezo fills the change column. osszesitesReport builds the report for a
 * mode, and osszesitesReportBeallit then fits it to the kind being run.
 */
#include "analyses/osszesites.h"

#include "analyses/lista_report.h"
#include "platform/core/display_format.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

namespace analyses {

namespace {

// One list kind of the grouped summary. "{C}" in a head column stands for the
// current period's aggregate filter, so that names and keys come from the
// lines of the period listed.
struct Fajta {
    // SQL expressions for the row's id and its printed name. Where kod is the grouping key it
    // stays bare; otherwise it is an aggregate, as the GROUP BY does not cover it.
    QString kod, csoport;
    QString egyeb[4];
    // The second level of kinds 14 and 15, agent or county: the report's group prints egyeb5 and
    // breaks on egyeb5Kod. Kinds without one give an empty text and 0.
    QString egyeb5, egyeb5Kod;
    QString from;   // appended to "... tetel, partner"
    QString where;  // extra join conditions, "and ..." lines
    // Both may use select-list positions: 1 is kod, 2 is csoport and 7 is egyeb5.
    QString groupBy, order0;
};

// Several settlements may share a postal code: one row per code, the lowest
// id, so that no line is counted twice.
const QString kCity = QStringLiteral(
    " LEFT JOIN (SELECT DISTINCT ON (cit_zip) cit_id, cit_zip, cit_name, cit_cty_code, cit_rig_id FROM wsh_co_city "
    "ORDER BY cit_zip, cit_id) wsh_co_city ON (partner.iszam = wsh_co_city.cit_zip)");
// Joins on wsh_co_city, so it has to follow kCity in the FROM clause; the same holds for kRight.
const QString kCounty = QStringLiteral(" LEFT JOIN wsh_co_county ON (wsh_co_city.cit_cty_code = wsh_co_county.cty_code)");
const QString kRight = QStringLiteral(" LEFT JOIN wsh_co_right ON (wsh_co_city.cit_rig_id = wsh_co_right.rig_id)");
// Used together with kAgentJoin, which makes it an inner join: lines of a partner whose
// uzletkoto_kod has no uzletkoto row do not appear in the kinds that use it.
const QString kAgent = QStringLiteral(", uzletkoto");
const QString kAgentJoin = QStringLiteral("and (partner.uzletkoto_kod = uzletkoto.kod)");

Fajta fajta(OsszesitoMod mod, int k)
{
    // An SQL empty string. Unused columns are filled and not dropped, because the ORDER BY and
    // GROUP BY positions and the report's fields count on the full select list.
    const QString e = QStringLiteral("''");
    const QString m = QStringLiteral("MAX(%1){C}");
    // Wraps a column that depends on the group key: mx("partner.nev") gives MAX(partner.nev){C},
    // and osszesitesStatement later turns {C} into the period's FILTER clause.
    auto mx = [&](const char* c) { return m.arg(QLatin1String(c)); };
    // Kinds 1 to 6 differ only in the number: k = 3 groups by tetel.fajta3 and joins the
    // tetel_fajtak rows whose fajta_kod is 3.
    if (k >= 1 && k <= 6) {
        const QString col = QStringLiteral("tetel.fajta%1").arg(k);
        return {col, mx("tetel_fajtak.lang_0000040e"), {mx("tetel_fajtak.besorolas"), e, e, e}, e, QStringLiteral("0"),
                QStringLiteral(", tetel_fajtak"),
                QStringLiteral("and (%1 = tetel_fajtak.kod) and (tetel_fajtak.fajta_kod = %2)").arg(col).arg(k),
                QStringLiteral("1, tetel_fajtak.lang_0000040e"), QStringLiteral("tetel_fajtak.lang_0000040e")};
    }
    // In purchase mode the tax number column of the partner list stays empty.
    const QString partnerEgyeb4 = mod == OsszesitoMod::Ertekesites ? mx("partner.adoszam") : e;
    switch (k) {
    case 0:
        return {QStringLiteral("tetel.kod"), mx("tetel.lang_0000040e"),
                {mx("tetel.sor2"), mx("tetel.sor3"), mx("tetel.sor4"), mx("tetel.szoveges_kod")}, e, QStringLiteral("0"),
                {}, {}, QStringLiteral("tetel.kod, tetel.lang_0000040e"), QStringLiteral("tetel.lang_0000040e")};
    // Kind 14 is kind 7 in another order: sorting by column 7, the agent's name, first brings an
    // agent's partners together for the subtotal.
    case 7:
    case 14:
        return {QStringLiteral("partner.kod"), mx("partner.nev"),
                {mx("partner.iszam"), mx("partner.telepules"), mx("partner.cim"), partnerEgyeb4}, mx("uzletkoto.nev"),
                mx("uzletkoto.kod"), kAgent, kAgentJoin, QStringLiteral("1, partner.nev"),
                k == 14 ? QStringLiteral("7,partner.nev") : QStringLiteral("partner.nev")};
    // Grouped by the ledger number, which has no id of its own here, so the highest item id in the
    // group stands in the kod column.
    case 8:
        return {mx("tetel.kod"), mx("raktar_mozgas.kapcsolt_fokonyviszam"), {e, e, e, e}, e, QStringLiteral("0"), {}, {},
                QStringLiteral("raktar_mozgas.kapcsolt_fokonyviszam"), QStringLiteral("raktar_mozgas.kapcsolt_fokonyviszam")};
    case 9:
        return {QStringLiteral("uzletkoto.kod"), mx("uzletkoto.nev"),
                {mx("uzletkoto.iranyitoszam"), mx("uzletkoto.telepules"), mx("uzletkoto.cim"), e}, e, QStringLiteral("0"),
                kAgent, kAgentJoin, QStringLiteral("1, uzletkoto.nev"), QStringLiteral("uzletkoto.nev")};
    // Grouped by the partner's own postal code. The LEFT JOIN keeps codes that wsh_co_city does
    // not know; their id and name come out null.
    case 10:
        return {mx("wsh_co_city.cit_id"), mx("partner.iszam"), {mx("wsh_co_city.cit_name"), e, e, e}, e,
                QStringLiteral("0"), kCity, {}, QStringLiteral("partner.iszam"), QStringLiteral("partner.iszam")};
    // Partners for whom no county is found share one group with a null name, so their amounts stay
    // in the totals. Kind 12 works the same way.
    case 11:
        return {mx("wsh_co_county.cty_id"), mx("wsh_co_county.cty_name"), {e, e, e, e}, e, QStringLiteral("0"),
                kCity + kCounty, {}, QStringLiteral("wsh_co_county.cty_name"), QStringLiteral("wsh_co_county.cty_name")};
    case 12:
        return {mx("wsh_co_right.rig_id"), mx("wsh_co_right.rig_name"), {e, e, e, e}, e, QStringLiteral("0"),
                kCity + kRight, {}, QStringLiteral("wsh_co_right.rig_name"), QStringLiteral("wsh_co_right.rig_name")};
    case 13:
        return {QStringLiteral("mozgasnem.kod"), mx("mozgasnem.lang_0000040e"), {e, e, e, e}, e, QStringLiteral("0"),
                QStringLiteral(", mozgasnem"), QStringLiteral("and (raktar_mozgas_fej.mozgasnem_kod = mozgasnem.kod)"),
                QStringLiteral("1"), QStringLiteral("2")};
    // Like kind 14, with the county as the second level. The tax number needs no test of the mode,
    // since osszesitesStatement lets this kind through for sales alone.
    case 15:
        return {QStringLiteral("partner.kod"), mx("partner.nev"),
                {mx("partner.iszam"), mx("partner.telepules"), mx("partner.cim"), mx("partner.adoszam")},
                mx("wsh_co_county.cty_name"), mx("wsh_co_county.cty_id"), kCity + kCounty, {},
                QStringLiteral("1, partner.nev"), QStringLiteral("7,partner.nev")};
    default: break;
    }
    // An unknown number is treated as the list by item. The call goes one level deep, as kind 0 is
    // handled in the switch.
    return fajta(mod, 0);
}

// The amounts as read from the line. The column names are the same ones nettoOszlop and
// bruttoOszlop give to the result, so the two sets belong together.
QString lineAmount(OsszesitoMod mod, bool netto)
{
    if (mod == OsszesitoMod::Ertekesites)
        return netto ? QStringLiteral("raktar_mozgas.netto_arbevetel_huf") : QStringLiteral("raktar_mozgas.brutto_arbevetel_huf");
    return netto ? QStringLiteral("raktar_mozgas.netto_osszeg_huf") : QStringLiteral("raktar_mozgas.brutto_osszeg_huf");
}

} // namespace

// Kinds 0 to 13 exist in both modes; 14 and 15, the lists with subtotals, are for sales.
int osszesitesFajtaSzam(OsszesitoMod mod) { return mod == OsszesitoMod::Ertekesites ? 16 : 14; }

// The position of a caption is its kind number, so the order here must follow the cases in fajta:
// one item list, six types and seven more make 14, and sales adds two.
QStringList osszesitesFajtaFeliratok(OsszesitoMod mod, const std::array<QString, 6>& fajtaNevek)
{
    QStringList l{QStringLiteral("Tételenkénti összesítés")};
    for (const QString& n : fajtaNevek) l << n + QStringLiteral(" szerinti összesítés");
    l << QStringLiteral("Partnerenkénti összesítés") << QStringLiteral("Főkönyviszámonkénti összesítés")
      << QStringLiteral("Üzletkötőnkénti összesítés") << QStringLiteral("Irányítószámonkénti összesítés")
      << QStringLiteral("Megyénkénti összesítés") << QStringLiteral("Település jog szerinti összesítés")
      << QStringLiteral("Mozgásnemenkénti összesítés");
    if (mod == OsszesitoMod::Ertekesites)
        l << QStringLiteral("Partnerenkénti össz. üzletkötő részösszeg")
          << QStringLiteral("Partnerenkénti össz. megyénkénti részösszeg");
    return l;
}

// The position of a caption is the value of sorrend in osszesitesStatement. Purchases have no
// fourth entry, as the commission order applies to sales.
QStringList osszesitesSorrendFeliratok(OsszesitoMod mod)
{
    if (mod == OsszesitoMod::Beszerzes)
        return {QStringLiteral("Összesítés alapja (Lista fajta szerint)"), QStringLiteral("Nettó összeg (növekvő)"),
                QStringLiteral("Bruttó összeg (növekvő)")};
    return {QStringLiteral("Összesítés alapja (Lista fajta szerint)"), QStringLiteral("Nettó árbevétel (növekvő)"),
            QStringLiteral("Bruttó árbevétel (növekvő)"), QStringLiteral("Üzletkötői jutalék összeg szerint")};
}

// Captions for csoport and egyeb to egyeb4, in that order, as osszesitesReportBeallit assigns
// them. An unknown kind gives an empty list, which leaves the report's captions as they are.
QStringList osszesitesOszlopFeliratok(int fajta, const QString& sor2Cim, const QString& sor3Cim, const QString& sor4Cim)
{
    const QString n = QStringLiteral("<nem használt>");
    if (fajta == 0) return {QStringLiteral("Tétel név"), sor2Cim, sor3Cim, sor4Cim, QStringLiteral("Szöveges kód")};
    if (fajta >= 1 && fajta <= 6) return {QStringLiteral("Fajta név"), QStringLiteral("Fajta besorolás"), n, n, n};
    switch (fajta) {
    case 7:
    case 14:
    case 15:
        return {QStringLiteral("Partner név"), QStringLiteral("Irányítószám"), QStringLiteral("Település"),
                QStringLiteral("Utca .. házszám"), QStringLiteral("Adószám")};
    case 8: return {QStringLiteral("Főkönyviszám"), n, n, n, n};
    case 9:
        return {QStringLiteral("Üzletkötő név"), QStringLiteral("Irányítószám"), QStringLiteral("Település"),
                QStringLiteral("Utca .. házszám"), n};
    case 10: return {QStringLiteral("Irányítószám"), QStringLiteral("Kerület"), n, n, n};
    case 11: return {QStringLiteral("Megye"), n, n, n, n};
    case 12: return {QStringLiteral("Település forma"), n, n, n, n};
    case 13: return {QStringLiteral("Mozgásnem"), n, n, n, n};
    default: break;
    }
    return {};
}

// This and the next three functions name result fields that differ by mode. The statement's
// aliases, the calculated field and the report's columns all take them from here, so they cannot
// drift apart.
QString nettoOszlop(OsszesitoMod mod)
{
    return mod == OsszesitoMod::Ertekesites ? QStringLiteral("netto_arbevetel_huf") : QStringLiteral("netto_osszeg_huf");
}
QString bruttoOszlop(OsszesitoMod mod)
{
    return mod == OsszesitoMod::Ertekesites ? QStringLiteral("brutto_arbevetel_huf") : QStringLiteral("brutto_osszeg_huf");
}
QString elozoOszlop(OsszesitoMod mod)
{
    return mod == OsszesitoMod::Ertekesites ? QStringLiteral("netto_arbevetel_elozo_huf")
                                            : QStringLiteral("netto_osszeg_elozo_huf");
}
QString valtozasOszlop(OsszesitoMod mod)
{
    return mod == OsszesitoMod::Ertekesites ? QStringLiteral("arbevetel_valtozas") : QStringLiteral("osszeg_valtozas");
}

// Reads both periods in one pass: the WHERE lets in lines of either, and the FILTER clause on each
// aggregate picks its own. A line that fell into both periods would count in both.
SqlSzoveg osszesitesStatement(const OsszesitesKeres& k)
{
    // A kind outside the mode's range becomes 0, so 14 asked for purchases lists by item.
    const int kind = (k.fajta >= 0 && k.fajta < osszesitesFajtaSzam(k.mod)) ? k.fajta : 0;
    const Fajta f = fajta(k.mod, kind);
    const QString cur = idoszakFeltetel(k.szuro.datumFajta);
    const QString prev = idoszakFeltetel(k.szuro.datumFajta, QStringLiteral("datum1_elozo"), QStringLiteral("datum2_elozo"));
    const QString fc = QStringLiteral(" FILTER (WHERE %1)").arg(cur);
    const QString fp = QStringLiteral(" FILTER (WHERE %1)").arg(prev);
    // Takes a copy, so the Fajta texts keep their {C} marks; texts without a mark pass through
    // unchanged.
    auto c = [&](QString s) { return s.replace(QStringLiteral("{C}"), fc); };
    const QString net = lineAmount(k.mod, true);
    const QString gross = lineAmount(k.mod, false);

    SqlSzoveg s;
    // The order of the select list matters, because sorting below goes by position: 7 is egyeb5,
    // 10 the commission, 12 the net and 13 the gross. A new column belongs at the end.
    s.add(QStringLiteral("SELECT %1 as kod, %2 as csoport, %3 as egyeb, %4 as egyeb2, %5 as egyeb3, %6 as egyeb4,")
              .arg(c(f.kod), c(f.csoport), c(f.egyeb[0]), c(f.egyeb[1]), c(f.egyeb[2]), c(f.egyeb[3])));
    s.add(QStringLiteral("%1 as egyeb5, %2 as egyeb5_kod,").arg(c(f.egyeb5), c(f.egyeb5Kod)));
    s.add(QStringLiteral("SUM(raktar_mozgas.mennyiseg)%1 as mennyiseg, SUM((partner.uzletkoto_jutalek/100)*%2)%1 as jutalek, "
                         "max(partner.uzletkoto_jutalek)%1 as jutalek_szaz,")
              .arg(fc, net));
    s.add(QStringLiteral("SUM(%1)%3 as %4, SUM(%2)%3 as %5,").arg(net, gross, fc, nettoOszlop(k.mod), bruttoOszlop(k.mod)));
    // The previous period's net of the same group, from the same pass.
    s.add(QStringLiteral("COALESCE(SUM(%1)%2, 0) as %3").arg(net, fp, elozoOszlop(k.mod)));
    // partner has to stay last: a JOIN binds tighter than the commas, so the LEFT JOIN in f.from
    // attaches to partner alone, and its ON clause could not refer to the tables before it.
    s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, tetel, partner") + f.from);
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
    s.add(QStringLiteral("and raktar_mozgas.tetel_kod = tetel.kod"));
    s.add(QStringLiteral("and (raktar_mozgas_fej.partner_kod = partner.kod)"));
    if (!f.where.isEmpty()) s.add(f.where);
    // Lines of either period; the sums pick their own.
    s.add(QStringLiteral("and (%1 or %2)").arg(cur, prev));
    FeltetelOpciok o;
    o.valtozat = k.mod == OsszesitoMod::Ertekesites ? PanelValtozat::Statisztika : PanelValtozat::Beszerzes;
    // The shared filters leave the date out, because the condition above already covers both
    // periods; a plain date filter would cut off the previous one.
    o.datum = false;
    if (k.mod == OsszesitoMod::Beszerzes) o.rogzitettFajtak = {1};
    addSzuroFeltetelek(k.szuro, o, s);
    // The previous period is derived from the chosen one. The last two names must match those
    // given to idoszakFeltetel above.
    const Idoszak e = elozoIdoszak(k.szuro.datum1, k.szuro.datum2);
    s.bind(QStringLiteral("datum1"), k.szuro.datum1);
    s.bind(QStringLiteral("datum2"), k.szuro.datum2);
    s.bind(QStringLiteral("datum1_elozo"), e.tol);
    s.bind(QStringLiteral("datum2_elozo"), e.ig);
    s.add(QStringLiteral("GROUP BY ") + f.groupBy);
    // A group is listed when it sold in the current period.
    s.add(QStringLiteral("HAVING COUNT(*)%1 > 0").arg(fc));
    // Lists with subtotals sort by the second level first in all orders, so that sorting by an
    // amount works within an agent or county. f.order0 already holds that prefix for these kinds.
    const bool sub = kind == 14 || kind == 15;
    const QString prefix = sub ? QStringLiteral("7,") : QString();
    switch (k.sorrend) {
    case 1: s.add(QStringLiteral("ORDER BY ") + prefix + QStringLiteral("12 DESC")); break;
    case 2: s.add(QStringLiteral("ORDER BY ") + prefix + QStringLiteral("13 DESC")); break;
    case 3:
        if (k.mod == OsszesitoMod::Ertekesites) {
            s.add(QStringLiteral("ORDER BY ") + prefix + QStringLiteral("10 DESC"));
            break;
        }
        // Purchases have no commission order, so 3 gives the kind's default order there, as does
        // any unknown number.
        [[fallthrough]];
    default: s.add(QStringLiteral("ORDER BY ") + f.order0); break;
    }
    return s;
}

// The current amount as a percentage of the previous one, so 100 means no change: 1200 after 1000
// gives 120. With nothing in the previous period it returns a default Decimal instead of dividing
// by zero.
platform::Decimal valtozasSzazalek(const platform::Decimal& aktualis, const platform::Decimal& elozo)
{
    if (elozo.isZero()) return platform::Decimal();
    return aktualis / elozo * platform::Decimal(100);
}

void addValtozasMezo(platform::db::Dataset& rows, OsszesitoMod mod)
{
    using platform::db::FieldType;
    rows.addCalculatedField(valtozasOszlop(mod), FieldType::Decimal);
    const QString net = nettoOszlop(mod), prev = elozoOszlop(mod), out = valtozasOszlop(mod);
    // The names are captured by value, since the handler runs long after this function has
    // returned. It takes the dataset's onCalcFields slot, so further calculated fields have to be
    // filled here as well.
    rows.events().onCalcFields = [net, prev, out](platform::db::Dataset& d) {
        d.fieldByName(out).setAsDecimal(
            valtozasSzazalek(d.fieldByName(net).asDecimal(), d.fieldByName(prev).asDecimal()));
    };
}


namespace {

ListaReportLeiras osszesitesLeiras(OsszesitoMod mod)
{
    const bool sales = mod == OsszesitoMod::Ertekesites;
    ListaReportLeiras l;
    l.cim = sales ? QStringLiteral("Értékesítés összesítő") : QStringLiteral("Beszerzés összesítő");
    l.fekvo = true;
    const QString m = osszegMaszk();
    // Listed in print order; the first number is the tag, which other code uses to find the
    // column, so columns may be reordered but not renumbered. The two percentage columns are not
    // summed, because adding up percentages gives no meaningful total.
    l.oszlopok = {
        {1, QStringLiteral("Csoport"), QStringLiteral("csoport"), {}, false, false},
        {10, QStringLiteral("Kód"), QStringLiteral("kod"), QStringLiteral("00000000"), false, false},
        {9, QStringLiteral("Egyéb adat"), QStringLiteral("egyeb"), {}, false, false},
        {11, QStringLiteral("Egyéb adat 2"), QStringLiteral("egyeb2"), {}, false, false},
        {12, QStringLiteral("Egyéb adat 3"), QStringLiteral("egyeb3"), {}, false, false},
        {13, QStringLiteral("Egyéb adat 4"), QStringLiteral("egyeb4"), {}, false, false},
        {5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), m, true, true},
        {6, sales ? QStringLiteral("Nettó árbevétel") : QStringLiteral("Nettó összeg"), nettoOszlop(mod), m, true, true},
        {7, sales ? QStringLiteral("Bruttó árbevétel") : QStringLiteral("Bruttó összeg"), bruttoOszlop(mod), m, true, true},
        {8, QStringLiteral("Üzletkötői jutalék"), QStringLiteral("jutalek"), m, true, true},
        {15, QStringLiteral("Előző időszak nettó"), elozoOszlop(mod), m, true, true},
        {14, QStringLiteral("Változás %"), valtozasOszlop(mod), QStringLiteral("# ##0.00"), false, true},
        {16, QStringLiteral("Jutalék"), QStringLiteral("jutalek_szaz"), m, false, true},
    };
    // The subtotal group breaks on the code and prints the name. Its header text starts under the
    // column tagged 9, the third one.
    if (sales) {
        l.csoportMezo = QStringLiteral("egyeb5_kod");
        l.csoportFej = QStringLiteral("QRGroup_14");
        l.csoportLab = QStringLiteral("QRBand_GF_14");
        l.csoportFejMezo = QStringLiteral("egyeb5");
        l.csoportFejTag = 9;
    }
    return l;
}

} // namespace

std::unique_ptr<platform::report::Report> osszesitesReport(OsszesitoMod mod)
{
    using namespace platform::report;
    const ListaReportLeiras l = osszesitesLeiras(mod);
    std::unique_ptr<Report> r = listaReport(l);
    // The change of the totals, from the column sums.
    addOsszegKifejezes(*r, l, 14, [](Band& b) {
        Control* a = b.control(osszegNev(b, 6));
        Control* p = b.control(osszegNev(b, 15));
        if (!a || !p) return QString();
        return platform::formatNumber(QStringLiteral("# ##0.00"), valtozasSzazalek(a->sum, p->sum));
    });
    // The group starts switched off, as most kinds have no second level; osszesitesReportBeallit
    // turns it on when needed. For purchases both names are empty and there is nothing to switch.
    for (const QString& name : {l.csoportFej, l.csoportLab})
        if (Band* b = name.isEmpty() ? nullptr : r->band(name)) b->enabled = false;
    return r;
}

// Can be called again on the same report for another kind, since it sets the group bands on or off
// each time. The group is looked up by the names given in osszesitesLeiras, and a purchase report,
// which lacks it, is left alone.
void osszesitesReportBeallit(platform::report::Report& r, const OsszesitesKeres& k, const QString& alcim,
                             const QStringList& oszlopFeliratok, const QString& szuroSor)
{
    r.relabel(QStringLiteral("QRLabel_Alcim"), alcim);
    r.relabel(QStringLiteral("QRLabel_szuro"), szuroSor);
    // The tags of csoport and egyeb to egyeb4 in caption order, which is not the numeric order of
    // columns on the page: the third caption goes to QRLabel11.
    static const int tags[] = {1, 9, 11, 12, 13};
    for (int i = 0; i < oszlopFeliratok.size() && i < 5; ++i)
        r.relabel(QStringLiteral("QRLabel%1").arg(tags[i]), oszlopFeliratok[i]);
    // The same two kinds that osszesitesStatement sorts by column 7 first; the tests have to
    // agree, or the group would break on rows not sorted for it.
    const bool sub = k.mod == OsszesitoMod::Ertekesites && (k.fajta == 14 || k.fajta == 15);
    if (platform::report::Band* gh = r.band(QStringLiteral("QRGroup_14"))) gh->enabled = sub;
    if (platform::report::Band* gf = r.band(QStringLiteral("QRBand_GF_14"))) gf->enabled = sub;
}

} // namespace analyses
