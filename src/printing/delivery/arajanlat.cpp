/*
 * Lays out and prints price quotes: an itemised form, a cover, a page of free text and a narrow
 * strip version of the itemised form. In each form Tervez builds bands and controls under fixed
 * names, and ElotteNyomtat finds them again by those names to set captions, positions and
 * visibility; a name that is not found is passed over silently. Callbacks attached in Tervez
 * decide during layout what prints, reading the current header and item through Fej and Tetel. A
 * single form goes out through Print, while ArajanlatOsszetett joins several into one document for
 * the printer or a preview.
 */
#include "printing/delivery/arajanlat.h"

#include <stdexcept>

#include "data/info_lookups.h"
#include "data/document_texts.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/services.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "platform/report/painter.h"
#include "platform/report/text_metrics.h"
#include "printing/print_settings.h"
#include "printing/szamla_tekercs.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;
using platform::report::Document;

namespace {

// Quantities and unit prices show at least two and at most four decimals: 12.5 becomes 12.50,
// while 1.2345 keeps its four digits. Amounts use the mask below with exactly two.
const QString kAjTizedes4 = QStringLiteral("###,###,##0.00##");
const QString kAjTizedes2 = QStringLiteral("###,###,##0.00");
constexpr double kAjSzelesseg = 190;

// The columns (pixels at 96 per inch) by their number.
const int kAjOszlop[11][2] = {{0, 0},     {4, 29},   {36, 77},  {36, 677}, {115, 80}, {197, 62},
                            {261, 100}, {363, 105}, {471, 32}, {505, 105}, {613, 105}};
// The clause's lines are joined by a carriage return: each on a row of its own.
void zaradekSorokban(Control& c)
{
    // Field and source are copied out first because the expression runs after this function has
    // returned; the source must live as long as the control. The control has to be bound to its
    // field already, so the callers do this after szovegSav has created it. Without a source the
    // text is empty.
    const QString mezo = c.field;
    platform::report::DataSource* forras = c.source;
    c.kind = ControlKind::ExprMemo;
    c.wordWrap = true;
    c.autoStretch = true;
    c.expression = [mezo, forras] {
        QString s = forras ? forras->value(mezo).toString() : QString();
        // The pair is replaced first. If the single carriage return went first, each pair would
        // become two line breaks and leave an empty row between the lines.
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return s;
    };
}

// The index is the column number, counted from 1. Column 10 starts at 613 and is 105 wide, so it
// ends at 718 pixels, about 189.97 mm, just inside kAjSzelesseg. Column 3, the item name, overlaps
// columns 2 and 4 to 10 because it stands on a row of its own above them.
double ajX(int tag) { return pxToMm(kAjOszlop[tag][0]); }
double ajW(int tag) { return pxToMm(kAjOszlop[tag][1]); }

} // namespace

// Valid types are 0 to 12, one for each entry of the table; any other number gives an empty
// heading. The callers convert the field with toInt, so an empty or non-numeric value arrives as 0
// and gets the first heading. A new entry needs the upper limit raised with it.
QString TetelTipusSzoveg(int tipus)
{
    static const char* const szovegek[] = {
        "Szolgáltatási tétel",      "Áru",
        "Késztermék",               "Félkésztermék",
        "Alapanyag",                "Mezőgazdasági termék",
        "Göngyöleg",                "Közvetített szolgáltatási tétel",
        "Nem készletkezelt termék", "Szállítás / futár tétel",
        "Előleg jellegű tétel",     "Bérleti díj jellegű tétel",
        "Jövedéki adó tétel",
    };
    if (tipus < 0 || tipus > 12) return {};
    return QString::fromUtf8(szovegek[tipus]);
}

// ---- common ------------------------------------------------------------------------------

ArajanlatLayout::ArajanlatLayout(TDM& dm, QString className) : SzallitoLayout(dm, std::move(className)) {}

// Lays out this one form and prints it at once. An exception from ArajanlatNyomtatas passes
// through to the caller.
void ArajanlatLayout::Print()
{
    const Document d = Elrendez(1);
    ArajanlatNyomtatas(d, PrinterName);
}

// These are the keys of the label chains that start at the left edge, in the page header and in
// the discount row. Both have an _after control behind the label. Chain 70205 is not listed,
// because JobbraZar places it from the right edge.
std::vector<QStringList> ArajanlatLayout::SorLancok() const
{
    return {
        Lanc(10005, true),
        Lanc(10135, true),
    };
}

// Page header shared by the itemised quote and the text page. The position given to chain 70205 is
// provisional: JobbraZar moves it to the right edge later, so a form that uses this header also
// has to call JobbraZar(70205) from its ElotteNyomtat.
void ArajanlatLayout::LapFejlec(Report& r)
{
    tervezo::SzamlaTervezo t = Tervezo(r);
    Band& fej = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 14);
    fej.childrenWhenSuppressed = true;
    fej.frame.bottom = true;
    t.lanc(fej, 10005, QStringLiteral("Lap:"), 0, 1, 8, 4.2, betu(8));
    Control& lap = fej.addControl(ControlKind::PageNumber, QStringLiteral("QRLabel_10005_after"), QRectF(9, 1, 20, 4.2));
    lap.caption = QStringLiteral("%1");
    lap.font = betu(8);
    t.lanc(fej, 70205, QStringLiteral("Ajánlatunk száma:"), 120, 1, 30, 4.2, betu(9, true));
    t.fejAdat(fej, QStringLiteral("QRDBText_bizonylatszam"), QStringLiteral("Bizonylatszam"), 100, 6, 90, 7, betu(14),
              kRight);
}

// Sets a label chain against the right edge, working from right to left: translation, slash,
// Hungarian label. Widths are measured from the captions and fonts as they stand at the call, so
// these must be final by then. Without a language the slash and the translation are switched off
// and the label alone ends at the edge. If the label is missing, nothing is changed.
void ArajanlatLayout::JobbraZar(int kulcs)
{
    Control* hu = Elem(QStringLiteral("QRLabel_%1").arg(kulcs));
    Control* per = Elem(QStringLiteral("QRLabel_%1_slash").arg(kulcs));
    Control* tr = Elem(QStringLiteral("QRLabel_%1_lang").arg(kulcs));
    if (!hu) return;
    const bool nyelv = !NyelvKulcs().isEmpty();
    const double gap = pxToMm(4);
    double jobb = kAjSzelesseg;
    // jobb is the right edge still free. With texts of 20, 1 and 30 mm and a gap of 1.06 mm, the
    // translation starts at 190 - 20.5 = 169.5, the slash at 168.44 - 1.5 = 166.94 and the label
    // at 165.88 - 30.5 = 135.38.
    auto tesz = [&jobb, gap](Control* c) {
        c->geometry.setWidth(platform::report::textWidthMm(c->caption, c->font) + 0.5);
        c->geometry.moveLeft(jobb - c->geometry.width());
        jobb = c->geometry.left() - gap;
    };
    if (per) per->enabled = nyelv;
    // The language can only switch a translation off here; one that was off before stays off.
    if (tr) tr->enabled = tr->enabled && nyelv;
    if (nyelv && per && tr) {
        tesz(tr);
        tesz(per);
    }
    tesz(hu);
}

