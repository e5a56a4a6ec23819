/*
 * Lists the items whose issues in a period stay below a share of their stock, or those that reach
 * it, and can turn list rows into the lines of an issue document. ElfekvoLista::run() keeps the
 * request in m_keres, opens the statement of elfekvoStatement() and writes the report's headings;
 * the calculated fields take the valuation from that same m_keres, so it must be set before the
 * query opens. The numeric choices of a request are positions in the label lists below.
 * elfekvoKiadasKitolt() works separately, on whatever dataset it is handed, and fills a document
 * builder's header before its lines.
 */
#include "lists/stock/elfekvo_lista.h"

#include "lists/stock/keszlet_lista.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/document_builder.h"
#include "data/filter_period.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace lists {

using platform::Decimal;

// The position is the value of mukodes: 0 selects the "less than the share" condition in
// elfekvoStatement(), any other value the opposite one. Reordering the labels would swap the
// meaning of the choice.
const QStringList& mukodesFeliratok()
{
    static const QStringList l = {QStringLiteral("Elfekvők"), QStringLiteral("NEM Elfekvők")};
    return l;
}

// The position is the value of tetelek, where 0 limits the document lines to issues from the
// marked warehouses.
const QStringList& erintettTetelFeliratok()
{
    static const QStringList l = {QStringLiteral("Csak a raktári kiadások (Számla, Szállító)"),
                                  QStringLiteral("Minden mozgás (bevét és sztornó is)")};
    return l;
}

// The positions match the cases of the calculated fields: 0 takes the average cost value, 1 the
// FIFO value, and the rest multiply the stock by the retail price.
const QStringList& elfekvoErtekelesFeliratok()
{
    static const QStringList l = {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO"),
                                  QStringLiteral("Kiskereskedelmi áron")};
    return l;
}

// Runs parallel to the five ORDER BY texts in elfekvoStatement(); a new order has to be added at
// the same position in both.
QStringList elfekvoSorrendFeliratok(const QString& sor2, const QString& sor3, const QString& sor4, const QString& fajta1)
{
    return {QStringLiteral("Megnevezés"), sor2, sor3, sor4, fajta1 + QStringLiteral(" + ") + sor2};
}

QString mozgasnemKellUzenet() { return QStringLiteral("A mozgásnem mező nem hagyható üresen!"); }
QString forrasraktarKellUzenet() { return QStringLiteral("A forrásraktár mező nem hagyható üresen!"); }
QString inditasHibaCim() { return QStringLiteral("Indítás hiba"); }

