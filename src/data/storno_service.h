#pragma once

// Storno and correction of a saved document, the document that modifies an
// invoice's dates and the closing of a supplier order: each replaces a
// document by a new header linked to it. Callers reach it through
// stornoOf(TDM&).

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <QtCore/QVariantList>

class TDM;
class TZQuery;
namespace platform::db {
class Connection;
class Dataset;
} // namespace platform::db
namespace dmop {
struct CallerFollowUp;
struct SztornoKeres;
struct SztornoValtozat;
} // namespace dmop

// What the service reaches of the data module: its main connection, the
// audit stamps, the dialog of the modifying document, and the steps the
// document operations share (bound to that connection). Each failure is the
// database's error, or what the shared step says it throws.
class StornoAccess {
public:
    virtual ~StornoAccess() = default;

    // The connection every operation writes on.
    virtual platform::db::Connection& connection() = 0;
    // The storno's dialog and its lock-free checks; its writing inside the
    // transaction the service holds (after-commit steps go to `utana`).
    virtual bool prepareStorno(int kod, bool interaktiv, bool datumMegtartas, dmop::SztornoKeres& keres) = 0;
    virtual int writeStorno(const dmop::SztornoKeres& keres, const dmop::SztornoValtozat& valtozat,
                            std::vector<std::function<void()>>& utana) = 0;
    // Rows to read, opened; a new record of a document table in insert state.
    virtual std::unique_ptr<TZQuery> read(const QString& purpose, const QString& sql, const QVariantList& params) = 0;
    virtual std::unique_ptr<TZQuery> newRecord(const QString& table) = 0;
    // The reason for cancelling the document `fej` (empty: none read) asked
    // in the modifying document's dialog; false when it was not confirmed
    // or there is no dialog.
    virtual bool askModifyingDocument(const platform::db::Dataset& fej, QString& reason) = 0;
    // Today, and the moment a new document is stamped with.
    virtual QDate today() = 0;
    virtual void now(QDate& datum, QTime& ido) = 0;
    // The pieces of a replacing header (see dm_storno_tx.h).
    virtual void reactivate(const platform::db::Dataset& fej) = 0;
    virtual void negatedHeader(platform::db::Dataset& fej, platform::db::Dataset& ujFej) = 0;
    virtual void newMainNumber(platform::db::Dataset& ujFej) = 0;
    virtual QString stornoMovementType(const platform::db::Dataset& fej, platform::db::Dataset& ujFej) = 0;
    virtual void copyHeaderText(int regiKod, int ujKod, const QString* mozgasnemNev) = 0;
    virtual void copyLineText(int regiSor, int ujSor) = 0;
    virtual void releaseProforma(const platform::db::Dataset& fej) = 0;
    // The user and time stamps of a record about to be posted.
    virtual void stampUser(platform::db::Dataset& record) = 0;
};

// The StornoAccess of a data module: its main connection and its windows.
std::unique_ptr<StornoAccess> stornoAccessOf(TDM& dm);

class StornoService {
public:
    // Writes and reads through `data`. Failures and after-commit steps of
    // an operation made inside the caller's transaction go to `later`.
    StornoService(StornoAccess& data, dmop::CallerFollowUp& later);
    // The same keeping `data` alive as long as the service.
    StornoService(std::shared_ptr<StornoAccess> data, dmop::CallerFollowUp& later);

    // Each works on the main connection in one transaction: with no
    // transaction open it begins and commits its own; inside the caller's
    // transaction it works under a savepoint and leaves that transaction for
    // the caller to end. The document's header is locked first and its state
    // checked again under the lock, so two workstations working on one
    // document get one result and one 0. They return the new document's key,
    // or 0 when nothing was written (a failure is rolled back and, where the
    // operation says so, shown after the rollback). Inside the caller's
    // transaction no box is shown and nothing is printed while it is open:
    // the failure and the steps that follow the commit (voucher prints,
    // notices) wait until the caller, having ended its transaction, calls
    // TDM::AfterCallersTransaction.

    // Cancels a document by a negating document of the same kind, linked
    // both ways, with its own numbers, the opposite stock movement and the
    // negating cash entries of its payments. A fully invoiced delivery note
    // raises platform::db::SilentAbort before anything is written. With
    // `letrehozoJoga` (a storno the user starts from a register) only the
    // document's creator or a superuser may cancel it: anyone else gets
    // "Egy bizonylatot csak a létrehozója, …" and nothing is written; the
    // right is read from the header row locked by the storno's transaction.
    int BizonylatSztorno(int kod, bool interaktiv, bool datumMegtartas, bool letrehozoJoga = false);
    // The storno written for a correction.
    int BizonylatHelyesbites(int kod, bool interaktiv, bool datumMegtartas);
    // The header-only document that modifies an invoice's dates (zero
    // totals, new number).
    int BizonylatSzEgytekOkirat(int kod, bool interaktiv);
    // Closes a supplier order: keeps a replaced copy of it as it was and cuts
    // its lines to the quantities received since; the copy's key.
    int RendelesLezaras(int kod);

private:
    int write(int kod, bool interaktiv, bool datumMegtartas, const dmop::SztornoValtozat& valtozat,
              bool letrehozoJoga = false);

    std::shared_ptr<StornoAccess> m_ownData;
    StornoAccess& m_data;
    dmop::CallerFollowUp& m_later;
};

// The storno service of a data module: its main connection and windows, its
// failures and after-commit steps waiting for TDM::AfterCallersTransaction.
StornoService stornoOf(TDM& dm);
