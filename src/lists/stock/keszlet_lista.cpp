/*
 * Produces the stock list in four kinds, each with its own query and printed report, built once in
 * the constructor and reused by later runs. A run copies the request into the object, collects the
 * serial-unit texts, then builds and opens the statement of the chosen kind and captions its
 * report. The calculated-field handlers value the rows during fetching and read the stored request
 * and texts, so both have to be in place before the query opens. The caption lists are indexed by
 * the same integers that the request carries, so their order is part of the logic.
 */
#include "lists/stock/keszlet_lista.h"

#include "analyses/egysegar_ellenorzo.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace lists {

using platform::Decimal;
using analyses::ListaOszlop;
using analyses::szamOszlop;
using analyses::szovegOszlop;

// The position is the list kind: run() chooses its statement by the same 0 to 3, so a new or moved
// entry has to be followed in run(), leiras(), reportSzam() and kSqlFajlok.
const QStringList& listaFajtaFeliratok()
{
    static const QStringList l = {QStringLiteral("Készletlista a választott értékelési mód szerint értékkel"),
                                  QStringLiteral("Leltár lista készlet oszloppal, érték nélkül"),
                                  QStringLiteral("Összesített készlet főkönyvi számonként"),
                                  QStringLiteral("Összesített készlet fajtánként")};
    return l;
}

// Indexed by the request's ertekelesmod, which the row handlers cast to Ertekelesmod. The order
// here must match that enum, or the filter line would name a different mode from the one used for
// the amounts.
const QStringList& ertekelesmodFeliratok()
{
    static const QStringList l = {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO"),
                                  QStringLiteral("Kiskereskedelmi áron (bruttó)"),
                                  QStringLiteral("Kiskereskedelmi áron (nettó)"), QStringLiteral("Utolsó beszerzési áron")};
    return l;
}

// Indexed by the request's teljesseg when the filter line is written.
const QStringList& teljessegFeliratok()
{
    static const QStringList l = {QStringLiteral("Csak készlettel rendelkezők"),
                                  QStringLiteral("Csak készlettel NEM rendelkezők"),
                                  QStringLiteral("Minden használatban levő tétel")};
    return l;
}

// Indexed by statusz, so "Mind" answers to 5 and not to 0.
const QStringList& statuszFeliratok()
{
    static const QStringList l = {QStringLiteral("Inaktív"), QStringLiteral("Aktív"),      QStringLiteral("Normál"),
                                  QStringLiteral("Elfekvő"), QStringLiteral("Rendelésre"), QStringLiteral("Mind")};
    return l;
}

// Built anew for each request because three of the four captions are the request's own names for
// the extra lines; run() picks one by sorrend.
QStringList sorrendFeliratok(const KeszletKeres& k) { return {QStringLiteral("Megnevezés"), k.sor2Cim, k.sor3Cim, k.sor4Cim}; }

QDate szerverDatum(platform::db::Connection& db)
{
    // Asking the database gives every workstation the same day. The text has to be in ISO form,
    // otherwise fromString() yields an invalid date; the local date is used only when no row comes
    // back.
    const platform::db::Result r = db.exec(QStringLiteral("SELECT current_date"));
    return r.rowCount() ? QDate::fromString(r.asString(0, 0), Qt::ISODate) : QDate::currentDate();
}

int reportSzam(int lista)
{
    // Kinds 2 and 3 share a number, and a kind outside 0 to 3 gets the first entry, the same
    // fallback run() applies.
    static const int szamok[] = {15, 18, 75, 75};
    return szamok[(lista >= 0 && lista < 4) ? lista : 0];
}

