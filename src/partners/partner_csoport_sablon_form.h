#pragma once

// "Partner csoport SABLON": named sets of category rules kept apart from the
// groups; the group window's "Sablnok" picks one here and copies its rules
// into the group. Looks darker than the group window, so the two are not
// mistaken for each other.

#include "data/windows/master_form.h"

class QLineEdit;
class QToolButton;
class TDM;

namespace partners {

class RuleGrid;

class TPartner_csoport_sablonForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TPartner_csoport_sablonForm(TDM& dm, QWidget* parent = nullptr,
                                         platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    int currentTemplate() const;

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    RuleGrid* Rules = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void followTemplate();
    TDM& m_dm;
    bool m_darkened = false;
};

} // namespace partners
