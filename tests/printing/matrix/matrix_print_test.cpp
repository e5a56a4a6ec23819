// Invoices and delivery notes printed on the dot-matrix printer: saved by the
// document builder, rendered by the built-in templates, sent as raw jobs to
// the tests' raw CUPS queue and compared byte for byte with reviewed files.

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "data/document_builder.h"
#include "data/storno_service.h"
#include "platform/db/mem_table.h"
#include "documents/entry/session/document_builder.h"
#include "platform/decimal/decimal.h"
#include "printing/matrix/dm_fr_biz.h"
#include "support/firm_fixture.h"
#include "support/saved_invoice.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

using platform::Decimal;
using printing::matrix::TDM_FR_BIZ;

// Jobs recorded instead of printed.
class Felvevo : public printing::matrix::RawKimenet {
public:
    // Printer names and job bytes are appended together, so the same index in both lists belongs
    // to one job.
    QStringList nyomtatok;
    QList<QByteArray> jobok;
    // Returns the running count as the job number, so the first job is 1 and the result is always
    // positive, as a caller expects of an accepted job.
    int kuld(const QString& nyomtato, const QString&, const QByteArray& adat) override
    {
        nyomtatok << nyomtato;
        jobok << adat;
        return int(jobok.size());
    }
};

// A missing file yields a readable text instead of empty bytes, so the comparison fails with a
// clear cause and cannot match an empty job.
QByteArray golden(const char* nev)
{
    QFile f(QStringLiteral(MATRIX_GOLDEN_DIR "/") + QString::fromLatin1(nev));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no golden file)");
}

// Writes what was printed next to the golden file's name in the build
// folder, for review when they differ.
void mentes(const char* nev, const QByteArray& adat)
{
    // A file that cannot be written is passed over, since it only helps with looking at
    // differences and must not decide the test.
    QFile f(QDir::currentPath() + u'/' + QString::fromLatin1(nev));
    if (f.open(QIODevice::WriteOnly)) f.write(adat);
}

// The database is filled once for the suite and shared by its tests, so each test saves documents
// of its own; the module, its template folder and the recorder are new for each test.
class MatrixPrintTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // Prices and stock are upserts because rows for these items may already exist. Stock is
        // set to 100000 so that no test runs short, whatever order they run in. Key 9 is a second
        // reverse-charge key, needed to show that the summary does not stop at one. The partner
        // and item names carry accented letters that the printed bytes must reproduce.
        openDatabase("matrix_print", QStringLiteral(R"SQL(
UPDATE _setup SET szamla_mozgasnem = 6 WHERE userid = 'admin';
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (20, 'Bankszámla', 2, 'HUF');
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, adoszam)
  VALUES (504, 'Őrző-Védő Bt', 2, 1, '9021', 'Győr', 'Űrhajós u. 4', '22222222-2-08');
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO afa_kulcs (kod, afakulcs, lang_0000040e, forditott_adozas) VALUES (9, 0, 'FAD2', 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy, min_ert_egyseg)
  VALUES (110, 'Fűrész őrlőhöz', 1, 1, 1, 1, 2, 0), (111, 'Könyv', 1, 1, 3, 1, 2, 0);
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (110, 1, 1000, 1270, 1), (111, 1, 200, 210, 3)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, foglalt, szabad)
  SELECT kod, 1, 100000, 0, 100000 FROM tetel WHERE kod >= 110
  ON CONFLICT (tetel_kod, raktar_kod) DO UPDATE SET keszlet = 100000, foglalt = 0, szabad = 100000;
UPDATE tulajdonos SET nev1 = 'Lumaro Kft.', iszam = '1111', telepules = 'Budapest', utca = 'Fő utca 1.',
  adoszam = '12345676-2-13';
