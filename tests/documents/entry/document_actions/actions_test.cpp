/*
 * Runs the document session's actions by direct calls, without a window, and checks the memory
 * tables, flags and action states they leave behind. Each test prepares its own session of kind 5
 * through the fixture and puts text lines on it where it needs them. A box that an action will
 * raise is scripted in m_boxes before the call, because the fixture's TearDown fails on an
 * expected box that never came. Actions that may be refused run inside runAction, whose result
 * tells whether they went through.
 */
#include "actions_fixture.h"
#include "platform/ui/action_boundary.h"

using namespace actionstest;
using platform::ui::DialogButton;

namespace {

class ActionsRunTest : public ActionsTest {
protected:
    // Reads the lines in the table's present order, which is how the sort test sees its result.
    // The cursor is left at the end.
    static QStringList names(DocumentSession& s)
    {
        QStringList out;
        auto& lines = s.model().MemoryTable;
        lines.first();
        while (!lines.eof()) {
            out << lines.fieldByName(QStringLiteral("tetel_nev")).asString();
            lines.next();
        }
        return out;
    }
};

TEST_F(ActionsRunTest, UndoRemovesAnEmptyLineWithoutAskingAndOnlyCancelsOthers)
{
    auto s = preparedSession(5, true);
    // The first block appends directly, without textLine, which would have filled the header
    // itself.
    fillHeader(*s);
    auto& lines = s->model().MemoryTable;
    {
        SCOPED_TRACE("a fresh line, nothing typed");
        lines.append();
        s->VisszavonasExecute();
        EXPECT_EQ(lines.recordCount(), 0);
    }
    {
        SCOPED_TRACE("a posted line without item and quantity: deleted, no question");
        // The name does not keep the line, nor does the remark typed below: without an item and
        // with quantity 0 it still counts as empty.
        textLine(*s, QStringLiteral("Üres"), 0);
        ASSERT_EQ(lines.recordCount(), 1);
        lines.edit();
        lines.fieldByName(QStringLiteral("megjegyzes")).setAsString(QStringLiteral("x"));
        s->VisszavonasExecute();
        EXPECT_EQ(lines.recordCount(), 0);
        // The flag must be true after the undo, although this deletion asked nothing.
        EXPECT_TRUE(s->TorlesKerdessel);
    }
    {
        SCOPED_TRACE("a line with a quantity: the edit is cancelled, the line stays");
        textLine(*s, QStringLiteral("Csavar"), 2);
        lines.edit();
        lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("Anya"));
        // Quantity 2 makes the undo cancel the edit only, so the name falls back from Anya to the
        // posted Csavar.
        s->VisszavonasExecute();
        EXPECT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Csavar"));
        EXPECT_FALSE(s->actionEnabled(QStringLiteral("Visszavonas")));
    }
}

TEST_F(ActionsRunTest, SortingTwiceByOneColumnReversesTheLines)
{
    auto s = preparedSession(5);
    for (const char* n : {"Cukor", "Ábel", "Zebra", "abel"}) textLine(*s, QString::fromUtf8(n));
    s->DBGridMAINTitleBtnClick(QStringLiteral("tetel_nev"));
    // 2 is ascending and also the starting value, so the first click on a column keeps it; the
    // second click turns it to 1, descending.
    EXPECT_EQ(s->RendezesIrany, 2);
    // Case and accents must not split the names: by plain character codes Cukor and Zebra would
    // come before abel, and Ábel would be last.
    EXPECT_EQ(names(*s), (QStringList{QStringLiteral("abel"), QStringLiteral("Ábel"), QStringLiteral("Cukor"),
                                      QStringLiteral("Zebra")}));
    s->DBGridMAINTitleBtnClick(QStringLiteral("tetel_nev"));
    EXPECT_EQ(s->RendezesIrany, 1);
    EXPECT_EQ(names(*s), (QStringList{QStringLiteral("Zebra"), QStringLiteral("Cukor"), QStringLiteral("Ábel"),
                                      QStringLiteral("abel")}));
    // Another column keeps the direction; an unknown name sorts nothing.
    s->DBGridMAINTitleBtnClick(QStringLiteral("mennyiseg"));
    // All four lines have quantity 1, so their order could not show the direction; the field and
    // the flag are checked instead.
    EXPECT_EQ(s->RendezesIrany, 1);
    EXPECT_EQ(s->RendezesMezo, QStringLiteral("mennyiseg"));
    s->DBGridMAINTitleBtnClick(QStringLiteral("nincs_ilyen; drop table tetel"));
    EXPECT_EQ(s->RendezesMezo, QStringLiteral("mennyiseg"));
    // The next show starts unsorted, ascending.
    s->FormShow();
    EXPECT_TRUE(s->RendezesMezo.isEmpty());
    EXPECT_EQ(s->RendezesIrany, 2);
}

