#pragma once

// The program log and the Hungarian reading of the stock constraints.

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace platform::db {
class DbError;
}

namespace IniFunct {

// The program log: "Lumaro.log" in the data folder.
QString LogFilePath();

// Appends one entry: the date and time ("yyyy.MM.dd. hh:mm:ss", the time left
// out at exactly midnight), the message, an empty line. The file is created
// when missing. A log that cannot be written goes to stderr; logging never
// stops the program.
void WriteLog(const QString& message);
// The same with a given moment (tests).
void WriteLog(const QString& message, const QDateTime& at);

// Sets `message` to the sentence of the stock constraint named in
// `errorText`; leaves it as it is when none is named. With several names the
// later row of the table wins.
void TranslateDbError(const QString& errorText, QString& message);
// The same for an error of the database layer: the constraint libpq names,
// else the error's text.
void TranslateDbError(const platform::db::DbError& error, QString& message);

} // namespace IniFunct
