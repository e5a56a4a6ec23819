#pragma once

// How the document operations (storno, correction, modifying document, order
// closing) take part in transactions and report failures. Kept in one place
// so that each operation only says what it writes.

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtCore/QVariantList>

#include "data/caller_follow_up.h"
#include "platform/decimal/decimal.h"

class TDM;
class TZQuery;
namespace platform::db {
class Connection;
class Dataset;
class PendingCommit;
class Transaction;
} // namespace platform::db

namespace dmop {

// A refusal found while writing (a give-back the delivery note does not
// take): the operation is rolled back, then `text` is shown.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& text, const QString& caption = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_caption(caption)
    {
    }
    const QString& text() const { return m_text; }
    // Empty: the program's dialog caption.
    const QString& caption() const { return m_caption; }

private:
    QString m_text;
    QString m_caption;
};

// Steps that may run only once the operation's work is kept (printing a
// voucher, a notice to the user): never while its locks are held or for
// work that is rolled back.
using AfterCommitSteps = std::vector<std::function<void()>>;

// What an operation that ran inside the caller's transaction leaves for the
// time after that transaction: the failure it did not show (no box appears
// while a transaction is open) and the steps that may follow only its commit.
struct CallerFollowUp {
    // A failure box that waits: its text (what a caller that reports
    // refusals itself reads) and how it is shown.
    struct Failure {
        QString text;
        std::function<void()> show;
    };
    std::vector<Failure> failures;
    AfterCommitSteps steps;
    // Operations whose COMMIT answer was lost with no server to ask, by the
    // document they worked on: the key they wrote and what was to follow
    // the commit. The next operation on that document asks the server first
    // (resolveUncertain).
    struct Uncertain {
        std::shared_ptr<platform::db::PendingCommit> commit;
        int kod = 0;
        AfterCommitSteps steps;
    };
    std::map<int, Uncertain> uncertain;
    // Shows the failures, and runs the steps when the caller's transaction
    // was committed; then forgets both. A failing step is logged.
    void run(bool committed);
    // For the other writers that work under a savepoint in the caller's
    // transaction: `show` (the failure box reading `text`) waits for run()
    // like the operations' own failures; `step` (a print, a notice) runs once
    // the caller has committed, and never when it rolls back.
    void showLater(const QString& text, std::function<void()> show);
    void afterCommit(std::function<void()> step);
    // The texts of the failures waiting for run(), oldest first.
    QStringList failureTexts() const;
};

// Runs one document operation on `conn`. With no transaction open it runs in
// a transaction of its own that is committed at the end; inside the caller's
// transaction (or with autocommit switched off by the caller) it runs under a
// savepoint, so that a failure undoes only its own work and never ends the
// caller's transaction.
//
// `work` writes and returns the new key; 0 means nothing is to be written
// (rolled back, nothing shown). A failure is rolled back first and reported
// after the rollback, when the number counters and the document are free
// again: an Refusal by its text, platform::db::SilentAbort is passed on to
// the caller, any other error as "Rögzítési hiba!" with the Hungarian reading
// of a stock constraint and the error's own text. Returns the key, or 0.
// Inside the caller's transaction the failure's text and the after-commit
// steps go to `later` instead, for the caller to run once its transaction is
// over; with a transaction of its own `later` is left as it is.
//
// When the answer to its COMMIT is lost and no server can be asked
// (platform::db::CommitUncertain), the user is told to check the outcome, 0
// is returned and, for a `document` other than 0, the operation is kept in
// `later.uncertain` for resolveUncertain.
int runOperation(platform::db::Connection& conn, const std::function<int(AfterCommitSteps& utana)>& work,
           CallerFollowUp& later, int document = 0);

// Before an operation on `document` runs again: when an earlier one's
// outcome is pending, asks the server. True when the operation must not run
// (`result` is the earlier one's key when it proved stored, its follow-up
// steps run; 0 when the server still cannot tell, which the user is told);
// false when there was nothing pending or it proved rolled back.
bool resolveUncertain(platform::db::Connection& conn, CallerFollowUp& later, int document, int& result);

// The transaction a document operation writes in: the caller's (under a
// savepoint) when one is open, or when the caller switched autocommit off
// (its transaction begins here, so that the operation joins it); else one
// of its own.
platform::db::Transaction JoinCallersTransaction(platform::db::Connection& conn);

// The storno in two stages, for a writer that cancels the document it
// replaces inside its own transaction (StornoService::BizonylatSztorno is both in one).
struct SztornoKeres {
    int kod = 0;
    bool interaktiv = false;
    bool datumMegtartas = false;
    bool penzugy = true; // the payments are revoked too
    QString ok;          // the reason typed in the dialog
    // Only the document's creator or a superuser may cancel it (a storno a
    // user starts from a register): checked before the dialog and again on
    // the locked header row.
    bool letrehozoJoga = false;
};

// Whether the logged-in user is a superuser as munkatars on `conn` says now
// (inside the caller's transaction, the user's row held until it ends), never
// from the login's memory: an administrator demoted meanwhile is refused at
// once.
bool BejelentkezettAdmin(platform::db::Connection& conn);

