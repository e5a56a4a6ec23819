/*
 * Lists the stock movements of one warehouse over a period, with optional filters. The request is
 * turned into a single SQL statement and a matching filter line; the statement gives each movement
 * a role as seen from the warehouse, and from it the sign of quantity and value. The list object
 * opens that statement and completes each row with calculated fields: the amount by the chosen
 * valuation, the unit price, joined remarks and foreign currency texts. Those calculations read
 * the stored request, so it has to be set before the query opens.
 */
#include "lists/stock/mozgas_lista.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/kod_nevek.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "lists/stock/keszlet_lista.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace lists {

using platform::Decimal;

QString nemKeszletkezeltUzenet() { return QStringLiteral("A kiválasztott tétel nem készletkezet típusú."); }
QString tetelHibaCim() { return QStringLiteral("Tétel hiba"); }

// The position is the datumFajta number. The column names in mozgasListaStatement() and the labels
// in mozgasListaSzuroSor() follow the same order and have to change together with this list.
const QStringList& mozgasDatumFeliratok()
{
    static const QStringList l = {QStringLiteral("Készlet vált. dátuma"), QStringLiteral("Teljesítés dátuma"),
                                  QStringLiteral("Bizonylat kelte")};
    return l;
}

// Objects only to an item that exists and has type 0. A code that is not found passes with an
// empty string, just like an accepted item.
QString tetelSzuroEllenoriz(platform::db::Connection& db, int tetelKod)
{
    const analyses::TetelTipus t = analyses::tetelTipus(db, tetelKod);
    return t.van && t.tipus == 0 ? nemKeszletkezeltUzenet() : QString();
}

QString partnerCsoportNev(platform::db::Connection& db, int kod)
{
    // Zero means that no group is chosen, so the database is not asked; an unknown code gives an
    // empty name as well.
    if (kod == 0) return {};
    const platform::db::Result r = db.exec(QStringLiteral("SELECT lang_0000040e FROM partner_csoport WHERE kod = $1"), {kod});
    return r.rowCount() ? r.asString(0, 0) : QString();
}

QString projektSzoveg(platform::db::Connection& db, int kod)
{
    if (kod == 0) return {};
    // concat_ws leaves out null parts together with their separator: a place and a remark without
    // a description come out as "place; remark".
    const platform::db::Result r = db.exec(
        QStringLiteral("SELECT concat_ws('; ', helyszin, leiras, megjegyzes) FROM projektek WHERE kod = $1"), {kod});
    return r.rowCount() ? r.asString(0, 0) : QString();
}

// Makes a "begins with" pattern in capitals, because the statement compares it with upper() of the
// column.
QString kezdetMinta(const QString& text)
{
    QString m = text.toUpper();
    // The backslash is LIKE's escape character, so it is doubled to stand for itself: a\b typed by
    // the user becomes A\\B%. This has to be done before the closing % is added only in the sense
    // that the typed text alone is meant, not the pattern's own sign.
    m.replace(u'\\', QStringLiteral("\\\\"));
    return m + u'%';
}

