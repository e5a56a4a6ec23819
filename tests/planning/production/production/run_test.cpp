// The production run: its documents under one number in one transaction,
// the consumption's cost carried to the products, units, warehouses, the
// rollback of a failed run and the numbers.

#include <QtCore/QScopeGuard>
#include <libpq-fe.h>

#include "support/test_database.h"

#include "data/dm_connection.h"
#include "production_fixture.h"

namespace productiontest {
namespace {

// Prints, with whether the main connection was inside a transaction.
class WatchingPrinter : public IniFunct::DocumentPrinter {
public:
    // Document keys in the order in which they were printed.
    QList<int> kodok;
    // Has to stay 0: a document printed inside the transaction could still be rolled back after it
    // is on paper.
    int inTransaction = 0;
    // The connection whose transaction is watched; set by the test.
    platform::db::Connection* conn = nullptr;
    // Records the request and prints nothing. A null conn is allowed and skips the transaction
    // check.
    void print(const IniFunct::PrintRequest& request) override
    {
        kodok << request.kod;
        if (conn != nullptr && conn->inTransaction()) ++inTransaction;
    }
};

class RunTest : public ProductionTest {
protected:
    // The base class goes first, because it cleans the database and sets up the transaction watch.
    // The printer in use is then kept aside and replaced by the recording one.
    void SetUp() override
    {
        ProductionTest::SetUp();
        m_before = app::services().printer;
        m_printer->conn = &mainConnectionOf(dm());
        app::services().printer = m_printer;
    }
    // Puts the former printer back before the base class tears down, so the recording printer,
    // which holds a plain pointer to the connection, is not left in the services.
    void TearDown() override
    {
        app::services().printer = m_before;
        ProductionTest::TearDown();
    }

    // Runs a sheet the usual way: fill the requirement, split the units, book. Tests that have to
    // step in between these calls write them out themselves.
    GyartasEredmeny run(const GyartasLap& l)
    {
        GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
        explode(l, sz);
        return GyartasInditas(dm()).futtat(l, sz);
    }

    // "kind:source>target:lines" of every header, in key order.
    static QString documents()
    {
        // "6:1>4:3" reads as kind 6 from warehouse 1 to 4 with 3 lines. Headers without a
        // production number are left out, so the receipts that built up the stock do not show.
        return one(QStringLiteral(
            "SELECT string_agg(f.bizonylat_fajta || ':' || f.forras_raktar_kod || '>' || f.cel_raktar_kod || ':' "
            "|| (SELECT count(*) FROM raktar_mozgas m WHERE m.fej_kod = f.kod), ' ' ORDER BY f.kod) "
            "FROM raktar_mozgas_fej f WHERE f.gyartasiszam <> ''"));
    }

