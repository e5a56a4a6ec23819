#pragma once

// "ANyK - PTGSZLAH feladás": the month's invoices paid with a chosen method,
// written into the monthly cash-invoice data sheet of the form filler.

#include <functional>
#include <vector>

#include <QtCore/QDateTime>

#include "data/z_query.h"
#include "tax/anyk_sheet.h"
#include "tax/window/anyk_sheet_form.h"

class TDM;

class QDateEdit;
class QLineEdit;
class QToolButton;

namespace tax {

class TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm : public AnykSheetForm {
    Q_OBJECT
public:
    explicit TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* Edit_Fizetesmod_kod = nullptr;
    QToolButton* Fizetesmod_torzs = nullptr;
    QDateEdit* DateTimePicker_honap = nullptr;
    // The month's invoices; the grid keeps the user's column layout.
    TZReadOnlyQuery raktar_mozgas_fej_ZQuery;
    QAction* Segitseg = nullptr;

    int FizetesmodKod() const { return m_fizetesmod; }
    void SetFizetesmod(int kod);
    void PickFizetesmod();
    void FrissitExecute() override;
    const std::vector<PtgszlahInvoice>& Invoices() const { return m_invoices; }
    // The grid's columns: field, title.
    static std::vector<std::pair<QString, QString>> GridColumns();
    QString ANYK_exportExecute() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_fizetesmod = 0;
    std::vector<PtgszlahInvoice> m_invoices;
};

} // namespace tax
