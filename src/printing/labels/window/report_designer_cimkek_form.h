#pragma once

// "Címke nyomtatványok": the stored label layouts, read-only, sortable by
// any column; in pick mode it returns the chosen layout's key.

#include "data/windows/master_form.h"

namespace printing::labels {

class TReportDesigner_CimkekForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TReportDesigner_CimkekForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();

    // Set by the caller before showing the window: pick mode.
    bool Valaszt = false;
    // The chosen layout's key as text; empty when none was chosen.
    QString ValasztottKod;

    // Shows the window in pick mode and returns the chosen key (empty: none).
    QString Valasztas();
};

} // namespace printing::labels
