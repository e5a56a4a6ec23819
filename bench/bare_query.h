// A read-only query's statement and values sent bare by PQexecParams, and
// the reading of every value of every row on both sides: the baseline of the
// list benchmarks that compare the program's road with the statement alone.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QVariantList>

#include "bare_statement.h"
#include "data/z_query.h"

namespace benchsupport {

// A query's bound statement and values, sent bare.
struct Bare : BareStatement {
    explicit Bare(const TZReadOnlyQuery& q)
        : BareStatement(boundStatement(q))
    {
    }

private:
    static BareStatement boundStatement(const TZReadOnlyQuery& q)
    {
        QVariantList params;
        const QString sql = q.boundSql(&params);
        return BareStatement(sql, params);
    }
};

// Every value of every row, as the program's grid and report read them
// (calculated fields included).
inline qint64 readAll(TZReadOnlyQuery& q)
{
    qint64 n = 0;
    for (q.first(); !q.eof(); q.next())
        for (int f = 0; f < q.fieldCount(); ++f) n += q.field(f).value().isNull() ? 0 : 1;
    return n;
}

inline qint64 readAll(PGconn* c, const Bare& b, int& rows) { return readAllBare(c, b, rows, "list"); }

} // namespace benchsupport
