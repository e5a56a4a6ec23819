/*
 * Drives the real entry window with keys, mouse clicks and actions, and checks the outcome in its
 * document session. The fixture's open shows a form for a document kind and waits until it is
 * ready for input; the test then sends events and reads the session's tables and flags. Questions
 * the window will ask are announced to m_boxes before the event that raises them. A window holding
 * unsaved lines asks on closing, so tests that leave lines behind expect that question before
 * close().
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "actions_fixture.h"
#include "documents/entry/window/raktarmozgas_form.h"

using namespace actionstest;
using platform::ui::DialogButton;

namespace {

// Adds what tests of a live window need: a way to bring it up ready for input, and one to list a
// bar's or menu's contents.
class WindowActionsTest : public ActionsTest {
protected:
    // The order matters: the kind is chosen before the window is shown, then Timer5 has to run
    // out, and at last the window is made active, since shortcuts and focus need an active window.
    // A failed assertion leaves this function but not the calling test.
    void open(TRaktarmozgasForm& form, int kind)
    {
        form.pressTypeButton(kind);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Turns a bar or menu into comparable text: "-" for a separator, the caption for a submenu and
    // the object name for any other action.
    static QStringList names(const QList<QAction*>& actions)
    {
        QStringList out;
        for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() : a->objectName());
        return out;
    }
};

TEST_F(WindowActionsTest, ActionsBarsAndPopupInTheirOrder)
{
    TRaktarmozgasForm form(dm());
    struct Row {
        const char* name;
        const char* caption;
        QKeySequence key;
    };
    // An empty key sequence, as for TeljesTorles, states that the action must have no shortcut.
    for (const Row& r : std::vector<Row>{{"Ujtetel", "Újtétel felvitele", QKeySequence(Qt::Key_Insert)},
                                         {"Rogzites", "Bizonylat rögzítés", QKeySequence(Qt::Key_F11)},
                                         {"Nyomtatas", "Bizonylat rögzítés + Nyomtatás", QKeySequence(Qt::Key_F10)},
                                         {"Prev", "Előnézet", QKeySequence(Qt::Key_F12)},
                                         {"Segitseg", "Segítség", QKeySequence(Qt::Key_F1)},
                                         {"Foglalt_tetelek_betoltese", "Foglalásban levő tételek betöltése",
                                          QKeySequence(Qt::CTRL | Qt::Key_F)},
                                         {"Szamlazas", "Számlázás", QKeySequence(Qt::CTRL | Qt::Key_F7)},
                                         {"Komissio2Keszites", "Komissió szállító céllal", QKeySequence(Qt::CTRL | Qt::Key_F12)},
                                         {"PartnerTorzs", "Partnertörzs nyitása", QKeySequence(Qt::CTRL | Qt::Key_P)},
                                         {"TeljesTorles", "Teljes törlés", QKeySequence()}}) {
        QAction* a = form.action(QString::fromLatin1(r.name));
        // Ends the test with the name of the missing action instead of going on with a null
        // pointer.
        ASSERT_TRUE(a) << r.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(a->shortcut(), r.key) << r.name;
    }
    EXPECT_EQ(form.action(QStringLiteral("Rogzites"))->toolTip(), QStringLiteral("Bizonylat rögzítés nyomtatás nélkül."));
    // The whole list is compared, separators included, so moving, adding or removing an entry in a
    // bar or in the popup needs a change here too.
    EXPECT_EQ(names(form.ActionToolBar1->actions()),
              (QStringList{"TeljesTorles", "Nyomtatas", "Rogzites", "Prev", "-", "Foglalt_tetelek_betoltese",
                           "Rendeles_alatt_allo_tetelek_betoltese", "-", "FeljegyzesBetoltes", "FeljegyzesRogzites"}));
    EXPECT_EQ(names(form.ActionToolBar2->actions()), (QStringList{"Kilepes", "-", "Segitseg"}));
    EXPECT_EQ(names(form.ActionToolBar3->actions()), (QStringList{"Ujtetel", "Torles", "Felosztas"}));
    EXPECT_EQ(names(form.ActionToolBar4->actions()), (QStringList{"Visszavonas"}));
    EXPECT_EQ(names(form.PopupMenu1->actions()),
              (QStringList{"Ujtetel", "Torles", "Foglalasitabla", "Foglalt_tetelek_betoltese",
                           "Rendeles_alatt_allo_tetelek_betoltese", QStringLiteral("Új ablak nyitása"),
                           "Forgalmi_adatlap", "-", "Rogzites", "Nyomtatas", "Prev", "EgyedFelosztasAutomatikusan",
                           "Import", "NyDbImport", "-", "Felosztas", "CimkeRogzitese",
                           "Keszlet_teljes_kivezetesenek_elokeszitese", "tetelek_ismetlese_ellenkezo_elojellel", "-",
                           "TeljesTorles", "-", "OszlopKarbantartas", "OszlopMentes", "-", "Kilepes"}));
}

TEST_F(WindowActionsTest, KeysRunTheirActions)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    DocumentSession& s = form.session();
    {
        SCOPED_TRACE("F11 runs the save; a refused save leaves it usable");
        // Takes over the messages of the refused save for this block. It is declared before the
        // scope that points to it, so it is destroyed after it.
        platform::ui::ScriptedDialogService lenient;
        platform::ui::DialogServiceScope scope(&lenient);
        QSignalSpy saves(&s, &DocumentSession::rogzitesLefutott);
        // The key is delivered before keyClick returns, so the signal has already been counted on
        // the next line. Its first argument tells whether the save went through.
        QTest::keyClick(&form, Qt::Key_F11);
        ASSERT_EQ(saves.count(), 1);
        EXPECT_FALSE(saves.at(0).at(0).toBool());
        EXPECT_TRUE(form.action(QStringLiteral("Rogzites"))->isEnabled());
        EXPECT_TRUE(form.isVisible());
    }
    {
        SCOPED_TRACE("F10 runs the save with printing: refused, it prints nothing and stays usable");
        platform::ui::ScriptedDialogService lenient;
        platform::ui::DialogServiceScope scope(&lenient);
        QSignalSpy saves(&s, &DocumentSession::rogzitesLefutott);
        QTest::keyClick(&form, Qt::Key_F10);
        // Printing goes through the same save and reports with the same signal, so exactly one
        // refused save is expected here as well.
        ASSERT_EQ(saves.count(), 1);
        EXPECT_FALSE(saves.at(0).at(0).toBool());
        EXPECT_TRUE(form.action(QStringLiteral("Nyomtatas"))->isEnabled());
    }
    {
        SCOPED_TRACE("Delete on the grid deletes the current line after the question");
        textLine(s, QStringLiteral("Csavar"));
        // Delete is sent to the grid itself, which therefore gets the focus first. The answer to
        // the question is queued before the key, as the question comes up while the key is being
        // handled.
        form.DBGridMAIN->setFocus();
        m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
        QTest::keyClick(form.DBGridMAIN, Qt::Key_Delete);
        EXPECT_EQ(s.model().MemoryTable.recordCount(), 0);
    }
    {
        SCOPED_TRACE("Ins starts a new line and offers the item pick; an empty pick takes the line away");
        bool insertingAtPick = false;
        // Replaces the item window with a function that notes the table's state and returns an
        // empty code, which means nothing was picked. The new line must already be in insert at
        // that moment and no longer be so afterwards.
        s.lines().tetelDialogusok.tetel = [&s, &insertingAtPick](const QString&) {
            insertingAtPick = s.model().MemoryTable.state() == platform::db::DatasetState::Insert;
            return QString();
        };
        QTest::keyClick(&form, Qt::Key_Insert);
        EXPECT_TRUE(insertingAtPick);
        EXPECT_NE(s.model().MemoryTable.state(), platform::db::DatasetState::Insert);
        QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
        EXPECT_EQ(s.model().MemoryTable.recordCount(), 0);
    }
    // The document is empty again, so closing asks nothing and no question is announced.
    form.close();
}

TEST_F(WindowActionsTest, RestrictedUserSeesOnlyPermittedKindsAndGetsNoTemporaryWindowOfOthers)
{
    // The login precedes the form, whose buttons follow the user's menu.
    login(kKorlatozott);
    TRaktarmozgasForm form(dm());
    open(form, 5);
    // isHidden looks at the button's own flag, so the result does not depend on whether its
    // parents are on the screen.
    EXPECT_TRUE(form.typeButton(1)->isHidden());
    EXPECT_TRUE(form.typeButton(105)->isHidden());
    EXPECT_FALSE(form.typeButton(5)->isHidden());
    // The shortcut still reaches the window although its button is hidden, so the refusal has to
    // come from the permission check, and no temporary window may remain.
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::keyClick(&form, Qt::Key_F6, Qt::ControlModifier); // the stock receipt
    EXPECT_FALSE(form.UjAblak);
    form.close();
}

TEST_F(WindowActionsTest, TemporaryWindowHasItsOwnDocumentAndIsFreedWhenLeft)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    DocumentSession& s = form.session();
    textLine(s, QStringLiteral("Saját tétel"));
    // Set on the outer document to show that the temporary window does not inherit it and that it
    // is still set afterwards.
    s.BizomanyosMod = true;
    // The starting values are all wrong ones, such as -1 lines and consignment on, so the checks
    // fail if the temporary window never opens.
    int kind = 0, lines = -1;
    bool ownSession = false, consignment = true;
    QTimer poll;
    // The temporary window is modal, so the key press below returns only when that window has been
    // left. The timer keeps firing meanwhile; it waits for a modal form other than the outer one
    // whose Timer5 has finished, notes its state and leaves it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<TRaktarmozgasForm*>(QApplication::activeModalWidget());
        if (!w || w == &form || w->Timer5->isActive()) return;
        // Stopped before leaving the window, so that the callback cannot run a second time while
        // the action is being carried out.
        poll.stop();
        kind = w->session().profileKind();
        lines = w->session().model().MemoryTable.recordCount();
        ownSession = &w->session() != &s;
        consignment = w->session().BizomanyosMod;
        w->action(QStringLiteral("Kilepes"))->trigger();
    });
    poll.start(50);
    QTest::keyClick(&form, Qt::Key_F6, Qt::ControlModifier); // "Bevételezés"
    // Needed for the case where no window came up and the callback never stopped the timer.
    poll.stop();
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(ownSession);
    EXPECT_FALSE(consignment);
    EXPECT_FALSE(form.UjAblak); // freed when left
    EXPECT_EQ(s.model().MemoryTable.recordCount(), 1);
    EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Saját tétel"));
    EXPECT_TRUE(s.BizomanyosMod);
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(WindowActionsTest, TitleClicksSortAndClicksNameTheFocusField)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    DocumentSession& s = form.session();
    // The names are added in neither ascending nor descending order, so both clicks have to change
    // something. "Ábel" must come first although the code of Á is higher than that of Z, which a
    // plain comparison of character codes would put last.
    for (const char* n : {"Cukor", "Zebra", "Ábel"}) textLine(s, QString::fromUtf8(n));
    QHeaderView* h = form.DBGridMAIN->horizontalHeader();
    // The column is found by the caption of the name field among the visible ones, so the test
    // does not depend on the column order. It stays -1 if there is no match, and the assertion
    // then stops the test.
    int column = -1;
    for (int c = 0; c < form.DBGridMAIN->model()->columnCount(); ++c)
        if (form.DBGridMAIN->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == s.model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).displayLabel()
            && !form.DBGridMAIN->isColumnHidden(c))
            column = c;
    ASSERT_GE(column, 0);
    // Brings the column into view first; otherwise the computed point could lie outside the
    // header's visible part and the click would miss it.
    form.DBGridMAIN->scrollTo(form.DBGridMAIN->model()->index(0, column));
    // The middle of the title, in viewport coordinates, keeps clear of the section edges, where
    // dragging resizes the column.
    const QPoint title(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    // Moves the table to its first record before reading, so the result shows the order of the
    // records and not where the cursor happened to be.
    auto first = [&] {
        s.model().MemoryTable.first();
        return s.model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).asString();
    };
    EXPECT_EQ(first(), QStringLiteral("Ábel"));
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the same title reverses the order, so the last name comes to the front.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(first(), QStringLiteral("Zebra"));
    EXPECT_EQ(h->sortIndicatorOrder(), Qt::DescendingOrder);

    // Cleared so that the name found afterwards can come only from the click.
    s.FokuszMezo.clear();
    QTest::mouseClick(form.control(QStringLiteral("DBEdit_mennyiseg")), Qt::LeftButton);
    EXPECT_EQ(s.FokuszMezo, QStringLiteral("DBEdit_mennyiseg"));
    auto* memo = qobject_cast<QPlainTextEdit*>(form.control(QStringLiteral("DBMemoMegjegyzes")));
    // A text edit receives the mouse on its inner viewport, yet the name recorded must be that of
    // the memo itself.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(s.FokuszMezo, QStringLiteral("DBMemoMegjegyzes"));
    // The three lines were never saved, so closing raises the question.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

} // namespace
