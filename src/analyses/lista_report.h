#pragma once

// The layout the analysis lists share: a page header with the title, the
// subtitle and the filter line, a column header and a detail band with one
// column per printed field (matched across the bands by number, which the
// list-report dialog uses to lay out, hide and store them), an optional
// subtotal group, and the "Végösszesen:" summary. Sums are named
// "QRExpr_Sum<n>" on the summary and "QRExpr_GF<n>" on the group footer.

#include <array>
#include <functional>
#include <vector>

#include "analyses/lista_alap.h"

namespace analyses {

// How the money columns print.
QString osszegMaszk(); // "### ### ### ##0.00"

struct ListaOszlop {
    int tag = 0;
    QString cim;
    QString mezo;
    QString maszk;      // empty: as the field reads
    bool osszeg = false; // summed on the summary (and the group footer)
    bool szam = false;   // right-aligned
};

inline ListaOszlop szovegOszlop(int tag, const QString& cim, const QString& mezo)
{
    return {tag, cim, mezo, QString(), false, false};
}
// A money or quantity column, summed unless `osszeg` is false.
ListaOszlop szamOszlop(int tag, const QString& cim, const QString& mezo, bool osszeg = true);

struct ListaReportLeiras {
    QString cim;                  // the title on the page
    bool fekvo = false;           // landscape
    std::vector<ListaOszlop> oszlopok;
    QString headerBand = QStringLiteral("HeaderBand2");
    QString detailBand = QStringLiteral("QRBand_Detail2");
    QString summaryBand = QStringLiteral("QRBand_Summary2");
    QString osszegCimke = QStringLiteral("Végösszesen:");
    // A subtotal group: its field, band names and the field its header prints.
    QString csoportMezo, csoportFej, csoportLab, csoportFejMezo;
    int csoportFejTag = 0;
};

std::unique_ptr<platform::report::Report> listaReport(const ListaReportLeiras& l);

// Adds an expression on the summary (and on the group footer when there is
// one) under column `tag`; `text` gets the band it prints on.
void addOsszegKifejezes(platform::report::Report& r, const ListaReportLeiras& l, int tag,
                        std::function<QString(platform::report::Band&)> text);

// Sets the subtitle and the filter line.
void setFejSzovegek(platform::report::Report& r, const QString& alcim, const QString& szuroSor);

// The running sum of a summed column on `band` (0 when none).
QString osszegNev(const platform::report::Band& band, int tag);

// -- The delivery-note lists (uninvoiced notes, goods on consignment) ------

// Whole forints, and quantities and unit prices with two decimals.
QString egeszMaszk();   // "### ### ### ##0"
QString tizedesMaszk(); // "### ### ### ##0.00"
// A summed column in whole forints.
ListaOszlop egeszOszlop(int tag, const QString& cim, const QString& mezo);

// The notes' columns, numbered by `tagok` in this order: number, issue and
// fulfilment date, partner, the notes' net and gross totals, their
// uninvoiced net and gross (summed), warehouse.
std::vector<ListaOszlop> szallitoOszlopok(const std::array<int, 9>& tagok);
// The lines' columns (1 to 11): name, name lines 2 to 4, quantity, unit,
// net and gross sums, gross and net unit price, warehouse; only the sums
// are summed.
std::vector<ListaOszlop> tetelOszlopok();
// The partners' columns, numbered by `tagok` in this order: partner code,
// name, the uninvoiced net and gross (summed).
std::vector<ListaOszlop> partnerOszlopok(const std::array<int, 4>& tagok);
// The three reports of the delivery-note lists under the title `cim`: the
// notes (szallitoOszlopok numbered by `tagok`, each note's remark from
// `sorok` under it, as addMegjegyzesSor), the lines (tetelOszlopok, the
// serial units from `egyedek` under each, as addEgyediAlsor) and the partners
// (partnerOszlopok numbered by `tagok`).
std::unique_ptr<platform::report::Report> szallitoReport(const QString& cim, const std::array<int, 9>& tagok,
                                                         platform::db::Dataset& sorok);
std::unique_ptr<platform::report::Report> tetelReport(const QString& cim, platform::report::DataSource* egyedek,
                                                      std::function<void()> prepare);
std::unique_ptr<platform::report::Report> partnerReport(const QString& cim, const std::array<int, 4>& tagok);
// The lines' report as a run sets it: the subtitle names the order (0 by
// name, else `nevsorok`' entry), the serial units print only with `egyedi`,
// and the name-line headers QRLabel2 to 4 take `nevsorok`' captions.
void setTetelFej(platform::report::Report& r, int sorrend, const QStringList& nevsorok, bool egyedi,
                 const QString& szuroSor);
// The lines' open net and gross unit prices ("netto_egysegar",
// "brutto_egysegar": the open sums over the open quantity, 0 without one),
// as calculated fields of `tetelek`.
void addEgysegarMezok(platform::db::Dataset& tetelek);
// The lines' order: by name, or by name line 2, 3 or 4 first.
QString tetelSorrend(int sorrend);
// The head of the notes' statement up to its filters: the note's columns
// with its partner's, its line count and its source warehouse's name, then
// the open gross (`brutto`) and net (`netto`) sums as brutto_osszeg_huf and
// netto_osszeg_huf, from the notes joined to their lines, partner and source
// warehouse.
void nyitottBizonylatokFej(SqlSzoveg& s, const QString& brutto, const QString& netto);
// The head of the open serial units' statement: the unit, its line, its
// identifier and its uninvoiced quantity; the caller adds which lines.
void nyitottEgyedekFej(SqlSzoveg& s);
// The note's remark under its row ("ChildBand_megjegyzes"), printed only
// when `sorok`' current remark is not empty.
void addMegjegyzesSor(platform::report::Report& r, const ListaReportLeiras& l, platform::db::Dataset& sorok);
// The serial units under each line ("QRSubDetail_egyedi") from `forras`,
// which `prepare` narrows to the current line; their quantity prints under
// the line's quantity column (tag 5).
void addEgyediAlsor(platform::report::Report& r, platform::report::DataSource* forras, std::function<void()> prepare);

} // namespace analyses
