#pragma once

// What the customer and supplier invoice registers share: the column
// tables their layouts are built from, the bands that follow the columns
// the list-report engine placed, the payments under an invoice, the letter's
// letterhead, partner block, signature and postal block, and the letter
// settings.

#include <functional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>

#include "analyses/lista_alap.h"
#include "platform/decimal/decimal.h"

namespace analyses {

// Settings of the letters (`_setup_main`) and the owner's sender block.
struct LevelBeallitasok {
    QByteArray egyenlegkozloRtf, felszolitoRtf, kotelezettsegRtf;
    int fejreszTipus = 1; // 1 text, 2 picture
    QByteArray fejreszGrafika;
    bool grafikaNyujtas = false;
    double grafikaMagassag = 0; // mm
    bool postacimzes = false;
    double postacimX = 0, postacimY = 0; // mm
    QStringList felado;                  // nev1, nev2, telepules, utca, iszam
};
LevelBeallitasok levelBeallitasok(platform::db::Connection& db);

// Calculated fields of a payment row.
QString penztarBizonylatTeljes(int irany, const QString& bizonylat);
QString megjegyzesBovitett(const QString& megjegyzes, const QString& teljes);
// Declares and fills them on a payment query.
void kiegyenlitesMezok(TZReadOnlyQuery& q);

// Sums of some fields per currency (`deviza_nev`), in the order met.
struct DevizaOsszegek {
    QString deviza;
    std::vector<platform::Decimal> osszegek;
};
std::vector<DevizaOsszegek> devizankent(platform::db::Dataset& q, const QStringList& mezok);
// One line per currency: "<sum i> <currency>".
QString devizaSorok(const std::vector<DevizaOsszegek>& o, int i);

namespace nyilv {

extern const QString kDatumMaszk; // "yyyy.mm.dd"
extern const QString kPenzMaszk;  // "### ### ### ### ##0.00"
extern const QString kHufMaszk;   // "### ### ### ### ##0"
constexpr double kSorPx = 16;

QString rovidDatum(const QDate& d); // the short date, "yyyy.MM.dd."

struct Oszlop {
    int tag;
    const char* cim;
    const char* mezo;
    const QString* maszk;
    bool osszeg;      // summed in the group footers
    bool vegosszeg;   // summed in the grand total
    double szelesseg; // share of the width
};

platform::report::Control& label(platform::report::Band& b, const QString& name, const QString& caption, double x, double y,
                                 double w, double h = kSorPx, bool bold = false, double pt = 8);
platform::report::Control& expr(platform::report::Band& b, const QString& name, std::function<QString()> f, double x,
                                double y, double w, double h = kSorPx, bool bold = false);
void jobbra(platform::report::Control& c);
// The printable width in pixels.
double tartalomPx(const platform::report::Report& r);
// A page header with the title, the subtitle and the filter line.
platform::report::Band& listaFej(platform::report::Report& r, const QString& cim);
// The columns on the header and detail bands, left to right by share.
void oszlopok(platform::report::Band& header, platform::report::Band& detail, const Oszlop* cols, size_t n, double width);
// A running sum of a column on `band`.
platform::report::Control& osszegMezo(platform::report::Band& band, const QString& prefix, const Oszlop& o,
                                      const QString& maszk);
// Enabled state, left and width of the detail's control of each tag onto
// the controls of `band` with that tag.
void helyetMasol(const platform::report::Band& detail, platform::report::Band& band);
// The remark band under the detail ("Megjegyzés:" + remark).
platform::report::Band& megjegyzesSav(platform::report::Report& r, platform::report::Band& detail, const QString& name,
                                      std::function<bool()> nyomtat);
// The payments under an invoice: "- kiegyenlítés:", the date, the amount
// and the extended remark, reread for every invoice by `prepare`.
platform::report::Band& kiegyenlitesSav(platform::report::Report& r, platform::report::DataSource* source,
                                        std::function<void()> prepare);
// Puts them where the engine put the detail's columns: the date under the
// first enabled of 4, 2, 3, the amount under the first enabled of `osszeg`.
void kiegyenlitesHely(const platform::report::Band& detail, platform::report::Band& kiegy,
                      const std::vector<int>& osszeg);

// The letter's page header (letterhead, partner block, title, filter line)
// and footer (signature, owner line) and its postal block; `partnerKod`
// gives the partner of the row being printed (its name and address read on
// `db`), `alairas` the signature.
void levelKeret(platform::report::Report& r, platform::db::Connection* db, std::function<int()> partnerKod,
                std::function<QString()> alairas);
// Fills them for a run: the letterhead by the settings, the texts.
void levelBeallit(platform::report::Report& r, const LevelBeallitasok& b, const QString& cim, const QString& szuro,
                  const QString& tulajdonosSor);

} // namespace nyilv
} // namespace analyses
