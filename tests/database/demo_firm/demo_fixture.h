#pragma once

// The demo firm as scripts/run loads it (schema and seed from the template,
// then the reference tables and database/demo), logged in as "admin", with
// the document builder wired and every box failing the test unless a test
// expects it.

#include <string>
#include <vector>

#include <QtCore/QString>
#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "support/builder_document_test.h"
#include "support/sql_session.h"

namespace demotest {

// A demo partner as the tests pick it.
struct DemoPartner {
    int kod = 0;
    QString nev;
    QString orszagKod; // from the firm's country register; empty: not found
    QString adoszam;
    int adoszamFajta = 0;
    bool gyujto = false;
    int tipus = 1; // partner_tipus: 2 a supplier only
};

// A demo item.
struct DemoItem {
    int kod = 0;
    QString nev;
    int tipus = 0;
    int beszallito = 0; // its typical supplier, 0: none
};

class DemoFirm : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite()
    {
        openDatabase("demo_firm", QString());
        for (const auto& f : testsupport::demoSqlFiles())
            mainConnectionOf(dm()).execScript(QString::fromStdString(testsupport::readSourceFile(f)));
        IniFunct::InitGlobalLists();
    }
    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 1;
        IniFunct::MainTable.UserKod = one(QStringLiteral("SELECT kod FROM munkatars WHERE userid = 'admin'")).toInt();
    }

    static int kodOf(const char* table, const char* nameColumn, const QString& name)
    {
        return one(QStringLiteral("SELECT kod FROM %1 WHERE %2 = $1").arg(QLatin1String(table), QLatin1String(nameColumn)),
                   {name})
            .toInt();
    }
    static int centralWarehouse() { return kodOf("raktar_nevek", "lang_0000040e", QStringLiteral("Központi raktár")); }

    static std::vector<DemoPartner> partners()
    {
        std::vector<DemoPartner> out;
        const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
            "SELECT p.kod, p.nev, coalesce(c.ctr_country_code, ''), coalesce(p.adoszam, ''), p.adoszam_fajta, p.gyujto, "
            "p.partner_tipus "
            "FROM partner p LEFT JOIN wsh_co_country c ON c.ctr_name = p.orszag WHERE p.kod <> 0 ORDER BY p.kod"));
        for (int i = 0; i < r.rowCount(); ++i)
            out.push_back({int(r.asInteger(i, 0)), r.asString(i, 1), r.asString(i, 2), r.asString(i, 3),
                           int(r.asInteger(i, 4)), r.asInteger(i, 5) == 1, int(r.asInteger(i, 6))});
        return out;
    }
    static std::vector<DemoItem> items()
    {
        std::vector<DemoItem> out;
        const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
            "SELECT kod, lang_0000040e, tetel_tipus, jellemzo_beszallito FROM tetel WHERE kod <> 0 ORDER BY kod"));
        for (int i = 0; i < r.rowCount(); ++i)
            out.push_back({int(r.asInteger(i, 0)), r.asString(i, 1), int(r.asInteger(i, 2)), int(r.asInteger(i, 3))});
        return out;
    }
    // Goods are the items kept in stock.
    static bool stocked(const DemoItem& t) { return t.tipus >= 1 && t.tipus <= 6; }
};

} // namespace demotest
