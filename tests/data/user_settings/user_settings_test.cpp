// Per-user layouts in the database: menu states, the settings rows, grid
// columns, list-report rows, the rearranged document columns and the
// warehouse permissions.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/dm.h"
#include "data/dm_connection.h"
#include "data/print_support.h"
#include "data/ini_funct_settings.h"
#include "data/user_layouts.h"
#include "data/z_query.h"
#include "platform/report/report.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"

namespace {

// Béla and Főnök are on the staff, neither has a settings row yet; the
// logged user is another one. A Qt warning fails the test as an unexpected
// box does.
class UserSettings : public testsupport::FirmTest {
protected:
    UserSettings() : FirmTest("user_settings") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // A failed ASSERT in the base set-up only returns from that function. Without this check
        // the lines below would go on with a fixture that is half built.
        if (HasFatalFailure()) return;
        dialogs->setFailOnQtWarnings(true);
        QDir().mkpath(IniFunct::UserSettingsDir());
        exec("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Béla', 'bela', 0), ('Főnök', 'fonok', 1)");
    }

    // Runs on the data module's own main connection, so it works in the same session as the code
    // under test.
    platform::db::Result exec(const QString& sql, const QVariantList& params = {})
    {
        return mainConnectionOf(dm()).exec(sql, params);
    }
    // For queries with a single number; it reads just the first column of the first row.
    int scalar(const QString& sql, const QVariantList& params = {})
    {
        return int(exec(sql, params).asInteger(0, 0));
    }
    // What counts is whether the file exists, so it is left empty. Removing one that is not there
    // fails quietly, which lets a case ask for "off" at any time.
    void setMarker(bool on)
    {
        QFile f(MaintenanceMarkerPath());
        if (on) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            f.remove();
        }
    }
};

} // namespace

TEST_F(UserSettings, MenuStatesBySuperuserUserFixedItemsAndMarker)
{
    // Six rows for bela and one for fonok, with stored values chosen to differ from the answers
    // where a rule overrides them, such as the 0 of Mentestreszabsa1.
    exec("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES "
         "('bela', 'Partnerek1', 1), ('bela', 'Tetelek1', -1), ('bela', 'Arak1', -2), ('bela', 'Raktar1', 3), "
         "('bela', 'Mentestreszabsa1', 0), ('bela', 'Kilps1', -1), ('fonok', 'Tetelek1', -1)");
    // In expected, 0 is shown, -1 hidden and -2 disabled; 3 is what the fixed items give, and it
    // also comes back unchanged when stored.
    struct Case {
        const char* user;
        const char* item;
        bool marker;
        int expected;
    };
    const Case cases[] = {
        {"fonok", "Partnerek1", false, 0},           // superuser, no row: shown (row stored)
        {"fonok", "Tetelek1", false, 0},             // superuser, hidden row: still shown
        {"fonok", "Mentestreszabsa1", false, 0},     // administrative item: a superuser's
        {"fonok", "Adatokkarbantartsa1", false, -2}, // no marker file: disabled for everybody
        {"fonok", "Adatokkarbantartsa1", true, 0},
        {"bela", "Partnerek1", false, 0},            // stored 1 reads as 0
        {"bela", "Tetelek1", false, -1},
        {"bela", "Arak1", false, -2},
        {"bela", "Raktar1", false, 3},
        {"bela", "Ismeretlen1", false, -1},          // no row: hidden
        {"bela", "Mentestreszabsa1", false, -2},     // administrative, whatever is stored
        {"bela", "Munkatrs1", false, -2},
        {"bela", "Adatokkarbantartsa1", true, -2},   // marker or not
        {"bela", "Kilps1", false, 3},                // fixed items, whatever is stored
        {"bela", "Nvjegy1", false, 3},
        {"bela", "Segtsg1", false, 3},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so the answer has to follow the file as it is at the time of the
        // call.
        setMarker(c.marker);
        EXPECT_EQ(layoutsOf(dm()).GetMenuVisible(QString::fromUtf8(c.user), QString::fromUtf8(c.item)), c.expected)
            << c.user << " " << c.item << (c.marker ? " with marker" : "");
    }
    // A superuser's row is stored once per item asked; nobody else gets rows.
    EXPECT_EQ(scalar("SELECT count(*) FROM _menus WHERE userid = 'fonok' AND menuitem = 'Partnerek1' "
                     "AND menuitemvisible = 0"),
              1);
    // One row was there from the start, Tetelek1. Asking added Partnerek1, Mentestreszabsa1 and
    // Adatokkarbantartsa1; the last was asked twice but stored once, which makes 4.
    EXPECT_EQ(scalar("SELECT count(*) FROM _menus WHERE userid = 'fonok'"), 4);
    // Just the six inserted above, although bela was also asked about items without a row.
    EXPECT_EQ(scalar("SELECT count(*) FROM _menus WHERE userid = 'bela'"), 6);
}

