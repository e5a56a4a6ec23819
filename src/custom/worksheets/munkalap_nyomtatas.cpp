/*
 * Prints one stock document as a work sheet. The constructor builds three queries (the header, the
 * item lines kept off the main document, one service line) and then a fixed band layout bound to
 * them, both kept for the life of the object. Before each preview or layout, QuickRepBeforePrint
 * reads the letterhead settings, resizes the picture bands, which it finds by the names given in
 * buildLayout, and reopens the queries. BizonylatKod has to be set by then, because the header
 * query reads it on opening and the two line queries take their key from the opened header.
 */
#include "custom/worksheets/munkalap_nyomtatas.h"

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/document_texts.h"
#include "data/ini_funct_names.h"
#include "platform/db/result.h"
#include "platform/decimal/decimal.h"
#include "platform/report/data_source.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"

namespace custom {

using platform::Decimal;
using platform::db::Dataset;
using platform::db::FieldType;
using namespace platform::report;

namespace {

// The right edge of the layout: a control that fills the rest of a row has x and width adding up
// to this, such as 35 + 155 or 142 + 48. Those numbers are literals and do not follow a change
// made here.
constexpr double kSzelesseg = 190; // A4 less the margins
// Both the default height of a control and the step between text lines, so lines placed one step
// apart touch without overlapping.
constexpr double kSor = 4.5;       // one line of text

// A field absent from the result set gives an empty string, so the calculated fields can be built
// without checking each column first.
QString szoveg(Dataset& ds, const char* mezo)
{
    platform::db::Field* f = ds.findField(QString::fromLatin1(mezo));
    return f ? f->asString() : QString();
}

// Same rule for amounts: a missing field gives a default Decimal, and the differences in
// sorCalcFields still work out.
Decimal szam(Dataset& ds, const char* mezo)
{
    platform::db::Field* f = ds.findField(QString::fromLatin1(mezo));
    return f ? f->asDecimal() : Decimal();
}

// The parameter szoveg hides the function of that name inside this body. The control is returned
// by reference so that callers can set its alignment on the spot.
Control& felirat(Band& b, const QString& nev, const QString& szoveg, double x, double y, double w, double h = kSor,
                 bool felkover = false, double pont = 9)
{
    Control& c = b.addLabel(nev, szoveg, QRectF(x, y, w, h));
    c.font = reportFont(pont, felkover);
    return c;
}

// A null forras leaves the control with no source of its own. Only the detail band passes null;
// its fields are those of the item lines the report itself runs on. The font is fixed here, so a
// caller wanting another one sets it on the returned control.
Control& adat(Band& b, const QString& nev, const QString& mezo, DataSource* forras, double x, double y, double w,
              double h = kSor)
{
    Control& c = b.addDataText(nev, mezo, QRectF(x, y, w, h));
    c.source = forras;
    c.font = reportFont(9);
    return c;
}

Control& doboz(Band& b, const QString& nev, double x, double y, double w, double h)
{
    Control& c = b.addControl(ControlKind::Shape, nev, QRectF(x, y, w, h));
    c.shape = ShapeKind::Rectangle;
    return c;
}

// The numbered inspection steps of the production part.
struct Lepes {
    // Held as the bytes of the source literal and decoded with fromUtf8 in buildLayout; the
    // accented texts below would come out garbled through fromLatin1.
    const char* szam;
    // One entry for each printed line, already broken to suit the 110 mm text column. The number
    // of entries sets the height of the step's band.
    std::vector<const char*> sorok;
};

const std::vector<Lepes>& lepesek()
{
    // Built on the first call and shared afterwards. Steps 5 to 7 are written out in buildLayout
    // under names such as QRLabel_lepes5, which a fifth entry here would repeat.
    static const std::vector<Lepes> l = {
        {"1.",
         {"A csatlakozó beazonosításához szükséges méretek mérése megfelelő",
          "eszközzel (pl. tolómérővel a tömlő belső átmérő és menetfésűvel a",
          "csatlakozó menetének ellenőrzése, illetve szemrevételezéssel a ",
          "tőmítő kúp szögének és irányának ellenőrzése.)"}},
        {"2.", {"Ellendarabbal történő ellenőrzése a", "mintának és az új csatlakozónak."}},
        {"3.", {"Tömlő, hüvely, nyomásérték választás"}},
        {"4.", {"Ellenőrizni kell tolómérővel a préselt méret pontosságát."}},
    };
    return l;
}

// The header with its printed-text snapshot (21 lines, ":kod" the document):
// the stock-document register's columns under the aliases rm and bsz, with
// the snapshot's issuer, buyer and clause texts.
QStringList nyomtatottFejSablon()
{
    QStringList l = documents::registers::RaktarmozgasFejSablon().mid(0, 17);
    for (QString& s : l) {
        s.replace(QStringLiteral("raktar_mozgas_fej."), QStringLiteral("rm."));
        s.replace(QStringLiteral("bizonylatszoveg_fej."), QStringLiteral("bsz."));
    }
    // Overwrites the whole first line once the loop is done, so its renamed text is dropped and
    // the header's own columns come in through rm.*.
    l[0] = QStringLiteral("select rm.*,");
    l << QStringLiteral("  bsz.partner_kedvezmeny_megj_tiltasa, bsz.kiallito_sorok, bsz.vevo_sorok, bsz.egyedi_zaradek")
      << QStringLiteral("  from raktar_mozgas_fej rm, bizonylatszoveg_fej bsz") << QStringLiteral("  where rm.kod = bsz.fej_kod")
      << QStringLiteral("    and rm.kod = :kod");
    return l;
}

// The letterhead settings read at every print.
struct Fejlec {
    // The defaults mean no picture and no height; they are what the caller gets when the settings
    // table has no row.
    bool fejKep = false, fejNyujt = false;
    QByteArray fejGrafika;
    double fejMagassag = 0;
    bool labKep = false, labNyujt = false;
    QByteArray labGrafika;
    double labMagassag = 0;
};

// Reads the settings straight from the database, so a changed letterhead shows at the next print
// without rebuilding the report.
Fejlec fejlecOlvas(platform::db::Connection& db)
{
    Fejlec f;
    // Null numbers become 0, which every test below takes as off. Should the table hold several
    // rows, the one with the lowest kod counts.
    const platform::db::Result r = db.exec(QStringLiteral(
        "SELECT COALESCE(level_fejresz_tipus, 0) AS fej_tipus, COALESCE(szamla_level_fejresz, 0) AS fej_szamla, "
        "level_fejresz_grafika, COALESCE(level_fejresz_grafika_nyujtas, 0) AS fej_nyujt, "
        "COALESCE(level_fejresz_grafika_magassag, 0) AS fej_magassag, "
        "COALESCE(level_labresz_tipus, 0) AS lab_tipus, COALESCE(szamla_level_labresz, 0) AS lab_szamla, "
        "level_labresz_grafika, COALESCE(level_labresz_grafika_nyujtas, 0) AS lab_nyujt, "
        "COALESCE(level_labresz_grafika_magassag, 0) AS lab_magassag FROM _setup_main ORDER BY kod LIMIT 1"));
    if (r.rowCount() == 0) return f;
    const auto egesz = [&r](const char* c) { return r.asInteger(0, QString::fromLatin1(c)); };
    // Two settings have to agree before the picture is used: the letterhead type must be 2 and the
    // invoice flag must be 1. The footer follows the same rule with its own pair.
    f.fejKep = egesz("fej_tipus") == 2 && egesz("fej_szamla") == 1;
    f.fejNyujt = egesz("fej_nyujt") == 1;
    f.fejGrafika = r.value(0, QStringLiteral("level_fejresz_grafika")).toByteArray();
    f.fejMagassag = r.asDecimal(0, QStringLiteral("fej_magassag")).toDouble();
    f.labKep = egesz("lab_tipus") == 2 && egesz("lab_szamla") == 1;
    f.labNyujt = egesz("lab_nyujt") == 1;
    f.labGrafika = r.value(0, QStringLiteral("level_labresz_grafika")).toByteArray();
    f.labMagassag = r.asDecimal(0, QStringLiteral("lab_magassag")).toDouble();
    return f;
}

} // namespace

TQuickRep_EGYEDI_56_QR_Munkalap::TQuickRep_EGYEDI_56_QR_Munkalap(TDM& dm)
    : m_dm(dm)
{
    // The queries come first because buildLayout copies raw pointers to the data sources made
    // here; in the other order the controls would be bound to null.
    buildQueries();
    buildLayout();
}

// Defined here and not in the header, where DatasetSource is only declared: the unique_ptr members
// need the complete type to delete it.
TQuickRep_EGYEDI_56_QR_Munkalap::~TQuickRep_EGYEDI_56_QR_Munkalap() = default;

void TQuickRep_EGYEDI_56_QR_Munkalap::buildQueries()
{
    m_fej = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(m_dm));
    m_fej->setName(QStringLiteral("Raktar_mozgas_fejZReadOnlyQuery"));
    m_fej->sql().setLines(nyomtatottFejSablon());
    m_fej->addCalculatedField(QStringLiteral("teljes_cim"), FieldType::String);
    m_fej->events().beforeOpen = [this](Dataset&) {
        m_fej->sql().setLine(18, QStringLiteral("  from raktar_mozgas_fej rm, bizonylatszoveg_fej bsz"));
        m_fej->sql().setLine(20, QStringLiteral("    and rm.kod = :kod"));
        m_fej->setParam(QStringLiteral("kod"), BizonylatKod);
    };
    // Joins postcode, town and street into one line, as in "1234 Town, Street 5". The space and
    // the comma are added even when a part is empty.
    m_fej->events().onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("teljes_cim"))
            .setAsString(szoveg(ds, "iszam") + u' ' + szoveg(ds, "telepules") + QStringLiteral(", ") + szoveg(ds, "cim"));
    };

    const auto sorok = [this](const char* nev, const QString& feltetel, bool egy) {
        auto q = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(m_dm));
        q->setName(QString::fromLatin1(nev));
        // The order by afakulcs in the last line matters to the report: its group on that field
        // needs lines with the same VAT key to follow each other. Within a key the lines keep the
        // order of their kod.
        QStringList l{QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
                                     "get_egyedi_megjegyzes(rm.kod, 0)||'' as egyed_info"),
                      QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
                      QStringLiteral("  where rm.kod = bsz.sor_kod"),
                      QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
                      feltetel,
                      QStringLiteral("   order by rm.afakulcs, rm.kod")};
        // Applied after the ordering, so the single line kept is the one with the lowest VAT key
        // and, within it, the lowest kod.
        if (egy) l << QStringLiteral("   limit 1");
        q->sql().setLines(l);
        for (const char* m : {"Masodik_sor", "AFA_arbevetel_HUF", "AFA_arbevetel", "kedvezmeny_szazalek"})
            q->addCalculatedField(QString::fromLatin1(m), qstrcmp(m, "Masodik_sor") == 0 ? FieldType::String : FieldType::Decimal);
        q->events().onCalcFields = [this](Dataset& ds) { sorCalcFields(ds); };
        // The raw pointer stays valid when q is moved out to the member, whereas a reference to
        // the local q would dangle.
        TZReadOnlyQuery* p = q.get();
        q->events().beforeOpen = [this, p](Dataset&) {
            p->sql().setLine(1, QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"));
            // The key comes from the header row, so the header is opened if it is not yet active.
            // An open header is used as it stands, which is why QuickRepBeforePrint reopens it
            // before the line queries.
            if (!m_fej->isActive()) m_fej->open();
            // Without a header row the key is 0 and not a value left from an earlier document.
            p->setParam(QStringLiteral("kod"), m_fej->isEmpty() ? 0 : m_fej->fieldByName(QStringLiteral("kod")).asInteger());
        };
        return q;
    };
    // The parts identified for invoicing: the lines kept off the main document.
    m_sorok = sorok("Raktar_mozgasZReadOnlyQuery",
                    QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 1"), false);
    // The ordered product: the first service line shown on the main document.
    m_szolg = sorok("Raktar_mozgasZReadOnlyQuery_szolg",
                    QStringLiteral("   and rm.fej_kod = :kod and (rm.fobizonylaton_nem_jelenik_meg <> 1) and (rm.tetel_tipus = 0)"),
                    true);
    // Each source is made from a reference to its query, so the queries have to exist by now and
    // must not be replaced afterwards.
    m_fejForras = std::make_unique<DatasetSource>(*m_fej);
    m_sorokForras = std::make_unique<DatasetSource>(*m_sorok);
    m_szolgForras = std::make_unique<DatasetSource>(*m_szolg);
}