// Builds the text by passing it through AddFilterLabelText() once per part, so the order of the
// calls is the order on the page. run() hands in its adjusted copy of the request, so the mode
// named here is the one the rows are valued by.
QString keszletSzuroSor(const KeszletKeres& k)
{
    auto add = [](const QString& l, const QString& t) { return IniFunct::AddFilterLabelText(l, t); };
    QStringList nevek;
    // Starting from "not empty" keeps an empty warehouse list from counting as all ticked. With
    // three warehouses of which two are ticked it ends false, and the two names are printed.
    bool mind = !k.raktarak.isEmpty();
    for (const JeloltSor& r : k.raktarak) {
        if (r.jelolt) nevek << r.nev;
        mind = mind && r.jelolt;
    }
    // Only kind 0 shortens a full selection to one phrase; the other kinds spell out the names
    // even when all are ticked.
    QString l = add({}, QStringLiteral("Raktár: ")
                            + (k.lista == 0 && mind ? QStringLiteral("[minden raktár]") : nevek.join(QStringLiteral(", "))));
    l = add(l, QStringLiteral("Elszámolás dátuma: ") + k.datum.toString(QStringLiteral("yyyy.MM.dd.")));
    // value() returns an empty string for an index outside the list, so an unexpected number
    // leaves the label without text instead of reading out of bounds. The other caption lookups
    // below rely on this too.
    l = add(l, QStringLiteral("Tétel típus: ") + analyses::tetelTipusFeliratok().value(k.teteltipus));
    l = add(l, QStringLiteral("Értékelés módja: ") + ertekelesmodFeliratok().value(k.ertekelesmod));
    l = add(l, QStringLiteral("Engedély köteles: ") + analyses::engedelyFeliratok().value(k.engkot));
    if (k.fajtaSzuro) l = add(l, fajtaSzuroSzoveg(k.fajtaNev));
    l = add(l, QStringLiteral("Teljesség: ") + teljessegFeliratok().value(k.teljesseg));
    if (k.lista == 0 && k.egyedi) l = add(l, QStringLiteral("Egyed megjelenítés bekapcsolva"));
    if (k.partnerKod != 0) l = add(l, QStringLiteral("Jellemző beszállító: ") + k.partnerNev);
    // The two notes about the requirement calculation are written for kind 0 alone, whatever the
    // flags hold in other kinds.
    if (k.lista == 0) {
        if (k.rendelt) l = add(l, QStringLiteral("Rendelés alatt álló tételek beszámítva a szükségletszámításba."));
        if (k.foglalt) l = add(l, QStringLiteral("Visszaigazolt (foglalt) tételek beszámítva a szükségletszámításba."));
    }
    if (!k.fokonyviszam.isEmpty()) l = add(l, QStringLiteral("Főkönyviszám: ") + k.fokonyviszam);
    l = add(l, QStringLiteral("Státusz: ") + statuszFeliratok().value(k.statusz));
    return l;
}

