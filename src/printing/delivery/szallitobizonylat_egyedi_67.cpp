/*
 * Prints a delivery note without prices, showing pallet counts and net and gross weights instead.
 * Tervez takes the base design, switches off the currency, stock document and amount controls, and
 * puts the order number, the pallets and the weights in the room they leave. The other overrides
 * adapt the title, the item order, the row chains and the calculated fields. ElotteNyomtat calls
 * the base and then sets the bands and controls again, so both places have to agree on what is
 * hidden.
 */
#include "printing/delivery/szallitobizonylat_valtozatok.h"

#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {
// Weights print with two decimals, pallet counts as whole numbers.
const QString k67Suly = QStringLiteral("###,###,##0.00");
const QString k67Darab = QStringLiteral("###,###,##0");
// The value fields the values setting would show: this note shows none.
const std::initializer_list<const char*> k67ArOszlopok = {
    "QRDBText_netto_egysegar",           "QRDBText_netto_arbevetel",         "QRDBText_afa_szazalek",
    "QRDBText_AFA_arbevetel",            "QRDBText_brutto_arbevetel",        "QRDBText_netto_arbevetel_vegosszeg",
    "QRDBText_AFA_arbevetel_vegosszeg",  "QRDBText_brutto_arbevetel_vegosszeg"};
} // namespace

