#pragma once

// The partner events without any window: the event kinds ("Események") and
// one partner's event log ("Esemény napló") on the master-table editor, the
// log's numbering, its linked RTF pages and the sending status of a filed
// e-mail read back from the mailer's log.

#include <memory>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

class TDM;

namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db

namespace crm {

// ---- event kinds ---------------------------------------------------------------
master::MasterProfile esemenyekProfile();
// Negative kinds are the program's own: listed, never deleted (silently),
// never edited.
master::MasterHooks esemenyekHooks();

// The kinds a filter offers (row 0 left out), by Hungarian name.
QList<QPair<int, QString>> esemenyNevek(platform::db::Connection& db);

// ---- event log -----------------------------------------------------------------
// The kind the program files letters and e-mails under.
inline constexpr int kLevelEsemeny = -10;

// What the log's window keeps besides its editor: the partner shown and the
// kind filter (0: none).
struct EsemenyNaploAllapot {
    int PartnerKod = 0;
    QString partnerNev;
    int esemenySzuro = 0;
    // The number the last new entry got (known after its commit).
    int utolsoNaploszam = 0;
};

master::MasterProfile esemenyNaploProfile();
master::MasterHooks esemenyNaploHooks(TDM& dm, std::shared_ptr<EsemenyNaploAllapot> allapot);

// Before each showing: the partner's name is read, the cached kind names are
// dropped.
void esemenyNaploShow(TDM& dm, EsemenyNaploAllapot& allapot);

// What the window's buttons allow for the current row.
bool kindPickAllowed(const platform::db::Dataset& ds);  // the kind is not one of the program's
bool linkedDocumentAllowed(const platform::db::Dataset& ds); // page 1 is filled
bool emailStatusAllowed(const platform::db::Dataset& ds);    // an e-mail is filed

// A kind chosen in the picker: the entry goes into edit and takes it; false
// (nothing changes) when the entry's kind is the program's.
bool setEventKind(master::MasterEditor& ed, int kod);

// The ten linked pages of the current entry (an empty page: empty bytes).
QList<QByteArray> linkedPages(const platform::db::Dataset& ds);
// Writes back the pages that differ from `before`: each its own column, the
// others untouched; an emptied page clears its column.
void writeBackPages(platform::db::Connection& db, int kod, const QList<QByteArray>& before,
                    const QList<QByteArray>& after);

// The sending status of the queued e-mail `mailId` as the user reads it
// (the latest attempt, on the information connection).
QString emailStatusText(TDM& dm, platform::db::Connection& info, int mailId);

} // namespace crm
