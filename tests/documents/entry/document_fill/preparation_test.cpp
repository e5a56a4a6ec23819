// Preparation lists: saved, picked and loaded back.

#include "documents/entry/session/preparation_lists.h"
#include "price_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

using documents::entry::KesziteslistakGyujtese;

// Saves documents as preparation lists and loads them back, with a real database behind it. A
// session writes its posted lines and units with KeszitesListaRogzitese, which returns the key of
// the new list, or 0 when it refuses. That key goes to KeszitesListaBetoltese of a second session,
// while the picker finds, marks and deletes saved lists. The tests change the stored rows between
// saving and loading to imitate time passing.
class PreparationTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        // Old lists are removed because the tests count whole tables. The stock of 1000 is ample
        // unless a test lowers it, and five decimals on item 101 let a line hold 1.23456.
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM kesziteslista_fej;
UPDATE tetel_raktar SET keszlet = 1000, foglalt = 0, szabad = 1000;
UPDATE tetel SET tizedesjegy = 5 WHERE kod = 101;
)SQL"));
    }
    static int count(const char* tabla)
    {
        // A table name can't be bound as a parameter, so it is joined into the text; callers pass
        // literals.
        return one(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(tabla)).toInt();
    }
    // An invoice with one serial line of 3 pieces, split as `egyedek`
    // (identifier, quantity): the first into the unit row the line's first
    // post made, the others into rows of their own.
    std::unique_ptr<DocumentSession> sorozatszamos(const std::vector<std::pair<const char*, const char*>>& egyedek)
    {
        auto s = session(5);
        addLine(*s, Aru, "3", "100");
        s->model().MemoryTable.edit();
        line(*s, "egyedi").setValue(1);
        s->model().MemoryTable.post();
        auto& e = s->model().EgyediMemoryTable;
        // The line's key ties unit rows to it through rm_kod, so it is read before the unit table
        // is touched.
        const int rmKod = int(line(*s, "kod").asInteger());
        EXPECT_EQ(e.recordCount(), 1);
        EXPECT_EQ(e.fieldByName(QStringLiteral("rm_kod")).asInteger(), rmKod);
        EXPECT_EQ(e.fieldByName(QStringLiteral("Mennyiseg")).asDecimal(), D("3"));
        for (std::size_t i = 0; i < egyedek.size(); ++i) {
            // The existing row already holds the full 3. Appending the first unit instead would
            // leave that row in place, and a split of 2 and 1 would add up to 3 + 2 + 1 = 6.
            if (i == 0) {
                e.first();
                e.edit();
            } else {
                e.append();
                e.fieldByName(QStringLiteral("rm_kod")).setValue(rmKod);
            }
            e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QString::fromLatin1(egyedek[i].first));
            e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D(egyedek[i].second)));
            e.post();
        }
        return s;
    }
    void reszlegesVart(DocumentSession& s)
    {
        // The message names the current line, so call this while the cursor stands on the serial
        // line.
        m_boxes.expect(QStringLiteral("A \"%1\" nevű tétel egyedfelosztása csak részlegesen történt meg, a "
                                      "bizonylat ezért nem zárható le!")
                           .arg(line(s, "Nev_teljes").asString()));
    }

    // The picker on the user's lists of `kind`, every list shown.
    std::unique_ptr<KesziteslistakGyujtese> picker(int kind, bool csakUj = true)
    {
        auto p = std::make_unique<KesziteslistakGyujtese>(dm());
        // The filters have to be set before Frissit reads the lists; csakUj leaves out those
        // loaded before.
        p->bizonylatFajta = kind;
        p->csakMegBeNemToltott = csakUj;
        p->Frissit();
        return p;
    }
};

