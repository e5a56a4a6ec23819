#pragma once

// "Tétel lista": the filter panel of the printable item list. The list,
// its statement and its report are TetelListaSzurok's and SzurtLista's; the
// window holds the controls and the looked-up codes.

#include <array>
#include <memory>

#include "data/windows/lumaro_form.h"
#include "items/tetel_lista_nyomtatas.h"

class TDM;

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace items {

class TTetel_ListaForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TTetel_ListaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TTetel_ListaForm() override;

    // Window state.
    int JellemzoBeszallitoKod = 0;
    int ListaEgysegarKod = 0;
    int AlapRaktarKod = 0;
    int RaktarSzuroKod = 0;
    int ListaRaktarKod = 0;
    int KeszletRaktarKod = 0;
    std::array<int, 6> FajtaSzuroKod{};

    // Takes over the item window's filters (name and line texts, type,
    // categories set there, stock mode and its warehouse); used before
    // showing.
    void atvesz(const TetelSzuro& szuro);

    // The filters as the controls hold them.
    TetelListaSzurok szurok() const;
    SzurtLista& lista() { return *m_lista; }
    // "Lista előnézet": builds, opens and hands the list to the engine.
    void Nyomtatas_();

    // Look-ups.
    void BeszallitoValasztas();
    void EgysegarValasztas();
    void RaktarValasztas();
    void FajtaValasztas();
    void KeszletRaktarValasztas();

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_sor2 = nullptr;
    QLineEdit* Edit_sor3 = nullptr;
    QLineEdit* Edit_sor4 = nullptr;
    QLabel* Label_sor2 = nullptr;
    QLabel* Label_sor3 = nullptr;
    QLabel* Label_sor4 = nullptr;
    QLineEdit* Edit_Tetel_azonosito_kod = nullptr;
    QLineEdit* Edit_Besorolas = nullptr;
    QLineEdit* Edit_Kapcsolt_fokonyviszam = nullptr;
    QLineEdit* Edit_partner_kod = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QCheckBox* CheckBox_hiany = nullptr;
    QDateEdit* DateEdit_tol = nullptr;
    QDateEdit* DateEdit_ig = nullptr;
    QComboBox* ComboBox_csak_keszleten_mode = nullptr;
    QLineEdit* Edit_csak_keszleten_raktar = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QLineEdit* Edit_egysegar_kod = nullptr;
    QLineEdit* Edit_raktar_kod = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fajtaNevek();
    void keszletRaktarMutat();
    QString raktarNev(int kod) const;

    std::unique_ptr<SzurtLista> m_lista;
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    std::array<QString, 6> m_fajtaCimek;
    bool m_atvett = false;
    TetelSzuro m_atvettSzuro;
};

} // namespace items
