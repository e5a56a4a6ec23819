/*
 * Gives the date tests a known starting point: the suite seeds its database once, and before each
 * test the settings and saved headers are put back. A test prepares a document with session, types
 * into its header with head, which sets off the date handlers, and reads the outcome with date or
 * value. Message boxes are scripted, and one left unanswered fails the test in TearDown.
 */
#pragma once

// A data module on a database of its own with a customer who pays in 15
// days, euro rates of March and April 2026, and prepared invoices on it,
// hidden or on screen.

#include <memory>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"

namespace datestest {

using documents::entry::DocumentSession;
using platform::Decimal;

// The parse result is dereferenced unchecked, so pass only text that is a valid number.
inline Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }
inline constexpr int kVevo = 504;

class DatesTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // A rate holds from its day until the next one: 15 March takes 390.5, 10 April takes
        // 401.25, and a day before 1 March has none.
        openDatabase("document_dates", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, fizetesi_hat_ido)
  VALUES (504, 'Vevő Bt', 2, 1, '4444', 'Szeged', 'Tisza u. 4', 15);
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2);
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek)
  VALUES ('EUR', '2026-03-01', 390.5), ('EUR', '2026-04-01', 401.25);
)SQL"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, bizonylat_eloredatumozas = 0, "
                                                        "bizonylat_visszadatumozas = 0 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', fizetesi_hatarido_automatikus_szamitas = 2, "
                                                        "szallitobol_szamlazaskor_teljesites_datum = 2"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        // The newest saved document limits how far back a date may go, so leftover rows would
        // change the results.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        CloseLookup(dm(), QStringLiteral("deviza"));
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared, emptied document of `kind`.
    std::unique_ptr<DocumentSession> session(int kind = 5, bool interactive = false)
    {
        auto s = std::make_unique<DocumentSession>(dm());
        // Set before the document is prepared, so preparation already runs in the wanted mode.
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        return s;
    }

    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        // The handlers answer the assignment itself; nothing is posted here, and results can be
        // read at once.
        s.headerEdit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static QDate date(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).asDate();
    }
    static QVariant value(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }
    static QDate today()
    {
        // The date limits are set by the server's date, which may differ from the local clock's.
        TDateTimeRec now;
        auditOf(dm()).GetDateTime(now);
        return now.Date;
    }
};

} // namespace datestest
