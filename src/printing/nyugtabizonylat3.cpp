/*
 * Turns the generic invoice layout into a Hungarian-only receipt by overriding its hooks instead
 * of drawing a page of its own. The template hooks patch the base class's query lines by position,
 * Tervez reshapes the page the base has built, the Szamitott methods fill calculated fields, and
 * ElotteNyomtat applies the settings and the current header's values. Print_all drives a run:
 * prepare, set the copy count, open the dialog, reset the state. The PRAD variant runs the
 * receipt's version of a hook first and then adds its own change.
 */
#include "printing/nyugtabizonylat3.h"

#include <algorithm>

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/price_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "data/services.h"
#include "platform/db/dataset.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/nyugtabizonylat.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

// Bands and controls are looked up by name and skipped when absent, so reports with different page
// designs can share this. With belyegzoIs false the QRImage_fizetve control is left untouched and
// only QRImage_QR is cleared.
void DijakNelkul(Report& r, bool belyegzoIs)
{
    for (const char* n : {"QRSubDetail_termekdij", "ChildBand_termekdij", "ChildBand18"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->enabled = false;
    for (const char* n : {"QRImage_QR", "QRImage_fizetve"}) {
        if (!belyegzoIs && QLatin1String(n) == QLatin1String("QRImage_fizetve")) continue;
        if (Control* c = r.control(QString::fromLatin1(n))) {
            // Width and image go too, so that enabling the control again does not bring back a
            // picture left from an earlier document.
            c->enabled = false;
            c->geometry.setWidth(0);
            c->imageBytes.clear();
        }
    }
}

namespace {

// Recognises second-language elements purely by name, ignoring case: "QRLabel_per_1" becomes
// "qrlabel_per_1" and matches the last prefix. A new control whose name fits one of these patterns
// is parked by Tervez and skipped by balrolJobbra.
bool nyelvi(const QString& nev)
{
    const QString n = nev.toLower();
    return n.endsWith(QLatin1String("_lang")) || n.startsWith(QLatin1String("childband_lang"))
           || n.contains(QLatin1String("langtext")) || n.contains(QLatin1String("lengtext"))
           || n.startsWith(QLatin1String("qrlabel_per_"));
}

// The header row of a receipt: caption and field, left to right.
struct FejOszlop {
    const char* cim;
    const char* mezo;
};
// Position is meaning here: entry i goes to the i-th label and the i-th data field from the left.
// ElotteNyomtat also treats indexes 0 and 2 specially, so reordering the table means changing it
// there as well.
const FejOszlop kFejSor[] = {{"Bizonylat", "Bizonylatszam"}, {"Dátum", "kelte"},
                             {"Rakt. bizonylat", "raktar_mozgas_bizonylat"}, {"Pénznem", "deviza_nev"},
                             {"Mozgásnem", "mozgasnem"},     {"Fizetésmód", "fizetesmod_szla"},
                             {"R", "forras_raktar_kod"}};

// The pointers are borrowed from the band, which keeps ownership. A null band gives an empty list,
// so callers need no check of their own.
std::vector<Control*> balrolJobbra(Band* b, ControlKind kind)
{
    std::vector<Control*> out;
    if (!b) return out;
    for (const auto& c : b->controls())
        if (c->kind == kind && !nyelvi(c->name)) out.push_back(c.get());
    std::sort(out.begin(), out.end(), [](Control* a, Control* b) { return a->geometry.left() < b->geometry.left(); });
    return out;
}

} // namespace

TQuickRep_nyugtabizonylat3::TQuickRep_nyugtabizonylat3(TDM& dm, const QString& className)
    : TQuickRep_szamlabizonylat(dm)
    , m_className(className)
{
}

QStringList TQuickRep_nyugtabizonylat3::FejSablon() const
{
    // The header without the collective-invoice column.
    QStringList l = TQuickRep_szamlabizonylat::FejSablon();
    // Replaced by index, so the base template must keep its partner_nev line second; a line
    // inserted above it would make this overwrite another column.
    l[1] = QStringLiteral("   bsz.partner_nev as nev,");
    return l;
}

QStringList TQuickRep_nyugtabizonylat3::TetelSablon() const
{
    QStringList l = TQuickRep_szamlabizonylat::TetelSablon();
    // Index 5 has to be the template's order line. Within one afakulcs the sign puts positive rows
    // first: net values -200, 0 and 500 have signs -1, 0 and 1 and print as 500, 0, -200.
    l[5] = QStringLiteral("   order by rm.afakulcs asc, sign(rm.netto_arbevetel) desc, rm.kod asc");
    return l;
}

std::vector<QStringList> TQuickRep_nyugtabizonylat3::SorLancok() const
{
    // Hungarian only: the value follows its caption.
    std::vector<QStringList> out;
    for (QStringList l : TQuickRep_szamlabizonylat::SorLancok()) {
        // Emptied and not removed, so the later entries of a chain keep their index: A, B, C, D
        // keeps A in place 0 and D in place 3.
        if (l.size() > 1) l[1].clear();
        if (l.size() > 2) l[2].clear();
        out.push_back(l);
    }
    return out;
}

void TQuickRep_nyugtabizonylat3::Tervez(Report& r)
{
    // The base has to run first, because everything below searches the bands and controls it
    // creates.
    TQuickRep_szamlabizonylat::Tervez(r);
    // The name comes from the constructor, so a derived layout's report carries its own class
    // name.
    r.setName(m_className);
    // No second language: its labels are parked on a band that never
    // prints, and its bands take no room.
    Band& park = r.addBand(BandKind::Child, QStringLiteral("ParkoltNyelviElemek"), 0);
    park.enabled = false;
    for (Band* b : r.bands()) {
        if (b == &park) continue;
        // Names are collected before anything moves, since moveControlTo changes the control list
        // the loop would still be walking.
        QStringList nevek;
        for (const auto& c : b->controls())
            if (nyelvi(c->name)) nevek << c->name;
        for (const QString& n : nevek) b->moveControlTo(n, park);
        if (b->name().startsWith(QLatin1String("ChildBand_Lang"), Qt::CaseInsensitive)) b->height = 0;
    }
    if (Band* g = r.band(QStringLiteral("QRGroup_gyujtoszamla"))) {
        g->enabled = false;
        g->height = 0;
    }
}

QString TQuickRep_nyugtabizonylat3::Cim() const { return Beallitas(QStringLiteral("nyugta_cime")).toString(); }

QString TQuickRep_nyugtabizonylat3::SztornoMegjegyzes() const
{
    return nyugta::ErvenytelenitoMegjegyzes(dm(), nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod"))));
}

void TQuickRep_nyugtabizonylat3::FejSzamitott(Dataset& ds)
{
    QString leiras;
    if (nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_kod")).value()) != 0
        && nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value()) == 9)
        leiras = QStringLiteral("Ez a számla a ") + nyugta::Szoveg(ds, "forras_bizonylat")
                 + QStringLiteral(" számú proforma számla alapján lett kiállítva.");
    // Written in both cases, so a header without a proforma source gets an empty text and not the
    // sentence of an earlier one.
    ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(leiras);
}

// Picks the item's second line in order: the full name with its notes when nev_teljes is filled,
// otherwise the text from GetMasodik_sor. With the list price setting at 1 and a nonzero price,
// the line is built anew from the GetMasodik_sor text.
void TQuickRep_nyugtabizonylat3::TetelSzamitott(Dataset& ds)
{
    const QString teljes = nyugta::Szoveg(ds, "nev_teljes");
    const QString alap = textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("3"), Prev);
    QString sor = !teljes.isEmpty()
                      ? teljes + nyugta::Szoveg(ds, "megjegyzes").trimmed() + QStringLiteral(" ") + nyugta::Szoveg(ds, "egyed_info")
                      : alap;
    if (BeallitasInt(QStringLiteral("nyugta_alapegysegar_feltuntetes")) == 1) {
        // The price is looked up for the document's own date, not for today.
        const Decimal ar = dmprices::Kiskerar(mainConnectionOf(dm()), nyugta::Egesz(ds.fieldByName(QStringLiteral("tetel_kod")).value()),
                                              Fej(QStringLiteral("datum")).toDate());
        if (!ar.isZero())
            sor = alap + QStringLiteral("  Listaár: ") + NyugtaArSzoveg(ar) + QStringLiteral(" HUF ")
                  + nyugta::Szoveg(ds, "megjegyzes").trimmed();
    }
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(sor);
    ds.fieldByName(QStringLiteral("termekdij_atvallalas_sor")).setValue(QString());
}

void TQuickRep_nyugtabizonylat3::ElotteNyomtat()
{
    Report& r = report();
    DijakNelkul(r, false);
    // No background picture; the creation and print times always print.
    if (Control* c = Elem(QStringLiteral("QRImageBack"))) {
        c->enabled = false;
        c->geometry = QRectF();
    }
    for (const char* n : {"QRLabel_letrejott", "QRDBText_c_time", "QRLabel_nyomtatva", "QRSysData_nyomtatva"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = true;
    // No unit totals.
    for (const char* n : {"QRLabel_osszesen", "QRExpr_mennyiseg_osszesen", "QRLabel_egys"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = false;

    // The receipt's header row, left to right; the stock-document caption
    // shows when the number is not empty.
    const std::vector<Control*> cimkek = balrolJobbra(Sav(QStringLiteral("ChildBand4")), ControlKind::Label);
    const std::vector<Control*> ertekek = balrolJobbra(Sav(QStringLiteral("ChildBand7")), ControlKind::DataText);
    const size_t n = std::size(kFejSor);
    // The table has seven columns: with nine labels, indexes 0 to 6 get captions and 7 and 8 are
    // switched off; with five, the last two columns are not shown.
    for (size_t i = 0; i < cimkek.size(); ++i) {
        cimkek[i]->enabled = i < n;
        if (i < n) cimkek[i]->caption = QString::fromUtf8(kFejSor[i].cim);
    }
    for (size_t i = 0; i < ertekek.size(); ++i) {
        ertekek[i]->enabled = i < n;
        if (i >= n) continue;
        QString mezo = QString::fromLatin1(kFejSor[i].mezo);
        // In a preview both document number columns read the _prev_bizonylat field.
        if (Prev != 0 && (i == 0 || i == 2)) mezo = QStringLiteral("_prev_bizonylat");
        ertekek[i]->field = mezo;
        // A mask left from the invoice's field would otherwise format the new one.
        ertekek[i]->mask.clear();
    }
    Control* raktCimke = cimkek.size() > 2 ? cimkek[2] : nullptr;
    if (Band* b = Sav(QStringLiteral("ChildBand4")))
        b->beforePrint = [this, raktCimke](Band&, bool&) {
            const QString szam = Prev != 0 ? QStringLiteral("????????") : Fej(QStringLiteral("raktar_mozgas_bizonylat")).toString();
            if (raktCimke) raktCimke->enabled = !szam.isEmpty();
        };
    // Without a handler, the fields and switches set above stand as they are when the row prints.
    if (Band* b = Sav(QStringLiteral("ChildBand7"))) b->beforePrint = nullptr;

    // The header notes on every page when not empty; the note in 8 points.
    if (Control* c = Elem(QStringLiteral("QRDBText_Megjegyzes"))) c->font.setPointSizeF(8);

    // The total row names the currency.
    const QString deviza = Fej(QStringLiteral("deviza_nev")).toString();
    if (Control* c = Elem(QStringLiteral("QRLabel_10130")))
        c->caption = deviza.isEmpty() ? QStringLiteral("Fizetendő végösszesen:")
                                      : QStringLiteral("Fizetendő végösszesen (") + deviza + QStringLiteral(") :");

    // The receipt's constant text.
    if (Band* b = Sav(QStringLiteral("ChildBand_allandoszoveg"))) {
        // An empty text switches the whole band off; the caption is cleared either way, so no
        // earlier text stays in the control.
        const QByteArray rtf = Beallitas(QStringLiteral("nyugta_allandoszoveg")).toByteArray();
        b->enabled = !rtf.isEmpty();
        if (Control* c = Elem(QStringLiteral("QRRichText_allandoszoveg"))) {
            c->caption.clear();
            if (b->enabled) nyugta::BetoltAllandoSzoveg(*c, rtf, QStringLiteral("Állandó szöveg a nyugtán.rtf"));
        }
    }
}

void TQuickRep_nyugtabizonylat3::Print_all(bool)
{
    // The destructor resets the document code and the copy counts on every way out, also when
    // preparing or printing throws, so the next run does not inherit them.
    struct Vege {
        TQuickRep_nyugtabizonylat3* l;
        ~Vege()
        {
            l->BizonylatKod = 0;
            l->Tag = 0;
            l->report().copies = 0;
        }
    } vege{this};
    Elokeszit();
    Tag = BeallitasInt(QStringLiteral("nyugta_peldanyszam"));
    report().copies = Tag;
    // Printing or exporting are the only ways out of this dialog.
    if (printWindows().printDialog) printWindows().printDialog(report(), app::services().printOutput, true);
}

TQuickRep_nyugtabizonylat_PRAD::TQuickRep_nyugtabizonylat_PRAD(TDM& dm)
    : TQuickRep_nyugtabizonylat3(dm, QStringLiteral("TQuickRep_nyugtabizonylat_PRAD"))
{
}

void TQuickRep_nyugtabizonylat_PRAD::Tervez(Report& r)
{
    TQuickRep_nyugtabizonylat3::Tervez(r);
    // Works on the finished receipt page, so it must follow the base call.
    EgysorosTetelek(r, TetelForras());
}

void TQuickRep_nyugtabizonylat_PRAD::ElotteNyomtat()
{
    TQuickRep_nyugtabizonylat3::ElotteNyomtat();
    // Set after the receipt's own step, so the caption from the settings wins on labels tagged 2.
    for (Control* c : report().controlsByTag(2))
        if (c->kind == ControlKind::Label) c->caption = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
}

} // namespace printing
