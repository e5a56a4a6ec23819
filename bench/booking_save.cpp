// A hotel booking of 20 rooms × 14 nights (3 guest categories per room-night,
// 4 meal kinds a day, 30 priced lines), saved new and then saved again
// through the booking sheet's rules and the document-entry session, against
// the same writes as bare statements over libpq, turn by turn in one run
// (goal: at most 1.5x). Only the saves are timed on both sides: the sheet is
// filled, and the saved booking opened again, beforehand. The bare side does
// what the saves do: the header, the lines with their printed texts (each
// kind of row in one statement, every column with the value the program's
// own save stored, read back once from its warm-up booking), the hotel rows,
// the number from the kind's series, and for the resave the header locked and
// rewritten in place. Also prints the statements one save and one resave
// send, for 14 nights and for 2 nights: the hotel rows go in a fixed number
// of statements whatever the number of nights.
#include <cstdio>

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "baseline_check.h"
#include "data/bizonylat.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "hotel/booking/foglalasi_lap.h"
#include "interleave.h"
#include "no_boxes.h"
#include "platform/db/mem_table.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

constexpr int kSzobak = 20;
constexpr int kEjszakak = 14;
constexpr int kSorok = 30;
constexpr int kRounds = 10;

TDM* g_dm = nullptr;
PGconn* g_bare = nullptr;
QByteArray g_bareFej; // the document the last bare save made
benchsupport::Times g_ours, g_bare_t;
int g_failed = 0;

const QDate kErkezes(2025, 7, 1);

void fixture(TDM& dm)
{
    mainConnectionOf(dm).execScript(QStringLiteral(R"SQL(
INSERT INTO _setup (userid) VALUES ('admin');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus)
  VALUES (601, 'Vendég Vilma', 2, 1, '6001', 'Győr', 'Fő u. 1', 1);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (20, 'Bankszámla', 2, 'HUF');
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  SELECT 1000 + g, 'Szolgáltatás ' || g, 1, 1, 1, 1, 2 FROM generate_series(0, 29) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 1000 + g, 1, 1000 + g, (1000 + g) * 1.27, 1 FROM generate_series(0, 29) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO NOTHING;
INSERT INTO _57_szoba_faja (kod, nev) VALUES (1, 'Szoba');
INSERT INTO _57_szobak (kod, nev, szoba_fajta) SELECT g, 'Szoba ' || g, 1 FROM generate_series(1, 20) g;
INSERT INTO _57_szemely_fajta (kod, nev, alapertelmezett) VALUES (1, 'Felnőtt', 1), (2, 'Gyermek', 0), (3, 'Diák', 0);
INSERT INTO _57_etkezes_fajta (kod, nev) VALUES (1, 'Reggeli'), (2, 'Ebéd'), (3, 'Vacsora'), (4, 'Uzsonna');
UPDATE tulajdonos SET adoszam = '12345676-2-13';
ANALYZE;
)SQL"));
}

// The booking sheet filled: the partner, the stay, every room for the whole
// stay with three categories, every meal every day, the lines.
void kitolt(hotel::FoglalasiLap& lap, int ejszakak)
{
    lap.FoglalasKod = 0;
    lap.FormShow();
    lap.setPartner(601);
    lap.setErkezes(kErkezes);
    lap.setEjszakak(ejszakak);
    for (int sz = 1; sz <= kSzobak; ++sz) {
        const int p = lap.tartozkodas.ujIdoszak(sz);
        lap.tartozkodas.idoszakVendegek(p, {{1, 2}, {2, 1}, {3, 1}});
    }
    for (auto& nap : lap.tartozkodas.etkezesMemoryTable)
        for (int i = 0; i < 4; ++i) nap.e[size_t(i)] = 40 + i;
    lap.tartozkodas.etkezesMemoryTable_sum();
    {
        auto csend = lap.dokumentum().detachLinePostHandler();
        for (int i = 0; i < kSorok; ++i) lap.ujTetel(1000 + i, platform::Decimal(1 + i % 3), platform::Decimal(1000 + i));
    }
}

