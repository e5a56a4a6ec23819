/*
 * Writes test data straight into the tables, past the rules of the window under test. A window
 * therefore sees such rows only if they exist before it loads its list, or after a refresh.
 * Expected boxes are queued ahead of the action that raises them.
 */
#pragma once

// A data module on a database of its own with a logged user holding every
// item right, a few helpers to make items, and the boxes answered by a
// script.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_settings.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/connection.h"
#include "support/firm_fixture.h"

class TetelFixture : public testsupport::FirmTest {
protected:
    TetelFixture() : FirmTest("items_tetel") {}

    void SetUp() override
    {
        // Set before the base SetUp, so that code asking for the temp folder from then on gets the
        // test's own directory.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        // The page size of the list; the paging test counts on it, with 120 items making 3 pages.
        exec("UPDATE _setup SET datareclimit = 50 WHERE userid = 'teszt'");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1), "
             "(3, 'Bizományos', 3)");
    }

    // A new item; its code.
    int item(const QString& nev, int tipus = 1, int hasznalatban = 1)
    {
        return scalar(QStringLiteral("INSERT INTO tetel (lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                     "mennyisegi_egyseg, tetel_azonosito_kod) VALUES ($1, $2, $3, 1, 1, '1234') "
                                     "RETURNING kod"),
                      {nev, tipus, hasznalatban})
            .toInt();
    }
    void stock(int tetel, int raktar, const char* szabad, const char* foglalt = "0")
    {
        // Total stock is always free plus reserved: "0" and "3" store 3. Amounts travel as text,
        // so decimals stay exact.
        exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt) "
                            "VALUES ($1, $2, $3::numeric + $4::numeric, $3::numeric, $4::numeric)"),
             {tetel, raktar, QString::fromLatin1(szabad), QString::fromLatin1(foglalt)});
    }
    void setRight(const QString& op, int value)
    {
        // The letter completes a column name, so pass literals only.
        exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_%1 = $1 WHERE userid = 'teszt'").arg(op), {value});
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
        // Holds the loaded page only, at most 50 rows here.
        TZQuery& q = t.TetelZQuery();
        const int f = q.fieldByName(QStringLiteral("kod")).index();
        for (int r = 0; r < q.recordCount(); ++r) out << q.valueAt(r, f).toInt();
        return out;
    }
};
