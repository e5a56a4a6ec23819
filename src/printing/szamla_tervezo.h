#pragma once

// Small design helpers of the invoice layouts: captions, data fields bound
// to the header or the lines, running sums, rules and child bands, each
// placed in millimetres from its band's top-left corner.

#include <functional>

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QFont>

#include "platform/report/report.h"

namespace printing::tervezo {

constexpr int kLeft = 0x0001 | 0x0080;
constexpr int kRight = 0x0002 | 0x0080;
constexpr int kCenter = 0x0004 | 0x0080;

inline QFont betu(double pt, bool bold = false, bool italic = false, bool narrow = false)
{
    QFont f = platform::report::reportFont(pt, bold, narrow);
    f.setItalic(italic);
    return f;
}

class SzamlaTervezo {
public:
    SzamlaTervezo(platform::report::Report& r, platform::report::DataSource* fej) : m_r(r), m_fej(fej) {}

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
    // A caption row of the language scheme: the Hungarian label, "/" and the
    // italic twin after it (chained at print time).
    void lanc(Band& b, int kulcs, const QString& felirat, double x, double y, double w, double h, const QFont& f)
    {
        cimke(b, QStringLiteral("QRLabel_%1").arg(kulcs), felirat, x, y, w, h, f);
        cimke(b, QStringLiteral("QRLabel_%1_slash").arg(kulcs), QStringLiteral("/"), x + w + 1, y, 2, h, f);
        QFont i = f;
        i.setItalic(true);
        cimke(b, QStringLiteral("QRLabel_%1_lang").arg(kulcs), QString(), x + w + 4, y, 25, h, i);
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

} // namespace printing::tervezo
