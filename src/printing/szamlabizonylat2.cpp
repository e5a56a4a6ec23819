/*
 * Lays out the invoice for a narrow paper roll as one long chain of bands. Tervez builds the chain
 * from the head down to the signature and attaches handlers that read the header and the current
 * item line when a band is about to print. The field hooks fill or empty calculated fields
 * beforehand, so a note can drop out of the print because its field was emptied. ElotteNyomtat
 * sets the shading and then replaces the design length given by OldalBeallitas with the measured
 * one.
 */
#include "printing/szamlabizonylat2.h"

#include "data/dm_fwd.h"
#include "platform/decimal/decimal.h"
#include "data/document_kinds.h"
#include "data/ini_funct_numbers.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "printing/nyugtabizonylat_kozos.h"
#include "printing/szamla_tekercs.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {
// Item values show two decimals and up to four when they have them; the mask below it for
// subtotals and totals stops at two.
const QString kTekercsMaszk = QStringLiteral("###,###,##0.00##");
const QString kTekercsReszosszeg = QStringLiteral("###,###,##0.00");
} // namespace

TQuickRep_szamlabizonylat2::TQuickRep_szamlabizonylat2(TDM& dm)
    : SzamlaLayout(dm, QStringLiteral("TQuickRep_szamlabizonylat2"))
{
}

void TQuickRep_szamlabizonylat2::OldalBeallitas(Report& r)
{
    const double papir = pxToMm(kPapirSzelessegPx);
    // The band strip is centred on the paper: 283 - 245 = 38 pixels remain, 19 on each side, which
    // is about 5 mm at 96 pixels per inch.
    const double oldal = (papir - pxToMm(kSavSzelessegPx)) / 2;
    r.margins = platform::report::Margins{oldal, 5, oldal, 0};
    // Until this print is measured (ElotteNyomtat) the roll has its design length.
    r.setCustomPaper(papir, pxToMm(kTervHosszPx));
}

QString TQuickRep_szamlabizonylat2::SztornoMegjegyzes() const
{
    // With or without lines the roll names the cancelled invoice the same way.
    return nyugta::ErvenytelenitoMegjegyzes(dm(), nyugta::Egesz(Fej(QStringLiteral("sztornozott_bizonylat_kod"))));
}

void TQuickRep_szamlabizonylat2::FejSzamitott(Dataset& ds)
{
    // Only a proforma source is named on the roll.
    if (nyugta::Egesz(ds.fieldByName(QStringLiteral("forras_bizonylat_fajta")).value()) != ::kinds::Fajta::ProformaSzamla)
        ds.fieldByName(QStringLiteral("forras_bizonylat_leiras")).setValue(QString());
}

void TQuickRep_szamlabizonylat2::TetelSzamitott(Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(MasodikSorEkaerrel(ds, QStringLiteral("5")));
    KedvezmenyKerekitesNelkul(ds);
}

