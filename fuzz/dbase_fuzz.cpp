// dBase tables (.dbf): the table reader and the spreadsheet import's sheet.
#include "fuzz_target.h"
#include "platform/cells/cell_reader.h"
#include "platform/cells/dbf_table.h"

LUMARO_FUZZ_TARGET(dbase)
{
    const QString path = lumaro_fuzz::inputFile(data, size, QStringLiteral("dbf"));
    QString error;
    const auto t = platform::cells::readDbf(path, {}, &error);
    if (!t && error.isEmpty()) __builtin_trap();
    if (t) {
        error.clear();
        // No office suite: a table that opens as a zip or an OLE2 file is
        // no dBase one, and its conversion is not this target's to run.
        platform::cells::ReadOptions noOffice;
        noOffice.soffice = QStringLiteral("lumaro-no-office-suite");
        const auto s = platform::cells::ReadFirstSheet(path, noOffice, &error);
        if (!s && error.isEmpty()) __builtin_trap();
    }
    return 0;
}
