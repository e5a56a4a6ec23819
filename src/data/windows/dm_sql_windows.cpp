#include <QtWidgets/QLabel>

#include "data/dm.h"

void TDM::SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off)
{
    SetDataRecLimit(query, page, off);
    if (label) label->setText(DataRecLimitText(*this, DataRecLimit(*this), off));
}
