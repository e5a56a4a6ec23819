/*
 * Draws the delivery note for a narrow paper roll, where each item takes three short rows instead
 * of one wide one. Tervez builds the whole design itself as chains of child bands hanging from the
 * title, the column header, the item line and the summary, and gives them handlers that decide at
 * print time what shows. ElotteNyomtat then adjusts that design for each print, running the shared
 * delivery-note steps between its own. The two halves meet only through band and control names, so
 * a name changed in one must be changed in the other.
 */
#include "printing/delivery/szallitobizonylat2.h"

#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "platform/report/data_source.h"
#include "printing/szamla_tekercs.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {
const QString kTekercsTizedes4 = QStringLiteral("###,###,##0.00##");
const QString kTekercsTizedes2 = QStringLiteral("###,###,##0.00");
constexpr double kTekercsMargo = TQuickRep_szallitobizonylat2::kMargoMm;
// The printable width is the paper width less a margin on both sides. The right-hand place below
// takes whatever is left after 42, so a change of roll width alters that column alone.
constexpr double kTekercsSz = TQuickRep_szallitobizonylat2::kSzelessegMm - 2 * kTekercsMargo;
// Three places on a row: left, middle, right.
constexpr double kTekercsHely[3][2] = {{0, 21}, {21, 21}, {42, kTekercsSz - 42}};
} // namespace

TQuickRep_szallitobizonylat2::TQuickRep_szallitobizonylat2(TDM& dm)
    : Tekercs75<TQuickRep_szallitobizonylat>(dm, QStringLiteral("TQuickRep_szallitobizonylat2"))
{
}

// The order of the steps matters: language bands first, then the shared steps, then the changes
// that must outlast them.
void TQuickRep_szallitobizonylat2::ElotteNyomtat()
{
    // The rows named after languages are ordinary rows here.
    for (const char* n : {"ChildBand_Lang4", "ChildBand_Lang2", "ChildBand_Lang7"})
        if (Band* b = Sav(QString::fromLatin1(n))) b->enabled = true;
    // Comes after the bands are enabled because ErtekekAlkalmaz only ever narrows ChildBand_Lang7.
    // Set to true above, the band stays on when v is 1 and goes off for 0, 2 or a price ban;
    // enabling it afterwards would bring the totals back against the ban.
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    if (Control* c = Elem(QStringLiteral("QRLabel_tulajdonos"))) c->caption.clear();
    // Goes last, when the enabled bands and the captions of this print are settled.
    TekercsMeretre(report(), kSzelessegMm);
}

