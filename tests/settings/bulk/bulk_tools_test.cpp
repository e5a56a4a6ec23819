/*
 * Checks the bulk tools that list items by filter, fill markups, reprice by formula and move
 * items, contracts and quotes to another VAT key. A tool is built on the fixture's connections,
 * its public fields are set, and then lista() gives the preview or futtat() does the run. Results
 * are read back from the tables with scalar(), count() and ar(), and the trace with audit(). The
 * expected lists and prices follow from the items in kItems, so changing a name, price or markup
 * there shifts results in several tests.
 */
#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/tetel_csoportos_modositas.h"
#include "platform/core/user_error.h"
#include "settings/bulk/afa_valtas.h"
#include "settings/bulk/atarazas.h"
#include "settings/bulk/haszonkulcs_feltoltes.h"
#include "support/firm_fixture.h"

namespace {

using testsupport::FirmTest;
using bulk::Eredmeny;
using platform::Decimal;

// Six items: goods 1..3 and 5, a service (type 0) 4, an inactive goods item
// 6; price kind 3 "Beszerzési ár" (purchase) and 4 "Nagyker ár" (automatic,
// from the markup). Item 1 costs 1000 net on every kind.
const QString kItems = QStringLiteral(R"SQL(
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett, automatikus_ertek)
  VALUES (3, 'Beszerzési ár', 'HUF', 0, NULL), (4, 'Nagyker ár', 'HUF', 0, '2');
INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, akcios, haszonkulcs,
                   minimum_haszonkulcs, utolsobeszerzesiar) VALUES
  (1, 'Alma', 'abc', 1, 1, 1, 0, 0, 0, 1000),
  (2, 'ABlak', 'x', 1, 1, 2, 1, 12.5, 0, 500),
  (3, 'abroncs', 'y', 1, 1, 1, 0, 0, 3, 0),
  (4, 'Szerviz', 'z', 0, 1, 1, 0, 0, 0, 0),
  (5, 'O''Brien 50%', 'w', 1, 1, 1, 0, 0, 0, 0),
  (6, 'Régi', 'v', 1, 0, 1, 0, 0, 0, 0);
UPDATE tetel_egysegar SET egysegar = 1000, egysegar_brutto = 1270 WHERE tetel_kod = 1;
UPDATE tetel_egysegar SET egysegar = 200, egysegar_brutto = 236 WHERE tetel_kod = 2;
UPDATE tetel_egysegar SET egysegar = 100, egysegar_brutto = 127 WHERE tetel_kod IN (3, 4, 5, 6);
)SQL");

class BulkTools : public FirmTest {
protected:
    BulkTools() : FirmTest("settings_bulk") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // The script runs after the base SetUp, which must have the firm's tables ready. It
        // updates the price rows instead of inserting them, so it counts on each item having a row
        // per price kind as soon as both exist.
        conn().execScript(kItems);
    }
    // The tests compare this with absolute numbers, so the fixture itself must leave no 'TÉTEL'
    // row behind.
    int audit() { return count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'TÉTEL'")); }
    QString ar(int tetel, int fajta, const char* oszlop = "egysegar")
    {
        // The column name goes in through arg() because an identifier cannot be bound; arg()
        // replaces %1 and leaves $1 and $2 to the server. The cast to text keeps the column's
        // scale, hence "1000.0000" in the comparisons.
        return scalar(QStringLiteral("SELECT %1::text FROM tetel_egysegar WHERE tetel_kod = $1 AND egysegar_kod = $2")
                          .arg(QLatin1String(oszlop)),
                      {tetel, fajta});
    }
};

// Works on the rows of either tool, as long as they have a kod. The order is kept, so comparing
// the result checks the sorting too.
template <class Sorok>
std::vector<int> kodok(const Sorok& sorok)
{
    std::vector<int> out;
    for (const auto& s : sorok) out.push_back(s.kod);
    return out;
}

