#pragma once

// A firm with items on two category levels, three forint price kinds, a
// partner group with one partner and an empty second group; the category
// placeholders known; every right of the user on.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableView>

#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "data/dm_connection.h"
#include "data/price_service.h"
#include "platform/db/connection.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/typing.h"
#include "support/firm_fixture.h"

namespace prices_test {

// Item 1 "Alma" (fruit, apple kind), 2 "Körte" (fruit, no kind), 3 "Szög"
// (iron), 4 "Akciós alma" (on sale). Price kinds: 1 retail (the forint
// default), 2 "Nagykereskedelmi ár", 3 "Akciós ár".
inline const char* const kFirm = R"SQL(
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (3, 'Akciós ár', 'HUF', 0);
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES
  (101, 1, 'Gyümölcs'), (102, 1, 'Vas'), (201, 2, 'Alma-félék');
INSERT INTO tetel (kod, lang_0000040e, sor2, sor3, afa_kulcs, akcios, fajta1, fajta2, fajta3, fajta4, fajta5, fajta6)
SELECT v.kod, v.nev, '', '', 1, v.akcios, v.f1, coalesce(v.f2, u2), u3, u4, u5, u6
  FROM u, (VALUES (1, 'Alma', 0, 101, 201), (2, 'Körte', 0, 101, NULL), (3, 'Szög', 0, 102, NULL),
                  (4, 'Akciós alma', 1, 101, 201)) AS v(kod, nev, akcios, f1, f2);
UPDATE tetel_egysegar SET egysegar = v.n, egysegar_brutto = v.n * 1.27, afa_kulcs = 1
  FROM (VALUES (1, 1, 1200), (1, 2, 800), (1, 3, 700), (2, 1, 500), (2, 2, 400), (2, 3, 350),
               (3, 1, 100), (3, 2, 90), (4, 1, 300), (4, 2, 200)) AS v(t, k, n)
 WHERE tetel_kod = v.t AND egysegar_kod = v.k;
INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'Viszonteladók'), (2, 'Zöldségesek');
INSERT INTO partner (kod, nev, partner_csoport_kod) VALUES (10, 'Vevő Kft.', 1);
SELECT setval(pg_get_serial_sequence('partner_csoport', 'kod'), 2);
SELECT setval(pg_get_serial_sequence('tetel', 'kod'), 100);
)SQL";

class PricesTest : public testsupport::FirmTest {
protected:
    PricesTest() : FirmTest("partner_prices") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
        const auto& u = IniFunct::MainTable.UresFajtaKod;
        conn().execScript(QStringLiteral("CREATE TEMP TABLE u AS SELECT %1 u1, %2 u2, %3 u3, %4 u4, %5 u5, %6 u6;")
                              .arg(u[0]).arg(u[1]).arg(u[2]).arg(u[3]).arg(u[4]).arg(u[5])
                          + QString::fromUtf8(kFirm));
    }
    void TearDown() override
    {
        app::services() = {};
        FirmTest::TearDown();
    }

    // A right of the logged user on partner groups (op: i, e or d).
    void setRight(const QString& op, int value, const QString& key = QStringLiteral("partnercsop"))
    {
        exec(QStringLiteral("UPDATE _setup SET torzs_jog_%1_%2 = $1 WHERE userid = 'teszt'").arg(key, op), {value});
    }
    void expect(const QString& text, platform::ui::DialogButton answer = platform::ui::DialogButton::Ok)
    {
        dialogs->expect(text, answer);
    }
    void expectContaining(const QString& text)
    {
        dialogs->expect(text, platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    }

    // The partner's net unit price of an item for a quantity, as a document
    // line asks for it (transfer, forint, today).
    platform::Decimal price(int item, const char* qty = "1", int partner = 10)
    {
        TEgysegar r;
        pricesOf(dm()).GetPartnerEgysegar(item, partner, 2, 0, true, QDateTime::currentDateTime(), QStringLiteral("HUF"),
                                *platform::Decimal::parse(QString::fromLatin1(qty)), r);
        return r.netto;
    }
    static platform::Decimal dec(const char* text) { return *platform::Decimal::parse(QString::fromLatin1(text)); }

    // The category codes of the placeholders, by level (1 … 6).
    static int ures(int level) { return IniFunct::MainTable.UresFajtaKod[size_t(level - 1)]; }

    // A rule row straight into a group or template table.
    void addRule(const char* table, int owner, int kind, const char* szorzo, int f1 = 0, int f2 = 0)
    {
        exec(QStringLiteral("INSERT INTO %1 (partner_csoport_kod, egysegar, szorzo, fajta1, fajta2, fajta3, fajta4,"
                            " fajta5, fajta6) VALUES ($1, $2, $3::numeric, $4, $5, $6, $7, $8, $9)")
                 .arg(QLatin1String(table)),
             {owner, kind, QString::fromLatin1(szorzo), f1 ? f1 : ures(1), f2 ? f2 : ures(2), ures(3), ures(4),
              ures(5), ures(6)});
    }
    // "egysegar×szorzo" of an owner's rules in key order.
    QStringList rules(const char* table, int owner)
    {
        QStringList out;
        const platform::db::Result r = conn().exec(
            QStringLiteral("SELECT egysegar || 'x' || szorzo::float8 FROM %1 WHERE partner_csoport_kod = $1 ORDER BY kod")
                .arg(QLatin1String(table)),
            {owner});
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }
    // A campaign; null dates stay open.
    int campaign(const QString& nev, const QVariant& from, const QVariant& to)
    {
        return scalar(QStringLiteral("INSERT INTO partner_csoport_tetel_kampany (nev, datum1, datum2) VALUES ($1, $2, $3)"
                                     " RETURNING kod"),
                      {nev, from, to})
            .toInt();
    }

    template <typename Form>
    static void showForm(Form& form)
    {
        form.resize(1000, 800);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    static QStringList columnTexts(platform::ui::DatasetModel* m, int column)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, column)).toString();
        return out;
    }
};

} // namespace prices_test
