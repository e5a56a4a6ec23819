// The per-user settings window offscreen: a user without a row gets one on
// save, the rights buttons, the question before dropping changes, the
// refusal for a non-administrator and the warehouses withdrawn at once.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QPushButton>

#include "../settings_fixture.h"
#include "data/dm.h"
#include "platform/ui/dialog_service.h"
#include "settings/window/alap_mukodesi_form.h"

namespace {

class PerUserWindow : public settingstest::SettingsTest {
protected:
    PerUserWindow() : SettingsTest("settings_per_user_window") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, superuser) VALUES (904, 'Új Ubul', 'ubul', 0)"));
        exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (801, 'Bolt'), (802, 'Telep')"));
    }
    void choose(TAlap_mukodesiForm& f, const QString& user)
    {
        f.RxLookupEditUserId->setCurrentIndex(f.RxLookupEditUserId->findData(user));
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("BetoltesButton")), Qt::LeftButton);
    }
    void click(TAlap_mukodesiForm& f, const char* name)
    {
        auto* b = f.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QCheckBox* box(TAlap_mukodesiForm& f, const char* column)
    {
        return qobject_cast<QCheckBox*>(f.control(QLatin1String(column)));
    }
};

TEST_F(PerUserWindow, AUserWithoutARowGetsOneOnSaveWithTheRightsSet)
{
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.loadedUser(), "fonok");
    // Fits the laptop's screen.
    EXPECT_LE(f.minimumSizeHint().width(), 1280);
    EXPECT_LE(f.minimumSizeHint().height(), 700);
    EXPECT_FALSE(f.Mentes->isEnabled());
    choose(f, QStringLiteral("ubul"));
    EXPECT_EQ(f.loadedUser(), "ubul");
    EXPECT_TRUE(f.FejLabel->text().endsWith("(ubul)"));
    EXPECT_TRUE(f.Mentes->isEnabled());
    EXPECT_FALSE(f.Kilepes->isEnabled());
    click(f, "JogokBe");
    EXPECT_TRUE(box(f, "torzs_jog_tetel_e")->isChecked());
    click(f, "JogokCsere");
    EXPECT_FALSE(box(f, "torzs_jog_tetel_e")->isChecked());
    click(f, "JogokCsere");
    QTest::mouseClick(box(f, "stornozas_joga"), Qt::LeftButton);
    auto* limit = qobject_cast<QComboBox*>(f.control(QStringLiteral("datareclimit")));
    limit->setCurrentIndex(limit->findText("250"));
    click(f, "MentesButton");
    EXPECT_EQ(scalar(QStringLiteral("SELECT torzs_jog_tetel_e || ',' || torzs_jog_projektek_statusz || ',' || "
                                    "stornozas_joga || ',' || datareclimit FROM _setup WHERE userid = 'ubul'")),
              "1,1,1,250");
    EXPECT_FALSE(f.Mentes->isEnabled());
    EXPECT_TRUE(f.Kilepes->isEnabled());
    f.reject();
}

TEST_F(PerUserWindow, LoadingAnotherUserAsksBeforeDroppingChanges)
{
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    choose(f, QStringLiteral("kezelo"));
    QTest::mouseClick(box(f, "stornozas_joga"), Qt::LeftButton);
    ASSERT_TRUE(f.isChanged());
    dialogs->expect(QStringLiteral("Az másik munkatárs beállításainak betöltése a jelenlegi módosítások "
                                   "elvesztésével fog járni.\rJóváhagyja a módosítások visszavonását?"),
                    platform::ui::DialogButton::No);
    choose(f, QStringLiteral("bea"));
    EXPECT_EQ(f.loadedUser(), "kezelo");
    EXPECT_TRUE(f.isChanged());
    dialogs->expect(QStringLiteral("Az másik munkatárs beállításainak betöltése a jelenlegi módosítások "
                                   "elvesztésével fog járni.\rJóváhagyja a módosítások visszavonását?"),
                    platform::ui::DialogButton::Yes);
    choose(f, QStringLiteral("bea"));
    EXPECT_EQ(f.loadedUser(), "bea");
    EXPECT_FALSE(f.isChanged());
    f.reject();
}

TEST_F(PerUserWindow, ANonAdministratorIsRefusedAndNothingIsWritten)
{
    logIn(QStringLiteral("kezelo"));
    exec(QStringLiteral("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1"));
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.loadedUser(), "kezelo");
    QTest::mouseClick(box(f, "stornozas_joga"), Qt::LeftButton);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    click(f, "MentesButton");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _setup WHERE userid = 'kezelo' AND stornozas_joga = 1")), 0);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    click(f, "RaktarMindVisszavon");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = 902 AND engedelyezett = 0")), 0);
    f.VisszavonasExecute();
    f.reject();
}

TEST_F(PerUserWindow, AnAdministratorWithdrawsAndAllowsWarehousesAtOnce)
{
    exec(QStringLiteral("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1"));
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    choose(f, QStringLiteral("bea"));
    EXPECT_TRUE(f.PageControl->isTabVisible(6));
    EXPECT_FALSE(f.PageControl->isTabVisible(5));
    click(f, "RaktarMindVisszavon");
    EXPECT_EQ(f.RaktarEngedelyezett->count(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = 903 AND engedelyezett = 1")), 0);
    f.RaktarEngedelyezheto->setCurrentRow(0);
    const QString chosen = f.RaktarEngedelyezheto->currentItem()->text();
    click(f, "RaktarEngedelyez");
    ASSERT_EQ(f.RaktarEngedelyezett->count(), 1);
    EXPECT_EQ(f.RaktarEngedelyezett->item(0)->text(), chosen);
    f.reject();
}

} // namespace