// Builds three named subqueries and joins them: vonalak holds the filtered movement lines with
// their role, arak the retail prices and egyedek the serial texts. All filters belong to the first
// one, so the other two work only on lines that are really listed.
SqlSzoveg mozgasListaStatement(const MozgasListaKeres& k)
{
    SqlSzoveg s;
    // The warehouse must not be 0: the statement uses 0 for "no warehouse" on either side of a
    // movement, so it would match lines that merely lack one. run() turns such a request away.
    s.bind(QStringLiteral("raktar"), k.raktarKod);
    s.bind(QStringLiteral("datum1"), k.datum1);
    s.bind(QStringLiteral("datum2"), k.datum2);
    static const char* const datumok[] = {"f.datum", "f.telj_datum", "f.kelte"};
    // A column name cannot be a bound parameter, so it is put into the text, but only ever from
    // this fixed table. A number outside 0 to 2 selects f.datum.
    const char* datum = datumok[(k.datumFajta >= 0 && k.datumFajta < 3) ? k.datumFajta : 0];
    // Put in front of the two cost expressions when purchase prices may not be shown. Null times
    // anything is null, so the values disappear while the columns remain for the code that reads
    // them by name.
    const QString koltseg = k.beszerzesiAr ? QString() : QStringLiteral("CAST(NULL AS numeric) * ");
    // Role 1 is an arrival without a source warehouse, valued at its net amount; role 2 arrives
    // from another warehouse and role 3 leaves this one, both valued at the source's unit cost.
    // Five pieces at an average of 100 give +500 in role 2, and -500 with quantity -5 in role 3. A
    // line with the same warehouse on both sides satisfies roles 2 and 3 and appears twice. The
    // warehouse names are inner joined on code 0 when a side is empty, so raktar_nevek needs a row
    // with that code.
    s.add(QStringLiteral(
              "WITH vonalak AS (SELECT rm.kod AS rm_kod, rm.tetel_kod, rm.mennyiseg, sz.szerep,\n"
              "  CASE WHEN sz.szerep = 3 THEN -rm.mennyiseg ELSE rm.mennyiseg END AS \"Mennyiseg_c\",\n"
              "  %1CASE sz.szerep WHEN 1 THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
              "       WHEN 2 THEN COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg\n"
              "       ELSE -COALESCE(rm.forras_raktar_atlagar, 0) * rm.mennyiseg END AS atlag_ertek,\n"
              "  %1CASE sz.szerep WHEN 1 THEN COALESCE(rm.netto_osszeg_huf, 0)\n"
              "       WHEN 2 THEN COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg\n"
              "       ELSE -COALESCE(rm.forras_raktar_fifo_ar, 0) * rm.mennyiseg END AS fifo_ertek,\n"
              "  CASE WHEN sz.szerep = 1 THEN COALESCE(rm.netto_osszeg, 0) ELSE 0 END AS netto_osszeg,\n"
              "  rm.netto_osszeg_huf, rm.netto_osszeg_alap, rm.netto_osszeg_huf_alap, rm.netto_arbevetel_huf,\n"
              "  rm.brutto_arbevetel_huf, rm.megjegyzes, rm.egyedi_67_netto_suly, rm.egyedi_67_brutto_suly,\n"
              "  CASE WHEN sz.szerep = 3 THEN rm.forras_raktar_ujkeszlet ELSE rm.cel_raktar_ujkeszlet END AS ujkeszlet,\n"
              "  COALESCE(rm.netto_osszeg, 0) - COALESCE(rm.netto_osszeg_alap, 0) AS szallitasiktg,\n"
              "  COALESCE(rm.netto_osszeg_huf, 0) - COALESCE(rm.netto_osszeg_huf_alap, 0) AS szallitasiktg_huf,\n"
              "  f.datum, f.ido, f.kelte, f.telj_datum, f.bizonylatszam, f.raktar_mozgas_bizonylat, f.partner_kod,\n"
              "  f.mozgasnem_kod, f.projekt, f.deviza_nev, f.c_userid, f.c_date, f.c_time, f.megjegyzes AS megjegyzes_fej,\n"
              "  left(mn.lang_0000040e, 40) AS \"Mozgasnem_szoveg\", p.nev AS \"Partner_nev\",\n"
              "  cr.lang_0000040e AS cel_raktar_nev, fr.lang_0000040e AS forras_raktar_nev,\n"
              "  tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.kod, tetel.tetel_azonosito_kod,\n"
              "  tetel.vonalkod, tetel.egy_egyseg_sulya, mee.lang_0000040e AS mee, afa.afakulcs\n"
              "FROM raktar_mozgas rm\n"
              "JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
              "LEFT JOIN mozgasnem mn ON mn.kod = f.mozgasnem_kod\n"
              "JOIN partner p ON p.kod = f.partner_kod\n"
              "JOIN tetel ON tetel.kod = rm.tetel_kod\n"
              "JOIN mennyisegi_egyseg mee ON mee.kod = tetel.mennyisegi_egyseg\n"
              "JOIN afa_kulcs afa ON afa.kod = tetel.afa_kulcs\n"
              "JOIN raktar_nevek cr ON cr.kod = COALESCE(rm.cel_raktar_kod, 0)\n"
              "JOIN raktar_nevek fr ON fr.kod = COALESCE(rm.forras_raktar_kod, 0)\n")
              .arg(koltseg)
          + StockAtDate::labak()
          + QLatin1String(
              "\nCROSS JOIN LATERAL (SELECT 1 AS szerep WHERE lab.t = :raktar AND lab.s = 0\n"
              "                    UNION ALL SELECT 2 WHERE lab.t = :raktar AND lab.s <> 0\n"
              "                    UNION ALL SELECT 3 WHERE lab.s = :raktar) sz\n")
          + QStringLiteral("WHERE rm.csak_fobizonylat_tetel = 0 AND %1 BETWEEN CAST(:datum1 AS date) AND CAST(:datum2 AS date)\n"
                           "  AND (rm.cel_raktar_kod = :raktar OR rm.forras_raktar_kod = :raktar)")
                .arg(QLatin1String(datum)));
    // Zero means the filter is not set. The condition and its value are added in one step, so the
    // statement never holds a placeholder without a value.
    const auto szam = [&s](const char* feltetel, const char* nev, int ertek) {
        if (ertek == 0) return;
        s.add(QStringLiteral("  AND ") + QLatin1String(feltetel));
        s.bind(QLatin1String(nev), ertek);
    };
    szam("rm.tetel_kod = :tetel_kod", "tetel_kod", k.tetelKod);
    szam("f.mozgasnem_kod = :mozgasnem_kod", "mozgasnem_kod", k.mozgasnemKod);
    szam("f.partner_kod = :partner_kod", "partner_kod", k.partnerKod);
    szam("p.partner_csoport_kod = :partner_csoport", "partner_csoport", k.partnerCsoport);
    szam("f.projekt = :projekt", "projekt", k.projekt);
    szam("tetel.jellemzo_beszallito = :jellemzo_beszallito", "jellemzo_beszallito", k.jellemzoBeszallito);
    // These values are passed by position, so their order has to follow the members of the
    // structure that tetelFeltetelek() takes.
    tetelFeltetelek(s, {k.engkot, k.teteltipus, k.akcios, k.fajtaSzuro, k.fajtaKod, k.fajtaNev});
    // the typed beginnings: bound patterns whose "%" and "_" stay wildcards
    const QList<QPair<const char*, QString>> kezdetek = {{"lang_0000040e", k.nev},
                                                        {"sor2", k.sor2},
                                                        {"sor3", k.sor3},
                                                        {"sor4", k.sor4},
                                                        {"tetel_azonosito_kod", k.tetelAzonosito},
                                                        {"besorolas", k.besorolas},
                                                        {"kapcsolt_fokonyviszam", k.fokonyviszam}};
    // The column names come from the table above and only the typed text is bound. For sor2 with
    // "ab" this adds "AND upper(tetel.sor2) LIKE :minta_sor2" and binds AB%; an empty text adds
    // nothing.
    for (const auto& [oszlop, szoveg] : kezdetek) {
        if (szoveg.isEmpty()) continue;
        s.add(QStringLiteral("  AND upper(tetel.%1) LIKE :minta_%1").arg(QLatin1String(oszlop)));
        s.bind(QStringLiteral("minta_%1").arg(QLatin1String(oszlop)), kezdetMinta(szoveg));
    }
    // Closes vonalak, so every condition has to be added before this point. In what follows, the
    // price is joined with IS NOT DISTINCT FROM because a plain equality would drop lines whose
    // date is null. The serial text shows a quantity only when it is not 1, as in "[A1, B2 (3)]",
    // with trim_scale removing the trailing zeros.
    s.add(QStringLiteral("),"));
    // the retail price once per item and stock-change date, the serial text once per line
    s.add(QStringLiteral(
        "arak AS (SELECT v.tetel_kod, v.datum, get_kiskerar(v.datum, v.tetel_kod) AS ar\n"
        "  FROM (SELECT DISTINCT tetel_kod, datum FROM vonalak) v),\n"
        "egyedek AS (SELECT e.rm_kod, '[' || string_agg(te.egyedi_azonosito || CASE WHEN e.mennyiseg = 1 THEN ''\n"
        "    ELSE ' (' || trim_scale(e.mennyiseg)::text || ')' END, ', ' ORDER BY e.kod) || ']' AS szoveg\n"
        "  FROM raktar_mozgas_egyedi e JOIN tetel_egyedi te ON te.kod = e.egyedi_azonosito_kod\n"
        "  WHERE e.rm_kod IN (SELECT rm_kod FROM vonalak) GROUP BY e.rm_kod)\n"
        "SELECT v.*, a.ar AS kiskerar, COALESCE(eg.szoveg, '') AS egyedi_megjegyzes\n"
        "FROM vonalak v JOIN arak a ON a.tetel_kod = v.tetel_kod AND a.datum IS NOT DISTINCT FROM v.datum\n"
        "LEFT JOIN egyedek eg ON eg.rm_kod = v.rm_kod\n"
        "ORDER BY v.datum, v.ido, v.rm_kod, v.szerep"));
    // Rows are ordered by the stock-change date and time whichever date the period filters on; the
    // line code and the role settle ties, so an arrival precedes a departure of the same line.
    return s;
}

