// The customer windows: the combined statistics' clipboard copy with "˝"
// for a double quote and the valuation fixed on FIFO without the right; the
// pivot's grid with its total row bold and last and its clipboard text; the
// multiplier window's close question over a pending edit; the movement
// labels' page read back by zbarimg.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "custom/labels/mozgas_cimke.h"
#include "custom/window/dunel_szorzo_form.h"
#include "custom/window/kategoria_pivot_form.h"
#include "custom/window/mozgas_cimke_form.h"
#include "custom/window/osszevont_statisztika_form.h"
#include "custom/window/radio_csoport.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "data/z_query.h"
#include "platform/db/mem_table.h"
#include "platform/report/painter.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;

// Drives the customer windows through their actions and reads the outcome from grid models, the
// clipboard, the windows' queries or the printed page. The fixture makes one document dated today
// with three item lines, and the tests that use it lean on that. Messages and questions go through
// dialogs, where the expected text and answer are registered before the action that brings them
// up. The label page is tested on MozgasCimke directly, without its window.
class CustomAblakTest : public testsupport::FirmTest {
protected:
    CustomAblakTest() : FirmTest("custom_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod) VALUES (911, 1, 'Alma', 0, 0)");
        // The quotes in this name, like the inch sign in the name of item 200, are there to test
        // how the clipboard copies replace them.
        exec("INSERT INTO partner (kod, nev) VALUES (400, 'Vevő \"Nagy\" Kft')");
        exec("INSERT INTO tetel (kod, lang_0000040e, vonalkod, sor2, sor4, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
             "VALUES (200, '12\" monitor', '5901234123457', 'M', '12 col', 1, 1, 1, 1), "
             "(201, 'Kábel', '12345', 'K', '', 1, 1, 1, 1), (202, 'Dugó', 'AB-1', 'D', '', 1, 1, 1, 1)");
        for (int szint = 1; szint <= 6; ++szint)
            exec(QStringLiteral("UPDATE tetel SET fajta%1 = (SELECT kod FROM tetel_fajtak WHERE fajta_kod = %1 AND ures = 1)").arg(szint));
        // Runs after the placeholder loop and puts all three items into one category, so the pivot
        // has a single value column.
        exec("UPDATE tetel SET fajta1 = 911");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1)");
        exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, fiz_hatarido, datum, "
             "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, raktar_mozgas_bizonylat, c_userid) "
             "VALUES (1, 5, 'SZ1', current_date, current_date, current_date, current_date, 400, 6, 'HUF', 1, 2, 'RM-1', 'teszt')");
        // Each line is one piece with 10 of revenue, which makes the 30 seen in the pivot. Three
        // different kinds of code give the label page three kinds of barcode.
        for (int t : {200, 201, 202})
            exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                                "cel_raktar_kod, afakulcs, netto_arbevetel, netto_arbevetel_huf) VALUES (1, $1, 1, 1, 0, 0, 1, 10, 10)"),
                 {t});
    }
};

TEST_F(CustomAblakTest, CombinedStatisticsCopiesWithTheQuoteReplaced)
{
    // The right is taken away before the window is made, so the valuation box is already fixed
    // when it is first shown.
    exec("UPDATE _setup SET beszerzesiar_lathato = 0");
    TEGYEDI_70_osszevont_listazo_forgalom_rendeles_keszletForm f(dm(), conn());
    f.FormShow();
    EXPECT_FALSE(f.RadioGroup_ertekelesmod->isEnabled());
    EXPECT_EQ(f.RadioGroup_ertekelesmod->itemText(), QStringLiteral("FIFO"));
    f.RadioGroup1->setItemIndex(2);
    // The message comes up inside trigger(), so it has to be announced beforehand.
    dialogs->expect(QStringLiteral("Vágólapra rögzítve."));
    f.Export->trigger();
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A heading line and one line for each of the three items.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("kod\tlang_0000040e\t")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\thaszon_szazalek")));
    // Cells are wrapped in double quotes, so one inside the text would end the cell early; the
    // inch sign is therefore copied as ˝.
    EXPECT_TRUE(text.contains(QStringLiteral("\"12˝ monitor\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("12\" monitor")));
}

TEST_F(CustomAblakTest, PivotGridTotalRowBoldAndClipboardText)
{
    T_73_egyedi_statisztika_zuboForm f(dm(), conn());
    f.FormShow();
    // There is nothing to copy until the table has been built, so the action opens only after
    // tablazat_felepites.
    EXPECT_FALSE(f.ExportalasVagolapra->isEnabled());
    f.RadioButton1->setChecked(true);
    f.tablazat_felepites->trigger();
    QAbstractItemModel* m = f.DBGrid1->model();
    // One customer and the total row. With a single customer both show the same 30, so the bold
    // font is what tells the rows apart here.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Partner"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Alma"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("30"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("30"));
    EXPECT_TRUE(m->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(f.ExportalasVagolapra->isEnabled());
    // Text cells are quoted, numbers and headings are not, and the total row has an empty first
    // cell. Every line, the last one included, ends in a carriage return and a line feed.
    EXPECT_EQ(f.exportSzoveg(), QStringLiteral("Partner\tAlma\r\n\"Vevő ˝Nagy˝ Kft\"\t30\r\n\"\"\t30\r\n"));
    f.ExportalasVagolapra->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), f.exportSzoveg());
}

