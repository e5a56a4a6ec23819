#pragma once

// The generic A4 invoice layout ("A4 álló lap"): invoices and advance
// invoices on A4 portrait, 190 mm (718 pixels) of printable width.

#include "printing/szamla_layout.h"

namespace printing {

class TQuickRep_szamlabizonylat : public SzamlaLayout {
public:
    explicit TQuickRep_szamlabizonylat(TDM& dm, const QString& className = QStringLiteral("TQuickRep_szamlabizonylat"));

protected:
    void Tervez(platform::report::Report& r) override;
};

} // namespace printing