UPDATE _setup_main SET deviza_nev = '', szamla_mozgasnemleiras = 0;
)SQL"));
    }

    void SetUp() override
    {
        // The base set-up comes first; the lines below already use dm().
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.BizPrint = 0;
        // These settings are global and one test overwrites the invoice printer, so they are set
        // again before each test. The two names differ so that a job sent to the wrong one is
        // noticed.
        IniFunct::MainTable.PrinterSzamla = QStringLiteral("SZAMLA-MATRIX");
        IniFunct::MainTable.PrinterSzallito = QStringLiteral("SZALLITO-MATRIX");
        documents::entry::installDocumentBuilder(dm());
        ASSERT_TRUE(m_tmp.isValid());
        m_modul = std::make_unique<TDM_FR_BIZ>(dm());
        // The FRX folder lies in a fresh temporary directory, so a template changed by one test
        // cannot reach another.
        m_modul->SablonMappa = m_tmp.path() + QStringLiteral("/FRX");
        // The module keeps a plain pointer; the recorder stays owned by the fixture.
        m_modul->Kimenet = &m_felvevo;
    }
    // The builder factory outlives a single test, so it is emptied here and SetUp installs the
    // builder again.
    void TearDown() override { docbuild::setFactory({}); }

    // A document with a fixed number, so that the printed bytes do not
    // depend on the order the tests run in.
    static int ment(const QList<testsupport::InvoiceLine>& sorok, const QString& szam, int fajta = 5)
    {
        // Returns the key of the saved header, which the tests use as BizonylatKod and in their
        // SQL.
        return testsupport::saveInvoice(dm(), sorok, {.fajta = fajta, .szam = szam});
    }

    // Copies a saved document into the draft tables.
    static void piszkozat(int kod)
    {
        // The two header tables name their key differently: raktar_mozgas_fej uses kod,
        // bizonylatszoveg_fej uses fej_kod, told apart by the first letter. The first arg call
        // fills %1 and %2 together, leaving %3 for the number. SELECT * requires the draft table
        // to have the same columns in the same order.
        for (const char* t : {"raktar_mozgas_fej", "bizonylatszoveg_fej"})
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_%1 SELECT * FROM %1 WHERE %2 = %3")
                                                 .arg(QString::fromLatin1(t),
                                                      QString::fromLatin1(t[0] == 'r' ? "kod" : "fej_kod"))
                                                 .arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_raktar_mozgas SELECT * FROM raktar_mozgas WHERE fej_kod = %1").arg(kod));
        // Line texts have no header key of their own and are found through the keys of the
        // document's lines. The saved rows stay where they are; the draft is a copy under the same
        // keys.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_bizonylatszoveg SELECT * FROM bizonylatszoveg WHERE sor_kod IN "
                                                        "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1)")
                                             .arg(kod));
    }

    // Prepares the invoice data without printing and returns only the title. BizonylatKod and Prev
    // stay set on the module afterwards, while the screen flag is put back to false so that a
    // later print is not taken for a screen view.
    QString fejCim(int kod, int prev, bool kepernyo = false)
    {
        m_modul->BizonylatKod = kod;
        m_modul->Prev = prev;
        m_modul->KepernyosNezet = kepernyo;
        const auto a = m_modul->Szamla_report_elokeszites();
        m_modul->KepernyosNezet = false;
        return a.fej.value(QStringLiteral("fej_cim")).szoveg;
    }

    // The module is declared last and so destroyed first, while the recorder it points to and the
    // template folder still exist.
    QTemporaryDir m_tmp;
    Felvevo m_felvevo;
    std::unique_ptr<TDM_FR_BIZ> m_modul;
};

TEST_F(MatrixPrintTest, InvoicePrintsAsTheReviewedCp852Bytes)
{
    // One whole and one fractional quantity, so the reviewed file covers both ways of printing an
    // amount.
    const int kod = ment({{110, Decimal(2), std::nullopt}, {111, Decimal::fromPg("1.5"), std::nullopt}},
                         QStringLiteral("SZ-0001/2026"));
    m_modul->BizonylatKod = kod;
    m_modul->Szamla_print();
    ASSERT_EQ(m_felvevo.jobok.size(), 1);
    EXPECT_EQ(m_felvevo.nyomtatok.first(), QStringLiteral("SZAMLA-MATRIX"));
    const QByteArray job = m_felvevo.jobok.first();
    // Written before the comparison, so the bytes are on disk when it fails.
    mentes("szamla.prn", job);
    EXPECT_EQ(job, golden("szamla.prn"));
    // The accented letters of the partner went out in CP852 ("Ő" 8A, "ű" FB).
    EXPECT_TRUE(job.contains("\x8arz\x8b-V\x82" "d\x8b Bt"));
    // The closing form feed ejects the page, so the next job starts on a new one.
    EXPECT_TRUE(job.endsWith("\r\n\f"));
}