TEST_F(UserSettings, SuperuserRowStoredMeanwhileElsewhereIsNoError)
{
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("fonok", "Partnerek1"), 0); // opens the user's rows
    // Another workstation of the same user stores a row the open query
    // does not hold yet.
    QString other = QStringLiteral("Szamlak1");
    // A second session to the same database, whose insert is committed at once and unknown to the
    // query already open in the data module.
    platform::db::Connection second(QStringLiteral("second"), mainConnectionOf(dm()).params());
    second.connect();
    second.exec("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('fonok', $1, 0)", {other});
    // The call finds no row in its open query, while the table already has one. It must still
    // answer 0, and the repeated call shows that the connection remains usable after that.
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("fonok", other), 0);
    EXPECT_EQ(layoutsOf(dm()).GetMenuVisible("fonok", other), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM _menus WHERE userid = 'fonok' AND menuitem = $1", {other}), 1);
}

TEST_F(UserSettings, ButtonCount)
{
    // The row of user x has the same button number as one of bela's, so a count that ignored the
    // user would give 3.
    exec("INSERT INTO _buttons (userid, button, caption) VALUES ('bela', 1, 'a'), ('bela', 2, 'b'), ('x', 1, 'c')");
    EXPECT_EQ(layoutsOf(dm()).GetButtonCount("bela"), 2);
    EXPECT_EQ(layoutsOf(dm()).GetButtonCount("senki"), 0);
}

TEST_F(UserSettings, NewUserGetsSettingsRowWithEveryRight)
{
    // The program grants the rights itself, whatever the column defaults.
    exec("ALTER TABLE _setup ALTER COLUMN torzs_jog_afa_i SET DEFAULT 0, "
         "ALTER COLUMN beszerzesiar_lathato SET DEFAULT 0, ALTER COLUMN datareclimit SET DEFAULT 7");
    layoutsOf(dm()).SetSetup("bela");
    ASSERT_EQ(scalar("SELECT count(*) FROM _setup WHERE userid = 'bela'"), 1);
    // Reads the stored row itself. The 50 in datareclimit must win over the column default of 7
    // set above, and the two rights over their default of 0.
    const auto r = exec("SELECT color_main, lang, datareclimit, showwindowtitles, multilangmode, torzs_jog_afa_i, "
                        "beszerzesiar_lathato, allwindowsmaximalized FROM _setup WHERE userid = 'bela'");
    EXPECT_EQ(r.asInteger(0, 0), 1);
    EXPECT_EQ(r.asString(0, 1), "0000040E");
    EXPECT_EQ(r.asInteger(0, 2), 50);
    EXPECT_EQ(r.asInteger(0, 3), 1);
    EXPECT_EQ(r.asInteger(0, 4), 0);
    EXPECT_EQ(r.asInteger(0, 5), 1);
    EXPECT_EQ(r.asInteger(0, 6), 1);
    EXPECT_EQ(r.asInteger(0, 7), 0);
    // Every right column is granted.
    const auto cols = exec("SELECT column_name FROM information_schema.columns WHERE table_name = '_setup' "
                           "AND column_name LIKE '%\\_jog\\_%'");
    // Guards the sum below: with no column found it would have nothing to add up, and the check
    // would mean nothing.
    ASSERT_GT(cols.rowCount(), 10);
    QStringList sums;
    // With each right stored as 1 the sum equals the number of columns; one right not granted
    // makes it smaller. A null counts as 0 here, since otherwise it would turn the whole sum into
    // null.
    for (int i = 0; i < cols.rowCount(); ++i) sums << "coalesce(" + cols.asString(i, 0) + ", 0)";
    EXPECT_EQ(scalar("SELECT " + sums.join(" + ") + " FROM _setup WHERE userid = 'bela'"), cols.rowCount());
    EXPECT_EQ(UserSetting(dm(), "datareclimit").toInt(), 50);

    // A second call finds the row and adds none.
    layoutsOf(dm()).SetSetup("bela");
    EXPECT_EQ(scalar("SELECT count(*) FROM _setup WHERE userid = 'bela'"), 1);
}

