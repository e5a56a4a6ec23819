#include "printing/a4_keret.h"

#include <tuple>

#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "platform/decimal/decimal.h"
#include "platform/report/data_source.h"
#include "printing/szamla_layout.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {

const QString kTizedes4 = QStringLiteral("###,###,##0.00##");
const QString kTizedes2 = QStringLiteral("###,###,##0.00");

// The delivery note's columns at their pixel places (96 per inch), by their number.
const int kA4Oszlop[11][2] = {
    {0, 0},     {4, 29},    {36, 77},   {36, 141}, {115, 80}, {197, 62},
    {261, 100}, {363, 105}, {471, 32},  {505, 105}, {613, 105},
};
constexpr int kA4NevSzelesseg = 677; // the item text spans the line

std::vector<A4Oldal::Oszlop> szallitoOszlopok()
{
    return {
        {2, 10090, QStringLiteral("Besorolás"), kLeft, "QRDBText_tetel_azonosito_kod", "tetel_azonosito_kod", {}, kLeft},
        {4, 10095, QStringLiteral("Mennyiség"), kRight, "QRDBText_mennyiseg", "mennyiseg", kTizedes4, kRight},
        {5, 10100, QStringLiteral("Mee"), kCenter, "QRDBText_mee", "mee", {}, kCenter},
        {6, 10105, QStringLiteral("Egységár"), kRight, "QRDBText_netto_egysegar", "netto_egysegar", kTizedes4, kRight},
        {7, 10115, QStringLiteral("Nettó összeg"), kRight, "QRDBText_netto_arbevetel", "netto_arbevetel", kTizedes2,
         kRight},
        {8, 10230, QStringLiteral("ÁFA"), kCenter, "QRDBText_afa_szazalek", "AFA_szazalek", QStringLiteral("#0 %"),
         kCenter},
        {9, 10120, QStringLiteral("ÁFA összeg"), kRight, "QRDBText_AFA_arbevetel", "AFA_arbevetel", kTizedes2, kRight},
        {10, 10125, QStringLiteral("Bruttó összeg"), kRight, "QRDBText_brutto_arbevetel", "brutto_arbevetel", kTizedes2,
         kRight},
    };
}

// The invoice's: every amount of a line to four decimals, the rate at the
// right, the net and rate captions under the invoice's keys.
std::vector<A4Oldal::Oszlop> szamlaOszlopok()
{
    std::vector<A4Oldal::Oszlop> oszlopok = szallitoOszlopok();
    for (A4Oldal::Oszlop& c : oszlopok) {
        if (c.hely != 8 && !c.maszk.isEmpty()) c.maszk = kTizedes4;
        if (c.hely == 7) c.kulcs = 10110;
        if (c.hely == 8) {
            c.kulcs = 10115;
            c.fejIgazitas = c.igazitas = kRight;
        }
    }
    return oszlopok;
}

} // namespace

