/*
 * Derives the acceptance ticket, the consignment hand-over and a customer's one-row version of the
 * latter from the delivery note's layout. The page description sets titles and the data box; the
 * design step runs the base design first and then moves controls between bands, switches bands off
 * and adds totals or signatures. Steps before printing depend on the loaded header row: they set
 * captions and shift the title block by the height of the letterhead picture. Controls are tied
 * together by name across these steps, so a renamed control must be followed through them.
 */
#include "printing/delivery/atadas_atvetel.h"

#include "data/dm_connection.h"
#include "data/document_texts.h"
#include "data/info_lookups.h"
#include "data/ini_funct_names.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "printing/delivery/valtozat_segedek.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

// Every line of the document with its VAT key, in entry order; `nyomtatott`:
// only the lines the main document prints.
QStringList atadasTetelSablon(bool nyomtatott)
{
    // The joins are inner ones: a line without its text row or its VAT key row drops out of the
    // print. The filter for the main document also drops a line whose flag is null, because null =
    // 0 is not true in SQL. The caller has to bind `:kod` to the document's header.
    return {
        QStringLiteral("select rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes"),
        QStringLiteral("  from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs"),
        QStringLiteral("  where rm.kod = bsz.sor_kod"),
        QStringLiteral("   and rm.afakulcs = afa_kulcs.kod"),
        nyomtatott ? QStringLiteral("   and rm.fej_kod = :kod and fobizonylaton_nem_jelenik_meg = 0")
                   : QStringLiteral("   and rm.fej_kod = :kod"),
        QStringLiteral("   order by rm.kod"),
        QString(),
    };
}

