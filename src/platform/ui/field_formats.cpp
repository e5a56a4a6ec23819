#include "platform/ui/field_formats.h"

namespace platform::ui {

QString fieldDisplayFormat(const platform::db::Field& field) { return field.displayFormat(); }
QString fieldEditFormat(const platform::db::Field& field) { return field.editFormat(); }
QString fieldEditMask(const platform::db::Field& field) { return field.editMask(); }

} // namespace platform::ui
