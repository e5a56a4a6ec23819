#pragma once

// The small types the data module's methods take and give besides the info
// records (dm_info_records.h), for code that needs the type without TDM.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>

// A language of printed documents (one lang_key row).
struct TLangKeyInfo {
    QString key_code;
    int key_order = 0;
    QString key_name;
    QString font;
    QString carset;
    QString key_code_withname;
};

// The server's date and time: the date (time 0), the time of day, and both.
struct TDateTimeRec {
    QDate Date;
    QTime Time;
    QDateTime DateTime;
};

// What the delete-error handler tells the dataset to do.
enum class TDataAction { daFail, daAbort, daRetry };

// How the data module's start-up ended; the main routine goes on creating
// windows only after Connected.
enum class TDMStartOutcome {
    Connected,           // connected, scripts run, shared queries open
    Cancelled,           // the user cancelled the connection window
    EndedByScripts,      // the update scripts decided to end the program
    ReconnectFailed,     // the reconnect after the scripts failed
    SharedQueriesFailed, // opening the shared queries failed
    LeftConnected,       // the main connection was already connected
    MissingSetting,      // the connection file has no database password
};