TEST_F(UserSettings, ThemeOutsideTheFiveIsResetToOne)
{
    // One value below the valid range of 1 to 5 and two above it. The row is made again each time,
    // so the 1 left by the previous round cannot pass for a result.
    for (int stored : {0, 7, 9}) {
        exec("DELETE FROM _setup WHERE userid = 'bela'");
        exec("INSERT INTO _setup (userid, color_main) VALUES ('bela', $1)", {stored});
        layoutsOf(dm()).SetSetup("bela");
        EXPECT_EQ(scalar("SELECT color_main FROM _setup WHERE userid = 'bela'"), 1) << stored;
    }
    // A theme inside the range has to be left as the user chose it.
    exec("UPDATE _setup SET color_main = 4 WHERE userid = 'bela'");
    layoutsOf(dm()).SetSetup("bela");
    EXPECT_EQ(scalar("SELECT color_main FROM _setup WHERE userid = 'bela'"), 4);
}

TEST_F(UserSettings, GlobalSettingsRowIsCompletedWhenOpened)
{
    // Mixes the forms of "not set": an empty text, a null and a zero. The currency name has a
    // value and must be kept. For the copy counts a null and a zero are told apart: null becomes
    // 1, but 0 is a valid choice and stays.
    exec("UPDATE _setup_main SET nyugta_cime = '', fajta3_nev = NULL, tetel_kep_max_meret = 0, arazasimod = 0, "
         "arajanlat_peldanyszam = NULL, fizetesi_hatarido_automatikus_szamitas = NULL, deviza_nev = 'EUR', "
         "kimenomegrendeles_peldanyszam = 0");
    layoutsOf(dm())._setup_mainSQL()->open();
    // Queried from the table and not from the opened query, so the completed values must really
    // have been stored.
    const auto r = exec("SELECT nyugta_cime, fajta3_nev, tetel_kep_max_meret, arazasimod, arajanlat_peldanyszam, "
                        "fizetesi_hatarido_automatikus_szamitas, deviza_nev, kimenomegrendeles_peldanyszam "
                        "FROM _setup_main");
    EXPECT_EQ(r.asString(0, 0), QString::fromUtf8("Nyugta kísérő"));
    EXPECT_EQ(r.asString(0, 1), "Fajta 3.");
    EXPECT_EQ(r.asInteger(0, 2), 50);
    EXPECT_EQ(r.asInteger(0, 3), 1);
    EXPECT_EQ(r.asInteger(0, 4), 1);
    EXPECT_EQ(r.asInteger(0, 5), 2);
    EXPECT_EQ(r.asString(0, 6), "EUR"); // set: kept
    EXPECT_EQ(r.asInteger(0, 7), 0);   // only an empty (null) copy count is filled
    // Closed so that the next open() runs the completion again, this time on a table without any
    // row.
    layoutsOf(dm())._setup_mainSQL()->close();

    exec("DELETE FROM _setup_main");
    layoutsOf(dm())._setup_mainSQL()->open();
    // Opening creates the missing row as well, with the default texts already in it.
    EXPECT_EQ(scalar("SELECT count(*) FROM _setup_main"), 1);
    EXPECT_EQ(exec("SELECT tetel_nevsor4 FROM _setup_main").asString(0, 0), "4. sor");
}

