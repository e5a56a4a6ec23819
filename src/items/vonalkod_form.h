#pragma once

// "Vonalkód bekérés": asks for a barcode and a quantity and returns the item
// that carries the barcode (the user chooses when several do). The search
// is VonalkodKereso's; this class is its dialog.

#include "data/windows/lumaro_form.h"
#include "items/vonalkod_bekeres.h"

class TDM;

class QAction;
class QLineEdit;
class QTableView;
class QTimer;

namespace platform::ui {
class DatasetModel;
}

namespace items {

class TVonalkodForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TVonalkodForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    // Set by the caller before showing; cleared at close.
    QString KezdoVonalkod;
    int KezdoMennyiseg = 0;

    VonalkodKereso& kereso() { return m_kereso; }
    TZReadOnlyQuery& ZQuery_vk() { return m_kereso.ZQuery_vk(); }

    // The prompt behind vonalkodBekeresAblak(): shows the dialog modally.
    VonalkodValasz bekeres(const VonalkodKeres& keres);

    QLineEdit* KOD = nullptr;
    QLineEdit* MENNYISEG = nullptr;
    QTableView* DBGrid1 = nullptr;
    QAction* Kivalaszt = nullptr;
    QAction* Frissit = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QTimer* Timer1 = nullptr;

    // Enter in the barcode or quantity field.
    void Kereses();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateKivalaszt();
    void tint(QLineEdit* edit, bool focused);

    VonalkodKereso m_kereso;
    platform::ui::DatasetModel* m_model = nullptr;
    bool m_presetServed = false;
};

} // namespace items
