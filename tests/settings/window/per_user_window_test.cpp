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
#include "combo_fit.h"
#include "platform/ui/dialog_service.h"
#include "settings/window/alap_mukodesi_form.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include <QtWidgets/QLineEdit>

namespace {

// Drives the per-user settings form with real clicks and key presses, then reads _setup and
// _raktar_engedely to see what was stored. Each test builds its own TAlap_mukodesiForm and waits
// until it is exposed before sending events. The usual path is choose() to load a user, click() or
// box() to change something, then a save and an SQL check. Dialogs are announced with
// dialogs->expect before the action that raises them. The last test swaps the shared pickers for
// fakes and puts the old ones back.
class PerUserWindow : public settingstest::SettingsTest {
protected:
    PerUserWindow() : SettingsTest("settings_per_user_window") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        // User 904 is given no _setup row here. The test of saving a new row needs that, and the
        // lookup test resolves 904 to this name.
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, superuser) VALUES (904, 'Új Ubul', 'ubul', 0)"));
        exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e) VALUES (801, 'Bolt'), (802, 'Telep')"));
    }
    // Selects by the stored user id rather than the text shown, then clicks BetoltesButton to
    // load. When findData finds no such user it gives -1, which clears the selection.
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

TEST_F(PerUserWindow, CodesShowTheirNamesTheLanguageIsPickedByNameAndTheSectionsHaveHeadings)
{
    exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (700, 'Vevő Bt')"));
    exec(QStringLiteral("INSERT INTO projekt_statusz (kod, lang_0000040e) VALUES (31, 'Folyamatban')"));
    exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e) VALUES (32, 'Építés')"));
    exec(QStringLiteral("INSERT INTO projekt_utemezes (kod, lang_0000040e) VALUES (33, 'Heti')"));
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Column, code to type and the name expected beside it. The codes are those inserted above and
    // in SetUp.
    const struct {
        const char* column;
        const char* code;
        const char* name;
    } codes[] = {
        {"kizarolagos_raktar_kod", "801", "Bolt"},
        {"nyugta_default_partner", "700", "Vevő Bt"},
        {"projektszallito_default_partner", "700", "Vevő Bt"},
        {"arajanlat_default_partner", "700", "Vevő Bt"},
        {"alapertelmezett_szuro_projekt_statusz_kod", "31", "Folyamatban"},
        {"alapertelmezett_szuro_projekt_besorolas_kod", "32", "Építés"},
        {"alapertelmezett_szuro_projekt_utemezes_kod", "33", "Heti"},
        {"alapertelmezett_szuro_projekt_ellenorzi_kod", "904", "Új Ubul"},
        {"alapertelmezett_szuro_projekt_partner_kod", "700", "Vevő Bt"},
    };
    for (const auto& c : codes) {
        auto* e = qobject_cast<QLineEdit*>(f.control(QLatin1String(c.column)));
        ASSERT_TRUE(e) << c.column;
        // Typed keys are added to what the field holds, so a code left from the loaded row would
        // spoil the lookup.
        e->clear();
        QTest::keyClicks(e, QLatin1String(c.code));
        ASSERT_TRUE(f.nameOf(QLatin1String(c.column))) << c.column;
        EXPECT_EQ(f.nameOf(QLatin1String(c.column))->text(), QString::fromUtf8(c.name)) << c.column;
    }
    // An unknown code shows no name.
    auto* raktar = qobject_cast<QLineEdit*>(f.control(QStringLiteral("kizarolagos_raktar_kod")));
    raktar->clear();
    QTest::keyClicks(raktar, QStringLiteral("999"));
    EXPECT_TRUE(f.nameOf(QStringLiteral("kizarolagos_raktar_kod"))->text().isEmpty());
    raktar->clear();
    QTest::keyClicks(raktar, QStringLiteral("802"));

    auto* lang = qobject_cast<QComboBox*>(f.control(QStringLiteral("lang")));
    ASSERT_TRUE(lang);
    ASSERT_GE(lang->findText(QStringLiteral("Német")), 0);
    EXPECT_EQ(lang->itemText(0), "Magyar");
    lang->setCurrentIndex(lang->findText(QStringLiteral("Német")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to stand for that choice.
    emit lang->activated(lang->currentIndex());
    click(f, "MentesButton");
    // The language is picked by name but stored as a code, 00000407 here. In SQL || gives NULL
    // when one part is NULL, so all four columns must be filled for the text to match.
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang || ',' || kizarolagos_raktar_kod || ',' || nyugta_default_partner || ',' "
                                    "|| alapertelmezett_szuro_projekt_statusz_kod FROM _setup WHERE userid = 'fonok'")),
              "00000407,802,700,31");
    // Shown again from the row: the names beside the stored codes.
    f.reject();
    f.show();
    EXPECT_EQ(f.nameOf(QStringLiteral("kizarolagos_raktar_kod"))->text(), "Telep");
    EXPECT_EQ(qobject_cast<QComboBox*>(f.control(QStringLiteral("lang")))->currentText(), "Német");

    QStringList headings;
    for (QLabel* l : f.findChildren<QLabel*>()) headings << l->text();
    for (const char* h : {"VONALKÓD kezelés beállításai", "MINDEN bizonylatra érvényes beállítások",
                          "RAKTÁRMOZGÁS BIZONYLATOK - beállításai"})
        EXPECT_TRUE(headings.contains(QStringLiteral("<b>") + QString::fromUtf8(h) + QStringLiteral("</b>"))) << h;
    f.reject();
}

