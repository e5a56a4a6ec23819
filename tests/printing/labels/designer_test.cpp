// The label designer: the sheet rule, the pointer rules on pixels, the
// object limit, and the layout's storage.

#include <array>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "labels_fixture.h"
#include "printing/labels/designer_model.h"
#include "printing/labels/window/designer_form.h"

using namespace printing::labels;
using labeltest::object;

namespace {

// Checks the label sheet arithmetic, then the designer model, then the designer window on top of
// it. The model tests need no database: they press, drag and release at pixel positions and read
// back millimetres, with RD_Zoom as pixels per millimetre. The storage tests save through a firm
// database and look at the tables as well as at a second model loaded from them. The window tests
// click real widgets and check that the fields of the same model change.
TEST(LabelSheetRule, RowsColumnsAndWidth)
{
    // Labels stand 35 mm apart down the sheet, with 5 mm between columns. The default sheet gives
    // (297 - 10 - 5) / 35 = 8.06, so 8 rows; the 5 is the bottom margin less the gap that would
    // follow the last row. Three 60 mm labels with two gaps and two 92.5 mm labels with one gap
    // both span 190 mm.
    struct Case {
        const char* name;
        double pageHeight, labelWidth, bottom;
        int rows, columns;
        double width, usableBottom;
    } cases[] = {
        {"defaults", 297, 60, 10, 8, 3, 60, 5},
        {"wide labels take two columns filling the sheet", 297, 100, 10, 8, 2, 92.5, 5},
        // 280 / 35 = 8 rows; a bottom margin of 3 counted would leave 7.
        {"bottom margin below the gap counts as none", 290, 60, 3, 8, 3, 60, 0},
    };
    for (const Case& c : cases) {
        TCimkeLap lap;
        lap.PageHeight = c.pageHeight;
        lap.LabelWidth = c.labelWidth;
        lap.BottomMargin = c.bottom;
        // Taken before LabelRefresh, which writes the column count and the fitted width back into
        // lap: 100 mm becomes 92.5.
        const LapGeometria g = geometria(lap);
        EXPECT_EQ(g.rows, c.rows) << c.name;
        EXPECT_DOUBLE_EQ(g.usableBottom, c.usableBottom) << c.name;
        ASSERT_TRUE(LabelRefresh(lap)) << c.name;
        EXPECT_EQ(lap.Columns, c.columns) << c.name;
        EXPECT_DOUBLE_EQ(lap.LabelWidth, c.width) << c.name;
    }
}

class DesignerModelTest : public ::testing::Test {
protected:
    testsupport::DialogScript dialogs;
    TDesignerModel m;
};

TEST_F(DesignerModelTest, NewObjectsLandOnWholeMillimetresHalvesToEven)
{
    m.RD_Zoom = 2;
    m.Tool = kText;
    m.pressOnLabel({25, 27}, true); // 12.5 and 13.5 mm
    ASSERT_EQ(m.RD_Count, 1);
    // 12.5 goes down to 12 and 13.5 up to 14; rounding halves up would give 13 for the first.
    EXPECT_EQ(m.RD_Objects[0].Leftposition, 12);
    EXPECT_EQ(m.RD_Objects[0].Topposition, 14);
    EXPECT_EQ(m.RD_Objects[0].StaticText, QStringLiteral("static text"));
    EXPECT_EQ(m.RD_Selected, 0);
    EXPECT_TRUE(m.Tool.isEmpty()) << "the tool goes back to edit mode";
    EXPECT_TRUE(m.RD_Modified);
}

TEST_F(DesignerModelTest, FirstPressSelectsSecondDragsAndTheEdgeDecidesMoveOrResize)
{
    m.RD_Zoom = 2;
    m.AddNewObject(kBarField, {0, 0});
    // Adding an object selects it, so object 0 is unselected when it is first pressed below.
    m.AddNewObject(kBarField, {100, 0}); // selected
    const QSize size(60, 40);

    m.pressOnObject(0, {10, 10}, size, true);
    EXPECT_EQ(m.RD_Selected, 0);
    EXPECT_EQ(m.RD_Mode, 'x') << "the first press only selects";

    // The last 3 pixels at the right and bottom are the resize strips: of 60 x 40, x from 57 gives
    // 'h', y from 37 gives 'v', both together give 'a', and (56, 36) still moves.
    struct Case {
        QPoint at;
        char mode;
    } cases[] = {{{56, 10}, 'm'}, {{57, 10}, 'h'}, {{10, 37}, 'v'}, {{57, 37}, 'a'}, {{56, 36}, 'm'}};
    for (const Case& c : cases) {
        m.pressOnObject(0, c.at, size, true);
        EXPECT_EQ(m.RD_Mode, c.mode) << c.at.x() << "," << c.at.y();
        m.release();
    }

    // Moving 7 px at zoom 2 is 3.5 mm: 4 whole millimetres.
    m.pressOnObject(0, {20, 20}, size, true);
    m.moveOnObject({27, 20});
    EXPECT_EQ(m.RD_Objects[0].Leftposition, 4);
    EXPECT_EQ(m.RD_Objects[0].Topposition, 0);
    m.release();
    // Resizing both from the corner: 30 x 20 mm grow by 5 and 2.
    m.pressOnObject(0, {58, 38}, size, true);
    // 10 pixels right and 4 down at zoom 2 are 5 and 2 mm, added to the size the object had at the
    // press.
    m.moveOnObject({68, 42});
    EXPECT_EQ(m.RD_Objects[0].Width, 35);
    EXPECT_EQ(m.RD_Objects[0].Height, 22);
    EXPECT_EQ(m.RD_Mode, 'a');
    m.release();
    EXPECT_EQ(m.RD_Mode, 'x');
}

TEST_F(DesignerModelTest, The152ndObjectIsRefused)
{
    for (int i = 0; i < kMaxObjects; ++i) ASSERT_TRUE(m.AddNewObject(kText, {i, i}));
    dialogs.expect(QStringLiteral("Egy címkén legfeljebb 151 objektum lehet!"));
    m.Tool = kPic;
    // Goes in through the pointer and not through AddNewObject directly, because the refusal must
    // also drop the chosen tool.
    m.pressOnLabel({5, 5}, true);
    EXPECT_EQ(m.RD_Count, kMaxObjects);
    EXPECT_TRUE(m.Tool.isEmpty());
}

TEST_F(DesignerModelTest, DeletingMovesTheLaterObjectsDown)
{
    m.AddNewObject(kText, {0, 0});
    m.AddNewObject(kPic, {30, 0});
    m.AddNewObject(kBarField, {60, 0});
    // Cleared because adding objects sets it; the true at the end then comes from the deletion.
    m.RD_Modified = false;
    m.DeleteObject(1);
    ASSERT_EQ(m.RD_Count, 2);
    EXPECT_EQ(m.RD_Objects[1].ObjectType, kBarField);
    EXPECT_EQ(m.RD_Selected, -1);
    EXPECT_TRUE(m.RD_Modified);
}

TEST_F(DesignerModelTest, APageWithoutRoomForALabelIsRefusedAndTheOldValuesStay)
{
    // A refused page must leave no trace in m.Lap: after the 500 mm label the width is still 60
    // and the columns still 3.
    TCimkeLap tooWide;
    tooWide.LabelWidth = 500;
    dialogs.expect(QStringLiteral("A címke nem fér el a lapon!"));
    EXPECT_FALSE(m.SetPage(tooWide));
    EXPECT_EQ(m.Lap.LabelWidth, 60);
    EXPECT_EQ(m.Lap.Columns, 3);

    TCimkeLap tooHigh;
    tooHigh.LabelHeight = 400;
    dialogs.expect(QStringLiteral("A címke nem fér el a lapon!"));
    EXPECT_FALSE(m.SetPage(tooHigh));
    EXPECT_EQ(m.Lap.LabelHeight, 30);
}

TEST_F(DesignerModelTest, ZoomStopsAtItsBounds)
{
    // The zoom runs from 1 to 15; ZoomIn is tried at the low end and ZoomOut at the high end.
    m.RD_Zoom = 1;
    m.ZoomIn();
    EXPECT_EQ(m.RD_Zoom, 1);
    m.RD_Zoom = 15;
    m.ZoomOut();
    EXPECT_EQ(m.RD_Zoom, 15);
}

class LayoutStorageTest : public testsupport::FirmTest {
protected:
    LayoutStorageTest() : FirmTest("label_layouts") {}

