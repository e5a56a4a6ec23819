// The item list over 200,000 items (prices, barcodes, categories, stock in
// three warehouses): the program's whole road (the statement built from the
// filter panel, TetelZQuery opened with its count, the computed fields of
// the rows a grid shows, the grid model filled) against the same two
// statements sent bare over libpq with every value read, the two
// interleaved turn by turn. Prints milliseconds and the ratio of each case
// (goal: at most 2x), and the plans of the name cases.
#include <QtWidgets/QApplication>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "item_list_run.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

void loadFixture(TDM& dm)
{
    mainConnectionOf(dm).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid, datareclimit) VALUES ('admin', 50);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központ', 1), (2, 'Bolt', 1), (3, 'Bizomány', 3);
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e)
  SELECT 1000 + g, 1 + g % 3, 'Fajta ' || g FROM generate_series(1, 30) g;
-- The price and default barcode rows are written in one go below: row by
-- row the triggers' statements keep the plans they made while the tables
-- were empty, and every row would scan what came before it.
ALTER TABLE tetel DISABLE TRIGGER tetel_tr_vonalkod;
ALTER TABLE tetel DISABLE TRIGGER tetel_tr_egysegar_sorok;
INSERT INTO tetel (lang_0000040e, sor2, vonalkod, szoveges_kod, tetel_tipus, hasznalatban, afa_kulcs,
                   mennyisegi_egyseg, tetel_azonosito_kod, fajta1, utolsobeszerzesiar)
  SELECT (ARRAY['Kalapács','Csavar','Szög','Fogó','Kalap nagy','Zsinór','Ábécé','Öntöző','Csempe','Olaj'])[1 + g % 10]
         || ' ' || g, 'Sor ' || (g % 1000), '599' || lpad(g::text, 10, '0'), 'SZK' || g,
         CASE WHEN g % 25 = 0 THEN 0 ELSE 1 END, 1 + g % 3, 1, 1, '1234', 1001 + 3 * (g % 10), g % 5000
    FROM generate_series(1, 200000) g;
ANALYZE tetel;
INSERT INTO tetel_vonalkod (tetel_kod, vonalkod, alapertelmezett) SELECT kod, vonalkod, 1 FROM tetel WHERE kod <> 0;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT t.kod, e.kod, 0, 0, t.afa_kulcs FROM tetel t, egysegarak e WHERE t.kod <> 0;
ALTER TABLE tetel ENABLE TRIGGER tetel_tr_vonalkod;
ALTER TABLE tetel ENABLE TRIGGER tetel_tr_egysegar_sorok;
ANALYZE;
UPDATE tetel_egysegar SET egysegar = 100 + tetel_kod % 900, egysegar_brutto = round((100 + tetel_kod % 900) * 1.27, 4)
 WHERE egysegar_kod = 1;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad)
  SELECT t.kod, r, (t.kod + r) % 7, (t.kod + r) % 7 FROM tetel t, generate_series(1, 3) r WHERE t.kod <> 0 AND t.kod % 2 = 0;
ANALYZE;
)SQL"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestDatabase db("bench_item_list");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    loadFixture(dm);
    itemlistbench::run(dm, db.connect(), argc, argv, "item list");
    return benchsupport::baselineStatus();
}
