/*
 * Lists the sold lines one by one, with a subtotal whose key follows the chosen ordering. A
 * request becomes a statement, the query is opened, and the report built in the constructor is
 * then adjusted to the request and to the opened rows. Two fixed tables, indexed by the request's
 * ordering and product-fee choice, supply the SQL pieces and the group field. The caption lists
 * run parallel to those tables, so an entry added to one needs its partner at the same position in
 * the other.
 */
#include "analyses/sales/teteles_lista.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace analyses {

// Parallel to kSorrendek: run takes the caption and the sort from the same index.
const QStringList& tetelesSorrendFeliratok()
{
    static const QStringList l = {QStringLiteral("Tétel sorrend"), QStringLiteral("Partner / Dátum sorrend"),
                                  QStringLiteral("Dátum sorrend"), QStringLiteral("Partner / Bruttó árbevétel sorrend")};
    return l;
}

// Parallel to kKore, where position 0 adds no condition.
const QStringList& tetelesKoreFeliratok()
{
    static const QStringList l = {QStringLiteral("minden tétel"), QStringLiteral("csak termékdíjas tételek"),
                                  QStringLiteral("csak NEM termékdíjas tételek"),
                                  QStringLiteral("nem termékdíjas, de súlyadattal rendelkezők")};
    return l;
}