// One new booking and its resave through the rules; the booking's key. With
// `times`, only the two saves are added to it.
int ourRound(int ejszakak, int* ujStatements = nullptr, int* ujraStatements = nullptr,
             benchsupport::Times* times = nullptr)
{
    TDM& dm = *g_dm;
    const std::vector<PGconn*> conns{mainConnectionOf(dm).handle()};
    const auto ment = [&](hotel::FoglalasiLap& l, int* statements) {
        TBizonylat b;
        const auto mentes = [&] { b = l.AdatokRogzitese(); };
        if (statements) *statements = benchsupport::countStatements(conns, mentes);
        else if (times) benchsupport::timed(*times, mentes);
        else mentes();
        return b;
    };
    hotel::FoglalasiLap lap(dm);
    kitolt(lap, ejszakak);
    const TBizonylat b = ment(lap, ujStatements);
    if (b.kod == 0) {
        std::printf("FAILED: the booking was not saved\n");
        ++g_failed;
        return 0;
    }
    hotel::FoglalasiLap ujra(dm);
    ujra.FoglalasKod = lap.FoglalasKod;
    ujra.FormShow();
    const TBizonylat b2 = ment(ujra, ujraStatements);
    if (b2.kod != b.kod) {
        std::printf("FAILED: the resave did not keep the document\n");
        ++g_failed;
    }
    return b.kod;
}

