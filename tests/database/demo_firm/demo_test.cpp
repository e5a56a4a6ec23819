// The demo firm a new user starts with: its partners' tax numbers, countries
// and postal codes pass the checks a document makes when one is picked, an
// invoice to each company and a goods receipt of each item save without a
// box, each item's own edit saves, every goods item has opening stock, and
// the demo loads twice without adding rows.

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include "data/info_lookups.h"
#include "data/user_layouts.h"
#include "data/ini_funct_identifiers.h"
#include "demo_fixture.h"
#include "documents/entry/session/document_session.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/mem_table.h"
#include "platform/decimal/decimal.h"

using namespace demotest;
using platform::Decimal;
using platform::ui::DialogButton;

namespace {

const QString kHU = QStringLiteral("HU");

// The invoice kind the program wants for the partner: the export invoice for
// a foreign one.
int invoiceKind(const DemoPartner& p) { return p.orszagKod == kHU ? 5 : 18; }

void setHeader(docbuild::DocumentBuilder& b, const char* field, const QVariant& v)
{
    auto& h = b.FejMemoryTable();
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QString::fromLatin1(field)).setValue(v);
}

TEST_F(DemoFirm, EveryPartnerPassesItsTaxNumberCheckAndTheForeignOneIsForeign)
{
    int foreign = 0;
    for (const DemoPartner& p : partners()) {
        SCOPED_TRACE(p.nev.toStdString());
        // Every partner's country is in the register.
        ASSERT_FALSE(p.orszagKod.isEmpty());
        if (p.orszagKod == kHU) {
            // A company has a Hungarian tax number with its check digit; a
            // private person and the collective buyer may have none.
            if (p.adoszam.isEmpty()) {
                EXPECT_TRUE(p.gyujto || !IniFunct::HasCompanyFormSuffix(p.nev));
                continue;
            }
            EXPECT_EQ(p.adoszamFajta, 1);
            EXPECT_EQ(IniFunct::CheckAdoszam(p.adoszam), 0) << p.adoszam.toStdString();
        } else {
            ++foreign;
            // A member state's tax number: the program runs the EU check on
            // it, not the Hungarian one.
            EXPECT_TRUE(IniFunct::EUCountryCodes.contains(p.orszagKod)) << p.orszagKod.toStdString();
            EXPECT_EQ(p.adoszamFajta, 2);
            EXPECT_TRUE(p.adoszam.startsWith(p.orszagKod)) << p.adoszam.toStdString();
        }
    }
    EXPECT_EQ(foreign, 1);
    // The firm's own tax number too, which its invoices carry.
    EXPECT_EQ(IniFunct::CheckAdoszam(one(QStringLiteral("SELECT adoszam FROM tulajdonos"))), 0);
}

TEST_F(DemoFirm, PickingAPartnerOnAnInvoiceShowsOnlyThePrivatePersonsNote)
{
    for (const DemoPartner& p : partners()) {
        SCOPED_TRACE(p.nev.toStdString());
        documents::entry::DocumentSession s(dm());
        s.setInteractive(true);
        s.pressTypeButton(invoiceKind(p));
        s.FormShow();
        s.Timer5Timer();
        // No country or postal-code box; the one partner without a tax
        // number and without a company form is told apart as a private person.
        if (!p.gyujto && p.adoszam.isEmpty())
            m_boxes.expect(QStringLiteral("MAGÁNSZEMÉLY"), DialogButton::Ok,
                           platform::ui::ScriptedDialogService::Match::Contains);
        TPartnerInfo info;
        lookupsOf(dm()).GetPartnerInfo(p.kod, 0, 0, info);
        s.Partner_rogzitese_a_bizonylatra(info);
        EXPECT_EQ(s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).asInteger(), p.kod);
        EXPECT_EQ(s.partner().PartnerOrszagKod, p.orszagKod);
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    }
}

