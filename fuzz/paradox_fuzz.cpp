// Paradox tables (.db) through the desktop-table reader.
#include "fuzz_target.h"
#include "importexport/tables/desktop_table.h"

LUMARO_FUZZ_TARGET(paradox)
{
    QString error;
    const auto t = importexport::readDesktopTable(lumaro_fuzz::inputFile(data, size, QStringLiteral("db")), {}, &error);
    if (!t && error.isEmpty()) __builtin_trap(); // a refusal always says why
    return 0;
}
