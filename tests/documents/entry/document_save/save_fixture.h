/*
 * Gives document-save tests a database per suite and a known starting state per test. A test
 * usually prepares a head with session(), appends posted lines with addLine(), runs the writer
 * with save(), and then reads the outcome back by SQL through stock(), count(), counters() or
 * decimal(). Head and lines stay in the session's memory tables until the writer runs. Expected
 * dialogs have to be scripted in m_boxes before the step that raises them, because teardown fails
 * on whatever m_boxes still lists as unanswered.
 */
#pragma once

// A data module on a database of its own with two warehouses (at two
// sites), a customer, priced items with stock, and document sessions whose
// lines are filled from their items as the loaders do it; the writer is
// driven directly.

#include <memory>

#include <gtest/gtest.h>

#include "data/bizonylat.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/dialog_script.h"
#include "support/recorded_prints.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

// Readable failures of text comparisons.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace savetest {

using documents::entry::DocumentSession;
using platform::Decimal;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

// Dereferences the parse result unchecked, so pass only well-formed literals such as "2.0000".
inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Items of the fixture: stock goods (10 in warehouse 1, 5 in warehouse 2),
// goods without stock, a service, a serial-tracked item.
enum Tetel { Aru = 100, Ures = 101, Szolgaltatas = 102, Sorszamos = 103 };
// Has to match the partner row in kFixtureSql; partnerDiscount10() and the save worker write the
// same 504 as a literal.
inline constexpr int kVevo = 504;

