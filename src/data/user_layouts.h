#pragma once

// What each user keeps in the database: menu items shown, grid columns,
// settings rows, the row limit of lists and the warehouses the user may
// list. Callers reach it through layoutsOf(TDM&).

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "data/dm_fwd.h"

class QLabel;
class TZQuery;
namespace platform::db {
class Query;
class Result;
}

class UserLayoutService {
public:
    int GetMenuVisible(const QString& user, const QString& menuItem);
    void GetGrid(const QString& user, const QString& formName, int& position, int& width, int& visible,
                 const QString& columnName);
    void SetGrid(const QString& user, const QString& formName, int visible, int width, int position,
                 const QString& columnName);
    int GetButtonCount(const QString& user);
    void SetSetup(const QString& user);
    // The user's settings row and the global settings row.
    TZQuery* _setupSQL();
    TZQuery* _setup_mainSQL();
    // Puts the user's row limit (page `page`, none when `off`) into the
    // query's "  LIMIT" line (and, from a window, shows the state in `label`).
    void SetDataRecLimit(platform::db::Query& query, int page, bool off);
    void SetDataRecLimit(platform::db::Query& query, QLabel* label, int page, bool off);
    // The same with the limit the caller has read (DataRecLimit).
    void SetDataRecLimit(platform::db::Query& query, int page, bool off, int limit);
    // The logged user's warehouse-permission condition for lists by
    // warehouse (empty when unrestricted), its codes as bound parameters:
    // given in `params`, or bound into `query`.
    void get_engedelyezet_raktar_filter_sql(const QString& column, QString& condition,
                                            QList<QPair<QString, QVariant>>& params);
    QString get_engedelyezet_raktar_filter_sql(platform::db::Query& query, const QString& column = QStringLiteral("kod"));

private:
    explicit UserLayoutService(TDM& dm) : m_dm(dm) {}
    friend UserLayoutService layoutsOf(TDM& dm);
    TDM& m_dm;
};

UserLayoutService layoutsOf(TDM& dm);

// The user's row limit (_setup.datareclimit; 50 when not set) and what the
// limit label says of it.
int DataRecLimit(TDM& dm);
// The same from the user's whole settings row as the caller has read it.
int DataRecLimit(const platform::db::Result& setupRow);
QString DataRecLimitText(TDM& dm, int limit, bool off);
// Closes the menu query GetMenuVisible reads: the next question reads the
// rows again (after the menu activation and after the rows were rewritten).
void CloseMenuQuery(TDM& dm);
// A column of the logged user's open settings row; `fallback` when the row is
// not open or has no such column.
QVariant UserSetting(TDM& dm, const QString& column, const QVariant& fallback = {});
