/*
 * Checks what the cash desk shows about booked movements and the two ways a booked row is undone.
 * Most tests put rows straight into penzeszkoz_iktato, read them back through the movement list,
 * the journal or the account summary, and compare signs, order and sums. The sign depends on the
 * cash means asked about: one transfer is a decrease at its source and an increase at its target.
 * The reversal test books its voucher through the entry form first, then hands a row of the list
 * to Sztorno. Torles gets a row object filled in by hand, so a test can make it disagree with the
 * table.
 */
#include <gtest/gtest.h>

#include "cash/desk/penzeszkoz_mozgasok.h"
#include "cash/desk/penzeszkoz_naplo.h"
#include "cash_fixture.h"
#include "data/user_layouts.h"
#include "data/ini_funct_numbers.h"

using platform::Decimal;

namespace {

// Adds to the shared cash data a partner whose name holds an apostrophe, and three accounts. Two
// of these begin with 38 and one does not, so a prefix filter has rows to keep and rows to drop.
class CashLists : public cashtest::CashTest {
protected:
    void SetUp() override
    {
        CashTest::SetUp();
        // A fatal failure in the base set-up only leaves that function. Without this check the
        // inserts below would run on a half-prepared database.
        if (HasFatalFailure()) return;
        exec("INSERT INTO partner (kod, nev, telepules, partner_tipus) VALUES (13, 'O''Brien Kft.', 'Eger', 1)");
        exec("INSERT INTO fokonyviszamok (fokonyviszam, nev) VALUES ('381', 'Pénztár'), ('3841', 'Bank'), "
             "('391', 'Egyéb')");
    }
    // A movement row; direction 0 unless given.
    int row(const char* datum, int forras, int cel, const char* osszeg, int partner = 10, const char* account = "",
            const char* number = "", const char* remark = "", int irany = 0, const char* voucher = "")
    {
        // Returns the key of the new row, which the deletion test needs to name its rows. Text
        // values are bound, so a remark such as O'B goes in as it stands.
        return scalar("INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod, "
                      "fokonyviszam, bizonylatszam, megjegyzes, penztar_bizonylat_irany, penztar_bizonylat) "
                      "VALUES ($1::date, $2, $3, $4::numeric, $5, $6, $7, $8, $9, $10) RETURNING kod",
                      {datum, forras, cel, osszeg, partner, account, number, remark, irany, voucher})
            .toInt();
    }
    // All of 2024 seen from one cash means, with the other filters at their defaults. The caller
    // gets its own copy to narrow.
    cash::MozgasSzuro range(int peszk)
    {
        cash::MozgasSzuro s;
        s.datum1 = QDate(2024, 1, 1);
        s.datum2 = QDate(2024, 12, 31);
        s.peszk = peszk;
        return s;
    }
    // Keeps the order of the list, so a comparison checks the sorting as well as the filter.
    QStringList values(const std::vector<cash::MozgasSor>& rows)
    {
        QStringList out;
        for (const auto& r : rows) out << r.ertek.toString(0);
        return out;
    }
    void allowMenu() { exec("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('teszt', 'Pnzeszkzvltozshelyesbtse1', 1)"); }
};

TEST_F(CashLists, MovementFiltersAreBoundAndTheChangeIsSeenFromTheChosenMeans)
{
    row("2024-03-01", 1, 4, "500", 10, "3841");           // desk to bank
    row("2024-03-02", 0, 1, "300", 11, "381", "50-A");     // into the desk
    // 150 contains 50 but does not begin with it, and the 5_0 below has another character in
    // between. The typed pattern 50% must therefore keep only 50-A.
    row("2024-03-03", 1, 0, "100", 13, "391", "150", "O'B fizetés");
    row("2024-03-04", 0, 1, "70", 0, "3", "5_0", "50%-os előleg");
    cash::PenzeszkozMozgasok m(dm());
    // A case changes at most one field of a fresh filter, so a wrong result points at that filter.
    // peszk is the side the change is seen from: the 500 moved from 1 to 4 reads -500 at 1 and 500
    // at 4. Taken as a pattern, the account prefix 3_ would match 381, 3841 and 391; taken as
    // plain text it matches nothing.
    struct Case {
        const char* name;
        std::function<void(cash::MozgasSzuro&)> set;
        int peszk;
        QStringList want;
    } cases[] = {
        {"desk sees the transfer as a decrease", [](auto&) {}, 1, {"-500", "300", "-100", "70"}},
        {"the bank sees it as an increase", [](auto&) {}, 4, {"500"}},
        {"increases only", [](auto& s) { s.teljesseg = 1; }, 1, {"300", "70"}},
        {"decreases only", [](auto& s) { s.teljesseg = 2; }, 1, {"-500", "-100"}},
        {"one partner", [](auto& s) { s.partner = 13; }, 1, {"-100"}},
        {"a typed % is the user's pattern", [](auto& s) { s.bizonylatszam = "50%"; }, 1, {"300"}},
        {"a percent sign in a remark is plain text", [](auto& s) { s.megjegyzes = "50%-os"; }, 1, {"70"}},
        {"an apostrophe in a remark", [](auto& s) { s.megjegyzes = "O'B"; }, 1, {"-100"}},
        {"account prefix", [](auto& s) { s.fokonyviszam = "38"; }, 1, {"-500", "300"}},
        {"account prefix is not a pattern", [](auto& s) { s.fokonyviszam = "3_"; }, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = range(c.peszk);
        c.set(s);
        EXPECT_EQ(values(m.lista(s)), c.want);
    }
}

TEST_F(CashLists, AVoucherSearchFindsTheNumberUnderAnyPrefixAndTakesItsYear)
{
    row("2024-05-05", 1, 0, "100", 10, "", "", "", -1, "K2024/0000015");
    row("2024-05-05", 0, 1, "100", 10, "", "", "", 1, "B2024/0000015");
    cash::PenzeszkozMozgasok m(dm());
    cash::MozgasSzuro s = range(1);
    // A range that misses both rows, so they can be found only if the voucher year replaces it.
    // lista writes the dates it used back into the filter it was given, which is why s covers the
    // whole of 2024 afterwards.
    s.datum1 = s.datum2 = QDate(2025, 1, 1);
    s.penztarEv = 2024;
    // The short 15 has to meet the padded 0000015 behind whatever letters and year the voucher
    // carries. Both vouchers fit that; penztarBe = false leaves only the outgoing one.
    s.penztarSzam = "15";
    s.penztarBe = false;
    const auto rows = m.lista(s);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].penztar_bizonylat_teljes, "KI K2024/0000015");
    EXPECT_EQ(s.datum1, QDate(2024, 1, 1));
    EXPECT_EQ(s.datum2, QDate(2024, 12, 31));
    // Once a prefix is given it has to match as well, and neither voucher begins with X.
    s.penztarElotag = "X";
    EXPECT_TRUE(m.lista(s).empty());
}

