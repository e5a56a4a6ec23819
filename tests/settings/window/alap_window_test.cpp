// The workstation settings window offscreen: a copy printer changed keeps a
// real printer in the invoice printer's key, a too dark colour is refused,
// the online-invoice panel only for an administrator, and the restart after a
// changed connection; the global settings window: only the changed columns
// saved, the header type, the picture size and a plain user refused.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "../settings_fixture.h"
#include "combo_fit.h"
#include "data/dm_windows.h"
#include <QtWidgets/QPlainTextEdit>

#include "custom/analysers/havi_statisztika.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/dialog_service.h"
#include "settings/munkaallomas_beallitasok.h"
#include "settings/window/alap_form.h"
#include "settings/window/alap_main_form.h"

namespace {

// Runs the workstation window against fixed process-wide settings. SetUp fills IniFunct::MainTable
// and the printer list, open shows a form and click presses its buttons; after a save the tests
// read MainTable and the _masterlog table. Both replaced globals go back in TearDown, so a new
// global changed here needs the same treatment.
class WorkstationWindow : public settingstest::SettingsTest {
protected:
    WorkstationWindow() : SettingsTest("settings_workstation_window") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        // Files found through the XDG directories land in the temporary directory, not in the home
        // of whoever runs the tests. This has to precede any form that reads settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        QDir().mkpath(m_root.path() + "/program");
        IniFunct::SetExeDir(m_root.path() + "/program");
        // The old values must be taken before the lines below overwrite them, as TearDown writes
        // them back.
        m_saved = IniFunct::MainTable;
        m_printers = dmwindows::windows().printerNames;
        // Two fixed names make findText("Canon") succeed on a machine with no printer installed.
        dmwindows::windows().printerNames = [] { return QStringList{QStringLiteral("HP"), QStringLiteral("Canon")}; };
        // The table is built from a default-constructed one and assigned whole, so no field keeps
        // a value from an earlier test.
        IniFunct::TMainTable t;
        t.UserId = QStringLiteral("fonok");
        t.Host = QStringLiteral("localhost");
        t.Database = QStringLiteral("Lumaro_Data");
        t.Protocol = QStringLiteral("postgresql");
        t.Port = QStringLiteral("5432");
        // With the invoice printer and its five copies all on HP, a single changed copy is what
        // makes them differ.
        t.PrinterSzamla = t.PrinterSzamla1 = t.PrinterSzamla2 = t.PrinterSzamla3 = t.PrinterSzamla4 =
            t.PrinterSzamla5 = QStringLiteral("HP");
        t.PrinterSzamlaFormat = QStringLiteral("3");
        t.PrinterSzamla_MATRIX = t.PrinterSzallito_MATRIX = QStringLiteral("0");
        t.BoritekHelye = t.BoritekTalca = 1;
        // Colours are packed as red + green * 256 + blue * 65536: 16777215 is 255 in all three
        // channels, 15132390 is 230 in all three.
        t.Nyomtatvany_sorkiemeles = 16777215;
        t.Bizonylat_sorkiemeles = 15132390;
        t.specialis_kiegeszitesek.tetel_kereses_sor2 = QStringLiteral("sor2");
        IniFunct::MainTable = t;
    }
    void TearDown() override
    {
        IniFunct::MainTable = m_saved;
        dmwindows::windows().printerNames = m_printers;
        SettingsTest::TearDown();
    }
    void open(TAlapForm& f)
    {
        // The real ending of the program is replaced by a counter, so a test can close the form
        // and check whether the end was requested.
        f.endProgram = [this] { ++m_ended; };
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // Finds the button by its object name, so renaming it in the form breaks the callers. A failed
    // ASSERT leaves only this helper; the calling test goes on with its next line.
    void click(QWidget& f, const char* name)
    {
        auto* b = f.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTemporaryDir m_root;
    IniFunct::TMainTable m_saved;
    std::function<QStringList()> m_printers;
    // GoogleTest builds a new fixture object for each test, so the count starts from 0 every time.
    int m_ended = 0;
};

// Once one copy differs, the invoice printer's combo shows a placeholder text instead of a
// printer. Saving must not take that text for a printer name: the key keeps HP, and the difference
// is carried by PrinterSzamla_multi.
TEST_F(WorkstationWindow, ACopyPrinterChangedKeepsARealPrinterAndTheFlag)
{
    TAlapForm f(dm());
    open(f);
    // The smallest size the layout allows has to fit a 1280 by 700 screen area; a wider label or
    // an extra row can break this.
    EXPECT_LE(f.minimumSizeHint().width(), 1280);
    EXPECT_LE(f.minimumSizeHint().height(), 700);
    EXPECT_FALSE(f.Mentes->isEnabled());
    EXPECT_FALSE(f.Panel_online->isHidden());
    // The read-only box is on at opening and keeps the connection fields disabled, which is why
    // the port test unchecks it first.
    EXPECT_TRUE(f.CheckBox_Readonly->isChecked());
    EXPECT_FALSE(f.Edit_host->isEnabled());
    // The array counts from 0, so index 2 is the third copy, saved as PrinterSzamla3.
    QComboBox* copy3 = f.ComboBoxPrinterSzamlaN[2];
    copy3->setCurrentIndex(copy3->findText("Canon"));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand to run the form's handler.
    emit copy3->activated(copy3->currentIndex());
    EXPECT_EQ(f.ComboBoxPrinterSzamla->currentText(), settings::valtozoNyomtatoText());
    EXPECT_TRUE(f.Mentes->isEnabled());
    EXPECT_FALSE(f.Kilepes->isEnabled());
    click(f, "MentesButton");
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla, "HP");
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla3, "Canon");
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla_multi, "1");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'ALAP BEÁLLÍTÁSOK' "
                                   "AND leiras = 'Számlanyomtató 3. példány módosítása: Canon'")),
              1);
    // The search covers the whole log, not just one operation, so a row written for the invoice
    // printer itself would be caught too.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras LIKE '%változó%'")), 0);
    // The invoice printer chosen again puts every copy on it.
    f.ComboBoxPrinterSzamla->setCurrentIndex(f.ComboBoxPrinterSzamla->findText("Canon"));
    emit f.ComboBoxPrinterSzamla->activated(f.ComboBoxPrinterSzamla->currentIndex());
    click(f, "MentesButton");
    // The fifth copy was still on HP after the first save, so Canon here shows that the choice
    // reached the copies not touched before. The flag falls back to 0 because nothing differs any
    // more.
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla5, "Canon");
    EXPECT_EQ(IniFunct::MainTable.PrinterSzamla_multi, "0");
    f.close();
    // Printer changes leave the connection alone, so closing does not ask for the program to end.
    EXPECT_EQ(m_ended, 0);
}

