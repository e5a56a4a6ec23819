// Print_all: copies by payment, the e-mail copy, group print, drafts, the
// archive copies and what a preview leaves behind.

#include <stdexcept>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_print.h"
#include "data/services.h"
#include "data/temp_folder.h"
#include "invoice_print_fixture.h"
#include "printing/bizonylat_nyomtatas.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace invoicetest;

namespace {

// The tables a draft may occupy. piszkozat fills the first four; prevSorok counts all of them, so
// a leftover in the others shows up too.
const QStringList kPrevTablak = {"_prev_raktar_mozgas_fej", "_prev_raktar_mozgas", "_prev_bizonylatszoveg_fej",
                                 "_prev_bizonylatszoveg", "_prev_raktar_mozgas_egyedi", "_prev_raktar_mozgas_termekdij",
                                 "_prev_raktar_mozgas_polc"};

class PrintAllTest : public InvoicePrintTest {
protected:
    // A temporary folder of this test's own: other suites running at the
    // same time write their own temporary PDFs under the shared one.
    void SetUp() override
    {
        // Read before it is overwritten, so that TearDown can restore it. The fixture's own
        // temporary folders were created with the object and are not affected by the change.
        m_tmpdirElotte = qgetenv("TMPDIR");
        ASSERT_TRUE(m_sajatTmp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_sajatTmp.path()));
        InvoicePrintTest::SetUp();
    }
    void TearDown() override
    {
        InvoicePrintTest::TearDown();
        // A null value means the variable was not set at all, as opposed to set but empty, so it
        // is removed again and not left as an empty string.
        if (m_tmpdirElotte.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", m_tmpdirElotte);
    }
    QByteArray m_tmpdirElotte;
    QTemporaryDir m_sajatTmp;

    // The saved document copied into the draft tables, as the entry window
    // writes a draft before its print.
    static void piszkozat(int kod)
    {
        // The draft keeps the key of the saved invoice, so the same kod serves both. SELECT *
        // relies on each draft table having the columns of its saved table in the same order.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_raktar_mozgas_fej SELECT * FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_raktar_mozgas SELECT * FROM raktar_mozgas WHERE fej_kod = %1").arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_bizonylatszoveg_fej SELECT * FROM bizonylatszoveg_fej WHERE fej_kod = %1").arg(kod));
        // Line texts carry the key of their line and not of the invoice, hence the join through
        // raktar_mozgas.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _prev_bizonylatszoveg SELECT b.* FROM bizonylatszoveg b JOIN raktar_mozgas m "
                                                        "ON m.kod = b.sor_kod WHERE m.fej_kod = %1").arg(kod));
    }
    static int prevSorok(int kod)
    {
        // Adds up the draft rows. The header is filtered by kod, the lines and header texts by
        // fej_kod. The remaining tables are counted whole, so 0 also means that they hold no row
        // of any other document.
        int n = 0;
        for (const QString& t : kPrevTablak) {
            const QString col = t == QLatin1String("_prev_raktar_mozgas_fej") ? QStringLiteral("kod")
                                : t.endsWith(QLatin1String("szoveg_fej"))      ? QStringLiteral("fej_kod")
                                : t == QLatin1String("_prev_bizonylatszoveg")  ? QString()
                                : t == QLatin1String("_prev_raktar_mozgas")    ? QStringLiteral("fej_kod")
                                                                               : QString();
            if (col.isEmpty()) n += one(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt();
            else n += one(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3").arg(t, col).arg(kod)).toInt();
        }
        return n;
    }
};

TEST_F(PrintAllTest, CopiesMailAndGroupPrint)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // A case sets the payment mode, the partner's e-mail flag, the paper count beside an e-mail
    // and the group flag. The last two fields are the expected numbers of PDF files and queued
    // messages.
    struct Eset {
        const char* nev;
        int fizetesmod;
        int emailben;
        int emailesPeldany;
        bool csoportos;
        int papir;
        int level;
    };
    // The paper counts follow from SetUp: cash gives 1, deferred payment 2, and an e-mail partner
    // gets emailesPeldany, here 1 or 0. The group case expects one paper copy and no message
    // although the partner takes e-mail.
    const Eset esetek[] = {
        {"plain (cash)", 1, 0, 1, false, 1, 0},
        {"deferred", 2, 0, 1, false, 2, 0},
        {"e-mail partner", 2, 1, 1, false, 1, 1},
        {"e-mail partner, no paper", 2, 1, 0, false, 0, 1},
        {"group", 2, 1, 1, true, 1, 0},
    };
    for (const Eset& e : esetek) {
        // Both the files and the queue collect across prints, so each case has to start from empty
        // ones for its counts to hold.
        m_out->files.clear();
        s_info->clear();
        // Each case is the invoice's first print.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej_peldany WHERE fej_kod = %1").arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET fizetesmod_kod = %1 WHERE kod = %2").arg(e.fizetesmod).arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = %1 WHERE kod = 504").arg(e.emailben));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                                        "VALUES (504, 'Könyvelés', 'szamla@vevo.hu', 1)"));
        // This stays at the last case's value, 1, for the draft print after the loop; the next
        // test's SetUp writes it again.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_peldanyszam_emaileseten = %1").arg(e.emailesPeldany));
        auto l = layout(kod);
        l->Print_all(e.csoportos);
        EXPECT_EQ(m_out->files.size(), e.papir) << e.nev;
        const auto sor = levelek();
        // Must be an ASSERT: front() below is only valid on a queue that holds a message.
        ASSERT_EQ(int(sor.size()), e.level) << e.nev;
        if (e.level) {
            const auto& lv = sor.front();
            // The invoice kind's template made the message.
            EXPECT_EQ(lv.subject, QStringLiteral("Számla"));
            EXPECT_EQ(lv.sender, QStringLiteral("Lumaro Kft. <szamla@lumaro.hu>"));
            EXPECT_EQ(lv.to, QStringLiteral("szamla@vevo.hu"));
            EXPECT_EQ(one(QStringLiteral("SELECT partner_kod FROM esemeny_naplo WHERE email_kuldemeny_szam = %1")
                              .arg(lv.kod)),
                      QStringLiteral("504"));
            const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
            // The queue keeps the name and the extension apart, so there is no ".pdf" at the end
            // here.
            EXPECT_EQ(lv.fileName, QStringLiteral("Lumaro_Kft_SZÁMLA_") + QString(szam).replace('/', '-'));
            EXPECT_EQ(lv.ext, QStringLiteral("pdf"));
            EXPECT_TRUE(lv.attachment.startsWith("%PDF"));
            // The mailed PDF is the invoice's first copy.
            const QString f = m_tmp.path() + QStringLiteral("/level.pdf");
            QFile out(f);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(lv.attachment);
            out.close();
            const QString t = pdfText(f);
            EXPECT_TRUE(t.contains(szam)) << e.nev;
            EXPECT_TRUE(t.contains(QStringLiteral("1. példány"))) << e.nev;
        }
        // Print_all clears the key when it is done, even in the cases without paper or without
        // mail, so a further print needs a new layout.
        EXPECT_EQ(l->BizonylatKod, 0);
    }
    // A draft of an e-mail partner's invoice prints but is not mailed.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 1 WHERE kod = 504"));
    // The invoice is still on deferred payment from the last case. Two copies are therefore
    // expected: with no message sent, the count for mailed invoices (1) does not apply.
    piszkozat(kod);
    m_out->files.clear();
    s_info->clear();
    layout(kod, 1)->Print_all(false);
    EXPECT_EQ(m_out->files.size(), 2);
    EXPECT_TRUE(levelek().empty());
    // The draft is printed straight from the layout here and not through the dispatcher, so the
    // test removes the rows itself.
    dm().ErasePrev(kod);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0 WHERE kod = 504"));
    // No temporary PDF is left behind.
    const QStringList maradt = QDir(IniFunct::GetTempDir()).entryList({QStringLiteral("TMP*.pdf")}, QDir::Files);
    EXPECT_TRUE(maradt.isEmpty()) << maradt.join(u',').toStdString();
}

