// The contract list with its lines and last year's event list on a copy of
// the generated firm, set up untimed: a contract of 1 to 5 lines for each of
// its 20,000 partners, two invoice-recipient e-mail addresses on every
// hundredth partner (data from before the one-recipient rule), and 400,000
// event-log entries over three years. Each list runs the program's whole
// road (its statements, the dataset, the computed columns, the report rows,
// every value read) against the same statements sent bare over libpq,
// interleaved turn by turn. Prints the ratios and the round trips of each
// list, which do not grow with the firm.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <libpq-fe.h>

#include "crm/contracts/contract_list.h"
#include "crm/events/event_list.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/report/data_source.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_dm.h"

namespace {

constexpr int kRounds = 10;

// The order of these statements matters. The unique index goes before every hundredth partner gets
// a second address with szamla_cimzett = 1; setval moves the sequence past the codes given by
// hand; the lines come before the header totals summed from them; ANALYZE comes last so the
// planner sees the finished tables. Partner 14, for example, gets a contract that began 886 days
// ago, ended 386 days ago (14 % 7 = 0) and has 1 + 14 % 5 = 5 lines. In the event log g = 399999
// gives day offset 1094, so the last entry is dated yesterday.
const char* const kSetup = R"SQL(
SET synchronous_commit = off;
INSERT INTO _setup (userid, datareclimit) VALUES ('admin', 50) ON CONFLICT (userid) DO UPDATE SET datareclimit = 50;
DROP INDEX IF EXISTS partner_emailtar_uq_szamla_cimzett;
INSERT INTO partner_emailtar (partner_kod, email, szamla_cimzett)
SELECT p.kod, 'szamla' || p.kod || '@partner.hu', 1 FROM partner p WHERE p.kod BETWEEN 1 AND 20000
UNION ALL SELECT p.kod, 'masik' || p.kod || '@partner.hu', 1 FROM partner p WHERE p.kod BETWEEN 1 AND 20000 AND p.kod % 100 = 0;
INSERT INTO szerzodes_fej (kod, partner_kod, leiras, szam, kezdete, vege, vonatkozo_idoszak, elore_szamlazas,
                           bizonylat_fajta, mozgasnem_kod, fizetesmod_kod, fizetesi_hatarido_napban, partner_posta_cim)
SELECT p.kod, p.kod, 'Szerződés ' || p.kod, 'SZ-' || p.kod, current_date - 900 + p.kod % 700,
       CASE WHEN p.kod % 7 = 0 THEN current_date - 400 + p.kod % 300 END, (ARRAY[1, 2, 3, 6, 12])[1 + p.kod % 5],
       p.kod % 2, 5, 6, 1 + p.kod % 2, 8, 0
  FROM partner p WHERE p.kod BETWEEN 1 AND 20000;
SELECT setval(pg_get_serial_sequence('szerzodes_fej', 'kod'), 20000);
INSERT INTO szerzodes (fej_kod, tetel_kod, tetel_tipus, mennyiseg, netto_egysegar, brutto_egysegar, afakulcs,
                       netto_arbevetel, brutto_arbevetel, netto_kedvezmeny, megjegyzes)
SELECT f.kod, 1 + (f.kod * 7 + l) % 200000, 1, 1 + l, 1000 + l, 1270 + l * 1.27, 1, (1 + l) * (1000 + l),
       (1 + l) * (1270 + l * 1.27), 0, CASE WHEN l % 2 = 0 THEN 'havi' ELSE '' END
  FROM szerzodes_fej f CROSS JOIN LATERAL generate_series(1, 1 + f.kod % 5) l;
UPDATE szerzodes_fej f SET netto_arbevetel_vegosszeg = s.n, brutto_arbevetel_vegosszeg = s.b
  FROM (SELECT fej_kod, sum(netto_arbevetel) n, sum(brutto_arbevetel) b FROM szerzodes GROUP BY fej_kod) s
 WHERE f.kod = s.fej_kod;
INSERT INTO esemeny (kod, lang_0000040e) VALUES (1, 'Telefon'), (2, 'Látogatás'), (3, 'Ajánlat'), (4, 'Panasz')
ON CONFLICT (kod) DO NOTHING;
INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, datum, megjegyzes, leiras)
SELECT 1 + g % 20000, 1 + g / 20000, 1 + g % 4, current_date - 1095 + (g * 1095 / 400000)::integer,
       'Esemény ' || g, CASE WHEN g % 3 = 0 THEN 'Részletes leírás ' || g ELSE '' END
  FROM generate_series(0, 399999) g;
