/*
 * Seeds one database for a whole test suite and puts the user, the settings and the permissions
 * back to a neutral state before each test. A test may therefore change settings first and then
 * call prepared(), which takes a session through the same steps as the window. From there set()
 * writes header fields, the session's rules react at once, and header() or headerInt() read what
 * the rules made of them. A document with lines follows other rules than an empty one, and
 * addLine() brings it into that state.
 */
#pragma once

// A data module on a database of its own, logged in as "admin" (staff row 1)
// with a settings row; warehouses, movement types and partners the movement
// and partner rules meet; and prepared document sessions on it.

#include <memory>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_session.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_lookups.h"

namespace movementtest {

// Derived fixtures inherit the seeded rows and the reset in SetUp. That reset covers the settings,
// the movement type permissions, the firm's row and the document headers; a test that changes
// other tables has to restore them itself.
class MovementTest : public testsupport::FirmSuiteTest {
protected:
    // Runs once per suite, before any fixture object exists, so the data module is taken from the
    // static s_db.
    static void SetUpTestSuite()
    {
        openDatabase("document_movement");
        TDM& dm = s_db->dm();
        // The partners are inserted before the warehouses that refer to them by code. ON CONFLICT
        // DO NOTHING leaves rows the database already has as they are. Some rows exist for one
        // rule each: type 40 forbids a change of warehouse, type 41 is a receipt that still names
        // a source, type 42 ends in consignment warehouse 12, partner 612 has no country, and the
        // country of 613 has an apostrophe and an accent in its name.
        for (const char* sql : {
                 "INSERT INTO munkatars (kod, nev, userid) VALUES (1, 'Admin', 'admin') ON CONFLICT DO NOTHING",
                 "INSERT INTO _setup (userid) SELECT 'admin' WHERE NOT EXISTS (SELECT 1 FROM _setup WHERE userid = 'admin')",
                 // Partners: 601 customer, 602 supplier, 603 collective buyer,
                 // 610 consignment seller, 611 own site, 612 without country.
                 "INSERT INTO partner (kod, nev, partner_tipus, gyujto, orszag, fizetesmod, fizetesi_hat_ido, "
                 "hasznalatban, iszam, telepules, cim, adoszam) VALUES "
                 "(601, 'Vevő Kft', 1, 0, 'Magyarország', 2, 15, 1, '1011', 'Budapest', 'Fő u. 1', '12345676-2-13'), "
                 "(602, 'Szállító Bt', 2, 0, 'Magyarország', 2, 0, 1, '9021', 'Győr', 'Baross u. 2', '12345676-2-13'), "
                 "(603, 'Készpénzes vevők', 1, 1, 'Magyarország', 1, 0, 1, '', '', '', ''), "
                 "(610, 'Bizományos Kft', 5, 0, 'Magyarország', 2, 0, 1, '6720', 'Szeged', 'Tisza u. 4', '12345676-2-13'), "
                 "(611, 'Saját telephely', 4, 0, 'Magyarország', 1, 0, 1, '7621', 'Pécs', 'Rákóczi u. 3', ''), "
                 "(612, 'Ország Nélküli', 1, 0, '', 1, 0, 1, '1011', 'Budapest', 'Fő u. 5', ''), "
                 "(613, 'Abidjan Trading', 1, 0, 'Côte d''Ivoire', 1, 0, 1, '', 'Abidjan', 'Rue 1', ''), "
                 "(123, 'Százhuszonhárom Kft', 1, 0, 'Magyarország', 1, 0, 1, '1011', 'Budapest', 'Fő u. 6', '') "
                 "ON CONFLICT DO NOTHING",
                 "INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, iszam, telepules, cim) "
                 "VALUES (700, 602, 2, 'Szállító Bt számlázás', '9022', 'Győr', 'Szent u. 9') ON CONFLICT DO NOTHING",
                 "INSERT INTO wsh_co_country (ctr_name, ctr_country_code) VALUES ('Magyarország', 'HU'), "
                 "('Côte d''Ivoire', 'CI')",
                 "INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('1011', 'Budapest'), ('9021', 'Győr'), "
                 "('6720', 'Szeged'), ('7621', 'Pécs')",
                 // Warehouses: 10, 11 own; 12 consignment of 610; 13 site of 611.
                 "INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, partner_kod) VALUES "
                 "(10, 'Központi raktár', 1, 0), (11, 'Bolt', 1, 0), (12, 'Bizományi raktár', 3, 610), "
                 "(13, 'B telephely', 2, 611) ON CONFLICT DO NOTHING",
                 // Movement types besides the seeded ones and their storno twins.
                 "INSERT INTO mozgasnem (kod, lang_0000040e, tipus, forras_raktar, cel_raktar, raktar_csere_tiltasa) "
                 "VALUES (40, 'Zárolt kiadás', 2, 10, 0, 1), (41, 'Bevét a boltba', 1, 10, 11, 0), "
                 "(42, 'Bizományi áttárolás', 3, 10, 12, 0), (43, 'Központi kiadás', 2, 10, 0, 0) "
                 "ON CONFLICT DO NOTHING",
             })
            dmsql::ExecSQL(mainConnectionOf(dm), QString::fromUtf8(sql));
        // Comes after the inserts, so that whatever it reads from the database already includes
        // the rows above.
        IniFunct::InitGlobalLists();
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The permission rows the tests edit belong to munkatars_kod 1, so the current user has to
        // be that one, and an ordinary user rather than a superuser.
        IniFunct::MainTable.UserKod = 1;
        IniFunct::MainTable.UserSuperuser = 0;
        // With every default at 0, no movement type, partner or exclusive warehouse comes from the
        // user's settings; what appears on a header is then the work of the rule under test.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, kizarolagos_raktar = 0, kizarolagos_raktar_kod = 0, "
                                                        "szamla_mozgasnem = 0, nyugta_mozgasnem = 0, szallito_mozgasnem = 0, "
                                                        "raktari_bevet_mozgasnem = 0, raktari_kiadas_mozgasnem = 0, "
                                                        "raktarak_kozotti_mozgasnem = 0, bizatadas_mozgasnem = 0, "
                                                        "exportszamla_mozgasnem = 0, felvasarlasijegy_mozgasnem = 0, "
                                                        "projektfelhasznalas_mozgasnem = 0, nyugta_default_partner = 0, "
                                                        "arajanlat_default_partner = 0, projektszallito_default_partner = 0 "
                                                        "WHERE userid = 'admin'"));
        // Both restrictions are off here; a test of permissions switches on the one it needs
        // before it prepares or reopens what it checks.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', kezbesitesi_rendszer = 0, projektkezeles = 0, "
                                                        "egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, "
                                                        "kiemelt_mozgasnem_korlatozas = 0, kiemelt_raktar_korlatozas = 0, "
                                                        "fizetesi_hatarido_automatikus_szamitas = 1, "
                                                        "szallitobol_szamlazaskor_teljesites_datum = 1"));
        // Grants every movement type again, undoing what a permission test took away.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _mozgasnem_engedely SET engedelyezett = 1"));
        // Without a partner of its own, the firm cannot put one on a transfer; the test that wants
        // it sets partner_kod itself.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 0"));
        // Removes the headers of documents saved by earlier tests.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        for (const char* t : {"mozgasnem", "raktar_nevek", "fizetesmod", "szallitasmod"})
            CloseLookup(dm(), QString::fromLatin1(t));
    }

    // Reports the texts of the boxes the dialog service still holds as unanswered, so a test
    // cannot end with one unnoticed.
    void TearDown() override { EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString(); }

    // A session shown and prepared for `kind`, as the window does it.
    std::unique_ptr<documents::entry::DocumentSession> prepared(int kind, bool interactive = false, bool bizomanyos = false)
    {
        auto s = std::make_unique<documents::entry::DocumentSession>(dm());
        // Interactivity and consignment mode are set before the kind is pressed, so that all the
        // preparation steps already run under them.
        s->setInteractive(interactive);
        s->BizomanyosMod = bizomanyos;
        s->pressTypeButton(kind);
        s->FormShow();
        // The step the window leaves to its timer is called directly; the header is ready for
        // writing when prepared() returns.
        s->Timer5Timer();
        return s;
    }

    // Reads the current record, with changes that are not posted yet.
    static QVariant header(documents::entry::DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }
    static int headerInt(documents::entry::DocumentSession& s, const char* field) { return header(s, field).toInt(); }
    // Opens the header for editing if needed and writes the field without posting. The session may
    // correct the value on the spot: with exclusive warehouse 11, writing 10 leaves 11. Read the
    // field back instead of assuming the value written.
    static void set(documents::entry::DocumentSession& s, const char* field, const QVariant& value)
    {
        s.headerEdit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(value);
    }
    // Goes through the data module's own look-up and fills a fresh structure on each call, so
    // nothing of an earlier partner shows through.
    static TPartnerInfo partner(int kod, int szamlazasi = 0)
    {
        TPartnerInfo p;
        lookupsOf(dm()).GetPartnerInfo(kod, szamlazasi, 0, p);
        return p;
    }
    // A line the line checks accept: the document gets the supplier as its
    // partner when it has none, and the line a quantity.
    static void addLine(documents::entry::DocumentSession& s)
    {
        // A partner already on the document is kept, whether the test chose it or a warehouse
        // brought it.
        if (headerInt(s, "partner_kod") == 0) set(s, "partner_kod", 602);
        s.model().MemoryTable.append();
        s.model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("Csavar"));
        s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(1);
        // Posted, so the line counts as part of the document and is no longer an open insert.
        s.model().MemoryTable.post();
    }
};

} // namespace movementtest
