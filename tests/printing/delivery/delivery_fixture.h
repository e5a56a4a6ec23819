/*
 * Sets up the database, settings and output that the delivery print tests share, and offers the
 * helpers they read results with. openFirm() seeds the data once for a suite, while SetUp() puts
 * the settings back and attaches a new PDF output before each test. A test then saves a document
 * with ment(), hands the returned key to layout(), and either lays it out and reads it with
 * controlTexts(), lines() or text(), or prints it and opens the files in m_out. The print output
 * and the document builder are reached through global services, so TearDown() detaches them again.
 */
#pragma once

// A firm that ships goods: the owner, a Hungarian customer and an English
// one, items at 27 %, 5 % and an exempt key, delivery notes and project
// consumptions saved through the document-building interface. Paper copies
// go to PDF files, mail to an information stand-in of the suite's own.

#include <memory>
#include <optional>

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "platform/db/mem_table.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "documents/entry/session/document_builder.h"
#include "platform/decimal/decimal.h"
#include "platform/report/painter.h"
#include "printing/delivery/szallitobizonylat.h"
#include "printing/delivery/szallitobizonylat2.h"
#include "printing/print_settings.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"
#include "support/pdf_output.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_connection_params.h"

namespace deliverytest {

using platform::Decimal;
using testsupport::pdfPages;
using testsupport::pdfText;

class DeliveryPrintTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite() { openFirm("delivery_print"); }

