#pragma once

// The central bank's (MNB) exchange-rate web service: the SOAP calls, the
// rate answer read into the data module's rate table, and the daily import
// of current rates into `deviza_arfolyam`.
//
// The bank's answer is outside input: a rate row is kept only with a code of
// three capital letters, a positive whole unit and a positive rate, and an
// answer that declares a DTD (entities) is refused as a whole.

#include <functional>
#include <stdexcept>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;

namespace mnb {

// One row of the rate table: `rate` forints for `unit` units of `curr` on
// `date`, as the bank publishes them (never divided here).
struct Rate {
    QDate date;
    QString curr;
    int unit = 0;
    platform::Decimal rate;
};
using RateTable = std::vector<Rate>;

// A failed request or an answer that cannot be read; the text says why, in
// Hungarian.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The service's address: the setting [Maker] MnbService of the connection
// file, else the bank's own (https; plain http only when the setting names
// it).
QString ServiceAddress();
QString DefaultServiceAddress();

// How long one call waits for the service (milliseconds); tests shorten it.
int CallTimeoutMs();
void SetCallTimeoutMs(int ms);

// The message of a call that reached no service (refused, unreachable,
// unknown host, no answer in time).
QString NetworkFailureText();

// Reads a rate answer: days (attribute `date`, yyyy-mm-dd) holding rates
// (attributes `curr`, `unit`, the rate as text with a decimal comma or
// point). Rows that do not pass the checks above are left out; a day whose
// date cannot be read ends the reading with an Error after the rows read so
// far (`rows` keeps them). Element names are not checked.
void ReadRates(const QByteArray& xml, RateTable& rows);

// One SOAP call: `operation` with its parameters as (name, value) pairs.
// Returns the text of <operation>Result (the XML the service returns as
// text). Throws Error on a network failure, an HTTP status other than 200,
// a SOAP fault or an unreadable envelope.
QByteArray Call(const QString& operation, const std::vector<std::pair<QString, QString>>& params = {});

// Stores the rates of `rows` that are missing: in one transaction under the
// imports' advisory lock (so that two workstations storing at once store
// each row once), one statement inserts a row per currency the firm keeps
// in `deviza` and per day not stored yet for it, with the forints of one
// unit (rate / unit, at the column's scale, half to even). A rate stored
// already keeps its value. Returns the rows inserted; throws what the
// database throws, with nothing stored.
int StoreRates(TDM& dm, const RateTable& rows);

// What the daily import did.
struct ImportResult {
    bool ok = false;
    QString reason;   // why it failed
    int inserted = 0;
};

// Progress of the import: the range, then the position of each rate row.
struct ImportProgress {
    std::function<void(int max)> range;
    std::function<void(int pos)> position;
};

// The daily import of current rates: asks the bank, then stores, in one
// transaction under an advisory lock (so that two workstations importing at
// once store each row once), one row per currency the firm keeps in
// `deviza`, per published day not stored yet, with a positive rate; the
// value is the forints of one unit. Nothing is stored when a step fails.
ImportResult NapiArfolyamImport(TDM& dm, const ImportProgress& progress = {});

// The closing message of the import: "…elkészült!" after success, else
// "…nem sikerült!" with the reason.
QString ImportMessage(const ImportResult& result);

} // namespace mnb