TEST_F(PrintAllTest, ArchiveCopiesStayInTheirFolderAndAreNeverOverwritten)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0"));
    // The invoice is saved while the partner's name looks like a path, and the name is put back
    // before printing. The archive file still carries the odd name, so it comes from the data
    // stored with the invoice and not from the partner's present row.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET nev = '../x/y' WHERE kod = 504"));
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET nev = 'Vevő Bt' WHERE kod = 504"));
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    QTemporaryDir archiv;
    IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas = archiv.path();
    layout(kod)->Print_all(false);
    const QStringList files = QDir(archiv.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(',').toStdString();
    // The name '../x/y' shows up as "__x_y" at the end: no slash survives, so it can't lead out of
    // the folder or into a subfolder.
    EXPECT_EQ(files[0], QStringLiteral("Lumaro_Kft_SZÁMLA_") + QString(szam).replace('/', '-') + QStringLiteral("__x_y.pdf"));
    EXPECT_TRUE(QDir(archiv.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // A reprint leaves the existing file as it was.
    const QString path = archiv.path() + u'/' + files[0];
    QFile f(path);
    // Opening for writing truncates the PDF, so the file holds just this marker and any later
    // write by a print would show.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
    f.close();
    layout(kod)->Print_all(false);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kept"));
    f.close();
    // A group print and a draft write nothing.
    QFile::remove(path);
    layout(kod)->Print_all(true);
    EXPECT_TRUE(QDir(archiv.path()).entryList(QDir::Files).isEmpty());
    piszkozat(kod);
    m_out->files.clear();
    layout(kod, 1)->Print_all(false);
    EXPECT_EQ(m_out->files.size(), 2); // the draft prints,
    EXPECT_TRUE(QDir(archiv.path()).entryList(QDir::Files).isEmpty()); // but is not archived
    // A draft has no final number yet, and question marks are printed in its place.
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("????????")));
    dm().ErasePrev(kod);
    IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas.clear();
}

