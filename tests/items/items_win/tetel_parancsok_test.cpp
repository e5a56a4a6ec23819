// The item window's keys and filter reset, the shortage mark, the price
// back-computation and the default shelf of the "Készlet" tab.
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include "platform/widgets/dataset_model.h"

#include "items/tetel_ablakok.h"
#include "items/tetel_egysegarmodosito_form.h"
#include <QtWidgets/QListWidget>

#include "data/windows/grid_column_edit_form.h"
#include "items/tetel_form.h"
#include "items/tetel_kapcsolat_szulo_form.h"
#include "items/tetel_hiany_rogzites_form.h"
#include "planning/shelves/polc_listak.h"
#include "items/items_tetel/tetel_fixture.h"
#include "modal.h"

using items::TetelTorzs;
using items::TTetelForm;
using platform::Decimal;

namespace {


// Shows the item window for tests of its keys, menus and fields. A test calls showForm itself,
// after it has put its items and user settings into the database, because the window is built and
// filled at that moment.
class TetelParancsTest : public TetelFixture {
protected:
    void TearDown() override
    {
        // The callback table outlives a single test, so a callback set here must not reach the
        // next one.
        items::tetelAblakok().hiany = nullptr;
        // The window works on the fixture's data module, so it is destroyed before the base class
        // tears down.
        form.reset();
        TetelFixture::TearDown();
    }
    // Waits until the window is both exposed and active. Keyboard shortcuts and
    // QApplication::focusWidget() work only with an active window, and the tests rely on both.
    void showForm()
    {
        form = std::make_unique<TTetelForm>(dm());
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Types into an edit as the user does, replacing its text.
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Joins the default shelf and its two limits into one text, such as "A-01-02|10.00|20.50". The
    // casts fix two decimals. concat_ws skips NULL, so an item without a shelf gives "0.00|0.00"
    // with no leading bar.
    QString polc(int kod)
    {
        return scalar(QStringLiteral("SELECT concat_ws('|', polc_cim, polc_cim_minimum_keszlet::numeric(18,2), "
                                     "polc_cim_maximum_keszlet::numeric(18,2)) FROM tetel WHERE kod = $1"),
                      {kod});
    }
    std::unique_ptr<TTetelForm> form;
};

TEST_F(TetelParancsTest, FilterKeysOpenTheCollapsedPanelAndFocusTheirField)
{
    item(QStringLiteral("Alma"));
    showForm();
    // Each key starts from a closed panel with the focus on the list, so both the opening and the
    // new focus have to come from the key itself.
    auto run = [&](QKeySequence key, QWidget* want) {
        form->setFilterPanelOpen(false);
        form->DBGridMAIN->setFocus();
        ASSERT_FALSE(form->isFilterPanelOpen());
        QTest::keySequence(form.get(), key);
        EXPECT_TRUE(form->isFilterPanelOpen()) << key.toString().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), want) << key.toString().toStdString();
    };
    run(QKeySequence(Qt::Key_F5), form->Edit_nev);
    run(QKeySequence(Qt::Key_F4), form->Edit_szoveges_kod);
    run(QKeySequence(Qt::Key_F9), form->Edit_kod);
    run(QKeySequence(Qt::Key_F10), form->Edit_vonalkod);
    // The field is hidden in this setup, so Shift+F9 has to fall back to the plain code field, the
    // same one that F9 reaches.
    ASSERT_FALSE(form->Edit_egyedi_kod->isVisible());
    run(QKeySequence(Qt::SHIFT | Qt::Key_F9), form->Edit_kod);
}

TEST_F(TetelParancsTest, F3OpensTheClosedBottomPanelOnThePicturesAndClosesItOtherwise)
{
    item(QStringLiteral("Alma"));
    showForm();
    // Starts from a closed panel with another tab current, so the switch to the pictures can only
    // come from F3.
    form->Becsuk->trigger();
    form->PageControl1->setCurrentWidget(form->TabSheet_adatok);
    form->DBGridMAIN->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_TRUE(form->isEditPanelOpen());
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet_kepek);
    // Open on another tab: F3 closes it and leaves the tab alone.
    form->PageControl1->setCurrentWidget(form->TabSheet_adatok);
    form->DBGridMAIN->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_FALSE(form->isEditPanelOpen());
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet_adatok);
}

