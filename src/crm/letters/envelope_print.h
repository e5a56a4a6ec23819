#pragma once

// The envelope print: the owner's sender block, the partner's address and
// the logo at the places of an envelope layout, on an A4 landscape sheet
// shifted by where the printer's feeder puts the envelope.

#include <memory>
#include <optional>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "printing/print_settings.h"

namespace platform::db {
class Connection;
}

namespace crm {

struct BoritekBlokk {
    int left = 0, top = 0, height = 0, width = 0;
    QString font;
    int size = 10;
};

// A row of `_boritek`.
struct BoritekElrendezes {
    int height = 0, width = 0;
    BoritekBlokk felado, cimzett;
    bool logoVisible = false;
    QByteArray logo;
    int logoLeft = 0, logoTop = 0, logoHeight = 0, logoWidth = 0;
    bool logoStretch = false;
};
std::optional<BoritekElrendezes> boritekElrendezes(platform::db::Connection& conn, int kod);

// The owner's five lines (nev1, nev2, telepules, utca, iszam).
QStringList boritekFelado(platform::db::Connection& conn);
// The addressee's four lines: the partner's first address of kind 1 (the
// lowest code), else the partner's own; empty for partner 0; nothing when
// the partner does not exist.
std::optional<QStringList> boritekCimzett(platform::db::Connection& conn, int partnerKod);

// The envelope's layout for one print; `row` is the partner's row.
std::unique_ptr<platform::report::Report> boritekReport(const BoritekElrendezes& e, const QStringList& felado,
                                                        const QStringList& cimzett, int boritekHelye, int boritekTalca,
                                                        platform::report::DataSource* row);

// Prints one envelope of layout `boritekKod` for the partner (0: sender
// only) on PrinterBoritek when that printer is installed, else on the
// default printer. False, with the reason, when nothing was printed.
bool boritekNyomtatas(platform::db::Connection& conn, int boritekKod, int partnerKod,
                      const printing::PrintSettings& settings, printing::PrintOutput& out, QString* error);
// The partner of the test print: the one with the highest code, 1 when
// there is none.
int tesztBoritekPartner(platform::db::Connection& conn);
// The layout of that print, laid out (empty when nothing prints).
platform::report::Document boritekKep(platform::db::Connection& conn, int boritekKod, int partnerKod,
                                      const printing::PrintSettings& settings);

} // namespace crm
