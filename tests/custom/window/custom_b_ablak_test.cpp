// The customer windows B: the purchase-ticket export's clipboard text and
// its warehouse refusal, the price list's run and missing folder, the
// monthly statistics handed to the mail program, the order list's type that
// turns the fulfilment rows off, the sales analyser's item refusal, the
// pallet-place box leaving the program's dates alone, and the stock-change
// grid's total row and columns.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtTest/QTest>

#include "custom/analysers/keszletvaltozas.h"
#include "custom/exports/arjegy_dbf.h"
#include "custom/window/custom_b_analysers_forms.h"
#include "custom/window/custom_b_exports_forms.h"
#include "platform/core/format_settings.h"
#include "platform/db/mem_table.h"
#include "support/fake_xdg_email.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;

// Opens the customer windows over a small test firm and checks what the user is left with:
// clipboard text, files, mail arguments and widget state. SetUp seeds one incoming document of
// today, which the export and the stock-change grid read back, so their expected figures follow
// from its rows. A case builds its form on the shared dm() and conn(), shows it, then triggers
// actions. A message box has to be announced with dialogs->expect before the action that raises
// it.
class CustomBAblakTest : public testsupport::FirmTest {
protected:
    CustomBAblakTest() : FirmTest("custom_b_ablak") {}

    void SetUp() override
    {
        // Set before the base SetUp, so temporary files that Qt makes from then on go under this
        // test's own folder.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        // The ticket export must offer both warehouses; the seeded document enters number 1, so
        // only ticking "Központ" gives a row.
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), (2, 'Bolt', 1, 1)");
        // 961 gives the ticket export its column names, and its quotes show that the header passes
        // them through unchanged. 911 becomes the "Gabona" row of the stock-change grid.
        exec("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod) VALUES "
             "(961, 6, 'Búza \"A\"', 0, 0), (911, 1, 'Gabona', 0, 0)");
        // The two items differ in tetel_tipus: 300 has 1 and is accepted by the sales analyser,
        // 301 has 0 and is refused.
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(300, 'Búza', 1, 1, 1, 1), (301, 'Fuvar', 0, 1, 1, 1)");
        // Ties item 300 to both kinds; without it neither the "Búza" columns nor the "Gabona" row
        // would have anything to show.
        exec("UPDATE tetel SET fajta6 = 961, fajta1 = 911 WHERE kod = 300");
        exec("UPDATE tetel_egysegar SET egysegar = 100, egysegar_brutto = 127 WHERE tetel_kod = 300 AND egysegar_kod = 1");
        exec("INSERT INTO partner (kod, nev, telepules) VALUES (500, 'Gazda', 'Ózd')");
        // Source 0 and target 1 make this goods coming into warehouse 1. The dates are
        // current_date, so tests that filter on today find it on whatever day they run.
        exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, fiz_hatarido, datum, "
             "partner_kod, mozgasnem_kod, deviza_nev, c_userid, forras_raktar_kod, cel_raktar_kod, megjegyzes) VALUES "
             "(1, 14, 'F1', current_date, current_date, current_date, current_date, 500, 0, 'HUF', 'teszt', 0, 1, '')");
        // 4 units for a net 10 give a unit price of 10 / 4 = 2.5, which the ticket export writes
        // as "2,5000".
        exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, afakulcs, "
             "netto_osszeg, netto_osszeg_huf) VALUES (1, 300, 1, 4, 0, 1, 1, 10, 10)");
    }
};

