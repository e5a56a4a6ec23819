/*
 * Lists the products and materials of production runs and revokes a run by cancelling its
 * documents. Both lists share one SELECT and one row reader and differ in their WHERE: a product
 * line comes from a receipt with a target but no source warehouse, a material line from an issue
 * with a source but no target. The production number ties them together, and revocation finds its
 * documents by it. A revocation cancels everything in one transaction, and the follow-up and the
 * printing wait until that has ended.
 */
#include "planning/production/gyartas_lista.h"
#include "planning/production/gyartas_kozos.h"

#include <stdexcept>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/dm_storno_tx.h"
#include "data/document_kinds.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/storno_service.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::production {

namespace {

// The sortable columns and what each sorts by.
struct Oszlop {
    const char* nev;
    const char* kifejezes;
};
// The computed egyed_info has no table column, so it sorts by its alias in the SELECT; the others
// sort by their qualified columns.
const Oszlop kOszlopok[] = {
    {"gyartasiszam", "raktar_mozgas_fej.gyartasiszam"},
    {"tetel_nev", "tetel.lang_0000040e"},
    {"sor2", "tetel.sor2"},
    {"sor3", "tetel.sor3"},
    {"sor4", "tetel.sor4"},
    {"mennyiseg", "raktar_mozgas.mennyiseg"},
    {"mee", "mennyisegi_egyseg.lang_0000040e"},
    {"egyed_info", "egyed_info"},
};

// The LEFT JOINs keep a movement line whose item or unit row is missing, with empty texts. A
// sztornozo_bizonylat_kod of 0 means that no document has cancelled this one.
const char* kOszlopLista =
    "SELECT raktar_mozgas.tetel_kod, raktar_mozgas.mennyiseg, coalesce(raktar_mozgas_fej.gyartasiszam, '') AS gyartasiszam, "
    "raktar_mozgas.kod, coalesce(substr(get_egyedi_megjegyzes(raktar_mozgas.kod, 0), 1, 1), '') AS egyed_info, "
    "coalesce(tetel.lang_0000040e, '') AS tetel_nev, coalesce(tetel.sor2, '') AS sor2, coalesce(tetel.sor3, '') AS sor3, "
    "coalesce(tetel.sor4, '') AS sor4, coalesce(mennyisegi_egyseg.lang_0000040e, '') AS mee, "
    "coalesce(raktar_mozgas_fej.sztornozo_bizonylat_kod, 0) AS sztornozo_bizonylat_kod "
    "FROM raktar_mozgas LEFT JOIN raktar_mozgas_fej ON raktar_mozgas_fej.kod = raktar_mozgas.fej_kod "
    "LEFT JOIN tetel ON tetel.kod = raktar_mozgas.tetel_kod "
    "LEFT JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg ";

// The names here have to match the column aliases of kOszlopLista; change the two together.
QList<GyartasListaSor> olvas(const platform::db::Result& r)
{
    using S = GyartasListaSor;
    return platform::db::readRows<S>(
        r, {{"tetel_kod", &S::tetelKod}, {"mennyiseg", &S::mennyiseg}, {"gyartasiszam", &S::gyartasiszam},
            {"kod", &S::kod}, {"egyed_info", &S::egyed_info}, {"tetel_nev", &S::nev}, {"sor2", &S::sor2},
            {"sor3", &S::sor3}, {"sor4", &S::sor4}, {"mee", &S::mee}, {"sztornozo_bizonylat_kod", &S::sztornozo_bizonylat_kod}});
}

} // namespace

GyartasLista::GyartasLista(TDM& dm)
    : m_dm(dm)
{
}

QStringList GyartasLista::rendezesOszlopok()
{
    QStringList out;
    for (const Oszlop& o : kOszlopok) out << QString::fromLatin1(o.nev);
    return out;
}

