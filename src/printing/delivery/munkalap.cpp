/*
 * Draws the work sheet and the hand-over paper by reshaping the page that the delivery note's
 * class builds. Tervez lets the base class create its bands and controls, then moves, renames and
 * rebinds them by name and installs print-time handlers that read the header, the current line and
 * the copy. ElotteNyomtat runs the base step first and then sets what depends on the document: the
 * number's source field, the place caption and the constant texts. The hand-over paper repeats
 * each of these on top of the work sheet's result, switching off the line and total bands and
 * reusing the summary band for its acknowledgement text. Since controls are found by name, a
 * rename has to precede later lookups under the new name.
 */
#include "printing/delivery/munkalap.h"

#include <algorithm>
#include <tuple>

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_numbers.h"
#include "data/owner_switches.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "printing/delivery/valtozat_segedek.h"
#include "printing/print_settings.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

// The work sheet's columns (pixels at 96 per inch) by column number: the
// line on one row with gross prices only. Column 7 is where the summing
// rows' captions end.
const int kMunkalapOszlop[11][2] = {{0, 0},    {4, 29},  {0, 0}, {36, 380}, {420, 80}, {502, 50},
                                    {554, 80}, {554, 80}, {0, 0}, {0, 0},    {636, 82}};

// In numeric mask notation the two zeros after the point are fixed decimals and the two # signs
// optional ones: 1.5 shows as 1.50 and 1.2345 keeps all four. Tervez gives it to the quantity, the
// gross unit price and the gross amount.
const QString kSzamMaszk = QStringLiteral("###,###,##0.00##");

// The captions of the data row that need lines under them.
const char* const kCsakTetellel[] = {"QRLabel_25050", "QRDBText_telj_datum",  "QRLabel_25060",
                                     "QRDBText_fiz_hatarido", "QRLabel_25075", "QRDBText_deviza_nev"};

// The caption of a summing row from the left edge to its amount.
void feliratAzOsszegig(Band& b, const char* felirat, const char* osszeg)
{
    // Looks both controls up when the band prints, so the caption follows wherever the amount
    // stands by then. If either is missing, the other keeps its place.
    Control* c = b.control(QString::fromLatin1(felirat));
    Control* o = b.control(QString::fromLatin1(osszeg));
    if (!c || !o) return;
    c->geometry.moveLeft(0);
    // Leaves a gap of 10 pixels (about 2.6 mm) before the amount. The lower limit of 1 mm keeps
    // the width positive: an amount starting at 2 mm would otherwise give about -0.6.
    c->geometry.setWidth(std::max(1.0, o->geometry.left() - pxToMm(10)));
}

} // namespace

TQuickRep_munkalap::TQuickRep_munkalap(TDM& dm, const QString& className)
    : TQuickRep_szallitobizonylat(dm, className)
{
}

// Only copy number 1 is called the original, whatever the total is. With `osszes` 5 and `peldany`
// 3 the text is "Összesen elkészült 5 példányból ez a 3. példány"; with `peldany` 1 it ends in
// "(EREDETI) példány".
QString TQuickRep_munkalap::PeldanyCimke(int osszes, int peldany)
{
    return QStringLiteral("Összesen elkészült %1 példányból ez a %2. ").arg(osszes).arg(peldany)
           + (peldany == 1 ? QStringLiteral("(EREDETI) példány") : QStringLiteral("példány"));
}

// Types other than 0 and 1 share the last caption, the advance-like type 10 among them. The cases
// have to match those of TetelTipusOsszegSzoveg, because TetelSzamitott stores both texts on the
// same line.
QString TQuickRep_munkalap::TetelTipusSzoveg(int tetelTipus)
{
    switch (tetelTipus) {
    case 0: return QStringLiteral("Elvégzett munka felsorolása:");
    case 1: return QStringLiteral("Felhasznált anyagok/alkatrészek:");
    default: return QStringLiteral("Egyéb tételek:");
    }
}