TEST_F(PreparationTest, RoundTripKeepsTheDocumentDatedToday)
{
    auto s = session(5);
    addLine(*s, Olcso, "2", "61");
    // Five decimals on purpose, to show below what the list keeps of them.
    addLine(*s, Arnelkuli, "1.23456", "10");
    addLine(*s, Aru, "3", "100");
    head(*s, "szallitas_netto_osszeg_huf", QVariant::fromValue(D("4000")));
    head(*s, "megjegyzes", QStringLiteral("Félretett"));
    s->model().FejMemoryTable.post();
    // An unfinished line stays out.
    s->model().MemoryTable.append();
    const int kod = s->KeszitesListaRogzitese();
    ASSERT_NE(kod, 0);
    // The list stores four decimals, so 1.23456 is rounded up to 1.2346.
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg FROM kesziteslista WHERE fej_kod = $1::integer AND tetel_kod = 101"), {kod}),
              QStringLiteral("1.2346"));
    EXPECT_EQ(one(QStringLiteral("SELECT c_userid FROM kesziteslista_fej WHERE kod = $1::integer"), {kod}),
              QStringLiteral("admin"));
    // Saved a week ago in euro at a rate the rates table no longer holds.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE kesziteslista_fej SET kelte = current_date - 7, datum = current_date - 7,"
                                                    " deviza_nev = 'EUR', deviza_arfolyam = 350 WHERE kod = $1::integer"),
                   {kod});

    auto u = session(5);
    u->KeszitesListaBetoltese(kod);
    EXPECT_EQ(column(*u, "tetel_kod").size(), 3u);
    std::vector<int> tetelek;
    for (u->model().MemoryTable.first(); !u->model().MemoryTable.eof(); u->model().MemoryTable.next())
        tetelek.push_back(int(line(*u, "tetel_kod").asInteger()));
    // The lines come back in the order of entry, not by item.
    EXPECT_EQ(tetelek, (std::vector<int>{Olcso, Arnelkuli, Aru}));
    // The loop above ran to the end of the table, so the cursor is set back to the first line.
    u->model().MemoryTable.first();
    EXPECT_EQ(lineDec(*u, "netto_egysegar"), D("61"));
    // Compared with the session's server date rather than the local clock. The stored dates are a
    // week old, so equality shows that loading replaced them.
    const QDate ma = u->SzerverIdo.Date;
    EXPECT_EQ(u->model().FejMemoryTable.fieldByName(QStringLiteral("kelte")).asDate(), ma);
    EXPECT_EQ(u->model().FejMemoryTable.fieldByName(QStringLiteral("Datum")).asDate(), ma);
    // The 350 stored with the list is not taken over; the document gets 400.
    EXPECT_EQ(headDec(*u, "deviza_arfolyam"), D("400"));
    // Unlike dates and rate, the shipping amount and the remark are restored as saved.
    EXPECT_EQ(headDec(*u, "szallitas_netto_osszeg_huf"), D("4000"));
    EXPECT_EQ(u->model().FejMemoryTable.fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("Félretett"));
}

// A line's first post gives it one unit row holding its whole quantity; the
// user types the identifiers into that row and adds rows for further units.
// Only a split that adds up to the line's quantity is stored.
TEST_F(PreparationTest, PartialUnitSplitStoresNothing)
{
    struct Eset {
        const char* nev;
        std::vector<std::pair<const char*, const char*>> egyedek; // identifier, quantity
        int egyediSorok; // unit rows stored; 0: refused, nothing stored
    };
    // The line has 3 pieces, so splits of 2 and of 2 + 2 = 4 are refused, while 3 and 2 + 1 are
    // stored.
    const std::vector<Eset> esetek = {
        {"one unit short of the line", {{"SN-1", "2"}}, 0},
        {"two units over the line", {{"SN-1", "2"}, {"SN-2", "2"}}, 0},
        {"one unit of the whole line", {{"SN-1", "3"}}, 1},
        {"two units adding up", {{"SN-1", "2"}, {"SN-2", "1"}}, 2},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.nev);
        auto s = sorozatszamos(eset.egyedek);
        if (eset.egyediSorok == 0) {
            reszlegesVart(*s);
            // After a refusal the header, line and unit tables must all be empty, so that no
            // half-written list stays behind.
            EXPECT_EQ(s->KeszitesListaRogzitese(), 0);
            EXPECT_EQ(count("kesziteslista_fej"), 0);
            EXPECT_EQ(count("kesziteslista"), 0);
            EXPECT_EQ(count("kesziteslista_egyedi"), 0);
            // Nothing was stored, so there is no list to check or delete.
            continue;
        }
        const int kod = s->KeszitesListaRogzitese();
        ASSERT_NE(kod, 0);
        EXPECT_EQ(count("kesziteslista_egyedi"), eset.egyediSorok);
        // Stored units hang on the key of the stored line, not of the session's line, hence the
        // join. The sum must be the line's 3 however it was split.
        EXPECT_EQ(D(one(QStringLiteral("SELECT sum(e.mennyiseg) FROM kesziteslista_egyedi e"
                                       " JOIN kesziteslista k ON k.kod = e.rm_kod WHERE k.fej_kod = $1::integer"),
                        {kod}).toLatin1().constData()),
                  D("3"));
        // Deleting the list takes its lines and units with it.
        auto p = picker(5);
        // Deletion asks first, so the Yes is queued before Torles is called.
        m_boxes.expect(QStringLiteral("Elvégezhető a kijelölt összekészítés lista végleges törlése?"),
                       platform::ui::DialogButton::Yes);
        EXPECT_TRUE(p->Torles());
        EXPECT_EQ(count("kesziteslista_fej"), 0);
        EXPECT_EQ(count("kesziteslista"), 0);
        EXPECT_EQ(count("kesziteslista_egyedi"), 0);
    }

    // Refused first, then corrected in the same session: stored.
    auto s = sorozatszamos({{"SN-1", "2"}});
    reszlegesVart(*s);
    EXPECT_EQ(s->KeszitesListaRogzitese(), 0);
    EXPECT_EQ(count("kesziteslista_fej"), 0);
    auto& e = s->model().EgyediMemoryTable;
    // The unit row is still the current one; raising its quantity from 2 to 3 completes the split,
    // and the earlier refusal must not block the second save.
    e.edit();
    e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D("3")));
    e.post();
    EXPECT_NE(s->KeszitesListaRogzitese(), 0);
    EXPECT_EQ(count("kesziteslista_egyedi"), 1);
}

