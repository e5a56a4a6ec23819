#pragma once

// The item picker of the production windows, on finished and semi-finished
// items.

#include <QtCore/QString>

namespace planning::production {

// The picker standing on `kod` (with `nevSzuro` as its name filter when
// given); a picked item that is not a product is refused with its message.
// The product picked, or 0.
int kesztermekValasztas(int kod, const QString& nevSzuro = {});

} // namespace planning::production
