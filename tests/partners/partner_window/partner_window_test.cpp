// The partner window on screen (offscreen), driven by key and mouse events
// against a database of its own: pick mode, the filter controls, the page
// editor, the rights of the edit panel and when a pending edit is given up.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/ini_funct_settings.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/dm_connection.h"
#include "masters/iso_statusz_form.h"
#include "masters/uzletkoto_form.h"
#include "partners/partner_csoport_form.h"
#include "partners/partner_form.h"
#include "partners/partner_pick.h"
#include "platform/db/connection.h"
#include "platform/widgets/dataset_model.h"
#include "support/grid_titles.h"

#include "platform/widgets/dataset_model.h"
#include "platform/ui/typing.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"

using partners::TPartnerForm;
using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// Plays a user at the partner list and checks what the window shows, what a pick returns and what
// is written to the database. The fixture fills a fresh database with five partners and builds the
// window without showing it, so a test can still change data and rights before it calls showForm
// or starts a pick. A modal window blocks its caller, so the steps to run inside it are queued
// with whenModal before it is opened. Message boxes are likewise announced through dialogs before
// the action that raises them. Results are read from the grid model, the editor's dataset and
// direct SQL.
const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");

// Holds the partner window and the lookup windows a test may wire to it. The windows and the
// database are new for each test, while the picker slots live in app::services() and have to be
// emptied by hand.
class PartnerWindowTest : public testsupport::FirmTest {
protected:
    PartnerWindowTest() : FirmTest("partner_window") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        if (HasFatalFailure()) return;
        // Grants all rights on partners and groups, so a test about a missing right takes away
        // just that one. datareclimit is the page length: with 50, the five partners fit on one
        // page and the 120 of the paging test need three.
        exec("UPDATE _setup SET torzs_jog_partner_i = 1, torzs_jog_partner_e = 1, torzs_jog_partner_d = 1, "
             "torzs_jog_partnercsop_i = 1, torzs_jog_partnercsop_e = 1, torzs_jog_partnercsop_d = 1, "
             "datareclimit = 50 WHERE userid = 'teszt'");
        // Names sort Alfa, Béta, Delta, Gamma, Omega in the list.
        addPartner("Alfa Kft", "Budapest", "alfa@example.hu", "11111111-2-41");
        addPartner("Béta Bt", "Szeged", "info@beta.hu", "22222222-2-06");
        // Gamma goes in before Delta although it sorts after it, so a list in insertion order
        // would fail the name checks.
        addPartner("Gamma Zrt", "Debrecen", "", "33333333-2-09");
        addPartner("Delta Kft", "Szentendre", "", "");
        addPartner("Omega Bt", "Pécs", "", "");
        // The fixture owns the window that CreatePartnerForm returns and frees it in TearDown.
        form.reset(partners::CreatePartnerForm(dm()));
        form->resize(1100, 800);
    }

    void TearDown() override
    {
        // The pickers hold callbacks that reach into this fixture for its windows, so they are
        // dropped before the windows are. The windows in turn go before FirmTest takes the
        // database down.
        app::services().pickers.clear();
        form.reset();
        groupForm.reset();
        agentForm.reset();
        isoForm.reset();
        FirmTest::TearDown();
    }

    // Looks the key up by name alone, so the names in the test data have to be unique.
    int kodOf(const QString& nev) { return scalar(QStringLiteral("SELECT kod FROM partner WHERE nev = $1"), {nev}).toInt(); }
    // An empty e-mail adds no row to partner_emailtar, whereas an empty tax number is stored as an
    // empty text. The address row finds its partner by name, so it has to be inserted after the
    // partner.
    void addPartner(const QString& nev, const QString& telepules, const QString& email, const QString& adoszam)
    {
        exec(QStringLiteral("INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod, adoszam) "
                            "VALUES ($1, '1000', $2, 'Fő u. 1', 1, $3)"),
             {nev, telepules, adoszam});
        if (!email.isEmpty())
            exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) SELECT kod, 'Kapcsolat', $2 "
                                "FROM partner WHERE nev = $1"),
                 {nev, email});
    }

    // The names in the grid, top to bottom.
    QStringList names() const
    {
        QStringList out;
        // Reads the model, not the table, so the result reflects the filters, the sorting and the
        // current page. Column 0 is the name.
        auto* m = form->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, 0)).toString();
        return out;
    }
    // Waits until the window is exposed and active, because focus checks such as hasFocus() need
    // an active window. A failed assertion leaves this helper but does not stop the test that
    // called it.
    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Runs `steps` once the window's modal loop runs (a window left open
    // fails the test instead of hanging it).
    static void whenModal(QDialog* dialog, std::function<void()> steps)
    {
        // A zero timer fires once an event loop runs, which here is the modal loop of the window,
        // so whenModal has to be called before the window is opened. The dialog is the timer's
        // context, so nothing fires after it is destroyed.
        QTimer::singleShot(0, dialog, [dialog, steps = std::move(steps)] {
            if (!QTest::qWaitForWindowExposed(dialog)) ADD_FAILURE() << "the window did not show";
            steps();
        });
        // The watchdog matters when an ASSERT inside the steps returns early and the closing key
        // is never sent: after ten seconds the window is hidden, which ends its modal loop. If the
        // steps closed the window, it does nothing.
        QTimer::singleShot(10000, dialog, [dialog] {
            if (!dialog->isVisible()) return;
            ADD_FAILURE() << "the window stayed open";
            dialog->hide();
        });
    }
    // Rows count from 0 in the order shown. A plain click selects that row alone, with Ctrl the
    // click adds it to the selection, and in both cases the cursor moves there. The row has to lie
    // in the visible part of the grid, as the click goes to a point of the viewport.
    void clickRow(int row, Qt::KeyboardModifiers mods = {})
    {
        QTableView* grid = form->DBGridMAIN;
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, r.center());
    }
    void selectRow(const QString& nev)
    {
        // indexOf gives -1 for a name that is not listed, which the next line turns into a failure
        // instead of a click outside the rows.
        const int row = int(names().indexOf(nev));
        ASSERT_GE(row, 0) << nev.toStdString();
        clickRow(row);
        // Confirms that the dataset followed the grid, since editing works on the dataset's
        // current record.
        ASSERT_EQ(form->editor().query().fieldByName("nev").asString(), nev);
    }
    // Types into a filter control and applies it with Enter.
    static void typeAndEnter(QWidget* w, const QString& text)
    {
        // The focus comes first, so the control goes through the same focus change as when a user
        // enters it.
        w->setFocus();
        typeText(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }

    // The group, agent and ISO-status windows wired as the shell wires them.
    void wireLookupWindows()
    {
        // The second argument leaves the windows without a parent; they belong to the fixture's
        // pointers. Call this before any step that opens a picker.
        groupForm = std::make_unique<partners::TPartner_csoportForm>(dm(), nullptr, &mainConnectionOf(dm()));
        agentForm = std::make_unique<TUzletkotoForm>(dm(), nullptr, &mainConnectionOf(dm()));
        isoForm = std::make_unique<TISO_statuszForm>(dm(), nullptr, &mainConnectionOf(dm()));
        // The slot is returned by reference and filled here. The picker gets a callback instead of
        // the window, so it asks for the pointer through the fixture.
        app::services().picker<pick::PartnerCsoportPicker>() =
            std::make_shared<master::FormPicker>([this] { return groupForm.get(); });
        app::services().picker<pick::UzletkotoPicker>() =
            std::make_shared<master::FormPicker>([this] { return agentForm.get(); });
        app::services().picker<pick::IsoStatuszPicker>() =
            std::make_shared<master::FormPicker>([this] { return isoForm.get(); });
    }

    // Null until SetUp has run; the three lookup windows stay null unless wireLookupWindows is
    // called, and resetting a null pointer in TearDown is harmless.
    std::unique_ptr<TPartnerForm> form;
    std::unique_ptr<partners::TPartner_csoportForm> groupForm;
    std::unique_ptr<TUzletkotoForm> agentForm;
    std::unique_ptr<TISO_statuszForm> isoForm;
};

