// The staff window: login names without blanks and fixed once set, the
// write-only password, who may touch an administrator, the picker and the
// printed and exported list without passwords.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "../settings_fixture.h"
#include "platform/password/password.h"
#include "platform/ui/action_boundary.h"
#include "settings/admin/users/window/munkatars_form.h"

namespace {

// Exercises the staff form from three logins: an administrator, a user with rights on the staff
// table, and a plain user. Tests move to a row with goTo(), edit through the window or straight on
// the editor's query, save with Rogzites and read the munkatars table with row(). Going past the
// widgets shows that the rules hold at saving and not just through disabled boxes. The window
// takes its role and picker mode when it opens, so logIn and KivalasztoMod come first.
class Staff : public settingstest::SettingsTest {
protected:
    Staff() : SettingsTest("settings_staff") {}
    void open(TMunkatarsForm& f)
    {
        f.resize(1100, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Moves the form's own cursor, so what is typed afterwards goes to this row. The ASSERT ends
    // the helper, not the test that called it.
    void goTo(TMunkatarsForm& f, int kod) { ASSERT_TRUE(f.editor().query().locate(QStringLiteral("kod"), kod)); }
    // The kod is bound as $1, but columns becomes part of the SQL text, so it can be an expression
    // such as several columns joined with ||.
    QString row(int kod, const QString& columns)
    {
        return scalar(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM munkatars WHERE kod = $1"), {kod});
    }
    void save(TMunkatarsForm& f) { f.Rogzites->trigger(); }
};

TEST_F(Staff, ANewUserGetsHisLoginWithoutBlanksAndAHashedPassword)
{
    TMunkatarsForm f(dm());
    open(f);
    f.Ujtetel->trigger();
    type(f.FirstField, QStringLiteral("Kis Bela"));
    type(f.UserIdEdit, QStringLiteral("kis bela"));
    type(f.PassEdit, QStringLiteral("Jelszo12"));
    EXPECT_EQ(f.PassEdit->echoMode(), QLineEdit::Password);
    save(f);
    const QString kod = scalar(QStringLiteral("SELECT kod FROM munkatars WHERE nev = 'Kis Bela'"));
    ASSERT_FALSE(kod.isEmpty());
    // The blank typed in the login is gone: "kis bela" is stored as kisbela. The 0 and 1 show that
    // a new user is no administrator and is in use, without either box being touched.
    EXPECT_EQ(row(kod.toInt(), "userid || '/' || superuser || '/' || hasznalatban"), "kisbela/0/1");
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("Jelszo12"), row(kod.toInt(), "pass")));
    EXPECT_EQ(audit(QStringLiteral("MUNKATÁRS")).value(0), "Új tétel rögzítve: Kis Bela; kisbela; " + kod);
    EXPECT_TRUE(f.PassEdit->text().isEmpty());
    // the login name of a saved user stays
    EXPECT_TRUE(f.UserIdEdit->isReadOnly());
    f.reject();
}

TEST_F(Staff, ANewUserNeedsAPasswordAndAFreeLoginName)
{
    TMunkatarsForm f(dm());
    open(f);
    f.Ujtetel->trigger();
    type(f.FirstField, QStringLiteral("Uj Ember"));
    type(f.UserIdEdit, QStringLiteral("uj"));
    dialogs->expect(QStringLiteral("A jelszó mező nem maradhat üresen!"));
    save(f);
    // fewer than 8 characters: refused
    type(f.PassEdit, QStringLiteral("rovid7k"));
    // Seven characters were typed, one short of the limit. The refusal leaves the new row open, so
    // the next attempt goes on with the same data.
    dialogs->expect(platform::shortPasswordText());
    save(f);
    // Loses its blank and becomes kezelo, a login already taken, so uniqueness is tested on the
    // cleaned name.
    type(f.UserIdEdit, QStringLiteral("ke zelo"));
    type(f.PassEdit, QStringLiteral("eleg-hosszu"));
    dialogs->expect(settings::foglaltFelhasznaloText());
    save(f);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM munkatars WHERE nev = 'Uj Ember'")), 0);
    EXPECT_TRUE(f.editor().isEditing());
    f.Visszavonas->trigger();
    f.reject();
}

TEST_F(Staff, EveryoneIsRefusedTheDeleteOfAnAdministrator)
{
    TMunkatarsForm f(dm());
    open(f);
    // Even the administrator logged in here is refused; the row must still be there afterwards.
    goTo(f, 901);
    dialogs->expect(QStringLiteral("Adminisztrátori jogú munkatárs nem törölhető!"));
    f.Torles->trigger();
    EXPECT_EQ(row(901, "nev"), "Főnök Anna");
    f.reject();
}

// A user with every right on the staff table, but no administrator.
TEST_F(Staff, AUserWithRightsCannotTouchAdministratorsOrPasswords)
{
    logIn(QStringLiteral("kezelo"));
    TMunkatarsForm f(dm());
    open(f);
    EXPECT_FALSE(f.SuperuserCheck->isEnabled());
    // Kept for comparison: the same hash must stand after the refused change and also after the
    // allowed one.
    const QString hash = row(903, "pass");
    // an administrator's row is not edited
    goTo(f, 901);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // Called on the editor itself, so the refusal comes from the rule and not from a disabled
    // button. runAction is where it turns into the expected dialog.
    platform::ui::runAction([&] { f.editor().Modositas(); });
    EXPECT_FALSE(f.editor().isEditing());
    // another user's password is not changed
    goTo(f, 903);
    type(f.PassEdit, QStringLiteral("atvett-jelszo"));
    // Typing was allowed and began the edit; the password rule refuses at saving.
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    save(f);
    f.Visszavonas->trigger();
    EXPECT_EQ(row(903, "pass"), hash);
    // nor made an administrator, even past the disabled box
    goTo(f, 903);
    platform::ui::runAction([&] { f.editor().Modositas(); });
    // Writes the field directly, since the disabled check box cannot be clicked.
    f.editor().query().fieldByName(QStringLiteral("superuser")).setValue(1);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    save(f);
    f.Visszavonas->trigger();
    EXPECT_EQ(row(903, "superuser"), "0");
    // the plain data of a plain user: allowed
    goTo(f, 903);
    type(f.TelefonEdit, QStringLiteral("06-30-1234567"));
    save(f);
    EXPECT_EQ(row(903, "telefon"), "06-30-1234567");
    // The password box was empty at this save, and an empty box leaves the stored hash as it was.
    EXPECT_EQ(row(903, "pass"), hash);
    f.reject();
}

TEST_F(Staff, AnAdministratorSetsAnotherUsersPasswordAndTheLoginStaysFixed)
{
    TMunkatarsForm f(dm());
    open(f);
    EXPECT_TRUE(f.SuperuserCheck->isEnabled());
    goTo(f, 902);
    EXPECT_TRUE(f.UserIdEdit->isReadOnly());
    type(f.PassEdit, QStringLiteral("uj-jelszo"));
    save(f);
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("uj-jelszo"), row(902, "pass")));
    // the login name cannot change, past the read-only box too
    goTo(f, 902);
    platform::ui::runAction([&] { f.editor().Modositas(); });
    f.editor().query().fieldByName(QStringLiteral("userid")).setValue(QStringLiteral("masik"));
    dialogs->expect(settings::felhasznaloNevFixText());
    save(f);
    f.Visszavonas->trigger();
    EXPECT_EQ(row(902, "userid"), "kezelo");
    f.reject();
}