    // Shared, because the services hold the printer through a shared pointer as well.
    std::shared_ptr<WatchingPrinter> m_printer = std::make_shared<WatchingPrinter>();
    std::shared_ptr<IniFunct::DocumentPrinter> m_before;
};

TEST_F(RunTest, FourDocumentsUnderOneNumberCarryingTheConsumptionsCost)
{
    stockUp();
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET gyartas_bizonylatai_automatikusan_nyomtatodnak = 1"));
    // Taken after stockUp, whose receipts write headers of their own.
    const int elotte = headers();
    const GyartasEredmeny e = run(lap({termek(200, 2)}));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    EXPECT_TRUE(e.gyartasiszam.startsWith(QStringLiteral("Gy"))) << e.gyartasiszam.toStdString();
    EXPECT_EQ(headers() - elotte, 4);
    // In order: A moves the three materials to the plant, B consumes them there, C receives the
    // product in the plant, and D moves it to the finished goods.
    EXPECT_EQ(documents(), QStringLiteral("6:1>4:3 7:4>0:3 1:0>4:1 6:4>2:1"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT gyartasiszam) FROM raktar_mozgas_fej WHERE gyartasiszam <> ''")), 1);
    // The sheet's own document number is on all four documents, beside the production number they
    // share.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE gyartasiszam = $1 AND bizonylatszam = 'L-1'"),
                    {e.gyartasiszam}),
              4);
    // B consumed 2 Lap at 1000, 8 Láb at 250, 4 Csavar at 10: C received
    // 2 Asztal worth 4040.
    const int b = e.bizonylatok.at(1).kod;
    // The consumption is valued at the average price its lines carry for the source warehouse; the
    // net value of C has to match it.
    const Decimal v = dec(QStringLiteral("SELECT sum(forras_raktar_atlagar * mennyiseg) FROM raktar_mozgas WHERE fej_kod = $1"), {b});
    EXPECT_EQ(v, Decimal(4040));
    EXPECT_EQ(dec(QStringLiteral("SELECT netto_osszeg FROM raktar_mozgas WHERE fej_kod = $1"), {e.bizonylatok.at(2).kod}),
              Decimal(4040));
    // Stock moved: materials out of the material warehouse and consumed in
    // the plant, the products in the finished-goods warehouse.
    EXPECT_EQ(stock(100, 1), Decimal(8));
    // Two Asztal take 2 × 4 = 8 of the 40 Láb, and 2 of the 10 Lap above.
    EXPECT_EQ(stock(101, 1), Decimal(32));
    EXPECT_EQ(stock(100, 4), Decimal(0));
    EXPECT_EQ(stock(200, 4), Decimal(0));
    EXPECT_EQ(stock(200, 2), Decimal(2));
    // The number is a unit of the products, with the sheet's texts.
    EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes FROM tetel_egyedi WHERE egyedi_azonosito = $1"), {e.gyartasiszam}),
              QStringLiteral("L-1 / első"));
    // The production number itself is kept in stock as a unit, with the two Asztal in warehouse 2.
    EXPECT_EQ(dec(QStringLiteral("SELECT e.mennyiseg FROM tetel_raktar_egyedi e JOIN tetel_egyedi t "
                                 "ON t.kod = e.egyedi_azonosito_kod WHERE t.egyedi_azonosito = $1 AND e.raktar_kod = 2"),
                  {e.gyartasiszam}),
              Decimal(2));
    // The material's unit went with it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_egyedi WHERE rm_kod IN "
                                   "(SELECT kod FROM raktar_mozgas WHERE fej_kod = $1 AND tetel_kod = 102)"),
                    {b}),
              1);
    // Printed, every one after the commit.
    EXPECT_EQ(m_printer->kodok.size(), 4);
    // The printer looked at the connection on each request, so a print before the commit would
    // have been counted here.
    EXPECT_EQ(m_printer->inTransaction, 0);
}

// Both products use Láb, 4 for the Asztal and 6 for the three Szék. The cost follows what each
// product consumed and is not spread evenly: 2020 + 1500 = 3520.
TEST_F(RunTest, TwoProductsTakeTheirOwnCostSummingToTheConsumption)
{
    stockUp();
    const GyartasEredmeny e = run(lap({termek(200, 1), termek(201, 3)}));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    // Asztal: 1000 + 4 × 250 + 2 × 10 = 2020; Szék: 6 × 250 = 1500.
    const int c = e.bizonylatok.at(2).kod;
    // Rounding to two decimals fixes the text form, so the comparison does not hang on how many
    // decimals the column keeps.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(tetel_kod || '=' || round(netto_osszeg, 2), ' ' ORDER BY tetel_kod) "
                                 "FROM raktar_mozgas WHERE fej_kod = $1"),
                  {c}),
              QStringLiteral("200=2020.00 201=1500.00"));
}

TEST_F(RunTest, EachDocumentCarriesItsOwnPartnersBalanceAtIssue)
{
    stockUp();
    // Open invoices: the plant's partner owes 500, the owner's partner 300.
    // The run's documents alternate between them (A and D the plant's, B and
    // C the owner's), each partner's balance read once for the run.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, kelte, fiz_hatarido, telj_datum, datum, "
        "forras_raktar_kod, mozgasnem_kod, brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf) VALUES "
        "(5, 506, current_date - 1, current_date + 8, current_date - 1, current_date - 1, 1, 0, 500, 500), "
        "(5, 504, current_date - 1, current_date + 8, current_date - 1, current_date - 1, 1, 0, 300, 300)"));
    const GyartasEredmeny e = run(lap({termek(200, 1)}));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    // The stored balance includes the document's own gross total, so taking that off leaves what
    // the partner owed before: 500 for 506 and 300 for 504. The coalesce calls matter because one
    // NULL would turn a document's whole text to NULL, and string_agg would drop it.
    EXPECT_EQ(one(QStringLiteral(
                  "SELECT string_agg(bizonylat_fajta || ':' || partner_kod || ':' "
                  "|| round(coalesce(kiallitaskori_egyenleg, 0) - coalesce(brutto_arbevetel_vegosszeg, 0), 2), ' ' "
                  "ORDER BY kod) FROM raktar_mozgas_fej WHERE gyartasiszam = $1"),
                  {e.gyartasiszam}),
              QStringLiteral("6:506:500.00 7:504:300.00 1:504:300.00 6:506:500.00"));
}

