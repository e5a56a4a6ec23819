#pragma once

// "Elfekvő lista" and "Bizonylat létrehozás paraméterek": the slow-moving
// list's filters, and the issue document prepared from the listed items; the
// statement, report and the document's filling are ElfekvoLista's and
// elfekvoKiadasKitolt's.

#include <array>

#include <QtWidgets/QDialog>

#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"
#include "lists/stock/elfekvo_lista.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace lists {

class TElfekvo_lista_dlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TElfekvo_lista_dlgForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    ElfekvoKiadas eredmeny() const;
    // "Bizonylat létrehozásának Indítása": refused choices keep the dialog open.
    void Inditas();
    void PartnerValasztas();

    QComboBox* DBLookupComboBox_mozgasnem = nullptr;
    QComboBox* DBLookupComboBox_forras = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QPushButton* Button_Inditas = nullptr;
    QPushButton* Button_Kilepes = nullptr;
    int PartnerKod = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::db::Connection* m_conn;
};

class TElfekvo_listaForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TElfekvo_listaForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TElfekvo_listaForm() override;

    void setDataModule(TDM* dm) { m_dm = dm; }

    ElfekvoLista& lista() { return *m_lista; }
    ElfekvoKeres keres() const;
    void Nyomtatas_();
    void KiadasBizonylat_();
    void FajtaValasztas();
    // The parameter dialog of the issue document; a test answers it.
    std::function<bool(ElfekvoKiadas&)> parameterek;

    std::array<int, 6> FajtaKod{};
    QList<JeloltSor> Raktarak;

    QListWidget* CheckListBox_raktar_kod = nullptr;
    QDateEdit* DateTimePicker_datum = nullptr;
    QDateEdit* DateTimePicker_elfekvo = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QSpinBox* SpinEdit_engedely_szazalek = nullptr;
    QButtonGroup* RadioGroup_muk = nullptr;
    QButtonGroup* RadioGroup_tetelek = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QCheckBox* CheckBox_fajta = nullptr;
    std::array<QLineEdit*, 6> Edit_Fajta{};
    QCheckBox* CheckBox_kesobb_rogzitettek_kizarasa = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* KiadasBizonylat = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    bool raktarVan();

    platform::db::Connection* m_conn;
    TDM* m_dm = nullptr;
    std::unique_ptr<ElfekvoLista> m_lista;
    analyses::FajtaSzuroResz m_fajtak;
    QString m_sor2Cim = QStringLiteral("Sor2"), m_sor3Cim = QStringLiteral("Sor3"), m_sor4Cim = QStringLiteral("Sor4");
    QString m_fajta1Cim = QStringLiteral("Fajta 1.");
    bool m_beszerzesiAr = true;
};

} // namespace lists
