#pragma once

// Small design helpers of the invoice layouts: captions, data fields bound
// to the header or the lines, running sums, rules and child bands, each
// placed in millimetres from its band's top-left corner.

#include <functional>
#include <utility>

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QFont>

#include "platform/db/value.h"
#include "platform/decimal/decimal.h"
#include "platform/report/report.h"

namespace platform::db {
class Dataset;
}

namespace printing::tervezo {

// The report's names every layout designs with; a layout's source takes
// them all with `using namespace tervezo;`.
using platform::report::Band;
using platform::report::BandKind;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Report;
using platform::report::pxToMm;
using platform::Decimal;
using platform::db::Dataset;
using platform::db::FieldType;

constexpr int kLeft = 0x0001 | 0x0080;
constexpr int kRight = 0x0002 | 0x0080;
constexpr int kCenter = 0x0004 | 0x0080;

inline QFont betu(double pt, bool bold = false, bool italic = false, bool narrow = false)
{
    QFont f = platform::report::reportFont(pt, bold, narrow);
    f.setItalic(italic);
    return f;
}

// A header or line value by its field, as the layout reads it.
using Ertek = std::function<QVariant(const QString& field)>;

class SzamlaTervezo {
public:
    // `fejErtek` reads the header for the helpers that show a header text
    // (sorBlokk, fejSzovegSav).
    SzamlaTervezo(platform::report::Report& r, platform::report::DataSource* fej, Ertek fejErtek = {})
        : m_r(r), m_fej(fej), m_fejErtek(std::move(fejErtek))
    {
    }

    using Band = platform::report::Band;
    using Control = platform::report::Control;

