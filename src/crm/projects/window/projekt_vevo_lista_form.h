#pragma once

// "Projekt vevői bizonylatinak listája": the printed lists of one project's
// customer documents (per document, per item, per ledger account).

#include "crm/projects/project_customer_list.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class TDM;
namespace platform::db {
class Connection;
}

class Tprojekt_vevo_listaForm : public LumaroForm {
    Q_OBJECT
    // The project listed, set by the caller before the window is shown.
    Q_PROPERTY(int ProjektKod MEMBER ProjektKod)
public:
    Tprojekt_vevo_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    int ProjektKod = 0;

    // The list as the controls hold it.
    crm::CustomerListOptions options() const;
    // "Listázás": the chosen list's rows in the list-report dialog.
    void Listazas_();

    QLineEdit* PartnerEdit = nullptr;
    QLineEdit* HelyszinEdit = nullptr;
    QLineEdit* LeirasEdit = nullptr;
    QLineEdit* KodEdit = nullptr;
    QLineEdit* TervezesEdit = nullptr;
    QRadioButton* BizonylatSzintu = nullptr;
    QRadioButton* TetelSzintu = nullptr;
    QRadioButton* FokonyviSzamos = nullptr;
    QCheckBox* SzallitoCheck = nullptr;
    QCheckBox* SzamlaCheck = nullptr;
    QCheckBox* ProjektCheck = nullptr;
    QCheckBox* TetelesAlabontas = nullptr;
    QComboBox* DatumFajta = nullptr;
    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QAction* Listazas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
    crm::ProjectHeader m_project;
    platform::db::Connection& m_conn; // the connection its creator gave it
};