// ---- pick mode ---------------------------------------------------------------------------------

TEST_F(PartnerWindowTest, ThreeSelectedAndTheCursorOnAFourthGiveFourCodesCursorFirst)
{
    // The steps select rows 0, 1 and 3 and leave the cursor on row 2, Delta. The result is then
    // Delta first, followed by the selected rows in list order: Alfa, Béta, Gamma.
    pick::PartnerPickRequest request;
    request.KezdoKod = kodOf("Alfa Kft");
    whenModal(form.get(), [this] {
        ASSERT_EQ(names(), (QStringList{"Alfa Kft", "Béta Bt", "Delta Kft", "Gamma Zrt", "Omega Bt"}));
        EXPECT_TRUE(form->Kivalaszt->isVisible());
        clickRow(0);
        clickRow(1, Qt::ControlModifier);
        clickRow(3, Qt::ControlModifier);
        // Ctrl with the arrow moves the cursor without selecting.
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Up, Qt::ControlModifier);
        // The dataset has to follow the cursor and not the selection, otherwise the main code of
        // the result would be Gamma's, the row clicked last.
        ASSERT_EQ(form->editor().query().fieldByName("nev").asString(), "Delta Kft");
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    });
    // Blocks until the Enter queued above closes the window, so everything below sees the finished
    // pick.
    const pick::PartnerPickResult r = partners::PickPartner(*form, request);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(r.KivalasztottKod, QString::number(kodOf("Delta Kft")));
    EXPECT_EQ(r.KivalasztottNevek, (QStringList{"Delta Kft", "Alfa Kft", "Béta Bt", "Gamma Zrt"}));
    // Codes and names run in parallel: the entry at one index in both lists is the same partner.
    EXPECT_EQ(r.KivalasztottKodok,
              (QStringList{QString::number(kodOf("Delta Kft")), QString::number(kodOf("Alfa Kft")),
                           QString::number(kodOf("Béta Bt")), QString::number(kodOf("Gamma Zrt"))}));
    // Delta has no postal address: both address keys 0.
    EXPECT_EQ(r.KivalasztottPartner.nev, "Delta Kft");
    EXPECT_EQ(r.KivalasztottPartner.Telepules, "Szentendre");
    EXPECT_EQ(r.KivalasztottPartner.posta_cim.kod, 0);
    EXPECT_EQ(r.KivalasztottPartner.szamlazasi_cim.kod, 0);
    // The pick mode has to end with the pick, or the next ordinary opening would still be
    // choosing.
    EXPECT_FALSE(form->KivalasztoMod);
}