// Fills the calculated columns of both line queries, row by row. It also reads the document kind
// from the header, which the beforeOpen handler has opened by then.
void TQuickRep_EGYEDI_56_QR_Munkalap::sorCalcFields(Dataset& ds)
{
    // A stored full name wins and gets the trimmed remark and the individual note appended; only
    // when it is empty is the text composed by GetMasodik_sor.
    const QString teljes = szoveg(ds, "nev_teljes");
    const QString masodik = teljes.isEmpty()
                                ? textsOf(m_dm).GetMasodik_sor(ds, szoveg(*m_fej, "bizonylat_fajta"), 0)
                                : teljes + szoveg(ds, "megjegyzes").trimmed() + u' ' + szoveg(ds, "egyed_info");
    ds.fieldByName(QStringLiteral("Masodik_sor")).setAsString(masodik);
    ds.fieldByName(QStringLiteral("AFA_arbevetel_HUF"))
        .setAsDecimal(szam(ds, "brutto_arbevetel_huf") - szam(ds, "netto_arbevetel_huf"));
    ds.fieldByName(QStringLiteral("AFA_arbevetel")).setAsDecimal(szam(ds, "brutto_arbevetel") - szam(ds, "netto_arbevetel"));
    // The percentage is taken on the price before the discount, which is the net amount plus the
    // discount: 900 net with 100 discount gives 100 / 1000 * 100 = 10.
    const Decimal kedvezmeny = szam(ds, "netto_kedvezmeny");
    const Decimal alap = szam(ds, "netto_arbevetel") + kedvezmeny;
    // A zero base, as on a line without any amounts, yields a default Decimal and avoids a
    // division by zero.
    ds.fieldByName(QStringLiteral("kedvezmeny_szazalek"))
        .setAsDecimal(alap.isZero() ? Decimal() : kedvezmeny / alap * Decimal(100));
}