TEST_F(CustomBAblakTest, TicketsToTheClipboard)
{
    TEGYEDI_71_felvasarloi_jegy_exporterForm f(dm(), conn());
    f.FormShow();
    ASSERT_EQ(f.CheckListBox_raktar_kod->count(), 2);
    dialogs->expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    // A marker text: if it is still there after the refusal, the export did not touch the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("régi"));
    f.Nyomtatas->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("régi"));

    // Looked up by name, so the test does not depend on the order of the warehouses in the list.
    f.CheckListBox_raktar_kod->findItems(QStringLiteral("Központ"), Qt::MatchExactly).at(0)->setCheckState(Qt::Checked);
    dialogs->expect(QStringLiteral("A ctrl+v -vel beilleszthető a forgalmi adat. Jó munkát."));
    f.Nyomtatas->trigger();
    const QString datum = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd."));
    // One header line and one row, split by tabs and closed by CRLF so that they paste into cells.
    // In the row the texts stand in quotes, while the date, the partner code 500, the quantity and
    // the price do not; the price has a decimal comma.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              (QStringLiteral("Dátum\tPartner\tT.szám\tTelepülés\tgap\tBizonylatszám\tBúza \"A\" mennyiség\tBúza \"A\" egységár\r\n") + datum +
               QStringLiteral("\t\"Gazda\"\t500\t\"Ózd\"\t\"NEM\"\t\"F1\"\t4\t2,5000\r\n"))
                  .toStdString());
    EXPECT_TRUE(f.Label_sorszam->text().isEmpty());
    // Without the header only the data row is left, so one CRLF instead of two.
    f.CheckBox_headinsert->setChecked(false);
    dialogs->expect(QStringLiteral("A ctrl+v -vel beilleszthető a forgalmi adat. Jó munkát."));
    f.Nyomtatas->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().count(QStringLiteral("\r\n")), 1);
}

TEST_F(CustomBAblakTest, PriceListIntoTheFolder)
{
    Ttoviksarlen_fajl_exportForm f(dm(), conn());
    f.FormShow();
    EXPECT_FALSE(f.DirectoryEdit_Mini_Fajl->text().isEmpty());
    EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("A Tovik Sarlen 2004")));
    // A folder that was never made. Only the fixed start of the message is given, hence the
    // Contains match.
    f.DirectoryEdit_Mini_Fajl->setText(m_root.filePath(QStringLiteral("nincs")));
    dialogs->expect(QStringLiteral("A célkönyvtár nem létezik: "), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains);
    f.Start->trigger();
    // The refusal must leave Start usable, because the same window is run again with a good
    // folder.
    EXPECT_TRUE(f.Start->isEnabled());
    f.DirectoryEdit_Mini_Fajl->setText(m_root.path());
    f.Start->trigger();
    // The price list is delivered as the zip alone: the dbf must not be left beside it.
    EXPECT_TRUE(QFile::exists(m_root.filePath(kArjegyZip)));
    EXPECT_FALSE(QFile::exists(m_root.filePath(kArjegyDbf)));
    EXPECT_TRUE(f.Kilepes->isEnabled());
    EXPECT_FALSE(f.ProgressBar1->isVisible());
}

TEST_F(CustomBAblakTest, MonthlyStatisticsGoToTheMailProgram)
{
    T_68_adatok_kuldese_sorvaneForm f(dm(), conn());
    f.FormShow();
    EXPECT_TRUE(f.Memo1->toPlainText().startsWith(
        QStringLiteral("A statisztika elkészítéséhez az alábbi \"Adatok előkészítése, elküldendő email előkészítése\" gombot.")));
    // Without a mail program the figures still show, and the box says why no mail came.
    {
        // PATH belongs to the whole process, so the old value is put back right after the click;
        // otherwise everything run later would look for programs in a folder that does not exist.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_root.filePath(QStringLiteral("nincs"))));
        dialogs->expect(QStringLiteral("A levél nem készíthető elő"), platform::ui::DialogButton::Ok,
                        platform::ui::ScriptedDialogService::Match::Contains);
        f.BitBtn1->click();
        qputenv("PATH", path);
        EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("Időszak: ")));
    }
    // From here a mail program can be found, and the arguments it was started with can be read
    // back from this object.
    testsupport::FakeXdgEmail mail;
    f.BitBtn1->click();
    const QString memo = f.Memo1->toPlainText();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Időszak: "))) << memo.toStdString();
    const QStringList args = mail.arguments();
    // Stops the test on a wrong count, since args[4] is read next. The memo parts its lines with
    // \n and the mail body with CRLF, so the comparison splits and joins the memo text: "a\nb"
    // becomes "a\r\nb".
    ASSERT_EQ(args.size(), 5); // no addressee set
    // The figures between the mail's fixed sentences.
    EXPECT_EQ(args[4], QStringLiteral("Alább küldöm a tárgyéves havi statisztikát.\r\n\r\n")
                           + memo.split(u'\n').join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nÜdvözlettel"));
}