ANALYZE;
)SQL";

// Takes the byte counts of both sides. Being volatile, its writes can't be optimised away, which
// keeps the reading of the values inside the measured work.
volatile std::size_t g_sink = 0;

// The bare side: the statement with its values as text, every value read.
std::vector<std::string> bare(PGconn* c, const QString& sql, const QVariantList& values, int keyColumn = -1)
{
    // These arrays own the bytes that params points into, so they have to live until PQexecParams
    // returns.
    std::vector<QByteArray> texts;
    for (const QVariant& v : values) texts.push_back(platform::db::valueToPg(v));
    std::vector<const char*> params;
    for (const QByteArray& t : texts) params.push_back(t.constData());
    const QByteArray utf8 = sql.toUtf8();
    // No parameter types are given, so the server infers them from the statement. The final 0 asks
    // for text results, which the strlen below and the string keys depend on.
    PGresult* r = PQexecParams(c, utf8.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
    std::vector<std::string> keys;
    // A failed statement skips the reading and returns no keys; the result is cleared on both
    // paths.
    if (benchsupport::baselineOk(r, "list")) {
        std::size_t bytes = 0;
        for (int row = 0; row < PQntuples(r); ++row) {
            // libpq returns an empty string for SQL NULL, so a null field adds 0 bytes and needs
            // no test of its own.
            for (int col = 0; col < PQnfields(r); ++col) bytes += std::strlen(PQgetvalue(r, row, col));
            // The keys are copied into strings because PQclear frees the memory PQgetvalue points
            // to. With the default of -1 none are collected.
            if (keyColumn >= 0) keys.emplace_back(PQgetvalue(r, row, keyColumn));
        }
        // Written out in full because compound assignment to a volatile is deprecated since C++20.
        g_sink = g_sink + bytes;
    }
    PQclear(r);
    return keys;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::ScaleDatabase db("contract_list");
    {
        // The setup has a connection of its own, closed before anything is timed, so its
        // synchronous_commit = off ends with that session.
        PGconn* setup = db.connect();
        benchsupport::scaleExec(setup, kSetup);
        PQfinish(setup);
    }
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    // The same user the setup script gives a row in _setup.
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    PGconn* c = db.connect();
    // These hold for the bare session only: dates arrive as ISO text such as 2024-01-31, and JIT
    // compilation can't add to its times.
    testsupport::execScalar(c, "SET DateStyle = ISO, YMD; SET jit = off");

    // The contract list of this year with every contract's lines.
    crm::SzerzodesListaSzuro s;
    // Taken from the clock because the generated contracts are dated relative to current_date,
    // with starts from 900 to 201 days ago.
    s.ev = QDate::currentDate().year();
    s.tetelek = true;
    s.egyeb = true;
    // Built once from the same filter the program's side uses, so the bare turns send the same
    // statement without paying for building it.
    const crm::SzerzodesListaSql st = crm::szerzodesListaSql(s);
    // Every field read by its name, as the report's fields name it (names
    // made once, as a report holds them).
    const QStringList contractFields{"partner_nev", "szamla_cimzett_email", "idoszak_szoveg", "posta_cim_utca",
                                     "szamlazasi_cim_utca", "egyeb", "Teljes_szoveg", "netto_arbevetel_vegosszeg",
                                     "tetel_netto"};
    // Set again in each of the program's turns; the figures printed below are those of the last
    // one.
    std::size_t contracts = 0, lines = 0;
    benchsupport::Times cOurs, cBare;
    benchsupport::turnByTurn(
        kRounds, cOurs,
        [&] {
            const crm::SzerzodesLista l = crm::szerzodesLista(mainConnectionOf(dm), s);
            auto rows = crm::szerzodesListaRows(l);
            std::size_t bytes = 0;
            for (rows->first(); !rows->eof(); rows->next())
                for (const QString& f : contractFields) bytes += std::size_t(rows->value(f).toString().size());
            g_sink = g_sink + bytes;
            contracts = std::size_t(l.sorok.size());
            // The row count covers contracts and lines together: 3 contracts with 5 lines in all
            // make 8 rows, and 8 - 3 leaves 5.
            lines = std::size_t(rows->rowCount()) - contracts;
        },
        cBare,
        [&] {
            // Column 0 of the list statement has to stay the contract's key, since the lines are
            // fetched by it.
            const auto keys = bare(c, st.sql, st.params, 0);
            // The keys become one PostgreSQL array literal: 7 and 12 give {7,12}, no keys give {},
            // a valid empty array. As a single parameter it keeps the bare side at two statements
            // however many contracts there are.
            std::string arr = "{";
            for (std::size_t i = 0; i < keys.size(); ++i) arr += (i ? "," : "") + keys[i];
            arr += "}";
            bare(c, crm::szerzodesListaTetelekSql(), {QString::fromStdString(arr)});
        });
    std::printf("contract list: %zu contracts, %zu lines\n", contracts, lines);
    benchsupport::printRatio("contract list with lines", cOurs, cBare, 1.5);
    // Counted in a run apart from the timed turns, so the counting can't weigh on the ratio. Only
    // the program's own connection is watched.
    const int cTrips = benchsupport::countStatements({mainConnectionOf(dm).handle()},
                                                     [&] { crm::szerzodesListaRows(crm::szerzodesLista(mainConnectionOf(dm), s)); });
    std::printf("round trips per contract list: %d\n", cTrips);

    // Last year's event list, every partner, with the descriptions.
    crm::EsemenyListaSzuro e;
    // The generated log reaches back 1095 days from today, so the whole of last year is covered on
    // whatever day the bench runs, at about 365 entries a day.
    const int year = QDate::currentDate().year() - 1;
    e.tol = QDate(year, 1, 1);
    e.ig = QDate(year, 12, 31);
    // This query only carries the statement: esemenyListaSql has to fill it before boundSql can
    // hand over the text and its values for the bare side.
    platform::db::Query q(&mainConnectionOf(dm));
    crm::esemenyListaSql(e, q);
    QVariantList eventParams;
    const QString eventSql = q.boundSql(&eventParams);
    const QStringList eventFields{"naploszam", "esemeny_nev", "datum", "megjegyzes", "partner_nev", "leiras"};
    int events = 0;
    benchsupport::Times eOurs, eBare;
    benchsupport::turnByTurn(
        kRounds, eOurs,
        [&] {
            auto rows = crm::esemenyListaRows(mainConnectionOf(dm), e);
            std::size_t bytes = 0;
            for (rows->first(); !rows->eof(); rows->next())
                for (const QString& f : eventFields) bytes += std::size_t(rows->value(f).toString().size());
            g_sink = g_sink + bytes;
            events = rows->rowCount();
        },
        eBare, [&] { bare(c, eventSql, eventParams); });
    std::printf("event list: %d entries of %d\n", events, year);
    benchsupport::printRatio("event list year", eOurs, eBare, 1.5);
    // The rows are built but not walked here, so reading field values isn't part of this count.
    const int eTrips = benchsupport::countStatements({mainConnectionOf(dm).handle()},
                                                     [&] { crm::esemenyListaRows(mainConnectionOf(dm), e); });
    std::printf("round trips per event list: %d\n", eTrips);
    PQfinish(c);
    return benchsupport::baselineStatus();
}