// Whether the logged-in user is the document's creator (`letrehozo`, its
// `c_userid`) or a superuser: who may cancel or mark a document.
bool LetrehozoVagyAdmin(const QString& letrehozo);
// The same with the superuser flag read from munkatars on `conn` (inside the
// caller's transaction, the user's row held until it ends), never from the
// login's memory: an administrator demoted meanwhile is refused at once.
bool LetrehozoVagyAdmin(platform::db::Connection& conn, const QString& letrehozo);
// Whether the logged-in user may cancel the document `fej` (its current
// header row): its creator (`c_userid`) or a superuser.
bool SztornozhatjaAFelhasznalo(const platform::db::Dataset& fej);
// The same for the document of key `kod` as the database holds it now, the
// superuser flag read from the database too (false when there is no such
// document).
bool SztornozhatjaAFelhasznalo(platform::db::Connection& conn, int kod);
// "Egy bizonylatot csak a létrehozója, …" and its caption.
QString SztornoJogSzoveg();
QString SztornoTiltvaCim();
// Before any transaction: the dialog and the checks that need no lock.
// False when the document is not to be cancelled (a cancelled dialog has
// told the user why); a fully invoiced delivery note throws
// platform::db::SilentAbort.
bool SztornoElokeszites(TDM& dm, int kod, bool interaktiv, bool datumMegtartas, SztornoKeres& keres);
// Inside the caller's transaction, under a savepoint, showing nothing: the
// new key, 0 when there was nothing (left) to cancel. A refused give-back
// throws Refusal and any other failure its error, for the caller to
// report once it has rolled back. What may only follow the commit (voucher
// prints, notices) is added to `utana`.
int SztornoIrasa(TDM& dm, const SztornoKeres& keres, AfterCommitSteps& utana);

// Whether documents of final kind `fajta` (invoice 5, export invoice 18,
// delivery note 4) take their main numbers per warehouse; false for others.
bool SorszamRaktarankent(platform::db::Connection& conn, int fajta);

// "Rögzítési hiba!" + the translated error + "Tecnikai leírás:" + the raw text.
QString RogzitesiHibaSzoveg(const std::exception& error);

// The time one second later; 23:59:59 moves to 00:00:00 of the next day.
void EgyMasodpercelKesobb(QDate& datum, QTime& ido);

// ---- pieces the operations share ----------------------------------------------

// Fields of the current record by name.
QString Str(const platform::db::Dataset& ds, const char* name);
int Num(const platform::db::Dataset& ds, const char* name);
platform::Decimal Dec(const platform::db::Dataset& ds, const char* name);
void Set(platform::db::Dataset& ds, const char* name, const QVariant& value);
// An amount at its columns' two decimals, halves to even.
QVariant Penz(const platform::Decimal& d);

// A query of the main connection, opened: rows to read (the SQL is the
// program's own, values bound).
std::unique_ptr<TZQuery> openQuery(TDM& dm, const QString& purpose, const QString& sql, const QVariantList& params);
// A new record of `table` (one of the document tables, named in code) in
// insert state, to be filled and posted; the server hands out its key.
std::unique_ptr<TZQuery> newRecord(TDM& dm, const QString& table);

// The number a dialog shows for a document: its main number, or its
// stock-movement number when the main number is empty or "-".
QString MutatottSzam(const platform::db::Dataset& fej);
// The reason pre-filled for a document that is itself a storno document:
// the sentence that it cancels the wrong storno; empty otherwise.
QString TevesSztornoOk(TDM& dm, const platform::db::Dataset& fej);

// Today for the document operations: the date of the workstation's last
// presence sign, the server's date when it has none.
QDate MaiNap(TDM& dm);
// The issue date of a new cancelling document of kind `fajta`: the date of
// the workstation's last presence sign (the server's date when it has none),
// never earlier than the latest issue date of the invoicing kinds.
QDate UjKelte(TDM& dm, int fajta);
// The server's date and time, or the newest document's when its date is
// later than the server's.
void JelenIdopont(TDM& dm, QDate& datum, QTime& ido);
// A new main number for the new header (kind, kelte, source warehouse,
// Bizonylatszam as copied) where the kind has one; throws
// EBizonylatszamKiosztasError when none can be had.
void UjFoszam(TDM& dm, platform::db::Dataset& ujFej);
// A document that cancelled another one makes that one active again.
void Ujraaktival(TDM& dm, const platform::db::Dataset& fej);
// Copies the header snapshot of document `regiKod` to `ujKod`, with the new
// movement type's name when one is given; nothing when the document has none.
void FejSzovegMasol(TDM& dm, int regiKod, int ujKod, const QString* mozgasnemNev);
// Copies the line snapshot of line `regiSor` to `ujSor`.
void SorSzovegMasol(TDM& dm, int regiSor, int ujSor);
// The new header of a cancelling document: the document negated, without
// source and target links, issued as UjKelte says.
void NegaltFej(TDM& dm, platform::db::Dataset& fej, platform::db::Dataset& ujFej);
// Empties the source and target links of a new header.
void KapcsolatokUrit(platform::db::Dataset& ujFej);
// Gives the new header the storno twin of the document's movement type and
// its audit stamps; the twin's name.
QString SztornoMozgasnem(TDM& dm, const platform::db::Dataset& fej, platform::db::Dataset& ujFej);
// A document made from a proforma invoice lets the proforma go.
void ProformaFelszabadit(TDM& dm, const platform::db::Dataset& fej);

} // namespace dmop
