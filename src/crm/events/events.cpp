/*
 * Supplies the settings and callbacks with which the shared master-table editor handles two
 * tables, the event kinds and one partner's log entries, plus the checks and database work behind
 * the log window's buttons. A profile fixes the statement, columns and mandatory fields; the hooks
 * step in when a list is opened or a row is created, calculated, written or logged. The log's
 * hooks share one EsemenyNaploAllapot, which esemenyNaploShow prepares once PartnerKod is set and
 * before the list is opened. Through it a number given during the write reaches the log text and
 * the refresh after the commit.
 */
#include "crm/events/events.h"

#include "data/info_lookups.h"
#include "data/dm_lookups.h"
#include "data/sql_helpers.h"
#include "data/dm_info_records.h"
#include "data/esemeny_naplo.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/core/user_error.h"

using master::MasterEditor;
using master::MasterProfile;
using platform::db::Dataset;

namespace crm {

namespace {

// Statement lines count from 0. The kinds' statement has four written lines, blanks fill it up to
// index 9, and the order by lands at index 10.
constexpr int kKindOrderLine = 10;
// In the log's five-line statement index 3 is the empty slot for the kind filter and index 4 the
// order by. A line inserted above them shifts both, so these constants must move with it.
constexpr int kLogFilterLine = 3;
constexpr int kLogOrderLine = 4;
// linkedPages and writeBackPages both run over pages 1 to 10, and page n sits at list index n - 1.
constexpr int kPages = 10;

QString pageColumn(int n) { return QStringLiteral("kapcsolt_dokumentum%1").arg(n); }

} // namespace

// ---- event kinds ---------------------------------------------------------------

MasterProfile esemenyekProfile()
{
    auto p = master::tableProfile(QStringLiteral("EsemenyekForm"), QStringLiteral("Események"),
                                  QStringLiteral("EsemenyekZQuery"), QStringLiteral("esemeny"),
                                  QStringLiteral("esemenyek"), QStringLiteral("ESEMÉNY"));
    // Both sides go through upper(), so the name filter ignores case. Its parameter has the same
    // name as the filter declared below. Code 0 is left out because 0 stands for "no kind chosen"
    // in the filters.
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from esemeny"),
             QStringLiteral("  where upper(lang_0000040e) like upper(CAST(:esemeny AS text))"),
             QStringLiteral("  and kod <> 0")};
    while (p.sql.size() < kKindOrderLine) p.sql << QString();
    p.sql << QStringLiteral("  order by  lang_0000040e");
    p.orderLine = kKindOrderLine;
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("Az esemény mező nem maradhat üresen!")}};
    master::setReport(p, 25, QStringLiteral("Események"),
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfabetikus sorrendjében készült /"),
                      master::nameReportColumns(QStringLiteral("Esemény"),
                                                {{QStringLiteral("Megjegyzés"), QStringLiteral("targy")}}));
    p.helpPage = 234;
    p.lookupTable = QStringLiteral("esemeny");
    p.multilingual = true;
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("esemeny"), QStringLiteral("Esemény:")}};
    p.firstField = QStringLiteral("lang_0000040e");
    p.columns = master::withAuditColumns(
        master::nameColumns(QStringLiteral("Esemény"), {{QStringLiteral("targy"), QStringLiteral("Megjegyzés")}}));
    return p;
}

// The test looks at the code's sign alone: kLevelEsemeny (-10) is protected, a kind with code 1 is
// not.
master::MasterHooks esemenyekHooks()
{
    master::MasterHooks h;
    // The program's own kinds (negative codes) are kept as they are: a delete
    // stops before the right and the question, an edit after the right.
    h.silentlyProtected = [](MasterEditor& ed) { return ed.query().fieldByName(QStringLiteral("kod")).asInteger() < 0; };
    return h;
}

QList<QPair<int, QString>> esemenyNevek(platform::db::Connection& db)
{
    // Kinds with equal names are ordered by code, which keeps the sequence stable. A null name
    // becomes an empty string, so the kind still gets its row.
    const auto r = db.exec(QStringLiteral("SELECT kod, lang_0000040e FROM esemeny WHERE kod <> 0 ORDER BY lang_0000040e, kod"));
    QList<QPair<int, QString>> out;
    for (int i = 0; i < r.rowCount(); ++i) out.append({int(r.asInteger(i, 0)), r.isNull(i, 1) ? QString() : r.asString(i, 1)});
    return out;
}

