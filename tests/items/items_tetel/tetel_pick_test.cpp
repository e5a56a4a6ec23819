/*
 * Drives the item window as a modal picker and checks what a pick hands back to its caller. The
 * fixture lends one window to the services' itemPicker slot, so the static TetelValaszto::pick
 * opens the very window the test holds. pick does not return while that window is open, so a test
 * queues its keystrokes with whenShown first, then calls pick, then checks the result. The window
 * lives for the whole test, which is why a filter left by one pick can be seen in the next.
 */
#include <functional>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "items/tetel_ablakok.h"
#include "items/tetel_form.h"
#include "items/tetel_pick.h"
#include "platform/widgets/dataset_model.h"
#include "support/grid_titles.h"
#include "tetel_fixture.h"

using items::TetelPickKeres;
using items::TetelValaszto;
using items::TTetelForm;

namespace {

class TetelPickTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        alma = item(QStringLiteral("Alma"));
        // Type 4 sets this item apart from the other two, which keep the helper's default type, so
        // a returned type shows which item it came from.
        korte = item(QStringLiteral("Körte"), 4);
        kalap = item(QStringLiteral("Kalap"));
        form = std::make_unique<TTetelForm>(dm());
        form->resize(1000, 700);
        // The empty deleter is needed because the unique_ptr owns the window and the slot only
        // borrows it. With a normal deleter the window would be destroyed twice.
        app::services().itemPicker = std::shared_ptr<TetelValaszto>(form.get(), [](TetelValaszto*) {});
    }
    void TearDown() override
    {
        // The slot goes first: its shared_ptr does not keep the window alive and would dangle
        // after the reset below.
        app::services().itemPicker = nullptr;
        form.reset();
        TetelFixture::TearDown();
    }
    // Runs `step` once the modal window is up; a window left open fails.
    void whenShown(std::function<void()> step)
    {
        // A zero timer fires only when an event loop runs, here the modal window's own, so
        // whenShown has to come before the call that opens the window.
        QTimer::singleShot(0, form.get(), [this, step] {
            QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 5000);
            step();
            QTimer::singleShot(5000, form.get(), [this] {
                if (!form->isVisible()) return;
                ADD_FAILURE() << "the window stayed open";
                // Rejecting ends the modal loop, so the blocked call returns and the test can
                // finish with its failure.
                form->reject();
            });
        });
    }
    QString currentName() const
    {
        // Reads the current record, so it tells which row the list's cursor stands on.
        return form->torzs().TetelZQuery().fieldByName(QStringLiteral("lang_0000040e")).asString();
    }

    int alma = 0, korte = 0, kalap = 0;
    std::unique_ptr<TTetelForm> form;
};

TEST_F(TetelPickTest, ACodeTypedAndEnterOnTheListPicksTheItem)
{
    whenShown([this] {
        QTest::keyClicks(form->Edit_kod, QString::number(korte));
        QTest::keyClick(form->Edit_kod, Qt::Key_Return);
        // The code filter leaves one row, so Enter on the list can only pick that one.
        EXPECT_EQ(form->torzs().TetelZQuery().recordCount(), 1);
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    });
    TetelPickKeres k;
    const items::TetelPickEredmeny e = TetelValaszto::pick(k);
    EXPECT_EQ(e.KivalasztottKod, QString::number(korte));
    EXPECT_EQ(e.KivalasztottTetelInfo.nev, QStringLiteral("Körte"));
    EXPECT_EQ(e.KivalasztottTetelInfo.tetel_tipus, 4);
    // The pick leaves the first letter of the picked name as the name filter: "Körte" gives "K".
    EXPECT_EQ(form->torzs().NevSzuro, QStringLiteral("K"));
    EXPECT_FALSE(form->torzs().KivalasztoMod);
}