TEST_F(UserSettings, GridColumnWrittenOnlyWhenSomethingChanged)
{
    int pos = 0, width = 0, visible = 0;
    // The variables start at 0, so the three -1 values show that GetGrid sets them itself when
    // there is no stored row.
    layoutsOf(dm()).GetGrid("bela", "PartnerForm", pos, width, visible, "DBGridMAIN0kod");
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(visible, -1);

    // SetGrid takes visible, width and position, the reverse of the order in GetGrid: 1, 80, 2
    // here is read back as position 2, width 80 and visible 1.
    layoutsOf(dm()).SetGrid("bela", "PartnerForm", 1, 80, 2, "DBGridMAIN0kod");
    // GridWrites counts the writes that really reached the database, which is how a skipped one
    // can be seen.
    EXPECT_EQ(dm().GridWrites, 1);
    layoutsOf(dm()).SetGrid("bela", "PartnerForm", 1, 80, 2, "DBGridMAIN0kod"); // the same width: nothing written
    EXPECT_EQ(dm().GridWrites, 1);
    layoutsOf(dm()).SetGrid("bela", "PartnerForm", 1, 95, 2, "DBGridMAIN0kod");
    EXPECT_EQ(dm().GridWrites, 2);
    layoutsOf(dm()).GetGrid("bela", "PartnerForm", pos, width, visible, "DBGridMAIN0kod");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(width, 95);
    EXPECT_EQ(visible, 1);
    // Another user's and another window's columns are their own.
    layoutsOf(dm()).GetGrid("fonok", "PartnerForm", pos, width, visible, "DBGridMAIN0kod");
    EXPECT_EQ(pos, -1);
    layoutsOf(dm()).GetGrid("bela", "TetelForm", pos, width, visible, "DBGridMAIN0kod");
    EXPECT_EQ(pos, -1);
    // Both writes went to the same row: the changed width updated it and added no second one.
    EXPECT_EQ(scalar("SELECT count(*) FROM _grids"), 1);
}

TEST_F(UserSettings, ListReportRowsRoundTrip)
{
    TReportPage page;
    // With nothing stored the page comes back with Kod -1 and default margins, so a caller can
    // tell a new page from a saved one.
    printSupportOf(dm()).GetReport("bela", "PartnerQuickRep", page);
    EXPECT_EQ(page.Kod, -1);
    EXPECT_EQ(page.margin_bottom, platform::Decimal(15));
    page.oriental = 1;
    page.margin_left = platform::Decimal::parse(QStringLiteral("12.5")).value();
    // Returns the key of the stored page, which the item calls below need.
    const int kod = printSupportOf(dm()).SetReport("bela", "PartnerQuickRep", page);
    EXPECT_EQ(printSupportOf(dm()).SetReport("bela", "PartnerQuickRep", page), kod); // updated, not added
    TReportPage back;
    printSupportOf(dm()).GetReport("bela", "PartnerQuickRep", back);
    EXPECT_EQ(back.Kod, kod);
    EXPECT_EQ(back.oriental, 1);
    EXPECT_EQ(back.margin_left, page.margin_left);

    TReportItem item;
    // A column that was never stored reads as -1 in both fields.
    printSupportOf(dm()).GetReportItem(kod, 0, item);
    EXPECT_EQ(item.fieldno, -1);
    EXPECT_EQ(item.fieldcheck, -1);
    // After the page key and the column index come the largest size, the smallest size, the check
    // and the field number. The second call replaces the first, so 44, 11, 0 and 2 are what is
    // read back.
    printSupportOf(dm()).SetReportItem(kod, 0, 40, 10, 1, 3);
    printSupportOf(dm()).SetReportItem(kod, 0, 44, 11, 0, 2);
    printSupportOf(dm()).GetReportItem(kod, 0, item);
    EXPECT_EQ(item.fieldno, 2);
    EXPECT_EQ(item.fieldcheck, 0);
    EXPECT_EQ(item.Size_min, 11);
    EXPECT_EQ(item.Size_max, 44);
    // Removes the columns stored under this page, after which reading gives -1 again.
    printSupportOf(dm()).ClearAllReportItem(kod);
    printSupportOf(dm()).GetReportItem(kod, 0, item);
    EXPECT_EQ(item.fieldno, -1);
}