QList<GyartasListaSor> GyartasLista::termekek(const GyartasListaSzuro& szuro)
{
    QString rend = QStringLiteral("raktar_mozgas_fej.gyartasiszam");
    // The requested name is only compared, never put into the SQL: "mee" selects
    // mennyisegi_egyseg.lang_0000040e, and an unknown name leaves the order by production number.
    for (const Oszlop& o : kOszlopok)
        if (szuro.rendezes == QLatin1String(o.nev)) rend = QString::fromLatin1(o.kifejezes);
    // Both end dates are included. An empty $3 lists each numbered production, a filled one only
    // its exact match. The final sort on raktar_mozgas.kod keeps lines with equal sort values in a
    // fixed order.
    const QString sql = QString::fromLatin1(kOszlopLista)
        + QStringLiteral("WHERE raktar_mozgas_fej.datum BETWEEN $1 AND $2 AND raktar_mozgas_fej.bizonylat_fajta = $4::integer "
                         "AND raktar_mozgas_fej.forras_raktar_kod = 0 AND raktar_mozgas_fej.cel_raktar_kod <> 0 "
                         "AND raktar_mozgas_fej.sztornozott_bizonylat_kod = 0 "
                         "AND (($3 = '' AND raktar_mozgas_fej.gyartasiszam <> '') OR raktar_mozgas_fej.gyartasiszam = $3) "
                         "ORDER BY ")
        + rend + (szuro.csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
        + QStringLiteral(", raktar_mozgas.kod");
    return olvas(mainConnectionOf(m_dm).execPrepared(sql, {szuro.tol, szuro.ig, szuro.gyartasiszam, kinds::Fajta::RaktariBevet}));
}

QList<GyartasListaSor> GyartasLista::anyagok(const QString& gyartasiszam)
{
    // Without this, an empty number would match issues that carry an empty number and belong to no
    // run.
    if (gyartasiszam.isEmpty()) return {};
    const QString sql = QString::fromLatin1(kOszlopLista)
        + QStringLiteral("WHERE raktar_mozgas_fej.gyartasiszam = $1 AND raktar_mozgas_fej.bizonylat_fajta = $2::integer "
                         "AND raktar_mozgas_fej.forras_raktar_kod <> 0 AND raktar_mozgas_fej.cel_raktar_kod = 0 "
                         "AND raktar_mozgas_fej.sztornozott_bizonylat_kod = 0 ORDER BY raktar_mozgas.kod");
    QList<GyartasListaSor> out = olvas(mainConnectionOf(m_dm).execPrepared(sql, {gyartasiszam, kinds::Fajta::RaktariKiadas}));
    // With the number cleared, visszavonhato refuses a material row, so a revocation starts from a
    // product row.
    for (GyartasListaSor& s : out) s.gyartasiszam.clear();
    return out;
}

QString GyartasLista::kerdes(const QString& gyartasiszam)
{
    return QStringLiteral("A '") + gyartasiszam + QStringLiteral("' gyártásiszámú gyártást vissza akarja vonni?");
}

// The product list leaves out the stornos but still shows the documents they cancelled, so the
// row's own cancelling code has to be tested: a row with 812 there is refused, one with 0 passes.
bool GyartasLista::visszavonhato(const GyartasListaSor& sor)
{
    return !sor.gyartasiszam.isEmpty() && sor.sztornozo_bizonylat_kod == 0;
}

VisszavonasEredmeny GyartasLista::visszavonas(const QString& gyartasiszam)
{
    VisszavonasEredmeny e;
    if (gyartasiszam.isEmpty()) return e;
    QString automatikus;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT coalesce(gyartas_bizonylatai_automatikusan_nyomtatodnak, 0) FROM _setup "
                                                         "WHERE userid = $1 ORDER BY kod LIMIT 1"),
                        automatikus, {IniFunct::MainTable.UserId});
    platform::db::Connection& conn = mainConnectionOf(m_dm);
    QList<TBizonylat> sztornok;
    try {
        platform::db::Transaction tx(conn);
        // The stornos of an earlier revocation carry the number too; they
        // are never cancelled in turn (which would bring the run back).
        const platform::db::Result r = conn.execPrepared(
            QStringLiteral("SELECT kod, bizonylat_fajta FROM raktar_mozgas_fej WHERE gyartasiszam = $1 "
                           "AND sztornozott_bizonylat_kod = 0 ORDER BY 1 DESC"),
            {gyartasiszam});
        // Highest code first: if a run was saved as 101 to 104, then 104 is cancelled first, so
        // the products' move to the finished-goods warehouse is undone before the receipt that
        // supplied it.
        for (int i = 0; i < r.rowCount(); ++i) {
            // Each storno works under a savepoint of this transaction.
            const int uj = stornoOf(m_dm).BizonylatSztorno(int(r.asInteger(i, 0)), false, false);
            // A 0 means the storno failed. Leaving the block before the commit drops the earlier
            // ones too: if the third of four fails, the first two do not stand either.
            if (uj == 0) throw platform::db::SilentAbort();
            TBizonylat b;
            b.kod = uj;
            // The storno takes over the kind of the document it cancels; nyomtat needs just this
            // and the code to choose the layout and print.
            b.bizonylat_fajta = int(r.asInteger(i, 1));
            sztornok << b;
        }
        tx.commit();
    } catch (const platform::db::SilentAbort&) {
        // The general message is set only when the follow-up holds no failure text; otherwise
        // uzenet is left as it was. The texts are looked at before run(false) is called.
        if (dmop::callerFollowUpOf(m_dm).failureTexts().isEmpty())
            e.uzenet = QStringLiteral("A visszavonás nem sikerült, a gyártás egyetlen bizonylata sem lett sztornózva.");
        dmop::callerFollowUpOf(m_dm).run(false);
        return e;
    } catch (const std::exception& err) {
        // Any other failure ends the follow-up the same way, but returns the exception's own text.
        dmop::callerFollowUpOf(m_dm).run(false);
        e.uzenet = QString::fromUtf8(err.what());
        return e;
    }
    // By now the transaction is committed and out of scope, so the follow-up works on stornos that
    // stand.
    dmop::callerFollowUpOf(m_dm).run(true);
    e.sikeres = true;
    e.uzenet = QStringLiteral("A visszavonás megtörtént.");
    e.sztornok = sztornok;
    // The stornos print once they stand.
    if (automatikus.trimmed().toInt() == 1) nyomtat(sztornok);
    return e;
}

} // namespace planning::production
