#pragma once

// "Összesítő táblázat a vendégek fajtája szerint (pl. IFA bevalláshoz)" and
// "Forgalom összesítő - foglalási lapokra alapozva": the period, the partner
// and the invoiced-only choice, and the list printed through the list-report
// engine (the guest summary with two columns per guest category).

#include <memory>

#include "hotel/reports/vendeg_osszesito.h"
#include "hotel/reports/window/idoszak_lista_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace platform::report {
class Report;
class MemoryDataSource;
} // namespace platform::report

namespace hotel {

// The summary as a list report (fixed columns tagged 1, 3-11, 13, 14; the
// category p's two 14 + 2p and 15 + 2p).
struct VendegOsszesitoRiport {
    std::unique_ptr<platform::report::Report> report;
    std::unique_ptr<platform::report::MemoryDataSource> adat;
};
VendegOsszesitoRiport vendegOsszesitoRiport(TDM& dm, const VendegOsszesito& o, const VendegOsszesitoSzuro& szuro,
                                            const QString& partnerNev);
// The turnover summary as a list report (the gross totals summed).
VendegOsszesitoRiport forgalomRiport(TDM& dm, const std::vector<ForgalomSor>& sorok, const VendegOsszesitoSzuro& szuro,
                                     const QString& partnerNev);

} // namespace hotel

class TEGYEDI_57_havi_jelentesForm : public HotelIdoszakListaForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_havi_jelentesForm(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* Edit_partner = nullptr;
    QCheckBox* CheckBox_szamlazott = nullptr;
    QAction* PartnerTorzs = nullptr;

    int partnerKod = 0;
    void ElonezetExecute();
    void PartnerValasztas();

protected:
    // `forgalom`: the turnover summary (bookings arriving in the period).
    TEGYEDI_57_havi_jelentesForm(TDM& dm, bool forgalom, QWidget* parent);
    void FormShow() override;

private:
    bool m_forgalom = false;
};

// "Forgalom összesítő - foglalási lapokra alapozva": the same panel, the
// bookings arriving in the period with their gross totals.
class TEGYEDI_57_havi_forgalom_listaForm : public TEGYEDI_57_havi_jelentesForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_havi_forgalom_listaForm(TDM& dm, QWidget* parent = nullptr);
};
