// The count by shelf package on screen, and the blind count's printed list
// with its remark groups and category groups.

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include "../../stocktaking/count_fixture.h"
#include "data/dm_connection.h"
#include "data/windows/master_editor.h"
#include "planning/stocktaking/window/pradomit_leltar_kezeles_form.h"
#include "planning/stocktaking/window/vakleltar_kezeles_form.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"

namespace counttest {
namespace {

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

// Seeds the two sides the stocktaking windows compare, count rows in leltar and shelf quantities
// hung on stock movements, and then drives the real forms by mouse and keyboard. open() brings the
// count form to a connected warehouse; texts() turns a laid-out report into a plain list that can
// be compared. Reports go to a runner that a test installs, and message boxes are answered from a
// script queued before the click. Both must therefore be in place before the button is pressed.
class ShelfCountWindow : public CountTest {
protected:
    // Writes the count row straight into the table, past any window. The quantity travels as text
    // and the database casts it to numeric, so it never passes through a binary floating-point
    // value.
    static void scanned(int tetel, const QString& q, const QString& polc, int raktar = 1)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO leltar (raktar_kod, tetel_kod, mennyiseg, polc_cim) VALUES ($1, $2, $3::numeric, $4)"),
                              {raktar, tetel, q, polc});
    }
    // A package on a shelf as the shelf rows of a receipt leave it.
    static void package(int tetel, const QString& q, const QString& polc)
    {
        // The receipt has to come first: the insert below hangs the shelf row on max(kod), the
        // newest movement, and so relies on that being the one just made. The text must parse,
        // since the result is dereferenced unchecked.
        receipt(tetel, *Decimal::parse(q));
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) "
                                             "SELECT max(kod), $1, $2::numeric FROM raktar_mozgas"),
                              {polc, q});
    }
    // A failed ASSERT ends only this helper, not the calling test, which goes on with its next
    // line.
    void open(TPradomitLeltar_kezelesForm& f, int raktar)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Chosen by the warehouse code held as item data, so the order of the list does not
        // matter. A code that is not listed gives -1, which clears the selection.
        f.ComboBox_raktar->setCurrentIndex(f.ComboBox_raktar->findData(raktar));
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Kapcsolodas")), Qt::LeftButton);
        ASSERT_EQ(f.KapcsoltRaktar(), raktar);
    }
    static QStringList texts(platform::report::Report& r, const QString& band)
    {
        QStringList out;
        // Held in a local because itemsOfBand() hands out pointers; the texts are copied while the
        // document is still alive. The result follows page order, then the item order within each
        // page.
        const platform::report::Document d = r.layout();
        for (const platform::report::Page& p : d.pages)
            for (const platform::report::PageItem* i : p.itemsOfBand(band)) out << i->text;
        return out;
    }
};

