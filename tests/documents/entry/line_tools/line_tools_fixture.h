/*
 * Seeds one database per suite, resets the settings before every test and brings a document
 * session to the point where lines can be added. The start has a fixed order: type button, show,
 * deferred preparation, then the header through prepare(). session() does all of it without a
 * window, while after openWindow() the caller runs prepare() itself. The small helpers work on the
 * session's current header and line, and the database helpers go round the session straight to the
 * connection.
 */
#pragma once

// A firm with a customer, a consignment partner and its consignment
// warehouse, items of several kinds and stock, and document sessions on it,
// hidden or on screen.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>

#include "documents/entry/session/document_session.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/db/db_error.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"

namespace linetools {

using documents::entry::DocumentSession;
using platform::Decimal;
using platform::db::DatasetState;

// The text must parse, since the result is dereferenced without a test.
inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// These keys repeat the literals in the seed below, where partner 506 has type 5 and warehouse 3
// has type 3; a change has to be made in both places.
inline constexpr int kVevo = 504;
inline constexpr int kBizomanyos = 506;
inline constexpr int kBizomanyiRaktar = 3;

// A derived suite that overrides SetUp has to call this one first, as its own statements build on
// the settings made here.
class LineToolsTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // The prices overwrite a row already present for the same item and price list, so the
        // seeded values hold either way. Item 110 has a price finer than two decimals: 1000.005 ×
        // 1.27 = 1270.00635, stored as 1270.0064.
        openDatabase("entry_line_tools", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, adoszam)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 1, '23456787-2-02'),
         (505, 'Saját cég', 1, 1, '1111', 'Budapest', 'Fő u. 1', 1, '12345676-2-13'),
         (506, 'Bizományos Kft', 1, 1, '6666', 'Pécs', 'Király u. 6', 5, '34567898-2-03');
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus) VALUES (1, 'Bankszámla', 2);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
  VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1), (3, 'Bizományi raktár', 3, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy,
                   min_ert_egyseg, sor2, sor3, utolsobeszerzesiar)
  VALUES (100, 'Áru', 1, 1, 1, 1, 2, 0, 'ARU-2', 'ARU-3', 40),
         (101, 'Szerelés', 0, 1, 1, 5, 2, 0, 'SZER', '', 0),
         (102, 'Csavar', 1, 1, 1, 1, 2, 0, 'O''Brien', 'CSAV-3', 0),
         (103, 'Árvíz áru', 1, 1, 1, 1, 2, 0, 'Árvíztűrő', '', 12.5),
         (107, 'Hetes fajta', 7, 1, 1, 1, 2, 0, 'H7', '', 1),
         (108, 'Nyolcas fajta', 8, 1, 1, 1, 2, 0, 'H8', '', 1),
         (109, 'Kilences fajta', 9, 1, 1, 1, 2, 0, 'H9', '', 1),
         (110, 'Egyedi áru', 1, 1, 1, 1, 2, 0, 'EGY', '', 0),
         (111, 'Foglalt áru', 1, 1, 1, 1, 2, 0, 'FOG', '', 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 100, 127, 1), (102, 1, 10, 12.7, 1), (103, 1, 50, 63.5, 1), (110, 1, 1000.005, 1270.0064, 1),
         (111, 1, 5, 6.35, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The movement types set here are the ones prepare() writes into the header, so the two
        // must be kept the same.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, "
                                                        "raktari_bevet_mozgasnem = 1, raktari_kiadas_mozgasnem = 2, "
                                                        "raktarak_kozotti_mozgasnem = 3 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, bizonylat_tetel_drasztikus_kerekites_huf = 0, "
                                                        "termek_visszahozast_kezelo_rendszer = 0, minusz_keszlet = 0, "
                                                        "bizatadas_bizraktarbol_kiadas_tetelazonositassal = 1"));
        // Partner 505 is seeded with this same tax number and is named here as the owner's partner
        // record.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 505"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE deviza SET bizonylat_vegosszeg_kerekites = 0 WHERE nev = 'HUF'"));
        // The currency was changed by plain SQL behind the lookup, so the lookup is closed to keep
        // later reads from using its old rows.
        CloseLookup(dm(), QStringLiteral("deviza"));
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared document of `kind` for `partner`: source and target
    // warehouses as given, the movement type the kind takes.
    std::unique_ptr<DocumentSession> session(int kind, bool interactive, int forras, int cel, int partner = kVevo)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        prepare(*s, kind, forras, cel, partner);
        return s;
    }
    static void prepare(DocumentSession& s, int kind, int forras, int cel, int partner)
    {
        // Kinds 1, 4, 5 and 6 get movement types 1, 5, 6 and 3; every other kind falls to 2. An
        // invoice, kind 5, thus gets 6.
        const int mozgasnem = kind == 1 ? 1 : kind == 6 ? 3 : kind == 4 ? 5 : kind == 5 ? 6 : 2;
        // The first call opens the edit and the following ones join it, so the header is posted
        // once with all fields set.
        head(s, "partner_kod", partner);
        head(s, "mozgasnem_kod", mozgasnem);
        head(s, "forras_raktar_kod", forras);
        head(s, "cel_raktar_kod", cel);
        head(s, "fizetesmod_kod", 1);
        s.model().FejMemoryTable.post();
    }

    // The window as a menu entry opens it: the kind's button down (in
    // consignment mode when asked), shown, its deferred preparation run.
    static void openWindow(TRaktarmozgasForm& form, int kind, bool bizomanyos = false)
    {
        // Uses fatal checks, so a caller must wrap it in ASSERT_NO_FATAL_FAILURE to stop with it.
        // The last wait polls for up to two seconds until the window's timer has stopped; filling
        // the header belongs after that.
        form.pressTypeButton(kind);
        form.session().BizomanyosMod = bizomanyos;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
    }

    // Leaves the header in edit state, so the caller has to post it.
    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        if (s.model().FejMemoryTable.state() == DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    // Gives the field of the current line itself, for reading or for setting; after the cursor
    // moves, call it again for the new line.
    static platform::db::Field& line(DocumentSession& s, const char* field)
    {
        return s.model().MemoryTable.fieldByName(QString::fromLatin1(field));
    }
    static Decimal lineDec(DocumentSession& s, const char* field) { return line(s, field).asDecimal(); }

    // Every line's value of `field`, in the table's order.
    static QStringList column(platform::db::MemTable& t, const char* field)
    {
        // Reads by row number and column index, so the table's cursor and any open edit stay where
        // they are.
        QStringList out;
        const int i = t.fieldByName(QString::fromLatin1(field)).index();
        for (int row = 0; row < t.recordCount(); ++row) out << t.valueAt(row, i).toString();
        return out;
    }
    static QStringList decColumn(platform::db::MemTable& t, const char* field)
    {
        // The stored value is unwrapped to a Decimal first, so the text comes from Decimal's own
        // formatting.
        QStringList out;
        const int i = t.fieldByName(QString::fromLatin1(field)).index();
        for (int row = 0; row < t.recordCount(); ++row) out << t.valueAt(row, i).value<Decimal>().toString();
        return out;
    }

    // Runs a statement and gives the first column of its first row (an
    // INSERT's RETURNING).
    static QString returned(const QString& sql, const QVariantList& params = {})
    {
        // Without a row the result is a null string, which a caller's toInt() turns into 0.
        const platform::db::Result r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() ? r.asString(0, 0) : QString();
    }

    // Sets the three quantities outright, replacing those of an existing row and not adding to
    // them. They travel as text and are cast to numeric in the statement, so no binary rounding
    // gets in.
    static void stock(int tetel, int raktar, const char* keszlet, const char* foglalt, const char* szabad)
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad) "
                                                        "VALUES ($1::int, $2::int, $3::numeric, $4::numeric, $5::numeric) "
                                                        "ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = EXCLUDED.keszlet, "
                                                        "foglalt = EXCLUDED.foglalt, szabad = EXCLUDED.szabad"),
                       {tetel, raktar, QString::fromLatin1(keszlet), QString::fromLatin1(foglalt),
                                          QString::fromLatin1(szabad)});
    }
};

} // namespace linetools