namespace {

// Indexed by the list kind, so it needs one entry per kind. Kinds 0 and 1 use the same name
// because both run the item statement.
const char* const kSqlFajlok[] = {"Tetelek_listazasaForm_KeszletZReadOnlyQuery.sql",
                                  "Tetelek_listazasaForm_KeszletZReadOnlyQuery.sql",
                                  "Tetelek_listazasaForm_KeszletZReadOnlyQuery2.sql",
                                  "Tetelek_listazasaForm_KeszletZReadOnlyQuery3.sql"};

QString keszletMaszk() { return QStringLiteral("### ### ##0.00"); }

// Fills the column record by position, so the order of values must follow the members of
// ListaOszlop. Columns are left unmarked for summing unless the caller passes true.
ListaOszlop szam(int tag, const QString& cim, const QString& mezo, const QString& maszk, bool osszeg = false)
{
    return {tag, cim, mezo, maszk, osszeg, true};
}

// Describes the columns of one kind. The tags are more than numbering: run() finds captions as
// "QRLabel" plus the tag, so renumbering a column that it relabels means changing run() as well.
analyses::ListaReportLeiras leiras(int lista)
{
    analyses::ListaReportLeiras l;
    const QString nagy = analyses::osszegMaszk();
    switch (lista) {
    case 0:
        l.cim = QStringLiteral("Készlet lista");
        l.fekvo = true;
        // The captions Sor2, Sor3, Sor4 and Fajta 1 to 6 are placeholders that run() replaces with
        // the request's names. "Osszeg" and "egysegar" are not read from the database but filled
        // by the row handler.
        l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                      szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                      szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                      szam(4, QStringLiteral("Készlet"), QStringLiteral("keszlet"), keszletMaszk()),
                      szovegOszlop(5, QStringLiteral("Me.e."), QStringLiteral("mee")),
                      szam(6, QStringLiteral("Készlet érték"), QStringLiteral("Osszeg"), keszletMaszk(), true),
                      szam(7, QStringLiteral("Minimum készlet"), QStringLiteral("minimum"), nagy),
                      szam(8, QStringLiteral("Maximum készlet"), QStringLiteral("maximum"), nagy),
                      szam(9, QStringLiteral("ÁFA"), QStringLiteral("afakulcs"), QString()),
                      szovegOszlop(10, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                      szam(11, QStringLiteral("Egységár"), QStringLiteral("egysegar"), keszletMaszk()),
                      szovegOszlop(12, QStringLiteral("Fajta 1."), QStringLiteral("fajta1_nev")),
                      szovegOszlop(13, QStringLiteral("Fajta 2."), QStringLiteral("fajta2_nev")),
                      szovegOszlop(14, QStringLiteral("Fajta 3."), QStringLiteral("fajta3_nev")),
                      szam(15, QStringLiteral("Kód"), QStringLiteral("kod"), QString()),
                      szovegOszlop(16, QStringLiteral("Szöveges kód"), QStringLiteral("szoveges_kod")),
                      szam(17, QStringLiteral("Rendelt"), QStringLiteral("rendelt"), nagy),
                      szam(18, QStringLiteral("Foglalt"), QStringLiteral("foglalt"), nagy),
                      szam(19, QStringLiteral("Legu.eá."), QStringLiteral("utolsobeszerzesiar"), keszletMaszk()),
                      szovegOszlop(20, QStringLiteral("Fajta 4."), QStringLiteral("fajta4_nev")),
                      szovegOszlop(21, QStringLiteral("Fajta 5."), QStringLiteral("fajta5_nev")),
                      szovegOszlop(22, QStringLiteral("Fajta 6."), QStringLiteral("fajta6_nev")),
                      szovegOszlop(23, QStringLiteral("Vonalkód"), QStringLiteral("Vonalkod")),
                      szovegOszlop(24, QStringLiteral("Csom.egys."), QStringLiteral("csomagolasi_egyseg"))};
        break;
    case 1:
        l.cim = QStringLiteral("Leltár lista");
        // No column of this kind is marked for summing, so the text in osszegCimke is emptied.
        l.osszegCimke.clear();
        // Column 6 prints the csik field, a strip of underscores on which the counted quantity can
        // be written. Sor4 has tag 7 here and tag 10 in the first list, which run() has to take
        // into account.
        l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                      szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                      szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                      szam(4, QStringLiteral("Készlet"), QStringLiteral("keszlet"), keszletMaszk()),
                      szovegOszlop(5, QStringLiteral("Me.e."), QStringLiteral("mee")),
                      szovegOszlop(6, QStringLiteral("Leltározott mennyiség"), QStringLiteral("csik")),
                      szovegOszlop(7, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                      szam(8, QStringLiteral("Kód"), QStringLiteral("kod"), QString()),
                      szovegOszlop(9, QStringLiteral("Szöveges kód"), QStringLiteral("szoveges_kod")),
                      szam(10, QStringLiteral("Alap.eá."), QStringLiteral("kiskerar"), nagy),
                      szam(11, QStringLiteral("Legu.eá."), QStringLiteral("utolsobeszerzesiar"), keszletMaszk()),
                      szovegOszlop(12, QStringLiteral("Vonalkód"), QStringLiteral("Vonalkod")),
                      szovegOszlop(13, QStringLiteral("Csom.egys."), QStringLiteral("csomagolasi_egyseg"))};
        break;
    case 2:
        l.cim = QStringLiteral("Készlet lista főkönyvi számonként");
        // Both amounts are calculated fields of the summary queries. Only the value is marked for
        // summing here, while the list by category below marks the stock as well.
        l.oszlopok = {szovegOszlop(1, QStringLiteral("Főkönyviszám"), QStringLiteral("kapcsolt_fokonyviszam")),
                      szovegOszlop(2, QStringLiteral("Főkönyviszám leírás"), QStringLiteral("nev")),
                      szam(3, QStringLiteral("Készlet"), QStringLiteral("keszlet"), nagy),
                      szam(4, QStringLiteral("Készlet érték"), QStringLiteral("osszeg"), nagy, true)};
        break;
    default:
        l.cim = QStringLiteral("Készlet lista fajtánként összesítve");
        l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                      szam(2, QStringLiteral("Készlet érték"), QStringLiteral("osszeg"), nagy, true),
                      szam(3, QStringLiteral("Készlet"), QStringLiteral("keszlet"), nagy, true)};
        break;
    }
    return l;
}

