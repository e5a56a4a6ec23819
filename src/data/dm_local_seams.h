#pragma once

// STAND-INS for data-module services that are being built elsewhere; each
// goes when the real one lands.

#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace dmseam {

// The login name written into the audit stamps of rows this topic inserts.
// STAND-IN until the data module's StoreUserData and the logged user are
// available: the stamps get the server's date and time and no login name.
inline QString StampUserId()
{
    return {};
}

// The column of a language code ("0000040e" -> "lang_0000040e"); empty for
// a code that is not one of the program's languages. Column names come only
// from this fixed list.
QString LangColumn(const QString& langCode);

// Document phrase `number` (bizonylat_nyelv) in a language; empty when the
// language or the phrase is missing.
// STAND-IN until the data module's GetBizonylat_nyelvInfo is available.
QString DocumentPhrase(platform::db::Connection& conn, int number, const QString& langCode);

// One line of the audit log.
// STAND-IN until the data module's AddLogItem is available: written on the
// given connection.
void AddLogItem(platform::db::Connection& conn, const QString& category, const QString& text);

} // namespace dmseam
