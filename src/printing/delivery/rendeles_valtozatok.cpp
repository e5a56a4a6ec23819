/*
 * Builds the customer and custom variants of the two orders, and the request for quote, by editing
 * what their base classes have designed. Page descriptions are taken from the base and changed,
 * then the design steps move, add or put away controls by name. Later steps switch off bands and
 * fill captions on the finished design. An override that extends a base step calls it first, since
 * its edits look for controls made there. The cancellation sentence is shared by three of the
 * purchase order's variants.
 */
#include "data/dm_connection.h"
#include "data/document_lookups.h"
#include "data/sql_helpers.h"
#include "data/owner_switches.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "printing/delivery/rendeles.h"
#include "printing/szamla_tervezo.h"
#include "printing/delivery/valtozat_segedek.h"

namespace printing {

QString valtozat::dokumentumSztorno(TDM& dm, int sztornozott)
{
    // A code of 0 means that the document cancelled nothing, so the text is empty and no lookup
    // runs. Otherwise the code is turned into the cancelled document's number for the sentence.
    if (sztornozott == 0) return {};
    return QStringLiteral("Ez a dokumentum sztornózza a ") + dmdoc::GetFobizonylat(mainConnectionOf(dm), sztornozott)
           + QStringLiteral(" számú dokumentumot!");
}

using namespace tervezo;

using namespace valtozat;

namespace {

// One customer's narrow rows: pixel places by column number.
const int kPradVisszaigazolas[11][2] = {{0, 0},     {0, 22},  {24, 65},  {90, 235}, {327, 50}, {379, 20},
                                        {401, 55},  {458, 73}, {533, 35}, {570, 73}, {645, 73}};
// Indexed by column number, not by position on the paper: column 3 starts at 24 and ends at 104,
// ahead of column 2, which starts at 105. The last column ends at 645 + 73 = 718.
const int kPradMegrendelo[11][2] = {{0, 0},     {0, 22},   {105, 259}, {24, 80}, {365, 60}, {426, 45},
                                    {473, 60},  {534, 73}, {608, 35},  {0, 0},   {645, 73}};

} // namespace

// ---- confirmation, one customer's ------------------------------------------------------

TQuickRep_visszaigazolas_PRAD::TQuickRep_visszaigazolas_PRAD(TDM& dm)
    : TQuickRep_visszaigazolas(dm, QStringLiteral("TQuickRep_visszaigazolas_PRAD"))
{
}

void TQuickRep_visszaigazolas_PRAD::Tervez(Report& r)
{
    TQuickRep_visszaigazolas::Tervez(r);
    // Column 2 is the one at pixel 24 in the confirmation's table. The purchase order passes 3 for
    // the same place, because its table swaps the order of columns 2 and 3. The number and the
    // table must be changed together.
    egySorba(r, kPradVisszaigazolas, 2, QStringLiteral("Sor2"));
    csakElsoLapon(this, r, {"ChildBand2", "ChildBand_Lang11", "ChildBand4", "ChildBand_Lang1", "ChildBand7",
                            "ChildBand_Lang10"});
}

void TQuickRep_visszaigazolas_PRAD::ElotteNyomtat()
{
    TQuickRep_visszaigazolas::ElotteNyomtat();
    // The design's caption is replaced by the one from the settings just before printing.
    if (Control* c = Elem(QStringLiteral("QRLabel_sor2"))) c->caption = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
}

// ---- confirmation 68 ----------------------------------------------------------------------

TQuickRep_visszaigazolas_egyedi_68::TQuickRep_visszaigazolas_egyedi_68(TDM& dm)
    : TQuickRep_visszaigazolas(dm, QStringLiteral("TQuickRep_visszaigazolas_egyedi_68"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_visszaigazolas_egyedi_68::OldalValtozat() const
{
    Oldal o = TQuickRep_visszaigazolas::OldalValtozat();
    // Asks for the line note; the design step below then places its control under the item name.
    o.sorMegjegyzes = true;
    return o;
}

// The two category codes are joined into one field. In SQL, joining text with null gives null, so
// coalesce keeps the half that exists: 'A' with a missing second code gives 'A'. The alias f1_ccs
// must match the field name that the design step binds. Sorting by VAT key first keeps the lines
// of one subtotal together, with entry order inside it.
QStringList TQuickRep_visszaigazolas_egyedi_68::TetelSablon() const
{
    // Lines whose item has no category print too, with an empty category
    // code: the subtotals add up to the stored total.
    return {
        QStringLiteral("select coalesce(f1.lang_00000409, '')||coalesce(f2.lang_00000409, '') as f1_ccs, rm.*, bsz.*, "
                       "afa_kulcs.afakulcs as AFA_szazalek, afa_kulcs.mentes as AFA_mentes"),
        TetelTablaSor(),
        QStringLiteral("  where rm.fej_kod = :kod"),
        QStringLiteral("   order by rm.afakulcs, rm.kod"),
        QString(),
    };
}

// Only the line and text tables take the prefix from P(). The item and category tables are
// left-joined, so a line without them stays in the result with nulls. The text and VAT joins are
// inner ones: a line without a match there drops out.
QString TQuickRep_visszaigazolas_egyedi_68::TetelTablaSor() const
{
    // The item and category tables have no draft copies.
    return QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas rm join ") + P()
           + QStringLiteral("bizonylatszoveg bsz on rm.kod = bsz.sor_kod join afa_kulcs on rm.afakulcs = afa_kulcs.kod "
                            "left join tetel on rm.tetel_kod = tetel.kod left join tetel_fajtak f1 on f1.kod = tetel.fajta1 "
                            "left join tetel_fajtak f2 on f2.kod = tetel.fajta2");
}

QString TQuickRep_visszaigazolas_egyedi_68::SztornoMegjegyzes() const
{
    return SztornoMondat(QStringLiteral("számla"), QStringLiteral("rendelés visszaigazolást"));
}

void TQuickRep_visszaigazolas_egyedi_68::Tervez(Report& r)
{
    TQuickRep_visszaigazolas::Tervez(r);
    // These bands can come back null, so the heading and line parts below test them before use.
    const auto [fej, fejNyelv, sor] = masodikSorokAtrakasa(r);
    // The item code, the VAT and gross amounts and the combined second name line have no column in
    // this layout. The second name gets a control of its own further down.
    felretesz(r, {"QRLabel_10090", "QRLabel_10090_lang", "QRLabel_afa2", "QRLabel_afa2_nyelv", "QRLabel_10120",
                  "QRLabel_10120_lang", "QRDBText_tetel_azonosito_kod", "QRDBText_afa_szazalek", "QRDBText_AFA_arbevetel",
                  "QRDBText_brutto_arbevetel", "QRDBText_Masodik_sor", "QRDBText_masodik_sor_langtext",
                  "QRDBText_mee_langtext", "QRExpr_Afaosszeg", "QRExpr_Bruttoosszeg", "QRLabel_kerekites",
                  "QRDBText_kerekites", "QRDBText_AFA_arbevetel_vegosszeg", "QRDBText_brutto_arbevetel_vegosszeg"});
    tervezo::SzamlaTervezo t = Tervezo(r);
    const QFont felirat = betu(9, true);
    // Captions and their twins by their names.
    const std::pair<const char*, std::pair<int, int>> feliratok[] = {
        {"QRLabel_10080", {0, 29}},   {"QRLabel_10085", {60, 285}}, {"QRLabel_10095", {345, 69}},
        {"QRLabel_10100", {415, 30}}, {"QRLabel_10105", {448, 80}}, {"QRLabel_10125", {530, 80}},
        {"QRLabel_10115", {613, 105}},
    };
    // A caption and its language twin get the same left edge and width, but only the caption
    // itself gets the bold font. The name caption runs from 60 to 345 because it heads both the
    // name and the second name line.
    for (const auto& [nev, xw] : feliratok) {
        for (const QString& n : {QString::fromLatin1(nev), QString::fromLatin1(nev) + QStringLiteral("_lang")})
            if (Control* c = r.control(n)) {
                hely(c, xw.first, xw.second);
                c->geometry.moveTop(0);
                if (!n.endsWith(QLatin1String("_lang"))) c->font = felirat;
            }
    }
    // The base uses the second of these captions for the gross amount. Here it heads the gross
    // unit price, so its text is replaced as well as its place.
    if (Control* c = r.control(QStringLiteral("QRLabel_10105"))) c->caption = QStringLiteral("Nettó ár");
    if (Control* c = r.control(QStringLiteral("QRLabel_10125"))) c->caption = QStringLiteral("Bruttó ár");
    if (fej) t.cimke(*fej, QStringLiteral("QRLabel_ccs"), QStringLiteral("Ccs"), pxToMm(30), 0, pxToMm(30), 4.5, felirat);
    if (Band* b = r.band(QStringLiteral("ChildBand5"))) b->height = pxToMm(8);

    // The line: category code, name, second name line, numbers.
    if (sor) {
        // The line number takes the same 0 and 29 as its caption in the table above. Later edits
        // to a column need both places changed.
        hely(r.control(QStringLiteral("QRSysData_sorszam")), 0, 29);
        t.adat(*sor, QStringLiteral("QRDBText_f1_ccs"), QStringLiteral("f1_ccs"), pxToMm(30), 0, pxToMm(30), 4.5,
               betu(9, true));
        // Long texts wrap and the field grows downwards instead of being cut. The name covers 62
        // to 231 and the second name 237 to 344, so both stay under their shared caption.
        auto nyujto = [&](const char* nev, const char* mezo, int x, int w, bool felkover) {
            Control& c = t.adat(*sor, QString::fromLatin1(nev), QString::fromLatin1(mezo), pxToMm(x), 0, pxToMm(w), 4.5,
                                betu(9, felkover, false, true));
            c.wordWrap = true;
            c.autoStretch = true;
        };
        nyujto("QRDBText_nev", "nev", 62, 169, false);
        nyujto("QRDBText_sor2", "sor2", 237, 107, true);
        const std::pair<const char*, std::pair<int, int>> mezok[] = {
            {"QRDBText_mennyiseg", {345, 69}},
            {"QRDBText_mee", {415, 30}},
            {"QRDBText_netto_egysegar", {448, 80}},
            {"QRDBText_netto_arbevetel", {613, 105}},
        };
        // The base's number fields are reused with the places of their captions. The top is set to
        // 0 as well, so that they share a row with the names.
        for (const auto& [nev, xw] : mezok)
            if (Control* c = r.control(QString::fromLatin1(nev))) {
                hely(c, xw.first, xw.second);
                c->geometry.moveTop(0);
            }
        // The design has no gross unit price of its own to move, so one is added at 530, under the
        // reused gross caption.
        Control& b = t.adat(*sor, QStringLiteral("QRDBText_brutto_egysegar"), QStringLiteral("brutto_egysegar"),
                            pxToMm(530), 0, pxToMm(80), 4.5, betu(8), tervezo::kRight, QStringLiteral("###,###,##0.00##"));
        b.tag = 0;
    }
    // The note starts level with the item name and runs to 718, the right edge of the net amount
    // column (613 + 105).
    if (Control* c = r.control(QStringLiteral("QRDBText_sor_megjegyzes"))) hely(c, 62, 718 - 62);

    // Net sums only, under "Nettó összeg"; the total row is the net total.
    hely(r.control(QStringLiteral("QRExpr_Nettoosszeg")), 613, 105);
    // The total caption and value leave the sum band because the value step below switches that
    // band off. On the summary band, which the same step switches on, they still print.
    Band* summary = r.band(QStringLiteral("QRBand_Summary"));
    if (summary) {
        for (const char* n : {"QRLabel_10130", "QRDBText_netto_arbevetel_vegosszeg"})
            if (Band* s2 = r.band(QStringLiteral("ChildBand_sum2"))) s2->moveControlTo(QString::fromLatin1(n), *summary);
        hely(r.control(QStringLiteral("QRDBText_netto_arbevetel_vegosszeg")), 613, 105);
        if (Control* c = r.control(QStringLiteral("QRDBText_netto_arbevetel_vegosszeg"))) c->font.setBold(true);
        // This handler makes the band print without a condition. It also sets the caption's place
        // at print time, so a place given to it between design and printing does not last. The
        // width is 613 - 10 = 603 pixels, which ends 10 pixels before the net total.
        summary->beforePrint = [this](Band& b, bool& print) {
            print = true;
            if (Control* c = b.control(QStringLiteral("QRLabel_10130"))) {
                c->geometry.moveLeft(0);
                c->geometry.setWidth(pxToMm(613 - 10));
            }
        };
    }
    // The language twin gets the same place as the caption, but once, at design time.
    if (Control* c = r.control(QStringLiteral("QRLabel_10130_lang"))) {
        c->geometry.moveLeft(0);
        c->geometry.setWidth(pxToMm(613 - 10));
    }
}

void TQuickRep_visszaigazolas_egyedi_68::ErtekekAlkalmaz()
{
    // The base applies its own values first, so the switches below have the last word on these
    // bands.
    TQuickRep_visszaigazolas::ErtekekAlkalmaz();
    // No second rows and no gross totals row.
    for (const char* n : {"ChildBand16", "ChildBand_Lang2", "ChildBand_masodik_sor", "ChildBand_Lang5", "ChildBand_lang8",
                          "ChildBand_sum2"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = false;
    // The summary band now carries the net total, so it must be on whatever the base decided.
    if (Band* b = Sav(QStringLiteral("QRBand_Summary"))) b->enabled = true;
}

// ---- purchase order, one customer's ----------------------------------------------------------

TQuickRep_kimenomegrendelo_PRAD::TQuickRep_kimenomegrendelo_PRAD(TDM& dm)
    : TQuickRep_kimenomegrendelo(dm, QStringLiteral("TQuickRep_kimenomegrendelo_PRAD"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_kimenomegrendelo_PRAD::OldalValtozat() const
{
    // The box is replaced as a whole only after the base has edited its entries by index, since
    // those edits need the longer list. The three new entries fill the same width: 70 + 60 + 60 =
    // 190. The base's pre-print step still looks for the deadline and payment controls and skips
    // those it does not find.
    Oldal o = TQuickRep_kimenomegrendelo::OldalValtozat();
    // Neither deadlines nor the payment method.
    o.adatok = {
        {60045, QStringLiteral("Megrendelés száma"), QStringLiteral("Bizonylatszam"), 0, 70,
         QStringLiteral("QRDBText_bizonylatszam2")},
        {10055, QStringLiteral("Kelte"), QStringLiteral("kelte"), 70, 60, QStringLiteral("QRDBText_kelte")},
        {10070, QStringLiteral("Pénznem"), QStringLiteral("deviza_nev"), 130, 60, QStringLiteral("QRDBText_deviza_nev")},
    };
    return o;
}

void TQuickRep_kimenomegrendelo_PRAD::Tervez(Report& r)
{
    TQuickRep_kimenomegrendelo::Tervez(r);
    // Column 3 is the one at pixel 24 in this table, next to the line number.
    egySorba(r, kPradMegrendelo, 3, QStringLiteral("Sor2"));
    felretesz(r, {"QRLabel_tulajdonos"});
    // The partner block stands once, at the top of the first page; the box
    // and the signature on the first page only.
    csakElsoLapon(this, r, {"ChildBand2", "ChildBand_Lang11", "ChildBand4", "ChildBand_Lang1", "ChildBand7",
                            "PageFooterBand1", "ChildBand6", "ChildBand_Lang3"});
}

void TQuickRep_kimenomegrendelo_PRAD::ElotteNyomtat()
{
    // The base hides and fills its own controls first; the second-name caption is then taken from
    // the settings.
    TQuickRep_kimenomegrendelo::ElotteNyomtat();
    if (Control* c = Elem(QStringLiteral("QRLabel_sor2"))) c->caption = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
}

QString TQuickRep_kimenomegrendelo_PRAD::SztornoMegjegyzes() const
{
    // This replaces the purchase order's wording, which also looks at the document that cancelled
    // this one. Here only the document that this one cancelled is named.
    return dokumentumSztorno(dm(), Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt());
}

// ---- purchase order 69 -----------------------------------------------------------------------

TQuickRep_kimenomegrendelo_egyedi_69::TQuickRep_kimenomegrendelo_egyedi_69(TDM& dm)
    : TQuickRep_kimenomegrendelo(dm, QStringLiteral("TQuickRep_kimenomegrendelo_egyedi_69"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_kimenomegrendelo_egyedi_69::OldalValtozat() const
{
    // Keeps the purchase order's box, columns and switched-off parts, and changes only the
    // issuer's caption and the line note.
    Oldal o = TQuickRep_kimenomegrendelo::OldalValtozat();
    o.kiallitoFelirat = QStringLiteral("Kiállító:");
    o.sorMegjegyzes = true;
    return o;
}

void TQuickRep_kimenomegrendelo_egyedi_69::Tervez(Report& r)
{
    TQuickRep_kimenomegrendelo::Tervez(r);
    // The combined second name line is put away because the second name gets its own field beside
    // the item name.
    felretesz(r, {"QRDBText_Masodik_sor", "QRDBText_masodik_sor_langtext"});
    if (Band* sor = r.band(QStringLiteral("QRBand_Detail"))) {
        tervezo::SzamlaTervezo t = Tervezo(r);
        // Both fields wrap and grow, so a long name lengthens the row. The name ends at 71 + 241 =
        // 312 and the second name starts at 314.
        auto nyujto = [&](const char* nev, const char* mezo, int x, int w, bool felkover, int tag) {
            Control& c = t.adat(*sor, QString::fromLatin1(nev), QString::fromLatin1(mezo), pxToMm(x), 0, pxToMm(w), 4.5,
                                betu(9, felkover));
            c.wordWrap = true;
            c.autoStretch = true;
            c.tag = tag;
        };
        // Tag 2 is the value that TetelNevTag returns for the purchase order, so the new name
        // field carries the name column's tag. The second name takes 0 and belongs to no numbered
        // column.
        nyujto("QRDBText_nev", "nev", 71, 241, false, 2);
        nyujto("QRDBText_sor2", "sor2", 314, 399, true, 0);
    }
}

QString TQuickRep_kimenomegrendelo_egyedi_69::SztornoMegjegyzes() const
{
    return dokumentumSztorno(dm(), Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt());
}

void TQuickRep_kimenomegrendelo_egyedi_69::ErtekekAlkalmaz()
{
    // Runs after the purchase order's price switches, which stay in force for this variant.
    TQuickRep_kimenomegrendelo::ErtekekAlkalmaz();
    // No second-language name row.
    if (Band* b = Sav(QStringLiteral("ChildBand_lang8"))) b->enabled = false;
}

// ---- request for quote ------------------------------------------------------------------------

TQuickRep_arajalatkero::TQuickRep_arajalatkero(TDM& dm)
    : TQuickRep_kimenomegrendelo(dm, QStringLiteral("TQuickRep_arajalatkero"))
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_arajalatkero::OldalValtozat() const
{
    Oldal o = TQuickRep_kimenomegrendelo::OldalValtozat();
    // Only the title's text changes. Its key stays 60000, in line with the title control
    // QRLabel_60000 that this class inherits.
    o.cim = QStringLiteral("ÁRAJÁNLATKÉRŐ");
    o.kiallitoFelirat = QStringLiteral("Kiállító:");
    // The first box entry is the document number set by the purchase order, so this relies on that
    // entry staying in front.
    o.adatok.front().felirat = QStringLiteral("Ajánlatkérő száma");
    return o;
}

QString TQuickRep_arajalatkero::SztornoMegjegyzes() const
{
    return dokumentumSztorno(dm(), Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt());
}

void TQuickRep_arajalatkero::FejSzamitott(platform::db::Dataset& ds)
{
    // A request prints no clause.
    ds.fieldByName(QStringLiteral("zaradek")).setValue(QString());
}

void TQuickRep_arajalatkero::ElotteNyomtat()
{
    // The base has already hidden the deadlines and payment method that the order lacks. What
    // follows can only hide more.
    TQuickRep_kimenomegrendelo::ElotteNyomtat();
    QString adoszam;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    // The owner's tax number, trimmed of spaces around it, selects the print layout. For other
    // layouts the step ends here and the base's choice stands.
    if (owners::ownerSwitches(adoszam.trimmed()).printLayouts != owners::PrintLayouts::Prad) return;
    // This owner's requests name neither deadlines nor the payment method.
    for (const char* n : {"QRLabel_60050", "QRLabel_60050_lang", "QRDBText_telj_datum", "QRLabel_60060",
                          "QRLabel_60060_lang", "QRDBText_fiz_hatarido", "QRLabel_60065", "QRLabel_60065_lang",
                          "QRDBText_fizetesmod_szla", "QRDBText_fizetesmod_szla_langtext"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = false;
}

} // namespace printing
