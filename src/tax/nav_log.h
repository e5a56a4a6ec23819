#pragma once

// The online-invoice log: the rows the online-invoice sender (a program of
// its own) writes into `nav_invoices`, how the log's list reads them, and
// the two changes the log may make to a row: hiding a transaction (the
// sender then reports the invoice again) and suppressing a refusal.
//
// The sender writes at any time: a change is made only while the row is
// still as the list read it, otherwise the user is told to refresh.

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;
namespace platform::db {
class Connection;
}

namespace platform::db {
class Query;
}

namespace tax {

enum class NavStatusFilter { All, Aborted, Done, Sent };

// The list's filter controls.
struct NavLogFilter {
    QDate from;                 // first day, from 00:00
    QDate to;                   // last day, whole
    QString search;             // in number, transaction id and both results
    bool questionableOnly = false;
    bool withHidden = true;     // "Töröltek listában: Igen"
    NavStatusFilter status = NavStatusFilter::All;

    // The defaults: the last three days (by `today`), everything.
    static NavLogFilter defaults(const QDate& today);
};

// "HIBA", "RENDBEN", "KÜLDVE" or empty, by the sender's status.
QString NavStatusText(const QString& invoiceStatus);

// The list's statement, lines 0 to 24; lines 20 to 24 are filled per open.
QStringList NavLogTemplate();

// The sort keys a list may be ordered by (the list's shown fields and "1",
// the log key): the SQL it orders by, empty for any other key.
QString NavLogSortExpression(const QString& key);

// Fills the filter lines, the parameters and the order line of `query`
// (made from NavLogTemplate()). `descending` for direction 1. An unknown
// sort key orders by the document number.
void PrepareNavLogQuery(platform::db::Query& query, const NavLogFilter& filter, const QString& sortKey,
                        bool descending);

// The row a change acts on, as the list read it.
struct NavLogRow {
    int logId = 0;
    int fejKod = 0;
    QString invoiceStatus;
    int deletedTrans = 0;
};

enum class NavChange { Done, ChangedMeanwhile };

// The message of a row the sender changed after the list read it.
QString NavChangedMessage();

// Hides the transaction (deleted_trans = 1) while the row is still as read
// and not hidden; the document header is not touched. An audit row tells
// who hid which log row of which document, and its status then. Like a
// suppression, only for a superuser (MaySuppress): anyone else gets
// platform::UserError with HideRightMessage() and nothing is written.
NavChange HideTransaction(TDM& dm, const NavLogRow& row);
QString HideRightMessage();

// Whether the current user may suppress a refusal (a superuser), and
// whether `row` can be suppressed at all (a refused, "ABORTED" row).
bool MaySuppress();
bool Suppressible(const NavLogRow& row);
// Marks a refused row as accepted ("DONE") while it is still refused;
// throws platform::UserError for a user who is not a superuser. Audited
// like a hide.
NavChange SuppressError(TDM& dm, const NavLogRow& row);

// The question, caption and texts of the two changes.
QString HideQuestion();
QString HideCaption();
QString SuppressQuestion();
QString SuppressCaption();

// The sender's XML as the user may see it: the content of every
// passwordHash element (the sender's credential) masked as "***"; every
// other byte unchanged.
QByteArray MaskCredentials(const QByteArray& xml);

// The document log's large object of a row ("inv_request", "inv_response"
// or "inv_stat_response"); a null object or an unknown name gives a null
// array.
QByteArray NavLogObject(platform::db::Connection& conn, int logId, const QString& column);

} // namespace tax
