/*
 * Answers an empty display format, edit format and edit mask for every field.
 */
#include "platform/ui/field_formats.h"

namespace platform::ui {

QString fieldDisplayFormat(const platform::db::Field&) { return {}; }
QString fieldEditFormat(const platform::db::Field&) { return {}; }
QString fieldEditMask(const platform::db::Field&) { return {}; }

} // namespace platform::ui
