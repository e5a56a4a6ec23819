#pragma once

// "NAV adóhatósági ellenőrzési adatszolgáltatás": chooses the invoices the
// firm hands to the tax authority at an audit (by issue date or number
// range, and by kind) and writes them as one audit-data XML file.

#include "tax/window/range_export_form.h"

class QListWidget;
class QRadioButton;

namespace tax {

class TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm : public RangeExportForm {
    Q_OBJECT
public:
    explicit TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(TDM& dm, QWidget* parent = nullptr);

    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_intervallum = nullptr;
    QListWidget* CheckListBox_biz = nullptr;

    AuditSelection CurrentSelection() const override;
    void StartExecute() override;
    bool Running() const { return m_running; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool m_running = false;
};

} // namespace tax
