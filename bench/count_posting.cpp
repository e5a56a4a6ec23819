// A stock count of every goods item of warehouse 1 in the generated firm,
// each item off its book stock by one (half surplus, half shortage), written
// before the clock starts. Two figures, each against the same work sent bare
// over libpq, the two sides turn by turn in one run:
// - the count list: the program reads it (statement built, rows read,
//   shortages, surpluses and values computed) against its statement sent
//   bare with every value read;
// - the posting: the program's whole road (the stock lock, the list read
//   again, a receipt and an issue built through the document builder and
//   saved with their stock triggers, one commit, asserted) against the list
//   statement and the header and its snapshot, and each line with its text
//   snapshot, written by prepared statements in one transaction.
// LUMARO_BENCH_COUNT_ITEMS=n counts only the first n items (the others are
// taken out of use on the bench's copy), for a shorter run.
// Before every turn the count is set off the then book stock again, so
// every posting has the same work. The documents are made to the owner's
// own partner, as in the program; the bench gives the firm one.
#include <cstdio>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "interleave.h"
#include "no_boxes.h"
#include "planning/stocktaking/leltar_konyveles.h"
#include "planning/stocktaking/leltar_lista.h"
#include "planning/stocktaking/leltar_service.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "support/db_params.h"
#include "support/test_dm.h"

using namespace planning::stocktaking;