TEST_F(CashLists, AReversalNegatesTheVoucherLinksBothWaysAndComesOnce)
{
    allowMenu();
    auto e = entry(0, 1, true);
    // 1000 + 233 = 1233, which cash rounding takes to 1235, so posting adds a third row of 2.
    ASSERT_TRUE(line(*e, "1000", {}, 10));
    ASSERT_TRUE(line(*e, "233", {}, 10));
    ASSERT_TRUE(e->BizonylatRogzites());
    const QString voucher = e->lastVoucher();
    // A later voucher of the direction dates the reversal.
    row("2099-01-01", 0, 1, "5", 10, "", "", "", 1, "LATER");
    cash::PenzeszkozMozgasok m(dm());
    cash::MozgasSzuro s = range(1);
    // Wide enough to hold both the voucher just booked and the row dated 2099.
    s.datum1 = QDate(2000, 1, 1);
    s.datum2 = QDate(2100, 1, 1);
    const auto rows = m.lista(s);
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.penztar_bizonylat == voucher; });
    ASSERT_NE(it, rows.end());
    // Only one line is handed over, yet the whole voucher is reversed, its rounding row included.
    const QString reversal = m.Sztorno(*it);
    ASSERT_FALSE(reversal.isEmpty());
    EXPECT_NE(reversal, voucher);
    EXPECT_EQ(scalar("SELECT sum(osszeg) FROM penzeszkoz_iktato WHERE penztar_bizonylat IN ($1, $2)", {voucher, reversal}), "0");
    // The join keeps a pair only if the original points to its reversal and the reversal points
    // back, so a link missing on either side lowers the count.
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato o JOIN penzeszkoz_iktato r ON r.kod = o.sztornozo_bizonylat_kod "
                    "AND r.sztornozott_bizonylat_kod = o.kod WHERE o.penztar_bizonylat = $1 AND r.penztar_bizonylat = $2",
                    {voucher, reversal}),
              3); // two lines and the rounding line
    EXPECT_EQ(scalar("SELECT DISTINCT datum FROM penzeszkoz_iktato WHERE penztar_bizonylat = $1", {reversal}), "2099-01-01");
    // The voucher and its reversal net out: only the later row is left.
    const auto journal = cash::TPenzeszkoz_naplo(dm()).lista(1, QDate(2000, 1, 1), QDate(2100, 1, 1), false);
    // 1235 in, 1235 back out and 5 from the later row leave 5.
    EXPECT_EQ(journal.zaro, Decimal(5));
    // The row object was read before the reversal and still looks untouched, so the refusal has to
    // come from the state of the stored rows.
    EXPECT_EQ(refusal([&] { m.Sztorno(*it); }), "A bizonylat minden sora sztornózva van már, nincs mit sztornózni!");
}

