/*
 * Answers the heartbeat's questions to the database, each with a single SQL statement. Functions
 * given the data module use its main connection and return what they find as text, while those
 * given a connection run on the one the caller chose and evaluate the rows here. All of them only
 * read, except ClaimRateDay, which also records the day it claims. Nothing is remembered between
 * calls, so they can be made in any order.
 */
#include "shell/rules/heartbeat_reads.h"

#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/document_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace shell::heartbeat {

namespace {

// Numbers come back as text too; `result` starts empty and is returned as GetSQLResult leaves it.
QString firstText(TDM& dm, const QString& sql, const QVariantList& params = {})
{
    QString result;
    dmsql::GetSQLResult(mainConnectionOf(dm), sql, result, params);
    return result;
}

} // namespace

QString SenderAgeMinutes(TDM& dm)
{
    // Seconds divided by 60 keep their fraction: a start 90 seconds ago gives 1.5. Null starts
    // must be filtered out, because PostgreSQL sorts nulls first in descending order and one of
    // them would be taken as the latest.
    return firstText(dm, QStringLiteral("SELECT EXTRACT(EPOCH FROM(current_timestamp - comm_start))/60  FROM _currentip_nav "
                                   "WHERE not(comm_start is null) ORDER BY comm_start DESC LIMIT 1"));
}

QString InstableProjects(TDM& dm)
{
    // The mark sits on the status, not on the project, so changing it for one status moves all
    // projects in that status in or out of the count.
    return firstText(dm, QStringLiteral("SELECT COUNT(*) FROM projektek WHERE (statusz in (SELECT kod FROM "
                                   "projekt_statusz WHERE instabil_statusz = 1))"));
}

QString PendingPickings(TDM& dm)
{
    // The comparison is strict, so the kind Komissio itself is left out here, while PickingsTotal
    // uses >= and includes it.
    return firstText(dm,
                QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE (sztornozo_bizonylat_kod = 0) AND "
                               "(sztornozott_bizonylat_kod = 0) AND (raktar_mozgas_fej.bizonylat_fajta > $1::int)"),
                {kinds::Fajta::Komissio});
}

QString ServerMessage(TDM& dm, const QString& userId)
{
    return firstText(dm, QStringLiteral("SELECT messages_from_server FROM munkatars WHERE userid = $1"), {userId});
}

bool SeriesLettersClash(platform::db::Connection& conn)
{
    // Unset letters become empty texts and are compared like the others: '', 'E', '' is a clash,
    // because the first and the third are equal. Without a set-up row there is none.
    const platform::db::Result r = conn.exec(QStringLiteral(
        "SELECT COALESCE(bizonylat_betujel_5, '') AS belfoldi, COALESCE(bizonylat_betujel_16, '') AS export, "
        "COALESCE(bizonylat_betujel_18, '') AS eloleg FROM _setup_main ORDER BY kod LIMIT 1"));
    if (r.rowCount() == 0) return false;
    const QString a = r.asString(0, QStringLiteral("belfoldi")), b = r.asString(0, QStringLiteral("export")),
                  c = r.asString(0, QStringLiteral("eloleg"));
    return a == b || a == c || b == c;
}

bool ClaimRateDay(platform::db::Connection& conn, const QDate& day)
{
    // Test and mark are one statement, so two workstations cannot both claim the same day: under
    // PostgreSQL's default isolation the second waits for the row, tests it again, finds the day
    // already stored and updates nothing.
    const platform::db::Result r = conn.exec(
        QStringLiteral("UPDATE _setup_main SET arfolyam_automatikus_frissites_mnbtol_utolsodatum = $1::date "
                       "WHERE kod = (SELECT kod FROM _setup_main ORDER BY kod LIMIT 1) "
                       "AND arfolyam_automatikus_frissites_mnbtol = 1 "
                       "AND (arfolyam_automatikus_frissites_mnbtol_utolsodatum IS NULL "
                       "OR arfolyam_automatikus_frissites_mnbtol_utolsodatum::date <> $1::date) RETURNING kod"),
        {day});
    // A returned row means that this caller has claimed the day. No row means that the day was
    // already taken, the automatic update is switched off or there is no set-up row.
    return r.rowCount() != 0;
}

