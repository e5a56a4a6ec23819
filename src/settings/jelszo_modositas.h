#pragma once

#include <QtCore/QString>

class TDM;
namespace platform::db {
class Connection;
}

namespace settings {

// A user's change of his own login password. The current password is checked
// against the hash read from munkatars at the time of the change (so a second
// change in the same run checks against the first one's password), and the
// new one is stored as a hash only if the stored hash is still the one
// checked. Refusals throw platform::UserError with the text to show:
// "Hibásan megadott jelenlegi jelszó!", "A két mezőben megadott új jelszó nem
// egyezik meg egymással!", "A jelszó mező nem maradhat üresen!", the short
// password's text (platform::shortPasswordText) for fewer than 8 characters, and
// "A jelszó módosítási hiba!" when the row changed or went meanwhile.
// Afterwards the data module's copies of the users are forgotten.
void jelszoModositas(TDM& dm, platform::db::Connection& conn, const QString& userId, const QString& jelenlegi,
                     const QString& uj1, const QString& uj2);

QString hibasJelszoText();
QString nemEgyezikText();
QString uresJelszoText();
QString modositasHibaText();
QString sikeresModositasText();

} // namespace settings
