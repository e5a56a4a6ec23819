/*
 * Gives document entry tests a database, known settings and a session ready for use.
 * SetUpTestSuite opens the database once and adds master rows; SetUp then puts the settings, the
 * owner's tax number and the documents back to one state before each test, so a test may change
 * them by SQL. preparedSession builds a session on that state, and header reads back what the
 * session wrote to its header record. TearDown fails a test that leaves a dialog unanswered.
 */
#pragma once

// A data module on a database of its own, logged in as "admin" with a
// settings row, and a document session on it.

#include <memory>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"

namespace entrytest {

class EntryTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // The database has to be open before s_db is used on the next line. The inserts below skip
        // rows that already exist.
        openDatabase("document_entry");
        TDM& dm = s_db->dm();
        // A movement type out of use, and partners the profiles put on documents.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO mozgasnem (kod, lang_0000040e, tipus, hasznalatban) "
                                                      "VALUES (900, 'Régi számlás', 2, 0) ON CONFLICT DO NOTHING"));
        // 501, 502 and 503 are the default partners that SetUp writes into _setup. 504 is in no
        // setting, so a test can put it on a header and see whether a profile kept it, cleared it
        // or replaced it.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim) VALUES "
                                                      "(501, 'Nyugtás Vevő', 1, 1, '1111', 'Budapest', 'Fő u. 1'), "
                                                      "(502, 'Ajánlatkérő Kft', 1, 1, '2222', 'Győr', 'Kossuth u. 2'), "
                                                      "(503, 'Projekt Zrt', 1, 1, '3333', 'Pécs', 'Rákóczi u. 3'), "
                                                      "(504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4') ON CONFLICT DO NOTHING"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The profile tests expect these very codes, for example 4 on a header of kind 3 and 6 on
        // one of kind 5. Changing a number here means changing the expected values there too.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, nyugta_mozgasnem = 4, "
                                                        "szallito_mozgasnem = 5, raktari_bevet_mozgasnem = 1, raktari_kiadas_mozgasnem = 2, "
                                                        "raktarak_kozotti_mozgasnem = 3, bizatadas_mozgasnem = 7, exportszamla_mozgasnem = 6, "
                                                        "felvasarlasijegy_mozgasnem = 1, projektfelhasznalas_mozgasnem = 2, "
                                                        "nyugta_default_partner = 501, arajanlat_default_partner = 502, "
                                                        "projektszallito_default_partner = 503, nyugta_partnermezo_modosithato = 0 "
                                                        "WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', kezbesitesi_rendszer = 1, "
                                                        "projektkezeles = 0, egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        CloseLookup(dm(), QStringLiteral("mozgasnem"));
    }

    void TearDown() override { EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString(); }

    // A session that has been shown and prepared, as the window does it.
    std::unique_ptr<documents::entry::DocumentSession> preparedSession(int kind, bool interactive = false)
    {
        auto s = std::make_unique<documents::entry::DocumentSession>(dm());
        s->setInteractive(interactive);
        // The kind is chosen before FormShow, and the Timer5 step is called directly, so no event
        // loop has to run.
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        return s;
    }

    static QVariant header(documents::entry::DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }
};

} // namespace entrytest
