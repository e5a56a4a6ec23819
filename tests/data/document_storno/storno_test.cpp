#include <chrono>
#include <thread>

#include "data/dm_storno_tx.h"
#include "data/message_box.h"
#include "data/storno_service.h"
#include "platform/db/transaction.h"
#include "storno_cases.h"
#include "data/cash_service.h"
#include "data/dm_connection.h"
#include "support/test_dm.h"
#include "support/db_params.h"

using platform::Decimal;
using platform::db::Transaction;
using Match = platform::ui::ScriptedDialogService::Match;

TEST_F(Storno, InvoiceWithTwoCashPayments)
{
    const int inv = szamla();
    EXPECT_EQ(keszlet(kCsavar), "97");
    const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
    ASSERT_GT(uj, 0);
    EXPECT_FALSE(mainConnectionOf(*d).inTransaction());

    // New numbers; dated a second after the invoice, which carries into the
    // next day; issued on the day of the last presence sign.
    const QString tw = QString::number(twin(6));
    EXPECT_EQ(fejSor(uj), "5|2024/0000002|2024/0000002|2024-03-16|00:00:00|2024-03-20|" + tw
                              + "|2024/0000001|" + QString::number(inv) + "||0|400.5000|-30.00|-15259.05|eredeti|1|0");
    EXPECT_EQ(fejSor(inv), "5|2024/0000001|2024/0000001|2024-03-15|23:59:59|2024-03-15|6||0|2024/0000002|"
                               + QString::number(uj) + "|400.5000|30.00|15259.05|eredeti|1|0");
    // Negated line keeping its unit prices and the costs the goods left with.
    EXPECT_EQ(sorok(uj), "1|-3.0000|10.0000|12.7000|-30.00|-15259.05|0.0000|100.0000|100.0000|2024/0000002");
    EXPECT_EQ(keszlet(kCsavar), "100");
    // Snapshots follow, the header's with the storno movement type's name.
    EXPECT_EQ(one("SELECT partner_nev || '|' || mozgasnem_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer", {uj}),
              "Vevő Kft.|" + one("SELECT lang_0000040e FROM mozgasnem WHERE kod = $1::integer", {twin(6)}));
    EXPECT_EQ(one("SELECT b.nev FROM bizonylatszoveg b JOIN raktar_mozgas s ON s.kod = b.sor_kod "
                  "WHERE s.fej_kod = $1::integer", {uj}),
              "sor " + QString::number(szamlaSor));
    // Two negating cash rows under new voucher numbers, printed after the commit.
    EXPECT_EQ(one("SELECT string_agg(concat_ws('|', partner_kod, bizonylatszam, datum, forras_penzeszkoz, cel_penzeszkoz, "
                  "osszeg, penztar_bizonylat_irany, penztar_bizonylat, megjegyzes), ' ; ' ORDER BY kod) "
                  "FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = $1::integer", {uj}),
              "10|2024/0000002|2024-03-20|0|1|-8000.0000|1|2024/0000003|2024/0000002 számú sztornó Számlás eladás bizonylathoz "
              "kapcsolódó pénzmozgás ; 10|2024/0000002|2024-03-20|0|1|-7258.0600|1|2024/0000004|2024/0000002 számú "
              "sztornó Számlás eladás bizonylathoz kapcsolódó pénzmozgás");
    ASSERT_EQ(m_vouchers.list().size(), 2u);
    EXPECT_EQ(m_vouchers.list()[1].second, "2024/0000004");

    // Cancelling the storno makes the invoice active again.
    const int vissza = stornoOf(*d).BizonylatSztorno(uj, false, true);
    ASSERT_GT(vissza, 0);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), 0);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}), vissza);
    EXPECT_EQ(num("SELECT mozgasnem_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {vissza}), 6);
    EXPECT_EQ(one("SELECT datum || ' ' || ido FROM raktar_mozgas_fej WHERE kod = $1::integer", {vissza}),
              "2024-03-16 00:00:01");
    EXPECT_EQ(keszlet(kCsavar), "97");

    // A cancelled document gives 0 and writes nothing.
    const QString elotte = pillanatkep();
    EXPECT_EQ(stornoOf(*d).BizonylatSztorno(uj, false, true), 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

TEST_F(Storno, InvoiceFromADeliveryNoteGivesItsQuantityBack)
{
    const int dn = fej(4, 5, kRaktar, 0, "SZL2024/0000001", "2024/0000011", "2024-03-10", "09:00:00");
    const int dnSor = sor(dn, kCsavar, "10", "10", "12.70", kRaktar, 0, 0, 0, {}, "4");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000051", "", "2024-03-12", "10:00:00");
    sor(inv, kCsavar, "4", "10", "12.70", kRaktar, 0, 1, dnSor, QStringLiteral("SZL2024/0000001"));

    // Refused give-back (the counter holds less than the invoice gave it):
    // nothing written, no number used, the message after the rollback.
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 2 WHERE kod = $1::integer"), {dnSor});
    const QString elotte = pillanatkep();
    {
        testsupport::DialogScript boxes;
        boxes.expect({QStringLiteral("Szállítólevélen feltüntetett készlet túllépése!\rsor_kod: ") + QString::number(dnSor)
                          + QStringLiteral("; Mennyiseg:-4"),
                      platform::ui::DialogButton::Ok, Match::Contains, IniFunct::DialogCaption()});
        EXPECT_EQ(stornoOf(*d).BizonylatSztorno(inv, false, true), 0);
    }
    EXPECT_EQ(pillanatkep(), elotte);

    // Accepted: the delivery-note line can be invoiced again.
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 4 WHERE kod = $1::integer"), {dnSor});
    const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(one("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::integer", {dnSor}), "0");
    EXPECT_EQ(one("SELECT concat_ws('|', mennyiseg, szallitos_tetel_kod, csak_fobizonylat_tetel, forras_raktar_atlagar) "
                  "FROM raktar_mozgas WHERE fej_kod = $1::integer", {uj}),
              "-4.0000|" + QString::number(dnSor) + "|1|100.0000");
    EXPECT_EQ(keszlet(kCsavar), "90"); // the delivery note moved the stock, not the invoice
}

TEST_F(Storno, StockRefusalAndFailingPostingLeaveNothing)
{
    // Cancelling a receipt whose goods are sold: the negative stock check.
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000061", "2024/0000061", "2024-03-12", "10:00:00");
    sor(inv, kAnya, "45", "300", "381", kRaktar, 0);
    cashOf(*d).AddNew_PenzeszkozValt(kPartner, QStringLiteral("B1"), QDate(2024, 3, 1), kPenztar, 0, Decimal(1000),
                                     QStringLiteral("kifizetés"), {}, bevet, 0, -1, {}, true);
    QString elotte = pillanatkep();
    {
        testsupport::DialogScript boxes;
        boxes.expect({QStringLiteral("Rögzítési hiba!\rA művelet hatására a szabadkészlet negatívba lépne az egyik tétel "
                                     "esetén.\r\rTecnikai leírás:\r"),
                      platform::ui::DialogButton::Ok, Match::Contains, IniFunct::DialogCaption()});
        EXPECT_EQ(stornoOf(*d).BizonylatSztorno(bevet, false, true), 0);
    }
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_FALSE(mainConnectionOf(*d).inTransaction());

    // A cash posting that fails takes the storno back with it.
    const int masik = szamla("10:00:00");
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE szszb_max SET szam = 9999999 WHERE bizonylat_fajta = 101"));
    elotte = pillanatkep();
    {
        testsupport::DialogScript boxes;
        boxes.expect({QStringLiteral("Rögzítési hiba!\r\r\rTecnikai leírás:\rSikertelen pénztárbizonylatszám kiosztás !"),
                      platform::ui::DialogButton::Ok, Match::Exact, IniFunct::DialogCaption()});
        EXPECT_EQ(stornoOf(*d).BizonylatSztorno(masik, false, true), 0);
    }
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_TRUE(m_vouchers.list().empty());
}

TEST_F(Storno, InsideTheCallersTransaction)
{
    const int inv = szamla("10:00:00");
    // Failure: the caller's own rows stay and its transaction stays open.
    {
        Transaction caller(mainConnectionOf(*d));
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (77, 'Hívó')"));
        // The refusal waits until the caller has ended its transaction: no
        // box while the caller's rows and locks are held (the watch fails
        // any).
        testsupport::DialogScript boxes;
        EXPECT_EQ(stornoOf(*d).BizonylatSztorno(bevet, false, true), 0);
        EXPECT_TRUE(mainConnectionOf(*d).inTransaction());
        EXPECT_EQ(num("SELECT count(*) FROM partner WHERE kod = 77"), 1);
        caller.commit();
        boxes.expect({QStringLiteral("Rögzítési hiba!"), platform::ui::DialogButton::Ok, Match::Contains, IniFunct::DialogCaption()});
        dmop::callerFollowUpOf(*d).run(true);
        EXPECT_TRUE(boxes.unanswered().isEmpty());
        // Told once.
        dmop::callerFollowUpOf(*d).run(true);
    }
    EXPECT_EQ(num("SELECT count(*) FROM partner WHERE kod = 77"), 1);

    // Success: written, but committed only with the caller; the vouchers of
    // the revoked payments print only after the caller's commit, never for
    // work the caller rolls back.
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = 1, "
                                       "penztarbiz_ki_nyomtatas_letrejottekor = 1"));
    const auto nyomtatva = m_vouchers.list().size();
    {
        Transaction caller(mainConnectionOf(*d));
        const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
        ASSERT_GT(uj, 0);
        EXPECT_TRUE(mainConnectionOf(*d).inTransaction());
        EXPECT_EQ(m_vouchers.list().size(), nyomtatva);
        caller.rollback();
        dmop::callerFollowUpOf(*d).run(false);
    }
    EXPECT_EQ(m_vouchers.list().size(), nyomtatva);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), 0);
    EXPECT_EQ(num("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = $1::integer", {inv}), 0);
    {
        Transaction caller(mainConnectionOf(*d));
        ASSERT_GT(stornoOf(*d).BizonylatSztorno(inv, false, true), 0);
        caller.commit();
        dmop::callerFollowUpOf(*d).run(true);
    }
    EXPECT_EQ(m_vouchers.list().size(), nyomtatva + 2);
    // Undo the storno for the autocommit case below.
    ASSERT_GT(stornoOf(*d).BizonylatSztorno(num("SELECT kod FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = $1::integer",
                                      {inv}),
                                  false, true),
              0);

    // A caller that switched autocommit off keeps its transaction to end.
    mainConnectionOf(*d).setAutoCommit(false);
    const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
    EXPECT_GT(uj, 0);
    EXPECT_TRUE(mainConnectionOf(*d).inTransaction());
    mainConnectionOf(*d).commit();
    mainConnectionOf(*d).setAutoCommit(true);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), uj);
}