Decimal mezo(platform::db::Dataset& d, const char* nev) { return d.fieldByName(QLatin1String(nev)).asDecimal(); }

// The fields the item rows' valuation reads and fills.
struct ErtekMezok {
    // Stays false until ertekMezok() has filled the pointers, which is how the row handler knows
    // its first call.
    bool kesz = false;
    // Inputs of the valuation. The pointers own nothing and point into the query's dataset, so
    // they must not outlive it.
    platform::db::Field *keszlet = nullptr, *atlagar = nullptr, *fifo = nullptr, *utolsoBeszerzesiAr = nullptr,
                        *kiskerBrutto = nullptr, *kiskerNetto = nullptr, *kod = nullptr;
    // Outputs, all of them calculated fields, which therefore have to be added to the query before
    // the first lookup.
    platform::db::Field *osszeg = nullptr, *egysegar = nullptr, *csik = nullptr, *egyediMegjegyzes = nullptr;
};

ErtekMezok ertekMezok(platform::db::Dataset& d)
{
    // Takes the address of the field itself, so the result is usable only as long as the dataset
    // keeps the same field objects.
    const auto f = [&](const char* nev) { return &d.fieldByName(QLatin1String(nev)); };
    ErtekMezok m;
    m.keszlet = f("keszlet");
    m.atlagar = f("atlagar_osszeg");
    m.fifo = f("fifo_osszeg");
    m.utolsoBeszerzesiAr = f("utolsobeszerzesiar");
    m.kiskerBrutto = f("kiskerar_brutto");
    m.kiskerNetto = f("kiskerar");
    m.kod = f("kod");
    m.osszeg = f("Osszeg");
    m.egysegar = f("egysegar");
    m.csik = f("csik");
    m.egyediMegjegyzes = f("egyedi_megjegyzes");
    m.kesz = true;
    return m;
}

} // namespace

