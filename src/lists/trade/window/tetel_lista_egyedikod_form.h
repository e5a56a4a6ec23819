#pragma once

// "Tétel lista - egyedikód lekérdezésre": the item filters, a partner whose
// codes to list, the price kind of the price columns, the preview and the
// export. EgyedikodLista reads and lays out.

#include <array>
#include <functional>
#include <memory>

#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"
#include "lists/trade/tetel_egyedikod_lista.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lists {

class Ttetel_lista_egyedikodForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Ttetel_lista_egyedikodForm(TDM& dm, QWidget* parent = nullptr);
    ~Ttetel_lista_egyedikodForm() override;

    EgyedikodLista& lista() { return *m_lista; }
    EgyedikodSzuro szuro() const;

    // The item window's filters when it is on screen (the shell wires it).
    std::function<const items::TetelSzuro*()> tetelAblakSzuro;

    void FormShow() override;
    void NyomtatasExecute();
    void ExportExecute();
    void PartnerValasztas();
    void EgysegarValasztas();
    void FajtaValasztas();

    int PartnerKod = 0;
    int EgysegarKod = 0;
    std::array<int, 6> FajtaKod{};

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QLineEdit* Edit_Tetel_azonosito_kod = nullptr;
    QLineEdit* Edit_Besorolas = nullptr;
    QLineEdit* Edit_Kapcsolt_fokonyviszam = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_egysegar_kod = nullptr;
    QButtonGroup* RadioGroup_partner_fajta = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QAction* Nyomtatas = nullptr;
    QAction* Export = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn;
    std::unique_ptr<EgyedikodLista> m_lista;
    analyses::FajtaSzuroResz m_fajtak;
    QStringList m_nevsorok;
    bool m_footer = false;
};

} // namespace lists
