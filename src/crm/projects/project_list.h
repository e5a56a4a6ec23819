#pragma once

// The project master's list: its filters (every value bound, the typed
// texts as escaped LIKE patterns), the order from a fixed list of stored
// columns, one page of rows with the names of its codes, and the page's
// balance figures read by one turnover statement for all its rows.

#include <map>
#include <optional>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QVariantList>

#include "data/projekt_info.h"
#include "platform/db/result.h"

namespace platform::db {
class Connection;
}

namespace crm {

struct ProjectFilters {
    QString kod;       // "Kód:": a code typed finds that project alone, in use or not
    int partner = 0;   // 0: no filter
    int besorolas = 0;
    int statusz = 0;
    int utemezes = 0;
    int ellenorzi = 0;
    QString helyszin, leiras, megjegyzes; // starts of the texts, any case
    bool pick = false;                    // pick mode lists projects in use only
};

// The refusal of a sort by a column that is not stored (a name or a
// balance column).
QString notSortableText();
// Whether the list may be sorted by `field`.
bool isSortable(const QString& field);

// The projects' columns with the names of their partner, code-table rows and
// users; `withPartnerOnly`: only projects whose partner row exists.
QString projectSelect(bool withPartnerOnly);
// The same in two parts: the select list (the names' aliases followed by
// `nameSuffix`) and the "FROM" clause with its joins.
QString projectSelectList(const QString& nameSuffix = {});
QString projectFrom(bool withPartnerOnly);

struct ProjectListStatement {
    QString sql;
    QVariantList params;
};
// The page statement: `sortField` from the fixed list (empty: `kod`; any
// other refused by platform::UserError); `limit` 0: every row.
ProjectListStatement projectListStatement(const ProjectFilters& filters, const QString& sortField, bool descending,
                                          int limit, int offset);
// The count of every row the filters let through.
ProjectListStatement projectCountStatement(const ProjectFilters& filters);

// The master window's statement, one clause a line as the paging helpers
// expect (select list, "FROM", where, order; the page's limit line is added
// by the caller), the names aliased `<name>_str_pre`.
struct ProjectMasterStatement {
    QStringList lines;
    QVariantList params;
};
ProjectMasterStatement projectMasterStatement(const ProjectFilters& filters, const QString& sortField, bool descending);

// The codes of the page the master statement lists (`limit` 0: every row),
// in its order.
QList<int> projectPageCodes(platform::db::Connection& db, const ProjectFilters& filters, const QString& sortField,
                            bool descending, int limit, int offset);

// The turnover records of the projects `codes`, by code, read by one
// statement whatever their number.
std::map<int, TProjektForgalomInfo> projectBalancesOf(platform::db::Connection& db, const QList<int>& codes);

// One page: its rows (the projektek columns and the names partner_str,
// besorolas_str, statusz_str, utemezes_str, kiadta_str, ellenorzi_str,
// vegzi_str) and, when asked for, each row's turnover record by code.
struct ProjectPage {
    platform::db::Result rows;
    std::map<int, TProjektForgalomInfo> balances;
};
ProjectPage loadProjectPage(platform::db::Connection& db, const ProjectFilters& filters, const QString& sortField,
                            bool descending, int limit, int offset, bool withBalances);

} // namespace crm
