#include "platform/report/display_mask.h"

#include "platform/core/display_format.h"

namespace platform::report {

// Reports format exactly as grids and edit controls do: one formatter for all.
QString applyDisplayMask(const QVariant& value, const QString& mask)
{
    return platform::formatValue(value, mask);
}

} // namespace platform::report
