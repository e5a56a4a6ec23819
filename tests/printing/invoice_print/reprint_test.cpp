// Reprints of a saved invoice: the first print makes the originals, every
// later print (a reprint, a group print) is a marked copy numbered on from
// the document's printed copies, and the archive keeps the original.

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include "data/ini_funct_print.h"
#include "invoice_print_fixture.h"
#include "platform/db/connection.h"
#include "printing/bizonylat_nyomtatas.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace invoicetest;

namespace {

// Prints saved cash invoices through IniFunct::PrintBizonylat and checks what each print leaves
// behind: the PDF text, the mail attachment, the archive folders and the stored copy count. SetUp
// installs the dispatcher and turns mailing off, so the mail test switches it on for its own
// partner. Within a test the order of prints matters, because a counted print takes the next
// number of the same invoice. The printer and archive settings live in the global
// IniFunct::MainTable, which is why TearDown empties the folder settings.
class ReprintTest : public InvoicePrintTest {
protected:
    void SetUp() override
    {
        InvoicePrintTest::SetUp();
        printing::InstallBizonylatNyomtatas([]() -> TDM& { return dm(); });
        IniFunct::MainTable.PrinterSzamla_MATRIX = QStringLiteral("0");
        IniFunct::MainTable.PrinterSzamlaFormat = QStringLiteral("3");
        // Mailing is off for all partners, so that a print leaves its PDF among the files of
        // m_out; the mail test turns it on for partner 504.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0"));
    }
    void TearDown() override
    {
        // The folders a test sets are temporary directories that vanish with it, so the global
        // paths must not outlive them.
        IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas.clear();
        IniFunct::MainTable.szamla_archiv_konyvtar.clear();
        InvoicePrintTest::TearDown();
    }
    // A cash invoice: one paper copy a print.
    static int keszpenzesSzamla()
    {
        const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET fizetesmod_kod = 1 WHERE kod = %1").arg(kod));
        return kod;
    }
    static int nyomtatott(int kod)
    {
        // The inner select yields NULL when the invoice has no row in the copy table, and the
        // coalesce turns that into 0; an invoice not yet printed therefore reads as 0 copies.
        return one(QStringLiteral("SELECT coalesce((SELECT nyomtatott_peldany FROM raktar_mozgas_fej_peldany "
                                  "WHERE fej_kod = %1), 0)")
                       .arg(kod))
            .toInt();
    }
    static QByteArray bajtok(const QString& file)
    {
        // A file that cannot be opened gives an empty array, just as an empty file does, so check
        // the content before comparing two results.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ReprintTest, TheFirstPrintIsTheOriginalAndEveryLaterPrintAMarkedCopy)
{
    QTemporaryDir archivalas, archiv;
    IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas = archivalas.path();
    IniFunct::MainTable.szamla_archiv_konyvtar = archiv.path();
    const int kod = keszpenzesSzamla();
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    ASSERT_EQ(nyomtatott(kod), 0);

    // The first print.
    IniFunct::PrintBizonylat({.kod = kod});
    ASSERT_EQ(m_out->files.size(), 1);
    const QString elso = pdfText(m_out->files[0]);
    EXPECT_TRUE(elso.contains(QStringLiteral("1. példány"))) << elso.toStdString();
    EXPECT_TRUE(elso.contains(QStringLiteral("SZÁMLA")));
    EXPECT_FALSE(elso.contains(QStringLiteral("MÁSOLAT"))) << elso.toStdString();
    EXPECT_EQ(nyomtatott(kod), 1);
    const QStringList archivalt = QDir(archivalas.path()).entryList(QDir::Files);
    ASSERT_EQ(archivalt.size(), 1);
    const QString archivaltFajl = archivalas.filePath(archivalt[0]);
    const QByteArray archivaltBajtok = bajtok(archivaltFajl);
    // Rules out an empty read: without it two failed reads would compare equal in the loop below.
    ASSERT_TRUE(archivaltBajtok.startsWith("%PDF"));
    // The archive names the file after the invoice number with slashes made dashes, as
    // SZ-2026/000123 gives SZ-2026-000123.pdf. The temporary copy is needed because replace
    // changes its string in place.
    const QString masolatFajl = archiv.filePath(QString(szam).replace('/', '-') + QStringLiteral(".pdf"));

    // A reprint from the documents window and a group print: marked copies,
    // numbered on.
    struct Eset {
        const char* nev;
        bool csoportos;
        int peldany;
    };
    // The order is part of the case: the original took copy 1, so the reprint is 2 and the group
    // print 3.
    const Eset esetek[] = {{"reprint", false, 2}, {"group print", true, 3}};
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        m_out->files.clear();
        IniFunct::PrintBizonylat({.kod = kod, .group = e.csoportos});
        ASSERT_EQ(m_out->files.size(), 1);
        const QString t = pdfText(m_out->files[0]);
        EXPECT_TRUE(t.contains(QStringLiteral("SZÁMLA MÁSOLAT"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("%1. példány").arg(e.peldany))) << t.toStdString();
        // Works as a substring test because the numbers here are 2 and 3; copy 11 would contain
        // the same text.
        EXPECT_FALSE(t.contains(QStringLiteral("1. példány"))) << t.toStdString();
        EXPECT_TRUE(t.contains(szam));
        EXPECT_EQ(nyomtatott(kod), e.peldany);
        // The invoice archive keeps the first print's file as it was; the
        // dispatcher's archive copy is the original, never a marked copy.
        EXPECT_EQ(QDir(archivalas.path()).entryList(QDir::Files), archivalt);
        EXPECT_EQ(bajtok(archivaltFajl), archivaltBajtok);
        const QString masolat = pdfText(masolatFajl);
        EXPECT_TRUE(masolat.contains(QStringLiteral("1. példány"))) << masolat.toStdString();
        EXPECT_FALSE(masolat.contains(QStringLiteral("MÁSOLAT"))) << masolat.toStdString();
    }

    // A screen view and a draft count no copy.
    IniFunct::PrintBizonylat({.kod = kod, .kind = IniFunct::PrintKind::Preview});
    EXPECT_EQ(nyomtatott(kod), 3);
    // A copy laid out for a test or the preview window is unmarked.
    const platform::report::Document d = layout(kod)->Elrendez(1);
    const QString lap = lines(d).join(u'\n');
    EXPECT_TRUE(lap.contains(QStringLiteral("1. példány")));
    EXPECT_FALSE(lap.contains(QStringLiteral("MÁSOLAT")));
}

TEST_F(ReprintTest, AMailedReprintIsAMarkedCopyToo)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                                    "VALUES (504, 'Könyvelés', 'szamla@vevo.hu', 1)"));
    const int kod = keszpenzesSzamla();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 1 WHERE kod = 504"));
    // With this at 0 a mailed invoice prints no paper copy, so the attachment is the one thing
    // that takes a number.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_peldanyszam_emaileseten = 0"));
    QStringList levelek;
    for (int i = 0; i < 2; ++i) {
        // Emptied in each round so that the one row found afterwards, and its attachment, belong
        // to this print.
        s_info->clear();
        IniFunct::PrintBizonylat({.kod = kod});
        ASSERT_EQ(s_info->rows().size(), 1u);
        const QString f = m_tmp.path() + QStringLiteral("/level%1.pdf").arg(i);
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(s_info->rows().front().attachment);
        out.close();
        levelek << pdfText(f);
    }
    // No paper: the mailed PDF is the print's one copy.
    EXPECT_TRUE(m_out->files.isEmpty());
    EXPECT_TRUE(levelek[0].contains(QStringLiteral("1. példány")));
    EXPECT_FALSE(levelek[0].contains(QStringLiteral("MÁSOLAT")));
    EXPECT_TRUE(levelek[1].contains(QStringLiteral("2. példány"))) << levelek[1].toStdString();
    EXPECT_TRUE(levelek[1].contains(QStringLiteral("SZÁMLA MÁSOLAT"))) << levelek[1].toStdString();
    EXPECT_EQ(nyomtatott(kod), 2);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0 WHERE kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_peldanyszam_emaileseten = 1"));
}

