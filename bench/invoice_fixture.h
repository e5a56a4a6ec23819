/*
 * Sends one SQL script over the data module's main connection, so that a benchmark starts from
 * known master data before it saves any document.
 */
#pragma once

// The firm the invoice benchmarks work in: a customer, one warehouse and
// 1,000 priced items (codes 1000–1999) with 50 of each in stock.

#include <QtCore/QString>

#include "data/dm_connection.h"
#include "platform/db/connection.h"

namespace benchsupport {

inline void loadInvoiceFixture(TDM& dm)
{
    // Price and stock rows use ON CONFLICT, so rows already there for an item take these values
    // instead of stopping the script. Net price is 10 + g and gross is 1.27 times that: item 1000
    // gets 10 and 12.70, item 1999 gets 1009 and 1281.43. ANALYZE then gives the planner
    // statistics for the new rows.
    mainConnectionOf(dm).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, szamla_mozgasnem) VALUES ('admin', 6);
UPDATE _setup_main SET egysegar_tizedes_jegyeinek_szama = 2;
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  SELECT 1000 + g, 'Áru ' || g, 1, 1, 1, 1, 2 FROM generate_series(0, 999) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 1000 + g, 1, 10 + g, (10 + g) * 1.27, 1 FROM generate_series(0, 999) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT 1000 + g, 1, 50, 0, 50 FROM generate_series(0, 999) g
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 50, foglalt = 0, szabad = 50;
ANALYZE;
)SQL"));
}

} // namespace benchsupport