TEST_F(WorkstationWindow, ATooDarkColourIsRefused)
{
    TAlapForm f(dm());
    open(f);
    // One low channel is enough for a refusal: 255, 255, 127 averages about 212, more than the
    // accepted 200, 201, 202, yet it is turned down for its blue.
    f.chooseColour = [](const QColor&) { return QColor(255, 255, 127); };
    // The expected box is registered before the click, because it comes up while the click is
    // still being handled.
    dialogs->expect(settings::hatterSzinHibaText());
    click(f, "Shape_sorkiemeles");
    EXPECT_FALSE(f.isChanged());
    // Three different channel values reveal a swapped order: the right packing gives 13289928, red
    // and blue exchanged would give 13158858.
    f.chooseColour = [](const QColor&) { return QColor(200, 201, 202); };
    click(f, "Shape_sorkiemeles");
    EXPECT_TRUE(f.isChanged());
    click(f, "MentesButton");
    EXPECT_EQ(IniFunct::MainTable.Nyomtatvany_sorkiemeles, 200 + 201 * 256 + 202 * 65536);
    f.close();
}

// The login comes before the form is built, so the form is set up for bea. Her look is stored in
// her own _setup row.
TEST_F(WorkstationWindow, APlainUserSeesNoSenderPanelAndKeepsHisLook)
{
    logIn(QStringLiteral("bea"));
    TAlapForm f(dm());
    open(f);
    EXPECT_TRUE(f.Panel_online->isHidden());
    f.LookColorMain->setCurrentIndex(3);
    emit f.LookColorMain->activated(3);
    click(f, "MentesButton");
    // The stored number is one more than the combo's index: index 3 is saved as 4.
    EXPECT_EQ(count(QStringLiteral("SELECT color_main FROM _setup WHERE userid = 'bea'")), 4);
    // A change of look alone leaves no row under this operation in the log.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'ALAP BEÁLLÍTÁSOK'")), 0);
    f.close();
}

