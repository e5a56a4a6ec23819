#pragma once

// The audit-log list: the rows of _masterlog of a period, optionally of one
// user and starting with a text, in order of date and time.

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

class TDM;

namespace settings {

struct AuditLogFilter {
    QDate from;
    QDate to;
    int munkatarsKod = 0; // 0: every user
    QString text;         // matches the start of the description or category
};

// The list's statement in its numbered lines (line 7 the user, line 8 the
// text) and the values bound to it.
struct AuditLogQuery {
    QStringList lines;
    QVariantList params;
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

} // namespace settings