// Item 6 is not in use and must be missing from every list. By name, ignoring case, the rest sort
// as ABlak, abroncs, Alma, O'Brien, Szerviz, which is 2, 3, 1, 5, 4. By second line they are abc,
// w, x, y, z, which is 1, 5, 2, 3, 4.
TEST_F(BulkTools, TheSharedFiltersSelectAsTheirCaptionsSay)
{
    struct Case {
        const char* name;
        std::function<void(CsoportosSzurok&)> set;
        std::vector<int> expected; // in list order
    };
    const QString ures = QStringLiteral("< üres >");
    // tipus is a position in a list whose entry 0 means no filter, so the item type is one less:
    // entry 1 finds type 0, the service, and entry 10 looks for type 9, which no item has. In the
    // name cases, "O'Brien 5_" would find item 5 if the underscore worked as a wildcard.
    const Case cases[] = {
        {"no filter: every item in use, by name", [](CsoportosSzurok&) {}, {2, 3, 1, 5, 4}},
        {"entry 1 is type 0 (service)", [](CsoportosSzurok& s) { s.tipus = 1; }, {4}},
        {"entry 10 is type 9", [](CsoportosSzurok& s) { s.tipus = 10; }, {}},
        {"categories all empty add nothing",
         [&](CsoportosSzurok& s) {
             // Every level carries the code 999, which no item matches, yet all items are
             // expected: the empty caption alone switches a level off.
             s.fajtaSzuro = true;
             s.fajtaNev.fill(ures);
             s.fajtaKod.fill(999);
         },
         {2, 3, 1, 5, 4}},
        {"a category level in use", [&](CsoportosSzurok& s) {
             // The same code 999 on a level with a real name does filter, so nothing is left.
             s.fajtaSzuro = true;
             s.fajtaNev.fill(ures);
             s.fajtaNev[0] = QStringLiteral("X");
             s.fajtaKod[0] = 999;
         }, {}},
        {"ab in either case, a prefix", [](CsoportosSzurok& s) { s.nev = QStringLiteral("ab"); }, {2, 3}},
        {"an apostrophe taken literally", [](CsoportosSzurok& s) { s.nev = QStringLiteral("o'b"); }, {5}},
        {"percent and underscore literal", [](CsoportosSzurok& s) { s.nev = QStringLiteral("O'Brien 5_"); }, {}},
        {"percent itself", [](CsoportosSzurok& s) { s.nev = QStringLiteral("O'Brien 50%"); }, {5}},
        {"on sale only", [](CsoportosSzurok& s) { s.akcios = 1; }, {2}},
        {"order by the second line", [](CsoportosSzurok& s) { s.sorrend = 1; }, {1, 5, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tool for each case, so no filter carries over from the one before.
        bulk::HaszonkulcsFeltoltes h(dm());
        c.set(h.szurok);
        EXPECT_EQ(kodok(h.lista()), c.expected);
    }
}

// Follows a formula from the variable names through the check and the preview to the stored
// prices. The preview must already show what the run writes.
TEST_F(BulkTools, TheFormulaReadsPriceKindsByTheirPlainNames)
{
    // Accents and spaces are dropped to get a name the formula can use.
    EXPECT_EQ(bulk::Atarazas::valtozoNev(QStringLiteral("Nagyker ár")), QStringLiteral("Nagykerar"));
    EXPECT_EQ(bulk::Atarazas::valtozoNev(QStringLiteral("Beszerzési ár")), QStringLiteral("Beszerzesiar"));

    bulk::Atarazas a(dm(), mainConnectionOf(dm()));
    a.egysegarKod = 2;
    // For item 1, 1000 * 1.35 is 1350 and Kerek9 makes it 1349; for item 2, 200 * 1.35 is 270 and
    // becomes 269.
    a.keplet = QStringLiteral("Kerek9(Beszerzesiar*1.35,0)");
    a.ellenoriz();
    EXPECT_TRUE(a.tipp().startsWith(QStringLiteral("Változók:\nBeszerzesiar\nKiskereskedelmiar\n")));
    // Item 2's rows carry VAT key 1 except kind 2's, which is what counts.
    exec(QStringLiteral("UPDATE tetel_egysegar SET afa_kulcs = 2 WHERE tetel_kod = 2 AND egysegar_kod = 2"));
    const auto sorok = a.lista();
    ASSERT_EQ(kodok(sorok), (std::vector<int>{2, 3, 1, 5, 4}));
    // Index 2 is item 1 in the order checked above: 1349 net at 27 % is 1713.23 gross.
    EXPECT_EQ(sorok[2].ujNetto, Decimal(1349));
    EXPECT_EQ(sorok[2].ujBrutto, Decimal::parse(QStringLiteral("1713.23")).value());
    // Index 0 is item 2, whose kind 2 row was just set to the 18 % key: 269 * 1.18 is 317.42. At
    // 27 % it would be 341.63, so this shows which row's key is used.
    EXPECT_EQ(sorok[0].ujNetto, Decimal(269));
    EXPECT_EQ(sorok[0].ujBrutto, Decimal::parse(QStringLiteral("317.42")).value());

    // An empty callback is accepted: the run then goes through without reporting progress or being
    // stopped.
    const auto f = a.futtat({});
    EXPECT_EQ(f.eredmeny, Eredmeny::Kesz);
    // Five, not six, because the inactive item 6 is not in the list.
    EXPECT_EQ(f.db, 5);
    EXPECT_EQ(ar(1, 2), QStringLiteral("1349.0000"));
    EXPECT_EQ(ar(1, 2, "egysegar_brutto"), QStringLiteral("1713.2300"));
    EXPECT_EQ(ar(1, 1), QStringLiteral("1000.0000")); // other kinds untouched
    // The price log names the user, the rows are stamped, one audit row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT c_userid FROM tetel_egysegar_naplo WHERE tetel_kod = 1 AND "
                                    "egysegar_kod = 2 ORDER BY kod DESC LIMIT 1")),
              QStringLiteral("teszt"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tetel_egysegar WHERE egysegar_kod = 2 AND m_userid = 'teszt'")),
              5);
    // One row for the whole run, not one per item.
    EXPECT_EQ(audit(), 1);
}

