#pragma once

// The postal return receipt ("tértivevény") of a saved document: the owner
// firm as sender and the partner's postal address as recipient on a
// landscape sheet of the workstation's envelope printer. The envelope
// printer's queue is set up with the return-receipt bin as its paper
// source, so the print names no tray of its own.

#include <memory>

#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "printing/bizonylat_nyomtatas.h"

class TDM;

namespace printing {

class TQuickRep_tertiveveny : public BizonylatLayout {
public:
    explicit TQuickRep_tertiveveny(TDM& dm);
    ~TQuickRep_tertiveveny() override;

    // Through the print dialog (not forced) on the envelope printer; the
    // key is cleared afterwards.
    void Print_all(bool Csoportos = false) override;
    // The report engine's preview on the envelope printer.
    void Preview() override;

    // Reads the document and lays the sheet out (for tests and the preview).
    platform::report::Document Elrendez();
    platform::report::Report& report() { return *m_report; }

    // The sender's five lines (the owner row) and the recipient's four
    // (the document's postal address only), as they print.
    QStringList Felado() const { return m_felado; }
    QStringList Cimzett() const { return m_cimzett; }

private:
    void elokeszit();
    void tervez();

    TDM& m_dm;
    std::unique_ptr<platform::report::Report> m_report;
    platform::report::MemoryDataSource m_sor;
    QStringList m_felado, m_cimzett;
};

} // namespace printing
