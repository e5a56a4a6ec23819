/*
 * Declares the window that gathers the filters and starts the list. The controls are public
 * members that are null until the constructor creates them; the picked codes are private and reach
 * the outside through szuro().
 */
#pragma once

// "Szerződés listázó": the printed contract list with its filters; the
// contracts and their lines come from the rules' two statements.

#include "crm/contracts/contract_list.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TDM;

namespace platform::db {
class Connection;
}

class Tszerzodesek_listazasaForm : public LumaroForm {
    Q_OBJECT
public:
    // A null conn means the main connection of dm. Whichever is used is kept as a reference, so it
    // must outlive the window.
    explicit Tszerzodesek_listazasaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // Reads the controls as they stand and changes nothing, so it can be called repeatedly.
    crm::SzerzodesListaSzuro szuro() const;
    // "Lista előnézet": the list to the list-report dialog (report 17).
    void Inditas_();

    QLineEdit* Edit_leiras = nullptr;
    QLineEdit* Edit_reszletek = nullptr;
    QLineEdit* Edit_szam = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QLineEdit* Edit_zaradek = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* Edit_fizmod = nullptr;
    QToolButton* FizmodButton = nullptr;
    QCheckBox* EloreCheck = nullptr;
    QComboBox* EloreCombo = nullptr;
    QCheckBox* IdoszakCheck = nullptr;
    QComboBox* IdoszakCombo = nullptr;
    QRadioButton* AktivRadio = nullptr;
    QRadioButton* InaktivRadio = nullptr;
    QRadioButton* MindenRadio = nullptr;
    QSpinBox* EvSpin = nullptr;
    QRadioButton* NevRadio = nullptr;
    QRadioButton* LeirasRadio = nullptr;
    QRadioButton* KezdeteRadio = nullptr;
    QCheckBox* TetelekCheck = nullptr;
    QCheckBox* EgyebCheck = nullptr;

    QAction* Inditas = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn;
    // Code behind the name in Edit_partner; 0 while no partner is picked. m_fizmod does the same
    // for Edit_fizmod.
    int m_partner = 0;
    int m_fizmod = 0;
};