TEST_F(RunTest, TheRunsDocumentsReadTheirSettingsOnceAndTheNextRunReadsThemAfresh)
{
    stockUp();
    // Clears any earlier default first, so that 71 is the one default when the run starts.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "UPDATE munkalap_statuszok SET alapertelmezett = 0;"
        "INSERT INTO munkalap_statuszok (kod, statusz, alapertelmezett) VALUES (71, 'Nyitott', 1), (72, 'Lezárt', 0);"));
    // clean() does not touch this table. The guard removes both rows even when an ASSERT leaves
    // the test early.
    const auto vissza = qScopeGuard(
        [] { mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM munkalap_statuszok WHERE kod IN (71, 72)")); });
    const auto statuszok = [](const QString& szam) {
        return one(QStringLiteral("SELECT string_agg(munkalap_statusz, ' ' ORDER BY kod) FROM raktar_mozgas_fej "
                                  "WHERE gyartasiszam = $1"),
                   {szam});
    };
    // Another workstation makes another status the default while the run's
    // first document is being filled: the run keeps what it read.
    PGconn* masik = s_db->database().connect();
    // Closes the second connection on every way out of the test.
    const auto zar = qScopeGuard([masik] { PQfinish(masik); });
    // The callback may come again for later documents; the flag limits the change to the first
    // call and shows afterwards that it took place.
    bool atallitva = false;
    const GyartasLap l = lap({termek(200, 1)});
    GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
    explode(l, sz);
    // Calls futtat directly, since run() has no way to pass the progress callback on.
    const GyartasEredmeny e = GyartasInditas(dm()).futtat(l, sz, [&](const QString&, int, int) {
        if (atallitva) return;
        atallitva = true;
        // Goes through the second connection, so it is not part of the run's own transaction. The
        // RETURNING clause gives execScalar a value to read.
        testsupport::execScalar(
            masik, "UPDATE munkalap_statuszok SET alapertelmezett = CASE WHEN kod = 72 THEN 1 ELSE 0 END RETURNING 1");
    });
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    // If the callback had never come, the four 71s below would prove nothing.
    ASSERT_TRUE(atallitva);
    // The default was already 72 while these documents were being written, yet all four carry the
    // 71 read at the start.
    EXPECT_EQ(statuszok(e.gyartasiszam), QStringLiteral("71 71 71 71"));
    // The next run reads it afresh.
    const GyartasEredmeny masodik = run(lap({termek(200, 1)}));
    ASSERT_TRUE(masodik.sikeres) << masodik.uzenet.toStdString();
    EXPECT_EQ(statuszok(masodik.gyartasiszam), QStringLiteral("72 72 72 72"));
}

struct Raktarak {
    const char* nev;
    // The same order as the warehouse arguments of lap().
    int anyag, keszaru, uzem;
    const char* dokumentumok;
};

// A transfer whose source and target would be the same warehouse is left out: A when the materials
// already lie in the plant, D when the products stay there. Consumption and receipt remain in all
// three cases.
TEST_F(RunTest, WarehousesThatAreThePlantSkipTheirTransfer)
{
    const Raktarak esetek[] = {
        {"material is the plant", 4, 2, 4, "7:4>0:3 1:0>4:1 6:4>2:1"},
        {"finished goods are the plant", 1, 4, 4, "6:1>4:3 7:4>0:3 1:0>4:1"},
        {"all equal", 4, 4, 4, "7:4>0:3 1:0>4:1"},
    };
    for (const Raktarak& c : esetek) {
        // documents() gathers every numbered header, so the run of the previous case has to go
        // first.
        clean();
        // The stock goes into the case's own material warehouse; stockUp() would put it into
        // warehouse 1.
        receipt(100, 10, 1000, c.anyag);
        receipt(101, 40, 250, c.anyag);
        receipt(102, 20, 10, c.anyag, {{QStringLiteral("CS-1"), Decimal(20)}});
        const GyartasEredmeny e = run(lap({termek(200, 1)}, c.anyag, c.keszaru, c.uzem));
        ASSERT_TRUE(e.sikeres) << c.nev << ": " << e.uzenet.toStdString();
        EXPECT_EQ(documents(), QString::fromLatin1(c.dokumentumok)) << c.nev;
    }
}

struct Visszagorgetes {
    const char* nev;
    // Called after the sheet is exploded and split, so it can spoil a requirement that would
    // otherwise run.
    std::function<void(GyartasLap&, GyartasSzukseglet&)> elront;
    const char* uzenet;        // what the run says (empty: shown by the document)
    const char* doboz;         // the box shown after the rollback (empty: none)
};

// The cases fail at different depths, from a requirement without rows to an error at the last
// document. The same checks follow each of them: headers, counters, units, stock and prints have
// to be as before the run.
TEST_F(RunTest, AFailedRunLeavesNothing)
{
    const Visszagorgetes esetek[] = {
        {"short stock at A",
         [](GyartasLap& l, GyartasSzukseglet& sz) {
             // Twenty Asztal need 20 × 4 = 80 Láb against the 40 in stock. The requirement is
             // filled again so that it matches the changed sheet.
             l.sorok = {ProductionTest::termek(200, 20)};
             GyartasInditas(dm()).szukseglet(l, sz);
         },
         "A Láb termék nem elérhető (80) mennyiségben a forrásraktárból!", ""},
        {"partial split at B",
         [](GyartasLap&, GyartasSzukseglet& sz) {
             // Two Asztal need 2 × 2 = 4 Csavar, and this split covers 1 of them.
             for (const SzuksegletSor& s : sz.sorok())
                 if (s.egyedi == 1) sz.setFelosztas(s.kod, {{0, 0, QStringLiteral("CS-1"), Decimal(1)}});
         },
         "A \"Csavar\" nevű tétel egyedfelosztása csak részlegesen történt meg, a bizonylat ezért nem zárható le!", ""},
        {"empty bill",
         [](GyartasLap& l, GyartasSzukseglet& sz) {
             // With Szék's lines at 0 the refilled requirement has no rows, so a document would
             // have no lines.
             l.sorok = {ProductionTest::termek(201, 1)};
             mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 0 WHERE kesztermek = 201"));
             GyartasInditas(dm()).szukseglet(l, sz);
         },
         "Legalább egy tétel szükséges a bizonylaton!", ""},
        {"database error at D",
         [](GyartasLap&, GyartasSzukseglet&) {
             // The trigger hits D alone: A is also kind 6 but starts from warehouse 1. By then A,
             // B and C are written in the same transaction and have to vanish with it.
             mainConnectionOf(dm()).execScript(QStringLiteral(
                 "CREATE OR REPLACE FUNCTION d_hiba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF NEW.bizonylat_fajta = 6 AND NEW.forras_raktar_kod = 4 THEN RAISE EXCEPTION 'D refused'; END IF; "
                 "RETURN NEW; END $$; CREATE TRIGGER d_hiba BEFORE INSERT ON raktar_mozgas_fej "
                 "FOR EACH ROW EXECUTE FUNCTION d_hiba()"));
         },
         "", "D refused"},
    };
    for (const Visszagorgetes& c : esetek) {
        clean();
        stockUp();
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET gyartas_bizonylatai_automatikusan_nyomtatodnak = 1"));
        // The printer lives through all the cases of this test, so its record is emptied for each
        // one.
        m_printer->kodok.clear();
        const int elotte = headers();
        // Includes the unit CS-1 from stockUp. The run would add its production number as a
        // further unit, which the rollback has to take away.
        const int egyedek = count(QStringLiteral("SELECT count(*) FROM tetel_egyedi"));
        GyartasLap l = lap({termek(200, 2)});
        GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
        explode(l, sz);
        c.elront(l, sz);
        // A database error: logged and shown once the run is rolled back.
        if (QByteArray(c.doboz) == "D refused") m_boxes.expectLog(QString::fromUtf8(c.doboz));
        // The expectation has to be set before the run that shows the box. It matches a part of
        // the text, as the message may hold more than the words raised by the trigger.
        if (*c.doboz) m_boxes.expect(QString::fromUtf8(c.doboz), platform::ui::DialogButton::Ok,
                                     platform::ui::ScriptedDialogService::Match::Contains);
        const GyartasEredmeny e = GyartasInditas(dm()).futtat(l, sz);
        // Removed before the next case, whose own documents it would refuse; IF EXISTS covers the
        // cases that never made it.
        mainConnectionOf(dm()).exec(QStringLiteral("DROP TRIGGER IF EXISTS d_hiba ON raktar_mozgas_fej"));
        // Undoes the "empty bill" case. It runs after every case and changes nothing in the
        // others, where the value is 2 already.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 2 WHERE kesztermek = 201 AND beepulo = 101"));
        EXPECT_FALSE(e.sikeres) << c.nev;
        EXPECT_EQ(e.uzenet, QString::fromUtf8(c.uzenet)) << c.nev;
        EXPECT_EQ(headers(), elotte) << c.nev;
        // No counter row of kind 50 is left, so a failed run does not use up a formed number.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szszb_max WHERE bizonylat_fajta = 50")), 0) << c.nev;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel_egyedi")), egyedek) << c.nev;
        // Automatic printing is on in these cases, so an empty record comes from the failure and
        // not from the setting.
        EXPECT_TRUE(m_printer->kodok.isEmpty()) << c.nev;
        EXPECT_EQ(stock(100, 1), Decimal(10)) << c.nev;
        // A transaction left open would carry the failed run's state into the caller's next
        // statements.
        EXPECT_FALSE(mainConnectionOf(dm()).inTransaction()) << c.nev;
        // The sheet is the caller's and stays as it was.
        EXPECT_EQ(l.bizonylatszam, QStringLiteral("L-1")) << c.nev;
    }
}

TEST_F(RunTest, AServiceComponentIsRefusedBeforeTheRun)
{
    // Szék's bill names a service (no stock kept): its stock documents could
    // not carry it, so the check and the run refuse it before anything is
    // written, with or without a stray stock row of it.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy) "
        "VALUES (104, 'Szerelés', 'z2', 0, 1, 1, 1, 2);"
        "INSERT INTO gyartas (kesztermek, beepulo, mennyiseg) VALUES (201, 104, 1);"));
    // The bill line goes before the item, since an item that a bill names cannot be deleted.
    const auto vissza = qScopeGuard([] {
        mainConnectionOf(dm()).execScript(
            QStringLiteral("DELETE FROM tetel_raktar WHERE tetel_kod = 104; DELETE FROM gyartas WHERE beepulo = 104; "
                           "DELETE FROM tetel WHERE kod = 104;"));
    });
    const QString uzenet = QStringLiteral(
        "A \"Szerelés\" nevű tétel szolgáltatási tétel típusú, ezért a készletkezelése nem lehetséges, gyártáshoz "
        "nem használható fel!");
    for (const bool keszletSor : {false, true}) {
        clean();
        stockUp();
        // A free stock of 10 would cover the need of 1, so this case shows that the refusal comes
        // from the item's type and not from a shortage.
        if (keszletSor)
            mainConnectionOf(dm()).exec(QStringLiteral(
                "INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES (104, 1, 10, 0, 10)"));
        const int elotte = headers();
        const GyartasLap l = lap({termek(201, 1)});
        GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
        explode(l, sz);
        const auto hiba = sz.ellenoriz();
        ASSERT_TRUE(hiba) << keszletSor;
        EXPECT_EQ(hiba->uzenet, uzenet) << keszletSor;
        EXPECT_EQ(hiba->cim, QStringLiteral("Tétel hiba")) << keszletSor;
        // The run repeats the check by itself: a caller that never asked ellenoriz() gets the same
        // message and title.
        const GyartasEredmeny e = GyartasInditas(dm()).futtat(l, sz);
        EXPECT_FALSE(e.sikeres) << keszletSor;
        EXPECT_EQ(e.uzenet, uzenet) << keszletSor;
        EXPECT_EQ(e.cim, QStringLiteral("Tétel hiba")) << keszletSor;
        EXPECT_EQ(headers(), elotte) << keszletSor;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szszb_max WHERE bizonylat_fajta = 50")), 0) << keszletSor;
        // Láb, the other component of Szék, has not moved either.
        EXPECT_EQ(stock(101, 1), Decimal(40)) << keszletSor;
        EXPECT_FALSE(mainConnectionOf(dm()).inTransaction()) << keszletSor;
    }
}