TEST_F(MatrixPrintTest, StornoWithoutLinesPrintsItsTitleAndRemark)
{
    const int kod = ment({{110, Decimal(1), std::nullopt}}, QStringLiteral("SZ-0002/2026"));
    const int storno = stornoOf(dm()).BizonylatSztorno(kod, false, true);
    // A result of 0 means no cancelling document was made, and the updates below would then touch
    // no row.
    ASSERT_NE(storno, 0);
    // The cancelling document is not saved through ment, so its number and date are fixed here;
    // otherwise the printed bytes would change from run to run.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = 'SZ-0003/2026', "
                                                    "kelte = '2026-03-05' WHERE kod = %1").arg(storno));
    EXPECT_EQ(fejCim(storno, 0), QStringLiteral("ÉRVÉNYTELENÍTŐ SZÁMLA"));
    // Flags each line as not shown on the main document, which leaves the title and the remark to
    // be printed without lines.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(storno));
    m_modul->BizonylatKod = storno;
    m_modul->Szamla_print();
    // value(0) gives empty bytes when nothing was printed, so the test fails on the comparison
    // instead of reading past the list.
    const QByteArray job = m_felvevo.jobok.value(0);
    mentes("sztorno.prn", job);
    EXPECT_EQ(job, golden("sztorno.prn"));
    // Rendered again as text, before the conversion to printer bytes, so the accented sentences
    // can be searched for directly.
    const QString szoveg = m_modul->Sablon(true).szoveg(m_modul->Szamla_report_elokeszites());
    EXPECT_TRUE(szoveg.contains(QStringLiteral("SZÁMLÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT")));
    EXPECT_TRUE(szoveg.contains(QStringLiteral("Ez az okirat érvényteleníti a SZ-0002/2026 számú számlát!")));
}

TEST_F(MatrixPrintTest, CreditTitleTakesTheTotalRoundedHalfToEven)
{
    const int kod = ment({{111, Decimal(1), std::nullopt}}, QStringLiteral("SZ-0004/2026"));
    piszkozat(kod);
    // The credit title appears only if the rounded total is below zero. Half goes to the even
    // neighbour: -0.4 and -0.5 become 0 and stay plain invoices, -0.6 becomes -1 and -1.5 becomes
    // -2, both credits. The screen flag adds the word for a copy, independent of the sign.
    struct Eset {
        const char* osszeg;
        bool kepernyo;
        const char* cim;
    } esetek[] = {
        {"-0.4", false, "SZÁMLA ELŐNÉZET"},
        {"-0.5", false, "SZÁMLA ELŐNÉZET"},
        {"-0.6", false, "JÓVÁÍRÓ SZÁMLA ELŐNÉZET"},
        {"-1.5", true, "JÓVÁÍRÓ SZÁMLA MÁSOLAT ELŐNÉZET"},
        {"0.5", true, "SZÁMLA MÁSOLAT ELŐNÉZET"},
    };
    for (const auto& e : esetek) {
        // Only the draft's total is changed, so the saved document keeps its positive total for
        // the check after the loop.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _prev_raktar_mozgas_fej SET brutto_arbevetel_vegosszeg = %1 WHERE kod = %2")
                                             .arg(QString::fromLatin1(e.osszeg))
                                             .arg(kod));
        EXPECT_EQ(fejCim(kod, 1, e.kepernyo), QString::fromUtf8(e.cim)) << e.osszeg;
    }
    // The saved document on screen is a copy.
    EXPECT_EQ(fejCim(kod, 0, true), QStringLiteral("SZÁMLA MÁSOLAT"));
}

