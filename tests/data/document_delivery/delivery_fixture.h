#pragma once

// A firm database of its own per test with a warehouse, a picking warehouse,
// two items with stock, a partner and the helpers to write document rows.

#include <chrono>
#include <memory>
#include <thread>
#include <ostream>

#include <QtCore/QStandardPaths>
#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/db/result.h"
#include "support/dialog_script.h"
#include "support/test_dm.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class DeliveryTest : public ::testing::Test {
protected:
    static constexpr int kRaktar = 1;  // the ordinary warehouse
    static constexpr int kKomissio = 2; // the workstation's picking warehouse

    void SetUp() override
    {
        // Settings the label writer saves go to Qt's test folders, never
        // into the user's own.
        QStandardPaths::setTestModeEnabled(true);
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::MainTable.komissiopolckezelesraktar = kKomissio;
        t = std::make_unique<testsupport::TestDm>(
            std::string("dd_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
             "(1, 'Főraktár', 1, 1), (2, 'Komissió', 1, 1), (3, 'Bolt', 1, 1)");
        item1 = id("INSERT INTO tetel (lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs) "
                   "VALUES ('Csavar', 1, 1, 0) RETURNING kod");
        item2 = id("INSERT INTO tetel (lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs) "
                   "VALUES ('Anya', 1, 1, 0) RETURNING kod");
        partner = id("INSERT INTO partner (nev, telefon) VALUES ('Kiss Ödön Kft', '+36 1 555 0000') RETURNING kod");
        // 100 of each item in the warehouse at 200 and 50 forints
        const int be = header(1, {{"mozgasnem_kod", 1}, {"cel_raktar_kod", kRaktar}});
        line(be, item1, "100", 0, kRaktar, 0, "20000");
        line(be, item2, "100", 0, kRaktar, 0, "5000");
    }

    TDM& dm() { return t->dm(); }

    platform::db::Result exec(const QString& sql, const QVariantList& params = {})
    {
        return mainConnectionOf(dm()).exec(sql, params);
    }
    int id(const QString& sql, const QVariantList& params = {}) { return int(exec(sql, params).asInteger(0, 0)); }
    QString one(const QString& sql, const QVariantList& params = {})
    {
        const auto r = exec(sql, params);
        return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<null>");
    }

    // A header of `kind` with further columns given by name (names are the
    // test's own fixed ones).
    int header(int kind, const std::vector<std::pair<const char*, QVariant>>& cols = {})
    {
        QString names = QStringLiteral("bizonylat_fajta");
        QString values = QStringLiteral("$1");
        QVariantList params{kind};
        for (const auto& [name, value] : cols) {
            params << value;
            names += QStringLiteral(", ") + QLatin1String(name);
            values += QStringLiteral(", $") + QString::number(params.size());
        }
        return id(QStringLiteral("INSERT INTO raktar_mozgas_fej (") + names + QStringLiteral(") VALUES (") + values +
                  QStringLiteral(") RETURNING kod"),
                  params);
    }
    int line(int fej, QVariant tetel, const QString& menny, int forras, int cel, int csak = 0,
             const QString& nettoHuf = QStringLiteral("0"), const QString& szamlazva = QStringLiteral("0"))
    {
        return id(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, "
                                 "cel_raktar_kod, csak_fobizonylat_tetel, netto_osszeg_huf, mennyiseg_szamlazva) "
                                 "VALUES ($1, $2, $3::numeric, $4, $5, $6, $7::numeric, $8::numeric) RETURNING kod"),
                  {fej, tetel, menny, forras, cel, csak, nettoHuf, szamlazva});
    }
    // Waits (up to 4 s) until one session of this database waits for a lock;
    // true when one does.
    bool someoneWaitsForALock()
    {
        const auto waiting = [&] {
            return one(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND wait_event_type = 'Lock'"));
        };
        for (int i = 0; i < 200 && waiting() != QLatin1String("1"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return waiting() == QLatin1String("1");
    }
    QString stock(int tetel, int raktar)
    {
        return one(QStringLiteral("SELECT keszlet::numeric(18,2)::text FROM tetel_raktar "
                                  "WHERE tetel_kod = $1 AND raktar_kod = $2"),
                   {tetel, raktar});
    }

    // Any box a test does not expect fails it (and never waits on screen).
    testsupport::DialogScript noBoxes;
    std::unique_ptr<testsupport::TestDm> t;
    int item1 = 0;
    int item2 = 0;
    int partner = 0;
};