TEST_F(TetelParancsTest, ResettingEveryFilterKeepsTheStatus)
{
    item(QStringLiteral("Alma"));
    // The last argument is the status, 0 for inactive. Two inactive items and one active one let
    // the status filter and the name filter be told apart.
    const int regi = item(QStringLiteral("Alma régi"), 1, 0);
    item(QStringLiteral("Körte régi"), 1, 0);
    showForm();
    // Status and name work together: the active Alma falls out by status and "Körte régi" by name,
    // which leaves one code.
    form->ComboBox_hasznalatban->setCurrentIndex(items::hsInaktiv);
    QTest::keyClicks(form->Edit_nev, QStringLiteral("Alma"));
    QTest::keyClick(form->Edit_nev, Qt::Key_Return);
    EXPECT_EQ(codes(form->torzs()), QList<int>{regi});
    // Only the name filter is emptied. Had the status been reset too, the active Alma would be
    // back and the list would not hold exactly the two inactive items.
    QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_TRUE(form->Edit_nev->text().isEmpty());
    EXPECT_EQ(form->ComboBox_hasznalatban->currentText(), QStringLiteral("Inaktív"));
    EXPECT_EQ(codes(form->torzs()).size(), 2);
}

TEST_F(TetelParancsTest, TheListMenuRunsInItsOrder)
{
    showForm();
    QStringList texts;
    // Separators are left out, so the positions below count commands only. The first eight and the
    // last are fixed; those between them are not checked.
    for (QAction* a : form->PopupMenu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts.mid(0, 8),
              (QStringList{QStringLiteral("Újtétel felvitele"), QStringLiteral("Tétel törlés"), QStringLiteral("Nyomtatás"),
                           QStringLiteral("Forgalom a tételen"), QStringLiteral("Egyed nyilvántartó"),
                           QStringLiteral("Foglalás tábla (visszaigazolásokból)"),
                           QStringLiteral("Rendelés tábla (kimenő rendlésekből)"), QStringLiteral("Árnyilvántartás")}));
    EXPECT_EQ(texts.last(), QStringLiteral("Kilépés"));
}