namespace {

// The ordering's ORDER BY and the field its subtotal groups on.
struct Sorrend {
    // Finished SQL text with table names, appended after ORDER BY as it stands.
    const char* orderBy;
    // A result field name, not an SQL expression; the report compares and prints it.
    const char* csoport;
};
// The group field of each row is the leading sort key of its ORDER BY. This must hold for new
// orderings as well: if equal keys were not next to each other, one partner or date would split
// into several groups with partial subtotals.
const Sorrend kSorrendek[] = {
    {"tetel.lang_0000040e", "tetel"},
    {"bizonylatszoveg_fej.partner_nev, raktar_mozgas_fej.datum", "partner_nev"},
    {"raktar_mozgas_fej.datum", "datum"},
    {"bizonylatszoveg_fej.partner_nev, raktar_mozgas.brutto_arbevetel_huf", "partner_nev"},
};

// Four entries, although five strings are written: the last two literals join into one. Entry 3 is
// the condition of entry 2 narrowed to lines with a non-zero net weight.
const char* const kKore[] = {
    nullptr,
    "and ((raktar_mozgas.termekdij_kod <> 0) and (raktar_mozgas.termekdij_aktiv = 1))",
    "and ((raktar_mozgas.termekdij_kod = 0) or (raktar_mozgas.termekdij_aktiv = 0))",
    "and ( ((raktar_mozgas.termekdij_kod = 0) or (raktar_mozgas.termekdij_aktiv = 0)) and "
    "(raktar_mozgas.egyedi_67_netto_suly <> 0) )",
};

// An index outside the table, such as -1 or 4, falls back to 0, the item ordering. Caption, ORDER
// BY and group field all pass through here, so they cannot disagree.
int sorrendIndex(int s) { return (s >= 0 && s < 4) ? s : 0; }

// "Kód:" names an item only as a non-zero whole number.
int kodSzam(const QString& text)
{
    // Surrounding blanks are allowed: " 12 " gives 12. Text such as "12a", an empty field or a
    // number too large for int fails to convert and gives 0, which means no item filter.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// Returns one row per movement line, without grouping. The egy_deviza column is computed by window
// functions over the whole result, so each row carries the same answer: the smallest and largest
// currency name are equal only when a single name occurs. IS NOT DISTINCT FROM makes it true, not
// null, when no row has a currency name.
SqlSzoveg tetelesStatement(const TetelesKeres& k)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kelte, raktar_mozgas_fej.telj_datum, "
                         "raktar_mozgas_fej.fiz_hatarido,"));
    // A subquery instead of a join, so a line whose source warehouse has no name row is still
    // listed, with a null name.
    s.add(QStringLiteral("(SELECT lang_0000040e||'' from raktar_nevek WHERE kod = raktar_mozgas.forras_raktar_kod) as "
                         "forras_raktar_nev,"));
    // Partner data comes from the document's own text row; the partner table joined below supplies
    // the commission rate.
    s.add(QStringLiteral("bizonylatszoveg_fej.partner_nev, bizonylatszoveg_fej.partner_adoszam, "
                         "bizonylatszoveg_fej.partner_orszag, bizonylatszoveg_fej.partner_telepules, "
                         "bizonylatszoveg_fej.partner_cim,"));
    s.add(QStringLiteral("tetel.lang_0000040e as tetel, tetel.sor2 as egyeb, tetel.sor3 as egyeb2, tetel.sor4 as egyeb3, "
                         "tetel.szoveges_kod as egyeb4,"));
    s.add(QStringLiteral("raktar_mozgas.tetel_kod, raktar_mozgas.mennyiseg, raktar_mozgas.netto_arbevetel, "
                         "raktar_mozgas.netto_arbevetel_huf, raktar_mozgas.brutto_arbevetel, raktar_mozgas.brutto_arbevetel_huf,"));
    s.add(QStringLiteral("raktar_mozgas.egyedi_67_netto_suly, raktar_mozgas.egyedi_67_brutto_suly, raktar_mozgas.netto_egysegar, "
                         "raktar_mozgas.brutto_egysegar, raktar_mozgas.netto_egysegar_huf, raktar_mozgas.brutto_egysegar_huf,"));
    // The rate is a per cent: a decimal rate of 5 on a net 200 000 forint gives 10 000.
    s.add(QStringLiteral("mennyisegi_egyseg.lang_0000040e as mee, "
                         "((partner.uzletkoto_jutalek/100)*raktar_mozgas.netto_arbevetel_huf) as jutalek,"));
    // VAT is not read but derived as gross minus net, once in the document's currency and once in
    // forint: 1270 and 1000 give 270.
    s.add(QStringLiteral("raktar_mozgas.brutto_arbevetel - raktar_mozgas.netto_arbevetel as afa_arbevetel, "
                         "raktar_mozgas.brutto_arbevetel_huf - raktar_mozgas.netto_arbevetel_huf as afa_arbevetel_huf, "
                         "raktar_mozgas_fej.deviza_nev,"));
    // Whether the list holds one currency only: its VAT in the documents'
    // currency is totalled then.
    s.add(QStringLiteral("raktar_mozgas_fej.datum as datum, (MIN(raktar_mozgas_fej.deviza_nev) OVER () IS NOT DISTINCT FROM "
                         "MAX(raktar_mozgas_fej.deviza_nev) OVER ()) as egy_deviza"));
    // All joins are inner ones, made in the WHERE: a line needs its item, unit, document text row
    // and partner to appear at all.
    s.add(QStringLiteral("FROM raktar_mozgas_fej, raktar_mozgas, tetel, bizonylatszoveg_fej, mennyisegi_egyseg, partner"));
    s.add(QStringLiteral("WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
    s.add(QStringLiteral("and raktar_mozgas.tetel_kod = tetel.kod"));
    s.add(QStringLiteral("and bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("and raktar_mozgas.mee_kod = mennyisegi_egyseg.kod"));
    s.add(QStringLiteral("and raktar_mozgas_fej.partner_kod = partner.kod"));
    FeltetelOpciok o;
    o.valtozat = PanelValtozat::Teteles;
    addSzuroFeltetelek(k.szuro, o, s);
    // The placeholder and its value are added together, so the statement never holds :kod without
    // a binding.
    if (const int kod = kodSzam(k.kod); kod != 0) {
        s.add(QStringLiteral("and (tetel.kod = :kod)"));
        s.bind(QStringLiteral("kod"), kod);
    }
    // The lower bound also keeps out entry 0, which is a null pointer and not an empty string.
    if (k.kore > 0 && k.kore < 4) s.add(QLatin1String(kKore[k.kore]));
    s.add(QStringLiteral("ORDER BY ") + QLatin1String(kSorrendek[sorrendIndex(k.sorrend)].orderBy));
    return s;
}

// Fixes the printed order of the filters; the item code, in the form it was typed, goes between
// the two groups of parts.
QString tetelesSzuroSor(const TetelesKeres& k)
{
    using R = SzuroResz;
    QString l = addSzuroReszek({}, k.szuro, {R::Idoszak, R::Raktar, R::Mozgasnem, R::Tetel, R::Partner, R::Fajta, R::Nev},
                               false);
    if (!k.kod.isEmpty()) l = IniFunct::AddFilterLabelText(l, QStringLiteral("Kód: ") + k.kod);
    return addSzuroReszek(l, k.szuro,
                          {R::Sor2, R::Sor3, R::Sor4, R::TetelBesorolas, R::Besorolas, R::Fokonyviszam, R::JellBeszallito,
                           R::Uzletkoto, R::Szallitasmod, R::Fizetesmod, R::Felhasznalo, R::Statusz, R::Bizonylatok},
                          false);
}

namespace {

// The numbers identify columns and need not rise in the order listed. run depends on some of them:
// labels 11 to 13 take the user's headings, and 23 is the VAT in the document's currency.
ListaReportLeiras tetelesLeiras()
{
    ListaReportLeiras l;
    l.cim = QStringLiteral("Értékesítés listázó (tételes)");
    l.oszlopok = {
        szovegOszlop(1, QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam")),
        szovegOszlop(2, QStringLiteral("Kelte"), QStringLiteral("kelte")),
        szovegOszlop(3, QStringLiteral("Telj.datum"), QStringLiteral("telj_datum")),
        szovegOszlop(4, QStringLiteral("Fiz.hat."), QStringLiteral("fiz_hatarido")),
        szovegOszlop(9, QStringLiteral("Partnernév"), QStringLiteral("partner_nev")),
        szovegOszlop(10, QStringLiteral("Tétel neve"), QStringLiteral("tetel")),
        szovegOszlop(11, QStringLiteral("Sor2"), QStringLiteral("egyeb")),
        szovegOszlop(12, QStringLiteral("Sor3"), QStringLiteral("egyeb2")),
        szovegOszlop(13, QStringLiteral("Sor4"), QStringLiteral("egyeb3")),
        szovegOszlop(14, QStringLiteral("Szöveges kód"), QStringLiteral("egyeb4")),
        szovegOszlop(15, QStringLiteral("Forrás raktár"), QStringLiteral("forras_raktar_nev")),
        szovegOszlop(16, QStringLiteral("kód"), QStringLiteral("tetel_kod")),
        szovegOszlop(17, QStringLiteral("Partner adószám"), QStringLiteral("partner_adoszam")),
        szovegOszlop(20, QStringLiteral("Partner ország"), QStringLiteral("partner_orszag")),
        szovegOszlop(21, QStringLiteral("Partner település"), QStringLiteral("partner_telepules")),
        szovegOszlop(22, QStringLiteral("Partner cím"), QStringLiteral("partner_cim")),
        szamOszlop(5, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg")),
        szamOszlop(6, QStringLiteral("Nettó árbevétel (huf)"), QStringLiteral("netto_arbevetel_huf")),
        szamOszlop(7, QStringLiteral("Bruttó árbevétel (huf)"), QStringLiteral("brutto_arbevetel_huf")),
        szamOszlop(8, QStringLiteral("Üzletkötői jutalék"), QStringLiteral("jutalek")),
        szamOszlop(18, QStringLiteral("Nettó súly"), QStringLiteral("egyedi_67_netto_suly")),
        szamOszlop(19, QStringLiteral("Bruttó súly"), QStringLiteral("egyedi_67_brutto_suly")),
        szamOszlop(23, QStringLiteral("Áfa árbevétel"), QStringLiteral("afa_arbevetel")),
        szamOszlop(24, QStringLiteral("Áfa árbevétel (huf)"), QStringLiteral("afa_arbevetel_huf")),
        szamOszlop(25, QStringLiteral("Nettó árbevétel"), QStringLiteral("netto_arbevetel"), false),
        szamOszlop(26, QStringLiteral("Bruttó árbevétel"), QStringLiteral("brutto_arbevetel"), false),
        szovegOszlop(27, QStringLiteral("Deviza"), QStringLiteral("deviza_nev")),
    };
    // Starting values that suit the item ordering; run replaces the group field and the header
    // field each time.
    l.csoportMezo = QStringLiteral("tetel");
    l.csoportFej = QStringLiteral("QRGroup1");
    l.csoportLab = QStringLiteral("QRBand_GF1");
    l.csoportFejMezo = QStringLiteral("tetel");
    l.csoportFejTag = 9;
    return l;
}

} // namespace

// The single query and the report live in the base class. The report is laid out once here, so
// whatever run changes on it must be set again on each run.
TetelesLista::TetelesLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("TetelekZReadOnlyQuery"))
{
    m_report = listaReport(tetelesLeiras());
}

TetelesLista::~TetelesLista() = default;

QString TetelesLista::sqlFajlNev() { return QStringLiteral("ertekesites_teteles_listaForm_TetelekZReadOnlyQuery.sql"); }

bool TetelesLista::run(const TetelesKeres& k)
{
    using namespace platform::report;
    if (!k.szuro.vanJeloltRaktar()) return false;
    // The query has to be open before the currency test further down, which reads a field of its
    // current row.
    lekerdezesNyit(m_query, tetelesStatement(k), sqlFajlNev());
    Report& r = *m_report;
    setFejSzovegek(r, tetelesSorrendFeliratok().value(sorrendIndex(k.sorrend)), tetelesSzuroSor(k));
    r.relabel(QStringLiteral("QRLabel11"), k.szuro.sor2Cim);
    r.relabel(QStringLiteral("QRLabel12"), k.szuro.sor3Cim);
    r.relabel(QStringLiteral("QRLabel13"), k.szuro.sor4Cim);
    // The group break and the text in the group header take the same key, so the header names the
    // value that was grouped on.
    const QString key = QLatin1String(kSorrendek[sorrendIndex(k.sorrend)].csoport);
    if (Band* g = r.band(QStringLiteral("QRGroup1"))) g->groupField = key;
    if (Control* c = r.control(QStringLiteral("QRDBText_Csoport"))) c->field = key;
    // Amounts of several currencies are not added up.
    const bool one = m_query.isEmpty() || m_query.fieldByName(QStringLiteral("egy_deviza")).asBool();
    // Only the sum controls of the column are switched, so the amounts in the lines still print.
    // The flag is assigned both ways, as a single-currency run after a mixed one must bring the
    // totals back. An empty result counts as one currency, which avoids reading a field without a
    // row.
    for (Control* c : r.controlsByTag(23))
        if (c->kind == ControlKind::Sum) c->enabled = one;
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && m_query.connection())
        o->caption = IniFunct::GetTulajdonosLine(*m_query.connection());
    return true;
}

} // namespace analyses
