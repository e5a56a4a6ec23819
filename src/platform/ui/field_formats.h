#pragma once

#include <QtCore/QString>

#include "platform/db/dataset.h"

namespace platform::ui {

// The formats a field carries for the controls that show it: grid columns
// and binders fall back to these when they have no format of their own.
//
// MERGE POINT: these answer empty until platform::db::Field has
// displayFormat(), editFormat() and editMask(); then they return those, and
// nothing else in the grid or the binders needs to change.
QString fieldDisplayFormat(const platform::db::Field& field);
QString fieldEditFormat(const platform::db::Field& field);
QString fieldEditMask(const platform::db::Field& field);

} // namespace platform::ui
