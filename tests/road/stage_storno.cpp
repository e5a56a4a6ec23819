// The road, stage 9: the invoice cancelled from the documents window.

#include "road_print.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

#include <map>

#include "data/storno_service.h"
#include "data/windows/sztorno_dialog_form.h"
#include "shell/data_module.h"

namespace road {

namespace {

// Typed into the dialog's memo and later expected unchanged in the storno header's megjegyzes, so
// its accented letters must survive the window, the save and the comparison.
const QString kOk = QStringLiteral("A vevő visszahozta az árut.");

} // namespace

// Measures first and compares after: counters, cash row, stock and archive are read while the
// invoice still stands, the answers to the dialogs are set up, and one trigger runs the whole
// cancellation. It needs the invoice, its number, the partner and the item already in road.state.
void StageStorno(Road& road)
{
    ASSERT_FALSE(road.state.invoice.empty());
    const std::string& invoice = road.state.invoice;
    // What the invoice took from stock, and what its cash row took in.
    const std::string lines = "SELECT tetel_kod, mennyiseg FROM raktar_mozgas WHERE fej_kod = " + invoice;
    // This year's counters as the invoice left them (the demo's opening stock
    // took numbers of last year's stock series).
    const auto counter = [&](int fajta) {
        // Each call queries afresh and returns text, so a value wanted from before the storno has
        // to be stored, as voucherCounter is.
        return road.scalar("SELECT szam FROM szszb_max WHERE ev = extract(year FROM current_date) AND bizonylat_fajta = " +
                           std::to_string(fajta));
    };
    EXPECT_EQ(counter(5), "1");
    // Stock number 1 went to the goods receipt and 2 to the invoice, so the storno is expected to
    // take 3 below, and 2 in the main series after the invoice's 1.
    EXPECT_EQ(counter(1), "2");
    const std::string voucherCounter = counter(101);
    // Amount and voucher travel in one string; the voucher is cut out later as what follows the
    // first '|', so "500|A7" would give "A7".
    const std::string paid = road.scalar("SELECT osszeg || '|' || penztar_bizonylat FROM penzeszkoz_iktato "
                                         "WHERE raktar_mozgas_fej_kod = " + invoice);
    ASSERT_FALSE(paid.empty());
    // The stock of a demo item once the invoice's quantity is back (the
    // goods receipt's).
    std::map<std::string, std::string> back;
    // Has to run before the storno, while stock still lacks the invoice's quantity: with 65.0000
    // on hand and 5.0000 invoiced it yields 70.0000. The database does the sum, so the text keeps
    // the four decimals that the later string comparison needs.
    for (const char* nev : {"Kávé őrölt", "Tej 2,8%"})
        back[nev] = road.scalar("SELECT r.keszlet + m.mennyiseg FROM tetel_raktar r JOIN (" + lines +
                                ") m USING (tetel_kod) JOIN tetel t ON t.kod = r.tetel_kod WHERE t.lang_0000040e = '" +
                                nev + "'");
    const auto stockOf = [&](const char* nev) { return back[nev]; };
    const QString archive = road.m_root.path() + "/archive";
    const auto archiveBefore = filesOf(archive);

    road.checker->begin();
    PrintedCopies printed;
    // Has to be in place before the action is triggered, because the dialogs open and are answered
    // while trigger() runs.
    PrintDialogAnswer printDialog;
    // The storno dialog: it names the invoice; the reason typed, the
    // payments revoked, the date kept, "Rögzítés".
    ModalAnswer<TSztorno_dialogForm> sztornoDialog([&](TSztorno_dialogForm& dialog) {
        EXPECT_TRUE(dialog.Label_biztkerdes->text().contains(QString::fromStdString(road.state.invoiceNumber)))
            << dialog.Label_biztkerdes->text().toStdString();
        EXPECT_TRUE(dialog.CheckBox_penzugy->isChecked());
        // Neither box is touched: the negated cash row and the one-second time difference checked
        // below rest on these defaults.
        EXPECT_FALSE(dialog.CheckBox_jelen->isChecked());
        dialog.OkMemo->setFocus();
        typeText(dialog.OkMemo, kOk);
        QTest::mouseClick(dialog.RogzitesButton, Qt::LeftButton);
        return true;
    });
    road.boxes.expect({QStringLiteral("Elvégezhető a ") + QString::fromStdString(road.state.invoiceNumber) +
                           QStringLiteral(" számú bizonylat sztornózása."),
                       DialogButton::Yes, ScriptedDialogService::Match::Exact, QStringLiteral("Sztornózás jóváhagyása")});
    onInvoiceInDocuments(road, [&](documents::registers::TFoBizonylatok_Form& form) {
        QAction* sztorno = form.action("BizonylatSztorno");
        EXPECT_TRUE(sztorno->isEnabled());
        sztorno->trigger();
        // The cancelled invoice cannot be cancelled again from here.
        clickGridRow(*form.DBGridMAIN, gridRow(*form.DBGridMAIN, QString::fromStdString(road.state.invoiceNumber)));
        EXPECT_FALSE(sztorno->isEnabled());
    });
    EXPECT_EQ(sztornoDialog.answered, 1);
    EXPECT_EQ(printDialog.answered, 1);

    const std::string storno = road.scalar("SELECT kod FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = " + invoice);
    // The storno is found through its link back to the invoice; without a row its key would be
    // empty and the queries built on it below would be malformed, hence the stop here.
    ASSERT_FALSE(storno.empty());
    const std::string number = road.scalar("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = " + storno);
    const std::string stockNumber = road.scalar("SELECT raktar_mozgas_bizonylat FROM raktar_mozgas_fej WHERE kod = " + storno);
    const std::string invoiceStockNumber =
        road.scalar("SELECT raktar_mozgas_bizonylat FROM raktar_mozgas_fej WHERE kod = " + invoice);
    const std::string voucher = road.scalar("SELECT penztar_bizonylat FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = " + storno);
    EXPECT_FALSE(voucher.empty());
    EXPECT_NE(voucher, paid.substr(paid.find('|') + 1));
    // The list has to be complete, since a write not named here fails the comparison. The three
    // szszb rows are one number from each of the series 5, 1 and 101; a voucher counter that stood
    // at 4 is expected at 5.
    EXPECT_TRUE(road.checker->end(
        StageExpectation()
            // The storno: main number 2, stock number 3, both linked.
            .added("raktar_mozgas_fej", {{{"kod", storno},
                                          {"bizonylat_fajta", "5"},
                                          {"sztornozott_bizonylat_kod", invoice},
                                          {"sztornozott_bizonylat", invoiceStockNumber},
                                          {"partner_kod", road.state.partner},
                                          {"megjegyzes", kOk.toStdString()},
                                          {"nav_kuldendo", "1"}}})
            .changed("raktar_mozgas_fej", {{"kod", invoice}},
                     {{"sztornozo_bizonylat_kod", storno}, {"sztornozo_bizonylat", stockNumber}})
            .addedCount("raktar_mozgas", 3)
            .added("bizonylatszoveg_fej", {{{"fej_kod", storno}, {"partner_cim", "Kölcsey utca 5."}}})
            .addedCount("bizonylatszoveg", 3)
            // Main number 2, stock number 3 and the next incoming voucher.
            .addedCount("szszb", 3)
            .changed("szszb_max", {{"bizonylat_fajta", "5"}}, {{"szam", "2"}})
            .changed("szszb_max", {{"bizonylat_fajta", "1"}}, {{"szam", "3"}})
            .changed("szszb_max", {{"bizonylat_fajta", "101"}}, {{"szam", std::to_string(std::stoi(voucherCounter) + 1)}})
            // The new item as the goods receipt left it; the others below.
            .changed("tetel_raktar", {{"tetel_kod", road.state.item}}, {{"keszlet", "10.0000"}, {"szabad", "10.0000"}, {"atl_mennyiseg", "10.0000"}})
            .changed("tetel_raktar", {{"tetel_kod", road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Kávé őrölt'")}},
                     {{"keszlet", stockOf("Kávé őrölt")}, {"szabad", stockOf("Kávé őrölt")}, {"atl_mennyiseg", stockOf("Kávé őrölt")}})
            .changed("tetel_raktar", {{"tetel_kod", road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Tej 2,8%'")}},
                     {{"keszlet", stockOf("Tej 2,8%")}, {"szabad", stockOf("Tej 2,8%")}, {"atl_mennyiseg", stockOf("Tej 2,8%")}})
            .added("penzeszkoz_iktato", {{{"raktar_mozgas_fej_kod", storno}, {"penztar_bizonylat_irany", "1"}}})));
    // Only the last digit is compared, so the year in front does not matter: a stock number such
    // as 2030/0000003 passes '%3'. PostgreSQL gives a true boolean back as the text t.
    EXPECT_EQ(road.scalar("SELECT bizonylatszam = '" + number + "' AND bizonylatszam LIKE '%2' "
                          "AND raktar_mozgas_bizonylat LIKE '%3' FROM raktar_mozgas_fej WHERE kod = " + storno),
              "t")
        << number << " " << stockNumber;
    // One second after the invoice.
    EXPECT_EQ(road.scalar("SELECT (s.datum + s.ido) - (f.datum + f.ido) FROM raktar_mozgas_fej s, raktar_mozgas_fej f "
                          "WHERE s.kod = " + storno + " AND f.kod = " + invoice),
              "00:00:01");
    // Each line negates the invoice's.
    EXPECT_EQ(road.scalar("SELECT count(*) FROM raktar_mozgas s JOIN raktar_mozgas f ON f.fej_kod = " + invoice +
                          " AND f.tetel_kod = s.tetel_kod AND s.mennyiseg = -f.mennyiseg "
                          "AND s.brutto_arbevetel = -f.brutto_arbevetel WHERE s.fej_kod = " + storno),
              "3");
    // The cash taken in is given back once, under a voucher of its own.
    EXPECT_EQ(road.scalar("SELECT count(*) || '|' || sum(osszeg) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = " +
                          storno),
              "1|" + road.scalar("SELECT -osszeg FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = " + invoice));

    // The printed storno, and the voucher of the cash given back, printed
    // as it was booked.
    ASSERT_EQ(printed.copies.size(), 3);
    EXPECT_EQ(printed.sent, QList<bool>({true, true, true}));
    QStringList stornoCopies;
    // Sorted by their text, not by position, so the order of printing does not matter: of the
    // three copies one must be the voucher and two the storno.
    for (const QString& copy : printed.copies) {
        if (!copy.contains(QStringLiteral("pénztárbizonylat"))) {
            stornoCopies << copy;
            continue;
        }
        // The storno's cash row is booked with direction 1 and a negated amount, so the incoming
        // type of voucher is printed although money goes out.
        EXPECT_TRUE(copy.contains(QStringLiteral("Bevételi pénztárbizonylat"))) << copy.toStdString();
        EXPECT_TRUE(copy.contains(QString::fromStdString(voucher))) << copy.toStdString();
    }
    ASSERT_EQ(stornoCopies.size(), 2);
    for (const QString& copy : stornoCopies) {
        EXPECT_TRUE(copy.contains(QStringLiteral("ÉRVÉNYTELENÍTŐ SZÁMLA"))) << copy.toStdString();
        EXPECT_TRUE(copy.contains(QStringLiteral("Ez az okirat sztornózza a ") +
                                  QString::fromStdString(road.state.invoiceNumber) +
                                  QStringLiteral(" számú bizonylatot!")));
        // The reprint stage has since given the partner a new address; finding the old one shows
        // that the storno follows the invoice's snapshot, not the partner's current record.
        EXPECT_TRUE(copy.contains(QStringLiteral("Kölcsey utca 5.")));
    }
    // Its archive copy beside the invoice's.
    const auto archiveAfter = filesOf(archive);
    ASSERT_EQ(archiveAfter.size(), archiveBefore.size() + 1);
    // The new file is recognised by its absence from the earlier listing, so its name need not be
    // known.
    for (const QString& name : archiveAfter.keys())
        if (!archiveBefore.contains(name)) {
            EXPECT_TRUE(pdfText(QDir(archive).filePath(name)).contains(QStringLiteral("ÉRVÉNYTELENÍTŐ SZÁMLA"))) << name.toStdString();
        }

    // A second storno finds the invoice cancelled: nothing made, nothing written.
    road.checker->begin();
    // Called on the service directly, because the window's action is disabled by now. The result 0
    // means no storno was made, and the empty expectation checks that not even a number was taken
    // from a series.
    EXPECT_EQ(stornoOf(shell::dataModule()).BizonylatSztorno(std::stoi(invoice), false, true), 0);
    EXPECT_TRUE(road.checker->end(StageExpectation()));
    // Reached only when no ASSERT has returned early; a failed EXPECT still lets the stage count
    // as done.
    ++road.stagesDone;
}

} // namespace road
