// Copying a heavy user's set-up onto another user: 300 menu states, 600 grid
// columns, 120 list reports with 41 columns each, rights on 50 warehouses and
// 150 movement types. The program's whole road (the rights check read in the
// transaction, the statements through the connection layer, one transaction)
// against the same statements sent bare over libpq in one transaction,
// interleaved. Prints the ratio.
#include <clocale>
#include <cstdio>
#include <vector>

#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "bare_statement.h"
#include "baseline_check.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "settings/beallitas_masolas.h"
#include "support/db_params.h"
#include "support/test_database.h"

namespace {

// Each side copies ten times onto the same target. The expected total of 4,920 report columns is
// that of a single copy, so a round has to replace the rows left by the one before, not add to
// them.
constexpr int kRounds = 10;

// The heavy user "nehez", an administrator "fonok" and the targets "cel1"
// (the program's side) and "cel2" (the baseline's).
const char* const kFirm = R"SQL(
SET synchronous_commit = off;
INSERT INTO munkatars (nev, userid, superuser) VALUES ('Főnök', 'fonok', 1), ('Nehéz', 'nehez', 0),
  ('Cél 1', 'cel1', 0), ('Cél 2', 'cel2', 0);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
SELECT g, 'Raktár ' || g, 1, 1 FROM generate_series(1001, 1050) g;
INSERT INTO mozgasnem (kod, lang_0000040e, hasznalatban)
SELECT g, 'Mozgásnem ' || g, 1 FROM generate_series(1001, 1150) g;
UPDATE _raktar_engedely SET engedelyezett = (raktar_kod % 2) WHERE munkatars_kod = (SELECT kod FROM munkatars WHERE userid = 'nehez');
UPDATE _mozgasnem_engedely SET engedelyezett = (mozgasnem_kod % 3 = 0)::int WHERE munkatars_kod = (SELECT kod FROM munkatars WHERE userid = 'nehez');
INSERT INTO _setup (userid, datareclimit) VALUES ('fonok', 50), ('nehez', 77), ('cel1', 50), ('cel2', 50);
INSERT INTO _menus (userid, menuitem, menuitemvisible) SELECT 'nehez', 'Menu' || g, g % 3 - 1 FROM generate_series(1, 300) g;
INSERT INTO _buttons (userid, button, caption, menuobject) SELECT 'nehez', g, 'Gomb ' || g, 'Menu' || g FROM generate_series(1, 20) g;
INSERT INTO _grids (userid, formname, columnname, index, width)
SELECT 'nehez', 'Form' || (g / 20), 'oszlop' || (g % 20), g % 20, 80 + g % 50 FROM generate_series(1, 600) g;
INSERT INTO _reports (userid, reportname, page) SELECT 'nehez', 'Lista' || g, 1 + g % 3 FROM generate_series(1, 120) g;
INSERT INTO _reports_items (report_kod, fieldid, fieldno, fieldcheck, size_min, size_max)
SELECT r.kod, f, f, f % 2, 5, 40 + f FROM _reports r, generate_series(0, 40) f WHERE r.userid = 'nehez';
ANALYZE;
)SQL";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Set after the application object on purpose: on Unix, Qt's constructor takes the locale from
    // the environment, which could bring back a decimal comma in the printed numbers.
    std::setlocale(LC_NUMERIC, "C");
    // Declared before the connection and the copier, so it is destroyed after them.
    testsupport::TestDatabase db("settings_copy");
    {
        // A connection of its own for loading the firm: the script's SET synchronous_commit = off
        // ends with this session and does not carry over to the two that are measured.
        PGconn* setup = db.connect();
        testsupport::execScalar(setup, kFirm);
        PQfinish(setup);
    }
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    platform::db::Connection conn(QStringLiteral("ZConnection"), p);
    conn.connect();
    settings::BeallitasMasolas copy(conn);

    PGconn* bare = db.connect();
    // Session settings, sent once before the rounds, so they hold for every baseline round without
    // being timed.
    testsupport::execScalar(bare, "SET DateStyle = ISO, YMD; SET jit = off");
    std::vector<benchsupport::BareStatement> statements;
    // The statement list is built once, outside the timed work, and sent again each round. It
    // names another target than the program's side, so neither side rewrites the other's rows.
    for (const auto& u : copy.utasitasok(QStringLiteral("nehez"), QStringLiteral("cel2")))
        statements.emplace_back(u.sql, u.params);

    benchsupport::Times ours, baseline;
    benchsupport::turnByTurn(
        kRounds, ours,
        [&] {
            // The arguments are the user who carries out the copy, the source and the target.
            if (!copy.masol(QStringLiteral("fonok"), QStringLiteral("nehez"), QStringLiteral("cel1")))
                std::printf("the copy did nothing\n");
        },
        baseline,
        [&] {
            // One transaction around the whole list: without it each statement would commit by
            // itself, and the baseline would pay for many commits where the program pays for one.
            benchsupport::baselineDone(PQexec(bare, "BEGIN"), "begin");
            for (const auto& s : statements) benchsupport::baselineDone(s.exec(bare), "copy");
            benchsupport::baselineDone(PQexec(bare, "COMMIT"), "commit");
        });
    // Read after the last round, in the order cel1, cel2. 120 reports with fields 0 to 40 give 120
    // x 41 = 4,920 for each.
    const auto check = conn.exec(QStringLiteral(
        "SELECT (SELECT count(*) FROM _reports_items i JOIN _reports r ON r.kod = i.report_kod WHERE r.userid = 'cel1'),"
        "       (SELECT count(*) FROM _reports_items i JOIN _reports r ON r.kod = i.report_kod WHERE r.userid = 'cel2')"));
    std::printf("report columns copied: %s and %s (of 4,920)\n", check.asString(0, 0).toUtf8().constData(),
                check.asString(0, 1).toUtf8().constData());
    benchsupport::printRatio("settings copy", ours, baseline, 1.5);
    // A raw libpq handle has no owner to close it, so it is closed here, before the database
    // object goes at the return.
    PQfinish(bare);
    return benchsupport::baselineStatus();
}