// Creates a query and a report for each kind. The handlers capture this and look at m_keres only
// when a row is calculated, so a new run changes their result without the queries being set up
// again.
KeszletLista::KeszletLista(platform::db::Connection* conn)
    : m_conn(conn)
{
    using platform::db::FieldType;
    for (int lista = 0; lista < 4; ++lista) {
        auto q = std::make_unique<TZReadOnlyQuery>(conn);
        // Kinds 0 and 1 get the plain name, kinds 2 and 3 the name with their number, such as
        // KeszletZReadOnlyQuery2.
        q->setObjectName(lista < 2 ? QStringLiteral("KeszletZReadOnlyQuery")
                                   : QStringLiteral("KeszletZReadOnlyQuery%1").arg(lista));
        if (lista < 2) {
            q->addCalculatedField(QStringLiteral("Osszeg"), FieldType::Decimal);
            q->addCalculatedField(QStringLiteral("egysegar"), FieldType::Decimal);
            q->addCalculatedField(QStringLiteral("csik"), FieldType::String);
            q->addCalculatedField(QStringLiteral("egyedi_megjegyzes"), FieldType::String);
            // Called once for every row of a list of many thousands: the
            // fields are looked up by name once (they keep their identity
            // across reopening), and only the amount the chosen mode values
            // is read besides the stock.
            q->events().onCalcFields = [this, mezok = std::make_shared<ErtekMezok>()](platform::db::Dataset& d) {
                // The cache lies behind a pointer so the handler can fill it on the first row and
                // find it again on the next. Kinds 0 and 1 each get their own, because the fields
                // belong to different queries.
                if (!mezok->kesz) *mezok = ertekMezok(d);
                const ErtekMezok& m = *mezok;
                const Ertekelesmod mod = Ertekelesmod(m_keres.ertekelesmod);
                // Amounts that the switch does not load keep their default value. If ertekeles()
                // ever needs a second amount for a mode, it has to be read here too, or it will
                // calculate with that default.
                TetelOsszegek t;
                t.keszlet = m.keszlet->asDecimal();
                switch (mod) {
                case Ertekelesmod::Atlagar: t.atlagar = m.atlagar->asDecimal(); break;
                case Ertekelesmod::Fifo: t.fifo = m.fifo->asDecimal(); break;
                case Ertekelesmod::KiskerBrutto: t.kiskerBrutto = m.kiskerBrutto->asDecimal(); break;
                case Ertekelesmod::KiskerNetto: t.kiskerNetto = m.kiskerNetto->asDecimal(); break;
                case Ertekelesmod::UtolsoBeszerzesi: t.utolsoBeszerzesiAr = m.utolsoBeszerzesiAr->asDecimal(); break;
                }
                const Ertek e = ertekeles(mod, t);
                m.osszeg->setAsDecimal(e.osszeg);
                m.egysegar->setAsDecimal(e.egysegar);
                // Twenty underscores, built once and shared by all rows.
                static const QString csik(20, u'_');
                m.csik->setAsString(csik);
                // An item without serial units is not in the table and gets an empty string, which
                // also suppresses its extra band. The emptiness test spares reading the item code
                // on every row when no texts were collected; longer texts are cut at 1000
                // characters.
                m.egyediMegjegyzes->setAsString(m_egyedek.isEmpty() ? QString()
                                                                    : m_egyedek.value(m.kod->asInteger()).left(1000));
            };
        } else {
            q->addCalculatedField(QStringLiteral("keszlet"), FieldType::Decimal);
            q->addCalculatedField(QStringLiteral("osszeg"), FieldType::Decimal);
            q->events().onCalcFields = [this](platform::db::Dataset& d) {
                // The summary rows arrive with their totals ready, so only a conversion by
                // egeszre() and the choice of the value are left. The database column has its own
                // name, keszlet_osszeg, and the calculated one is what the report prints.
                d.fieldByName(QStringLiteral("keszlet")).setAsDecimal(egeszre(mezo(d, "keszlet_osszeg")));
                const std::optional<Decimal> v
                    = osszesitettErtek(Ertekelesmod(m_keres.ertekelesmod), egeszre(mezo(d, "atlagar_osszeg")),
                                       egeszre(mezo(d, "fifo_osszeg")), egeszre(mezo(d, "kiskerar_osszeg")));
                // When osszesitettErtek() has no value for the mode, the field becomes null, which
                // keeps "no value" apart from an amount of zero.
                if (v) d.fieldByName(QStringLiteral("osszeg")).setAsDecimal(*v);
                else d.fieldByName(QStringLiteral("osszeg")).setNull();
            };
        }
        // Stored before the report is built, because the serial-unit band below takes a pointer to
        // the query out of this array.
        m_query[size_t(lista)] = std::move(q);

        const analyses::ListaReportLeiras l = leiras(lista);
        std::unique_ptr<platform::report::Report> r = analyses::listaReport(l);
        r->setName(QStringLiteral("QuickRep%1").arg(lista + 1));
        r->title = l.cim;
        if (lista < 2) {
            // the item's serial units, in italics across the page, only when there are any
            platform::report::Band* detail = r->band(l.detailBand);
            platform::report::Band& child = r->addChild(*detail, QStringLiteral("ChildBand_Egyedi"), 5);
            platform::report::Control& c = child.addDataText(QStringLiteral("QRDBText_Egyedi"),
                                                             QStringLiteral("egyedi_megjegyzes"), {});
            // The text spans the printable width: on a page 210 mm wide with margins of 10 mm on
            // both sides, 190 mm converted to pixels.
            c.setPixelGeometry(0, 0, platform::report::mmToPx(r->pageSize().width() - r->margins.left - r->margins.right), 16);
            c.font = platform::report::reportFont(8);
            c.font.setItalic(true);
            // A plain pointer is enough: the queries are never replaced after construction, and
            // m_query is declared before m_report, so the reports are destroyed first.
            TZReadOnlyQuery* rows = m_query[size_t(lista)].get();
            child.beforePrint = [rows](platform::report::Band&, bool& print) {
                print = !rows->fieldByName(QStringLiteral("egyedi_megjegyzes")).asString().isEmpty();
            };
        }
        m_report[size_t(lista)] = std::move(r);
    }
}

// Defined here, where the report and query types are complete, as the unique_ptr members need for
// deleting them.
KeszletLista::~KeszletLista() = default;

