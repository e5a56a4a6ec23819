/*
 * Gives each test superuser rights, empty line, text and log tables, and static helpers that write
 * rows with plain SQL. A test makes a header with fej, hangs lines on it with sor and per-item
 * rows on a line with egyedi, then wraps the header's key in env and hands the result to run with
 * an action name. The operation can read header fields through the lambda that env installs, and
 * its print requests are collected in m_prints. The rows bypass the entry code, so a test must
 * itself supply whatever columns its operation looks at.
 */
#pragma once

// The small firm of the document-entry tests, with the operations of the
// main documents window installed, a recording print dispatcher and helpers
// that write documents straight into the tables.

#include <QtCore/QVariant>

#include "documents/entry/document_entry/entry_fixture.h"
#include "documents/registers/bizonylat_muveletek.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "support/recorded_prints.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace opstest {

using documents::registers::FoBizonylatKornyezet;

class OperationsTest : public entrytest::EntryTest {
public:
    static void SetUpTestSuite()
    {
        EntryTest::SetUpTestSuite();
        documents::registers::InstallAdatlapokMuveletek();
    }

    void SetUp() override
    {
        EntryTest::SetUp();
        // This flag lives in the process, not in the database, so TearDown has to clear it or it
        // would carry over into later tests.
        IniFunct::MainTable.UserSuperuser = 1;
        // Lines written here move no stock.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET minusz_keszlet = 1"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_arajanlatadatlap_e = 1 WHERE userid = 'admin'"));
        // Per-item rows point at lines through rm_kod, so they go before the lines. The log is
        // emptied as well because some tests compare its whole content.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_egyedi"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylatszoveg_fej"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _masterlog"));
    }

    void TearDown() override
    {
        IniFunct::MainTable.UserSuperuser = 0;
        EntryTest::TearDown();
    }

    // A saved header with its printed-text snapshot; the key.
    static int fej(int fajta, const QString& szam, const QString& extraCols = {}, const QVariantList& extra = {})
    {
        // $2 appears twice below, so the document number also becomes raktar_mozgas_bizonylat.
        QString cols = QStringLiteral("bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, partner_kod");
        QString vals = QStringLiteral("$1, $2, $2, 504");
        QVariantList params{fajta, szam};
        if (!extraCols.isEmpty()) {
            cols += QStringLiteral(", ") + extraCols;
            // Two parameters are already taken, so the extra values start at $3: two extra columns
            // add ", $3, $4". The names in extraCols must stand in the same order and number as
            // the values in extra.
            for (int i = 0; i < extra.size(); ++i) vals += QStringLiteral(", $%1").arg(i + 3);
            params += extra;
        }
        const int kod = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (") + cols + QStringLiteral(") VALUES (")
                                + vals + QStringLiteral(") RETURNING kod"),
                            params)
                            .toInt();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) VALUES ($1, 'Vevő Bt')"),
                       {kod});
        return kod;
    }

    // A line that moves no stock; the key.
    static int sor(int fejKod, const QString& mennyiseg, const QString& szamlazva = QStringLiteral("0"))
    {
        return one(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                                  "csak_fobizonylat_tetel) VALUES ($1, 100, $2::numeric, $3::numeric, 1) RETURNING kod"),
                   {fejKod, mennyiseg, szamlazva})
            .toInt();
    }

    static int egyedi(int sorKod, const QString& mennyiseg, const QString& szamlazva)
    {
        // The quantities travel as text and are cast to numeric in the SQL, so no binary floating
        // point rounding touches them.
        return one(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, "
                                  "mennyiseg_szamlazva, csak_fobizonylat_tetel) VALUES ($1, 1, $2::numeric, "
                                  "$3::numeric, 1) RETURNING kod"),
                   {sorKod, mennyiseg, szamlazva})
            .toInt();
    }

    // The first column of the first row as text (null: an empty QVariant).
    static QVariant one(const QString& sql, const QVariantList& params = {})
    {
        // An INSERT or UPDATE with RETURNING works here too, which is how the helpers above get
        // their new keys.
        const auto r = mainConnectionOf(dm()).exec(sql, params);
        if (r.rowCount() == 0 || r.isNull(0, 0)) return {};
        return r.asString(0, 0);
    }

    // What the window hands an operation for a selected header row.
    static FoBizonylatKornyezet env(int kod, int fajta)
    {
        FoBizonylatKornyezet e;
        e.dm = &dm();
        e.Fajta = fajta;
        e.kod = kod;
        // The field is looked up again at each call, so an operation sees the row as it stands
        // then, including its own changes. The name goes into the SQL as is and must be a column
        // name.
        e.fej = [kod](const QString& field) {
            return one(QStringLiteral("SELECT ") + field + QStringLiteral("::text FROM raktar_mozgas_fej WHERE kod = $1"),
                       {kod});
        };
        return e;
    }

    static void run(const char* action, FoBizonylatKornyezet& e)
    {
        documents::registers::FoBizonylatMuveletFuttat(QString::fromLatin1(action), e);
    }

    // Built together with the fixture object, hence after SetUpTestSuite and before SetUp.
    testsupport::RecordedPrints m_prints{dm()};
};

} // namespace opstest
