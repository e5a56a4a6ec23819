/*
 * Builds the one-row delivery note: the inherited design is made first, then the second rows are
 * folded onto the first ones and the controls are placed by their tags, which serve as column
 * numbers. Whatever depends on settings waits for ElotteNyomtat, which finds the controls by the
 * names Tervez gave them.
 */
#include "printing/delivery/szallitobizonylat_valtozatok.h"

#include "platform/report/report.h"
#include "printing/delivery/valtozat_segedek.h"
#include "printing/szamla_tervezo.h"

namespace printing {

using namespace tervezo;

namespace {
// The one-row columns (pixels at 96 per inch), by column number.
struct PradHely {
    int x, w;
};
// Indexed by a control's tag; entry 0 is a filler, because the loop in Tervez skips tags below 1.
// Tag 2, for example, starts at 26 px (about 6.9 mm) and is 70 px wide (about 18.5 mm).
const PradHely kPradHely[11] = {{0, 0},     {0, 24},    {26, 70},   {98, 202}, {302, 60}, {364, 30},
                        {396, 70},  {468, 70},  {540, 26},  {568, 70}, {640, 78}};
} // namespace

TQuickRep_szallitobizonylat_PRAD::TQuickRep_szallitobizonylat_PRAD(TDM& dm)
    : TQuickRep_szallitobizonylat(dm, QStringLiteral("TQuickRep_szallitobizonylat_PRAD"))
{
}

void TQuickRep_szallitobizonylat_PRAD::Tervez(Report& r)
{
    TQuickRep_szallitobizonylat::Tervez(r);
    // Everything of a line's rows on the line's one row, the second caption
    // row too.
    const auto [fej, fejNyelv, sor, sorNyelv] = valtozat::egySorAtrakas(r);
    // egySorAtrakas empties this band but leaves it on, so it is switched off here.
    if (Band* b = r.band(QStringLiteral("ChildBand16"))) b->enabled = false;

    tervezo::SzamlaTervezo t = Tervezo(r);
    if (fej) {
        // The position and width are provisional: tag 2 lets the loop below place the label, so it
        // must be added before that loop.
        t.cimke(*fej, QStringLiteral("QRLabel_sor2"), QStringLiteral("Sor2"), 0, 0, 1, 4.5, tervezo::betu(9, true, false, true))
            .tag = 2;
        // The classification's caption gives way to the second name line's.
        if (Control* c = fej->control(QStringLiteral("QRLabel_10090"))) c->enabled = false;
        // Tag 0 keeps the twin out of the loop below, so its place and font stay as designed.
        if (fejNyelv)
            if (Control* c = fejNyelv->control(QStringLiteral("QRLabel_10090_lang"))) c->tag = 0;
    }
    if (sor) {
        if (Control* c = sor->control(QStringLiteral("QRDBText_tetel_azonosito_kod"))) c->enabled = false;
        t.adat(*sor, QStringLiteral("QRDBText_sor2"), QStringLiteral("sor2"), 0, 0, 1, 4.5,
               tervezo::betu(8, true, false, true))
            .tag = 2;
        for (const char* n : {"QRDBText_mennyiseg", "QRDBText_mee"})
            if (Control* c = sor->control(QString::fromLatin1(n))) c->font.setBold(true);
    }
    for (Band* b : {fej, fejNyelv, sor, sorNyelv}) {
        if (!b) continue;
        for (const auto& c : b->controls()) {
            // The range test also guards the index into the 11 entries of kPradHely.
            if (c->tag < 1 || c->tag > 10 || (c->name == QLatin1String("QRDBText_tetel_azonosito_kod"))) continue;
            c->geometry.moveLeft(pxToMm(kPradHely[c->tag].x));
            c->geometry.setWidth(pxToMm(kPradHely[c->tag].w));
            c->geometry.moveTop(0);
            // Only the family changes, so the sizes and the bold set above survive.
            c->font.setFamily(platform::report::reportFont(8, false, true).family());
        }
    }
}

void TQuickRep_szallitobizonylat_PRAD::ElotteNyomtat()
{
    TQuickRep_szallitobizonylat::ElotteNyomtat();
    if (Control* c = Elem(QStringLiteral("QRLabel_sor2"))) {
        const QString felirat = Beallitas(QStringLiteral("tetel_nevsor2")).toString();
        c->caption = felirat.isEmpty() ? QStringLiteral("Sor2") : felirat;
    }
    if (Control* c = Elem(QStringLiteral("QRDBText_mennyiseg"))) c->mask = QStringLiteral("###,###,##0.####");
    if (Band* b = Sav(QStringLiteral("ChildBand_Lang15"))) b->enabled = false;
}

} // namespace printing
