#pragma once

// A firm on a database of its own that issues invoices: the owner with a
// forint bank account (IBAN and BIC), a Hungarian buyer with a tax number, an
// English-language buyer, items at 27 % and 5 %, and invoices saved through
// the document-building interface. Paper copies go to PDF files.

#include <memory>

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "platform/db/mem_table.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/document_builder.h"
#include "platform/decimal/decimal.h"
#include "platform/report/painter.h"
#include "platform/ui/dialog_service.h"
#include "printing/print_settings.h"
#include "printing/szamla_layout.h"
#include "printing/szamlabizonylat.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"
#include "support/saved_invoice.h"
#include "support/pdf_output.h"
#include "data/services.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace invoicetest {

using platform::Decimal;

using testsupport::PdfOutput;
using testsupport::pdfPages;
using testsupport::pdfText;

inline QString run(const QString& program, const QStringList& args) { return testsupport::runTool(program, args); }

// Base of the print suites. A derived fixture that overrides SetUp or TearDown has to call these
// versions, because the document builder and the print output are connected and disconnected here.
class InvoicePrintTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        platform::report::loadReportFonts();
        // Items 1000 to 1249 are generated for long invoices: item 1000 + g costs 10 + g net and
        // 1.27 times that gross, so item 1090 is 100 net and 127 gross. The stock insert picks up
        // every item from 100 on, so it must come after both item inserts. The price and stock
        // inserts overwrite on conflict, which lets them run where rows for the same keys already
        // exist. The raw string leaves \n as two characters, and the E'' literals of PostgreSQL
        // turn it into a line break.
        openDatabase("invoice_print", QStringLiteral(R"SQL(
UPDATE _setup SET szamla_mozgasnem = 6 WHERE userid = 'admin';
UPDATE munkatars SET nev = 'Kiss Anna' WHERE userid = 'admin';
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, bank_neve, bank_szamlaszam, bank_szamlaszam_iban, bank_swift)
  VALUES (20, 'Bankszámla', 2, 'HUF', 'Próba Bank', '11700000-20000000', 'HU42 1170 0000 2000 0000 0000 0000', 'OTPVHUHB'),
         (21, 'Házipénztár', 1, 'HUF', '', '', '', '');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, adoszam)
  VALUES (504, 'Vevő Bt', 2, 1, '4444', 'Szeged', 'Tisza u. 4', '22222222-2-06');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, adoszam, masodik_nyelv)
  VALUES (505, 'Buyer Ltd', 2, 1, 'N1 9GU', 'London', 'King''s Cross 1', '', '00000409');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, lang_00000409, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Asztal', 'Table', 1, 1, 1, 1, 2, 0), (101, 'Könyv', 'Book', 1, 1, 3, 1, 2, 0),
         (102, 'Adómentes szolgáltatás', 'Exempt service', 1, 1, 5, 1, 2, 0);
