#pragma once

// The three small tables the partner window picks from for its filters and
// for the partner's own row: partner groups, suppliers' ISO statuses and
// sales agents. Each is a plain master-table window over its table (list,
// edit panel, rights, audit rows) with the pick mode of every master window;
// the partner window opens them modally on top of itself.

#include "data/windows/master_form.h"

class QCheckBox;
class QLineEdit;

namespace partners {

enum class PartnerLookupTable { PartnerCsoport, IsoStatusz, Uzletkoto };

class TPartnerLookupForm : public master::MasterForm {
    Q_OBJECT
public:
    TPartnerLookupForm(PartnerLookupTable table, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile(PartnerLookupTable table);

    PartnerLookupTable table() const { return m_table; }
    QLineEdit* FirstField = nullptr;

private:
    QLineEdit* addText(const QString& label, const QString& field);
    PartnerLookupTable m_table;
};

} // namespace partners
