// The online-invoice log's reading and its two changes.

#include "tax/nav_log.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTime>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/result.h"

namespace tax {

namespace {

// The lines the open handler fills.
constexpr int kSearchLine = 20;
// The filter lines follow the "where" line at index 9, so the text put in them begins with "and".
// The order line has to come last, since SQL takes "order by" after the conditions.
constexpr int kQuestionableLine = 21;
constexpr int kHiddenLine = 22;
constexpr int kStatusLine = 23;
constexpr int kOrderLine = 24;

// Pairs a key the list may ask for with the SQL it stands for. The expression is what goes into
// the statement, never the key as received, so a sort key cannot bring text of its own into the
// SQL.
struct SortKey {
    const char* key;
    const char* expression;
};

// The columns a list may be ordered by. The status text is worked out per
// row, so its title orders by the sender's status it comes from.
constexpr SortKey kSortKeys[] = {
    {"1", "1"},
    {"log_id", "nav_invoices.log_id"},
    {"bizonylatszam", "raktar_mozgas_fej.bizonylatszam"},
    {"raktar_mozgas_fej.bizonylatszam", "raktar_mozgas_fej.bizonylatszam"},
    {"datum", "raktar_mozgas_fej.c_date"},
    {"ido", "raktar_mozgas_fej.c_time"},
    {"transaction_id", "nav_invoices.transaction_id"},
    {"nav_invoices.transaction_id", "nav_invoices.transaction_id"},
    {"send_timestamp", "nav_invoices.send_timestamp"},
    {"nav_invoices.send_timestamp", "nav_invoices.send_timestamp"},
    {"statusz", "nav_invoices.invoice_status"},
    {"invoice_status", "nav_invoices.invoice_status"},
    {"query_timestamp", "nav_invoices.query_timestamp"},
    {"nav_invoices.query_timestamp", "nav_invoices.query_timestamp"},
    {"warn_error_codes", "nav_invoices.warn_error_codes"},
    {"abort_error_codes", "nav_invoices.abort_error_codes"},
};

// Called after the update has hit its row. The status logged is the one the list had read, not one
// read back from the table. It is filled in last, so a percent sign in it cannot be taken for a
// place marker.
void audit(TDM& dm, const QString& what, const NavLogRow& row)
{
    auditOf(dm).AddLogItem(what, QStringLiteral("log_id: %1, fej_kod: %2, előző státusz: %3")
                            .arg(row.logId)
                            .arg(row.fejKod)
                            .arg(row.invoiceStatus));
}

} // namespace

// Both ends count as whole days: with 10 March as `today` the list runs from 7 March 00:00 to the
// end of 10 March.
NavLogFilter NavLogFilter::defaults(const QDate& today)
{
    NavLogFilter f;
    f.from = today.addDays(-3);
    f.to = today;
    return f;
}

// The comparison is exact, letter case included. A status other than these three, an empty one
// too, gives an empty text.
QString NavStatusText(const QString& invoiceStatus)
{
    if (invoiceStatus == u"ABORTED") return QStringLiteral("HIBA");
    if (invoiceStatus == u"DONE") return QStringLiteral("RENDBEN");
    if (invoiceStatus == u"0") return QStringLiteral("KÜLDVE");
    return {};
}

// The ten fixed lines take indexes 0 to 9, and empty lines pad the list up to index 24.
// PrepareNavLogQuery replaces lines by index, so a fixed line may be added while they stay below
// index 20.
QStringList NavLogTemplate()
{
    QStringList lines{
        QStringLiteral("select nav_invoices.log_id, nav_invoices.fej_kod, nav_invoices.transaction_id,"),
        QStringLiteral("       nav_invoices.deleted_trans, nav_invoices.velkoran_log,nav_invoices.send_timestamp,"),
        QStringLiteral("       nav_invoices.invoice_status, nav_invoices.query_timestamp,raktar_mozgas_fej.bizonylatszam,"),
        QStringLiteral("       raktar_mozgas_fej.c_date as datum, raktar_mozgas_fej.c_time as ido,"),
        QStringLiteral("       (inv_request is null) as inv_request_isnull, (inv_response is null) as inv_response_isnull,"),
        QStringLiteral("       (inv_stat_response is null) as inv_stat_response_isnull, "),
        QStringLiteral("       warn_error_codes, abort_error_codes"),
        QStringLiteral(" from nav_invoices"),
        QStringLiteral(" inner join raktar_mozgas_fej ON raktar_mozgas_fej.kod = nav_invoices.fej_kod"),
        // The second day is whole: everything before the next day's midnight.
        QStringLiteral("   where nav_invoices.send_timestamp >= :datum1 and nav_invoices.send_timestamp < :datum2"),
    };
    while (lines.size() <= kOrderLine) lines << QString();
    return lines;
}

// Looks the key up without regard to letter case. Plain and table-qualified spellings of one
// column lead to the same expression.
QString NavLogSortExpression(const QString& key)
{
    for (const SortKey& k : kSortKeys)
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return QLatin1String(k.expression);
    // An empty result tells PrepareNavLogQuery to fall back to the document number.
    return {};
}

// Sets all five fill lines on each call, with an empty text where a filter is off. A query opened
// again with other filters therefore keeps no condition from the time before.
void PrepareNavLogQuery(platform::db::Query& query, const NavLogFilter& f, const QString& sortKey, bool descending)
{
    auto& sql = query.sql();
    query.setParam(QStringLiteral("datum1"), QDateTime(f.from, QTime(0, 0)));
    // The upper bound is exclusive: with 10 March as the last day the parameter is 11 March 00:00,
    // so an invoice sent at 23:59:59.5 on the 10th is still listed.
    query.setParam(QStringLiteral("datum2"), QDateTime(f.to.addDays(1), QTime(0, 0)));
    // One bound pattern: quotes, % and _ are searched for as they are.
    if (!f.search.isEmpty()) {
        // The four conditions share one parameter, which is set just when this line names it. The
        // outer brackets keep the "or" terms together against the "and" conditions around them.
        sql.setLine(kSearchLine,
                    QStringLiteral("  and ( (raktar_mozgas_fej.bizonylatszam like :kereses) or "
                                   "(nav_invoices.transaction_id like :kereses) or "
                                   "(nav_invoices.abort_error_codes like :kereses) or "
                                   "(nav_invoices.warn_error_codes like :kereses) )"));
        query.setParam(QStringLiteral("kereses"), u'%' + IniFunct::EscapeLike(f.search) + u'%');
    } else {
        sql.setLine(kSearchLine, QString());
    }
    // A null code makes its own half unknown, not true. A row with both codes null is thus left
    // out, while one with a null and a filled code is listed.
    sql.setLine(kQuestionableLine,
                f.questionableOnly ? QStringLiteral("  and ( (not(nav_invoices.abort_error_codes = '')) or "
                                                    "(not(nav_invoices.warn_error_codes = '')) )")
                                   : QString());
    sql.setLine(kHiddenLine, f.withHidden ? QString() : QStringLiteral("  and (nav_invoices.deleted_trans <> 1)"));
    QString status;
    // The conditions are fixed texts chosen by the enum, so nothing needs binding here; `All`
    // leaves the line empty.
    switch (f.status) {
    case NavStatusFilter::All: break;
    case NavStatusFilter::Aborted: status = QStringLiteral("  and (nav_invoices.invoice_status = 'ABORTED')"); break;
    case NavStatusFilter::Done: status = QStringLiteral("  and (nav_invoices.invoice_status = 'DONE')"); break;
    case NavStatusFilter::Sent: status = QStringLiteral("  and (nav_invoices.invoice_status = '0')"); break;
    }
    sql.setLine(kStatusLine, status);
    // The direction belongs to the chosen column alone, and ties run by rising log key. "datum"
    // with `descending` gives "order by raktar_mozgas_fej.c_date DESC, nav_invoices.log_id". Key
    // "1" means the first selected column, which is the log key itself, so it gets no tie-breaker.
    QString order = NavLogSortExpression(sortKey);
    if (order.isEmpty()) order = QStringLiteral("raktar_mozgas_fej.bizonylatszam");
    // The log key breaks ties, so that equal keys keep one order.
    sql.setLine(kOrderLine, QStringLiteral("  order by ") + order + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
                                + (order == u"1" ? QString() : QStringLiteral(", nav_invoices.log_id")));
}

QString NavChangedMessage() { return QStringLiteral("A sor időközben megváltozott, frissítse a listát!"); }

QString HideQuestion()
{
    return QStringLiteral("A tranzakció elrejtésével az érintett számla újra küldhetővé válik.\r"
                          "Jóváhagyja a számla újraküldését?");
}
QString HideCaption() { return QStringLiteral("Tranzakció elrejtése"); }
QString SuppressQuestion()
{
    return QStringLiteral("A hibás válasz elnyomásával a hiba megszűnik. A NAV hibás válaszának semmibevétele "
                          "történik ezzel!\rJóváhagyja a számla újraküldését?");
}
QString SuppressCaption() { return QStringLiteral("Hiba elnyomása"); }

// Reads the setting anew on each call. Both changes test it themselves before writing, so a
// caller's own test just serves to ask or warn earlier.
bool MaySuppress() { return IniFunct::MainTable.UserSuperuser == 1; }

QString HideRightMessage() { return QStringLiteral("A tranzakció elrejtéséhez rendszergazdai jogosultság szükséges!"); }

// The state is tested in the UPDATE's own condition, not by a select beforehand, so the sender
// cannot slip a change in between test and write. IS DISTINCT FROM also lets a row with a null
// flag be hidden, which a plain <> would not match.
NavChange HideTransaction(TDM& dm, const NavLogRow& row)
{
    // Hiding makes the invoice be reported again: a superuser's decision,
    // as suppressing a refusal is.
    if (!MaySuppress()) throw platform::UserError(HideRightMessage(), HideCaption());
    // Only while the sender has not changed the row's status since it was
    // read, and it is not hidden already.
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("UPDATE nav_invoices SET deleted_trans = 1 WHERE log_id = $1 "
                       "AND deleted_trans IS DISTINCT FROM 1 AND invoice_status = $2"),
        {row.logId, row.invoiceStatus});
    // No row hit can mean a new status, a row hidden already or a log id that is gone. The caller
    // gets the same answer for all three, and no audit line is written.
    if (r.affectedRows() != 1) return NavChange::ChangedMeanwhile;
    audit(dm, QStringLiteral("NAV tranzakció elrejtése"), row);
    return NavChange::Done;
}

