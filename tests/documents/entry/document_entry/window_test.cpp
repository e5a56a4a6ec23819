/*
 * Drives the document entry window with key presses, mouse moves and triggered actions, and checks
 * what reaches the widgets and the in-memory tables of the session behind them. Each test builds
 * its own form and opens it through a shared helper, which returns once the deferred preparation
 * has run. An expected message box, with its answer where one matters, is registered before the
 * step that raises it. A document that holds lines asks before it closes, so tests that still have
 * lines at the end register a Yes before the last close.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "support/entry_lines.h"
#include "entry_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;
using platform::ui::DialogButton;

namespace {

class WindowTest : public entrytest::EntryTest {
protected:
    // The window opened by a menu entry: the kind's button down, shown,
    // prepared.
    void open(TRaktarmozgasForm& form, int kind)
    {
        // The kind is chosen before the window is shown, so the preparation that follows show()
        // already works for it. The assertions below leave only this helper when they fail, not
        // the test that called it, and they need a function returning void.
        form.pressTypeButton(kind);
        form.show();
        // Checked before the wait for the screen: on a busy machine that wait
        // alone can outlast the timer.
        ASSERT_TRUE(form.Timer5->isActive());
        // Later key presses and focus checks need a window that is really on screen, and show()
        // alone only asks for one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000); // the deferred preparation ran
        ASSERT_EQ(form.session().profileKind(), kind);
    }
    // A typed line from warehouse 1.
    static void addLine(TRaktarmozgasForm& form) { testsupport::addLine(form, 1, QStringLiteral("Csavar")); }
};

TEST_F(WindowTest, CaptionAndTitleOfTheKind)
{
    TRaktarmozgasForm form(dm());
    // Until a kind is chosen the window carries a general title, which the kind's own name
    // replaces after opening.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Raktár mozgás bizonylat készítés"));
    EXPECT_EQ(form.PanelMindigFej->text(), QStringLiteral("Bizonylat készítés"));
    // Lower bounds only, so a layout that needs more room still passes.
    EXPECT_GE(form.minimumWidth(), 812);
    EXPECT_GE(form.minimumHeight(), 500);
    open(form, 5);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Számlás eladás"));
    // Setting the flag alone is not enough for the test: ChangeProfile is called to work the title
    // out again, and the suffix is added to the name of the same kind.
    form.session().BizomanyosMod = true;
    form.ChangeProfile();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Számlás eladás (bizományos)"));
    form.close();
}

TEST_F(WindowTest, EscCancelsThePendingLineThenAsksBeforeClosing)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    addLine(form);
    auto& lines = form.session().model().MemoryTable;
    // Leaves a second line pending beside the posted one. The first Esc must drop just this one,
    // which is why the table is back in Browse with a count of 1 and the window is still open.
    lines.append();
    lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("Anya"));
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
    EXPECT_EQ(lines.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_TRUE(form.isVisible());

    // With no line pending, the same key now means closing. No must leave both the window and the
    // posted line as they were.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::No);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(lines.recordCount(), 1);

    // Yes does more than hide the window: the lines table is closed and the session stops being
    // interactive.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(lines.isActive());
    EXPECT_FALSE(form.session().interactive());

    // Opened again: an empty document.
    open(form, 5);
    // This is the same form object, not a new one, so the document thrown away above must not come
    // back with the next opening.
    EXPECT_TRUE(lines.isEmpty());
    form.close();
}

TEST_F(WindowTest, EnterMovesToTheNextFieldExceptInTheGrid)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    auto* hivszam = form.control(QStringLiteral("DBEdit_hivszam"));
    hivszam->setFocus();
    // Focus arrives through the event loop once the window is active, so it is polled for and not
    // read straight after setFocus().
    QTRY_VERIFY(hivszam->hasFocus());
    QTest::keyClick(hivszam, Qt::Key_Return);
    EXPECT_FALSE(hivszam->hasFocus());
    EXPECT_TRUE(form.isVisible()); // swallowed: no default button fired

    form.DBGridMAIN->setFocus();
    QTRY_VERIFY(form.DBGridMAIN->hasFocus());
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Return);
    EXPECT_TRUE(form.DBGridMAIN->hasFocus());

    // While a partner code is being typed the partner name keeps Enter.
    form.Label_partner_kod->setProperty("Tag", 1);
    form.DBEdit_partner_nev->setFocus();
    QTRY_VERIFY(form.DBEdit_partner_nev->hasFocus());
    QTest::keyClick(form.DBEdit_partner_nev, Qt::Key_Return);
    EXPECT_TRUE(form.DBEdit_partner_nev->hasFocus());
    form.close();
}

TEST_F(WindowTest, TypeButtonStripClosesAfterAWhileAndOpensOnlyForItsOwners)
{
    TRaktarmozgasForm form(dm());
    // Shortened before opening so that the test needn't sit through the normal delay. At 50 ms a
    // tick, the 2000 ms wait below has room for 40 ticks.
    form.Timer_bizonylat->setInterval(50); // 2.5 s on screen
    open(form, 5);
    // isHidden() asks whether the panel itself was hidden. Unlike !isVisible(), it would not be
    // true merely because a parent is not on screen.
    QTRY_VERIFY_WITH_TIMEOUT(form.Panel_bizonylat->isHidden(), 2000);
    EXPECT_FALSE(form.PanelMindigFej->isHidden());
    EXPECT_FALSE(form.session().BizonylatSavNyitva);

    QTest::mouseMove(form.PanelMindigFej);
    EXPECT_TRUE(form.Panel_bizonylat->isHidden()); // not an owner of the strip
    form.close();

    // The owner's tax number decides who may reopen the strip. It is written before the second
    // form is built, so that form starts with the new value.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '91184098-2-13'"));
    TRaktarmozgasForm owner(dm());
    owner.Timer_bizonylat->setInterval(50);
    open(owner, 5);
    QTRY_VERIFY_WITH_TIMEOUT(owner.Panel_bizonylat->isHidden(), 2000);
    // Two different positions, so there is a real movement inside the panel even if the first one
    // only brings the pointer in.
    QTest::mouseMove(owner.PanelMindigFej, QPoint(5, 5));
    QTest::mouseMove(owner.PanelMindigFej, QPoint(10, 8));
    QTRY_VERIFY_WITH_TIMEOUT(owner.session().BizonylatSavNyitva, 1000);
    EXPECT_FALSE(owner.Panel_bizonylat->isHidden());
    // A kind changed on the open strip keeps the partner.
    owner.session().headerEdit();
    // Written straight into the header table between headerEdit() and post(), so the value is
    // stored before the kind changes.
    owner.session().model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    owner.session().model().FejMemoryTable.post();
    // The click goes to a button on the strip, so the strip has to be open by now. The new title
    // shows that the profile changed, and partner 504 that the header was not emptied for it.
    QTest::mouseClick(owner.typeButton(4), Qt::LeftButton);
    EXPECT_EQ(header(owner.session(), "partner_kod").toInt(), 504);
    EXPECT_EQ(owner.windowTitle(), QStringLiteral("Szállítós eladás"));
    // No question is expected here: the header has a partner, but the document has no lines.
    owner.close();
}

TEST_F(WindowTest, BlinkingActionsAlternateTheirImage)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    QAction* a = form.action(QStringLiteral("Foglalt_tetelek_betoltese"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible()); // kind 5 offers reserved lines
    // A short interval makes both images turn up well inside the one-second waits.
    form.Timer_Foglalas->setInterval(20);
    form.Timer_Foglalas->start();
    // First 46, then 0: seeing the second value after the first shows that the image goes back and
    // is not just switched once.
    QTRY_COMPARE_WITH_TIMEOUT(a->property("ImageIndex").toInt(), 46, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(a->property("ImageIndex").toInt(), 0, 1000);
    form.Timer_Foglalas->stop();
    EXPECT_EQ(form.action(QStringLiteral("Felosztas"))->property("ImageIndex").toInt(), 44);
    EXPECT_FALSE(form.action(QStringLiteral("Felosztas"))->isEnabled()); // receipts only
    form.close();
}

TEST_F(WindowTest, ARefusedLineStaysAsTypedAndStockRefusalsReadHungarian)
{
    // An item 700 already in the table is left alone, while its stock row is overwritten on
    // conflict. The test depends on the numbers: 2 in stock, 0 reserved, 2 free.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                                    "mennyisegi_egyseg, tizedesjegy, min_ert_egyseg) "
                                                    "VALUES (700, 'Fogyó áru', 1, 1, 1, 1, 2, 0) ON CONFLICT DO NOTHING"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) "
                                                    "VALUES (700, 1, 2, 0, 2) ON CONFLICT (tetel_kod, raktar_kod) "
                                                    "DO UPDATE SET keszlet = 2, foglalt = 0, szabad = 2"));
    TRaktarmozgasForm form(dm());
    open(form, 5);
    addLine(form);
    DocumentSession& s = form.session();
    auto& lines = s.model().MemoryTable;
    lines.append();
    lines.fieldByName(QStringLiteral("tetel_kod")).setAsInteger(700);
    QString progress;
    // Fills the current line from the item's data, its name included, as typing the code would not
    // be simulated here. An empty progress text is what the test takes as success.
    s.lines().GetTetelData(700, progress);
    ASSERT_TRUE(progress.isEmpty()) << progress.toStdString();

    auto* szabad = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_szabad")));
    ASSERT_NE(szabad, nullptr);
    EXPECT_TRUE(szabad->isReadOnly());

    auto* mennyiseg = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_mennyiseg")));
    ASSERT_NE(mennyiseg, nullptr);
    mennyiseg->setFocus();
    QTRY_VERIFY(mennyiseg->hasFocus());
    // Selecting first makes the typed digit replace what the field holds instead of being added to
    // it.
    mennyiseg->selectAll();
    QTest::keyClicks(mennyiseg, QStringLiteral("5"));
    // 5 is more than the 2 free pieces, so posting is refused. The line stays in Insert, and the
    // count remains 1 because a pending line is not counted.
    m_boxes.expect(QStringLiteral("A mennyiség mező nem lehet nagyobb a forráskészlet mező értékénél!"));
    form.action(QStringLiteral("Rogzites_egy"))->trigger();
    EXPECT_EQ(lines.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Fogyó áru"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), platform::Decimal(5));
    EXPECT_EQ(mennyiseg->text(), QStringLiteral("5"));
    // After the message the cursor has to return to the quantity, where the correction is typed.
    QTRY_VERIFY(mennyiseg->hasFocus());

    // Corrected in place, the same line goes in.
    mennyiseg->selectAll();
    // Exactly the free stock: 2 is not greater than 2, so the limit itself is accepted and the
    // line is posted as the second one.
    QTest::keyClicks(mennyiseg, QStringLiteral("2"));
    form.action(QStringLiteral("Rogzites_egy"))->trigger();
    EXPECT_EQ(lines.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(lines.recordCount(), 2);

    // A refusal by the database's stock guard, whatever write it came from.
    m_boxes.expect(QStringLiteral("A művelet hatására a szabadkészlet negatívba lépne az egyik tétel esetén."));
    // runAction turns the failed statement into a message box and a false result, so the error
    // does not leave the action.
    EXPECT_FALSE(platform::ui::runAction([] {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET foglalt = -1 WHERE tetel_kod = 700"));
    }));
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(WindowTest, EditingKeysStayWithTheLineFieldsAndShortcutsActOutsideThem)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    addLine(form);
    auto* nev = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_tetel_nev")));
    ASSERT_NE(nev, nullptr);
    ASSERT_EQ(nev->text(), QStringLiteral("Csavar"));
    nev->setFocus();
    QTRY_VERIFY(nev->hasFocus());
    // Home and End have to move the caret inside the text and not the grid's selection. Csavar
    // becomes MCsavar, then MCsavar2, which only comes out if both keys reach the field.
    QTest::keyClick(nev, Qt::Key_Home);
    QTest::keyClicks(nev, QStringLiteral("M"));
    QTest::keyClick(nev, Qt::Key_End);
    QTest::keyClicks(nev, QStringLiteral("2"));
    EXPECT_EQ(nev->text(), QStringLiteral("MCsavar2"));
    // Ctrl+A selects the text (the window's "Forgalom a tételen" stays
    // quiet: no box), Ctrl+C / Ctrl+V copy it.
    QTest::keyClick(nev, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(nev->selectedText(), QStringLiteral("MCsavar2"));
    QTest::keyClick(nev, Qt::Key_C, Qt::ControlModifier);
    // End drops the selection first. With the text still selected, the paste would replace
    // MCsavar2 by itself and the check could not tell whether anything was pasted.
    QTest::keyClick(nev, Qt::Key_End);
    QTest::keyClick(nev, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nev->text(), QStringLiteral("MCsavar2MCsavar2"));
    QTest::keyClick(nev, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nev, QStringLiteral("Anya"));
    EXPECT_EQ(nev->text(), QStringLiteral("Anya"));
    // Typing has put the line into editing. Cancelling restores the posted line, so the shortcut
    // below is tried with no edit pending.
    form.session().model().MemoryTable.cancel();

    // Outside a text field the same key is the window's.
    form.DBGridMAIN->setFocus();
    QTRY_VERIFY(form.DBGridMAIN->hasFocus());
    m_boxes.expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    QTest::keyClick(form.DBGridMAIN, Qt::Key_A, Qt::ControlModifier);
    // Nothing left unanswered proves that the box did appear, so the shortcut reached the window
    // this time.
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());

    // Enter on the close question keeps the document: No is its default.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::No);
    form.close();
    // back() on an empty list is undefined, so the test stops here if no box was recorded.
    ASSERT_FALSE(m_boxes.shown().empty());
    EXPECT_EQ(m_boxes.shown().back().defaultButton, DialogButton::No);
    EXPECT_TRUE(form.isVisible());
    // The No above kept the document, so closing needs a second question with the other answer.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(WindowTest, GridTitlesAreHungarianAndDatesReadHungarianUnderTheCLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept for the guard to put
    // back. The guard also runs when an ASSERT leaves the test early, so the C locale can't leak
    // into later tests. The switch comes before the form is built, so its widgets are created
    // under it.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    TRaktarmozgasForm form(dm());
    open(form, 5);
    addLine(form);
    auto* model = qobject_cast<platform::ui::DatasetModel*>(form.DBGridMAIN->model());
    ASSERT_NE(model, nullptr);
    int shown = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        // Hidden columns may be keys or lack a title; the rules below are for what the user sees.
        if (form.DBGridMAIN->isColumnHidden(c)) continue;
        ++shown;
        const QString field = model->columnAt(c)->fieldName;
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(platform::ui::DatasetModel::isKeyColumn(field)) << field.toStdString();
        EXPECT_NE(title, field) << "raw title " << field.toStdString();
    }
    // Without a lower bound, a grid with all its columns hidden would pass the loop unchecked.
    EXPECT_GE(shown, 5);
    for (const char* f : {"tetel_nev", "mennyiseg", "afakulcs", "netto_arbevetel", "brutto_arbevetel"})
        EXPECT_GE(model->columnOf(QString::fromLatin1(f)), 0) << f;

    auto& head = form.session().model().FejMemoryTable;
    head.edit();
    // Day 14 can't be read as a month, so a swapped order would show. Under the C locale the
    // Hungarian form must come from the window's own format.
    head.fieldByName(QStringLiteral("kelte")).setAsDate(QDate(2026, 12, 14));
    head.post();
    auto* kelte = qobject_cast<QDateEdit*>(form.control(QStringLiteral("DBDateEdit_kelte")));
    ASSERT_NE(kelte, nullptr);
    EXPECT_EQ(kelte->text(), QStringLiteral("2026.12.14."));
    // Covers the date fields the test doesn't name, including ones added to the form later.
    for (QDateEdit* d : form.findChildren<QDateEdit*>())
        EXPECT_EQ(d->displayFormat(), QStringLiteral("yyyy.MM.dd.")) << d->objectName().toStdString();

    // The totals are labelled, and the lines' sums shown per VAT rate.
    for (int i = 1; i <= 4; ++i) {
        auto* caption = qobject_cast<QLabel*>(form.control(QStringLiteral("Label_DBText%1").arg(i)));
        ASSERT_NE(caption, nullptr);
        EXPECT_FALSE(caption->text().isEmpty());
    }
    auto* bontas = qobject_cast<QLabel*>(form.control(QStringLiteral("Label_afa_bontas")));
    ASSERT_NE(bontas, nullptr);
    EXPECT_TRUE(bontas->text().contains(QStringLiteral("nettó"))) << bontas->text().toStdString();
    EXPECT_TRUE(bontas->text().contains(QStringLiteral("ÁFA")));
    // The line added at the start is still there, so closing asks.
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

} // namespace
