#pragma once

// STAND-INS for data-module services that are being built elsewhere; each
// goes when the real one lands.

#include <QtCore/QString>

namespace dmseam {

// The login name written into the audit stamps of rows this topic inserts.
// STAND-IN until the data module's StoreUserData and the logged user are
// available: the stamps get the server's date and time and no login name.
inline QString StampUserId()
{
    return {};
}

} // namespace dmseam