// Every drop-down list on every tab shows its longest item whole.
TEST_F(PerUserWindow, EveryComboShowsItsLongestItemWhole)
{
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(settingstest::clippedCombos(f.PageControl).join(QLatin1Char('\n')).toStdString(), "");
    f.close();
}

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
    // Nothing has been edited, yet saving is already on and leaving is off: a user without a row
    // counts as unsaved until the row is made.
    EXPECT_TRUE(f.Mentes->isEnabled());
    EXPECT_FALSE(f.Kilepes->isEnabled());
    click(f, "JogokBe");
    EXPECT_TRUE(box(f, "torzs_jog_tetel_e")->isChecked());
    // JogokBe ticks the box and JogokCsere inverts it, so the two inversions give 1, 0, 1 and the
    // saved value is 1.
    click(f, "JogokCsere");
    EXPECT_FALSE(box(f, "torzs_jog_tetel_e")->isChecked());
    click(f, "JogokCsere");
    // This box is clicked on its own and is saved as 1, so it was still off after JogokBe: the
    // rights buttons do not cover it.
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
    // Announced before the click, because the question comes up while choose() is still running.
    // The answer No must leave both the user and the change in place.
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
    // 902 is the logged-in user's kod. Withdrawing would leave rows with engedelyezett = 0, so
    // none may exist.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = 902 AND engedelyezett = 0")), 0);
    f.VisszavonasExecute();
    f.reject();
}

TEST_F(PerUserWindow, AnAdministratorWithdrawsAndAllowsWarehousesAtOnce)
{
    // With this column at 1 the window shows tab 6 and hides tab 5, as checked below. It is set
    // before the form is built.
    exec(QStringLiteral("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1"));
    TAlap_mukodesiForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    choose(f, QStringLiteral("bea"));
    EXPECT_TRUE(f.PageControl->isTabVisible(6));
    EXPECT_FALSE(f.PageControl->isTabVisible(5));
    click(f, "RaktarMindVisszavon");
    EXPECT_EQ(f.RaktarEngedelyezett->count(), 0);
    // MentesButton was not clicked: the withdrawal is written to the table by its own button.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _raktar_engedely WHERE munkatars_kod = 903 AND engedelyezett = 1")), 0);
    f.RaktarEngedelyezheto->setCurrentRow(0);
    // The text is copied before the click, as the item may leave this list when its warehouse is
    // allowed.
    const QString chosen = f.RaktarEngedelyezheto->currentItem()->text();
    click(f, "RaktarEngedelyez");
    ASSERT_EQ(f.RaktarEngedelyezett->count(), 1);
    EXPECT_EQ(f.RaktarEngedelyezett->item(0)->text(), chosen);
    f.reject();
}

} // namespace

namespace {

// Stands in for a master window: pick() notes the code it was asked to start from and gives back
// the fixed answer. An empty code plays the user who chooses nothing.
struct AnswerPicker : pick::Picker {
    explicit AnswerPicker(QString code) : code(std::move(code)) {}
    pick::PickResult pick(const pick::PickRequest& request) override
    {
        asked = request.KeresettKod;
        return {code, {}};
    }
    QString code;
    // Stays -1 until pick() is called, so a call that did not come differs from one with code 0.
    int asked = -1;
};

TEST_F(PerUserWindow, CodeFieldsArePickedInTheirMasterWindows)
{
    auto warehouses = std::make_shared<AnswerPicker>(QStringLiteral("802"));
    auto partners = std::make_shared<AnswerPicker>(QString());
    // std::exchange puts the fake into the shared service and hands back the old picker for the
    // end of the test. The test keeps its own shared_ptr to read asked later.
    auto previousW = std::exchange(app::services().picker<pick::RaktarPicker>(), warehouses);
    auto previousP = std::exchange(app::services().picker<pick::PartnerPicker>(), partners);
    {
        TAlap_mukodesiForm f(dm());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto* code = qobject_cast<QLineEdit*>(f.control(QStringLiteral("kizarolagos_raktar_kod")));
        ASSERT_TRUE(code);
        code->setText(QStringLiteral("801"));
        f.findChild<QPushButton*>(QStringLiteral("Pick_kizarolagos_raktar_kod"))->click();
        EXPECT_EQ(warehouses->asked, 801);
        EXPECT_EQ(code->text(), "802");
        EXPECT_TRUE(f.isChanged());
        // Nothing chosen: the code stays.
        auto* partner = qobject_cast<QLineEdit*>(f.control(QStringLiteral("nyugta_default_partner")));
        partner->setText(QStringLiteral("5"));
        f.findChild<QPushButton*>(QStringLiteral("Pick_nyugta_default_partner"))->click();
        EXPECT_EQ(partners->asked, 5);
        EXPECT_EQ(partner->text(), "5");
        f.VisszavonasExecute();
        f.reject();
    }
    // The pickers live in a service shared across the program, so the old ones go back for
    // whichever test runs next.
    app::services().picker<pick::RaktarPicker>() = previousW;
    app::services().picker<pick::PartnerPicker>() = previousP;
}

} // namespace
