#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace platform::db {
class Connection;
}

namespace settings {

// The audit row's kind after the online-invoice sender's login, password or
// keys changed: "NAV HOZZÁFÉRÉS" (which of them; never a value). Other
// columns of the owner's row go under "TULAJDONOS ADATOK".
QString navNaploKategoria();

// The owner firm's row as the owner window edits it. The name, address and
// tax numbers are only shown (they are set when the program is licensed);
// the online-invoice sender's password and keys are only written: they are
// never read back, and an empty value keeps the stored one.
class TulajdonosAdatok {
public:
    explicit TulajdonosAdatok(platform::db::Connection& conn);

    // The columns shown and never written here.
    static QStringList csakOlvashato();
    // The columns the window edits.
    static QStringList szerkesztheto();
    // The secrets: written when given, never read.
    static QStringList titkos();

    // The row's shown and edited columns by name; empty when there is no row.
    QVariantMap olvas();
    // Which secrets hold a value (the window shows that much of them).
    QStringList beallitottTitkok();

    // Saves the edited columns (and the secrets given non-empty) on behalf of
    // `bejelentkezett`, making the row when the table has none. Only an
    // administrator may; others get platform::UserError. Columns of `adatok`
    // outside the editable ones are ignored.
    void ment(const QString& bejelentkezett, const QVariantMap& adatok);

private:
    platform::db::Connection& m_conn;
};

} // namespace settings
