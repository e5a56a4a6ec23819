#pragma once

// "Munkalapok": the stock documents with lines kept off the main document,
// their lines, the previews of the stock document, the main document and
// the customer's work sheet, and the list through the list-report dialog.
// Munkalapok holds the rules; TQuickRep_EGYEDI_56_QR_Munkalap the print.

#include <memory>

#include <QtCore/QMap>

#include "custom/worksheets/munkalap_nyomtatas.h"
#include "custom/worksheets/munkalapok.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QBoxLayout;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace platform::ui {
class DatasetModel;
}

namespace custom {

class TEGYEDI_56_Munkalap_WQTM_Form : public LumaroForm {
    Q_OBJECT
public:
    explicit TEGYEDI_56_Munkalap_WQTM_Form(TDM& dm, QWidget* parent = nullptr);
    ~TEGYEDI_56_Munkalap_WQTM_Form() override;

    Munkalapok& lista() { return m_lista; }
    TQuickRep_EGYEDI_56_QR_Munkalap& munkalap() { return *m_munkalap; }
    QAction* action(const QString& name) const { return m_actions.value(name, nullptr); }
    platform::ui::DatasetModel* fejModel() const { return m_fejModel; }

    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QLineEdit* Edit_Forrasraktar_kod = nullptr;
    QLineEdit* Edit_Celraktar_kod = nullptr;
    QLineEdit* Edit_partner_nev = nullptr;
    QPushButton* SpeedButton_mozgasnem = nullptr;
    QPushButton* SpeedButton_forrasraktar = nullptr;
    QPushButton* SpeedButton_celraktar = nullptr;
    QPushButton* SpeedButton_Partner = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QSpinBox* RxSpinEdit_ev = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QTableView* DBGridTetel = nullptr;

    void FormShow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildFilters(QBoxLayout* into);
    void buildGrids();
    void szuroOlvasas();
    void szuroMutatas();
    void frissitesJel();
    void frissit();
    void sorAllapot();
    bool vanKijelolt();
    void listazas();

    Munkalapok m_lista;
    std::unique_ptr<TQuickRep_EGYEDI_56_QR_Munkalap> m_munkalap;
    platform::ui::DatasetModel* m_fejModel = nullptr;
    platform::ui::DatasetModel* m_tetelModel = nullptr;
    QMap<QString, QAction*> m_actions;
    QMenu* m_fejMenu = nullptr;
    QMenu* m_tetelMenu = nullptr;
    bool m_mutatas = false;
    bool m_lablec = false;
};

} // namespace custom
