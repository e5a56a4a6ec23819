// The list of runs and their revocation, the requirement list, and the
// items a bill names kept.

#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "data/dm_storno_tx.h"
#include "data/storno_service.h"
#include "data/temp_folder.h"
#include "planning/production/gyartas_lista.h"
#include "planning/production/gyartas_szukseglet_lista.h"
#include "planning/production/gyartas_torzs.h"
#include "production_fixture.h"

namespace productiontest {
namespace {

// Tests what can be seen and undone after production, on runs that are really booked. run() fills
// the requirement, splits the units and books the documents; the lists then find the run by its
// date or its gyartasiszam, and the revocation cancels its documents together. The requirement
// list needs no run, as it sets the bills against the free stock of one warehouse. The last test
// covers the small rule functions of the bills and the database's refusal to delete an item a bill
// names.
class ListTest : public ProductionTest {
protected:
    // The units have to be split before futtat, which refuses a unit-tracked row that is split
    // only in part. A refusal comes back in the result, so callers check sikeres first.
    GyartasEredmeny run(const GyartasLap& l)
    {
        GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
        explode(l, sz);
        return GyartasInditas(dm()).futtat(l, sz);
    }
    // Both ends are today, the date that lap() puts on its sheets.
    static GyartasListaSzuro ma()
    {
        GyartasListaSzuro s;
        s.tol = QDate::currentDate();
        s.ig = QDate::currentDate();
        return s;
    }
};

TEST_F(ListTest, RunsListedByProductWithTheirMaterials)
{
    stockUp();
    // Asztal consumes three components and Szék one, since its Festék has quantity 0; that makes
    // the four materials counted further down.
    const GyartasEredmeny e = run(lap({termek(200, 1), termek(201, 2)}));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    // A receipt without a production number stays off the list.
    receipt(100, 1, 1000, 2);
    GyartasLista lista(dm());
    GyartasListaSzuro s = ma();
    s.rendezes = QStringLiteral("tetel_nev");
    const QList<GyartasListaSor> sorok = lista.termekek(s);
    // One row for a product of the run, although the run booked several documents.
    ASSERT_EQ(sorok.size(), 2);
    EXPECT_EQ(sorok.at(0).nev, QStringLiteral("Asztal"));
    EXPECT_EQ(sorok.at(1).nev, QStringLiteral("Szék"));
    EXPECT_EQ(sorok.at(1).mennyiseg, Decimal(2));
    EXPECT_EQ(sorok.at(0).gyartasiszam, e.gyartasiszam);
    EXPECT_TRUE(GyartasLista::visszavonhato(sorok.at(0)));
    s.csokkeno = true;
    EXPECT_EQ(lista.termekek(s).first().nev, QStringLiteral("Szék"));
    // An unknown sort column falls back to the number, never into the statement.
    s.rendezes = QStringLiteral("1; DROP TABLE gyartas");
    EXPECT_EQ(lista.termekek(s).size(), 2);
    s.gyartasiszam = QStringLiteral("nincs ilyen");
    EXPECT_TRUE(lista.termekek(s).isEmpty());
    // Starts from a new filter, as the number set above would keep the list empty whatever the
    // dates.
    s = ma();
    s.tol = s.ig = QDate::currentDate().addDays(-1);
    EXPECT_TRUE(lista.termekek(s).isEmpty());
    // The materials: the consumption's lines.
    EXPECT_EQ(lista.anyagok(e.gyartasiszam).size(), 4);
    EXPECT_TRUE(lista.anyagok(QString()).isEmpty());
}

TEST_F(ListTest, RevocationCancelsTheWholeRunNewestFirstOrNothing)
{
    stockUp();
    // Switches automatic printing on for the stornos as well as for the run.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET gyartas_bizonylatai_automatikusan_nyomtatodnak = 1"));
    const GyartasEredmeny e = run(lap({termek(200, 1)}));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    // Set up after the run, so the run's own prints are not among the requests counted below.
    testsupport::RecordedPrints prints(dm());
    EXPECT_EQ(GyartasLista::kerdes(e.gyartasiszam),
              QStringLiteral("A '") + e.gyartasiszam + QStringLiteral("' gyártásiszámú gyártást vissza akarja vonni?"));
    const VisszavonasEredmeny v = GyartasLista(dm()).visszavonas(e.gyartasiszam);
    ASSERT_TRUE(v.sikeres) << v.uzenet.toStdString();
    EXPECT_EQ(v.uzenet, QStringLiteral("A visszavonás megtörtént."));
    ASSERT_EQ(v.sztornok.size(), 4);
    // Newest first: the storno of D is the oldest storno.
    EXPECT_EQ(one(QStringLiteral("SELECT sztornozott_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {v.sztornok.first().kod}).toInt(),
              e.bizonylatok.last().kod);
    // Counts the run's documents that point to a storno: the transfer to the plant, the
    // consumption, the receipt of the product and the transfer to the finished goods.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE gyartasiszam = $1 AND sztornozo_bizonylat_kod <> 0"),
                    {e.gyartasiszam}),
              4);
    // The Lap is back at the 10 received, and the Asztal has left the finished-goods warehouse.
    EXPECT_EQ(stock(100, 1), Decimal(10));
    EXPECT_EQ(stock(200, 2), Decimal(0));
    EXPECT_EQ(prints.requests().size(), 4);
    // The stornos stay off the list; the run is struck out.
    const QList<GyartasListaSor> sorok = GyartasLista(dm()).termekek(ma());
    ASSERT_EQ(sorok.size(), 1);
    EXPECT_TRUE(sorok.first().athuzott());
    EXPECT_FALSE(GyartasLista::visszavonhato(sorok.first()));
    // The materials can still be looked up after the revocation: Lap, Láb and Csavar.
    EXPECT_EQ(GyartasLista(dm()).anyagok(e.gyartasiszam).size(), 3);

    // A second revocation changes nothing.
    const int elotte = headers();
    const VisszavonasEredmeny masodik = GyartasLista(dm()).visszavonas(e.gyartasiszam);
    EXPECT_FALSE(masodik.sikeres);
    EXPECT_FALSE(masodik.uzenet.isEmpty());
    EXPECT_EQ(headers(), elotte);
}

// The revocation is all or nothing: with D already cancelled, A, B and C have to stay valid too.
TEST_F(ListTest, OneDocumentAlreadyCancelledStopsTheRevocation)
{
    stockUp();
    const GyartasEredmeny e = run(lap({termek(200, 1)}));
    ASSERT_TRUE(e.sikeres) << e.uzenet.toStdString();
    // D cancelled on its own before.
    ASSERT_NE(stornoOf(dm()).BizonylatSztorno(e.bizonylatok.last().kod, false, false), 0);
    dmop::callerFollowUpOf(dm()).run(true);
    // Counted after D's own storno, so any further header would come from the revocation.
    const int elotte = headers();
    const VisszavonasEredmeny v = GyartasLista(dm()).visszavonas(e.gyartasiszam);
    EXPECT_FALSE(v.sikeres);
    EXPECT_EQ(v.uzenet, QStringLiteral("A visszavonás nem sikerült, a gyártás egyetlen bizonylata sem lett sztornózva."));
    EXPECT_EQ(headers(), elotte);
    // D alone is marked as cancelled, by the separate storno above.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE gyartasiszam = $1 AND sztornozo_bizonylat_kod <> 0"),
                    {e.gyartasiszam}),
              1);
}

