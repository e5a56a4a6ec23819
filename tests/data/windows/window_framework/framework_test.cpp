// The common window set-up on a real database: grid layouts per user, the
// queries a window opens and closes by their tags, the look from the user's
// settings row, and the language labels of printed reports.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "data/dm.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/windows/kereses_form.h"
#include "data/windows/lumaro_form.h"
#include "data/z_query.h"
#include "data/dm_connection.h"
#include "data/user_layouts.h"
#include "platform/report/report.h"
#include "platform/widgets/dataset_model.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"

using platform::ui::DatasetModel;
using platform::ui::GridColumn;

namespace {

// Béla, an ordinary user, logged in; a Qt warning fails the test as an
// unexpected box does.
class Framework : public testsupport::FirmTest {
protected:
    Framework() : FirmTest("window_framework", QStringLiteral("bela")) {}

    // The base set-up runs first, because exec needs its connection and dialogs is used right
    // after it.
    void SetUp() override
    {
        FirmTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here. Otherwise the lines below would work on a half-built fixture.
        if (HasFatalFailure()) return;
        dialogs->setFailOnQtWarnings(true);
        exec("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Béla', 'bela', 0)");
    }
    // The models hold plain pointers to the queries, so the grids go first, then the queries, and
    // only then the base class, whose connection the queries were made on.
    void TearDown() override
    {
        m_grids.clear();
        m_queries.clear();
        FirmTest::TearDown();
    }

    platform::db::Result exec(const QString& sql, const QVariantList& params = {})
    {
        return mainConnectionOf(dm()).exec(sql, params);
    }
    // Takes the first column of the first row, so it suits a count or a select that finds one row.
    int scalar(const QString& sql, const QVariantList& params = {}) { return int(exec(sql, params).asInteger(0, 0)); }

    // A grid over kod, nev, ar named `name`, in that order, all visible.
    QTableView* grid(const QString& name)
    {
        auto q = std::make_unique<TZQuery>(&mainConnectionOf(dm()));
        q->sql().setText("SELECT 1 AS kod, 'alma'::text AS nev, 2 AS ar");
        q->open();
        auto view = std::make_unique<QTableView>();
        view->setObjectName(name);
        // The view is the model's parent and deletes it, while the query is only pointed to and
        // has to outlive both.
        auto* model = new DatasetModel(q.get(), view.get());
        std::vector<GridColumn> cols;
        for (const char* f : {"kod", "nev", "ar"}) {
            GridColumn c;
            c.fieldName = QString::fromLatin1(f);
            // The size before the push is the column's own index: 0 for kod, 1 for nev, 2 for ar.
            c.position = int(cols.size());
            c.width = 60;
            cols.push_back(c);
        }
        model->setColumns(cols);
        view->setModel(model);
        model->attachHeader(view->horizontalHeader());
        m_queries.push_back(std::move(q));
        m_grids.push_back(std::move(view));
        // The plain pointer stays good until TearDown. When the vector grows it moves the owning
        // pointers, not the views.
        return m_grids.back().get();
    }
    static DatasetModel* model(QTableView* g) { return qobject_cast<DatasetModel*>(g->model()); }
    static QStringList order(QTableView* g)
    {
        QStringList out;
        for (const GridColumn& c : model(g)->columns()) out << c.fieldName;
        return out;
    }
    // Edits a copy of the columns and sets it back whole. The positions are renumbered from the
    // vector's order, so a callback may rotate or swap entries without touching position itself.
    static void change(QTableView* g, const std::function<void(std::vector<GridColumn>&)>& f)
    {
        std::vector<GridColumn> cols = model(g)->columns();
        f(cols);
        for (size_t i = 0; i < cols.size(); ++i) cols[i].position = int(i);
        model(g)->setColumns(cols);
    }

    std::vector<std::unique_ptr<TZQuery>> m_queries;
    // Declared after m_queries, so that even without TearDown the grids are destroyed before the
    // queries their models point to.
    std::vector<std::unique_ptr<QTableView>> m_grids;
};

} // namespace

