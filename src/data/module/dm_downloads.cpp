// Reference tables copied once from the maker's information database (the
// postal offices and pick-up points, the public-space kinds), and three small
// look-ups: the country list, a stored file's record, a process header.

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include "data/courier_imports.h"
#include "data/dm.h"
#include "data/reference_lookups.h"
#include "data/module/dm_reference_download.h"
#include "data/ini_funct_log.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"

namespace {

// The column list of an entry serves both the SELECT at the source and the INSERT here, so its
// columns must exist on both sides under the same names.
const TDM::ReferenceDownload kPostalTables[] = {
    {"_mpl_postai_szolgaltatohelyek", "MPL POSTA tábla letöltése a gyártó szerveréről ...",
     "kod, telepules, postanev, iranyitoszam, cim", "kod", "_mpl_postai_szolgaltatohelyek_kod_seq", " ORDER BY kod"},
    {"_mpl_mol_postapontok", "MPL MOL Postapont tábla letöltése a gyártó szerveréről ...",
     "kod, telepules, iranyitoszam, cim, pontnev", "kod", "_mpl_mol_postapontok_kod_seq", " ORDER BY kod"},
};

const TDM::ReferenceDownload kKozterulet = {"_kozterulet", "Közterületnév lista letöltése a gyártó szerveréről ...",
                                            "kod, kozterulet", "kod", "_kozterulet_kod_seq", " ORDER BY kod"};

} // namespace