// Ctrl with the wheel sizes the list's font a point per notch, never below
// 4 points; without Ctrl the wheel only scrolls. The item window and the
// parent-item window alike.
TEST_F(TetelParancsTest, CtrlWheelSizesTheListFont)
{
    item(QStringLiteral("Alma"));
    showForm();
    items::Ttetel_kapcsolat_szuloForm szulok(dm());
    // Sends a wheel event to the viewport, where a table view receives its mouse input, and
    // returns the font size that results. Qt reports one notch of a common wheel as a delta of
    // 120.
    auto kerek = [](QTableView* grid, int delta, Qt::KeyboardModifiers mod) {
        const QPointF at(10, 10);
        QWheelEvent e(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mod,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
        return grid->font().pointSize();
    };
    for (QTableView* grid : {form->DBGridMAIN, szulok.DBGridMAIN}) {
        // Both lists start at 9 points, so the sizes in the table are absolute and do not depend
        // on the style's font.
        QFont f = grid->font();
        f.setPointSize(9);
        grid->setFont(f);
        struct Eset {
            int delta;
            Qt::KeyboardModifiers mod;
            int pont;
        };
        // The steps build on each other. One notch gives 10 and two more give 12; without Ctrl it
        // stays 12. The first half notch of 60 changes nothing, the second completes a notch and
        // gives 13. One notch down gives 12, and ten more would give 2 but stop at 4, where a
        // further notch has no effect.
        for (const Eset& e : {Eset{120, Qt::ControlModifier, 10}, Eset{240, Qt::ControlModifier, 12},
                              Eset{120, Qt::NoModifier, 12}, Eset{60, Qt::ControlModifier, 12},
                              Eset{60, Qt::ControlModifier, 13}, Eset{-120, Qt::ControlModifier, 12},
                              Eset{-1200, Qt::ControlModifier, 4}, Eset{-120, Qt::ControlModifier, 4}})
            EXPECT_EQ(kerek(grid, e.delta, e.mod), e.pont) << grid->window()->objectName().toStdString() << " "
                                                             << e.delta << " " << int(e.mod);
    }
}

// Purchase prices stay hidden from a user without the right, even after the
// column editor showed every column; with the right the editor shows them.
TEST_F(TetelParancsTest, TheColumnEditorKeepsPurchasePricesFromUsersWithoutTheRight)
{
    item(QStringLiteral("Alma"));
    // The window is built anew for each value, after the setting is written, so it opens under the
    // right being tested.
    for (int jog : {0, 1}) {
        exec("UPDATE _setup SET beszerzesiar_lathato = $1 WHERE userid = 'teszt'", {jog});
        showForm();
        // Lists the price fields the user cannot see. A field counts as hidden when its column
        // definition is missing or not visible, or when the grid hides the column, so an empty
        // result means that both layers show both prices.
        auto rejtett = [&] {
            QStringList out;
            for (const char* f : {"UtolsoBeszerzesiAr", "UtolsoBeszerzesiAr_brutto"}) {
                bool lathato = false;
                for (const platform::ui::GridColumn& c : form->model()->columns())
                    if (c.fieldName.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) lathato = c.visible;
                const int c = form->model()->columnOf(QString::fromLatin1(f));
                if (!lathato || (c >= 0 && form->DBGridMAIN->isColumnHidden(c))) out << QString::fromLatin1(f);
            }
            return out.join(u',');
        };
        const QString mind = QStringLiteral("UtolsoBeszerzesiAr,UtolsoBeszerzesiAr_brutto");
        EXPECT_EQ(rejtett(), jog ? QString() : mind) << jog;
        TGridColumnEditForm& oszlopok = GridColumnEditForm();
        // Queued before the trigger below, which does not return until the editor is closed.
        whenModal(&oszlopok, [&] {
            // The editor lists them unticked for a user without the right.
            int bejeloletlen = 0;
            // Counted before SetAllVisible, which would tick them. Two rows begin with this title,
            // so a user without the right has to see 2 unticked and one with it 0.
            for (int i = 0; i < oszlopok.CheckListBox->count(); ++i) {
                const QListWidgetItem* sor = oszlopok.CheckListBox->item(i);
                if (sor->text().startsWith(QStringLiteral("Utolsó besz.ár")) && sor->checkState() != Qt::Checked)
                    ++bejeloletlen;
            }
            // Takes effect on the list at once, while the editor is still open. That is why
            // nothing is hidden inside this step, even without the right.
            oszlopok.SetAllVisible(true);
            EXPECT_EQ(bejeloletlen, jog ? 0 : 2) << jog;
            // The editor showed them for a moment.
            EXPECT_EQ(rejtett(), QString()) << jog;
            oszlopok.accept();
        });
        form->OszlopKarbantartas->trigger();
        // After the editor closes the right is applied again: without it both prices are hidden
        // once more, although every column was accepted as visible.
        EXPECT_EQ(rejtett(), jog ? QString() : mind) << jog;
        form->close();
        form.reset();
    }
}

// Works on the item records without a window. SetUp leaves the cursor on a single item, Alma,
// which the methods under test take as their subject.
class HianyTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        kod = item(QStringLiteral("Alma"));
        t = std::make_unique<TetelTorzs>(dm());
        t->setInteractive(false);
        t->FormShow();
        // Hiany_jelzes gets a warehouse and a note but no item code, so the cursor decides which
        // item is marked.
        ASSERT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), kod));
    }
    void TearDown() override
    {
        t.reset();
        TetelFixture::TearDown();
    }
    int kod = 0;
    std::unique_ptr<TetelTorzs> t;
};

TEST_F(HianyTest, AMarkNeedsAWarehouseAndAStockRow)
{
    // Only warehouse 1 has a stock row, with a quantity of 0. So 0 means no warehouse chosen, 2 is
    // one without a row, and 1 is the call that succeeds.
    stock(kod, 1, "0");
    expect(QStringLiteral("A hiány jelzéséhez raktárat kell választani!"));
    t->Hiany_jelzes(0, QStringLiteral("elfogyott"));
    expect(QStringLiteral("A tételnek ebben a raktárban nincs készlet sora, a hiány nem rögzíthető."));
    t->Hiany_jelzes(2, QStringLiteral("elfogyott"));
    // The two refused calls must leave no trace in the log.
    EXPECT_TRUE(audit(QStringLiteral("TÉTEL")).isEmpty());
    t->Hiany_jelzes(1, QStringLiteral("elfogyott"));
    EXPECT_EQ(scalar("SELECT hiany_megjegyzes FROM tetel_raktar WHERE tetel_kod = $1 AND raktar_kod = 1", {kod}),
              QStringLiteral("elfogyott"));
    // Counts over all items and warehouses, so a mark that landed on a further row would be
    // noticed.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_raktar WHERE hiany IS NOT NULL"), 1);
    EXPECT_EQ(audit(QStringLiteral("TÉTEL")),
              QStringList{QStringLiteral("Hiányjel: Alma; %1; Raktár kód:1").arg(kod)});
}