// Each band is hung under the one created before it, so the order of the calls is the order on
// paper. To insert a band, make it the child of its predecessor and pass it as the parent of the
// band that followed.
void TQuickRep_szamlabizonylat2::Tervez(Report& r)
{
    tervezo::SzamlaTervezo t = Tervezo(r);
    const double W = pxToMm(kSavSzelessegPx);
    const double sor = 3.8; // one 8-point line
    // Returns a reader that is called at print time, after this method has ended. It keeps only
    // the pointer to the field name, so pass string literals.
    auto fejSzoveg = [this](const char* f) { return [this, f] { return Fej(QString::fromLatin1(f)).toString(); }; };
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };
    auto vonalFelul = [](Band& b) { b.frame.top = true; };

    // ---- the head of the roll --------------------------------------------------
    Band& title = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 8);
    title.childrenWhenSuppressed = true;
    {
        Control& c = t.cimke(title, QStringLiteral("QRLabel_10000"), QStringLiteral("SZÁMLA"), 0, 0.5, W, 7,
                             betu(16, true), kCenter);
        c.wordWrap = true;
        c.autoStretch = true;
    }
    Band& b9 = t.gyerek(title, QStringLiteral("ChildBand9"), 4.5);
    t.cimke(b9, QStringLiteral("QRLabel_peldany"), QString(), 0, 0, W, 4.5, betu(9, true), kCenter);

    Band& b2 = t.gyerek(b9, QStringLiteral("ChildBand2"), 10);
    vonalFelul(b2);
    // Both address blocks share this place: the caption above runs from 0.5 to 5 mm and the block
    // starts at 5.
    auto tomb = [&](Band& b, const char* name, const char* field) {
        t.sorBlokk(b, QString::fromLatin1(name), QString::fromLatin1(field), QRectF(0, 5, W, 5), betu(8)).alignment =
            0x0001 | 0x0020;
    };
    {
        QFont cf = betu(9, true);
        cf.setUnderline(true);
        t.cimke(b2, QStringLiteral("QRLabel_10005"), QStringLiteral("Kiállító:"), 0, 0.5, 20, 4.5, cf);
        tomb(b2, "QRDBRichText_kiallito_sorok", "kiallito_sorok");
    }
    Band& b18 = t.gyerek(b2, QStringLiteral("ChildBand18"), 10);
    vonalFelul(b18);
    {
        QFont cf = betu(9, true);
        cf.setUnderline(true);
        t.cimke(b18, QStringLiteral("QRLabel_10010"), QStringLiteral("Vevő:"), 0, 0.5, 15, 4.5, cf);
        // The mask pads the partner code with zeros to eight digits, 1234 becoming 00001234. The
        // field ends at the right edge of the strip, opposite the caption.
        t.fejAdat(b18, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), W - 25, 0.5, 25, 4.5,
                  betu(8), kRight, QStringLiteral("00000000"));
        tomb(b18, "QRDBRichText_vevo_sorok", "vevo_sorok");
    }
    Band& b3 = t.gyerek(b18, QStringLiteral("ChildBand3"), 1);

    // Document data, two captions or three to a row, the values under them.
    struct Adat {
        // Becomes part of the caption's control name: 10045 gives QRLabel_10045, the name by which
        // handlers look it up.
        int order;
        // Read as UTF-8 because of the accented letters; the field and control names below are
        // plain and go through Latin-1.
        const char* felirat;
        const char* mezo;
        const char* nev;
    };
    // The strip is shared out equally by the number of entries: about 32.4 mm each for two and
    // 21.6 mm for three. The texts are copied into the controls here, so the list need not outlive
    // the call.
    auto adatSav = [&](Band& szulo, const char* savNev, std::initializer_list<Adat> adatok) -> Band& {
        Band& b = t.gyerek(szulo, QString::fromLatin1(savNev), 8.5);
        const double w = W / double(adatok.size());
        double x = 0;
        for (const Adat& a : adatok) {
            t.cimke(b, QStringLiteral("QRLabel_%1").arg(a.order), QString::fromUtf8(a.felirat), x, 0, w, sor,
                    betu(7, true), kCenter);
            t.fejAdat(b, QString::fromLatin1(a.nev), QString::fromLatin1(a.mezo), x, 4, w, 4.2, betu(8), kCenter);
            x += w;
        }
        return b;
    };
    Band& b4 = adatSav(b3, "ChildBand4", {{10045, "Számlaszám", "Bizonylatszam", "QRDBText_bizonylatszam2"},
                                          {10065, "Fizetésmód", "fizetesmod_szla", "QRDBText_fizetesmod_szla"}});
    b4.frame.top = b4.frame.bottom = true;
    Band& b21 = adatSav(b4, "ChildBand21", {{10050, "Teljesítés dátum:", "telj_datum", "QRDBText_telj_datum"},
                                            {10055, "Számla kelte", "kelte", "QRDBText_kelte"},
                                            {10060, "Fiz. határidő", "fiz_hatarido", "QRDBText_fiz_hatarido"}});
    b21.frame.bottom = true;
    Band& b23 = adatSav(b21, "ChildBand23", {{10070, "Pénznem", "deviza_nev", "QRDBText_deviza_nev"},
                                             {10075, "Rakt. bizonylat", "raktar_mozgas_bizonylat",
                                              "QRDBText_raktar_mozgas_bizonylat"},
                                             {10076, "R", "forras_raktar_kod", "QRDBText_forras_raktar_kod"}});
    b23.frame.top = true;
    // The helper can only form names from a number, so this caption is renamed after its band is
    // built. From here on it is found as QRLabel_R and no longer by 10076.
    if (Control* r0 = b23.control(QStringLiteral("QRLabel_10076"))) r0->name = QStringLiteral("QRLabel_R");
    // The stock-document number shows only when it is there and asked for;
    // the band prints for the currency or that caption.
    b23.beforePrint = [this](Band& b, bool& print) {
        const bool beallitas = BeallitasInt(QStringLiteral("szamla_raktarmozgas_bizonylat_megjelenites")) == 1;
        Control* mezo = b.control(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
        // The caption needs both the setting and a number, while the value control follows the
        // setting alone, since an empty field prints nothing anyway. With the setting on, no stock
        // document and a currency given, the band still prints, without this caption.
        const bool cimke = beallitas && mezo && !Fej(mezo->field).toString().isEmpty();
        if (Control* c = b.control(QStringLiteral("QRLabel_10075"))) c->enabled = cimke;
        if (mezo) mezo->enabled = beallitas;
        print = !Fej(QStringLiteral("deviza_nev")).toString().isEmpty() || cimke;
    };

    // Header notes, each only when it has a text.
    auto megjegyzes = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo, const QFont& f) -> Band& {
        // With a field name the note is bound to the header and gets its own condition. With a
        // null name it becomes an empty label without any condition, and the caller has to attach
        // one, as is done for ChildBand10.
        Band& b = t.gyerek(szulo, QString::fromLatin1(savNev), 4.5);
        vonalFelul(b);
        Control& c = mezo ? t.fejAdat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), 0, 0.3, W, 4.2, f)
                          : t.cimke(b, QString::fromLatin1(nev), QString(), 0, 0.3, W, 4.2, f);
        c.wordWrap = true;
        c.autoStretch = true;
        if (mezo) csakHaNemUres(b, fejSzoveg(mezo));
        return b;
    };
    Band& mozg = megjegyzes(b23, "ChildBandMozgasnemLeiras", "QRDBText_Megjegyzes", "Megjegyzes", betu(8, true));
    Band& b11 = megjegyzes(mozg, "ChildBand11", "QRDBText_sztorno_megjegyzes", "sztorno_megjegyzes", betu(8, true));
    Band& b10 = megjegyzes(b11, "ChildBand10", "QRLabel_mozgasnemleiras", nullptr, betu(8, false, true));
    // The label is empty while the layout is built, so its caption is looked up again at print
    // time. A caption of blanks counts as empty, and then the line above the note stays out as
    // well.
    b10.beforePrint = [this](Band&, bool& print) {
        Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"));
        print = c && !c->caption.trimmed().isEmpty();
    };
    // FejSzamitott empties this field unless the source is a proforma invoice, which also takes
    // this band out of the print.
    Band& b1 = megjegyzes(b10, "ChildBand1", "QRDBText_forras_bizonylat_leiras", "forras_bizonylat_leiras",
                          betu(8, true));
    t.gyerek(b1, QStringLiteral("ChildBand13"), 2);

    // ---- column header: three rows for the three rows of an item ---------------
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), 4.2);
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    const QFont fk = betu(8, true, false, true);
    t.cimke(h2, QStringLiteral("QRLabel_10080"), QStringLiteral("No."), 0, 0, 7, 4.2, fk, kCenter);
    t.cimke(h2, QStringLiteral("QRLabel_10085"), QStringLiteral("Tétel megnevezése"), 8, 0, W - 8, 4.2, fk);
    // Second row: classification, quantity, unit, unit price.
    const double x2[] = {0, 18, 36, 46, W};
    Band& b16 = t.gyerek(h2, QStringLiteral("ChildBand16"), 4.2);
    {
        // Goes in step with the numbers in o below: entry i of both, together with edges i and i +
        // 1, makes one caption. Text is set left, the unit centred and the two figures right, like
        // the values beneath.
        const char* f[] = {"Besorolás", "Mennyiség", "Mee", "Egységár"};
        const int o[] = {10090, 10095, 10100, 10105};
        for (int i = 0; i < 4; ++i)
            t.cimke(b16, QStringLiteral("QRLabel_%1").arg(o[i]), QString::fromUtf8(f[i]), x2[i], 0, x2[i + 1] - x2[i],
                    4.2, fk, i == 0 ? kLeft : i == 2 ? kCenter : kRight);
    }
    // Third row: net, VAT and gross amounts.
    const double w3 = W / 3;
    Band& b5 = t.gyerek(b16, QStringLiteral("ChildBand5"), 4.2);
    {
        const char* f[] = {"Nettó összeg", "ÁFA összeg", "Bruttó összeg"};
        const int o[] = {10110, 10120, 10125};
        for (int i = 0; i < 3; ++i)
            t.cimke(b5, QStringLiteral("QRLabel_%1").arg(o[i]), QString::fromUtf8(f[i]), i * w3, 0, w3, 4.2, fk, kRight);
    }
    // A thin band of its own carries the closing line, which leaves 1 mm between the last captions
    // and the rule.
    Band& b20 = t.gyerek(b5, QStringLiteral("ChildBand20"), 1);
    b20.frame.bottom = true;

    // ---- lines, grouped by VAT key ---------------------------------------------
    Band& gh1 = r.addGroup(QStringLiteral("afakulcs"), QStringLiteral("QRGroup_GH1"), 0, QStringLiteral("QRBand_GF1"), 4.2);
    Band* gf1 = gh1.groupFooter;
    // The footer holds only the key's description; its sums are in the child ChildBand12, which
    // has to print even if the description row is left out. The group breaks when afakulcs
    // changes, so the lines of one key must arrive together or the key gets several subtotals.
    gf1->childrenWhenSuppressed = true;

    // Number and name take the same places as their captions in HeaderBand2: 0 to 7 mm, and from 8
    // mm to the edge. The named initialisers must stay in the order in which the structure
    // declares its members.
    Band& detail = t.tetelSav(QStringLiteral("QRBand_Detail"), 4.2,
                              {.szamX = 0, .szamW = 7, .szamIgazitas = kCenter, .nevX = 8, .nevW = W - 8,
                               .nevBetu = betu(8, true, false, true)});
    detail.beforePrint = vanTetel;
    const QFont fs = betu(8, false, false, true);
    Band& msor = t.gyerek(detail, QStringLiteral("ChildBand_masodik_sor"), 4.2);
    {
        t.adat(msor, QStringLiteral("QRDBText_tetel_azonosito_kod"), QStringLiteral("tetel_azonosito_kod"), x2[0], 0,
               x2[1] - x2[0], 4.2, fs);
        t.adat(msor, QStringLiteral("QRDBText_mennyiseg"), QStringLiteral("mennyiseg"), x2[1], 0, x2[2] - x2[1], 4.2, fs,
               kRight, kTekercsMaszk);
        t.adat(msor, QStringLiteral("QRDBText_mee"), QStringLiteral("mee"), x2[2], 0, x2[3] - x2[2], 4.2, fs, kCenter);
        t.adat(msor, QStringLiteral("QRDBText_netto_egysegar"), QStringLiteral("netto_egysegar"), x2[3], 0,
               x2[4] - x2[3], 4.2, fs, kRight, kTekercsMaszk);
    }
    msor.beforePrint = vanTetel;
    Band& msor2 = t.gyerek(msor, QStringLiteral("ChildBand_masodik_sor_2"), 4.2);
    {
        // Net, VAT and gross take a third of the strip each, in line with the captions of
        // ChildBand5 and the subtotals of ChildBand12.
        t.adat(msor2, QStringLiteral("QRDBText_netto_arbevetel"), QStringLiteral("netto_arbevetel"), 0, 0, w3, 4.2, fs,
               kRight, kTekercsMaszk);
        t.adat(msor2, QStringLiteral("QRDBText_AFA_arbevetel"), QStringLiteral("AFA_arbevetel"), w3, 0, w3, 4.2, fs,
               kRight, kTekercsMaszk);
        t.adat(msor2, QStringLiteral("QRDBText_brutto_arbevetel"), QStringLiteral("brutto_arbevetel"), 2 * w3, 0, w3,
               4.2, fs, kRight, kTekercsMaszk);
    }
    // An exempt key prints no VAT amount.
    msor2.beforePrint = [this](Band& b, bool& print) {
        print = VanTetel();
        // Set both ways for each line, because one control serves them all: if it were only
        // switched off, the lines after an exempt one would lose their VAT amount too.
        if (Control* c = b.control(QStringLiteral("QRDBText_AFA_arbevetel")))
            c->enabled = nyugta::Egesz(Tetel(QStringLiteral("AFA_mentes"))) != 1;
    };
    Band& b22 = t.gyerek(msor2, QStringLiteral("ChildBand22"), 4.2);
    {
        Control& c = t.kedvezmenyMemo(
            b22, QStringLiteral("QRExprMemo_kedv"), QRectF(8, 0, W - 8, 4.2), betu(7, false, true),
            QStringLiteral("( Eredeti listaár: {listaar} {deviza} / {mee}; alkalmazott kedvezmény {kedv} )"), TetelErtek());
        c.wordWrap = true;
        c.autoStretch = true;
    }
    b22.beforePrint = [this](Band&, bool& print) {
        // Four conditions must hold: the document has lines, the setting is 1, the discount is
        // above zero and the partner has no ban on the remark. A 10 percent discount prints; 0 or
        // a negative one, which is a surcharge, does not.
        print = VanTetel() && BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
                && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > Decimal(0)
                && nyugta::Egesz(Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa"))) == 0;
    };

    // VAT subtotal: the key's description, then its sums.
    gf1->frame.top = true;
    t.adat(*gf1, QStringLiteral("QRDBText_afa_leiras"), QStringLiteral("afa_leiras"), 0, 0, W, 4.2, betu(8, true));
    Band& b12 = t.gyerek(*gf1, QStringLiteral("ChildBand12"), 4.5);
    // The numbers 7, 9 and 10 are the column numbers of the A4 layout for net, VAT amount and
    // gross. The place on the roll comes from the explicit left edges and widths that follow them.
    t.osszegHelyen(b12, QStringLiteral("QRExpr_afa_netto"), QStringLiteral("netto_arbevetel"), 7, 0, w3, 0, 4.5,
                   betu(8, true), kTekercsReszosszeg);
    t.osszegHelyen(b12, QStringLiteral("QRExpr_afa_afa"), QStringLiteral("AFA_arbevetel"), 9, w3, w3, 0, 4.5,
                   betu(8, true), kTekercsReszosszeg);
    t.osszegHelyen(b12, QStringLiteral("QRExpr_afa_brutto"), QStringLiteral("brutto_arbevetel"), 10, 2 * w3, w3, 0, 4.5,
                   betu(8, true), kTekercsReszosszeg);
    // The exemption is read from an item line, so this is right only while the current line
    // belongs to the group being closed. The band itself always prints; just its middle sum is
    // switched.
    b12.beforePrint = [this](Band& b, bool&) {
        if (Control* c = b.control(QStringLiteral("QRExpr_afa_afa")))
            c->enabled = nyugta::Egesz(Tetel(QStringLiteral("AFA_mentes"))) != 1;
    };

    // ---- the end of the roll ---------------------------------------------------
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 4.5);
    // The band's own row is the rounding, which is often zero and then left out. The total, clause
    // and signature hang below it as children and must print all the same.
    summary.childrenWhenSuppressed = true;
    summary.frame.top = true;
    t.cimke(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0, 2 * w3, 4.5, betu(8, true),
            kRight);
    t.fejAdat(summary, QStringLiteral("QRDBText_kerekites"), QStringLiteral("kerekites"), 2 * w3, 0, w3, 4.5,
              betu(8, true), kRight, kTekercsReszosszeg);
    summary.beforePrint = [this](Band&, bool& print) {
        // Rounded to two decimals before the test, so a remainder such as 0.001 counts as no
        // rounding, while -2 prints.
        print = !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero();
    };
    // The line above the total belongs to this band and not to the rounding row, so it is drawn
    // whether or not there is a rounding.
    Band& dupla = t.gyerek(summary, QStringLiteral("ChildBand_duplavonal"), 0.8);
    dupla.frame.top = true;
    Band& sum2 = t.gyerek(dupla, QStringLiteral("ChildBand_sum2"), 10);
    {
        t.cimke(sum2, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0, W, 4.5, betu(9, true));
        t.fejAdat(sum2, QStringLiteral("QRDBText_netto_arbevetel_vegosszeg"), QStringLiteral("netto_arbevetel_vegosszeg"),
                  0, 4.5, w3, 5, betu(8), kRight, kTekercsReszosszeg);
        t.fejAdat(sum2, QStringLiteral("QRDBText_AFA_arbevetel_vegosszeg"), QStringLiteral("AFA_arbevetel_vegosszeg"), w3,
                  4.5, w3, 5, betu(8), kRight, kTekercsReszosszeg);
        // The larger type needs more room, so the field starts 6 mm before its third and is 6 mm
        // wider. Its right edge stays at W: 2 * w3 - 6 + w3 + 6 = 3 * w3.
        t.fejAdat(sum2, QStringLiteral("QRDBText_brutto_arbevetel_vegosszeg"), QStringLiteral("brutto_arbevetel_vegosszeg"),
                  2 * w3 - 6, 4.5, w3 + 6, 5.5, betu(12, true), kRight, kTekercsReszosszeg);
    }
    Band& b15 = t.gyerek(sum2, QStringLiteral("ChildBand15"), 2);
    Band& b8 = t.gyerek(b15, QStringLiteral("ChildBand8"), 4.5);
    {
        t.cimke(b8, QStringLiteral("QRLabel_10140"), QStringLiteral("Kedvezmény nettó összege:"), 0, 0, 38, 4.5,
                betu(8, true));
        Control& c = b8.addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_kedvezmeny_netto"),
                                   QRectF(38, 0, W - 38, 4.5));
        c.font = betu(8, true);
        c.alignment = kRight;
        c.expression = [this] {
            return QStringLiteral("(") + platform::report::decimalOf(Fej(QStringLiteral("netto_kedvezmeny"))).toHungarian(2)
                   + QStringLiteral(")");
        };
    }
    b8.beforePrint = [this](Band&, bool& print) {
        using platform::report::decimalOf;
        // The test looks at the forint amounts, while the text shows the discount in
        // netto_kedvezmeny. Both must be above zero, so a cancelling invoice with a negative total
        // prints no discount line.
        print = decimalOf(Fej(QStringLiteral("netto_kedvezmeny_HUF"))) > Decimal(0)
                && decimalOf(Fej(QStringLiteral("brutto_arbevetel_vegosszeg_HUF"))) > Decimal(0);
    };
    Band& zar = t.gyerek(b8, QStringLiteral("ChildBand_zaradek"), 4.2);
    {
        Control& c = t.fejAdat(zar, QStringLiteral("QRDBText_zaradek"), QStringLiteral("zaradek"), 0, 0, W, 4.2,
                               betu(8, false, true), kCenter);
        c.wordWrap = true;
        c.autoStretch = true;
    }
    csakHaNemUres(zar, fejSzoveg("zaradek"));
    Band& allando = t.allandoSav(zar, W, 4.2);
    // One signature line near the foot of its band.
    Band& b6 = t.gyerek(allando, QStringLiteral("ChildBand6"), pxToMm(144));
    // The band is 144 pixels, about 38.1 mm, high. The line starts at 32.1 mm and its label ends
    // at 36.6, which leaves the space above for signing.
    t.cimke(b6, QStringLiteral("QRLabel_alairas"), QStringLiteral("______________________________"), 0, pxToMm(144) - 6,
            W, 4.5, betu(9), kCenter);
    Band& tul = t.gyerek(b6, QStringLiteral("ChildBand_tulajdonos"), pxToMm(12));
    t.cimke(tul, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, W, 3, betu(7));
}

void TQuickRep_szamlabizonylat2::ElotteNyomtat()
{
    // The shaded bands of the roll: the three header rows, the VAT sums and
    // the total; the rounding line is not shaded.
    Band* h2 = Sav(QStringLiteral("HeaderBand2"));
    // The colour is copied just before printing, so the third caption row takes whatever shade the
    // header band has by then. If either band is missing, nothing is copied.
    if (Band* b = Sav(QStringLiteral("ChildBand5")); b && h2) b->color = h2->color;
    // An invalid colour stands for no shading. Keep anything that changes the height of a band
    // above the measuring call below, because the paper length is taken there.
    if (Band* b = Sav(QStringLiteral("QRBand_Summary"))) b->color = QColor();
    // The roll is as long as this print, measured before it is laid out.
    TekercsMeretre(report(), pxToMm(kPapirSzelessegPx));
}

} // namespace printing
