#include "printing/delivery/szallitobizonylat.h"

#include "data/dm.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/owner_switches.h"
#include "platform/db/dataset.h"
#include "platform/report/data_source.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Report;
using platform::report::pxToMm;
using tervezo::betu;
using tervezo::csakHaNemUres;
using tervezo::kCenter;
using tervezo::kLeft;
using tervezo::kRight;

namespace {

const QString kA4Tizedes4 = QStringLiteral("###,###,##0.00##");
const QString kA4Tizedes2 = QStringLiteral("###,###,##0.00");

// The columns at their pixel places (96 per inch), by their number.
struct A4Oszlop {
    int x, w;
};
const A4Oszlop kA4Oszlop[11] = {
    {0, 0},     {4, 29},    {36, 77},   {36, 141}, {115, 80}, {197, 62},
    {261, 100}, {363, 105}, {471, 32},  {505, 105}, {613, 105},
};
constexpr int kA4NevSzelesseg = 677; // the item text spans the line

} // namespace

TQuickRep_szallitobizonylat::TQuickRep_szallitobizonylat(TDM& dm)
    : SzallitoLayout(dm, QStringLiteral("TQuickRep_szallitobizonylat"))
{
}

TQuickRep_szallitobizonylat::TQuickRep_szallitobizonylat(TDM& dm, const QString& className)
    : SzallitoLayout(dm, className)
{
}