// Builds the statement in a fixed sequence: the named subqueries, the main SELECT with an open
// WHERE, the optional conditions and last the ORDER BY. Values travel as bound parameters, while
// the fragments chosen by the request are fixed texts.
SqlSzoveg elfekvoStatement(const ElfekvoKeres& k)
{
    SqlSzoveg s;
    // Serves only to carry the warehouse rows to raktarKodok(), which takes a request of the stock
    // list.
    KeszletKeres kk;
    kk.raktarak = k.raktarak;
    QVariantList raktarak;
    for (int kod : raktarKodok(kk)) raktarak << kod;
    s.bind(QStringLiteral("raktarak"), raktarak);
    s.bind(QStringLiteral("datum"), k.keszletDatum);
    s.bind(QStringLiteral("idoszak1"), k.datum1);
    s.bind(QStringLiteral("idoszak2"), k.datum2);
    // the share of the stock as an exact number, whatever the locale
    s.bind(QStringLiteral("arany"), QVariant::fromValue(Decimal(qBound(0, k.szazalek, 1000)) / Decimal(100)));
    // Without purchase prices the two cost columns become typed NULLs. The result keeps the same
    // columns, so the calculated fields still find them by name, yet no cost figure leaves the
    // database.
    const bool koltseg = k.beszerzesiAr;
    s.add(QStringLiteral("WITH mozgas AS (") + StockAtDate::mozgasCte() + QStringLiteral("),"));
    s.add(StockAtDate::kiskerArCte() + u',');
    // The period's issues: document lines and the earlier turnover, each side
    // summed with its empty quantities as 0. Issues out of the firm are the
    // lines that took stock out: lines of the main document only and order
    // lines never count.
    if (k.tetelek == 0)
        s.add(QStringLiteral("dokumentum AS (SELECT rm.tetel_kod, sum(COALESCE(rm.mennyiseg, 0)) AS mennyiseg\n"
                             "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
                             "  WHERE f.datum BETWEEN CAST(:idoszak1 AS date) AND CAST(:idoszak2 AS date)\n"
                             "    AND f.forras_raktar_kod = ANY(:raktarak) AND f.cel_raktar_kod = 0\n"
                             "    AND rm.csak_fobizonylat_tetel = 0\n"
                             "  GROUP BY rm.tetel_kod),"));
    else
        s.add(QStringLiteral("dokumentum AS (SELECT rm.tetel_kod, sum(COALESCE(rm.mennyiseg, 0)) AS mennyiseg\n"
                             "  FROM raktar_mozgas rm JOIN raktar_mozgas_fej f ON f.kod = rm.fej_kod\n"
                             "  WHERE f.datum BETWEEN CAST(:idoszak1 AS date) AND CAST(:idoszak2 AS date)\n"
                             "    AND upper(COALESCE(f.c_userid, '')) NOT LIKE 'IMPORTED%'\n"
                             "    AND rm.csak_fobizonylat_tetel NOT IN (1, 99)\n"
                             "  GROUP BY rm.tetel_kod),"));
    // The full join keeps items that occur on just one side, and the missing side counts as 0: 5
    // from documents and 3 from the earlier turnover give 8, and 3 from the earlier turnover alone
    // stays 3.
    s.add(QStringLiteral(
        "korabbi AS (SELECT t.tetel_kod, sum(COALESCE(t.mennyiseg, 0)) AS mennyiseg FROM _temp_forgalom_2016ig t\n"
        "  WHERE t.tetel_kod IS NOT NULL AND t.datum BETWEEN CAST(:idoszak1 AS date) AND CAST(:idoszak2 AS date)\n"
        "  GROUP BY t.tetel_kod),\n"
        "kiadas AS (SELECT COALESCE(d.tetel_kod, kb.tetel_kod) AS tetel_kod,\n"
        "                  COALESCE(d.mennyiseg, 0) + COALESCE(kb.mennyiseg, 0) AS mennyiseg\n"
        "             FROM dokumentum d FULL JOIN korabbi kb ON kb.tetel_kod = d.tetel_kod)"));
    // The issues and the retail price are outer joined, so an item without either stays in the
    // list with NULL there. Items without stock above zero are left out. abs() shows the issued
    // quantity as positive whichever sign the sum has.
    s.add(QStringLiteral(
              "SELECT tetel.kod, tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.fajta1,\n"
              "  f1.lang_0000040e AS fajta_nev, mee.lang_0000040e AS mee, m.keszlet, abs(ki.mennyiseg) AS eladas,\n"
              "  %1 AS keszlet_ertek, %2 AS keszlet_ertek_fifo, afa.afakulcs,\n"
              "  ka.brutto AS kiskerar_brutto\n"
              "FROM tetel\n"
              "JOIN mozgas m ON m.tetel_kod = tetel.kod\n"
              "JOIN mennyisegi_egyseg mee ON mee.kod = tetel.mennyisegi_egyseg\n"
              "JOIN afa_kulcs afa ON afa.kod = tetel.afa_kulcs\n"
              "JOIN tetel_fajtak f1 ON f1.kod = tetel.fajta1\n"
              "LEFT JOIN kiadas ki ON ki.tetel_kod = tetel.kod\n"
              "LEFT JOIN kisker_ar ka ON ka.tetel_kod = tetel.kod\n"
              "WHERE tetel.hasznalatban = 1 AND tetel.tetel_tipus <> 0 AND m.keszlet > 0")
              .arg(koltseg ? QStringLiteral("m.atlagar_osszeg") : QStringLiteral("CAST(NULL AS numeric)"),
                   koltseg ? QStringLiteral("m.fifo_osszeg") : QStringLiteral("CAST(NULL AS numeric)")));
    // The WHERE is still open here, so the conditions added from this point on have to come before
    // the ORDER BY.
    tetelFeltetelek(s, {k.engkot, k.teteltipus, 0, k.fajtaSzuro, k.fajtaKod, k.fajtaNev});
    // an item whose creation date is not known is not taken for a later one
    if (k.kesobbiekKizarasa) s.add(QStringLiteral("AND (tetel.c_date IS NULL OR tetel.c_date <= CAST(:idoszak2 AS date))"));
    // The bound share is the percentage, limited to 0 to 1000, divided by 100. With 25 percent and
    // a stock of 40 the limit is 10: 9 issued falls in the first branch, 10 in the second. An item
    // with no issues has NULL, which the first branch admits explicitly and the second drops. At 0
    // percent no quantity is below the limit, so the first branch keeps just the items without an
    // issue row.
    if (k.mukodes == 0) s.add(QStringLiteral("AND (ki.tetel_kod IS NULL OR abs(ki.mennyiseg) < m.keszlet * CAST(:arany AS numeric))"));
    else s.add(QStringLiteral("AND abs(ki.mennyiseg) >= m.keszlet * CAST(:arany AS numeric)"));
    // The item code closes each order, so rows with equal texts keep a fixed sequence. The last
    // order starts with fajta1 and so keeps the rows of one type together, which a grouping on
    // that field needs.
    static const char* const orders[] = {"ORDER BY tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, tetel.kod",
                                         "ORDER BY tetel.sor2, tetel.lang_0000040e, tetel.kod",
                                         "ORDER BY tetel.sor3, tetel.lang_0000040e, tetel.kod",
                                         "ORDER BY tetel.sor4, tetel.lang_0000040e, tetel.kod",
                                         "ORDER BY tetel.fajta1, tetel.sor2, tetel.lang_0000040e, tetel.kod"};
    // A position outside 0 to 4 falls back to the order by name instead of reading past the array.
    s.add(QLatin1String(orders[(k.sorrend >= 0 && k.sorrend < 5) ? k.sorrend : 0]));
    return s;
}