// Saves a layout that differs from the designed one in order, width and visibility, then loads it
// into a second grid of the same name that starts as designed. What the second grid shows can
// therefore only come from the table.
TEST_F(Framework, GridLayoutComesBackInOrderWidthAndVisibility)
{
    QTableView* g = grid("DBGridMAIN");
    change(g, [](auto& c) {
        std::rotate(c.begin(), c.begin() + 2, c.end()); // ar, kod, nev
        c[0].width = 111;
        c[2].visible = false;
    });
    IniFunct::SaveGridLayout(dm(), "PartnerForm", g);
    EXPECT_EQ(scalar("SELECT count(*) FROM _grids WHERE userid = 'bela' AND formname = 'PartnerForm'"), 3);
    // A stored key is the grid's name, a 0 and the field name: DBGridMAIN, 0 and ar. The index is
    // the place after the rotation, so ar has 0 although it was designed third.
    EXPECT_EQ(scalar("SELECT index FROM _grids WHERE columnname = 'DBGridMAIN0ar'"), 0);

    // Begins again as kod, nev, ar, each 60 wide and visible, so each check below fails if its
    // part of the layout is not applied.
    QTableView* fresh = grid("DBGridMAIN");
    EXPECT_TRUE(IniFunct::LoadGridLayout(dm(), "PartnerForm", fresh));
    EXPECT_EQ(order(fresh), (QStringList{"ar", "kod", "nev"}));
    EXPECT_EQ(model(fresh)->columns()[0].width, 111);
    EXPECT_FALSE(model(fresh)->columns()[2].visible);

    // Nothing stored for another window: false, the grid as designed.
    QTableView* other = grid("DBGridMAIN");
    EXPECT_FALSE(IniFunct::LoadGridLayout(dm(), "TetelForm", other));
    EXPECT_EQ(order(other), (QStringList{"kod", "nev", "ar"}));
}

// All three rows ask for place 1, which no order can satisfy. The load has to give up and come
// back, since a loop that waits for each column to reach its place would hang this test.
TEST_F(Framework, ConflictingStoredPositionsEndAfterAtMostThirtyRounds)
{
    exec("INSERT INTO _grids (userid, formname, columnname, index, width, visible) VALUES "
         "('bela', 'F', 'G0kod', 1, 50, 1), ('bela', 'F', 'G0nev', 1, 50, 1), ('bela', 'F', 'G0ar', 1, 50, 1)");
    QTableView* g = grid("G");
    EXPECT_TRUE(IniFunct::LoadGridLayout(dm(), "F", g));
    QStringList got = order(g);
    // Which order the load ends in is left open. Sorting makes the check about lost or doubled
    // columns alone.
    got.sort();
    EXPECT_EQ(got, (QStringList{"ar", "kod", "nev"})); // every column still there, once
}

// A layout with nothing visible would leave an empty grid, so loading it turns each column on
// again instead of applying the stored zeros.
TEST_F(Framework, AllColumnsStoredInvisibleAreAllShown)
{
    exec("INSERT INTO _grids (userid, formname, columnname, index, width, visible) VALUES "
         "('bela', 'F', 'G0kod', 0, 50, 0), ('bela', 'F', 'G0nev', 1, 50, 0), ('bela', 'F', 'G0ar', 2, 50, 0)");
    QTableView* g = grid("G");
    EXPECT_TRUE(IniFunct::LoadGridLayout(dm(), "F", g));
    for (const GridColumn& c : model(g)->columns()) EXPECT_TRUE(c.visible) << c.fieldName.toStdString();
    // columnCount counts the visible columns, while columns() also lists the hidden ones, so 3
    // here confirms that the model really shows them.
    EXPECT_EQ(model(g)->columnCount(), 3);
}