// Two forms in turn: the first gives up its changed port, the second saves it. Only the saved
// change may end the program. The inner block destroys the first form before the second one reads
// the settings.
TEST_F(WorkstationWindow, AChangedPortEndsTheProgramAfterTheBoxAnUnsavedOneDoesNot)
{
    {
        TAlapForm f(dm());
        open(f);
        f.CheckBox_Readonly->setChecked(false);
        f.Edit_port->setText(QStringLiteral("5433"));
        // Closing with unsaved changes asks first; Yes drops them, so MainTable keeps port 5432
        // and the counter stays at 0.
        dialogs->expect(QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                       "Jóváhagyja a tranzakció megszakítását?"),
                        platform::ui::DialogButton::Yes);
        f.close();
        EXPECT_EQ(m_ended, 0);
        EXPECT_EQ(IniFunct::MainTable.Port, "5432");
    }
    TAlapForm f(dm());
    open(f);
    f.CheckBox_Readonly->setChecked(false);
    f.Edit_password->setText(QStringLiteral("uj-jelszo"));
    f.Edit_port->setText(QStringLiteral("5433"));
    click(f, "MentesButton");
    EXPECT_TRUE(f.restartNeeded());
    // The log records that the password changed but must not contain the password itself, hence
    // one search for the text and one for the neutral entry.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras LIKE '%uj-jelszo%'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _masterlog WHERE leiras = 'PASSWORD megváltoztatása'")), 1);
    // The notice comes on closing, not on saving, and endProgram is called exactly once.
    dialogs->expect(QStringLiteral("Az adatbázis kapcsolat adatai módosultak.\r"
                                   "A program újraindítására van szükség a beállítások teszteléséhez."));
    f.close();
    EXPECT_EQ(m_ended, 1);
}

} // namespace

namespace {

// Drives the global settings window through the names its control method accepts, mostly columns
// of _setup_main. Tests change a control, save, then read the table back with SQL, so they check
// what was stored and not just what is shown.
class GlobalWindow : public settingstest::SettingsTest {
protected:
    GlobalWindow() : SettingsTest("settings_global_window") {}
    void open(TAlap_mainForm& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // Selects by the stored value in the item data, not by position: in the quota status list 12
    // is at index 5. A value the list does not offer makes findData return -1, which clears the
    // selection, so the checks after saving are what notice it.
    void choose(TAlap_mainForm& f, const char* column, int value)
    {
        auto* cb = qobject_cast<QComboBox*>(f.control(QLatin1String(column)));
        ASSERT_TRUE(cb) << column;
        cb->setCurrentIndex(cb->findData(value));
        emit cb->activated(cb->currentIndex());
    }
};

TEST_F(GlobalWindow, OnlyTheChangedColumnsAreSavedBesideAnotherAdministratorsChange)
{
    // The row may already exist, so a conflict on kod is ignored.
    exec(QStringLiteral("INSERT INTO tulajdonos (kod) VALUES (1) ON CONFLICT (kod) DO NOTHING"));
    TAlap_mainForm f(dm());
    open(f);
    EXPECT_LE(f.minimumSizeHint().width(), 1280);
    EXPECT_LE(f.minimumSizeHint().height(), 700);
    EXPECT_EQ(f.PageControl->count(), 7);
    EXPECT_FALSE(f.Mentes->isEnabled());
    choose(f, "szamla_peldanyszam", 3);
    EXPECT_TRUE(f.Mentes->isEnabled());
    EXPECT_FALSE(f.Kilepes->isEnabled());
    // Meanwhile another administrator changes another setting.
    exec(QStringLiteral("UPDATE _setup_main SET nyugta_peldanyszam = 4"));
    // The save comes after the other administrator's update. A form writing back the whole row it
    // read at opening would undo that update here.
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("MentesButton")), Qt::LeftButton);
    EXPECT_FALSE(f.isChanged());
    // Both columns are checked in one number: 3 * 10 + 4 = 34. A lost update would show in the
    // last digit.
    EXPECT_EQ(count(QStringLiteral("SELECT szamla_peldanyszam * 10 + nyugta_peldanyszam FROM _setup_main")), 34);
    f.close();
}