TEST_F(PartnerWindowTest, EscAfterAnotherRowWasHighlightedReturnsNothing)
{
    // A first pick leaves results behind.
    whenModal(form.get(), [this] { QTest::keyClick(form->DBGridMAIN, Qt::Key_Return); });
    // The first pick has to succeed, as the test is about old results not surviving a cancelled
    // second pick.
    ASSERT_TRUE(partners::PickPartner(*form, {}).picked());

    pick::PartnerPickRequest request;
    request.KezdoKod = kodOf("Gamma Zrt");
    whenModal(form.get(), [this] {
        // KezdoKod placed the cursor on Gamma before the steps ran. The clicks then move both
        // cursor and selection, so a cancel that still reported the current row would show up.
        EXPECT_EQ(form->editor().query().fieldByName("nev").asString(), "Gamma Zrt");
        clickRow(4);
        clickRow(1, Qt::ControlModifier);
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Escape);
    });
    const pick::PartnerPickResult r = partners::PickPartner(*form, request);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(r.picked());
    // The window's own result fields are checked besides the returned value, because the first
    // pick had filled them.
    EXPECT_TRUE(form->KivalasztottKod.isEmpty());
    EXPECT_TRUE(form->KivalasztottKodok.isEmpty());
    EXPECT_TRUE(form->KivalasztottNevek.isEmpty());
}

TEST_F(PartnerWindowTest, PickerThroughTheWiredSlotsStartsOnThePresetsAndKeepsTheNameFilter)
{
    partners::WirePartnerPickers([this] { return form.get(); });
    // Two partners get the supplier type, so the type preset alone would list Béta and Gamma, and
    // the name start "G" has to narrow that to Gamma.
    exec("UPDATE partner SET partner_tipus = 2 WHERE nev IN ('Béta Bt', 'Gamma Zrt')");
    pick::PickRequest request;
    // The preset is the position in the type box, not the stored number: position 1 finds the rows
    // whose partner_tipus is 2.
    request.presets.insert("partner_tipus", 1); // suppliers
    request.presets.insert("KezdoNevSzuro", "G");
    whenModal(form.get(), [this] {
        EXPECT_EQ(names(), QStringList{"Gamma Zrt"});
        EXPECT_EQ(form->Edit_nev->text(), "G");
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    });
    // Goes through the global slot, as other windows do, so the wiring and the conversion of the
    // presets are tested along with the window.
    const pick::PickResult r = pick::PartnerPicker::pick(request);
    EXPECT_EQ(r.KivalasztottKod, QString::number(kodOf("Gamma Zrt")));
    EXPECT_EQ(r.extras.value("nev").toString(), "Gamma Zrt");

    // Opened again with no name start: the name filter is as it was left.
    whenModal(form.get(), [this] {
        EXPECT_EQ(form->Edit_nev->text(), "G");
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Escape);
    });
    EXPECT_FALSE(pick::PartnerPick::pick({}).picked());
    // Both slots lead to this test's window, so they are emptied here and no later call can reach
    // it through them.
    app::services().partnerPick = {};
    app::services().picker<pick::PartnerPicker>() = nullptr;

    // The main menu opens it on every type of active partner, not picking.
    form->KivalasztoMod = true;
    // Picking mode and the last in-use choice are set on purpose, so that PrepareFromMenu has
    // something to put back.
    form->ComboBox_hasznalatban->setCurrentIndex(3);
    partners::PrepareFromMenu(form.get());
    EXPECT_FALSE(form->KivalasztoMod);
    // Index -1 means no type is chosen, which lists partners of every type.
    EXPECT_EQ(form->ComboBox_partner_tipus->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox_hasznalatban->currentText(), "Aktív");
}

// ---- filters ------------------------------------------------------------------------------------

