/*
 * Prepares the database for the item list tests and gives them helpers that write items and stock
 * rows directly with SQL, without going through any form.
 */
#pragma once

// A firm of its own per test with a few warehouses, the category
// placeholders and the program's temporary folder under the test's folder.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "support/firm_fixture.h"

class ItemsListFixture : public testsupport::FirmTest {
protected:
    ItemsListFixture() : FirmTest("items_list") {}

    void SetUp() override
    {
        // Set before the base class builds the firm, so that temporary files made during that step
        // also land in the test's own folder.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        // A fixed row limit for the test user; a test about paging overrides it.
        exec("UPDATE _setup SET datareclimit = 50 WHERE userid = 'teszt'");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1)");
    }

    int item(const QString& nev, int tipus = 1, int hasznalatban = 1, const QString& vonalkod = {})
    {
        return scalar(QStringLiteral("INSERT INTO tetel (lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                     "mennyisegi_egyseg, tetel_azonosito_kod, vonalkod) VALUES ($1, $2, $3, 1, 1, "
                                     "'1234', $4) RETURNING kod"),
                      {nev, tipus, hasznalatban, vonalkod})
            .toInt();
    }
    // The quantity is passed as text and cast to numeric, so decimals stay exact. Nothing is
    // reserved, hence stock and free quantity are equal.
    void stock(int tetel, int raktar, const char* szabad)
    {
        exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt) "
                            "VALUES ($1, $2, $3::numeric, $3::numeric, 0)"),
             {tetel, raktar, QString::fromLatin1(szabad)});
    }
};
