#pragma once

// The audit-data export: which invoices a run selects (by issue date or by
// number range, and by document kind), the file it makes of them, and its
// defaults. Runs without a window; the window only binds.

#include <functional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "tax/audit_xml.h"

class TDM;

namespace platform::db {
class Query;
}

namespace tax {

// The kinds a run may export, in the window's list order.
struct AuditKind {
    int kind;
    const char* caption;
};
const std::vector<AuditKind>& AuditKinds();

struct AuditSelection {
    bool byNumber = false;       // number mode, else date mode
    QDate from, to;              // issue dates, both included
    QString number1, number2;    // document numbers, both included, as texts
    std::vector<int> kinds;      // ticked kinds, in list order
};

// The defaults of a show: the current month, the whole current year of
// invoice numbers (with the default site where numbers are kept per site),
// invoices, advance invoices and export invoices, date mode.
AuditSelection AuditDefaults(TDM& dm, const QDate& today);
// The site whose exclusive-warehouse value the fewest users share; 0 when
// none.
int AuditDefaultSite(TDM& dm);

QString AuditNoKindMessage();

// The two statements (lines 0 to 28) and how a run fills them: the kind
// list in line 14, the range in lines 20 and 21, migrated documents left
// out in line 22; every value bound.
QStringList AuditLinesTemplate();
QStringList AuditCountTemplate();
void PrepareAuditQuery(platform::db::Query& query, const AuditSelection& selection);
// Only the range (lines 20, 21) and the migrated documents (line 22), for
// the statements that select invoices the same way.
void PrepareRangeLines(platform::db::Query& query, const AuditSelection& selection);

// Progress of a run: a heading, the position and the maximum.
using AuditProgress = std::function<void(const QString& heading, int position, int maximum)>;

// Reads the selected invoices and makes the file's values. Throws
// platform::UserError when no kind is ticked (nothing read); throws what the
// database throws.
TXMLSzamlak_tipus BuildAuditExport(TDM& dm, const AuditSelection& selection, const QDate& today,
                                   const AuditProgress& progress = {});

// Writes the file whole or not at all (an old file stays on failure);
// throws platform::UserError naming the file.
void SaveAuditFile(const QByteArray& xml, const QString& fileName);

// The whole run: build, write, and one audit row naming the file and the
// number of invoices. Returns the closing message.
QString RunAuditExport(TDM& dm, const AuditSelection& selection, const QDate& today, const QString& fileName,
                       const AuditProgress& progress = {});
QString AuditDoneMessage(const QString& fileName);

} // namespace tax
