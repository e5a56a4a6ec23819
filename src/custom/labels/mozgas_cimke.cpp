/*
 * Lists stock-movement documents with their lines, turns them into label rows for a two-by-four
 * report, and passes line quantities on to the label store. run() keeps the filter, opens the
 * document query m_fej and then the lines; after that each scroll of m_fej reopens m_sorok through
 * tetelekNyit(). CimkeNyomtatas() relies on that link: it walks the documents and copies whatever
 * lines m_sorok then holds into the in-memory table the report reads. CimkeRogzites() uses only
 * the lines of the current document. So run() has to come before either of them, and the report
 * shows the rows of the latest CimkeNyomtatas().
 */
#include "custom/labels/mozgas_cimke.h"

#include "analyses/osszesito_lista.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "data/label_staging.h"
#include "data/document_kinds.h"
#include "data/ini_funct_names.h"
#include "data/owner_switches.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/scoped_detach.h"
#include "platform/decimal/decimal.h"
#include "platform/report/data_source.h"

namespace custom {

using analyses::SqlSzoveg;
using platform::Decimal;
using platform::db::Dataset;
using platform::db::FieldType;
using namespace platform::report;

namespace {

// Accepts the ASCII digits 0 to 9 only, where QChar::isDigit() would also take digits of other
// scripts. An empty text is refused up front, since the loop alone would let it through as all
// digits.
bool csakSzamjegy(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The line statement up to the category filter.
QStringList tetelSorok()
{
    // The item, unit and VAT joins are inner, so a line lacking one of those rows drops out; the
    // warehouse joins are left joins, so a line with no source or no target stays, with a null
    // name. The statement ends inside its WHERE, which lets tetelekNyit() append further "and"
    // conditions.
    return {QStringLiteral("select a.*, b.lang_0000040e, b.sor2, b.sor3, b.sor4, c.lang_0000040e as mee, b.vonalkod, "
                           "d.afakulcs as afa_kulcs_szazalek,"),
            QStringLiteral("       fr.lang_0000040e as forras_raktar, cr.lang_0000040e as cel_raktar"),
            QStringLiteral("  from raktar_mozgas a"),
            QStringLiteral("  join tetel b on a.tetel_kod = b.kod"),
            QStringLiteral("  join mennyisegi_egyseg c on b.mennyisegi_egyseg = c.kod"),
            QStringLiteral("  join afa_kulcs d on a.afakulcs = d.kod"),
            QStringLiteral("  left join raktar_nevek fr on fr.kod = a.forras_raktar_kod"),
            QStringLiteral("  left join raktar_nevek cr on cr.kod = a.cel_raktar_kod"),
            QStringLiteral("  where a.fej_kod = :kod"),
            QStringLiteral("    and (a.csak_fobizonylat_tetel = 0)")};
}

// A document in a currency, with a target and no source: its net total.
QString devizaOsszeg(Dataset& fej, const Decimal& osszeg)
{
    // Currency and warehouses are read from the document even when the amount belongs to a line,
    // so both calculated fields obey one rule. HUF, an unnamed currency, a missing target or an
    // existing source gives an empty text. Otherwise 12.345 in EUR becomes "12.34 EUR", the half
    // going to the even digit.
    const QString deviza = fej.fieldByName(QStringLiteral("deviza_nev")).asString();
    if (deviza.isEmpty() || deviza == QLatin1String("HUF") || fej.fieldByName(QStringLiteral("cel_raktar_kod")).asInteger() == 0
        || fej.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger() != 0)
        return QString();
    return osszeg.toString(2, platform::RoundingMode::HalfEven) + QLatin1Char(' ') + deviza;
}

} // namespace

// The 13-digit test has to come first, because such a code also passes the digits-only test below
// it. Twelve digits give Code 39, and twelve digits with one letter give Code 128. The check digit
// of a 13-digit code is not examined here. An empty code falls through to Code 128, but the
// report's beforePrint switches the barcode off in that case.
BarcodeType cimkeVonalkodTipus(const QString& kod)
{
    if (kod.size() == 13 && csakSzamjegy(kod)) return BarcodeType::Ean13;
    if (csakSzamjegy(kod)) return BarcodeType::Code39;
    return BarcodeType::Code128;
}

// Rounds before converting, because toInt() returns 0 for a text with a fraction. A quantity of
// 2.5 gives 2 labels, 3.5 gives 4, and 0.5 gives 0.
int cimkePeldany(const Decimal& mennyiseg)
{
    return mennyiseg.rounded(0, platform::RoundingMode::HalfEven).toString(0).toInt();
}

// A column name cannot be a bound parameter, so run() puts only names returned from here into its
// ORDER BY. An unknown name yields an empty text and never reaches the statement. Document columns
// get their table prefix, as several joined tables may have a column of the same name. "atlagar"
// stays bare because it is an alias of the select list and not a table column.
QString cimkeRendezesOszlop(const QString& mezo)
{
    static const QStringList fejOszlopok{
        QStringLiteral("mozgasnem_kod"), QStringLiteral("datum"), QStringLiteral("bizonylatszam"),
        QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("netto_vegosszeg"), QStringLiteral("kelte"),
        QStringLiteral("sztornozott_bizonylat_kod"), QStringLiteral("sztornozo_bizonylat_kod"), QStringLiteral("projekt"),
        QStringLiteral("c_userid"), QStringLiteral("c_date"), QStringLiteral("c_time")};
    static const QHash<QString, QString> szovegOszlopok{
        {QStringLiteral("nev"), QStringLiteral("bizonylatszoveg_fej.partner_nev")},
        {QStringLiteral("telepules"), QStringLiteral("bizonylatszoveg_fej.partner_telepules")},
        {QStringLiteral("cim"), QStringLiteral("bizonylatszoveg_fej.partner_cim")},
        {QStringLiteral("mozgasnem"), QStringLiteral("bizonylatszoveg_fej.mozgasnem_nev")},
        {QStringLiteral("atvevo"), QStringLiteral("bizonylatszoveg_fej.munkatars_nev")},
        {QStringLiteral("atlagar"), QStringLiteral("atlagar")}};
    if (fejOszlopok.contains(mezo)) return QStringLiteral("raktar_mozgas_fej.") + mezo;
    return szovegOszlopok.value(mezo);
}

// The type's own default source is read first and then overridden. Type 1 clears the source and
// locks the choice. With an exclusive warehouse the choice is locked for every type, but the code
// is replaced only for types 2 and 3 or when no movement type is chosen. With exclusive warehouse
// 7 and a default of 4, type 2 gives 7, type 1 gives 0, and a type of 0 on an existing record
// keeps 4.
ForrasRaktarAllapot mozgasnemForrasa(platform::db::Connection& db, int mozgasnemKod, int kizarolagosRaktar, int kizarolagosKod)
{
    ForrasRaktarAllapot a;
    int tipus = 0;
    if (mozgasnemKod != 0) {
        const platform::db::Result r = db.exec(
            QStringLiteral("SELECT coalesce(tipus, 0) AS tipus, coalesce(forras_raktar_kod, 0) AS forras FROM mozgasnem WHERE kod = $1"),
            {mozgasnemKod});
        // An unknown code leaves the type and the source at 0, so the filter stays selectable
        // unless the exclusive warehouse locks it.
        if (r.rowCount() > 0) {
            tipus = int(r.asInteger(0, QStringLiteral("tipus")));
            a.kod = int(r.asInteger(0, QStringLiteral("forras")));
        }
    }
    a.valaszthato = tipus != 1;
    if (tipus == 1) a.kod = 0;
    if (kizarolagosRaktar == 1) {
        a.valaszthato = false;
        if (tipus == 2 || tipus == 3 || mozgasnemKod == 0) a.kod = kizarolagosKod;
    }
    return a;
}

// Sets up the queries, the label table and the report; no document is read until run(). The event
// handlers capture this, so the object must stay at one address while its datasets live.
MozgasCimke::MozgasCimke(TDM& dm, platform::db::Connection& conn)
    : m_dm(dm)
    , m_conn(conn)
    , m_fej(&conn)
    , m_sorok(&conn)
    , m_cimkek(std::make_unique<platform::db::MemTable>())
{
    adatbazisNev = conn.params().database;
    m_fej.setObjectName(QStringLiteral("raktar_mozgas_fej_ZReadOnlyQuery"));
    m_sorok.setObjectName(QStringLiteral("raktar_mozgas_ZReadOnlyQuery"));
    m_fej.addCalculatedField(QStringLiteral("netto_osszeg"), FieldType::String);
    m_fej.addCalculatedField(QStringLiteral("bizonylat_fajta_nev"), FieldType::String);
    // Runs for the document the query stands on and fills both display fields. Inter-warehouse
    // moves and issues are looked up under the receipt kind, so these three kinds carry the same
    // name on screen.
    m_fej.events().onCalcFields = [](Dataset& d) {
        d.fieldByName(QStringLiteral("netto_osszeg"))
            .setAsString(devizaOsszeg(d, d.fieldByName(QStringLiteral("netto_vegosszeg")).asDecimal()));
        int fajta = int(d.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger());
        if (fajta == kinds::Fajta::RaktarkoziMozgas || fajta == kinds::Fajta::RaktariKiadas) fajta = kinds::Fajta::RaktariBevet;
        d.fieldByName(QStringLiteral("bizonylat_fajta_nev")).setAsString(IniFunct::GetBizonylatFajtaNev(fajta));
    };
    // The lines follow the current document.
    m_fej.events().afterScroll = [this](Dataset&) { tetelekNyit(); };
    m_sorok.addCalculatedField(QStringLiteral("netto_deviza"), FieldType::String);
    // The currency comes from the document m_fej stands on, so the lines have to belong to that
    // document. The empty check avoids reading fields where there is no current record.
    m_sorok.events().onCalcFields = [this](Dataset& d) {
        d.fieldByName(QStringLiteral("netto_deviza"))
            .setAsString(m_fej.isEmpty() ? QString() : devizaOsszeg(m_fej, d.fieldByName(QStringLiteral("netto_osszeg")).asDecimal()));
    };

    platform::db::MemTable& t = *m_cimkek;
    t.setObjectName(QStringLiteral("CimkeMemTable"));
    t.addField(QStringLiteral("honnan"), FieldType::String, {}, 100);
    t.addField(QStringLiteral("hova"), FieldType::String, {}, 100);
    t.addField(QStringLiteral("nev1"), FieldType::String, {}, 200);
    t.addField(QStringLiteral("nev2"), FieldType::String, {}, 200);
    t.addField(QStringLiteral("meret"), FieldType::String, {}, 100);
    t.addField(QStringLiteral("datum"), FieldType::String, {}, 25);
    t.addField(QStringLiteral("bizonylat"), FieldType::String, {}, 25);
    t.addField(QStringLiteral("nyomtathato"), FieldType::Bool);
    t.addField(QStringLiteral("vonalkod"), FieldType::String, {}, 40);
    t.addCalculatedField(QStringLiteral("nev3"), FieldType::String);
    t.events().onCalcFields = [](Dataset& d) {
        d.fieldByName(QStringLiteral("nev3"))
            .setAsString(d.fieldByName(QStringLiteral("nev1")).asString() + QStringLiteral("; ")
                         + d.fieldByName(QStringLiteral("nev2")).asString());
    };
    // The fields are all declared before the table is opened, and the source is made before
    // buildReport(), which stores its raw pointer in the report.
    t.open();
    m_forras = std::make_unique<DatasetSource>(t);
    buildReport();
}

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares some of them, and deleting an incomplete type would not compile there.
MozgasCimke::~MozgasCimke() = default;

void MozgasCimke::run(const CimkeSzuro& sz)
{
    // Stored before anything is opened, because tetelekNyit() takes the category filter from
    // m_szuro, also on each later scroll.
    m_szuro = sz;
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.*,"));
    s.add(QStringLiteral("       bizonylatszoveg_fej.partner_nev as nev, bizonylatszoveg_fej.partner_orszag as orszag, "
                         "bizonylatszoveg_fej.partner_iszam as iszam, bizonylatszoveg_fej.partner_telepules as telepules,"));
    s.add(QStringLiteral("       bizonylatszoveg_fej.partner_cim as cim, bizonylatszoveg_fej.partner_adoszam as adoszam, "
                         "bizonylatszoveg_fej.mozgasnem_nev as mozgasnem, bizonylatszoveg_fej.fizetesmod_nev as fizetesmod_szla,"));
    s.add(QStringLiteral("       bizonylatszoveg_fej.munkatars_nev as atvevo, bizonylatszoveg_fej.partner_eng_szam as eng_szam, "
                         "bizonylatszoveg_fej.partner_ostermeloi_szam as ostermeloi_szam, bizonylatszoveg_fej.fizetesmod_zaradek,"));
    s.add(QStringLiteral("       bizonylatszoveg_fej.partner_postacim_nev as postacim_nev, bizonylatszoveg_fej.partner_postacim_orszag as postacim_orszag, "
                         "bizonylatszoveg_fej.partner_postacim_iszam as postacim_iszam,"));
    s.add(QStringLiteral("       bizonylatszoveg_fej.partner_postacim_telepules as postacim_telepules, "
                         "bizonylatszoveg_fej.partner_postacim_cim as postacim_cim,"));
    s.add(QStringLiteral("       coalesce(fr.lang_0000040e, '') as forras_raktar_nev, coalesce(cr.lang_0000040e, '') as cel_raktar_nev,"));
    // The value of a document is added up per line: a line without a source counts with its net
    // HUF amount, one with a source at the source warehouse's average price times quantity. Three
    // pieces at an average of 200 add 600. Lines flagged csak_fobizonylat_tetel are left out, as
    // they are in the line statement, so the sum matches the lines shown.
    s.add(QStringLiteral("       (SELECT SUM(CASE WHEN rm.forras_raktar_kod = 0 THEN rm.netto_osszeg_huf "
                         "ELSE rm.forras_raktar_atlagar * rm.mennyiseg END)"));
    s.add(QStringLiteral("          FROM raktar_mozgas rm WHERE rm.fej_kod = raktar_mozgas_fej.kod AND rm.csak_fobizonylat_tetel = 0) as atlagar"));
    s.add(QStringLiteral("  FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("  LEFT JOIN bizonylatszoveg_fej ON bizonylatszoveg_fej.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("  LEFT JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    s.add(QStringLiteral("  LEFT JOIN raktar_nevek fr ON fr.kod = raktar_mozgas_fej.forras_raktar_kod"));
    s.add(QStringLiteral("  LEFT JOIN raktar_nevek cr ON cr.kod = raktar_mozgas_fej.cel_raktar_kod"));
    s.add(QStringLiteral(" WHERE raktar_mozgas_fej.datum >= :datum1"));
    s.add(QStringLiteral("   and raktar_mozgas_fej.datum <= :datum2"));
    // Leaves out documents without a stock-movement number; a null number fails this comparison as
    // well.
    s.add(QStringLiteral("   and raktar_mozgas_fej.raktar_mozgas_bizonylat <> ''"));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    if (sz.mozgasnemKod != 0) {
        s.add(QStringLiteral("  and (raktar_mozgas_fej.mozgasnem_kod = :mozgasnem)"));
        s.bind(QStringLiteral("mozgasnem"), sz.mozgasnemKod);
    }
    if (sz.kizarolagosRaktar) {
        // Transfers out of the user's warehouse, and issues without a target.
        s.add(QStringLiteral("  and (( (raktar_mozgas_fej.forras_raktar_kod = :forras) and (raktar_mozgas_fej.cel_raktar_kod <> 0 ) )"));
        s.add(QStringLiteral("  or ( (raktar_mozgas_fej.cel_raktar_kod = 0) and (raktar_mozgas_fej.forras_raktar_kod <> 0 )) )"));
        s.bind(QStringLiteral("forras"), sz.forrasRaktarKod);
    } else if (sz.forrasRaktarKod != 0) {
        s.add(QStringLiteral("  and (raktar_mozgas_fej.forras_raktar_kod = :forras)"));
        s.bind(QStringLiteral("forras"), sz.forrasRaktarKod);
    } else {
        // Choosing no source does not mean every document: the list is then narrowed to those
        // without a target warehouse.
        s.add(QStringLiteral("  and (raktar_mozgas_fej.cel_raktar_kod = 0 )"));
    }
    if (sz.partnerKod != 0) {
        s.add(QStringLiteral("  and (raktar_mozgas_fej.partner_kod = :partner)"));
        s.bind(QStringLiteral("partner"), sz.partnerKod);
    }
    QString oszlop = cimkeRendezesOszlop(sz.rendezes);
    // A sort name that is not in the list falls back to the document number, so the ORDER BY is
    // never left without a column.
    if (oszlop.isEmpty()) oszlop = QStringLiteral("raktar_mozgas_fej.raktar_mozgas_bizonylat");
    // The document key as the last sort column fixes the order of equal values, so two documents
    // of the same date keep their places from one run to the next.
    s.add(QStringLiteral("   order by ") + oszlop + (sz.novekvo ? QStringLiteral(" ASC") : QStringLiteral(" DESC"))
          + QStringLiteral(", raktar_mozgas_fej.kod"));
    {
        // The lines are opened once the list stands on its first document.
        platform::db::ScopedDetach<Dataset::Event> quiet(m_fej.events().afterScroll);
        analyses::lekerdezesNyit(m_fej, s, QStringLiteral("EGYEDI_59_raktarmozgas_cimke_Form_raktar_mozgas_fej_ZReadOnly.sql"));
    }
    // The handler is attached again once the block above has ended. This call opens the lines for
    // the starting position, and it is also what clears out the previous lines when the new list
    // is empty.
    tetelekNyit();
}

// Called from run() and from the scroll handler of m_fej, so it must not move m_fej itself, or it
// would set off its own handler again.
void MozgasCimke::tetelekNyit()
{
    SqlSzoveg s;
    s.lines = tetelSorok();
    // With no current document the key is 0. The query is still opened, so its fields exist and
    // the lines of an earlier document do not remain.
    s.bind(QStringLiteral("kod"), m_fej.isActive() && !m_fej.isEmpty() ? m_fej.fieldByName(QStringLiteral("kod")).asInteger() : 0);
    // The mark %1 stands in both the column and the parameter name, so each category level gets
    // its own pair, such as fajta2 with :fajta2.
    if (m_szuro.fajtaSzuro)
        analyses::fajtaFeltetelek(s, m_szuro.fajta, m_szuro.fajtaNev, QStringLiteral("  and (b.fajta%1 = :fajta%1)"));
    analyses::lekerdezesBeallit(m_sorok, s);
    m_sorok.open();
}

bool MozgasCimke::megjelenitheto() const
{
    // run() already filters out empty numbers, so for a list it has opened this tells whether
    // there is a current document. The checks run in this order so that no field is read from a
    // closed or empty query.
    return m_fej.isActive() && !m_fej.isEmpty() && !m_fej.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString().isEmpty();
}

void MozgasCimke::CimkeNyomtatas()
{
    platform::db::MemTable& t = *m_cimkek;
    // Emptied before the check below, so a closed list leaves no labels of an earlier call behind.
    t.emptyTable();
    if (!m_fej.isActive()) return;
    // The walk moves the list the user sees, so the place is kept here and restored at the end;
    // going back also brings the lines of that document back through the scroll handler.
    const Dataset::Bookmark hely = m_fej.bookmark();
    t.disableControls();
    // Each step reopens m_sorok for the new document, category filter included. Detaching the
    // scroll handler around this loop would repeat one document's lines under every heading.
    for (m_fej.first(); !m_fej.eof(); m_fej.next()) {
        const QString honnan = m_fej.fieldByName(QStringLiteral("forras_raktar_nev")).asString();
        const QString hova = m_fej.fieldByName(QStringLiteral("cel_raktar_nev")).asString();
        const QString datum = m_fej.fieldByName(QStringLiteral("datum")).asDate().toString(QStringLiteral("yyyy.MM.dd."));
        const QString bizonylat = m_fej.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString();
        // One label per line, whatever its quantity.
        for (m_sorok.first(); !m_sorok.eof(); m_sorok.next()) {
            t.append();
            t.fieldByName(QStringLiteral("honnan")).setAsString(honnan);
            t.fieldByName(QStringLiteral("hova")).setAsString(hova);
            t.fieldByName(QStringLiteral("nev1")).setAsString(m_sorok.fieldByName(QStringLiteral("lang_0000040e")).asString());
            t.fieldByName(QStringLiteral("nev2")).setAsString(m_sorok.fieldByName(QStringLiteral("sor2")).asString());
            t.fieldByName(QStringLiteral("meret")).setAsString(m_sorok.fieldByName(QStringLiteral("sor4")).asString());
            t.fieldByName(QStringLiteral("datum")).setAsString(datum);
            t.fieldByName(QStringLiteral("bizonylat")).setAsString(bizonylat);
            t.fieldByName(QStringLiteral("nyomtathato")).setAsBool(true);
            t.fieldByName(QStringLiteral("vonalkod")).setAsString(m_sorok.fieldByName(QStringLiteral("vonalkod")).asString());
            t.post();
        }
    }
    t.enableControls();
    m_fej.gotoBookmark(hely);
    t.first();
}

void MozgasCimke::CimkeRogzites()
{
    if (!m_sorok.isActive()) return;
    // Looked up on each call from the public adatbazisNev, so a name changed after construction
    // takes effect here.
    const bool dialogus = owners::databaseSwitches(adatbazisNev).labelStoreDialogPerLine;
    // Goes over the lines m_sorok holds, so an active category filter limits what is stored too.
    for (m_sorok.first(); !m_sorok.eof(); m_sorok.next()) {
        const int tetel = int(m_sorok.fieldByName(QStringLiteral("tetel_kod")).asInteger());
        const int peldany = cimkePeldany(m_sorok.fieldByName(QStringLiteral("mennyiseg")).asDecimal());
        // The dialog is used only when the switch is on and a callback is set; without a callback
        // the item goes straight into the store, so an unset std::function is never called.
        if (dialogus && cimkeDialogus)
            cimkeDialogus(tetel, peldany);
        else
            labelsOf(m_dm).AddCimkeTetel(tetel, peldany, QString(), QString(), QString());
    }
}

void MozgasCimke::buildReport()
{
    m_report = std::make_unique<Report>(QStringLiteral("QuickRep_cimke"));
    Report& r = *m_report;
    r.title = QStringLiteral("Raktármozgás címke nyomtatás");
    r.dataSource = m_forras.get();
    r.printIfEmpty = true;
    r.margins = Margins{10, 10, 10, 10};
    // Two labels across, four down, filled column by column.
    r.pageColumns = 2;
    r.columnSpace = 4;
    // The width follows from the margins, the column count and the column gap, so it must be read
    // after those are set. In height, four labels of 64 with three gaps of 3 take 265.
    const double w = r.columnWidth();
    r.labels.columns = 2;
    r.labels.rows = 4;
    r.labels.labelWidth = w;
    r.labels.labelHeight = 64;
    r.labels.columnGap = r.columnSpace;
    r.labels.rowGap = 3;
    Band& b = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 64);
    // The label's box (a band frame would run across the page).
    Control& keret = b.addControl(ControlKind::Shape, QStringLiteral("QRShape_keret"), QRectF(0, 0, w, 64));
    keret.shape = ShapeKind::Rectangle;
    keret.penWidth = 0.3;
    QFont kicsi;
    kicsi.setPointSizeF(6.5);
    kicsi.setBold(true);
    kicsi.setItalic(true);
    QFont nagy;
    nagy.setPointSizeF(13);
    QFont nagyVastag = nagy;
    nagyVastag.setBold(true);
    QFont kicsiVastag;
    kicsiVastag.setPointSizeF(8);
    kicsiVastag.setBold(true);
    // These helpers hold the band and the caption font by reference, which works because they are
    // called only within this function. The beforePrint handler outlives it and therefore captures
    // this alone.
    auto felirat = [&b, &kicsi](const QString& nev, const QString& szoveg, QRectF g) { b.addLabel(nev, szoveg, g).font = kicsi; };
    auto adat = [&b](const QString& nev, const QString& mezo, QRectF g, const QFont& f) {
        Control& c = b.addDataText(nev, mezo, g);
        c.font = f;
        return &c;
    };
    auto vonal = [&b, w](const QString& nev, double y) { b.addControl(ControlKind::Line, nev, QRectF(0, y, w, 0.3)).shape = ShapeKind::HorizontalLine; };
    // Row 1: where from, where to.
    felirat(QStringLiteral("QRLabel_honnan"), QStringLiteral("Honnan:"), QRectF(1.5, 0.8, 30, 3.5));
    // The right half starts at w / 2 + 1, and its data fields are w / 2 - 2.5 wide, so they end at
    // w - 1.5, the same margin as on the left.
    felirat(QStringLiteral("QRLabel_hova"), QStringLiteral("Hová:"), QRectF(w / 2 + 1, 0.8, 30, 3.5));
    adat(QStringLiteral("QRDBText_honnan"), QStringLiteral("honnan"), QRectF(1.5, 4.5, w / 2 - 3, 7), nagy);
    adat(QStringLiteral("QRDBText_hova"), QStringLiteral("hova"), QRectF(w / 2 + 1, 4.5, w / 2 - 2.5, 7), nagy);
    vonal(QStringLiteral("QRShape1"), 12.5);
    // Row 2: the name's caption and the code.
    felirat(QStringLiteral("QRLabel_megnevezes"), QStringLiteral("Megnevezés:"), QRectF(1.5, 13.3, 30, 3.5));
    Control* kod = adat(QStringLiteral("QRDBText_vonalkod"), QStringLiteral("vonalkod"), QRectF(w / 2 + 1, 13.3, w / 2 - 2.5, 3.8), kicsiVastag);
    kod->alignment = 0x0002 | 0x0080; // right
    vonal(QStringLiteral("QRShape2"), 17.5);
    // Row 3: the name, the barcode and the size.
    Control* nev3 = adat(QStringLiteral("QRDBText_nev3"), QStringLiteral("nev3"), QRectF(1.5, 18.3, w - 3, 11), nagy);
    nev3->wordWrap = true;
    // The barcode fills 30 to 48 in height, between the name ending at 29.3 and the rule at 49.5.
    // It takes half the width from 4 on, and the size text begins at 0.55 w + 4, clear of it.
    Control& kodrajz = b.addControl(ControlKind::Barcode, QStringLiteral("QRBarcode1"), QRectF(4, 30, w * 0.5, 18));
    kodrajz.field = QStringLiteral("vonalkod");
    adat(QStringLiteral("QRDBText_meret"), QStringLiteral("meret"), QRectF(w * 0.55 + 4, 32, w * 0.45 - 5.5, 10), nagyVastag);
    vonal(QStringLiteral("QRShape3"), 49.5);
    // Row 4: the date and the document number.
    felirat(QStringLiteral("QRLabel_datum"), QStringLiteral("Dátum:"), QRectF(1.5, 50.3, 30, 3.5));
    adat(QStringLiteral("QRDBText_datum"), QStringLiteral("datum"), QRectF(1.5, 54.5, w / 2 - 3, 7), nagy);
    felirat(QStringLiteral("QRLabel_bizonylatszam"), QStringLiteral("Bizonylatszám:"), QRectF(w / 2 + 1, 50.3, 30, 3.5));
    adat(QStringLiteral("QRDBText_bizonylat"), QStringLiteral("bizonylat"), QRectF(w / 2 + 1, 54.5, w / 2 - 2.5, 7), nagy);
    // One barcode control serves all labels, so its type and its enabled state are set anew for
    // each row; setting enabled only for empty codes would leave the barcode off for the labels
    // after it. A row whose nyomtathato is false is not printed.
    b.beforePrint = [this](Band& band, bool& print) {
        print = m_cimkek->fieldByName(QStringLiteral("nyomtathato")).asBool();
        const QString kod = m_cimkek->fieldByName(QStringLiteral("vonalkod")).asString();
        Control* c = band.control(QStringLiteral("QRBarcode1"));
        c->barcode = cimkeVonalkodTipus(kod);
        c->enabled = !kod.isEmpty();
    };
}

} // namespace custom
