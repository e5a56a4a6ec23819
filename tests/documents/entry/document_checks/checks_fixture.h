#pragma once

// A firm with a warehouse, an item in stock and a customer whose record each
// test bends to the case; a prepared invoice (or other kind) with one line
// that passes every check, and a snapshot of what a save would change.

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "platform/db/dataset.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace checkstest {

using documents::entry::DocumentSession;
using platform::Decimal;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

inline constexpr int kVevo = 600;
inline constexpr int kAru = 100;
inline constexpr int kAtutalas = 2; // deferred
inline constexpr int kKeszpenz = 1;

class ChecksTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        openDatabase("document_checks", testsupport::warehouseWithGoodsSql(10) + QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (600, 'Vevő Kereskedő', 2, 1, '6720', 'Szeged', 'Tisza u. 4');
INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, 2026, 7) ON CONFLICT DO NOTHING;
INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Megfelelő', 1) ON CONFLICT DO NOTHING;
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        reset();
    }

    // Settings, owner and customer as every check accepts them; no documents.
    static void reset()
    {
        sql("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, szamla_fizmod_csak = 0 "
            "WHERE userid = 'admin'");
        sql("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, "
            "projektkezeles = 0, minusz_keszlet = 0, kvota_engedely_rendszer = 0, kvota_engedely_jelentes = 0");
        sql("UPDATE tulajdonos SET adoszam = '12345676-2-13'");
        // The customer as every check accepts it; the cases bend it.
        sql("UPDATE partner SET nev = 'Vevő Kereskedő', partner_tipus = 1, gyujto = 0, adoszam = '12345676-2-13', "
            "adoszam_fajta = 0, adoszam_csoportos = '', szallitolevel_tiltasa = 0, kvota_engedely = 0, "
            "forditott_ados_nyiltkozat = 0, iso_engedely = 1 WHERE kod = 600");
        sql("DELETE FROM raktar_mozgas_fej");
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

protected:
    static void sql(const char* text) { mainConnectionOf(dm()).execScript(QString::fromUtf8(text)); }
    static QString one(const QString& text, const QVariantList& params = {})
    {
        const auto r = mainConnectionOf(dm()).exec(text, params);
        return r.rowCount() > 0 && !r.isNull(0, 0) ? r.asString(0, 0) : QStringLiteral("<none>");
    }

    // What a save would change: headers, lines, number counters, stock.
    static QString pillanatkep()
    {
        return one(QStringLiteral(
            "SELECT (SELECT count(*) FROM raktar_mozgas_fej) || '/' || (SELECT count(*) FROM raktar_mozgas) || '/' || "
            "(SELECT COALESCE(string_agg(bizonylat_fajta || ':' || ev || ':' || szam, ',' ORDER BY bizonylat_fajta, ev), '') "
            "   FROM szszb_max) || '/' || "
            "(SELECT COALESCE(string_agg(tetel_kod || ':' || keszlet, ',' ORDER BY tetel_kod), '') FROM tetel_raktar)"));
    }

    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static void post(DocumentSession& s)
    {
        if (s.model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s.model().FejMemoryTable.post();
    }

    // A prepared document of `kind` for the customer, issuing from the
    // warehouse, with all its dates on `datum` and one line of the item
    // unless `sorok` is false.
    std::unique_ptr<DocumentSession> session(int kind, int fizmod = kAtutalas, bool sorok = true,
                                             QDate datum = QDate::currentDate())
    {
        auto s = std::make_unique<DocumentSession>(dm());
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        head(*s, "partner_kod", kVevo);
        head(*s, "mozgasnem_kod", mozgasnem(kind));
        // Goods come in on a receipt and a purchase ticket, go out otherwise.
        const bool bevet = kind == 1 || kind == 14;
        head(*s, "forras_raktar_kod", bevet ? 0 : 1);
        head(*s, "cel_raktar_kod", bevet ? 1 : 0);
        head(*s, "fizetesmod_kod", fizmod);
        head(*s, "penzeszkoz_kod", 1);
        for (const char* f : {"Datum", "kelte", "telj_datum", "fiz_hatarido"}) head(*s, f, datum);
        post(*s);
        if (sorok) {
            s->model().MemoryTable.append();
            s->model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(kAru);
            QString progress;
            s->lines().GetTetelData(kAru, progress);
            s->model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(Decimal(1)));
            s->model().MemoryTable.post();
        }
        return s;
    }

    static int mozgasnem(int kind)
    {
        switch (kind) {
        case 1: return 1;  // goods receipt
        case 4: return 5;  // sale with delivery note
        case 5: return 6;  // sale with invoice
        case 14: return 10; // purchase ticket
        case 25: return 2; // goods issue
        default: return 0;
        }
    }

    // Runs the checks with a recorder in the writer's place; whether the
    // document reached it.
    bool reachesWriter(DocumentSession& s, int prev = 0)
    {
        bool reached = false;
        s.ellenorzesHorgok.rogzito = [&reached, prev](int Prev, bool Tranz, TBizonylat& b) {
            reached = true;
            EXPECT_EQ(Prev, prev);
            EXPECT_TRUE(Tranz);
            b = TBizonylat{};
        };
        TBizonylat b;
        s.Ellenorzes_es_Rogzites(prev, true, b);
        return reached;
    }

    void expectBox(const QString& text, const QString& caption, DialogButton answer = DialogButton::Ok)
    {
        m_boxes.expect(ScriptedDialogService::Expectation{text, answer, ScriptedDialogService::Match::Exact, caption});
    }
};

} // namespace checkstest