TEST_F(DemoFirm, AnAutomaticInvoiceToEachCompanySaves)
{
    const int kave = kodOf("tetel", "lang_0000040e", QStringLiteral("Kávé őrölt"));
    const int raktar = centralWarehouse();
    int invoiced = 0;
    for (const DemoPartner& p : partners()) {
        // A company the firm sells to (a supplier only and the firm's own
        // partner are never invoiced).
        if (p.adoszam.isEmpty() || p.tipus == 2 || p.tipus == 4) continue;
        SCOPED_TRACE(p.nev.toStdString());
        const int kind = invoiceKind(p);
        auto b = docbuild::create();
        b->openAutomatic(kind);
        TPartnerInfo info;
        lookupsOf(dm()).GetPartnerInfo(p.kod, 0, 0, info);
        b->Partner_rogzitese_a_bizonylatra(info);
        setHeader(*b, "mozgasnem_kod",
                  kodOf("mozgasnem", "lang_0000040e",
                        kind == 5 ? QStringLiteral("Számlás értékesítés") : QStringLiteral("Export értékesítés")));
        setHeader(*b, "forras_raktar_kod", raktar);
        b->FejMemoryTable().post();
        b->addLine(kave, Decimal(2));
        const TBizonylat saved = b->Rogzites();
        ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
        EXPECT_EQ(one(QStringLiteral("SELECT partner_kod || '/' || bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"),
                      {saved.kod}),
                  QString::number(p.kod) + u'/' + QString::number(kind));
        ++invoiced;
    }
    // Four Hungarian companies (the food wholesaler is a supplier only) and
    // the Austrian one.
    EXPECT_EQ(invoiced, 5);
}

TEST_F(DemoFirm, AGoodsReceiptOfEachGoodsItemSaves)
{
    const int raktar = centralWarehouse();
    const int bevet = kodOf("mozgasnem", "lang_0000040e", QStringLiteral("Raktári bevét"));
    // Items without a typical supplier come from the household one.
    const int haztartasi = kodOf("partner", "nev", QStringLiteral("Dunai Vegyiáru Kft."));
    int received = 0;
    for (const DemoItem& t : items()) {
        if (!stocked(t)) continue;
        SCOPED_TRACE(t.nev.toStdString());
        const QString keszlet = QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = $2");
        const QString varhato = one(QStringLiteral("SELECT (coalesce((%1), 0) + 5)::numeric(18, 4)").arg(keszlet),
                                    {t.kod, raktar});
        auto b = docbuild::create();
        b->openAutomatic(1);
        TPartnerInfo info;
        lookupsOf(dm()).GetPartnerInfo(t.beszallito != 0 ? t.beszallito : haztartasi, 0, 0, info);
        b->Partner_rogzitese_a_bizonylatra(info);
        setHeader(*b, "mozgasnem_kod", bevet);
        setHeader(*b, "cel_raktar_kod", raktar);
        b->FejMemoryTable().post();
        b->addLine(t.kod, Decimal(5), Decimal(1000));
        const TBizonylat saved = b->Rogzites();
        ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
        EXPECT_EQ(one(keszlet, {t.kod, raktar}), varhato);
        ++received;
    }
    EXPECT_EQ(received, 18);
}

TEST_F(DemoFirm, EditingEachItemSaves)
{
    items::TetelTorzs torzs(dm());
    torzs.setInteractive(true);
    torzs.FormShow();
    for (const DemoItem& t : items()) {
        SCOPED_TRACE(t.nev.toStdString());
        ASSERT_TRUE(torzs.TetelZQuery().locate(QStringLiteral("kod"), t.kod));
        torzs.Modositas();
        torzs.TetelZQuery().fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("átnézve"));
        torzs.Rogzites();
        EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes FROM tetel WHERE kod = $1"), {t.kod}), QStringLiteral("átnézve"));
    }
}