QString TQuickRep_munkalap::TetelTipusOsszegSzoveg(int tetelTipus)
{
    switch (tetelTipus) {
    case 0: return QStringLiteral("Elvégzett munka összesen:");
    case 1: return QStringLiteral("Felhasznált anyagok/alkatrészek összesen:");
    default: return QStringLiteral("Egyéb tételek összesen:");
    }
}

// A header that cancels another document carries that document's code here and gets the modified
// title. A null or non-numeric value converts to 0 and so gives the plain title.
QString TQuickRep_munkalap::CimAlap() const
{
    return Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt() != 0 ? QStringLiteral("MÓDOSÍTOTT MUNKALAP")
                                                                       : QStringLiteral("MUNKALAP");
}

QString TQuickRep_munkalap::SztornoMegjegyzes() const { return OkiratSztornoMondat(); }

QStringList TQuickRep_munkalap::FejSablon() const
{
    // The invoice's header with the status's name.
    QStringList l = SzamlaLayout::FejSablon();
    // Extends element 17 of the invoice's query pieces, hence the leading comma: the select list
    // goes on from there. The index ties this to the order of SzamlaLayout::FejSablon(), so a
    // piece inserted before it there needs a new index here. Joining '' to `kod` makes it text for
    // the comparison with `munkalap_statusz`. The resulting column feeds the status cell in
    // OldalValtozat and is null when no status matches.
    l[17] += QStringLiteral(", (SELECT statusz FROM munkalap_statuszok WHERE kod||'' = rm.munkalap_statusz) "
                            "as munkalap_statusz_szoveg");
    return l;
}

QStringList TQuickRep_munkalap::TetelSablon() const
{
    // The lines in the order they were entered.
    QStringList l = SzallitoLayout::TetelSablon();
    // Both edits go by position: element 5 has to be the order clause and the last element the
    // piece to drop. If the template were only six elements long, removeLast would take away the
    // very clause set here.
    l[5] = QStringLiteral("   order by rm.kod asc");
    l.removeLast();
    return l;
}

