#pragma once

#include <functional>
#include <memory>

#include <QtWidgets/QWidget>

#include "platform/report/report.h"
#include "printing/csekk_nyomtatas.h"

class QAction;
class QDateEdit;
class QLineEdit;
class QToolButton;
class TDM;

namespace printing {

// "Csekk nyotmatása": prints postal cheques for one invoice (BizonylatKod
// set by the opener) or for every invoice issued in a period, optionally of
// one partner and one payment method. The cheques go straight to the
// envelope printer, shifted to where that printer takes the form.
class TCsekkNyomtatasForm : public QWidget {
    Q_OBJECT
public:
    explicit TCsekkNyomtatasForm(TDM& dm, QWidget* parent = nullptr);
    ~TCsekkNyomtatasForm() override;

    // Key of the one invoice to print; 0: the period with its filters.
    int BizonylatKod = 0;
    int partnerKod() const { return m_partnerKod; }
    int fizetesmodKod() const { return m_fizetesmodKod; }

    // The partner and payment-method windows in pick mode, wired by the
    // shell: the current code and (for partners) a name filter in, the
    // chosen code out; 0 when nothing was chosen.
    std::function<int(int current, const QString& nameFilter)> pickPartner;
    std::function<int(int current)> pickFizetesmod;
    // Where the cheques are printed (CUPS unless a test says otherwise).
    PrintOutput* output = nullptr;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QToolButton* SpeedButton_partner = nullptr;
    QLineEdit* Edit_fizmod = nullptr;
    QToolButton* SpeedButton_fizmod = nullptr;
    QLineEdit* Edit_szamlaszam = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

    // Prints one cheque per invoice of the filters; nothing when there is
    // none. False when the printer refused the job (after telling the user).
    bool NyomtatasExecute();
    // The cheque report over the invoices of the current filters (laid out
    // by the caller); the invoice query lives with the window.
    std::unique_ptr<platform::report::Report> prepareReport();
    void partnerKey(int key);
    void fizmodKey(int key);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setPartner(int kod);
    void setFizetesmod(int kod);
    void choosePartner();
    void chooseFizetesmod();

    TDM& m_dm;
    int m_partnerKod = 0;
    int m_fizetesmodKod = 0;
    struct Data;
    std::unique_ptr<Data> m_data;
};

} // namespace printing
