#include "printing/labels/cimke_keresek.h"

#include <algorithm>
#include <exception>

#include <QtCore/QStringList>

#include "data/dm_connection.h"
#include "data/label_staging.h"
#include "data/ini_funct_log.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"
#include "platform/report/painter.h"
#include "printing/labels/quick_rep_hot.h"
#include "printing/print_windows.h"

namespace printing::labels {

namespace {

QString joined(const QSet<int>& keys)
{
    QStringList s;
    for (int k : keys) s << QString::number(k);
    return s.join(u',');
}

// Prints one request's labels; false with the reason when they did not go.
bool printRequest(TDM& dm, int sablonKod, int tetelKod, int peldany, CimkeKeresNyomtatas& state, QString& error)
{
    // The print table only: the user's staging list stays as it is.
    platform::db::MemTable& t = labelsOf(dm).TableTemp();
    t.close();
    t.open();
    labelsOf(dm).InsertCimkeRecord(tetelKod, peldany, QString(), QString(), QString());
    if (t.isEmpty()) return true; // nothing to print for no copies
    TQuickRepHot rep(dm);
    rep.Kihagy = 0;
    if (!rep.InitReport(sablonKod)) {
        error = QStringLiteral("nincs %1 kódú címke sablon").arg(sablonKod);
        return false;
    }
    const platform::report::Document doc = rep.layout();
    platform::report::PrintJob job;
    job.printerName = TQuickRepHot::PrinterName();
    job.documentName = QStringLiteral("Címke");
    const auto& print = state.print ? state.print : printWindows().printDocument;
    if (!print) {
        error = QStringLiteral("nincs nyomtató");
        return false;
    }
    return print(doc, job, &error);
}

} // namespace

CimkeKeresEredmeny NyomtatFuggoCimkeKeresek(TDM& dm, int sablonKod, CimkeKeresNyomtatas& state)
{
    CimkeKeresEredmeny result;
    platform::db::Connection& conn = mainConnectionOf(dm);
    for (int n = 0; n < state.limit; ++n) {
        // One request per transaction: its row stays locked while it prints
        // (another workstation passes it by) and its mark is committed as
        // soon as its labels went out.
        platform::db::Transaction tx(conn);
        const platform::db::Result r = conn.exec(
            QStringLiteral("SELECT cmi.kod, cmi.tetel_kod, LEAST(GREATEST(COALESCE(cmi.mennyiseg, 0), 0), $2)::integer "
                           "FROM _mbc_cimke_nyomtatasi_igeny cmi "
                           "WHERE (cmi.nyomtatott IS NULL OR NOT cmi.nyomtatott) "
                           "AND EXISTS (SELECT 1 FROM tetel t WHERE t.kod = cmi.tetel_kod) "
                           "AND NOT (cmi.kod = ANY (string_to_array($1, ',')::integer[])) "
                           "ORDER BY cmi.kod LIMIT 1 FOR UPDATE OF cmi SKIP LOCKED"),
            {joined(state.failed), kMaxCimkePerKeres});
        if (r.rowCount() == 0) break;
        const int kod = int(r.asInteger(0, 0));
        const int tetelKod = int(r.asInteger(0, 1));
        const int peldany = int(r.asInteger(0, 2));
        QString error;
        bool ok = false;
        try {
            ok = printRequest(dm, sablonKod, tetelKod, peldany, state, error);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (!ok) {
            // Left unmarked for a later session or another workstation;
            // said once, not retried every heartbeat.
            state.failed.insert(kod);
            ++result.failed;
            IniFunct::WriteLog(QStringLiteral("Címke nyomtatási kérés (%1) nyomtatása nem sikerült: ").arg(kod)
                               + error);
            tx.rollback();
            continue;
        }
        conn.exec(QStringLiteral("UPDATE _mbc_cimke_nyomtatasi_igeny SET nyomtatva = NOW(), nyomtatott = true "
                                 "WHERE kod = $1"),
                  {kod});
        tx.commit();
        ++result.printed;
    }
    return result;
}

} // namespace printing::labels