    // A new page at zoom 2 in the shown window, the `tool`'s object pressed
    // at pixel (25, 27).
    static void placeObject(TDesignerForm& f, const QString& tool)
    {
        f.show();
        f.NEWPage->trigger();
        f.model().RD_Zoom = 2;
        // RD_Zoom is set straight in the model, so the widgets must be laid out again before a
        // click at a pixel position means the right millimetre.
        f.RefreshDisplay();
        f.findChild<QToolButton*>(QStringLiteral("SpeedButton_") + tool)->click();
        QTest::mouseClick(f.labelWidget(), Qt::LeftButton, {}, QPoint(25, 27));
    }
};

TEST_F(LayoutStorageTest, ReSavingANameKeepsItsKeyAndReplacesItsObjects)
{
    TDesignerModel m;
    m.NewPage();
    m.AddNewObject(kText, {3, 3});
    m.AddNewObject(kPic, {30, 3});
    // Bytes that are not valid text, with the length given, so that a picture changed on its way
    // through the database would show.
    m.RD_Objects[1].Picture = QByteArray("\xff\xd8jpeg", 6);
    m.RD_Objects[0].Visible = false;
    ASSERT_TRUE(m.Save(conn(), QStringLiteral("Polc")));
    const int kod = layoutByName(conn(), QStringLiteral("Polc"));
    ASSERT_GT(kod, 0);
    EXPECT_EQ(m.caption(), QStringLiteral("Címke Editor - Polc"));
    EXPECT_FALSE(m.RD_Modified);

    TDesignerModel loaded;
    ASSERT_TRUE(loaded.Load(conn(), kod));
    ASSERT_EQ(loaded.RD_Count, 2);
    EXPECT_FALSE(loaded.RD_Objects[0].Visible) << "a hidden object stays hidden";
    EXPECT_EQ(loaded.RD_Objects[1].Picture, QByteArray("\xff\xd8jpeg", 6));
    EXPECT_EQ(loaded.LabelName, QStringLiteral("Polc"));

    // One object fewer in the second save: the count of 1 at the end shows that the old object
    // rows were replaced, not added to.
    loaded.DeleteObject(0);
    ASSERT_TRUE(loaded.Save(conn(), QStringLiteral("Polc")));
    EXPECT_EQ(layoutByName(conn(), QStringLiteral("Polc")), kod);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _cimke_fej")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _cimke WHERE fej_kod = $1"), {kod}), 1);
}

