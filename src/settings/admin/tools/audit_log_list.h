#pragma once

// The audit-log list: the rows of _masterlog of a period, optionally of one
// user and starting with a text, in order of date and time, printed through
// the list-report dialog with layout 21.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

class TDM;
class TZReadOnlyQuery;

namespace platform::report {
class Report;
}

namespace settings {

struct AuditLogFilter {
    QDate from;
    QDate to;
    int munkatarsKod = 0; // 0: every user
    QString text;         // matches the start of the description or category
    bool reszletes = true; // "Részletes leírás megjelenítése a listában"
};

// The list's statement in its numbered lines (line 7 the user, line 8 the
// text) and its named values.
struct AuditLogQuery {
    QStringList lines;
    QVariantMap params;
    QString sql() const { return lines.join(QLatin1Char('\n')); }
};

// The chosen user's login is read here (a missing user filters on an empty
// login, listing nothing). The text is matched literally: "%" and "_" are no
// wildcards.
AuditLogQuery BuildAuditLogQuery(TDM& dm, const AuditLogFilter& filter);

// The filter line of the printed list.
QString AuditLogFilterLine(const AuditLogFilter& filter, const QString& userName);

// The list's stored layout number.
constexpr int kAuditLogLayout = 21;

// The query and the report of the list.
class AuditLogList {
public:
    explicit AuditLogList(TDM& dm);
    ~AuditLogList();
    // Opens the query and captions the report.
    void run(const AuditLogFilter& filter, const QString& userName);
    TZReadOnlyQuery& query() { return *m_query; }
    platform::report::Report& report() { return *m_report; }

private:
    TDM& m_dm;
    std::unique_ptr<TZReadOnlyQuery> m_query;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace settings