// The demo on a database of its own: loaded twice, it has the same rows.
// What a newcomer meets first in each subsystem is there: the firm's mail
// sender, the hotel's default guest category, a room of a room kind, the meal
// kinds and the calendar, the accommodation item, a process template with its
// steps, and every user's invoice movement type.
TEST_F(DemoFirm, EverySubsystemHasWhatItsFirstUseNeeds)
{
    const std::vector<std::pair<const char*, QString>> checks{
        {"sender", QStringLiteral("SELECT e.nev || ' <' || e.email || '>' FROM tulajdonos t JOIN partner_emailtar e"
                                  " ON e.partner_kod = t.partner_kod ORDER BY e.alapertelmezett DESC, e.kod LIMIT 1")},
        {"guest", QStringLiteral("SELECT nev FROM _57_szemely_fajta WHERE alapertelmezett = 1")},
        {"room", QStringLiteral("SELECT count(*) FROM _57_szobak s JOIN _57_szoba_faja f ON f.kod = s.szoba_fajta")},
        {"meals", QStringLiteral("SELECT count(*) FROM _57_etkezes_fajta")},
        {"calendar", QStringLiteral("SELECT count(*) FROM _57_naptar WHERE datum = current_date")},
        {"item", QStringLiteral("SELECT tetel_tipus FROM tetel WHERE lang_0000040e = 'Szállás'")},
        {"process", QStringLiteral("SELECT count(*) FROM folyamat_def d JOIN folyamat_def_fej f ON f.kod = d.fej_kod"
                                   " JOIN folyamat_def_blokk b ON b.kod = d.blokk_kod")},
        {"invoice", QStringLiteral("SELECT string_agg(DISTINCT m.lang_0000040e, ',') FROM munkatars u"
                                   " LEFT JOIN _setup s ON s.userid = u.userid LEFT JOIN mozgasnem m ON m.kod = s.szamla_mozgasnem"
                                   " WHERE coalesce(u.userid, '') <> ''")},
    };
    const std::vector<QString> expected{QStringLiteral("Lumaro Demo ügyfélszolgálat <iroda@lumarodemo.example.hu>"),
                                        QStringLiteral("Felnőtt"),
                                        QStringLiteral("3"),
                                        QStringLiteral("2"),
                                        QStringLiteral("1"),
                                        QStringLiteral("0"),
                                        QStringLiteral("4"),
                                        QStringLiteral("Számlás értékesítés")};
    for (size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(one(checks[i].second), expected[i]) << checks[i].first;
}

// A user the demo firm brings gets the settings row the program would make
// at the first login (every right granted), only with the invoice movement
// type set.
TEST_F(DemoFirm, AUsersSettingsRowIsTheProgramsFirstLoginRowWithTheInvoiceType)
{
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) VALUES ('Demo Második', 'demo2', '', 0, 1)"));
    for (const auto& f : testsupport::demoSqlFiles())
        mainConnectionOf(dm()).execScript(QString::fromStdString(testsupport::readSourceFile(f)));
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) VALUES ('Demo Harmadik', 'demo3', '', 0, 1)"));
    layoutsOf(dm()).SetSetup(QStringLiteral("demo3"));
    const QString row = QStringLiteral("SELECT (to_jsonb(s) - 'kod' - 'userid' - 'szamla_mozgasnem')::text FROM _setup s WHERE userid = $1");
    EXPECT_EQ(one(row, {QStringLiteral("demo2")}), one(row, {QStringLiteral("demo3")}));
    EXPECT_EQ(one(QStringLiteral("SELECT szamla_mozgasnem FROM _setup WHERE userid = 'demo2'")),
              QString::number(kodOf("mozgasnem", "lang_0000040e", QStringLiteral("Számlás értékesítés"))));
    layoutsOf(dm()).SetSetup(QStringLiteral("admin"));
}