TEST_F(RunTest, ATypedNumberIsUsedOnceAndABoundUserMayNotProduce)
{
    stockUp();
    GyartasLap l = lap({termek(200, 1)});
    l.gyartasiszam = QStringLiteral("SAJAT-1");
    const GyartasEredmeny elso = run(l);
    ASSERT_TRUE(elso.sikeres) << elso.uzenet.toStdString();
    EXPECT_EQ(elso.gyartasiszam, QStringLiteral("SAJAT-1"));
    const int elotte = headers();
    // The stock would still do for another Asztal; the same sheet is refused because its typed
    // number now belongs to the first run.
    const GyartasEredmeny masodik = run(l);
    EXPECT_FALSE(masodik.sikeres);
    EXPECT_EQ(masodik.uzenet, QStringLiteral("A(z) 'SAJAT-1' gyártási szám már használatban van!"));
    EXPECT_EQ(headers(), elotte);

    // From here on the user is bound to one warehouse. The next sheet has no typed number, so the
    // refusal cannot come from a repeated one. clean() resets the setting for later tests.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1"));
    const GyartasEredmeny kotott = run(lap({termek(200, 1)}));
    EXPECT_FALSE(kotott.sikeres);
    EXPECT_TRUE(kotott.uzenet.startsWith(QStringLiteral("Önnek kizárólag egy meghatározott raktárban van joga eljárni!")));
    EXPECT_EQ(headers(), elotte);
}