    // The firm in the suite's own copy of the database `name`.
    static void openFirm(const char* name)
    {
        platform::report::loadReportFonts();
        // Order counts: VAT key 9 precedes item 104, which uses it, and the stock insert comes
        // last because it selects every item from key 100 up. Items 1000 to 1079 cost 10 + g net,
        // so g = 5 gives 15 net and 19.05 gross. Partner 505 has second language 00000409, which
        // matches the item column lang_00000409; partner 504 has none. The \n marks reach the
        // server as two characters, and the E'' strings turn them into line breaks.
        openDatabase(name, QStringLiteral(R"SQL(
UPDATE munkatars SET nev = 'Kiss Anna' WHERE userid = 'admin';
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, adoszam)
  VALUES (504, 'Vevő Bt', 2, 1, '4444', 'Szeged', 'Tisza u. 4', '22222222-2-06');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, adoszam, masodik_nyelv)
  VALUES (505, 'Buyer Ltd', 2, 1, 'N1 9GU', 'London', 'King''s Cross 1', '', '00000409');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, lang_00000409, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (100, 'Asztal', 'Table', 1, 1, 1, 1, 2, 0), (101, 'Könyv', 'Book', 1, 1, 3, 1, 2, 0),
         (102, 'Adómentes szolgáltatás', 'Exempt service', 1, 1, 5, 1, 2, 0);
INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas) VALUES (9, 0, 'FAD2', 1);
INSERT INTO tetel (kod, lang_0000040e, lang_00000409, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (103, 'Acélhuzal', 'Steel wire', 1, 1, 8, 1, 2, 0), (104, 'Rézhuzal', 'Copper wire', 1, 1, 9, 1, 2, 0);
INSERT INTO tetel (kod, lang_0000040e, lang_00000409, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  SELECT 1000 + g, 'Áru ' || g, 'Goods ' || g, 1, 1, 1, 1, 2, 0 FROM generate_series(0, 79) g;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (100, 1, 1000, 1270, 1), (101, 1, 200, 210, 3), (102, 1, 500, 500, 5), (103, 1, 100, 100, 8),
         (104, 1, 300, 300, 9)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  SELECT 1000 + g, 1, 10 + g, (10 + g) * 1.27, 1 FROM generate_series(0, 79) g
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT kod, 1, 100000, 0, 100000 FROM tetel WHERE kod >= 100
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 100000, foglalt = 0, szabad = 100000;
UPDATE tulajdonos SET nev1 = 'Lumaro Kft.', iszam = '1111', telepules = 'Budapest', utca = 'Fő utca 1.',
  adoszam = '12345676-2-13', partner_kod = 0,
  kiallito_sorok = E'kiallito_nev1\nkiallito_cim\nkiallito_adoszam',
  vevo_sorok = E'nev\niszam telepules\ncim\nadoszam';
)SQL"));
        // Needs the database opened above, because its connection parameters are handed to that
        // data module. s_info then lives until the suite ends.
        s_info = std::make_unique<testsupport::InfoStandIn>(name);
        SetInfoConnectionParams(dm(), s_info->params());
        // Key 2 is the one that email_sablon_szallito is set to in SetUp(). The template is
        // inserted once for the suite, so a test that changes it has to put it back.
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "INSERT INTO email_sablon (kod, sablonnev, level_targya, html, felado_nev, felado_email) "
            "VALUES (2, 'Szállító', 'Szállítólevél', '<p>Mellékelten küldjük.</p>', 'Lumaro Kft.', "
            "'szallito@lumaro.hu');"));
    }

    // The base runs first, then the settings the tests alter are written back. A test may
    // therefore leave two copies, a price ban or a changed tax number behind without touching the
    // next one, but only for the columns named here.
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.BizPrint = 0;
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, kizarolagos_raktar = 0 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
            "UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, arazasimod = 0, "
            "projektkezeles = 0, szallito_peldanyszam = 1, szallito_peldanyszam_emaileseten = 1, "
            "szallito_ertek_a_bizonylaton = 1, projektfelhasznalas_ertek_a_bizonylaton = 1, "
            "projektfelhasznalas_peldanyszam = 1, egyedi_egysorors_bizonylat = 0, email_sablon_szallito = 2, "
            "kedvezmeny_reszletezes_a_fobizonylaton = 1, kiallito_feltuntetese_a_bizonylatokon_es_leveleken = 1"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0, szallitolevel_ar_tiltasa = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        // ment() gets its builder from docbuild::create(), and TearDown() empties that factory, so
        // the builder is installed anew for each test.
        documents::entry::installDocumentBuilder(dm());
        // A fixed print time keeps the printed pages independent of the day the tests run.
        app::services().printTime = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
        ASSERT_TRUE(m_tmp.isValid());
        m_out = std::make_unique<testsupport::PdfOutput>(m_tmp.path());
        app::services().printOutput = m_out.get();
        // The mail queue belongs to the whole suite, so letters queued by an earlier test are
        // removed here.
        s_info->clear();
    }
    // The service keeps a bare pointer to m_out, which dies with the test object right after this,
    // so the pointer is cleared first.
    void TearDown() override
    {
        app::services().printOutput = nullptr;
        docbuild::setFactory({});
    }
    // s_info goes last, after the base has taken down the firm whose data module was given its
    // connection parameters.
    static void TearDownTestSuite()
    {
        FirmSuiteTest::TearDownTestSuite();
        s_info.reset();
    }

    static std::vector<testsupport::QueuedMail> levelek() { return s_info->rows(); }
    static inline std::unique_ptr<testsupport::InfoStandIn> s_info;

    // Without egysegar the builder finds the price itself: two pieces of item 100 come out at 1000
    // net each, the price seeded above.
    struct Sor {
        int tetel;
        Decimal mennyiseg;
        std::optional<Decimal> egysegar;
    };
    // A document of `fajta` (a delivery note unless told) for `partner`,
    // dated 2026.03.05, fulfilled 2026.03.02.
    // `tobb`: further header fields.
    static int ment(const QList<Sor>& sorok, int partner = 504, int fajta = 4, const QVariantHash& tobb = {})
    {
        auto b = docbuild::create();
        b->openAutomatic(fajta);
        auto& h = b->FejMemoryTable();
        // edit() is called only from Browse; a record already being inserted or edited is written
        // to directly, since it is open for changes.
        auto set = [&h](const char* f, const QVariant& v) {
            if (h.state() == platform::db::DatasetState::Browse) h.edit();
            h.fieldByName(QString::fromLatin1(f)).setValue(v);
        };
        {
            // The date handlers stay detached until the closing brace, so the three dates are
            // stored as given. The post() happens inside this block as well.
            auto guard = b->detachDateHandlers(true);
            set("forras_raktar_kod", 1);
            set("partner_kod", partner);
            set("fizetesmod_kod", 2);
            set("kelte", QDate(2026, 3, 5));
            set("Datum", QDate(2026, 3, 5));
            set("telj_datum", QDate(2026, 3, 2));
            // Applied after the fixed fields, so an entry in tobb can also override one of them,
            // for instance a date.
            for (auto it = tobb.cbegin(); it != tobb.cend(); ++it) set(it.key().toLatin1().constData(), it.value());
            h.post();
        }
        {
            // Released at the end of the block, so the handler is attached again before Rogzites()
            // saves the document.
            auto quiet = b->detachLinePostHandler();
            for (const Sor& s : sorok) b->addLine(s.tetel, s.mennyiseg, s.egysegar);
        }
        const TBizonylat saved = b->Rogzites();
        EXPECT_NE(saved.kod, 0) << b->refusalText().toStdString();
        return saved.kod;
    }

    static QString szamOf(int kod)
    {
        return one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::int"), {kod});
    }

    // The saved document copied into the draft tables, as the entry window
    // writes a draft before its print.
    static void piszkozat(int kod)
    {
        const QString k = QString::number(kod);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_raktar_mozgas_fej SELECT * FROM raktar_mozgas_fej WHERE kod = ") + k);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_raktar_mozgas SELECT * FROM raktar_mozgas WHERE fej_kod = ") + k);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_bizonylatszoveg_fej SELECT * FROM bizonylatszoveg_fej WHERE fej_kod = ")
                       + k);
        // Line texts carry only the key of their line, so the document is reached by joining the
        // lines.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_bizonylatszoveg SELECT b.* FROM bizonylatszoveg b JOIN raktar_mozgas m "
                                                        "ON m.kod = b.sor_kod WHERE m.fej_kod = ")
                       + k);
    }

    // Declared before m_out, so the folder is removed only after the output that writes into it is
    // gone.
    QTemporaryDir m_tmp;
    std::unique_ptr<testsupport::PdfOutput> m_out;
};

// prev = 1 makes the layout read the draft tables. A key of 0 is for callers that choose the
// document by its number afterwards.
template <class L>
std::unique_ptr<L> layout(int kod, int prev = 0)
{
    auto l = std::make_unique<L>(DeliveryPrintTest::dm());
    l->BizonylatKod = kod;
    l->Prev = prev;
    return l;
}

inline QStringList lines(const platform::report::Document& d)
{
    QStringList out;
    for (const auto& p : d.pages) out << p.textLines();
    return out;
}

inline QString text(const platform::report::Document& d) { return lines(d).join(u'\n'); }

// The printed texts of one control, page after page.
inline QStringList controlTexts(const platform::report::Document& d, const QString& control)
{
    QStringList out;
    for (const auto& p : d.pages)
        for (const auto& i : p.items)
            if (i.control == control && i.kind == platform::report::PageItem::Kind::Text) out << i.text;
    return out;
}

} // namespace deliverytest