// Passes the growing text through AddFilterLabelText() part by part, beginning from an empty one.
// The labels are fetched with value(), which gives an empty string for a position outside the
// list.
QString elfekvoSzuroSor(const ElfekvoKeres& k)
{
    auto add = [](const QString& l, const QString& t) { return IniFunct::AddFilterLabelText(l, t); };
    const auto datum = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };
    QStringList nevek;
    for (const JeloltSor& r : k.raktarak)
        if (r.jelolt) nevek << r.nev;
    QString l = add({}, QStringLiteral("Raktár: ") + nevek.join(QStringLiteral(", ")));
    l = add(l, QStringLiteral("Elemzési időszak: ") + IniFunct::FilterPeriodText(k.datum1, k.datum2));
    l = add(l, QStringLiteral("Készlet időpontja: ") + datum(k.keszletDatum));
    l = add(l, QStringLiteral("Tétel típus: ") + analyses::tetelTipusFeliratok().value(k.teteltipus));
    l = add(l, QStringLiteral("Értékelés módja: ") + elfekvoErtekelesFeliratok().value(k.ertekelesmod));
    l = add(l, QStringLiteral("Engedély köteles: ") + analyses::engedelyFeliratok().value(k.engkot));
    l = add(l, QStringLiteral("Érintett tételek: ") + erintettTetelFeliratok().value(k.tetelek));
    // At 0 percent there is no share to name, so the sentence speaks only of items not issued at
    // all.
    if (k.szazalek > 0)
        l = add(l, QStringLiteral(" [Kizárólag az elemzési időszakban ki nem adott, vagy csak a készlet %1%-ának erejig kiadott "
                                  "tételek megjelenítése] ")
                       .arg(k.szazalek));
    else
        l = add(l, QStringLiteral(" [Kizárólag az elemzési időszakban ki nem adott tételek megjelenítése] "));
    if (k.fajtaSzuro) l = add(l, fajtaSzuroSzoveg(k.fajtaNev));
    return l;
}