// Reads the serial units with one separate query and turns them into one text per item, keyed by
// tetel_kod, so the row handler needs only a table lookup.
void KeszletLista::egyedekBeolvas()
{
    // Cleared before the early return, otherwise a run without serial units would print the texts
    // of the run before it.
    m_egyedek.clear();
    if (!m_keres.egyedi || m_keres.lista > 1 || !m_conn) return;
    const SqlSzoveg s = StockAtDate::egyediek(m_keres);
    TZReadOnlyQuery q(m_conn);
    analyses::lekerdezesNyit(q, s, QStringLiteral("Tetelek_listazasaForm_EgyediZReadOnlyQuery.sql"));
    QHash<int, QList<EgyediSor>> egyedek;
    QList<int> sorrend;
    for (q.first(); !q.eof(); q.next()) {
        const int tetel = q.fieldByName(QStringLiteral("tetel_kod")).asInteger();
        // The test must come before the next line, since operator[] creates the entry. Rows for
        // items 7, 9 and 7 give the order 7, 9, with two units collected under 7.
        if (!egyedek.contains(tetel)) sorrend << tetel;
        egyedek[tetel] << EgyediSor{q.fieldByName(QStringLiteral("egyedi_azonosito")).asString(),
                                    q.fieldByName(QStringLiteral("szabad")).asDecimal()};
    }
    for (int tetel : sorrend) m_egyedek.insert(tetel, egyediSzoveg(egyedek.value(tetel)));
}

// Returns the refusal's text, or an empty string once the query is open and the report captioned.
QString KeszletLista::run(const KeszletKeres& k)
{
    // Refused before any member changes, so the query and report of the previous run stay as they
    // were.
    if (raktarKodok(k).isEmpty()) return raktarKellUzenet();
    m_keres = k;
    // Without beszerzesiAr the chosen mode is replaced by the gross retail price. This happens on
    // the stored copy before the statement and filter line are made, so rows and text agree.
    if (!m_keres.beszerzesiAr) m_keres.ertekelesmod = int(Ertekelesmod::KiskerBrutto);
    // An unknown kind becomes 0. The result is written back to the request as well, because
    // query() and report() go by m_lista while the statement and filter line go by the request.
    m_lista = (k.lista >= 0 && k.lista < 4) ? k.lista : 0;
    m_keres.lista = m_lista;
    // Needs the final kind in m_keres and has to precede the opening, as the handler takes the
    // texts from m_egyedek while rows are fetched.
    egyedekBeolvas();
    SqlSzoveg s;
    switch (m_lista) {
    case 0:
    case 1: s = StockAtDate::tetelek(m_keres); break;
    case 2: s = StockAtDate::fokonyviSzamonkent(m_keres); break;
    default: s = StockAtDate::fajtankent(m_keres); break;
    }
    analyses::lekerdezesNyit(query(), s, QLatin1String(kSqlFajlok[m_lista]));
    platform::report::Report& r = report();
    // With sorrend 0 the heading reads "/ A lista Megnevezés sorrendben készült /".
    analyses::setFejSzovegek(r, QStringLiteral("/ A lista ") + sorrendFeliratok(m_keres).value(m_keres.sorrend)
                                    + QStringLiteral(" sorrendben készült /"),
                             keszletSzuroSor(m_keres));
    if (m_lista < 2) {
        // the name lines and category levels under their own captions
        const QList<QPair<int, QString>> cimek = m_lista == 0
            ? QList<QPair<int, QString>>{{2, m_keres.sor2Cim}, {3, m_keres.sor3Cim}, {10, m_keres.sor4Cim}}
            : QList<QPair<int, QString>>{{2, m_keres.sor2Cim}, {3, m_keres.sor3Cim}, {7, m_keres.sor4Cim}};
        for (const auto& c : cimek) r.relabel(QStringLiteral("QRLabel%1").arg(c.first), c.second);
        if (m_lista == 0) {
            // The tags of the category levels are not contiguous: levels 1 to 3 are columns 12 to
            // 14, levels 4 to 6 are columns 20 to 22. Four names therefore go to 12, 13, 14 and
            // 20; a level without a name keeps the caption it had.
            static const int fajtaTagok[] = {12, 13, 14, 20, 21, 22};
            for (int i = 0; i < 6 && i < m_keres.fajtaSzintNevek.size(); ++i)
                r.relabel(QStringLiteral("QRLabel%1").arg(fajtaTagok[i]), m_keres.fajtaSzintNevek[i]);
        }
    }
    // The owner's line is filled only if the report has such a control and there is a connection
    // to read it from.
    if (platform::report::Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && m_conn)
        o->caption = IniFunct::GetTulajdonosLine(*m_conn);
    return {};
}

} // namespace lists
