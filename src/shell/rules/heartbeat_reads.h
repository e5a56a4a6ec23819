#pragma once

// What the main window's heartbeat reads and writes in the firm's database:
// the online-invoice sender's age, the notices of the board, the day's
// exchange-rate claim and the picking documents ready to turn. Counts come
// back as the database's text, as the board shows them.

#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;
namespace platform::db {
class Connection;
}

namespace shell::heartbeat {

// Minutes since the newest online-invoice communication started (empty
// without one).
QString SenderAgeMinutes(TDM& dm);
// How many projects are in a transitional status.
QString InstableProjects(TDM& dm);
// How many live documents are pickings.
QString PendingPickings(TDM& dm);
// The server's message to the user (empty without one).
QString ServerMessage(TDM& dm, const QString& userId);
// Whether two of the domestic, export and advance invoice series share their
// letter.
bool SeriesLettersClash(platform::db::Connection& conn);
// Claims the day's rate download for this workstation: true when the
// firm downloads rates and no workstation claimed `day` before (one
// conditional statement, so of several workstations one wins).
bool ClaimRateDay(platform::db::Connection& conn, const QDate& day);
// The picking documents ready on the shelf-managed warehouse: every stock
// line fully covered by its shelf rows.
std::vector<int> ReadyPickings(platform::db::Connection& conn, int raktarKod);
// A live document's kind and number; `found` false for a cancelled or
// missing one.
struct LiveDocument {
    bool found = false;
    int fajta = 0;
    QString szam;
};
LiveDocument LiveDocumentOf(platform::db::Connection& conn, int kod);
// The document's kind as text (empty for a missing one).
QString DocumentKindText(TDM& dm, int kod);
// How many live documents are pickings of any kind, and the numbers of the
// live pickings of one kind in key order.
QString PickingsTotal(TDM& dm);
QStringList PickingNumbers(TDM& dm, int fajta);

} // namespace shell::heartbeat
