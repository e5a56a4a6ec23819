// Turning a picking document into its final document in place
// (ActivationService): new kind, number and dates, and for the picking stock
// receipt the stock movement of its main-document-only lines; and the data
// module's method that forwards to it.

#include <utility>

#include "data/activation_service.h"
#include "data/dm.h"
#include "data/sql_helpers.h"
#include "data/dm_service_access.h"
#include "data/module/dm_sql_internal.h"
#include "data/dm_storno_tx.h"
#include "data/document_kinds.h"
#include "data/ini_funct_log.h"
#include "data/owner_switches.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

using platform::db::Connection;
using platform::db::Result;
using platform::db::Transaction;

namespace {

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;

const QString kCaption = QStringLiteral("A fordítás nem sikerült!");

// What one attempt decided; messages are shown and files written only after
// the transaction has ended.
struct Outcome {
    int result = 0;
    QString message;   // a refusal's message
    bool glsFile = false;
};

// A step that must work inside the caller's transaction when there is one
// (under a savepoint that a failure rolls back, leaving the caller's work and
// transaction alone), else in a transaction of its own. Any failure undoes
// the step and answers `failure`; the caller's transaction is never ended
// here.
template <class F>
Outcome lockedStep(Connection& conn, F&& body)
{
    try {
        auto tx = dmop::JoinCallersTransaction(conn);
        Outcome out;
        try {
            out = body();
        } catch (...) {
            tx.rollback();
            return Outcome{};
        }
        if (out.result == 1)
            tx.commit();
        else
            tx.rollback(); // a refusal has written nothing, but keeps nothing locked either
        return out;
    } catch (...) {
        return Outcome{};
    }
}

QString quotedList(const QStringList& names)
{
    QStringList q;
    q.reserve(names.size());
    for (const QString& n : names) q << platform::db::quoteIdentifier(n);
    return q.join(u',');
}

// Whether the document may be turned: transfers and consignments into the
// picking warehouse need no approval; the outgoing kinds and transfers out of
// it need one where the owner approves picking; everything else is refused.
bool approved(int fajta, int forras, int cel, int rendben, int pickWarehouse, bool approvalOwner)
{
    if ((fajta == Fajta::KomissioBizomany || fajta == Fajta::KomissioRaktarkozi) && cel == pickWarehouse) return true;
    const bool needsApproval = has(fajta, KindTrait::ActivationNeedsApproval) ||
                               (fajta == Fajta::KomissioRaktarkozi && forras == pickWarehouse);
    if (!needsApproval) return false;
    return !approvalOwner || rendben == 1;
}

} // namespace

ActivationService::ActivationService(Connection& conn, NumberingService& numbers, Parts parts)
    : m_conn(conn)
    , m_numbers(numbers)
    , m_parts(std::move(parts))
{
}

ActivationService::ActivationService(Connection& conn, std::shared_ptr<NumberingService> numbers, Parts parts)
    : m_conn(conn)
    , m_ownNumbers(std::move(numbers))
    , m_numbers(*m_ownNumbers)
    , m_parts(std::move(parts))
{
}

// The columns both tables have, in the first one's order.
QStringList ActivationService::commonColumns(const QString& a, const QString& b) const
{
    const QStringList other = m_parts.columns(b);
    QStringList out;
    for (const QString& n : m_parts.columns(a))
        if (other.contains(n)) out << n;
    return out;
}

