#pragma once

// A workstation of its own for the shell: temporary settings folders, a
// firm database copied from the template, a data module on it and the main
// window built from the menu table. Boxes go through a scripted dialog
// service that fails the test on any box it was not told about.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/password/password.h"
#include "shell/ini_button_manager.h"
#include "shell/login_form.h"
#include "shell/menu_form.h"
#include "support/dialog_script.h"
#include "support/sql_session.h"
#include "support/test_dm.h"

class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(const char* hint = "shell") : m_dm(hint)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.path() + "/etc"));
        IniFunct::SetExeDir(m_root.path() + "/program");
        IniFunct::MainTable = IniFunct::TMainTable{};
        TMenuForm::SetArguments({});
        menu = std::make_unique<TMenuForm>();
        login = std::make_unique<TLoginForm>(menu.get());
        login->Terminate = [this] { ++terminated; };
        menu->SetLoginForm(login.get());
        Ini_ButtonManager::ButtonList().clear();
    }

    ~ShellTest() override
    {
        menu->SetLoginForm(nullptr);
        login.reset();
        menu.reset();
        IniFunct::SetExeDir({});
        IniFunct::MainTable = IniFunct::TMainTable{};
    }

    TDM& dm() { return m_dm.dm(); }

    // Runs one statement on the firm database; the first value.
    std::string sql(const std::string& statement)
    {
        PGconn* c = m_dm.database().connect();
        std::string out;
        try {
            out = testsupport::execScalar(c, statement);
        } catch (...) {
            PQfinish(c);
            throw;
        }
        PQfinish(c);
        return out;
    }

    // A user with a password hash; returns nothing, the login name is the key.
    void addUser(const QString& userid, const QString& password, int superuser = 0, int active = 1)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("insert into munkatars (nev, userid, pass, superuser, hasznalatban) "
                                             "values ($1, $2, $3, $4, $5)"),
                              {QStringLiteral("Név ") + userid, userid, platform::hashPassword(password), superuser,
                               active});
    }
    void setAdminPassword(const QString& password)
    {
        mainConnectionOf(dm()).exec(QStringLiteral("update munkatars set pass = $1 where userid = 'admin'"),
                              {platform::hashPassword(password)});
    }

    // Types the name and password and runs the login action.
    bool logIn(const QString& userid, const QString& password)
    {
        login->EditUserId->setEditText(userid);
        login->EditPass->setText(password);
        return login->BelepesExecute();
    }

    bool visible(const char* item) const
    {
        QAction* a = menu->MenuAction(QString::fromLatin1(item));
        return a && a->isVisible();
    }

    testsupport::DialogScript boxes;
    std::unique_ptr<TMenuForm> menu;
    std::unique_ptr<TLoginForm> login;
    int terminated = 0;

private:
    QTemporaryDir m_root;
    testsupport::TestDm m_dm;
};