TEST_F(Storno, TwoWorkstationsCancellingOneInvoice)
{
    const int inv = szamla("10:00:00");
    testsupport::OwnedDm otherDm(testsupport::connectionParams(t->database().name()));
    TDM& other = otherDm.dm();
    Transaction first(mainConnectionOf(*d));
    const int uj = stornoOf(*d).BizonylatSztorno(inv, false, true);
    ASSERT_GT(uj, 0);
    int second = -1;
    std::thread th([&] { second = stornoOf(other).BizonylatSztorno(inv, false, true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the other one waits on the locked header
    EXPECT_EQ(second, -1);
    first.commit();
    th.join();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(num("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = $1::integer", {inv}), 1);
    EXPECT_EQ(num("SELECT count(*) FROM penzeszkoz_iktato WHERE osszeg < 0"), 2);
    EXPECT_EQ(keszlet(kCsavar), "100");
}

TEST_F(Storno, UnitsProformaAndTheLatestDates)
{
    // A serial unit received with the screws, then sold on an invoice made
    // from a proforma.
    sql("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (5, 'SN-1')");
    mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                                       "SELECT kod, 5, 1 FROM raktar_mozgas WHERE fej_kod = $1::integer AND tetel_kod = 1"),
                        {bevet});
    const QString egyed = QStringLiteral("SELECT mennyiseg FROM tetel_raktar_egyedi WHERE egyedi_azonosito_kod = 5");
    EXPECT_EQ(one(egyed), "1");
    const int proforma = fej(9, 0, kRaktar, 0, "D2024/0000001", "", "2024-03-14", "09:00:00");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000071", "2024/0000071", "2024-03-15", "10:00:00");
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET forras_bizonylat = 'D2024/0000001', "
                                       "forras_bizonylat_kod = $2::integer, forras_bizonylat_fajta = 9 WHERE kod = $1::integer"),
                        {inv, proforma});
    const int invSor = sor(inv, kCsavar, "1", "10", "12.70", kRaktar, 0);
    mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                                       "VALUES ($1::integer, 5, 1)"),
                        {invSor});
    EXPECT_EQ(one(egyed), "0");
    // A later invoice: the storno is issued no earlier, and dated now it
    // takes that newest document's moment, which is later than the server's.
    fej(5, 6, kRaktar, 0, "SZ2030/0000001", "2030/0000001", "2030-01-02", "07:00:00");

    const int uj = stornoOf(*d).BizonylatSztorno(inv, false, false);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(one("SELECT kelte || ' ' || datum || ' ' || ido FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}),
              "2030-01-02 2030-01-02 07:00:00");
    EXPECT_EQ(one("SELECT string_agg(concat_ws('|', e.egyedi_azonosito_kod, e.mennyiseg, e.csak_fobizonylat_tetel), ' ') "
                  "FROM raktar_mozgas_egyedi e JOIN raktar_mozgas s ON s.kod = e.rm_kod WHERE s.fej_kod = $1::integer",
                  {uj}),
              "5|-1.0000|0");
    EXPECT_EQ(one(egyed), "1");
    // The proforma can be invoiced again.
    EXPECT_EQ(one("SELECT concat_ws('|', COALESCE(forras_bizonylat, ''), forras_bizonylat_kod, forras_bizonylat_fajta) "
                  "FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}),
              "|0|0");
}