TEST_F(BulkTools, TheRepricingInputCheckRefuses)
{
    struct Case {
        int kind;
        const char* formula;
        const char* text;
    };
    // Kind 0 means none was chosen, and kind 4 is filled automatically from the markup, so neither
    // can be a target. The remaining cases use the valid kind 2, which leaves the formula as the
    // only reason to refuse: an operand missing, no text at all, an unknown variable.
    const Case cases[] = {
        {0, "1", "ezt az egységárat mindenképpen meg kell adnia"},
        {4, "Beszerzesiar*2", "kézzel nem árazható"},
        {2, "Beszerzesiar*", "Hibás a képlet!"},
        {2, "", "Hibás a képlet!"},
        {2, "Nincsilyen*2", "Hibás a képlet!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        bulk::Atarazas a(dm(), mainConnectionOf(dm()));
        a.egysegarKod = c.kind;
        a.keplet = QString::fromUtf8(c.formula);
        // A try block instead of EXPECT_THROW, because the message has to be read as well.
        try {
            a.ellenoriz();
            ADD_FAILURE() << "accepted";
        } catch (const platform::UserError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.text))) << e.text().toStdString();
        }
    }
    // No price kind is set here: teszt() judges the formula alone and returns the error instead of
    // throwing.
    bulk::Atarazas a(dm(), mainConnectionOf(dm()));
    a.keplet = QStringLiteral("Beszerzesiar*");
    const auto t = a.teszt();
    EXPECT_FALSE(t.ok);
    // "Beszerzesiar*" has 13 characters, so 14 is the place just past the end, counted from 1,
    // where the second operand should stand.
    EXPECT_EQ(t.errorPosition, 14);
}

