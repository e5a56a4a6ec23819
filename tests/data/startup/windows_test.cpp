/*
 * Drives three start-up windows directly, without a data module or a database. The connection
 * window is worked by mouse and keyboard, the about box and the progress window mainly through the
 * calls that move their bars. The widgets need a running QApplication, which these tests do not
 * create themselves. Settings shown in the windows come from the global IniFunct::MainTable.
 */
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include "data/windows/about_box.h"
#include "data/windows/connect_form.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/windows/progress_connect_form.h"

TEST(ConnectForm, DefaultsButtonsEnterAndTheNote)
{
    // Set before the form is built: the host button is expected to offer this server, and the last
    // line of the note this phone number.
    IniFunct::MainTable.Maker.HostedServer = "db.hosted.example";
    IniFunct::MainTable.Maker.SupportPhone = "+36 1 234 5678";
    TConnectForm form;
    EXPECT_EQ(form.windowTitle(), "Adatbázis kapcsolódás");
    // The short values differ from all defaults, so a button that does nothing shows: the port,
    // for one, has to go from "0" to "5432".
    form.SetValues({"198.51.100.7", "h", "d", "postgresql-7.3", "u", "p", "0"});
    form.show();
    // Focus and key events need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.Edit_IP->isReadOnly());
    EXPECT_EQ(form.Edit_Pass->echoMode(), QLineEdit::Password);
    QTest::mouseClick(form.Alapertelmezett_host, Qt::LeftButton);
    QTest::mouseClick(form.Alapertelmezett_port, Qt::LeftButton);
    QTest::mouseClick(form.Alapertelmezett_protocol, Qt::LeftButton);
    const TConnectValues v = form.Values();
    EXPECT_EQ(v.Host, "db.hosted.example");
    EXPECT_EQ(v.Port, "5432");
    EXPECT_EQ(v.Protocol, "postgresql-8");
    EXPECT_EQ(v.PublicIP, "198.51.100.7");
    EXPECT_EQ(form.ComboBox_protocol->count(), 4);

    // Enter moves on instead of closing the window
    form.Edit_host->setFocus();
    QTest::keyClick(form.Edit_host, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Edit_host->hasFocus());

    const QStringList note = form.Hiba_leirasa->toPlainText().split('\n');
    // Stops the test here if the note is shorter, since the lines below index up to note[4].
    ASSERT_EQ(note.size(), 5);
    EXPECT_EQ(note[0], "Eredménytelen adatbázis kapcsolódás történt. Előfordulhat az adott IP címről nem ");
    EXPECT_EQ(note[3], "Ha a kapcsolódási hiba hosszabb ideig fennál,");
    EXPECT_EQ(note[4], "+36 1 234 5678");

    QTest::mouseClick(form.Megszakit, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The click on Megszakit closed the window, so it is shown again before the other button is
    // tried.
    form.show();
    QTest::mouseClick(form.Rogzit, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(AboutBox, ProgressAndTableNames)
{
    TAboutBox box;
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.windowTitle(), "Névjegy");
    EXPECT_EQ(box.Label_Version->text(), "V" + IniFunct::GetExeVersion());
    EXPECT_EQ(box.ProgressBar->maximum(), 135);
    box.SetDatabase("Lumaro_Data", "localhost");
    EXPECT_EQ(box.Label_Database->text(), "Adatbázis: Lumaro_Data (localhost)");
    box.IncProgress("Adatbázis kapcsolódás.");
    box.IncProgress("Önteszt futtatása.");
    EXPECT_EQ(box.ProgressBar->value(), 2);
    EXPECT_EQ(box.Label_Data->text(), "Önteszt futtatása.");
    // Changes the text but not the bar, which stays at the 2 reached by the two IncProgress calls.
    box.SetTableName("Település tábla letöltése a gyártó szerveréről ...");
    EXPECT_EQ(box.ProgressBar->value(), 2);
    box.SetTableName("");
    EXPECT_EQ(box.Label_Data->text(), "");
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
}

TEST(ProgressConnectForm, DuckInitAndRepaint)
{
    Tprogress_connect_Form w;
    w.DuckInit(30);
    w.DuckRepaint(7);
    EXPECT_EQ(w.ProgressBar->maximum(), 30);
    EXPECT_EQ(w.ProgressBar->value(), 7);
    // A new DuckInit starts the bar afresh: the 7 from before must not remain.
    w.DuckInit(10);
    EXPECT_EQ(w.ProgressBar->value(), 0);
}
