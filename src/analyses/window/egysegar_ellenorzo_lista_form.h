#pragma once

// "Egységár ellenőrző lista": price kind, display limits, item type, sale
// and permit choices, order, warehouses and categories; the statement and
// the report are EgysegarEllenorzo's.

#include <array>

#include "analyses/lista_alap.h"
#include "analyses/egysegar_ellenorzo.h"
#include "analyses/window/lista_szuro_ablak.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace analyses {

class TEgysegar_ellenorzo_listaForm : public TListaSzuroAblak {
    Q_OBJECT
public:
    explicit TEgysegar_ellenorzo_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TEgysegar_ellenorzo_listaForm() override;

    EgysegarEllenorzo& lista() { return *m_lista; }
    EgysegarKeres keres() const;
    void Nyomtatas_() override;
    void EgysegarValasztas();

    int EgysegarKod = 0; // kept between showings

    QLineEdit* Edit_Egysegar = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<EgysegarEllenorzo> m_lista;
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    bool m_lathato = false;
};

} // namespace analyses