// ---- itemised quote ------------------------------------------------------------------------

QStringList ArajanlatTetelSablon(QStringList szallito)
{
    // The delivery note's lines, by item type instead of VAT key.
    szallito[5] = QStringLiteral("   order by rm.tetel_tipus, rm.kod");
    return szallito;
}

// Gives the item's second text: the full name with the remark and egyed_info if nev_teljes is
// filled, otherwise the text from GetMasodik_sor. The lookup uses findField and tests for null, so
// a dataset without one of these columns is treated as if the value were empty.
QString ArajanlatMasodikSor(TDM& dm, platform::db::Dataset& ds, int prev)
{
    auto szoveg = [&ds](const char* n) {
        platform::db::Field* f = ds.findField(QString::fromLatin1(n));
        return f ? f->asString() : QString();
    };
    const QString teljes = szoveg("nev_teljes");
    return !teljes.isEmpty() ? teljes + szoveg("megjegyzes").trimmed() + QStringLiteral(" ") + szoveg("egyed_info")
                             : textsOf(dm).GetMasodik_sor(ds, QStringLiteral("10"), prev);
}

TQuickRep_arajanlat::TQuickRep_arajanlat(TDM& dm, const QString& className)
    : ArajanlatLayout(dm, className)
{
}

QStringList TQuickRep_arajanlat::TetelSablon() const { return ArajanlatTetelSablon(SzallitoLayout::TetelSablon()); }

void TQuickRep_arajanlat::TetelSzamitott(platform::db::Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(ArajanlatMasodikSor(dm(), ds, Prev));
}

// Extends the header's clause with the planned terms, each behind a carriage return that
// zaradekSorokban later turns into a new row. The payment method is added in every case; the two
// dates only when they differ from the quote's own date. With delivery on the day of the quote and
// payment eight days later, two lines are added, the method and the due date. The text is appended
// to what the field holds, so a second run on the same record would repeat the lines.
void TQuickRep_arajanlat::FejSzamitott(platform::db::Dataset& ds)
{
    platform::db::Field& z = ds.fieldByName(QStringLiteral("zaradek"));
    const QDate kelte = ds.fieldByName(QStringLiteral("kelte")).value().toDate();
    auto datum = [&ds](const char* n) { return ds.fieldByName(QString::fromLatin1(n)).value().toDate(); };
    QString s = z.asString();
    if (datum("telj_datum") != kelte)
        s += QStringLiteral("\rA tervezett teljesítés dátuma: ") + datum("telj_datum").toString(QStringLiteral("yyyy.MM.dd."));
    s += QStringLiteral("\rA tervezett fizetés módja: ") + ds.fieldByName(QStringLiteral("fizetesmod_szla")).asString();
    if (datum("fiz_hatarido") != kelte)
        s += QStringLiteral("\rA tervezett fizetési határidő dátuma: ")
             + datum("fiz_hatarido").toString(QStringLiteral("yyyy.MM.dd."));
    z.setValue(s);
}