// Copies one table, and only while ours is empty. The source is queried before our transaction
// opens, so a source that cannot be reached leaves our table as it was. Standard exceptions end in
// the log instead of at the caller, so a loop over several tables goes on after one fails.
void downloadReferenceTable(TDM& dm, const TDM::ReferenceDownload& rd)
{
    const QString table = QString::fromLatin1(rd.table);
    try {
        // A single row is enough to count as downloaded: later changes at the source are not
        // fetched, and an empty source table is asked again at the next call.
        if (dm.ZConnection.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table).asInteger(0, 0) != 0) return;
        const auto rows = dm.ZConnection_info.exec(QStringLiteral("SELECT ") + QLatin1String(rd.columns)
                                                + QStringLiteral(" FROM ") + table + QLatin1String(rd.order));
        if (dm.Startup.Splash()) dm.Startup.Splash()->SetTableName(QString::fromUtf8(rd.heading));
        const int columns = rows.columnCount();
        // The values go by column name as text cast to our column's own type
        // (read from the catalogue), so a source column of another type still
        // copies, any text (an apostrophe too) goes in as it is, and a value
        // that does not fit fails its table.
        QString placeholders;
        // Splitting "kod, kozterulet" at the comma leaves a space before the second name, so names
        // are trimmed before the look-up below.
        const QStringList names = QString::fromLatin1(rd.columns).split(u',');
        QHash<QString, QString> types;
        const auto catalogue = dm.ZConnection.exec(QStringLiteral("SELECT attname, format_type(atttypid, atttypmod) "
                                                               "FROM pg_attribute WHERE attrelid = $1::regclass "
                                                               "AND attnum > 0 AND NOT attisdropped"),
                                                {table});
        for (int r = 0; r < catalogue.rowCount(); ++r) types.insert(catalogue.asString(r, 0), catalogue.asString(r, 1));
        for (int c = 1; c <= columns; ++c) {
            const QString type = types.value(names.value(c - 1).trimmed());
            // Parameters count from 1 but names from 0. If kod is integer and kozterulet is text,
            // the list becomes $1::integer, $2::text; a column the catalogue does not know goes
            // without a cast.
            placeholders += (c > 1 ? QStringLiteral(", $") : QStringLiteral("$")) + QString::number(c);
            if (!type.isEmpty()) placeholders += QStringLiteral("::") + type;
        }
        const QString insert = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
            + QLatin1String(rd.columns) + QStringLiteral(") VALUES (") + placeholders + u')';
        // One table is all or nothing: a table that fails stays empty and is
        // tried again at the next start.
        platform::db::Transaction tr(dm.ZConnection);
        for (int r = 0; r < rows.rowCount(); ++r) {
            QVariantList values;
            for (int c = 0; c < columns; ++c)
                values << (rows.isNull(r, c) ? QVariant() : QVariant(rows.asString(r, c)));
            dm.ZConnection.execPrepared(insert, values);
            // Runs at rows 0, 200, 400 and so on, so the splash window can repaint during a long
            // copy. User input waits, because a click handled here could start other work in the
            // middle of the transaction.
            if (r % 200 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // The rows bring their own kod values, which do not move the sequence. With 2750 as the
        // highest kod, the next generated one is 2751 instead of a duplicate. With no rows max is
        // NULL, and setval then changes nothing.
        dm.ZConnection.exec(QStringLiteral("SELECT setval('\"%1\"', max(\"%2\")) FROM \"%3\"")
                             .arg(QLatin1String(rd.sequence), QLatin1String(rd.idColumn), table));
        tr.commit();
    } catch (const std::exception& e) {
        IniFunct::WriteLog(table + QStringLiteral(" letöltése: ") + QString::fromUtf8(e.what()));
    }
}

// The second table is tried even when the first fails, since the failure is logged inside the
// call. The empty name at the end clears the last heading.
void CourierImportService::mpl_tabla_teszt()
{
    for (const TDM::ReferenceDownload& rd : kPostalTables) downloadReferenceTable(m_dm, rd);
    if (m_dm.Startup.Splash()) m_dm.Startup.Splash()->SetTableName(QString());
}

void CourierImportService::kozterulet_teszt()
{
    downloadReferenceTable(m_dm, kKozterulet);
    if (m_dm.Startup.Splash()) m_dm.Startup.Splash()->SetTableName(QString());
}

// ---- The data module's reference downloads are CourierImportService's -------------

void TDM::mpl_tabla_teszt()
{
    courierImportsOf(*this).mpl_tabla_teszt();
}

void TDM::kozterulet_teszt()
{
    courierImportsOf(*this).kozterulet_teszt();
}

// Nothing is caught here, so a database error reaches the caller; an empty table gives an empty
// list.
QStringList dmref::GetCountryList_from_database(platform::db::Connection& conn)
{
    QStringList out;
    const auto r = conn.exec(QStringLiteral("SELECT ctr_name FROM wsh_co_country ORDER BY ctr_name"));
    for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
    return out;
}

// A kod of 0 or less leaves info untouched. A kod without a row leaves info.kod 0 and nev empty,
// but the other fields keep what they held, so pass a fresh info and test info.kod before using
// the rest.
void dmref::GetFileEgysegInfo(platform::db::Connection& conn, int kod, TFileEgyseg& info)
{
    if (kod <= 0) return;
    info.kod = 0;
    info.nev.clear();
    const auto r = conn.exec(
        QStringLiteral("SELECT kod, COALESCE(nev, '') AS nev, COALESCE(kiterjesztes, '') AS kiterjesztes, "
                       "COALESCE(mappa, 0) AS mappa, COALESCE(mappa_kod, 0) AS mappa_kod, betoltve, modositva, "
                       "COALESCE(tulajdonos, 0) AS tulajdonos, COALESCE(jogosultsag_olvasas, 0) AS jo, "
                       "COALESCE(jogosultsag_modositas, 0) AS jm, COALESCE(jogosultsag_torles, 0) AS jt, "
                       "COALESCE(jogosultsag_tulaj_olvasas, 0) AS jto, COALESCE(jogosultsag_tulaj_modositas, 0) AS jtm, "
                       "COALESCE(jogosultsag_tulaj_torles, 0) AS jtt, COALESCE(tulajdonos_userid, '') AS tu "
                       "FROM fajl_tar WHERE kod = $1::integer"),
        {kod});
    if (r.rowCount() != 1) return;
    // Columns are matched to members by name, so the short aliases such as jo and jtt must agree
    // between the SELECT and this list. betoltve and modositva have no COALESCE and can arrive as
    // NULL.
    platform::db::readRow(
        r, 0, info, {{"kod", &TFileEgyseg::kod}, {"nev", &TFileEgyseg::nev},
                     {"kiterjesztes", &TFileEgyseg::kiterjesztes}, {"mappa", &TFileEgyseg::mappa},
                     {"mappa_kod", &TFileEgyseg::mappa_kod}, {"betoltve", &TFileEgyseg::betoltve},
                     {"modositva", &TFileEgyseg::modositva}, {"tulajdonos", &TFileEgyseg::tulajdonos},
                     {"jo", &TFileEgyseg::jogosultsag_olvasas}, {"jm", &TFileEgyseg::jogosultsag_modositas},
                     {"jt", &TFileEgyseg::jogosultsag_torles}, {"jto", &TFileEgyseg::jogosultsag_tulaj_olvasas},
                     {"jtm", &TFileEgyseg::jogosultsag_tulaj_modositas},
                     {"jtt", &TFileEgyseg::jogosultsag_tulaj_torles}, {"tu", &TFileEgyseg::tulajdonos_userid}});
}

// Keeps the same contract as GetFileEgysegInfo; felelos_kod holds its old value when no row is
// found.
void dmref::Getfolyamat_def_fejInfo(platform::db::Connection& conn, int kod, Tfolyamat_def_fej& info)
{
    if (kod <= 0) return;
    info.kod = 0;
    info.nev.clear();
    const auto r = conn.exec(QStringLiteral("SELECT kod, COALESCE(nev, ''), COALESCE(felelos_kod, 0) "
                                                   "FROM folyamat_def_fej WHERE kod = $1::integer"),
                                    {kod});
    if (r.rowCount() != 1) return;
    // Read by position, so the order of the SELECT list matters here.
    info.kod = int(r.asInteger(0, 0));
    info.nev = r.asString(0, 1);
    info.felelos_kod = int(r.asInteger(0, 2));
}