void SzamlaLayout::A4Tervez(Report& r, const A4Oldal& o)
{
    auto X = [&o](int hely) {
        return o.mmOszlopok ? o.mmOszlopok[hely][0] : pxToMm(o.oszlopok ? o.oszlopok[hely][0] : kA4Oszlop[hely][0]);
    };
    auto W = [&o](int hely) {
        return o.mmOszlopok ? o.mmOszlopok[hely][1] : pxToMm(o.oszlopok ? o.oszlopok[hely][1] : kA4Oszlop[hely][1]);
    };
    const double nevSzel = o.szamla ? W(3) : pxToMm(kA4NevSzelesseg);
    SzamlaTervezo t = Tervezo(r);
    const double Sz = 190;
    const double sor = 4.2; // one 8-point line
    auto fejSzoveg = [this](const char* f) { return [this, f] { return Fej(QString::fromLatin1(f)).toString(); }; };
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };

    // ---- page header, repeated on every page -----------------------------------
    Band& title = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 7.8);
    title.childrenWhenSuppressed = true;
    {
        Control& kep = title.addControl(ControlKind::Image, QStringLiteral("QRImage_Felado"), QRectF(0, 0, Sz, 0));
        kep.enabled = false;
        t.cimke(title, QStringLiteral("QRLabel_%1").arg(o.cimKulcs), o.cim, 0, 0.5, Sz, 7, betu(16, true), kCenter);
    }
    Band& lang4 = t.gyerek(title, QStringLiteral("ChildBand_Lang4"), 7);
    t.nyelv(lang4, o.cimKulcs, 0, 0, Sz, 7, betu(16, true, true), kCenter);

    Band& b9 = t.gyerek(lang4, QStringLiteral("ChildBand9"), 8);
    t.cimke(b9, QStringLiteral("QRLabel_peldany"), QString(), 0, 0, Sz, 5, betu(10, true), kCenter);
    if (o.szamla)
        t.lanc(b9, 10001, QStringLiteral("Lap:"), 0, 2.5, 8, sor, betu(8), QStringLiteral("QRLabel_per_lap"), nullptr, 12);
    else
        t.lanc(b9, 10005, QStringLiteral("Lap:"), 0, 2.5, 8, sor, betu(8));
    {
        Control& lap = b9.addControl(ControlKind::PageNumber,
                                     o.szamla ? QStringLiteral("QRSysData_lap") : QStringLiteral("QRLabel_10005_after"),
                                     QRectF(9, 2.5, 20, sor));
        lap.caption = QStringLiteral("%1/%2");
        lap.font = betu(8);
    }
    t.fejAdat(b9, QStringLiteral("QRDBText_bizonylatszam"), QStringLiteral("Bizonylatszam"), 110, 0, 80, 7.5, betu(16),
              kRight);

    Band& b2 = t.gyerek(b9, QStringLiteral("ChildBand2"), 30);
    b2.frame.top = b2.frame.left = b2.frame.right = true;
    {
        QFont cf = betu(9, true);
        cf.setUnderline(true);
        if (o.szamla) {
            const QFont per = betu(9, true);
            t.lanc(b2, 10005, QStringLiteral("Kiállító:"), 1, 1, 16, 4.5, cf, QStringLiteral("QRLabel_per_kiallito"), &per);
            t.lanc(b2, 10010, QStringLiteral("Vevő:"), 97, 1, 12, 4.5, cf, QStringLiteral("QRLabel_per_vevo"), &per);
        } else {
            t.lanc(b2, o.kiallitoKulcs, o.kiallitoFelirat, 1, 1, o.kiallitoKulcs == 10010 ? 16 : 36, 4.5, cf);
            t.lanc(b2, o.partnerKulcs, o.partnerFelirat, 97, 1, 12, 4.5, cf);
        }
        t.fejAdat(b2, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), 160, 1, 29, 4.5, betu(8),
                  kRight, QStringLiteral("00000000"));
        for (auto [nev, mezo, x] : {std::tuple{"QRDBRichText_kiallito_sorok", "kiallito_sorok", 1.0},
                                    std::tuple{"QRDBRichText_vevo_sorok", "vevo_sorok", 97.0}})
            t.sorBlokk(b2, QString::fromLatin1(nev), QString::fromLatin1(mezo), QRectF(x, 6, 92, 23), betu(9)).alignment =
                0x0001 | 0x0020; // left, top
        t.vonal(b2, QStringLiteral("QRShape_valaszto"), 94, 0, 1, 30, false);
    }
    Band* partnerVege = &b2;
    if (o.szamla) {
        Band& szall = t.gyerek(b2, QStringLiteral("QRChildBand_szall"), 5);
        t.cimke(szall, QStringLiteral("QRLabel_szallitasi_cim"), QStringLiteral("Szállítási cím:"), 1, 0, 30, sor, betu(8));
        szall.beforePrint = [](Band&, bool& print) { print = false; };
        partnerVege = &szall;
    }
    Band& lang11 = t.gyerek(*partnerVege, QStringLiteral("ChildBand_Lang11"), 4.5);
    lang11.frame.left = lang11.frame.right = true;
    t.cimke(lang11, QStringLiteral("QRLabel_csillag1"), QStringLiteral("*"), 1, 0, 2, sor, betu(8, false, true));
    t.nyelv(lang11, 10020, 3, 0, 88, sor, betu(8));
    t.cimke(lang11, QStringLiteral("QRLabel_csillag2"), QStringLiteral("*"), 97, 0, 2, sor, betu(8, false, true));
    t.nyelv(lang11, 10025, 99, 0, 88, sor, betu(8));
    Band& b3 = t.gyerek(lang11, QStringLiteral("ChildBand3"), 1);
    b3.frame.top = true;

    // ---- document data row -------------------------------------------------------
    using Adat = A4Oldal::Adat;
    std::vector<Adat> adatok = o.adatok;
    if (adatok.empty()) adatok = {
        {20045, QStringLiteral("Szállítószám"), "Bizonylatszam", 0, 40, "QRDBText_bizonylatszam2"},
        {10050, QStringLiteral("Teljesítés dátum:"), "telj_datum", 40, 35, "QRDBText_telj_datum"},
        {10055, o.kelteFelirat, "kelte", 75, 35, "QRDBText_kelte"},
        {10070, QStringLiteral("Pénznem"), "deviza_nev", 110, 25, "QRDBText_deviza_nev"},
        {10075, QStringLiteral("Rakt. bizonylat"), "raktar_mozgas_bizonylat", 135, 55, "QRDBText_raktar_mozgas_bizonylat"},
    };
    Band& b4 = t.gyerek(b3, QStringLiteral("ChildBand4"), 4.5);
    b4.frame.top = true;
    for (const Adat& a : adatok)
        t.cimke(b4, QStringLiteral("QRLabel_%1").arg(a.kulcs), a.felirat, a.x, 0, a.w, 4.5, betu(8, true), kCenter);
    // The invoice's warehouse column.
    if (o.szamla) t.cimke(b4, QStringLiteral("QRLabel_R"), QStringLiteral("R"), 182, 0, 8, 4.5, betu(8, true), kCenter);
    Band& lang1 = t.gyerek(b4, QStringLiteral("ChildBand_Lang1"), 4.2);
    for (const Adat& a : adatok) t.nyelv(lang1, a.kulcs, a.x, 0, a.w, 4.2, betu(7, true), kCenter);
    Band& b7 = t.gyerek(lang1, QStringLiteral("ChildBand7"), 5);
    for (const Adat& a : adatok)
        t.fejAdat(b7, a.nev, a.mezo, a.x, 0, a.w, 5, betu(9), kCenter);
    if (o.szamla) {
        t.fejAdat(b7, QStringLiteral("QRDBText_forras_raktar_kod"), QStringLiteral("forras_raktar_kod"), 182, 0, 8, 5,
                  betu(8), kCenter);
        // The stock-document number shows only when it is there and asked for.
        auto raktarBizonylat = [this](Band& b, bool&) {
            const bool beallitas = BeallitasInt(QStringLiteral("szamla_raktarmozgas_bizonylat_megjelenites")) == 1;
            Control* mezo = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
            const bool van = mezo && !Fej(mezo->field).toString().isEmpty();
            for (const char* n : {"QRLabel_10075", "QRLabel_10075_lang", "QRDBText_raktar_mozgas_bizonylat"})
                if (Control* c = b.control(QString::fromLatin1(n)))
                    c->enabled = (QByteArray(n) == "QRDBText_raktar_mozgas_bizonylat" ? beallitas : beallitas && van)
                                 && (QByteArray(n) != "QRLabel_10075_lang" || !c->caption.isEmpty());
        };
        b4.beforePrint = raktarBizonylat;
        lang1.beforePrint = raktarBizonylat;
        b7.beforePrint = raktarBizonylat;
    } else {
        // "Rakt. bizonylat" and its twin only over a stock-document number.
        b4.beforePrint = [this](Band&, bool& print) {
            print = true;
            Control* mezo = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
            const bool van = mezo && !Fej(mezo->field).toString().isEmpty();
            if (Control* c = Elem(QStringLiteral("QRLabel_10075"))) c->enabled = van;
            if (Control* c = Elem(QStringLiteral("QRLabel_10075_lang"))) c->enabled = van && !c->caption.isEmpty();
        };
    }

    // ---- notes under the data row ----------------------------------------------
    // A note band printed only over its text; on the invoice each is ruled
    // off below.
    auto megjegyzesSav = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo, const QFont& f) -> Band& {
        Band& b = t.fejSzovegSav(szulo, QString::fromLatin1(savNev), QString::fromLatin1(nev), QString::fromLatin1(mezo),
                                 Sz, f);
        if (o.szamla) b.frame.bottom = true;
        return b;
    };
    // The payment method's name in the partner's language under it.
    Band* dobozVege = &b7;
    for (const Adat& a : adatok)
        if (a.mezo == QLatin1String("fizetesmod_szla")) {
            const double h = o.szamla ? 4.2 : 4;
            Band& lang10 = t.gyerek(b7, QStringLiteral("ChildBand_Lang10"), h);
            t.fejAdat(lang10, QStringLiteral("QRDBText_fizetesmod_szla_langtext"), QStringLiteral("fizetesmod_szla_langtext"),
                      a.x, 0, a.w, h, betu(8, false, true), kCenter);
            dobozVege = &lang10;
        }
    if (o.szamla) dobozVege = &t.gyerek(*dobozVege, QStringLiteral("ChildBand17"), 1.5);
    Band& mozg = megjegyzesSav(*dobozVege, "ChildBandMozgasnemLeiras", "QRDBText_Megjegyzes", "Megjegyzes",
                               betu(o.szamla ? 8 : 9, true));
    Band& b11 = megjegyzesSav(mozg, "ChildBand11", "QRDBText_sztorno_megjegyzes", "sztorno_megjegyzes", betu(9, true));
    if (o.szamla)
        if (Control* c = b11.control(QStringLiteral("QRDBText_sztorno_megjegyzes")))
            c->wordWrap = c->autoStretch = false; // the invoice's storno sentence keeps to its one line
    Band& b10 = t.gyerek(b11, QStringLiteral("ChildBand10"), 5);
    b10.frame.bottom = true;
    {
        Control& c = t.cimke(b10, QStringLiteral("QRLabel_mozgasnemleiras"), QString(), 0, 0.3, Sz, 4.5,
                             betu(8, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    b10.beforePrint = [this](Band&, bool& print) {
        Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"));
        print = c && !c->caption.trimmed().isEmpty();
    };
    Band* projektSzulo = &b10;
    if (o.szamla)
        projektSzulo = &megjegyzesSav(b10, "ChildBand1", "QRDBText_forras_bizonylat_leiras", "forras_bizonylat_leiras",
                                      betu(9, true));
    Band& b13 = megjegyzesSav(*projektSzulo, "ChildBand13", "QRDBText_projekt_zaradek", "projekt_zaradek", betu(9, true));
    t.gyerek(b13, o.szamla ? QStringLiteral("ChildBand14") : QStringLiteral("ChildBand1"), 2);

    // ---- column header -----------------------------------------------------------
    const std::vector<A4Oldal::Oszlop> oszlopok =
        !o.tetelOszlopok.empty() ? o.tetelOszlopok : o.szamla ? szamlaOszlopok() : szallitoOszlopok();
    const int nevTag = o.nevOszlop2 ? 2 : 3;
    const int besorolasTag = o.nevOszlop2 ? 3 : 2;
    auto tagja = [&](int hely) { return hely == 3 ? nevTag : hely == 2 ? besorolasTag : hely; };
    auto kell = [&o](int hely) { return (hely != 2 || o.besorolas) && (hely != 9 || o.afaOsszeg); };
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), 4.5);
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    auto oszlopFelirat = [&](Band& b, int hely, int kulcs, const QString& felirat, int align, bool forditas) {
        const bool kulcsos = hely != 8 || o.afaFeliratKulcs;
        Control& c = forditas
                         ? (kulcsos ? t.nyelv(b, kulcs, X(hely), 0, W(hely), 4, betu(8, true, true, true), align)
                                    : t.cimke(b, QStringLiteral("QRLabel_afa2_nyelv"), QStringLiteral("ÁFA"), X(hely), 0,
                                              W(hely), 4, betu(8, true, true, true), align))
                         : t.cimke(b, kulcsos ? QStringLiteral("QRLabel_%1").arg(kulcs) : QStringLiteral("QRLabel_afa2"),
                                   felirat, X(hely), 0, W(hely), 4.5, betu(9, true, false, true), align);
        c.tag = tagja(hely);
    };
    auto elsoSor = [&](Band& b, bool forditas) {
        oszlopFelirat(b, 1, 10080, QStringLiteral("No."), kCenter, forditas);
        oszlopFelirat(b, 3, 10085, QStringLiteral("Tétel megnevezése"), kLeft, forditas);
    };
    auto masodikSor = [&](Band& b, bool forditas) {
        for (const A4Oldal::Oszlop& f : oszlopok)
            if (kell(f.hely)) oszlopFelirat(b, f.hely, f.kulcs, f.felirat, f.fejIgazitas, forditas);
    };
    elsoSor(h2, false);
    Band& lang9 = t.gyerek(h2, QStringLiteral("ChildBand_Lang9"), 4);
    elsoSor(lang9, true);
    Band& b16 = t.gyerek(lang9, QStringLiteral("ChildBand16"), 4.5);
    masodikSor(b16, false);
    Band& lang2 = t.gyerek(b16, QStringLiteral("ChildBand_Lang2"), 4);
    masodikSor(lang2, true);
    Band& b5 = t.gyerek(lang2, QStringLiteral("ChildBand5"), 1);
    b5.frame.top = true;
    // The second-language caption row stays with the column header it translates.
    if (!o.szamla)
        for (Band* b : {&h2, &lang9, &b16}) b->keepWithNext = true;

    // ---- groups ------------------------------------------------------------------
    Band* gf1p = nullptr;
    Band* gf2p = nullptr;
    if (o.szamla) {
        Band& gh1 = r.addGroup(QStringLiteral("afakulcs"), QStringLiteral("QRGroup_GH1"), 0, QStringLiteral("QRBand_GF1"),
                               pxToMm(3));
        gf1p = gh1.groupFooter;
        gf1p->childrenWhenSuppressed = true;
        Band& g1 = r.addGroup(QStringLiteral("elojel_leiras"), QStringLiteral("QRGroup1"), 0, QStringLiteral("QRBand_GF2"),
                              4.5);
        g1.enabled = false;
        gf2p = g1.groupFooter;
        gf2p->childrenWhenSuppressed = true;
        gf2p->frame.top = gf2p->frame.bottom = true;
        t.gyujtoszamlaCsoport(Sz, [this] { return Tetel(QStringLiteral("eredeti_szallito_telj_datum")); });
    } else if (o.afaCsoportok) {
        Band& gh1 = r.addGroup(o.csoportMezo, QStringLiteral("QRGroup_GH1"), 0, QStringLiteral("QRBand_GF1"), 4.8);
        gf1p = gh1.groupFooter;
        gf1p->childrenWhenSuppressed = true;
        gf1p->frame.top = true;
    }

    // ---- lines -------------------------------------------------------------------
    Band& detail = t.tetelSav(QStringLiteral("QRBand_Detail"), 4.5,
                              {.szamX = X(1), .szamW = W(1), .szamIgazitas = kCenter, .szamTag = 1, .nevX = X(3),
                               .nevW = nevSzel, .nevBetu = betu(9, true, false, true), .nevTag = nevTag});
    Band& lang8 = t.gyerek(detail, QStringLiteral("ChildBand_lang8"), 4);
    t.adat(lang8, QStringLiteral("QRDBText_masodik_sor_langtext"), QStringLiteral("masodik_sor_langtext"), X(3), 0, nevSzel,
           4, betu(8, false, true))
        .tag = nevTag;
    if (o.sorMegjegyzes) {
        Band& mj = t.gyerek(lang8, QStringLiteral("ChildBand_megjegyzes"), 4.5);
        Control& c = t.adat(mj, QStringLiteral("QRDBText_sor_megjegyzes"), QStringLiteral("megjegyzes"), pxToMm(71), 0,
                            190 - pxToMm(71), 4.5, betu(9, true, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
        mj.beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && !Tetel(QStringLiteral("megjegyzes")).toString().trimmed().isEmpty();
        };
    }
    Band& msor = t.gyerek(lang8, QStringLiteral("ChildBand_masodik_sor"), 4.5);
    for (const A4Oldal::Oszlop& f : oszlopok)
        if (kell(f.hely))
            t.adat(msor, QString::fromLatin1(f.nev), QString::fromLatin1(f.mezo), X(f.hely), 0, W(f.hely), 4.5,
                   betu(8, false, false, true), f.igazitas, f.maszk)
                .tag = tagja(f.hely);
    Band& lang5 = t.gyerek(msor, QStringLiteral("ChildBand_Lang5"), 4);
    t.adat(lang5, QStringLiteral("QRDBText_mee_langtext"), QStringLiteral("mee_langtext"), X(5), 0, W(5), 4,
           betu(7, false, true), kCenter)
        .tag = 5;
    // Even lines take the workstation's colour.
    detail.beforePrint = [this](Band&, bool& print) {
        print = VanTetel();
        const QColor szin = SorSzin(report().lineNumber());
        for (const char* n : {"QRBand_Detail", "ChildBand_lang8", "ChildBand_masodik_sor", "ChildBand_Lang5"})
            if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
    };
    lang8.beforePrint = vanTetel;
    msor.beforePrint = vanTetel;
    lang5.beforePrint = vanTetel;
    if (o.szamla) {
        // Text lines hide quantity, unit and unit price, an exempt key hides
        // the rate and the VAT amount.
        msor.beforePrint = [this](Band& b, bool& print) {
            print = VanTetel();
            const bool szoveges = Tetel(QStringLiteral("tetel_tipus")).toInt() == 10;
            const bool mentes = Tetel(QStringLiteral("AFA_mentes")).toInt() == 1;
            for (const auto& c : b.controls()) {
                if (c->tag == 4 || c->tag == 5 || c->tag == 6) c->enabled = !szoveges;
                if (c->tag == 8 || c->tag == 9) c->enabled = !mentes;
            }
        };
        lang5.beforePrint = [this](Band& b, bool& print) {
            print = VanTetel();
            for (const auto& c : b.controls())
                if (c->tag == 5) c->enabled = Tetel(QStringLiteral("tetel_tipus")).toInt() != 10;
        };
    }

    Band* utolsoSor = &lang5;
    if (o.kedvezmenyReszletezes) {
        auto memo = [&](Band& b, const char* nev, const QString& sablon) {
            t.kedvezmenyMemo(b, QString::fromLatin1(nev), QRectF(X(3), 0, nevSzel, 4.2), betu(8, false, true), sablon,
                             TetelErtek());
        };
        Band& kedv = t.gyerek(lang5, QStringLiteral("ChildBand_kedvezmeny"), 4.2);
        memo(kedv, "QRExprMemo_kedv",
             QStringLiteral("( Eredeti listaár: {listaar} {deviza} / {mee}; alkalmazott kedvezmény {kedv} )"));
        kedv.beforePrint = [this](Band&, bool& print) { print = KedvezmenySorNyomtat(); };
        Band& lang15 = t.gyerek(kedv, QStringLiteral("ChildBand_Lang15"), 4.2);
        memo(lang15, "QRExprMemo_kedv_langtext", QString());
        lang15.beforePrint = [this](Band&, bool& print) { print = KedvezmenySorNyomtat() && !NyelvKulcs().isEmpty(); };
        utolsoSor = &lang15;
    }
    if (o.szamla) {
        Band& tdij = t.gyerek(*utolsoSor, QStringLiteral("ChildBand_termekdij"), 4.2);
        {
            Control& c = tdij.addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_suly"), QRectF(X(3), 0, W(3), 4.2));
            c.font = betu(8);
            c.expression = [this] {
                auto sz = [this](const char* f) {
                    return platform::report::decimalOf(Tetel(QString::fromLatin1(f))).toHungarian(3, false);
                };
                return QStringLiteral("A termék összes súlya: ") + sz("egyedi_67_netto_suly")
                       + QStringLiteral(" kg (egy egység súlya ") + sz("egy_egyseg_sulya") + QStringLiteral(" kg)");
            };
        }
        tdij.beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && Tetel(QStringLiteral("termekdij_aktiv")).toInt() != 1
                    && !platform::report::decimalOf(Tetel(QStringLiteral("egyedi_67_netto_suly"))).isZero()
                    && BeallitasInt(QStringLiteral("szamla_osszes_suly_megjelenitese_a_tetelsorban")) == 1;
        };
        Band& b18 = t.gyerek(tdij, QStringLiteral("ChildBand18"), 4.2);
        {
            Control& c = t.adat(b18, QStringLiteral("QRDBText_termekdij_atvallalas_sor"),
                                QStringLiteral("termekdij_atvallalas_sor"), X(3), 0, W(3), 4.2, betu(8));
            c.wordWrap = true;
            c.autoStretch = true;
        }
        b18.beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && !Tetel(QStringLiteral("termekdij_atvallalas_sor")).toString().trimmed().isEmpty();
        };

        Band& sub = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail_termekdij"), 4.2);
        sub.source = TermekdijForras();
        sub.prepare = [this] { TermekdijSorra(); };
        Control& c = t.adat(sub, QStringLiteral("QRDBText_szoveges_sor"), QStringLiteral("szoveges_sor"), X(3), 0, W(3),
                            4.2, betu(8, false, false, true));
        c.tag = 3;
        c.wordWrap = true;
        c.autoStretch = true;
    }

    // ---- subtotals -----------------------------------------------------------------
    // The descriptions stand up to 10 pixels before the net column.
    const double leirasSzel = o.szamla ? X(7) - 10 * pxToMm(1) - 0.0 : X(7) - pxToMm(10);
    auto osszeg = [&](Band& b, const char* nev, const char* mezo, int tag, bool fejbol, double h,
                      const QFont& f) -> Control& {
        Control& c = fejbol ? t.fejAdat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), X(tag), 0, W(tag), h, f,
                                        kRight, kTizedes2)
                            : t.osszegHelyen(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), tag, X(tag), W(tag),
                                             0, h, f, kTizedes2);
        c.tag = tag;
        return c;
    };
    // A subtotal row: the description and the net, VAT and gross sums; its
    // twin row has the description in the partner's language.
    auto reszosszeg = [&](Band& b, const char* leiras, const char* const (&nevek)[3], double h) {
        t.adat(b, QStringLiteral("QRDBText_%1").arg(QLatin1String(leiras)), QString::fromLatin1(leiras), 0, 0, leirasSzel,
               h, betu(8, true), kRight);
        osszeg(b, nevek[0], "netto_arbevetel", 7, false, h, betu(8, true));
        if (o.afaOsszeg) osszeg(b, nevek[1], "AFA_arbevetel", 9, false, h, betu(8, true));
        osszeg(b, nevek[2], "brutto_arbevetel", 10, false, h, betu(8, true));
    };
    auto leirasIker = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo) {
        Band& b = t.gyerek(szulo, QString::fromLatin1(savNev), 4);
        t.adat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), 0, 0, leirasSzel, 4, betu(8, false, true), kRight);
    };
    if (gf2p) {
        reszosszeg(*gf2p, "elojel_leiras", {"QRExpr_gf2_netto", "QRExpr_gf2_afa", "QRExpr_gf2_brutto"}, 4.5);
        leirasIker(*gf2p, "ChildBand_Lang12", "QRDBText_elojel_leiras_lengtext", "elojel_leiras_lengtext");
    }
    if (gf1p) {
        // The invoice's VAT subtotal stands on a ruled band under the group's footer.
        Band& afa = o.szamla ? t.gyerek(*gf1p, QStringLiteral("ChildBand12"), 4.8) : *gf1p;
        if (o.szamla) afa.frame.top = true;
        if (o.szamla)
            reszosszeg(afa, "afa_leiras", {"QRExpr_afa_netto", "QRExpr_afa_afa", "QRExpr_afa_brutto"}, 4.8);
        else
            reszosszeg(afa, "afa_leiras", {"QRExpr_Nettoosszeg", "QRExpr_Afaosszeg", "QRExpr_Bruttoosszeg"}, 4.8);
        // An exempt key prints no VAT subtotal.
        const QString afaNev = o.szamla ? QStringLiteral("QRExpr_afa_afa") : QStringLiteral("QRExpr_Afaosszeg");
        afa.beforePrint = [this, afaNev, helyre = !o.szamla](Band& b, bool&) {
            if (helyre)
                if (Control* c = b.control(QStringLiteral("QRDBText_afa_leiras"))) {
                    c->geometry.moveLeft(0);
                    if (Control* n = Elem(QStringLiteral("QRDBText_netto_arbevetel")))
                        c->geometry.setWidth(std::max(1.0, n->geometry.left() - pxToMm(10)));
                }
            if (Control* c = b.control(afaNev)) c->enabled = Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
        };
        leirasIker(afa, "ChildBand_Lang6", "QRDBText_afa_leiras_langtext", "afa_leiras_langtext");
    }

    // ---- rounding and totals -------------------------------------------------------
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 4.8);
    summary.childrenWhenSuppressed = true;
    // A rounding row alone at a page's foot would read as the total: it goes with the totals row.
    if (!o.szamla) summary.keepWithNext = true;
    summary.frame.top = true;
    t.cimke(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0, leirasSzel, 4.8,
            betu(8, true), kRight);
    osszeg(summary, "QRDBText_kerekites", "kerekites", 10, true, 4.8, betu(8, true));
    summary.beforePrint = [this](Band&, bool& print) {
        print = VanTetel()
                && !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero();
    };
    Band* osszegSzulo = &summary;
    if (o.szamla) {
        Band& dupla = t.gyerek(summary, QStringLiteral("ChildBand_duplavonal"), 0.8);
        dupla.frame.top = true;
        dupla.beforePrint = vanTetel;
        osszegSzulo = &dupla;
    }
    Band& sum2 = t.gyerek(*osszegSzulo, QStringLiteral("ChildBand_sum2"), 5);
    if (!o.szamla) sum2.frame.top = true;
    t.cimke(sum2, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0, leirasSzel, 5, betu(9, true),
            kRight);
    const double vegH = o.szamla ? 5 : 4.8;
    osszeg(sum2, "QRDBText_netto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg", 7, true, vegH, betu(9));
    if (o.afaOsszeg) osszeg(sum2, "QRDBText_AFA_arbevetel_vegosszeg", "AFA_arbevetel_vegosszeg", 9, true, vegH, betu(9));
    osszeg(sum2, "QRDBText_brutto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg", 10, true, vegH, betu(9, true));
    if (o.mennyisegOsszesen) {
        t.cimke(sum2, QStringLiteral("QRLabel_osszesen"), QStringLiteral("Összesen:"), 0, 0, 15, 5, betu(8));
        t.osszegHelyen(sum2, QStringLiteral("QRExpr_mennyiseg_osszesen"), QStringLiteral("mennyiseg"), o.szamla ? 4 : 0,
                       15, 22, 0, 5, betu(8), kTizedes4);
        t.cimke(sum2, QStringLiteral("QRLabel_egys"), QStringLiteral("egys."), 38, 0, 10, 5, betu(8));
    }
    sum2.beforePrint = vanTetel;
    Band& lang7 = t.gyerek(sum2, QStringLiteral("ChildBand_Lang7"), 4);
    t.nyelv(lang7, 10130, 0, 0, leirasSzel, 4, betu(8, true), kRight);
    lang7.beforePrint = vanTetel;
    Band& b15 = t.gyerek(lang7, QStringLiteral("ChildBand15"), 2);
    if (!o.szamla) b15.frame.top = true;

    // ---- discount total and clauses ------------------------------------------------
    Band* zarSzulo = nullptr;
    if (o.szamla) {
        Band& b8 = t.gyerek(b15, QStringLiteral("ChildBand8"), 5);
        const QFont f = betu(9, true);
        t.lanc(b8, 10140, QStringLiteral("Kedvezmény összege:"), 0, 0, 35, 5, f, QStringLiteral("QRLabel_per_kedvezmeny"),
               nullptr, 35);
        t.cimke(b8, QStringLiteral("QRLabel_kedvezmeny_ertek"), QString(), 36, 0, 60, 5, f);
        b8.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
        zarSzulo = &b8;
    } else {
        // Without a discount row an empty gap stands before the clauses.
        Band& kedvOsszeg = t.gyerek(b15, QStringLiteral("ChildBand_kedv"), o.kedvezmenyOsszeg ? 5 : pxToMm(21));
        if (o.kedvezmenyOsszeg) {
            t.lanc(kedvOsszeg, 10135, QStringLiteral("Kedvezmény összege:"), 0, 0, 35, 5, betu(9, true));
            t.cimke(kedvOsszeg, QStringLiteral("QRLabel_10135_after"), QString(), 36, 0, 60, 5, betu(9, true));
            kedvOsszeg.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
        }
        zarSzulo = &kedvOsszeg;
    }
    Band* allandoSzulo = nullptr;
    if (o.szamla) {
        // The invoice's clause rows sit tight, the clause only under lines.
        auto zaradek = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo) -> Band& {
            Band& b = t.gyerek(szulo, QString::fromLatin1(savNev), 4.5);
            Control& c = t.fejAdat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), 0, 0, Sz, 4.5,
                                   betu(8, false, true));
            c.wordWrap = true;
            c.autoStretch = true;
            csakHaNemUres(b, fejSzoveg(mezo));
            return b;
        };
        Band& zar = zaradek(*zarSzulo, "ChildBand_zaradek", "QRDBText_zaradek", "zaradek");
        zar.beforePrint = [this](Band&, bool& print) {
            print = VanTetel() && !Fej(QStringLiteral("zaradek")).toString().trimmed().isEmpty();
        };
        allandoSzulo = &zaradek(zar, "ChildBand_lang13", "QRDBText_zaradek_langtext", "zaradek_langtext");
    } else {
        Band& zar =
            megjegyzesSav(*zarSzulo, "ChildBand_zaradek", "QRDBText_zaradek", "zaradek", betu(8, false, true));
        allandoSzulo =
            &megjegyzesSav(zar, "ChildBand_lang13", "QRDBText_zaradek_langtext", "zaradek_langtext", betu(8, false, true));
    }
    t.allandoSav(*allandoSzulo, Sz);

    // ---- page footer ---------------------------------------------------------------
    Band& pf = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 2);
    pf.childrenWhenSuppressed = true;
    Band& b6 = t.gyerek(pf, QStringLiteral("ChildBand6"), 10);
    // The receiver's caption key: the invoice's own.
    const int atvevoKulcs = o.szamla ? 10150 : 10140;
    const bool ketAlairas = o.szamla || o.ketAlairas;
    // A lone issuer signs at the right.
    const double kiallitoX = ketAlairas ? 10 : 120;
    {
        const QString vonal = o.szamla ? QStringLiteral("______________________________")
                                       : QStringLiteral("_____________________________");
        auto alairas = [&](const char* vonalNev, int kulcs, const QString& felirat, double x) {
            t.cimke(b6, QString::fromLatin1(vonalNev), vonal, x, 0, 60, 4.5, betu(9), kCenter);
            t.cimke(b6, QStringLiteral("QRLabel_%1").arg(kulcs), felirat, x, 5, 60, 4.5, betu(8), kCenter);
        };
        if (o.szamla) {
            // The invoice's two lines first, then their captions.
            t.cimke(b6, QStringLiteral("QRLabel_alairas1"), vonal, 10, 0, 60, 4.5, betu(9), kCenter);
            t.cimke(b6, QStringLiteral("QRLabel_alairas2"), vonal, 120, 0, 60, 4.5, betu(9), kCenter);
            t.cimke(b6, QStringLiteral("QRLabel_10145"), QStringLiteral("Kiállította"), 10, 5, 60, 4.5, betu(8), kCenter);
            t.cimke(b6, QStringLiteral("QRLabel_10150"), QStringLiteral("Ellenőrizte és átvette"), 120, 5, 60, 4.5,
                    betu(8), kCenter);
        } else {
            alairas("QRLabel_alairas1", 10145, QStringLiteral("Kiállította"), kiallitoX);
            if (ketAlairas) alairas("QRLabel_alairas2", atvevoKulcs, QStringLiteral("Ellenőrizte és átvette"), 120);
        }
    }
    Band& lang3 = t.gyerek(b6, QStringLiteral("ChildBand_Lang3"), 4);
    t.nyelv(lang3, 10145, kiallitoX, 0, 60, 4, betu(8), kCenter);
    if (ketAlairas) t.nyelv(lang3, atvevoKulcs, 120, 0, 60, 4, betu(8), kCenter);
    Band& posta = t.gyerek(lang3, QStringLiteral("ChildBandPostaiCimzes"), pxToMm(1));
    {
        Control& m = posta.addControl(ControlKind::Memo, QStringLiteral("QRMemo_postacim"), QRectF(110, 10, 75, 25));
        m.font = betu(10);
        m.wordWrap = true;
        m.alignment = 0x0001 | 0x0020;
        m.enabled = false;
    }
    Band* tulp = nullptr;
    if (o.szamla) {
        Band& tul = t.gyerek(posta, QStringLiteral("ChildBand_tulajdonos"), pxToMm(12));
        Control& kep = tul.addControl(ControlKind::Image, QStringLiteral("QRImage_labresz"), QRectF(0, 0, Sz, 0));
        kep.enabled = false;
        t.cimke(tul, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, Sz, 3, betu(7));
        // The invoice's time stamps: creation at the left, print time at the right.
        t.cimke(tul, QStringLiteral("QRLabel_letrejott"), QStringLiteral("Létrejött:"), 0, 0, 13, 3, betu(7));
        t.fejAdat(tul, QStringLiteral("QRDBText_c_time"), QStringLiteral("c_time"), 13, 0, 20, 3, betu(7), kLeft,
                  QStringLiteral("hh:mm:ss"));
        t.cimke(tul, QStringLiteral("QRLabel_nyomtatva"), QStringLiteral("Nyomtatva:"), 140, 0, 14, 3, betu(7), kRight);
        Control& ny = tul.addControl(ControlKind::DateTime, QStringLiteral("QRSysData_nyomtatva"), QRectF(155, 0, 35, 3));
        ny.mask = QStringLiteral("yyyy.mm.dd hh:nn:ss");
        ny.font = betu(7);
        tulp = &tul;
    } else {
        tulp = &t.tulajdonosSav(posta, Sz);
    }
    Band& tul = *tulp;
    // The footer pictures lift the owner line; the chain follows the band.
    tul.beforePrint = [](Band& b, bool&) {
        if (Control* kep = b.control(QStringLiteral("QRImage_labresz")); kep && kep->enabled)
            for (const char* n : {"QRLabel_letrejott", "QRDBText_c_time", "QRLabel_nyomtatva", "QRSysData_nyomtatva"})
                if (Control* c = b.control(QString::fromLatin1(n))) c->geometry.moveTop(kep->geometry.height() + 1);
    };

    // ---- on the page itself ------------------------------------------------------------
    Band& lap = t.lapFedo(true);
    if (o.szamla) {
        Control& fiz = lap.addControl(ControlKind::Image, QStringLiteral("QRImage_fizetve"), QRectF());
        fiz.setPixelGeometry(277, 892, 151, 50);
        fiz.imageBytes = FizetveBelyegzo();
        fiz.keepAspect = false;
        fiz.enabled = false;
        Control& qr = lap.addControl(ControlKind::Image, QStringLiteral("QRImage_QR"), QRectF());
        qr.setPixelGeometry(700, 40, 94, 94);
        qr.enabled = false;
        Control& jel1 = t.vonal(lap, QStringLiteral("QRShape_jel1"), 0, 0, 1, 1, true);
        jel1.setPixelGeometry(756, 739, 19, 1);
        Control& jel2 = t.vonal(lap, QStringLiteral("QRShape_jel2"), 0, 0, 1, 1, false);
        jel2.setPixelGeometry(190, 1085, 1, 19);
    }
}

