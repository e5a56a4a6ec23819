#pragma once

// Saved document headers written straight into a test database, with the
// customer name of their printed-text snapshot: the rows a document list
// selects from.

#include <QtCore/QString>

#include "data/dm_connection.h"
#include "data/sql_helpers.h"

namespace testsupport {

// A header of kind `fajta` numbered "B<kod>", issued on `kelte` (an SQL date
// expression) by "admin"; `extra` sets further columns ("col = value, ...").
inline void insertDocumentHeader(TDM& dm, int kod, int fajta, const QString& kelte, const QString& extra = {},
                                 const QString& nev = QStringLiteral("Vevő"))
{
    dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                                                  "fiz_hatarido, c_userid) VALUES (%1, %2, 'B%1', %3, %3, (%3)::date + 8, 'admin')")
                                       .arg(kod)
                                       .arg(fajta)
                                       .arg(kelte));
    if (!extra.isEmpty()) dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = %2").arg(extra).arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) VALUES ($1, $2)"),
                   {qlonglong(kod), nev});
}

} // namespace testsupport
