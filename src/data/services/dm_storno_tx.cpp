/*
 * Runs a document operation inside a transaction and supplies the steps from which a replacement
 * document is built. runOperation commits when the work returns a key, rolls back when it returns
 * 0 or fails, and turns failures into a message. If the caller already owns the transaction,
 * messages and follow-up steps are gathered in a CallerFollowUp, which the caller plays back with
 * run once its transaction has ended. A commit with an unknown outcome is remembered there by
 * document key, and resolveUncertain settles it before that document is worked on again. The
 * building steps depend on order: a record is opened, filled by a copy, corrected field by field
 * and only then posted.
 */
#include "data/dm_storno_tx.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QtCore/QDate>
#include <QtCore/QTime>

#include "data/bizonylatszam_kiosztas_error.h"
#include "data/document_kinds.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/numbering_service.h"
#include "data/document_lookups.h"
#include "data/module/dm_local_tx.h"
#include "data/module/dm_sql_internal.h"
#include "data/ini_funct_copy_record.h"
#include "data/z_query.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

using platform::db::Connection;
using platform::db::DbError;
using platform::db::SilentAbort;
using platform::db::Transaction;

namespace dmop {

// Puts the translated explanation first and the raw message under it as the technical part. A
// numbering error already carries its own message, so its translation stays empty; any other
// exception is translated from its plain text.
QString RogzitesiHibaSzoveg(const std::exception& error)
{
    QString forditott;
    QString sajat;
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        IniFunct::TranslateDbError(*db, forditott);
        sajat = db->message();
    } else if (const auto* szam = dynamic_cast<const EBizonylatszamKiosztasError*>(&error)) {
        sajat = szam->message();
    } else {
        sajat = QString::fromUtf8(error.what());
        IniFunct::TranslateDbError(sajat, forditott);
    }
    return QStringLiteral("Rögzítési hiba!\r") + forditott + QStringLiteral("\r\rTecnikai leírás:\r") + sajat;
}

Transaction JoinCallersTransaction(Connection& conn)
{
    // A caller that switched autocommit off owns the transaction that its
    // next statement begins: begin it now, so that this operation joins it.
    if (!conn.autoCommit() && !conn.inTransaction()) conn.begin();
    return Transaction::joinOrBegin(conn);
}

namespace {

// Each step has its own try block, so one failing step is logged and the next ones still run.
void runSteps(const AfterCommitSteps& steps)
{
    for (const auto& lepes : steps) {
        // The work is kept; a printer or a notice failing afterwards
        // does not undo it.
        try {
            lepes();
        } catch (const std::exception& e) {
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
        }
    }
}

} // namespace

// The text is stored beside the callback so that failureTexts can hand it out without opening a
// box.
void CallerFollowUp::showLater(const QString& text, std::function<void()> show)
{
    failures.push_back({text, std::move(show)});
}

void CallerFollowUp::afterCommit(std::function<void()> step)
{
    steps.push_back(std::move(step));
}

QStringList CallerFollowUp::failureTexts() const
{
    QStringList texts;
    for (const auto& failure : failures) texts << failure.text;
    return texts;
}

// Call it after the caller's transaction has ended. Failures are shown whether or not it was
// committed, but the steps run only after a commit and are otherwise dropped, since the work they
// belong to was undone.
void CallerFollowUp::run(bool committed)
{
    // Both lists are emptied before anything runs, so a second call repeats nothing and entries
    // added by a callback wait for the next call.
    const std::vector<Failure> hibak = std::exchange(failures, std::vector<Failure>{});
    const AfterCommitSteps lepesek = std::exchange(steps, AfterCommitSteps{});
    for (const Failure& hiba : hibak) hiba.show();
    if (committed) runSteps(lepesek);
}

// True means the caller must not do the work now: either the outcome is still unknown and result
// is 0, or the earlier commit did succeed and result holds its key. False means go ahead, because
// nothing was pending or the earlier attempt was undone.
bool resolveUncertain(Connection& conn, CallerFollowUp& later, int document, int& result)
{
    result = 0;
    const auto it = later.uncertain.find(document);
    if (it == later.uncertain.end()) return false;
    const platform::db::CommitOutcome outcome = it->second.commit->resolve(conn);
    if (outcome == platform::db::CommitOutcome::Unknown) {
        IniFunct::ShowBox(platform::db::CommitUncertain::text(), IniFunct::DialogCaption());
        return true;
    }
    // Moved out first because erase destroys the entry, and erased before the steps run so that
    // the same commit is not settled twice. For an aborted commit the steps are dropped along with
    // it.
    const CallerFollowUp::Uncertain earlier = std::move(it->second);
    later.uncertain.erase(it);
    if (outcome == platform::db::CommitOutcome::Aborted) return false;
    runSteps(earlier.steps);
    result = earlier.kod;
    return true;
}