// Runs once. Everything that depends on the settings is placed here as if there were no pictures
// and is moved by QuickRepBeforePrint, which looks the controls up by name; renaming one here
// means renaming it there.
void TQuickRep_EGYEDI_56_QR_Munkalap::buildLayout()
{
    m_report = std::make_unique<Report>(QStringLiteral("QuickRep_EGYEDI_56_QR_Munkalap"));
    Report& r = *m_report;
    r.title = QStringLiteral("Munkalap");
    r.setPaper(PaperSize::A4);
    // A document without hidden item lines still gets its sheet, since the acceptance and
    // inspection parts do not depend on them.
    r.printIfEmpty = true;
    r.dataSource = m_sorokForras.get();
    DataSource* fej = m_fejForras.get();
    DataSource* szolg = m_szolgForras.get();

    // 1. The page header: title, letterhead, stock number, firm.
    Band& cim = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 7.8);
    // Starts with zero height and disabled. The band height of 7.8 and the top of 2 used in this
    // band appear again in QuickRepBeforePrint, added to the picture's height, so they have to
    // change together.
    Control& kep = cim.addControl(ControlKind::Image, QStringLiteral("QRImage_Felado"), QRectF(0, 0, kSzelesseg, 0));
    kep.enabled = false;
    felirat(cim, QStringLiteral("QRLabel_MUNKALAP"), QStringLiteral("MUNKALAP"), 0, 2, 60, 5.8, true, 12);
    adat(cim, QStringLiteral("QRDBText_raktar_mozgas_bizonylat"), QStringLiteral("raktar_mozgas_bizonylat"), fej, 62, 2, 60, 5.8)
        .font = reportFont(10, true);
    felirat(cim, QStringLiteral("QRLabel_Mirtano"), QStringLiteral("Mirtano és Társa Kft."), 124, 2, 66, 5.8, true, 10)
        .alignment = int(Qt::AlignRight | Qt::AlignVCenter);

    // 2. The order acceptance and the production steps under it.
    Band* b = &r.addChild(cim, QStringLiteral("ChildBand_atvetel"), 7);
    felirat(*b, QStringLiteral("QRLabel_atvetel"), QStringLiteral("Megrendelés átvétele"), 0, 1, 100, 5, true, 10);
    // From here b moves on to the newest band and each new one is attached to the one before it,
    // so the order of these calls is the printed order.
    b = &r.addChild(*b, QStringLiteral("ChildBand_megrendeles"), 6);
    felirat(*b, QStringLiteral("QRLabel_datum"), QStringLiteral("Megrendelés dátuma:"), 0, 0.5, 35);
    adat(*b, QStringLiteral("QRDBText_kelte"), QStringLiteral("kelte"), fej, 35, 0.5, 28);
    felirat(*b, QStringLiteral("QRLabel_ugyfelkod"), QStringLiteral("Ügyfélkód:"), 65, 0.5, 20);
    adat(*b, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), fej, 85, 0.5, 18);
    felirat(*b, QStringLiteral("QRLabel_ugyfelnev"), QStringLiteral("Ügyfél neve:"), 105, 0.5, 22);
    adat(*b, QStringLiteral("QRDBText_nev"), QStringLiteral("nev"), fej, 127, 0.5, 63);
    b = &r.addChild(*b, QStringLiteral("ChildBand_cim"), 6);
    felirat(*b, QStringLiteral("QRLabel_ugyfelcim"), QStringLiteral("Ügyfél címe:"), 0, 0.5, 35);
    adat(*b, QStringLiteral("QRDBText_teljes_cim"), QStringLiteral("teljes_cim"), fej, 35, 0.5, 155);
    b = &r.addChild(*b, QStringLiteral("ChildBand_alkatreszek"), 11);
    felirat(*b, QStringLiteral("QRLabel_alkatreszek"), QStringLiteral("Ügyfél által átadott alkatrészek:"), 0, 1, 58);
    felirat(*b, QStringLiteral("QRLabel_MINTA"), QStringLiteral("MINTA"), 62, 1, 30, 7, true, 14);
    felirat(*b, QStringLiteral("QRLabel_becsult_ar"), QStringLiteral("Becsült ár:"), 120, 1, 22);
    doboz(*b, QStringLiteral("QRShape_becsult_ar"), 142, 0.5, 48, 8);
    b = &r.addChild(*b, QStringLiteral("ChildBand_termek"), 13);
    felirat(*b, QStringLiteral("QRLabel_termek"), QStringLiteral("A megrendelt termék darabszáma és mérete:"), 0, 0.5, 72);
    adat(*b, QStringLiteral("QRDBText_szolg_mennyiseg"), QStringLiteral("mennyiseg"), szolg, 72, 0.5, 18)
        .alignment = int(Qt::AlignRight | Qt::AlignVCenter);
    adat(*b, QStringLiteral("QRDBText_szolg_mee"), QStringLiteral("mee"), szolg, 92, 0.5, 14);
    Control& termek = adat(*b, QStringLiteral("QRDBText_szolg_Masodik_sor"), QStringLiteral("Masodik_sor"), szolg, 108, 0.5, 82);
    // The product text can be longer than its 82 mm column, so it wraps and may grow in height.
    termek.wordWrap = true;
    termek.autoStretch = true;
    felirat(*b, QStringLiteral("QRLabel_ugyfel_alairas"), QStringLiteral("Az ügyfél aláírása:"), 0, 7, 38);
    b->addControl(ControlKind::Line, QStringLiteral("QRShape_ugyfel_alairas"), QRectF(38, 11, 60, 0.1));
    b = &r.addChild(*b, QStringLiteral("ChildBand_gyartas"), 7);
    felirat(*b, QStringLiteral("QRLabel_gyartas"), QStringLiteral("Gyártás"), 0, 1, 100, 5, true, 10);
    b = &r.addChild(*b, QStringLiteral("ChildBand_ellenorzes"), 6);
    b->frame.bottom = true;
    felirat(*b, QStringLiteral("QRLabel_ssz"), QStringLiteral("Ssz."), 0, 0.5, 10, kSor, true);
    felirat(*b, QStringLiteral("QRLabel_tevekenyseg"), QStringLiteral("Ellenőrzési tevékenység"), 10, 0.5, 110, kSor, true);
    felirat(*b, QStringLiteral("QRLabel_dokumentum"), QStringLiteral("Dokumentum"), 122, 0.5, 40, kSor, true);
    felirat(*b, QStringLiteral("QRLabel_ellenorzott"), QStringLiteral("Ellenőrzött"), 165, 0.5, 25, kSor, true);
    int n = 0;
    for (const Lepes& l : lepesek()) {
        ++n;
        b = &r.addChild(*b, QStringLiteral("ChildBand_lepes%1").arg(n), double(l.sorok.size()) * kSor + 2);
        felirat(*b, QStringLiteral("QRLabel_lepes%1").arg(n), QString::fromUtf8(l.szam), 0, 1, 10);
        int i = 0;
        for (const char* s : l.sorok) {
            // Lines start at 1, 5.5, 10 and 14.5 mm. The names carry step and line number, as in
            // QRLabel_lepes1_2, which keeps them distinct.
            felirat(*b, QStringLiteral("QRLabel_lepes%1_%2").arg(n).arg(i + 1), QString::fromUtf8(s), 10, 1 + i * kSor, 110);
            ++i;
        }
        felirat(*b, QStringLiteral("QRLabel_dorvake%1").arg(n), QStringLiteral("DORVAKE főkatalógus"), 122, 1, 40);
        // An empty 4 mm rectangle, not a picture, although the name says image.
        doboz(*b, QStringLiteral("QRImage_pipa%1").arg(n), 175, 1, 4, 4);
    }
    b = &r.addChild(*b, QStringLiteral("ChildBand_alairas"), 7);
    felirat(*b, QStringLiteral("QRLabel_alairas"), QStringLiteral("Aláírás:"), 122, 1, 20);

    // 3. The parts identified for invoicing, grouped by VAT key.
    Band& fejlec = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 7);
    fejlec.frame.bottom = true;
    felirat(fejlec, QStringLiteral("QRLabel_alkatresz"), QStringLiteral("Beazonosított számlázandó alkatrész(ek)"), 0, 1, 140,
            5, true);
    felirat(fejlec, QStringLiteral("QRLabel_mennyiseg"), QStringLiteral("Mennyiség"), 142, 1, 28, 5, true).alignment
        = int(Qt::AlignRight | Qt::AlignVCenter);
    felirat(fejlec, QStringLiteral("QRLabel_mee"), QStringLiteral("Mee"), 172, 1, 18, 5, true);
    // The group band has no height and no controls; it depends on the item query being sorted by
    // afakulcs first.
    r.addGroup(QStringLiteral("afakulcs"), QStringLiteral("QRGroup_afa"), 0);
    Band& sor = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    // No source is passed in this band: the values come from the item lines set as the report's
    // dataSource, while the product row above names szolg explicitly.
    Control& nev = adat(sor, QStringLiteral("QRDBText_Masodik_sor"), QStringLiteral("Masodik_sor"), nullptr, 0, 0.3, 140);
    nev.wordWrap = true;
    nev.autoStretch = true;
    adat(sor, QStringLiteral("QRDBText_mennyiseg"), QStringLiteral("mennyiseg"), nullptr, 142, 0.3, 28).alignment
        = int(Qt::AlignRight | Qt::AlignVCenter);
    adat(sor, QStringLiteral("QRDBText_mee"), QStringLiteral("mee"), nullptr, 172, 0.3, 18);

    // 4. The delivery check and the invoice, then the remarks.
    Band& osszeg = r.addBand(BandKind::Summary, QStringLiteral("SummaryBand1"), 22);
    osszeg.frame.top = true;
    felirat(osszeg, QStringLiteral("QRLabel_lepes5"), QStringLiteral("5."), 0, 1, 10);
    const char* otodik[] = {"A kiadásra kerülő áru és a számlán ", "feltüntetett tételek egyezőségének ",
                            "ellenőrzése szemrevételezéssel, átadás előtt."};
    // The three lines end at 1 + 3 * 4.5 = 14.5 mm, just above the invoice row at 16; a fourth
    // line would run into it.
    for (int i = 0; i < 3; ++i)
        felirat(osszeg, QStringLiteral("QRLabel_lepes5_%1").arg(i + 1), QString::fromUtf8(otodik[i]), 10, 1 + i * kSor, 110);
    felirat(osszeg, QStringLiteral("QRLabel_alairas5"), QStringLiteral("Aláírás:"), 122, 1, 20);
    felirat(osszeg, QStringLiteral("QRLabel_szamlaszam"), QStringLiteral("Számla száma:"), 0, 16, 28);
    adat(osszeg, QStringLiteral("QRDBText_Bizonylatszam"), QStringLiteral("bizonylatszam"), fej, 28, 16, 55);
    felirat(osszeg, QStringLiteral("QRLabel_szamla_kelte"), QStringLiteral("Számla kelte:"), 90, 16, 25);
    adat(osszeg, QStringLiteral("QRDBText_szamla_kelte"), QStringLiteral("kelte"), fej, 115, 16, 30);
    Band& megj = r.addChild(osszeg, QStringLiteral("ChildBand_megjegyzes"), 7);
    // The numbers 5, 6 and 7 are literals that continue the four steps of lepesek, so a change in
    // that list means renumbering here.
    felirat(megj, QStringLiteral("QRLabel_lepes6"), QStringLiteral("6."), 0, 1, 10);
    felirat(megj, QStringLiteral("QRLabel_megjegyzesek"), QStringLiteral("Megjegyzések:"), 10, 1, 28);
    Control& m = adat(megj, QStringLiteral("QRDBText_Megjegyzes"), QStringLiteral("megjegyzes"), fej, 38, 1, 152);
    m.wordWrap = true;
    m.autoStretch = true;

    // 5. The customer's acceptance and the owner line at the foot.
    Band& lab = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 7);
    lab.frame.top = true;
    felirat(lab, QStringLiteral("QRLabel_vevoi_atvetel"), QStringLiteral("Vevői átvétel"), 0, 1, 100, 5, true, 10);
    Band& hetes = r.addChild(lab, QStringLiteral("ChildBand_atvetel7"), 13);
    felirat(hetes, QStringLiteral("QRLabel_lepes7"), QStringLiteral("7."), 0, 1, 10);
    felirat(hetes, QStringLiteral("QRLabel_atvettem"), QStringLiteral("A terméket megfelelő állapotban átvettem:"), 10, 1, 80);
    felirat(hetes, QStringLiteral("QRLabel_datum7"), QStringLiteral("Dátum:"), 10, 7, 20);
    felirat(hetes, QStringLiteral("QRLabel_alairas7"), QStringLiteral("Aláírás:"), 122, 7, 20);
    Band& tul = r.addChild(hetes, QStringLiteral("ChildBand_tulajdonos"), pxToMm(12));
    // Like the header picture, this stays at zero height until the settings ask for it.
    Control& labKep = tul.addControl(ControlKind::Image, QStringLiteral("QRImage_labresz"), QRectF(0, 0, kSzelesseg, 0));
    labKep.enabled = false;
    // The caption is empty here because the owner line is read from the settings before each
    // print. Its height equals the band's, which is the state without a picture.
    felirat(tul, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, kSzelesseg, pxToMm(12), false, 7);
}

