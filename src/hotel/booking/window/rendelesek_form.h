#pragma once

// "Foglalási lapok nyilvántartása": the bookings register. The filters, the
// list and the lines of its current booking, and the actions that open,
// preview, mail, delete, list and invoice a booking. Every rule is
// hotel::Foglalasok's, hotel::FoglalasSzamlazas's or SendFoglalasEmail's;
// the window shows them and passes on what the user does.

#include <functional>
#include <memory>

#include "data/bizonylat.h"
#include "data/windows/lumaro_form.h"
#include "hotel/booking/foglalasok.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace docbuild {
class DocumentBuilder;
}
namespace platform::ui {
class DatasetModel;
}

class TEGYEDI_57_rendelesekForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_rendelesekForm(TDM& dm, QWidget* parent = nullptr);
    ~TEGYEDI_57_rendelesekForm() override;

    hotel::Foglalasok& foglalasok() { return *m_f; }

    QRadioButton* RadioButton_kelte = nullptr;
    QRadioButton* RadioButton_erintett = nullptr;
    QDateEdit* DateEdit1 = nullptr;
    QDateEdit* DateEdit2 = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QSpinBox* SpinEdit_ev = nullptr;
    QLineEdit* Edit_szam = nullptr;
    QCheckBox* CheckBox_teljesult = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QLineEdit* Edit_hivszam = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;

    QAction* Frissites = nullptr;
    QAction* Uj = nullptr;
    QAction* Megnyitas = nullptr;
    QAction* Elonezet = nullptr;
    QAction* Email = nullptr;
    QAction* Torles = nullptr;
    QAction* Listazas = nullptr;
    QAction* Szamlazas = nullptr;
    QAction* SzuresTorles = nullptr;
    QAction* PartnerTorzs = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // Whether the filters changed since the last refresh.
    bool frissitendo() const { return m_frissitendo; }

    // The booking sheet for booking `foglalasKod` (0: a new one), modally;
    // unset: TEGYEDI_57_rendelesForm.
    std::function<void(int foglalasKod)> foglalasiLap;
    // The booking's preview (document key); unset: the service window's.
    std::function<void(int fejKod)> elonezet;
    // Shows the filled invoice for the user to finish; unset: the
    // document-entry window modally.
    std::function<TBizonylat(docbuild::DocumentBuilder&)> szamlaBefejezes;

    // The actions (also for tests).
    void FrissitesExecute();
    void UjExecute();
    void MegnyitasExecute();
    void ElonezetExecute();
    void EmailExecute();
    void TorlesExecute();
    void ListazasExecute();
    void SzamlazasExecute();
    void SzuresTorlesExecute();
    void PartnerValasztas();
    void PartnerTorles();
    // A click on the list's column title `oszlop`.
    void RendezesOszlop(int oszlop);

protected:
    void FormShow() override;

private:
    void szurokBe();
    void szurokKi();
    void valtozott();
    void racsok();
    TDM& m_dm;
    std::unique_ptr<hotel::Foglalasok> m_f;
    platform::ui::DatasetModel* m_lista = nullptr;
    platform::ui::DatasetModel* m_tetelek = nullptr;
    bool m_frissitendo = false;
    bool m_betoltes = false;
};