TEST_F(ShelfCountWindow, ConnectingListsTheCountRowsAndTheSearchNarrowsThem)
{
    scanned(100, QStringLiteral("2"), QStringLiteral("A1"));
    scanned(104, QStringLiteral("1"), QStringLiteral("B1"));
    // Same item and shelf as the row before but in warehouse 2: it must stay out when warehouse 1
    // is connected, which is why two rows are expected below and not three.
    scanned(104, QStringLiteral("7"), QStringLiteral("B1"), 2);
    TPradomitLeltar_kezelesForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Leltár kezelés"));
    EXPECT_EQ(f.ComboBox_raktar->count(), 2); // own warehouses only
    // Before connecting there is nothing to post, so the button starts disabled. The form is then
    // closed because open() shows it again and waits for it to be exposed.
    EXPECT_FALSE(f.Konyveles->isEnabled());
    f.close();
    open(f, 1);
    EXPECT_EQ(f.Label_sorok->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Grid_sorok->rowCount(), 2);
    EXPECT_TRUE(f.Konyveles->isEnabled());
    f.Edit_kereses->setFocus();
    QTest::keyClicks(f.Edit_kereses, QStringLiteral("B"));
    QTest::keyClick(f.Edit_kereses, Qt::Key_Return);
    // Of shelves A1 and B1 only the second matches "B". The row is recognised by its third column,
    // the shelf, and the search box empties itself ready for the next entry.
    ASSERT_EQ(f.Grid_sorok->rowCount(), 1);
    EXPECT_EQ(f.Grid_sorok->item(0, 2)->text(), QStringLiteral("B1"));
    EXPECT_TRUE(f.Edit_kereses->text().isEmpty());
    // Item level takes the row sets out of play.
    // On its round mark: the button is laid out as wide as its column.
    QTest::mouseClick(f.Radio_tetel, Qt::LeftButton, {}, QPoint(8, f.Radio_tetel->height() / 2));
    EXPECT_FALSE(f.CheckBox_sorcsoport[0]->isEnabled());
    EXPECT_FALSE(f.CheckBox_egyezo->isEnabled());
    // The two "egyező" boxes exclude each other.
    f.CheckBox_egyezo->setChecked(true);
    // setChecked() works on a disabled box too, so the exclusion can be tried although item level
    // has just switched CheckBox_egyezo off.
    f.CheckBox_nem_egyezo->setChecked(true);
    EXPECT_FALSE(f.CheckBox_egyezo->isChecked());
    // Another warehouse disconnects.
    f.ComboBox_raktar->setCurrentIndex(f.ComboBox_raktar->findData(2));
    // Changing the selection alone is enough to drop the connection; posting stays barred until
    // the user connects again.
    EXPECT_FALSE(f.Konyveles->isEnabled());
    f.close();
}

TEST_F(ShelfCountWindow, TheListGoesToReportThirtySixAndToTheClipboard)
{
    package(100, QStringLiteral("5"), QStringLiteral("A1"));
    // Shelf A1 has 5 in stock and 4 counted, so it is one matched row in spite of the difference;
    // C1 has a count and no stock. That makes two list rows.
    scanned(100, QStringLiteral("4"), QStringLiteral("A1"));
    scanned(104, QStringLiteral("2"), QStringLiteral("C1"));
    int number = -1;
    QString filter;
    QStringList rows;
    // Stands in for the real report run and copies out what the test needs while the request is
    // alive. It captures locals by reference, so it has to be taken out again before they go out
    // of scope.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        filter = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next())
            rows << r.report->dataSource->value(QStringLiteral("l_polc_cim")).toString();
    });
    TPradomitLeltar_kezelesForm f(dm(), mainConnectionOf(dm()));
    open(f, 1);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Listazas")), Qt::LeftButton);
    master::setListReportRunner({});
    EXPECT_EQ(number, 36);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("A1"), QStringLiteral("C1")}));
    // The caption names all three row sets although the test ticked none of them: they are on from
    // the start at shelf level.
    EXPECT_TRUE(filter.contains(QStringLiteral("Listázó: Polc szintű elemzés / Gépi készlet sorok leltársorok nélkül, "
                                               "Leltársorok gépi készlet sorok nélkül, Illeszkedő gépi és leltár sorok, ")))
        << filter.toStdString();
    EXPECT_EQ(f.Grid_lista->rowCount(), 2);

    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Export")), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One heading line and the two list rows. SkipEmptyParts drops the empty piece that a closing
    // line break would leave. Fields are parted by tabs; the heading goes out bare, while the text
    // value in the first row is in quotes.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Név\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Áru\"\t"))) << lines[1].toStdString();

    // No row set at shelf level: a message, and nothing read.
    for (QCheckBox* c : f.CheckBox_sorcsoport) c->setChecked(false);
    // Queued before the click, because the box opens and is answered while the click is being
    // handled.
    m_boxes.expect(QStringLiteral("A polc szintű elemzéshez legalább egy listázandó sorcsoportot ki kell jelölni!"));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Listazas")), Qt::LeftButton);
    f.close();
}