// Returns the key from work once it is committed, or 0 when nothing was done or a failure was
// reported. Only SilentAbort is passed on to the caller. The message is collected inside the block
// but shown after it, so no transaction of this operation stays open while the box waits for the
// user.
int runOperation(Connection& conn, const std::function<int(AfterCommitSteps& utana)>& work, CallerFollowUp& later,
                 int document)
{
    AfterCommitSteps utana;
    QString uzenet;
    QString cim = IniFunct::DialogCaption();
    bool callers = false;
    {
        auto tx = JoinCallersTransaction(conn);
        // Noted here because the choice between showing and postponing the message is made after
        // tx has gone out of scope.
        callers = tx.joined();
        // Declared outside the try so that the handler for an uncertain commit can still store the
        // key that work returned.
        int kod = 0;
        try {
            kod = work(utana);
            if (kod == 0) {
                // Nothing to do is not an error, so there is no message; the rollback gives up the
                // row locks taken while checking.
                tx.rollback();
                return 0;
            }
            tx.commit();
            // Inside the caller's transaction nothing is kept yet: prints
            // and notices wait for the caller's commit.
            if (callers) std::move(utana.begin(), utana.end(), std::back_inserter(later.steps));
            else runSteps(utana);
            return kod;
        } catch (const SilentAbort&) {
            // Passed on without a message, unlike the failures below.
            tx.rollback();
            throw;
        } catch (const Refusal& e) {
            // A refusal is shown in its own words, without the recording error heading, and may
            // bring its own caption.
            uzenet = e.text();
            if (!e.caption().isEmpty()) cim = e.caption();
        } catch (const platform::db::CommitUncertain& e) {
            // The work may be stored: nothing to roll back, and the next
            // operation on the document asks the server first.
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
            // Without a document key there is nothing to file the pending commit under, so it is
            // only logged and reported.
            if (document != 0) {
                auto pending = std::make_shared<platform::db::PendingCommit>();
                pending->remember(e);
                // The steps have not run yet, because the commit threw before reaching them. They
                // are kept with the key so that resolveUncertain can run them if the work proves
                // to be stored.
                later.uncertain[document] = {std::move(pending), kod, std::move(utana)};
            }
            uzenet = platform::db::CommitUncertain::text();
        } catch (const std::exception& e) {
            uzenet = RogzitesiHibaSzoveg(e);
        }
        try {
            // Reached from the handlers that only noted a message. An exception here must not
            // escape, or the user would never see the original failure.
            tx.rollback();
        } catch (const std::exception& e) {
            // The session is gone: the server has undone the work already.
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
        }
    }
    // The caller's transaction is still open: the caller shows it later.
    if (callers) later.failures.push_back({uzenet, [uzenet, cim] { IniFunct::ShowBox(uzenet, cim); }});
    else IniFunct::ShowBox(uzenet, cim);
    return 0;
}

// Decides from the data held in MainTable, without a query. The test for an empty user keeps a
// document with no recorded creator from matching when nobody is signed in.
bool LetrehozoVagyAdmin(const QString& letrehozo)
{
    const auto& t = IniFunct::MainTable;
    return t.UserSuperuser != 0 || (!t.UserId.isEmpty() && letrehozo == t.UserId);
}

// Asks the database instead of MainTable, so a right withdrawn since sign-in counts. Inside a
// transaction FOR SHARE keeps the user's row from being changed until the end, so the answer holds
// up to the commit. An unknown user or a null flag gives false.
bool BejelentkezettAdmin(platform::db::Connection& conn)
{
    const QString& user = IniFunct::MainTable.UserId;
    if (user.isEmpty()) return false;
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT coalesce(superuser, 0) FROM munkatars WHERE userid = $1 FOR SHARE"), {user});
    return r.rowCount() > 0 && r.asInteger(0, 0) == 1;
}

// The creator is compared first, so the user's row is read and locked only for documents made by
// someone else.
bool LetrehozoVagyAdmin(platform::db::Connection& conn, const QString& letrehozo)
{
    const QString& user = IniFunct::MainTable.UserId;
    if (user.isEmpty()) return false;
    return letrehozo == user || BejelentkezettAdmin(conn);
}

