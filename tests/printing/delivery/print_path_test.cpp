// The delivery note through the print dialog to the CUPS printer "PDF"
// (cups-pdf, which scripts/test sets up), and the laid-out pages of the
// generic note, the roll and the category variant against reviewed pictures.
//
// The pictures under reference/ are rewritten only with
// LUMARO_UPDATE_REFERENCES=1; whoever sets it looks at them before committing.

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QThread>
#include <QtPrintSupport/QPrinterInfo>

#include "delivery_fixture.h"
#include "printing/delivery/komissio.h"
#include "printing/delivery/szallitobizonylat_valtozatok.h"
#include "printing/delivery/tertiveveny.h"
#include "support/cups_pdf.h"
#include "support/page_reference.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace deliverytest;

namespace {

class DeliveryPrintPathTest : public DeliveryPrintTest {
protected:
    // Numbers and dates fixed, so that the pages do not depend on the order
    // the tests ran in.
    static void rogzit(int kod, const QString& szam)
    {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = $1, raktar_mozgas_bizonylat = '', "
                                                        "kelte = DATE '2026-03-05', telj_datum = DATE '2026-03-02', partner_kod = 504 "
                                                        "WHERE kod = $2"),
                       {szam, kod});
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_nev = 'Vevő Bt' WHERE fej_kod = $1"), {kod});
    }
};

// The print dialog's jobs handed on to the real printer under a job name of
// this test's own, so that the file cups-pdf writes for it is found among
// those of every other print on the machine.
class OwnJobName : public printing::PrintOutput {
public:
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString* error) override
    {
        printers << job.printerName;
        platform::report::PrintJob own = job;
        own.documentName = name;
        return PrintOutput::print(doc, own, error);
    }
    const QString name = testsupport::uniqueCupsJobName(QStringLiteral("delivery_note"));
    QStringList printers; // the printer of every copy, as the dialog chose it
};

// The print dialog sends the note to the workstation's delivery-note printer
// (the layout's own printer name does not choose it): here the cups-pdf one.
TEST_F(DeliveryPrintPathTest, GenericNoteReachesTheCupsPdfPrinter)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("PDF")))
        << "the cups-pdf printer \"PDF\" is missing";
    QList<Sor> sorok;
    for (int i = 0; i < 60; ++i) sorok << Sor{1000 + i, Decimal(1), std::nullopt};
    const int kod = ment(sorok);
    // The real printer this time, as the workstation names it.
    OwnJobName kimenet;
    app::services().printOutput = &kimenet;
    IniFunct::TMainTable& gep = IniFunct::MainTable;
    const QString printer = gep.PrinterSzallito, multi = gep.PrinterSzallito_multi;
    auto vissza = qScopeGuard([&gep, printer, multi] {
        gep.PrinterSzallito = printer;
        gep.PrinterSzallito_multi = multi;
    });
    gep.PrinterSzallito = QStringLiteral("PDF");
    gep.PrinterSzallito_multi = QStringLiteral("0");
    auto l = layout<printing::TQuickRep_szallitobizonylat>(kod);
    const int oldalak = l->Elrendez(1).pageCount();
    ASSERT_GE(oldalak, 2);
    l->BizonylatKod = kod;
    l->Print_all(false);
    // One copy (the firm's setting), to the delivery-note printer.
    EXPECT_EQ(kimenet.printers, QStringList{QStringLiteral("PDF")});

    QString miert;
    const QString fajl = testsupport::waitForCupsPdf(kimenet.name, &miert);
    ASSERT_FALSE(fajl.isEmpty()) << miert.toStdString();
    EXPECT_EQ(testsupport::pdfPageCount(fajl), oldalak);
    QFile::remove(fajl);
}

// The picking list on the workstation's picking-list printer and the return
// receipt on its envelope printer, both the cups-pdf one here.
TEST_F(DeliveryPrintPathTest, PickingListAndReturnReceiptReachTheCupsPdfPrinter)
{
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QStringLiteral("PDF")))
        << "the cups-pdf printer \"PDF\" is missing";
    QList<Sor> sorok;
    for (int i = 0; i < 60; ++i) sorok << Sor{1000 + i, Decimal(1), std::nullopt};
    const int kod = ment(sorok);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 104 WHERE kod = $1"), {kod});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_postacim_nev = 'Vevő Bt' WHERE fej_kod = $1"), {kod});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET komissio_peldanyszam = 1"));
    IniFunct::TMainTable& gep = IniFunct::MainTable;
    const QString komissio = gep.PrinterKomissio, boritek = gep.PrinterBoritek;
    auto vissza = qScopeGuard([&gep, komissio, boritek] {
        gep.PrinterKomissio = komissio;
        gep.PrinterBoritek = boritek;
    });
    gep.PrinterKomissio = QStringLiteral("PDF");
    gep.PrinterBoritek = QStringLiteral("PDF");
    const int oldalak = layout<printing::TQuickRep_komissio>(kod)->Elrendez(1).pageCount();
    ASSERT_GE(oldalak, 2);
    struct Eset {
        const char* nev;
        std::function<void()> nyomtat;
        int oldalak;
    };
    const Eset esetek[] = {
        {"picking list", [kod] { layout<printing::TQuickRep_komissio>(kod)->Print_all(false); }, oldalak},
        {"return receipt",
         [kod] {
             printing::TQuickRep_tertiveveny t(dm());
             t.BizonylatKod = kod;
             t.Print_all(false);
         },
         1},
    };
    for (const Eset& e : esetek) {
        OwnJobName kimenet;
        app::services().printOutput = &kimenet;
        e.nyomtat();
        EXPECT_EQ(kimenet.printers, QStringList{QStringLiteral("PDF")}) << e.nev;
        QString miert;
        const QString fajl = testsupport::waitForCupsPdf(kimenet.name, &miert);
        ASSERT_FALSE(fajl.isEmpty()) << e.nev << ": " << miert.toStdString();
        EXPECT_EQ(testsupport::pdfPageCount(fajl), e.oldalak) << e.nev;
        QFile::remove(fajl);
        app::services().printOutput = m_out.get();
    }
}

TEST_F(DeliveryPrintPathTest, PagesMatchTheReviewedPictures)
{
    const QString mappa = QStringLiteral(LUMARO_SOURCE_DIR) + QStringLiteral("/tests/printing/delivery/reference");
    const int kod = ment({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}, {102, Decimal(1), std::nullopt}});
    rogzit(kod, QStringLiteral("SZ-2026/000045"));
    auto d = layout<printing::TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("delivery_note")));
    d = layout<printing::TQuickRep_szallitobizonylat2>(kod)->Elrendez(1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("delivery_roll")));
    d = layout<printing::TQuickRep_szallitobizonylat_DUNEL>(kod)->Elrendez(1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("delivery_dunel")));
}

} // namespace