// Log id 0 is the default of NavLogRow, so a row that was never filled is refused whatever its
// status.
bool Suppressible(const NavLogRow& row) { return row.logId != 0 && row.invoiceStatus == u"ABORTED"; }

// Works like HideTransaction, but the condition is the fixed status "ABORTED" instead of the one
// in `row`. Suppressing the same row twice gives ChangedMeanwhile the second time, because it is
// "DONE" by then.
NavChange SuppressError(TDM& dm, const NavLogRow& row)
{
    if (!MaySuppress())
        throw platform::UserError(QStringLiteral("A hibaüzenet elnyomásához rendszergazdai jogosultság szükséges!"),
                                  SuppressCaption());
    const platform::db::Result r = mainConnectionOf(dm).exec(
        QStringLiteral("UPDATE nav_invoices SET invoice_status = 'DONE' WHERE log_id = $1 "
                       "AND invoice_status = 'ABORTED'"),
        {row.logId});
    if (r.affectedRows() != 1) return NavChange::ChangedMeanwhile;
    audit(dm, QStringLiteral("NAV hibaüzenet elnyomása"), row);
    return NavChange::Done;
}

// The two groups keep the opening tag, with its prefix and attributes, and the closing tag; what
// stands between them up to the next "<" is replaced. `<c:passwordHash
// t="x">AB12</c:passwordHash>` becomes `<c:passwordHash t="x">***</c:passwordHash>`. An element
// with empty content gets the stars as well.
QByteArray MaskCredentials(const QByteArray& xml)
{
    // Latin-1 keeps every byte as one character, so the bytes around the
    // masked texts come back exactly as they were, whatever their encoding.
    static const QRegularExpression re(
        QStringLiteral("(<(?:[A-Za-z_][\\w.-]*:)?passwordHash\\b[^>]*>)[^<]*(</(?:[A-Za-z_][\\w.-]*:)?passwordHash\\s*>)"));
    QString text = QString::fromLatin1(xml);
    text.replace(re, QStringLiteral("\\1***\\2"));
    return text.toLatin1();
}

QByteArray NavLogObject(platform::db::Connection& conn, int logId, const QString& column)
{
    static const QStringList columns{QStringLiteral("inv_request"), QStringLiteral("inv_response"),
                                     QStringLiteral("inv_stat_response")};
    // The name must match one of the three exactly. It is then looked up in the result and not put
    // into the SQL, which is why the query selects all columns.
    if (!columns.contains(column)) return {};
    const platform::db::Result r = conn.exec(
        QStringLiteral("select * from nav_invoices where log_id = $1"), {logId});
    if (r.rowCount() == 0) return {};
    const int c = r.columnIndex(column);
    // A missing column and a null object both end as a null array, the same as a log id without a
    // row.
    if (c < 0 || r.isNull(0, c)) return {};
    return r.value(0, c).toByteArray();
}

} // namespace tax