// Each filter control, used as the user does, reaches the list.
TEST_F(PartnerWindowTest, FiltersTypedIntoTheControlsReachTheList)
{
    // The updates give the filters rows they can tell apart. Gamma alone is inactive, which leaves
    // four rows at the start, and it is also the one partner of type 2.
    exec("UPDATE partner SET szoveges_kod = 'SZK-7', iso_minosites = 'ISO 9001' WHERE nev = 'Omega Bt'");
    exec("UPDATE partner SET hasznalatban = 0, partner_tipus = 2 WHERE nev = 'Gamma Zrt'");
    exec("UPDATE partner SET kvota_engedely = 12 WHERE nev = 'Béta Bt'");
    exec("UPDATE partner SET adoszam = '', partner_tipus = 1 WHERE nev = 'Alfa Kft'");
    showForm();
    ASSERT_EQ(names().size(), 4); // active partners
    // One case names itself for the trace, works the control through use and gives the names
    // expected in the grid afterwards.
    struct Case {
        const char* what;
        std::function<void()> use;
        QStringList expected;
    };
    const Case cases[] = {
        {"name prefix", [this] { typeAndEnter(form->Edit_nev, "bé"); }, {"Béta Bt"}},
        {"text code", [this] { typeAndEnter(form->Edit_szoveges_kod, "SZK-7"); }, {"Omega Bt"}},
        {"ISO qualification", [this] { typeAndEnter(form->Edit_ISO_minosites, "iso 9"); }, {"Omega Bt"}},
        {"settlement", [this] { typeAndEnter(form->Edit_Telepules, "Sze"); }, {"Béta Bt", "Delta Kft"}},
        {"e-mail anywhere", [this] { typeAndEnter(form->Edit_emailcim, "BETA.H"); }, {"Béta Bt"}},
        {"tax number", [this] { typeAndEnter(form->Edit_adoszam, "2222"); }, {"Béta Bt"}},
        {"code not a number", [this] { typeAndEnter(form->Edit_kod, "x1"); }, {}},
        {"in use: all",
         [this] {
             // End goes to the last choice, which brings back Gamma although its hasznalatban is
             // 0.
             form->ComboBox_hasznalatban->setFocus();
             QTest::keyClick(form->ComboBox_hasznalatban, Qt::Key_End);
             QTest::keyClick(form->ComboBox_hasznalatban, Qt::Key_Return);
         },
         {"Alfa Kft", "Béta Bt", "Delta Kft", "Gamma Zrt", "Omega Bt"}},
        {"type: supplier (typing into the box is ignored)",
         [this] {
             // The in-use filter is widened first, because the only supplier is the inactive Gamma
             // and would otherwise stay hidden.
             form->ComboBox_hasznalatban->setCurrentIndex(3);
             form->ComboBox_partner_tipus->setFocus();
             form->ComboBox_partner_tipus->setCurrentIndex(0);
             // A combo box normally jumps to an entry that matches a typed letter. Here the index
             // must stay 0, and Down then moves it to 1.
             QTest::keyClicks(form->ComboBox_partner_tipus, "V");
             EXPECT_EQ(form->ComboBox_partner_tipus->currentIndex(), 0);
             QTest::keyClick(form->ComboBox_partner_tipus, Qt::Key_Down);
             EXPECT_EQ(form->ComboBox_partner_tipus->currentText(), "Szállító");
             QTest::keyClick(form->ComboBox_partner_tipus, Qt::Key_Return);
         },
         {"Gamma Zrt"}},
        {"quota",
         [this] {
             form->ComboBox_Kvota_engedely->setFocus();
             // Six steps down from index 0 reach index 6, whose text is checked. It finds the row
             // stored with kvota_engedely 12, so position and stored number differ here as well.
             form->ComboBox_Kvota_engedely->setCurrentIndex(0);
             for (int i = 0; i < 6; ++i) QTest::keyClick(form->ComboBox_Kvota_engedely, Qt::Key_Down);
             EXPECT_EQ(form->ComboBox_Kvota_engedely->currentText(), "Manuális: letiltva");
             QTest::keyClick(form->ComboBox_Kvota_engedely, Qt::Key_Return);
         },
         {"Béta Bt"}},
        {"tax-number errors",
         [this] {
             QCheckBox* box = form->CheckBox_adoszamhiany;
             // Clicks near the left edge, where the box itself is drawn, because the middle of a
             // wide check box may lie beyond the area that reacts.
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
             form->RefreshData(true, true);
         },
         {"Alfa Kft", "Delta Kft", "Omega Bt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Delta and Omega were added without a tax number and Alfa's was emptied, so the last case
        // lists those three. Gamma is missing there because it is inactive.
        c.use();
        EXPECT_EQ(names(), c.expected);
        // A reload has to clear the mark, or the window would go on announcing a pending refresh.
        EXPECT_FALSE(form->isRefreshMarked());
        // Clearing puts back everything but the type, in-use and tax-error
        // choices; those go back by hand.
        QTest::mouseClick(form->SzuresTorles, Qt::LeftButton);
        form->ComboBox_partner_tipus->setCurrentIndex(-1);
        form->ComboBox_hasznalatban->setCurrentIndex(0);
        form->CheckBox_adoszamhiany->setChecked(false);
        form->RefreshData(true, true);
        // Every case must start from the same four active partners. A filter left behind stops the
        // test here instead of spoiling the next case.
        ASSERT_EQ(names().size(), 4);
    }
}

TEST_F(PartnerWindowTest, ACodeEmptiesTheNameFilterAndListsThatPartner)
{
    showForm();
    // The name is typed but not applied. If it still counted together with the code, Alfa's name
    // and Gamma's code would match no partner at all.
    typeText(form->Edit_nev, "Alfa");
    typeAndEnter(form->Edit_kod, QString::number(kodOf("Gamma Zrt")));
    // Gamma is active: found by its code alone, the name filter emptied.
    EXPECT_EQ(names(), QStringList{"Gamma Zrt"});
    EXPECT_TRUE(form->Edit_nev->text().isEmpty());
    QTest::mouseClick(form->SzuresTorles, Qt::LeftButton);
    EXPECT_TRUE(form->Edit_kod->text().isEmpty());
    EXPECT_EQ(names().size(), 5);
}

TEST_F(PartnerWindowTest, GroupAndAgentPickersSetTheirFilters)
{
    exec("INSERT INTO partner_csoport (lang_0000040e) VALUES ('Nagyker'), ('Kisker')");
    exec("INSERT INTO uzletkoto (nev) VALUES ('Kovács Anna')");
    // Group and agent overlap in Omega alone, so the steps below can tell whether two filters are
    // joined: the group has Béta and Omega, the agent has Alfa and Omega.
    exec("UPDATE partner SET partner_csoport_kod = (SELECT kod FROM partner_csoport WHERE lang_0000040e = 'Nagyker') "
         "WHERE nev IN ('Béta Bt', 'Omega Bt')");
    exec("UPDATE partner SET uzletkoto_kod = (SELECT kod FROM uzletkoto WHERE nev = 'Kovács Anna') "
         "WHERE nev IN ('Omega Bt', 'Alfa Kft')");
    exec("INSERT INTO iso_statusz (lang_0000040e, engedely) VALUES ('Minősített', 1)");
    exec("UPDATE partner SET iso_engedely = (SELECT kod FROM iso_statusz WHERE lang_0000040e = 'Minősített') "
         "WHERE nev = 'Gamma Zrt'");
    wireLookupWindows();
    showForm();

    // F2 in the group filter: the group window in pick mode on top.
    auto& groups = *groupForm;
    whenModal(&groups, [&groups] {
        EXPECT_TRUE(groups.editor().KivalasztoMod);
        // Moves the cursor to the wanted group, since Enter picks the current row. If the row were
        // missing, the assertion would leave the steps and the watchdog would close the window.
        ASSERT_TRUE(groups.editor().query().locate("lang_0000040e", "Nagyker"));
        QTest::keyClick(groups.DBGridMAIN, Qt::Key_Return);
    });
    form->Edit_partner_csoport_kod->setFocus();
    QTest::keyClick(form->Edit_partner_csoport_kod, Qt::Key_F2);
    EXPECT_EQ(form->Edit_partner_csoport_kod->text(), "Nagyker");
    // Picking a value fills the filter and marks the list as out of date; the Enter that follows
    // does the reload.
    EXPECT_TRUE(form->isRefreshMarked());
    QTest::keyClick(form->Edit_partner_csoport_kod, Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{"Béta Bt", "Omega Bt"}));

    // The agent by its button.
    auto& agents = *agentForm;
    whenModal(&agents, [&agents] {
        ASSERT_TRUE(agents.editor().query().locate("nev", "Kovács Anna"));
        QTest::keyClick(agents.DBGridMAIN, Qt::Key_Return);
    });
    QTest::mouseClick(form->Button_uzletkoto, Qt::LeftButton);
    EXPECT_EQ(form->Edit_uzletkoto_kod->text(), "Kovács Anna");
    // The group filter is still set, so the agent narrows Béta and Omega down to Omega.
    form->Frissit->trigger();
    EXPECT_EQ(names(), QStringList{"Omega Bt"});

    // Delete empties a picked filter.
    form->Edit_partner_csoport_kod->setFocus();
    // With the group gone the agent filter remains alone, which brings Alfa back beside Omega.
    QTest::keyClick(form->Edit_partner_csoport_kod, Qt::Key_Delete);
    EXPECT_TRUE(form->Edit_partner_csoport_kod->text().isEmpty());
    QTest::keyClick(form->Edit_partner_csoport_kod, Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{"Alfa Kft", "Omega Bt"}));

    // The ISO status in the ISO-status window.
    form->Edit_uzletkoto_kod->setFocus();
    // Gamma has no agent, so the agent filter has to be emptied or the ISO status would find
    // nothing.
    QTest::keyClick(form->Edit_uzletkoto_kod, Qt::Key_Delete);
    auto& statuses = *isoForm;
    whenModal(&statuses, [&statuses] {
        EXPECT_TRUE(statuses.editor().KivalasztoMod);
        ASSERT_TRUE(statuses.editor().query().locate("lang_0000040e", "Minősített"));
        QTest::keyClick(statuses.DBGridMAIN, Qt::Key_Return);
    });
    QTest::mouseClick(form->Button_iso_statusz, Qt::LeftButton);
    EXPECT_EQ(form->Edit_iso_statusz_kod->text(), "Minősített");
    QTest::keyClick(form->Edit_iso_statusz_kod, Qt::Key_Return);
    EXPECT_EQ(names(), QStringList{"Gamma Zrt"});
}

