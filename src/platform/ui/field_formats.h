#pragma once

#include <QtCore/QString>

#include "platform/db/dataset.h"

namespace platform::ui {

// The formats a field carries for the controls that show it: grid columns
// and binders fall back to these when they have no format of their own.
// The one place where the views read them from the field.
QString fieldDisplayFormat(const platform::db::Field& field);
QString fieldEditFormat(const platform::db::Field& field);
QString fieldEditMask(const platform::db::Field& field);

} // namespace platform::ui