TEST_F(MatrixPrintTest, DraftPrintsFromTheDraftTables)
{
    const int kod = ment({{110, Decimal(1), std::nullopt}}, QStringLiteral("SZ-0005/2026"));
    piszkozat(kod);
    // Draft and saved document now differ in their number, so reading this one proves which table
    // was used.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _prev_raktar_mozgas_fej SET bizonylatszam = 'TERVEZET' WHERE kod = %1").arg(kod));
    m_modul->BizonylatKod = kod;
    m_modul->Prev = 1;
    const auto a = m_modul->Szamla_report_elokeszites();
    EXPECT_EQ(a.fej.value(QStringLiteral("bizonylatszam")).szoveg, QStringLiteral("TERVEZET"));
    // For a draft this field is filled with question marks.
    EXPECT_EQ(a.fej.value(QStringLiteral("_prev_bizonylat")).szoveg, QStringLiteral("????????"));
    EXPECT_EQ(a.tetelek.size(), 1);
}

TEST_F(MatrixPrintTest, ReverseChargeSummarySumsEveryReverseChargeKey)
{
    // The lines are numbered 1 to 3 by key and get net weights 10, 20, 30, gross weights 11, 22,
    // 33 and net amounts 1000, 2000, 3000. The numbering relies on keys rising in the order in
    // which the lines are given here.
    const int kod = ment({{110, Decimal(1), std::nullopt}, {110, Decimal(2), std::nullopt}, {111, Decimal(1), std::nullopt}},
                         QStringLiteral("SZ-0006/2026"));
    // Two lines under two different reverse-charge keys, one customs code;
    // the third line is an ordinary one.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "WITH s AS (SELECT kod, row_number() OVER (ORDER BY kod) AS n FROM raktar_mozgas WHERE fej_kod = %1) "
        "UPDATE raktar_mozgas rm SET afakulcs = CASE s.n WHEN 1 THEN 8 WHEN 2 THEN 9 ELSE rm.afakulcs END, "
        "egyedi_67_netto_suly = s.n * 10, egyedi_67_brutto_suly = s.n * 11, "
        "netto_arbevetel_huf = s.n * 1000 FROM s WHERE rm.kod = s.kod;"
        "UPDATE bizonylatszoveg SET tetel_azonosito_kod = '44071091' WHERE sor_kod IN "
        "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1);"
        "UPDATE raktar_mozgas_fej SET egyedi_67_netto_suly = 60, egyedi_67_brutto_suly = 66 WHERE kod = %1")
                     .arg(kod));
    m_modul->BizonylatKod = kod;
    const auto a = m_modul->Szamla_report_elokeszites();
    EXPECT_EQ(a.fej.value(QStringLiteral("fad_szoveg")).szoveg,
              QStringLiteral("Fordított adós VTSZ számonkénti összesítés:\r"
                             "4407 - Nettó súly: 30; Bruttó súly: 33; Nettó összeg: 3000\r"
                             "Össz.: Nettó súly: 60; Bruttó súly: 66\r"));

    // Without reverse-charge lines the heading and the total line stay.
    const int sima = ment({{111, Decimal(1), std::nullopt}}, QStringLiteral("SZ-0007/2026"));
    m_modul->BizonylatKod = sima;
    EXPECT_EQ(m_modul->Szamla_report_elokeszites().fej.value(QStringLiteral("fad_szoveg")).szoveg,
              QStringLiteral("Fordított adós VTSZ számonkénti összesítés:\rÖssz.: Nettó súly: 0; Bruttó súly: 0\r"));
}

TEST_F(MatrixPrintTest, DeliveryNotePrintsAsTheReviewedBytes)
{
    // Saved with the default kind and turned into a delivery note by SQL afterwards, so the same
    // helper serves both documents.
    const int kod = ment({{110, Decimal(3), std::nullopt}}, QStringLiteral("SZL-0001/2026"));
    // A delivery note's rows: the document as a delivery note with a line
    // that came from a customer order.
    mainConnectionOf(dm()).execScript(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 4 WHERE kod = %1;"
                                "UPDATE raktar_mozgas SET megjegyzes = 'hátsó udvar' WHERE fej_kod = %1")
                     .arg(kod));
    m_modul->BizonylatKod = kod;
    m_modul->Szallito_print();
    ASSERT_EQ(m_felvevo.jobok.size(), 1);
    // The delivery note must go to its own printer, not to the one set for invoices.
    EXPECT_EQ(m_felvevo.nyomtatok.first(), QStringLiteral("SZALLITO-MATRIX"));
    mentes("szallito.prn", m_felvevo.jobok.first());
    EXPECT_EQ(m_felvevo.jobok.first(), golden("szallito.prn"));
}

