// Project look-ups: the project record, its turnover summary and date span;
// the partner event log.

#include <stdexcept>

#include <QtCore/QFile>

#include "data/dm.h"
#include "data/project_lookups.h"
#include "data/module/dm_topic_helpers.h"
#include "data/esemeny_naplo.h"
#include "data/project_turnover.h"
#include "platform/db/row_reader.h"
#include "platform/db/transaction.h"

using platform::db::Result;

// Fills info from the project's row. An unknown key is not reported as an error: the record then
// holds its defaults.
void dmprojects::GetProjektInfo(platform::db::Connection& conn, int projekt, TProjektInfo& info)
{
    // Cleared first so that nothing from an earlier project survives when no row is found.
    info = TProjektInfo();
    const auto r = conn.exec(
        QStringLiteral("SELECT kod, besorolas, partner_kod, helyszin, leiras, rogzites, datum1, datum2, utemezes, vegzi, "
                       "ellenorzi, megjegyzes, hasznalatban, statusz, bejelento, forditott_adozas, "
                       "forditott_adozas_afakulcs FROM projektek WHERE kod = $1::integer"),
        {qlonglong(projekt)});
    if (r.rowCount() > 0) {
        // The column utemezes is listed twice on purpose of the mapping: one value fills both
        // utemezes and utemezes2.
        platform::db::readRow(
            r, 0, info, {{"kod", &TProjektInfo::kod}, {"besorolas", &TProjektInfo::besorolas},
                         {"partner_kod", &TProjektInfo::partner_kod}, {"helyszin", &TProjektInfo::helyszin},
                         {"leiras", &TProjektInfo::leiras}, {"rogzites", &TProjektInfo::rogzites},
                         {"datum1", &TProjektInfo::datum1}, {"datum2", &TProjektInfo::datum2},
                         {"utemezes", &TProjektInfo::utemezes}, {"utemezes", &TProjektInfo::utemezes2},
                         {"vegzi", &TProjektInfo::vegzi}, {"ellenorzi", &TProjektInfo::ellenorzi},
                         {"megjegyzes", &TProjektInfo::megjegyzes}, {"hasznalatban", &TProjektInfo::hasznalatban},
                         {"statusz", &TProjektInfo::statusz}, {"bejelento", &TProjektInfo::bejelento},
                         {"forditott_adozas", &TProjektInfo::forditott_adozas},
                         {"forditott_adozas_afakulcs", &TProjektInfo::forditott_adozas_afakulcs}});
    }
    // The key as text, padded with zeros to eight places: 123 becomes 00000123, and a longer
    // number is left whole. This also runs when no row was found.
    info.kod_szoveg = QString::number(info.kod).rightJustified(8, QLatin1Char('0'));
}

// Chooses the selection by mode, where kod is a project key, a partner key or ignored, and returns
// a single summary record.
void dmprojects::GetProjektForgalomInfo(platform::db::Connection& conn, int kod, const QString& mode, TProjektForgalomInfo& info)
{
    // The empty mode sums every project whatever the code; the other two
    // leave the record empty for code 0. A mode outside the three is a
    // programming error: it must not turn into a summary of every project.
    dmprojects::TurnoverSelection sel;
    if (mode == QLatin1String("projekt")) {
        sel.scope = dmprojects::TurnoverScope::Projects;
        sel.projects = {kod};
    } else if (mode == QLatin1String("partner")) {
        sel.scope = dmprojects::TurnoverScope::Partner;
        sel.partner = kod;
    } else if (mode.isEmpty()) {
        sel.scope = dmprojects::TurnoverScope::All;
    } else {
        // Thrown before info is touched, so the caller's record stays as it was.
        throw std::invalid_argument(QStringLiteral("GetProjektForgalomInfo - érvénytelen mode: \"%1\"").arg(mode).toStdString());
    }
    // Tested after the mode, so an unknown mode throws even with code 0.
    if (kod == 0 && !mode.isEmpty()) {
        info = dmprojects::emptyRecord();
        return;
    }
    // perProject is left at its default here. Taking front() depends on it being false, as only
    // then does ProjectTurnover supply an empty record when nothing matches.
    info = dmprojects::ProjectTurnover(conn, sel).front();
    // The result is a summary, so it carries no key, not even the one asked for.
    info.kod = 0;
}