TEST_F(PartnerWindowTest, DeleteTakesTheCurrentPartnerOnlyAndEmptiesTheSelection)
{
    showForm();
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    clickRow(3, Qt::ControlModifier);
    ASSERT_EQ(form->DBGridMAIN->selectionModel()->selectedRows().size(), 3);
    // The last Ctrl click leaves the cursor on Gamma. With three rows selected, only this one may
    // be deleted.
    ASSERT_EQ(form->editor().query().fieldByName("nev").asString(), "Gamma Zrt");
    // One answer is announced for one question; deleting the whole selection row by row would not
    // fit this script.
    dialogs->expect({QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes});
    form->Torles->trigger();
    EXPECT_EQ(names(), (QStringList{"Alfa Kft", "Béta Bt", "Delta Kft", "Omega Bt"}));
    // At most one row may remain selected, as the grid may still mark the row the cursor lands on.
    EXPECT_TRUE(form->DBGridMAIN->selectionModel()->selectedRows().size() <= 1) << "the multi-selection is gone";

    // The Del key the same way.
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    // Gamma is gone, so row 2 is still Delta while Omega has moved up to row 3.
    clickRow(2, Qt::ControlModifier);
    ASSERT_EQ(form->editor().query().fieldByName("nev").asString(), "Delta Kft");
    dialogs->expect({QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes});
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"Alfa Kft", "Béta Bt", "Omega Bt"}));
    EXPECT_TRUE(form->DBGridMAIN->selectionModel()->selectedRows().size() <= 1);
}

