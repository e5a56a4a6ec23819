#pragma once

// A grid a user reads shows Hungarian titles: no key column, and no title
// that is only the raw field name.

#include <gtest/gtest.h>

#include "platform/ui/dataset_model.h"

namespace testsupport {

// Checks every shown column of `model`; `hidden` tells which columns the
// view hides besides (none when empty). The number of columns checked.
template <typename Hidden = bool (*)(int)>
int expectHungarianTitles(const platform::ui::DatasetModel& model, Hidden hidden = [](int) { return false; })
{
    int shown = 0;
    for (int c = 0; c < model.columnCount(); ++c) {
        if (hidden(c)) continue;
        ++shown;
        const QString field = model.columnAt(c)->fieldName;
        EXPECT_FALSE(platform::ui::DatasetModel::isKeyColumn(field)) << field.toStdString();
        EXPECT_NE(model.headerData(c, Qt::Horizontal).toString(), field) << "raw title " << field.toStdString();
    }
    return shown;
}

} // namespace testsupport