bool SztornozhatjaAFelhasznalo(const platform::db::Dataset& fej) { return LetrehozoVagyAdmin(Str(fej, "c_userid")); }

// Takes the creator from the stored header and not from an open dataset; a missing header gives
// false.
bool SztornozhatjaAFelhasznalo(platform::db::Connection& conn, int kod)
{
    const platform::db::Result r =
        conn.exec(QStringLiteral("SELECT coalesce(c_userid, '') FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod});
    return r.rowCount() == 1 && LetrehozoVagyAdmin(conn, r.asString(0, 0));
}

QString SztornoJogSzoveg()
{
    return QStringLiteral("Egy bizonylatot csak a létrehozója, vagy egy adminisztrátori jogokkal ellátott "
                          "felhasználó sztornózhatja!");
}

QString SztornoTiltvaCim() { return QStringLiteral("Sztornózás nem engedélyezett!"); }

// addSecs wraps at midnight without touching the date, so the day is moved by hand. 31 March
// 23:59:59 is second 86399 and becomes 1 April 00:00:00. An invalid time counts as midnight and
// becomes 00:00:01, and an invalid date is left alone.
void EgyMasodpercelKesobb(QDate& datum, QTime& ido)
{
    const QTime t = ido.isValid() ? ido : QTime(0, 0);
    if (t.msecsSinceStartOfDay() / 1000 >= 86399 && datum.isValid()) datum = datum.addDays(1);
    ido = t.addSecs(1);
}

} // namespace dmop

// ---- pieces the operations share ------------------------------------------------

namespace dmop {

QString Str(const platform::db::Dataset& ds, const char* name) { return ds.fieldByName(QLatin1String(name)).asString(); }
int Num(const platform::db::Dataset& ds, const char* name) { return int(ds.fieldByName(QLatin1String(name)).asInteger()); }
platform::Decimal Dec(const platform::db::Dataset& ds, const char* name)
{
    return ds.fieldByName(QLatin1String(name)).asDecimal();
}
void Set(platform::db::Dataset& ds, const char* name, const QVariant& value)
{
    ds.fieldByName(QLatin1String(name)).setValue(value);
}
// Ties go to the even digit: 0.125 becomes 0.12 and 0.135 becomes 0.14. The QVariant can be set
// into a field or bound as a query parameter.
QVariant Penz(const platform::Decimal& d)
{
    return QVariant::fromValue(d.rounded(2, platform::RoundingMode::HalfEven));
}

std::unique_ptr<TZQuery> openQuery(TDM& dm, const QString& purpose, const QString& sql, const QVariantList& params)
{
    auto q = dmsql::tempQuery(mainConnectionOf(dm), purpose, sql, params);
    q->open();
    return q;
}

// Returns a record in append state; the caller fills it and must post it, or nothing is stored.
std::unique_ptr<TZQuery> newRecord(TDM& dm, const QString& table)
{
    static const QStringList tables = {
        QStringLiteral("raktar_mozgas_fej"), QStringLiteral("raktar_mozgas"), QStringLiteral("bizonylatszoveg_fej"),
        QStringLiteral("bizonylatszoveg"),
    };
    // The name is joined into the SQL text and cannot be bound as a parameter, so only the listed
    // tables are accepted. A further table has to be added to the list first.
    if (!tables.contains(table)) throw std::invalid_argument("not a document table");
    // WHERE false brings the columns without any row, which is enough to append to.
    auto q = dmsql::tempQuery(mainConnectionOf(dm), QStringLiteral("UjRekordSQL"),
                                                      QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE false"));
    q->setUpdateTable(table);
    q->open();
    q->append();
    return q;
}

// Both an empty main number and "-" mean there is none, and the movement number is shown instead.
QString MutatottSzam(const platform::db::Dataset& fej)
{
    const QString foszam = fej.fieldByName(QStringLiteral("bizonylatszam")).asString();
    if (foszam.isEmpty() || foszam == QLatin1String("-"))
        return fej.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString();
    return foszam;
}

// Empty unless fej itself cancelled another document. The text names that other document first and
// then fej, by its own number, as the mistaken one.
QString TevesSztornoOk(TDM& dm, const platform::db::Dataset& fej)
{
    const int sztornozott = int(fej.fieldByName(QStringLiteral("sztornozott_bizonylat_kod")).asInteger());
    if (sztornozott == 0) return {};
    return QStringLiteral("A ") + dmdoc::GetFobizonylat(mainConnectionOf(dm), sztornozott)
           + QStringLiteral(" számu bizonylat tévesen sztornózásra került. Ez a bizonylat a téves sztornózó "
                            "bizonylatot (száma:")
           + fej.fieldByName(QStringLiteral("bizonylatszam")).asString() + QStringLiteral(") érvényteleníti!");
}

QDate MaiNap(TDM& dm)
{
    return dmsql::MT().LastSign.isValid() ? dmsql::MT().LastSign.date() : auditOf(dm).GetDate();
}

// For the listed kinds the date does not go back behind the last one issued: if today is 3 May and
// the last is dated 5 May, the result is 5 May. Other kinds get the current day.
QDate UjKelte(TDM& dm, int fajta)
{
    QDate kelte = MaiNap(dm);
    static const int szamlazo[] = {2, 3, 4, 5, 13, 16, 18};
    if (std::find(std::begin(szamlazo), std::end(szamlazo), fajta) != std::end(szamlazo)) {
        const QDate utolso = dmdoc::GetLastFobizBizKelt(mainConnectionOf(dm), fajta);
        if (utolso.isValid() && kelte < utolso) kelte = utolso;
    }
    return kelte;
}

void JelenIdopont(TDM& dm, QDate& datum, QTime& ido)
{
    TDateTimeRec most;
    auditOf(dm).GetDateTime(most);
    datum = most.Date;
    ido = most.Time;
    QDate utolsoDatum;
    QTime utolsoIdo;
    dmdoc::GetLastBizKelt(mainConnectionOf(dm), utolsoDatum, utolsoIdo);
    // When the last document is dated on a later day, its date and time are taken together, since
    // today's time beside that date would not belong to it. On the same day the current time
    // stays.
    if (utolsoDatum.isValid() && utolsoDatum > most.Date) {
        datum = utolsoDatum;
        ido = utolsoIdo;
    }
}

// The column depends on the kind, and a kind without such a setting answers false with no query. A
// null setting or an empty setup table also means common numbering.
bool SorszamRaktarankent(platform::db::Connection& conn, int fajta)
{
    QString oszlop;
    switch (fajta) {
    case kinds::Fajta::Szamla: oszlop = QStringLiteral("szamla_sorszam_telephelyenkent_elkulonitve"); break;
    case kinds::Fajta::ExportSzamla: oszlop = QStringLiteral("exportszamla_sorszam_telephelyenkent_elkulonitve"); break;
    case kinds::Fajta::Szallito: oszlop = QStringLiteral("szallito_sorszam_telephelyenkent_elkulonitve"); break;
    default: return false;
    }
    const auto r = conn.exec(QStringLiteral("SELECT COALESCE(") + oszlop
                             + QStringLiteral(", 0) = 1 FROM _setup_main ORDER BY kod LIMIT 1"));
    return r.rowCount() > 0 && r.asBool(0, 0);
}

// Replaces a number only where the record already holds one; an empty number or "-" stays. The
// kind, the date and the source warehouse are read from the record, so they must be set before
// this call.
void UjFoszam(TDM& dm, platform::db::Dataset& ujFej)
{
    const int fajta = int(ujFej.fieldByName(QStringLiteral("bizonylat_fajta")).asInteger());
    if (kinds::has(fajta, kinds::KindTrait::NoMainNumber)) return;
    auto& szam = ujFej.fieldByName(QStringLiteral("bizonylatszam"));
    if (szam.asString().isEmpty() || szam.asString() == QLatin1String("-")) return;
    const QString uj = numberingOf(dm).AddNewBizszam2(fajta, true, ujFej.fieldByName(QStringLiteral("kelte")).asDate(), true,
                                                      SorszamRaktarankent(mainConnectionOf(dm), fajta),
                                                      int(ujFej.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger()));
    // Throwing makes runOperation roll back, so no document is stored without its number.
    if (uj.isEmpty()) throw EBizonylatszamKiosztasError(EBizonylatszamKiosztasError::bizonylatszam());
    szam.setAsString(uj);
}

// Frees the document that fej had cancelled. If 30 cancelled 20 and 30 is now being replaced, 20
// gets sztornozo_bizonylat_kod 0 and no longer counts as cancelled. Nothing happens when fej
// cancelled nothing.
void Ujraaktival(TDM& dm, const platform::db::Dataset& fej)
{
    const qlonglong sztornozott = fej.fieldByName(QStringLiteral("sztornozott_bizonylat_kod")).asInteger();
    if (sztornozott == 0) return;
    mainConnectionOf(dm).exec(
        QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = 0 WHERE kod = $1::integer"), {sztornozott});
}

// A header without a text row is normal and gets none. The new key is set after the copy, which
// would otherwise leave the row tied to the old header. A null mozgasnemNev keeps the copied
// movement name.
void FejSzovegMasol(TDM& dm, int regiKod, int ujKod, const QString* mozgasnemNev)
{
    auto regi = openQuery(dm, QStringLiteral("BizonylatszovegFejSQL"),
                      QStringLiteral("SELECT * FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer"), {regiKod});
    if (regi->isEmpty()) return;
    auto uj = newRecord(dm, QStringLiteral("bizonylatszoveg_fej"));
    IniFunct::CopyRecordFields(*regi, *uj);
    uj->fieldByName(QStringLiteral("fej_kod")).setAsInteger(ujKod);
    if (mozgasnemNev) uj->fieldByName(QStringLiteral("mozgasnem_nev")).setAsString(*mozgasnemNev);
    uj->post();
}

// Same course as for the header text, but tied to the line through sor_kod.
void SorSzovegMasol(TDM& dm, int regiSor, int ujSor)
{
    auto regi = openQuery(dm, QStringLiteral("BizonylatszovegSQL"),
                      QStringLiteral("SELECT * FROM bizonylatszoveg WHERE sor_kod = $1::integer"), {regiSor});
    if (regi->isEmpty()) return;
    auto uj = newRecord(dm, QStringLiteral("bizonylatszoveg"));
    IniFunct::CopyRecordFields(*regi, *uj);
    uj->fieldByName(QStringLiteral("sor_kod")).setAsInteger(ujSor);
    uj->post();
}

// The factor of -1 turns an amount of 1000 into -1000. The links and the date are corrected after
// the copy because it would overwrite them. The caller still has to number and post the record.
void NegaltFej(TDM& dm, platform::db::Dataset& fej, platform::db::Dataset& ujFej)
{
    IniFunct::CopyRecordFieldsFactor(fej, ujFej, platform::Decimal(-1));
    KapcsolatokUrit(ujFej);
    Set(ujFej, "kelte", UjKelte(dm, Num(fej, "bizonylat_fajta")));
}

// Follows the movement type to its linked one: if type 3 is linked to 4, the new header gets 4 and
// the name of 4 is returned. The name is not written here; it is meant for the mozgasnemNev of the
// text row.
QString SztornoMozgasnem(TDM& dm, const platform::db::Dataset& fej, platform::db::Dataset& ujFej)
{
    TMozgasnemInfo mozgasnem;
    lookupsOf(dm).GetMozgasnemInfo(Num(fej, "mozgasnem_kod"), mozgasnem);
    TMozgasnemInfo iker;
    lookupsOf(dm).GetMozgasnemInfo(mozgasnem.kapcsolt_mozgas, iker);
    Set(ujFej, "mozgasnem_kod", mozgasnem.kapcsolt_mozgas);
    auditOf(dm).StoreUserData(ujFej);
    return iker.nev;
}

// Builds the six field names from two prefixes, so each direction loses its number, key and kind
// together. Call it after the copy, which would fill them again.
void KapcsolatokUrit(platform::db::Dataset& ujFej)
{
    for (const char* irany : {"forras", "cel"}) {
        const QString elotag = QLatin1String(irany) + QStringLiteral("_bizonylat");
        ujFej.fieldByName(elotag).setAsString(QString());
        ujFej.fieldByName(elotag + QStringLiteral("_kod")).setAsInteger(0);
        ujFej.fieldByName(elotag + QStringLiteral("_fajta")).setAsInteger(0);
    }
}

// Acts only on a source of kind 9 and leaves other source links in place. It writes straight to
// the table, so the open fej still shows the old link afterwards.
void ProformaFelszabadit(TDM& dm, const platform::db::Dataset& fej)
{
    if (fej.fieldByName(QStringLiteral("forras_bizonylat_fajta")).asInteger() != 9) return;
    mainConnectionOf(dm).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET forras_bizonylat = '', forras_bizonylat_fajta = 0, "
                                             "forras_bizonylat_kod = 0 WHERE kod = $1::integer"),
                              {fej.fieldByName(QStringLiteral("kod")).asInteger()});
}

} // namespace dmop