void TQuickRep_munkalap::TetelSzamitott(Dataset& ds)
{
    auto s = [&ds](const char* f) {
        platform::db::Field* x = ds.findField(QString::fromLatin1(f));
        return x ? x->asString() : QString();
    };
    // The line's note prints in its own row, not in the name.
    const QString teljes = s("nev_teljes");
    // The stored full name wins, followed by a space and the unique-item text, or by the space
    // alone when that text is empty. Without a full name the text comes from GetMasodik_sor with
    // kind "25", the value of MasodikSorFajta. A field missing from the dataset reads as empty
    // through `s`.
    ds.fieldByName(QStringLiteral("Masodik_sor"))
        .setValue(!teljes.isEmpty() ? teljes + QStringLiteral(" ") + s("egyed_info")
                                    : textsOf(dm()).GetMasodik_sor(ds, MasodikSorFajta(), Prev));
    const int tipus = ds.fieldByName(QStringLiteral("tetel_tipus")).asInteger();
    // This field and the next are not in the query; Tervez registers them as calculated fields,
    // and the names must agree in both places.
    ds.fieldByName(QStringLiteral("tetel_tipus_szoveg")).setValue(TetelTipusSzoveg(tipus));
    ds.fieldByName(QStringLiteral("tetel_tipus_szoveg_osszeg")).setValue(TetelTipusOsszegSzoveg(tipus));
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_munkalap::OldalValtozat() const
{
    Oldal o;
    o.cimKulcs = 10000;
    o.cim = QStringLiteral("MUNKALAP");
    o.kiallitoFelirat = QStringLiteral("Munkát végző, eljáró fél");
    o.partnerFelirat = QStringLiteral("Megrendelő, megbízó:");
    // Each entry gives a caption key, caption, field, left edge, width and control name. The cells
    // join without gaps over the 190 mm page width: 0+32, 32+22, 54+22 and so on to 180+10. A
    // changed width therefore shifts the left edges after it. Some of the control names appear
    // again in kCsakTetellel.
    o.adatok = {
        {25045, QStringLiteral("Sorszáma"), QStringLiteral("Bizonylatszam"), 0, 32, QStringLiteral("QRDBText_bizonylatszam2")},
        {25050, QStringLiteral("Kezdete:"), QStringLiteral("telj_datum"), 32, 22, QStringLiteral("QRDBText_telj_datum")},
        {25055, QStringLiteral("Kelte"), QStringLiteral("kelte"), 54, 22, QStringLiteral("QRDBText_kelte")},
        {25060, QStringLiteral("Lejárta:"), QStringLiteral("fiz_hatarido"), 76, 22, QStringLiteral("QRDBText_fiz_hatarido")},
        {25065, QStringLiteral("Munkatárs"), QStringLiteral("munkalap_munkavegzo"), 98, 36,
         QStringLiteral("QRDBText_munkalap_munkavegzo")},
        {25070, QStringLiteral("Státusz"), QStringLiteral("munkalap_statusz_szoveg"), 134, 30,
         QStringLiteral("QRDBText_munkalap_statusz_szoveg")},
        {25075, QStringLiteral("Pénznem"), QStringLiteral("deviza_nev"), 164, 16, QStringLiteral("QRDBText_deviza_nev")},
        {25080, QStringLiteral("R"), QStringLiteral("forras_raktar_kod"), 180, 10, QStringLiteral("QRDBText_forras_raktar_kod")},
    };
    o.raktariPapir();
    // This and the column table are set after raktariPapir(), so they stand whatever that call
    // puts there.
    o.sorAfa = false;
    o.oszlopok = kMunkalapOszlop;
    return o;
}

void TQuickRep_munkalap::Tervez(Report& r)
{
    // TetelSzamitott writes these two fields for each line, so they have to be on the lines' query
    // before it is read.
    for (const char* n : {"tetel_tipus_szoveg", "tetel_tipus_szoveg_osszeg"})
        Raktar_mozgasZReadOnlyQuery().addCalculatedField(QString::fromLatin1(n), FieldType::String);
    // Has to come before the rest, which only looks up and changes the bands and controls created
    // by this call.
    TQuickRep_szallitobizonylat::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    const double Sz = 190;
    auto sav = [&r](const char* n) { return r.band(QString::fromLatin1(n)); };
    // Trims first, so a field holding only spaces counts as empty and its row is left out.
    auto fejUres = [this](const char* mezo) { return Fej(QString::fromLatin1(mezo)).toString().trimmed().isEmpty(); };

    valtozat::felretesz(r, {"QRLabel_mozgasnemleiras", "QRDBText_projekt_zaradek", "QRLabel_10115", "QRLabel_10230",
                            "QRDBText_netto_arbevetel", "QRDBText_afa_szazalek", "QRDBText_netto_arbevetel_vegosszeg"});
    // The parties' captions are longer than the delivery note's.
    if (Control* c = r.control(QStringLiteral("QRLabel_10010"))) c->geometry.setWidth(45);
    if (Control* c = r.control(QStringLiteral("QRLabel_10015"))) c->geometry.setWidth(40);
    if (Control* c = r.control(QStringLiteral("QRLabel_10005_after"))) c->caption = QStringLiteral("%1");
    // The copy label by the copy being laid out.
    if (Band* b9 = sav("ChildBand9"))
        b9->beforePrint = [this](Band&, bool& print) {
            print = true;
            if (Control* c = Elem(QStringLiteral("QRLabel_peldany"))) {
                QColor szin = Qt::black;
                c->caption = PeldanyFelirat(szin);
                c->color = szin;
            }
        };

    // The second constant text under the parties.
    if (Band* b3 = sav("ChildBand3")) {
        // AllandoSzoveg turns this band off when its setting is null; childrenWhenSuppressed lets
        // the bands chained behind it print all the same.
        Band& a2 = r.insertChild(*b3, QStringLiteral("ChildBand_allandoszoveg2"), 5);
        a2.childrenWhenSuppressed = true;
        Control& c = a2.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg2"), QRectF(0, 0, Sz, 5));
        c.font = betu(8);
        c.autoStretch = true;
    }
    // Start, end and currency only over lines.
    if (Band* b4 = sav("ChildBand4"))
        b4->beforePrint = [this](Band&, bool& print) {
            print = true;
            const bool van = VanTetel();
            // Sets the controls both on and off, so one switched off earlier comes back when there
            // are lines.
            for (const char* n : kCsakTetellel)
                if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = van;
        };

    // "Leírás:" over the job description, the storno remark, the place and
    // the fault, each on rows of their own.
    Band* mozg = sav("ChildBandMozgasnemLeiras");
    Band* b11 = sav("ChildBand11");
    Band* b10 = sav("ChildBand10");
    Band* b13 = sav("ChildBand13");
    Band* b1 = sav("ChildBand1");
    // The rearrangement is done only when all five bands exist, since a partial one would separate
    // captions from their texts.
    if (mozg && b11 && b10 && b13 && b1) {
        // The order of the two moves matters for the layout: the storno remark leaves ChildBand11
        // first, then the job description takes its place. That frees ChildBandMozgasnemLeiras for
        // the heading placed at its left edge.
        b11->moveControlTo(QStringLiteral("QRDBText_sztorno_megjegyzes"), *b10);
        mozg->moveControlTo(QStringLiteral("QRDBText_Megjegyzes"), *b11);
        t.cimke(*mozg, QStringLiteral("QRLabel_leiras"), QStringLiteral("Leírás:"), 0, 0.3, 40, 4.5, betu(9, true));
        mozg->beforePrint = [fejUres](Band&, bool& print) { print = !fejUres("Megjegyzes"); };
        // The heading and the description share one condition, so neither prints without the
        // other.
        b11->beforePrint = mozg->beforePrint;
        b10->beforePrint = [fejUres](Band&, bool& print) { print = !fejUres("sztorno_megjegyzes"); };
        b10->frame.bottom = false;
        t.cimke(*b13, QStringLiteral("QRLabel_munkalap_helyszin_kod"), QStringLiteral("Helyszín:"), 0, 0.3, 40, 4.5,
                betu(9, true));
        // Drops the condition inherited from the delivery note, which would otherwise decide
        // whether the place caption prints.
        b13->beforePrint = {};
        Band& b14 = r.insertChild(*b13, QStringLiteral("ChildBand14"), 5);
        b14.childrenWhenSuppressed = true;
        Band& b8 = r.insertChild(b14, QStringLiteral("ChildBand8"), 5);
        b8.childrenWhenSuppressed = true;
        t.cimke(b8, QStringLiteral("QRLabel_hibaleiras"), QStringLiteral("Hiba leírása:"), 0, 0.3, 40, 4.5, betu(9, true));
        b1->height = 5.5;
        // The place text goes under its caption in ChildBand14, the fault text into ChildBand1.
        // Both wrap and stretch, so the 4.5 mm height is only their starting size.
        for (auto [b, nev, mezo] : {std::tuple{&b14, "QRDBText_munkalap_helyszin", "munkalap_helyszin"},
                                    std::tuple{b1, "QRDBText_munkalap_hibaleirasa", "munkalap_hibaleirasa"}}) {
            Control& c = t.fejAdat(*b, QString::fromLatin1(nev), QString::fromLatin1(mezo), 0, 0.3, Sz, 4.5, betu(9, true));
            c.wordWrap = true;
            c.autoStretch = true;
        }
    }

    // The line on one row: name, quantity, unit and the gross prices; the
    // line's note across the row under it.
    Band* fej = sav("HeaderBand2");
    Band* fej2 = sav("ChildBand16");
    Band* detail = sav("QRBand_Detail");
    Band* msor = sav("ChildBand_masodik_sor");
    // The second rows are merged into the first ones before ChildBand16 and ChildBand_masodik_sor
    // get their new contents below; done later, the new caption and the note would be moved along
    // too.
    valtozat::atrak(fej2, fej);
    valtozat::atrak(msor, detail);
    r.relabel(QStringLiteral("QRLabel_10105"), QStringLiteral("Bruttó Egységár"));
    r.relabel(QStringLiteral("QRLabel_10125"), QStringLiteral("Bruttó Összeg"));
    // The name column starts at pixel 36, which is 9.525 mm, so the header caption and the note
    // get the remaining 180.475 mm up to the right edge.
    const double nevX = pxToMm(kMunkalapOszlop[3][0]);
    if (fej2) t.cimke(*fej2, QStringLiteral("QRLabel_leiras_fej"), QStringLiteral("Leírás"), nevX, 0, Sz - nevX, 4.5,
                      betu(9, true, false, true));
    if (Control* c = r.control(QStringLiteral("QRDBText_Masodik_sor"))) valtozat::hely(c, kMunkalapOszlop[3][0], kMunkalapOszlop[3][1]);
    // The net price control becomes the gross one, name and field together. The mask loop below
    // and the condition on the detail band look for the new name, so this has to come first.
    if (Control* c = r.control(QStringLiteral("QRDBText_netto_egysegar"))) {
        c->name = QStringLiteral("QRDBText_brutto_egysegar");
        c->field = QStringLiteral("brutto_egysegar");
    }
    for (const char* n : {"QRDBText_mennyiseg", "QRDBText_brutto_egysegar", "QRDBText_brutto_arbevetel"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->mask = kSzamMaszk;
    if (msor) {
        Control& c = t.adat(*msor, QStringLiteral("QRDBText_sor_megjegyzes"), QStringLiteral("megjegyzes"), nevX, 0, Sz - nevX,
                            4.5, betu(8, false, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
        msor->beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && !Tetel(QStringLiteral("megjegyzes")).toString().trimmed().isEmpty();
        };
    }
    // An advance-type line shows only its name and amount.
    tervezo::feltetel(detail, [this] {
        // The same controls serve every line, so they are set on each one: a part after an advance
        // gets its quantity and price back. The condition itself returns true for every line, as
        // its purpose is the switching.
        const bool menny = Tetel(QStringLiteral("tetel_tipus")).toInt() != 10;
        for (const char* n : {"QRDBText_mennyiseg", "QRDBText_mee", "QRDBText_brutto_egysegar"})
            if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = menny;
        return true;
    });

    // Rounding and total only under lines; the rounding line only when it is
    // at least a fillér and the owner firm prints one.
    if (Band* s = sav("QRBand_Summary"))
        s->beforePrint = [this](Band& b, bool& print) {
            feliratAzOsszegig(b, "QRLabel_kerekites", "QRDBText_kerekites");
            QString adoszam;
            dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
            // Rounding to two decimals comes before the zero test: 0.004 becomes 0.00 and hides
            // the row, while 0.01 or -0.02 prints it. The owner's switch is found by the trimmed
            // tax number read just above.
            print = VanTetel()
                    && !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero()
                    && !owners::ownerSwitches(adoszam.trimmed()).noRoundingOnWorkSheet;
        };
    if (Band* s = sav("ChildBand_sum2"))
        s->beforePrint = [this](Band& b, bool& print) {
            // The total's row needs only lines, so it prints even when the rounding row above it
            // is left out.
            feliratAzOsszegig(b, "QRLabel_10130", "QRDBText_brutto_arbevetel_vegosszeg");
            print = VanTetel();
        };
    tervezo::feltetel(sav("ChildBand15"), [this] { return VanTetel(); });
    tervezo::feltetel(sav("ChildBand_zaradek"), [this] { return VanTetel(); });
    if (Band* b = sav("ChildBand_kedv")) b->enabled = false;

    // The worker signs at the left, the issuer at the right.
    for (const char* n : {"QRLabel_alairas1", "QRLabel_10145"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->geometry.moveLeft(120);
    for (const char* n : {"QRLabel_alairas2", "QRLabel_10140"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->geometry.moveLeft(10);
    r.relabel(QStringLiteral("QRLabel_10140"), QStringLiteral("Munkát végezte, ellenőrizte"));
    if (Band* b = sav("ChildBandPostaiCimzes")) b->enabled = false;
    valtozat::lapJelek(r);
}

SzallitoErtekek TQuickRep_munkalap::ErtekekSzamol() const
{
    // A work sheet always shows its gross prices.
    SzallitoErtekek e;
    e.egysegar = e.brutto = true;
    return e;
}

// Enabling only permits the two bands; the handlers set in Tervez still decide at print time
// whether they appear. The hand-over paper replaces this method without calling it, which keeps
// its total band off.
void TQuickRep_munkalap::ErtekekAlkalmaz()
{
    for (const char* n : {"QRBand_Summary", "ChildBand_sum2"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = true;
}

QString TQuickRep_munkalap::PeldanyFelirat(QColor& szin)
{
    // `papir` is true for a real print, with a nonzero Tag and outside the preview; it alone
    // selects black or red. The preview text is tested first, so it wins over the copy text when
    // Prev is 1.
    const bool papir = Tag != 0 && !Elonezetben();
    szin = papir ? QColor(Qt::black) : QColor(Qt::red);
    if (Prev == 1) return QStringLiteral("** ELŐNÉZET **");
    if (!papir) return QStringLiteral("** MÁSOLAT **");
    // A reprint numbers its copies on from the earlier prints'.
    const int elozo = Foglalas().elozo;
    // With 2 copies printed before and Tag 3, the first sheet now reads copy 3 of 5, so a reprint
    // never claims to be the original. The lower limit of 1 keeps the number right while the
    // report's copy counter is still 0.
    return PeldanyCimke(elozo + Tag, elozo + std::max(1, report().currentCopy));
}

void TQuickRep_munkalap::HelyszinFelirat()
{
    Control* c = Elem(QStringLiteral("QRLabel_munkalap_helyszin_kod"));
    if (!c) return;
    // An empty or null kind converts to 0 and gives "Helyszín:". For a kind outside 0 to 2 the
    // caption set during layout stays.
    switch (Fej(QStringLiteral("munkalap_helyszin_kod")).toInt()) {
    case 0: c->caption = QStringLiteral("Helyszín:"); break;
    case 1: c->caption = QStringLiteral("Feladat:"); break;
    case 2: c->caption = QStringLiteral("Gép:"); break;
    default: break;
    }
}

void TQuickRep_munkalap::AllandoSzoveg(const char* sav, const char* elem, const QString& kulcs)
{
    Band* b = Sav(QString::fromLatin1(sav));
    if (!b) return;
    const QVariant v = Beallitas(kulcs);
    // Null and empty differ: a null setting turns the band off, while an empty one leaves it on
    // without text. The old caption is cleared in both cases, so no text from before remains.
    b->enabled = v.isValid() && !v.isNull();
    if (Control* c = Elem(QString::fromLatin1(elem))) {
        c->caption.clear();
        if (b->enabled) platform::report::setRichTextFromRtf(*c, v.toByteArray());
    }
}

void TQuickRep_munkalap::ElotteNyomtat()
{
    // The base step goes first, so that the settings below have the last word.
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    // Only the page label carries a translation.
    for (Band* b : report().bands())
        if (b->name().startsWith(QLatin1String("ChildBand_Lang"), Qt::CaseInsensitive)) b->enabled = false;
    // The number at the top is the sheet's reference number, a draft's unknown.
    if (Control* c = Elem(QStringLiteral("QRDBText_bizonylatszam")))
        c->field = Prev != 0 ? QStringLiteral("_prev_bizonylat") : QStringLiteral("hivszam");
    // Needs the caption control made in Tervez and the loaded header, which is why it is done here
    // and not during layout.
    HelyszinFelirat();
    AllandoSzoveg("ChildBand_allandoszoveg2", "QRRichText_allandoszoveg2", QStringLiteral("munkalap_allandoszoveg2"));
}

// ---- the hand-over paper -----------------------------------------------------------

TQuickRep_munkalap_atvetel::TQuickRep_munkalap_atvetel(TDM& dm)
    : TQuickRep_munkalap(dm, QStringLiteral("TQuickRep_munkalap_atvetel"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_munkalap_atvetel::OldalValtozat() const
{
    // Keeps the work sheet's party captions, columns and paper settings and replaces only the
    // title and the data row, whose four cells again fill 190 mm: 55+55+30+50.
    Oldal o = TQuickRep_munkalap::OldalValtozat();
    o.cim = QStringLiteral("Átvételi elismervény");
    o.adatok = {
        {25085, QStringLiteral("Kapcsolódó munkalap száma"), QStringLiteral("hivszam"), 0, 55, QStringLiteral("QRDBText_hivszam")},
        {25090, QStringLiteral("Kapcsolódó munkalap sorszáma"), QStringLiteral("Bizonylatszam"), 55, 55,
         QStringLiteral("QRDBText_bizonylatszam2")},
        {25055, QStringLiteral("Kelte"), QStringLiteral("kelte"), 110, 30, QStringLiteral("QRDBText_kelte")},
        {25065, QStringLiteral("Munkatárs"), QStringLiteral("munkalap_munkavegzo"), 140, 50,
         QStringLiteral("QRDBText_munkalap_munkavegzo")},
    };
    return o;
}

void TQuickRep_munkalap_atvetel::Tervez(Report& r)
{
    // Builds the complete work sheet first; the steps below take controls out of its bands and
    // then switch those bands off.
    TQuickRep_munkalap::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    auto sav = [&r](const char* n) { return r.band(QString::fromLatin1(n)); };
    // The inherited handler switches the start, end and currency cells, which this data row does
    // not have.
    if (Band* b4 = sav("ChildBand4")) b4->beforePrint = {};
    if (Control* c = r.control(QStringLiteral("QRDBText_hivszam"))) c->font.setBold(true);

    // The place and the fault in one block under the parties.
    if (Band* b3 = sav("ChildBand3")) {
        // 72 pixels are 19.05 mm, just enough for the last row, which starts at 14.5 mm and is 4.5
        // mm high.
        Band& blokk = r.insertChild(*b3, QStringLiteral("ChildBand_munkalap"), pxToMm(72));
        blokk.childrenWhenSuppressed = true;
        const std::pair<const char*, double> sorok[] = {{"QRLabel_munkalap_helyszin_kod", 0.3},
                                                        {"QRDBText_munkalap_helyszin", 5},
                                                        {"QRLabel_hibaleiras", 10},
                                                        {"QRDBText_munkalap_hibaleirasa", 14.5}};
        // The four controls lie in different bands of the work sheet, so each is searched for
        // across all of them and the search stops once it is moved. This has to precede the
        // switching off below, which includes the bands they come from. A control that is not
        // found is skipped.
        for (const auto& [nev, y] : sorok)
            for (Band* b : r.bands())
                if (b != &blokk && b->control(QString::fromLatin1(nev))) {
                    b->moveControlTo(QString::fromLatin1(nev), blokk);
                    blokk.control(QString::fromLatin1(nev))->geometry.moveTop(y);
                    break;
                }
    }
    // This caption lasts only for place kinds other than 0, 1 and 2; for those the inherited
    // ElotteNyomtat sets its own through HelyszinFelirat.
    r.relabel(QStringLiteral("QRLabel_munkalap_helyszin_kod"), QStringLiteral("Leírás:"));
    // No lines, totals, clauses or storno remark.
    for (const char* n : {"ChildBand_allandoszoveg2", "ChildBand10", "ChildBand13", "ChildBand14", "ChildBand8",
                          "ChildBand1", "HeaderBand2", "ChildBand16", "ChildBand5", "QRBand_Detail",
                          "ChildBand_masodik_sor", "ChildBand_sum2", "ChildBand15", "ChildBand_zaradek",
                          "ChildBand_allandoszoveg"})
        if (Band* b = sav(n)) b->enabled = false;

    // The acknowledgement text in the summary band.
    valtozat::felretesz(r, {"QRLabel_kerekites", "QRDBText_kerekites", "QRImageBack"});
    if (Band* s = sav("QRBand_Summary")) {
        Control& c = s->addControl(ControlKind::RichText, QStringLiteral("QRRichText_atvetelielismerveny"),
                                   QRectF(0, 0.5, 190, 5));
        c.font = betu(9);
        c.autoStretch = true;
        // The work sheet's condition asks for lines and a nonzero rounding, and would hide the
        // acknowledgement text that now fills this band.
        s->beforePrint = {};
        s->keepWithNext = false;
    }
    r.relabel(QStringLiteral("QRLabel_10140"), QStringLiteral("Átadó"));

    // The paid stamp on the page.
    if (r.pageOverlay) {
        Control& fiz = r.pageOverlay->addControl(ControlKind::Image, QStringLiteral("QRImage_fizetve"), QRectF());
        fiz.setPixelGeometry(277, 1036, 151, 50);
        fiz.imageBytes = FizetveBelyegzo();
        fiz.keepAspect = false;
        // The stamp starts switched off, so laying out the page does not by itself show it.
        fiz.enabled = false;
    }
}

void TQuickRep_munkalap_atvetel::ErtekekAlkalmaz()
{
    // The summary band is left alone here, because ElotteNyomtat sets it by the acknowledgement
    // setting.
    if (Band* b = Sav(QStringLiteral("ChildBand_sum2"))) b->enabled = false;
}

QString TQuickRep_munkalap_atvetel::PeldanyFelirat(QColor& szin)
{
    // The handler on ChildBand9 reaches this override by virtual call, so preview, copy and
    // original all carry the same black text, with no numbering.
    szin = Qt::black;
    return QStringLiteral("munkalaphoz tartozó irat");
}

void TQuickRep_munkalap_atvetel::ElotteNyomtat()
{
    TQuickRep_munkalap::ElotteNyomtat();
    // Overrides the choice the work sheet's step has just made by Prev: the hand-over paper shows
    // the reference number in a preview too.
    if (Control* c = Elem(QStringLiteral("QRDBText_bizonylatszam"))) c->field = QStringLiteral("hivszam");
    if (Control* c = Elem(QStringLiteral("QRDBText_Megjegyzes"))) c->font.setPointSizeF(9);
    // With no acknowledgement text in the settings the whole summary band is turned off.
    AllandoSzoveg("QRBand_Summary", "QRRichText_atvetelielismerveny", QStringLiteral("munkalap_atvetelielismerveny"));
    // Only the summary band is shaded, watermark or not.
    // (the second caption row keeps the shade a watermark takes from the others)
    if (Band* s = Sav(QStringLiteral("QRBand_Summary")))
        if (Band* minta = Sav(QStringLiteral("ChildBand16"))) s->color = minta->color;
    BelyegzoEmelesNelkul();
}

void AtveteliElismervenyNyomtatas(TDM& dm, int kod)
{
    TQuickRep_munkalap_atvetel l(dm);
    // Mode, document code and printer have to be set before Print_all, which works from them. The
    // number of copies is not set here; it comes from Peldanyszam, which returns 2.
    l.Prev = 0;
    l.BizonylatKod = kod;
    l.PrinterName = CurrentPrinter;
    l.Print_all(false);
}

} // namespace printing