// Model resets are counted to tell a load that changes something from one that does not.
// Connecting after the first load keeps that load's own resets out of the count.
TEST_F(Framework, LoadingTheLayoutAGridAlreadyHasLeavesItsModelAsItIs)
{
    exec("INSERT INTO _grids (userid, formname, columnname, index, width, visible) VALUES "
         "('bela', 'F', 'G0kod', 2, 50, 1), ('bela', 'F', 'G0nev', 0, 60, 1), ('bela', 'F', 'G0ar', 1, 70, 0)");
    QTableView* g = grid("G");
    // The stored order nev, ar, kod is reached from kod, nev, ar. The positions 0, 1, 2 do not
    // conflict here, unlike the rows that all ask for 1.
    ASSERT_TRUE(IniFunct::LoadGridLayout(dm(), "F", g));
    int resets = 0;
    QObject::connect(model(g), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // The same layout again: found, nothing set, the grid not reset.
    EXPECT_TRUE(IniFunct::LoadGridLayout(dm(), "F", g));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(order(g), (QStringList{"nev", "ar", "kod"}));
    EXPECT_FALSE(model(g)->columns()[1].visible);
    // A grid that has left its stored layout gets it back.
    change(g, [](auto& c) { c[0].width = 99; });
    // change() sets the columns itself and may reset the model, so the count is taken after it.
    // The load that follows has to add exactly one reset, however many columns it puts right.
    const int changed = resets;
    EXPECT_TRUE(IniFunct::LoadGridLayout(dm(), "F", g));
    EXPECT_EQ(resets, changed + 1);
    EXPECT_EQ(model(g)->columns()[0].width, 60);
}

// The keys of the two grids overlap: Grid1 gives Grid10kod and Grid10 gives Grid100kod, so both
// begin with Grid10. A save that picked its old rows by that beginning alone would also hit the
// other grid's rows.
TEST_F(Framework, SavingGrid1LeavesGrid10Alone)
{
    QTableView* g1 = grid("Grid1");
    QTableView* g10 = grid("Grid10");
    change(g10, [](auto& c) { c[1].width = 222; });
    IniFunct::SaveGridLayout(dm(), "PartnerForm", g10);
    IniFunct::SaveGridLayout(dm(), "PartnerForm", g1);
    // The second save of Grid1 has a changed width, so it really writes. It must update Grid10kod
    // to 77 and leave the 222 in Grid100nev.
    change(g1, [](auto& c) { c[0].width = 77; });
    IniFunct::SaveGridLayout(dm(), "PartnerForm", g1);
    EXPECT_EQ(scalar("SELECT count(*) FROM _grids WHERE columnname LIKE 'Grid100%'"), 3);
    EXPECT_EQ(scalar("SELECT width FROM _grids WHERE columnname = 'Grid100nev'"), 222);
    EXPECT_EQ(scalar("SELECT width FROM _grids WHERE columnname = 'Grid10kod'"), 77);
    QTableView* again = grid("Grid10");
    EXPECT_TRUE(IniFunct::LoadGridLayout(dm(), "PartnerForm", again));
    EXPECT_EQ(model(again)->columns()[1].width, 222);
}

// GridWrites counts written rows, not saves. The first save adds one for each of the three
// columns, the repeated one adds none, and a single changed width adds one.
TEST_F(Framework, SavingAnUnchangedLayoutWritesNothing)
{
    QTableView* g = grid("G");
    IniFunct::SaveGridLayout(dm(), "F", g);
    const int writes = dm().GridWrites;
    EXPECT_EQ(writes, 3);
    IniFunct::SaveGridLayout(dm(), "F", g);
    EXPECT_EQ(dm().GridWrites, writes);
    change(g, [](auto& c) { c[2].width = 61; });
    IniFunct::SaveGridLayout(dm(), "F", g);
    EXPECT_EQ(dm().GridWrites, writes + 1);
}

// Three queries with the tags 0, 10 and -1 go through OPEN, REFRESH and CLOSE. The state carries
// over from step to step, so the order of the calls is part of the test.
TEST_F(Framework, WindowQueriesFollowTheirTags)
{
    QWidget form;
    form.setObjectName("ProbaForm");
    auto make = [&](const char* name, int tag, const char* sql) {
        // The form is the parent, so the query belongs to the window handed to FormDatasetsAction
        // and is deleted with it.
        auto* q = new TZQuery(&mainConnectionOf(dm()), &form);
        q->setName(QString::fromLatin1(name));
        q->setTag(tag);
        q->sql().setText(QString::fromLatin1(sql));
        return q;
    };
    TZQuery* normal = make("NormalZQuery", 0, "SELECT 1 AS kod");
    // Returns the rows 1, 2 and 3, so that a refresh that fell back to the first record would show
    // 1 instead of the located 2.
    TZQuery* onDemand = make("IgenyreZQuery", 10, "SELECT kod FROM generate_series(1, 3) AS kod");
    TZQuery* own = make("SajatZQuery", -1, "SELECT 1 AS kod");
    EXPECT_TRUE(IniFunct::FormDatasetsAction(dm(), &form, "OPEN"));
    EXPECT_TRUE(normal->isActive());
    EXPECT_FALSE(onDemand->isActive());
    EXPECT_FALSE(own->isActive());

    // REFRESH whatever the tag, back on the same record.
    EXPECT_TRUE(IniFunct::FormDatasetsAction(dm(), &form, "REFRESH"));
    EXPECT_TRUE(onDemand->isActive());
    onDemand->locate("kod", 2);
    EXPECT_TRUE(IniFunct::DatasetAction(dm(), onDemand, "REFRESH"));
    EXPECT_EQ(onDemand->fieldByName("kod").asInteger(), 2);

    EXPECT_TRUE(IniFunct::FormDatasetsAction(dm(), &form, "CLOSE"));
    EXPECT_FALSE(normal->isActive());
    EXPECT_TRUE(onDemand->isActive()); // its owner closes it

    // A query that cannot open: the box, the log line, false; the others open.
    TZQuery* broken = make("HibasZQuery", 0, "SELECT * FROM nincs_ilyen_tabla");
    // The answer has to be queued before the call, because the box comes up inside it. The text is
    // matched by a part, as the rest of the message is the database's.
    dialogs->expect({"nincs_ilyen_tabla", platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains, "Error"});
    dialogs->expectLog("nincs_ilyen_tabla");
    // One failing query makes the result false but does not stop the round: normal was closed by
    // the CLOSE above and is open again.
    EXPECT_FALSE(IniFunct::FormDatasetsAction(dm(), &form, "OPEN"));
    EXPECT_TRUE(normal->isActive());
    EXPECT_FALSE(broken->isActive());

    // Without a connection nothing is done.
    mainConnectionOf(dm()).disconnect();
    // The result is true even though nothing can be done, so a window closing after the connection
    // is lost does not see a failure.
    EXPECT_TRUE(IniFunct::FormDatasetsAction(dm(), &form, "CLOSE"));
}

// The row holds values out of range on purpose: theme 7, size 0 and a font that is not known. The
// look has to replace each with a usable one while the good table settings next to them are taken
// as they are.
TEST_F(Framework, LookComesFromTheUsersSettingsRow)
{
    exec("UPDATE _setup SET color_main = 7, showwindowtitles = 0, betutipus_mindenmas = 'Comic Sans', "
         "betumeret_mindenmas = 0, betutipus_tablazatok = 'Times New Roman', betumeret_tablazatok = 11, "
         "betustilus_tablazatok = 'félkövér' WHERE userid = 'bela'");
    // SetFormAppearance takes its values from this query's open record, which is why the row has
    // to be opened before the first call and reopened after the later UPDATE.
    TZQuery* row = layoutsOf(dm())._setupSQL(); // opened as it is, without SetSetup's repair
    row->setParam("userid", "bela");
    row->open();

    QWidget form;
    form.setObjectName("TetelForm");
    auto* header = new QLabel(QString::fromUtf8("Tételtörzs"), &form);
    header->setObjectName("PanelFej");
    auto* label = new QLabel("Név:", &form);
    auto* g = new QTableView(&form);
    auto* keep = new QLabel("saját", &form);
    // Tag -1 takes a control out of the common look, so its font must be the one it had before the
    // call.
    keep->setProperty("Tag", -1);
    const QFont keepFont = keep->font();
    // isVisible is false for any child of a hidden window. Without this the check that the header
    // is hidden would prove nothing.
    form.show();
    IniFunct::SetFormAppearance(dm(), &form);

    // color_main 7 is outside the five themes: the grey one.
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xD4, 0xD4, 0xD4));
    EXPECT_EQ(IniFunct::ThemeColors(2), QColor(0x64, 0x64, 0x64));
    // The window was given no title of its own. The text comes from the PanelFej label, which is
    // hidden while its text moves to the title bar.
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Tételtörzs"));
    EXPECT_FALSE(header->isVisible());
    EXPECT_EQ(label->font().family(), "Liberation Sans"); // an unknown font is Arial's
    EXPECT_EQ(label->font().pointSize(), 8);               // size 0 is 8
    EXPECT_EQ(g->font().family(), "Liberation Serif");
    EXPECT_EQ(g->font().pointSize(), 11);
    EXPECT_TRUE(g->font().bold());
    EXPECT_EQ(g->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(keep->font(), keepFont);

    exec("UPDATE _setup SET color_main = 3, showwindowtitles = 1 WHERE userid = 'bela'");
    // The open query still holds the record it read before the UPDATE. Closing and opening it
    // brings in theme 3 and the visible header.
    row->close();
    row->open();
    IniFunct::SetFormAppearance(dm(), &form);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xFF, 0xB5, 0x6A));
    EXPECT_TRUE(header->isVisible());
}

