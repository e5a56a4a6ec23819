// Items with the partners' own codes: one row per code, inner joins (no
// code or no price: absent), the status choices, the name prefixes with the
// user's wildcards bound, the item window's filters taken over, and the
// export handed the rows read-only.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "items/rules/tetel_lista.h"
#include "lists/trade/tetel_egyedikod_lista.h"
#include "platform/db/connection.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Each item stands for one reason to be listed or left out. Item 1 has codes from three partners
// and so gives three rows, items 2 and 3 differ only where a % could act as a wildcard, item 4 is
// inactive, item 5 has no code and item 6 no price.
class EgyedikodTest : public testsupport::FirmTest {
protected:
    EgyedikodTest() : FirmTest("lists_trade_egyedikod") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        // Partner type 1 is a customer, 2 a supplier, and 3 is both, so its code must appear under
        // either choice.
        exec("INSERT INTO partner (kod, nev, partner_tipus) VALUES (10, 'Szállító', 2), (11, 'Vevő', 1), (12, 'Mindkettő', 3)");
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, akcios) VALUES "
             "(1, 'Alma', 'piros', 1, 1, 1, 1, 0), (2, 'a%b kulcs', '', 1, 2, 1, 1, 1), (3, 'aXb kulcs', '', 1, 3, 1, 1, 0), "
             "(4, 'Inaktív áru', '', 1, 0, 1, 1, 0), (5, 'Kód nélkül', '', 1, 1, 1, 1, 0), (6, 'Ár nélkül', '', 1, 1, 1, 1, 0)");
        exec("INSERT INTO tetel_partner (tetel_kod, partner_kod, megjegyzes) VALUES "
             "(1, 10, 'SZ-ALMA'), (1, 11, 'V-ALMA'), (1, 12, 'M-ALMA'), (2, 10, 'AB'), (3, 10, 'AXB'), (4, 10, 'IN'), (6, 10, 'NP')");
        // Item 6 keeps its code NP but loses the price of kind 1, the kind szuro() asks for, so
        // the join drops it.
        exec("DELETE FROM tetel_egysegar WHERE tetel_kod = 6 AND egysegar_kod = 1");
    }
    EgyedikodSzuro szuro()
    {
        EgyedikodSzuro sz;
        sz.egysegarKod = 1;
        for (int i = 0; i < 6; ++i) sz.fajtaNev[size_t(i)] = QStringLiteral("< üres >");
        return sz;
    }
    QStringList sorok(EgyedikodLista& l, const EgyedikodSzuro& sz)
    {
        l.run(sz);
        QStringList out;
        for (l.query().first(); !l.query().eof(); l.query().next())
            out << l.query().fieldByName(QStringLiteral("egyedikod")).asString();
        return out;
    }
};