TEST_F(CashLists, OnlyRowsWithoutVoucherAreDeletedAndOnlyWithTheMenuRight)
{
    const int plain = row("2024-03-01", 0, 1, "100");
    const int voucher = row("2024-03-01", 0, 1, "100", 10, "", "", "", 1, "V1");
    cash::PenzeszkozMozgasok m(dm());
    cash::MozgasSor r;
    r.kod = plain;
    EXPECT_EQ(refusal([&] { m.Torles(r); }), "Nincs jogosultsága ehhez a művelethez!");
    allowMenu();
    // The right was granted after the first attempt had already asked for it, so the menu query is
    // closed before the next one asks again.
    CloseMenuQuery(dm());
    dialogs->expect("Törölhető a kijelölt tétel?", platform::ui::DialogButton::Yes);
    EXPECT_TRUE(m.Torles(r));
    EXPECT_EQ(audit("Pénzmozgás").size(), 1);
    r.kod = voucher;
    r.penztar_bizonylat_irany = 1;
    // No question is scripted here: a row that shows a voucher direction is refused before the
    // user is asked.
    EXPECT_EQ(refusal([&] { m.Torles(r); }), "Ez egy gépi pénztárbizonylat, ezért nem törölhető!");
    // A stale list that still shows the row without its voucher cannot
    // delete it either.
    r.penztar_bizonylat_irany = 0;
    dialogs->expect("Törölhető a kijelölt tétel?", platform::ui::DialogButton::Yes);
    // The user says yes, but the stored row still belongs to a voucher. The call then returns
    // false instead of throwing, and the row stays.
    EXPECT_FALSE(m.Torles(r));
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato WHERE kod = $1", {voucher}), 1);
}

TEST_F(CashLists, TheJournalStartsFromEarlierRowsAndRunsItsBalanceInTheStatement)
{
    row("2024-02-20", 0, 1, "1000");
    row("2024-02-25", 1, 0, "200", 0); // no partner: still counted
    row("2024-03-01", 0, 1, "300", 0, "", "A-1", "első", 1, "V1");
    row("2024-03-01", 0, 1, "400", 11, "", "A-2", "második", 1, "V1");
    row("2024-03-01", 0, 1, "5", 11, "", "", "kerekítés", 1, "V1");
    row("2024-03-02", 1, 4, "100", 10);
    cash::TPenzeszkoz_naplo naplo(dm());
    const cash::Naplo n = naplo.lista(1, QDate(2024, 3, 1), QDate(2024, 3, 31), false);
    // The rows before March make the opening balance: 1000 in and 200 out leave 800.
    EXPECT_EQ(n.nyito, Decimal(800));
    ASSERT_EQ(n.sorok.size(), 4u);
    // The balance runs on from 800: 1100, 1500, 1505, and 1405 after the transfer out. The
    // increases are 300 + 400 + 5 = 705.
    EXPECT_EQ(n.sorok[0].egyenleg, Decimal(1100));
    EXPECT_EQ(n.sorok[0].nev, "");
    EXPECT_EQ(n.sorok[3].egyenleg, Decimal(1405));
    EXPECT_EQ(n.zaro, Decimal(1405));
    EXPECT_EQ(n.novekedes, Decimal(705));
    EXPECT_EQ(n.csokkenes, Decimal(100));

    // With the last argument true, rows of one voucher and one partner become a single row.
    // Grouping must not change the closing balance.
    const cash::Naplo v = naplo.lista(1, QDate(2024, 3, 1), QDate(2024, 3, 31), true);
    ASSERT_EQ(v.sorok.size(), 3u); // partner 0 and partner 11 rows of V1, and the transfer
    EXPECT_EQ(v.zaro, Decimal(1405));
    // Both groups of V1 share date and number, so the test picks by partner name and does not
    // depend on which comes first.
    const auto& grouped = v.sorok[1].nev == "Másik Bt." ? v.sorok[1] : v.sorok[0];
    EXPECT_EQ(grouped.novekedes, Decimal(405));
    // The amount is the partner's own, 400 + 5, but the texts are joined over the whole voucher:
    // A-1 and the first remark come from the row without a partner. The rounding row has no number
    // and adds none to the joined text.
    EXPECT_EQ(grouped.bizonylatszam, "A-1; A-2");
    EXPECT_EQ(grouped.megjegyzes, "első; második; kerekítés");
    EXPECT_EQ(grouped.fokonyviszam, "-");
}