TEST_F(PartnerWindowTest, TypingMarksForRefreshAndTheAutoRefreshAppliesItAfterASecond)
{
    showForm();
    form->CheckBox_automatikus_frissites->setChecked(true);
    // The code only marks.
    form->Edit_kod->setFocus();
    typeText(form->Edit_kod, "x");
    EXPECT_TRUE(form->isRefreshMarked());
    // A half-typed code must not start a search by itself, so the timer stays off even with
    // automatic refresh switched on.
    EXPECT_FALSE(form->Timer_automatikus_frissites->isActive());
    form->Edit_kod->clear();
    // Reloads with the code box empty again, so the name part begins with a full list and no mark.
    form->RefreshData(true, false);
    EXPECT_FALSE(form->isRefreshMarked());

    form->Edit_nev->setFocus();
    typeText(form->Edit_nev, "Om");
    EXPECT_TRUE(form->isRefreshMarked());
    // Right after typing the list is still complete: the name starts the timer, and the reload
    // comes when it runs out.
    EXPECT_EQ(names().size(), 5);
    EXPECT_TRUE(form->Timer_automatikus_frissites->isActive());
    // Looks every 10 ms for at most 300 rounds, about three seconds, and stops as soon as the list
    // matches. That leaves room beyond the one-second delay without making a good run slow.
    for (int i = 0; i < 300 && names() != QStringList{"Omega Bt"}; ++i) QTest::qWait(10);
    EXPECT_EQ(names(), QStringList{"Omega Bt"});
    EXPECT_FALSE(form->isRefreshMarked());
    // The focus stays where the user types.
    EXPECT_TRUE(form->Edit_nev->hasFocus());
}

// ---- paging ---------------------------------------------------------------------------------------

TEST_F(PartnerWindowTest, PageEditorTakesTheFirstForZeroAndTheLastBeyondIt)
{
    // The e-mail rows refer to partners through partner_kod, so they go first. The partner with
    // key 0 is kept and is not part of the 120 counted below.
    exec("DELETE FROM partner_emailtar");
    exec("DELETE FROM partner WHERE kod <> 0");
    // The numbers are padded to three digits so that text order equals number order; otherwise
    // "Lap 10" would sort before "Lap 2" and the first row of a page could not be foretold.
    exec("INSERT INTO partner (nev, fizetesmod) SELECT 'Lap ' || lpad(g::text, 3, '0'), 1 FROM generate_series(1, 120) g");
    showForm();
    // OsszesSor counts all matching rows, not those on the page: 120 rows at 50 a page make pages
    // of 50, 50 and 20.
    EXPECT_EQ(form->editor().OsszesSor, 120);
    EXPECT_EQ(names().size(), 50);
    EXPECT_FALSE(form->ElozoLap->isEnabled());
    EXPECT_TRUE(form->UtolsoLap->isEnabled());
    struct Case {
        const char* entry;
        int page;
        int rows;
        const char* first;
    };
    // Page 2 begins with row 51. Entry 0 is raised to page 1, and 9 is lowered to page 3 with the
    // remaining 20 rows from 101. The empty entry comes after page 3, so it shows that it leads to
    // the first page and does not keep the current one.
    const Case cases[] = {{"2", 2, 50, "Lap 051"}, {"0", 1, 50, "Lap 001"}, {"9", 3, 20, "Lap 101"}, {"", 1, 50, "Lap 001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(form->Label_Of_No->isVisible());
        // A double click on the page number opens the entry box in its place, and Enter closes it
        // again.
        QTest::mouseDClick(form->Label_Of_No, Qt::LeftButton);
        ASSERT_TRUE(form->Edit_Lap->isVisible());
        EXPECT_TRUE(form->Edit_Lap->hasFocus());
        // Clears whatever the box opened with, so that the case's own entry is not appended to it.
        QTest::keyClick(form->Edit_Lap, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->Edit_Lap, Qt::Key_Backspace);
        QTest::keyClicks(form->Edit_Lap, QString::fromLatin1(c.entry) + "x"); // only digits go in
        QTest::keyClick(form->Edit_Lap, Qt::Key_Return);
        EXPECT_FALSE(form->Edit_Lap->isVisible());
        EXPECT_EQ(form->editor().Lap, c.page);
        EXPECT_EQ(form->Label_Of_No->text(), QString::number(c.page));
        EXPECT_EQ(names().size(), c.rows);
        EXPECT_EQ(names().value(0), QString::fromLatin1(c.first));
        // The next button is off on the last page, 3, and the first button is off on page 1.
        EXPECT_EQ(form->KovetkezoLap->isEnabled(), c.page < 3);
        EXPECT_EQ(form->ElsoLap->isEnabled(), c.page > 1);
    }
    // The page buttons move on from where the editor left it; F12 goes back
    // to the first page.
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    // The last case ended on page 1, so the button has to cross two pages to reach row 101.
    EXPECT_EQ(names().value(0), "Lap 101");
    QTest::keyClick(form->DBGridMAIN, Qt::Key_F12);
    EXPECT_EQ(form->editor().Lap, 1);
    EXPECT_EQ(names().value(0), "Lap 001");
}

// ---- the edit panel -------------------------------------------------------------------------------

TEST_F(PartnerWindowTest, WithoutTheInsertRightNothingIsWritten)
{
    // The window already exists at this point, built by SetUp with all rights. The disabled button
    // therefore shows that the change is picked up when the window is shown.
    exec("UPDATE _setup SET torzs_jog_partner_i = 0 WHERE userid = 'teszt'");
    showForm();
    EXPECT_FALSE(form->Ujtetel->isEnabled());
    EXPECT_TRUE(form->Torles->isEnabled());
    const int before = count("SELECT count(*) FROM partner");
    dialogs->expect(kNoRight);
    // The key is not blocked by the disabled button: it reaches the editor, which answers with the
    // message and starts no new row.
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Insert);
    EXPECT_FALSE(form->editor().isEditing());
    // Leaving is locked while a row is being edited, so an enabled Kilepes shows that no edit was
    // begun.
    EXPECT_TRUE(form->Kilepes->isEnabled());
    EXPECT_EQ(count("SELECT count(*) FROM partner"), before);
    EXPECT_EQ(count("SELECT count(*) FROM _masterlog WHERE muvelet = 'PARTNER'"), 0);
}

