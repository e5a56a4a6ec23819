// Windows of the main menu opened from the document window by their keys,
// each by its menu right, and the notice of a deleted line after the VAT
// fulfilment-date rule.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>

#include "data/user_layouts.h"
#include "data/dm_connection.h"
#include "documents/entry/session/entry_windows.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "price_fixture.h"

using namespace documents::entry;

namespace pricetest {
namespace {

class RoadsTest : public PriceTest {
protected:
    void TearDown() override
    {
        entryWindows().menuAblak = {};
        IniFunct::MainTable.UserId = QStringLiteral("admin");
        CloseMenuQuery(dm());
        PriceTest::TearDown();
    }
};

// The three roads of the window to windows of the main menu, each by the
// right of its menu item: a superuser has every right, another user those
// his menu rows show.
TEST_F(RoadsTest, MenuWindowsByKeyOnlyWithTheirRight)
{
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban)
  VALUES ('Kata', 'kata', 'x', 0, 1), ('Lili', 'lili', 'x', 0, 1)
  ON CONFLICT (userid) WHERE userid <> '' DO NOTHING;
INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES
  ('kata', 'Partner1', 1), ('kata', 'Tteltrzskarbantarts1', 1), ('kata', 'Komissibizonylatok1', 1),
  ('lili', 'Partner1', -1), ('lili', 'Tteltrzskarbantarts1', -1), ('lili', 'Komissibizonylatok1', -1)
  ON CONFLICT (userid, menuitem) DO UPDATE SET menuitemvisible = EXCLUDED.menuitemvisible;
)SQL"));
    const QStringList mind = {QStringLiteral("Partner1"), QStringLiteral("Tteltrzskarbantarts1"),
                              QStringLiteral("Komissibizonylatok1")};
    struct Case {
        const char* user;
        bool jogos;
    };
    const Case cases[] = {{"admin", true}, {"kata", true}, {"lili", false}};

    QStringList nyitott;
    entryWindows().menuAblak = [&nyitott](const QString& menuPont) { nyitott << menuPont; };
    TRaktarmozgasForm form(dm());
    form.pressTypeButton(5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
    // The keys are the window's shortcuts: they reach it only while it is the active window.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        IniFunct::MainTable.UserId = QString::fromLatin1(c.user);
        nyitott.clear();
        if (!c.jogos)
            for (int i = 0; i < 3; ++i) m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        form.DBGridMAIN->setFocus();
        QTest::keyClick(form.DBGridMAIN, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(form.DBGridMAIN, Qt::Key_T, Qt::ControlModifier);
        form.action(QStringLiteral("KomissioBizonylatokSzamla"))->trigger();
        EXPECT_EQ(nyitott, c.jogos ? mind : QStringList());
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    }
}

TEST_F(RoadsTest, DeletedLineAfterTheFulfilmentRuleIsNoticed)
{
    const QString kerdes = QStringLiteral("Törölhető a kijelölt tétel?");
    const QString figyelmeztetes =
        QStringLiteral("A teljesítés dátum javítandó, ha ez volt az egyetlen azonnali átadású tétel a bizonylaton!");
    struct Case {
        const char* what;
        bool szabaly;    // the rule has been worked out
        int szallitorol; // szallitos_bizonylat_tipus of the line
        bool figyelmeztet;
    };
    const Case cases[] = {
        {"no rule worked out", false, 0, false},
        {"a line typed on the invoice", true, 0, true},
        {"a line of a delivery note", true, 4, false},
        {"a line of a project delivery note", true, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = session(5, true);
        addLine(*s, Aru, "1", "100");
        s->model().MemoryTable.edit();
        line(*s, "szallitos_bizonylat_tipus").setValue(c.szallitorol);
        s->model().MemoryTable.post();
        if (c.szabaly) s->afaTeljesitesDatum.szabalyCimke = QStringLiteral("Áfa tv. 55. § (1)");
        m_boxes.expect(kerdes, platform::ui::DialogButton::Yes);
        if (c.figyelmeztet) m_boxes.expect(figyelmeztetes);
        s->model().MemoryTable.deleteRecord();
        EXPECT_TRUE(s->model().MemoryTable.isEmpty());
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    }
}

} // namespace
} // namespace pricetest