std::vector<int> ReadyPickings(platform::db::Connection& conn, int raktarKod)
{
    // Inbound kinds are matched by target warehouse, outbound ones by source warehouse and only
    // with rendben = 1. A document is ready when the lines whose shelf quantities add up to the
    // line's quantity are as many as all its lines, leaving out the listed item types. Lines of 5
    // and 3 with shelves 2+3 and 3 give 2 = 2, ready; shelves 2+2 and 3 give 1 against 2, not
    // ready. A line without shelf rows counts only on the right and holds the document back. A
    // document with only left-out types gives 0 = 0 and is ready.
    static const QStringList sql = {
        QStringLiteral("SELECT rmf.kod"),
        QStringLiteral("FROM raktar_mozgas_fej rmf"),
        QStringLiteral("INNER JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"),
        QStringLiteral("WHERE (rmf.sztornozo_bizonylat_kod = 0) AND (rmf.sztornozott_bizonylat_kod = 0)"),
        QStringLiteral("AND ("),
        QStringLiteral("( ( rmf.bizonylat_fajta = ANY($2::int[]) )"),
        QStringLiteral("AND (rmf.cel_raktar_kod = $1) )"),
        QStringLiteral("OR"),
        QStringLiteral("( ( rmf.bizonylat_fajta = ANY($3::int[]) )"),
        QStringLiteral("AND (rmf.forras_raktar_kod = $1)"),
        QStringLiteral("AND (rmf.rendben = 1) )"),
        QStringLiteral(")"),
        QStringLiteral("AND (coalesce((SELECT count(data.rmm) FROM (SELECT rm.mennyiseg as rmm, SUM(rmp.mennyiseg) as rmpm "
                       "FROM raktar_mozgas rm, raktar_mozgas_polc rmp WHERE rm.kod = rmp.rm_kod AND rm.fej_kod = rmf.kod AND "
                       "(rm.tetel_tipus not in (0,8,9,10,11,12)) AND (not(rmp.kod is null)) GROUP BY rm.kod) data WHERE rmm = "
                       "rmpm),'0') = (SELECT COUNT(rm.kod) FROM raktar_mozgas rm WHERE rm.fej_kod = rmf.kod AND "
                       "(rm.tetel_tipus not in (0,8,9,10,11,12)) ))"),
        QString(),
        QStringLiteral("GROUP BY rmf.kod ORDER BY rmf.kod"),
    };
    // The pieces carry no blanks at their ends, so the line break keeps their words apart. The
    // values follow the numbering: $1 the warehouse, $2 the inbound kinds, $3 the outbound kinds.
    const platform::db::Result r
        = conn.exec(sql.join(u'\n'), {qlonglong(raktarKod), kinds::kindsParam(kinds::KindTrait::PickingInbound),
                                      kinds::kindsParam(kinds::KindTrait::PickingOutbound)});
    std::vector<int> kodok;
    for (int i = 0; i < r.rowCount(); ++i) kodok.push_back(int(r.asInteger(i, QStringLiteral("kod"))));
    return kodok;
}

LiveDocument LiveDocumentOf(platform::db::Connection& conn, int kod)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT bizonylat_fajta, COALESCE(raktar_mozgas_bizonylat, '') AS szam FROM raktar_mozgas_fej "
                       "WHERE kod = $1 AND sztornozo_bizonylat_kod = 0 AND sztornozott_bizonylat_kod = 0"),
        {qlonglong(kod)});
    // An unknown kod and a cancelled document look the same to the caller: both give the default
    // LiveDocument.
    if (r.rowCount() == 0) return {};
    return {true, int(r.asInteger(0, QStringLiteral("bizonylat_fajta"))), r.asString(0, QStringLiteral("szam"))};
}

QString DocumentKindText(TDM& dm, int kod)
{
    // Unlike LiveDocumentOf, this does not ask whether the document was cancelled.
    return firstText(dm, QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"), {qlonglong(kod)});
}

QString PickingsTotal(TDM& dm)
{
    return firstText(dm,
                QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod = 0 AND "
                               "sztornozott_bizonylat_kod = 0 AND bizonylat_fajta >= $1::int"),
                {kinds::Fajta::Komissio});
}

QStringList PickingNumbers(TDM& dm, int fajta)
{
    // A document without a number is read as an empty text instead of a null.
    return dmsql::GetSQLResultList(
        mainConnectionOf(dm), QStringLiteral("SELECT COALESCE(raktar_mozgas_bizonylat, '') FROM raktar_mozgas_fej WHERE "
                       "sztornozo_bizonylat_kod = 0 AND sztornozott_bizonylat_kod = 0 AND bizonylat_fajta = $1 "
                       "ORDER BY kod"),
        {fajta});
}

} // namespace shell::heartbeat