// Kind 101: the document becomes a stock receipt and its main-document-only
// lines are written again as moving lines, so that the stock triggers book
// them with their unique-item and shelf rows. The lines keep their keys;
// the scratch copies are gone again when the step ends.
void ActivationService::activateReceipt(int kod, int fajta)
{
    Connection& c = m_conn;
    const QString cols = quotedList(commonColumns(QStringLiteral("raktar_mozgas"), QStringLiteral("_prev_raktar_mozgas")));
    const QString pcols =
        quotedList(commonColumns(QStringLiteral("raktar_mozgas_polc"), QStringLiteral("_prev_raktar_mozgas_polc")));
    const QVariantList k{qlonglong(kod)};
    const QString sorok = QStringLiteral("(SELECT kod FROM raktar_mozgas WHERE fej_kod = $1::integer)");

    c.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = $2::integer, forras_bizonylat = 'Komissio', "
                          "forras_bizonylat_fajta = $3::integer WHERE kod = $1::integer"),
           {qlonglong(kod), qlonglong(fajta - 100), qlonglong(fajta)});
    c.exec(QStringLiteral("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = $1::integer"), k);
    c.exec(QStringLiteral("INSERT INTO _prev_raktar_mozgas (") + cols + QStringLiteral(") SELECT ") + cols +
               QStringLiteral(" FROM raktar_mozgas WHERE csak_fobizonylat_tetel = 1 AND fej_kod = $1::integer"),
           k);
    c.exec(QStringLiteral("DELETE FROM _prev_raktar_mozgas_polc WHERE rm_kod IN ") + sorok, k);
    c.exec(QStringLiteral("INSERT INTO _prev_raktar_mozgas_polc (") + pcols + QStringLiteral(") SELECT ") + pcols +
               QStringLiteral(" FROM raktar_mozgas_polc WHERE rm_kod IN ") + sorok,
           k);
    c.exec(QStringLiteral("DELETE FROM raktar_mozgas_polc WHERE rm_kod IN ") + sorok, k);
    c.exec(QStringLiteral("DELETE FROM raktar_mozgas WHERE csak_fobizonylat_tetel = 1 AND fej_kod = $1::integer"), k);
    c.exec(QStringLiteral("UPDATE _prev_raktar_mozgas SET csak_fobizonylat_tetel = 0 WHERE fej_kod = $1::integer"), k);
    // Unique-item rows of these lines that were marked main-document-only
    // would stay unbooked; they move with their line from now on.
    c.exec(QStringLiteral("UPDATE raktar_mozgas_egyedi SET csak_fobizonylat_tetel = 0 "
                          "WHERE csak_fobizonylat_tetel = 1 AND rm_kod IN "
                          "(SELECT kod FROM _prev_raktar_mozgas WHERE fej_kod = $1::integer)"),
           k);
    c.exec(QStringLiteral("INSERT INTO raktar_mozgas (") + cols + QStringLiteral(") SELECT ") + cols +
               QStringLiteral(" FROM _prev_raktar_mozgas WHERE fej_kod = $1::integer"),
           k);
    c.exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (") + pcols + QStringLiteral(") SELECT ") + pcols +
               QStringLiteral(" FROM _prev_raktar_mozgas_polc WHERE rm_kod IN ") + sorok,
           k);
    c.exec(QStringLiteral("DELETE FROM _prev_raktar_mozgas_polc WHERE rm_kod IN ") + sorok, k);
    c.exec(QStringLiteral("DELETE FROM _prev_raktar_mozgas WHERE fej_kod = $1::integer"), k);
}

