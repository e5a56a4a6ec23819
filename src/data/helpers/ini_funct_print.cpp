/*
 * Hands print requests to the printer service and keeps a running count of printed copies per
 * document in the database. A claim raises the count and records where it stood before; giving a
 * claim back needs that same record.
 */
#include "data/ini_funct_print.h"

#include <algorithm>

#include "data/services.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace IniFunct {

// False means only that no printer is set; kod 0 prints nothing and still counts as success.
bool PrintBizonylat(const PrintRequest& request)
{
    if (request.kod == 0) return true;
    const std::shared_ptr<DocumentPrinter> printer = app::services().printer;
    if (!printer) return false;
    printer->print(request);
    return true;
}

PeldanyFoglalas PeldanyokFoglalasa(platform::db::Connection& conn, int kod, int darab)
{
    PeldanyFoglalas f;
    f.kod = kod;
    // A negative darab becomes 0, so a claim cannot lower the count.
    f.darab = std::max(0, darab);
    // A transaction of one statement: the insert or the update locks the
    // document's row until it commits, so a second claim waits and then
    // counts on from this one.
    auto tx = platform::db::Transaction::joinOrBegin(conn);
    const platform::db::Result r = conn.exec(
        QStringLiteral("INSERT INTO raktar_mozgas_fej_peldany (fej_kod, nyomtatott_peldany) VALUES ($1::integer, $2::integer) "
                       "ON CONFLICT (fej_kod) DO UPDATE SET nyomtatott_peldany = "
                       "raktar_mozgas_fej_peldany.nyomtatott_peldany + EXCLUDED.nyomtatott_peldany "
                       "RETURNING nyomtatott_peldany"),
        {kod, f.darab});
    tx.commit();
    // The statement returns the new total: with 5 stored and 3 claimed it gives 8, so elozo is 5.
    f.elozo = int(r.asInteger(0, 0)) - f.darab;
    return f;
}

void PeldanyokVisszaadasa(platform::db::Connection& conn, const PeldanyFoglalas& foglalas)
{
    if (foglalas.darab <= 0) return;
    auto tx = platform::db::Transaction::joinOrBegin(conn);
    // Resets 8 to 5 only while the count is still 8; after a later claim no row matches and the
    // count stays.
    conn.exec(QStringLiteral("UPDATE raktar_mozgas_fej_peldany SET nyomtatott_peldany = $2::integer "
                             "WHERE fej_kod = $1::integer AND nyomtatott_peldany = $3::integer"),
              {foglalas.kod, foglalas.elozo, foglalas.elozo + foglalas.darab});
    tx.commit();
}

} // namespace IniFunct