TEST_F(ReprintTest, TwoWorkstationsPrintingAtOnceNeverShareACopyNumber)
{
    const int kod = keszpenzesSzamla();
    IniFunct::PrintBizonylat({.kod = kod}); // the original: copy 1
    constexpr int kKorok = 25;
    std::vector<int> szamok[2];
    // Start gate: each thread counts itself in once connected and spins until both have, so the
    // claims overlap instead of running one after the other.
    std::atomic<int> keszen{0};
    std::atomic<bool> hiba{false};
    auto munkahely = [&](int n) {
        // An exception leaving a std::thread function ends the program, so it is caught here and
        // reported through hiba after the joins.
        try {
            platform::db::Connection c(QStringLiteral("munkahely%1").arg(n), mainConnectionOf(dm()).params());
            c.connect();
            ++keszen;
            while (keszen.load() < 2) std::this_thread::yield();
            for (int i = 0; i < kKorok; ++i) {
                // Claims two numbers at a time and gets the first; the second is the next one up,
                // so a claim starting at 2 covers 2 and 3.
                const IniFunct::PeldanyFoglalas f = IniFunct::PeldanyokFoglalasa(c, kod, 2);
                szamok[n].push_back(f.elso());
                szamok[n].push_back(f.elso() + 1);
            }
        } catch (...) {
            hiba = true;
        }
    };
    std::thread a(munkahely, 0), b(munkahely, 1);
    a.join();
    b.join();
    ASSERT_FALSE(hiba.load());
    std::set<int> mind;
    for (const auto& v : szamok)
        for (int s : v) EXPECT_TRUE(mind.insert(s).second) << "copy " << s << " printed twice";
    // 25 rounds of 2 copies on 2 threads make 100 distinct numbers; with a smallest of 2 and a
    // largest of 101 the range has no gap.
    ASSERT_EQ(int(mind.size()), 4 * kKorok);
    EXPECT_EQ(*mind.begin(), 2);
    EXPECT_EQ(*mind.rbegin(), 1 + 4 * kKorok);
    EXPECT_EQ(nyomtatott(kod), 1 + 4 * kKorok);

    // A claim waits for the row another workstation holds, and then counts on.
    platform::db::Connection tarto(QStringLiteral("tarto"), mainConnectionOf(dm()).params());
    tarto.connect();
    // The claim below stays inside this open transaction, so the invoice's count stays locked
    // until the commit.
    tarto.begin();
    const IniFunct::PeldanyFoglalas elso = IniFunct::PeldanyokFoglalasa(tarto, kod, 1);
    std::atomic<int> masodik{0};
    std::thread varo([&] {
        platform::db::Connection c(QStringLiteral("varo"), mainConnectionOf(dm()).params());
        c.connect();
        masodik = IniFunct::PeldanyokFoglalasa(c, kod, 1).elso();
    });
    // Time for the second claim to connect and run into the lock; a value still at 0 means it has
    // not returned.
    QThread::msleep(300);
    EXPECT_EQ(masodik.load(), 0); // still waiting for the lock
    // Must come before the join: the waiting thread cannot finish until the lock is released, so
    // the other order would hang.
    tarto.commit();
    varo.join();
    // 102 for the holder and 103 for the waiter, which counts on from the committed value and not
    // from the one in force when it began to wait.
    EXPECT_EQ(elso.elso(), 2 + 4 * kKorok);
    EXPECT_EQ(masodik.load(), 3 + 4 * kKorok);
}

} // namespace