// ---- event log -----------------------------------------------------------------

MasterProfile esemenyNaploProfile()
{
    auto p = master::tableProfile(QStringLiteral("EsemenyNaploForm"), QStringLiteral("Esemény napló"),
                                  QStringLiteral("Esemeny_naploZQuery"), QStringLiteral("esemeny_naplo"),
                                  QStringLiteral("esemenynaplo"), QStringLiteral("Esemény-napló"));
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from esemeny_naplo"),
             QStringLiteral("  where partner_kod = :pkod"), QString(), QStringLiteral("  order by naploszam")};
    p.orderLine = kLogOrderLine;
    // The check is on the stored code, not on the shown name, which is only calculated.
    p.mandatory = {{QStringLiteral("esemeny_kod"), QStringLiteral("Az esemény mező nem maradhat üresen!")}};
    master::setReport(p, 26, QStringLiteral("Esemény napló"), QStringLiteral("/ a lista naplószám sorrendben készült /"),
                      {{QStringLiteral("No."), QStringLiteral("naploszam")},
                       {QStringLiteral("Esemény"), QStringLiteral("esemeny")},
                       {QStringLiteral("Dátum"), QStringLiteral("datum")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}});
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.rowLimit = true;
    p.firstField = QStringLiteral("esemeny");
    p.calcFields = {{QStringLiteral("esemeny"), platform::db::FieldType::String}};
    p.columns = master::withAuditColumns({{QStringLiteral("naploszam"), QStringLiteral("No."), 40},
                                          {QStringLiteral("datum"), QStringLiteral("Dátum")},
                                          {QStringLiteral("esemeny"), QStringLiteral("Esemény"), 150},
                                          {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), 250}});
    return p;
}

