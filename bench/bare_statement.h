// A statement and its values sent bare by PQexecParams, the baseline side of
// the benchmarks that compare a list's road with its statement alone, and the
// read of every value of its every row.
#pragma once

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <libpq-fe.h>

#include "baseline_check.h"
#include "platform/db/value.h"

namespace benchsupport {

struct BareStatement {
    QByteArray sql;
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<unsigned> types;

    BareStatement(const QString& text, const QVariantList& params)
        : sql(text.toUtf8())
    {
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

// Runs the statement and reads every value of every row; the count of
// non-null values, the rows in `rows` (0 when it failed, reported as `what`).
inline qint64 readAllBare(PGconn* c, const BareStatement& b, int& rows, const char* what)
{
    PGresult* r = b.exec(c);
    qint64 n = 0;
    rows = 0;
    if (baselineOk(r, what)) {
        rows = PQntuples(r);
        for (int i = 0; i < rows; ++i)
            for (int f = 0; f < PQnfields(r); ++f)
                if (!PQgetisnull(r, i, f) && PQgetvalue(r, i, f)) ++n;
    }
    PQclear(r);
    return n;
}

} // namespace benchsupport