TEST_F(PartnerWindowTest, NewPartnerTypedIntoTheEditPanelIsWrittenWithItsAuditRow)
{
    showForm();
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_TRUE(form->editor().isInserting());
    EXPECT_TRUE(form->FirstField->hasFocus());
    // A pending row has to be saved or given up first, so the way out is closed meanwhile.
    EXPECT_FALSE(form->Kilepes->isEnabled());
    typeText(form->FirstField, "Új Partner Kft");
    // The postal code is missing: refused with its message, nothing written.
    form->DBEdit_telepules->setFocus();
    typeText(form->DBEdit_telepules, "Győr");
    form->DBEdit_cim->setFocus();
    typeText(form->DBEdit_cim, "Fő tér 2");
    dialogs->expect("Az irányítószám mező nem maradhat üresen!");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    // The refusal keeps the typed values and moves the focus to the missing field, so filling in
    // that one field is enough for the second save.
    EXPECT_TRUE(form->editor().isInserting());
    EXPECT_TRUE(form->DBEdit_iszam->hasFocus());
    typeText(form->DBEdit_iszam, "9021");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_FALSE(form->editor().isEditing());
    // Country and type were never typed; Magyarország and 1 come from the defaults for a new
    // partner.
    EXPECT_EQ(scalar("SELECT telepules || '|' || iszam || '|' || orszag || '|' || partner_tipus FROM partner "
                     "WHERE nev = 'Új Partner Kft'"),
              "Győr|9021|Magyarország|1");
    // The newest audit row is taken by its key. Only its beginning is compared, since more may
    // follow the name.
    const QString log = scalar("SELECT leiras FROM _masterlog WHERE muvelet = 'PARTNER' ORDER BY kod DESC LIMIT 1");
    EXPECT_TRUE(log.startsWith("Új tétel rögzítve: Új Partner Kft")) << log.toStdString();
}

