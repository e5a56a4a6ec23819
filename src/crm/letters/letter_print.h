#pragma once

// The letter print: one letter to one partner on A4 — the owner's
// letterhead (text or picture), the addressee block, the RTF body, the
// postal block for a window envelope and the footer picture. The body
// comes from a form letter or from the RTF filed with an event; printing
// only reads them.

#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"

class TDM;
namespace platform::db {
class Connection;
}
namespace printing {
class PrintOutput;
}

namespace crm {

// The letter settings of the global settings row.
struct LevelBeallitasok {
    int fejTipus = 1;            // 1 text, 2 picture
    QByteArray fejKep;
    bool fejNyujtas = false;     // stretch to 190 mm
    double fejMagassag = 0;      // mm
    int labTipus = 0;            // 2 picture, else none
    QByteArray labKep;
    double labMagassag = 0;      // mm
    bool postacimzes = false;
    double postaX = 0, postaY = 0; // mm
    // The owner's five lines: nev1, nev2, telepules, utca, iszam.
    QStringList felado;

    static LevelBeallitasok olvas(platform::db::Connection& conn);
};

// What one letter prints.
struct LevelTartalom {
    QByteArray rtf;
    QStringList cimzett;   // name, settlement, street, postcode, "részére"
    QStringList postacim;  // the postal address lines; empty without partner
};

// The layout of one letter (one data row).
std::unique_ptr<platform::report::Report> korlevelReport(const LevelBeallitasok& b, const LevelTartalom& t,
                                                         platform::report::DataSource* row);

// A picture's natural width in mm (its own resolution, else 96 dpi); 0 when
// it cannot be read.
double kepSzelessegMm(const QByteArray& kep);

class KorlevelNyomtatas {
public:
    explicit KorlevelNyomtatas(TDM& dm) : m_dm(dm) {}

    int partnerKod = 0;
    int levelKod = 0;
    int esemenyKod = 0;  // the filed body replaces the letter's

    // Reads the letter (or the event's body), the partner and the settings;
    // false when the letter or event row is missing (nothing is printed).
    bool elokeszit();
    const LevelTartalom& tartalom() const { return m_tartalom; }
    const LevelBeallitasok& beallitasok() const { return m_beallitasok; }
    // Prepares and lays out the letter; an empty document when there is
    // nothing to print.
    platform::report::Document kep();
    // Prepares and prints on the printer (empty: the default). False, with
    // the reason, when there was nothing to print or the printer refused.
    bool nyomtat(printing::PrintOutput& out, const QString& printer, QString* error);

private:
    TDM& m_dm;
    bool m_van = false;
    LevelBeallitasok m_beallitasok;
    LevelTartalom m_tartalom;
};

} // namespace crm