TEST_F(Staff, APlainUserWithoutRightsChangesNothing)
{
    logIn(QStringLiteral("bea"));
    TMunkatarsForm f(dm());
    open(f);
    EXPECT_FALSE(f.Ujtetel->isEnabled());
    EXPECT_FALSE(f.Torles->isEnabled());
    goTo(f, 902);
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    platform::ui::runAction([&] { f.editor().Modositas(); });
    EXPECT_FALSE(f.editor().isEditing());
    f.reject();
}

TEST_F(Staff, ThePickerStandsOnThePresetUserAndListsOnlyUsersInUse)
{
    exec(QStringLiteral("UPDATE munkatars SET hasznalatban = 0 WHERE kod = 903"));
    TMunkatarsForm f(dm());
    // Both are set before the window is shown, since the preset row and the list of users in use
    // are settled at opening.
    f.KivalasztoMod = true;
    f.KezdoKod = 902;
    open(f);
    EXPECT_EQ(f.editor().query().fieldByName(QStringLiteral("kod")).asInteger(), 902);
    EXPECT_FALSE(f.editor().query().locate(QStringLiteral("kod"), 903));
    EXPECT_EQ(f.ComboBox_hasznalatban->currentText(), "Használatban");
    // The search for 903 found nothing; the cursor is put on 902 again so that the choice does not
    // depend on where that search left it.
    f.editor().query().locate(QStringLiteral("kod"), 902);
    f.Kivalaszt->trigger();
    EXPECT_EQ(f.KivalasztottKod(), "902");
    EXPECT_EQ(f.KivalasztottKodSzam(), 902);
}