TEST_F(MatrixPrintTest, MissingTemplateIsWrittenAndAUsersTemplateIsUsed)
{
    const int kod = ment({{111, Decimal(1), std::nullopt}}, QStringLiteral("SZ-0008/2026"));
    const QString fajl = m_modul->SablonFajl(true);
    EXPECT_TRUE(fajl.endsWith(QStringLiteral("/FRX/szamla_matrix.fr3")));
    // Asking for the path must not create the file; only the print below may do that.
    ASSERT_FALSE(QFile::exists(fajl));
    m_modul->BizonylatKod = kod;
    m_modul->Szamla_print();
    QFile irt(fajl);
    ASSERT_TRUE(irt.open(QIODevice::ReadOnly));
    // The file written on first use holds the built-in template as UTF-8, ready for the user to
    // edit.
    EXPECT_EQ(QString::fromUtf8(irt.readAll()), printing::matrix::BeepitettSzamlaSablon());
    irt.close();

    // The user's own template is read, not replaced.
    {
        // The inner scope closes the file, so its content is flushed before the next print reads
        // it.
        QFile f(fajl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("@kódlap CP852\n@oldalhossz 10\n[SZÁMLA fejrész mezők.\"bizonylatszam\"] [SZÁMLA fejrész mezők.\"nev\"]\n");
    }
    m_modul->Szamla_print();
    // The literal is split after \x82 because a hex escape takes in all hex digits that follow,
    // and the "d" would become part of it.
    EXPECT_EQ(m_felvevo.jobok.value(1), QByteArray("SZ-0008/2026 \x8arz\x8b-V\x82" "d\x8b Bt\r\n\f"));
    QFile f(fajl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The user's lines are still there after printing, so the built-in template did not overwrite
    // them.
    EXPECT_TRUE(f.readAll().startsWith("@kódlap CP852\n@oldalhossz 10\n"));
}

// The real road: a raw job through CUPS to the tests' raw queue, whose
// backend files each job's bytes as it received them.
TEST_F(MatrixPrintTest, RawJobReachesThePrinterUnchanged)
{
    const QString nyomtato = qEnvironmentVariable("LUMARO_TEST_RAW_PRINTER");
    const QString mappa = qEnvironmentVariable("LUMARO_TEST_RAW_DIR");
    // Without the queue the test fails instead of being skipped, so a missing set-up is noticed.
    ASSERT_FALSE(nyomtato.isEmpty()) << "scripts/test sets up the raw queue";
    // Same lines and number as in the first invoice test, which lets both compare with one
    // reviewed file.
    const int kod = ment({{110, Decimal(2), std::nullopt}, {111, Decimal::fromPg("1.5"), std::nullopt}},
                         QStringLiteral("SZ-0001/2026"));
    IniFunct::MainTable.PrinterSzamla = nyomtato;
    // With no output object set, the module sends the job through CUPS itself.
    m_modul->Kimenet = nullptr;
    m_modul->BizonylatKod = kod;
    const int job = m_modul->Szamla_print();
    ASSERT_GT(job, 0);
    // The queue's backend names each file after the job number, so the number returned by the
    // print leads to the right one.
    const QString fajl = mappa + QStringLiteral("/%1.prn").arg(job);
    QElapsedTimer ora;
    ora.start();
    // CUPS handles a job after accepting it, so the file may come later. The wait ends after 30
    // seconds, and the open below then reports the missing file.
    while (!QFile::exists(fajl) && ora.elapsed() < 30000)
        QThread::msleep(100);
    QFile f(fajl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fajl.toStdString();
    EXPECT_EQ(f.readAll(), golden("szamla.prn"));
    // Removed so that a later run given the same job number does not find old bytes.
    f.remove();

    // A printer CUPS does not know refuses the job with a message.
    IniFunct::MainTable.PrinterSzamla = QStringLiteral("NINCS-ILYEN-NYOMTATO");
    EXPECT_THROW(m_modul->Szamla_print(), printing::matrix::NyomtatasiHiba);
}

} // namespace
