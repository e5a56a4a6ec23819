#pragma once

// What the variants of the order and quote layouts do to the design they
// derive from: controls set aside, rows moved onto the line's one row,
// bands on the first page only.

#include "data/dm.h"
#include "data/document_lookups.h"
#include "platform/report/report.h"
#include "printing/szamla_layout.h"
#include "printing/szamla_tervezo.h"

namespace printing::valtozat {

using namespace tervezo;

// A band that is never printed: controls a variant leaves out wait there,
// still found by name by the common print steps.
inline Band& felretett(Report& r)
{
    if (Band* b = r.band(QStringLiteral("QRBand_felretett"))) return *b;
    Band& b = r.addBand(BandKind::Child, QStringLiteral("QRBand_felretett"), 0);
    b.enabled = false;
    return b;
}

inline void felretesz(Report& r, std::initializer_list<const char*> nevek)
{
    Band& hova = felretett(r);
    for (const char* n : nevek) {
        const QString nev = QString::fromLatin1(n);
        for (Band* b : r.bands())
            if (b != &hova && b->control(nev)) {
                b->moveControlTo(nev, hova);
                break;
            }
    }
}

inline void atrak(Band* honnan, Band* hova)
{
    if (!honnan || !hova) return;
    QStringList nevek;
    for (const auto& c : honnan->controls()) nevek << c->name;
    for (const QString& n : nevek) honnan->moveControlTo(n, *hova);
}

inline void hely(Control* c, int x, int w)
{
    if (!c) return;
    c->geometry.moveLeft(pxToMm(x));
    c->geometry.setWidth(pxToMm(w));
}

// The rows a one-row face keeps: the column header, its twin and the line.
struct EgySor {
    Band* fej;
    Band* fejNyelv;
    Band* sor;
};
// Moves the second caption row, its twin and the line's second row onto
// the rows that stay.
inline EgySor masodikSorokAtrakasa(Report& r)
{
    const EgySor e{r.band(QStringLiteral("HeaderBand2")), r.band(QStringLiteral("ChildBand_Lang9")),
                   r.band(QStringLiteral("QRBand_Detail"))};
    atrak(r.band(QStringLiteral("ChildBand16")), e.fej);
    atrak(r.band(QStringLiteral("ChildBand_Lang2")), e.fejNyelv);
    atrak(r.band(QStringLiteral("ChildBand_masodik_sor")), e.sor);
    return e;
}

// The rows of a one-row face with the lines' twins: every second row
// moved onto its first one, the emptied rows and the rule under the
// captions off (the second caption row stays).
struct EgySorNyelvvel {
    Band* fej;
    Band* fejNyelv;
    Band* sor;
    Band* sorNyelv;
};
inline EgySorNyelvvel egySorAtrakas(Report& r)
{
    const auto [fej, fejNyelv, sor] = masodikSorokAtrakasa(r);
    Band* sorNyelv = r.band(QStringLiteral("ChildBand_lang8"));
    atrak(r.band(QStringLiteral("ChildBand_Lang5")), sorNyelv);
    for (const char* n : {"ChildBand_Lang2", "ChildBand_masodik_sor", "ChildBand_Lang5", "ChildBand5"})
        if (Band* b = r.band(QString::fromLatin1(n))) b->enabled = false;
    return {fej, fejNyelv, sor, sorNyelv};
}

// Every row of a line on its one row in the narrow face, the item's second
// name line in the column `sor2Tag`, the captions over them in one row.
inline void egySorba(Report& r, const int (*helyek)[2], int sor2Tag, const QString& sor2Felirat)
{
    const auto [fej, fejNyelv, sor, sorNyelv] = egySorAtrakas(r);
    // What stays of the second caption row is a thin rule.
    if (Band* b = r.band(QStringLiteral("ChildBand16"))) {
        b->height = pxToMm(3);
        b->frame.top = true;
    }
    felretesz(r, {"QRLabel_10090", "QRDBText_tetel_azonosito_kod"});
    if (Control* c = r.control(QStringLiteral("QRLabel_10090_lang"))) c->tag = sor2Tag;
    tervezo::SzamlaTervezo t(r, nullptr);
    if (fej)
        t.cimke(*fej, QStringLiteral("QRLabel_sor2"), sor2Felirat, 0, 0, 1, 4.5, betu(9, true, false, true)).tag = sor2Tag;
    if (sor) {
        sor->frame.top = true;
        Control& s2 = t.adat(*sor, QStringLiteral("QRDBText_sor2"), QStringLiteral("sor2"), 0, 0, 1, 4.5,
                             betu(9, true, false, true));
        s2.tag = sor2Tag;
        s2.wordWrap = true;
        s2.autoStretch = true;
        for (const char* n : {"QRDBText_mennyiseg", "QRDBText_mee"})
            if (Control* c = sor->control(QString::fromLatin1(n))) c->font.setBold(true);
    }
    const QString keskeny = platform::report::reportFont(9, false, true).family();
    for (const char* n : {"HeaderBand2", "ChildBand_Lang9", "QRBand_Detail", "ChildBand_lang8", "QRBand_GF1",
                          "QRBand_Summary", "ChildBand_sum2"}) {
        Band* b = r.band(QString::fromLatin1(n));
        if (!b) continue;
        for (const auto& c : b->controls()) {
            if (c->tag < 1 || c->tag > 10 || helyek[c->tag][1] == 0) continue;
            hely(c.get(), helyek[c->tag][0], helyek[c->tag][1]);
            if (b == fej || b == fejNyelv || b == sor || b == sorNyelv) c->geometry.moveTop(0);
            c->font.setFamily(keskeny);
        }
    }
}

// The price captions and fields a quantities-only paper leaves out.
inline void arOszlopokFelre(Report& r)
{
    felretesz(r, {"QRLabel_10105", "QRLabel_10115", "QRLabel_afa2", "QRLabel_10230", "QRLabel_10125",
                  "QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_afa_szazalek",
                  "QRDBText_brutto_arbevetel"});
}

// The lines with their text snapshot, joined for the category customer's
// layouts (`elotag`: "_prev_" for a draft).
inline QString kategoriaTablaSor(const QString& elotag)
{
    return QStringLiteral("  from ") + elotag + QStringLiteral("raktar_mozgas rm join ") + elotag
           + QStringLiteral("bizonylatszoveg bsz on rm.kod = bsz.sor_kod");
}

// The item's first two category levels, joined from the left: a line whose
// item has none still prints.
inline QString kategoriaJoin()
{
    return QStringLiteral("     left join tetel on rm.tetel_kod = tetel.kod"
                          " left join tetel_fajtak f1 on f1.kod = tetel.fajta1"
                          " left join tetel_fajtak f2 on f2.kod = tetel.fajta2");
}

// The category customer's line query after its select list (line 0): the
// lines of the main document joined with their VAT key and categories,
// by category, then by the item's second name row.
inline QStringList kategoriaSorok()
{
    return {
        kategoriaTablaSor(QString()),
        QStringLiteral("     join afa_kulcs on rm.afakulcs = afa_kulcs.kod"),
        kategoriaJoin(),
        QStringLiteral("  where rm.fej_kod = :kod"),
        QStringLiteral("   and fobizonylaton_nem_jelenik_meg = 0"),
        QStringLiteral("   order by 1 nulls last, tetel.sor2 nulls last, rm.kod asc"),
    };
}

// The sheet's fold and punch marks, short strokes at the right and bottom
// edges, on the page itself.
inline void lapJelek(Report& r)
{
    if (!r.pageOverlay) return;
    Control& v = r.pageOverlay->addControl(platform::report::ControlKind::Line, QStringLiteral("QRShape_jel_jobb"),
                                           QRectF(203, 198, 7, 0));
    v.shape = platform::report::ShapeKind::HorizontalLine;
    Control& f = r.pageOverlay->addControl(platform::report::ControlKind::Line, QStringLiteral("QRShape_jel_lent"),
                                           QRectF(56, 290, 0, 7));
    f.shape = platform::report::ShapeKind::VerticalLine;
}

inline void csakElsoLapon(SzamlaLayout* l, Report& r, std::initializer_list<const char*> savok)
{
    for (const char* n : savok)
        tervezo::feltetel(r.band(QString::fromLatin1(n)), [l] { return l->report().pageNumber() == 1; });
}

inline QString dokumentumSztorno(TDM& dm, int sztornozott)
{
    if (sztornozott == 0) return {};
    return QStringLiteral("Ez a dokumentum sztornózza a ") + dmdoc::GetFobizonylat(dm.ZConnection, sztornozott)
           + QStringLiteral(" számú dokumentumot!");
}

} // namespace printing::valtozat
