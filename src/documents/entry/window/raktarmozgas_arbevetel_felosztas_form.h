#pragma once

// The total modifier ("Végösszeg módosító ablak"), opened by a click on the
// net or gross total of the document: every line re-priced towards a new
// total, or from its list price less a discount. The rules are the
// session's VegosszegModosito; this window binds them.

#include <QtWidgets/QDialog>

#include "documents/entry/session/price_dialogs.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class Traktarmozgas_arbevetel_felosztasForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    // `mezo`: the header's total field that was clicked.
    Traktarmozgas_arbevetel_felosztasForm(DocumentSession& s, const QString& mezo, QWidget* parent = nullptr);

    VegosszegModosito adatok;

    QTabWidget* PageControl1 = nullptr;
    QLabel* Label_kiindulo = nullptr;
    QLabel* Label_uj = nullptr;
    QLineEdit* Edit_kiindulo = nullptr;
    QLineEdit* CurrencyEdit1 = nullptr;
    QLineEdit* RxCalcEdit_kedv = nullptr;
    QLineEdit* RxCalcEdit_kedv_listaar = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ModositasButton = nullptr;
    QPushButton* KilepesButton = nullptr;

    void ModositasExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void readEdits();
};

} // namespace documents::entry
