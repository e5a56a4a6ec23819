#pragma once

// The project data sheet ("PROJEKT TÖRZSLAP"): the statements it reads for
// one project, for every project of a partner or for every project (each
// condition bound, never spliced), the time table built from their rows,
// and the reports it prints one after the other as a single document.

#include <memory>
#include <vector>

#include <QtCore/QString>

#include "crm/projects/time_table.h"
#include "data/projekt_info.h"
#include "platform/db/result.h"
#include "platform/report/page_model.h"

class TDM;

namespace platform::db {
class Connection;
}
namespace platform::report {
class MemoryDataSource;
}

namespace crm {

// Which projects the sheet covers: one project (`projekt`), every project
// of `partner` (projekt 0), or every project (both 0). Row 0 of the
// projects ("no project") is never part of it.
struct DataSheetScope {
    int projekt = 0;
    int partner = 0;
};

// The rows of the six statements.
struct DataSheetRows {
    // The project (one project only): its columns, automata_tervezes and
    // the names of its partner, users and code-table rows.
    platform::db::Result project;
    // datum, datum_pugyi, leiras, osszeg (net), brutto, partner_kod,
    // partner_nev: planning entries of manually planned projects, and for
    // automatically planned ones each open customer document as planned
    // income with its book value as planned cost. By date, then description.
    platform::db::Result planning;
    // One row per customer document (delivery notes, project consumption,
    // invoices), by kind and number: the line totals and their invoiced
    // parts at price and at book value, `osszeg` the invoice's payments in
    // forints (by the invoice's own ratio; 0 for a zero total).
    platform::db::Result documents;
    // The supplier invoices, `osszeg` paid in forints; by partner name.
    platform::db::Result supplierInvoices;
    // datum, osszeg: payments booked to the customer documents (delivery
    // notes and invoices alike) and to the supplier invoices, in forints.
    platform::db::Result paymentsReceived;
    platform::db::Result paymentsMade;
};

DataSheetRows readDataSheet(platform::db::Connection& db, const DataSheetScope& scope);

// What "Listázás" prints besides the sheet itself.
struct DataSheetOptions {
    bool egyenlegTablazat = true;  // "Egyenleg táblázat"
    bool tervezesiTetelek = false; // "Tervezési tételek"
    bool forgalom = false;         // "Forgalom (árbevétel + szállítás)"
    bool nyilvantartasiAr = false; // "Nyilvántartási ár és eredmény is a listában"
    bool szamla = true, szallito = true, projektSzallito = true;
    bool kiadas = false;     // "Kapcsolódó kiadás bizonylatok"
    bool tablazat = false;   // "Bekapcsolva"
    TimeTableFormat format = TimeTableFormat::Napi;
    TimeTableKind kind = TimeTableKind::Arbevetel;
};

// The time table over the sheet's rows, from `first` to `last`.
// `automaticSingle`: one project planned automatically.
TimeTable buildTimeTable(const DataSheetRows& rows, const QDate& first, const QDate& last, TimeTableFormat format,
                         TimeTableKind kind, bool automaticSingle);

// Everything the sheet prints, in order: the sheet, then each ticked listing
// whose statement has rows, then the time table when it is on.
struct DataSheetPrint {
    DataSheetScope scope;
    QString partnerNev;      // the partner filter's name
    TProjektForgalomInfo figures;
    const TimeTable* table = nullptr; // when "Bekapcsolva" is ticked
};
platform::report::Document dataSheetDocument(const DataSheetRows& rows, const DataSheetOptions& options,
                                             const DataSheetPrint& print);

// The rows of a statement for a report, every column as the database gives it.
std::unique_ptr<platform::report::MemoryDataSource> reportRows(const platform::db::Result& result);

// The time table's report alone (revenue or money kind, by the table's kind).
platform::report::Document timeTableDocument(const TimeTable& table, int projekt);

} // namespace crm