TEST_F(TetelPickTest, ThePickedNamesLetterFiltersTheNextShowAndAClosePicksNothing)
{
    whenShown([this] {
        form->Edit_nev->insert(QStringLiteral("Kö"));
        QTest::keyClick(form->Edit_nev, Qt::Key_Return);
        EXPECT_EQ(currentName(), QStringLiteral("Körte"));
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    });
    TetelPickKeres k;
    ASSERT_EQ(TetelValaszto::pick(k).KivalasztottKod, QString::number(korte));
    EXPECT_EQ(form->torzs().NevSzuro, QStringLiteral("K"));

    // Closed without a pick: nothing, although the last pick had a code.
    whenShown([this] {
        EXPECT_EQ(form->Edit_nev->text(), QStringLiteral("K"));
        EXPECT_EQ(form->torzs().TetelZQuery().recordCount(), 2); // Kalap, Körte
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Escape);
    });
    EXPECT_FALSE(TetelValaszto::pick(k).picked());
    EXPECT_TRUE(form->torzs().KivalasztottKod.isEmpty());
}

TEST_F(TetelPickTest, AnItemHiddenByTheFiltersClearsThem)
{
    whenShown([this] {
        EXPECT_EQ(currentName(), QStringLiteral("Alma"));
        EXPECT_TRUE(form->Edit_nev->text().isEmpty());
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    });
    TetelPickKeres k;
    // The wanted item and the name filter contradict each other: "Kal" matches Kalap alone. The
    // wanted item wins, so the window opens on Alma with the name filter empty.
    k.KeresettKod = alma;
    k.NevSzuro = QStringLiteral("Kal");
    k.TeljesTetelInfo = false;
    const items::TetelPickEredmeny e = TetelValaszto::pick(k);
    EXPECT_EQ(e.KivalasztottKod, QString::number(alma));
    // Only the type was asked for.
    EXPECT_EQ(e.KivalasztottTetelInfo.tetel_tipus, 1);
    EXPECT_TRUE(e.KivalasztottTetelInfo.nev.isEmpty());
    // The request's false held for that one pick; the window's own flag is true again.
    EXPECT_TRUE(form->torzs().TeljesTetelInfo);
}

TEST_F(TetelPickTest, WindowsOfLaterStepsShowTheNotice)
{
    // With the slot empty, pick shows the notice and returns an empty result. The VAT key window
    // below has no callback set and answers the same way.
    app::services().itemPicker = nullptr;
    expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    EXPECT_FALSE(TetelValaszto::pick({}).picked());
    expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    EXPECT_TRUE(items::TetelAblakok::pick(items::tetelAblakok().afaKulcs, QStringLiteral("1")).isEmpty());
}

TEST_F(TetelPickTest, TheListShowsHungarianTitlesNoKeysAndCodesWithTheirNames)
{
    // Shown without a modal loop, so the test reads the window directly and closes it itself at
    // the end.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* m = form->model();
    EXPECT_GT(testsupport::expectHungarianTitles(*m), 3);
    // Sorted A to Z on the first column.
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r) names << m->data(m->index(r, 0)).toString();
    EXPECT_EQ(names.mid(0, 3), (QStringList{QStringLiteral("Alma"), QStringLiteral("Kalap"), QStringLiteral("Körte")}));
    // The VAT key and the unit show their names beside the code.
    for (const char* n : {"DBEdit_afa_kulcs_str", "DBEdit_mennyisegi_egyseg_str"}) {
        auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(n));
        ASSERT_NE(e, nullptr) << n;
        EXPECT_TRUE(e->isReadOnly()) << n;
        EXPECT_FALSE(e->text().trimmed().isEmpty()) << n;
    }
    form->reject();
}

} // namespace

namespace {

TEST_F(TetelPickTest, TheSharedPickSlotReachesTheSameWindow)
{
    // itemPicker still holds the window from SetUp, so a pick through the shared slot opens that
    // same form and whenShown can drive it.
    app::services().picker<pick::TetelPicker>() = std::make_shared<items::TetelPickSlotAdapter>();
    whenShown([this] { QTest::keyClick(form->DBGridMAIN, Qt::Key_Return); });
    pick::PickRequest req;
    req.KeresettKod = korte;
    const pick::PickResult r = pick::TetelPicker::pick(req);
    // TearDown here empties only itemPicker, so this slot is emptied by the test itself.
    app::services().picker<pick::TetelPicker>() = nullptr;
    EXPECT_EQ(r.KivalasztottKod, QString::number(korte));
    EXPECT_EQ(r.extras.value(QStringLiteral("tetel_tipus")).toInt(), 4);
}

} // namespace