TEST_F(LayoutStorageTest, AFailedSaveLeavesTheStoredLayoutWhole)
{
    TDesignerModel m;
    m.NewPage();
    m.AddNewObject(kText, {3, 3});
    ASSERT_TRUE(m.Save(conn(), QStringLiteral("Polc")));
    const int kod = layoutByName(conn(), QStringLiteral("Polc"));

    m.AddNewObject(kTextField, {3, 20});
    m.RD_Objects[1].FieldName = QString(101, u'x'); // longer than the column takes
    // The header changes too, so the 297 read back shows that the failed object also kept the new
    // header out.
    m.Lap.PageHeight = 100;
    dialogs->expectLog(QStringLiteral("Címke mentés"));
    dialogs->expect(QStringLiteral("Mentés hiba!"));
    EXPECT_FALSE(m.Save(conn(), QStringLiteral("Polc")));
    EXPECT_TRUE(m.RD_Modified);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _cimke WHERE fej_kod = $1"), {kod}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT pageheight::integer FROM _cimke_fej WHERE kod = $1"), {kod}),
              QStringLiteral("297"));
}

TEST_F(LayoutStorageTest, SaveDialogAsksBeforeReplacingAStoredName)
{
    TDesignerModel m;
    m.NewPage();
    ASSERT_TRUE(m.Save(conn(), QStringLiteral("Polc")));
    TReportDesigner_CimkeSaveDialogForm d(conn());
    d.NevEdit->setText(QStringLiteral("Polc"));
    dialogs->expect(QStringLiteral("Ezzel a névvel már létezik címke az adatbázisban.\rFelülírja ezzel a címketervvel?"),
                    platform::ui::DialogButton::No);
    d.Mentes();
    EXPECT_NE(d.result(), QDialog::Accepted) << "No keeps the dialog open";
    // The apostrophes must count as part of the name. Pasted into the query text they would make
    // its condition true and bring the question up again, which the script does not expect here.
    d.NevEdit->setText(QStringLiteral("Polc' OR '1'='1"));
    d.Mentes();
    EXPECT_EQ(d.result(), QDialog::Accepted) << "a new name is saved without a question";
}