TEST_F(EgyedikodTest, OneRowPerCodeWithTheFilters)
{
    EgyedikodLista l(&conn());
    // Each case changes a fresh filter. Filter values are not the stored ones: statusz 2 and 3
    // mean hasznalatban 1 and 2, and partnerFajta 1 means partner types 2 and 3. "Normal on sale"
    // is empty because the only item on sale, number 2, is in the slow state.
    const struct {
        const char* name;
        std::function<void(EgyedikodSzuro&)> set;
        QStringList expected;
    } cases[] = {
        {"active: normal, slow, on order", [](EgyedikodSzuro&) {}, {"AB", "AXB", "SZ-ALMA", "V-ALMA", "M-ALMA"}},
        {"every state", [](EgyedikodSzuro& s) { s.statusz = 5; }, {"AB", "AXB", "SZ-ALMA", "V-ALMA", "M-ALMA", "IN"}},
        {"inactive", [](EgyedikodSzuro& s) { s.statusz = 0; }, {"IN"}},
        {"normal on sale", [](EgyedikodSzuro& s) { s.statusz = 2; s.akcios = 1; }, {}},
        {"slow on sale", [](EgyedikodSzuro& s) { s.statusz = 3; s.akcios = 1; }, {"AB"}},
        {"one partner", [](EgyedikodSzuro& s) { s.partnerKod = 11; }, {"V-ALMA"}},
        {"supplier codes", [](EgyedikodSzuro& s) { s.partnerFajta = 1; }, {"AB", "AXB", "SZ-ALMA", "M-ALMA"}},
        {"customer codes", [](EgyedikodSzuro& s) { s.partnerFajta = 2; }, {"V-ALMA", "M-ALMA"}},
        {"prefix, any case", [](EgyedikodSzuro& s) { s.nev = QStringLiteral("alm"); }, {"SZ-ALMA", "V-ALMA", "M-ALMA"}},
        {"a typed % is a wildcard", [](EgyedikodSzuro& s) { s.nev = QStringLiteral("a%b"); }, {"AB", "AXB"}},
        {"no infix match", [](EgyedikodSzuro& s) { s.nev = QStringLiteral("kulcs"); }, {}},
        {"a quote is text", [](EgyedikodSzuro& s) { s.nev = QStringLiteral("a'); delete from tetel; --"); }, {}},
        {"by code", [](EgyedikodSzuro& s) { s.sorrend = 4; }, {"AB", "AXB", "M-ALMA", "SZ-ALMA", "V-ALMA"}},
    };
    for (const auto& c : cases) {
        EgyedikodSzuro sz = szuro();
        c.set(sz);
        QStringList got = sorok(l, sz);
        QStringList want = c.expected;
        // Only the order by code is checked as an order; the other cases compare which rows came,
        // not their sequence.
        if (sz.sorrend != 4) {
            got.sort();
            want.sort();
        }
        EXPECT_EQ(got, want) << c.name;
    }
    // The quoted DELETE above was matched as a name, so the six items are still there.
    EXPECT_EQ(count("SELECT count(*) FROM tetel WHERE kod BETWEEN 1 AND 6"), 6);
    EXPECT_EQ(EgyedikodLista::reportNumber(), 9);
}

TEST_F(EgyedikodTest, ItemWindowFiltersTakenOver)
{
    items::TetelSzuro t;
    t.nev = QStringLiteral("Alm");
    t.sor2 = QStringLiteral("pir");
    t.tetelTipus = 1;
    // The third group has a code but only the placeholder as its name, so code and name are given
    // independently.
    t.FajtaSzuroKod = {5, 0, 7, 0, 0, 0};
    t.fajtaNev = {QStringLiteral("Gyümölcs"), QStringLiteral("< üres >"), QStringLiteral("< üres >"), QString(), QString(), QString()};
    EgyedikodSzuro sz = szuro();
    atvesz(sz, t);
    EXPECT_EQ(sz.nev, QStringLiteral("Alm"));
    EXPECT_EQ(sz.sor2, QStringLiteral("pir"));
    // The list's item type is one higher than the window's, which leaves 0 free for no filter, as
    // the untouched window filter shows below.
    EXPECT_EQ(sz.teteltipus, 2);
    EXPECT_TRUE(sz.fajtaSzuro);
    EXPECT_EQ(sz.fajtaKod[0], 5);
    EXPECT_EQ(sz.fajtaNev[0], QStringLiteral("Gyümölcs"));
    EXPECT_EQ(sz.fajtaNev[2], QStringLiteral("< üres >")); // its name was the placeholder
    items::TetelSzuro semmi;
    EgyedikodSzuro sz2 = szuro();
    atvesz(sz2, semmi);
    EXPECT_EQ(sz2.teteltipus, 0);
    EXPECT_FALSE(sz2.fajtaSzuro);
}

TEST_F(EgyedikodTest, ExportGetsTheRowsAfterTheirReadOnlyTransaction)
{
    EgyedikodLista l(&conn());
    int sorok = 0;
    // Starts as true, so the check below can pass only if the callback ran and found the
    // transaction already closed.
    bool tranzakcioban = true;
    l.exportSorok(szuro(), [&](platform::db::Dataset& rows) {
        for (rows.first(); !rows.eof(); rows.next()) ++sorok;
        tranzakcioban = conn().inTransaction();
    });
    // The same five codes as the default active list: the rows can still be walked after the
    // transaction has ended.
    EXPECT_EQ(sorok, 5);
    EXPECT_FALSE(tranzakcioban);
    EXPECT_FALSE(conn().inTransaction());
}

} // namespace