namespace {

// Describes the columns by number, title and field. The numbers 2, 3 and 10 are those of the
// labels that run() renames to the titles of the request, and "osszeg", "egysegar" and "eladasiar"
// are the calculated fields of the constructor; a change on either side has to be made on both.
analyses::ListaReportLeiras elfekvoLeiras(bool csoport)
{
    analyses::ListaReportLeiras l;
    const QString m = analyses::osszegMaszk();
    auto szam = [&](int tag, const QString& cim, const QString& mezo, bool osszeg = false) {
        return analyses::ListaOszlop{tag, cim, mezo, m, osszeg, true};
    };
    l.cim = QStringLiteral("Elfekvők listája");
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                  analyses::szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  analyses::szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                  szam(4, QStringLiteral("Készlet"), QStringLiteral("keszlet"), true),
                  analyses::szovegOszlop(5, QStringLiteral("Me.e."), QStringLiteral("mee")),
                  szam(6, QStringLiteral("Készlet érték"), QStringLiteral("osszeg"), true),
                  szam(7, QStringLiteral("Egységár"), QStringLiteral("egysegar")),
                  szam(8, QStringLiteral("Eladásiár"), QStringLiteral("eladasiar")),
                  szam(9, QStringLiteral("Kiadott mennyiség"), QStringLiteral("eladas")),
                  analyses::szovegOszlop(10, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                  {11, QStringLiteral("Kód"), QStringLiteral("kod"), QString(), false, true}};
    // Groups by the type's code but heads the group with its name, so two types that share a name
    // remain separate groups.
    if (csoport) {
        l.csoportMezo = QStringLiteral("fajta1");
        l.csoportFej = QStringLiteral("QRGroup_Fajta1");
        l.csoportLab = QStringLiteral("QRBand_GroupFooter");
        l.csoportFejMezo = QStringLiteral("fajta_nev");
        l.csoportFejTag = 1;
    }
    return l;
}

} // namespace