// Covers the copy made by the dispatcher into szamla_archiv_konyvtar. It follows another rule than
// the szamla_archivalas copies of the test above: a reprint replaces the file, and its name is the
// invoice number alone.
TEST_F(PrintAllTest, DispatcherArchiveIsRewrittenOnReprintButNotForPreviewDraftOrMissingFolder)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0"));
    printing::InstallBizonylatNyomtatas([]() -> TDM& { return dm(); });
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    QTemporaryDir archiv;
    IniFunct::MainTable.szamla_archiv_konyvtar = archiv.path();
    IniFunct::MainTable.PrinterSzamla_MATRIX = QStringLiteral("0");
    IniFunct::MainTable.PrinterSzamlaFormat = QStringLiteral("3");
    const QString path = archiv.path() + u'/' + QString(szam).replace('/', '-') + QStringLiteral(".pdf");
    IniFunct::PrintBizonylat({.kod = kod});
    ASSERT_TRUE(QFileInfo::exists(path));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    IniFunct::PrintBizonylat({.kod = kod});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF")); // rewritten
    }
    // Removed so that the checks below would notice a file newly written by the preview or the
    // draft.
    QFile::remove(path);
    // preview (no preview window registered here) and draft: nothing
    IniFunct::PrintBizonylat({.kod = kod, .kind = IniFunct::PrintKind::Preview});
    EXPECT_FALSE(QFileInfo::exists(path));
    piszkozat(kod);
    IniFunct::PrintBizonylat({.kod = kod, .draft = true});
    EXPECT_FALSE(QFileInfo::exists(path));
    // No ErasePrev call is needed after this print, since the dispatcher clears the draft rows
    // itself.
    EXPECT_EQ(prevSorok(kod), 0);
    // a missing folder: nothing and no error
    IniFunct::MainTable.szamla_archiv_konyvtar = archiv.path() + QStringLiteral("/nincs");
    IniFunct::PrintBizonylat({.kod = kod});
    // The folder isn't created either; a wrong setting leaves no trace on disk.
    EXPECT_FALSE(QFileInfo::exists(archiv.path() + QStringLiteral("/nincs")));
    // SetUp does not reset this setting, so each test that fills it empties it again at its end.
    IniFunct::MainTable.szamla_archiv_konyvtar.clear();
}

