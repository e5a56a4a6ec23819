// The login window: the checks, what a login does, Esc and re-login.
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "shell_fixture.h"

namespace {

class Login : public ShellTest {
protected:
    Login() : ShellTest("shell_login") {}
};

} // namespace

// Each case must fail at the login window with its own message, and after all seven the log must
// hold no login entry and the program must not have been ended.
TEST_F(Login, RefusalsKeepTheWindowOpenAndWriteNothing)
{
    // Makes admin with "titok" a valid pair, so "Admin" and "Titok" below are refused for their
    // capital letter alone.
    setAdminPassword("titok");
    // The password used for ildi below is the right one, so the refusal comes from the account
    // being inactive.
    addUser("ildi", "jelszo", 0, 0);
    // The seeded row's plain text is no hash: it never matches.
    sql("insert into munkatars (nev, userid, pass, superuser, hasznalatban) values ('Régi', 'regi', 'jelszo', 0, 1)");
    struct Case {
        const char* user;
        const char* password;
        const char* message;
    };
    // An unknown name, a wrong password and an unusable stored password share one message, so the
    // answer does not tell which part was wrong.
    const Case cases[] = {
        {"", "titok", "A név mező nem maradhat üresen!"},
        {"Admin", "titok", "Hibás név vagy jelszó!"},
        {"admin", "Titok", "Hibás név vagy jelszó!"},
        {"senki", "titok", "Hibás név vagy jelszó!"},
        {"regi", "jelszo", "Hibás név vagy jelszó!"},
        {"regi", "", "Hibás név vagy jelszó!"},
        {"ildi", "jelszo", "A bejelentkezéshez használt név inaktiválva van!"},
    };
    for (const Case& c : cases) {
        // The answer is scripted before the login because the message box opens while logIn is
        // still running. Exact means the whole text has to match.
        boxes.expect({c.message, platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                      QString()});
        EXPECT_FALSE(logIn(c.user, c.password)) << c.user;
        EXPECT_FALSE(TLoginForm::LoggedIn());
        EXPECT_TRUE(login->EditPass->text().isEmpty()) << "the typed password is not kept";
        EXPECT_TRUE(boxes.shown().back().caption.isEmpty()) << c.user;
    }
    EXPECT_EQ(sql("select count(*) from _masterlog where muvelet = 'BELÉPÉS'"), "0");
    EXPECT_EQ(terminated, 0);
}

// Follows one login through its effects: the settings row, the user in MainTable, the status
// panel, the log entry and the toolbar.
TEST_F(Login, ASuccessfulLoginSetsTheUserAndWritesOneEntryWithoutThePassword)
{
    addUser("bea", "nagyon-titkos", 1);
    // Without this zero, the count of 1 after the login would not show that the login made the
    // row.
    EXPECT_EQ(sql("select count(*) from _setup where userid = 'bea'"), "0");
    ASSERT_TRUE(logIn("bea", "nagyon-titkos"));
    // the user's settings row is made at the first login
    EXPECT_EQ(sql("select count(*) from _setup where userid = 'bea'"), "1");
    const auto& t = IniFunct::MainTable;
    EXPECT_TRUE(t.LoggedIn);
    EXPECT_EQ(t.UserId, "bea");
    EXPECT_EQ(t.UserNev, "Név bea");
    EXPECT_EQ(t.UserSuperuser, 1);
    EXPECT_GT(t.UserKod, 0);
    EXPECT_EQ(menu->UserPanel(), "Felhasználó: bea");
    EXPECT_EQ(login->UserList(), QStringList{"bea"});
    EXPECT_EQ(sql("select count(*) from _masterlog where muvelet = 'BELÉPÉS'"), "1");
    const std::string entry = sql("select leiras from _masterlog where muvelet = 'BELÉPÉS'");
    // rfind with position 0 can match only at the very start, so a result of 0 means the entry
    // begins with this text.
    EXPECT_EQ(entry.rfind("UserID: bea CurrentIP: ", 0), 0u) << entry;
    EXPECT_NE(entry.find(" Program kliens: V"), std::string::npos);
    EXPECT_EQ(entry.find("nagyon-titkos"), std::string::npos);
    // Searches the entries of every kind of action, not only the login entry read above.
    EXPECT_EQ(sql("select count(*) from _masterlog where leiras like '%nagyon-titkos%'"), "0");
    // the quick-start toolbar and the menu are built for the user
    ASSERT_NE(Ini_ButtonManager::Toolbar(*menu), nullptr);
    EXPECT_EQ(Ini_ButtonManager::ButtonList().size(), 3u);
    EXPECT_EQ(terminated, 0);
}