// One item that cannot be calculated must neither stop the run nor be written.
TEST_F(BulkTools, AnItemWhoseFormulaFailsKeepsItsPrice)
{
    // A price kind only item 1 lacks: the formula over it fails there.
    conn().execScript(QStringLiteral("INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (5, 'Akció', 'HUF', 0);"
                        "DELETE FROM tetel_egysegar WHERE tetel_kod = 1 AND egysegar_kod = 5;"
                        "UPDATE tetel_egysegar SET egysegar = 10 WHERE egysegar_kod = 5;"));
    bulk::Atarazas a(dm(), mainConnectionOf(dm()));
    a.egysegarKod = 2;
    a.keplet = QStringLiteral("Akcio*2");
    // The preview still lists the failing item and marks it with ok = false.
    const auto sorok = a.lista();
    int hibas = 0;
    for (const auto& s : sorok) hibas += s.ok ? 0 : 1;
    EXPECT_EQ(hibas, 1);
    // Five items are listed, one fails, so four are written.
    EXPECT_EQ(a.futtat({}).db, 4);
    EXPECT_EQ(ar(1, 2), QStringLiteral("1000.0000"));
    // The other items have 10 on kind 5, and 10 * 2 is 20.
    EXPECT_EQ(ar(2, 2), QStringLiteral("20.0000"));
}

// Goes through three ways a run can end without a result: an error in the database, a stop from
// the callback and a missing right. Item 2 is the probe, since it is first in the list and would
// be written in the first batch: doubled, its 200 would read 400.
TEST_F(BulkTools, AStopOrAFailingBatchLeavesEverythingAsItWas)
{
    // A trigger fails the write of item 4, the last one, in the third batch of two.
    conn().execScript(QStringLiteral(
        "CREATE FUNCTION bulk_teszt_hiba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.tetel_kod = 4 AND NEW.egysegar_kod = 2 THEN RAISE EXCEPTION 'harmadik köteg'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER bulk_teszt_hiba BEFORE UPDATE ON tetel_egysegar FOR EACH ROW EXECUTE FUNCTION bulk_teszt_hiba();"));
    bulk::Atarazas a(dm(), mainConnectionOf(dm()));
    a.egysegarKod = 2;
    a.keplet = QStringLiteral("Kiskereskedelmiar*2");
    a.kotegMeret = 2;
    // The failure is expected in the log too, and this has to be announced before the run.
    dialogs->expectLog(QStringLiteral("harmadik köteg"));
    std::vector<int> pos;
    // The callback gets the number of items done so far and returns whether to go on. It is asked
    // before each batch, hence 0, 2 and 4, the last just before the batch that fails.
    const auto f = a.futtat([&](int p, int) {
        pos.push_back(p);
        return true;
    });
    EXPECT_EQ(f.eredmeny, Eredmeny::Hiba);
    EXPECT_TRUE(f.hiba.contains(QStringLiteral("harmadik köteg")));
    EXPECT_EQ(pos, (std::vector<int>{0, 2, 4}));
    // The first batch had gone through, so the old price shows that the batches are undone
    // together.
    EXPECT_EQ(ar(2, 2), QStringLiteral("200.0000"));
    EXPECT_EQ(audit(), 0);

    // With the trigger gone only the callback can end the next run.
    exec(QStringLiteral("DROP TRIGGER bulk_teszt_hiba ON tetel_egysegar"));
    // It agrees at 0 and 2 and refuses at 4, so two batches are written before the stop and must
    // be taken back.
    const auto stop = a.futtat([](int p, int) { return p < 4; });
    EXPECT_EQ(stop.eredmeny, Eredmeny::Megszakitva);
    EXPECT_EQ(ar(2, 2), QStringLiteral("200.0000"));
    EXPECT_EQ(audit(), 0);

    // With this flag at 0 the run is refused with its own result code, not with an exception.
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_e = 0"));
    EXPECT_EQ(a.futtat({}).eredmeny, Eredmeny::NincsJog);
    EXPECT_EQ(ar(2, 2), QStringLiteral("200.0000"));
}

