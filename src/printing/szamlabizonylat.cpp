#include "printing/szamlabizonylat.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "data/dm_fwd.h"
#include "platform/decimal/decimal.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/z_query.h"
#include "platform/report/data_source.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::DataSource;
using platform::report::Report;
using platform::report::pxToMm;
using tervezo::betu;
using tervezo::csakHaNemUres;
using tervezo::kCenter;
using tervezo::kLeft;
using tervezo::kRight;

namespace {

const QString kOsszegMaszk = QStringLiteral("###,###,##0.00##");
const QString kReszosszegMaszk = QStringLiteral("###,###,##0.00");

// Columns of the item lines (left edge and width in mm), by Tag.
struct Oszlop {
    double x, w;
};
const Oszlop kOszlop[11] = {
    {0, 0},     // unused
    {0, 8},     // 1 line number
    {9, 22},    // 2 classification
    {9, 181},   // 3 item text
    {31, 20},   // 4 quantity
    {52, 11},   // 5 unit
    {63, 24},   // 6 unit price
    {88, 27},   // 7 net
    {116, 11},  // 8 VAT rate
    {128, 28},  // 9 VAT amount
    {157, 33},  // 10 gross
};

// The generic layout's designer: sums stand in their item column.
class Tervezo : public tervezo::SzamlaTervezo {
public:
    using SzamlaTervezo::SzamlaTervezo;
    Control& osszeg(Band& b, const QString& name, const QString& field, int tag, double y, double h, const QFont& f,
                    const QString& mask)
    {
        return osszegHelyen(b, name, field, tag, kOszlop[tag].x, kOszlop[tag].w, y, h, f, mask);
    }
};

} // namespace

