/*
 * Builds the warehouse picking list on the delivery note's page, with the item's stock standing
 * where the unit price would be. Tervez lets the base class draw the page and then rebuilds it by
 * looking bands and controls up by name; ErtekekAlkalmaz and ElotteNyomtat set those same controls
 * for the document at hand. The item query takes its warehouse from TetelParameterek, and
 * TetelSzamitott composes the printed text of a row. The customer variants build on the generic
 * Tervez and rearrange its result, two of them through the shared EgySorosLista. Names link these
 * steps, so a control renamed in one place must be renamed in the others.
 */
#include "printing/delivery/komissio.h"

#include "data/document_texts.h"
#include "data/ini_funct_names.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "printing/delivery/valtozat_segedek.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

// The picking list's columns (pixels at 96 per inch) by column number: the
// stock takes the unit price's place; no prices, values or VAT.
const int kKomissioOszlop[11][2] = {{0, 0},     {0, 29},  {0, 0}, {36, 141}, {574, 80}, {656, 62},
                                    {488, 80},  {0, 0},   {0, 0}, {0, 0},    {0, 0}};

} // namespace

// The variants hand their own class name through here to the base class.
TQuickRep_komissio::TQuickRep_komissio(TDM& dm, const QString& className)
    : TQuickRep_szallitobizonylat(dm, className)
{
}

// The purpose is chosen by document kind and appended to the fixed word: kind 105 with sztorno set
// gives "STORNÓ KOMISSIÓ - SZÁMLA CÉLLAL". A kind not listed gives the bare "KOMISSIÓ", so a new
// picking kind needs its own case here.
QString TQuickRep_komissio::KomissioCim(int fajta, bool sztorno)
{
    QString cel;
    switch (fajta) {
    case 105: cel = QStringLiteral(" - SZÁMLA CÉLLAL"); break;
    case 104: cel = QStringLiteral(" - SZÁLLÍTÓ CÉLLAL"); break;
    case 101: cel = QStringLiteral(" - BEVÉT BIZONYLAT"); break;
    case 102: cel = QStringLiteral(" - BIZOMÁNYOSI ÁTADÁS CÉLLAL"); break;
    case 106: cel = QStringLiteral(" - RAKTÁRKÖZI MOZGÁS CÉLLAL"); break;
    case 107: cel = QStringLiteral(" - KIADÁS CÉLLAL"); break;
    case 118: cel = QStringLiteral(" - EXPORT SZÁMLA CÉLLAL"); break;
    default: break;
    }
    return (sztorno ? QStringLiteral("STORNÓ ") : QString()) + QStringLiteral("KOMISSIÓ") + cel;
}

QString TQuickRep_komissio::CimAlap() const
{
    // An activated picking document keeps its picking kind as its source kind.
    int fajta = Fej(QStringLiteral("bizonylat_fajta")).toInt();
    // Kinds below 100 are not picking kinds, so the title falls back on the source's: kind 5 with
    // source kind 104 reads "KOMISSIÓ - SZÁLLÍTÓ CÉLLAL". When the source kind is not in the list
    // either, no purpose is printed.
    if (fajta < 100) fajta = Fej(QStringLiteral("forras_bizonylat_fajta")).toInt();
    return KomissioCim(fajta, Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt() != 0);
}

QString TQuickRep_komissio::SztornoMegjegyzes() const { return OkiratSztornoMondat(); }

// Reuses the shared header query and replaces two of its lines by position. The indexes 1 and 8
// depend on the line order of headerQueryLines, so a line inserted there shifts them. The aliases
// count as well: DUNEL's Tervez binds a control to fizetesmod_szla, and OldalValtozat binds one to
// szallitasmod_nev.
QStringList TQuickRep_komissio::FejSablon() const
{
    QStringList l = headerQueryLines(false);
    l[1] = QStringLiteral("   bsz.partner_nev as nev, bsz.gyujtoszamla_formatum_szallito,");
    l[8] = QStringLiteral("   bsz.fizetesmod_nev as fizetesmod_szla,bsz.szallitasmod_nev as szallitasmod_nev,");
    l << QString() << QString() << QString() << QStringLiteral("    ");
    return l;
}