// Each step in the editor is checked on the grid's model directly, with no confirming step
// between, because the changes take effect as they are made.
TEST_F(Framework, ColumnEditorAppliesToTheGridAtOnce)
{
    QTableView* g = grid("G");
    TGridColumnEditForm& editor = GridColumnEditForm();
    editor.AktivTablazat = g;
    editor.Fill();
    ASSERT_EQ(editor.CheckListBox->count(), 3);
    // Item 1 is nev. Hiding it keeps it in columns() with visible false and only lowers the
    // visible count from 3 to 2.
    editor.CheckListBox->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(model(g)->columns()[1].visible);
    EXPECT_EQ(model(g)->columnCount(), 2);
    editor.MindenKijelolesTorlese->click();
    EXPECT_EQ(model(g)->columnCount(), 0); // until the user checks one again
    editor.MindenKijelolese->click();
    EXPECT_EQ(model(g)->columnCount(), 3);
    // Takes kod from place 0 to place 2, so the others move up: kod, nev, ar becomes nev, ar, kod.
    // The list has to follow, or its rows would no longer stand for the grid's columns.
    editor.MoveColumn(0, 2);
    EXPECT_EQ(order(g), (QStringList{"nev", "ar", "kod"}));
    EXPECT_EQ(editor.CheckListBox->item(2)->text(), "kod");
    // The editor outlives this test, while the grid is deleted in TearDown, so the pointer must
    // not stay behind.
    editor.AktivTablazat = nullptr;
}

