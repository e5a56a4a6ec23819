#pragma once

// The print device: laid-out pages to a CUPS printer. The report engine lays
// out and paints without it; only what really prints links Qt Print Support.

#include <QtCore/QString>

#include "platform/report/painter.h"

namespace platform::report {

// Prints to a CUPS printer. False (with error) when the printer is not
// usable.
bool printDocument(const Document& doc, const PrintJob& job, QString* error = nullptr);

} // namespace platform::report
