/*
 * Gives the document line tests a seeded firm database and a ready document session to work on.
 * The seed rows go in once per suite, while the settings and the forint's rounding code are
 * written again before each test, so a test may change them for itself. A test asks session() for
 * a document whose header is already posted, then changes header fields through head() and line
 * fields through line(). Both helpers act on the current record of the session's in-memory tables,
 * so what they read or write follows the cursor. When a test ends, the list of unanswered message
 * boxes must be empty.
 */
#pragma once

// A data module on a database of its own with warehouses, a customer,
// priced items and stock, and document sessions on it, hidden or on screen.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"

namespace linestest {

using documents::entry::DocumentSession;
using platform::Decimal;

// The text has to be a valid decimal literal, because the parse result is dereferenced without a
// check.
inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Items of the fixture.
enum Tetel { Aru = 100, Szolgaltatas = 101, Csomagolt = 102, Eloleg = 103, Nullas = 104, Visszahozott = 105,
             // The values are the kod keys of the tetel rows seeded in SetUpTestSuite, so both
             // places must change together. The enum is unscoped so that its members pass as plain
             // ints to setValue and to int parameters.
             Forditott = 106 };
// Must match the kod of the seeded partner row, which the reservation row also refers to.
inline constexpr int kVevo = 504;

class LinesTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // Stock figures agree with each other: item 100 has 8 on hand and 5 reserved, leaving 3
        // free, and the 5 reserved are those of partner 504 in tetel_foglalas. Prices and stock
        // use ON CONFLICT DO UPDATE, so a row already present for the same key takes the values
        // given here.
        openDatabase("document_lines", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4'),
         (505, 'Saját cég', 1, 1, '1111', 'Budapest', 'Fő u. 1');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
  VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0), (101, 'Szerelés', 0, 1, 1, 5, 2, 0), (102, 'Hatos csomag', 1, 1, 1, 1, 2, 6),
         (103, 'Előleg', 10, 1, 1, 1, 0, 0), (104, 'Mentes áru', 1, 1, 4, 1, 2, 0),
         (105, 'Visszavett áru', 1, 1, 1, 1, 2, 0), (106, 'Fordított áru', 1, 1, 1, 1, 2, 0);
UPDATE tetel SET forditottan_adozhat = 1 WHERE kod = 106;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (101, 1, 50, 63.5, 1), (102, 1, 10, 12.7, 1), (103, 1, 1, 1.27, 1),
         (104, 1, 10, 10, 4), (105, 1, 20, 25.4, 1), (106, 1, 100, 127, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  VALUES (100, 1, 8, 5, 3), (102, 1, 100, 0, 100), (105, 1, 10, 0, 10)
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE
  SET keszlet = EXCLUDED.keszlet, foglalt = EXCLUDED.foglalt, szabad = EXCLUDED.szabad;
INSERT INTO tetel_foglalas (partner_kod, raktar_kod, tetel_kod, foglalt) VALUES (504, 1, 100, 5);
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2);
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // These are the same movement numbers that session() writes into the header: 6 for kind 5,
        // 5 for kind 4 and 3 for kind 6.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, "
                                                        "raktarak_kozotti_mozgasnem = 3 WHERE userid = 'admin'"));
        // Puts back the values that single tests override, such as the unit-price decimals and the
        // drastic rounding switch.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, bizonylat_tetel_drasztikus_kerekites_huf = 0, "
                                                        "termek_visszahozast_kezelo_rendszer = 0, minusz_keszlet = 0"));
        // The firm's own partner: a transfer between its own warehouses names it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 505"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE deviza SET bizonylat_vegosszeg_kerekites = 0 WHERE nev = 'HUF'"));
        // Closed after the update, so that a lookup opened earlier does not go on serving the
        // previous rounding code.
        CloseLookup(dm(), QStringLiteral("deviza"));
    }

    void TearDown() override
    {
        // A test that provokes a message box has to announce it with m_boxes.expect beforehand.
        // The texts left over are joined with a bar for the failure message.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared document of `kind` for the customer, issuing from warehouse 1
    // (and into warehouse 2 when `cel`), paid by `fizmod`.
    std::unique_ptr<DocumentSession> session(int kind, bool interactive = false, int cel = 0, int fizmod = 1)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        // The timer's handler is called directly, so the document gets through this step without
        // waiting for an event loop.
        s->Timer5Timer();
        // Kinds other than 4, 5 and 6 get movement 0; kind 9 also goes without a source warehouse
        // below.
        const int mozgasnem = kind == 6 ? 3 : kind == 4 ? 5 : kind == 5 ? 6 : 0;
        head(*s, "partner_kod", kVevo);
        head(*s, "mozgasnem_kod", mozgasnem);
        head(*s, "forras_raktar_kod", kind == 9 ? 0 : 1);
        head(*s, "cel_raktar_kod", cel);
        head(*s, "fizetesmod_kod", fizmod);
        s->model().FejMemoryTable.post();
        return s;
    }

    // Opens the header for editing only when it is being browsed, so several calls in a row gather
    // in one edit. Nothing is posted here; a caller that needs the header posted does it itself,
    // as session() does.
    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static Decimal headDec(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).asDecimal();
    }
    // Returns the live field of the current line. It does not start an edit, so the table must
    // already be in append or edit before a value is set.
    static platform::db::Field& line(DocumentSession& s, const char* field)
    {
        return s.model().MemoryTable.fieldByName(QString::fromLatin1(field));
    }
    static Decimal lineDec(DocumentSession& s, const char* field) { return line(s, field).asDecimal(); }

    // A new line filled from its item the way the loaders do it.
    static void filled(DocumentSession& s, int tetel)
    {
        // The append comes first because line() writes to the current record. No post follows, so
        // the caller can still alter the line before posting it.
        s.model().MemoryTable.append();
        line(s, "tetel_kod").setValue(tetel);
        QString progress;
        s.lines().GetTetelData(tetel, progress);
        EXPECT_TRUE(progress.isEmpty());
    }
};

} // namespace linestest