// The second caption row onto the first and the quantity row onto the
// name's row: the paper's line is one row.
void egySorosSor(Report& r)
{
    // Controls move out before their bands are switched off below; what stays in a disabled band
    // is not printed, which is how the language rows disappear.
    valtozat::atrak(r.band(QStringLiteral("ChildBand16")), r.band(QStringLiteral("HeaderBand2")));
    valtozat::atrak(r.band(QStringLiteral("ChildBand_masodik_sor")), r.band(QStringLiteral("QRBand_Detail")));
    for (const char* n : {"ChildBand16", "ChildBand_masodik_sor", "ChildBand_Lang2", "ChildBand_Lang5"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->enabled = false;
}

} // namespace

// ---- acceptance ticket ----------------------------------------------------------------

TQuickRep_atveteli_jegy::TQuickRep_atveteli_jegy(TDM& dm)
    : TQuickRep_szallitobizonylat(dm, QStringLiteral("TQuickRep_atveteli_jegy"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_atveteli_jegy::OldalValtozat() const
{
    Oldal o;
    o.cim = QStringLiteral("ÁTVÉTELI JEGY");
    o.kiallitoFelirat = QStringLiteral("Átvevő");
    o.partnerFelirat = QStringLiteral("Átadó:");
    // The four boxes fill the 190 mm width without gaps: 0 to 50, 50 to 90, 90 to 130 and 130 to
    // 190. Widening one means moving those after it.
    o.adatok = {
        {17045, QStringLiteral("Átvételi jegy száma"), QStringLiteral("Bizonylatszam"), 0, 50, QStringLiteral("QRDBText_bizonylatszam2")},
        {17050, QStringLiteral("Tervezett szállítás"), QStringLiteral("telj_datum"), 50, 40, QStringLiteral("QRDBText_telj_datum")},
        {17055, QStringLiteral("Kelte"), QStringLiteral("kelte"), 90, 40, QStringLiteral("QRDBText_kelte")},
        {17060, QStringLiteral("Hivatkozási szám"), QStringLiteral("hivszam"), 130, 60, QStringLiteral("QRDBText_hivszam")},
    };
    o.raktariPapir();
    // Set after raktariPapir(), so this value stands whatever that call sets.
    o.sorAfa = false;
    return o;
}

void TQuickRep_atveteli_jegy::Tervez(Report& r)
{
    TQuickRep_szallitobizonylat::Tervez(r);
    // Takes the name that CimElem() reports, so code looking for the title through it finds this
    // control.
    if (Control* c = r.control(QStringLiteral("QRLabel_20000"))) c->name = CimElem();
    valtozat::arOszlopokFelre(r);
    egySorosSor(r);
    // Name, quantity and unit on the line's one row.
    for (auto [nev, x, w] : {std::tuple{"QRLabel_10085", 36, 490}, std::tuple{"QRDBText_Masodik_sor", 36, 490},
                             std::tuple{"QRLabel_10095", 530, 100}, std::tuple{"QRDBText_mennyiseg", 530, 100},
                             std::tuple{"QRLabel_10100", 640, 78}, std::tuple{"QRDBText_mee", 640, 78}})
        if (Control* c = r.control(QString::fromLatin1(nev))) {
            valtozat::hely(c, x, w);
            c->geometry.moveTop(0);
        }
    // No totals and no signatures.
    for (const char* n : {"QRBand_Summary", "ChildBand_sum2", "ChildBand_Lang7", "ChildBand15", "ChildBand_kedv",
                          "ChildBand6", "ChildBand_Lang3"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->enabled = false;
    valtozat::lapJelek(r);
}

// The base version is not called, so this step does nothing but hold the totals bands off, as the
// design step left them.
void TQuickRep_atveteli_jegy::ErtekekAlkalmaz()
{
    for (const char* n : {"QRBand_Summary", "ChildBand_sum2", "ChildBand_kedv"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = false;
}

void TQuickRep_atveteli_jegy::ElotteNyomtat()
{
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    LevelPostacimzes();
}

QString TQuickRep_atveteli_jegy::CimAlap() const { return Beallitas(QStringLiteral("atveteli_jegy_cime")).toString(); }

QString TQuickRep_atveteli_jegy::SztornoMegjegyzes() const
{
    return SztornoMondat(QStringLiteral("számla"), QStringLiteral("számlát"));
}

// Passing false keeps lines marked as not appearing on the main document; the hand-over below
// leaves them out.
QStringList TQuickRep_atveteli_jegy::TetelSablon() const { return atadasTetelSablon(false); }

void TQuickRep_atveteli_jegy::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("17"), Prev));
}

// ---- consignment hand-over ---------------------------------------------------------------

TQuickRep_bizomanybaadasbizonylat::TQuickRep_bizomanybaadasbizonylat(TDM& dm, const QString& className)
    : TQuickRep_szallitobizonylat(dm, className)
{
}

// Pads the name with underscores on both sides to about 30 characters: a name of 10 gets 10 on
// each side, a name of 11 gets (30 - 11) / 2 = 9 and ends up at 29. A name of 29 or more
// characters is printed whole without padding. When the issuer is not to be shown, the result is a
// plain line of 29 for a handwritten signature.
QString TQuickRep_bizomanybaadasbizonylat::KiallitoVonal(const QString& nev, bool feltuntet)
{
    if (!feltuntet) return QString(29, QLatin1Char('_'));
    const int n = (30 - int(nev.size())) / 2;
    const QString vonal = n > 0 ? QString(n, QLatin1Char('_')) : QString();
    return vonal + nev + vonal;
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_bizomanybaadasbizonylat::OldalValtozat() const
{
    Oldal o;
    o.cim = QStringLiteral("Bizományba adás bizonylat");
    o.partnerFelirat = QStringLiteral("Partner neve:");
    // Six boxes side by side, the last ending at 145 + 45 = 190 mm.
    o.adatok = {
        {2045, QStringLiteral("Bizonylat"), QStringLiteral("Bizonylatszam"), 0, 32, QStringLiteral("QRDBText_bizonylatszam2")},
        {2050, QStringLiteral("Teljesítés dátum:"), QStringLiteral("telj_datum"), 32, 30, QStringLiteral("QRDBText_telj_datum")},
        {2055, QStringLiteral("Bizonylat kelte"), QStringLiteral("kelte"), 62, 28, QStringLiteral("QRDBText_kelte")},
        {2070, QStringLiteral("Pénznem"), QStringLiteral("deviza_nev"), 90, 20, QStringLiteral("QRDBText_deviza_nev")},
        {2075, QStringLiteral("Rakt. bizonylat"), QStringLiteral("raktar_mozgas_bizonylat"), 110, 35,
         QStringLiteral("QRDBText_raktar_mozgas_bizonylat")},
        {2080, QStringLiteral("Mozgásnem"), QStringLiteral("mozgasnem"), 145, 45, QStringLiteral("QRDBText_mozgasnem")},
    };
    o.raktariPapir();
    return o;
}

void TQuickRep_bizomanybaadasbizonylat::Tervez(Report& r)
{
    TQuickRep_szallitobizonylat::Tervez(r);
    r.relabel(QStringLiteral("QRLabel_10085"), QStringLiteral("Cikk megnevezése"));
    if (Control* c = r.control(QStringLiteral("QRLabel_10015"))) c->geometry.setWidth(30);
    r.relabel(QStringLiteral("QRLabel_10115"), QStringLiteral("Nettó össz"));
    r.relabel(QStringLiteral("QRLabel_10125"), QStringLiteral("Bruttó össz"));
    if (Control* c = r.control(QStringLiteral("QRDBText_mozgasnem"))) {
        // The box is 45 mm wide, so a longer movement name wraps and the control grows instead of
        // cutting it.
        c->wordWrap = true;
        c->autoStretch = true;
    }
    // The title block is one band: number and page under the title's right end.
    Band* cim = r.band(QStringLiteral("QRBandTitle"));
    // Number and page controls must leave this band before the loop below disables it. The title
    // band's height is the value for a layout without a picture; ElotteNyomtat() adds the
    // picture's height to the same 11.4.
    valtozat::atrak(r.band(QStringLiteral("ChildBand9")), cim);
    for (const char* n : {"ChildBand9", "ChildBand_Lang4"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->enabled = false;
    if (cim) cim->height = 11.4;

    tervezo::SzamlaTervezo t = Tervezo(r);
    // Totals of the quantity, net and gross columns.
    if (Band* s = r.band(QStringLiteral("QRBand_Summary"))) {
        valtozat::felretesz(r, {"QRLabel_kerekites", "QRDBText_kerekites"});
        const QString maszk = QStringLiteral("###,###,##0.00");
        t.cimke(*s, QStringLiteral("QRLabel_osszesen_sor"), QStringLiteral("Összesen:"), 0, 0, 20, 4.8, betu(8, true), kRight);
        // Each sum takes left edge and width from the data control of the column with its tag, so
        // it stands under its figures. If several match, the last one wins; if none does, the sum
        // goes to the left edge with a width of 20 mm.
        for (auto [nev, mezo, tag] : {std::tuple{"QRExpr_mennyiseg", "mennyiseg", 4},
                                      std::tuple{"QRExpr_netto_arbevetel", "netto_arbevetel", 7},
                                      std::tuple{"QRExpr_brutto_arbevetel", "brutto_arbevetel", 10}}) {
            Control* oszlop = nullptr;
            for (Control* c : r.controlsByTag(tag))
                if (c->kind == ControlKind::DataText) oszlop = c;
            const double x = oszlop ? oszlop->geometry.left() : 0, w = oszlop ? oszlop->geometry.width() : 20;
            t.osszegHelyen(*s, QString::fromLatin1(nev), QString::fromLatin1(mezo), tag, x, w, 0, 4.8, betu(8, true), maszk);
        }
        s->keepWithNext = false;
        // The label's width is worked out at print time, because the customer variant rearranges
        // the columns after this design step has finished. It reaches to 10 pixels, about 2.6 mm,
        // before the quantity sum: with the sum at 100 mm it is about 97.4 mm wide. The floor of 1
        // mm keeps the width positive when the sum stands near the left edge.
        s->beforePrint = [this](Band& b, bool& print) {
            print = true;
            Control* c = b.control(QStringLiteral("QRLabel_osszesen_sor"));
            Control* m = b.control(QStringLiteral("QRExpr_mennyiseg"));
            if (!c || !m) return;
            c->geometry.moveLeft(0);
            c->geometry.setWidth(std::max(1.0, m->geometry.left() - pxToMm(10)));
        };
    }
    for (const char* n : {"ChildBand_sum2", "ChildBand_Lang7", "ChildBand_kedv"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->enabled = false;

    // Three signatures; the issuer's name goes into the right one.
    if (Band* b6 = r.band(QStringLiteral("ChildBand6"))) {
        // Has to precede the loop, which adds new controls under two of these names,
        // QRLabel_alairas1 and QRLabel_alairas2.
        valtozat::felretesz(r, {"QRLabel_alairas1", "QRLabel_10145", "QRLabel_alairas2", "QRLabel_10140"});
        const QString vonal = QStringLiteral("_____________________________");
        int i = 0;
        for (const char* felirat : {"Ellenőrizte", "Javította", "Kiállította / Átvette:"}) {
            // The lines start at 5, 68 and 131 mm and are 55 wide. The increment makes `i` 1 to 3
            // in the names below; the third line is called QRLabel23, which ElotteNyomtat() looks
            // up to write the issuer's name.
            const double x = 5 + 63 * i++;
            t.cimke(*b6, i == 3 ? QStringLiteral("QRLabel23") : QStringLiteral("QRLabel_vonal%1").arg(i), vonal, x, 0, 55,
                    4.5, betu(9), kCenter);
            t.cimke(*b6, QStringLiteral("QRLabel_alairas%1").arg(i), QString::fromUtf8(felirat), x, 4.5, 55, 3.5, betu(8),
                    kCenter);
        }
        t.fejAdat(*b6, QStringLiteral("QRDBText_atvevo"), QStringLiteral("atvevo"), 131, 8, 55, 3.5, betu(8), kCenter);
        b6->height = 12;
    }
    if (Band* b = r.band(QStringLiteral("ChildBand_Lang3"))) b->enabled = false;

    // The kind's name on every page under the title block.
    Raktar_mozgas_fejZReadOnlyQuery().addCalculatedField(QStringLiteral("bizonylat_fajta_szoveg"), FieldType::String);
    if (r.pageOverlay)
        t.fejAdat(*r.pageOverlay, QStringLiteral("QRDBText_fajta_szoveg"), QStringLiteral("bizonylat_fajta_szoveg"), 11,
                  11.6, 60, 4, betu(9, true));
}

SzallitoErtekek TQuickRep_bizomanybaadasbizonylat::ErtekekSzamol() const
{
    // A consignment always shows its prices and VAT rates.
    SzallitoErtekek e;
    e.egysegar = e.brutto = e.nettoOsszesen = e.afaSor = true;
    return e;
}

void TQuickRep_bizomanybaadasbizonylat::ErtekekAlkalmaz()
{
    // The base applies the computed values first; the settings after it have the last word, so the
    // quantity, net and gross sums stay on and the delivery note's other totals stay off.
    SzallitoLayout::ErtekekAlkalmaz();
    if (Band* b = Sav(QStringLiteral("QRBand_Summary"))) b->enabled = true;
    for (const char* n : {"ChildBand_sum2", "ChildBand_kedv"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = false;
}

void TQuickRep_bizomanybaadasbizonylat::ElotteNyomtat()
{
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    // Title block from the letterhead picture's height.
    double h = 0;
    // A missing or disabled picture counts as height 0, and the title block then starts at the top
    // of the page area.
    if (Control* kep = Elem(QStringLiteral("QRImage_Felado")); kep && kep->enabled) h = kep->geometry.height();
    // Everything in the block is offset by the picture. For a height of 20 mm the band becomes
    // 31.4, the title moves to 20, the document number to 24.2 and the kind's name to 31.6, just
    // under the band. The kind's name sits in the page overlay, so it does not move with the band
    // and needs its own shift.
    if (Band* b = Sav(QStringLiteral("QRBandTitle"))) b->height = h + 11.4;
    auto fent = [this](const char* nev, double y) {
        if (Control* c = Elem(QString::fromLatin1(nev))) c->geometry.moveTop(y);
    };
    fent("QRLabel_20000", h);
    fent("QRLabel_peldany", h + 6.6);
    fent("QRDBText_bizonylatszam", h + 4.2);
    fent("QRLabel_10005", h + 5.8);
    fent("QRLabel_10005_after", h + 5.8);
    fent("QRDBText_fajta_szoveg", h + 11.6);
    // The movement sentence always.
    if (Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras")))
        c->caption = IniFunct::GetMovementDescription(mainConnectionOf(dm()), Fej(QStringLiteral("mozgasnem_kod")).toInt(),
                                                      Fej(QStringLiteral("forras_raktar_kod")).toInt(),
                                                      Fej(QStringLiteral("cel_raktar_kod")).toInt());
    if (Control* c = Elem(QStringLiteral("QRLabel23"))) {
        // Unless the setting is exactly 1, the user is not looked up and the signature line stays
        // blank. With the setting on, an empty name still gives a line, of 30 underscores.
        const bool feltuntet = BeallitasInt(QStringLiteral("kiallito_feltuntetese_a_bizonylatokon_es_leveleken")) == 1;
        QString nev;
        if (feltuntet) {
            TUserInfo u;
            lookupsOf(dm()).GetUserInfo(Fej(QStringLiteral("c_userid")).toString(), u);
            nev = u.Nev;
        }
        c->caption = KiallitoVonal(nev, feltuntet);
    }
}

void TQuickRep_bizomanybaadasbizonylat::FejSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("bizonylat_fajta_szoveg"))
        .setValue(IniFunct::GetBizonylatFajtaNev(ds.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger()));
}

// Passing true leaves out the lines flagged as hidden on the main document, so the sums cover the
// lines that are printed.
QStringList TQuickRep_bizomanybaadasbizonylat::TetelSablon() const { return atadasTetelSablon(true); }

void TQuickRep_bizomanybaadasbizonylat::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(textsOf(dm()).GetMasodik_sor(ds, QStringLiteral("2"), Prev));
}

// ---- the customer variant -----------------------------------------------------------------

TQuickRep_bizomanybaadasbizonylat_PRAD::TQuickRep_bizomanybaadasbizonylat_PRAD(TDM& dm)
    : TQuickRep_bizomanybaadasbizonylat(dm, QStringLiteral("TQuickRep_bizomanybaadasbizonylat_PRAD"))
{
}

void TQuickRep_bizomanybaadasbizonylat_PRAD::Tervez(Report& r)
{
    // The base design comes first, since the rearrangement works on the columns and sums it has
    // created.
    TQuickRep_bizomanybaadasbizonylat::Tervez(r);
    // Pixel places by column number; the item code takes the classification's.
    static const int helyek[11][2] = {{0, 0},   {0, 24},   {26, 80},  {108, 200}, {310, 62}, {374, 34},
                                      {410, 72}, {484, 76}, {562, 36}, {0, 0},     {600, 118}};
    valtozat::egySorba(r, helyek, 2, QStringLiteral("Sor2"));
    // Comes after egySorba(), and from here on a lookup has to use QRLabel_10090; the old name no
    // longer finds this caption.
    if (Control* c = r.control(QStringLiteral("QRLabel_sor2"))) c->name = QStringLiteral("QRLabel_10090");
}

} // namespace printing
