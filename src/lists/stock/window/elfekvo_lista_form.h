#pragma once

// "Elfekvő lista" and "Bizonylat létrehozás paraméterek": the slow-moving
// list's filters, and the issue document prepared from the listed items; the
// statement, report and the document's filling are ElfekvoLista's and
// elfekvoKiadasKitolt's.

#include <QtWidgets/QDialog>

#include "analyses/window/ablak_reszek.h"
#include "lists/stock/elfekvo_lista.h"
#include "lists/stock/window/raktar_lista_form.h"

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

class TElfekvo_listaForm : public RaktarListaForm {
    Q_OBJECT
public:
    explicit TElfekvo_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TElfekvo_listaForm() override;

    ElfekvoLista& lista() { return *m_lista; }
    ElfekvoKeres keres() const;
    void Nyomtatas_();
    void KiadasBizonylat_();
    // The parameter dialog of the issue document; a test answers it.
    std::function<bool(ElfekvoKiadas&)> parameterek;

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
    QCheckBox* CheckBox_kesobb_rogzitettek_kizarasa = nullptr;
    QAction* KiadasBizonylat = nullptr;

protected:
    void FormShow() override;

private:
    bool raktarVan();

    std::unique_ptr<ElfekvoLista> m_lista;
    QString m_fajta1Cim = QStringLiteral("Fajta 1.");
};

} // namespace lists