// The markup is set to 20 only where it is still zero. Item 2 keeps its 12.5 and the inactive item
// 6 its 0. haszonkulcs is not set here, so the test also relies on it being on by default.
TEST_F(BulkTools, TheMarkupFillsOnlyEmptyFieldsWhenAskedAndRecomputesWhatItWrote)
{
    bulk::HaszonkulcsFeltoltes h(dm());
    h.haszonkulcsErtek = Decimal(20);
    h.haszonkulcsCsakUres = true;
    h.minimum = false;
    const auto f = h.futtat({});
    EXPECT_EQ(f.eredmeny, Eredmeny::Kesz);
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(haszonkulcs::text, ',' ORDER BY kod) FROM tetel WHERE kod BETWEEN 1 AND 6")),
              QStringLiteral("20.00,12.50,20.00,20.00,20.00,0.00"));
    // minimum is off, so item 3 keeps its 3.00 and the zeros stay zero.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(minimum_haszonkulcs::text, ',' ORDER BY kod) FROM tetel WHERE kod BETWEEN 1 AND 3")),
              QStringLiteral("0.00,0.00,3.00"));
    // Kind 4 follows the markup: item 1 (bought at 1000) gets 1200; item 2
    // was left as it was and keeps its price.
    EXPECT_EQ(ar(1, 4), QStringLiteral("1200.0000"));
    EXPECT_EQ(ar(2, 4), QStringLiteral("200.0000"));
    EXPECT_EQ(audit(), 1);

    // With both fields switched off there is nothing to write, and the tool must say it cannot be
    // started.
    h.haszonkulcs = false;
    h.minimum = false;
    EXPECT_FALSE(h.indithato());
}

// Runs the change three times on the same tool: without a target key, with a scope that lacks its
// filter, and in full. The first two must leave the data alone, since the last checks count on the
// starting values.
TEST_F(BulkTools, TheVatChangeMovesItemsContractsAndQuotes)
{
    // Contract 1 ends on the test's day, contract 3 a day later, and contract 2 is open-ended.
    // Contract 2 also has a line already on key 1, which must stay as it is but still count in the
    // total. Contract 4 has no lines, so its 55 shows whether untouched headers get summed again.
    conn().execScript(QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev) VALUES (700, 'Vevő');
INSERT INTO szerzodes_fej (kod, partner_kod, vege, brutto_arbevetel_vegosszeg) VALUES
  (1, 700, DATE '2026-06-10', 0), (2, 700, NULL, 0), (3, 700, DATE '2026-06-11', 0), (4, 700, NULL, 55);
INSERT INTO szerzodes (mennyiseg, fej_kod, tetel_kod, netto_egysegar, brutto_egysegar, afakulcs, netto_arbevetel, brutto_arbevetel) VALUES
  (2, 1, 1, 1000, 1180, 2, 2000, 2360), (2, 2, 1, 1000, 1180, 2, 2000, 2360), (1, 3, 3, 1000, 1180, 2, 1000, 1180),
  (1, 2, 3, 10, 12.7, 1, 10, 12.7);
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, rendben, datum1, datum2, netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg)
  VALUES (1, 10, 2, DATE '2025-12-01', DATE '2026-01-31', 1000, 1180), (2, 10, 2, DATE '2025-01-01', DATE '2025-12-31', 1000, 1180);
INSERT INTO raktar_mozgas (kod, fej_kod, tetel_kod, afakulcs, netto_egysegar, brutto_egysegar, netto_arbevetel, brutto_arbevetel,
                           netto_egysegar_huf, brutto_egysegar_huf, netto_arbevetel_huf, brutto_arbevetel_huf)
  VALUES (1, 1, 1, 2, 1000, 1180, 1000, 1180, 1000, 1180, 1000, 1180), (2, 2, 1, 2, 1000, 1180, 1000, 1180, 1000, 1180, 1000, 1180);
