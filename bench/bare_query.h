// A read-only query's statement and values sent bare by PQexecParams, and
// the reading of every value of every row on both sides: the baseline of the
// list benchmarks that compare the program's road with the statement alone.
#pragma once

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QVariantList>

#include <libpq-fe.h>

#include "baseline_check.h"
#include "data/z_query.h"
#include "platform/db/value.h"

namespace benchsupport {

// A statement and its values as libpq takes them.
struct Bare {
    QByteArray sql;
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<unsigned> types;

    explicit Bare(const TZReadOnlyQuery& q)
    {
        QVariantList params;
        sql = q.boundSql(&params).toUtf8();
        for (const QVariant& v : params) {
            const platform::db::PgParam p = platform::db::paramToPg(v);
            data.push_back(p.data);
            types.push_back(p.type);
        }
        for (const QByteArray& d : data) values.push_back(d.constData());
    }

    PGresult* exec(PGconn* c, const QByteArray& prefix = {}) const
    {
        const QByteArray text = prefix + sql;
        return PQexecParams(c, text.constData(), int(values.size()), types.data(), values.data(), nullptr, nullptr, 0);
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

inline qint64 readAll(PGconn* c, const Bare& b, int& rows)
{
    PGresult* r = b.exec(c);
    qint64 n = 0;
    rows = 0;
    if (baselineOk(r, "list")) {
        rows = PQntuples(r);
        for (int i = 0; i < rows; ++i)
            for (int f = 0; f < PQnfields(r); ++f)
                if (!PQgetisnull(r, i, f) && PQgetvalue(r, i, f)) ++n;
    }
    PQclear(r);
    return n;
}

} // namespace benchsupport
