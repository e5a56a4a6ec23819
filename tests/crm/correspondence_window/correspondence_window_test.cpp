// The mail and letter windows with real events: the preview browser fetches
// nothing and sends web links outside, the compose window's colouring and
// its mail from a preview, the subscriptions window's buttons and the
// envelope window's pre-print.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextEdit>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>

#include "crm/letters/window/letter_forms.h"
#include "crm/mail/window/emailkuldes_form.h"
#include "crm/mail/window/emailtar_bejegyzes_form.h"
#include "crm/mail/window/explorer_form.h"
#include "data/dm_connection_params.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"

namespace {

// Drives the mail and letter windows against a seeded firm database and checks what they show,
// send, store or print. Each test builds its window on dm(), shows it, sets off its buttons or
// actions directly, then compares the widgets with the database or with recorded calls. Outside
// effects go through function members that a test replaces, or through the mail queue held by
// info. That pointer stays empty unless a test fills it, so a test that sends mail must create it
// first.
class CorrespondenceWindows : public testsupport::FirmTest {
protected:
    CorrespondenceWindows() : FirmTest("crm_correspondence_window") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // Partner 50 is the firm itself and 100 the customer; 100 must stay the highest code,
        // because the test envelope is expected to go there.
        exec("UPDATE tulajdonos SET nev1 = 'Minta Kft.', partner_kod = 50");
        exec("INSERT INTO partner (kod, nev) VALUES (50, 'Minta Kft.'), (100, 'Alfa Kft')");
        exec("INSERT INTO partner_emailtar (kod, partner_kod, nev, email, alapertelmezett) VALUES "
             "(501, 50, 'Főnök', 'fonok@minta.hu', 1), (600, 100, 'Anna', 'anna@alfa.hu', 1)");
        exec("UPDATE _setup SET torzs_jog_partner_e = 1 WHERE userid = 'teszt'");
    }
    void TearDown() override
    {
        // The base teardown runs while the queue database still exists; resetting an empty pointer
        // does nothing, so tests without a queue need no check.
        FirmTest::TearDown();
        info.reset();
    }
    std::unique_ptr<testsupport::InfoStandIn> info;
};

TEST_F(CorrespondenceWindows, ThePreviewFetchesNothingAndWebLinksGoOutside)
{
    // No port is given, so the system picks a free one. The server never takes a connection, so a
    // fetch by the preview would stay pending and be seen by the checks below.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    TexplorerForm f(dm());
    QStringList outside;
    f.openOutside = [&](const QString& a) {
        outside << a;
        return true;
    };
    // One arg() call fills both %1 places. The image would be fetched on load, and the script
    // would add the word "fut" to the text if it ran.
    f.WebBrowser1->previewHtml = QStringLiteral("<html><body><script>document.write('fut')</script>"
                                                "<IMG SRC=\"%1kep.png\"><p>Szia</p><a href=\"%1lap\">lap</a></body></html>")
                                     .arg(base);
    f.URLs->setEditText(TexplorerForm::previewAddress());
    f.show();
    // Runs the event loop for a while; without it a fetch could not have reached the server yet
    // and the check would prove nothing.
    QTest::qWait(200);
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_TRUE(f.WebBrowser1->toPlainText().contains(QStringLiteral("Szia")));
    EXPECT_FALSE(f.WebBrowser1->toPlainText().contains(QStringLiteral("fut")));
    // The signal is emitted by hand, which saves finding the link's place on screen. The address
    // must reach the outside opener and leave the history as it was.
    emit f.WebBrowser1->anchorClicked(QUrl(base + QStringLiteral("lap")));
    EXPECT_EQ(outside, QStringList{base + QStringLiteral("lap")});
    EXPECT_EQ(f.history().entries(), QStringList{TexplorerForm::previewAddress()});
    EXPECT_FALSE(server.hasPendingConnections());
    f.close();
    // Shown again: the history starts empty.
    f.show();
    EXPECT_EQ(f.history().entries().size(), 1);
    f.close();
}

