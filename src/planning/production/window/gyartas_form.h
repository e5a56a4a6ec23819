#pragma once

// "Gyártás szükséglet lista": the bill of materials of one product, kept in
// the master-table editor, with the product and the components chosen in
// the item window.

#include "masters/master_window.h"

class QLineEdit;
class QToolButton;

namespace planning::production {

class TGyartasForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TGyartasForm(QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    int KeszTermekKod = 0;          // the chosen product; 0 none

    QLineEdit* Edit_kesztermek_kod = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* FirstField = nullptr;
    QToolButton* SpeedButton_EditItemName = nullptr;
    QLineEdit* DBEdit_mennyiseg = nullptr;

    // The product and component choices (the buttons, F2).
    void TermekValasztas();
    void BeepuloValasztas();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTermek(int kod);
    QString tetelNev(int kod);
};

} // namespace planning::production
