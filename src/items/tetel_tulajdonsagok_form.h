#pragma once

#include "data/windows/master_form.h"

class QLineEdit;

// "Tétel tulajdonságok": the catalogue of the free-text properties items
// carry (colour, size, ...). Its pick returns the property's value mask
// besides the code ("KivalasztottMaszk"), which the item copies into its
// property row. Deleting a property that items use asks first whether its
// occurrences go too; both go in the delete's one transaction.
class Ttetel_tulajdonsagokForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit Ttetel_tulajdonsagokForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    // `elofordulasokTorlese` is the flag the usage question sets for the
    // delete that follows it.
    static master::MasterHooks Hooks(bool* elofordulasokTorlese);

    // After a pick: the picked row's value mask.
    QString KivalasztottMaszk;

    QLineEdit* TulajdonsagEdit = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QLineEdit* KodEdit = nullptr;

private:
    bool m_elofordulasokTorlese = false;
};