// One row per stock movement of the document, with its texts, VAT key and the item's stock in
// warehouse :rk. The stock is a subselect, so an item with no row for that warehouse still prints,
// with a null stock. The order of the entries is part of the contract: PRAD's TetelParameterek
// overwrites the sort at index 5.
QStringList TQuickRep_komissio::TetelSablon() const
{
    return {
        QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes, "
                       "sign(rm.netto_arbevetel) as elojel, get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info, "
                       "(SELECT keszlet FROM tetel_raktar WHERE tetel_raktar.tetel_kod = rm.tetel_kod AND "
                       "tetel_raktar.raktar_kod = :rk) as keszlet"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("   order by rm.afakulcs asc, rm.eredeti_szallito_telj_datum asc, sign(rm.netto_arbevetel) desc, "
                       "rm.kod asc"),
        QString(),
    };
}

// Has to run before each line prints, because it sets the state of shared controls for the current
// line. It switches them on as well as off; otherwise one advance line would hide the quantity of
// the lines after it. Without a current line they stay enabled.
void TQuickRep_komissio::ElolegMennyiseg()
{
    // An advance-like line (item type 10) has no quantity to pick.
    const bool menny = !VanTetel() || Tetel(QStringLiteral("tetel_tipus")).toInt() != 10;
    for (const char* n : {"QRDBText_mennyiseg", "QRDBText_mee"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = menny;
}

// For layouts whose quantity stands in the detail band itself. The condition is attached for its
// side effect: it sets the quantity for the current line and then returns true, so it never holds
// the band back.
void TQuickRep_komissio::EgySorosTetel(Report& r)
{
    if (Band* d = r.band(QStringLiteral("QRBand_Detail")))
        tervezo::feltetel(d, [this] {
            ElolegMennyiseg();
            return true;
        });
}

// Moves the picking-only note from the foot of the list to a new band under ChildBand1. It needs
// ChildBand8 and its control, both created by the generic Tervez, so it can only follow that; if
// either band is missing it leaves the layout as it is.
void TQuickRep_komissio::MegjegyzesFejlecElott(Report& r)
{
    Band* b1 = r.band(QStringLiteral("ChildBand1"));
    Band* b8 = r.band(QStringLiteral("ChildBand8"));
    if (!b1 || !b8) return;
    tervezo::SzamlaTervezo t = Tervezo(r);
    Band& b14 = t.gyerek(*b1, QStringLiteral("ChildBand14"), 5);
    b8->moveControlTo(QStringLiteral("QRDBText_megjegyzes_csak_komissio"), b14);
    // The old band has lost its only control and would otherwise still take up its height.
    b8->enabled = false;
    // A note made of blanks counts as empty, so no gap appears above the column header.
    b14.beforePrint = [this](Band&, bool& print) {
        print = !Fej(QStringLiteral("megjegyzes_csak_komissio")).toString().trimmed().isEmpty();
    };
}

// Shared last step of the variants that print one row per line; call it after the generic Tervez
// and after adding any column of one's own. The helyek table holds eleven pairs of left edge and
// width in pixels, indexed by column number like kKomissioOszlop.
void TQuickRep_komissio::EgySorosLista(Report& r, const int (*helyek)[2], const QString& nevFelirat)
{
    valtozat::egySorba(r, helyek, 2, QStringLiteral("Sor2"));
    r.relabel(QStringLiteral("QRLabel_10085"), nevFelirat);
    for (const char* n : {"QRLabel_10095", "QRLabel_10100"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->font.setBold(true);
    // The quantity now prints with the detail band, so the check for advance lines has to be made
    // there.
    EgySorosTetel(r);
    valtozat::csakElsoLapon(this, r, {"ChildBand2", "ChildBand4", "ChildBand7"});
    // The picking-only note stands before the column header, when there is one.
    MegjegyzesFejlecElott(r);
}

// Takes the second name column's caption from the settings, with "Sor2" when that is empty, and
// lets the quantity show up to four decimals. The variants call it from ElotteNyomtat, after the
// generic preparation.
void TQuickRep_komissio::NegyTizedesMennyiseg()
{
    if (Control* c = Elem(QStringLiteral("QRLabel_sor2"))) {
        const QString felirat = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
        c->caption = felirat.isEmpty() ? QStringLiteral("Sor2") : felirat;
    }
    if (Control* c = Elem(QStringLiteral("QRDBText_mennyiseg"))) c->mask = QStringLiteral("###,###,##0.####");
}

// The stock shown is that of the warehouse the goods leave; a document without one, such as source
// 0 and target 3, shows the stock of warehouse 3. The stock caption in ElotteNyomtat makes the
// same choice between source and target, so the two must change together.
int TQuickRep_komissio::KeszletRaktar() const
{
    const int forras = Fej(QStringLiteral("forras_raktar_kod")).toInt();
    return forras != 0 ? forras : Fej(QStringLiteral("cel_raktar_kod")).toInt();
}

// Fills only :rk, the parameter this list adds for the stock subselect. An override must call it,
// or the stock has no warehouse to be read from.
void TQuickRep_komissio::TetelParameterek(TZReadOnlyQuery& q) { q.setParam(QStringLiteral("rk"), KeszletRaktar()); }

// Composes the text printed for a line. A stored full name is extended with the trimmed note and
// the individual remark; without one the data module builds the text. A reference "R-12" then adds
// " | Rendelési hiv.: R-12", and an empty one adds nothing. Fields absent from the query read as
// empty text, so variants with different select lists can share this.
QString TQuickRep_komissio::TetelSzoveg(Dataset& ds, const QString& hivatkozas) const
{
    auto s = [&ds](const char* f) {
        platform::db::Field* x = ds.findField(QString::fromLatin1(f));
        return x ? x->asString() : QString();
    };
    const QString teljes = s("nev_teljes");
    QString sor = !teljes.isEmpty() ? teljes + s("megjegyzes").trimmed() + QStringLiteral(" ") + s("egyed_info")
                                    : textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("5"), Prev);
    if (!hivatkozas.isEmpty()) sor += QStringLiteral(" | Rendelési hiv.: ") + hivatkozas;
    // The data module's text carries the EKÁER number already.
    if (!teljes.isEmpty() && !s("ekaer_szam").isEmpty()) sor += QStringLiteral("EKÁER szám:") + s("ekaer_szam");
    return sor;
}

// Fills the calculated text field of the row. The generic list passes no order reference; DUNEL
// overrides this to pass one.
void TQuickRep_komissio::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(TetelSzoveg(ds, {}));
}

// Describes the page for the base class. Each header cell has its caption number, caption, field,
// left edge, width and control name. The cells adjoin in millimetres and fill the 190 mm line:
// 0+30, 30+45, 75+62, 137+40, 177+13. The third has no field because Tervez puts the barcode
// there, so a change to its place must be carried over to the barcode.
TQuickRep_szallitobizonylat::Oldal TQuickRep_komissio::OldalValtozat() const
{
    Oldal o;
    o.cimKulcs = 10000;
    o.cim = QStringLiteral("Komissió - Számla céllal");
    o.adatok = {
        {10055, QStringLiteral("Kelte"), QStringLiteral("kelte"), 0, 30, QStringLiteral("QRDBText_kelte")},
        {5010, QStringLiteral("Szállításmód"), QStringLiteral("szallitasmod_nev"), 30, 45,
         QStringLiteral("QRDBText_szallitasmod_nev")},
        {5015, QStringLiteral("Komissió azonosító"), QString(), 75, 62, QStringLiteral("QRDBText_komissio_azonosito")},
        {10075, QStringLiteral("Rakt. bizonylat"), QStringLiteral("raktar_mozgas_bizonylat"), 137, 40,
         QStringLiteral("QRDBText_raktar_mozgas_bizonylat")},
        {5020, QStringLiteral("R"), QStringLiteral("forras_raktar_kod"), 177, 13, QStringLiteral("QRDBText_forras_raktar_kod")},
    };
    o.raktariPapir(true);
    o.sorAfa = false;
    // Only a pointer is stored, so the table must outlive this call; it does, being a constant at
    // namespace level.
    o.oszlopok = kKomissioOszlop;
    return o;
}

// The base layout has to come first, since everything after it looks up bands and controls by
// name. The variants in turn rely on the controls added here, moving or setting aside the stock
// column, the barcode and the note.
void TQuickRep_komissio::Tervez(Report& r)
{
    TQuickRep_szallitobizonylat::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    valtozat::arOszlopokFelre(r);
    valtozat::felretesz(r, {"QRDBText_komissio_azonosito", "QRLabel_10105_lang", "QRLabel_10115_lang", "QRLabel_10125_lang"});

    // The number as a barcode under "Komissió azonosító".
    if (Band* b7 = r.band(QStringLiteral("ChildBand7"))) {
        Control& kod = b7->addControl(ControlKind::Barcode, QStringLiteral("QRBarcode1"), QRectF());
        // Fits the header cell from 75 to 137 mm: 228 pixels at 96 per inch are about 60.3 mm, so
        // the bars run from 76 to about 136.3 mm.
        kod.geometry = QRectF(76, 0.3, pxToMm(228), pxToMm(16));
        kod.barcode = platform::report::BarcodeType::Code128;
        kod.barcodeText = false;
        // Stretched over its box: kept to its shape the 16-pixel strip
        // would shrink the bars below what a reader takes.
        kod.keepAspect = false;
        kod.source = FejForras();
        kod.field = QStringLiteral("raktar_mozgas_bizonylat");
        // The 16-pixel strip ends at about 4.5 mm, so the band needs a little over 5 mm; a band
        // that is already taller keeps its height.
        b7->height = std::max(b7->height, kod.geometry.bottom() + 0.5);
    }
    // The stock column beside the quantity.
    if (Band* b16 = r.band(QStringLiteral("ChildBand16"))) {
        // Place and width repeat entry 6 of kKomissioOszlop, and the tag carries that column
        // number. The value control below uses the same three numbers, so caption and figures stay
        // aligned.
        Control& c = t.cimke(*b16, QStringLiteral("QRLabel_keszlet"), QStringLiteral("Készlet*"), pxToMm(488), 0, pxToMm(80),
                             4.5, betu(9, true, false, true), kRight);
        c.tag = 6;
    }
    if (Band* m = r.band(QStringLiteral("ChildBand_masodik_sor"))) {
        // The mask shows at least two decimals and at most four.
        t.adat(*m, QStringLiteral("QRDBText_keszlet"), QStringLiteral("keszlet"), pxToMm(488), 0, pxToMm(80), 4.5,
               betu(8, false, false, true), kRight, QStringLiteral("###,###,##0.00##"))
            .tag = 6;
        // The quantity and unit stand in this band in the generic layout, so they are set for the
        // line just before it prints. Assigning the handler replaces one set earlier, which is why
        // the test for a current line is made here too.
        m->beforePrint = [this](Band&, bool& print) {
            print = VanTetel();
            ElolegMennyiseg();
        };
    }
    // The VAT-key group prints nothing of its own.
    if (Band* gf = r.band(QStringLiteral("QRBand_GF1"))) {
        gf->enabled = false;
        gf->height = 0;
    }
    // Lines delivered earlier come in groups by their delivery date.
    Band& gysz = t.gyujtoszamlaCsoport(190, [this] { return Tetel(QStringLiteral("eredeti_szallito_telj_datum")); });
    gysz.enabled = false;
    // The clauses only under lines; the picking-only note always.
    if (Band* z = r.band(QStringLiteral("ChildBand_zaradek")))
        z->beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && !Fej(QStringLiteral("zaradek")).toString().trimmed().isEmpty();
        };
    if (Band* allando = r.band(QStringLiteral("ChildBand_allandoszoveg"))) {
        // Created here even though some variants move its note elsewhere: MegjegyzesFejlecElott
        // finds both the band and the control by these names.
        Band& b8 = t.gyerek(*allando, QStringLiteral("ChildBand8"), 5);
        Control& c = t.fejAdat(b8, QStringLiteral("QRDBText_megjegyzes_csak_komissio"),
                               QStringLiteral("megjegyzes_csak_komissio"), 0, 0.3, 190, 5, betu(12, true));
        // Wrapping and stretching go together, so a long note runs on to further rows instead of
        // being cut at 5 mm.
        c.wordWrap = true;
        c.autoStretch = true;
    }
    // "Összekészítette" on the left, the issuer on the right.
    for (const char* n : {"QRLabel_alairas1", "QRLabel_10145"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->geometry.moveLeft(120);
    for (const char* n : {"QRLabel_alairas2", "QRLabel_10140"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->geometry.moveLeft(10);
    r.relabel(QStringLiteral("QRLabel_10140"), QStringLiteral("Összekészítette"));
    // The asterisk answers the one in the stock caption: the stock is read when the list is
    // queried, so it holds for the time of printing and not for the document's date.
    r.relabel(QStringLiteral("QRLabel_nyomtatva"), QStringLiteral("*Nyomtatva:"));
}

// Switches off the bands for totals and discounts, which have no place on a list without prices.
// DUNEL switches ChildBand_sum2 back on afterwards.
void TQuickRep_komissio::ErtekekAlkalmaz()
{
    for (const char* n : {"QRBand_GF1", "QRBand_Summary", "ChildBand_sum2", "ChildBand_kedv", "ChildBand15"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = false;
}

void TQuickRep_komissio::ElotteNyomtat()
{
    // The base preparation runs first so that the settings below have the last word on the
    // controls both may touch.
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    // No second-language rows: only the chained captions carry translations.
    for (Band* b : report().bands())
        if (b->name().startsWith(QLatin1String("ChildBand_Lang"), Qt::CaseInsensitive)) b->enabled = false;
    // Both time stamps always.
    for (const char* n : {"QRLabel_letrejott", "QRDBText_c_time", "QRLabel_nyomtatva", "QRSysData_nyomtatva"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = true;
    // The stock-document number is the list's number, a draft's unknown.
    const QString szam = Prev != 0 ? QStringLiteral("_prev_bizonylat") : QStringLiteral("raktar_mozgas_bizonylat");
    // Both controls show the same number, so they are bound to the same field and cannot differ
    // between draft and final print.
    for (const char* n : {"QRDBText_bizonylatszam", "QRDBText_raktar_mozgas_bizonylat"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->field = szam;
    // Names the warehouse whose stock is shown, by the rule of KeszletRaktar: the source when its
    // code is not 0, otherwise the target.
    if (Control* c = Elem(QStringLiteral("QRLabel_keszlet")))
        c->caption = Fej(QStringLiteral("forras_raktar_kod")).toInt() != 0 ? QStringLiteral("Készlet* (forrás)")
                                                                           : QStringLiteral("Készlet* (cél)");
    // Only the column header is shaded.
    for (const char* n : {"QRBand_Summary", "ChildBand_sum2"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->color = QColor();
}

// ---- customer variants -----------------------------------------------------------------

TQuickRep_komissio_ZUBO::TQuickRep_komissio_ZUBO(TDM& dm)
    : TQuickRep_komissio(dm, QStringLiteral("TQuickRep_komissio_ZUBO"))
{
}

// Turns the two-row line of the generic list into a single row without stock. The quantity and
// unit must leave the second row's band before that is disabled, or they would vanish with it.
void TQuickRep_komissio_ZUBO::Tervez(Report& r)
{
    TQuickRep_komissio::Tervez(r);
    valtozat::felretesz(r, {"QRLabel_keszlet", "QRDBText_keszlet"});
    Band* sor = r.band(QStringLiteral("QRBand_Detail"));
    if (Band* m = r.band(QStringLiteral("ChildBand_masodik_sor")); m && sor) {
        for (const char* n : {"QRDBText_mennyiseg", "QRDBText_mee"}) m->moveControlTo(QString::fromLatin1(n), *sor);
        m->enabled = false;
    }
    // The text takes the room freed in the row: from 36 it ends at 568, just short of the quantity
    // column at 574.
    if (Control* c = r.control(QStringLiteral("QRDBText_Masodik_sor"))) valtozat::hely(c, 36, 532);
    // The handler that checked for advance lines belongs to the band disabled above, so the check
    // is attached to the detail band.
    EgySorosTetel(r);
}

TQuickRep_komissio_PRAD::TQuickRep_komissio_PRAD(TDM& dm)
    : TQuickRep_komissio(dm, QStringLiteral("TQuickRep_komissio_PRAD"))
{
}

// The columns follow each other with a pixel or two between them: quantity 30 to 110, unit to 149,
// second name line to 248, description to 637, stock to 718. That last edge is about 190 mm, the
// full width of the page's content, so widening one column means narrowing another.
void TQuickRep_komissio_PRAD::Tervez(Report& r)
{
    TQuickRep_komissio::Tervez(r);
    // Pixel places by column number: quantity and unit first, the second
    // name line, the description, the stock.
    static const int helyek[11][2] = {{0, 0}, {0, 29}, {151, 97}, {249, 388}, {30, 80}, {111, 38},
                                      {639, 79}, {0, 0}, {0, 0},    {0, 0},     {0, 0}};
    EgySorosLista(r, helyek, QStringLiteral("Leírás"));
}

// Takes the name of the document's own kind from the shared list of kinds, in capitals, unlike the
// generic title, which looks at the source kind and adds a purpose.
QString TQuickRep_komissio_PRAD::CimAlap() const
{
    const QString sztorno = Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt() != 0 ? QStringLiteral("STORNÓ ")
                                                                                          : QString();
    return sztorno + IniFunct::GetBizonylatFajtaNev(Fej(QStringLiteral("bizonylat_fajta")).toInt()).toUpper();
}

void TQuickRep_komissio_PRAD::TetelParameterek(TZReadOnlyQuery& q)
{
    // The inherited call still has to supply the stock's warehouse; only the sort differs here.
    // Index 5 is the "order by" entry of TetelSablon, so the entries before it must keep their
    // number.
    TQuickRep_komissio::TetelParameterek(q);
    // A goods receipt's lines by their second name line, the others by
    // their full printed name.
    q.sql().setLine(5, Fej(QStringLiteral("bizonylat_fajta")).toInt() == 101
                           ? QStringLiteral("  order by bsz.sor2, rm.kod asc")
                           : QStringLiteral("  order by bsz.nev_teljes, rm.kod asc"));
}

// Runs after the generic preparation so that the pictures stay off and the heights set here hold.
void TQuickRep_komissio_PRAD::ElotteNyomtat()
{
    TQuickRep_komissio::ElotteNyomtat();
    NegyTizedesMennyiseg();
    // Neither letterhead nor footer picture, whatever the settings.
    if (Control* kep = Elem(QStringLiteral("QRImage_Felado"))) {
        kep->enabled = false;
        // The height is cleared along with the picture, and the title band is then fixed at 7.8 mm
        // with the title 2 mm from its top, so the list starts near the top of the sheet.
        kep->geometry.setHeight(0);
    }
    if (Band* b = Sav(QStringLiteral("QRBandTitle"))) b->height = 7.8;
    if (Control* c = Elem(CimElem())) c->geometry.moveTop(2);
    if (Control* kep = Elem(QStringLiteral("QRImage_labresz"))) {
        kep->enabled = false;
        kep->geometry.setHeight(0);
    }
    if (Control* c = Elem(QStringLiteral("QRLabel_tulajdonos"))) c->geometry.moveTop(0);
    // With the label moved to the top, a strip of 12 pixels, about 3.2 mm, is enough.
    if (Band* b = Sav(QStringLiteral("ChildBand_tulajdonos"))) b->height = pxToMm(12);
}

TQuickRep_komissio_DUNEL::TQuickRep_komissio_DUNEL(TDM& dm)
    : TQuickRep_komissio(dm, QStringLiteral("TQuickRep_komissio_DUNEL"))
{
}

// Only the select list is written here; the tables, joins and sort come from kategoriaSorok, so
// the aliases f1, f2 and tetel must match those used there. The subselect szallito_hivszam fetches
// the reference number of the document holding the delivery line this one came from, and
// TetelSzamitott prints it as the order reference.
QStringList TQuickRep_komissio_DUNEL::TetelSablon() const
{
    // Categories joined from the left: a line whose item has none still
    // prints, sorted last.
    return QStringList{
        QStringLiteral("select f1.lang_00000409||f2.lang_00000409 as f1_ccs, rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, "
                       "afa_kulcs.mentes as AFA_mentes, sign(rm.netto_arbevetel) as elojel, "
                       "get_egyedi_megjegyzes(rm.kod, :prev)||'' as egyed_info, "
                       "(SELECT rmf_hiv.hivszam FROM raktar_mozgas_fej rmf_hiv INNER JOIN raktar_mozgas rm_hiv "
                       "ON rm_hiv.fej_kod = rmf_hiv.kod WHERE rm_hiv.kod = rm.szallitos_tetel_kod LIMIT 1) as szallito_hivszam, "
                       "f1.lang_0000040e as f1_nev, f1.webboltban_nev as f1_webnev, tetel.szoveges_kod, "
                       "f1.lang_00000409 as f1_kod, f2.lang_00000409 as f2_kod, f2.ures as f2_ures, f2.kod as f2_k, "
                       "(SELECT keszlet FROM tetel_raktar WHERE tetel_raktar.tetel_kod = rm.tetel_kod AND "
                       "tetel_raktar.raktar_kod = :rk) as keszlet"),
    } + valtozat::kategoriaSorok();
}

QString TQuickRep_komissio_DUNEL::TetelTablaSor() const { return valtozat::kategoriaTablaSor(P()); }

// Fills three calculated fields. Two of them, f_kod and sor2_f_kod, exist only because this
// class's Tervez adds them, so the names must agree in both places.
void TQuickRep_komissio_DUNEL::TetelSzamitott(Dataset& ds)
{
    auto s = [&ds](const char* f) {
        platform::db::Field* x = ds.findField(QString::fromLatin1(f));
        return x ? x->asString() : QString();
    };
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(TetelSzoveg(ds, s("szallito_hivszam")));
    // The level-2 category's English name when the item has a real one there.
    platform::db::Field* ures = ds.findField(QStringLiteral("f2_ures"));
    platform::db::Field* k2 = ds.findField(QStringLiteral("f2_k"));
    // The second-level category counts only when it is not marked empty and its code is not 0.
    // With f1_kod "Tools", f2_kod "Drills", f2_ures 0 and f2_k 12 the result is "Drills"; with
    // f2_ures 1 it is "Tools". A second name line "A1" then prints as "Drills A1".
    const bool valodi = ures && k2 && ures->asInteger() != 1 && k2->asInteger() != 0;
    const QString fKod = valodi ? s("f2_kod") : s("f1_kod");
    ds.fieldByName(QStringLiteral("f_kod")).setValue(fKod);
    ds.fieldByName(QStringLiteral("sor2_f_kod")).setValue(fKod + QStringLiteral(" ") + s("sor2"));
}

// The calculated fields are registered before any layout is made, because a control is bound to
// sor2_f_kod further down and TetelSzamitott writes to both. The new price column must in turn
// exist before EgySorosLista runs, which gives the columns their places.
void TQuickRep_komissio_DUNEL::Tervez(Report& r)
{
    for (const char* n : {"f_kod", "sor2_f_kod"})
        Raktar_mozgasZReadOnlyQuery().addCalculatedField(QString::fromLatin1(n), platform::db::FieldType::String);
    TQuickRep_komissio::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    valtozat::felretesz(r, {"QRLabel_keszlet", "QRDBText_keszlet", "QRBarcode1"});
    // The payment method where the generic list has its barcode.
    r.relabel(QStringLiteral("QRLabel_5015"), QStringLiteral("Fizetésmód"));
    if (Band* b7 = r.band(QStringLiteral("ChildBand7"))) {
        t.fejAdat(*b7, QStringLiteral("QRDBText_fizetesmod_szla"), QStringLiteral("fizetesmod_szla"), 75, 0, 62, 5, betu(9),
                  kCenter);
        // The barcode had raised this band slightly; with the barcode set aside, the plain row
        // height is enough again.
        b7->height = 5;
    }
    // The net unit price in the stock's place.
    if (Band* b16 = r.band(QStringLiteral("ChildBand16")))
        t.cimke(*b16, QStringLiteral("QRLabel_netto_ea"), QStringLiteral("Nettó eá."), 0, 0, 1, 4.5, betu(9, true, false, true),
                kRight)
            .tag = 6;
    // Left edge 0 and width 1 are placeholders: tag 6 marks the column, and entry 6 of the table
    // below places it at 517 with a width of 80.
    if (Band* m = r.band(QStringLiteral("ChildBand_masodik_sor")))
        t.adat(*m, QStringLiteral("QRDBText_netto_ea"), QStringLiteral("netto_egysegar"), 0, 0, 1, 4.5,
               betu(8, false, false, true), kRight, QStringLiteral("###,###,##0.00##"))
            .tag = 6;
    static const int helyek[11][2] = {{0, 0},   {0, 29}, {358, 158}, {30, 326}, {599, 80}, {680, 38},
                                      {517, 80}, {0, 0},  {0, 0},     {0, 0},    {0, 0}};
    EgySorosLista(r, helyek, QStringLiteral("Név"));
    // The second name column prints the calculated text with the category in front, not the bare
    // field.
    if (Control* c = r.control(QStringLiteral("QRDBText_sor2"))) c->field = QStringLiteral("sor2_f_kod");
    // The totals row, lines or not: net and gross of the document.
    if (Band* s = r.band(QStringLiteral("ChildBand_sum2"))) {
        // The gross total ends at 598 + 120 = 718, flush with the last column of the lines; the
        // net total ends at 590, leaving a gap of 8 pixels.
        for (auto [nev, x, w] : {std::tuple{"QRDBText_netto_arbevetel_vegosszeg", 480, 110},
                                 std::tuple{"QRDBText_brutto_arbevetel_vegosszeg", 598, 120}})
            if (Control* c = s->control(QString::fromLatin1(nev))) {
                valtozat::hely(c, x, w);
                c->font.setBold(true);
                c->enabled = true;
            }
        // The label's width is worked out at print time from where the net total then stands: with
        // that at 480 pixels the label spans 0 to 470. The lower limit of 1 keeps the width
        // positive if the total is moved far to the left. The row prints even when one of the two
        // controls is missing.
        s->beforePrint = [](Band& b, bool& print) {
            print = true;
            Control* c = b.control(QStringLiteral("QRLabel_10130"));
            Control* n = b.control(QStringLiteral("QRDBText_netto_arbevetel_vegosszeg"));
            if (!c || !n) return;
            c->geometry.moveLeft(0);
            c->geometry.setWidth(std::max(1.0, n->geometry.left() - pxToMm(10)));
        };
    }
}

void TQuickRep_komissio_DUNEL::ErtekekAlkalmaz()
{
    TQuickRep_komissio::ErtekekAlkalmaz();
    // Must follow the generic step, which has just disabled this band together with the other
    // totals.
    if (Band* b = Sav(QStringLiteral("ChildBand_sum2"))) b->enabled = true;
}

// The four-decimal quantity and the caption from the settings are applied last, on top of the
// generic preparation.
void TQuickRep_komissio_DUNEL::ElotteNyomtat()
{
    TQuickRep_komissio::ElotteNyomtat();
    NegyTizedesMennyiseg();
}

} // namespace printing