TEST_F(LayoutStorageTest, TheWindowPlacesAnObjectWhereThePointerPressed)
{
    TDesignerForm f(dm(), mainConnectionOf(dm()));
    placeObject(f, QStringLiteral("BARFIELD"));
    ASSERT_EQ(f.model().RD_Count, 1);
    EXPECT_EQ(f.model().RD_Objects[0].Leftposition, 12);
    EXPECT_EQ(f.model().RD_Objects[0].Topposition, 14);
    QWidget* o = f.objectWidget(0);
    ASSERT_NE(o, nullptr);
    // 12 and 14 mm at zoom 2, with a size of 30 x 20 mm.
    EXPECT_EQ(o->geometry(), QRect(24, 28, 60, 40));
    EXPECT_TRUE(f.SAVE->isEnabled());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Címke Editor - Névtelen"));
    f.model().RD_Modified = false;
    f.close();
}

TEST_F(LayoutStorageTest, EachPropertyControlEditsItsOwnFieldOfTheSelectedObject)
{
    TDesignerForm f(dm(), mainConnectionOf(dm()));
    placeObject(f, kText); // a text object: its font toggles are on
    ASSERT_EQ(f.model().RD_Selected, 0);
    const TRD_Objects_Properties& o = f.model().RD_Objects[0];
    const auto flags = [&o] { return std::array<bool, 4>{o.FontBold, o.FontItalic, o.FontUnderLine, o.FontStrikeOut}; };
    QToolButton* toggles[] = {f.BoldButton, f.ItalicButton, f.UnderlineButton, f.StrikeOutButton};
    // Compares all four flags after one click: a toggle wired to a neighbour's field would change
    // the wrong one.
    for (size_t i = 0; i < 4; ++i) {
        std::array<bool, 4> want = flags();
        want[i] = !want[i];
        toggles[i]->click();
        EXPECT_EQ(flags(), want) << toggles[i]->objectName().toStdString();
    }
    // sized by hand: an auto-sized text keeps its own width and height
    if (f.CheckAutoSize->isChecked()) f.CheckAutoSize->click();
    ASSERT_FALSE(o.Autosize);
    const auto places = [&o] { return std::array<double, 4>{o.Leftposition, o.Topposition, o.Width, o.Height}; };
    QDoubleSpinBox* spins[] = {f.EditX, f.EditY, f.EditWidth, f.EditHeight};
    for (size_t i = 0; i < 4; ++i) {
        std::array<double, 4> want = places();
        // Gives 21.5, 22.5, 23.5 and 24.5: a different value for each spin box, and halves that a
        // double holds exactly, so the arrays can be compared with ==.
        want[i] = 21.5 + double(i);
        spins[i]->setValue(want[i]);
        EXPECT_EQ(places(), want) << spins[i]->objectName().toStdString();
    }
    f.model().RD_Modified = false;
    f.close();
}

} // namespace
