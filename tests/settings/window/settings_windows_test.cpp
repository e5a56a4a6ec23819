// The password change, settings copy and owner firm windows, offscreen with
// real events.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "../settings_fixture.h"
#include "data/dm_connection.h"
#include "platform/password/password.h"
#include "settings/window/alap_masolas_form.h"
#include "settings/window/passwd_form.h"
#include "settings/window/tulajdonos_form.h"

namespace {

// Runs three dialogs against the test database: fields are filled with real keys, the action is
// triggered, and the stored row is read back with SQL. open() shows a window and waits until it is
// exposed; type() replaces a field's content. Dialogs are announced with dialogs->expect before
// the click that raises them. The password tests also depend on the LoggedIn flag of the shared
// IniFunct::MainTable, which they set themselves.
class SettingsWindows : public settingstest::SettingsTest {
protected:
    SettingsWindows() : SettingsTest("settings_windows") {}
    template <typename F>
    void open(F& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        // Without this the keys would be added to the old text, and the second attempt at a
        // password would join onto the first.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(SettingsWindows, APasswordChangeChecksTheCurrentOneAndEmptiesTheBoxes)
{
    logIn(QStringLiteral("kezelo"));
    IniFunct::MainTable.LoggedIn = true;
    TPasswdForm f(dm(), mainConnectionOf(dm()));
    open(f);
    EXPECT_EQ(f.EditUserId->text(), "kezelo");
    EXPECT_TRUE(f.EditUserId->isReadOnly());
    // Differs from the right password just in its capital, so the check must be case-sensitive.
    type(f.EditPass, QStringLiteral("Titok"));
    type(f.EditNewPass1, QStringLiteral("uj-jelszo"));
    type(f.EditNewPass2, QStringLiteral("uj-jelszo"));
    dialogs->expect(QStringLiteral("Hibásan megadott jelenlegi jelszó!"));
    QTest::mouseClick(f.BitBtnPost, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    type(f.EditPass, QStringLiteral("titok"));
    // The first new box still holds its text after the refusal, so one letter changed here makes
    // the pair differ.
    type(f.EditNewPass2, QStringLiteral("un-jelszo"));
    dialogs->expect(QStringLiteral("A két mezőben megadott új jelszó nem egyezik meg egymással!"));
    QTest::mouseClick(f.BitBtnPost, Qt::LeftButton);
    // type() left the focus on EditNewPass2, so finding it here shows that the window moved it
    // back.
    EXPECT_TRUE(f.EditNewPass1->hasFocus());
    // fewer than 8 characters: refused, nothing stored
    type(f.EditNewPass1, QStringLiteral("rovid"));
    // Both boxes get the same five letters, so the pair matches and the length rule is what
    // refuses.
    type(f.EditNewPass2, QStringLiteral("rovid"));
    dialogs->expect(platform::shortPasswordText());
    QTest::mouseClick(f.BitBtnPost, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    type(f.EditNewPass1, QStringLiteral("uj-jelszo"));
    type(f.EditNewPass2, QStringLiteral("uj-jelszo"));
    dialogs->expect(QStringLiteral("A jelszó módosítás megtörtént."));
    QTest::mouseClick(f.BitBtnPost, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.EditPass->text().isEmpty());
    EXPECT_TRUE(f.EditNewPass1->text().isEmpty());
    // The column holds a hash, so the password is verified against it instead of compared.
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("uj-jelszo"),
                                         scalar(QStringLiteral("SELECT pass FROM munkatars WHERE userid = 'kezelo'"))));
    // a second change checks against the new password
    open(f);
    type(f.EditPass, QStringLiteral("uj-jelszo"));
    // Exactly 8 characters, the shortest length accepted.
    type(f.EditNewPass1, QStringLiteral("harmadik"));
    type(f.EditNewPass2, QStringLiteral("harmadik"));
    dialogs->expect(QStringLiteral("A jelszó módosítás megtörtént."));
    f.Modositas->trigger();
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("harmadik"),
                                         scalar(QStringLiteral("SELECT pass FROM munkatars WHERE userid = 'kezelo'"))));
}

TEST_F(SettingsWindows, NobodyLoggedInClosesThePasswordWindowAtOnce)
{
    IniFunct::MainTable.LoggedIn = false;
    TPasswdForm f(dm(), mainConnectionOf(dm()));
    // Not open(): the window may close before it is exposed, and the wait would then fail.
    // QTRY_VERIFY lets events run until the closing has happened.
    f.show();
    QTRY_VERIFY(!f.isVisible());
}

TEST_F(SettingsWindows, TheCopyWindowCopiesBetweenTheChosenUsers)
{
    exec(QStringLiteral("INSERT INTO _buttons (userid, button, caption) VALUES ('kezelo', 1, 'Számla')"));
    TAlap_masolasForm f(dm());
    open(f);
    EXPECT_EQ(f.RxLookupEditUserId_Cel->currentIndex(), -1);
    // nothing chosen as target: nothing happens, no box
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    f.RxLookupEditUserId_Forras->setCurrentIndex(f.RxLookupEditUserId_Forras->findData(QStringLiteral("kezelo")));
    f.RxLookupEditUserId_Cel->setCurrentIndex(f.RxLookupEditUserId_Cel->findData(QStringLiteral("bea")));
    dialogs->expect(QStringLiteral("Kész."));
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    // string_agg joins the captions of the target user, so a row copied twice would show as a
    // second caption after a comma.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(caption, ',') FROM _buttons WHERE userid = 'bea'")), "Számla");
    // a user who is no administrator is refused
    logIn(QStringLiteral("kezelo"));
    // The window was opened by an administrator and stays open while the login changes, so the
    // role must be checked at the copying itself.
    f.RxLookupEditUserId_Cel->setCurrentIndex(f.RxLookupEditUserId_Cel->findData(QStringLiteral("fonok")));
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _buttons WHERE userid = 'fonok'")), 0);
    f.reject();
}

TEST_F(SettingsWindows, TheOwnerWindowShowsTheNameAndWritesOnlyWhatItMay)
{
    exec(QStringLiteral("DELETE FROM tulajdonos"));
    // The stored password is there to be kept: the box shows none of it, and leaving the box empty
    // must not erase it.
    exec(QStringLiteral("INSERT INTO tulajdonos (kod, nev1, adoszam, nav_password) VALUES (1, 'Cég Kft.', '12345678-2-13', 'régi')"));
    TTulajdonosForm f(dm());
    open(f);
    auto* nev1 = qobject_cast<QLineEdit*>(f.control(QStringLiteral("nev1")));
    auto* telefon = qobject_cast<QLineEdit*>(f.control(QStringLiteral("telefon")));
    auto* pass = qobject_cast<QLineEdit*>(f.control(QStringLiteral("nav_password")));
    auto* key = qobject_cast<QLineEdit*>(f.control(QStringLiteral("nav_xmlkey1")));
    ASSERT_TRUE(nev1 && telefon && pass && key);
    EXPECT_EQ(nev1->text(), "Cég Kft.");
    EXPECT_TRUE(nev1->isReadOnly());
    EXPECT_TRUE(pass->text().isEmpty());
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.Mentes->isEnabled());
    type(telefon, QStringLiteral("06-1-222"));
    type(key, QStringLiteral("kulcs"));
    QTest::mouseClick(qobject_cast<QCheckBox*>(f.control(QStringLiteral("kisadozo"))), Qt::LeftButton);
    EXPECT_TRUE(f.Mentes->isEnabled());
    f.Mentes->trigger();
    EXPECT_FALSE(f.Mentes->isEnabled());
    // Left untouched, nav_password keeps its old value, while the newly typed key is stored and
    // its box emptied afterwards.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev1 || '|' || telefon || '|' || kisadozo || '|' || nav_password || '|' || "
                                    "nav_xmlkey1 FROM tulajdonos")),
              "Cég Kft.|06-1-222|1|régi|kulcs");
    EXPECT_TRUE(key->text().isEmpty());
    f.reject();
}

TEST_F(SettingsWindows, TheOwnerWindowOnAnEmptyTableMakesTheRowOnSave)
{
    exec(QStringLiteral("DELETE FROM tulajdonos"));
    TTulajdonosForm f(dm());
    open(f);
    // With no row in the table saving is on from the start, without an edit, unlike the window on
    // an existing row.
    EXPECT_TRUE(f.Mentes->isEnabled());
    type(qobject_cast<QLineEdit*>(f.control(QStringLiteral("nev2"))), QStringLiteral("Masodik sor"));
    f.Mentes->trigger();
    // The new row gets kod 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev2 FROM tulajdonos WHERE kod = 1")), "Masodik sor");
    f.reject();
}

} // namespace
