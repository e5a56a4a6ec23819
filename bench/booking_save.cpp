// A hotel booking of 20 rooms × 14 nights (3 guest categories per room-night,
// 4 meal kinds a day, 30 priced lines), saved new and then saved again
// through the booking sheet's rules and the document-entry session, against
// the same writes as bare statements over libpq, turn by turn in one run
// (goal: at most 1.5x). Only the saves are timed on both sides: the sheet is
// filled, and the saved booking opened again, beforehand. The bare side does
// what the saves do: the header, the lines with their printed texts (each
// kind of row in one statement, as the writer sends them), the hotel rows,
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
#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "hotel/booking/foglalasi_lap.h"
#include "interleave.h"
#include "no_boxes.h"
#include "platform/db/mem_table.h"
#include "statement_trace.h"
#include "support/db_params.h"
#include "support/test_database.h"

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
    dm.ZConnection.execScript(QStringLiteral(R"SQL(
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
    const std::vector<PGconn*> conns{dm.ZConnection.handle()};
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

// The lines' arrays: items, quantities, unit prices.
QByteArray tomb(int (*ertek)(int))
{
    QByteArray out = "{";
    for (int i = 0; i < kSorok; ++i) {
        if (i) out += ',';
        out += QByteArray::number(ertek(i));
    }
    return out + '}';
}

// The document's lines, their texts and the hotel rows as bare statements.
void bareBody(const QByteArray& fej, const QByteArray& regiFoglalas)
{
    run("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_iszam, partner_telepules, partner_cim)"
        " VALUES ($1, 'Vendég Vilma', '6001', 'Győr', 'Fő u. 1')"
        " ON CONFLICT (fej_kod) DO UPDATE SET partner_nev = EXCLUDED.partner_nev",
        {fej});
    const QByteArray tetelek = tomb([](int i) { return 1000 + i; });
    const QByteArray mennyisegek = tomb([](int i) { return 1 + i % 3; });
    const QByteArray arak = tomb([](int i) { return 1000 + i; });
    PGresult* sorok = ex("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, afakulcs, netto_egysegar,"
                         " brutto_egysegar, netto_arbevetel, brutto_arbevetel, csak_fobizonylat_tetel)"
                         " SELECT $1, t, m, 1, a, a * 1.27, m * a, m * a * 1.27, 1"
                         " FROM unnest($2::integer[], $3::numeric[], $4::numeric[]) AS u(t, m, a) RETURNING kod",
                         {fej, tetelek, mennyisegek, arak});
    QByteArray kulcsok = "{";
    if (benchsupport::baselineOk(sorok, "lines"))
        for (int i = 0; i < PQntuples(sorok); ++i) {
            if (i) kulcsok += ',';
            kulcsok += PQgetvalue(sorok, i, 0);
        }
    kulcsok += '}';
    PQclear(sorok);
    run("INSERT INTO bizonylatszoveg (sor_kod, nev, nev_teljes, afa_leiras, mee)"
        " SELECT k, 'Szolgáltatás', 'Szolgáltatás', '27%', 'db' FROM unnest($1::integer[]) AS k"
        " ON CONFLICT (sor_kod) DO UPDATE SET nev = EXCLUDED.nev",
        {kulcsok});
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
    const QByteArray fej = one("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, kelte, telj_datum, fiz_hatarido,"
                               " datum, fizetesmod_kod, penzeszkoz_kod, deviza_nev, deviza_arfolyam)"
                               " VALUES (57, 601, current_date, current_date, current_date, current_date, 2, 20, 'HUF', 1)"
                               " RETURNING kod");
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
    TDM dm(p);
    dm.ZConnection.connect();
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
    ourRound(kEjszakak);
    bareRound();
    dm.ZConnection.exec(QStringLiteral("ANALYZE"));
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