void TQuickRep_szallitobizonylat::Tervez(Report& r)
{
    const Oldal o = OldalValtozat();
    auto X = [&o](int hely) { return pxToMm(o.oszlopok ? o.oszlopok[hely][0] : kA4Oszlop[hely].x); };
    auto W = [&o](int hely) { return pxToMm(o.oszlopok ? o.oszlopok[hely][1] : kA4Oszlop[hely].w); };
    tervezo::SzamlaTervezo t(r, FejForras());
    const double Sz = 190;
    const double sor = 4.2;
    auto fejSzoveg = [this](const char* f) { return [this, f] { return Fej(QString::fromLatin1(f)).toString(); }; };
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };

    // ---- page header -----------------------------------------------------------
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
    t.lanc(b9, 10005, QStringLiteral("Lap:"), 0, 2.5, 8, sor, betu(8));
    {
        Control& lap = b9.addControl(ControlKind::PageNumber, QStringLiteral("QRLabel_10005_after"),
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
        t.lanc(b2, o.kiallitoKulcs, o.kiallitoFelirat, 1, 1, o.kiallitoKulcs == 10010 ? 16 : 36, 4.5, cf);
        t.lanc(b2, o.partnerKulcs, o.partnerFelirat, 97, 1, 12, 4.5, cf);
        t.fejAdat(b2, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), 160, 1, 29, 4.5, betu(8),
                  kRight, QStringLiteral("00000000"));
        auto blokk = [&](const char* name, const char* field, double x) {
            Control& c = b2.addControl(ControlKind::ExprMemo, QString::fromLatin1(name), QRectF(x, 6, 92, 23));
            c.font = betu(9);
            c.wordWrap = true;
            c.autoStretch = true;
            c.alignment = 0x0001 | 0x0020;
            c.expression = [this, field] {
                QString s = Fej(QString::fromLatin1(field)).toString();
                s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                return s;
            };
        };
        blokk("QRDBRichText_kiallito_sorok", "kiallito_sorok", 1);
        blokk("QRDBRichText_vevo_sorok", "vevo_sorok", 97);
        t.vonal(b2, QStringLiteral("QRShape_valaszto"), 94, 0, 1, 30, false);
    }
    Band& lang11 = t.gyerek(b2, QStringLiteral("ChildBand_Lang11"), 4.5);
    lang11.frame.left = lang11.frame.right = true;
    t.cimke(lang11, QStringLiteral("QRLabel_csillag1"), QStringLiteral("*"), 1, 0, 2, sor, betu(8, false, true));
    t.nyelv(lang11, 10020, 3, 0, 88, sor, betu(8));
    t.cimke(lang11, QStringLiteral("QRLabel_csillag2"), QStringLiteral("*"), 97, 0, 2, sor, betu(8, false, true));
    t.nyelv(lang11, 10025, 99, 0, 88, sor, betu(8));
    Band& b3 = t.gyerek(lang11, QStringLiteral("ChildBand3"), 1);
    b3.frame.top = true;

    // ---- document data row -------------------------------------------------------
    using Adat = Oldal::Adat;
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
    Band& lang1 = t.gyerek(b4, QStringLiteral("ChildBand_Lang1"), 4.2);
    for (const Adat& a : adatok) t.nyelv(lang1, a.kulcs, a.x, 0, a.w, 4.2, betu(7, true), kCenter);
    Band& b7 = t.gyerek(lang1, QStringLiteral("ChildBand7"), 5);
    for (const Adat& a : adatok)
        t.fejAdat(b7, a.nev, a.mezo, a.x, 0, a.w, 5, betu(9), kCenter);
    // "Rakt. bizonylat" and its twin only over a stock-document number.
    b4.beforePrint = [this](Band&, bool& print) {
        print = true;
        Control* mezo = Elem(QStringLiteral("QRDBText_raktar_mozgas_bizonylat"));
        const bool van = mezo && !Fej(mezo->field).toString().isEmpty();
        if (Control* c = Elem(QStringLiteral("QRLabel_10075"))) c->enabled = van;
        if (Control* c = Elem(QStringLiteral("QRLabel_10075_lang"))) c->enabled = van && !c->caption.isEmpty();
    };

    // ---- notes under the data row ----------------------------------------------
    auto megjegyzesSav = [&](Band& szulo, const char* savNev, const char* nev, const char* mezo, const QFont& f) -> Band& {
        return t.szovegSav(szulo, QString::fromLatin1(savNev), QString::fromLatin1(nev), QString::fromLatin1(mezo), Sz, f,
                           fejSzoveg(mezo));
    };
    // The payment method's name in the partner's language under it.
    Band* dobozVege = &b7;
    for (const Adat& a : adatok)
        if (a.mezo == QLatin1String("fizetesmod_szla")) {
            Band& lang10 = t.gyerek(b7, QStringLiteral("ChildBand_Lang10"), 4);
            t.fejAdat(lang10, QStringLiteral("QRDBText_fizetesmod_szla_langtext"), QStringLiteral("fizetesmod_szla_langtext"),
                      a.x, 0, a.w, 4, betu(8, false, true), kCenter);
            dobozVege = &lang10;
        }
    Band& mozg = megjegyzesSav(*dobozVege, "ChildBandMozgasnemLeiras", "QRDBText_Megjegyzes", "Megjegyzes", betu(9, true));
    Band& b11 = megjegyzesSav(mozg, "ChildBand11", "QRDBText_sztorno_megjegyzes", "sztorno_megjegyzes", betu(9, true));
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
    Band& b13 = megjegyzesSav(b10, "ChildBand13", "QRDBText_projekt_zaradek", "projekt_zaradek", betu(9, true));
    t.gyerek(b13, QStringLiteral("ChildBand1"), 2);

    // ---- column header -----------------------------------------------------------
    const int nevTag = o.nevOszlop2 ? 2 : 3;
    const int besorolasTag = o.nevOszlop2 ? 3 : 2;
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), 4.5);
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    struct Fejlec {
        int hely; // the column whose place it takes
        int kulcs;
        QString felirat;
    };
    auto oszlopFelirat = [&](Band& b, const Fejlec& f, bool forditas) {
        const int tag = f.hely == 3 ? nevTag : f.hely == 2 ? besorolasTag : f.hely;
        const int align = f.hely >= 4 && f.hely != 5 && f.hely != 8 ? kRight : f.hely <= 3 && f.hely != 1 ? kLeft : kCenter;
        const bool kulcsos = f.hely != 8 || o.afaFeliratKulcs;
        Control& c = forditas
                         ? (kulcsos ? t.nyelv(b, f.kulcs, X(f.hely), 0, W(f.hely), 4, betu(8, true, true, true), align)
                                    : t.cimke(b, QStringLiteral("QRLabel_afa2_nyelv"), QStringLiteral("ÁFA"), X(f.hely), 0,
                                              W(f.hely), 4, betu(8, true, true, true), align))
                         : t.cimke(b, kulcsos ? QStringLiteral("QRLabel_%1").arg(f.kulcs) : QStringLiteral("QRLabel_afa2"),
                                   f.felirat, X(f.hely), 0, W(f.hely), 4.5, betu(9, true, false, true), align);
        c.tag = tag;
    };
    const Fejlec fejlec1[] = {{1, 10080, QStringLiteral("No.")}, {3, 10085, QStringLiteral("Tétel megnevezése")}};
    const Fejlec fejlec2[] = {{2, 10090, QStringLiteral("Besorolás")},   {4, 10095, QStringLiteral("Mennyiség")},
                              {5, 10100, QStringLiteral("Mee")},         {6, 10105, QStringLiteral("Egységár")},
                              {7, 10115, QStringLiteral("Nettó összeg")}, {8, 10230, QStringLiteral("ÁFA")},
                              {9, 10120, QStringLiteral("ÁFA összeg")},  {10, 10125, QStringLiteral("Bruttó összeg")}};
    auto kell = [&o](const Fejlec& f) { return (f.hely != 2 || o.besorolas) && (f.hely != 9 || o.afaOsszeg); };
    for (const Fejlec& f : fejlec1) oszlopFelirat(h2, f, false);
    Band& lang9 = t.gyerek(h2, QStringLiteral("ChildBand_Lang9"), 4);
    for (const Fejlec& f : fejlec1) oszlopFelirat(lang9, f, true);
    Band& b16 = t.gyerek(lang9, QStringLiteral("ChildBand16"), 4.5);
    for (const Fejlec& f : fejlec2)
        if (kell(f)) oszlopFelirat(b16, f, false);
    Band& lang2 = t.gyerek(b16, QStringLiteral("ChildBand_Lang2"), 4);
    for (const Fejlec& f : fejlec2)
        if (kell(f)) oszlopFelirat(lang2, f, true);
    Band& b5 = t.gyerek(lang2, QStringLiteral("ChildBand5"), 1);
    b5.frame.top = true;
    // The second-language caption row stays with the column header it translates.
    for (Band* b : {&h2, &lang9, &b16}) b->keepWithNext = true;

    // ---- lines -------------------------------------------------------------------
    Band* gf1p = nullptr;
    if (o.afaCsoportok) {
        Band& gh1 = r.addGroup(o.csoportMezo, QStringLiteral("QRGroup_GH1"), 0,
                               QStringLiteral("QRBand_GF1"), 4.8);
        gf1p = gh1.groupFooter;
        gf1p->childrenWhenSuppressed = true;
        gf1p->frame.top = true;
    }

    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    detail.childrenWhenSuppressed = true;
    {
        Control& n = detail.addControl(ControlKind::LineNumber, QStringLiteral("QRSysData_sorszam"),
                                       QRectF(X(1), 0, W(1), 4.5));
        n.font = betu(8);
        n.alignment = kCenter;
        n.tag = 1;
        Control& m = t.adat(detail, QStringLiteral("QRDBText_Masodik_sor"), QStringLiteral("Masodik_sor"), X(3), 0,
                            pxToMm(kA4NevSzelesseg), 4.5, betu(9, true, false, true));
        m.wordWrap = true;
        m.autoStretch = true;
        m.tag = nevTag;
    }
    Band& lang8 = t.gyerek(detail, QStringLiteral("ChildBand_lang8"), 4);
    t.adat(lang8, QStringLiteral("QRDBText_masodik_sor_langtext"), QStringLiteral("masodik_sor_langtext"), X(3), 0,
           pxToMm(kA4NevSzelesseg), 4, betu(8, false, true))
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
    {
        auto mezo = [&](const char* name, const char* field, int hely, int tag, const QString& mask, int align) {
            t.adat(msor, QString::fromLatin1(name), QString::fromLatin1(field), X(hely), 0, W(hely), 4.5,
                   betu(8, false, false, true), align, mask)
                .tag = tag;
        };
        if (o.besorolas) mezo("QRDBText_tetel_azonosito_kod", "tetel_azonosito_kod", 2, besorolasTag, {}, kLeft);
        mezo("QRDBText_mennyiseg", "mennyiseg", 4, 4, kA4Tizedes4, kRight);
        mezo("QRDBText_mee", "mee", 5, 5, {}, kCenter);
        mezo("QRDBText_netto_egysegar", "netto_egysegar", 6, 6, kA4Tizedes4, kRight);
        mezo("QRDBText_netto_arbevetel", "netto_arbevetel", 7, 7, kA4Tizedes2, kRight);
        mezo("QRDBText_afa_szazalek", "AFA_szazalek", 8, 8, QStringLiteral("#0 %"), kCenter);
        if (o.afaOsszeg) mezo("QRDBText_AFA_arbevetel", "AFA_arbevetel", 9, 9, kA4Tizedes2, kRight);
        mezo("QRDBText_brutto_arbevetel", "brutto_arbevetel", 10, 10, kA4Tizedes2, kRight);
    }
    Band& lang5 = t.gyerek(msor, QStringLiteral("ChildBand_Lang5"), 4);
    t.adat(lang5, QStringLiteral("QRDBText_mee_langtext"), QStringLiteral("mee_langtext"), X(5), 0, W(5), 4,
           betu(7, false, true), kCenter)
        .tag = 5;
    // Even lines take the workstation's colour; the line's own VAT decides
    // whether its rate and VAT amount print.
    detail.beforePrint = [this, sorAfa = o.sorAfa](Band&, bool& print) {
        print = VanTetel();
        const QColor szin = SorSzin(report().lineNumber());
        for (const char* n : {"QRBand_Detail", "ChildBand_lang8", "ChildBand_masodik_sor", "ChildBand_Lang5"})
            if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
        const bool afa = sorAfa && Ertekek().afaLathato(Tetel(QStringLiteral("AFA_mentes")).toInt() == 1);
        for (const char* n : {"QRDBText_afa_szazalek", "QRDBText_AFA_arbevetel"})
            if (Control* c = Elem(QString::fromLatin1(n))) c->enabled = afa;
    };
    lang8.beforePrint = vanTetel;
    msor.beforePrint = vanTetel;
    lang5.beforePrint = vanTetel;

    Band* utolsoSor = &lang5;
    if (o.kedvezmenyReszletezes) {
        auto feltetel = [this]() {
            return VanTetel() && BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
                   && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > platform::Decimal(0)
                   && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0 && Ertekek().egysegar;
        };
        auto kitolt = [this](const QString& sablon) {
            QString s = sablon;
            for (const char* f : {"listaar", "deviza", "mee", "kedv"})
                s.replace(QStringLiteral("{%1}").arg(QLatin1String(f)), Tetel(QString::fromLatin1(f)).toString());
            return s;
        };
        auto memo = [&](Band& b, const char* nev, const QString& sablon) {
            Control& c = b.addControl(ControlKind::ExprMemo, QString::fromLatin1(nev), QRectF(X(3), 0, pxToMm(kA4NevSzelesseg), 4.2));
            c.font = betu(8, false, true);
            c.caption = sablon;
            Control* cp = &c;
            c.expression = [kitolt, cp] { return kitolt(cp->caption); };
        };
        Band& kedv = t.gyerek(lang5, QStringLiteral("ChildBand_kedvezmeny"), 4.2);
        memo(kedv, "QRExprMemo_kedv",
             QStringLiteral("( Eredeti listaár: {listaar} {deviza} / {mee}; alkalmazott kedvezmény {kedv} )"));
        kedv.beforePrint = [feltetel](Band&, bool& print) { print = feltetel(); };
        Band& lang15 = t.gyerek(kedv, QStringLiteral("ChildBand_Lang15"), 4.2);
        memo(lang15, "QRExprMemo_kedv_langtext", QString());
        lang15.beforePrint = [this, feltetel](Band&, bool& print) { print = feltetel() && !NyelvKulcs().isEmpty(); };
        utolsoSor = &lang15;
    }
    (void)utolsoSor;

    // ---- VAT group footer ----------------------------------------------------------
    const double leirasSzel = X(7) - pxToMm(10);
    auto osszeg = [&](Band& b, const char* nev, const char* mezo, int tag, bool fejbol, const QFont& f) -> Control& {
        Control& c = fejbol ? t.fejAdat(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), X(tag), 0, W(tag), 4.8, f,
                                        kRight, kA4Tizedes2)
                            : t.osszegHelyen(b, QString::fromLatin1(nev), QString::fromLatin1(mezo), tag, X(tag), W(tag),
                                             0, 4.8, f, kA4Tizedes2);
        c.tag = tag;
        return c;
    };
    if (gf1p) {
    Band& gf1 = *gf1p;
    t.adat(gf1, QStringLiteral("QRDBText_afa_leiras"), QStringLiteral("afa_leiras"), 0, 0, leirasSzel, 4.8, betu(8, true),
           kRight);
    osszeg(gf1, "QRExpr_Nettoosszeg", "netto_arbevetel", 7, false, betu(8, true));
    if (o.afaOsszeg) osszeg(gf1, "QRExpr_Afaosszeg", "AFA_arbevetel", 9, false, betu(8, true));
    osszeg(gf1, "QRExpr_Bruttoosszeg", "brutto_arbevetel", 10, false, betu(8, true));
    gf1.beforePrint = [this](Band& b, bool&) {
        if (Control* c = b.control(QStringLiteral("QRDBText_afa_leiras"))) {
            c->geometry.moveLeft(0);
            if (Control* n = Elem(QStringLiteral("QRDBText_netto_arbevetel")))
                c->geometry.setWidth(std::max(1.0, n->geometry.left() - pxToMm(10)));
        }
        if (Control* c = b.control(QStringLiteral("QRExpr_Afaosszeg")))
            c->enabled = Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
    };
    Band& lang6 = t.gyerek(gf1, QStringLiteral("ChildBand_Lang6"), 4);
    t.adat(lang6, QStringLiteral("QRDBText_afa_leiras_langtext"), QStringLiteral("afa_leiras_langtext"), 0, 0, leirasSzel,
           4, betu(8, false, true), kRight);
    }

    // ---- rounding and totals -------------------------------------------------------
    // A caption of a summing row stands left of the net amounts.
    auto feliratHelyre = [this](const char* nev) {
        return [this, nev](Band& b, bool&) {
            Control* c = b.control(QString::fromLatin1(nev));
            Control* n = Elem(QStringLiteral("QRDBText_netto_arbevetel"));
            if (!c || !n) return;
            c->geometry.moveLeft(0);
            c->geometry.setWidth(std::max(1.0, n->geometry.left() - pxToMm(10)));
        };
    };
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 4.8);
    summary.childrenWhenSuppressed = true;
    // A rounding row alone at a page's foot would read as the total: it goes with the totals row.
    summary.keepWithNext = true;
    summary.frame.top = true;
    t.cimke(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0, leirasSzel, 4.8,
            betu(8, true), kRight);
    osszeg(summary, "QRDBText_kerekites", "kerekites", 10, true, betu(8, true));
    {
        const auto hely = feliratHelyre("QRLabel_kerekites");
        summary.beforePrint = [this, hely](Band& b, bool& print) {
            bool p = true;
            hely(b, p);
            print = !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero()
                    && !NegyTizedes();
        };
    }
    Band& sum2 = t.gyerek(summary, QStringLiteral("ChildBand_sum2"), 5);
    sum2.frame.top = true;
    t.cimke(sum2, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0, leirasSzel, 5, betu(9, true),
            kRight);
    osszeg(sum2, "QRDBText_netto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg", 7, true, betu(9));
    if (o.afaOsszeg) osszeg(sum2, "QRDBText_AFA_arbevetel_vegosszeg", "AFA_arbevetel_vegosszeg", 9, true, betu(9));
    osszeg(sum2, "QRDBText_brutto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg", 10, true, betu(9, true));
    if (o.mennyisegOsszesen) {
        t.cimke(sum2, QStringLiteral("QRLabel_osszesen"), QStringLiteral("Összesen:"), 0, 0, 15, 5, betu(8));
        Control& m = t.osszegHelyen(sum2, QStringLiteral("QRExpr_mennyiseg_osszesen"), QStringLiteral("mennyiseg"), 0, 15,
                                    22, 0, 5, betu(8), kA4Tizedes4);
        m.resetAfterPrint = true;
        t.cimke(sum2, QStringLiteral("QRLabel_egys"), QStringLiteral("egys."), 38, 0, 10, 5, betu(8));
    }
    sum2.beforePrint = feliratHelyre("QRLabel_10130");
    Band& lang7 = t.gyerek(sum2, QStringLiteral("ChildBand_Lang7"), 4);
    t.nyelv(lang7, 10130, 0, 0, leirasSzel, 4, betu(8, true), kRight);
    lang7.beforePrint = feliratHelyre("QRLabel_10130_lang");
    Band& b15 = t.gyerek(lang7, QStringLiteral("ChildBand15"), 2);
    b15.frame.top = true;

    // Without a discount row an empty gap stands before the clauses.
    Band& kedvOsszeg = t.gyerek(b15, QStringLiteral("ChildBand_kedv"), o.kedvezmenyOsszeg ? 5 : pxToMm(21));
    if (o.kedvezmenyOsszeg) {
        t.lanc(kedvOsszeg, 10135, QStringLiteral("Kedvezmény összege:"), 0, 0, 35, 5, betu(9, true));
        t.cimke(kedvOsszeg, QStringLiteral("QRLabel_10135_after"), QString(), 36, 0, 60, 5, betu(9, true));
        kedvOsszeg.beforePrint = [this](Band&, bool& print) { print = KedvezmenyOsszegNyomtat(); };
    }
    Band& zar = megjegyzesSav(kedvOsszeg, "ChildBand_zaradek", "QRDBText_zaradek", "zaradek", betu(8, false, true));
    Band& lang13 =
        megjegyzesSav(zar, "ChildBand_lang13", "QRDBText_zaradek_langtext", "zaradek_langtext", betu(8, false, true));
    Band& allando = t.gyerek(lang13, QStringLiteral("ChildBand_allandoszoveg"), 5);
    {
        Control& c = allando.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"),
                                        QRectF(0, 0, Sz, 5));
        c.font = betu(8);
        c.autoStretch = true;
    }

    // ---- page footer ---------------------------------------------------------------
    Band& pf = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 2);
    pf.childrenWhenSuppressed = true;
    Band& b6 = t.gyerek(pf, QStringLiteral("ChildBand6"), 10);
    {
        const QString vonal = QStringLiteral("_____________________________");
        // A lone issuer signs at the right.
        const double kiallitoX = o.ketAlairas ? 10 : 120;
        t.cimke(b6, QStringLiteral("QRLabel_alairas1"), vonal, kiallitoX, 0, 60, 4.5, betu(9), kCenter);
        t.cimke(b6, QStringLiteral("QRLabel_10145"), QStringLiteral("Kiállította"), kiallitoX, 5, 60, 4.5, betu(8), kCenter);
        if (o.ketAlairas) {
            t.cimke(b6, QStringLiteral("QRLabel_alairas2"), vonal, 120, 0, 60, 4.5, betu(9), kCenter);
            t.cimke(b6, QStringLiteral("QRLabel_10140"), QStringLiteral("Ellenőrizte és átvette"), 120, 5, 60, 4.5,
                    betu(8), kCenter);
        }
    }
    Band& lang3 = t.gyerek(b6, QStringLiteral("ChildBand_Lang3"), 4);
    t.nyelv(lang3, 10145, o.ketAlairas ? 10 : 120, 0, 60, 4, betu(8), kCenter);
    if (o.ketAlairas) t.nyelv(lang3, 10140, 120, 0, 60, 4, betu(8), kCenter);
    Band& posta = t.gyerek(lang3, QStringLiteral("ChildBandPostaiCimzes"), pxToMm(1));
    {
        Control& m = posta.addControl(ControlKind::Memo, QStringLiteral("QRMemo_postacim"), QRectF(110, 10, 75, 25));
        m.font = betu(10);
        m.wordWrap = true;
        m.alignment = 0x0001 | 0x0020;
        m.enabled = false;
    }
    Band& tul = t.gyerek(posta, QStringLiteral("ChildBand_tulajdonos"), pxToMm(12));
    {
        Control& kep = tul.addControl(ControlKind::Image, QStringLiteral("QRImage_labresz"), QRectF(0, 0, Sz, 0));
        kep.enabled = false;
        t.cimke(tul, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, Sz, 3, betu(7));
        t.idobelyegek(tul, 0);
    }
    tul.beforePrint = [](Band& b, bool&) {
        if (Control* kep = b.control(QStringLiteral("QRImage_labresz")); kep && kep->enabled)
            for (const char* n : {"QRLabel_letrejott", "QRDBText_c_time", "QRLabel_nyomtatva", "QRSysData_nyomtatva"})
                if (Control* c = b.control(QString::fromLatin1(n))) c->geometry.moveTop(kep->geometry.height() + 1);
    };

    // ---- on the page itself ------------------------------------------------------------
    Band& lap = r.addBand(BandKind::Child, QStringLiteral("QuickRep_lap"), 0);
    r.pageOverlay = &lap;
    Control& back = lap.addControl(ControlKind::Image, QStringLiteral("QRImageBack"), QRectF());
    back.keepAspect = false;
}