TEST_F(Framework, IncrementalSearchGoesToTheFirstMatch)
{
    TZQuery q(&mainConnectionOf(dm()));
    q.sql().setText(QString::fromUtf8("SELECT * FROM (VALUES (1, 'Alma'), (2, 'Barack'), (3, 'Banán')) AS t(kod, nev) "
                                      "ORDER BY kod"));
    q.open();
    // ShowKeresesPopup does not return until the popup is closed, so the answer is queued first
    // and runs inside the popup's own event loop. The values are captured by copy, because the
    // parameters are gone by then.
    auto answer = [](const QString& typed, bool ok) {
        QTimer::singleShot(0, [typed, ok] {
            TKeresesForm& f = KeresesForm();
            // The key that opened the popup is already in the edit, so the user goes on typing
            // after it.
            EXPECT_EQ(f.Edit_kereses->text(), "B");
            f.Edit_kereses->setText(typed);
            ok ? f.accept() : f.reject();
        });
    };
    // Case does not count, and the match is by the beginning: ban passes over Barack and stops at
    // Banán, kod 3. The result is still false, since it tells whether the typed text equals the
    // value found.
    answer("ban", true);
    EXPECT_FALSE(IniFunct::ShowKeresesPopup(u'B', nullptr, &q, "nev")); // found, but not equal
    EXPECT_EQ(q.fieldByName("kod").asInteger(), 3);
    answer("Barack", true);
    EXPECT_TRUE(IniFunct::ShowKeresesPopup(u'B', nullptr, &q, "nev"));
    EXPECT_EQ(q.fieldByName("kod").asInteger(), 2);
    // A refused popup must not move the query. Alma would be kod 1, but the record stays on 2 from
    // the search before.
    answer("Alma", false);
    EXPECT_FALSE(IniFunct::ShowKeresesPopup(u'B', nullptr, &q, "nev"));
    EXPECT_EQ(q.fieldByName("kod").asInteger(), 2);
    EXPECT_FALSE(IniFunct::ShowKeresesPopup(u'!', nullptr, &q, "nev")); // no popup
}