struct Szukseglet {
    const char* nev;
    SzuksegletListaSzuro szuro;
    const char* sorok;   // "product>component need/free[!]" joined by blanks
};

// A row is marked red when the free stock is below the need: 2 against 0 is marked, while 0
// against 0 and 20 against 20 are not. Within a product the rows come in rising need.
TEST_F(ListTest, RequirementListAgainstTheWarehousesFreeStock)
{
    receipt(100, 5, 1000);
    receipt(101, 20, 250);
    SzuksegletListaSzuro mind;
    mind.raktar = 1;
    SzuksegletListaSzuro otAsztal = mind;
    // The quantity multiplies the bill of the chosen product: 5 Asztal need 5 Lap, 10 Csavar and
    // 20 Láb.
    otAsztal.kesztermek = 200;
    otAsztal.gyartando = 5;
    SzuksegletListaSzuro lab = mind;
    lab.beepulo = 101;
    lab.gyartando = 5;   // the quantity counts for a product only
    const Szukseglet esetek[] = {
        // Csavar and Festék have no stock row: listed with none, in red.
        {"everything", mind, "200>100 1/5 200>102 2/0! 200>101 4/20 201>103 0/0 201>101 2/20"},
        {"five tables", otAsztal, "200>100 5/5 200>102 10/0! 200>101 20/20"},
        {"where Láb goes", lab, "200>101 4/20 201>101 2/20"},
    };
    for (const Szukseglet& c : esetek) {
        QStringList sorok;
        for (const SzuksegletListaSor& s : GyartasSzuksegletLista(mainConnectionOf(dm())).sorok(c.szuro))
            sorok << QStringLiteral("%1>%2 %3/%4%5")
                         .arg(s.k_kod)
                         .arg(s.b_kod)
                         .arg(s.sz_mennyiseg.rounded(2).toString(), s.b_szabad_mennyiseg.rounded(2).toString(),
                              s.piros() ? QStringLiteral("!") : QString());
        // Comparing one joined text checks the order, the quantities and the marks together, and a
        // failure shows the whole list.
        EXPECT_EQ(sorok.join(u' ').toStdString(), c.sorok) << c.nev;
    }
    // The statement sent last is kept in the temporary folder.
    QFile sql(IniFunct::GetTempDir() + QStringLiteral("Gyartas_szukseglet_listaForm_BeepulesZReadOnlyQuery.sql"));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(sql.readAll()).contains(QStringLiteral("FROM gyartas gy")));
    // A default filter names no warehouse and is refused. Here an accepted filter gives an empty
    // text, unlike GyartasSzukseglet::ellenoriz, which gives no error object.
    EXPECT_EQ(GyartasSzuksegletLista::ellenoriz(SzuksegletListaSzuro{}), QStringLiteral("A listához meg kell adni egy raktárat!"));
    EXPECT_TRUE(GyartasSzuksegletLista::ellenoriz(mind).isEmpty());
}