namespace {

constexpr int kListRounds = 6;
constexpr int kPostingRounds = 2;
int g_failed = 0;
PGconn* g_bare = nullptr;

PGresult* bareExec(const char* sql, const std::vector<std::string>& values = {})
{
    std::vector<const char*> p;
    for (const std::string& v : values) p.push_back(v.c_str());
    PGresult* r = PQexecParams(g_bare, sql, int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    benchsupport::baselineOk(r, sql);
    return r;
}

PGresult* barePrepared(const char* name, const std::vector<std::string>& values)
{
    std::vector<const char*> p;
    for (const std::string& v : values) p.push_back(v.c_str());
    PGresult* r = PQexecPrepared(g_bare, name, int(p.size()), p.data(), nullptr, nullptr, 0);
    benchsupport::baselineOk(r, name);
    return r;
}

// Every value of the result read, as the program reads its rows.
size_t readAll(PGresult* r)
{
    size_t sum = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) sum += size_t(PQgetlength(r, i, j)) + size_t(*PQgetvalue(r, i, j));
    return sum;
}

std::string g_listSql;
std::string g_today;

// The bare list: the statement with its two values, every value read.
size_t bareList()
{
    PGresult* r = bareExec(g_listSql.c_str(), {"1", g_today});
    const size_t n = readAll(r);
    PQclear(r);
    return n;
}

// The bare posting: the same list, then one receipt and one issue written
// row by row through prepared statements, in one transaction.
void barePosting(int surplusType, int shortageType, int partner)
{
    PQclear(bareExec("BEGIN"));
    PQclear(bareExec("SELECT keszlet_zarolas()"));
    PGresult* list = bareExec(g_listSql.c_str(), {"1", g_today});
    const int rows = PQntuples(list);
    const int cKod = PQfnumber(list, "kod"), cL = PQfnumber(list, "leltarozott"), cK = PQfnumber(list, "keszlet");
    const int cAr = PQfnumber(list, "utolsobeszerzesiar");
    auto document = [&](int kind, int type, int forras, int cel, bool surplus) {
        PGresult* h = barePrepared("fej", {std::to_string(kind), std::to_string(type), std::to_string(forras),
                                          std::to_string(cel), std::to_string(partner), g_today});
        const std::string fej = PQgetvalue(h, 0, 0);
        PQclear(h);
        PQclear(barePrepared("szoveg", {fej, std::to_string(partner)}));
        for (int i = 0; i < rows; ++i) {
            const double l = PQgetisnull(list, i, cL) ? 0 : std::stod(PQgetvalue(list, i, cL));
            const double k = PQgetisnull(list, i, cK) ? 0 : std::stod(PQgetvalue(list, i, cK));
            const double q = surplus ? l - k : k - l;
            if (q <= 0) continue;
            const std::string ar = PQgetvalue(list, i, cAr);
            PGresult* sor = barePrepared("sor", {fej, PQgetvalue(list, i, cKod), benchsupport::fixed(q, 4),
                                                 std::to_string(forras), std::to_string(cel), ar});
            const std::string sorKod = PQgetvalue(sor, 0, 0);
            PQclear(sor);
            PQclear(barePrepared("sorszoveg", {sorKod, PQgetvalue(list, i, cKod)}));
        }
    };
    document(1, surplusType, 0, 1, true);
    document(7, shortageType, 1, 0, false);
    PQclear(list);
    PQclear(bareExec("COMMIT"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    benchsupport::ScaleDatabase db("count_posting");
    platform::db::ConnectionParams params = testsupport::connectionParams(db.name());
    params.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(params);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
    IniFunct::MainTable.BizPrint = 0;
    documents::entry::installDocumentBuilder(dm);
    g_bare = db.connect();

    // Untimed: the owner's own partner, and the count of every goods item
    // one off its book stock (a shortage only where there is stock to lose).
    mainConnectionOf(dm).execScript(QStringLiteral(
        "INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Engedélyezett', 1) ON CONFLICT (kod) DO NOTHING;"
        "INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely) "
        "VALUES (999999, 'Saját cég', 1, 1, '1000', 'Budapest', 'Fő u. 1', 3, 1) ON CONFLICT (kod) DO NOTHING;"
        "UPDATE tulajdonos SET partner_kod = 999999;"
        "UPDATE _setup SET kiskermod = 0, beszerzesiar_lathato = 1;"
        "DELETE FROM leltar;"
        "INSERT INTO leltar (raktar_kod, tetel_kod, mennyiseg) "
        "SELECT 1, t.kod, 0 FROM tetel t WHERE t.tetel_tipus <> 0 AND t.hasznalatban >= 1 ORDER BY t.kod;"));
    if (const int n = qEnvironmentVariableIntValue("LUMARO_BENCH_COUNT_ITEMS"); n > 0) {
        mainConnectionOf(dm).exec(QStringLiteral("DELETE FROM leltar WHERE kod NOT IN (SELECT kod FROM leltar ORDER BY kod LIMIT $1)"),
                            {n});
        mainConnectionOf(dm).exec(QStringLiteral("UPDATE tetel SET hasznalatban = 0 WHERE kod NOT IN (SELECT tetel_kod FROM leltar)"));
    }
    const QString eltolas = QStringLiteral(
        "UPDATE leltar l SET mennyiseg = coalesce(tr.keszlet, 0) + CASE WHEN l.tetel_kod % 2 = 0 OR coalesce(tr.keszlet, 0) < 1 "
        "THEN 1 ELSE -1 END FROM leltar l2 LEFT JOIN tetel_raktar tr ON tr.tetel_kod = l2.tetel_kod AND tr.raktar_kod = 1 "
        "WHERE l2.kod = l.kod");
    mainConnectionOf(dm).exec(eltolas);
    const int items = int(mainConnectionOf(dm).exec(QStringLiteral("SELECT count(*) FROM leltar")).asInteger(0, 0));

    LeltarService service(dm);
    const QList<KodNev> hiany = service.mozgasnemek(MozgasnemValasztas::Hiany);
    const QList<KodNev> tobblet = service.mozgasnemek(MozgasnemValasztas::Tobblet);
    if (hiany.isEmpty() || tobblet.isEmpty()) {
        std::printf("FAILED: the firm has no issue or receipt movement type for a count\n");
        return 1;
    }
    const int partner = int(mainConnectionOf(dm).exec(QStringLiteral("SELECT partner_kod FROM tulajdonos LIMIT 1")).asInteger(0, 0));

    LeltarKonyvelesBeallitas b;
    b.raktarKod = 1;
    b.lista.raktarKod = 1;
    b.lista.datum = QDate::currentDate();
    b.hianyMozgasnem = hiany.first().kod;
    b.tobbletMozgasnem = tobblet.first().kod;
    b.nyomtatas = false;
    g_listSql = LeltarLista::sql(b.lista).toStdString();
    g_today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    PQclear(PQprepare(g_bare, "fej",
                      "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, "
                      "partner_kod, kelte, telj_datum, fiz_hatarido, datum) VALUES ($1, $2, $3, $4, $5, $6, $6, $6, $6) RETURNING kod",
                      0, nullptr));
    PQclear(PQprepare(g_bare, "szoveg", "INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod) VALUES ($1, $2)", 0, nullptr));
    PQclear(PQprepare(g_bare, "sor",
                      "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                      "netto_egysegar, netto_osszeg) VALUES ($1, $2, $3::numeric, $4, $5, $6::numeric, $3::numeric * $6::numeric) "
                      "RETURNING kod",
                      0, nullptr));
    // The line's printed texts, as the save keeps them.
    PQclear(PQprepare(g_bare, "sorszoveg",
                      "INSERT INTO bizonylatszoveg (sor_kod, nev, sor2, sor3, sor4, tetel_azonosito_kod, mee, afa_leiras, "
                      "szoveges_kod, nev_teljes, zaradek, csomagolasi_egyseg) "
                      "SELECT $1::int, t.lang_0000040e, t.sor2, t.sor3, t.sor4, t.tetel_azonosito_kod, m.lang_0000040e, "
                      "a.lang_0000040e, t.szoveges_kod, t.lang_0000040e, t.zaradek_lang_0000040e, t.csomagolasi_egyseg "
                      "FROM tetel t LEFT JOIN mennyisegi_egyseg m ON m.kod = t.mennyisegi_egyseg "
                      "LEFT JOIN afa_kulcs a ON a.kod = t.afa_kulcs WHERE t.kod = $2::int",
                      0, nullptr));

    // The count list.
    benchsupport::Times listOurs{}, listBare{};
    int rows = 0;
    benchsupport::turnByTurn(
        kListRounds, listOurs, [&] { rows = int(LeltarLista::olvas(mainConnectionOf(dm), b.lista).size()); }, listBare,
        [] { benchmark::DoNotOptimize(bareList()); });
    std::printf("count list: %d items counted, %d rows\n", items, rows);
    benchsupport::printRatio("count list", listOurs, listBare, 1.5);

    // The posting; the count is set off the book stock again before each turn.
    benchsupport::Times postOurs{}, postBare{};
    bool egyCommit = true;
    int documents = 0;
    for (int i = 0; i < kPostingRounds; ++i) {
        auto ours = [&] {
            mainConnectionOf(dm).exec(eltolas);
            // One commit: when the shortage's document is begun the surplus's
            // is saved, yet another connection sees none of them.
            const int elotte =
                int(mainConnectionOf(dm).exec(QStringLiteral("SELECT coalesce(max(kod), 0) FROM raktar_mozgas_fej")).asInteger(0, 0));
            bool megnezve = false;
            const auto halad = [&](const QString& fejlec, int, int) {
                if (megnezve || !fejlec.startsWith(QStringLiteral("készlethiány"))) return;
                megnezve = true;
                PGresult* r = bareExec("SELECT count(*) FROM raktar_mozgas_fej WHERE kod > $1::int", {std::to_string(elotte)});
                if (std::string(PQgetvalue(r, 0, 0)) != "0") egyCommit = false;
                PQclear(r);
            };
            benchsupport::timed(postOurs, [&] {
                const LeltarKonyvelesEredmeny e = LeltarKonyveles(dm).konyvel(b, {}, {}, halad);
                if (e.allapot != LeltarKonyvelesEredmeny::Allapot::Kesz) {
                    std::printf("FAILED: the posting ended with \"%s\"\n", e.uzenet.toUtf8().constData());
                    ++g_failed;
                    return;
                }
                documents = int(e.bizonylatok.size());
            });
            if (!megnezve) egyCommit = false;
        };
        auto bare = [&] {
            mainConnectionOf(dm).exec(eltolas);
            benchsupport::timed(postBare, [&] { barePosting(b.tobbletMozgasnem, b.hianyMozgasnem, partner); });
        };
        if (i % 2 == 0) {
            ours();
            bare();
        } else {
            bare();
            ours();
        }
    }
    std::printf("count posting: %d documents per posting, one commit: %s\n", documents, egyCommit ? "yes" : "NO");
    if (!egyCommit) ++g_failed;
    benchsupport::printRatio("count posting", postOurs, postBare, 3.0);
    PQfinish(g_bare);
    g_bare = nullptr;
    if (g_failed) return 1;
    return benchsupport::baselineStatus();
}