// A language label is known by its name, QRLabel_ then a number then _Lang, and the number is the
// order_field of its text. The three labels are a good one, one without a number, and an ordinary
// one.
TEST_F(Framework, ReportLanguageLabels)
{
    exec("INSERT INTO bizonylat_nyelv (order_field, lang_0000040e, lang_00000409) VALUES (10190, 'Számla', 'Invoice')");
    platform::report::Report report("QuickRep_Szamla");
    auto& band = report.addBand(platform::report::BandKind::Title, "Cim", 20);
    auto& lang = band.addLabel("QRLabel_10190_Lang", "", QRectF(0, 0, 30, 5));
    auto& broken = band.addLabel("QRLabel_X_Lang", "", QRectF(0, 5, 30, 5));
    auto& plain = band.addLabel("QRLabel_1", "marad", QRectF(0, 10, 30, 5));

    int order = 0;
    EXPECT_TRUE(IniFunct::ReportLanguageOrder("QRLabel_10190_Lang", order));
    EXPECT_EQ(order, 10190);
    EXPECT_FALSE(IniFunct::ReportLanguageOrder("QRLabel_X_Lang", order));

    dialogs->expect({QString::fromUtf8("Belső hiba a QuickRep_Szamla nyomtatvány nyelvi kiegészítésében: QRLabel_X_Lang"),
                    platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                    QString::fromUtf8("Belső hiba")});
    // The label that cannot be read gives one box and makes the result false, yet the good label
    // still gets its text.
    EXPECT_FALSE(IniFunct::SetReportLanguage(dm(), report, "00000409"));
    EXPECT_EQ(lang.caption, "Invoice");
    EXPECT_TRUE(lang.enabled);
    EXPECT_EQ(plain.caption, "marad");

    // An unknown language: every language label is left out.
    EXPECT_TRUE(IniFunct::SetReportLanguage(dm(), report, ""));
    EXPECT_FALSE(lang.enabled);
    EXPECT_FALSE(broken.enabled);
    EXPECT_TRUE(plain.enabled);
}

// Goes through a window's life in the order the base class needs: name and grids first, then
// FormCreate, then show. The test itself neither opens nor closes the query, so both must come
// from the window.
TEST_F(Framework, WindowBaseOpensOnShowAndClosesOnClose)
{
    // Only nev has a stored row. The other two columns keep their design, and the stored width is
    // applied even though the order does not change.
    exec("INSERT INTO _grids (userid, formname, columnname, index, width, visible) VALUES "
         "('bela', 'ProbaForm', 'DBGridMAIN0nev', 0, 90, 1)");
    LumaroForm form(dm());
    form.setObjectName("ProbaForm");
    form.setWindowTitle("Próba");
    auto* q = new TZQuery(&mainConnectionOf(dm()), &form);
    q->sql().setText("SELECT 1 AS kod, 'alma'::text AS nev, 2 AS ar");
    auto* view = new QTableView(&form);
    view->setObjectName("DBGridMAIN");
    auto* m = new DatasetModel(q, view);
    std::vector<GridColumn> cols;
    for (const char* f : {"kod", "nev", "ar"}) {
        GridColumn c;
        c.fieldName = QString::fromLatin1(f);
        c.position = int(cols.size());
        cols.push_back(c);
    }
    m->setColumns(cols);
    view->setModel(m);
    // The grid is registered under the form's and the view's object names, so both are set before
    // this.
    form.AddLayoutGrid(view);
    form.FormCreate();

    form.show();
    EXPECT_TRUE(q->isActive());
    EXPECT_EQ(order(view), (QStringList{"kod", "nev", "ar"})); // position 0 is never moved to
    EXPECT_EQ(m->columns()[1].width, 90);
    EXPECT_TRUE(IniFunct::OpenForms().contains(&form));

    form.close();
    EXPECT_FALSE(q->isActive());
    EXPECT_FALSE(IniFunct::OpenForms().contains(&form));
}