// Does not call the A4 version, so every handler needed on the roll is set here. Each child band
// is hung on the one created before it, and that chain is the printing order: to insert a row,
// give it the previous band as parent and pass the new band on to the next call.
void TQuickRep_szallitobizonylat2::Tervez(Report& r)
{
    tervezo::SzamlaTervezo t = Tervezo(r);
    const double sor = 3.8;
    // The returned closure keeps the bare pointer and is called long after Tervez has ended, so
    // only string literals may be passed in.
    auto fejSzoveg = [this](const char* f) { return [this, f] { return Fej(QString::fromLatin1(f)).toString(); }; };
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };
    // hely picks one of the three places, 0 to 2. The control is returned by reference so that
    // callers can replace the geometry where a caption does not fit the thirds.
    auto felirat = [&](Band& b, const QString& nev, const QString& szoveg, int hely, double y, int align = kLeft,
                       bool felkover = true) -> Control& {
        return t.cimke(b, nev, szoveg, kTekercsHely[hely][0], y, kTekercsHely[hely][1], sor, betu(8, felkover), align);
    };
    auto fejMezo = [&](Band& b, const char* nev, const char* mezo, int hely, double y, int align = kLeft,
                       const QString& mask = {}) -> Control& {
        return t.fejAdat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), kTekercsHely[hely][0], y, kTekercsHely[hely][1], sor,
                         betu(8), align, mask);
    };

    Band& title = r.addBand(BandKind::Title, QStringLiteral("QRBandTitle"), 7);
    // The entire document head hangs from the title, so its children have to print even when the
    // title band itself is suppressed.
    title.childrenWhenSuppressed = true;
    t.cimke(title, QStringLiteral("QRLabel_20000"), QStringLiteral("SZÁLLÍTÓ"), 0, 0.5, kTekercsSz, 6, betu(14, true), kCenter);
    Band& lang4 = t.gyerek(title, QStringLiteral("ChildBand_Lang4"), 4);
    // The band stays, but SzallitoLayout::ElotteNyomtat clears this caption, so on paper it is a
    // blank strip under the title.
    t.cimke(lang4, QStringLiteral("QRLabel_peldany"), QString(), 0, 0, kTekercsSz, sor, betu(8, true), kCenter);

    auto blokk = [&](Band& b, const char* nev, const char* mezo, double y) {
        t.sorBlokk(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), QRectF(0, y, kTekercsSz, sor), betu(8)).alignment =
            0x0001 | 0x0020;
    };
    // Two rows of 3.8 make 7.6: the caption sits at 0 and the block of issuer lines starts at 3.8.
    Band& b9 = t.gyerek(lang4, QStringLiteral("ChildBand9"), 2 * sor);
    t.cimke(b9, QStringLiteral("QRLabel_10010"), QStringLiteral("Kiállító:"), 0, 0, kTekercsSz, sor, betu(8, true));
    blokk(b9, "QRDBRichText_kiallito_sorok", "kiallito_sorok", sor);
    Band& b2 = t.gyerek(b9, QStringLiteral("ChildBand2"), 2 * sor);
    t.cimke(b2, QStringLiteral("QRLabel_10015"), QStringLiteral("Vevő:"), 0, 0, 30, sor, betu(8, true));
    // The mask pads the partner code with leading zeros to eight digits, so 123 prints as
    // 00000123.
    t.fejAdat(b2, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), 30, 0, kTekercsSz - 30, sor, betu(8),
              kRight, QStringLiteral("00000000"));
    blokk(b2, "QRDBRichText_vevo_sorok", "vevo_sorok", sor);
    // An almost flat band whose bottom frame serves as a dividing line; ChildBand5, ChildBand_sum2
    // and ChildBand15 do the same job further down.
    Band& b8 = t.gyerek(b2, QStringLiteral("ChildBand8"), 1);
    b8.frame.bottom = true;

    // Three captions of the document data to a row (left, centre, right),
    // their values under them.
    struct Adat {
        // Despite its name this is the control name of the caption; the text itself is in felirat.
        // nev and mezo are the control name and the header field of the value beneath it.
        const char* cimke;
        const char* felirat;
        const char* nev;
        const char* mezo;
    };
    auto adatSor = [&](Band& b, const Adat (&adatok)[3]) {
        const int igazitas[3] = {kLeft, kCenter, kRight};
        // The caption text goes through fromUtf8 because it holds accented letters; the control
        // names are plain ASCII, for which fromLatin1 is enough.
        for (int i = 0; i < 3; ++i)
            felirat(b, QString::fromLatin1(adatok[i].cimke), QString::fromUtf8(adatok[i].felirat), i, 0, igazitas[i]);
        for (int i = 0; i < 3; ++i) fejMezo(b, adatok[i].nev, adatok[i].mezo, i, sor, igazitas[i]);
    };
    Band& b4 = t.gyerek(b8, QStringLiteral("ChildBand4"), 2 * sor);
    adatSor(b4, {{"QRLabel_20045", "Szállítószám", "QRDBText_bizonylatszam2", "Bizonylatszam"},
                 {"QRLabel_10055", "Szállító kelte", "QRDBText_kelte", "kelte"},
                 {"QRLabel_10070", "Pénznem", "QRDBText_deviza_nev", "deviza_nev"}});
    Band& b7 = t.gyerek(b4, QStringLiteral("ChildBand7"), 2 * sor);
    adatSor(b7, {{"QRLabel_10075", "Rakt. bizonylat", "QRDBText_raktar_mozgas_bizonylat", "raktar_mozgas_bizonylat"},
                 {"QRLabel_R", "R", "QRDBText_forras_raktar_kod", "forras_raktar_kod"},
                 {"QRLabel_10050", "Teljesítés dátum:", "QRDBText_telj_datum", "telj_datum"}});
    // The row itself always prints because the other two columns share it; only the stock document
    // caption disappears when its value is empty. The field name is read from the control, so the
    // test follows whatever that control is bound to.
    b7.beforePrint = [this](Band&, bool& print) {
        print = true;
        Control* mezo = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
        if (Control* c = Elem(QStringLiteral("QRLabel_10075")))
            c->enabled = mezo && !Fej(mezo->field).toString().isEmpty();
    };

    // Italic is the opposite of bold here, so one flag picks between two styles: true gives bold
    // upright, false gives light italic.
    auto megjegyzesSav = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo, bool felkover) -> Band& {
        return t.fejSzovegSav(szulo, QString::fromLatin1(savNev), QString::fromLatin1(nev), QString::fromLatin1(mezo),
                              kTekercsSz, betu(8, felkover, !felkover));
    };
    Band& mozg = megjegyzesSav(b7, "ChildBandMozgasnemLeiras", "QRDBText_Megjegyzes", "Megjegyzes", true);
    Band& b11 = megjegyzesSav(mozg, "ChildBand11", "QRDBText_sztorno_megjegyzes", "sztorno_megjegyzes", true);
    Band& b10 = t.gyerek(b11, QStringLiteral("ChildBand10"), sor);
    {
        Control& c = t.cimke(b10, QStringLiteral("QRLabel_mozgasnemleiras"), QString(), 0, 0, kTekercsSz, sor, betu(8, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    // The label is created empty and may be filled before printing. Trimming makes a caption of
    // blanks count as empty, so no bare row is printed.
    b10.beforePrint = [this](Band&, bool& print) {
        Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"));
        print = c && !c->caption.trimmed().isEmpty();
    };
    Band& b13 = megjegyzesSav(b10, "ChildBand13", "QRDBText_projekt_zaradek", "projekt_zaradek", true);
    t.gyerek(b13, QStringLiteral("ChildBand1"), 1);

    // Column captions on three rows.
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), sor);
    // The remaining caption rows are children of this one and would be lost with it if it were
    // suppressed.
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    // Narrowed from 21 to 8 so that the name caption can begin at 8, the same position where the
    // item names start in the detail band.
    felirat(h2, QStringLiteral("QRLabel_10080"), QStringLiteral("No."), 0, 0).geometry.setWidth(8);
    // The name caption stands over the item names, which run to the row's end.
    felirat(h2, QStringLiteral("QRLabel_10085"), QStringLiteral("Tétel megnevezése"), 0, 0).geometry =
        QRectF(8, 0, kTekercsSz - 8, sor);
    Band& b16 = t.gyerek(h2, QStringLiteral("ChildBand16"), sor);
    felirat(b16, QStringLiteral("QRLabel_10090"), QStringLiteral("Besorolás"), 0, 0).geometry.setWidth(16);
    {
        // Quantity and unit share the middle: 16 to 34 and 34 to 42, just before the price at 42.
        // The field row in ChildBand12 uses the same figures, so both must be moved together.
        Control& m = felirat(b16, QStringLiteral("QRLabel_10095"), QStringLiteral("Mennyiség"), 1, 0, kRight);
        m.geometry = QRectF(16, 0, 18, sor);
        Control& e = felirat(b16, QStringLiteral("QRLabel_10100"), QStringLiteral("Mee"), 1, 0, kCenter);
        e.geometry = QRectF(34, 0, 8, sor);
    }
    felirat(b16, QStringLiteral("QRLabel_10105"), QStringLiteral("Egységár"), 2, 0, kRight);
    // These three captions stand over the amounts printed in ChildBand_masodik_sor, which use the
    // same three places.
    Band& lang2 = t.gyerek(b16, QStringLiteral("ChildBand_Lang2"), sor);
    felirat(lang2, QStringLiteral("QRLabel_10115"), QStringLiteral("Nettó összeg"), 0, 0, kRight);
    felirat(lang2, QStringLiteral("QRLabel_10120"), QStringLiteral("ÁFA összeg"), 1, 0, kRight);
    felirat(lang2, QStringLiteral("QRLabel_10125"), QStringLiteral("Bruttó összeg"), 2, 0, kRight);
    Band& b5 = t.gyerek(lang2, QStringLiteral("ChildBand5"), 1);
    b5.frame.bottom = true;

    // A group ends when afakulcs changes, so the lines must arrive sorted by it, as
    // SzallitoLayout::TetelSablon orders them. Unsorted lines would give one VAT key several
    // footers, each with a partial sum. The header has zero height; only the footer takes up
    // paper.
    Band& gh1 = r.addGroup(QStringLiteral("afakulcs"), QStringLiteral("QRGroup_GH1"), 0, QStringLiteral("QRBand_GF1"), sor);
    Band& gf1 = *gh1.groupFooter;
    gf1.childrenWhenSuppressed = true;
    gf1.frame.top = true;

    Band& detail = t.tetelSav(QStringLiteral("QRBand_Detail"), sor,
                              {.szamX = 0, .szamW = 7, .szamTag = 1, .nevX = 8, .nevW = kTekercsSz - 8,
                               .nevBetu = betu(8, true), .nevTag = 3});
    auto sorMezo = [&](Band& b, const char* nev, const char* mezo, double x, double w, const QString& mask, int align) {
        t.adat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), x, 0, w, sor, betu(8), align, mask);
    };
    // Second row of an item: code, quantity, unit and unit price. The third row,
    // ChildBand_masodik_sor, carries the net, VAT and gross amounts.
    Band& b12 = t.gyerek(detail, QStringLiteral("ChildBand12"), sor);
    sorMezo(b12, "QRDBText_tetel_azonosito_kod", "tetel_azonosito_kod", 0, 16, {}, kLeft);
    sorMezo(b12, "QRDBText_mennyiseg", "mennyiseg", 16, 18, kTekercsTizedes4, kRight);
    sorMezo(b12, "QRDBText_mee", "mee", 34, 8, {}, kCenter);
    sorMezo(b12, "QRDBText_netto_egysegar", "netto_egysegar", kTekercsHely[2][0], kTekercsHely[2][1], kTekercsTizedes4, kRight);
    Band& msor = t.gyerek(b12, QStringLiteral("ChildBand_masodik_sor"), sor);
    sorMezo(msor, "QRDBText_netto_arbevetel", "netto_arbevetel", kTekercsHely[0][0], kTekercsHely[0][1], kTekercsTizedes2, kRight);
    sorMezo(msor, "QRDBText_AFA_arbevetel", "AFA_arbevetel", kTekercsHely[1][0], kTekercsHely[1][1], kTekercsTizedes2, kRight);
    sorMezo(msor, "QRDBText_brutto_arbevetel", "brutto_arbevetel", kTekercsHely[2][0], kTekercsHely[2][1], kTekercsTizedes2, kRight);
    // Sets the print flag, the shading and the VAT amount again for every line, as the same
    // controls are reused from one line to the next.
    detail.beforePrint = [this](Band&, bool& print) {
        print = VanTetel();
        const QColor szin = SorSzin(report().lineNumber());
        for (const char* n : {"QRBand_Detail", "ChildBand_masodik_sor"})
            if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
        if (Control* c = Elem(QStringLiteral("QRDBText_AFA_arbevetel")))
            c->enabled = Ertekek().afaLathato(Tetel(QStringLiteral("AFA_mentes")).toInt() == 1);
    };
    // The child rows ask for themselves whether there is an item, so a document without lines does
    // not print them empty.
    b12.beforePrint = vanTetel;
    msor.beforePrint = vanTetel;
    Band& kedv = t.gyerek(msor, QStringLiteral("ChildBand_kedvezmeny"), sor);
    {
        // The text in braces is a template filled in for each line; wrapping and stretching let a
        // long sentence run over several rows of the roll.
        Control& c = t.kedvezmenyMemo(
            kedv, QStringLiteral("QRExprMemo_kedv"), QRectF(0, 0, kTekercsSz, sor), betu(7, false, true),
            QStringLiteral("( Eredeti listaár: {listaar} {deviza} / {mee}; alkalmazott kedvezmény {kedv} )"), TetelErtek());
        c.wordWrap = true;
        c.autoStretch = true;
    }
    // All conditions must hold: an item, the setting at 1, a discount above zero, no ban on the
    // remark for this partner, and visible unit prices. The last one matters because the sentence
    // quotes the list price, which would otherwise appear on a note that hides its prices.
    kedv.beforePrint = [this](Band&, bool& print) {
        print = VanTetel() && BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
                && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > platform::Decimal(0)
                && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0 && Ertekek().egysegar;
    };

    // VAT group footer: the description over the group's three sums.
    t.adat(gf1, QStringLiteral("QRDBText_afa_leiras"), QStringLiteral("afa_leiras"), 0, 0, kTekercsSz, sor, betu(8, true));
    // The footer was created one row high and grows to two, 7.6 in all: the description on top and
    // the three sums from 3.8 down.
    gf1.height = 2 * sor;
    // The index ties together control name, summed field and place, so the two arrays must keep
    // the same net, VAT, gross order.
    for (int i = 0; i < 3; ++i) {
        static const char* const nevek[] = {"QRExpr_Nettoosszeg", "QRExpr_Afaosszeg", "QRExpr_Bruttoosszeg"};
        static const char* const mezok[] = {"netto_arbevetel", "AFA_arbevetel", "brutto_arbevetel"};
        t.osszegHelyen(gf1, QString::fromLatin1(nevek[i]), QString::fromLatin1(mezok[i]), 0, kTekercsHely[i][0], kTekercsHely[i][1], sor,
                       sor, betu(8, true), kTekercsTizedes2);
    }
    // The exemption belongs to the VAT key, which all lines of a group share, so one line's flag
    // can answer for the whole footer.
    gf1.beforePrint = [this](Band& b, bool&) {
        if (Control* c = b.control(QStringLiteral("QRExpr_Afaosszeg")))
            c->enabled = Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
    };

    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), sor);
    // The rounding row is often suppressed, and the totals, discount, closing texts and signature
    // all hang below it. Without this flag they would vanish with it whenever there is nothing to
    // round.
    summary.childrenWhenSuppressed = true;
    felirat(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0);
    fejMezo(summary, "QRDBText_kerekites", "kerekites", 2, 0, kRight, kTekercsTizedes2);
    // Rounds first, then tests: a difference of 0.004 prints no row. Owners with four-decimal
    // quantities never get it.
    summary.beforePrint = [this](Band&, bool& print) {
        print = !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero()
                && !NegyTizedes();
    };
    Band& sum2 = t.gyerek(summary, QStringLiteral("ChildBand_sum2"), 1);
    sum2.frame.bottom = true;
    // On the roll this band holds the grand totals themselves, which is why ElotteNyomtat enables
    // it regardless of any second language.
    Band& lang7 = t.gyerek(sum2, QStringLiteral("ChildBand_Lang7"), 2 * sor);
    felirat(lang7, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0);
    for (int i = 0; i < 3; ++i) {
        static const char* const nevek[] = {"QRDBText_netto_arbevetel_vegosszeg", "QRDBText_AFA_arbevetel_vegosszeg",
                                             "QRDBText_brutto_arbevetel_vegosszeg"};
        static const char* const mezok[] = {"netto_arbevetel_vegosszeg", "AFA_arbevetel_vegosszeg",
                                             "brutto_arbevetel_vegosszeg"};
        // Only the gross total, at index 2, is bold.
        fejMezo(lang7, nevek[i], mezok[i], i, sor, kRight, kTekercsTizedes2).font = betu(8, i == 2);
    }
    Band& b15 = t.gyerek(lang7, QStringLiteral("ChildBand15"), 1);
    b15.frame.bottom = true;
    // The band name is also the handle by which ErtekekAlkalmaz turns the discount total off,
    // except when v is 1 and no ban applies. The handler below is a further condition, not a
    // replacement.
    Band& kedvOsszeg = t.gyerek(b15, QStringLiteral("ChildBand_kedv"), sor);
    t.cimke(kedvOsszeg, QStringLiteral("QRLabel_10135"), QStringLiteral("Kedvezmény összege:"), 0, 0, 32, sor, betu(8, true));
    // Created empty; SzallitoLayout::ElotteNyomtat writes the grouped discount and the currency
    // name into it before each print.
    t.cimke(kedvOsszeg, QStringLiteral("QRLabel_10135_after"), QString(), 32, 0, kTekercsSz - 32, sor, betu(8, true), kRight);
    kedvOsszeg.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
    Band& zar = t.gyerek(kedvOsszeg, QStringLiteral("ChildBand_zaradek"), sor);
    {
        Control& c = t.fejAdat(zar, QStringLiteral("QRDBText_zaradek"), QStringLiteral("zaradek"), 0, 0, kTekercsSz, sor,
                               betu(7, false, true), kCenter);
        c.wordWrap = true;
        c.autoStretch = true;
    }
    // The closure reads the header field at print time, so the band follows the document being
    // printed and not the state at design time.
    csakHaNemUres(zar, fejSzoveg("zaradek"));
    Band& allando = t.allandoSav(zar, kTekercsSz, sor, betu(7));
    // The result is used without a null check, so allandoSav has to create the control under
    // exactly this name.
    allando.control(QStringLiteral("QRRichText_allandoszoveg"))->alignment = kCenter;
    // Of the 11.4 height the signature line starts at 5.7, leaving blank paper above it to sign
    // on.
    Band& b14 = t.gyerek(allando, QStringLiteral("ChildBand14"), 3 * sor);
    t.cimke(b14, QStringLiteral("QRLabel_alairas"), QStringLiteral("_____________________________"), 0, 1.5 * sor, kTekercsSz, sor,
            betu(8), kCenter);
    Band& b17 = t.gyerek(b14, QStringLiteral("ChildBand17"), sor);
    // ElotteNyomtat empties this caption after the shared steps, so the closing band prints as
    // blank space at the end of the slip.
    t.cimke(b17, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, kTekercsSz, sor, betu(7), kCenter);
}

} // namespace printing