PGresult* ex(const char* sql, const std::vector<QByteArray>& v = {})
{
    std::vector<const char*> p;
    for (const auto& x : v) p.push_back(x.constData());
    return PQexecParams(g_bare, sql, int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
}
void run(const char* sql, const std::vector<QByteArray>& v = {})
{
    PGresult* r = ex(sql, v);
    benchsupport::baselineOk(r, sql);
    PQclear(r);
}
QByteArray one(const char* sql, const std::vector<QByteArray>& v = {})
{
    PGresult* r = ex(sql, v);
    QByteArray out;
    if (benchsupport::baselineOk(r, sql) && PQntuples(r) > 0) out = PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
}

// What the program's own save wrote, read back once from its warm-up
// booking, so that the bare side writes the same rows with the same values
// in every column: the column list, each column's values (in the rows'
// order) as one array, the unnest that turns them back into rows and the
// assignments of an upsert.
struct Minta {
    QByteArray oszlopok;
    QByteArray unnest; // the arrays' parameters, for unnest(...)
    QByteArray frissites;
    std::vector<QByteArray> tombok;
};

// `tabla`'s rows selected by `hol` ($1 the warm-up document's key), ordered
// by `rend`; every column but the keys from sequences, the generated ones and
// `kihagyott`. The arrays become parameters `elso`, `elso` + 1, ...
Minta mintaOlvas(const char* tabla, const char* kihagyott, const char* hol, const char* rend, const QByteArray& fej,
                 int elso)
{
    Minta m;
    PGresult* o = ex("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
                     " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                     " WHERE a.attrelid = $1::regclass AND a.attnum > 0 AND NOT a.attisdropped"
                     " AND a.attgenerated = '' AND a.attidentity = ''"
                     " AND coalesce(pg_get_expr(d.adbin, d.adrelid), '') NOT LIKE 'nextval%'"
                     " AND a.attname <> ALL($2::text[]) ORDER BY a.attnum",
                     {tabla, kihagyott});
    QByteArray lekeres = "SELECT ";
    if (benchsupport::baselineOk(o, "columns"))
        for (int i = 0; i < PQntuples(o); ++i) {
            const QByteArray nev = QByteArray("\"") + PQgetvalue(o, i, 0) + '"';
            const QByteArray tipus = PQgetvalue(o, i, 1);
            if (i) {
                m.oszlopok += ", ";
                m.unnest += ", ";
                m.frissites += ", ";
                lekeres += ", ";
            }
            m.oszlopok += nev;
            m.unnest += '$' + QByteArray::number(elso + i) + "::" + tipus + "[]";
            m.frissites += nev + " = EXCLUDED." + nev;
            lekeres += "array_agg(" + nev + " ORDER BY " + rend + ")::text";
        }
    const int n = PQntuples(o);
    PQclear(o);
    lekeres += QByteArray(" FROM ") + tabla + " WHERE " + hol;
    PGresult* r = ex(lekeres.constData(), {fej});
    if (benchsupport::baselineOk(r, "template rows") && PQntuples(r) == 1)
        for (int i = 0; i < n; ++i) m.tombok.push_back(PQgetvalue(r, 0, i));
    PQclear(r);
    if (int(m.tombok.size()) != n || n == 0) {
        std::printf("FAILED: the program's %s rows were not found\n", tabla);
        ++g_failed;
    }
    return m;
}

// The program's header, lines and printed texts, as the bare side writes them.
Minta g_fejMinta, g_sorMinta, g_szovegMinta, g_fejSzovegMinta;
QByteArray g_fejInsert, g_sorInsert, g_szovegInsert, g_fejSzovegInsert;

void mintakOlvas(int programFej)
{
    const QByteArray fej = QByteArray::number(programFej);
    // The numbers come from the series in the save itself.
    g_fejMinta = mintaOlvas("raktar_mozgas_fej", "{bizonylatszam,raktar_mozgas_bizonylat,hivszam}", "kod = $1",
                            "kod", fej, 1);
    g_fejInsert = "INSERT INTO raktar_mozgas_fej (" + g_fejMinta.oszlopok + ") SELECT * FROM unnest(" + g_fejMinta.unnest
        + ") RETURNING kod";
    g_sorMinta = mintaOlvas("raktar_mozgas", "{fej_kod}", "fej_kod = $1", "kod", fej, 2);
    g_sorInsert = "INSERT INTO raktar_mozgas (fej_kod, " + g_sorMinta.oszlopok + ") SELECT $1, * FROM unnest("
        + g_sorMinta.unnest + ") RETURNING kod";
    g_szovegMinta = mintaOlvas("bizonylatszoveg", "{sor_kod}",
                               "sor_kod IN (SELECT kod FROM raktar_mozgas WHERE fej_kod = $1)", "sor_kod", fej, 2);
    g_szovegInsert = "INSERT INTO bizonylatszoveg (sor_kod, " + g_szovegMinta.oszlopok + ") SELECT * FROM unnest($1::integer[], "
        + g_szovegMinta.unnest + ") ON CONFLICT (sor_kod) DO UPDATE SET " + g_szovegMinta.frissites;
    g_fejSzovegMinta = mintaOlvas("bizonylatszoveg_fej", "{fej_kod}", "fej_kod = $1", "fej_kod", fej, 2);
    g_fejSzovegInsert = "INSERT INTO bizonylatszoveg_fej (fej_kod, " + g_fejSzovegMinta.oszlopok + ") SELECT $1, * FROM unnest("
        + g_fejSzovegMinta.unnest + ") ON CONFLICT (fej_kod) DO UPDATE SET " + g_fejSzovegMinta.frissites;
}

std::vector<QByteArray> parameterek(const Minta& m, const QByteArray& elso = {})
{
    std::vector<QByteArray> v;
    if (!elso.isNull()) v.push_back(elso);
    v.insert(v.end(), m.tombok.begin(), m.tombok.end());
    return v;
}

// The document's lines, their texts and the hotel rows as bare statements.
void bareBody(const QByteArray& fej, const QByteArray& regiFoglalas)
{
    run(g_fejSzovegInsert.constData(), parameterek(g_fejSzovegMinta, fej));
    PGresult* sorok = ex(g_sorInsert.constData(), parameterek(g_sorMinta, fej));
    QByteArray kulcsok = "{";
    if (benchsupport::baselineOk(sorok, "lines"))
        for (int i = 0; i < PQntuples(sorok); ++i) {
            if (i) kulcsok += ',';
            kulcsok += PQgetvalue(sorok, i, 0);
        }
    kulcsok += '}';
    PQclear(sorok);
    run(g_szovegInsert.constData(), parameterek(g_szovegMinta, kulcsok));
    if (!regiFoglalas.isEmpty()) run("DELETE FROM _57_foglalas_fej WHERE kod = $1 AND fej_kod = $2", {regiFoglalas, fej});
    const QByteArray f = one("INSERT INTO _57_foglalas_fej (fej_kod, partner_kod, erkezes_datum, ejszakak, statusz_kod)"
                             " VALUES ($1, 601, '2025-07-01', 14, 1) RETURNING kod",
                             {fej});
    run("INSERT INTO _57_foglalas_etkezes (fej_kod, datum, etkezes_kod, letszam)"
        " SELECT $1, '2025-07-01'::date + d, e, 40 + e - 1 FROM generate_series(0, 14) d, generate_series(1, 4) e",
        {f});
    run("WITH n AS MATERIALIZED (SELECT nextval('_57_foglalas_szobak_kod_seq')::integer AS kod, sz, d"
        "   FROM generate_series(1, 20) sz, generate_series(0, 13) d),"
        " uj AS (INSERT INTO _57_foglalas_szobak (kod, fej_kod, szobak_kod, datum)"
        "   SELECT kod, $1, sz, '2025-07-01'::date + d FROM n RETURNING kod)"
        " INSERT INTO _57_foglalas_szobak_szemelyek (foglalas_szobak_kod, szemely_fajta_kod, fo, vej)"
        " SELECT n.kod, g.f, g.fo, 0 FROM n, (VALUES (1, 2), (2, 1), (3, 1)) AS g(f, fo) WHERE (SELECT count(*) FROM uj) > 0",
        {f});
}

// The same writes bare: a new booking document with the next number of the
// kind's series (the counter raised and journalled), then the resave in
// place; the resave's booking key is known beforehand, as the opened sheet
// knows it.
void bareSave()
{
    run("BEGIN");
    const QByteArray fej = one(g_fejInsert.constData(), parameterek(g_fejMinta));
    bareBody(fej, {});
    const QByteArray szam = one("WITH u AS (UPDATE szszb_max m SET szam = m.szam + 1 WHERE m.bizonylat_fajta = 57"
                                "   AND m.ev = extract(year FROM current_date)::integer RETURNING m.szam, m.raktar_kod, m.ev),"
                                " j AS (INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido)"
                                "   SELECT 57, u.ev, u.szam, u.raktar_kod, current_date, localtime FROM u RETURNING szam)"
                                " UPDATE raktar_mozgas_fej SET bizonylatszam = 'F-' || (SELECT szam FROM j) WHERE kod = $1"
                                " RETURNING bizonylatszam",
                                {fej});
    if (szam.isEmpty()) {
        std::printf("FAILED: the bare save took no number\n");
        ++g_failed;
    }
    run("COMMIT");
    g_bareFej = fej;
}

void bareResave(const QByteArray& fej, const QByteArray& foglalas)
{
    run("BEGIN");
    one("SELECT * FROM raktar_mozgas_fej WHERE kod = $1 AND bizonylat_fajta = 57 FOR UPDATE", {fej});
    run("DELETE FROM bizonylatszoveg WHERE sor_kod IN (SELECT kod FROM raktar_mozgas WHERE fej_kod = $1)", {fej});
    run("DELETE FROM raktar_mozgas WHERE fej_kod = $1", {fej});
    run("UPDATE raktar_mozgas_fej SET datum = current_date, megjegyzes = '' WHERE kod = $1", {fej});
    bareBody(fej, foglalas);
    run("COMMIT");
}

void bareRound(benchsupport::Times* times = nullptr)
{
    const auto mert = [&](auto&& munka) {
        if (times) benchsupport::timed(*times, munka);
        else munka();
    };
    mert([] { bareSave(); });
    const QByteArray fej = g_bareFej;
    const QByteArray foglalas = one("SELECT kod FROM _57_foglalas_fej WHERE fej_kod = $1", {fej});
    mert([&] { bareResave(fej, foglalas); });
}

void BM_BookingSave_Interleaved(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kRounds; ++i) {
            if (i % 2 == 0) {
                ourRound(kEjszakak, nullptr, nullptr, &g_ours);
                bareRound(&g_bare_t);
            } else {
                bareRound(&g_bare_t);
                ourRound(kEjszakak, nullptr, nullptr, &g_ours);
            }
        }
}
BENCHMARK(BM_BookingSave_Interleaved)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::TestDatabase db("bench_booking_save");
    platform::db::ConnectionParams p = testsupport::connectionParams(db.name());
    p.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(p);
    TDM& dm = owned.dm();
    g_dm = &dm;
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    fixture(dm);
    documents::entry::installDocumentBuilder(dm);
    g_bare = db.connect();
    if (!g_bare || PQstatus(g_bare) != CONNECTION_OK) {
        std::printf("FAILED: no bare connection\n");
        return 1;
    }
    // Warm the look-ups and both roads once; then the hotel tables hold
    // bookings, and the statistics say so: a firm taking bookings has them
    // (the fixture's were taken of empty tables, and a plan made for an empty
    // table, such as a foreign-key check's, scans it whole).
    mintakOlvas(ourRound(kEjszakak));
    bareRound();
    mainConnectionOf(dm).exec(QStringLiteral("ANALYZE"));
    int u14 = 0, r14 = 0, u2 = 0, r2 = 0;
    ourRound(kEjszakak, &u14, &r14);
    ourRound(2, &u2, &r2);
    std::printf("statements per save: new %d, resave %d at %d nights; new %d, resave %d at 2 nights\n", u14, r14,
                kEjszakak, u2, r2);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchsupport::printRatio("booking save", g_ours, g_bare_t, 1.5);
    benchmark::Shutdown();
    PQfinish(g_bare);
    g_failed += benchsupport::baselineStatus();
    if (g_failed) std::printf("FAILED saves or boxes: %d\n", g_failed);
    return g_failed ? 1 : 0;
}