TEST_F(ActionsRunTest, WholeDocumentClearedOnlyOnYes)
{
    auto s = preparedSession(5, true);
    textLine(*s, QStringLiteral("Csavar"));
    const QString question = QStringLiteral("Nem rögzített bizonylat van a panelon, valóban törölni kívánja?");
    m_boxes.expect({question, DialogButton::No, platform::ui::ScriptedDialogService::Match::Exact,
                    platform::ui::dialogCaption()});
    // No makes runAction return false, and both the line and the partner that textLine put on the
    // header stay.
    EXPECT_FALSE(platform::ui::runAction([&] { s->TeljesTorlesExecute(); }));
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);
    EXPECT_EQ(header(*s, "partner_kod").toInt(), 504);
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("TeljesTorles")));

    m_boxes.expect(question, DialogButton::Yes);
    EXPECT_TRUE(platform::ui::runAction([&] { s->TeljesTorlesExecute(); }));
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 0);
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("TeljesTorles")));
}

TEST_F(ActionsRunTest, SaveActionsUsableAgainAfterARefusedSave)
{
    // Whatever the checks say about an empty document, the save is refused.
    platform::ui::ScriptedDialogService lenient;
    // While this scope lives, boxes go to the local service instead of m_boxes. The service is
    // declared first so that it outlives the scope.
    platform::ui::DialogServiceScope scope(&lenient);
    auto s = preparedSession(5);
    s->KulsoFeltoltes = true;
    QStringList seen;
    // The save is over when its call returns, so the disabled state can only be caught from the
    // signal sent on the way.
    QObject::connect(s.get(), &DocumentSession::actionsChanged, [&] {
        if (!s->actionEnabled(QStringLiteral("Rogzites"))) seen << QStringLiteral("disabled");
    });
    bool closed = false;
    QObject::connect(s.get(), &DocumentSession::bezarasKerese, [&] { closed = true; });
    // Starts as true so that only a save that returned false passes; one left by an exception
    // would not change it.
    bool ok = true;
    platform::ui::runAction([&] { ok = s->RogzitesExecute(); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(seen.isEmpty()); // disabled while it ran
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Rogzites")));
    EXPECT_TRUE(s->actionEnabled(QStringLiteral("Nyomtatas")));
    EXPECT_EQ(s->UtolsoBizonylat.kod, 0);
    EXPECT_FALSE(closed); // a refused document stays for the user to mend
}

TEST_F(ActionsRunTest, TemporaryWindowOnlyWithTheMenuRight)
{
    login(kKorlatozott);
    auto s = preparedSession(5);
    QList<int> opened;
    // The hook stands in for the real window and records the kind, so a refused kind must leave no
    // entry in the list.
    s->UjAblakMegnyitasa = [&](int kind) { opened << kind; };
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_FALSE(s->UjAblakNyitas(1));   // the stock receipt's menu item is hidden
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_FALSE(s->UjAblakNyitas(105)); // nor the picking invoice's
    EXPECT_TRUE(s->UjAblakNyitas(4));
    EXPECT_EQ(opened, QList<int>{4});
}

TEST_F(ActionsRunTest, DeliveryPeriodOfTheCollectedOrTheReferencedNotes)
{
    auto s = preparedSession(5);
    // Today is the session's server date, not the local clock's; the expected dates are reckoned
    // from it.
    const QDate ma = s->SzerverIdo.Date;
    auto szoveg = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };
    struct Case {
        const char* name;
        bool mind;
        QStringList hivatkozott;
        bool kezzel;
        QString kezdete;
        QString vege;
    };
    // Each entry is a note number, an equals sign and its date. SZ-4 has no date.
    s->SzallitoTeljesitesek = {QStringLiteral("SZ-1=2026.03.10."), QStringLiteral("SZ-2=2026.03.02."),
                               QStringLiteral("SZ-3=2026.03.20."), QStringLiteral("SZ-4=")};
    // With mind set the list of references is ignored: the earliest and latest of all dates count.
    // Otherwise SZ-1 and SZ-3 give 03.10 to 03.20, leaving out the earlier SZ-2. SZ-4 alone
    // narrows nothing, so the period keeps its outer bounds, with the start 90000 days after today
    // and the end 90000 days before.
    const QList<Case> cases = {
        {"every collected note", true, {}, false, "2026.03.02.", "2026.03.20."},
        {"only the referenced ones", false, {"SZ-1", "SZ-3"}, false, "2026.03.10.", "2026.03.20."},
        {"a note without a date counts for nothing", false, {"SZ-4"}, false, szoveg(ma.addDays(90000)),
         szoveg(ma.addDays(-90000))},
        {"a line typed by hand ends the period today", false, {"SZ-2"}, true, "2026.03.02.", szoveg(ma)},
    };
    // One session serves all the cases, so each calculation must begin from fresh bounds;
    // otherwise the third case would still show the second one's dates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->HivatkozottSzallitok = c.hivatkozott;
        s->KezzelFelvittTetel = c.kezzel;
        s->IdoszakSzamitas(c.mind);
        EXPECT_EQ(s->IdoszakKezdete, c.kezdete);
        EXPECT_EQ(s->IdoszakVege, c.vege);
    }
}

} // namespace
