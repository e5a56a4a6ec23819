#pragma once

#include <utility>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace platform::db {
class Connection;
}

namespace settings {

// Gives one user the whole personal set-up of another: quick-start buttons,
// grid layouts, menu states, list-report layouts with their columns, the
// per-user settings row with every right, and the allowed movement types and
// warehouses. The target's former set-up is replaced.
//
// The copy is one transaction: it stands whole or not at all. Only an
// administrator may copy (read from munkatars inside the transaction). A
// permission row of the target for which the source has no row keeps its
// value.
class BeallitasMasolas {
public:
    explicit BeallitasMasolas(platform::db::Connection& conn);

    // The users in use as the pickers list them: login name and name, by name.
    std::vector<std::pair<QString, QString>> munkatarsak();

    // The per-user tables copied, in order (`_reports` with its items).
    static QStringList tablak();

    // Copies `forras`'s set-up onto `cel` on behalf of `bejelentkezett`.
    // False (nothing done) when either is empty or both are the same user;
    // throws platform::UserError when the logged user may not copy.
    bool masol(const QString& bejelentkezett, const QString& forras, const QString& cel);

    // The statements of a copy, in order, with their values; run in one
    // transaction after the rights check.
    struct Utasitas {
        QString sql;
        QVariantList params;
    };
    std::vector<Utasitas> utasitasok(const QString& forras, const QString& cel);

private:
    QStringList oszlopok(const QString& tabla);
    platform::db::Connection& m_conn;
};

} // namespace settings