// ---- project consumption -------------------------------------------------------------

TQuickRep_projektfelhasznalas::TQuickRep_projektfelhasznalas(TDM& dm)
    : TQuickRep_szallitobizonylat(dm, QStringLiteral("TQuickRep_projektfelhasznalas"))
{
}

TQuickRep_projektfelhasznalas::TQuickRep_projektfelhasznalas(TDM& dm, const QString& className)
    : TQuickRep_szallitobizonylat(dm, className)
{
}

TQuickRep_szallitobizonylat::Oldal TQuickRep_projektfelhasznalas::OldalValtozat() const
{
    Oldal o;
    o.cimKulcs = 30000;
    o.cim = QStringLiteral("SZÁLLÍTÓ (Projekt felhasználás)");
    o.kelteFelirat = QStringLiteral("Kelte");
    o.nevOszlop2 = true;
    o.afaFeliratKulcs = false;
    o.kedvezmenyReszletezes = false;
    o.mennyisegOsszesen = false;
    return o;
}

QString TQuickRep_projektfelhasznalas::CimAlap() const
{
    QString adoszam;
    dm().GetSQLResult(QStringLiteral("SELECT adoszam FROM tulajdonos LIMIT 1"), adoszam);
    return owners::ownerSwitches(adoszam.trimmed()).projectCalledHandoverList
               ? QStringLiteral("Átadási jegyzék (Szállító)")
               : QStringLiteral("SZÁLLÍTÓ (Projekt felhasználás)");
}

QString TQuickRep_projektfelhasznalas::SztornoMegjegyzes() const
{
    const int sz = Fej(QStringLiteral("sztornozott_bizonylat_kod")).toInt();
    if (sz == 0) return {};
    return QStringLiteral("Ez a számla sztornózza a ") + dm().GetFobizonylat(sz) + QStringLiteral(" számú számlát!");
}

QStringList TQuickRep_projektfelhasznalas::TetelSablon() const
{
    // Every line of the consumption prints, the hidden ones too.
    return MindenSorSablon();
}

void TQuickRep_projektfelhasznalas::TetelSzamitott(platform::db::Dataset& ds)
{
    ds.fieldByName(QStringLiteral("Masodik_sor")).setValue(dm().GetMasodik_sor(ds, MasodikSorFajta(), Prev));
    KedvezmenyKerekitesNelkul(ds);
}

int TQuickRep_projektfelhasznalas::ErtekBeallitas() const { return BeallitasInt(ErtekKulcs()) == 1 ? 1 : 0; }

} // namespace printing