TEST_F(UserSettings, DocumentColumnPlanFromTheRowsOfTheKind)
{
    // A positive width is fixed, 0 takes the room that is left, and -1 leaves the column out. The
    // row of kind 4 must not influence the plan for kind 5.
    exec("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, left_px, caption, font_name) "
         "VALUES (5, 3, 1, 100, 0, 'Összeg', 'Liberation Sans'), (5, 2, 2, 0, 300, '', ''), "
         "(5, 1, 3, -1, 0, '', ''), (4, 1, 1, -1, 0, '', '')");
    // The last label has no row for its tag and must not appear in the plan, which therefore has
    // three entries.
    std::vector<TReportLabelState> labels = {
        {"Label_osszeg", 1, true, 600, 50}, {"Label_nev", 2, true, 10, 200}, {"Label_kedv", 3, true, 400, 60},
        {"Label_ki", 4, false, 0, 0}};
    // The plan runs from the highest sequence number down, filling the 700 pixels from the right.
    // Label_osszeg takes 100 and starts at 600; the free edge is then 595, five pixels before it,
    // so Label_nev reaches from 300 to 595 and is 295 wide.
    const auto plan = Reports_bizonylatPlan(dm(), 5, 700, labels);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].name, "Label_osszeg");   // right edge: 700 - 100
    EXPECT_EQ(plan[0].left, 600);
    EXPECT_EQ(plan[0].width, 100);
    EXPECT_EQ(plan[0].caption, QString::fromUtf8("Összeg"));
    EXPECT_TRUE(plan[0].enabled);
    EXPECT_EQ(plan[1].name, "Label_nev");      // from 300 up to the free edge 595
    EXPECT_EQ(plan[1].left, 300);
    EXPECT_EQ(plan[1].width, 295);
    EXPECT_EQ(plan[2].name, "Label_kedv");     // width -1: left out of the print
    EXPECT_FALSE(plan[2].enabled);
}

TEST_F(UserSettings, WarehousePermissionsLimitTheListToThoseWarehouses)
{
    // The firm database may already have some of these warehouses; those are left as they are.
    exec("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (1, 'R1'), (2, 'R2'), (3, 'R3'), (4, 'R4'), (5, 'R5') "
         "ON CONFLICT DO NOTHING");
    const int bela = scalar("SELECT kod FROM munkatars WHERE userid = 'bela'");
    // An UPDATE adds no rows, so the permission rows of this user have to exist already.
    // Warehouses 2 and 5 are allowed, the others refused.
    exec("UPDATE _raktar_engedely SET engedelyezett = CASE WHEN raktar_kod IN (2, 5) THEN 1 ELSE 0 END "
         "WHERE munkatars_kod = $1",
         {bela});
    // The filter takes the user from these globals and not from an argument.
    IniFunct::MainTable.UserKod = bela;
    IniFunct::MainTable.UserSuperuser = 0;

    QString condition;
    QList<QPair<QString, QVariant>> params;
    exec("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 0");
    layoutsOf(dm()).get_engedelyezet_raktar_filter_sql("raktar_kod", condition, params);
    EXPECT_TRUE(condition.isEmpty()); // the restriction is off

    exec("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1");
    layoutsOf(dm()).get_engedelyezet_raktar_filter_sql("raktar_kod", condition, params);
    // One placeholder for each allowed warehouse, numbered from 1, with the values handed over
    // separately in params. The leading AND means that the text can only follow an existing WHERE
    // condition.
    EXPECT_EQ(condition, " AND (  (raktar_kod = :engedelyezett_raktar_1)  OR  (raktar_kod = :engedelyezett_raktar_2)  )");
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].second.toInt(), 2);
    EXPECT_EQ(params[1].second.toInt(), 5);

    TZQuery q(&mainConnectionOf(dm()));
    // The empty second line is the place for the condition. WHERE kod > 0 is there so that the
    // leading AND has something to attach to, and ORDER BY stays behind it.
    q.sql().setLines({"SELECT kod FROM raktar_nevek WHERE kod > 0", "", "ORDER BY kod"});
    // This overload is given the query and returns just the text. The test binds no values itself,
    // so the overload has to see to them, or opening the query would not give 2 and 5.
    q.sql().setLine(1, layoutsOf(dm()).get_engedelyezet_raktar_filter_sql(q, "kod"));
    q.open();
    QList<int> seen;
    for (q.first(); !q.eof(); q.next()) seen << int(q.field(0).asInteger());
    EXPECT_EQ(seen, (QList<int>{2, 5}));

    // The restriction is still switched on and the permission rows are unchanged, but a superuser
    // gets no condition.
    IniFunct::MainTable.UserSuperuser = 1;
    layoutsOf(dm()).get_engedelyezet_raktar_filter_sql("raktar_kod", condition, params);
    EXPECT_TRUE(condition.isEmpty());

    IniFunct::MainTable.UserSuperuser = 0;
    exec("UPDATE _raktar_engedely SET engedelyezett = 0 WHERE munkatars_kod = $1", {bela});
    // With no warehouse allowed the condition has to be false. An empty one would mean no
    // restriction and would list all of them.
    layoutsOf(dm()).get_engedelyezet_raktar_filter_sql("", condition, params);
    EXPECT_EQ(condition, " AND (False)");

    // A column name cannot be bound as a parameter and goes into the SQL text itself, so a name
    // like this has to be refused with an exception.
    EXPECT_THROW(layoutsOf(dm()).get_engedelyezet_raktar_filter_sql("kod); DROP TABLE x; --", condition, params),
                 std::invalid_argument);
}