TEST(DemoLoad, LoadsTwiceWithoutAddingRowsAndEveryGoodsItemHasOpeningStock)
{
    testsupport::SqlSession db("demo_load");
    const auto load = [&db] {
        for (const auto& f : testsupport::demoSqlFiles()) db.script(testsupport::readSourceFile(f));
    };
    const std::string counts =
        "SELECT concat_ws(' ', (SELECT count(*) FROM partner), (SELECT count(*) FROM partner_cimtar),"
        " (SELECT count(*) FROM tetel), (SELECT count(*) FROM tetel_egysegar), (SELECT count(*) FROM raktar_nevek),"
        " (SELECT count(*) FROM raktar_mozgas_fej), (SELECT count(*) FROM raktar_mozgas),"
        " (SELECT count(*) FROM tetel_raktar), (SELECT sum(keszlet) FROM tetel_raktar), (SELECT count(*) FROM szszb),"
        " (SELECT string_agg(ev || ':' || szam, ',') FROM szszb_max), (SELECT count(*) FROM bizonylatszoveg),"
        " (SELECT count(*) FROM wsh_co_country), (SELECT count(*) FROM wsh_co_city), (SELECT count(*) FROM munkatars))";
    load();
    const std::string once = db.scalar(counts);
    load();
    EXPECT_EQ(db.scalar(counts), once);

    // Every goods item has stock in the central warehouse, booked by the
    // triggers from the saved receipts' lines (quantity and value).
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tetel t WHERE t.kod <> 0 AND t.tetel_tipus BETWEEN 1 AND 6 AND NOT EXISTS"
                        " (SELECT 1 FROM tetel_raktar r JOIN raktar_nevek n ON n.kod = r.raktar_kod"
                        "   WHERE r.tetel_kod = t.kod AND n.lang_0000040e = 'Központi raktár' AND r.keszlet > 0)"),
              "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tetel_raktar r LEFT JOIN (SELECT m.tetel_kod, m.cel_raktar_kod,"
                        " sum(m.mennyiseg) AS q, sum(m.netto_osszeg_huf) AS v FROM raktar_mozgas m GROUP BY 1, 2) s"
                        " ON s.tetel_kod = r.tetel_kod AND s.cel_raktar_kod = r.raktar_kod"
                        " WHERE s.q IS DISTINCT FROM r.keszlet OR round(s.v / s.q, 4) <> r.atl_atlagar"),
              "0");
    // Last year's stock series: this year's starts at its first number.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM szszb_max WHERE ev >= extract(year FROM current_date)"), "0");
    // Every receipt is whole: header totals, a snapshot row per line.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM raktar_mozgas_fej f WHERE netto_vegosszeg IS DISTINCT FROM"
                        " (SELECT sum(netto_osszeg) FROM raktar_mozgas WHERE fej_kod = f.kod)"
                        " OR NOT EXISTS (SELECT 1 FROM bizonylatszoveg_fej WHERE fej_kod = f.kod)"),
              "0");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM raktar_mozgas m WHERE NOT EXISTS"
                        " (SELECT 1 FROM bizonylatszoveg WHERE sor_kod = m.kod)"),
              "0");
}

// The country register is generated from the iso-codes package; the file in
// the tree is what the generator writes from it.
TEST(CountryRegister, TheGeneratedFileIsWhatTheGeneratorWrites)
{
    QProcess gen;
    gen.start(QStringLiteral(LUMARO_SOURCE_DIR "/scripts/gen-countries"), {});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    const std::string written = gen.readAllStandardOutput().toStdString();
    EXPECT_EQ(written, testsupport::readSourceFile("database/info/reference/01_countries.sql"));
    // Hungarian names, found the way a document finds a partner's country.
    EXPECT_NE(written.find("(348, 'Magyarország', 'Magyarország', 'HU',"), std::string::npos);
    EXPECT_NE(written.find("(40, 'Ausztria', 'Osztrák Köztársaság', 'AT',"), std::string::npos);
}

} // namespace
