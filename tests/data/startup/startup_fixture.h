/*
 * Gives start-up tests an isolated environment and a data module whose outside contacts are
 * replaced. SetUp points the settings folders and IniFunct's globals at a temporary folder, builds
 * the TDM and hooks its clock, its waiting and its connection window; TearDown destroys the TDM
 * and puts the box answer back. A test usually calls writeConnectionFile, then
 * dm->DataModuleCreate, and afterwards reads the counters, the recorded boxes or the database
 * through sql.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/windows/connect_form.h"
#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "data/windows/message_box.h"
#include "platform/ini/ini_file.h"
#include "support/db_params.h"
#include "support/fake_http.h"
#include "support/sql_session.h"
#include "support/test_database.h"

// A workstation of its own (settings folders, echo services, a firm database
// copied from the template) and a data module that has not started yet.
// Boxes are recorded and answered OK; the connection window is answered by
// `connectForm`; the connect retries run on a fake clock.
class StartupTest : public ::testing::Test {
protected:
    struct Box {
        QString text, caption;
    };

    explicit StartupTest(const char* dbHint = "startup") : m_db(dbHint) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // userDir() spells out the settings folder under this path, so the two have to change
        // together.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_root.path() + "/etc"));
        IniFunct::SetExeDir(m_root.path() + "/program");
        // MainTable is global and would otherwise carry settings over from the test before.
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::InitGlobalLists();
        // The lambda captures this fixture, so the previous answer is kept and must be put back
        // before the fixture goes away.
        m_previous = std::exchange(app::services().boxAnswer, IniFunct::QtBoxAnswer([this](const QString& text, const QString& caption, auto) {
            boxes.push_back({text, caption});
            return QMessageBox::Ok;
        }));
        // The two services answer with different addresses, so MainTable.PublicIP tells which of
        // them was used.
        web.page("/checkip.php", 200, "198.51.100.7\n");
        echo.page("/ip", 200, "<html>Current IP Address: 198.51.100.8</html>");
        dm = std::make_unique<TDM>();
        // Time moves on only by the milliseconds asked for in ConnectWait, so half a minute of
        // retries passes at once.
        dm->ConnectClock = [this] { return m_now; };
        dm->ConnectWait = [this](int ms) { m_now += ms; ++waits; };
        dm->RunConnectForm = [this](TConnectForm& form) {
            ++formShown;
            // Taken before connectForm may edit the fields, so shownValues holds what the user
            // would first see. Without a connectForm the window counts as cancelled.
            shownValues = form.Values();
            return connectForm ? connectForm(form) : false;
        };
    }

    void TearDown() override
    {
        // Destroyed first, while the hooks and the box answer still point at a living fixture.
        dm.reset();
        app::services().boxAnswer = std::move(m_previous);
        IniFunct::SetExeDir({});
        IniFunct::ParamList.clear();
    }

    QString userDir() const { return m_root.path() + "/config/Lumaro/"; }

    // A connection file for the test server, with the echo services and
    // `extra` lines appended to [DataBase].
    void writeConnectionFile(const QString& password = {}, const QString& host = "127.0.0.1",
                             const QString& protocol = "postgresql-7.3")
    {
        const auto& s = testsupport::serverParams();
        platform::ini::IniFile ini(userDir() + "Lumaro.ini");
        ini.setValue("DataBase", "Host", host);
        ini.setValue("DataBase", "Port", QString::fromStdString(s.port));
        ini.setValue("DataBase", "Database", QString::fromStdString(m_db.name()));
        ini.setValue("DataBase", "Protocol", protocol);
        ini.setValue("DataBase", "User", QString::fromStdString(s.user));
        // A null password, the default, means the server's real one; an empty but non-null string
        // is written as it is.
        ini.setValue("DataBase", "Password", password.isNull() ? QString::fromStdString(s.password) : password);
        ini.setValue("Maker", "WebServer", web.url());
        ini.setValue("Maker", "EchoService", "http://localhost:" + QString::number(echo.port()) + "/ip");
        // Written last, so an entry of the test replaces a default with the same key, for example
        // an empty WebServer.
        for (const auto& [k, v] : maker) ini.setValue("Maker", k, v);
        ini.save(true);
    }

    // The firm database through a plain session.
    std::string sql(const std::string& statement, const std::vector<std::string>& params = {})
    {
        return m_session.scalar(statement, params);
    }

    const testsupport::TestDatabase& database() const { return m_db; }

    testsupport::FakeHttp web;
    testsupport::FakeHttp echo;
    std::unique_ptr<TDM> dm;
    std::vector<Box> boxes;
    std::vector<std::pair<QString, QString>> maker;
    std::function<bool(TConnectForm&)> connectForm;
    TConnectValues shownValues;
    int formShown = 0;
    int waits = 0;

private:
    testsupport::TestDatabase m_db;
    struct Session {
        PGconn* conn = nullptr;
        ~Session() { if (conn) PQfinish(conn); }
        // Returns the first column of the first row as text. No row, a null and a statement
        // without a result all give an empty string, so a test cannot tell them apart; a failing
        // statement throws with the server's message, which is copied before PQclear frees it.
        std::string scalar(const std::string& s, const std::vector<std::string>& p)
        {
            std::vector<const char*> v;
            for (const auto& x : p) v.push_back(x.c_str());
            PGresult* r = PQexecParams(conn, s.c_str(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
            const auto st = PQresultStatus(r);
            if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
                std::string msg = PQresultErrorMessage(r);
                PQclear(r);
                throw std::runtime_error(msg);
            }
            std::string out = (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) ? PQgetvalue(r, 0, 0) : "";
            PQclear(r);
            return out;
        }
    };
    // Declared after m_db because it connects to it, and therefore closed before m_db is
    // destroyed.
    Session m_session{m_db.connect()};
    QTemporaryDir m_root;
    IniFunct::BoxAnswer m_previous;
    qint64 m_now = 0;
};