// Master data, loaded once per suite; the item codes must agree with Tetel. Gross prices are net
// times 1.27, so 50 gives 63.5. The upsert overwrites a price row already present for the same
// item and price code. Stock is left out because SetUp() recreates it for each test.
inline const char* kFixtureSql = R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4'),
         (505, 'Saját cég', 1, 1, '1111', 'Budapest', 'Fő u. 1');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
  VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0), (101, 'Hiányzó áru', 1, 1, 1, 1, 2, 0),
         (102, 'Szerelés', 0, 1, 1, 5, 2, 0), (103, 'Sorszámos áru', 1, 1, 1, 1, 3, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (101, 1, 100, 127, 1), (102, 1, 50, 63.5, 1), (103, 1, 10, 12.7, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
)SQL";

class SaveTest : public testsupport::FirmSuiteTest {
protected:
    // GoogleTest runs this before it constructs the first test object, which matters because the
    // initialisers of m_watch and m_prints already use s_db.
    static void SetUpTestSuite()
    {
        openDatabase("document_save");
        mainConnectionOf(s_db->dm()).execScript(QString::fromUtf8(kFixtureSql));
    }

    // Undoes what an earlier test of the suite saved or switched, such as the pricing mode changed
    // by partnerDiscount10(). Emptying szszb_max makes counters() start as an empty text. Only
    // item 100 gets stock rows, so a test that sells item 101 has to insert its own.
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, raktari_bevet_mozgasnem = 1,
                  nyugta_mozgasnem = 4, bizonylat_visszadatumozas = 0 WHERE userid = 'admin';
UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, projektkezeles = 0,
       bizonylat_tetel_drasztikus_kerekites_huf = 0, termek_visszahozast_kezelo_rendszer = 0, minusz_keszlet = 0,
       szamla_sorszam_telephelyenkent_elkulonitve = 0, szamla_bizonylat_hivatkozas_szallito = 0,
       szallitobol_szamlazaskor_idoszak_feltuntetese = 0;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 505;
UPDATE deviza SET bizonylat_vegosszeg_kerekites = 0 WHERE nev = 'HUF';
DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
DELETE FROM _prev_raktar_mozgas; DELETE FROM _prev_raktar_mozgas_fej; DELETE FROM _prev_bizonylatszoveg;
DELETE FROM _prev_bizonylatszoveg_fej; DELETE FROM bizonylatszoveg; DELETE FROM bizonylatszoveg_fej;
DELETE FROM szszb; DELETE FROM szszb_max; DELETE FROM partner_kedvezmeny; DELETE FROM tetel_raktar_egyedi;
DELETE FROM tetel_raktar;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad) VALUES (100, 1, 10, 10), (100, 2, 5, 5);
)SQL"));
        // The SQL here and in the suite setup writes tables directly, so their look-ups are closed
        // to be read afresh on next use.
        for (const char* t : {"deviza", "raktar_nevek", "fizetesmod", "mozgasnem", "afa_kulcs"})
            CloseLookup(dm(), QString::fromLatin1(t));
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared document of `kind` for the customer, issuing from
    // `forras` (receiving into `cel`), paid by `fizmod`.
    std::unique_ptr<DocumentSession> session(int kind, int forras = 1, int cel = 0, int fizmod = 1)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        // The save worker opens its session with the same three calls in the same order; the dates
        // below are taken from SzerverIdo after them.
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        // These codes mirror the _setup values written in SetUp(): kind 5 gives 6, its
        // szamla_mozgasnem, and kind 4 gives 5, its szallito_mozgasnem. Change both places
        // together. An unlisted kind gets 0.
        const int mozgasnem = kind == 1 ? 1 : kind == 4 ? 5 : kind == 3 ? 4 : kind == 5 || kind == 105 ? 6 : kind == 25 ? 2 : 0;
        head(*s, "partner_kod", kVevo);
        head(*s, "mozgasnem_kod", mozgasnem);
        head(*s, "forras_raktar_kod", forras);
        head(*s, "cel_raktar_kod", cel);
        head(*s, "fizetesmod_kod", fizmod);
        head(*s, "telj_datum", s->SzerverIdo.Date);
        head(*s, "fiz_hatarido", s->SzerverIdo.Date);
        s->model().FejMemoryTable.post();
        return s;
    }

    // Opens an edit only from Browse, so consecutive calls share one edit. Nothing is posted here:
    // a test that changes the head after session() must post it itself.
    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static QVariant headValue(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }
    // Refers to the current line, so the table must be in append or edit before the field is set.
    static platform::db::Field& line(DocumentSession& s, const char* field)
    {
        return s.model().MemoryTable.fieldByName(QString::fromLatin1(field));
    }

    // A line of `tetel` filled from its item, with `qty`, posted; its
    // in-memory key.
    static int addLine(DocumentSession& s, int tetel, const char* qty)
    {
        s.model().MemoryTable.append();
        line(s, "tetel_kod").setValue(tetel);
        QString progress;
        s.lines().GetTetelData(tetel, progress);
        EXPECT_TRUE(progress.isEmpty()) << progress.toStdString();
        line(s, "mennyiseg").setValue(QVariant::fromValue(D(qty)));
        s.model().MemoryTable.post();
        // Totals are refreshed once the line is posted. This can leave the head in edit, hence the
        // conditional post that follows.
        s.lines().RefreshOsszeg();
        if (s.model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s.model().FejMemoryTable.post();
        return int(line(s, "kod").asInteger());
    }

    // Runs the writer as a save of its own (Tranz true); the result.
    static TBizonylat save(DocumentSession& s, int prev = 0, bool tranz = true)
    {
        // A kod of 0 in the result means the save failed. With tranz false the caller must have
        // begun the transaction and must end it; a failure then rolls back only to the writer's
        // savepoint, and its box waits for the caller's follow-up.
        TBizonylat b;
        s.writer().AdatokRogzitese(prev, tranz, b);
        return b;
    }

    // A 10 % discount of the customer, applied at saving (pricing mode 3).
    static void partnerDiscount10()
    {
        // SetUp() clears partner_kedvezmeny but not kedvezmeny, so row 50 may survive from an
        // earlier test; the conflict clause allows for that.
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "UPDATE _setup_main SET arazasimod = 3;"
            "INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e) VALUES (50, 10, 'Tíz') ON CONFLICT DO NOTHING;"
            "INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (504, 50);"));
    }

    static QString scalar(const QString& sql, const QVariantList& params = {})
    {
        QString v;
        dmsql::GetSQLResult(mainConnectionOf(dm()), sql, v, params);
        return v;
    }
    static Decimal decimal(const QString& sql, const QVariantList& params = {})
    {
        // Text that is no number becomes -999, so a missing value fails a comparison instead of
        // passing as zero.
        return Decimal::parse(scalar(sql, params)).value_or(Decimal(-999));
    }
    static int count(const char* table)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt();
    }
    static Decimal stock(int tetel, int raktar)
    {
        // An item without a stock row counts as 0, not -999, because the sum is coalesced.
        return Decimal::parse(scalar(QStringLiteral("SELECT coalesce(sum(keszlet), 0) FROM tetel_raktar "
                                                    "WHERE tetel_kod = $1::integer AND raktar_kod = $2::integer"),
                                     {tetel, raktar}))
            .value_or(Decimal(-999));
    }
    // Every counter row, as one text: the numbering's whole state.
    static QString counters()
    {
        // The fixed order lets a test compare snapshots taken before and after a save. With 26
        // invoices saved it reads "1/0/26,5/0/26"; the year only sorts and is not shown.
        return scalar(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || '/' || raktar_kod || '/' || szam, ','"
                                     " ORDER BY bizonylat_fajta, raktar_kod, ev), '') FROM szszb_max"));
    }

    // Expects the failure box containing `text` and its log entry.
    void expectFailure(const QString& text)
    {
        // Call this before the save. The log is matched on the first 40 characters only, while the
        // box must contain the whole text.
        m_boxes.expect({text, DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
        m_boxes.expectLog(text.left(40));
    }

    // No box while the writer's transaction is open.
    testsupport::TransactionWatch m_watch{mainConnectionOf(s_db->dm())};
    // What the saves print, instead of printing it.
    testsupport::RecordedPrints m_prints{s_db->dm()};
    testsupport::RecordedVouchers m_vouchers;
};

} // namespace savetest