ElfekvoLista::ElfekvoLista(platform::db::Connection* conn)
    : m_conn(conn)
    , m_query(conn)
{
    using platform::db::FieldType;
    m_query.setObjectName(QStringLiteral("KeszletZReadOnlyQuery"));
    m_query.addCalculatedField(QStringLiteral("osszeg"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("egysegar"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("eladasiar"), FieldType::Decimal);
    // Fills the three calculated fields for a record from the request in force. With a stock of 8
    // and a retail price of 250, retail valuation gives a value of 2000 and a unit price of 250;
    // an average cost value of 1200 gives a unit price of 150, while the selling price stays 250.
    m_query.events().onCalcFields = [this](platform::db::Dataset& d) {
        const Decimal keszlet = d.fieldByName(QStringLiteral("keszlet")).asDecimal();
        const Decimal ar = d.fieldByName(QStringLiteral("kiskerar_brutto")).asDecimal();
        Decimal osszeg;
        switch (m_keres.ertekelesmod) {
        case 0: osszeg = d.fieldByName(QStringLiteral("keszlet_ertek")).asDecimal(); break;
        case 1: osszeg = d.fieldByName(QStringLiteral("keszlet_ertek_fifo")).asDecimal(); break;
        default: osszeg = keszlet * ar; break;
        }
        d.fieldByName(QStringLiteral("osszeg")).setAsDecimal(osszeg);
        // The unit price is derived from the value, whatever the valuation, and a stock of zero
        // gives zero instead of a division by zero.
        d.fieldByName(QStringLiteral("egysegar")).setAsDecimal(keszlet.isZero() ? Decimal() : osszeg / keszlet);
        d.fieldByName(QStringLiteral("eladasiar")).setAsDecimal(ar);
    };
    // Both layouts are prepared once: index 0 without groups, index 1 grouped by type.
    for (int n = 0; n < 2; ++n) {
        const analyses::ListaReportLeiras l = elfekvoLeiras(n == 1);
        m_report[size_t(n)] = analyses::listaReport(l);
        m_report[size_t(n)]->setName(QStringLiteral("QuickRep1"));
        m_report[size_t(n)]->title = l.cim;
    }
}

ElfekvoLista::~ElfekvoLista() = default;

// Returns an empty string when the list is ready, otherwise the message to show. A request without
// a marked warehouse is turned away before m_keres and the query are touched, so the previous list
// stays as it was.
QString ElfekvoLista::run(const ElfekvoKeres& k)
{
    bool van = false;
    for (const JeloltSor& r : k.raktarak) van = van || r.jelolt;
    if (!van) return raktarKellUzenet();
    m_keres = k;
    // The cost columns will be NULL, so an average or FIFO valuation would have nothing to work
    // from. The request is changed itself, so the filter line names the retail valuation too.
    if (!m_keres.beszerzesiAr) m_keres.ertekelesmod = 2;
    analyses::lekerdezesNyit(m_query, elfekvoStatement(m_keres), QStringLiteral("Elfekvo_listaForm_KeszletZReadOnlyQuery.sql"));
    platform::report::Report& r = report();
    const QString cim = mukodesFeliratok().value(m_keres.mukodes) + QStringLiteral(" listája");
    // Replaces the title given in the constructor, since the same report serves both modes:
    // mukodes 1 prints "NEM Elfekvők listája". The caption on the page is a separate label and is
    // set below.
    r.title = cim;
    r.relabel(QStringLiteral("QRLabel_Cim"), cim);
    analyses::setFejSzovegek(
        r,
        QStringLiteral("/ A lista ")
            + elfekvoSorrendFeliratok(m_keres.sor2Cim, m_keres.sor3Cim, m_keres.sor4Cim, m_keres.fajta1Cim).value(m_keres.sorrend)
            + QStringLiteral(" sorrendben készült /"),
        elfekvoSzuroSor(m_keres));
    r.relabel(QStringLiteral("QRLabel2"), m_keres.sor2Cim);
    r.relabel(QStringLiteral("QRLabel3"), m_keres.sor3Cim);
    r.relabel(QStringLiteral("QRLabel10"), m_keres.sor4Cim);
    // The owner's line needs both the label in the layout and a connection to read it from; if
    // either is absent the caption is left unchanged.
    if (platform::report::Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && m_conn)
        o->caption = IniFunct::GetTulajdonosLine(*m_conn);
    return {};
}

// Reports the first missing field only: with both codes 0 the answer is field 1 and its message,
// and the warehouse comes up at the next check. On success the field is 0 and the text empty.
// hibasMezo may be null.
QString kiadasEllenoriz(const ElfekvoKiadas& p, int* hibasMezo)
{
    int mezo = 0;
    QString uzenet;
    if (p.mozgasnemKod == 0) {
        mezo = 1;
        uzenet = mozgasnemKellUzenet();
    } else if (p.forrasRaktar == 0) {
        mezo = 2;
        uzenet = forrasraktarKellUzenet();
    }
    if (hibasMezo) *hibasMezo = mezo;
    return uzenet;
}

// Code 0 is left out because kiadasEllenoriz() takes it for "nothing chosen". The rows come back
// unmarked.
QList<JeloltSor> kiadasiMozgasnemek(platform::db::Connection& db)
{
    const platform::db::Result r = db.exec(QStringLiteral(
        "SELECT kod, lang_0000040e FROM mozgasnem WHERE tipus = 2 AND sztorno = 0 AND hasznalatban = 1 AND kod <> 0 "
        "ORDER BY lang_0000040e, kod"));
    QList<JeloltSor> out;
    for (int i = 0; i < r.rowCount(); ++i) out << JeloltSor{int(r.asInteger(i, 0)), r.asString(i, 1), false, 0};
    return out;
}

// Takes the owner row with the lowest code; no row at all and a NULL partner both give 0.
int sajatPartnerKod(platform::db::Connection& db)
{
    const platform::db::Result r
        = db.exec(QStringLiteral("SELECT COALESCE(partner_kod, 0) FROM tulajdonos ORDER BY kod LIMIT 1"));
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

// Expects a request that has passed kiadasEllenoriz(), as the codes are written without a further
// check. The rows need the fields "kod" and "keszlet", and lepes may be empty.
void elfekvoKiadasKitolt(docbuild::DocumentBuilder& b, platform::db::Dataset& sorok, const ElfekvoKiadas& p, const QDate& ma,
                         int kpFizmodKod, const std::function<void()>& lepes)
{
    platform::db::MemTable& h = b.FejMemoryTable();
    {
        // Held until the end of the block, so the date handlers stay detached while the four dates
        // are set to the same day and the header is posted.
        auto kezelokNelkul = b.detachDateHandlers();
        // An empty header gets its first record and an existing one is reopened; a header already
        // being edited or inserted is simply continued.
        if (h.state() == platform::db::DatasetState::Browse) {
            if (h.isEmpty()) h.append();
            else h.edit();
        }
        h.fieldByName(QStringLiteral("partner_kod")).setAsInteger(p.partnerKod);
        for (const char* n : {"Datum", "kelte", "fiz_hatarido", "telj_datum"}) h.fieldByName(QLatin1String(n)).setAsDate(ma);
        // The references to source and target documents are emptied, so none remain from earlier
        // contents of the header.
        for (const char* n : {"forras_bizonylat", "cel_bizonylat"}) h.fieldByName(QLatin1String(n)).setAsString(QString());
        for (const char* n : {"forras_bizonylat_kod", "forras_bizonylat_fajta", "cel_bizonylat_kod", "cel_bizonylat_fajta"})
            h.fieldByName(QLatin1String(n)).setAsInteger(0);
        h.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(p.mozgasnemKod);
        h.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(p.forrasRaktar);
        h.fieldByName(QStringLiteral("fizetesmod_kod")).setAsInteger(kpFizmodKod);
        h.post();
    }
    // the list's rows, walked from the last to the first
    QList<QPair<int, Decimal>> tetelek;
    // Codes and quantities are copied out first, which allows the backward walk below and leaves
    // the dataset at its end.
    for (sorok.first(); !sorok.eof(); sorok.next())
        tetelek << qMakePair(int(sorok.fieldByName(QStringLiteral("kod")).asInteger()),
                             sorok.fieldByName(QStringLiteral("keszlet")).asDecimal());
    platform::db::MemTable& t = b.MemoryTable();
    {
        // Keeps the handler for posted lines detached during the loop; the totals are brought up
        // to date once, by RefreshOsszeg() after the block.
        auto osszegNelkul = b.detachLinePostHandler();
        for (auto it = tetelek.crbegin(); it != tetelek.crend(); ++it) {
            t.append();
            t.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(it->first);
            // Called before the amounts are set to zero, so prices it may have put into the line
            // do not survive; "szabad" is read after it as well.
            b.GetTetelData(it->first);
            for (const char* n : {"brutto_egysegar", "brutto_osszeg", "brutto_arbevetel", "netto_egysegar", "netto_osszeg",
                                  "netto_arbevetel"})
                t.fieldByName(QLatin1String(n)).setAsDecimal(Decimal());
            t.fieldByName(QStringLiteral("csak_fobizonylat_tetel")).setAsInteger(0);
            // never more than is free in the source warehouse, and never a
            // negative line when less than nothing is free
            const Decimal szabad = t.fieldByName(QStringLiteral("szabad")).asDecimal();
            // For a stock of 10, 12 free gives 10, 4 free gives 4, and -3 free gives -3, which the
            // next line raises to 0. Such a line is still posted, with quantity 0.
            Decimal mennyiseg = szabad >= it->second ? it->second : szabad;
            if (mennyiseg < Decimal()) mennyiseg = Decimal();
            t.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(mennyiseg);
            t.post();
            // Called once after each posted line, so a caller can count along with the rows.
            if (lepes) lepes();
        }
    }
    b.RefreshOsszeg();
}

} // namespace lists
