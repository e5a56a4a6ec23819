/*
 * Lays out a printed delivery note for goods used on a project and supplies the query for its
 * lines. The constructor hands the class name to the base; the item template sorts the lines by
 * VAT key and category, which the group band and the line rows rely on. Tervez builds the bands as
 * chains in which each child band hangs from the one before it, and gives the controls the names
 * by which later steps find them. ErtekekAlkalmaz uses those names to switch prices and totals on
 * or off, and ElotteNyomtat shades the caption and total bands after the base class has done its
 * own steps.
 */
#include "data/info_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/report/report.h"
#include "printing/delivery/szallitobizonylat.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

TQuickRep_projektfelhasznalas_egyedi_68::TQuickRep_projektfelhasznalas_egyedi_68(TDM& dm)
    : TQuickRep_projektfelhasznalas(dm, QStringLiteral("TQuickRep_projektfelhasznalas_egyedi_68"))
{
}

// The sort puts rm.afakulcs first so that lines of one VAT key stay together for the group band.
// The 1 in the order by is the first selected column, the joined category text f1_ccs. In SQL a
// NULL on either side of || makes the whole text NULL, so an item with only one of its two
// categories also sorts last within its VAT key and prints no category. The other two joins are
// inner: a line needs both its text row and its VAT row to appear.
QStringList TQuickRep_projektfelhasznalas_egyedi_68::TetelSablon() const
{
    // The categories join from the left: a line of an item without them
    // still prints (after the categorised ones), as the totals count it.
    return {
        QStringLiteral("select f1.lang_00000409||f2.lang_00000409 as f1_ccs, rm.*, bsz.*, afa_kulcs.afakulcs as AFA_szazalek, "
                       "afa_kulcs.mentes as AFA_mentes, f1.lang_0000040e as f1_nev"),
        QStringLiteral("  from raktar_mozgas rm join bizonylatszoveg bsz on rm.kod = bsz.sor_kod"),
        QStringLiteral("     join afa_kulcs on rm.afakulcs = afa_kulcs.kod"),
        QStringLiteral("     left join tetel on rm.tetel_kod = tetel.kod left join tetel_fajtak f1 on f1.kod = tetel.fajta1"
                       " left join tetel_fajtak f2 on f2.kod = tetel.fajta2"),
        QStringLiteral("  where rm.fej_kod = :kod"),
        QStringLiteral("   and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("  order by rm.afakulcs asc, 1 nulls last, tetel.sor2 nulls last, rm.kod asc"),
    };
}

// Same tables, aliases and join condition as the template's second line, with P() put before both
// table names. The template's other lines refer to rm and bsz, so the aliases have to stay the
// same in both places.
QString TQuickRep_projektfelhasznalas_egyedi_68::TetelTablaSor() const
{
    return QStringLiteral("  from ") + P() + QStringLiteral("raktar_mozgas rm join ") + P()
           + QStringLiteral("bizonylatszoveg bsz on rm.kod = bsz.sor_kod");
}

// Turns the user id stored on the document into a name for the issuer box. The target field is not
// a column of the table: Tervez adds it to the header query under this same name.
void TQuickRep_projektfelhasznalas_egyedi_68::FejSzamitott(platform::db::Dataset& ds)
{
    TUserInfo u;
    lookupsOf(dm()).GetUserInfo(ds.fieldByName(QStringLiteral("c_userid")).asString(), u);
    ds.fieldByName(QStringLiteral("kiallito_neve")).setValue(u.Nev);
}

// Positions and widths are in millimetres on a sheet area 190 wide. The first argument of gyerek
// is the parent, so a band put into the middle of a chain must also become the parent of the band
// that followed there.
void TQuickRep_projektfelhasznalas_egyedi_68::Tervez(Report& r)
{
    Raktar_mozgas_fejZReadOnlyQuery().addCalculatedField(QStringLiteral("kiallito_neve"), FieldType::String);
    tervezo::SzamlaTervezo t = Tervezo(r);
    const double Sz = 190;
    const double sor = 4.2;

    Band& title = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 7.8);
    title.childrenWhenSuppressed = true;
    {
        // Starts switched off and with zero height, so as built here it takes no room from the
        // title text drawn at the same place.
        Control& kep = title.addControl(ControlKind::Image, QStringLiteral("QRImage_Felado"), QRectF(0, 0, Sz, 0));
        kep.enabled = false;
        t.cimke(title, QStringLiteral("QRLabel_10000"), QStringLiteral("BELSŐ Szállító"), 0, 0.5, Sz, 7, betu(16, true),
                kCenter);
    }
    Band& b9 = t.gyerek(title, QStringLiteral("ChildBand9"), 8);
    // Created with an empty caption, so it shows nothing until a text is set on it by name.
    t.cimke(b9, QStringLiteral("QRLabel_peldany"), QString(), 0, 0, Sz, 5, betu(10, true), kCenter);
    t.lanc(b9, 10005, QStringLiteral("Lap:"), 0, 2.5, 8, sor, betu(8));
    {
        Control& lap = b9.addControl(ControlKind::PageNumber, QStringLiteral("QRLabel_10005_after"), QRectF(9, 2.5, 20, sor));
        lap.caption = QStringLiteral("%1/%2");
        lap.font = betu(8);
    }
    t.fejAdat(b9, QStringLiteral("QRDBText_bizonylatszam"), QStringLiteral("Bizonylatszam"), 110, 0, 80, 7.5, betu(16),
              kRight);
    Band& b2 = t.gyerek(b9, QStringLiteral("ChildBand2"), 30);
    b2.frame.top = b2.frame.left = b2.frame.right = b2.frame.bottom = true;
    {
        QFont cf = betu(9, true);
        cf.setUnderline(true);
        t.lanc(b2, 10010, QStringLiteral("Kiállító:"), 1, 1, 16, 4.5, cf);
        t.lanc(b2, 10015, QStringLiteral("Vevő:"), 97, 1, 12, 4.5, cf);
        t.fejAdat(b2, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), 160, 1, 29, 4.5, betu(8),
                  kRight, QStringLiteral("00000000"));
        t.kiallitoVevoSorok(b2, QStringLiteral("QRDBRichText_"), 23);
    }
    Band& b3 = t.gyerek(b2, QStringLiteral("ChildBand3"), 1);
    Band& b4 = t.gyerek(b3, QStringLiteral("ChildBand4"), 4.5);
    b4.frame.top = b4.frame.left = b4.frame.right = true;
    Band& b7 = t.gyerek(b4, QStringLiteral("ChildBand7"), 5);
    // Captions go on ChildBand4 and their values on ChildBand7 below it. Each box starts where the
    // previous one ends: 0+32=32, 32+30=62, up to 150+40=190, the full width. Widening one means
    // moving those to its right and narrowing another.
    t.adatDoboz(b4, 0, 4.5, b7, 0, 5,
                {
                    {"Szállítószám", "Bizonylatszam", "QRDBText_bizonylatszam2", 0, 32},
                    {"Teljesítés dátum:", "telj_datum", "QRDBText_telj_datum", 32, 30},
                    {"Kelte", "kelte", "QRDBText_kelte", 62, 25},
                    {"Kiállító neve", "kiallito_neve", "QRDBText_kiallito_neve", 87, 45},
                    {"Pénznem", "deviza_nev", "QRDBText_deviza_nev", 132, 18},
                    {"Rakt. bizonylat", "raktar_mozgas_bizonylat", "QRDBText_raktar_mozgas_bizonylat", 150, 40},
                });
    // Only the caption of the warehouse document number is conditional; the band itself prints
    // every time. The column to test is read from the value control, so caption and value cannot
    // drift apart if the field is changed. An empty value, or a missing value control, hides the
    // caption.
    b4.beforePrint = [this](Band&, bool& print) {
        print = true;
        Control* mezo = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
        if (Control* c = Elem(QStringLiteral("QRLabel_raktar_mozgas_bizonylat")))
            c->enabled = mezo && !Fej(mezo->field).toString().isEmpty();
    };
    // Shorthand that converts the names and passes the full width on. It captures local variables
    // by reference, so it may only be called while Tervez runs; the beforePrint callbacks stored
    // in the bands outlive this method and capture only this.
    auto megjegyzesSav = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo, const QFont& f) -> Band& {
        return t.fejSzovegSav(szulo, QString::fromLatin1(savNev), QString::fromLatin1(nev), QString::fromLatin1(mezo), Sz, f);
    };
    Band& mozg = megjegyzesSav(b7, "ChildBandMozgasnemLeiras", "QRDBText_Megjegyzes", "Megjegyzes", betu(9, true));
    Band& b11 = megjegyzesSav(mozg, "ChildBand11", "QRDBText_sztorno_megjegyzes", "sztorno_megjegyzes", betu(9, true));
    Band& b10 = t.gyerek(b11, QStringLiteral("ChildBand10"), 5);
    t.cimke(b10, QStringLiteral("QRLabel_mozgasnemleiras"), QString(), 0, 0.3, Sz, 4.5, betu(8, false, true));
    // The caption is empty when built, so the band takes no space unless a text other than blanks
    // has been put on the label by then.
    b10.beforePrint = [this](Band&, bool& print) {
        Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"));
        print = c && !c->caption.trimmed().isEmpty();
    };
    Band& b13 = megjegyzesSav(b10, "ChildBand13", "QRDBText_projekt_zaradek", "projekt_zaradek", betu(9, true));
    t.gyerek(b13, QStringLiteral("ChildBand1"), 2);

    // One caption row and one row per line.
    struct Oszlop {
        // Null when the column has no caption of its own, as for sor2, which sits under the wide
        // caption of the item name.
        const char* felirat;
        // Null marks the running line number, which is made as a LineNumber control and not bound
        // to a field.
        const char* mezo;
        const char* nev;
        // In pixels, unlike the other measures of this layout; the loop below converts them with
        // pxToMm.
        int x, w;
        QString mask;
        int align;
        bool felkover;
    };
    const Oszlop oszlopok[] = {
        {"No.", nullptr, "QRSysData_sorszam", 0, 29, {}, kCenter, false},
        {"Ccs", "f1_ccs", "QRDBText_f1_ccs", 30, 30, {}, kLeft, true},
        {"Tétel megnevezése", "nev", "QRDBText_nev", 62, 169, {}, kLeft, false},
        {nullptr, "sor2", "QRDBText_sor2", 237, 107, {}, kLeft, true},
        {"Mennyiség", "mennyiseg", "QRDBText_mennyiseg", 345, 69, QStringLiteral("###,###,##0.00##"), kRight, false},
        {"Mee", "mee", "QRDBText_mee", 415, 30, {}, kCenter, false},
        {"Nettó ár", "netto_egysegar", "QRDBText_netto_egysegar", 448, 80, QStringLiteral("###,###,##0.00##"), kRight, false},
        {"Bruttó ár", "brutto_egysegar", "QRDBText_Egysegar", 530, 80, QStringLiteral("###,###,##0.00"), kRight, false},
        {"Nettó összeg", "netto_arbevetel", "QRDBText_NettoOsszeg", 613, 105, QStringLiteral("###,###,##0.00"), kRight, false},
    };
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), 4.5);
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    Band& b5 = t.gyerek(h2, QStringLiteral("ChildBand5"), 1);
    b5.frame.top = true;
    // The group follows the afakulcs column, which the query sorts by first; without that order
    // one VAT key could open several groups. The band has zero height, so it adds no visible row.
    r.addGroup(QStringLiteral("afakulcs"), QStringLiteral("QRGroup_GH1"), 0);
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    detail.childrenWhenSuppressed = true;
    for (const Oszlop& o : oszlopok) {
        const double x = pxToMm(o.x), w = pxToMm(o.w);
        // The caption's name is the value's name with its first nine characters replaced:
        // QRDBText_mee gives QRLabel_mee, while QRSysData_sorszam keeps its underscore and gives
        // QRLabel__sorszam. ErtekekAlkalmaz looks the price captions up by these names. The item
        // name's caption is 282 pixels wide: from 62 it reaches 344, the right edge of sor2
        // (237+107), just before the quantity at 345.
        if (o.felirat)
            t.cimke(h2, QStringLiteral("QRLabel_") + QString::fromLatin1(o.nev).mid(9),
                    QString::fromUtf8(o.felirat), x, 0, o.mezo && QByteArray(o.mezo) == "nev" ? pxToMm(282) : w, 4.5,
                    betu(8, true), o.align);
        Control* c = nullptr;
        if (o.mezo) c = &t.adat(detail, QString::fromLatin1(o.nev), QString::fromLatin1(o.mezo), x, 0, w, 4.5,
                                betu(8, o.felkover), o.align, o.mask);
        else {
            c = &detail.addControl(ControlKind::LineNumber, QString::fromLatin1(o.nev), QRectF(x, 0, w, 4.5));
            c->font = betu(8);
            c->alignment = o.align;
        }
        // Long names and their second text wrap inside the column and make the row taller instead
        // of being cut off.
        if (QByteArray(o.nev) == "QRDBText_nev" || QByteArray(o.nev) == "QRDBText_sor2") {
            c->wordWrap = true;
            c->autoStretch = true;
        }
    }
    // A document without lines prints no empty row. The background is chosen from the running line
    // number for each row.
    detail.beforePrint = [this](Band& b, bool& print) {
        print = VanTetel();
        b.color = SorSzin(report().lineNumber());
    };
    Band& b8 = t.gyerek(detail, QStringLiteral("ChildBand8"), 4.2);
    {
        // Starts at pixel 30, under the category column, and uses the rest of the width.
        Control& c = t.adat(b8, QStringLiteral("QRDBText_megjegyzes"), QStringLiteral("megjegyzes"), pxToMm(30), 0,
                            Sz - pxToMm(30), 4.2, betu(8, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    b8.beforePrint = [this](Band&, bool& print) {
        print = VanTetel() && !Tetel(QStringLiteral("megjegyzes")).toString().trimmed().isEmpty();
    };

    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 10);
    summary.childrenWhenSuppressed = true;
    summary.frame.top = true;
    t.cimke(summary, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 100, 0, 30, 5, betu(9, true));
    t.cimke(summary, QStringLiteral("QRLabel_netto"), QStringLiteral("Nettó:"), 130, 0, 20, 5, betu(9), kRight);
    // Both totals are read from the header record, not added up from the printed rows, so hiding
    // or regrouping lines does not change them.
    t.fejAdat(summary, QStringLiteral("QRDBText_netto_arbevetel_vegosszeg"), QStringLiteral("netto_arbevetel_vegosszeg"),
              150, 0, 40, 5, betu(9), kRight, QStringLiteral("###,###,##0.00"));
    t.cimke(summary, QStringLiteral("QRLabel_brutto"), QStringLiteral("Bruttó:"), 130, 5, 20, 5, betu(9, true), kRight);
    t.fejAdat(summary, QStringLiteral("QRDBText_brutto_arbevetel_vegosszeg"), QStringLiteral("brutto_arbevetel_vegosszeg"),
              150, 5, 40, 5, betu(9, true), kRight, QStringLiteral("###,###,##0.00"));
    Band& sum2 = t.gyerek(summary, QStringLiteral("ChildBand_sum2"), 1);
    sum2.frame.top = true;
    Band& b15 = t.gyerek(sum2, QStringLiteral("ChildBand15"), 1);
    // Two conditions apply to the discount row: the callback below decides for the document, and
    // ErtekekAlkalmaz can switch off the whole band by its name.
    Band& kedv = t.gyerek(b15, QStringLiteral("ChildBand_kedv"), 5);
    t.lanc(kedv, 10135, QStringLiteral("Kedvezmény összege:"), 0, 0, 35, 5, betu(9, true));
    t.cimke(kedv, QStringLiteral("QRLabel_10135_after"), QString(), 36, 0, 60, 5, betu(9, true));
    kedv.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
    Band& zar = megjegyzesSav(kedv, "ChildBand_zaradek", "QRDBText_zaradek", "zaradek", betu(8, false, true));
    t.allandoSav(zar, Sz);

    Band& pf = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 2);
    pf.childrenWhenSuppressed = true;
    Band& b6 = t.gyerek(pf, QStringLiteral("ChildBand6"), 10);
    const QString vonal = QStringLiteral("_____________________________");
    t.cimke(b6, QStringLiteral("QRLabel_alairas1"), vonal, 10, 0, 60, 4.5, betu(9), kCenter);
    t.cimke(b6, QStringLiteral("QRLabel_alairas2"), vonal, 120, 0, 60, 4.5, betu(9), kCenter);
    t.cimke(b6, QStringLiteral("QRLabel_10140"), QStringLiteral("Ellenőrizte és átvette"), 10, 5, 60, 4.5, betu(8), kCenter);
    t.cimke(b6, QStringLiteral("QRLabel_10145"), QStringLiteral("Kiállította"), 120, 5, 60, 4.5, betu(8), kCenter);
    t.tulajdonosSav(b6, Sz);
    t.lapFedo(true);
}

// Works by name on what Tervez built, and a name that is not found is skipped without a message.
// Renaming a price column therefore needs the same change here, or the price would go on printing
// with values off. The flag is written in both cases, so switching values back on restores the
// controls.
void TQuickRep_projektfelhasznalas_egyedi_68::ErtekekAlkalmaz()
{
    // Every price and amount follows the setting: the cost of a consumption
    // stays off the paper when values are off, the net unit price too.
    const bool on = Ertekek().egysegar;
    for (const char* n : {"QRDBText_netto_egysegar", "QRDBText_Egysegar", "QRDBText_NettoOsszeg", "QRLabel_netto_egysegar",
                          "QRLabel_Egysegar", "QRLabel_NettoOsszeg"})
        if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = on;
    for (const char* n : {"QRBand_Summary", "ChildBand_sum2", "ChildBand_kedv"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = on;
}

// The bands are shaded by the names given in Tervez, after the base class has finished its own
// preparation.
void TQuickRep_projektfelhasznalas_egyedi_68::ElotteNyomtat()
{
    TQuickRep_projektfelhasznalas::ElotteNyomtat();
    Arnyekol({"HeaderBand2", "QRBand_Summary", "ChildBand_sum2"});
}

} // namespace printing