// Every drop-down list on every tab shows its longest item whole, also the
// ones filled from the tables after the window opened.
TEST_F(GlobalWindow, EveryComboShowsItsLongestItemWhole)
{
    exec(QStringLiteral("INSERT INTO tulajdonos (kod) VALUES (1) ON CONFLICT (kod) DO NOTHING"));
    // A long accented template name gives a table-filled list an item wide enough to test the fit.
    exec(QStringLiteral("INSERT INTO email_sablon (sablonnev) VALUES ('Havi egyenlegközlő levél a késedelmes vevőknek')"));
    TAlap_mainForm f(dm());
    open(f);
    // The findings are compared as one text, so a failure prints every clipped combo instead of a
    // bare count.
    EXPECT_EQ(settingstest::clippedCombos(f.PageControl).join(QLatin1Char('\n')).toStdString(), "");
    f.close();
}

TEST_F(GlobalWindow, PicturesOverTheLimitAreRefusedAndTheSimpleHeaderDropsTheImage)
{
    QTemporaryDir dir;
    const QString big = dir.path() + QStringLiteral("/nagy.jpg");
    const QString small = dir.path() + QStringLiteral("/kicsi.jpg");
    // The sizes sit on either side of the limit: 300000 bytes is still accepted, 300001 is not.
    // The content is just repeated letters, so loading cannot depend on decoding a picture. Each
    // file is closed when its QFile leaves the loop body, before the form reads it.
    for (const auto& [path, size] : {std::pair{big, 300001}, std::pair{small, 300000}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'j'));
    }
    TAlap_mainForm f(dm());
    open(f);
    // Stands in for the file chooser, which would otherwise wait for a user.
    f.choosePicture = [&] { return big; };
    auto* load = f.findChild<QPushButton*>(QStringLiteral("Betolt_level_fejresz_grafika"));
    ASSERT_TRUE(load);
    dialogs->expect(QStringLiteral("A betöltendő fájl mérete nagyobb 300 KByte-nál!"));
    load->click();
    EXPECT_FALSE(f.isChanged());
    f.choosePicture = [&] { return small; };
    load->click();
    // Loading a picture also switches the header type to 2, without the type combo being touched.
    EXPECT_EQ(f.row().value("level_fejresz_tipus").toInt(), 2);
    EXPECT_EQ(f.row().value("level_fejresz_grafika").toByteArray().size(), 300000);
    f.MentesExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT length(level_fejresz_grafika) FROM _setup_main")), 300000);
    // Going back to type 1 empties the picture in the form's row at once; the table follows only
    // with the save below.
    choose(f, "level_fejresz_tipus", 1);
    EXPECT_TRUE(f.row().value("level_fejresz_grafika").isNull());
    f.MentesExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup_main WHERE level_fejresz_grafika IS NULL")), 1);
    f.close();
}

