#pragma once

// "Árjegyzék készítés": a price kind (with a currency to convert into) or a
// partner's prices, the item filters and order, and the preview.
// ArjegyzekLista reads the rows and their prices.

#include <array>
#include <memory>

#include "data/windows/lumaro_form.h"
#include "analyses/window/ablak_reszek.h"
#include "lists/trade/arjegyzek_lista.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lists {

class TArjegyzek_listazasaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TArjegyzek_listazasaForm(TDM& dm, QWidget* parent = nullptr);
    ~TArjegyzek_listazasaForm() override;

    ArjegyzekLista& lista() { return *m_lista; }
    ArjegyzekSzuro szuro() const;

    void FormShow() override;
    void NyomtatasExecute();
    void EgysegarValasztas();
    void PartnerValasztas();
    void FajtaValasztas();

    int EgysegarKod = 0;
    int PartnerKod = 0;
    std::array<int, 6> FajtaKod{};

    QRadioButton* RadioButton_alapar = nullptr;
    QRadioButton* RadioButton_arpartnernek = nullptr;
    QLineEdit* Edit_egysegar_nev = nullptr;
    QLineEdit* Edit_partner_nev = nullptr;
    QComboBox* RxLookupEdit_deviza = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modValtas();

    TDM& m_dm;
    platform::db::Connection& m_conn;
    std::unique_ptr<ArjegyzekLista> m_lista;
    analyses::FajtaSzuroResz m_fajtak;
    QStringList m_nevsorok;
    bool m_footer = false;
};

} // namespace lists
