// A printed invoice of a partner who takes invoices by e-mail reaches the
// partner's mailbox through the queue's sender, with its PDF.

#include <QtCore/QFile>

#include "invoice_print_fixture.h"
#include "platform/mail/mail_queue.h"
#include "support/smtp_test_server.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace invoicetest;

namespace {

class MailedInvoiceTest : public InvoicePrintTest {};

TEST_F(MailedInvoiceTest, ThePrintedInvoiceArrivesWithItsPdf)
{
    // The server is started before the worker is built, as the worker takes its connection
    // settings from it.
    testsupport::SmtpTestServer server;
    server.start();
    const int kod = mentSzamla({{100, Decimal(2), std::nullopt}});
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 1 WHERE kod = 504"));
    // Old addresses are removed first, so the single recipient expected below can only be the one
    // inserted next.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                                    "VALUES (504, 'Könyvelés', 'szamla@vevo.hu', 1)"));

    platform::mail::MailQueueWorker worker(s_info->params(), server.settings());
    worker.start();
    layout(kod)->Print_all(false);
    const auto m = server.waitFor(1);
    worker.stop();
    // Put back before the first ASSERT, which would leave the test at once and keep the partner on
    // e-mail in the suite's database.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = 0 WHERE kod = 504"));

    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].rcptTos, QStringList{QStringLiteral("szamla@vevo.hu")});
    EXPECT_EQ(m[0].subject, QStringLiteral("Számla"));
    ASSERT_EQ(m[0].attachments.size(), 1);
    // A slash can't stand in a file name, so a number like 2026/1 appears as 2026-1. The
    // replacement works on a copy, because szam is needed unchanged for the text check below.
    EXPECT_EQ(m[0].attachments[0].fileName,
              QStringLiteral("Lumaro_Kft_SZÁMLA_") + QString(szam).replace('/', '-') + QStringLiteral(".pdf"));
    const QString f = m_tmp.path() + QStringLiteral("/megjott.pdf");
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(m[0].attachments[0].data);
    // Closed before pdfText reads the file by its path, so that all the bytes are on disk.
    out.close();
    EXPECT_TRUE(pdfText(f).contains(szam));
    ASSERT_EQ(levelek().size(), 1u);
    EXPECT_EQ(levelek()[0].state, int(platform::mail::MailState::Sent));
}

} // namespace