// Follows the quota status from the combo to the database: the value chosen is stored in
// _setup_main, and getpartner_tartozas must then return it for a partner over both limits. The
// other columns set on the way check that their lists offer the expected values.
TEST_F(GlobalWindow, TheFirstTabOffersTheValuesTheRulesReadAndTheQuotaStatusReachesThePartner)
{
    exec(QStringLiteral("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró') ON CONFLICT DO NOTHING"));
    // A partner over both of its limits (a debt of 0 is above -1).
    exec(QStringLiteral("INSERT INTO partner (kod, nev, lejart_tartozas, osszes_tartozas, kvota_engedely) "
                        "VALUES (700, 'Adós Kft', -1, -1, 0)"));
    TAlap_mainForm f(dm());
    open(f);
    auto* status = qobject_cast<QComboBox*>(f.control(QStringLiteral("kvota_engedely_statusz_11")));
    ASSERT_TRUE(status);
    QStringList texts;
    QList<int> values;
    for (int i = 0; i < status->count(); ++i) {
        texts << status->itemText(i);
        values << status->itemData(i).toInt();
    }
    // The same three states come twice, automatic as 0 to 2 and manual as 10 to 12, so 2 and 12
    // are both "letiltva".
    EXPECT_EQ(values, (QList<int>{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(texts[2], "Automata: letiltva");
    EXPECT_EQ(texts[5], "Manuális: letiltva");
    for (const char* column : {"kvota_engedely_statusz_00", "kvota_engedely_statusz_01", "kvota_engedely_statusz_10"})
        EXPECT_EQ(qobject_cast<QComboBox*>(f.control(QLatin1String(column)))->count(), 6) << column;
    auto* rendszer = qobject_cast<QCheckBox*>(f.control(QStringLiteral("kvota_engedely_rendszer")));
    ASSERT_TRUE(rendszer);
    // A click toggles the box, so it is sent only when the box is off; unlike setChecked it also
    // emits clicked.
    if (!rendszer->isChecked()) rendszer->click();
    choose(f, "kvota_engedely_statusz_11", 2);
    choose(f, "arazasimod", 3);
    choose(f, "tetel_kep_max_meret", 1024);
    choose(f, "tetel_kep_atmeretezes", 600);
    choose(f, "termek_visszahozas_engedelyezett_idoszaka_napban", 90);
    // The list shows a size in words while its item data keeps the number: 1024 reads as 1 MByte.
    EXPECT_EQ(qobject_cast<QComboBox*>(f.control(QStringLiteral("tetel_kep_max_meret")))->currentText(), "1 MByte");
    EXPECT_EQ(qobject_cast<QComboBox*>(f.control(QStringLiteral("arazasimod")))->count(), 4);
    // The currencies are picked from the currency table.
    auto* deviza = qobject_cast<QComboBox*>(f.control(QStringLiteral("deviza_nev_masodlagos")));
    ASSERT_TRUE(deviza);
    ASSERT_GE(deviza->findText(QStringLiteral("EUR")), 0);
    ASSERT_GE(deviza->findText(QStringLiteral("HUF")), 0);
    // Currencies are chosen by their text, since the choose helper takes only whole numbers.
    deviza->setCurrentIndex(deviza->findText(QStringLiteral("EUR")));
    emit deviza->activated(deviza->currentIndex());
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("MentesButton")), Qt::LeftButton);
    EXPECT_FALSE(f.isChanged());
    EXPECT_EQ(scalar(QStringLiteral("SELECT deviza_nev_masodlagos || ',' || arazasimod || ',' || tetel_kep_max_meret || ',' "
                                    "|| tetel_kep_atmeretezes || ',' || termek_visszahozas_engedelyezett_idoszaka_napban "
                                    "FROM _setup_main")),
              "EUR,3,1024,600,90");
    EXPECT_EQ(scalar(QStringLiteral("SELECT kvota_engedely_rendszer || ',' || kvota_engedely_statusz_11 FROM _setup_main")),
              "1,2");
    // The database's quota check gives the partner the status chosen.
    EXPECT_EQ(count(QStringLiteral("SELECT kvota_statusz FROM getpartner_tartozas(700, current_date, false)")), 2);
    // A second value shows that the function follows the setting; a fixed 2 would have passed the
    // first check.
    choose(f, "kvota_engedely_statusz_11", 12);
    f.MentesExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT kvota_statusz FROM getpartner_tartozas(700, current_date, false)")), 12);
    f.close();
}

// These three fields go by dotted names instead of column names. The test types them in, saves,
// and checks them from two sides: the mail parameters built from the stored settings, and a second
// window opened afterwards.
TEST_F(GlobalWindow, TheMonthlyStatisticsMailsAddresseeGreetingAndSignatureAreSetOnTheMailTab)
{
    TAlap_mainForm f(dm());
    open(f);
    auto* cimzett = qobject_cast<QLineEdit*>(f.control(QStringLiteral("havi_level.cimzett")));
    auto* megszolitas = qobject_cast<QPlainTextEdit*>(f.control(QStringLiteral("havi_level.megszolitas")));
    auto* alairas = qobject_cast<QPlainTextEdit*>(f.control(QStringLiteral("havi_level.alairas")));
    ASSERT_TRUE(cimzett && megszolitas && alairas);
    // The page has to be current before typing, so that the field is visible when the key events
    // arrive.
    f.PageControl->setCurrentIndex(4);
    QTest::keyClicks(cimzett, QStringLiteral("stat@sorvane.example"));
    // (typed text beyond ASCII goes in as the keyboard's input would)
    megszolitas->insertPlainText(QStringLiteral("Tisztelt Kovács Úr!"));
    alairas->insertPlainText(QStringLiteral("Nagy Anna, Szeged"));
    EXPECT_TRUE(f.isChanged());
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("MentesButton")), Qt::LeftButton);
    EXPECT_FALSE(f.isChanged());
    // The mail the statistics window prepares.
    const QStringList params =
        custom::haviLevelParameterek(custom::haviLevelBeallitas(conn()), {QStringLiteral("Időszak: x")});
    // The body is the greeting, a fixed sentence, the lines passed in and the signature under
    // "Üdvözlettel", with CRLF line ends. Changing the wording or the blank lines breaks this
    // comparison.
    EXPECT_EQ(params, (QStringList{"to=stat@sorvane.example", "subject=" + custom::haviStatisztikaCim(),
                                   "body=Tisztelt Kovács Úr!\r\n\r\nAlább küldöm a tárgyéves havi statisztikát.\r\n\r\n"
                                   "Időszak: x\r\n\r\nÜdvözlettel\r\nNagy Anna, Szeged"}));
    // Shown again as stored.
    f.close();
    TAlap_mainForm g(dm());
    open(g);
    EXPECT_EQ(qobject_cast<QLineEdit*>(g.control(QStringLiteral("havi_level.cimzett")))->text(), "stat@sorvane.example");
    g.close();
}