int ActivationService::BizonylatAktivalas(int kod)
{
    if (kod == 0) return 0;
    Connection& c = m_conn;
    const Outcome out = lockedStep(c, [&]() -> Outcome {
        // Locked first and read after the lock: a second workstation turning
        // the same document waits here and then sees it turned already.
        const Result h = c.exec(
            QStringLiteral("SELECT bizonylat_fajta, raktar_mozgas_bizonylat, kelte, telj_datum, fiz_hatarido, "
                           "COALESCE(forras_raktar_kod, 0) AS forras_raktar_kod, COALESCE(cel_raktar_kod, 0) AS cel_raktar_kod, "
                           "sztornozott_bizonylat_kod, sztornozo_bizonylat_kod, COALESCE(rendben, 0) AS rendben "
                           "FROM raktar_mozgas_fej WHERE kod = $1::integer FOR UPDATE"),
            {qlonglong(kod)});
        if (h.rowCount() == 0) return {};
        // By name: a column added to the list cannot shift the others.
        const auto datum = [&h](const QString& name) { return h.isNull(0, name) ? QDate() : h.asDate(0, name); };
        const QString cFajta = QStringLiteral("bizonylat_fajta"), cBiz = QStringLiteral("raktar_mozgas_bizonylat");
        const int fajta = h.isNull(0, cFajta) ? 0 : int(h.asInteger(0, cFajta));
        const QString rmBiz = h.isNull(0, cBiz) ? QString() : h.asString(0, cBiz);
        const QDate kelte = datum(QStringLiteral("kelte"));
        const QDate telj = datum(QStringLiteral("telj_datum"));
        const QDate fiz = datum(QStringLiteral("fiz_hatarido"));
        const int forras = int(h.asInteger(0, QStringLiteral("forras_raktar_kod")));
        const int cel = int(h.asInteger(0, QStringLiteral("cel_raktar_kod")));

        if (h.asInteger(0, QStringLiteral("sztornozott_bizonylat_kod")) != 0
            || h.asInteger(0, QStringLiteral("sztornozo_bizonylat_kod")) != 0)
            return {0, QStringLiteral("Sztornózó vagy sztornózott komissió (") + rmBiz + u')', false};

        if (fajta == Fajta::KomissioBevet) {
            activateReceipt(kod, fajta);
            return {1, {}, false};
        }

        const Result t = c.exec(QStringLiteral("SELECT COALESCE(adoszam, ''), COALESCE(fax, '') FROM tulajdonos "
                                               "ORDER BY kod LIMIT 1"));
        const QString adoszam = t.rowCount() ? t.asString(0, 0) : QString();
        const bool approvalOwner = owners::ownerSwitches(adoszam).pickingNeedsApproval && t.asString(0, 1) != QStringLiteral("-");
        if (!approved(fajta, forras, cel, int(h.asInteger(0, QStringLiteral("rendben"))), m_parts.pickingWarehouse(),
                      approvalOwner))
            return {0,
                    QStringLiteral("Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (") + rmBiz + u')',
                    false};

        // The server's date and time of this moment.
        const Result now = c.exec(QStringLiteral("SELECT current_date, localtime(0)"));
        const QDate d = now.asDate(0, 0);
        const QTime ido = now.asTime(0, 1);
        QDate ujKelte = kelte;
        QDate ujTelj = telj;
        QDate ujFiz = fiz;
        if (kelte != d) {
            ujKelte = d;
            ujTelj = telj != kelte ? telj : d;
            if (fiz != kelte && fiz.isValid() && kelte.isValid()) ujFiz = fiz.addDays(kelte.daysTo(d));
        }
        if (ujKelte == ujTelj && ujFiz.isValid() && ujKelte > ujFiz) ujFiz = ujKelte;

        const int vegso = fajta - 100;
        const bool perWarehouse = dmop::SorszamRaktarankent(c, vegso);
        // The turned kind books the lines' stock: their items are locked
        // before the number, in item key order, as a document save does.
        c.execPrepared(QStringLiteral("SELECT keszlet_tetelek_zarolasa(ARRAY(SELECT tetel_kod FROM raktar_mozgas"
                                      " WHERE fej_kod = $1::integer))"),
                       {qlonglong(kod)});
        const QString szam = m_numbers.AddNewBizszam2(vegso, true, ujKelte, true, perWarehouse, forras);
        if (szam.isEmpty()) return {}; // silently undone, like any database failure

        c.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = $2, bizonylat_fajta = $3::integer, "
                              "kelte = $4::date, telj_datum = $5::date, fiz_hatarido = $6::date, "
                              "forras_bizonylat = 'Komissio', forras_bizonylat_fajta = $7::integer, "
                              "c_date = $8::date, c_time = $9::time WHERE kod = $1::integer"),
               {qlonglong(kod), szam, qlonglong(vegso), ujKelte.isValid() ? QVariant(ujKelte) : QVariant(),
                ujTelj.isValid() ? QVariant(ujTelj) : QVariant(), ujFiz.isValid() ? QVariant(ujFiz) : QVariant(),
                qlonglong(fajta), d, ido});
        if (fajta == Fajta::KomissioSzamla || fajta == Fajta::KomissioExport)
            c.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET nav_kuldendo = 1 WHERE kod = $1::integer"),
                   {qlonglong(kod)});
        return {1, {}, owners::ownerSwitches(adoszam).pickingNeedsApproval};
    });

    // Only now, with nothing locked any more.
    if (!out.message.isEmpty()) platform::ui::showMessage(out.message, kCaption);
    if (out.glsFile) {
        try {
            m_parts.glsLabel(kod);
        } catch (const std::exception& e) {
            // The document is turned; a label that could not be made is
            // logged, not a reason to undo it.
            IniFunct::WriteLog(QStringLiteral("GLS címke (") + QString::number(kod) + QStringLiteral("): ") +
                               QString::fromUtf8(e.what()));
        }
    }
    return out.result;
}

ActivationService activationOf(TDM& dm)
{
    return ActivationService(
        dm.ZConnection, std::make_shared<NumberingService>(numberingOf(dm)),
        {.columns = [&dm](const QString& table) { return dmsql::GetTableColumnNames(dm.ZConnection, table, QString()); },
         .glsLabel = [&dm](int document) { dm.GLS_Import_fajl(document); },
         .pickingWarehouse = [] { return dmsql::MT().komissiopolckezelesraktar; }});
}