TQuickRep_szallitobizonylat_egyedi_67::TQuickRep_szallitobizonylat_egyedi_67(TDM& dm)
    : TQuickRep_szallitobizonylat(dm, QStringLiteral("TQuickRep_szallitobizonylat_egyedi_67"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_szallitobizonylat_egyedi_67::OldalValtozat() const
{
    // Starts from a default Oldal, so only the title and sorAfa differ from the defaults.
    Oldal o;
    o.cim = QStringLiteral("SZÁLLÍTÓLEVÉL");
    o.sorAfa = false;
    return o;
}

QStringList TQuickRep_szallitobizonylat_egyedi_67::TetelSablon() const
{
    QStringList l = SzallitoLayout::TetelSablon();
    // Replaces the line by its index, so the template must keep its order by clause as the sixth
    // line. Within a VAT key and date the sign sorts positive amounts first, then zero, then
    // negative: -200, 0 and 500 come out as 500, 0, -200. The item key settles ties, so the order
    // is the same on each print.
    l[5] = QStringLiteral("   order by rm.afakulcs, rm.eredeti_szallito_telj_datum asc, sign(rm.netto_arbevetel) desc, rm.kod asc");
    return l;
}

std::vector<QStringList> TQuickRep_szallitobizonylat_egyedi_67::SorLancok() const
{
    std::vector<QStringList> l = SzallitoLayout::SorLancok();
    // The net and gross weight rows, whose controls Tervez creates under the same keys, 10210 and
    // 10220.
    l.push_back(Lanc(10210, true));
    l.push_back(Lanc(10220, true));
    return l;
}

// Replaces the base's calculation instead of extending it, so a calculated field this note should
// print has to be set here.
void TQuickRep_szallitobizonylat_egyedi_67::TetelSzamitott(platform::db::Dataset& ds)
{
    // No point value in the name block.
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(MasodikSorEkaerrel(ds, MasodikSorFajta()));
    KedvezmenyKerekitesNelkul(ds);
}

void TQuickRep_szallitobizonylat_egyedi_67::Tervez(Report& r)
{
    // Has to come first, as the lookups below need the base's bands and controls.
    TQuickRep_szallitobizonylat::Tervez(r);
    tervezo::SzamlaTervezo t = Tervezo(r);
    // Switches controls off by name; a name the design does not have is skipped.
    auto ki = [&r](std::initializer_list<const char*> nevek) {
        for (const char* n : nevek)
            if (Control* c = r.control(QString::fromLatin1(n))) c->enabled = false;
    };
    // Document data: no currency and no stock document; the order number.
    ki({"QRLabel_10070", "QRLabel_10070_lang", "QRDBText_deviza_nev", "QRLabel_10075", "QRLabel_10075_lang",
        "QRDBText_raktar_mozgas_bizonylat"});
    // The order number takes 110 to 150 mm on three bands: caption here, translation on
    // ChildBand_Lang1 and value on ChildBand7. Keep the three in step. Clearing beforePrint
    // removes the base's condition on the caption row.
    if (Band* b4 = r.band(QStringLiteral("ChildBand4"))) {
        b4->beforePrint = {};
        t.cimke(*b4, QStringLiteral("QRLabel_10240"), QStringLiteral("Rendelés szám"), 110, 0, 40, 4.5, betu(8, true),
                kCenter);
    }
    if (Band* b = r.band(QStringLiteral("ChildBand_Lang1"))) t.nyelv(*b, 10240, 110, 0, 40, 4.2, betu(7, true), kCenter);
    if (Band* b7 = r.band(QStringLiteral("ChildBand7")))
        t.fejAdat(*b7, QStringLiteral("QRDBText_hivszam"), QStringLiteral("hivszam"), 110, 0, 40, 5, betu(9), kCenter);
    if (Control* c = r.control(QStringLiteral("QRLabel_10090"))) c->caption = QStringLiteral("VTSZ");
    ki(k67ArOszlopok);
    // No price or amount column; the pallets in the VAT amount's place.
    ki({"QRLabel_10105", "QRLabel_10115", "QRLabel_10230", "QRLabel_10120", "QRLabel_10125", "QRLabel_10105_lang",
        "QRLabel_10115_lang", "QRLabel_10230_lang", "QRLabel_10120_lang", "QRLabel_10125_lang", "QRLabel_osszesen",
        "QRExpr_mennyiseg_osszesen", "QRLabel_egys"});
    // About 133.6 and 27.8 mm. Caption, translation, item value and total all use this pair, which
    // keeps them in one column, and all carry tag 9.
    const double x9 = pxToMm(505), w9 = pxToMm(105);
    if (Band* b = r.band(QStringLiteral("ChildBand16")))
        t.cimke(*b, QStringLiteral("QRLabel_10200"), QStringLiteral("Raklapok"), x9, 0, w9, 4.5,
                betu(9, true, false, true), kRight)
            .tag = 9;
    if (Band* b = r.band(QStringLiteral("ChildBand_Lang2")))
        t.nyelv(*b, 10200, x9, 0, w9, 4, betu(8, true, true, true), kRight).tag = 9;
    if (Band* b = r.band(QStringLiteral("ChildBand_masodik_sor")))
        t.adat(*b, QStringLiteral("QRDBText_egyedi_67_raklap_szama"), QStringLiteral("egyedi_67_raklap_szama"), x9, 0, w9,
               4.5, betu(8, true, false, true), kRight, k67Darab)
            .tag = 9;
    // The total is a field of the header, not a sum made while the items print.
    if (Band* b = r.band(QStringLiteral("ChildBand_sum2")))
        t.fejAdat(*b, QStringLiteral("QRDBText_egyedi_67_raklapok_szama"), QStringLiteral("egyedi_67_raklapok_szama"), x9,
                  0, w9, 5, betu(9, true), kRight, k67Darab)
            .tag = 9;
    // The weights under the totals.
    if (Band* b = r.band(QStringLiteral("ChildBand15"))) {
        // Room for controls 5 mm high that start 0.5 mm down.
        b->height = 6;
        b->frame.top = false;
        const QFont f = betu(9, true);
        t.cimke(*b, QStringLiteral("QRLabel_10210"), QStringLiteral("Nettó súly"), 0, 0.5, 18, 5, f);
        t.cimke(*b, QStringLiteral("QRLabel_10210_slash"), QStringLiteral("/"), 19, 0.5, 2, 5, f);
        t.nyelv(*b, 10210, 22, 0.5, 20, 5, f);
        // Starts at 19 mm, the same place as the slash, right behind the label as in a row without
        // a translation. The gross weight is built the same way at 116 mm, and SorLancok lists
        // both rows as chains.
        t.fejAdat(*b, QStringLiteral("QRLabel_10210_after"), QStringLiteral("egyedi_67_netto_suly"), 19, 0.5, 30, 5, f,
                  kLeft, k67Suly);
        t.cimke(*b, QStringLiteral("QRLabel_10220"), QStringLiteral("Bruttó súly:"), 95, 0.5, 20, 5, f);
        t.cimke(*b, QStringLiteral("QRLabel_10220_slash"), QStringLiteral("/"), 116, 0.5, 2, 5, f);
        t.nyelv(*b, 10220, 119, 0.5, 20, 5, f);
        t.fejAdat(*b, QStringLiteral("QRLabel_10220_after"), QStringLiteral("egyedi_67_brutto_suly"), 116, 0.5, 30, 5, f,
                  kLeft, k67Suly);
    }
    // Neither VAT groups nor rounding, and no signatures.
    for (const char* n : {"QRBand_GF1", "QRBand_Summary"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->beforePrint = [](Band&, bool& print) { print = false; };
    if (Band* b = r.band(QStringLiteral("ChildBand6"))) b->enabled = false;
}

void TQuickRep_szallitobizonylat_egyedi_67::ElotteNyomtat()
{
    // The base applies its settings first; the lines below then override them.
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    const SzallitoErtekek& e = Ertekek();
    // Enabling the first two does not make them print: the handler set in Tervez still refuses
    // them each time.
    for (const char* n : {"QRBand_GF1", "QRBand_Summary", "ChildBand_kedv"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = true;
    if (Band* b = Sav(QStringLiteral("ChildBand_Lang6"))) b->enabled = false;
    // This band carries the pallet total, so that total appears only when e.brutto is set.
    if (Band* b = Sav(QStringLiteral("ChildBand_sum2"))) b->enabled = e.brutto;
    // Repeated although Tervez has done it, because the base call above may switch the value
    // fields on again.
    for (const char* n : k67ArOszlopok)
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = false;
    // The issuer's name is not printed here.
    if (Control* c = Elem(QStringLiteral("QRLabel_10145"))) c->caption = QStringLiteral("Kiállította");
}

} // namespace printing
