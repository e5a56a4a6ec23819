#include "importexport/tables/firebird_source.h"

#include <cstring>
#include <vector>

#include <ibase.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include "platform/cells/dbf_table.h"
#include "platform/core/user_error.h"
#include "platform/decimal/decimal.h"

namespace importexport {

FirebirdAddress splitFirebirdSource(const QString& text)
{
    FirebirdAddress a;
    const int colon = int(text.indexOf(u':'));
    if (colon < 0) {
        a.database = text.left(999);
    } else {
        a.host = text.left(colon);
        a.database = text.mid(colon + 1).left(999);
    }
    return a;
}

namespace {

constexpr const char* kCodepage = "WINDOWS-1250";

QString statusText(const ISC_STATUS* status)
{
    // The reasons a user can act on, in Hungarian; any other in the client
    // library's own words.
    if (status[0] == isc_arg_gds) {
        switch (status[1]) {
        case isc_network_error: return QStringLiteral("a kiszolgáló nem érhető el a hálózaton");
        case isc_login: return QStringLiteral("hibás felhasználónév vagy jelszó");
        case isc_io_error: return QStringLiteral("az adatbázisfájl nem nyitható meg");
        case isc_unavailable: return QStringLiteral("az adatbázis-kiszolgáló nem fut");
        default: break;
        }
    }
    QStringList parts;
    char buf[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) parts << QString::fromLocal8Bit(buf);
    return parts.join(QStringLiteral(" "));
}

[[noreturn]] void refuse(const QString& what, const ISC_STATUS* status)
{
    throw platform::UserError(what + QStringLiteral(": ") + statusText(status));
}

QString decode(const char* bytes, int length)
{
    const std::optional<QString> s = platform::cells::decode8bit(QByteArray(bytes, length), kCodepage);
    return s ? *s : QString::fromLatin1(bytes, length);
}

void addDpb(std::vector<char>& dpb, char tag, const QByteArray& value)
{
    dpb.push_back(tag);
    dpb.push_back(char(value.size()));
    dpb.insert(dpb.end(), value.begin(), value.end());
}

platform::Decimal scaled(qint64 value, int scale)
{
    platform::Decimal d(static_cast<long long>(value));
    if (scale < 0) d = d / platform::Decimal::pow10(-scale);
    return d;
}

QDate fromIscDate(ISC_DATE d)
{
    // Firebird counts days from 17 November 1858.
    return QDate(1858, 11, 17).addDays(d);
}

} // namespace

struct FirebirdSource::Impl {
    isc_db_handle db = 0;
};

FirebirdSource::FirebirdSource() : m(std::make_unique<Impl>()) {}

FirebirdSource::~FirebirdSource() { close(); }

void FirebirdSource::open(const FirebirdAddress& a)
{
    close();
    QByteArray target = a.database.toLocal8Bit();
    if (!a.host.isEmpty()) target = a.host.toLocal8Bit() + '/' + QByteArray::number(a.port) + ':' + target;
    std::vector<char> dpb{isc_dpb_version1};
    addDpb(dpb, isc_dpb_user_name, a.user.toUtf8());
    addDpb(dpb, isc_dpb_password, a.password.toUtf8());
    addDpb(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("WIN1250"));
    // The modern login and an encrypted wire, or nothing; older servers
    // (2.x) know only the legacy login, which the user chooses on purpose.
    addDpb(dpb, isc_dpb_config,
           a.legacyLogin ? QByteArrayLiteral("AuthClient = Legacy_Auth\nWireCrypt = Enabled")
                         : QByteArrayLiteral("AuthClient = Srp256, Srp\nWireCrypt = Required"));
    ISC_STATUS_ARRAY status{};
    if (isc_attach_database(status, short(target.size()), target.constData(), &m->db, short(dpb.size()), dpb.data()))
        refuse(QStringLiteral("A forrásadatbázis nem nyitható meg (%1)").arg(QString::fromLocal8Bit(target)), status);
}

void FirebirdSource::close()
{
    if (!m || !m->db) return;
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, &m->db);
    m->db = 0;
}

