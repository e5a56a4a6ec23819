#pragma once

// "Felvásárlás összesítő": item, partners, list kind, period, warehouses and
// categories; "A partner-ISO adatlap feltöltése" for the partner-and-item
// kind. The statement, the report and the datasheets are FelvasarlasLista's.

#include <array>

#include "analyses/lista_alap.h"
#include "analyses/purchases/felvasarlas_osszesites.h"
#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace analyses {

class Tfelvasarlas_osszesites_listaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tfelvasarlas_osszesites_listaForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tfelvasarlas_osszesites_listaForm() override;

    FelvasarlasLista& lista() { return *m_lista; }
    FelvasarlasKeres keres() const;
    void Nyomtatas_();
    void partner_iso_();
    void PartnerValasztas();
    void TetelValasztas();
    void FajtaValasztas();

    int TetelKod = 0;
    QList<JeloltSor> Raktarak;
    std::array<int, 6> FajtaKod{};

    QLineEdit* Edit_tetel_kod = nullptr;
    QListWidget* ListBox_partner_nev = nullptr;
    QButtonGroup* RadioGroup_Lista = nullptr;
    QDateEdit* DateTimePicker_szabad1 = nullptr;
    QDateEdit* DateTimePicker_szabad2 = nullptr;
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QRadioButton* RadioButton_fizhat = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QAction* Nyomtatas = nullptr;
    QAction* partner_iso = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fajtaNevek();
    bool raktarVan(const FelvasarlasKeres& k);

    platform::db::Connection* m_conn;
    std::unique_ptr<FelvasarlasLista> m_lista;
    PartnerListaResz m_partnerek;
    FajtaSzuroResz m_fajtak;
    std::array<QString, 6> m_fajtaNevek;
};

} // namespace analyses