TEST_F(CorrespondenceWindows, ColouringFromTheBodysMenuAndAPreviewsMailWithItsPdf)
{
    // The queue and its connection settings are in place before the window is built.
    info = std::make_unique<testsupport::InfoStandIn>("crm_correspondence_window");
    SetInfoConnectionParams(dm(), info->params());
    TemailkuldesForm f(dm());
    f.show();
    EXPECT_EQ(f.Cimzett->currentText(), "Anna <anna@alfa.hu>");
    EXPECT_EQ(f.PartnerNev->text(), "Alfa Kft");
    // Positions in this text: 0 is the plain "a", 2 the "<", 12 the x inside the quotes and 15 the
    // "b" after the tag.
    f.Level->setPlainText(QStringLiteral("a <p class=\"x\">b"));
    f.Szinezes->trigger();
    // The colours are read from the layout's extra formats, not from the document's own text
    // formats. The pointer belongs to the first block, so it must not be used after the text is
    // replaced.
    const QTextLayout* layout = f.Level->document()->firstBlock().layout();
    auto colourAt = [layout](int pos) {
        // A range covers start up to but not including start + length; outside all ranges an
        // invalid colour comes back, which equals none of the expected ones.
        for (const auto& r : layout->formats())
            if (pos >= r.start && pos < r.start + r.length) return r.format.foreground().color();
        return QColor();
    };
    EXPECT_EQ(colourAt(0), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(2), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(12), QColor(0, 128, 0));
    EXPECT_EQ(colourAt(15), QColor(0, 0, 255));

    // The preview's mail: no partner, its title, greeting and PDF.
    const QString pdf = m_root.path() + QStringLiteral("/melleklet.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 minta");
    // Closing flushes the bytes, so the whole file is on disk when the mail is sent.
    file.close();
    f.fromPreview(QStringLiteral("Árlista"), QStringLiteral("Üdvözlettel\nMinta Kft."), pdf);
    EXPECT_TRUE(f.PartnerNev->text().isEmpty());
    EXPECT_EQ(f.Targy->text(), "Árlista");
    EXPECT_EQ(f.Csatolmany->text(), pdf);
    f.Cimzett->setEditText(QStringLiteral("vevo@pelda.hu"));
    f.Kuldes->trigger();
    const auto rows = info->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].to, "vevo@pelda.hu");
    EXPECT_EQ(rows[0].attachment, QByteArray("%PDF-1.4 minta"));
    EXPECT_EQ(rows[0].ext, "pdf");
    // A mail sent without a partner leaves no row in the event log.
    EXPECT_EQ(count("SELECT count(*) FROM esemeny_naplo"), 0);
    // A recipient that is not one address: told, nothing queued.
    f.Cimzett->setEditText(QStringLiteral("nem cím"));
    dialogs->expect(QStringLiteral("A címzett e-mail címe hibás!"));
    f.Kuldes->trigger();
    EXPECT_EQ(info->rows().size(), 1u);
    f.close();
}

TEST_F(CorrespondenceWindows, SubscriptionButtonsMoveListsBetweenTheGrids)
{
    exec("INSERT INTO partner_email_lista (kod, nev, linuxname) VALUES (1, 'Hírlevél', 'hirlevel'), (2, 'Akciók', 'akciok')");
    TEmailtar_bejegyzesForm f(dm());
    f.setInput(100, 600, QStringLiteral("Alfa Kft (Anna) bejegyzései."));
    f.show();
    EXPECT_EQ(f.BejegyzesGrid->rowCount(), 0);
    EXPECT_EQ(f.ListaGrid->rowCount(), 2);
    // Each click moves one list across, so two clicks empty the right-hand supply of two.
    QTest::mouseClick(f.Hozzaad, Qt::LeftButton);
    QTest::mouseClick(f.Hozzaad, Qt::LeftButton);
    EXPECT_EQ(f.BejegyzesGrid->rowCount(), 2);
    EXPECT_EQ(f.ListaGrid->rowCount(), 0);
    QTest::mouseClick(f.Hozzaad, Qt::LeftButton); // nothing left to add
    QTest::mouseClick(f.Torol, Qt::LeftButton);
    EXPECT_EQ(f.BejegyzesGrid->rowCount(), 1);
    QTest::mouseClick(f.TorolMind, Qt::LeftButton);
    EXPECT_EQ(f.BejegyzesGrid->rowCount(), 0);
    EXPECT_EQ(f.ListaGrid->rowCount(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM partner_emailtar_bejegyzes"), 0);
    f.close();
}

TEST_F(CorrespondenceWindows, PrePrintingPrintsEachCopyAloneAndZeroCopiesNothing)
{
    exec("INSERT INTO _boritek (kod, nev, height, width) VALUES (1, 'LC5', 110, 220)");
    TBoritekForm f(dm());
    QList<QPair<int, int>> prints;
    // Records each call in place of printing; a pair is the envelope's code, then the partner's.
    f.nyomtat = [&](int boritek, int partner) {
        prints.append({boritek, partner});
        return true;
    };
    f.show();
    // isVisible() is false for any child of a hidden window, so this check means something only
    // after show().
    EXPECT_FALSE(f.ElonyomasPanel->isVisible());
    f.FeladoElonyomasa->trigger();
    ASSERT_TRUE(f.ElonyomasPanel->isVisible());
    EXPECT_EQ(f.Peldanyszam->value(), 1);
    f.Peldanyszam->setValue(3);
    QTest::mouseClick(f.ElonyomasNyomtatas, Qt::LeftButton);
    EXPECT_FALSE(f.ElonyomasPanel->isVisible());
    // Three copies make three separate calls, each with partner 0, rather than one call with a
    // count.
    EXPECT_EQ(prints, (QList<QPair<int, int>>{{1, 0}, {1, 0}, {1, 0}}));
    prints.clear();
    f.FeladoElonyomasa->trigger();
    // Printing closed the panel, so it is opened again before the copies are set to zero.
    f.Peldanyszam->setValue(0);
    QTest::mouseClick(f.ElonyomasNyomtatas, Qt::LeftButton);
    EXPECT_TRUE(prints.isEmpty());
    // The test envelope goes to the partner with the highest code.
    f.TesztNyomtatas->trigger();
    EXPECT_EQ(prints, (QList<QPair<int, int>>{{1, 100}}));
    f.close();
}

} // namespace