INSERT INTO bizonylatszoveg (sor_kod, afa_leiras) VALUES (1, '18%'), (2, '18%');
)SQL"));
    bulk::AfaValtas v(dm(), mainConnectionOf(dm()));
    // The day is fixed because the contract and quote dates above are laid out around it; with the
    // real date the expected results would change over time.
    v.ma = QDate(2026, 6, 10);
    // No target key: refused.
    EXPECT_THROW(v.futtat({}), platform::UserError);

    // Only the contract scope, without a key filter: nothing, and the message.
    v.celKulcs = 1;
    // The three flags stand for items, contracts and quotes, in this order.
    v.hatokor = {false, true, false};
    auto e = v.futtat({});
    EXPECT_TRUE(e.szuroHianyzott);
    EXPECT_EQ(e.futas.db, 0);
    // The one line on key 1 is the one the script inserted, so nothing was moved.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM szerzodes WHERE afakulcs = 1")), 1);

    // Key 2 (18 %) to key 1 (27 %) everywhere.
    v.szuroAktiv = true;
    v.szuroKulcs = 2;
    v.hatokor = {true, true, true};
    e = v.futtat({});
    EXPECT_EQ(e.futas.eredmeny, Eredmeny::Kesz);
    EXPECT_FALSE(e.szuroHianyzott);
    EXPECT_EQ(scalar(QStringLiteral("SELECT afa_kulcs::text FROM tetel WHERE kod = 2")), QStringLiteral("1"));
    // Item 2 costs 200 net on kind 1, and 200 * 1.27 is 254: the net price stays and the gross
    // follows the new key.
    EXPECT_EQ(ar(2, 1, "egysegar_brutto"), QStringLiteral("254.0000"));
    EXPECT_EQ(ar(2, 3, "afa_kulcs"), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT afa_kulcs::text FROM tetel WHERE kod = 1")), QStringLiteral("1"));
    // Contracts: ending today out, open-ended and tomorrow in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(afakulcs || ':' || brutto_arbevetel, ',' ORDER BY fej_kod, tetel_kod) FROM szerzodes")),
              QStringLiteral("2:2360.0000,1:2540.0000,1:12.7000,1:1270.0000"));
    // Contract 2 adds up to 2540 + 12.70 = 2552.70; contracts 1 and 4 keep the totals they were
    // inserted with.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(kod || ':' || brutto_arbevetel_vegosszeg, ',' ORDER BY kod) FROM szerzodes_fej")),
              QStringLiteral("1:0.0000,2:2552.7000,3:1270.0000,4:55.0000"));
    // Quotes: last year's one reaching into this year in, the other out.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(afakulcs || ':' || brutto_arbevetel || ':' || brutto_egysegar_huf, ',' ORDER BY kod) FROM raktar_mozgas")),
              QStringLiteral("1:1270.00:1270.0000,2:1180.00:1180.0000"));
    // The tax total is 1270 - 1000 = 270. Quote 2 was never recalculated, so its tax is still NULL
    // and shows as '-'.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(brutto_arbevetel_vegosszeg || ':' || coalesce(afa_arbevetel_vegosszeg::text, '-'), ',' ORDER BY kod) FROM raktar_mozgas_fej")),
              QStringLiteral("1270.00:270.00,1180.00:-"));
    // The VAT text printed with a line has to follow its key, otherwise quote 1 would still say
    // 18%.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(afa_leiras, ',' ORDER BY sor_kod) FROM bizonylatszoveg")),
              QStringLiteral("27%,18%"));
    // Only the full run is traced; the refused one and the one without a filter added no row.
    EXPECT_EQ(audit(), 1);
}

TEST_F(BulkTools, AFractionalRateIsExact)
{
    // A rate with a fraction, to catch one cut to a whole number: 1000 * 1.055 is 1055, while 5 %
    // would give 1050.
    exec(QStringLiteral("INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e) VALUES (20, 5.5, '5,5%')"));
    bulk::AfaValtas v(dm(), mainConnectionOf(dm()));
    v.celKulcs = 20;
    // The name filter narrows the change to item 1, and no key filter is needed for the items.
    v.szurok.nev = QStringLiteral("Alma");
    EXPECT_EQ(v.futtat({}).futas.eredmeny, Eredmeny::Kesz);
    EXPECT_EQ(ar(1, 1, "egysegar_brutto"), QStringLiteral("1055.0000"));
    // The description joins the caption stored with the key and the rate itself, here with a
    // decimal point.
    EXPECT_EQ(v.kulcsLeiras(20), QStringLiteral("5,5% (5.5%)"));
}