// A plain user may open the window and change a control; the refusal comes at saving. The change
// then stays pending, so it is undone before the window is closed.
TEST_F(GlobalWindow, APlainUserIsRefusedAndNothingIsWritten)
{
    logIn(QStringLiteral("kezelo"));
    TAlap_mainForm f(dm());
    open(f);
    choose(f, "szamla_peldanyszam", 5);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("MentesButton")), Qt::LeftButton);
    EXPECT_TRUE(f.isChanged());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup_main WHERE szamla_peldanyszam = 5")), 0);
    f.VisszavonasExecute();
    f.close();
}

} // namespace

namespace {

// The composition is a string of nine digits: the place gives the order, the digit is the item's
// number in the original list counted from 1, and zeros fill the rest.
TEST_F(GlobalWindow, TheItemNameCompositionStoresCodeBeforeNameAndAskedNoKeepsTheKinds)
{
    // The fifth kind starts with a value of its own, so the final check can tell whether answering
    // No left it alone.
    exec(QStringLiteral("UPDATE _setup_main SET tetel_megnevezes = '000000000', tetel_megnevezes5 = '100000000'"));
    TAlap_mainForm f(dm());
    open(f);
    // The click further down does not return until the modal dialog closes, so the steps inside
    // the dialog are queued first and run from its event loop.
    QTimer::singleShot(0, [&] {
        QDialog* dlg = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())); }, 5000));
        if (!dlg) return;
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("CheckListBox_tetelmegnevezes"));
        ASSERT_EQ(list->count(), 9);
        for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
        // takeItem hands the item to the caller and insertItem gives it back to the list. With
        // "Kód" moved from row 4 to row 0, the former first item slides to row 1, so the two
        // checks below mark these two.
        QListWidgetItem* code = list->takeItem(4);
        EXPECT_EQ(code->text(), "Kód");
        list->insertItem(0, code);
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Checked);
        dlg->findChild<QLineEdit*>(QStringLiteral("Edit_delimiter"))->setText(QStringLiteral("-"));
        dlg->findChild<QPushButton*>(QStringLiteral("RogzitesButton"))->click();
    });
    dialogs->expect(QStringLiteral("Felülírja minden bizonylat tétel megnevezés beállítását?"),
                    platform::ui::DialogButton::No);
    f.findChild<QPushButton*>(QStringLiteral("TetelMegnevezes_0"))->click();
    // "Kód" was the fifth item and "Név" the first, so code before name gives 5, then 1, then
    // seven zeros. The field shows the same choice as names joined by the delimiter.
    EXPECT_EQ(f.row().value("tetel_megnevezes").toString(), "510000000");
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.control(QStringLiteral("tetel_megnevezes")))->text(), "Kód-Név");
    f.MentesExecute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT tetel_megnevezes || '/' || tetel_megnevezes_delimiter || '/' || "
                                    "tetel_megnevezes5 FROM _setup_main")),
              "510000000/-/100000000");
    f.close();
}

} // namespace