DesktopTable FirebirdSource::query(const QString& sql)
{
    if (!m->db) throw platform::UserError(QStringLiteral("A forrásadatbázis nincs megnyitva."));
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    if (isc_start_transaction(status, &tr, 1, &m->db, short(sizeof tpb), tpb))
        refuse(QStringLiteral("A forrásadatbázis nem olvasható"), status);
    struct Rollback {
        isc_tr_handle& tr;
        ~Rollback()
        {
            ISC_STATUS_ARRAY s{};
            if (tr) isc_rollback_transaction(s, &tr);
        }
    } rollback{tr};

    isc_stmt_handle stmt = 0;
    if (isc_dsql_allocate_statement(status, &m->db, &stmt)) refuse(QStringLiteral("A lekérdezés hibás"), status);
    struct Free {
        isc_stmt_handle& stmt;
        ~Free()
        {
            ISC_STATUS_ARRAY s{};
            if (stmt) isc_dsql_free_statement(s, &stmt, DSQL_drop);
        }
    } freeStmt{stmt};

    std::vector<char> daBuf(XSQLDA_LENGTH(1));
    auto* out = reinterpret_cast<XSQLDA*>(daBuf.data());
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(status, &tr, &stmt, 0, text.constData(), SQL_DIALECT_V6, out))
        refuse(QStringLiteral("A lekérdezés hibás"), status);
    if (out->sqld > out->sqln) {
        const int n = out->sqld;
        daBuf.assign(XSQLDA_LENGTH(n), 0);
        out = reinterpret_cast<XSQLDA*>(daBuf.data());
        out->version = SQLDA_VERSION1;
        out->sqln = short(n);
        if (isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, out)) refuse(QStringLiteral("A lekérdezés hibás"), status);
    }
    const int cols = out->sqld;
    std::vector<std::vector<char>> buffers(static_cast<size_t>(cols));
    std::vector<short> nulls(static_cast<size_t>(cols), short(0));
    DesktopTable t;
    for (int i = 0; i < cols; ++i) {
        XSQLVAR& v = out->sqlvar[i];
        t.names << QString::fromLatin1(v.aliasname, v.aliasname_length);
        buffers[size_t(i)].assign(size_t(v.sqllen) + 2, 0);
        v.sqldata = buffers[size_t(i)].data();
        v.sqlind = &nulls[size_t(i)];
        v.sqltype = short(v.sqltype | 1);
    }
    if (isc_dsql_execute(status, &tr, &stmt, SQL_DIALECT_V6, nullptr))
        refuse(QStringLiteral("A lekérdezés nem futtatható"), status);
    for (;;) {
        const ISC_STATUS rc = isc_dsql_fetch(status, &stmt, SQL_DIALECT_V6, out);
        if (rc == 100) break;
        if (rc) refuse(QStringLiteral("A forrásadatbázis sora nem olvasható"), status);
        QVariantList row;
        for (int i = 0; i < cols; ++i) {
            const XSQLVAR& v = out->sqlvar[i];
            if (*v.sqlind < 0) {
                row << QVariant();
                continue;
            }
            const char* d = v.sqldata;
            // A whole number of the column's width, scaled when the column has decimals.
            const auto egesz = [&row, &v, d](auto x) {
                std::memcpy(&x, d, sizeof x);
                row << (v.sqlscale ? QVariant::fromValue(scaled(x, v.sqlscale)) : QVariant(qlonglong(x)));
            };
            switch (v.sqltype & ~1) {
            case SQL_TEXT: row << decode(d, v.sqllen).trimmed(); break;
            case SQL_VARYING: {
                short len = 0;
                std::memcpy(&len, d, sizeof len);
                row << decode(d + sizeof len, len);
                break;
            }
            case SQL_SHORT: egesz(short(0)); break;
            case SQL_LONG: egesz(ISC_LONG(0)); break;
            case SQL_INT64: egesz(ISC_INT64(0)); break;
            case SQL_FLOAT: {
                float x = 0;
                std::memcpy(&x, d, sizeof x);
                row << QVariant::fromValue(platform::Decimal::fromDouble(double(x)));
                break;
            }
            case SQL_DOUBLE: {
                double x = 0;
                std::memcpy(&x, d, sizeof x);
                row << QVariant::fromValue(platform::Decimal::fromDouble(x));
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE x = 0;
                std::memcpy(&x, d, sizeof x);
                row << fromIscDate(x);
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP x{};
                std::memcpy(&x, d, sizeof x);
                row << QDateTime(fromIscDate(x.timestamp_date), QTime(0, 0).addMSecs(int(x.timestamp_time / 10)));
                break;
            }
            default: row << QVariant(); break;
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

} // namespace importexport