// Round 0 presses Esc with nobody logged in, round 1 after admin has logged in. Both must add one
// to terminated, and the second must also drop the user, leaving UserId at "-" again.
TEST_F(Login, EscAtTheFirstLoginAndAtAReloginEndsTheProgram)
{
    for (int round = 0; round < 2; ++round) {
        // Queued first because Relogin does not return until the login window closes; the key
        // press has to come from inside its event loop.
        QTimer::singleShot(0, [this] { QTest::keyClick(login->EditUserId, Qt::Key_Escape); });
        EXPECT_FALSE(menu->Relogin());
        EXPECT_EQ(terminated, round + 1);
        EXPECT_EQ(IniFunct::MainTable.UserId, "-");
        EXPECT_FALSE(TLoginForm::LoggedIn());
        if (round == 0) {
            setAdminPassword("titok");
            ASSERT_TRUE(logIn("admin", "titok"));
        }
    }
}

// The list is anna, bea in order of login. With bea current the next would be past the end, so
// anna is offered; with anna current, bea is.
TEST_F(Login, AReloginOffersTheNextUserOfTheRunWrappingRound)
{
    addUser("anna", "a1");
    addUser("bea", "b1");
    ASSERT_TRUE(logIn("anna", "a1"));
    ASSERT_TRUE(logIn("bea", "b1"));
    EXPECT_EQ(login->UserList(), (QStringList{"anna", "bea"}));
    struct Case {
        const char* current;
        const char* password;
        const char* offered;
    };
    for (const Case& c : {Case{"bea", "b1", "anna"}, Case{"anna", "a1", "bea"}}) {
        // Each round relies on the one before: accepting the offered anna in the first makes anna
        // the current user of the second.
        ASSERT_EQ(IniFunct::MainTable.UserId, c.current);
        QString offered;
        // The lambda writes to offered by reference; it runs while Relogin waits, so the value is
        // filled in before the comparison below.
        QTimer::singleShot(0, [&] {
            offered = login->EditUserId->currentText();
            login->EditUserId->setEditText(offered);
            login->EditPass->setText(offered == "anna" ? "a1" : "b1");
            QTest::keyClick(login->EditPass, Qt::Key_Return);
        });
        EXPECT_TRUE(menu->Relogin());
        EXPECT_EQ(offered, c.offered);
        // the fields are empty again after every close
        EXPECT_TRUE(login->EditPass->text().isEmpty());
        EXPECT_TRUE(login->EditUserId->currentText().isEmpty());
    }
    EXPECT_EQ(terminated, 0);
    // Two direct logins and two re-logins, each with its own entry, make 4.
    EXPECT_EQ(sql("select count(*) from _masterlog where muvelet = 'BELÉPÉS'"), "4");
}

// "abc" has 3 characters and brings the warning; "eleg-hosszu" has 11 and must clear the one left
// by the previous user.
TEST_F(Login, AShortOldPasswordStillLogsInAndTheStatusBarAsksForANewOne)
{
    // Passwords set before the eight-character rule keep working.
    addUser("rovid", "abc", 1);
    addUser("hosszu", "eleg-hosszu", 1);
    ASSERT_TRUE(logIn("rovid", "abc"));
    EXPECT_TRUE(menu->ShortPasswordWarning().startsWith(QStringLiteral("A jelszava rövidebb 8 karakternél")))
        << menu->ShortPasswordWarning().toStdString();
    ASSERT_TRUE(logIn("hosszu", "eleg-hosszu"));
    EXPECT_TRUE(menu->ShortPasswordWarning().isEmpty());
    EXPECT_EQ(terminated, 0);
}
