// A migration's source rows: a dBase table read as the migrations read it,
// every field of every row asked for as each kind of value.
#include "fuzz_target.h"
#include "importexport/migrations/source_row.h"

using importexport::migrations::SourceRow;
using importexport::migrations::SourceValueError;

LUMARO_FUZZ_TARGET(migration_rows)
{
    const auto t = importexport::readDesktopTable(lumaro_fuzz::inputFile(data, size, QStringLiteral("dbf")));
    if (!t) return 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        const SourceRow row(*t, r);
        for (const QString& field : t->names) {
            try {
                (void)row.text(field);
                (void)row.integer(field);
                (void)row.intOr0(field);
                (void)row.number(field);
                (void)row.date(field);
            } catch (const SourceValueError& e) {
                if (e.text().isEmpty()) __builtin_trap();
            }
        }
    }
    return 0;
}
