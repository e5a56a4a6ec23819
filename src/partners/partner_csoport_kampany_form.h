#pragma once

// "Kampány törzs": the price campaigns of the groups' item prices. Opened
// only as a picker (the item-price tab's campaign filter and the line
// editor's campaign button); campaigns are kept there while picking. The
// list shows the campaigns valid on the chosen day.

#include "data/pick_contract.h"
#include "data/windows/master_form.h"

class QDateEdit;
class QLineEdit;

namespace pick {
// Campaigns: the result is the campaign's kod.
struct KampanyTag;
using KampanyPicker = PickSlot<KampanyTag>;
} // namespace pick

namespace partners {

class Tpartner_csoport_tetel_kampanyForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit Tpartner_csoport_tetel_kampanyForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(Tpartner_csoport_tetel_kampanyForm* form);

    QLineEdit* Edit_kampany_szuro = nullptr;  // the name filter
    QDateEdit* DateEdit_ervenyes = nullptr;   // "Érvényes ekkor:"
    QLineEdit* FirstField = nullptr;          // "Kampány:"
    QDateEdit* DateEdit_datum1 = nullptr;
    QDateEdit* DateEdit_datum2 = nullptr;
    QLineEdit* KodEdit = nullptr;

protected:
    void FormShow() override;
};

} // namespace partners
