/*
 * Builds a price check list that sets each item's selling price beside its average cost and the
 * markup between them. The constructor lays out the report once and hooks its handlers to the
 * calculated markup; run() then checks a request, stores it, opens the query and fills in the
 * headings. The percentage limits act only while the report prints: the detail band hides rows
 * outside them and sums the rest, and the summary band turns that sum into an average. The stored
 * request, the sum and the count are therefore shared between run() and the handlers.
 */
#include "analyses/egysegar_ellenorzo.h"

#include <QtGui/QColor>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/core/display_format.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"

namespace analyses {

using platform::Decimal;

QString jogosultsagHianyUzenet() { return QStringLiteral("Ehhez a funkcióhoz beszerzésiár megtekintési jogosultság kellene!"); }
QString raktarKellUzenet() { return QStringLiteral("A listához meg kell adni egy raktárat!"); }
QString egysegarKellUzenet()
{
    return QStringLiteral("A lista elkészítéséhez meg kell adni egy egységárat,\ramihez a program a nyilvántartási árat "
                          "viszonyítja!");
}

// The position in this list is the filter's teteltipus, and position minus one is the stored
// tetel_tipus: "Áru" stands at 2 and is stored as 1. Reordering or inserting a label shifts what
// the statement filters on.
const QStringList& tetelTipusFeliratok()
{
    static const QStringList l = {
        QStringLiteral("Minden tétel"),        QStringLiteral("Szolgáltatási tétel"),
        QStringLiteral("Áru"),                 QStringLiteral("Késztermék"),
        QStringLiteral("Félkésztermék"),       QStringLiteral("Alapanyag"),
        QStringLiteral("Mezőgazdasági termék"), QStringLiteral("Göngyöleg"),
        QStringLiteral("Közvetített szolg. tétel"), QStringLiteral("Nem készletkezelt termék"),
        QStringLiteral("Szállítás / Futár tétel")};
    return l;
}

// Positions 1 and 2 are the akcios values that egysegarStatement turns into stored 1 and 0.
const QStringList& akciosFeliratok()
{
    static const QStringList l = {QStringLiteral("Minden tétel"), QStringLiteral("Csak az akciós tételek"),
                                  QStringLiteral("Csak a nem akciós tételek")};
    return l;
}

// Same scheme as the list above: position 1 asks for stored 1, position 2 for stored 0.
const QStringList& engedelyFeliratok()
{
    static const QStringList l = {QStringLiteral("Minden tétel"), QStringLiteral("Csak engedély köteles"),
                                  QStringLiteral("Csak a nem engedély köteles")};
    return l;
}

// The order must match the ORDER BY texts in egysegarStatement, because the same sorrend number
// picks from both.
QStringList egysegarSorrendFeliratok(const QString& sor2, const QString& sor3, const QString& sor4)
{
    return {QStringLiteral("Megnevezés"), sor2, sor3, sor4};
}

// The display limits are not part of the statement, since the markup is calculated in the dataset
// after the fetch. Rows outside them are still read and are dropped at printing.
SqlSzoveg egysegarStatement(const EgysegarKeres& k)
{
    SqlSzoveg s;
    // The item's columns the list shows and filters on: its own markup setting
    // (tetel.haszonkulcs) would stand in the way of the computed markup.
    s.add(QStringLiteral("SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.tetel_tipus, "
                         "tetel.akcios, tetel.engedely_koteles, tetel.hasznalatban, tetel.fajta1, tetel.fajta2, tetel.fajta3, "
                         "tetel.fajta4, tetel.fajta5, tetel.fajta6, tetel_raktar.raktar_kod, tetel_egysegar.egysegar, "
                         "tetel_raktar.atl_atlagar"));
    s.add(QStringLiteral("FROM tetel, tetel_egysegar, tetel_raktar"));
    s.add(QStringLiteral("WHERE tetel.kod = tetel_egysegar.tetel_kod"));
    s.add(QStringLiteral("and tetel_egysegar.egysegar_kod = :egysegar"));
    s.bind(QStringLiteral("egysegar"), k.egysegarKod);
    // These are inner joins, so an item comes once for each ticked warehouse where it has a row,
    // and not at all without a price of the chosen kind. Two ticked warehouses can give the same
    // item two lines with different costs.
    s.add(QStringLiteral("and tetel.kod = tetel_raktar.tetel_kod"));
    QVariantList raktarak;
    for (const JeloltSor& r : k.raktarak)
        if (r.jelolt) raktarak << r.kod;
    s.add(QStringLiteral("and (tetel_raktar.raktar_kod = ANY(:raktarak))"));
    s.bind(QStringLiteral("raktarak"), raktarak);
    s.add(QStringLiteral("and tetel.hasznalatban = 1"));
    // Other values, 0 among them, mean every item and add no condition.
    if (k.engkot == 1 || k.engkot == 2) {
        s.add(QStringLiteral("and (tetel.engedely_koteles = :engedely_koteles)"));
        s.bind(QStringLiteral("engedely_koteles"), k.engkot == 1 ? 1 : 0);
    }
    // Shifted by one because 0 is the "every item" choice: 1 asks for tetel_tipus 0, 2 for
    // tetel_tipus 1.
    if (k.teteltipus >= 1) {
        s.add(QStringLiteral("and (tetel.tetel_tipus = :tetel_tipus)"));
        s.bind(QStringLiteral("tetel_tipus"), k.teteltipus - 1);
    }
    if (k.fajtaSzuro) fajtaFeltetelek(s, k.fajtaKod, k.fajtaNev, QStringLiteral("and (tetel.fajta%1 = :fajta%1)"));
    if (k.akcios == 1 || k.akcios == 2) {
        s.add(QStringLiteral("and (tetel.akcios = :akcios)"));
        s.bind(QStringLiteral("akcios"), k.akcios == 1 ? 1 : 0);
    }
    static const char* const orders[] = {"order by lang_0000040e, sor2, sor3, sor4", "order by sor2, lang_0000040e",
                                         "order by sor3, lang_0000040e", "order by sor4, lang_0000040e"};
    // An index outside 0 to 3 falls back to ordering by name, so the array is not read past its
    // end.
    s.add(QLatin1String(orders[(k.sorrend >= 0 && k.sorrend < 4) ? k.sorrend : 0]));
    return s;
}

// Describes the same request in words for the report's heading, with the ticked warehouses by name
// where the statement uses their codes.
QString egysegarSzuroSor(const EgysegarKeres& k)
{
    QStringList raktarak;
    for (const JeloltSor& r : k.raktarak)
        if (r.jelolt) raktarak << r.nev;
    auto add = [](const QString& l, const QString& t) { return IniFunct::AddFilterLabelText(l, t); };
    QString l = add({}, QStringLiteral("Egységár: ") + k.egysegarNev);
    l = add(l, QStringLiteral("Raktár: ") + raktarak.join(QStringLiteral(", ")));
    l = add(l, QStringLiteral("Megjelenítési határ: %1% - %2%").arg(k.also).arg(k.felso));
    // value() gives an empty text for an index outside the list, where operator[] would not be
    // allowed.
    l = add(l, QStringLiteral("Tétel típus: ") + tetelTipusFeliratok().value(k.teteltipus));
    l = add(l, QStringLiteral("Akciós tétel: ") + akciosFeliratok().value(k.akcios));
    l = add(l, QStringLiteral("Engedély köteles: ") + engedelyFeliratok().value(k.engkot));
    if (k.fajtaSzuro) {
        QStringList f;
        for (const QString& n : k.fajtaNev) f << n;
        l = add(l, QStringLiteral("Fajta: ") + f.join(QStringLiteral(", ")));
    }
    return l;
}

// A price of 150 over a cost of 120 gives (1.25 − 1) × 100 = 25; a price of 90 gives −25. The zero
// check prevents a division by zero, and the resulting 0 counts as an ordinary markup in the
// limits and the average.
Decimal haszonkulcs(const Decimal& egysegar, const Decimal& nyilvantartasi)
{
    if (nyilvantartasi.isZero()) return Decimal();
    return (egysegar / nyilvantartasi - Decimal(1)) * Decimal(100);
}

// Both ends are excluded: with limits 0 and 30 a markup of exactly 0 or 30 is hidden, and so is an
// item without a cost, whose markup is 0.
bool hataronBelul(const Decimal& kulcs, int also, int felso) { return Decimal(also) < kulcs && kulcs < Decimal(felso); }

EgysegarEllenorzo::EgysegarEllenorzo(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelZReadOnlyQuery"))
{
    using namespace platform::report;
    // Neither field comes from the statement; onCalcFields fills both from atl_atlagar and
    // egysegar, so those two columns must stay in the SELECT.
    m_query.addCalculatedField(QStringLiteral("nyilvantartasi_ar"), platform::db::FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("haszonkulcs"), platform::db::FieldType::Decimal);
    m_query.events().onCalcFields = [](platform::db::Dataset& d) {
        const Decimal ar = d.fieldByName(QStringLiteral("atl_atlagar")).asDecimal();
        d.fieldByName(QStringLiteral("nyilvantartasi_ar")).setAsDecimal(ar);
        d.fieldByName(QStringLiteral("haszonkulcs"))
            .setAsDecimal(haszonkulcs(d.fieldByName(QStringLiteral("egysegar")).asDecimal(), ar));
    };
    ListaReportLeiras l;
    l.cim = QStringLiteral("Egységár ellenőrző lista");
    l.headerBand = QStringLiteral("HeaderBand");
    l.detailBand = QStringLiteral("QRBand_Detail");
    l.summaryBand = QStringLiteral("QRBand_Summary");
    l.osszegCimke = QStringLiteral("Normál átlag:");
    const QString money = QStringLiteral("### ### ###.##");
    // Later code reaches columns by number in control names: QRDBText4 is coloured as the markup,
    // and run() relabels QRLabel5 to QRLabel7. Renumbering columns means changing those names too.
    l.oszlopok = {
        szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
        {2, QStringLiteral("Egységár"), QStringLiteral("egysegar"), money, false, true},
        {3, QStringLiteral("Nyilvántartási ár"), QStringLiteral("nyilvantartasi_ar"), money, false, true},
        {4, QStringLiteral("Haszonkulcs"), QStringLiteral("haszonkulcs"), QStringLiteral("###.## %"), false, true},
        szovegOszlop(5, QStringLiteral("Sor2"), QStringLiteral("sor2")),
        szovegOszlop(6, QStringLiteral("Sor3"), QStringLiteral("sor3")),
        szovegOszlop(7, QStringLiteral("Sor4"), QStringLiteral("sor4")),
    };
    m_report = listaReport(l);
    m_report->setName(QStringLiteral("QuickRep"));
    m_report->title = l.cim;
    Report& r = *m_report;
    // Rows outside the limits do not print; the average is of the rows that do.
    if (Band* detail = r.band(l.detailBand))
        detail->beforePrint = [this, &r](Band& band, bool& print) {
            if (r.lineNumber() == 0) {
                m_osszeg = Decimal();
                m_darab = 0;
            }
            const Decimal kulcs = m_query.fieldByName(QStringLiteral("haszonkulcs")).asDecimal();
            // The limits come from the request saved by run(), so it has to be stored before the
            // report prints.
            print = hataronBelul(kulcs, m_keres.also, m_keres.felso);
            // The colour is set in both cases because the same control serves row after row;
            // otherwise red would stay on after a negative markup.
            if (Control* c = band.control(QStringLiteral("QRDBText4"))) c->color = kulcs < Decimal() ? QColor(Qt::red) : QColor(Qt::black);
            if (print) {
                m_osszeg += kulcs;
                ++m_darab;
            }
        };
    // A plain mean of the printed rows' percentages, not weighted by price. With limits 0 and 30,
    // markups of 25, 10 and 40 leave 25 and 10, so the average is 17.5. With no printed row it is
    // 0 instead of a division by zero.
    addOsszegKifejezes(r, l, 4, [this](Band&) {
        const Decimal atlag = m_darab > 0 ? m_osszeg / Decimal(m_darab) : Decimal();
        return platform::formatNumber(QStringLiteral("###.## %"), atlag);
    });
}

EgysegarEllenorzo::~EgysegarEllenorzo() = default;

// Both refusals return before anything is changed, so a rejected request leaves the previous one
// and its opened query in place. The warehouse is checked first, so a request lacking both gets
// that message.
QString EgysegarEllenorzo::run(const EgysegarKeres& k)
{
    bool any = false;
    for (const JeloltSor& r : k.raktarak) any = any || r.jelolt;
    if (!any) return raktarKellUzenet();
    if (k.egysegarKod == 0) return egysegarKellUzenet();
    m_keres = k;
    m_osszeg = Decimal();
    m_darab = 0;
    lekerdezesNyit(m_query, egysegarStatement(k), QStringLiteral("Egysegar_ellenorzo_listaForm_TetelZReadOnlyQuery.sql"));
    platform::report::Report& r = *m_report;
    setFejSzovegek(r, QStringLiteral("/ A lista ")
                          + egysegarSorrendFeliratok(k.sor2Cim, k.sor3Cim, k.sor4Cim).value(k.sorrend)
                          + QStringLiteral(" sorrendben készült /"),
                   egysegarSzuroSor(k));
    // Columns 5 to 7 are built with the fixed headings Sor2 to Sor4; here they take the names
    // given in the request.
    r.relabel(QStringLiteral("QRLabel5"), k.sor2Cim);
    r.relabel(QStringLiteral("QRLabel6"), k.sor3Cim);
    r.relabel(QStringLiteral("QRLabel7"), k.sor4Cim);
    // The owner's line needs a connection to dereference, so the caption is left alone when the
    // query has none or the report lacks the control.
    if (platform::report::Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && m_query.connection())
        o->caption = IniFunct::GetTulajdonosLine(*m_query.connection());
    return {};
}

} // namespace analyses
