// The item list on the generated firm (200,000 items with prices, barcodes
// and categories, their stock from 1,000,000 movement lines): first page,
// name prefix, word search, stock mode 1, last page, each by the program's
// whole road against the same statements bare over libpq, interleaved; the
// plans of the first cases with whether they scan an index.
#include <QtWidgets/QApplication>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "item_list_run.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_dm.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::ScaleDatabase db("scale_lists");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    itemlistbench::run(dm, db.connect(), argc, argv, "scale item list");
    return benchsupport::baselineStatus();
}