TEST_F(UserSettings, SharedQueriesOfTheStartUpCompleteTheGlobalRow)
{
    exec("UPDATE _setup_main SET tetel_nevsor2 = '', penztarbiz_ki_peldanyszam = NULL");
    // The data module must have set this hook itself; calling an empty std::function would throw.
    ASSERT_TRUE(dm().StartupSteps.OpenSharedQueries);
    dm().StartupSteps.OpenSharedQueries();
    EXPECT_TRUE(ownerRowOf(dm())->isActive());
    EXPECT_TRUE(layoutsOf(dm())._setup_mainSQL()->isActive());
    // Opening the shared queries completes the global row just as opening _setup_mainSQL by hand
    // does: the empty text becomes "2. sor" and the missing copy count 1.
    EXPECT_EQ(exec("SELECT tetel_nevsor2 FROM _setup_main").asString(0, 0), "2. sor");
    EXPECT_EQ(scalar("SELECT penztarbiz_ki_peldanyszam FROM _setup_main"), 1);
}

TEST_F(UserSettings, DocumentBandRearrangedByTheRowsOfTheKind)
{
    using platform::report::mmToPx;
    // Tag 1 gets a fixed width and a new caption, tag 3 is left out, and tag 2 has no row at all.
    exec("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, left_px, caption, font_name) "
         "VALUES (5, 2, 1, 100, 0, 'Érték', ''), (5, 1, 3, -1, 0, '', '')");
    platform::report::Report report("Szamla");
    auto& band = report.addBand(platform::report::BandKind::Detail, "Tetelek", 5);
    // Label positions are in millimetres while the stored widths are in pixels, which is why the
    // checks convert with mmToPx.
    auto& value = band.addLabel("Label_ertek", "Összeg", QRectF(150, 0, 20, 5));
    value.tag = 1;
    auto& discount = band.addLabel("Label_kedv", "Kedv.", QRectF(100, 0, 20, 5));
    discount.tag = 3;
    auto& name = band.addLabel("Label_nev", QString::fromUtf8("Név"), QRectF(0, 0, 90, 5));
    name.tag = 2;
    EXPECT_TRUE(printSupportOf(dm()).RefresReports_bizonylat_item(5, band));
    const double right = mmToPx(210 - 10 - 10); // A4 between the margins
    // The usable width is 190 mm. The label ends at that edge and begins 100 pixels before it, no
    // longer at the 150 mm it was created with.
    EXPECT_NEAR(mmToPx(value.geometry.left()), right - 100, 0.01);
    EXPECT_NEAR(mmToPx(value.geometry.width()), 100, 0.01);
    EXPECT_EQ(value.caption, QString::fromUtf8("Érték"));
    EXPECT_FALSE(discount.enabled); // -1: not printed
    EXPECT_TRUE(name.enabled);
    // Without a row for its tag the label keeps its geometry to the last digit.
    EXPECT_EQ(name.geometry, QRectF(0, 0, 90, 5));

    // A child band's labels: their layout copied from the band's by tag,
    // then moved onto it.
    auto& child = report.addChild(band, "TetelekChild", 5);
    auto& second = child.addLabel("Label_ertek2", "", QRectF(0, 0, 10, 5));
    // The shared tag, not the name, ties this label to Label_ertek in the band above.
    second.tag = 1;
    // Has to run before the move, because it looks for the labels in the child band, which is
    // empty afterwards.
    EXPECT_TRUE(printSupportOf(dm()).CopyReports_bizonylat_items_prop(band, child));
    EXPECT_EQ(second.geometry.left(), value.geometry.left());
    EXPECT_EQ(second.geometry.width(), value.geometry.width());
    // The labels now belong to the main band, and the emptied child is switched off so that it
    // takes no part in the print.
    EXPECT_TRUE(printSupportOf(dm()).MoveReports_bizonylat_items(child, band));
    EXPECT_FALSE(child.enabled);
    EXPECT_TRUE(child.controls().empty());
    EXPECT_NE(band.control("Label_ertek2"), nullptr);
}
