/*
 * Builds the one-page quote by reshaping the order confirmation's report, and one customer's dense
 * version by reshaping the quote in turn. The page description supplies captions, box and columns;
 * the design step then lets the base create the controls and moves, replaces or adds to them by
 * name, so the base call has to come first. Header and line queries feed computed fields for the
 * clause and the printed item name. Last, before printing, captions that depend on the loaded
 * header row, such as the discount percent, are written into the finished controls.
 */
#include "data/dm_fwd.h"
#include "platform/decimal/decimal.h"
#include "data/ini_funct_numbers.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "printing/delivery/arajanlat.h"
#include "printing/delivery/valtozat_segedek.h"

namespace printing {

using namespace valtozat;
using platform::Decimal;
using platform::report::ControlKind;

namespace {

// The one-page quote's columns (pixels at 96 per inch) by their place: the
// unit price gives room to the packaging unit.
const int kEgylaposOszlop[11][2] = {{0, 0},    {4, 29},   {36, 77},  {36, 141}, {115, 80}, {197, 62},
                                    {261, 60}, {363, 105}, {471, 32}, {505, 105}, {613, 105}};
// Fits the gap between columns 6 and 7: the unit price ends at 261 + 60 = 321 and the net amount
// starts at 363, while this column runs from 323 to 361. A change to either neighbour needs a new
// check of these two numbers.
constexpr int kCsomagX = 323, kCsomagW = 38;
// One past the last index of the column tables, so the added column does not share a tag with a
// column placed from them.
constexpr int kCsomagTag = 11;

// One customer's dense row, by column number.
const int kPradArajanlat[11][2] = {{0, 0},    {0, 22},   {24, 60},  {86, 200}, {288, 45}, {335, 25},
                                   {362, 50}, {451, 65}, {518, 30}, {550, 65}, {617, 101}};
// The same gap in the dense row: column 6 ends at 362 + 50 = 412, this one runs from 414 to 449,
// and column 7 starts at 451.
constexpr int kPradCsomagX = 414, kPradCsomagW = 35;

} // namespace

TQuickRep_arajanlat_egylapos::TQuickRep_arajanlat_egylapos(TDM& dm, const QString& className)
    : TQuickRep_visszaigazolas(dm, className)
{
}

void TQuickRep_arajanlat_egylapos::Print() { ArajanlatNyomtatas(Elrendez(1), PrinterName); }

TQuickRep_szallitobizonylat::Oldal TQuickRep_arajanlat_egylapos::OldalValtozat() const
{
    Oldal o = TQuickRep_visszaigazolas::OldalValtozat();
    o.cimKulcs = 70000;
    o.cim = QStringLiteral("ÁRAJÁNLAT");
    o.kiallitoKulcs = 70200;
    o.kiallitoFelirat = QStringLiteral("Árajánlat adó adatai:");
    o.partnerKulcs = 10160;
    o.partnerFelirat = QStringLiteral("Címzett:");
    // The group title breaks on this field, so lines of one type must arrive together; the line
    // query from ArajanlatTetelSablon() is arranged by item type for that.
    o.csoportMezo = QStringLiteral("tetel_tipus");
    o.oszlopok = kEgylaposOszlop;
    // The confirmation's box under the quote's captions.
    o.adatok[0] = {70205, QStringLiteral("Ajánlatunk száma"), QStringLiteral("Bizonylatszam"), 0, 30,
                   QStringLiteral("QRDBText_bizonylatszam2")};
    o.adatFelirat(1, 60050, QStringLiteral("Érvényessége"));
    o.adatFelirat(2, 70210, QStringLiteral("Ajánlatunk kelte"));
    // The keys 10060 and 60065 come back as QRLabel_10060 and QRLabel_60065 in the PRAD layout,
    // which switches these boxes off by name; change them in both places.
    o.adatFelirat(3, 10060, QStringLiteral("Terv. fiz. határidő"));
    o.adatFelirat(4, 60065, QStringLiteral("Terv. fizetésmód"));
    return o;
}

QStringList TQuickRep_arajanlat_egylapos::FejSablon() const
{
    QStringList l = TQuickRep_visszaigazolas::FejSablon();
    // Extends the query by position: entry 17 of the inherited list must exist and be a part of
    // the select list where `bsz` columns may follow. If the inherited query gains or loses a line
    // before it, this index has to move too. FejSzamitott() reads the added column.
    l[17] += QStringLiteral(", bsz.szallitasmod_nev");
    return l;
}

QStringList TQuickRep_arajanlat_egylapos::TetelSablon() const { return ArajanlatTetelSablon(SzallitoLayout::TetelSablon()); }

QString TQuickRep_arajanlat_egylapos::SztornoMegjegyzes() const
{
    return dokumentumSztorno(dm(), Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt());
}

std::vector<QStringList> TQuickRep_arajanlat_egylapos::SorLancok() const
{
    std::vector<QStringList> l;
    for (int k : {70200, 10160})
        l.push_back({QStringLiteral("QRLabel_%1").arg(k), QStringLiteral("QRLabel_%1_slash").arg(k),
                     QStringLiteral("QRLabel_%1_lang").arg(k)});
    // These two chains carry a fourth link, the value after the caption; for 10135 it is the
    // discount percent that ElotteNyomtat() writes.
    for (int k : {10005, 10135})
        l.push_back({QStringLiteral("QRLabel_%1").arg(k), QStringLiteral("QRLabel_%1_slash").arg(k),
                     QStringLiteral("QRLabel_%1_lang").arg(k), QStringLiteral("QRLabel_%1_after").arg(k)});
    return l;
}

void TQuickRep_arajanlat_egylapos::TetelSzamitott(platform::db::Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(ArajanlatMasodikSor(dm(), ds, Prev));
}

void TQuickRep_arajanlat_egylapos::FejSzamitott(platform::db::Dataset& ds)
{
    if (!SzallitasiModSor()) return;
    platform::db::Field* kod = ds.findField(QStringLiteral("szallitasmod_kod"));
    // Code 0, which a null also converts to, means no shipping method, and the clause then stays
    // as it was loaded.
    if (!kod || kod->value().toInt() == 0) return;
    platform::db::Field& z = ds.fieldByName(QStringLiteral("zaradek"));
    // The carriage return puts the method on a line of its own: clause "A" with method "B" becomes
    // "A", then "Szállítási mód: B".
    z.setValue(z.asString() + QStringLiteral("\rSzállítási mód: ") + ds.fieldByName(QStringLiteral("szallitasmod_nev")).asString());
}

void TQuickRep_arajanlat_egylapos::Tervez(Report& r)
{
    TQuickRep_visszaigazolas::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    // The customer by name and address, "részére".
    felretesz(r, {"QRDBRichText_vevo_sorok"});
    // The lines stack without gaps, in millimetres: the name takes 6.5 to 11.5, the town 11.5 to
    // 16, the address 16 to 20.5.
    if (Band* b2 = r.band(QStringLiteral("ChildBand2"))) {
        t.fejAdat(*b2, QStringLiteral("QRDBText_nev"), QStringLiteral("nev"), 97, 6.5, 92, 5, betu(10, true));
        t.fejAdat(*b2, QStringLiteral("QRDBText_telepules"), QStringLiteral("telepules"), 97, 11.5, 92, 4.5, betu(9));
        t.fejAdat(*b2, QStringLiteral("QRDBText_cim"), QStringLiteral("cim"), 97, 16, 92, 4.5, betu(9));
        t.cimke(*b2, QStringLiteral("QRLabel_70220"), QStringLiteral("részére"), 97, 22, 30, 4.5, betu(9));
        t.nyelv(*b2, 70220, 128, 22, 60, 4.5, betu(9));
    }
    // Lines by item type under its title; the VAT texts have no place here.
    if (Band* gh = r.band(QStringLiteral("QRGroup_GH1"))) {
        gh->height = 5;
        Control& c = gh->addControl(ControlKind::ExprMemo, QStringLiteral("QRDBText_tetel_tipus_szoveg"), QRectF(0, 0.5, 190, 4.2));
        c.font = betu(9, true);
        // Evaluated while printing, so it reads the type of the current line; it captures the
        // layout, which must therefore outlive the report. A type outside 0 to 12 gives an empty
        // title.
        c.expression = [this] { return TetelTipusSzoveg(Tetel(QStringLiteral("tetel_tipus")).toInt()); };
    }
    felretesz(r, {"QRDBText_afa_leiras", "QRDBText_afa_leiras_langtext"});
    // The packaging unit between the unit price and the net amount.
    if (Band* b = r.band(QStringLiteral("ChildBand16")))
        t.cimke(*b, QStringLiteral("QRLabel_csomag"), QStringLiteral("Cs.egys."), pxToMm(kCsomagX), 0, pxToMm(kCsomagW), 4.5,
                betu(9, true, false, true), tervezo::kCenter)
            .tag = kCsomagTag;
    if (Band* b = r.band(QStringLiteral("ChildBand_Lang2")))
        t.cimke(*b, QStringLiteral("QRLabel_csomag_nyelv"), QStringLiteral("Cs.egys."), pxToMm(kCsomagX), 0, pxToMm(kCsomagW),
                4, betu(8, true, true, true), tervezo::kCenter)
            .tag = kCsomagTag;
    // Caption, language caption and value use the same left edge, width and tag in their three
    // bands, so they stand under one another and can be found as one column.
    if (Band* b = r.band(QStringLiteral("ChildBand_masodik_sor")))
        t.adat(*b, QStringLiteral("QRDBText_csomagolasi_egyseg"), QStringLiteral("csomagolasi_egyseg"), pxToMm(kCsomagX), 0,
               pxToMm(kCsomagW), 4.5, betu(8, false, false, true), tervezo::kCenter)
            .tag = kCsomagTag;
    if (Control* c = r.control(QStringLiteral("QRDBText_brutto_arbevetel"))) c->color = Qt::red;
}

void TQuickRep_arajanlat_egylapos::ElotteNyomtat()
{
    // The invoice's envelope settings, not the letters'.
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    if (Control* c = Elem(QStringLiteral("QRDBText_sztorno_megjegyzes"))) c->color = Qt::red;
    // The discount as a percent of the total before it.
    if (Control* c = Elem(QStringLiteral("QRLabel_10135"))) c->caption = QStringLiteral("Kedvezmény:");
    if (Control* c = Elem(QStringLiteral("QRLabel_10135_after"))) {
        const Decimal kedvezmeny = platform::report::decimalOf(Fej(QStringLiteral("netto_kedvezmeny")));
        // The stored total is already reduced, so adding the discount back gives the base of the
        // percent. With a discount of 25 and a total of 975 the base is 1000 and the percent 2.5,
        // which half-even rounding prints as "2 %". A zero base prints 0 instead of dividing by
        // zero.
        const Decimal alap = platform::report::decimalOf(Fej(QStringLiteral("netto_arbevetel_vegosszeg"))) + kedvezmeny;
        const Decimal szazalek =
            alap.isZero() ? Decimal(0) : (kedvezmeny / alap * Decimal(100)).rounded(0, platform::RoundingMode::HalfEven);
        c->caption = IniFunct::GroupThousands(szazalek.toString()) + QStringLiteral(" %");
    }
}

// ---- one customer's quote ------------------------------------------------------------------

TQuickRep_arajanlat_PRAD::TQuickRep_arajanlat_PRAD(TDM& dm)
    : TQuickRep_arajanlat_egylapos(dm, QStringLiteral("TQuickRep_arajanlat_PRAD"))
{
}

void TQuickRep_arajanlat_PRAD::Tervez(Report& r)
{
    TQuickRep_arajanlat_egylapos::Tervez(r);
    egySorba(r, kPradArajanlat, 2, QStringLiteral("Sor2"));
    // The packaging unit has no entry in the column table, so its three controls are placed by
    // hand, at the top of their bands like the rest of the single row.
    for (const char* n : {"QRLabel_csomag", "QRLabel_csomag_nyelv", "QRDBText_csomagolasi_egyseg"})
        if (Control* c = r.control(QString::fromLatin1(n))) {
            hely(c, kPradCsomagX, kPradCsomagW);
            c->geometry.moveTop(0);
        }
}

void TQuickRep_arajanlat_PRAD::ElotteNyomtat()
{
    TQuickRep_arajanlat_egylapos::ElotteNyomtat();
    if (Control* c = Elem(QStringLiteral("QRLabel_sor2"))) c->caption = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
    // Switched off after the base has prepared the header, captions together with their language
    // twins and values, so no lone caption or value of the two boxes remains.
    for (const char* n : {"QRLabel_10060", "QRLabel_10060_lang", "QRDBText_fiz_hatarido", "QRLabel_60065",
                          "QRLabel_60065_lang", "QRDBText_fizetesmod_szla", "QRDBText_fizetesmod_szla_langtext"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = false;
}

} // namespace printing