// Three open windows: one whose menu item is stored as 0, one with -1 and one with no menu item.
// The refresh closes the one with -1 and leaves the others open.
TEST_F(Framework, ChangeOfUserClosesWindowsTheNewUserMayNotSee)
{
    exec("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('bela', 'Partnerek1', 0), "
         "('bela', 'Tetelek1', -1)");
    LumaroForm allowed(dm()), refused(dm()), plain(dm());
    allowed.setObjectName("PartnerForm");
    refused.setObjectName("TetelForm");
    plain.setObjectName("ProbaForm");
    IniFunct::SetFormMenuItem(&allowed, "Partnerek1");
    IniFunct::SetFormMenuItem(&refused, "Tetelek1");
    for (QWidget* w : {static_cast<QWidget*>(&allowed), static_cast<QWidget*>(&refused), static_cast<QWidget*>(&plain)})
        w->show();
    IniFunct::RefreshOpenForms(dm());
    EXPECT_TRUE(allowed.isVisible());
    EXPECT_FALSE(refused.isVisible());
    EXPECT_TRUE(plain.isVisible());
}

// One label has a stored text and the other has none, so one call shows both the lookup and the
// adding of a missing key.
TEST_F(Framework, MultiLanguageCaptionsFromTheLanguageTexts)
{
    exec("INSERT INTO lang_text (lang_0000040e, lang_00000409, lang_00000407, lang_formname, lang_object_type, "
         "lang_object) VALUES ('Név:', 'Name:', 'Name:', 'ProbaForm', 'LABL', 'Label_nev')");
    exec("UPDATE _setup SET lang = '00000409', multilangmode = 1 WHERE userid = 'bela'");
    // The language was changed behind the program's back by the UPDATE, so the user's settings are
    // read again before the form is translated.
    layoutsOf(dm()).SetSetup("bela");
    QWidget form;
    form.setObjectName("ProbaForm");
    auto* label = new QLabel(QString::fromUtf8("Név:"), &form);
    label->setObjectName("Label_nev");
    auto* fresh = new QLabel(QString::fromUtf8("Cím:"), &form);
    fresh->setObjectName("Label_cim");
    IniFunct::SetFormAppearance(dm(), &form);
    EXPECT_EQ(label->text(), "Name:");
    // A key met first is added to the texts for the translators.
    EXPECT_EQ(scalar("SELECT count(*) FROM lang_text WHERE lang_formname = 'ProbaForm' AND lang_object = 'Label_cim'"),
              1);
}

// The label gets a colour of its own first. With the default colour the check could not tell a
// restored palette from a reset one.
TEST_F(Framework, FlashedLabelKeepsItsColourAndGetsTheHint)
{
    QLabel label("Partner");
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, Qt::darkBlue);
    label.setPalette(p);
    label.show();
    IniFunct::FlashLabelHint(&label, QString::fromUtf8("Válasszon partnert!"));
    // Read right after the call, with no event processing in between, so the colour has to be back
    // by the time it returns.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::darkBlue));
    EXPECT_EQ(label.toolTip(), QString::fromUtf8("Válasszon partnert!"));
}
