#pragma once

// "ANyK - PTGSZLAH feladás": the month's invoices paid with a chosen method,
// written into the monthly cash-invoice data sheet of the form filler.

#include <functional>
#include <vector>

#include <QtCore/QDateTime>

#include "data/windows/lumaro_form.h"
#include "data/z_query.h"
#include "tax/anyk_sheet.h"

class TDM;

class QDateEdit;
class QLineEdit;
class QTableView;
class QToolButton;

namespace platform::ui {
class DatasetModel;
}

namespace tax {

class TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm(TDM& dm, QWidget* parent = nullptr);

    QLineEdit* Edit_Fizetesmod_kod = nullptr;
    QToolButton* Fizetesmod_torzs = nullptr;
    QDateEdit* DateTimePicker_honap = nullptr;
    // The month's invoices; the grid keeps the user's column layout.
    TZReadOnlyQuery raktar_mozgas_fej_ZQuery;
    QTableView* DBGrid1 = nullptr;
    platform::ui::DatasetModel* DBGrid1Model = nullptr;
    QAction* ANYK_export = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    std::function<QDateTime()> clock;

    int FizetesmodKod() const { return m_fizetesmod; }
    void SetFizetesmod(int kod);
    void PickFizetesmod();
    void FrissitExecute();
    bool RefreshPending() const { return m_pending; }
    const std::vector<PtgszlahInvoice>& Invoices() const { return m_invoices; }
    // The grid's columns: field, title.
    static std::vector<std::pair<QString, QString>> GridColumns();
    // Writes the sheet and offers the hand-over; the file's path (empty
    // when none was written).
    QString ANYK_exportExecute();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markPending();
    QDateTime now() const;
    int m_fizetesmod = 0;
    bool m_pending = false;
    std::vector<PtgszlahInvoice> m_invoices;
};

} // namespace tax