// Writes the filters in words. The optional ones follow the same "zero or empty means not set"
// rule as the statement, so the line names what was really applied.
QString mozgasListaSzuroSor(const MozgasListaKeres& k)
{
    auto add = [](const QString& l, const QString& t) { return IniFunct::AddFilterLabelText(l, t); };
    // Same order as the date columns in the statement, since both are chosen by datumFajta.
    static const char* const datumok[] = {"Készlet vált. dátuma: ", "Teljesítés dátuma: ", "Bizonylat kelte: "};
    QString l = add({}, datumSzakaszSzoveg(datumok, k.datumFajta, k.datum1, k.datum2));
    l = add(l, QStringLiteral("Raktár: ") + k.raktarNev);
    if (k.tetelKod != 0) l = add(l, QStringLiteral("Tétel: ") + k.tetelNev);
    if (k.mozgasnemKod != 0) l = add(l, QStringLiteral("Mozgásnem: ") + k.mozgasnemNev);
    // The project number is padded with zeros to eight digits, so 42 is printed as 00000042.
    if (k.projekt != 0) l = add(l, QStringLiteral("Projekt: ") + QStringLiteral("%1").arg(k.projekt, 8, 10, QLatin1Char('0')));
    if (k.jellemzoBeszallito != 0) l = add(l, QStringLiteral("Jellemz.beszáll.: ") + k.jellemzoBeszallitoNev);
    if (k.partnerKod != 0) l = add(l, QStringLiteral("Partner: ") + k.partnerNev);
    if (k.partnerCsoport != 0) l = add(l, QStringLiteral("Partnercsoport: ") + k.partnerCsoportNev);
    l = add(l, QStringLiteral("Tétel típus: ") + analyses::tetelTipusFeliratok().value(k.teteltipus));
    l = add(l, QStringLiteral("Akciós tétel: ") + analyses::akciosFeliratok().value(k.akcios));
    l = add(l, QStringLiteral("Engedély köteles: ") + analyses::engedelyFeliratok().value(k.engkot));
    // This list has three modes, with a single retail price at index 2, so its numbers are not
    // interchangeable with those of ertekelesmodFeliratok().
    static const QStringList modok = {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO"),
                                      QStringLiteral("Kiskereskedelmi áron")};
    l = add(l, QStringLiteral("Értékelés módja ") + modok.value(k.ertekelesmod));
    if (k.fajtaSzuro) l = add(l, fajtaSzuroSzoveg(k.fajtaNev));
    if (!k.nev.isEmpty()) l = add(l, QStringLiteral("Név: ") + k.nev);
    if (!k.sor2.isEmpty()) l = add(l, k.sor2Cim + QStringLiteral(": ") + k.sor2);
    if (!k.sor3.isEmpty()) l = add(l, k.sor3Cim + QStringLiteral(": ") + k.sor3);
    if (!k.sor4.isEmpty()) l = add(l, k.sor4Cim + QStringLiteral(": ") + k.sor4);
    if (!k.tetelAzonosito.isEmpty()) l = add(l, QStringLiteral("Tétel besorolás: ") + k.tetelAzonosito);
    if (!k.besorolas.isEmpty()) l = add(l, QStringLiteral("Besorolás: ") + k.besorolas);
    if (!k.fokonyviszam.isEmpty()) l = add(l, QStringLiteral("Főkönyviszám: ") + k.fokonyviszam);
    return l;
}