    Control& cimke(Band& b, const QString& name, const QString& caption, double x, double y, double w, double h,
                   const QFont& f, int align = kLeft)
    {
        Control& c = b.addLabel(name, caption, QRectF(x, y, w, h));
        c.font = f;
        c.alignment = align;
        return c;
    }
    // A caption's translation twin (italic, same place).
    Control& nyelv(Band& b, int order, double x, double y, double w, double h, const QFont& f, int align = kLeft)
    {
        QFont i = f;
        i.setItalic(true);
        return cimke(b, QStringLiteral("QRLabel_%1_lang").arg(order), QString(), x, y, w, h, i, align);
    }
    Control& adat(Band& b, const QString& name, const QString& field, double x, double y, double w, double h,
                  const QFont& f, int align = kLeft, const QString& mask = {}, bool fejbol = false)
    {
        Control& c = b.addDataText(name, field, QRectF(x, y, w, h), mask);
        c.font = f;
        c.alignment = align;
        if (fejbol) c.source = m_fej;
        return c;
    }
    Control& fejAdat(Band& b, const QString& name, const QString& field, double x, double y, double w, double h,
                     const QFont& f, int align = kLeft, const QString& mask = {})
    {
        return adat(b, name, field, x, y, w, h, f, align, mask, true);
    }
    // A running sum of a line field, right-aligned in its column.
    Control& osszegHelyen(Band& b, const QString& name, const QString& field, int tag, double x, double w, double y,
                          double h, const QFont& f, const QString& mask)
    {
        Control& c = b.addControl(platform::report::ControlKind::Sum, name, QRectF(x, y, w, h));
        c.field = field;
        c.mask = mask;
        c.font = f;
        c.alignment = kRight;
        c.tag = tag;
        return c;
    }
    Control& vonal(Band& b, const QString& name, double x, double y, double w, double h, bool vizszintes)
    {
        Control& c = b.addControl(platform::report::ControlKind::Line, name, QRectF(x, y, w, h));
        c.shape = vizszintes ? platform::report::ShapeKind::HorizontalLine : platform::report::ShapeKind::VerticalLine;
        return c;
    }
    Band& gyerek(Band& szulo, const QString& name, double h)
    {
        Band& b = m_r.addChild(szulo, name, h);
        b.childrenWhenSuppressed = true;
        return b;
    }
    // Where a line band puts the line's number and its name.
    struct TetelFej {
        double szamX = 0, szamW = 0;
        int szamIgazitas = kLeft;
        int szamTag = 0;
        double nevX = 0, nevW = 0;
        QFont nevBetu;
        int nevTag = 0;
    };
    // The detail band `name`, `h` high, its children printing even when it
    // is suppressed: the line's number in 8 point and its name (the
    // `Masodik_sor` field) wrapping and stretching, each the band's height.
    Band& tetelSav(const QString& name, double h, const TetelFej& fej)
    {
        Band& b = m_r.addBand(platform::report::BandKind::Detail, name, h);
        b.childrenWhenSuppressed = true;
        Control& n = b.addControl(platform::report::ControlKind::LineNumber, QStringLiteral("QRSysData_sorszam"),
                                  QRectF(fej.szamX, 0, fej.szamW, h));
        n.font = betu(8);
        n.alignment = fej.szamIgazitas;
        n.tag = fej.szamTag;
        Control& m = adat(b, QStringLiteral("QRDBText_Masodik_sor"), QStringLiteral("Masodik_sor"), fej.nevX, 0, fej.nevW,
                          h, fej.nevBetu);
        m.wordWrap = true;
        m.autoStretch = true;
        m.tag = fej.nevTag;
        return b;
    }
    // A caption row of the language scheme: the Hungarian label, "/" and the
    // italic twin after it (chained at print time).
    // The invoice's rows name their "/" themselves (`perNev`), in a font of
    // its own (`perBetu`), with a narrower twin (`nyelvSzel`).
    void lanc(Band& b, int kulcs, const QString& felirat, double x, double y, double w, double h, const QFont& f,
              const QString& perNev = {}, const QFont* perBetu = nullptr, double nyelvSzel = 25)
    {
        cimke(b, QStringLiteral("QRLabel_%1").arg(kulcs), felirat, x, y, w, h, f);
        cimke(b, perNev.isEmpty() ? QStringLiteral("QRLabel_%1_slash").arg(kulcs) : perNev, QStringLiteral("/"), x + w + 1,
              y, 2, h, perBetu ? *perBetu : f);
        QFont i = f;
        i.setItalic(true);
        cimke(b, QStringLiteral("QRLabel_%1_lang").arg(kulcs), QString(), x + w + 4, y, nyelvSzel, h, i);
    }
    // A child band holding one stretching header text across `w`, printed
    // only when the text is there.
    Band& szovegSav(Band& szulo, const QString& savNev, const QString& nev, const QString& mezo, double w,
                    const QFont& f, std::function<QString()> szoveg)
    {
        Band& b = gyerek(szulo, savNev, 5);
        Control& c = fejAdat(b, nev, mezo, 0, 0.3, w, 4.5, f);
        c.wordWrap = true;
        c.autoStretch = true;
        b.beforePrint = [szoveg = std::move(szoveg)](Band&, bool& print) { print = !szoveg().trimmed().isEmpty(); };
        return b;
    }
    // The same band over a header text read through `fejErtek`.
    Band& fejSzovegSav(Band& szulo, const QString& savNev, const QString& nev, const QString& mezo, double w,
                       const QFont& f)
    {
        return szovegSav(szulo, savNev, nev, mezo, w, f, [ertek = m_fejErtek, mezo] { return ertek(mezo).toString(); });
    }
    // The issuer's and the buyer's header lines side by side, each a header
    // text `h` high, wrapping and stretching with its lines; `elotag` begins
    // their names ("QRDBRichText_" or "QRDBText_").
    void kiallitoVevoSorok(Band& b, const QString& elotag, double h)
    {
        for (auto [mezo, x] : {std::pair{"kiallito_sorok", 1.0}, std::pair{"vevo_sorok", 97.0}}) {
            Control& c = fejAdat(b, elotag + QLatin1String(mezo), QString::fromLatin1(mezo), x, 6, 92, h, betu(9));
            c.wordWrap = true;
            c.autoStretch = true;
            c.alignment = 0x0001 | 0x0020; // left, top
        }
    }
    // A block of header lines (the issuer's, the buyer's) as one text with
    // its line breaks, stretching with them.
    Control& sorBlokk(Band& b, const QString& name, const QString& field, const QRectF& r, const QFont& f)
    {
        Control& c = b.addControl(platform::report::ControlKind::ExprMemo, name, r);
        c.font = f;
        c.wordWrap = true;
        c.autoStretch = true;
        c.expression = [ertek = m_fejErtek, field] {
            QString s = ertek(field).toString();
            s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            return s;
        };
        return c;
    }
    // The discount detail under a line: the caption with {listaar},
    // {deviza}, {mee} and {kedv} filled from the line (read through `tetel`)
    // at print time; a language scheme may change the caption.
    static Control& kedvezmenyMemo(Band& b, const QString& name, const QRectF& r, const QFont& f, const QString& sablon,
                                   Ertek tetel)
    {
        Control& c = b.addControl(platform::report::ControlKind::ExprMemo, name, r);
        c.font = f;
        c.caption = sablon;
        Control* cp = &c;
        c.expression = [tetel = std::move(tetel), cp] {
            QString s = cp->caption;
            for (const char* m : {"listaar", "deviza", "mee", "kedv"})
                s.replace(QStringLiteral("{%1}").arg(QLatin1String(m)), tetel(QString::fromLatin1(m)).toString());
            return s;
        };
        return c;
    }
    // The group of the lines delivered earlier, by their delivery date, `w`
    // wide: the date and its sentence, or the sentence of the lines this
    // document hands over itself. `datum` reads the group's date.
    Band& gyujtoszamlaCsoport(double w, std::function<QVariant()> datum)
    {
        Band& g = m_r.addGroup(QStringLiteral("eredeti_szallito_telj_datum"), QStringLiteral("QRGroup_gyujtoszamla"), 5.5);
        g.frame.bottom = true;
        cimke(g, QStringLiteral("QRLabel_nemszall"),
              QStringLiteral("ezen a számlán átadott tételek (korábban szállítón nemszereplő tételek)"), 0, 0.5, w, 4.8,
              betu(10, true));
        adat(g, QStringLiteral("QRDBText_szall"), QStringLiteral("eredeti_szallito_telj_datum"), 0, 0.5, 22, 4.8,
             betu(10, true));
        cimke(g, QStringLiteral("QRLabel_szall"),
              QStringLiteral("napon szállítóval igazoltan teljesített tételek (szállítószámok a tételnév mögött zárójelben)"),
              22, 0.5, w - 22, 4.8, betu(10, true));
        g.beforePrint = [datum = std::move(datum)](Band& b, bool&) {
            const QVariant d = datum();
            const bool nincs = !d.isValid() || d.isNull();
            b.control(QStringLiteral("QRLabel_nemszall"))->enabled = nincs;
            b.control(QStringLiteral("QRDBText_szall"))->enabled = !nincs;
            b.control(QStringLiteral("QRLabel_szall"))->enabled = !nincs;
        };
        return g;
    }
    // One field of the boxed document data: the caption over its value,
    // the field, the value's control and its place and width.
    struct AdatMezo {
        const char* felirat;
        const char* mezo;
        const char* nev;
        double x, w;
    };
    // The boxed document data: each caption (named after its value's
    // control, "QRLabel_" and the name after "QRDBText_") in `feliratSav` at
    // `feliratY`, `feliratH` high, and the header value under it in
    // `ertekSav` at `ertekY`, `ertekH` high.
    void adatDoboz(Band& feliratSav, double feliratY, double feliratH, Band& ertekSav, double ertekY, double ertekH,
                   std::initializer_list<AdatMezo> adatok)
    {
        for (const AdatMezo& a : adatok) {
            cimke(feliratSav, QStringLiteral("QRLabel_") + QString::fromLatin1(a.nev).mid(9), QString::fromUtf8(a.felirat),
                  a.x, feliratY, a.w, feliratH, betu(8, true), kCenter);
            fejAdat(ertekSav, QString::fromLatin1(a.nev), QString::fromLatin1(a.mezo), a.x, ertekY, a.w, ertekH, betu(9),
                    kCenter);
        }
    }
    // The settings' constant text under the document, `w` wide.
    Band& allandoSav(Band& szulo, double w, double h = 5, const QFont& f = betu(8))
    {
        Band& b = gyerek(szulo, QStringLiteral("ChildBand_allandoszoveg"), h);
        Control& c = b.addControl(platform::report::ControlKind::RichText, QStringLiteral("QRRichText_allandoszoveg"),
                                  QRectF(0, 0, w, h));
        c.font = f;
        c.autoStretch = true;
        return b;
    }
    // The owner's line at the page's foot, `w` wide, under the footer
    // picture's place (off until a setting shows it), with the time stamps.
    Band& tulajdonosSav(Band& szulo, double w)
    {
        Band& tul = gyerek(szulo, QStringLiteral("ChildBand_tulajdonos"), platform::report::pxToMm(12));
        Control& kep = tul.addControl(platform::report::ControlKind::Image, QStringLiteral("QRImage_labresz"),
                                      QRectF(0, 0, w, 0));
        kep.enabled = false;
        cimke(tul, QStringLiteral("QRLabel_tulajdonos"), QString(), 0, 0, w, 3, betu(7));
        idobelyegek(tul, 0);
        return tul;
    }
    // The band drawn on the page itself; `hatter`: with the background
    // picture's place.
    Band& lapFedo(bool hatter)
    {
        Band& lap = m_r.addBand(platform::report::BandKind::Child, QStringLiteral("QuickRep_lap"), 0);
        m_r.pageOverlay = &lap;
        if (hatter)
            lap.addControl(platform::report::ControlKind::Image, QStringLiteral("QRImageBack"), QRectF()).keepAspect = false;
        return lap;
    }
    // The creation and print time stamps at the right end of a footer row.
    void idobelyegek(Band& b, double y)
    {
        cimke(b, QStringLiteral("QRLabel_letrejott"), QStringLiteral("Létrejött:"), 120, y, 13, 3, betu(7), kRight);
        fejAdat(b, QStringLiteral("QRDBText_c_time"), QStringLiteral("c_time"), 133, y, 15, 3, betu(7), kLeft,
                QStringLiteral("hh:mm:ss"));
        cimke(b, QStringLiteral("QRLabel_nyomtatva"), QStringLiteral("Nyomtatva:"), 148, y, 14, 3, betu(7), kRight);
        Control& ny = b.addControl(platform::report::ControlKind::DateTime, QStringLiteral("QRSysData_nyomtatva"),
                                   QRectF(162, y, 28, 3));
        ny.mask = QStringLiteral("yyyy.mm.dd hh:nn:ss");
        ny.font = betu(7);
        ny.alignment = kRight;
    }

private:
    platform::report::Report& m_r;
    platform::report::DataSource* m_fej;
    Ertek m_fejErtek;
};

// Prints only when the band's one text is not empty.
inline void csakHaNemUres(platform::report::Band& b, std::function<QString()> szoveg)
{
    b.beforePrint = [szoveg = std::move(szoveg)](platform::report::Band&, bool& print) {
        print = !szoveg().trimmed().isEmpty();
    };
}

// Adds a condition to a band's handler: the band prints only when the
// handler lets it and the condition holds.
inline void feltetel(platform::report::Band* b, std::function<bool()> cond)
{
    if (!b) return;
    platform::report::Band::BeforePrint elozo = b->beforePrint;
    b->beforePrint = [elozo, cond](platform::report::Band& band, bool& print) {
        if (elozo) elozo(band, print);
        if (print) print = cond();
    };
}

// The invoice face without the stock-document and source-warehouse columns:
// their captions and fields off, and the print conditions of the bands that
// held them dropped.
inline void raktariOszlopokNelkul(Report& r)
{
    for (const char* n : {"QRLabel_10075", "QRLabel_10075_lang", "QRDBText_raktar_mozgas_bizonylat", "QRLabel_R",
                          "QRDBText_forras_raktar_kod"})
        if (Control* c = r.control(QString::fromLatin1(n))) c->enabled = false;
    for (const char* n : {"ChildBand4", "ChildBand_Lang1", "ChildBand7"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->beforePrint = nullptr;
}

} // namespace printing::tervezo