TEST_F(CustomBAblakTest, OrderListTypeTwoTurnsTheFulfilmentRowsOff)
{
    TBeerkezett_rendelesek_listazasa_QJDForm f(dm(), conn());
    f.FormShow();
    // Ticked first, so that type 2 is seen to clear the box and not merely to find it empty.
    f.CheckBox_teljesido->setChecked(true);
    f.setListaFajta(2);
    EXPECT_FALSE(f.CheckBox_teljesido->isChecked());
    EXPECT_FALSE(f.CheckBox_teljesido->isEnabled());
    // Going back to type 1 frees the box for the user again.
    f.setListaFajta(1);
    EXPECT_TRUE(f.CheckBox_teljesido->isEnabled());
}

TEST_F(CustomBAblakTest, SalesAnalyserRefusesAServiceItem)
{
    TEGYEDI_eladas_elemzo_ZQVForm f(dm(), conn());
    f.FormShow();
    dialogs->expect(QStringLiteral("A kiválasztott tétel nem készletkezet típusú."));
    EXPECT_FALSE(f.tetelBeallit(301));
    // A refused item must not stay behind as the chosen one: the code is still 0.
    EXPECT_EQ(f.TetelKod, 0);
    EXPECT_TRUE(f.tetelBeallit(300));
    EXPECT_EQ(f.Edit_tetel_kod->text(), QStringLiteral("Búza"));
}

TEST_F(CustomBAblakTest, PalletPlaceBoxLeavesTheDatesAlone)
{
    TEGYEDI_61_tetelek_listazasaForm f(dm(), conn());
    f.show();
    EXPECT_EQ(f.raktarKod(), 1);
    // The slash is not typed: the box puts it in and raises the letter, so "a12" reads "A/12".
    // Only the start is compared, as the mask may leave blanks after it.
    QTest::keyClicks(f.MaskEdit_raklaphely, QStringLiteral("a12"));
    EXPECT_TRUE(f.MaskEdit_raklaphely->text().startsWith(QStringLiteral("A/12"))) << f.MaskEdit_raklaphely->text().toStdString();
    // A date field outside the window, made while the window is open: the slash of the pallet
    // place must stay in its own box and not become the date separator of the program.
    QDateEdit elsewhere(QDate(2024, 5, 17));
    elsewhere.setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    EXPECT_EQ(elsewhere.text(), QStringLiteral("2024.05.17."));
    EXPECT_EQ(platform::FormatSettings::hungarian().dateSeparator, QLatin1Char('.'));
    f.close();
}

TEST_F(CustomBAblakTest, StockChangeGridTotalRowAndColumns)
{
    TEgyedi_KeszletvaltozasElemzoForm f(dm(), conn());
    f.FormShow();
    // Both ends are set to today, the date of the seeded document, before Frissit loads the rows.
    f.DateTimePicker1->setDate(QDate::currentDate());
    f.DateTimePicker2->setDate(QDate::currentDate());
    f.Frissit->trigger();
    platform::db::MemTable& t = f.lista().RxMemoryData();
    ASSERT_EQ(t.recordCount(), 2); // "Gabona" and the total
    // Rows count from 0, so row 1 of two is the total: the grid opens on its last row.
    EXPECT_EQ(f.DBGrid1->currentIndex().row(), 1);
    // No sale: every sales column hidden; "Eladás Központ" named after the warehouse.
    EXPECT_TRUE(f.DBGrid1->isColumnHidden(t.fieldByName(QStringLiteral("eladas_raktar1")).index()));
    EXPECT_EQ(t.fieldByName(QStringLiteral("eladas_raktar1")).displayLabel(), QStringLiteral("Eladás Központ"));
    EXPECT_FALSE(f.DBGrid1->isColumnHidden(t.fieldByName(QStringLiteral("zaro")).index()));
}

} // namespace
