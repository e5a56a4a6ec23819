#pragma once

// Conversion of a saved document into a new document of another kind: a
// quote into an invoice, an order into a delivery note or a goods receipt,
// a proforma into an invoice. The rules live in BizonylatForditas, which
// runs without the window; the window (Tbizonylat_forditoForm) only binds.
// Nothing is written here: the new document goes to the document-entry
// window through the document-building interface and is saved there, which
// also links it back to its source.

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

#include "data/z_query.h"
#include "documents/registers/rules/bizonylat_forditas.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::registers {

// The window "Bizonylat fordító".
class Tbizonylat_forditoForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Tbizonylat_forditoForm(TDM& dm, QWidget* parent = nullptr);
    ~Tbizonylat_forditoForm() override;

    BizonylatForditas& forditas() { return m_f; }
    QToolButton* gomb(int fajta) const { return m_gombok.value(fajta); }
    QAction* action(const QString& name) const;

    QLineEdit* Edit_kiindulo_bizonylat_szama = nullptr;
    QLineEdit* Edit_kiindulo_bizonylat_fajta = nullptr;
    QComboBox* RxLookupEdit_mn = nullptr;
    QComboBox* RxLookupEdit_forras = nullptr;
    QComboBox* RxLookupEdit_cel = nullptr;
    QLabel* Label_forras = nullptr;
    QLabel* Label_cel = nullptr;
    QPushButton* Button_ForditasInditasa = nullptr;
    QPushButton* Button_Kilepes = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void kindClicked(int fajta);
    void fillCombo(QComboBox* c, TZQuery& q, int value);
    void syncFromService();
    void ForditasInditasaExecute();

    BizonylatForditas m_f;
    QHash<int, QToolButton*> m_gombok;
    QAction* m_forditas = nullptr;
    QAction* m_kilepes = nullptr;
    QAction* m_segitseg = nullptr;
    bool m_syncing = false;
};

} // namespace documents::registers
