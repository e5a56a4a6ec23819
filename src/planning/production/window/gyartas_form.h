#pragma once

// "Gyártás szükséglet lista": the bill of materials of one product, kept in
// the master-table editor, with the product and the components chosen in
// the item window. Beside the product, the product's operations in their
// order, kept in a second editor with a navigator, under the same rights.

#include <memory>

#include "masters/master_window.h"

class TDM;

class QLineEdit;
class QTableView;
class QToolButton;

namespace planning::production {

class TGyartasForm : public masters::MasterWindow {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TGyartasForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    // The operations of the chosen product (`gyartas_muvelet`), the last in
    // order first.
    static master::MasterProfile MuveletProfile();

    int KeszTermekKod = 0;          // the chosen product; 0 none

    QLineEdit* Edit_kesztermek_kod = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* FirstField = nullptr;
    QToolButton* SpeedButton_EditItemName = nullptr;
    QLineEdit* DBEdit_mennyiseg = nullptr;

    // The operations: their list, the navigator and the fields of the
    // current one.
    master::MasterEditor& muveletek() const { return *m_muveletek; }
    QTableView* DBGrid_muvelet = nullptr;
    QToolButton* DBNavigator_muvelet_Insert = nullptr;
    QToolButton* DBNavigator_muvelet_Delete = nullptr;
    QToolButton* DBNavigator_muvelet_Post = nullptr;
    QToolButton* DBNavigator_muvelet_Cancel = nullptr;
    QToolButton* DBNavigator_muvelet_Refresh = nullptr;
    QLineEdit* DBEdit_muvelet_nev = nullptr;
    QLineEdit* DBEdit_muvelet_sorrend = nullptr;

    // The product and component choices (the buttons, F2).
    void TermekValasztas();
    void BeepuloValasztas();

public:
    // Closing: an open change of an operation is given up as the lines' is.
    void done(int result) override;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTermek(int kod);
    QString tetelNev(int kod);
    void buildMuveletek(QWidget* host);
    void muveletAllapot();

    std::unique_ptr<master::MasterEditor> m_muveletek;
};

} // namespace planning::production