TEST_F(CustomAblakTest, MultiplierWindowAsksBeforeDroppingAnEdit)
{
    // IniFunct::MainTable is shared by the whole program, so it is set before the window is made.
    IniFunct::MainTable.UserSuperuser = 1;
    TEGYEDI_65_fajta_dunel_szorzoForm f(dm(), conn());
    f.show();
    DunelSzorzo& d = f.szorzo();
    // The cursor is placed on the row first, since the edit that follows works on the table of
    // level 1.
    ASSERT_TRUE(d.Fajta(1).locate(QStringLiteral("kod"), 911));
    d.Modositas(1);
    EXPECT_TRUE(f.Visszavonas(1)->isEnabled());
    // A pending edit closes the normal way out and leaves undo open; reject() below is the other
    // way of closing the window.
    EXPECT_FALSE(f.Kilepes->isEnabled());
    const QString kerdes = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                          "Jóváhagyja a tranzakció megszakítását?");
    dialogs->expect(kerdes, platform::ui::DialogButton::No);
    // After No both the window and the edit must still be there. Only the Yes further down may
    // drop the edit and close.
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(d.Folyamatban(1));
    dialogs->expect(kerdes, platform::ui::DialogButton::Yes);
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(d.Folyamatban());
}

TEST_F(CustomAblakTest, LabelPageShowsTheCellsAndItsBarcodesReadBack)
{
    MozgasCimke c(dm(), conn());
    CimkeSzuro sz;
    // The document was inserted with the database's current date, so a one-day period of today
    // finds it.
    sz.datum1 = sz.datum2 = QDate::currentDate();
    sz.forrasRaktarKod = 1;
    sz.fajtaNev.fill(QStringLiteral("< üres >"));
    c.run(sz);
    c.CimkeNyomtatas();
    // The layout is made from the label rows, so run() and CimkeNyomtatas() have to come first.
    const platform::report::Document doc = c.report().layout();
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList sorok = doc.pages[0].textLines();
    const QString oldal = sorok.join(u'\n');
    for (const char* t : {"Honnan:", "Hová:", "Megnevezés:", "Dátum:", "Bizonylatszám:", "Központi", "Bolt", "RM-1", "12 col"})
        EXPECT_TRUE(oldal.contains(QString::fromUtf8(t))) << t;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cimke.pdf"));
    ASSERT_TRUE(platform::report::writePdf(doc, pdf));
    QProcess render;
    // With -singlefile the picture is named cimke.png without a page number, which is the name
    // zbarimg opens below.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("cimke"))});
    // False if the program cannot be started or takes over a minute, so pdftoppm and zbarimg must
    // be installed. A non-zero exit code still counts as finished and would show up only in the
    // codes read.
    ASSERT_TRUE(render.waitForFinished(60000));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), dir.filePath(QStringLiteral("cimke.png"))});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    QStringList read = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The reader reports codes in the order it finds them on the picture, so they are sorted
    // before the comparison. The prefix gives the kind, which checks the choice of barcode as well
    // as its content.
    read.sort();
    EXPECT_EQ(read, QStringList({QStringLiteral("CODE-128:AB-1"), QStringLiteral("CODE-39:12345"),
                                 QStringLiteral("EAN-13:5901234123457")}));
}

TEST_F(CustomAblakTest, LabelWindowListsSortsAndChangesTheMovementType)
{
    TEGYEDI_60_raktarmozgas_cimke_Form f(dm(), conn());
    int csere = 0;
    // Stands in for the change of movement type: it notes the document it was given and reports
    // success.
    f.mozgasnemCsere = [&csere](int fejKod) {
        csere = fejKod;
        return true;
    };
    // The fixture's document has warehouse 2 as its target, so the list without a chosen warehouse
    // starts empty.
    f.show();
    // Without a warehouse only documents without a target: none here.
    EXPECT_EQ(f.cimke().raktar_mozgas_fej_ZReadOnlyQuery().recordCount(), 0);
    EXPECT_FALSE(f.RaktarbizonylatNezet->isEnabled());
    dialogs->expect(QStringLiteral("Nincs kijelölt tétel!"));
    // Called directly because trigger() does nothing on a disabled action; the method itself must
    // still answer an empty list with the message.
    f.RaktarbizonylatNezetExecute();
    f.ForrasRaktarKod = 1;
    // Setting the warehouse in the line above does not reload the list by itself; this action
    // does.
    f.Frissites->trigger();
    ASSERT_EQ(f.cimke().raktar_mozgas_fej_ZReadOnlyQuery().recordCount(), 1);
    EXPECT_EQ(f.cimke().raktar_mozgas_ZReadOnlyQuery().recordCount(), 3);
    EXPECT_TRUE(f.RaktarbizonylatNezet->isEnabled());
    f.mn_valtas->trigger();
    // The callback must receive the kod of the current document, 1.
    EXPECT_EQ(csere, 1);
    f.rendez(QStringLiteral("nev"));
    // The same column is sorted twice. With one document the order cannot show, so what is checked
    // is that the list survives both calls.
    f.rendez(QStringLiteral("nev"));
    EXPECT_EQ(f.cimke().raktar_mozgas_fej_ZReadOnlyQuery().recordCount(), 1);
    f.cimke().CimkeNyomtatas();
    // The three lines still give their labels after the movement type change and the sorting.
    EXPECT_EQ(f.cimke().cimkek().recordCount(), 3);
}

} // namespace
