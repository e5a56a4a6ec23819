#pragma once

// "Partner kapcsolat nyilvántartó": for one partner at a time, the partners
// related to it and the kind of each relation. A relation is stored in one
// direction only: it is listed for its own partner, not for the related one.

#include "masters/master_window.h"

class QComboBox;
class TDM;
class QLineEdit;
class QToolButton;

namespace partners {

// The kinds of relation, by their stored value 1..4.
QString kapcsolatTipusSzoveg(int tipus);

class Tpartner_kapcsolatForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit Tpartner_kapcsolatForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Tpartner_kapcsolatForm() override;

    static master::MasterProfile Profile();

    // The partner whose relations are listed (0: none).
    int SzuroPartnerKod = 0;
    // Lists `partnerKod`'s relations on the page shown, or on its last page
    // when it has fewer.
    void setSzuroPartner(int partnerKod);
    // The partner button beside the filter: a pick of the listed partner.
    void valasztSzuroPartner();
    // The button of the edit panel: a pick of the related partner.
    void valasztKapcsoltPartner();
    // The list report of the listed partner's relations.
    void nyomtat();

    QLineEdit* Edit_partner_kod = nullptr;
    QToolButton* Button_partner = nullptr;
    QLineEdit* DBEdit_nev = nullptr;
    QToolButton* SpeedButton_partner = nullptr;
    QComboBox* DBComboBox_kapcsolat_tipus = nullptr;

protected:
    void FormShow() override;

private:
    void showSzuroPartner();
    void enableByPartner();

    TDM& m_dm;
};

} // namespace partners