// When a quote's total is recalculated, the rounding of its currency and payment method must be
// applied again, and the difference stored beside it.
TEST_F(BulkTools, ChangedQuotesKeepTheirDocumentRounding)
{
    // A cash quote in forints rounding to five, and one in a currency at two decimals.
    conn().execScript(QStringLiteral(R"SQL(
UPDATE deviza SET bizonylat_vegosszeg_kerekites = -500 WHERE nev = 'HUF';
INSERT INTO deviza (nev, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 2) ON CONFLICT (nev) DO UPDATE SET bizonylat_vegosszeg_kerekites = 2;
INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, rendben, datum1, datum2, deviza_nev, fizetesmod_kod,
                               netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf)
  VALUES (1, 10, 2, DATE '2026-01-01', DATE '2026-12-31', 'HUF', 1, 1003, 1183.54, 1183.54),
         (2, 10, 2, DATE '2026-01-01', DATE '2026-12-31', 'EUR', 2, 10.01, 11.81, 11.81);
INSERT INTO raktar_mozgas (kod, fej_kod, tetel_kod, afakulcs, netto_egysegar, brutto_egysegar, netto_arbevetel, brutto_arbevetel,
                           netto_egysegar_huf, brutto_egysegar_huf, netto_arbevetel_huf, brutto_arbevetel_huf)
  VALUES (1, 1, 1, 2, 1003, 1183.54, 1003, 1183.54, 1003, 1183.54, 1003, 1183.54),
         (2, 2, 1, 2, 10.01, 11.81, 10.01, 11.81, 10.01, 11.81, 10.01, 11.81);
)SQL"));
    bulk::AfaValtas v(dm(), mainConnectionOf(dm()));
    v.ma = QDate(2026, 6, 10);
    v.celKulcs = 1;
    v.szuroAktiv = true;
    v.szuroKulcs = 2;
    // Quotes only: items and contracts are left out of this run.
    v.hatokor = {false, false, true};
    EXPECT_EQ(v.futtat({}).futas.eredmeny, Eredmeny::Kesz);
    // 1003 at 27 % is 1273.81: cash rounds it to 1275 (kept in kerekites);
    // 10.01 is 12.71 at two decimals, nothing to round.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(brutto_arbevetel_vegosszeg || ':' || kerekites || ':' ||"
                                    " afa_arbevetel_vegosszeg || ':' || kerekites_huf, ',' ORDER BY kod)"
                                    " FROM raktar_mozgas_fej")),
              QStringLiteral("1275.00:1.19:270.81:1.19,12.71:0.00:2.70:0.00"));
}

TEST_F(BulkTools, HalfEvenRoundingInTheDatabase)
{
    // A tie goes to the even neighbour: 2.5 to 2, 3.5 to 4, 1.00015 to 1.0002, and 125 to 120 at
    // tens. 2.51 is no tie and goes up to 3. PostgreSQL reads these literals as exact numerics, so
    // 1.00005 really is a tie, which it would not be in binary floating point.
    EXPECT_EQ(scalar(QStringLiteral("SELECT round_half_even(2.5, 0)::text || ',' || round_half_even(3.5, 0) || ',' || "
                                    "round_half_even(-2.5, 0) || ',' || round_half_even(1.00005, 4) || ',' || "
                                    "round_half_even(1.00015, 4) || ',' || round_half_even(125, -1) || ',' || "
                                    "round_half_even(2.51, 0)")),
              QStringLiteral("2,4,-2,1.0000,1.0002,120,3"));
}

} // namespace
