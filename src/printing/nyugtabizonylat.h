#pragma once

// The receipt companion strips ("Nyugta kísérő"): the 7,5 cm strip
// `TQuickRep_nyugtabizonylat` and the A5 sheet `TQuickRep_nyugtabizonylat2`.
// Both are small layouts of their own: one header query, one line query,
// gross prices only, one total. The A4 receipt and the customer variant are
// members of the invoice family (nyugtabizonylat3.h).

#include <memory>

#include <QtCore/QString>

#include "platform/decimal/decimal.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "printing/bizonylat_nyomtatas.h"

class TDM;
class TZReadOnlyQuery;

namespace printing {

class PrintOutput;
struct Kiosztas;

// A price as the receipt prints it: digit groups, two decimals, at most
// seven significant digits (123456,78 gives "123 456,80").
QString NyugtaArSzoveg(const platform::Decimal& value);

// Layouts 1 and 2 of the receipt.
class NyugtaKisLayout : public BizonylatLayout {
public:
    ~NyugtaKisLayout() override;

    void Print_all(bool Csoportos = false) override;
    void Preview() override;

    // Runs the before-print steps and lays out one copy (what a print and a
    // preview show).
    platform::report::Document Kep();
    platform::report::Report& report() { return *m_report; }

    // The strip's height in screen pixels for a number of lines.
    static int CsikMagassagPx(int sorok) { return 208 + 52 * sorok; }

protected:
    NyugtaKisLayout(TDM& dm, int formatum);
    void QuickRepBeforePrint();

private:
    void buildQueries();
    void buildStrip();
    void buildA5();
    // The title and the issuer block under it; the issuer's band.
    platform::report::Band& addTitle(double szelesseg, double cimMagassag, double kiallitoMagassag, double pont,
                                     bool nyulik);
    // The note, the item rows and the total under the header's last band;
    // the summary band.
    platform::report::Band& addBody(platform::report::Band& fejUtolso, const Kiosztas& k);
    void fejBeforeOpen();
    void sorokBeforeOpen();
    void sorokCalcFields();

    TDM& m_dm;
    const int m_formatum; // 1 strip, 2 A5
    std::unique_ptr<TZReadOnlyQuery> m_fej;
    std::unique_ptr<TZReadOnlyQuery> m_sorok;
    std::unique_ptr<platform::report::DatasetSource> m_fejSource;
    std::unique_ptr<platform::report::DatasetSource> m_sorokSource;
    std::unique_ptr<platform::report::Report> m_report;
    // Read at every print.
    bool m_listaar = false;
    int m_peldanyszam = 1;
};

class TQuickRep_nyugtabizonylat : public NyugtaKisLayout {
public:
    explicit TQuickRep_nyugtabizonylat(TDM& dm) : NyugtaKisLayout(dm, 1) {}
};

class TQuickRep_nyugtabizonylat2 : public NyugtaKisLayout {
public:
    explicit TQuickRep_nyugtabizonylat2(TDM& dm) : NyugtaKisLayout(dm, 2) {}
};

// Registers the export-invoice and receipt layouts with the print
// dispatcher, each made on the program's data module when it prints.
void InstallExportNyugtaLayouts();

} // namespace printing