TEST_F(Staff, NeitherTheListNorItsPrintNorItsExportHoldsAPassword)
{
    TMunkatarsForm f(dm());
    open(f);
    // The column is missing from the query itself, not merely hidden in the list.
    EXPECT_FALSE(f.editor().query().findField(QStringLiteral("pass")));
    for (const master::ReportColumn& c : f.editor().profile().reportColumns) {
        EXPECT_NE(c.field, "pass");
        EXPECT_NE(c.title, "Jelszó");
    }
    // Set inside the callback: without it the checks in there could be skipped and the test would
    // still pass.
    bool exported = false;
    f.editor().exportRows([&](platform::db::Dataset& rows) {
        exported = true;
        EXPECT_FALSE(rows.findField(QStringLiteral("pass")));
        EXPECT_TRUE(rows.findField(QStringLiteral("userid")));
    });
    EXPECT_TRUE(exported);
    f.reject();
}

} // namespace

namespace {

TEST_F(Staff, PersonalColumnsPrintAndExportFollowTheRoleAndTheRightWhenTheWindowOpens)
{
    // With values in the table, an empty field below means that the data was withheld, not that
    // there was none.
    exec(QStringLiteral("UPDATE munkatars SET taj = '123456789', adoazonosito = '8123456789', "
                        "lakas_cim = 'Fő u. 1.', szuletes_ideje = '1980-01-02' WHERE kod = 902"));
    // The staff menu item is an administrator's: a row of it in _menus does
    // not give "kezelo" its right.
    exec(QStringLiteral("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('kezelo', 'Munkatrs1', 1)"));
    // pick opens the window as a picker. personal tells whether taj and the address are shown,
    // listRight whether print and export are on. An administrator who picks has the right to the
    // list but gets no personal data.
    const struct {
        const char* what;
        const char* user;
        bool pick;
        bool personal, listRight;
    } cases[] = {
        {"an administrator", "fonok", false, true, true},
        {"an administrator picking", "fonok", true, false, true},
        {"a menu row of an administrator's item", "kezelo", false, false, false},
        {"no right", "bea", false, false, false},
        {"no right, picking", "bea", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logIn(QString::fromLatin1(c.user));
        TMunkatarsForm f(dm());
        f.KivalasztoMod = c.pick;
        open(f);
        goTo(f, 902);
        auto& q = f.editor().query();
        // The fields exist in both cases; without the right they come back empty.
        EXPECT_EQ(q.fieldByName(QStringLiteral("taj")).asString(), c.personal ? "123456789" : "");
        EXPECT_EQ(q.fieldByName(QStringLiteral("lakas_cim")).asString(), c.personal ? "Fő u. 1." : "");
        EXPECT_EQ(q.fieldByName(QStringLiteral("nev")).asString(), "Kezelő Károly");
        EXPECT_EQ(f.TajEdit->isVisibleTo(&f), c.personal);
        EXPECT_EQ(f.Nyomtatas->isEnabled(), c.listRight);
        EXPECT_EQ(f.Export->isEnabled(), c.listRight);
        // The export reads what the list reads: no personal data without the right.
        bool exported = false;
        f.editor().exportRows([&](platform::db::Dataset& rows) {
            exported = true;
            // In a lambda the ASSERT leaves just the lambda, so exported is set before it.
            ASSERT_TRUE(rows.locate(QStringLiteral("kod"), 902));
            EXPECT_EQ(rows.fieldByName(QStringLiteral("taj")).asString(), c.personal ? "123456789" : "");
        });
        EXPECT_TRUE(exported);
        if (!c.listRight) {
            // The print is refused by the rules, past the disabled action too.
            dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
            platform::ui::runAction([&] { f.editor().print(); });
        }
        f.reject();
    }
    // Nothing was written over the personal data meanwhile.
    EXPECT_EQ(row(902, "taj || '/' || lakas_cim"), "123456789/Fő u. 1.");
}

} // namespace