TEST_F(PreparationTest, LineOverTodaysFreeStockIsLeftOut)
{
    auto s = session(5);
    // Saving succeeds while 1000 are free. Once the stock is cut to 2, this line of 5 no longer
    // fits, while the 1 of Olcso does.
    addLine(*s, Aru, "5", "100");
    addLine(*s, Olcso, "1", "60");
    const int kod = s->KeszitesListaRogzitese();
    ASSERT_NE(kod, 0);
    // The stock went since the list was saved.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 2, szabad = 2 WHERE tetel_kod = 100"));
    auto u = session(5, true);
    // The expected message is built from the stored list, whose name and quantity it quotes.
    const QString nev = one(QStringLiteral("SELECT nev_teljes FROM kesziteslista WHERE tetel_kod = 100"));
    // Passing through D gives the number in the program's own text form instead of the database's.
    const QString mennyiseg = D(one(QStringLiteral("SELECT mennyiseg FROM kesziteslista WHERE tetel_kod = 100")).toLatin1().constData()).toString();
    const QString mee = one(QStringLiteral("SELECT lang_0000040e FROM mennyisegi_egyseg WHERE kod = 1"));
    m_boxes.expect(QStringLiteral("Egy tétel betöltése meghiúsult a forráskészlet elégtelensége miatt! (") + nev
                   + QStringLiteral("; ") + mennyiseg + QStringLiteral(" ") + mee);
    u->KeszitesListaBetoltese(kod);
    // The line that doesn't fit is reported and skipped, and loading goes on with the next one.
    EXPECT_EQ(u->model().MemoryTable.recordCount(), 1);
    EXPECT_EQ(line(*u, "tetel_kod").asInteger(), Olcso);
}

TEST_F(PreparationTest, PickerListsTheUsersListsAndCountsLoads)
{
    auto s = session(5);
    addLine(*s, Aru, "1", "100");
    const int kod = s->KeszitesListaRogzitese();
    ASSERT_NE(kod, 0);
    // Another user's list and another kind's are not listed.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO kesziteslista_fej (bizonylat_fajta, c_userid, c_date) VALUES"
                                                    " (5, 'mas', current_date), (4, 'admin', current_date)"));
    auto p = picker(5);
    // Three headers exist now, but one belongs to another user and one to kind 4, which leaves a
    // single list.
    ASSERT_EQ(p->kesziteslista_fej_ZReadOnlyQuery.recordCount(), 1);
    EXPECT_EQ(p->kesziteslista_ZReadOnlyQuery.recordCount(), 1);
    // Choosing a list is what raises its counter: betoltve is 1 below although no session has
    // loaded it.
    ASSERT_TRUE(p->Kivalaszt());
    EXPECT_EQ(p->valasztottKod, kod);
    EXPECT_EQ(one(QStringLiteral("SELECT betoltve FROM kesziteslista_fej WHERE kod = $1::integer"), {kod}), QStringLiteral("1"));
    // Loaded once, it leaves the default view; with the box cleared it may be loaded again.
    auto q = picker(5);
    EXPECT_TRUE(q->kesziteslista_fej_ZReadOnlyQuery.isEmpty());
    // With nothing listed there is nothing to choose, so the call reports false.
    EXPECT_FALSE(q->Kivalaszt());
    auto r = picker(5, false);
    ASSERT_TRUE(r->Kivalaszt());
    // A second choice adds to the counter, giving 2, rather than setting it to a fixed value.
    EXPECT_EQ(one(QStringLiteral("SELECT betoltve FROM kesziteslista_fej WHERE kod = $1::integer"), {kod}), QStringLiteral("2"));
}

} // namespace
} // namespace pricetest
