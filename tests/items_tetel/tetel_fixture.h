/*
 * Gives a test its own temporary directory, data module and user row, then lets it prepare rows
 * and read results with plain SQL. SetUp redirects the environment first, builds the data module,
 * and seeds the tables through its connection. The helpers go through that same connection, so
 * they need SetUp to have finished. Expected dialogs are queued on the script before the code
 * under test raises them.
 */
#pragma once

// A data module on a database of its own with a logged user holding every
// item right, a few helpers to make items, and the boxes answered by a
// script.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "items/tetel_torzs.h"
#include "platform/db/connection.h"
#include "support/dialog_script.h"
#include "support/test_dm.h"

class TetelFixture : public ::testing::Test {
protected:
    // A failed assertion here leaves early and GoogleTest skips the test body, but TearDown still
    // runs; resetting the empty pointers is harmless. The variables come before the data module so
    // that paths read while it is built fall under m_root.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        m_dm = std::make_unique<testsupport::TestDm>("items_tetel");
        // This table is global and outlives a test, so it is replaced whole. The user name must
        // match the _setup row inserted next, which setRight updates.
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::MainTable.UserId = QStringLiteral("teszt");
        exec("INSERT INTO _setup (userid, datareclimit) VALUES ('teszt', 50)");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1), "
             "(3, 'Bizományos', 3)");
        dialogs = std::make_unique<testsupport::DialogScript>();
    }

    void TearDown() override
    {
        // Left to the destructor, m_dm would go before dialogs, because members die in reverse
        // order of declaration.
        dialogs.reset();
        m_dm.reset();
    }

    TDM& dm() { return m_dm->dm(); }
    platform::db::Connection& conn() { return dm().ZConnection; }
    void exec(const QString& sql, const QVariantList& params = {}) { conn().exec(sql, params); }
    // Reads the first column of the first row; no row gives an empty string, which count and item
    // turn into 0.
    QString scalar(const QString& sql, const QVariantList& params = {})
    {
        const platform::db::Result r = conn().exec(sql, params);
        return r.rowCount() ? r.asString(0, 0) : QString();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }

    // A new item; its code.
    int item(const QString& nev, int tipus = 1, int hasznalatban = 1)
    {
        return scalar(QStringLiteral("INSERT INTO tetel (lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                     "mennyisegi_egyseg, tetel_azonosito_kod) VALUES ($1, $2, $3, 1, 1, '1234') "
                                     "RETURNING kod"),
                      {nev, tipus, hasznalatban})
            .toInt();
    }
    // The total is derived: free "3.5" and reserved "1" store 4.5. Quantities travel as text and
    // are cast in SQL, so no binary rounding enters.
    void stock(int tetel, int raktar, const char* szabad, const char* foglalt = "0")
    {
        exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt) "
                            "VALUES ($1, $2, $3::numeric + $4::numeric, $3::numeric, $4::numeric)"),
             {tetel, raktar, QString::fromLatin1(szabad), QString::fromLatin1(foglalt)});
    }
    // A column name cannot be a bound parameter, so op is spliced into the statement and must
    // complete an existing column name.
    void setRight(const QString& op, int value)
    {
        exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_%1 = $1 WHERE userid = 'teszt'").arg(op), {value});
    }
    QStringList audit(const QString& category)
    {
        QStringList out;
        const platform::db::Result r
            = conn().exec(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = $1 ORDER BY kod"), {category});
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }
    void expect(const QString& text, platform::ui::DialogButton answer = platform::ui::DialogButton::Ok)
    {
        dialogs->expect(text, answer);
    }
    void expectContaining(const QString& text, platform::ui::DialogButton answer = platform::ui::DialogButton::Ok)
    {
        dialogs->expect(text, answer, platform::ui::ScriptedDialogService::Match::Contains);
    }
    // The codes of the list, top to bottom.
    static QList<int> codes(items::TetelTorzs& t)
    {
        QList<int> out;
        TZQuery& q = t.TetelZQuery();
        const int f = q.fieldByName(QStringLiteral("kod")).index();
        for (int r = 0; r < q.recordCount(); ++r) out << q.valueAt(r, f).toInt();
        return out;
    }

    std::unique_ptr<testsupport::DialogScript> dialogs;
    // Declared before m_dm, so the directory is removed after the data module is gone.
    QTemporaryDir m_root;

private:
    std::unique_ptr<testsupport::TestDm> m_dm;
};