tervezo::SzamlaTervezo SzamlaLayout::Tervezo(Report& r) const
{
    return tervezo::SzamlaTervezo(r, FejForras(), [this](const QString& field) { return Fej(field); });
}

QColor SzamlaLayout::SorSzin(int sorszam)
{
    const int paros = IniFunct::MainTable.Nyomtatvany_sorkiemeles;
    if (sorszam % 2 != 0 || paros == 0) return QColor(Qt::white);
    return IniFunct::ColorFromBGR(paros);
}

void SzamlaLayout::Arnyekol(std::initializer_list<const char*> savok) const
{
    const int szin = IniFunct::MainTable.Bizonylat_sorkiemeles;
    const QColor arnyek = IniFunct::ColorFromBGR(szin == 0 ? 0xE6E6E6 : szin);
    for (const char* n : savok)
        if (Band* b = Sav(QString::fromLatin1(n))) b->color = arnyek;
}

bool SzamlaLayout::KedvezmenyOsszegNyomtat() const
{
    using platform::report::decimalOf;
    return decimalOf(Fej(QStringLiteral("netto_kedvezmeny_HUF"))) > platform::Decimal(0)
           && decimalOf(Fej(QStringLiteral("brutto_arbevetel_vegosszeg_HUF"))) > platform::Decimal(0)
           && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0;
}

bool SzamlaLayout::KedvezmenySorNyomtat() const
{
    return VanTetel() && BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
           && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > platform::Decimal(0)
           && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0 && EgysegarNyomtat();
}

} // namespace printing