void TQuickRep_EGYEDI_56_QR_Munkalap::QuickRepBeforePrint()
{
    // The payment and shipping methods are read again.
    CloseLookup(m_dm, QStringLiteral("fizetesmod"));
    CloseLookup(m_dm, QStringLiteral("szallitasmod"));

    Report& r = *m_report;
    const Fejlec f = fejlecOlvas(mainConnectionOf(m_dm));
    // The letterhead picture, straight from the settings (no file between).
    Control* kep = r.control(QStringLiteral("QRImage_Felado"));
    double fejMagassag = 0;
    // The flag alone decides: once it is set, the configured height is reserved even if no picture
    // bytes are stored.
    if (f.fejKep) {
        kep->enabled = true;
        kep->imageBytes = f.fejGrafika;
        kep->keepAspect = !f.fejNyujt;
        fejMagassag = f.fejMagassag;
        kep->geometry = QRectF(0, 0, kSzelesseg, fejMagassag);
    } else {
        // The same report object serves every print, so a picture left from an earlier run has to
        // be taken out and its space given back.
        kep->enabled = false;
        kep->imageBytes.clear();
        kep->geometry.setHeight(0);
    }
    // With a 30 mm picture the band becomes 37.8 mm high and the title row moves to 32; without
    // one the values of buildLayout, 7.8 and 2, return.
    r.band(QStringLiteral("PageHeaderBand1"))->height = fejMagassag + 7.8;
    for (const char* n : {"QRLabel_MUNKALAP", "QRDBText_raktar_mozgas_bizonylat", "QRLabel_Mirtano"})
        r.control(QString::fromLatin1(n))->geometry.moveTop(fejMagassag + 2);

    // The footer picture with the owner line under it.
    Band* tul = r.band(QStringLiteral("ChildBand_tulajdonos"));
    Control* labKep = r.control(QStringLiteral("QRImage_labresz"));
    Control* sor = r.control(QStringLiteral("QRLabel_tulajdonos"));
    sor->caption = IniFunct::GetTulajdonosLine(mainConnectionOf(m_dm));
    if (f.labKep) {
        labKep->enabled = true;
        labKep->imageBytes = f.labGrafika;
        labKep->keepAspect = !f.labNyujt;
        labKep->geometry = QRectF(0, 0, kSzelesseg, f.labMagassag);
        // The owner line sits 1 mm below the picture: at a height of 20 it starts at 21, and the
        // band below is sized as 21 plus the label's own height.
        sor->geometry.moveTop(f.labMagassag + 1);
        tul->height = sor->geometry.height() + f.labMagassag + 1;
    } else {
        labKep->enabled = false;
        labKep->imageBytes.clear();
        labKep->geometry.setHeight(0);
        // Undoes an earlier shift, so that the label fits again into a band of its own height.
        sor->geometry.moveTop(0);
        tul->height = pxToMm(12);
    }

    // Closing first forces a new read, and the header has to come first: the line queries take the
    // key from it, and with the old header still open they would load the previous document's
    // lines.
    m_fej->close();
    m_fej->open();
    m_sorok->close();
    m_sorok->open();
    m_szolg->close();
    m_szolg->open();
}

// Returns the laid-out pages without showing them. The copy number is set to 1 here, so the result
// does not depend on what an earlier print left there.
Document TQuickRep_EGYEDI_56_QR_Munkalap::Kep()
{
    QuickRepBeforePrint();
    m_report->currentCopy = 1;
    return m_report->layout();
}

void TQuickRep_EGYEDI_56_QR_Munkalap::Preview()
{
    // Has to precede the preview, since the layout built in the constructor has neither pictures
    // nor owner line and its queries have not been opened for the current document.
    QuickRepBeforePrint();
    // The preview prints to the workstation's default printer.
    m_report->PreviewModal();
}

} // namespace custom
