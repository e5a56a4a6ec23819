#pragma once

// The cash voucher layout: the rows of one voucher (or of every voucher of
// a direction in a date range) as sheets of at most six lines, each sheet
// in one to three copies stacked on A4 paper, with the amount in words.
// Headless: the report is laid out here; printers and the preview are the
// window side's.

#include <memory>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;
namespace platform::report {
class Report;
class MemoryDataSource;
} // namespace platform::report

namespace cash {

// One printed voucher sheet (a record of the print table).
struct PenztarLap {
    QDate datum;
    int partner_kod = 0;
    QString nev;
    QString bizonylatszam[6];
    QString megjegyzes[6];
    platform::Decimal osszeg[6];
    bool van[6] = {};
    QString fokonyviszam[6];
    platform::Decimal vegosszeg;
    QString penztar_bizonylat_teljes;
    QString deviza;
    int irany = 0;
};

class TQuickReportBPenzt {
public:
    explicit TQuickReportBPenzt(TDM& dm);
    ~TQuickReportBPenzt();

    // Parameters the caller sets before printing.
    int Irany = 1;       // 1 receipt, -1 payment
    int Mod = 1;         // 1: one voucher by number, 2: a date range
    QString Bizonylatszam;
    QDate Datum1, Datum2;
    // The footer line under every copy.
    QString LablecSor = QStringLiteral("Tarvonic Rendszer 2007 - www.lumaro.hu - info@lumaro.hu");

    // Reads the rows and fills the sheets; the number of sheets.
    int Elokeszites();
    const std::vector<PenztarLap>& lapok() const { return m_lapok; }
    // Copies per sheet from the settings of the direction (1 to 3).
    int peldanyszam() const { return m_peldany; }

    // The report over the prepared sheets (Elokeszites first).
    platform::report::Report& report();

    static QString cim(int irany);
    static QString utasitas(int irany, const QString& nev);
    static QString szavakkal(const platform::Decimal& vegosszeg, const QString& deviza);

private:
    void build();

    TDM& m_dm;
    std::vector<PenztarLap> m_lapok;
    int m_peldany = 1;
    std::unique_ptr<platform::report::Report> m_report;
    std::unique_ptr<platform::report::MemoryDataSource> m_source;
};

// Formats an amount as the voucher prints it: whole units grouped by blanks.
QString VoucherAmountText(const platform::Decimal& d);

} // namespace cash
