/*
 * Turns the base stock-movement page into a one-row layout. The design step moves the name band's
 * controls onto the quantity band and then sets column places from a millimetre table, matching
 * controls to it by tag. The pre-print step takes the second-name caption from the settings and
 * clears the shading of the emptied band. Both steps run the base's version first, because they
 * change controls and bands that it has set up.
 */
#include "data/ini_funct_themes.h"
#include "platform/report/report.h"
#include "printing/delivery/raktarmozgasbizonylat.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {
// The one-row columns (mm) by column number.
struct RaktarPradHely {
    int tag;
    double x, w;
};
// Neighbouring columns leave a 1 mm gap: column 2 covers 8 to 28 and column 3 starts at 29. The
// last one ends at 178.5 + 11.5 = 190. Tags without a row here, such as 0, 8 and 9, leave a
// control where the base put it.
const RaktarPradHely kRaktarPradHely[] = {{1, 0, 7},     {2, 8, 20},    {3, 29, 55},    {4, 85, 17},
                                          {5, 103, 9},   {6, 113, 16},  {7, 130, 17},   {10, 148, 17},
                                          {11, 166, 11.5}, {12, 178.5, 11.5}};
} // namespace

TQuickRep_raktarmozgasbizonylat_PRAD::TQuickRep_raktarmozgasbizonylat_PRAD(TDM& dm)
    : TQuickRep_raktarmozgasbizonylat(dm, QStringLiteral("TQuickRep_raktarmozgasbizonylat_PRAD"))
{
}

void TQuickRep_raktarmozgasbizonylat_PRAD::Tervez(Report& r)
{
    TQuickRep_raktarmozgasbizonylat::Tervez(r);
    Band* fej = r.band(QStringLiteral("HeaderBand"));
    Band* nevSor = r.band(QStringLiteral("QRBand_Detail2"));
    Band* sor = r.band(QStringLiteral("QRBand_Detail"));
    // Without these three bands the base design stays as it is.
    if (!fej || !nevSor || !sor) return;
    tervezo::SzamlaTervezo t = Tervezo(r);

    // The whole line on the quantity row; the name's row keeps nothing.
    QStringList nevek;
    // The names are collected first because moving a control changes the list that this loop
    // walks.
    for (const auto& c : nevSor->controls()) nevek << c->name;
    for (const QString& n : nevek) nevSor->moveControlTo(n, *sor);
    nevSor->height = 0;
    nevSor->beforePrint = [this](Band& b, bool& print) {
        print = VanTetel();
        b.color = QColor();
    };
    sor->beforePrint = [this](Band& b, bool& print) {
        print = VanTetel();
        b.color = SorSzin(report().lineNumber());
    };

    // Tag 0 matches no table row, so the column loop below leaves this caption alone.
    if (Control* c = fej->control(QStringLiteral("QRLabel_raklapcim"))) c->tag = 0;
    // The place and width given here are provisional; tag 2 lets the loop below set them to 8 and
    // 20 mm.
    t.cimke(*fej, QStringLiteral("QRLabel_10090"), QStringLiteral("Sor2"), 0, 0.5, 1, 4, tervezo::betu(8, true)).tag = 2;
    {
        Control& c = t.adat(*sor, QStringLiteral("QRDBText_sor2"), QStringLiteral("sor2"), 0, 0, 1, 4.5, tervezo::betu(8, true));
        c.tag = 2;
        c.wordWrap = true;
        c.autoStretch = true;
    }
    for (const char* n : {"QRDBText_mennyiseg", "QRDBText_mee"})
        if (Control* c = sor->control(QString::fromLatin1(n))) c->font.setBold(true);

    // Heading, line and total bands go through the same table, so a total lands under its column.
    // This has to follow the creation of the tag 2 controls above.
    for (const char* savNev : {"HeaderBand", "QRBand_Detail", "ChildBand11", "QRBand_Summary", "ChildBand_devizabevet_osszesen"}) {
        Band* b = r.band(QString::fromLatin1(savNev));
        if (!b) continue;
        for (const auto& c : b->controls())
            for (const RaktarPradHely& h : kRaktarPradHely)
                if (c->tag == h.tag) {
                    c->geometry.moveLeft(h.x);
                    c->geometry.setWidth(h.w);
                }
    }
}

void TQuickRep_raktarmozgasbizonylat_PRAD::ElotteNyomtat()
{
    TQuickRep_raktarmozgasbizonylat::ElotteNyomtat();
    // An empty setting falls back to the caption used in the design.
    if (Control* c = Elem(QStringLiteral("QRLabel_10090"))) {
        const QString felirat = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
        c->caption = felirat.isEmpty() ? QStringLiteral("Sor2") : felirat;
    }
    // Only the line's row is shaded.
    if (Band* b = Sav(QStringLiteral("QRBand_Detail2"))) b->color = QColor();
}

} // namespace printing
