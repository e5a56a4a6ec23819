#pragma once

#include "data/windows/master_form.h"

class QComboBox;
class QLineEdit;
class TZQuery;

// "Környezetvédelmi termékdíj": packaging and product classes with their fee
// code and fee rate; the item window picks a row here.
class TTermekdijForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TTermekdijForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    // The fee types offered (type 0 is not).
    TZQuery* TermekdijTipusZQuery = nullptr;
    QComboBox* TipusCombo = nullptr;       // the first field
    QLineEdit* Csk1Edit = nullptr;
    QLineEdit* Csk23Edit = nullptr;
    QLineEdit* Csk45Edit = nullptr;
    QLineEdit* Csk67Edit = nullptr;
    QLineEdit* CsomagolasEdit = nullptr;
    QLineEdit* DijtetelEdit = nullptr;

protected:
    void FormShow() override;
};