// Builds the bands as chains: each t.gyerek call hangs a band under the one passed in, so a band
// inserted in the middle means passing it on as the parent of the next one. The callbacks run
// after this method has returned, so they capture this or copies, not references to the local
// helpers.
void TQuickRep_arajanlat::Tervez(Report& r)
{
    tervezo::SzamlaTervezo t = Tervezo(r);
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };
    LapFejlec(r);

    Band& cim = r.addBand(BandKind::Title, QStringLiteral("QRBand1"), 12);
    cim.childrenWhenSuppressed = true;
    t.cimke(cim, QStringLiteral("QRLabel_70225"), QStringLiteral("Tételes árajánlat"), 0, 1, kAjSzelesseg, 6,
            betu(14, true), kCenter);
    t.nyelv(cim, 70225, 0, 7, kAjSzelesseg, 5, betu(11, true), kCenter);

    // ---- column captions ----
    struct Fejlec {
        int tag;
        int kulcs; // 0: no language key
        QString felirat;
    };
    // Makes one caption or its translation from the same table entry, so the two stand at the same
    // place. Alignment matches the values below: columns 1, 5 and 8 centred, 2 and 3 to the left,
    // the others to the right. An entry without a key repeats its own text in the language row,
    // under a second name so that lookups by name can tell the two apart.
    auto felirat = [&](Band& b, const Fejlec& f, bool forditas) {
        const int align = f.tag >= 4 && f.tag != 5 && f.tag != 8 ? kRight : f.tag == 5 || f.tag == 8 || f.tag == 1 ? kCenter : kLeft;
        Control& c = forditas ? (f.kulcs ? t.nyelv(b, f.kulcs, ajX(f.tag), 0, ajW(f.tag), 4, betu(8, true, true, true), align)
                                         : t.cimke(b, QStringLiteral("QRLabel_afa2_nyelv"), f.felirat, ajX(f.tag), 0, ajW(f.tag),
                                                   4, betu(8, true, false, true), align))
                              : t.cimke(b, f.kulcs ? QStringLiteral("QRLabel_%1").arg(f.kulcs) : QStringLiteral("QRLabel_afa2"),
                                        f.felirat, ajX(f.tag), 0, ajW(f.tag), 4.5, betu(9, true, false, true), align);
        // The column number is kept on the caption; the fields and sums of that column carry the
        // same tag.
        c.tag = f.tag;
    };
    const Fejlec sor1[] = {{1, 10080, QStringLiteral("No.")}, {3, 10085, QStringLiteral("Tétel megnevezése")}};
    const Fejlec sor2[] = {{2, 10090, QStringLiteral("Tétel besorolás")}, {4, 10095, QStringLiteral("Mennyiség")},
                           {5, 10100, QStringLiteral("Mee")},             {6, 10105, QStringLiteral("Egységár")},
                           {7, 10115, QStringLiteral("Nettó összeg")},    {8, 0, QStringLiteral("ÁFA")},
                           {9, 10120, QStringLiteral("ÁFA összeg")},      {10, 10125, QStringLiteral("Bruttó összeg")}};
    // The captions take two rows, the item name above the figures, and each row is followed by its
    // translation. The last child band only draws the closing rule. ElotteNyomtat switches the two
    // translation rows off when there is no language.
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), 4.5);
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    for (const Fejlec& f : sor1) felirat(h2, f, false);
    Band& lang9 = t.gyerek(h2, QStringLiteral("ChildBand_Lang9"), 4);
    for (const Fejlec& f : sor1) felirat(lang9, f, true);
    Band& b16 = t.gyerek(lang9, QStringLiteral("ChildBand16"), 4.5);
    for (const Fejlec& f : sor2) felirat(b16, f, false);
    Band& lang2 = t.gyerek(b16, QStringLiteral("ChildBand_Lang2"), 4);
    for (const Fejlec& f : sor2) felirat(lang2, f, true);
    t.gyerek(lang2, QStringLiteral("ChildBand1"), 1).frame.top = true;

    // ---- groups by item type ----
    Band& gh = r.addGroup(QStringLiteral("tetel_tipus"), QStringLiteral("QRGroup_GH1"), 5, QStringLiteral("QRBand_GF1"), 4.8);
    gh.frame.bottom = true;
    {
        Control& c = gh.addControl(ControlKind::ExprMemo, QStringLiteral("QRDBText_tetel_tipus_szoveg"), QRectF(0, 0.5, kAjSzelesseg, 4.2));
        c.font = betu(9, true);
        c.expression = [this] { return TetelTipusSzoveg(Tetel(QStringLiteral("tetel_tipus")).toInt()); };
    }
    Band& gf = *gh.groupFooter;
    gf.childrenWhenSuppressed = true;
    gf.frame.top = true;

    // ---- lines ----
    Band& detail = t.tetelSav(QStringLiteral("QRBand_Detail"), 4.5,
                              {.szamX = ajX(1), .szamW = ajW(1), .szamIgazitas = kCenter, .szamTag = 1, .nevX = ajX(3),
                               .nevW = ajW(3), .nevBetu = betu(9, true, false, true), .nevTag = 3});
    Band& lang8 = t.gyerek(detail, QStringLiteral("ChildBand_lang8"), 4);
    t.adat(lang8, QStringLiteral("QRDBText_masodik_sor_langtext"), QStringLiteral("masodik_sor_langtext"), ajX(3), 0, ajW(3), 4,
           betu(8, false, true))
        .tag = 3;
    Band& msor = t.gyerek(lang8, QStringLiteral("ChildBand_masodik_sor"), 4.5);
    // Places a field of the figures row by its column number, which gives position, width and tag
    // at once and so keeps it under its caption.
    auto mezo = [&](const char* name, const char* field, int tag, const QString& mask, int align) {
        t.adat(msor, QString::fromLatin1(name), QString::fromLatin1(field), ajX(tag), 0, ajW(tag), 4.5, betu(8, false, false, true),
               align, mask)
            .tag = tag;
    };
    mezo("QRDBText_tetel_azonosito_kod", "tetel_azonosito_kod", 2, {}, kLeft);
    mezo("QRDBText_mennyiseg", "mennyiseg", 4, kAjTizedes4, kRight);
    mezo("QRDBText_mee", "mee", 5, {}, kCenter);
    mezo("QRDBText_netto_egysegar", "netto_egysegar", 6, kAjTizedes4, kRight);
    mezo("QRDBText_netto_arbevetel", "netto_arbevetel", 7, kAjTizedes2, kRight);
    mezo("QRDBText_afa_szazalek", "AFA_szazalek", 8, QStringLiteral("#0 %"), kCenter);
    mezo("QRDBText_AFA_arbevetel", "AFA_arbevetel", 9, kAjTizedes2, kRight);
    mezo("QRDBText_brutto_arbevetel", "brutto_arbevetel", 10, kAjTizedes2, kRight);
    Band& lang5 = t.gyerek(msor, QStringLiteral("ChildBand_Lang5"), 4);
    t.adat(lang5, QStringLiteral("QRDBText_mee_langtext"), QStringLiteral("mee_langtext"), ajX(5), 0, ajW(5), 4, betu(7, false, true),
           kCenter)
        .tag = 5;
    // Runs before each item. The name band and the figures band get the same colour from the line
    // number, so the two rows of one item look alike.
    detail.beforePrint = [this](Band&, bool& print) {
        print = VanTetel();
        const QColor szin = SorSzin(report().lineNumber());
        for (const char* n : {"QRBand_Detail", "ChildBand_masodik_sor"})
            if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
        // The VAT fields are decided anew for each item, because one with AFA_mentes 1 shows none.
        // This overwrites what ElotteNyomtat set for these two controls, so the option has to be
        // part of the test; otherwise VAT would appear on lines whose other amounts are hidden.
        const bool afa = UtolsoArajanlatOpciok().osszegek_soronkent && Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
        for (const char* n : {"QRDBText_afa_szazalek", "QRDBText_AFA_arbevetel"})
            if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = afa;
    };
    // The child bands repeat the detail's own test, so that without an item these rows do not come
    // out either.
    lang8.beforePrint = vanTetel;
    msor.beforePrint = vanTetel;
    lang5.beforePrint = vanTetel;

    // Discount detail under a discounted line.
    auto kedvezmenyes = [this]() {
        return VanTetel() && BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
               && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > Decimal(0)
               && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0;
    };
    // The template text is left empty here because its wording comes from the settings;
    // ElotteNyomtat fills it in, finding the control by the name given here.
    auto memo = [&](Band& b, const char* nev) {
        t.kedvezmenyMemo(b, QString::fromLatin1(nev), QRectF(ajX(3), 0, ajW(3), 4.2), betu(8, false, true), QString(),
                         TetelErtek());
    };
    Band& kedv = t.gyerek(lang5, QStringLiteral("ChildBand_kedvezmeny"), 4.2);
    memo(kedv, "QRExprMemo_kedv");
    kedv.beforePrint = [kedvezmenyes](Band&, bool& print) { print = kedvezmenyes(); };
    Band& lang15 = t.gyerek(kedv, QStringLiteral("ChildBand_Lang15"), 4.2);
    memo(lang15, "QRExprMemo_kedv_langtext");
    lang15.beforePrint = [this, kedvezmenyes](Band&, bool& print) { print = kedvezmenyes() && !NyelvKulcs().isEmpty(); };

    // ---- group sums ----
    auto osszeg = [&](Band& b, const char* nev, const char* mezoNev, int tag, bool fejbol, const QFont& f) -> Control& {
        Control& c = fejbol ? t.fejAdat(b, QString::fromLatin1(nev), QString::fromLatin1(mezoNev), ajX(tag), 0, ajW(tag), 4.8, f,
                                        kRight, kAjTizedes2)
                            : t.osszegHelyen(b, QString::fromLatin1(nev), QString::fromLatin1(mezoNev), tag, ajX(tag), ajW(tag), 0,
                                             4.8, f, kAjTizedes2);
        c.tag = tag;
        return c;
    };
    // The sums start again after each footer. Without the reset, two groups of 100 and 50 would
    // show subtotals of 100 and 150 instead of 100 and 50.
    osszeg(gf, "QRExpr_Nettoosszeg", "netto_arbevetel", 7, false, betu(8, true)).resetAfterPrint = true;
    osszeg(gf, "QRExpr_Afaosszeg", "AFA_arbevetel", 9, false, betu(8, true)).resetAfterPrint = true;
    osszeg(gf, "QRExpr_Bruttoosszeg", "brutto_arbevetel", 10, false, betu(8, true)).resetAfterPrint = true;
    // Subtotals depend on their own option, separate from the line amounts. The VAT sum follows
    // the AFA_mentes value of the item that is current when the footer prints.
    gf.beforePrint = [this](Band& b, bool& print) {
        print = UtolsoArajanlatOpciok().reszosszegek;
        if (Control* c = b.control(QStringLiteral("QRExpr_Afaosszeg"))) c->enabled = Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
    };

    // ---- totals ----
    const double leirasSzel = ajX(7) - pxToMm(10);
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 4.8);
    summary.childrenWhenSuppressed = true;
    summary.frame.top = true;
    t.cimke(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0, leirasSzel, 4.8, betu(8, true),
            kRight);
    osszeg(summary, "QRDBText_kerekites", "kerekites", 10, true, betu(8, true));
    // The rounding row prints only if the value is still non-zero at two decimals: 0.02 shows,
    // 0.004 does not. The grand totals hang under this band, which is why childrenWhenSuppressed
    // is set on it: they have to print without the rounding row too.
    summary.beforePrint = [this](Band&, bool& print) {
        print = !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero();
    };
    Band& sum2 = t.gyerek(summary, QStringLiteral("ChildBand_sum2"), 5);
    sum2.frame.top = true;
    t.cimke(sum2, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0, leirasSzel, 5, betu(9, true), kRight);
    osszeg(sum2, "QRDBText_netto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg", 7, true, betu(9));
    osszeg(sum2, "QRDBText_AFA_arbevetel_vegosszeg", "AFA_arbevetel_vegosszeg", 9, true, betu(9));
    osszeg(sum2, "QRDBText_brutto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg", 10, true, betu(9, true));
    Band& lang7 = t.gyerek(sum2, QStringLiteral("ChildBand_Lang7"), 4);
    t.nyelv(lang7, 10130, 0, 0, leirasSzel, 4, betu(8, true), kRight);
    Band& b15 = t.gyerek(lang7, QStringLiteral("ChildBand15"), 2);
    b15.frame.top = true;
    Band& b8 = t.gyerek(b15, QStringLiteral("ChildBand8"), 5);
    t.lanc(b8, 10135, QStringLiteral("Kedvezmény összege:"), 0, 0, 35, 5, betu(9, true));
    t.cimke(b8, QStringLiteral("QRLabel_10135_after"), QString(), 36, 0, 60, 5, betu(9, true));
    b8.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
    Band& zar = t.szovegSav(b8, QStringLiteral("ChildBand_zaradek"), QStringLiteral("QRDBText_zaradek"),
                            QStringLiteral("zaradek"), kAjSzelesseg, betu(8, false, true),
                            [this] { return Fej(QStringLiteral("zaradek")).toString(); });
    Band& lang13 = t.szovegSav(zar, QStringLiteral("ChildBand_Lang13"), QStringLiteral("QRDBText_zaradek_langtext"),
                               QStringLiteral("zaradek_langtext"), kAjSzelesseg, betu(8, false, true),
                               [this] { return Fej(QStringLiteral("zaradek_langtext")).toString(); });
    // Comes after the two szovegSav calls, because zaradekSorokban reads the field and source they
    // have set. Without it the lines added by FejSzamitott would stay joined by bare carriage
    // returns.
    for (const char* n : {"QRDBText_zaradek", "QRDBText_zaradek_langtext"})
        if (Control* c = r.control(QString::fromLatin1(n))) zaradekSorokban(*c);
    Band& b3 = t.gyerek(lang13, QStringLiteral("ChildBand3"), 16);
    t.lanc(b3, 70210, QStringLiteral("Ajánlatunk kelte:"), 0, 4, 30, 4.5, betu(9));
    t.fejAdat(b3, QStringLiteral("QRDBText_kelte"), QStringLiteral("kelte"), 31, 4, 30, 4.5, betu(9, true));
    t.cimke(b3, QStringLiteral("QRLabel_alairas"), QStringLiteral("_____________________________"), 120, 4, 60, 4.5, betu(9),
            kCenter);
    t.cimke(b3, QStringLiteral("QRLabel_kiallitotta"), QStringLiteral("Kiállította"), 120, 9, 60, 4.5, betu(8), kCenter);
}

