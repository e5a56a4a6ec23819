#pragma once

// "Készlet lista": the stock of the ticked warehouses at a date, valued by a
// chosen method, as a value list, a count sheet or one of two summaries; the
// statements, valuation and reports are KeszletLista's.

#include <array>

#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"
#include "lists/stock/keszlet_lista.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;

namespace lists {

class TTetelek_listazasaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TTetelek_listazasaForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TTetelek_listazasaForm() override;

    // The data module narrowing the warehouse list to the user's permitted ones.
    void setDataModule(TDM* dm) { m_dm = dm; }

    KeszletLista& lista() { return *m_lista; }
    KeszletKeres keres() const;
    void Nyomtatas_();
    void RadioGroup_ListaClick();
    void FajtaValasztas();
    void PartnerValasztas();
    void FokonyviszamValasztas();

    // kept between openings
    int PartnerKod = 0;
    std::array<int, 6> FajtaKod{};
    QList<JeloltSor> Raktarak;

    QDateEdit* DateTimePicker_datum = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;
    QButtonGroup* RadioGroup_Teljesseg = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QLineEdit* Edit_partner_kod = nullptr;
    QLineEdit* Edit_fokonyviszam = nullptr;
    QComboBox* ComboBox_hasznalatban = nullptr;
    QComboBox* ComboBox_fajtankent = nullptr;
    QCheckBox* CheckBox_rendelt = nullptr;
    QCheckBox* CheckBox_foglalt = nullptr;
    QCheckBox* CheckBox_egyedi = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::db::Connection* m_conn;
    TDM* m_dm = nullptr;
    std::unique_ptr<KeszletLista> m_lista;
    analyses::FajtaSzuroResz m_fajtak;
    QString m_sor2Cim = QStringLiteral("Sor2"), m_sor3Cim = QStringLiteral("Sor3"), m_sor4Cim = QStringLiteral("Sor4");
    QStringList m_fajtaSzintNevek;
    bool m_beszerzesiAr = true;
};

} // namespace lists