TEST_F(PrintAllTest, OnePrintLaysTheInvoiceOutOnceForTheMailAndBothArchiveCopies)
{
    printing::InstallBizonylatNyomtatas([]() -> TDM& { return dm(); });
    IniFunct::MainTable.PrinterSzamla_MATRIX = QStringLiteral("0");
    IniFunct::MainTable.PrinterSzamlaFormat = QStringLiteral("3");
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                                    "VALUES (504, 'Könyvelés', 'szamla@vevo.hu', 1)"));
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    QStringList laidOut;
    // The hook records each layout as name and copy number, for example
    // "TQuickRep_szamlabizonylat:1". It holds a reference to the local laidOut, so it must be
    // removed before the test returns.
    app::services().invoiceLaidOut = [&](const QString& layout, int copy) {
        laidOut << layout + QLatin1Char(':') + QString::number(copy);
    };
    struct Eset {
        const char* nev;
        bool level, archivalas, masolat;
    };
    const Eset esetek[] = {
        {"mail, archive and the dispatcher's copy", true, true, true},
        {"both archive copies", false, true, true},
        {"the dispatcher's copy alone", false, false, true},
        {"paper alone", false, false, false},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        // New folders for every case, so that the single file expected in the archive can't be
        // left from an earlier one.
        QTemporaryDir archiv, masolat;
        // An empty path switches the copy off, here and in the next setting.
        IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas = e.archivalas ? archiv.path() : QString();
        IniFunct::MainTable.szamla_archiv_konyvtar = e.masolat ? masolat.path() : QString();
        dmsql::ExecSQL(
            mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = %1 WHERE kod = 504").arg(e.level ? 1 : 0));
        s_info->clear();
        m_out->files.clear();
        laidOut.clear();
        // Each case is the invoice's first print.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej_peldany WHERE fej_kod = %1").arg(kod));

        IniFunct::PrintBizonylat({.kod = kod});

        // The paper copies (one beside a mail, two of a deferred payment)
        // go through the print dialog; the PDFs share one layout of the
        // first copy.
        EXPECT_EQ(m_out->files.size(), e.level ? 1 : 2);
        const bool pdf = e.level || e.archivalas || e.masolat;
        // The first case produces three PDFs and still expects one entry in the list. Paper alone
        // expects none, as the hook does not report the copies that go to the dialog.
        EXPECT_EQ(laidOut, pdf ? QStringList{QStringLiteral("TQuickRep_szamlabizonylat:1")} : QStringList());
        QStringList pdfs;
        if (e.level) {
            ASSERT_EQ(levelek().size(), 1u);
            const QString f = m_tmp.path() + QStringLiteral("/level.pdf");
            QFile out(f);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(levelek().front().attachment);
            out.close();
            pdfs << f;
        }
        if (e.archivalas) {
            const QStringList files = QDir(archiv.path()).entryList(QDir::Files);
            ASSERT_EQ(files.size(), 1);
            pdfs << archiv.filePath(files[0]);
        }
        if (e.masolat) {
            const QString f = masolat.filePath(QString(szam).replace('/', '-') + QStringLiteral(".pdf"));
            ASSERT_TRUE(QFileInfo::exists(f));
            pdfs << f;
        }
        // Each PDF must hold the invoice number and the first copy's mark, whichever way it was
        // delivered, so sharing one layout must not change its content.
        for (const QString& f : pdfs) {
            const QString t = pdfText(f);
            EXPECT_TRUE(t.contains(szam)) << f.toStdString();
            EXPECT_TRUE(t.contains(QStringLiteral("1. példány"))) << f.toStdString();
        }
    }
    // Taken off together with the settings below, because the services outlive this test's local
    // variables.
    app::services().invoiceLaidOut = {};
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0 WHERE kod = 504"));
    IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas.clear();
    IniFunct::MainTable.szamla_archiv_konyvtar.clear();
}

TEST_F(PrintAllTest, APreviewWhoseLayoutThrowsLeavesNoDraftRowAndTheErrorReachesTheCaller)
{
    printing::InstallBizonylatNyomtatas([]() -> TDM& { return dm(); });
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // A draft preview of the real layout.
    piszkozat(kod);
    // Without this check the expected 0 after the preview would also hold for a draft that was
    // never written.
    ASSERT_GT(prevSorok(kod), 0);
    IniFunct::PrintBizonylat({.kod = kod, .kind = IniFunct::PrintKind::Preview, .draft = true});
    EXPECT_EQ(prevSorok(kod), 0);
    // One that throws.
    struct Hibas : printing::BizonylatLayout {
        // Both entry points throw, so the test does not depend on which one the dispatcher calls
        // for a preview.
        void Print_all(bool) override { throw std::runtime_error("broken"); }
        void Preview() override { throw std::runtime_error("broken"); }
    };
    // Takes the place of the real layout under the same name, so the dispatcher picks it up
    // without any other change.
    printing::RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat"), [](TDM&) { return std::make_unique<Hibas>(); });
    piszkozat(kod);
    // Two things are required of the dispatcher: the exception passes through to the caller with
    // its type kept, and the draft rows are still deleted on the way out.
    EXPECT_THROW(IniFunct::PrintBizonylat({.kod = kod, .kind = IniFunct::PrintKind::Preview, .draft = true}),
                 std::runtime_error);
    EXPECT_EQ(prevSorok(kod), 0);
    // The registration is not tied to the test, so the real layouts are registered again;
    // otherwise later prints by this name would get the throwing one.
    printing::InstallSzamlaLayouts();
}

} // namespace