// Finds the span covering the project's own dates, its planning entries and its documents; projekt
// 0 means all projects. The order matters: own dates first, then widening, then today for what is
// still missing.
void dmprojects::GetMaxMinProjektDatum(platform::db::Connection& conn, int projekt, QDate& start, QDate& end)
{
    const QVariantList params{qlonglong(projekt)};
    // No row and a NULL both give an invalid date, which the steps below read as missing.
    const auto d = [](const Result& r, int c) { return r.rowCount() && !r.isNull(0, c) ? r.asDate(0, c) : QDate(); };
    // The condition on $1 in the second statement always holds there; it lets both statements take
    // the same parameter list.
    const auto p = projekt != 0
                       ? conn.exec(QStringLiteral("SELECT datum1, datum2 FROM projektek WHERE kod = $1::integer"), params)
                       : conn.exec(QStringLiteral("SELECT min(datum1), max(datum2) FROM projektek "
                                                         "WHERE kod <> 0 AND $1::integer = 0"),
                                          params);
    start = d(p, 0);
    end = d(p, 1);
    // A date before the start or after the end widens the span; a missing
    // start or end counts as the earliest date.
    const auto widen = [&](const QDate& lowest, const QDate& highest) {
        // A missing start is not filled in, because nothing can be earlier than it, while a
        // missing end takes any valid date. A span from day 10 to day 20 with entries on days 5
        // and 25 becomes 5 to 25.
        if (lowest.isValid() && start.isValid() && lowest < start) start = lowest;
        if (highest.isValid() && (!end.isValid() || highest > end)) end = highest;
    };
    const auto k = conn.exec(QStringLiteral("SELECT min(datum), max(datum) FROM projektek_konyveles "
                                                   "WHERE ($1::integer = 0 OR projekt = $1::integer)"),
                                    params);
    widen(d(k, 0), d(k, 1));
    const auto f = conn.exec(QStringLiteral("SELECT min(datum), max(datum), max(fiz_hatarido) FROM raktar_mozgas_fej "
                                                   "WHERE ($1::integer = 0 OR projekt = $1::integer)"),
                                    params);
    widen(d(f, 0), d(f, 1));
    // A payment deadline can only move the end, so the lowest date is passed as missing.
    widen(QDate(), d(f, 2));
    // Must come after all widening: today put in earlier would be compared with the real dates as
    // if it were one of them.
    if (!start.isValid() || !end.isValid()) {
        // The date is the server's, so it does not depend on the workstation's clock.
        const QDate today = conn.exec(QStringLiteral("SELECT current_date")).asDate(0, 0);
        if (!start.isValid()) start = today;
        if (!end.isValid()) end = today;
    }
}

void dmprojects::GetEsemenyInfo(platform::db::Connection& conn, int kod, TEsemenyInfo& info)
{
    // A kod of 0 tells the caller that no entry was found. The other fields are not cleared and
    // keep what they held before.
    info.kod = 0;
    const auto r = conn.exec(QStringLiteral("SELECT kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, partner_kod "
                                                   "FROM esemeny_naplo WHERE kod = $1::integer"),
                                    {qlonglong(kod)});
    if (r.rowCount() != 1) return;
    const auto i = [&](const QString& c) { return r.isNull(0, c) ? 0 : int(r.asInteger(0, c)); };
    const auto s = [&](const QString& c) { return r.isNull(0, c) ? QString() : r.asString(0, c); };
    info.kod = i(QStringLiteral("kod"));
    info.naploszam = i(QStringLiteral("naploszam"));
    info.esemeny_kod = i(QStringLiteral("esemeny_kod"));
    info.megjegyzes = s(QStringLiteral("megjegyzes"));
    info.leiras = s(QStringLiteral("leiras"));
    const QString datum = QStringLiteral("datum");
    info.datum = r.isNull(0, datum) ? QDate() : r.asDate(0, datum);
    info.partner_kod = i(QStringLiteral("partner_kod"));
}

// Files an entry with the contents of an RTF file. With another kind, or a file that is missing or
// cannot be opened, the entry is still filed, just without a document.
int esemenynaplo::AddNew_Esemeny(platform::db::Connection& conn, int partnerKod, const QString& megjegyzes,
                                 const QString& leiras, const QDate& datum, const QString& fileName,
                                 const QString& fileKind, int emailKuldemenySzam)
{
    QByteArray rtf;
    if (fileKind == QLatin1String("RTF") && !fileName.isEmpty() && QFile::exists(fileName)) {
        QFile f(fileName);
        if (f.open(QIODevice::ReadOnly)) rtf = f.readAll();
    }
    return AddRtf(conn, partnerKod, megjegyzes, leiras, datum, rtf, emailKuldemenySzam);
}

namespace {
// The partner's numbering lock: the pair (ZarKulcs, partner).
constexpr char kZarSql[] = "SELECT pg_advisory_xact_lock($1::integer, $2::integer)";
} // namespace

