#pragma once

// The customer's printed work sheet for hose and fitting assembly: order
// acceptance with the customer's data and the ordered product, the parts
// identified for invoicing, the numbered inspection steps with their
// catalogue references and signature fields, the invoice data and the
// customer's acceptance. A4, laid out in millimetres. The letterhead and
// footer pictures come from the firm settings and stay in memory.

#include <memory>

#include "data/z_query.h"
#include "platform/report/report.h"

class TDM;

namespace platform::report {
class DatasetSource;
}

namespace custom {

class TQuickRep_EGYEDI_56_QR_Munkalap {
public:
    explicit TQuickRep_EGYEDI_56_QR_Munkalap(TDM& dm);
    ~TQuickRep_EGYEDI_56_QR_Munkalap();

    // The stock document (`raktar_mozgas_fej.kod`) to print.
    int BizonylatKod = 0;

    TZReadOnlyQuery& Raktar_mozgas_fejZReadOnlyQuery() { return *m_fej; }
    TZReadOnlyQuery& Raktar_mozgasZReadOnlyQuery() { return *m_sorok; }
    TZReadOnlyQuery& Raktar_mozgasZReadOnlyQuery_szolg() { return *m_szolg; }
    platform::report::Report& report() { return *m_report; }

    // The steps before printing: cached look-ups dropped, the pictures and
    // the bands' heights from the settings, the queries reopened.
    void QuickRepBeforePrint();
    // The before-print steps and one copy laid out (what the preview shows).
    platform::report::Document Kep();
    // The before-print steps and the preview, on the default printer.
    void Preview();

private:
    void buildQueries();
    void buildLayout();
    void sorCalcFields(platform::db::Dataset& ds);
    void sorokNyit(TZReadOnlyQuery& q);

    TDM& m_dm;
    std::unique_ptr<TZReadOnlyQuery> m_fej;
    std::unique_ptr<TZReadOnlyQuery> m_sorok;
    std::unique_ptr<TZReadOnlyQuery> m_szolg;
    std::unique_ptr<platform::report::DatasetSource> m_fejForras;
    std::unique_ptr<platform::report::DatasetSource> m_sorokForras;
    std::unique_ptr<platform::report::DatasetSource> m_szolgForras;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace custom
