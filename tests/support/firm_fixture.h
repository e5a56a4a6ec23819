#pragma once

// The firm most test areas start from: a database of its own copied from the
// template, a logged-in user with a `_setup` row (every right on, as the
// column defaults give), and the boxes answered by a script. Header-only and
// rules only (no widget library), so that rules-only areas use it too.
//
// FirmSuiteTest keeps one database for the whole suite (the suite opens it
// in SetUpTestSuite with its own rows); FirmTest makes one per test.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantList>

#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "platform/db/connection.h"
#include "platform/ui/dialog_service.h"
#include "support/dialog_script.h"
#include "support/test_dm.h"

namespace testsupport {

// The `_setup` row of `user`, made when missing.
inline QString userRowSql(const QString& user)
{
    return QStringLiteral("INSERT INTO _setup (userid) SELECT '%1' WHERE NOT EXISTS "
                          "(SELECT 1 FROM _setup WHERE userid = '%1');\n")
        .arg(user);
}

// The staff row of login `user` with the superuser flag `superuser` (made when
// missing, the flag set when there): who the database says is an
// administrator, whatever the login's memory says.
inline void putUser(platform::db::Connection& conn, const QString& user, bool superuser)
{
    conn.exec(QStringLiteral("INSERT INTO munkatars (nev, userid, pass, superuser, hasznalatban) "
                             "VALUES ($1, $1, '', $2::int, 1) ON CONFLICT (userid) WHERE userid <> '' "
                             "DO UPDATE SET superuser = EXCLUDED.superuser"),
              {user, superuser ? 1 : 0});
}

// The goods item 100 "Áru" (VAT key 1, net 100, gross 127 on price kind 1)
// with `stock` of it in warehouse 1: what the document suites sell.
inline QString goodsSql(int stock)
{
    return QStringLiteral(R"SQL(
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) VALUES (100, 1, %1, 0, %1)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = %1, foglalt = 0, szabad = %1;
)SQL")
        .arg(stock);
}

// Warehouse 1 "Központ" with the goods in it.
inline QString warehouseWithGoodsSql(int stock)
{
    return QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) "
                          "VALUES (1, 'Központ', 1, 1);\n")
        + goodsSql(stock);
}

class FirmSuiteTest : public ::testing::Test {
protected:
    // The suite's database from the template, the user's row and the
    // suite's own rows.
    static void openDatabase(const std::string& hint, const QString& setupSql = {})
    {
        s_db = std::make_unique<TestDm>(hint);
        mainConnectionOf(s_db->dm()).execScript(userRowSql(QStringLiteral("admin")) + setupSql);
    }
    static void TearDownTestSuite() { s_db.reset(); }

    // Logs "admin" in; an unexpected box fails the test.
    void SetUp() override
    {
        IniFunct::MainTable.UserId = QStringLiteral("admin");
        m_boxes.setFailureHandler([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
    }

public:
    // The suite's data module (helpers outside the fixture reach it too).
    static TDM& dm() { return s_db->dm(); }

protected:
    // The first column of the first row; empty when there is none.
    static QString one(const QString& sql, const QVariantList& params = {})
    {
        QString v;
        dmsql::GetSQLResult(mainConnectionOf(dm()), sql, v, params);
        return v;
    }

    // Fails a box shown inside the transaction of a watched connection
    // (TransactionWatch); nothing is watched unless the suite says so.
    GuardedDialogService m_boxes;
    platform::ui::DialogServiceScope m_boxScope{&m_boxes};

    static inline std::unique_ptr<TestDm> s_db;
};

// A database of its own for every test, with `user` logged in (the
// program's settings reset), the program's folders in a temporary folder
// and the boxes answered by a DialogScript.
class FirmTest : public ::testing::Test {
protected:
    explicit FirmTest(std::string hint, QString user = QStringLiteral("teszt"))
        : m_hint(std::move(hint))
        , m_user(std::move(user))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        m_dm = std::make_unique<TestDm>(m_hint);
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::MainTable.UserId = m_user;
        exec(QStringLiteral("INSERT INTO _setup (userid) VALUES ($1)"), {m_user});
        dialogs = std::make_unique<DialogScript>();
    }

    void TearDown() override
    {
        dialogs.reset();
        m_dm.reset();
    }

    TDM& dm() { return m_dm->dm(); }
    platform::db::Connection& conn() { return mainConnectionOf(dm()); }
    // The logged-in user an administrator (or not) in the database and in
    // the login's memory alike.
    void setSuperuser(bool on)
    {
        putUser(conn(), m_user, on);
        IniFunct::MainTable.UserSuperuser = on ? 1 : 0;
    }
    void exec(const QString& sql, const QVariantList& params = {}) { conn().exec(sql, params); }
    // The first column of the first row; empty when there is none.
    QString scalar(const QString& sql, const QVariantList& params = {})
    {
        const platform::db::Result r = conn().exec(sql, params);
        return r.rowCount() ? r.asString(0, 0) : QString();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }
    // The audit rows of one category, oldest first.
    QStringList audit(const QString& category)
    {
        QStringList out;
        const platform::db::Result r
            = conn().exec(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = $1 ORDER BY kod"), {category});
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }

    std::unique_ptr<DialogScript> dialogs;
    QTemporaryDir m_root;

private:
    std::string m_hint;
    QString m_user;
    std::unique_ptr<TestDm> m_dm;
};

} // namespace testsupport
