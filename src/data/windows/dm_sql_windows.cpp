#include <QtWidgets/QLabel>

#include "data/dm.h"
#include "data/user_layouts.h"

void TDM::SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off)
{
    SetDataRecLimit(query, page, off);
    if (label) label->setText(DataRecLimitText(*this, DataRecLimit(*this), off));
}

// The row limit shown in a window's label: the layout service hands it to the
// data module, which shows it here beside the windows.
void UserLayoutService::SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off)
{
    m_dm.SetDataRecLimit(query, label, page, off);
}
