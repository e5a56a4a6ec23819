/*
 * Lists the activity log for a period, optionally narrowed to one user and to a starting text, and
 * builds the report that prints it. BuildAuditLogQuery turns the filter into numbered SQL lines
 * with named values, and AuditLogFilterLine puts the same filter into words for the heading.
 * AuditLogList::run joins the two: it checks the user's rank, opens the query, then creates the
 * report. Until run has succeeded once there is no report, so report() may be called only after
 * it.
 */
#include "settings/admin/tools/audit_log_list.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/z_query.h"
#include "platform/db/sql_text.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "settings/settings_rights.h"

namespace settings {

AuditLogQuery BuildAuditLogQuery(TDM& dm, const AuditLogFilter& filter)
{
    AuditLogQuery q;
    // The empty strings hold places for optional conditions. The user goes to index 7 and the text
    // to index 8, both counted from zero and ahead of "order by" at index 10, so inserting a line
    // above them shifts those numbers.
    q.lines = QStringList{QStringLiteral("select _masterlog.*"),
                          QStringLiteral("  from _masterlog"),
                          QString(),
                          QStringLiteral("  where (datum >= :Datum1)"),
                          QStringLiteral("   and  (datum <= :Datum2)"),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QStringLiteral("  order by datum, ido")};
    q.params.insert(QStringLiteral("Datum1"), filter.from);
    q.params.insert(QStringLiteral("Datum2"), filter.to);
    // The log stores logins, not employee numbers, so the number is first looked up and the
    // condition then compares the login.
    if (filter.munkatarsKod != 0) {
        TMunkatarsInfo info;
        lookupsOf(dm).GetMunkatarsInfo(filter.munkatarsKod, info);
        q.params.insert(QStringLiteral("felhasznalo"), info.UserId);
        q.lines[7] = QStringLiteral("   and  (felhasznalo = :felhasznalo)");
    }
    if (!filter.text.isEmpty()) {
        // The "%" added here is the only wildcard: a filter of "abc" is bound as "abc%" and finds
        // entries that begin with abc.
        q.params.insert(QStringLiteral("szoveg"), platform::db::likePattern(filter.text) + QLatin1Char('%'));
        q.lines[8] = QStringLiteral("   and ( (leiras LIKE :szoveg) or (muvelet LIKE :szoveg) )");
    }
    return q;
}

QString AuditLogFilterLine(const AuditLogFilter& filter, const QString& userName)
{
    // With this mask, 5 March 2024 prints as "2024.03.05.".
    const QString mask = QStringLiteral("yyyy.MM.dd.");
    QString line = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Időszak: ") + filter.from.toString(mask)
                                                               + QStringLiteral(" - ") + filter.to.toString(mask));
    // This part is added even when no single user is chosen, with whatever name the caller passes.
    line = IniFunct::AddFilterLabelText(line, QStringLiteral("Ügyintéző: ") + userName);
    if (!filter.text.isEmpty())
        line = IniFunct::AddFilterLabelText(line, QStringLiteral("Szöveges szűrő: ") + filter.text);
    return line;
}

AuditLogList::AuditLogList(TDM& dm)
    : m_dm(dm)
    , m_query(std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(dm)))
{
    m_query->setObjectName(QStringLiteral("ZQuery_Kam"));
}

// Defined here because the unique_ptr members need the complete types of the query and the report,
// which the header only declares.
AuditLogList::~AuditLogList() = default;

void AuditLogList::run(const AuditLogFilter& filter, const QString& userName)
{
    // Who did what to whom is for superusers, as the database holds the flag.
    requireSuperuser(mainConnectionOf(m_dm), IniFunct::MainTable.UserId);
    // Built only after the superuser check, so a refused user causes neither the employee lookup
    // nor the log query.
    const AuditLogQuery q = BuildAuditLogQuery(m_dm, filter);
    analyses::SqlSzoveg s;
    s.lines = q.lines;
    s.params = q.params;
    analyses::lekerdezesNyit(*m_query, s, QStringLiteral("Lista_kommunikacios_naploForm_ZQuery_Kam.sql"));
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Tevékenység napló időrendben");
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("No."), QStringLiteral("kod")),
                  analyses::szovegOszlop(2, QStringLiteral("Felhasználó"), QStringLiteral("felhasznalo")),
                  analyses::szovegOszlop(3, QStringLiteral("Dátum"), QStringLiteral("datum")),
                  analyses::szovegOszlop(4, QStringLiteral("Művelet"), QStringLiteral("muvelet")),
                  analyses::szovegOszlop(5, QStringLiteral("Idő"), QStringLiteral("ido"))};
    // The description prints with its row when the detailed list is asked.
    if (filter.reszletes) l.oszlopok.push_back(analyses::szovegOszlop(6, QStringLiteral("Leírás"), QStringLiteral("leiras")));
    // Replaces the report of an earlier run, so a reference taken from report() before this call
    // is no longer valid.
    m_report = analyses::listaReport(l);
    analyses::setFejSzovegek(*m_report, QString(), AuditLogFilterLine(filter, userName));
}

} // namespace settings