TEST_F(CashLists, TheClosingBalanceIsBrokenIntoForintDenominations)
{
    // as is the amount whose breakdown is expected once the balance is rounded to 5: 65202 goes
    // down to 65200, 65203 up to 65205, and 38885 stays.
    const struct {
        const char* balance;
        const char* currency;
        std::int64_t as;
    } cases[] = {{"65202", "HUF", 65200}, {"65203", "HUF", 65205}, {"38885", "HUF", 38885}};
    for (const auto& c : cases)
        EXPECT_EQ(cash::CimletezesSzoveg(Decimal::parse(QString::fromLatin1(c.balance)).value(), c.currency),
                  IniFunct::GetCimletezesText(c.as))
            << c.balance;
    // The cases above only compare two calls, so one text is spelled out in full. 38885 uses each
    // denomination listed here exactly once.
    EXPECT_EQ(IniFunct::GetCimletezesText(38885),
              "1db 20000; 1db 10000; 1db 5000; 1db 2000; 1db 1000; 1db 500; 1db 200; 1db 100; 1db 50; 1db 20; 1db 10; 1db 5; ");
    // A negative balance or a currency other than forint gives an empty text, not an error.
    EXPECT_EQ(cash::CimletezesSzoveg(Decimal(-10), "HUF"), "");
    EXPECT_EQ(cash::CimletezesSzoveg(Decimal(65200), "EUR"), "");
}

TEST_F(CashLists, TheSummaryGroupsByAccountPrefixAndChosenPartners)
{
    row("2024-03-01", 4, 1, "1000", 10, "381");
    row("2024-03-02", 0, 4, "300", 11, "3841");
    row("2024-03-03", 0, 4, "50", 0, "3841"); // no partner: counted
    row("2024-03-04", 4, 0, "70", 13, "391");
    row("2024-03-05", 0, 4, "20", 13, "");
    cash::TCashFlow_fokonyviszamos f(dm());
    // Seen from means 4, account 381 holds the 1000 paid out, and 3841 holds 300 + 50 = 350. The
    // prefix 38 keeps out 391 and the empty account.
    const auto byAccount = f.lista(4, QDate(2024, 1, 1), QDate(2024, 12, 31), "38", {}, false);
    ASSERT_EQ(byAccount.size(), 2u);
    EXPECT_EQ(byAccount[0].fokonyviszam, "381");
    EXPECT_EQ(byAccount[0].fokonyviszam_nev, "Pénztár");
    EXPECT_EQ(byAccount[0].elojelhelyes, Decimal(-1000));
    EXPECT_EQ(byAccount[1].elojelhelyes, Decimal(350));
    // From the desk the same transfer is an increase.
    EXPECT_EQ(f.lista(1, QDate(2024, 1, 1), QDate(2024, 12, 31), "381", {}, false).at(0).elojelhelyes, Decimal(1000));
    const auto all = f.lista(4, QDate(2024, 1, 1), QDate(2024, 12, 31), "", {}, false);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].fokonyviszam, ""); // the empty account is a group of its own
    EXPECT_EQ(all[0].fokonyviszam_nev, "");
    const auto two = f.lista(4, QDate(2024, 1, 1), QDate(2024, 12, 31), "", {11, 13}, true);
    // Only partners 11 and 13 are asked for, and the rows split by account and partner. They come
    // sorted by account: the empty one and 391 belong to partner 13, with 3841 of partner 11
    // between them.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0].partner_nev, "O'Brien Kft.");
    EXPECT_EQ(two[1].partner_nev, "Másik Bt.");
    EXPECT_EQ(two[2].partner_nev, "O'Brien Kft.");
}

} // namespace