namespace {

// A foreign amount as the list prints it: grouped, two decimals, the currency after.
QString devizaSzoveg(const Decimal& d, const QString& deviza)
{
    return d.toHungarian(2) + u' ' + deviza;
}

} // namespace

// Sets up everything that does not depend on a request: the calculated fields, the handler that
// fills them and the report's columns. The captions that vary are left to run().
MozgasLista::MozgasLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("RkmozgZReadOnlyQuery"))
    , m_conn(conn)
{
    using platform::db::FieldType;
    m_query.addCalculatedField(QStringLiteral("Osszeg_c"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("egysegar"), FieldType::Decimal);
    for (const char* n : {"datum_ido", "megj", "osszeg_deviza", "egyseg_deviza"})
        m_query.addCalculatedField(QLatin1String(n), FieldType::String);
    // Runs for each row and reads m_keres at that moment, so the handler follows the latest
    // request without being set again.
    m_query.events().onCalcFields = [this](platform::db::Dataset& d) {
        const auto dec = [&d](const char* n) { return d.fieldByName(QLatin1String(n)).asDecimal(); };
        const auto str = [&d](const char* n) { return d.fieldByName(QLatin1String(n)).asString(); };
        const Decimal menny = dec("Mennyiseg_c");
        Decimal osszeg;
        // The first two values already carry their sign from the statement. The retail price is
        // per unit and gets its sign from the quantity: 200 times -3 gives -600.
        switch (m_keres.ertekelesmod) {
        case 0: osszeg = dec("atlag_ertek"); break;
        case 1: osszeg = dec("fifo_ertek"); break;
        default: osszeg = dec("kiskerar") * menny; break;
        }
        d.fieldByName(QStringLiteral("Osszeg_c")).setAsDecimal(osszeg);
        // The signs cancel, so -600 over -3 gives a unit price of 200. A quantity of zero gives
        // zero, which avoids the division.
        d.fieldByName(QStringLiteral("egysegar")).setAsDecimal(menny.isZero() ? Decimal() : osszeg / menny);
        const QDate datum = d.fieldByName(QStringLiteral("datum")).asDate();
        d.fieldByName(QStringLiteral("datum_ido"))
            .setAsString((datum.toString(QStringLiteral("yyyy.MM.dd.")) + u'(' + str("ido") + u')').left(30));
        const QString fej = str("megjegyzes_fej"), sor = str("megjegyzes");
        // The header's remark comes first, then the line's, with " | " between them only if both
        // exist. The joined text is cut at 500 characters.
        d.fieldByName(QStringLiteral("megj"))
            .setAsString((sor.isEmpty() ? fej : fej.isEmpty() ? sor : fej + QStringLiteral(" | ") + sor).left(500));
        const QString deviza = str("deviza_nev");
        const Decimal netto = dec("netto_osszeg");
        // The statement sets netto_osszeg to 0 for every role but 1, so a foreign amount appears
        // only on arrivals without a source warehouse, and only if the currency is named and is
        // not HUF.
        const bool devizas = !deviza.isEmpty() && deviza != QStringLiteral("HUF") && !netto.isZero();
        const Decimal mennyiseg = dec("mennyiseg");
        d.fieldByName(QStringLiteral("osszeg_deviza")).setAsString(devizas ? devizaSzoveg(netto, deviza) : QString());
        // Divides by the unsigned quantity: 90 for 4 pieces gives 22.5 in that currency. With a
        // zero quantity the text stays empty while the total is still shown.
        d.fieldByName(QStringLiteral("egyseg_deviza"))
            .setAsString(devizas && !mennyiseg.isZero() ? devizaSzoveg(netto / mennyiseg, deviza) : QString());
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Raktármozgás lista");
    l.fekvo = true;
    const QString m = QStringLiteral("### ### ##0.00");
    const auto szam = [&m](int tag, const char* cim, const char* mezo, bool osszeg = false) {
        return analyses::ListaOszlop{tag, QString::fromUtf8(cim), QLatin1String(mezo), m, osszeg, true};
    };
    const auto szoveg = [](int tag, const char* cim, const char* mezo) {
        return analyses::szovegOszlop(tag, QString::fromUtf8(cim), QLatin1String(mezo));
    };
    // Each field name must be a column of the statement or one of the calculated fields above.
    // Tags 2, 3 and 13 are looked up by run() for new captions, so they must stay with sor2, sor3
    // and sor4. Column 23 is written out in full because its mask has no decimals, unlike the one
    // szam() applies.
    l.oszlopok = {szoveg(1, "Név", "lang_0000040e"),
                  szoveg(2, "Sor2", "sor2"),
                  szoveg(3, "Sor3", "sor3"),
                  szam(4, "Mennyiség", "Mennyiseg_c", true),
                  szoveg(5, "Mee", "mee"),
                  szam(6, "Összeg", "Osszeg_c", true),
                  szoveg(7, "Készlet vált. dátuma", "datum_ido"),
                  szoveg(8, "Forrás raktár", "forras_raktar_nev"),
                  szoveg(9, "Cél raktár", "cel_raktar_nev"),
                  szoveg(10, "Mozgásnem", "Mozgasnem_szoveg"),
                  szoveg(11, "Bizonylat", "raktar_mozgas_bizonylat"),
                  szoveg(12, "Partner", "Partner_nev"),
                  szoveg(13, "Sor4", "sor4"),
                  szoveg(14, "Rögzítő", "c_userid"),
                  szam(15, "Nettó árbev", "netto_arbevetel_huf", true),
                  szam(16, "Bruttó árbev", "brutto_arbevetel_huf", true),
                  szoveg(17, "Főbizonylat", "bizonylatszam"),
                  szam(18, "Új készlet", "ujkeszlet"),
                  szoveg(19, "Egyed leírás", "egyedi_megjegyzes"),
                  szoveg(20, "Megjegyzés", "megj"),
                  szoveg(21, "Telj.dátum", "telj_datum"),
                  szoveg(22, "Kelte", "kelte"),
                  {23, QStringLiteral("Egységre jutó összeg"), QStringLiteral("egysegar"), QStringLiteral("###,###,###,##0"), false,
                   true},
                  szoveg(24, "Bevét deviza értéke", "osszeg_deviza"),
                  szoveg(25, "Bevét deviza egységára", "egyseg_deviza"),
                  szoveg(26, "Projekt", "projekt"),
                  szoveg(27, "t.kód", "kod"),
                  szoveg(28, "VTSZ", "tetel_azonosito_kod"),
                  szoveg(29, "Vonalkód", "vonalkod"),
                  szam(30, "Egy egység súlya", "egy_egyseg_sulya"),
                  szam(31, "Nettó súly", "egyedi_67_netto_suly"),
                  szam(32, "Alap összeg", "netto_osszeg_alap", true),
                  szam(33, "Száll. díj", "szallitasiktg", true)};
    m_report = analyses::listaReport(l);
    m_report->setName(QStringLiteral("QuickRep1"));
    m_report->title = l.cim;
}

MozgasLista::~MozgasLista() = default;

// Returns the refusal's text without touching the earlier result, or an empty string when the list
// is open and its report captioned.
QString MozgasLista::run(const MozgasListaKeres& k)
{
    if (k.raktarKod == 0) return raktarKellUzenet();
    m_keres = k;
    // Mode 2 is the one that does without the cost columns, which the statement makes null in this
    // case. Changing the stored copy also makes the filter line name the retail price.
    if (!m_keres.beszerzesiAr) m_keres.ertekelesmod = 2;
    analyses::lekerdezesNyit(m_query, mozgasListaStatement(m_keres), QStringLiteral("Rkmozg_listazasaForm_RkmozgZReadOnly.sql"));
    platform::report::Report& r = *m_report;
    // The sentence is fixed because the statement's order is fixed as well; if the ORDER BY
    // changes, this text has to follow.
    analyses::setFejSzovegek(r, QStringLiteral("/ a lista a készlet változás dátuma szerinti sorrendben készült /"),
                             mozgasListaSzuroSor(m_keres));
    // The reports keep their captions between runs, so all three are set each time from the
    // current request.
    r.relabel(QStringLiteral("QRLabel2"), m_keres.sor2Cim);
    r.relabel(QStringLiteral("QRLabel3"), m_keres.sor3Cim);
    r.relabel(QStringLiteral("QRLabel13"), m_keres.sor4Cim);
    if (platform::report::Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && m_conn)
        o->caption = IniFunct::GetTulajdonosLine(*m_conn);
    return {};
}

} // namespace lists