// A bill line protects its item even at quantity 0: Festék (103) is named in such a line alone and
// still cannot be deleted.
TEST_F(ListTest, BillRulesAndItemsItNamesKept)
{
    EXPECT_EQ(beepulesHiba(200, 200), QStringLiteral("Az egymásba ágyazott beépülésnek nincs értelme!"));
    EXPECT_FALSE(beepulesHiba(200, 100));
    // The fixture's products have type 2 and its components type 4, so a component does not
    // qualify as a product here.
    EXPECT_TRUE(kesztermekTipus(2));
    EXPECT_TRUE(kesztermekTipus(3));
    EXPECT_FALSE(kesztermekTipus(4));
    EXPECT_EQ(naploSzoveg(NaploMuvelet::Uj, QStringLiteral("Asztal"), QStringLiteral("Lap"), 7),
              QStringLiteral("Új tétel rögzítve: Asztal <- Lap; 7"));
    EXPECT_EQ(naploSzoveg(NaploMuvelet::Torles, QStringLiteral("Asztal"), QStringLiteral("Lap"), 7),
              QStringLiteral("Törölve: Asztal <- Lap; 7"));
    EXPECT_EQ(elsoKesztermek(mainConnectionOf(dm())), 200);
    // An item named in a bill, as product or component, is not deleted; one
    // outside every bill is.
    for (int kod : {200, 103})
        EXPECT_THROW(mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM tetel WHERE kod = $1"), {kod}), std::exception) << kod;
    // An item that no bill names shows that the deletions above fail because of the bills. It is
    // gone again at the end, which leaves the suite's items as they were.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                         "mennyisegi_egyseg) VALUES (299, 'Maradék', 4, 1, 1, 1)"));
    mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM tetel WHERE kod = 299"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel WHERE kod = 299")), 0);
}

} // namespace
} // namespace productiontest
