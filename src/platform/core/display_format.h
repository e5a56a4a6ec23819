#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "platform/core/format_settings.h"
#include "platform/decimal/decimal.h"

// The one formatter behind grids, edit controls and printed reports. Formats
// are written the way the program's layouts store them:
//
// Numbers ("###,###,##0.00##", "#0 %", "00000000", "### ### ##0"):
//   0      a digit, or 0 where the value has none
//   #      a digit, or nothing where the value has none
//   .      the decimal point (the first one counts; shown as the decimal
//          separator, only when decimals follow)
//   ,      anywhere in the section: digit groups of three with the thousand
//          separator; blanks between integer placeholders mean the same
//   ;      sections: positive;negative;zero (a negative section brings its own
//          sign; an empty or missing section falls back to the first)
//   "x" 'x' literal text; any other character ("%", " Ft") is copied as is
// The value is rounded half away from zero to the number of decimal
// placeholders; digits beyond the integer placeholders are all shown. A
// value that rounds to zero shows without a minus sign.
//
// Dates and times ("yyyy.mm.dd", "hh:nn:ss", "hh:mm:ss"):
//   yyyy yy  m mm mmm mmmm  d dd ddd dddd  ddddd (short date)  h hh  n nn
//   s ss  z zzz  t (short time)  tt (long time)  c (date and time)
//   m/mm right after an hour means minutes; "/" and ":" are the date and
//   time separators; quoted text and other characters are copied.
namespace platform {

// A Decimal by a number format; an empty format gives the plain value with
// the decimal separator and no digit groups ("1234,5").
QString formatNumber(const QString& format, const Decimal& value,
                     const FormatSettings& settings = FormatSettings::hungarian());

// A moment by a date/time format; an empty format gives the short date, and
// the long time when the time is not midnight. An invalid value gives "".
QString formatDateTime(const QString& format, const QDateTime& value,
                       const FormatSettings& settings = FormatSettings::hungarian());
QString formatDate(const QString& format, const QDate& value,
                   const FormatSettings& settings = FormatSettings::hungarian());
QString formatTime(const QString& format, const QTime& value,
                   const FormatSettings& settings = FormatSettings::hungarian());

// The text of a field value (a QVariant as the database layer hands it out)
// by a display or edit format:
//   null                   ""
//   Decimal, integers      formatNumber (double values are taken by their
//                          shortest exact text, never by the locale)
//   QDate                  formatDate, empty format: "yyyy.mm.dd."
//   QDateTime              formatDateTime, empty format: "yyyy.mm.dd. hh:nn:ss"
//   QTime                  formatTime, empty format: "hh:nn:ss"
//   bool                   format "yes;no" picks the text, empty: "True"/"False"
//   anything else          its text
// The same function serves edit texts: an empty edit format gives the plain
// value that reads back unchanged.
QString formatValue(const QVariant& value, const QString& format = {},
                    const FormatSettings& settings = FormatSettings::hungarian());

// The text formatValue() gives without a format, written straight from the
// database's text of the value, for the forms a long list holds on nearly
// every row; false for any other text (the value is read and formatted
// then). `out` is only written on success.
//   formatNumberText  a plain number: optional '-', digits, optionally '.'
//                     and digits, at most 18 significant digits and 18
//                     decimals ("-1234.5000" -> "-1234,5"), as
//                     formatNumber() shows Decimal::parse() of it
//   formatDateText    "yyyy-MM-dd" of a valid date, as formatDate() shows it
//   formatTimeText    "hh:mm:ss" with an optional fraction of a second
//                     (hours below 24), as formatTime() shows it
bool formatNumberText(const char* text, int length, QString& out,
                      const FormatSettings& settings = FormatSettings::hungarian());
bool formatDateText(const char* text, int length, QString& out,
                    const FormatSettings& settings = FormatSettings::hungarian());
// formatNumberText()'s text appended to `out` with `decimalSeparator`;
// false (`out` untouched) for any text it does not take.
bool appendNumberText(const char* text, int length, QString& out, QChar decimalSeparator);
bool formatTimeText(const char* text, int length, QString& out,
                    const FormatSettings& settings = FormatSettings::hungarian());

// A double as an exact Decimal of its shortest round-trip text (0.1 -> 0.1);
// nullopt for NaN and infinities.
std::optional<Decimal> decimalFromDouble(double value);

} // namespace platform