TEST_F(ShelfCountWindow, PostingAsksFirstAndOffersToDeleteTheCountItSaw)
{
    package(100, QStringLiteral("5"), QStringLiteral("A1"));
    // Counted on B2 what the stock has on A1: the item's total agrees, 5 against 5, but neither
    // shelf does, so posting at shelf level has something to correct.
    scanned(100, QStringLiteral("5"), QStringLiteral("B2"));
    TPradomitLeltar_kezelesForm f(dm(), mainConnectionOf(dm()));
    open(f, 1);
    // Three boxes in the order they appear: the warning before posting, the question about
    // deleting the count, and the closing note. The first is matched by Contains because only part
    // of its text is given here. Answering Yes to the second is what empties leltar below.
    m_boxes.expect(QStringLiteral("A művelet végén a leltár automatikusan törlődik!"), DialogButton::Yes,
                   ScriptedDialogService::Match::Contains);
    m_boxes.expect(QStringLiteral("A könyvelési folyamat rendben lezárult? A kijelölt raktár teljes leltára törlésre kerüljön?"),
                   DialogButton::Yes);
    m_boxes.expect(QStringLiteral("A leltár törölve."));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Konyveles")), Qt::LeftButton);
    // The query is not narrowed to this posting: it takes every header of kinds 1 and 7 in the
    // database, so any that the set-up writes count towards the 3.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta IN (1, 7)")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM leltar")), 0);
    EXPECT_EQ(f.Label_sorok->text(), QStringLiteral("0"));
    // The form is back at rest once posting ends: the settings can be changed again and there is
    // nothing left to interrupt.
    EXPECT_TRUE(f.ComboBox_hiany->isEnabled());
    EXPECT_FALSE(f.Megszakitas->isEnabled());
    f.close();
}

TEST_F(ShelfCountWindow, TheBlindCountListPrintsRemarkGroupsAndCategoryGroups)
{
    // Items 100 and 104 share category 901 and item 101 gets 902, so three items must give two
    // category headings. ON CONFLICT DO NOTHING leaves category rows that already exist as they
    // are.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (901, 1, 'Gyümölcs'), (902, 1, 'Egyéb') ON CONFLICT DO NOTHING;"
        "UPDATE tetel SET fajta1 = 901 WHERE kod IN (100, 104); UPDATE tetel SET fajta1 = 902 WHERE kod = 101;"));
    // Item 100 is entered under two remarks, 3 and 2 pieces; 101 has none and 104 just one. Only
    // 100 therefore prints remark groups, two of them with three texts each, which gives the six
    // strings expected at the end.
    enter(100, Decimal(3), 1, QStringLiteral("polc"), Decimal(127));
    enter(100, Decimal(2), 1, QStringLiteral("raktár"), Decimal(127));
    enter(101, Decimal(1));
    enter(104, Decimal(4), 1, QStringLiteral("egy"));
    QStringList alsorok, csoportok;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        // Laid out inside the runner, while the request still holds the report; only the copied
        // texts outlive it.
        alsorok = texts(*r.report, QStringLiteral("QRSubDetail_alsorok"));
        csoportok = texts(*r.report, QStringLiteral("QRGroup_fajta"));
    });
    TVakleltar_kezelesForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.ComboBox_raktar->setCurrentIndex(f.ComboBox_raktar->findData(1));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Kapcsolodas")), Qt::LeftButton);
    f.CheckBox_csoport->setChecked(true);
    // Starts at 1 so that the first category box keeps its state, and the list is grouped by that
    // category alone.
    for (int i = 1; i < 6; ++i) f.CheckBox_fajta[i]->setChecked(false);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Listazas")), Qt::LeftButton);
    master::setListReportRunner({});
    f.close();
    // Only the item with two groups prints them: remark, quantity, price.
    EXPECT_EQ(alsorok, (QStringList{QStringLiteral("polc"), QStringLiteral("3,00"), QStringLiteral("127"),
                                    QStringLiteral("raktár"), QStringLiteral("2,00"), QStringLiteral("127")}))
        << alsorok.join(u'|').toStdString();
    // A group per category code, in list order.
    EXPECT_EQ(csoportok, (QStringList{QStringLiteral("Gyümölcs"), QStringLiteral("Egyéb")})) << csoportok.join(u'|').toStdString();
}

} // namespace
} // namespace counttest
