// A production run in the generated firm: one product whose bill names 40
// stocked goods items of warehouse 1 (the firm's busy item, 100000, is a
// service item there: it has no stock to move, so it stays out), made from
// warehouse 1 in a plant of its own and moved on to warehouse 2, so every run
// posts four documents (40, 40, 1 and 1 lines) under one production number.
// The program's side explodes the sheet, checks it and posts the run (the
// stock lock, the number, four documents built through the document builder
// and saved with their stock triggers, the consumption's value, the unit
// register, one commit). The baseline writes the same rows bare over libpq by
// prepared statements in one transaction: the number rows, headers, lines,
// their text snapshots, the consumption's value, the unit and its rows. The
// two sides run turn by turn; every run of either side moves stock, so each
// sees the same work.
#include <cstdio>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include "support/test_dm.h"
#include "data/info_queries.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/entry/session/document_builder.h"
#include "interleave.h"
#include "no_boxes.h"
#include "planning/production/gyartas_inditas.h"
#include "planning/production/gyartas_szukseglet.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "scale_firm.h"
#include "statement_trace.h"
#include "support/db_params.h"

using namespace planning::production;

namespace {

// A run takes a few tens of milliseconds on either side: twelve turns, so
// that a stray wait of the machine in one of them does not decide the ratio.
constexpr int kRounds = 12;
constexpr int kComponents = 40;
constexpr int kProduct = 200001;
constexpr int kPlant = 90;
constexpr int kPlantPartner = 999998;
constexpr int kOwnerPartner = 999999;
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

std::string value(PGresult* r, int row = 0, int col = 0)
{
    const std::string v = PQntuples(r) > row ? PQgetvalue(r, row, col) : std::string();
    PQclear(r);
    return v;
}

struct Component {
    std::string kod, quantity, name, afakulcs;
};

struct Firm {
    std::vector<Component> components;
    std::string productName, productAfa;
    int consumption = 0, receipt = 0, transfer = 0, cash = 0;
    std::string today;
};

// A number of a counter: the raised counter row, or (no row yet) the
// server's allocation.
std::string bareNumber(int kind, int warehouse, int year)
{
    const std::vector<std::string> p{std::to_string(kind), std::to_string(warehouse), std::to_string(year)};
    std::string n = value(barePrepared("szam", p));
    if (n.empty()) n = value(barePrepared("szam_uj", p));
    return n;
}

struct BareLine {
    std::string item, quantity, name, afakulcs, net;
};

// One document: number, header, its snapshot, the lines and theirs; the
// header's key, and the lines' keys into `lines`.
std::string bareDocument(const Firm& f, int kind, int type, int partner, int from, int to, int fizmod,
                         const std::string& note, const std::string& number, const std::vector<BareLine>& rows,
                         std::vector<std::string>* lineKeys = nullptr)
{
    const int year = std::stoi(f.today.substr(0, 4));
    const std::string szam = bareNumber(kind, 0, year);
    const std::string fej = value(barePrepared(
        "fej", {std::to_string(kind), std::to_string(type), std::to_string(from), std::to_string(to), std::to_string(partner),
                std::to_string(fizmod), f.today, "-", note, number, szam}));
    PQclear(barePrepared("fej_szoveg", {fej, std::to_string(partner)}));
    for (const BareLine& l : rows) {
        const std::string sor = value(barePrepared(
            "sor", {fej, l.item, l.quantity, std::to_string(from), std::to_string(to), l.afakulcs, l.net}));
        PQclear(barePrepared("sor_szoveg", {sor, l.name}));
        if (lineKeys) lineKeys->push_back(sor);
    }
    return fej;
}

// The bare run: the same rows in one transaction.
void bareRun(const Firm& f)
{
    const int year = std::stoi(f.today.substr(0, 4));
    PQclear(bareExec("BEGIN"));
    PQclear(bareExec("SELECT keszlet_zarolas()"));
    const std::string number = "Gy" + bareNumber(50, 0, year);
    std::vector<BareLine> materials;
    for (const Component& c : f.components) materials.push_back({c.kod, c.quantity, c.name, c.afakulcs, "0"});
    bareDocument(f, 6, f.transfer, kPlantPartner, 1, kPlant, 0,
                 "Gyártás során felhasználandó alapanyag bevételezése a gyártóüzem raktárába.", number, materials);
    const std::string b = bareDocument(f, 7, f.consumption, kOwnerPartner, kPlant, 0, f.cash,
                                       "Gyártáshoz felhasznált anyagok kivételezés a gyártóüzem raktárából.", number,
                                       materials);
    std::string v = value(barePrepared("ertek", {b}));
    if (v.empty()) v = "0";
    const std::string unit = value(barePrepared("egyed", {number, f.today}));
    const std::vector<BareLine> product{{std::to_string(kProduct), "1", f.productName, f.productAfa, v}};
    std::vector<std::string> keys;
    bareDocument(f, 1, f.receipt, kOwnerPartner, 0, kPlant, f.cash, "Gyártott tételek bevételezése a gyártóüzem raktárába.",
                 number, product, &keys);
    bareDocument(f, 6, f.transfer, kPlantPartner, kPlant, 2, 0, "Gyártott készáru bevételezése a célraktárába.", number,
                 product, &keys);
    for (const std::string& k : keys) PQclear(barePrepared("egyed_sor", {k, unit, "1"}));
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
    benchsupport::ScaleDatabase db("production_run");
    platform::db::ConnectionParams params = testsupport::connectionParams(db.name());
    params.applicationName = QStringLiteral("lumaro-bench");
    testsupport::OwnedDm owned(params);
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
    IniFunct::MainTable.BizPrint = 0;
    documents::entry::installDocumentBuilder(dm);
    g_bare = db.connect();

    // The firm is generated once per cluster and kept; the document tables'
    // indexes and stock functions measured are this tree's, whichever tree
    // generated it.
    mainConnectionOf(dm).execScript(QString::fromStdString(testsupport::readSourceFile("database/schema/04_documents.sql")));
    // Untimed: the owner's partner, a plant with its partner, the movement
    // types of production, the product and its bill of 40 stocked items of
    // warehouse 1 with the busy item among them.
    mainConnectionOf(dm).execScript(QStringLiteral(
        "INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Engedélyezett', 1) ON CONFLICT (kod) DO NOTHING;"
        "INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, iso_engedely) "
        "VALUES (999999, 'Saját cég', 1, 1, '1000', 'Budapest', 'Fő u. 1', 3, 1), "
        "       (999998, 'Gyártó üzem belső', 1, 1, '1000', 'Budapest', 'Fő u. 2', 4, 1) ON CONFLICT (kod) DO NOTHING;"
        "UPDATE tulajdonos SET partner_kod = 999999;"
        "INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, partner_kod) "
        "VALUES (90, 'Gyártó üzem', 4, 1, 999998) ON CONFLICT (kod) DO NOTHING;"
        "INSERT INTO mozgasnem (kod, lang_0000040e, tipus, bizonylat_kapcsolat) "
        "VALUES (960, 'Gyártási felhasználás', 2, 8), (961, 'Gyártási bevét', 1, 8), (962, 'Gyártási átmozgatás', 3, 8) "
        "ON CONFLICT (kod) DO NOTHING;"
        "SELECT sztorno_mozgasnem_frissites();"
        "UPDATE _setup SET kiskermod = 0, beszerzesiar_lathato = 1, kizarolagos_raktar = 0, "
        "gyartas_bizonylatai_automatikusan_nyomtatodnak = 0;"
        "INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, "
        "utolsobeszerzesiar, egyedi) VALUES (200001, 'Gyártott munkapad', 'Sor 1', 2, 1, 1, 1, 2, 0, 0) "
        "ON CONFLICT (kod) DO NOTHING;"
        "DELETE FROM gyartas WHERE kesztermek = 200001;"
        "INSERT INTO gyartas (kesztermek, beepulo, mennyiseg) "
        "SELECT 200001, r.tetel_kod, 1 FROM tetel_raktar r JOIN tetel t ON t.kod = r.tetel_kod "
        "WHERE r.raktar_kod = 1 AND r.szabad >= 50 AND coalesce(t.egyedi, 0) = 0 AND t.tetel_tipus <> 0 "
        "AND t.hasznalatban = 1 ORDER BY r.tetel_kod LIMIT 40;"));
    Firm firm;
    firm.today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    {
        const platform::db::Result r = mainConnectionOf(dm).exec(QStringLiteral(
            "SELECT g.beepulo, g.mennyiseg, t.lang_0000040e, t.afa_kulcs, coalesce(r.szabad, 0) FROM gyartas g "
            "JOIN tetel t ON t.kod = g.beepulo LEFT JOIN tetel_raktar r ON r.tetel_kod = g.beepulo AND r.raktar_kod = 1 "
            "WHERE g.kesztermek = 200001 ORDER BY g.beepulo"));
        for (int i = 0; i < r.rowCount(); ++i)
            firm.components.push_back({r.asString(i, 0).toStdString(), r.asDecimal(i, 1).toString().toStdString(),
                                       r.asString(i, 2).toStdString(), r.asString(i, 3).toStdString()});
        if (int(firm.components.size()) != kComponents) {
            std::printf("FAILED: the bill has %d components, not %d\n", int(firm.components.size()), kComponents);
            return 1;
        }
    }
    auto kod = [&](const char* sql) { return int(mainConnectionOf(dm).exec(QString::fromLatin1(sql)).asInteger(0, 0)); };
    firm.consumption = 960;
    firm.receipt = 961;
    firm.transfer = 962;
    firm.cash = dminfo::GetKpFizmodKod(mainConnectionOf(dm));
    firm.productName = "Gyártott munkapad";
    firm.productAfa = std::to_string(kod("SELECT afa_kulcs FROM tetel WHERE kod = 200001"));

    GyartasLap lap;
    lap.anyagRaktar = 1;
    lap.keszaruRaktar = 2;
    lap.uzemRaktar = kPlant;
    lap.felhasznalasMozgasnem = firm.consumption;
    lap.keszletrevetelMozgasnem = firm.receipt;
    lap.raktarakkozottMozgasnem = firm.transfer;
    lap.kelte = QDate::currentDate();
    lap.megjegyzes = QStringLiteral("mérés");
    TermekSor termek;
    termek.tetelKod = kProduct;
    termek.nev = QString::fromStdString(firm.productName);
    termek.afakulcs = std::stoi(firm.productAfa);
    termek.mennyiseg = platform::Decimal(1);
    lap.sorok << termek;
    lap.atvevoKod = kod("SELECT kod FROM munkatars WHERE userid = 'admin' ORDER BY kod LIMIT 1");

    PQclear(PQprepare(
        g_bare, "szam",
        "WITH u AS (UPDATE szszb_max m SET szam = m.szam + 1 WHERE m.bizonylat_fajta = $1::integer AND m.raktar_kod = "
        "$2::integer AND m.ev = $3::integer AND m.szam > 0 RETURNING m.szam, m.raktar_kod) "
        "INSERT INTO szszb (bizonylat_fajta, ev, szam, raktar_kod, datum, ido) "
        "SELECT $1::integer, $3::integer, u.szam, u.raktar_kod, current_date, localtime FROM u RETURNING szam",
        0, nullptr));
    PQclear(PQprepare(g_bare, "szam_uj", "SELECT o_szam FROM szszb_kiosztas($1::integer, $2::integer, $3::integer)", 0,
                      nullptr));
    PQclear(PQprepare(g_bare, "fej",
                      "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, forras_raktar_kod, cel_raktar_kod, "
                      "partner_kod, fizetesmod_kod, kelte, telj_datum, fiz_hatarido, datum, bizonylatszam, megjegyzes, "
                      "gyartasiszam, raktar_mozgas_bizonylat) VALUES ($1, $2, $3, $4, $5, $6, $7, $7, $7, $7, $8, $9, $10, $11) "
                      "RETURNING kod",
                      0, nullptr));
    PQclear(PQprepare(g_bare, "fej_szoveg",
                      "INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, partner_iszam, partner_telepules, "
                      "partner_cim, kiallito_sorok, vevo_sorok) SELECT $1, p.kod, p.nev, p.iszam, p.telepules, p.cim, "
                      "'Nagyüzem Kereskedelmi Zrt.', p.nev FROM partner p WHERE p.kod = $2",
                      0, nullptr));
    PQclear(PQprepare(g_bare, "sor",
                      "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, afakulcs, "
                      "netto_osszeg, netto_egysegar) VALUES ($1, $2, $3::numeric, $4, $5, $6, $7::numeric, "
                      "round($7::numeric / $3::numeric, 2)) RETURNING kod",
                      0, nullptr));
    PQclear(PQprepare(g_bare, "sor_szoveg", "INSERT INTO bizonylatszoveg (sor_kod, nev, mee, nev_teljes) VALUES ($1, $2, 'db', $2)",
                      0, nullptr));
    PQclear(PQprepare(g_bare, "ertek",
                      "SELECT sum(forras_raktar_atlagar * mennyiseg) FROM raktar_mozgas WHERE fej_kod = $1", 0, nullptr));
    PQclear(PQprepare(g_bare, "egyed",
                      "INSERT INTO tetel_egyedi (egyedi_azonosito, gyartas_datum, megjegyzes) VALUES ($1, $2, '- / mérés') "
                      "RETURNING kod",
                      0, nullptr));
    PQclear(PQprepare(g_bare, "egyed_sor",
                      "INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, $2, $3::numeric)",
                      0, nullptr));

    benchsupport::Times ours{}, bare{};
    int documents = 0;
    QString lines;
    // The program's run: the sheet exploded and checked, then posted.
    const auto run = [&]() -> QList<TBizonylat> {
        GyartasInditas g(dm);
        GyartasSzukseglet sz(dm, mainConnectionOf(dm));
        g.szukseglet(lap, sz);
        sz.Egyed_feltoltes();
        if (const auto hiba = sz.ellenoriz()) {
            std::printf("FAILED: the requirement was refused: %s\n", hiba->uzenet.toUtf8().constData());
            ++g_failed;
            return {};
        }
        const GyartasEredmeny e = g.futtat(lap, sz);
        if (!e.sikeres) {
            std::printf("FAILED: the run ended with \"%s\"\n", e.uzenet.toUtf8().constData());
            ++g_failed;
            return {};
        }
        return e.bizonylatok;
    };
    // Two warm-up turns of each side, as a workstation that has been logged
    // in a while: look-ups read, catalogues of the touched tables loaded and
    // statements prepared (the bare side prepares its statements above). A
    // statement sent once per document is planned anew for its first five
    // runs and only then settles on a kept plan; one turn (four documents)
    // left that planning in the first timed turn of either side.
    for (int i = 0; i < 2; ++i) {
        run();
        bareRun(firm);
    }
    benchsupport::turnByTurn(
        kRounds, ours,
        [&] {
            const QList<TBizonylat> saved = run();
            if (saved.isEmpty()) return;
            documents = int(saved.size());
            QStringList keys;
            for (const TBizonylat& d : saved) keys << QString::number(d.kod);
            const platform::db::Result n = mainConnectionOf(dm).exec(
                QStringLiteral("SELECT string_agg(c::text, ', ' ORDER BY fej_kod) FROM (SELECT fej_kod, count(*) c FROM "
                               "raktar_mozgas WHERE fej_kod IN (%1) GROUP BY fej_kod) x")
                    .arg(keys.join(u',')));
            lines = n.asString(0, 0);
        },
        bare, [&] { bareRun(firm); });
    // One more run, untimed and traced: it commits once, over all of the
    // data module's connections. (Its documents are saved in savepoints of
    // that one transaction, so their lines carry the savepoints' own ids.)
    const int commits = benchsupport::countCommits(
        {mainConnectionOf(dm).handle(), clockConnectionOf(dm).handle(), behindConnectionOf(dm).handle()},
        [&] { run(); });
    std::printf("production run: %d documents per run, lines %s, commits per run: %d\n", documents,
                lines.toUtf8().constData(), commits);
    // Statements of one run on either side (untimed, traced): every Bind and
    // every simple query the run sends.
    const int statements = benchsupport::countStatements(
        {mainConnectionOf(dm).handle(), clockConnectionOf(dm).handle(), behindConnectionOf(dm).handle()},
        [&] { run(); });
    const int bareStatements = benchsupport::countStatements({g_bare}, [&] { bareRun(firm); });
    std::printf("production run: statements per run: %d, baseline %d\n", statements, bareStatements);
    if (commits != 1 || documents != 4) ++g_failed;
    benchsupport::printRatio("production run", ours, bare, 2.0);
    PQfinish(g_bare);
    g_bare = nullptr;
    if (g_failed) return 1;
    return benchsupport::baselineStatus();
}