INSERT INTO tetel (kod, lang_0000040e, lang_00000409, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  SELECT 1000 + g, 'Áru ' || g, 'Goods ' || g, 1, 1, 1, 1, 2, 0 FROM generate_series(0, 249) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 1000, 1270, 1), (101, 1, 200, 210, 3), (102, 1, 500, 500, 5)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 1000 + g, 1, 10 + g, (10 + g) * 1.27, 1 FROM generate_series(0, 249) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT kod, 1, 100000, 0, 100000 FROM tetel WHERE kod >= 100
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 100000, foglalt = 0, szabad = 100000;
UPDATE tulajdonos SET nev1 = 'Lumaro Kft.', iszam = '1111', telepules = 'Budapest', utca = 'Fő utca 1.',
  adoszam = '12345676-2-13', partner_kod = 0,
  kiallito_sorok = E'kiallito_nev1\nkiallito_cim\nkiallito_adoszam\nkiallito_bank',
  vevo_sorok = E'nev\niszam telepules\ncim\nadoszam';
)SQL"));
        // Mailed invoices go to the queue of an information stand-in of the
        // suite's own, by the invoice mail kind's template.
        s_info = std::make_unique<testsupport::InfoStandIn>("invoice_print");
        SetInfoConnectionParams(dm(), s_info->params());
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "INSERT INTO email_sablon (kod, sablonnev, level_targya, html, felado_nev, felado_email) "
            "VALUES (1, 'Számla', 'Számla', '<p>Mellékelten küldjük számláját.</p>', 'Lumaro Kft.', "
            "'szamla@lumaro.hu');"
            "UPDATE _setup_main SET email_sablon_szamla = 1;"));
    }

    void SetUp() override
    {
        // The base set-up comes first; the statements below then rewrite the settings through the
        // suite's connection. Print tests change some of these, such as the copy count for mailed
        // invoices, so every value they rely on is written again here.
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.BizPrint = 0;
        IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas.clear();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, kizarolagos_raktar = 0, "
                                                        "szamla_mozgasnemmezo_modosithato = 1 WHERE userid = 'admin'"));
        // The three copy counts decide how many PDF files a test finds: 1 normally, 2 for deferred
        // payment, 1 beside an e-mail.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
            "UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, "
            "projektkezeles = 0, szamla_peldanyszam = 1, szamla_peldanyszam_halasztott = 2, "
            "szamla_peldanyszam_emaileseten = 1, mnb_qrkod = 1, mnb_qrkod_x = 165, mnb_qrkod_y = 230, "
            "mnb_qrkod_width = 25, mnb_qrkod_height = 25, egyedi_egysorors_bizonylat = 0, "
            "kedvezmeny_reszletezes_a_fobizonylaton = 1, fizetve_felirat_azonnali_szamlan = 0"));
        documents::entry::installDocumentBuilder(dm());
        // A fixed clock keeps the print date independent of the day of the run. It falls after the
        // saved invoices' date of 5 March and before their due date of 13 March.
        app::services().printTime = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
        // The PDF output is built on this folder's path, so a folder that could not be created
        // stops the test here.
        ASSERT_TRUE(m_tmp.isValid());
        m_out = std::make_unique<PdfOutput>(m_tmp.path());
        app::services().printOutput = m_out.get();
        s_info->clear();
    }
    void TearDown() override
    {
        // The services hold a plain pointer to m_out. It is cleared while the object still exists,
        // since the fixture's members are destroyed only after TearDown.
        app::services().printOutput = nullptr;
        docbuild::setFactory({});
    }
    static void TearDownTestSuite()
    {
        FirmSuiteTest::TearDownTestSuite();
        s_info.reset();
    }

    // The messages queued so far, oldest first.
    static std::vector<testsupport::QueuedMail> levelek() { return s_info->rows(); }
    // Shared by the tests of a suite, and the same variable for derived fixtures. SetUp empties
    // its queue, so levelek() starts from nothing in each test.
    static inline std::unique_ptr<testsupport::InfoStandIn> s_info;

    static QString one(const QString& sql)
    {
        // Stays a null string if the query writes nothing into it; toInt() on that gives 0, which
        // callers that count rows should keep in mind.
        QString v;
        dmsql::GetSQLResult(mainConnectionOf(dm()), sql, v);
        return v;
    }

    using Sor = testsupport::InvoiceLine;
    // An invoice of `partner` saved through the building interface, dated
    // 2026.03.05 (fulfilment 2026.03.02, due 2026.03.13).
    static int mentSzamla(const QList<Sor>& sorok, int partner = 504, int fizetesmod = 2, int penzeszkoz = 20,
                          int fajta = 5)
    {
        // The result is the key of the raktar_mozgas_fej row. With the defaults the buyer is the
        // Hungarian partner 504, the payment is the deferred one (2) and the money account is the
        // forint bank account (20).
        return testsupport::saveInvoice(dm(), sorok, {partner, fizetesmod, penzeszkoz, fajta, QString()});
    }

    // Declared before m_out, so it is destroyed after it and the folder outlives the output that
    // writes there.
    QTemporaryDir m_tmp;
    std::unique_ptr<PdfOutput> m_out;
};

// The layout as the dispatcher would drive it, on the suite's data module.
inline std::unique_ptr<printing::TQuickRep_szamlabizonylat> layout(int kod, int prev = 0)
{
    // Each call builds a new layout, because Print_all sets BizonylatKod back to 0 and the object
    // can't simply be printed again. A prev of 1 selects the draft tables, 0 the saved document.
    auto l = std::make_unique<printing::TQuickRep_szamlabizonylat>(InvoicePrintTest::dm());
    l->BizonylatKod = kod;
    l->Prev = prev;
    return l;
}

// All text lines of a laid-out document, page after page.
inline QStringList lines(const platform::report::Document& d)
{
    QStringList out;
    for (const auto& p : d.pages) out << p.textLines();
    return out;
}

} // namespace invoicetest
