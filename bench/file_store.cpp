// The file store: a 64 MB file stored and read back through the store's
// rules (the folder locked and its rights checked, the row's rights checked
// before the content is read) against the same INSERT and SELECT sent bare
// over libpq, both with the content in binary form both ways; and the
// folder tree of 5,000 folders through the store against its recursive
// statement bare. Interleaved turn by turn; prints the ratios.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "crm/files/fajl_tar.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

constexpr int kFileRounds = 6;
constexpr int kTreeRounds = 20;
constexpr int kFileBytes = 64 * 1024 * 1024;

volatile size_t g_sink = 0;

// 5,000 folders under the root: each under one made before it, so the tree
// is some ten levels deep.
const char* const kTree = R"SQL(
UPDATE fajl_tar SET tulajdonos_userid = 'admin', jogosultsag_olvasas = 1, jogosultsag_modositas = 1 WHERE mappa_kod = 0;
INSERT INTO fajl_tar (kod, nev, mappa, mappa_kod, tulajdonos_userid)
SELECT 1000 + g, 'Mappa ' || g, 1,
       CASE WHEN g <= 10 THEN (SELECT kod FROM fajl_tar WHERE mappa_kod = 0) ELSE 1000 + 1 + abs(hashint4(g)) % (g - 1) END,
       'admin'
  FROM generate_series(1, 5000) g;
ANALYZE fajl_tar;
)SQL";

void check(PGresult* r, const char* what)
{
    const auto st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s\n", what, PQresultErrorMessage(r));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    testsupport::TestDatabase db("file_store");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    platform::db::Connection conn(QStringLiteral("bench"), p);
    conn.connect();
    crm::FajlTar tar(conn, QStringLiteral("admin"), 1024LL * 1024 * 1024);
    const int root = tar.ensureRoot();

    PGconn* bare = db.connect();
    testsupport::execScalar(bare, "SET DateStyle = ISO, YMD; SET jit = off");
    testsupport::execScalar(bare, kTree);

    QByteArray content(kFileBytes, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (int i = 0; i < content.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        content[i] = char(x & 0xff);
    }

    // The store's road: lock and check the folder, insert; check the row,
    // read the content.
    const auto cleanup = [&] { testsupport::execScalar(bare, "DELETE FROM fajl_tar WHERE mappa = 0 AND mappa_kod <> 0"); };
    const std::string rootText = std::to_string(root);
    const std::string sizeText = std::to_string(kFileBytes);
    benchsupport::Times ours, baseline;
    for (int i = 0; i < kFileRounds; ++i) {
        const auto oursWork = [&] {
            const int k = tar.store(root, QStringLiteral("adat.bin"), content, QString());
            const QByteArray back = tar.content(k);
            if (back.size() != content.size()) std::exit(2);
            g_sink = g_sink + size_t(back.size());
        };
        const auto bareWork = [&] {
            const char* values[4] = {"adat", rootText.c_str(), content.constData(), sizeText.c_str()};
            const int lengths[4] = {0, 0, int(content.size()), 0};
            const int formats[4] = {0, 0, 1, 0};
            PGresult* r = PQexecParams(bare,
                                       "INSERT INTO fajl_tar (nev, kiterjesztes, mappa, mappa_kod, fajl, file_size_byte, "
                                       "tulajdonos_userid) VALUES ($1, 'BIN', 0, $2::integer, $3::bytea, $4::bigint, "
                                       "'admin') RETURNING kod",
                                       4, nullptr, values, lengths, formats, 0);
            check(r, "insert");
            const std::string kod = PQgetvalue(r, 0, 0);
            PQclear(r);
            const char* key[1] = {kod.c_str()};
            r = PQexecParams(bare, "SELECT fajl FROM fajl_tar WHERE kod = $1::integer", 1, nullptr, key, nullptr, nullptr,
                             1);
            check(r, "select");
            if (PQgetlength(r, 0, 0) != kFileBytes) std::exit(3);
            g_sink = g_sink + size_t(PQgetlength(r, 0, 0));
            PQclear(r);
        };
        if (i % 2 == 0) {
            benchsupport::timed(ours, oursWork);
            cleanup();
            benchsupport::timed(baseline, bareWork);
            cleanup();
        } else {
            benchsupport::timed(baseline, bareWork);
            cleanup();
            benchsupport::timed(ours, oursWork);
            cleanup();
        }
    }
    benchsupport::printRatio("file store round trip", ours, baseline, 1.3);

    // The folder tree.
    const std::string treeSql = crm::FajlTar::folderTreeSql().toStdString();
    size_t folders = 0;
    benchsupport::Times treeOurs, treeBare;
    benchsupport::turnByTurn(
        kTreeRounds, treeOurs,
        [&] {
            const auto tree = tar.folderTree();
            folders = tree.size();
            for (const auto& m : tree) g_sink = g_sink + size_t(m.nev.size());
        },
        treeBare,
        [&] {
            PGresult* r = PQexecParams(bare, treeSql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            check(r, "tree");
            for (int i = 0; i < PQntuples(r); ++i)
                for (int c = 0; c < 4; ++c) g_sink = g_sink + std::strlen(PQgetvalue(r, i, c));
            PQclear(r);
        });
    std::printf("folder tree: %zu folders\n", folders);
    benchsupport::printRatio("folder tree", treeOurs, treeBare, 1.5);
    PQfinish(bare);
    return 0;
}
