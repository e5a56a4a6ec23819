#pragma once

// Looking over the selling prices after a goods receipt: the receipt's
// lines with their purchase prices, and for the item of the current line its
// margins, last purchase prices and unit prices of every price kind, which
// may be changed and saved together. EgysegarEllenorzo holds the rules and
// runs without the window; Tegysegar_ellenorzo_ablakForm binds.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "data/z_query.h"
#include "documents/registers/rules/egysegar_ellenorzo.h"
#include "documents/entry/window/widget_names.h"

namespace documents::registers {

// The window "Egységár átnéző felület".
class Tegysegar_ellenorzo_ablakForm : public QDialog {
    Q_OBJECT
public:
    explicit Tegysegar_ellenorzo_ablakForm(TDM& dm, QWidget* parent = nullptr);

    EgysegarEllenorzo& ellenorzo() { return m_e; }
    void setBizKod(int kod) { m_e.BizKod = kod; }
    QAction* action(const QString& name) const;

    QLabel* Label_bizonylatszam = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* DBEdit_haszonkulcs = nullptr;
    QLineEdit* DBEdit_minimum_haszonkulcs = nullptr;
    QLineEdit* DBEdit_beszar[4] = {};
    QDateEdit* DBDate_beszar[4] = {};
    QLabel* Label_egysegarak = nullptr;
    QTableView* DBGrid_egysegar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void arNezet();
    void beszerzesiArAllapot();

    EgysegarEllenorzo m_e;
    platform::ui::DatasetModel* m_listaModel = nullptr;
    platform::ui::DatasetModel* m_arModel = nullptr;
    QAction* m_rogzites = nullptr;
    QAction* m_frissit = nullptr;
    QAction* m_kilepes = nullptr;
};

} // namespace documents::registers