TEST_F(HianyTest, TheNoteWindowStartsOnTheExclusiveWarehouseAndShowsTheStoredNote)
{
    stock(kod, 2, "0");
    exec("UPDATE tetel_raktar SET hiany_megjegyzes = 'rendelni kell' WHERE tetel_kod = $1", {kod});
    // The note is stored for warehouse 2 and the user is tied to the same one, so the window can
    // show both the warehouse's name and its note without a choice being made.
    exec("UPDATE _setup SET kizarolagos_raktar_kod = 2 WHERE userid = 'teszt'");
    items::Ttetel_hiany_rogzitesForm w(dm());
    // Filled in by rogzites when the window is confirmed; the starting values differ from the
    // expected ones, so values left unset would fail.
    int raktar = -1;
    QString megjegyzes;
    whenModal(&w, [&] {
        EXPECT_EQ(w.Edit_raktar->text(), QStringLiteral("Bolt"));
        EXPECT_EQ(w.Edit_megjegyzes->text(), QStringLiteral("rendelni kell"));
        w.Edit_megjegyzes->setText(QStringLiteral("sürgős"));
        // F10 confirms the window, so rogzites returns true with the warehouse and the changed
        // note.
        QTest::keyClick(&w, Qt::Key_F10);
    });
    ASSERT_TRUE(w.rogzites(kod, raktar, megjegyzes));
    EXPECT_EQ(raktar, 2);
    EXPECT_EQ(megjegyzes, QStringLiteral("sürgős"));
    // A warehouse chosen stays for the next item; closing returns nothing.
    whenModal(&w, [&] {
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_FALSE(w.rogzites(kod, raktar, megjegyzes));
    EXPECT_EQ(w.RaktarKod, 2);
}

// Takes over the item and the opened records of HianyTest; the tests add the prices and margins
// they need.
class VisszaszamitasTest : public HianyTest {};

TEST_F(VisszaszamitasTest, TheWantedPriceSetsTheFormulasInput)
{
    exec("UPDATE _setup SET utolsobeszerzesiar_modosithato = 1 WHERE userid = 'teszt'");
    exec("UPDATE tetel SET utolsobeszerzesiar = 1000, haszonkulcs = 10, minimum_haszonkulcs = 5 WHERE kod = $1", {kod});
    struct Eset {
        const char* what;
        QString ertek;
        const char* ar;
        const char* beszerzesi;
        const char* haszon;
        const char* minimum;
        bool set;
    };
    // All start from a purchase price of 1000 and margins of 10 and 5. A wanted price of 1250 is
    // 1.25 times 1000, a margin of 25; 900 is 0.9 times, a minimum margin of -10, so negative
    // margins are accepted. Kind "1" takes the wanted price as the purchase price itself. Kind "0"
    // returns false and changes nothing.
    const Eset esetek[] = {
        {"margin", QStringLiteral("2"), "1250", "1000", "25", "5", true},
        {"minimum margin", QStringLiteral("3"), "900", "1000", "10", "-10", true},
        {"last purchase price, margins kept", QStringLiteral("1"), "1250", "1250", "10", "5", true},
        {"a kind without formula", QStringLiteral("0"), "1250", "1000", "10", "5", false},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.what);
        // Reloads the records, after which the cursor has to be put on the item again.
        t->FormShow();
        ASSERT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), kod));
        EXPECT_EQ(items::egysegarVisszaszamitas(*t, e.ertek, *Decimal::parse(QString::fromLatin1(e.ar))), e.set);
        TZQuery& q = t->TetelZQuery();
        EXPECT_EQ(q.fieldByName(QStringLiteral("utolsobeszerzesiar")).asDecimal(), *Decimal::parse(QString::fromLatin1(e.beszerzesi)));
        EXPECT_EQ(q.fieldByName(QStringLiteral("haszonkulcs")).asDecimal(), *Decimal::parse(QString::fromLatin1(e.haszon)));
        EXPECT_EQ(q.fieldByName(QStringLiteral("minimum_haszonkulcs")).asDecimal(),
                  *Decimal::parse(QString::fromLatin1(e.minimum)));
        // A successful computation leaves its value in an open edit. Undoing it lets the next case
        // start from 1000, 10 and 5 again; the case without a formula has nothing to undo.
        if (t->editor().isEditing()) t->Visszavonas();
    }
    // The margin over a last purchase price of 0 has no value: nothing
    // changes.
    exec("UPDATE tetel SET utolsobeszerzesiar = 0 WHERE kod = $1", {kod});
    t->FormShow();
    ASSERT_TRUE(t->TetelZQuery().locate(QStringLiteral("kod"), kod));
    expect(QStringLiteral("Az utolsó beszerzési ár 0, ebből a haszonkulcs nem számolható vissza."));
    EXPECT_FALSE(items::egysegarVisszaszamitas(*t, QStringLiteral("2"), Decimal(1250)));
    // The margin from the database is still there, neither cleared nor set to 0.
    EXPECT_EQ(t->TetelZQuery().fieldByName(QStringLiteral("haszonkulcs")).asDecimal(), Decimal(10));
}

