// A new firm's first use of the file store and the calendar, in the running
// program on the demo firm: the superuser's first visit to "Fájlok" makes
// the root folder his and a file can be stored at once; a calendar entry is
// saved for the user logged in, also after "Bejelentkezés más néven" with
// the window made for the first user, and a limited user finds that item in
// his menu.

#include <QtCore/QFile>
#include <QtWidgets/QTableWidget>

#include "crm/calendar/window/naptar_form.h"
#include "crm/files/window/fajl_dialogok.h"
#include "crm/files/window/file_tar_form.h"
#include "road.h"

using namespace road;

namespace {

// Types the user's name and password into the login window once it shows.
void logInWhenAsked(const QString& user, const QString& password)
{
    Road::onShown(
        "TLoginForm", []() -> QWidget* { return MenuForm ? MenuForm->LoginForm() : nullptr; },
        [user, password](QWidget&) {
            TLoginForm* form = MenuForm->LoginForm();
            form->EditUserId->setFocus();
            form->EditUserId->setEditText(QString());
            typeText(form->EditUserId, user);
            form->EditPass->setFocus();
            form->EditPass->clear();
            typeText(form->EditPass, password);
            QTest::keyClick(form->EditPass, Qt::Key_Return);
        });
}

TEST_F(Road, TheFileStoreAndTheCalendarWorkOnFirstUse)
{
    app::services().startLocalPgServer = [] {};
    app::services().stopLocalPgServer = [] {};
    exec("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) VALUES ('Bea', 'bea', '"
         + platform::hashPassword("bea-jelszo").toStdString() + "', 0, 1)");
    // Bea may use the calendar; nothing else is granted her.
    exec("INSERT INTO _menus (userid, menuitem, menuitemvisible) VALUES ('bea', 'Naptr1', 0)");
    const QString file = m_root.path() + "/elso.txt";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("első fájl\n");
    }
    bool ranAll = false;
    app::services().running = [&] {
        logInWhenAsked("admin", "admin");
        auto* after = new QTimer(qApp);
        after->setInterval(20);
        QObject::connect(after, &QTimer::timeout, [&, after] {
            if (!TLoginForm::LoggedIn() || !MenuForm || MenuForm->LoginForm()->isVisible()) return;
            after->stop();
            after->deleteLater();

            // "Fájlok": the root is the superuser's; a file goes in at once.
            onWindow("Tfile_TarForm", [&](QWidget& w) {
                auto& f = static_cast<Tfile_TarForm&>(w);
                EXPECT_EQ(scalar("SELECT tulajdonos_userid FROM fajl_tar WHERE mappa_kod = 0"), "admin");
                EXPECT_TRUE(f.UjFajl->isEnabled());
                Road::onShown(
                    "Tfile_betarolas_dialogForm",
                    []() -> QWidget* { return qobject_cast<Tfile_betarolas_dialogForm*>(QApplication::activeModalWidget()); },
                    [file](QWidget& d) {
                        auto& b = static_cast<Tfile_betarolas_dialogForm&>(d);
                        b.chooseFile = [file](QWidget*) { return file; };
                        QTest::mouseClick(b.Tallozas, Qt::LeftButton);
                        b.Rogzites->trigger();
                    });
                f.UjFajl->trigger();
                f.Kilepes->trigger();
            });
            MenuForm->MenuAction("Fjlok1")->trigger();
            EXPECT_EQ(scalar("SELECT count(*) FROM fajl_tar WHERE nev = 'elso' AND mappa_kod <> 0"), "1");

            // "Naptár": an entry for the user logged in.
            const auto newEntry = [&](const QString& cim) {
                onWindow("TNaptarForm", [cim](QWidget& w) {
                    auto& f = static_cast<TNaptarForm&>(w);
                    f.Ujtetel->trigger();
                    f.CimEdit->setFocus();
                    typeText(f.CimEdit, cim);
                    f.Rogzites->trigger();
                    f.Kilepes->trigger();
                });
                MenuForm->MenuAction("Naptr1")->trigger();
            };
            newEntry(QStringLiteral("Ügyfél hívása"));
            EXPECT_EQ(scalar("SELECT userid FROM naptar WHERE cim = 'Ügyfél hívása'"), "admin");

            // "Bejelentkezés más néven": Bea, a limited user, finds the item
            // and her entries are hers.
            logInWhenAsked("bea", "bea-jelszo");
            MenuForm->MenuAction("LogItem")->trigger();
            EXPECT_EQ(IniFunct::MainTable.UserId, QStringLiteral("bea"));
            EXPECT_TRUE(MenuForm->MenuAction("LogItem")->isVisible());
            EXPECT_TRUE(MenuForm->MenuAction("LogItem")->isEnabled());
            newEntry(QStringLiteral("Árajánlat küldése"));
            EXPECT_EQ(scalar("SELECT userid FROM naptar WHERE cim = 'Árajánlat küldése'"), "bea");

            ranAll = true;
            MenuForm->MenuAction("Kilps1")->trigger();
        });
        after->start();
    };
    const int code = shell::ShellMain({"/LOCALNET"});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ranAll);
}

} // namespace
