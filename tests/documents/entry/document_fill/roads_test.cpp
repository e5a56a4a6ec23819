// Windows of the main menu opened from the document window by their keys,
// each by its menu right, and the notice of a deleted line after the VAT
// fulfilment-date rule.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QTableView>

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
        dm().ExecSQL(QStringLiteral("DELETE FROM _menus WHERE userid = 'admin'"));
        PriceTest::TearDown();
    }
};

// Off until mended: the keys sent to the grid do not reach the window actions offscreen, and the seeded menu rows collide with the inserted ones.
TEST_F(RoadsTest, DISABLED_MenuWindowsByKeyOnlyWithTheirRight)
{
    QStringList nyitott;
    entryWindows().menuAblak = [&nyitott](const QString& menuPont) { nyitott << menuPont; };
    TRaktarmozgasForm form(dm());
    form.pressTypeButton(5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
    form.DBGridMAIN->setFocus();
    QTest::keyClick(form.DBGridMAIN, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_T, Qt::ControlModifier);
    form.action(QStringLiteral("KomissioBizonylatokSzamla"))->trigger();
    EXPECT_EQ(nyitott, (QStringList{QStringLiteral("Partner1"), QStringLiteral("Tteltrzskarbantarts1"),
                                    QStringLiteral("Komissibizonylatok1")}));

    // Each menu item hidden from the user: the road is closed too.
    nyitott.clear();
    dm().ExecSQL(QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES "
                                "('admin', 'Partner1', -1), ('admin', 'Tteltrzskarbantarts1', -1), "
                                "('admin', 'Komissibizonylatok1', -1)"));
    for (int i = 0; i < 3; ++i) m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::keyClick(form.DBGridMAIN, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_T, Qt::ControlModifier);
    form.action(QStringLiteral("KomissioBizonylatokSzamla"))->trigger();
    EXPECT_TRUE(nyitott.isEmpty());
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());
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
        s->MemoryTable.edit();
        line(*s, "szallitos_bizonylat_tipus").setValue(c.szallitorol);
        s->MemoryTable.post();
        if (c.szabaly) s->afaTeljesitesDatum.szabalyCimke = QStringLiteral("Áfa tv. 55. § (1)");
        m_boxes.expect(kerdes, platform::ui::DialogButton::Yes);
        if (c.figyelmeztet) m_boxes.expect(figyelmeztetes);
        s->MemoryTable.deleteRecord();
        EXPECT_TRUE(s->MemoryTable.isEmpty());
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    }
}

} // namespace
} // namespace pricetest