int esemenynaplo::AddRtf(platform::db::Connection& conn, int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
                         const QByteArray& rtf, int emailKuldemenySzam)
{
    auto& ZConnection = conn;
    // The document stays null, and its type an empty text, when there is no RTF content.
    QVariant document, documentKind = QString();
    if (!rtf.isEmpty()) {
        document = rtf;
        documentKind = QStringLiteral("RTF");
    }
    // The journal number is the next free one of the partner's entries,
    // taken under the partner's numbering lock so that two workstations
    // filing at once get consecutive numbers.
    // (The number is found by the insert itself, as KovetkezoNaploszam
    // finds it, after the lock; the lock and the insert go in one exchange.)
    auto tx = platform::db::Transaction::joinOrBegin(ZConnection);
    // The lock has to be a statement of its own before the insert. At PostgreSQL's default
    // isolation each statement sees what was committed when it began, so the insert, starting
    // after the wait, sees the other workstation's number. A highest number of 7 gives 8, and a
    // partner without entries starts at 1.
    const auto valasz = ZConnection.execPreparedBatch(
        {{QByteArray(kZarSql), {qlonglong(esemenynaplo::ZarKulcs), qlonglong(partnerKod)}},
         {QByteArrayLiteral(
              "INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, "
              "kapcsolt_dokumentum1, kapcsolt_dokumentum1_tipusa, email_kuldemeny_szam, c_userid, c_date, c_time) "
              "VALUES ($1::integer, (SELECT COALESCE(max(naploszam), 0) + 1 FROM esemeny_naplo "
              "WHERE partner_kod = $1::integer AND naploszam > 0), -10, $2, $3, $4::date, $5::bytea, $6, "
              "$7::integer, $8, current_date, localtime) RETURNING kod"),
          {qlonglong(partnerKod), esemenynaplo::Megjegyzes(megjegyzes), leiras,
           datum.isValid() ? QVariant(datum) : QVariant(), document, documentKind, qlonglong(emailKuldemenySzam),
           dmtopic::StampUserId()}}});
    // The first result belongs to the lock, the second to the insert.
    const auto& r = valasz[1];
    // This is the new row's key, not its journal number.
    const int kod = int(r.asInteger(0, 0));
    tx.commit();
    return kod;
}

// ---- the event log's numbering lock and filed printed forms ---------------

namespace esemenynaplo {

// Waits until no other transaction holds this partner's lock; other partners are not held up.
// PostgreSQL releases it when the transaction ends, so without an open transaction it would be
// gone as soon as the statement finished.
void Zar(platform::db::Connection& db, int partnerKod)
{
    db.exec(QString::fromLatin1(kZarSql), {qlonglong(ZarKulcs), qlonglong(partnerKod)});
}

// The number is only reserved while the lock lasts, so call this in the same transaction as the
// insert that uses it.
int KovetkezoNaploszam(platform::db::Connection& db, int partnerKod)
{
    Zar(db, partnerKod);
    const auto r = db.exec(QStringLiteral("SELECT COALESCE(max(naploszam), 0) + 1 FROM esemeny_naplo "
                                          "WHERE partner_kod = $1::integer AND naploszam > 0"),
                           {qlonglong(partnerKod)});
    return int(r.asInteger(0, 0));
}

// Cuts the text to its first 100 characters; a shorter one is unchanged.
QString Megjegyzes(const QString& megjegyzes) { return megjegyzes.left(100); }

int AddNyomtatvany(TDM& dm, int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
                   const QString& doccode, const QList<QByteArray>& oldalak)
{
    auto& ZConnection = dm.ZConnection;
    QString columns, values;
    // These seven values are $1 to $7. The last is a placeholder for the journal number, which is
    // known only once the lock is held.
    QVariantList params{qlonglong(partnerKod), Megjegyzes(megjegyzes), leiras,
                        datum.isValid() ? QVariant(datum) : QVariant(), doccode.left(10), dmtopic::StampUserId(), 0};
    // At most ten pages are stored; further ones are left out.
    for (int n = 1; n <= 10 && n <= oldalak.size(); ++n) {
        // An empty page is skipped but keeps its place: with pages 1 and 3 filled, columns 1 and 3
        // are written, from $8 and $9.
        if (oldalak.at(n - 1).isEmpty()) continue;
        // Column names come from this fixed pattern, never from data.
        columns += QStringLiteral(", kapcsolt_dokumentum%1, kapcsolt_dokumentum%1_tipusa").arg(n);
        params << oldalak.at(n - 1);
        // The page was appended just before, so the list's size is its parameter number.
        values += QStringLiteral(", $%1::bytea, 'RTF'").arg(params.size());
    }
    auto tx = platform::db::Transaction::joinOrBegin(ZConnection);
    // Index 6 is $7. The number is taken inside the transaction, so the lock holds until the row
    // is in.
    params[6] = KovetkezoNaploszam(ZConnection, partnerKod);
    const auto r = ZConnection.exec(
        QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, "
                       "doccode, c_userid, c_date, c_time")
            + columns
            + QStringLiteral(") VALUES ($1::integer, $7::integer, -10, $2, $3, $4::date, $5, $6, current_date, localtime")
            + values + QStringLiteral(") RETURNING kod"),
        params);
    const int kod = int(r.asInteger(0, 0));
    tx.commit();
    return kod;
}

} // namespace esemenynaplo