QByteArray FizetveBelyegzo()
{
    static const QByteArray png = [] {
        QImage img(600, 200, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor piros(200, 20, 20);
        p.setPen(QPen(piros, 14));
        p.drawRoundedRect(QRectF(10, 10, 580, 180), 24, 24);
        QFont f = platform::report::reportFont(60, true);
        f.setPixelSize(110);
        p.setFont(f);
        p.drawText(QRectF(10, 10, 580, 180), Qt::AlignCenter, QStringLiteral("FIZETVE"));
        p.end();
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }();
    return png;
}

TQuickRep_szamlabizonylat::TQuickRep_szamlabizonylat(TDM& dm)
    : SzamlaLayout(dm, QStringLiteral("TQuickRep_szamlabizonylat"))
{
}

TQuickRep_szamlabizonylat::TQuickRep_szamlabizonylat(TDM& dm, const QString& className) : SzamlaLayout(dm, className) {}

void TQuickRep_szamlabizonylat::Tervez(Report& r)
{
    Tervezo t(r, FejForras());
    const double W = 190;
    const double sor = 4.2; // one 8-point line
    auto fejSzoveg = [this](const char* f) { return [this, f] { return Fej(QString::fromLatin1(f)).toString(); }; };
    auto vanTetel = [this](Band&, bool& print) { print = VanTetel(); };

    // ---- page header, repeated on every page ---------------------------------
    Band& title = r.addBand(BandKind::PageHeader, QStringLiteral("QRBandTitle"), 7.8);
    title.childrenWhenSuppressed = true;
    {
        Control& kep = title.addControl(ControlKind::Image, QStringLiteral("QRImage_Felado"), QRectF(0, 0, W, 0));
        kep.enabled = false;
        t.cimke(title, QStringLiteral("QRLabel_10000"), QStringLiteral("SZÁMLA"), 0, 0.5, W, 7, betu(16, true), kCenter);
    }
    Band& lang4 = t.gyerek(title, QStringLiteral("ChildBand_Lang4"), 7);
    t.nyelv(lang4, 10000, 0, 0, W, 7, betu(16, true, true), kCenter);

    Band& b9 = t.gyerek(lang4, QStringLiteral("ChildBand9"), 8);
    t.cimke(b9, QStringLiteral("QRLabel_peldany"), QString(), 0, 0, W, 5, betu(10, true), kCenter);
    t.cimke(b9, QStringLiteral("QRLabel_10001"), QStringLiteral("Lap:"), 0, 2.5, 8, sor, betu(8));
    t.cimke(b9, QStringLiteral("QRLabel_per_lap"), QStringLiteral("/"), 9, 2.5, 2, sor, betu(8));
    t.nyelv(b9, 10001, 12, 2.5, 12, sor, betu(8));
    {
        Control& lap = b9.addControl(ControlKind::PageNumber, QStringLiteral("QRSysData_lap"), QRectF(9, 2.5, 20, sor));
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
        t.cimke(b2, QStringLiteral("QRLabel_10005"), QStringLiteral("Kiállító:"), 1, 1, 16, 4.5, cf);
        t.cimke(b2, QStringLiteral("QRLabel_per_kiallito"), QStringLiteral("/"), 18, 1, 2, 4.5, betu(9, true));
        QFont ci = cf;
        ci.setItalic(true);
        t.cimke(b2, QStringLiteral("QRLabel_10005_lang"), QString(), 21, 1, 25, 4.5, ci);
        t.cimke(b2, QStringLiteral("QRLabel_10010"), QStringLiteral("Vevő:"), 97, 1, 12, 4.5, cf);
        t.cimke(b2, QStringLiteral("QRLabel_per_vevo"), QStringLiteral("/"), 110, 1, 2, 4.5, betu(9, true));
        t.cimke(b2, QStringLiteral("QRLabel_10010_lang"), QString(), 113, 1, 25, 4.5, ci);
        t.fejAdat(b2, QStringLiteral("QRDBText_partner_kod"), QStringLiteral("partner_kod"), 160, 1, 29, 4.5, betu(8),
                  kRight, QStringLiteral("00000000"));
        auto rich = [&](const char* name, const char* field, double x) {
            Control& c = b2.addControl(ControlKind::ExprMemo, QString::fromLatin1(name), QRectF(x, 6, 92, 23));
            c.font = betu(9);
            c.wordWrap = true;
            c.autoStretch = true;
            c.alignment = 0x0001 | 0x0020; // left, top
            c.expression = [this, field] {
                QString s = Fej(QString::fromLatin1(field)).toString();
                s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                return s;
            };
        };
        rich("QRDBRichText_kiallito_sorok", "kiallito_sorok", 1);
        rich("QRDBRichText_vevo_sorok", "vevo_sorok", 97);
        t.vonal(b2, QStringLiteral("QRShape_valaszto"), 94, 0, 1, 30, false);
    }
    Band& szall = t.gyerek(b2, QStringLiteral("QRChildBand_szall"), 5);
    t.cimke(szall, QStringLiteral("QRLabel_szallitasi_cim"), QStringLiteral("Szállítási cím:"), 1, 0, 30, sor, betu(8));
    szall.beforePrint = [](Band&, bool& print) { print = false; };

    Band& lang11 = t.gyerek(szall, QStringLiteral("ChildBand_Lang11"), 4.5);
    lang11.frame.left = lang11.frame.right = true;
    t.cimke(lang11, QStringLiteral("QRLabel_csillag1"), QStringLiteral("*"), 1, 0, 2, sor, betu(8, false, true));
    t.nyelv(lang11, 10020, 3, 0, 88, sor, betu(8));
    t.cimke(lang11, QStringLiteral("QRLabel_csillag2"), QStringLiteral("*"), 97, 0, 2, sor, betu(8, false, true));
    t.nyelv(lang11, 10025, 99, 0, 88, sor, betu(8));

    Band& b3 = t.gyerek(lang11, QStringLiteral("ChildBand3"), 1);
    b3.frame.top = true;

    Band& b4 = t.gyerek(b3, QStringLiteral("ChildBand4"), 4.5);
    b4.frame.top = true;
    struct Adatoszlop {
        int order;
        const char* felirat;
        const char* mezo;
        double x, w;
        const char* nev;
    };
    const Adatoszlop adatok[] = {
        {10045, "Számlaszám", "Bizonylatszam", 0, 30, "QRDBText_bizonylatszam2"},
        {10050, "Teljesítés dátum:", "telj_datum", 30, 25, "QRDBText_telj_datum"},
        {10055, "Számla kelte", "kelte", 55, 22, "QRDBText_kelte"},
        {10060, "Fiz. határidő", "fiz_hatarido", 77, 22, "QRDBText_fiz_hatarido"},
        {10065, "Fizetésmód", "fizetesmod_szla", 99, 32, "QRDBText_fizetesmod_szla"},
        {10070, "Pénznem", "deviza_nev", 131, 16, "QRDBText_deviza_nev"},
        {10075, "Rakt. bizonylat", "raktar_mozgas_bizonylat", 147, 35, "QRDBText_raktar_mozgas_bizonylat"},
    };
    for (const Adatoszlop& a : adatok)
        t.cimke(b4, QStringLiteral("QRLabel_%1").arg(a.order), QString::fromUtf8(a.felirat), a.x, 0, a.w, 4.5,
                betu(8, true), kCenter);
    t.cimke(b4, QStringLiteral("QRLabel_R"), QStringLiteral("R"), 182, 0, 8, 4.5, betu(8, true), kCenter);
    Band& lang1 = t.gyerek(b4, QStringLiteral("ChildBand_Lang1"), 4.2);
    for (const Adatoszlop& a : adatok) t.nyelv(lang1, a.order, a.x, 0, a.w, 4.2, betu(7, true), kCenter);
    Band& b7 = t.gyerek(lang1, QStringLiteral("ChildBand7"), 5);
    for (const Adatoszlop& a : adatok)
        t.fejAdat(b7, QString::fromLatin1(a.nev), QString::fromLatin1(a.mezo), a.x, 0, a.w, 5, betu(9), kCenter);
    t.fejAdat(b7, QStringLiteral("QRDBText_forras_raktar_kod"), QStringLiteral("forras_raktar_kod"), 182, 0, 8, 5, betu(8),
              kCenter);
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

    Band& lang10 = t.gyerek(b7, QStringLiteral("ChildBand_Lang10"), 4.2);
    t.fejAdat(lang10, QStringLiteral("QRDBText_fizetesmod_szla_langtext"), QStringLiteral("fizetesmod_szla_langtext"), 99,
              0, 32, 4.2, betu(8, false, true), kCenter);
    Band& b17 = t.gyerek(lang10, QStringLiteral("ChildBand17"), 1.5);

    Band& mozg = t.gyerek(b17, QStringLiteral("ChildBandMozgasnemLeiras"), 5);
    mozg.frame.bottom = true;
    {
        Control& c = t.fejAdat(mozg, QStringLiteral("QRDBText_Megjegyzes"), QStringLiteral("Megjegyzes"), 0, 0.3, W, 4.5,
                               betu(8, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    csakHaNemUres(mozg, fejSzoveg("Megjegyzes"));
    Band& b11 = t.gyerek(mozg, QStringLiteral("ChildBand11"), 5);
    b11.frame.bottom = true;
    t.fejAdat(b11, QStringLiteral("QRDBText_sztorno_megjegyzes"), QStringLiteral("sztorno_megjegyzes"), 0, 0.3, W, 4.5,
              betu(9, true));
    csakHaNemUres(b11, fejSzoveg("sztorno_megjegyzes"));
    Band& b10 = t.gyerek(b11, QStringLiteral("ChildBand10"), 5);
    b10.frame.bottom = true;
    {
        Control& c = t.cimke(b10, QStringLiteral("QRLabel_mozgasnemleiras"), QString(), 0, 0.3, W, 4.5,
                             betu(8, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    b10.beforePrint = [this](Band&, bool& print) {
        Control* c = Elem(QStringLiteral("QRLabel_mozgasnemleiras"));
        print = c && !c->caption.trimmed().isEmpty();
    };
    Band& b1 = t.gyerek(b10, QStringLiteral("ChildBand1"), 5);
    b1.frame.bottom = true;
    {
        Control& c = t.fejAdat(b1, QStringLiteral("QRDBText_forras_bizonylat_leiras"),
                               QStringLiteral("forras_bizonylat_leiras"), 0, 0.3, W, 4.5, betu(9, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    csakHaNemUres(b1, fejSzoveg("forras_bizonylat_leiras"));
    Band& b13 = t.gyerek(b1, QStringLiteral("ChildBand13"), 5);
    b13.frame.bottom = true;
    {
        Control& c = t.fejAdat(b13, QStringLiteral("QRDBText_projekt_zaradek"), QStringLiteral("projekt_zaradek"), 0, 0.3,
                               W, 4.5, betu(9, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    csakHaNemUres(b13, fejSzoveg("projekt_zaradek"));
    t.gyerek(b13, QStringLiteral("ChildBand14"), 2);

    // ---- column header -------------------------------------------------------
    Band& h2 = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand2"), 4.5);
    h2.childrenWhenSuppressed = true;
    h2.frame.top = true;
    struct Fejlec {
        int tag, order;
        const char* felirat;
        const char* lang;
    };
    auto oszlopFelirat = [&](Band& b, const Fejlec& f, bool forditas) {
        const Oszlop& o = kOszlop[f.tag];
        const int align = f.tag >= 4 && f.tag != 5 ? kRight : f.tag == 1 || f.tag == 5 ? kCenter : kLeft;
        Control& c = forditas ? t.nyelv(b, f.order, o.x, 0, o.w, 4, betu(8, true, true, true), align)
                              : t.cimke(b, QStringLiteral("QRLabel_%1").arg(f.order), QString::fromUtf8(f.felirat), o.x, 0,
                                        o.w, 4.5, betu(9, true, false, true), align);
        c.tag = f.tag;
    };
    const Fejlec fejlec1[] = {{1, 10080, "No.", nullptr}, {3, 10085, "Tétel megnevezése", nullptr}};
    const Fejlec fejlec2[] = {{2, 10090, "Besorolás", nullptr},   {4, 10095, "Mennyiség", nullptr},
                              {5, 10100, "Mee", nullptr},         {6, 10105, "Egységár", nullptr},
                              {7, 10110, "Nettó összeg", nullptr}, {8, 10115, "ÁFA", nullptr},
                              {9, 10120, "ÁFA összeg", nullptr},  {10, 10125, "Bruttó összeg", nullptr}};
    for (const Fejlec& f : fejlec1) oszlopFelirat(h2, f, false);
    Band& lang9 = t.gyerek(h2, QStringLiteral("ChildBand_Lang9"), 4);
    for (const Fejlec& f : fejlec1) oszlopFelirat(lang9, f, true);
    Band& b16 = t.gyerek(lang9, QStringLiteral("ChildBand16"), 4.5);
    for (const Fejlec& f : fejlec2) oszlopFelirat(b16, f, false);
    Band& lang2 = t.gyerek(b16, QStringLiteral("ChildBand_Lang2"), 4);
    for (const Fejlec& f : fejlec2) oszlopFelirat(lang2, f, true);
    Band& b5 = t.gyerek(lang2, QStringLiteral("ChildBand5"), 1);
    b5.frame.top = true;

    // ---- groups --------------------------------------------------------------
    Band& gh1 = r.addGroup(QStringLiteral("afakulcs"), QStringLiteral("QRGroup_GH1"), 0, QStringLiteral("QRBand_GF1"),
                           pxToMm(3));
    Band* gf1 = gh1.groupFooter;
    gf1->childrenWhenSuppressed = true;
    Band& g1 = r.addGroup(QStringLiteral("elojel_leiras"), QStringLiteral("QRGroup1"), 0, QStringLiteral("QRBand_GF2"),
                          4.5);
    g1.enabled = false;
    Band* gf2 = g1.groupFooter;
    gf2->childrenWhenSuppressed = true;
    gf2->frame.top = gf2->frame.bottom = true;
    t.gyujtoszamlaCsoport(W, [this] { return Tetel(QStringLiteral("eredeti_szallito_telj_datum")); });

    // ---- lines ---------------------------------------------------------------
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), 4.5);
    detail.childrenWhenSuppressed = true;
    {
        Control& n = detail.addControl(ControlKind::LineNumber, QStringLiteral("QRSysData_sorszam"),
                                       QRectF(kOszlop[1].x, 0, kOszlop[1].w, 4.5));
        n.font = betu(8);
        n.alignment = kCenter;
        n.tag = 1;
        Control& m = t.adat(detail, QStringLiteral("QRDBText_Masodik_sor"), QStringLiteral("Masodik_sor"), kOszlop[3].x, 0,
                            kOszlop[3].w, 4.5, betu(9, true, false, true));
        m.wordWrap = true;
        m.autoStretch = true;
        m.tag = 3;
    }
    // Even lines: the workstation's colour, white when it is 0.
    const int parosSzin = IniFunct::MainTable.Nyomtatvany_sorkiemeles;
    const QColor paros = parosSzin == 0 ? QColor(Qt::white) : IniFunct::ColorFromBGR(parosSzin);
    Band& lang8 = t.gyerek(detail, QStringLiteral("ChildBand_lang8"), 4);
    {
        Control& c = t.adat(lang8, QStringLiteral("QRDBText_masodik_sor_langtext"), QStringLiteral("masodik_sor_langtext"),
                            kOszlop[3].x, 0, kOszlop[3].w, 4, betu(8, false, true));
        c.tag = 3;
    }
    Band& msor = t.gyerek(lang8, QStringLiteral("ChildBand_masodik_sor"), 4.5);
    {
        auto mezo = [&](const char* name, const char* field, int tag, const QString& mask, int align) {
            Control& c = t.adat(msor, QString::fromLatin1(name), QString::fromLatin1(field), kOszlop[tag].x, 0,
                                kOszlop[tag].w, 4.5, betu(8, false, false, true), align, mask);
            c.tag = tag;
        };
        mezo("QRDBText_tetel_azonosito_kod", "tetel_azonosito_kod", 2, {}, kLeft);
        mezo("QRDBText_mennyiseg", "mennyiseg", 4, kOsszegMaszk, kRight);
        mezo("QRDBText_mee", "mee", 5, {}, kCenter);
        mezo("QRDBText_netto_egysegar", "netto_egysegar", 6, kOsszegMaszk, kRight);
        mezo("QRDBText_netto_arbevetel", "netto_arbevetel", 7, kOsszegMaszk, kRight);
        mezo("QRDBText_afa_szazalek", "AFA_szazalek", 8, QStringLiteral("#0 %"), kRight);
        mezo("QRDBText_AFA_arbevetel", "AFA_arbevetel", 9, kOsszegMaszk, kRight);
        mezo("QRDBText_brutto_arbevetel", "brutto_arbevetel", 10, kOsszegMaszk, kRight);
    }
    Band& lang5 = t.gyerek(msor, QStringLiteral("ChildBand_Lang5"), 4);
    {
        Control& c = t.adat(lang5, QStringLiteral("QRDBText_mee_langtext"), QStringLiteral("mee_langtext"), kOszlop[5].x, 0,
                            kOszlop[5].w, 4, betu(7, false, true), kCenter);
        c.tag = 5;
    }
    // Line-dependent bands; text lines hide quantity, unit and unit price,
    // an exempt key hides the rate and the VAT amount.
    detail.beforePrint = [this, paros](Band& b, bool& print) {
        print = VanTetel();
        const QColor szin = report().lineNumber() % 2 == 0 ? paros : QColor(Qt::white);
        for (const char* n : {"QRBand_Detail", "ChildBand_lang8", "ChildBand_masodik_sor", "ChildBand_Lang5"})
            if (Band* x = Sav(QString::fromLatin1(n))) x->color = szin;
        (void)b;
    };
    lang8.beforePrint = vanTetel;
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

    auto kedvezmenyFeltetel = [this]() {
        return BeallitasInt(QStringLiteral("kedvezmeny_reszletezes_a_fobizonylaton")) == 1
               && platform::report::decimalOf(Tetel(QStringLiteral("kedvezmeny_szazalek"))) > platform::Decimal(0)
               && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0 && VanTetel();
    };
    // The discount detail: {listaar} {deviza} {mee} {kedv} of the line.
    auto kitolt = [this](const QString& sablon) {
        QString s = sablon;
        s.replace(QLatin1String("{listaar}"), Tetel(QStringLiteral("listaar")).toString());
        s.replace(QLatin1String("{deviza}"), Tetel(QStringLiteral("deviza")).toString());
        s.replace(QLatin1String("{mee}"), Tetel(QStringLiteral("mee")).toString());
        s.replace(QLatin1String("{kedv}"), Tetel(QStringLiteral("kedv")).toString());
        return s;
    };
    Band& kedv = t.gyerek(lang5, QStringLiteral("ChildBand_kedvezmeny"), 4.2);
    {
        Control& c = kedv.addControl(ControlKind::ExprMemo, QStringLiteral("QRExprMemo_kedv"),
                                     QRectF(kOszlop[3].x, 0, kOszlop[3].w, 4.2));
        c.font = betu(8, false, true);
        c.caption = QStringLiteral("( Eredeti listaár: {listaar} {deviza} / {mee}; alkalmazott kedvezmény {kedv} )");
        Control* cp = &c;
        c.expression = [kitolt, cp] { return kitolt(cp->caption); };
    }
    kedv.beforePrint = [kedvezmenyFeltetel](Band&, bool& print) { print = kedvezmenyFeltetel(); };
    Band& lang15 = t.gyerek(kedv, QStringLiteral("ChildBand_Lang15"), 4.2);
    {
        Control& c = lang15.addControl(ControlKind::ExprMemo, QStringLiteral("QRExprMemo_kedv_langtext"),
                                       QRectF(kOszlop[3].x, 0, kOszlop[3].w, 4.2));
        c.font = betu(8, false, true);
        Control* cp = &c;
        c.expression = [kitolt, cp] { return kitolt(cp->caption); };
    }
    lang15.beforePrint = [this, kedvezmenyFeltetel](Band&, bool& print) {
        print = kedvezmenyFeltetel() && !NyelvKulcs().isEmpty();
    };
    Band& tdij = t.gyerek(lang15, QStringLiteral("ChildBand_termekdij"), 4.2);
    {
        Control& c = tdij.addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_suly"),
                                     QRectF(kOszlop[3].x, 0, kOszlop[3].w, 4.2));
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
                            QStringLiteral("termekdij_atvallalas_sor"), kOszlop[3].x, 0, kOszlop[3].w, 4.2, betu(8));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    b18.beforePrint = [this](Band&, bool& print) {
        print = VanTetel() && !Tetel(QStringLiteral("termekdij_atvallalas_sor")).toString().trimmed().isEmpty();
    };

    Band& sub = r.addBand(BandKind::SubDetail, QStringLiteral("QRSubDetail_termekdij"), 4.2);
    sub.source = TermekdijForras();
    sub.prepare = [this] { TermekdijSorra(); };
    {
        Control& c = t.adat(sub, QStringLiteral("QRDBText_szoveges_sor"), QStringLiteral("szoveges_sor"), kOszlop[3].x, 0,
                            kOszlop[3].w, 4.2, betu(8, false, false, true));
        c.tag = 3;
        c.wordWrap = true;
        c.autoStretch = true;
    }

    // ---- group footers -------------------------------------------------------
    const double leirasSzel = kOszlop[7].x - 10 * pxToMm(1) - 0.0; // up to 10 px before the net column
    {
        t.adat(*gf2, QStringLiteral("QRDBText_elojel_leiras"), QStringLiteral("elojel_leiras"), 0, 0, leirasSzel, 4.5,
               betu(8, true), kRight);
        t.osszeg(*gf2, QStringLiteral("QRExpr_gf2_netto"), QStringLiteral("netto_arbevetel"), 7, 0, 4.5, betu(8, true),
                 kReszosszegMaszk);
        t.osszeg(*gf2, QStringLiteral("QRExpr_gf2_afa"), QStringLiteral("AFA_arbevetel"), 9, 0, 4.5, betu(8, true),
                 kReszosszegMaszk);
        t.osszeg(*gf2, QStringLiteral("QRExpr_gf2_brutto"), QStringLiteral("brutto_arbevetel"), 10, 0, 4.5,
                 betu(8, true), kReszosszegMaszk);
    }
    Band& lang12 = t.gyerek(*gf2, QStringLiteral("ChildBand_Lang12"), 4);
    t.adat(lang12, QStringLiteral("QRDBText_elojel_leiras_lengtext"), QStringLiteral("elojel_leiras_lengtext"), 0, 0,
           leirasSzel, 4, betu(8, false, true), kRight);

    Band& b12 = t.gyerek(*gf1, QStringLiteral("ChildBand12"), 4.8);
    b12.frame.top = true;
    {
        t.adat(b12, QStringLiteral("QRDBText_afa_leiras"), QStringLiteral("afa_leiras"), 0, 0, leirasSzel, 4.8,
               betu(8, true), kRight);
        t.osszeg(b12, QStringLiteral("QRExpr_afa_netto"), QStringLiteral("netto_arbevetel"), 7, 0, 4.8, betu(8, true),
                 kReszosszegMaszk);
        t.osszeg(b12, QStringLiteral("QRExpr_afa_afa"), QStringLiteral("AFA_arbevetel"), 9, 0, 4.8, betu(8, true),
                 kReszosszegMaszk);
        t.osszeg(b12, QStringLiteral("QRExpr_afa_brutto"), QStringLiteral("brutto_arbevetel"), 10, 0, 4.8, betu(8, true),
                 kReszosszegMaszk);
    }
    // An exempt key prints no VAT subtotal.
    b12.beforePrint = [this](Band& b, bool&) {
        if (Control* c = b.control(QStringLiteral("QRExpr_afa_afa")))
            c->enabled = Tetel(QStringLiteral("AFA_mentes")).toInt() != 1;
    };
    Band& lang6 = t.gyerek(b12, QStringLiteral("ChildBand_Lang6"), 4);
    t.adat(lang6, QStringLiteral("QRDBText_afa_leiras_langtext"), QStringLiteral("afa_leiras_langtext"), 0, 0, leirasSzel,
           4, betu(8, false, true), kRight);

    // ---- summary -------------------------------------------------------------
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("QRBand_Summary"), 4.8);
    summary.childrenWhenSuppressed = true;
    summary.frame.top = true;
    t.cimke(summary, QStringLiteral("QRLabel_kerekites"), QStringLiteral("Kerekítés:"), 0, 0, leirasSzel, 4.8,
            betu(8, true), kRight);
    {
        Control& c = t.fejAdat(summary, QStringLiteral("QRDBText_kerekites"), QStringLiteral("kerekites"), kOszlop[10].x, 0,
                               kOszlop[10].w, 4.8, betu(8, true), kRight, kReszosszegMaszk);
        c.tag = 10;
    }
    summary.beforePrint = [this](Band&, bool& print) {
        print = VanTetel()
                && !IniFunct::RoundDecimals(2, platform::report::decimalOf(Fej(QStringLiteral("kerekites")))).isZero();
    };
    Band& dupla = t.gyerek(summary, QStringLiteral("ChildBand_duplavonal"), 0.8);
    dupla.frame.top = true;
    dupla.beforePrint = vanTetel;
    Band& sum2 = t.gyerek(dupla, QStringLiteral("ChildBand_sum2"), 5);
    {
        t.cimke(sum2, QStringLiteral("QRLabel_10130"), QStringLiteral("Végösszesen:"), 0, 0, leirasSzel, 5, betu(9, true),
                kRight);
        auto vegosszeg = [&](const char* name, const char* field, int tag, bool bold) {
            Control& c = t.fejAdat(sum2, QString::fromLatin1(name), QString::fromLatin1(field), kOszlop[tag].x, 0,
                                   kOszlop[tag].w, 5, betu(9, bold), kRight, kReszosszegMaszk);
            c.tag = tag;
        };
        vegosszeg("QRDBText_netto_arbevetel_vegosszeg", "netto_arbevetel_vegosszeg", 7, false);
        vegosszeg("QRDBText_AFA_arbevetel_vegosszeg", "AFA_arbevetel_vegosszeg", 9, false);
        vegosszeg("QRDBText_brutto_arbevetel_vegosszeg", "brutto_arbevetel_vegosszeg", 10, true);
        t.cimke(sum2, QStringLiteral("QRLabel_osszesen"), QStringLiteral("Összesen:"), 0, 0, 15, 5, betu(8));
        Control& m = t.osszeg(sum2, QStringLiteral("QRExpr_mennyiseg_osszesen"), QStringLiteral("mennyiseg"), 4, 0, 5,
                              betu(8), kOsszegMaszk);
        m.geometry.moveLeft(15);
        m.geometry.setWidth(22);
        t.cimke(sum2, QStringLiteral("QRLabel_egys"), QStringLiteral("egys."), 38, 0, 10, 5, betu(8));
    }
    sum2.beforePrint = vanTetel;
    Band& lang7 = t.gyerek(sum2, QStringLiteral("ChildBand_Lang7"), 4);
    t.nyelv(lang7, 10130, 0, 0, leirasSzel, 4, betu(8, true), kRight);
    lang7.beforePrint = vanTetel;
    Band& b15 = t.gyerek(lang7, QStringLiteral("ChildBand15"), 2);
    Band& b8 = t.gyerek(b15, QStringLiteral("ChildBand8"), 5);
    {
        t.cimke(b8, QStringLiteral("QRLabel_10140"), QStringLiteral("Kedvezmény összege:"), 0, 0, 35, 5, betu(9, true));
        t.cimke(b8, QStringLiteral("QRLabel_per_kedvezmeny"), QStringLiteral("/"), 36, 0, 2, 5, betu(9, true));
        t.nyelv(b8, 10140, 39, 0, 35, 5, betu(9, true));
        t.cimke(b8, QStringLiteral("QRLabel_kedvezmeny_ertek"), QString(), 36, 0, 60, 5, betu(9, true));
    }
    b8.beforePrint = [this](Band&, bool& print) {
        using platform::report::decimalOf;
        print = decimalOf(Fej(QStringLiteral("netto_kedvezmeny_HUF"))) > platform::Decimal(0)
                && decimalOf(Fej(QStringLiteral("brutto_arbevetel_vegosszeg_HUF"))) > platform::Decimal(0)
                && Fej(QStringLiteral("partner_kedvezmeny_megj_tiltasa")).toInt() == 0;
    };
    Band& zar = t.gyerek(b8, QStringLiteral("ChildBand_zaradek"), 4.5);
    {
        Control& c = t.fejAdat(zar, QStringLiteral("QRDBText_zaradek"), QStringLiteral("zaradek"), 0, 0, W, 4.5,
                               betu(8, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    zar.beforePrint = [this](Band&, bool& print) {
        print = VanTetel() && !Fej(QStringLiteral("zaradek")).toString().trimmed().isEmpty();
    };
    Band& lang13 = t.gyerek(zar, QStringLiteral("ChildBand_lang13"), 4.5);
    {
        Control& c = t.fejAdat(lang13, QStringLiteral("QRDBText_zaradek_langtext"), QStringLiteral("zaradek_langtext"), 0, 0,
                               W, 4.5, betu(8, false, true));
        c.wordWrap = true;
        c.autoStretch = true;
    }
    csakHaNemUres(lang13, fejSzoveg("zaradek_langtext"));
    Band& allando = t.gyerek(lang13, QStringLiteral("ChildBand_allandoszoveg"), 5);
    {
        Control& c = allando.addControl(ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"),
                                        QRectF(0, 0, W, 5));
        c.font = betu(8);
        c.autoStretch = true;
    }

    // ---- page footer ---------------------------------------------------------
    Band& pf = r.addBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 2);
    pf.childrenWhenSuppressed = true;
    Band& b6 = t.gyerek(pf, QStringLiteral("ChildBand6"), 10);
    {
        t.cimke(b6, QStringLiteral("QRLabel_alairas1"), QStringLiteral("______________________________"), 10, 0, 60, 4.5,
                betu(9), kCenter);
        t.cimke(b6, QStringLiteral("QRLabel_alairas2"), QStringLiteral("______________________________"), 120, 0, 60, 4.5,
                betu(9), kCenter);
        t.cimke(b6, QStringLiteral("QRLabel_10145"), QStringLiteral("Kiállította"), 10, 5, 60, 4.5, betu(8), kCenter);
        t.cimke(b6, QStringLiteral("QRLabel_10150"), QStringLiteral("Ellenőrizte és átvette"), 120, 5, 60, 4.5, betu(8),
                kCenter);
    }
    Band& lang3 = t.gyerek(b6, QStringLiteral("ChildBand_Lang3"), 4);
    t.nyelv(lang3, 10145, 10, 0, 60, 4, betu(8), kCenter);
    t.nyelv(lang3, 10150, 120, 0, 60, 4, betu(8), kCenter);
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
        Control& kep = tul.addControl(ControlKind::Image, QStringLiteral("QRImage_labresz"), QRectF(0, 0, W, 0));
        kep.enabled = false;
        t.cimke(tul, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, W, 3, betu(7));
        t.cimke(tul, QStringLiteral("QRLabel_letrejott"), QStringLiteral("Létrejött:"), 0, 0, 13, 3, betu(7));
        t.fejAdat(tul, QStringLiteral("QRDBText_c_time"), QStringLiteral("c_time"), 13, 0, 20, 3, betu(7), kLeft,
                  QStringLiteral("hh:mm:ss"));
        t.cimke(tul, QStringLiteral("QRLabel_nyomtatva"), QStringLiteral("Nyomtatva:"), 140, 0, 14, 3, betu(7), kRight);
        Control& ny = tul.addControl(ControlKind::DateTime, QStringLiteral("QRSysData_nyomtatva"), QRectF(155, 0, 35, 3));
        ny.mask = QStringLiteral("yyyy.mm.dd hh:nn:ss");
        ny.font = betu(7);
    }
    // The footer pictures lift the owner line; the chain follows the band.
    tul.beforePrint = [](Band& b, bool&) {
        if (Control* kep = b.control(QStringLiteral("QRImage_labresz")); kep && kep->enabled)
            for (const char* n : {"QRLabel_letrejott", "QRDBText_c_time", "QRLabel_nyomtatva", "QRSysData_nyomtatva"})
                if (Control* c = b.control(QString::fromLatin1(n))) c->geometry.moveTop(kep->geometry.height() + 1);
    };

    // ---- on the page itself --------------------------------------------------
    Band& lap = r.addBand(BandKind::Child, QStringLiteral("QuickRep_lap"), 0);
    r.pageOverlay = &lap;
    {
        Control& back = lap.addControl(ControlKind::Image, QStringLiteral("QRImageBack"), QRectF());
        back.keepAspect = false;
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

} // namespace printing