// The hooks keep the state alive through the shared pointer but hold dm by reference, so dm must
// outlive them.
master::MasterHooks esemenyNaploHooks(TDM& dm, std::shared_ptr<EsemenyNaploAllapot> allapot)
{
    master::MasterHooks h;
    h.beforeOpen = [allapot](MasterEditor&, platform::db::Query& q) {
        q.setParam(QStringLiteral("pkod"), allapot->PartnerKod);
        // The filter line and its parameter go together: esemeny_kod is bound only when the
        // statement names it. Without a filter the line is blanked, not removed, which clears an
        // earlier filter and keeps the order by at index 4.
        if (allapot->esemenySzuro != 0) {
            q.sql().setLine(kLogFilterLine, QStringLiteral("   and esemeny_kod = :esemeny_kod"));
            q.setParam(QStringLiteral("esemeny_kod"), allapot->esemenySzuro);
        } else {
            q.sql().setLine(kLogFilterLine, QString());
        }
    };
    h.newRecord = [allapot](MasterEditor& ed) {
        auto& q = ed.query();
        q.fieldByName(QStringLiteral("partner_kod")).setValue(allapot->PartnerKod);
        q.fieldByName(QStringLiteral("datum")).setValue(QDate::currentDate());
        // 0 means "not numbered yet"; afterWrite replaces it in the table once the row is stored.
        q.fieldByName(QStringLiteral("naploszam")).setValue(0);
        q.fieldByName(QStringLiteral("megjegyzes")).setValue(QString());
        q.fieldByName(QStringLiteral("leiras")).setValue(QString());
        q.fieldByName(QStringLiteral("email_kuldemeny_szam")).setValue(0);
    };
    h.calcFields = [&dm](Dataset& ds) {
        QString nev;
        // The name is set even when the kind is null, so such a row shows an empty text.
        const auto& kind = ds.fieldByName(QStringLiteral("esemeny_kod"));
        if (!kind.isNull()) lookupsOf(dm).GetEsemenyNev(int(kind.asInteger()), nev);
        ds.fieldByName(QStringLiteral("esemeny")).setValue(nev);
    };
    // A new entry is numbered inside its own write, under the partner's lock.
    h.afterWrite = [allapot](MasterEditor& ed, platform::db::Connection& db) {
        // An edited entry keeps its number. For a new one the next number is asked for and stored
        // on the connection handed in, and the partner comes from the written row, not from the
        // window's state.
        if (!ed.isInserting()) return;
        const int partner = ed.rowValue(QStringLiteral("partner_kod")).toInt();
        const int n = esemenynaplo::KovetkezoNaploszam(db, partner);
        db.exec(QStringLiteral("UPDATE esemeny_naplo SET naploszam = $2::integer WHERE kod = $1::integer"),
                {ed.rowValue(QStringLiteral("kod")).toLongLong(), n});
        // Kept aside because the editor's row was filled with 0 and the update went straight to
        // the table.
        allapot->utolsoNaploszam = n;
    };
    h.logText = [allapot](Dataset& ds) {
        // For a new entry the row may still say 0. With naploszam 0, utolsoNaploszam 17 and kod
        // 502 the text ends in "; 17; 502", while an edited entry uses its own number.
        int n = int(ds.fieldByName(QStringLiteral("naploszam")).asInteger());
        if (n <= 0) n = allapot->utolsoNaploszam;
        return allapot->partnerNev + QStringLiteral("; ") + QString::number(n) + QStringLiteral("; ")
               + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    // The row read again shows the number it got.
    h.afterPostCommitted = [allapot](MasterEditor& ed) {
        // Nonzero only after a new entry was numbered, so a plain edit skips the extra read. It is
        // cleared first, so that the next write cannot take over this number.
        if (allapot->utolsoNaploszam == 0) return;
        allapot->utolsoNaploszam = 0;
        ed.Frissit();
    };
    h.filterLabels = [&dm, allapot](const MasterEditor&) {
        QStringList out;
        if (allapot->esemenySzuro != 0) {
            QString nev;
            lookupsOf(dm).GetEsemenyNev(allapot->esemenySzuro, nev);
            out << QStringLiteral("Esemény:") + nev;
        }
        return out;
    };
    return h;
}

// PartnerKod must already be set, as the name is looked up by it. Filter and last number go back
// to 0, so nothing carries over from the previous partner.
void esemenyNaploShow(TDM& dm, EsemenyNaploAllapot& allapot)
{
    CloseLookup(dm, QStringLiteral("esemeny"));
    TPartnerInfo p;
    lookupsOf(dm).GetPartnerInfo(allapot.PartnerKod, 0, 0, p);
    // A code above 0 in the result shows that the partner was found; otherwise the name stays
    // empty.
    allapot.partnerNev = p.Kod > 0 ? p.nev : QString();
    allapot.esemenySzuro = 0;
    allapot.utolsoNaploszam = 0;
}

// A missing field, a null kind and code 0 all allow the choice; only a stored negative kind
// forbids it.
bool kindPickAllowed(const Dataset& ds)
{
    const auto* f = ds.findField(QStringLiteral("esemeny_kod"));
    return !f || f->isNull() || f->asInteger() >= 0;
}

// Only page 1 decides: an entry with page 2 filled but page 1 null does not open.
bool linkedDocumentAllowed(const Dataset& ds)
{
    const auto* f = ds.findField(pageColumn(1));
    return ds.isActive() && !ds.isEmpty() && f && !f->isNull();
}

// New entries start with 0 here, which counts as no e-mail.
bool emailStatusAllowed(const Dataset& ds)
{
    const auto* f = ds.findField(QStringLiteral("email_kuldemeny_szam"));
    return ds.isActive() && !ds.isEmpty() && f && f->asInteger() > 0;
}

// The protection is checked before the edit starts, so a refused entry is not touched. An edit
// already open is reused. Modositas() may fail to enter edit mode, hence the second check before
// the value is set.
bool setEventKind(MasterEditor& ed, int kod)
{
    auto& q = ed.query();
    if (!kindPickAllowed(q)) return false;
    if (!ed.isEditing()) ed.Modositas();
    if (!ed.isEditing()) return false;
    q.fieldByName(QStringLiteral("esemeny_kod")).setValue(kod);
    return true;
}

// The result has ten items whatever the row holds; a missing or null column gives empty bytes.
// This keeps the positions in line with the page numbers writeBackPages works from.
QList<QByteArray> linkedPages(const Dataset& ds)
{
    QList<QByteArray> out;
    for (int n = 1; n <= kPages; ++n) {
        const auto* f = ds.findField(pageColumn(n));
        out << (f && !f->isNull() ? f->asBytes() : QByteArray());
    }
    return out;
}

// `before` must be the pages as read when the user started, because it serves both to find the
// changes and to detect a conflict. Pages missing from a shorter `after` are left alone.
void writeBackPages(platform::db::Connection& db, int kod, const QList<QByteArray>& before, const QList<QByteArray>& after)
{
    auto tx = platform::db::Transaction::joinOrBegin(db);
    for (int n = 1; n <= kPages && n <= after.size(); ++n) {
        const QByteArray& page = after.at(n - 1);
        // Only a page that came back changed and filled is written: what the
        // user did not touch stays as stored.
        if (page.isEmpty() || (n <= before.size() && before.at(n - 1) == page)) continue;
        // The column comes from the fixed pattern above, never from data. The
        // page is written only over what the editor started from: a page
        // another workstation changed meanwhile is not overwritten.
        const QByteArray start = n <= before.size() ? before.at(n - 1) : QByteArray();
        // For page 3 the pattern names kapcsolt_dokumentum3 and kapcsolt_dokumentum3_tipusa. The
        // coalesce makes a null column equal to the empty bytes linkedPages returned for it, so a
        // page can be filled for the first time.
        const auto r = db.exec(QStringLiteral("UPDATE esemeny_naplo SET %1 = $2::bytea, %1_tipusa = 'RTF' "
                                              "WHERE kod = $1::integer AND coalesce(%1, ''::bytea) = $3::bytea")
                                   .arg(pageColumn(n)),
                               {qlonglong(kod), page, start});
        // No affected row means that the entry is gone or the stored page is no longer the
        // starting one. The exception leaves before the commit below, so pages already written in
        // this loop are not committed here.
        if (r.affectedRows() != 1)
            throw platform::UserError(
                QStringLiteral("A kapcsolt dokumentum %1. lapját közben más módosította, a változás nem került mentésre.")
                    .arg(n));
    }
    tx.commit();
}

QString emailStatusText(TDM& dm, platform::db::Connection& info, int mailId)
{
    // The join gives a row only if at least one sending attempt was logged, and the highest log
    // code is the latest attempt. The result is a flat list, read below by position: 0 status, 1
    // time, 2 subject, 3 recipient, 4 attachment, 5 and 6 the two codes.
    const QStringList r = dmsql::GetSQLAllColumnResultList(
        info,
        QStringLiteral("SELECT sending_mail_log.send_status, to_char(sending_mail_log.sended, 'YYYY.MM.DD. HH24:MI:SS'), "
                       "sending_mail.subject, sending_mail.to_addr, sending_mail.attached_filename, "
                       "sending_mail.kod as sending_mail_kod, sending_mail_log.kod as sending_mail_log_kod "
                       "FROM sending_mail_log, sending_mail WHERE sending_mail.kod = sending_mail_log.mail_id "
                       "AND sending_mail_log.mail_id = $1::integer ORDER BY sending_mail_log.kod DESC LIMIT 1"),
        {qlonglong(mailId)});
    // A short list means no attempt was found; an empty status is treated the same way.
    if (r.size() < 7 || r.at(0).isEmpty()) return QStringLiteral("Az elküldés még nem történt meg.");
    // Any other status that is not empty is reported as an error.
    const QString eredmeny = r.at(0) == QLatin1String("sended")
                                 ? QStringLiteral("küldés eredményesen lefutott (az érkeztető szerver esetleges válasza "
                                                  "a feladó címére érkezik meg)")
                                 : QStringLiteral("hiba a küldés során");
    return QStringList{QStringLiteral("Küldemény: ") + r.at(2) + QStringLiteral("( ") + r.at(4) + QStringLiteral(")"),
                       QStringLiteral("Címzett: ") + r.at(3), QStringLiteral("Küldés eredménye: ") + eredmeny,
                       QStringLiteral("Küldés időpontja: ") + r.at(1),
                       QStringLiteral("{debug: mail_id ") + r.at(5) + QStringLiteral("; send_id ") + r.at(6)
                           + QStringLiteral("}")}
        .join(QLatin1Char('\n'));
}

} // namespace crm