TEST_F(TetelParancsTest, DefaultShelfMinimumAboveMaximumIsRefusedAndTheShelfListsShowTheValues)
{
    // Granted before the window opens, so the shelf fields can be edited and saved.
    for (const char* op : {"i", "e", "d"}) setRight(QLatin1String(op), 1);
    const int kod = item(QStringLiteral("Csavar"));
    stock(kod, 1, "30");
    showForm();
    // The shelf fields lie on this tab, and a field has to be visible to take the focus and the
    // typed keys.
    form->PageControl1->setCurrentWidget(form->TabSheet_keszlet);
    ASSERT_TRUE(form->DBEdit_polc_cim->isVisible());
    type(form->DBEdit_polc_cim, QStringLiteral("A-01-02"));
    type(form->DBEdit_polc_cim_minimum_keszlet, QStringLiteral("10"));
    type(form->DBEdit_polc_cim_maximum_keszlet, QStringLiteral("5"));
    // The minimum of 10 is above the maximum of 5. The save is refused as a whole: the edit stays
    // open, the focus moves to the minimum, and the shelf name is not stored either.
    expect(QStringLiteral("Az alapértelmezett polc minimum készlete nem lehet nagyobb a maximum készleténél!"));
    form->Rogzites->trigger();
    EXPECT_TRUE(form->editor().isEditing());
    EXPECT_EQ(QApplication::focusWidget(), form->DBEdit_polc_cim_minimum_keszlet);
    EXPECT_EQ(polc(kod), QStringLiteral("0.00|0.00"));

    // Only the maximum is typed again; the shelf and the minimum are still in the open edit and
    // are saved with it. The comma is the decimal sign here, so "20,5" is stored as 20.50.
    type(form->DBEdit_polc_cim_maximum_keszlet, QStringLiteral("20,5"));
    form->Rogzites->trigger();
    EXPECT_FALSE(form->editor().isEditing());
    EXPECT_EQ(polc(kod), QStringLiteral("A-01-02|10.00|20.50"));
    EXPECT_EQ(form->DBEdit_polc_cim_maximum_keszlet->text(), QStringLiteral("20,5"));

    // Nothing on the default shelf and 30 in stock: the move list asks for
    // the maximum on it.
    const QList<planning::shelves::AtrakoSor> lista = planning::shelves::PolcListak::atrakolista(conn());
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.at(0).kod, kod);
    EXPECT_EQ(lista.at(0).polcraAtrakni, QStringLiteral("A-01-02"));
    EXPECT_EQ(lista.at(0).minimum, Decimal(10));
    EXPECT_EQ(lista.at(0).maximum, *Decimal::parse(QStringLiteral("20.5")));
    // The amount is the shelf's maximum of 20.5, not its minimum of 10 nor the whole stock of 30.
    EXPECT_EQ(lista.at(0).mennyisegAtrakni, *Decimal::parse(QStringLiteral("20.5")));
}

} // namespace
