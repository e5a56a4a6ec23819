#pragma once

// Checks of Hungarian identifiers with check digits (tax number, social-
// security number, personal tax identification number), of a pad of
// strict-accountability forms, and the small integer tests they rest on.
// Results are integers: 0 valid, a negative value names the first rule that
// failed.

#include <cstdint>

#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace IniFunct {

// Tax number (adószám): 11 digits, or 13 characters in the form
// 8 digits, separator, 1 digit, separator, 2 digits (the separators are not
// examined). -1 length, -2 not digits, -3 VAT code not 1, 2, 4 or 5,
// -4 county code not in 2-20, 22-44 or 51, -5 check digit.
int CheckAdoszam(const QString& text);

// Social-security number (TAJ): 9 digits, or 11 characters in the form
// 3 digits, separator, 3 digits, separator, 3 digits. -1 length,
// -2 not digits, -3 check digit.
int CheckTajSzam(const QString& text);

// Personal tax identification number (adóazonosító jel): 10 digits starting
// with 8. -1 length, -2 not digits, -3 first digit not 8, -4 check digit,
// -5 the birth date (digits 2-6 as days after 1867.01.01) lies after today.
int CheckAdoazonositoJel(const QString& text);
int CheckAdoazonositoJel(const QString& text, const QDate& today);

// Check of a pad of strict-accountability forms on a document line. Empty
// when acceptable, else the marks "[Adó azonosító hiba] ", "[Fajta hiba] "
// and "[Kezdete és vége azonos hiba] " in this order. The form kind code and
// the contact name are not examined. `quantity` is the line's quantity in
// pads.
QString CheckSzszbTomb(const QString& szszbKod, const QString& szszbSzam1, const QString& szszbSzam2,
                       const QString& kapcsolattartoNeve, const QString& kapcsolattartoAdoazon,
                       const platform::Decimal& quantity);
QString CheckSzszbTomb(const QString& szszbKod, const QString& szszbSzam1, const QString& szszbSzam2,
                       const QString& kapcsolattartoNeve, const QString& kapcsolattartoAdoazon,
                       const platform::Decimal& quantity, const QDate& today);

// The pad as the document entry records it in a line's remark:
// kind code, blank, first serial, "-", last serial, ";", contact name, ";",
// contact tax id.
struct Tszszbadatok {
    QString szszb_kod;
    QString szszb_szam1;
    QString szszb_szam2;
    QString kapcsolattarto_neve;
    QString kapcsolattarto_adoazon;
};
Tszszbadatok ParseSzszbAdatok(const QString& remark);

// True when the name contains a company-form word (" BT", " KFT", " RT",
// " ZRT", " NYRT", " KKT", " EV", " EC") anywhere, not only at its end.
bool HasCompanyFormSuffix(const QString& name);

// Sex code written into the tax-form exports for a person.
int GetNemKod();

// Optional sign and decimal digits, nothing else. An empty text gives 0 and
// true; a text that does not convert (or overflows) gives 0 and false.
bool StrToIntChecked(const QString& text, int& value);
bool StrToInt64Checked(const QString& text, std::int64_t& value);
bool IsInteger(const QString& text);
bool IsInt64(const QString& text);

// True when every character is 0-9 (also for an empty text).
bool IsDigitsOnly(const QString& text);

} // namespace IniFunct