TEST_F(RunTest, TheOwnerTakingTheUnitAsNumber)
{
    // The one unit in stock, so the automatic split has a single choice and the run a single unit
    // to take its number from.
    receipt(102, 20, 10, 1, {{QStringLiteral("CS-7"), Decimal(20)}});
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tulajdonos SET adoszam = '92296116-2-13'"));
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO gyartas (kesztermek, beepulo, mennyiseg) VALUES (201, 102, 0)"));
    // Szék made of Csavar only.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 0 WHERE kesztermek = 201 AND beepulo = 101"));
    // With Láb at 0, one Szék consists of 3 Csavar, all from CS-7.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 3 WHERE kesztermek = 201 AND beepulo = 102"));
    const GyartasEredmeny e = run(lap({termek(201, 1)}));
    // The bills are put back before the first ASSERT, which could leave the test early; clean()
    // does not restore them.
    mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM gyartas WHERE kesztermek = 201 AND beepulo = 102"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 2 WHERE kesztermek = 201 AND beepulo = 101"));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    EXPECT_EQ(e.gyartasiszam, QStringLiteral("CS-7"));
    // As the unit serves as the number, no number of kind 50 is drawn from the counter.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szszb_max WHERE bizonylat_fajta = 50")), 0);
}

TEST_F(RunTest, FormedNumbersRunOnWithoutRepeat)
{
    receipt(100, 10, 1000);
    receipt(101, 40, 250);
    // Leaves the unit-tracked component out of the bill, so the receipts of Lap and Láb above are
    // enough for both runs.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 0 WHERE kesztermek = 200 AND beepulo = 102"));
    const GyartasEredmeny elso = run(lap({termek(200, 1)}));
    const GyartasEredmeny masodik = run(lap({termek(200, 1)}));
    // Restored ahead of the checks, so that a failed one cannot leave Asztal without its Csavar
    // for later tests.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE gyartas SET mennyiseg = 2 WHERE kesztermek = 200 AND beepulo = 102"));
    ASSERT_TRUE(elso.sikeres) << elso.uzenet.toStdString();
    ASSERT_TRUE(masodik.sikeres) << masodik.uzenet.toStdString();
    EXPECT_NE(elso.gyartasiszam, masodik.gyartasiszam);
    // clean() empties the number table, so the count starts at 1 and the second run gets 2, with
    // no gap between them.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(szam::text, ' ' ORDER BY szam) FROM szszb WHERE bizonylat_fajta = 50")),
              QStringLiteral("1 2"));
}

} // namespace
} // namespace productiontest