// The inherited step goes first, as the changes below build on the captions and flags it leaves
// behind.
void TQuickRep_arajanlat::ElotteNyomtat()
{
    ArajanlatLayout::ElotteNyomtat();
    // The callbacks from Tervez read the same options again during layout. They must therefore
    // stay unchanged until the layout is done, or line amounts and subtotals could follow
    // different choices.
    const ArajanlatOpciok& o = UtolsoArajanlatOpciok();
    // Line amounts as the options say; their column captions stay.
    for (const char* n : {"QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_afa_szazalek",
                          "QRDBText_AFA_arbevetel", "QRDBText_brutto_arbevetel"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = o.osszegek_soronkent;
    const bool nyelv = !NyelvKulcs().isEmpty();
    // A band that is already off stays off; the others show only with a language set.
    // ChildBand_Lang15 is not in this list because its own callback tests the language.
    for (const char* n : {"ChildBand_Lang2", "ChildBand_Lang5", "ChildBand_Lang7", "ChildBand_lang8", "ChildBand_Lang9",
                          "ChildBand_Lang13"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = b->enabled && nyelv;
    JobbraZar(70205);
    // The main discount row takes its wording from this one setting whatever the language; the
    // translated row below it follows the language key.
    if (Control* c = Elem(QStringLiteral("QRExprMemo_kedv"))) c->caption = Beallitas(QStringLiteral("lang_0000040e")).toString();
    if (nyelv)
        if (Control* c = Elem(QStringLiteral("QRExprMemo_kedv_langtext"))) {
            // Key 0 is mapped to 0000040e, so both rows then get the same wording. Any other key
            // is appended unchanged: 00000407 would read the setting lang_00000407.
            const QString k = NyelvKulcs() == QLatin1String("0") ? QStringLiteral("0000040e") : NyelvKulcs();
            c->caption = Beallitas(QStringLiteral("lang_") + k).toString();
        }
}

// ---- cover -----------------------------------------------------------------------------------

TQuickRep_arajanlat_fedel::TQuickRep_arajanlat_fedel(TDM& dm)
    : ArajanlatLayout(dm, QStringLiteral("TQuickRep_arajanlat_fedel"))
{
}

// Only the two chains at the left edge are listed. The cover's other chains, 70205 and 70210, are
// placed by JobbraZar.
std::vector<QStringList> TQuickRep_arajanlat_fedel::SorLancok() const
{
    return {Lanc(70200), Lanc(70215)};
}

// The whole cover is one band of 270 mm that reads the header source, with each element at a fixed
// height, so a new one needs a free spot chosen by hand. The x of 150 given to chains 70205 and
// 70210 is provisional, since ElotteNyomtat moves both to the right edge.
void TQuickRep_arajanlat_fedel::Tervez(Report& r)
{
    r.dataSource = FejForras();
    tervezo::SzamlaTervezo t = Tervezo(r);
    Band& lap = r.addBand(BandKind::Title, QStringLiteral("QRBand_fedel"), 270);
    auto fejSzoveg = [this](const char* f) { return [this, f] { return Fej(QString::fromLatin1(f)).toString(); }; };
    t.lanc(lap, 70200, QStringLiteral("Árajánlat adó adatai:"), 0, 0, 40, 4.5, betu(9, true));
    {
        Control& c = lap.addControl(ControlKind::ExprMemo, QStringLiteral("QRDBRichText_kiallito_sorok"), QRectF(0, 6, 95, 30));
        c.font = betu(9);
        c.wordWrap = true;
        c.expression = [this] { return Fej(QStringLiteral("kiallito_sorok")).toString().replace(QLatin1String("\r\n"), QLatin1String("\n")); };
    }
    t.lanc(lap, 70215, QStringLiteral("Kapcsolattartó:"), 0, 38, 30, 4.5, betu(9, true));
    {
        Control& c = lap.addControl(ControlKind::ExprMemo, QStringLiteral("QRDBText_kapcsolattarto"), QRectF(0, 43, 95, 4.5));
        c.font = betu(9);
        // The contact's name is not read from a header field: it is looked up from c_userid when
        // the expression runs.
        c.expression = [this] {
            TUserInfo u;
            lookupsOf(dm()).GetUserInfo(Fej(QStringLiteral("c_userid")).toString(), u);
            return u.Nev;
        };
    }
    t.lanc(lap, 70205, QStringLiteral("Ajánlatunk száma:"), 150, 0, 30, 4.5, betu(9, true));
    t.fejAdat(lap, QStringLiteral("QRDBText_bizonylatszam"), QStringLiteral("Bizonylatszam"), 100, 5, 90, 7, betu(14), kRight);
    t.lanc(lap, 70210, QStringLiteral("Ajánlatunk kelte:"), 150, 14, 30, 4.5, betu(9, true));
    t.fejAdat(lap, QStringLiteral("QRDBText_kelte_fent"), QStringLiteral("kelte"), 100, 19, 90, 7, betu(14), kRight);
    t.cimke(lap, QStringLiteral("QRLabel_70000"), QStringLiteral("ÁRAJÁNLAT"), 0, 90, kAjSzelesseg, 16, betu(36, true), kCenter);
    t.nyelv(lap, 70000, 0, 107, kAjSzelesseg, 10, betu(20, true), kCenter);
    // Built into every cover, whether previewed or printed; ElotteNyomtat leaves it on only when
    // Prev is 1.
    Control& elonezet = t.cimke(lap, QStringLiteral("QRLabel_elonezet"), QStringLiteral("** ELŐNÉZET **"), 0, 120, kAjSzelesseg,
                                10, betu(20, true), kCenter);
    elonezet.color = QColor(0x80, 0, 0);
    t.fejAdat(lap, QStringLiteral("QRDBText_nev"), QStringLiteral("nev"), 0, 150, kAjSzelesseg, 7, betu(14, true), kCenter);
    t.fejAdat(lap, QStringLiteral("QRDBText_telepules"), QStringLiteral("telepules"), 0, 158, kAjSzelesseg, 6, betu(12), kCenter);
    t.fejAdat(lap, QStringLiteral("QRDBText_cim"), QStringLiteral("cim"), 0, 165, kAjSzelesseg, 6, betu(12), kCenter);
    t.cimke(lap, QStringLiteral("QRLabel_70220"), QStringLiteral("részére"), 0, 173, kAjSzelesseg, 6, betu(12), kCenter);
    t.nyelv(lap, 70220, 0, 180, kAjSzelesseg, 6, betu(11), kCenter);
    // The date stands on the cover twice. The upper one has the name QRDBText_kelte_fent, so a
    // lookup by name can tell them apart.
    t.fejAdat(lap, QStringLiteral("QRDBText_kelte"), QStringLiteral("kelte"), 0, 255, kAjSzelesseg, 6, betu(12, true), kCenter);
    (void)fejSzoveg;
}

void TQuickRep_arajanlat_fedel::ElotteNyomtat()
{
    ArajanlatLayout::ElotteNyomtat();
    if (Control* c = Elem(QStringLiteral("QRLabel_elonezet"))) c->enabled = Prev == 1;
    // Both calls follow the inherited step, because the captions are measured as they are at this
    // moment.
    JobbraZar(70205);
    JobbraZar(70210);
}

// ---- text pages ------------------------------------------------------------------------------

TQuickRep_arajanlat_megjegyzes::TQuickRep_arajanlat_megjegyzes(TDM& dm)
    : ArajanlatLayout(dm, QStringLiteral("TQuickRep_arajanlat_megjegyzes"))
{
}

// Three bands together form one framed box: remark, gap and standing text share the side borders,
// the first draws the top and the last the bottom. The title stands above the box. Which band
// closes it can change in ElotteNyomtat.
void TQuickRep_arajanlat_megjegyzes::Tervez(Report& r)
{
    r.dataSource = FejForras();
    tervezo::SzamlaTervezo t = Tervezo(r);
    LapFejlec(r);
    Band& b2 = r.addBand(BandKind::Detail, QStringLiteral("QRBand2"), 13);
    b2.childrenWhenSuppressed = true;
    t.cimke(b2, QStringLiteral("QRLabel_70230"), QStringLiteral("Szöveges leírás"), 0, 1, kAjSzelesseg, 6, betu(14, true), kCenter);
    t.nyelv(b2, 70230, 0, 7, kAjSzelesseg, 5, betu(11, true), kCenter);
    Band& megj = t.gyerek(b2, QStringLiteral("ChildBand_megjegyzes"), 6);
    megj.frame.left = megj.frame.right = megj.frame.top = true;
    {
        // The text keeps 1 mm from both side borders: it starts at 1 and is 190 - 2 = 188 mm wide.
        // The 5 mm height is only a start, as the control stretches with the remark.
        Control& c = t.fejAdat(megj, QStringLiteral("QRDBText_Megjegyzes"), QStringLiteral("Megjegyzes"), 1, 0.5,
                               kAjSzelesseg - 2, 5, betu(10));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    Band& szunet = t.gyerek(megj, QStringLiteral("ChildBand_allandoszoveg_szunet"), pxToMm(9));
    szunet.frame.left = szunet.frame.right = true;
    Band& allando = t.gyerek(szunet, QStringLiteral("ChildBand_allandoszoveg"), 5);
    allando.frame.left = allando.frame.right = allando.frame.bottom = true;
    // Only place, font and stretching are set here; the control gets no text in this method.
    Control& rt = allando.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"), QRectF(1, 0, kAjSzelesseg - 2, 5));
    rt.font = betu(9);
    rt.autoStretch = true;
}

// The band of the standing text decides how the box ends, so its flag is read after the inherited
// step. When it is off, the gap is switched off as well and the remark draws the bottom border;
// otherwise the box would stay open below. When it is on, the remark has no bottom border, so no
// line cuts through the box.
void TQuickRep_arajanlat_megjegyzes::ElotteNyomtat()
{
    ArajanlatLayout::ElotteNyomtat();
    Band* allando = Sav(QStringLiteral("ChildBand_allandoszoveg"));
    const bool van = allando && allando->enabled;
    if (Band* b = Sav(QStringLiteral("ChildBand_allandoszoveg_szunet"))) b->enabled = van;
    if (Band* b = Sav(QStringLiteral("ChildBand_megjegyzes"))) b->frame.bottom = !van;
    JobbraZar(70205);
}

// ---- the composite job -------------------------------------------------------------------------

Document ArajanlatOsszefuzes(const QList<BizonylatLayout*>& reports)
{
    Document d;
    for (BizonylatLayout* l : reports)
        if (auto* s = dynamic_cast<SzamlaLayout*>(l)) d.append(s->Elrendez(1));
    return d;
}

// Sends a finished document to the printer as a single copy. An output set in the services takes
// the place of the default one. A normal return means either printed or cancelled, and the caller
// cannot tell which; a failure that comes with a message is thrown as std::runtime_error.
void ArajanlatNyomtatas(const Document& doc, const QString& printer)
{
    PrintOutput* out = app::services().printOutput ? app::services().printOutput : &defaultPrintOutput();
    platform::report::PrintJob job;
    job.printerName = printer;
    job.copies = 1;
    job.documentName = QStringLiteral("Árajánlat");
    QString hiba;
    // Cancelled in the print dialog (no error): nothing to say.
    if (!out->print(doc, job, &hiba) && !hiba.isEmpty())
        throw std::runtime_error(("Az árajánlat nem nyomtatható: " + hiba).toStdString());
}

// The forms are laid out before the choice between printer and preview, so that work is done in
// both cases. An empty preview function is allowed and then nothing is shown. The document handed
// to the preview is a local one that ends with this call, so a preview that stays open longer has
// to keep its own copy.
void ArajanlatOsszetett(const QList<BizonylatLayout*>& reports, bool nyomtat, const QString& printer,
                        const std::function<void(const Document&)>& elonezet)
{
    const Document d = ArajanlatOsszefuzes(reports);
    if (nyomtat) ArajanlatNyomtatas(d, printer);
    else if (elonezet) elonezet(d);
}

} // namespace printing

// ---- the strip -----------------------------------------------------------------------------------

namespace printing {

namespace {
constexpr double kSavMargo = TQuickRep_arajanlat2::kMargoMm;
// The width left after taking the margin off both sides. Positions in the strip's Tervez run from
// 0 to this value.
constexpr double kSavSz = TQuickRep_arajanlat2::kSzelessegMm - 2 * kSavMargo;
// Height of one row of text. A block with a caption and one row under it starts at 2 * 3.8 + 0.5 =
// 8.1 mm and stretches from there.
constexpr double kSavSor = 3.8;
} // namespace

TQuickRep_arajanlat2::TQuickRep_arajanlat2(TDM& dm)
    : Tekercs75<TQuickRep_arajanlat>(dm, QStringLiteral("TQuickRep_arajanlat2"))
{
}

// The wide form's columns are stacked here: an item takes three rows, first number and name, then
// four quarters of the width, then three thirds. Captions, fields and sums are placed with the
// same fractions, so a change to one row has to be made in the others as well.
void TQuickRep_arajanlat2::Tervez(Report& r)
{
    tervezo::SzamlaTervezo t = Tervezo(r);
    const double negyed = kSavSz / 4;
    const double harmad = kSavSz / 3;
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };
    // Makes a text block that grows with its lines. The expression keeps only the pointer mezo,
    // not a copy of the name, so it has to be a string literal or something else that lives as
    // long as the report.
    auto blokk = [&](Band& b, const char* nev, const char* mezo, double y) {
        Control& c = b.addControl(ControlKind::ExprMemo, QString::fromLatin1(nev), QRectF(0, y, kSavSz, kSavSor));
        c.font = betu(8);
        c.wordWrap = true;
        c.autoStretch = true;
        c.expression = [this, mezo] {
            return Fej(QString::fromLatin1(mezo)).toString().replace(QLatin1String("\r\n"), QLatin1String("\n"));
        };
    };

    Band& fej = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 7);
    fej.childrenWhenSuppressed = true;
    t.cimke(fej, QStringLiteral("QRLabel_70000"), QStringLiteral("ÁRAJÁNLAT"), 0, 0.5, kSavSz, 6, betu(14, true), kCenter);
    Band& b2 = t.gyerek(fej, QStringLiteral("ChildBand2"), 2 * kSavSor + 0.5);
    b2.frame.top = true;
    {
        QFont f = betu(8, true);
        f.setUnderline(true);
        t.cimke(b2, QStringLiteral("QRLabel_kiallito"), QStringLiteral("Kiállító:"), 0, 0, kSavSz, kSavSor, f);
        blokk(b2, "QRDBRichText_kiallito_sorok", "kiallito_sorok", kSavSor);
    }
    Band& b4 = t.gyerek(b2, QStringLiteral("ChildBand4"), 2 * kSavSor + 0.5);
    b4.frame.top = true;
    {
        QFont f = betu(8, true);
        f.setUnderline(true);
        t.cimke(b4, QStringLiteral("QRLabel_vevo"), QStringLiteral("Vevő:"), 0, 0, 20, kSavSor, f);
        t.fejAdat(b4, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), kSavSz - 25, 0, 25, kSavSor,
                  betu(8), kRight, QStringLiteral("00000000"));
        blokk(b4, "QRDBRichText_vevo_sorok", "vevo_sorok", kSavSor);
    }
    // This band only draws a rule. The next statement fetches it by name to hang ChildBand6 under
    // it, so the two spellings must stay the same.
    t.gyerek(b4, QStringLiteral("ChildBand5"), 1).frame.top = true;
    Band& b6 = t.gyerek(*r.band(QStringLiteral("ChildBand5")), QStringLiteral("ChildBand6"), 2 * kSavSor + 0.5);
    b6.frame.left = b6.frame.right = b6.frame.top = b6.frame.bottom = true;
    t.cimke(b6, QStringLiteral("QRLabel_ajanlat_szama"), QStringLiteral("Ajánlat száma"), 0, 0, kSavSz / 2, kSavSor,
            betu(8, true), kCenter);
    t.cimke(b6, QStringLiteral("QRLabel_kelte"), QStringLiteral("Kelte"), kSavSz / 2, 0, kSavSz / 2, kSavSor, betu(8, true),
            kCenter);
    t.fejAdat(b6, QStringLiteral("QRDBText_szam"), QStringLiteral("Bizonylatszam"), 0, kSavSor, kSavSz / 2, kSavSor, betu(8),
              kCenter);
    t.fejAdat(b6, QStringLiteral("QRDBText_kelte"), QStringLiteral("kelte"), kSavSz / 2, kSavSor, kSavSz / 2, kSavSor,
              betu(8), kCenter);
    // Continues the box above it. ChildBand6 has borders on all four sides, so this band adds only
    // the sides and the bottom; a top border would double the line between them.
    Band& b9 = t.szovegSav(b6, QStringLiteral("ChildBand9"), QStringLiteral("QRDBText_Megjegyzes"),
                           QStringLiteral("Megjegyzes"), kSavSz, betu(8, true),
                           [this] { return Fej(QStringLiteral("Megjegyzes")).toString(); });
    b9.frame.left = b9.frame.right = b9.frame.bottom = true;
    t.gyerek(b9, QStringLiteral("QRBand1"), 1).frame.top = true;

    // Column captions on three rows.
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), kSavSor);
    h2.childrenWhenSuppressed = true;
    t.cimke(h2, QStringLiteral("QRLabel_10080"), QStringLiteral("No."), 0, 0, 8, kSavSor, betu(7, true));
    t.cimke(h2, QStringLiteral("QRLabel_10085"), QStringLiteral("Tétel megnevezése"), 8, 0, kSavSz - 8, kSavSor, betu(7, true));
    Band& l9 = t.gyerek(h2, QStringLiteral("ChildBand_Lang9"), kSavSor);
    const char* masodik[] = {"Besorolás", "Mennyiség", "Mee", "Egységár"};
    // The captions start at 0, 1, 2 and 3 quarters of the width, the places that the fields of
    // ChildBand_det2 take for each item.
    for (int i = 0; i < 4; ++i)
        t.cimke(l9, QStringLiteral("QRLabel_sav2_%1").arg(i), QString::fromUtf8(masodik[i]), i * negyed, 0, negyed, kSavSor,
                betu(7, true), i == 0 ? kLeft : kRight);
    Band& b16 = t.gyerek(l9, QStringLiteral("ChildBand16"), kSavSor);
    const char* harmadik[] = {"Nettó összeg", "ÁFA összeg", "Bruttó összeg"};
    for (int i = 0; i < 3; ++i)
        t.cimke(b16, QStringLiteral("QRLabel_sav3_%1").arg(i), QString::fromUtf8(harmadik[i]), i * harmad, 0, harmad,
                kSavSor, betu(7, true), kRight);
    t.gyerek(b16, QStringLiteral("ChildBand_Lang2"), 1).frame.top = true;

    Band& gh = r.addGroup(QStringLiteral("tetel_tipus"), QStringLiteral("QRGroup_GH1"), kSavSor, QStringLiteral("QRBand_GF1"),
                          kSavSor);
    {
        Control& c = gh.addControl(ControlKind::ExprMemo, QStringLiteral("QRDBText_tetel_tipus_szoveg"), QRectF(0, 0, kSavSz, kSavSor));
        c.font = betu(8, true);
        c.expression = [this] { return TetelTipusSzoveg(Tetel(QStringLiteral("tetel_tipus")).toInt()); };
    }
    Band& gf = *gh.groupFooter;
    gf.childrenWhenSuppressed = true;
    gf.frame.top = true;

    Band& detail = t.tetelSav(QStringLiteral("QRBand_Detail"), kSavSor,
                              {.szamX = 0, .szamW = 8, .nevX = 8, .nevW = kSavSz - 8, .nevBetu = betu(8, true)});
    Band& det2 = t.gyerek(detail, QStringLiteral("ChildBand_det2"), kSavSor);
    t.adat(det2, QStringLiteral("QRDBText_tetel_azonosito_kod"), QStringLiteral("tetel_azonosito_kod"), 0, 0, negyed, kSavSor,
           betu(7));
    t.adat(det2, QStringLiteral("QRDBText_mennyiseg"), QStringLiteral("mennyiseg"), negyed, 0, negyed, kSavSor, betu(7), kRight,
           kAjTizedes4);
    t.adat(det2, QStringLiteral("QRDBText_mee"), QStringLiteral("mee"), 2 * negyed, 0, negyed, kSavSor, betu(7), kRight);
    t.adat(det2, QStringLiteral("QRDBText_netto_egysegar"), QStringLiteral("netto_egysegar"), 3 * negyed, 0, negyed, kSavSor,
           betu(7), kRight, kAjTizedes4);
    Band& msor = t.gyerek(det2, QStringLiteral("ChildBand_masodik_sor"), kSavSor);
    const char* osszegek[][2] = {{"QRDBText_netto_arbevetel", "netto_arbevetel"},
                                 {"QRDBText_AFA_arbevetel", "AFA_arbevetel"},
                                 {"QRDBText_brutto_arbevetel", "brutto_arbevetel"}};
    // Net, VAT and gross start at 0, one third and two thirds of the width, under the captions of
    // ChildBand16.
    for (int i = 0; i < 3; ++i)
        t.adat(msor, QString::fromLatin1(osszegek[i][0]), QString::fromLatin1(osszegek[i][1]), i * harmad, 0, harmad, kSavSor,
               betu(7), kRight, kAjTizedes2);
    // No field is switched off line by line here, unlike in the wide form; the callback only tests
    // for an item and sets the colour of its first and last row.
    detail.beforePrint = [this](Band&, bool& print) {
        print = VanTetel();
        const QColor szin = SorSzin(report().lineNumber());
        for (const char* n : {"QRBand_Detail", "ChildBand_masodik_sor"})
            if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
    };
    det2.beforePrint = vanTetel;
    msor.beforePrint = vanTetel;

    const char* csoportOsszegek[][2] = {{"QRExpr_Nettoosszeg", "netto_arbevetel"},
                                        {"QRExpr_Afaosszeg", "AFA_arbevetel"},
                                        {"QRExpr_Bruttoosszeg", "brutto_arbevetel"}};
    // The subtotals use the same thirds as the item amounts, so they stand right below them. The
    // tag is passed as 0, as the strip works with fractions of the width and not with numbered
    // columns.
    for (int i = 0; i < 3; ++i)
        t.osszegHelyen(gf, QString::fromLatin1(csoportOsszegek[i][0]), QString::fromLatin1(csoportOsszegek[i][1]), 0,
                       i * harmad, harmad, 0, kSavSor, betu(7, true), kAjTizedes2);
    // Leaves the print flag untouched and so does not hold the footer back; only the VAT sum can
    // be switched off, by the current item's AFA_mentes.
    gf.beforePrint = [this](Band& b, bool&) {
        if (Control* c = b.control(QStringLiteral("QRExpr_Afaosszeg"))) c->enabled = Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
    };

    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 2 * kSavSor);
    summary.childrenWhenSuppressed = true;
    t.cimke(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0, kSavSz, kSavSor, betu(8, true));
    // The value goes on the second row in the last third, in line with the gross amounts.
    t.fejAdat(summary, QStringLiteral("QRDBText_kerekites"), QStringLiteral("kerekites"), 2 * harmad, kSavSor, harmad, kSavSor,
              betu(8, true), kRight, kAjTizedes2);
    summary.beforePrint = [this](Band&, bool& print) {
        print = !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero();
    };
    Band& sum2 = t.gyerek(summary, QStringLiteral("ChildBand_sum2"), 2 * kSavSor);
    sum2.frame.top = true;
    t.cimke(sum2, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0, kSavSz, kSavSor, betu(8, true));
    const char* vegosszegek[][2] = {{"QRDBText_netto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg"},
                                    {"QRDBText_AFA_arbevetel_vegosszeg", "AFA_arbevetel_vegosszeg"},
                                    {"QRDBText_brutto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg"}};
    // The same thirds once more, this time with values read from the header; i == 2 makes the
    // gross total the bold one.
    for (int i = 0; i < 3; ++i)
        t.fejAdat(sum2, QString::fromLatin1(vegosszegek[i][0]), QString::fromLatin1(vegosszegek[i][1]), i * harmad, kSavSor,
                  harmad, kSavSor, betu(8, i == 2), kRight, kAjTizedes2);
    Band& b15 = t.gyerek(sum2, QStringLiteral("ChildBand15"), 1);
    b15.frame.top = true;
    Band& b8 = t.gyerek(b15, QStringLiteral("ChildBand8"), kSavSor);
    t.cimke(b8, QStringLiteral("QRLabel_10135"), QStringLiteral("Kedvezmény összege:"), 0, 0, 32, kSavSor, betu(8, true));
    t.cimke(b8, QStringLiteral("QRLabel_10135_after"), QString(), 32, 0, kSavSz - 32, kSavSor, betu(8, true));
    b8.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
    Band& zar = t.szovegSav(b8, QStringLiteral("ChildBand_zaradek"), QStringLiteral("QRDBText_zaradek"),
                            QStringLiteral("zaradek"), kSavSz, betu(7, false, true),
                            [this] { return Fej(QStringLiteral("zaradek")).toString(); });
    // Has to follow szovegSav, which binds the control to its field. The strip has no translated
    // clause, so one control is enough here.
    if (Control* c = r.control(QStringLiteral("QRDBText_zaradek"))) zaradekSorokban(*c);
    // The strip carries the standing text itself, straight after the clause; for the wide quote it
    // is on the separate text page.
    Band& allando = t.gyerek(zar, QStringLiteral("ChildBand_allandoszoveg"), kSavSor);
    Control& rt = allando.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"), QRectF(0, 0, kSavSz, kSavSor));
    rt.font = betu(7);
    rt.autoStretch = true;
    // The line stands at 7 mm in a band of 12 mm, which leaves space above it for the signature.
    Band& b3 = t.gyerek(allando, QStringLiteral("ChildBand3"), 12);
    t.cimke(b3, QStringLiteral("QRLabel_alairas"), QStringLiteral("_____________________________"), 0, 7, kSavSz, kSavSor,
            betu(8), kCenter);
}

// Calls the ArajanlatLayout version directly and so passes over the one in TQuickRep_arajanlat,
// which would hide amounts by the options and switch off the bands named after languages.
void TQuickRep_arajanlat2::ElotteNyomtat()
{
    // The strip has no options of its own: every line shows its amounts
    // and every item type its subtotals.
    ArajanlatLayout::ElotteNyomtat();
    // The rows named after languages are ordinary rows here.
    for (const char* n : {"ChildBand_Lang9", "ChildBand_Lang2"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = true;
    // Comes last, once the two bands above have been switched back on.
    TekercsMeretre(report(), kSzelessegMm);
}

} // namespace printing