// A pending edit waits while the window's own picker is on top, and is given
// up when another window of the program comes to the front.
TEST_F(PartnerWindowTest, OwnPickerKeepsThePendingEditAnotherWindowCancelsIt)
{
    exec("INSERT INTO partner_csoport (lang_0000040e) VALUES ('Nagyker')");
    const int group = scalar("SELECT kod FROM partner_csoport WHERE lang_0000040e = 'Nagyker'").toInt();
    showForm();
    QApplication::setActiveWindow(form.get());
    selectRow("Béta Bt");
    // Enter in the grid starts an edit here, because the window was shown directly; in pick mode
    // the same key would choose the row.
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    ASSERT_EQ(form->editor().query().state(), DatasetState::Edit);
    form->FirstField->setFocus();
    form->FirstField->selectAll();
    typeText(form->FirstField, "Béta Bt.");

    wireLookupWindows();
    auto& groups = *groupForm;
    whenModal(&groups, [&groups] {
        // Activating the group window takes the activation from the partner window, which is what
        // normally ends an edit. The short wait lets those events be handled while the picker is
        // still open.
        QApplication::setActiveWindow(&groups);
        QTest::qWait(20);
        ASSERT_TRUE(groups.editor().query().locate("lang_0000040e", "Nagyker"));
        QTest::keyClick(groups.DBGridMAIN, Qt::Key_Return);
    });
    form->DBEdit_partner_csoport->setFocus();
    QTest::keyClick(form->DBEdit_partner_csoport, Qt::Key_F2);
    QApplication::setActiveWindow(form.get());
    QTest::qWait(20);
    // The edit must outlive the picker with both values in place: the group just chosen and the
    // name typed before.
    ASSERT_EQ(form->editor().query().state(), DatasetState::Edit);
    EXPECT_EQ(form->DBEdit_partner_csoport->text(), "Nagyker");
    EXPECT_EQ(form->FirstField->text(), "Béta Bt.");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_FALSE(form->editor().isEditing());
    EXPECT_EQ(scalar("SELECT partner_csoport_kod FROM partner WHERE nev = 'Béta Bt.'").toInt(), group);
    QTest::qWait(20); // the list reloads for the new group's name

    // Another window taking over gives a pending edit up, nothing written.
    selectRow("Gamma Zrt");
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    form->FirstField->setFocus();
    form->FirstField->selectAll();
    typeText(form->FirstField, "Gamma Rt");
    ASSERT_EQ(form->editor().query().state(), DatasetState::Edit);
    // A plain window with no parent and no tie to the partner window stands for another part of
    // the program.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    // The edit is given up while events are handled, so the state can be checked only after this
    // short wait.
    QTest::qWait(20);
    EXPECT_EQ(form->editor().query().state(), DatasetState::Browse);
    EXPECT_TRUE(form->Kilepes->isEnabled());
    // Counts both names: the old one must still be there and the typed one must never have been
    // written.
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE nev = 'Gamma Zrt'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM partner WHERE nev = 'Gamma Rt'"), 0);
}

TEST_F(PartnerWindowTest, EscGivesUpANewPartnerButNotAnEditAndClosesAnIdleWindow)
{
    showForm();
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_TRUE(form->editor().isInserting());
    // Esc has three outcomes here: it drops a new row, leaves an edit of an existing row open, and
    // closes the window when nothing is pending.
    QTest::keyClick(form->FirstField, Qt::Key_Escape);
    EXPECT_FALSE(form->editor().isEditing());
    EXPECT_TRUE(form->isVisible());

    QTest::keyClick(form->DBGridMAIN, Qt::Key_Return); // edit
    ASSERT_EQ(form->editor().query().state(), DatasetState::Edit);
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_EQ(form->editor().query().state(), DatasetState::Edit);
    EXPECT_TRUE(form->isVisible());
    // Ends the edit by its own action, since Esc did not, so that the last Esc meets an idle
    // window.
    form->Visszavonas->trigger();

    QTest::keyClick(form->DBGridMAIN, Qt::Key_F7);
    EXPECT_TRUE(form->Edit_Telepules->hasFocus());
    // The key is sent straight to the grid although F7 has just moved the focus to the settlement
    // filter.
    QTest::keyClick(form->DBGridMAIN, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PartnerWindowTest, CtrlWithTheWheelSizesTheGridFontNotBelowFourPoints)
{
    showForm();
    QWidget* viewport = form->DBGridMAIN->viewport();
    // Builds the wheel event by hand. Qt reports 120 units for one notch of a usual wheel, so
    // notches times 120 gives the turn, negative for downwards. sendEvent delivers it at once, so
    // the font can be read right after.
    auto wheel = [viewport](int notches, Qt::KeyboardModifiers mods) {
        const QPointF at(viewport->width() / 2, viewport->height() / 2);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
    };
    QFont font = form->DBGridMAIN->font();
    // Starts from a known size, as the default font depends on the platform. Two notches up give
    // 11, one down gives 10, and ten more would give 0 but stop at 4.
    font.setPointSize(9);
    form->DBGridMAIN->setFont(font);
    wheel(2, Qt::ControlModifier);
    EXPECT_EQ(form->DBGridMAIN->font().pointSize(), 11);
    wheel(-1, Qt::ControlModifier);
    EXPECT_EQ(form->DBGridMAIN->font().pointSize(), 10);
    wheel(-10, Qt::ControlModifier);
    EXPECT_EQ(form->DBGridMAIN->font().pointSize(), 4);
    wheel(-1, Qt::NoModifier); // scrolls, the font stays
    EXPECT_EQ(form->DBGridMAIN->font().pointSize(), 4);
}

TEST_F(PartnerWindowTest, TheListOpensSortedWithHungarianTitlesAndNoKeys)
{
    showForm();
    auto* m = form->model();
    // The helper's result must exceed 3, so a list with hardly any titles cannot pass by having
    // nothing to complain about.
    EXPECT_GT(testsupport::expectHungarianTitles(*m), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Név"));
    // The first three names are enough to show the order, since Delta was added after Gamma and
    // still has to come third.
    EXPECT_EQ(names().mid(0, 3), (QStringList{QStringLiteral("Alfa Kft"), QStringLiteral("Béta Bt"), QStringLiteral("Delta Kft")}));
    form->close();
}

} // namespace
