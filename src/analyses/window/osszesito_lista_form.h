#pragma once

// The sales statistics ("Értékesítés összesítő") and the purchase summary
// ("Beszerzés összesítő"): the filter panel, the list kind and the order;
// the statement, the sums and the report are OsszesitoLista's.

#include <array>
#include <memory>

#include "analyses/osszesito_lista.h"
#include "data/pick_contract.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace platform::db {
class Connection;
}

namespace pick {
// Sales agents.
struct UzletkotoTag;
using UzletkotoPicker = PickSlot<UzletkotoTag>;
} // namespace pick

namespace analyses {

class TOsszesitoListaForm : public LumaroForm {
    Q_OBJECT
public:
    TOsszesitoListaForm(OsszesitoMod mod, QWidget* parent, platform::db::Connection* conn);
    ~TOsszesitoListaForm() override;

    // The filters as the controls and the kept codes hold them.
    ErtekesitesSzuro szuro() const;
    OsszesitoLista& lista() { return *m_lista; }

    // "Lista előnézet".
    void Nyomtatas_();
    // Look-ups.
    void UzletkotoValasztas();
    void DevizaValasztas();
    void FizetesmodValasztas();
    void SzallitasmodValasztas();
    void MunkatarsValasztas();
    void PartnerValasztas();
    void TetelValasztas();
    void FajtaValasztas();
    void BeszallitoValasztas();

    // Kept codes.
    int TetelKod = 0;
    int FizetesmodKod = 0;
    int SzallitasmodKod = 0;
    int UzletkotoKod = -1;
    int JellemzoBeszallitoKod = 0;
    QString DevizaNev;
    QString MunkatarsUserId;
    std::array<int, 6> FajtaKod{};
    QList<int> PartnerKodok;
    QStringList PartnerNevek;
    QList<JeloltSor> Raktarak;
    QList<JeloltSor> Mozgasnemek;

    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QListWidget* CheckListBox_Mozgasnem_kod = nullptr;
    QListWidget* CheckListBox_biz = nullptr; // sales only
    QListWidget* CheckListBox_hasznalatban = nullptr; // sales only
    QTabWidget* Lapok = nullptr;
    QDateEdit* DateTimePicker_szabad1 = nullptr;
    QDateEdit* DateTimePicker_szabad2 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_fizhat = nullptr;
    QLineEdit* Edit_uzletkoto_kod = nullptr;
    QLineEdit* Edit_deviza_kod = nullptr;
    QLineEdit* Edit_fizetesmod_kod = nullptr;
    QLineEdit* Edit_szallitasmod_kod = nullptr;
    QLineEdit* Edit_munkatars_userid = nullptr; // sales only
    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_iranyitoszam_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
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
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::db::Connection& db() const;
    QString lookup(const QString& sql, const QVariant& value) const;
    void fajtaNevek();
    void raktarakFeltolt();
    void mozgasnemekFeltolt();
    void beallitasok();

    OsszesitoMod m_mod;
    platform::db::Connection* m_conn;
    std::unique_ptr<OsszesitoLista> m_lista;
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    std::array<QString, 6> m_fajtaNevek;
};

class TErtekesites_osszesites_listaForm : public TOsszesitoListaForm {
    Q_OBJECT
public:
    explicit TErtekesites_osszesites_listaForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr)
        : TOsszesitoListaForm(OsszesitoMod::Ertekesites, parent, conn)
    {
    }
};

class Tbeszerzes_osszesites_listaForm : public TOsszesitoListaForm {
    Q_OBJECT
public:
    explicit Tbeszerzes_osszesites_listaForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr)
        : TOsszesitoListaForm(OsszesitoMod::Beszerzes, parent, conn)
    {
    }
};

// Hands a laid-out list report over `rows` to the list-report engine (the
// shared notice when none is wired).
void listaRiportAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber);

} // namespace analyses
