// The road, stage 8: the partner's address changed, and the invoice
// reprinted from the documents window as a marked copy.

#include "road_print.h"

namespace road {

namespace {

const QString kRegiCim = QStringLiteral("Kölcsey utca 5.");
const QString kUjCim = QStringLiteral("Tisza Lajos körút 20.");

} // namespace

void StageReprint(Road& road)
{
    ASSERT_FALSE(road.state.invoice.empty());
    const QString archive = road.m_root.path() + "/archive";
    const QString szamlak = road.m_root.path() + "/szamlak";
    const auto archiveBefore = filesOf(archive);
    const auto szamlakBefore = filesOf(szamlak);
    ASSERT_EQ(archiveBefore.size(), 1);
    ASSERT_EQ(szamlakBefore.size(), 1);
    QFile kept(QDir(szamlak).filePath(szamlakBefore.firstKey()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray keptBytes = kept.readAll();
    kept.close();
    // The invoice keeps the address it was made out to.
    const std::string snapshotAddress =
        "SELECT partner_cim FROM bizonylatszoveg_fej WHERE fej_kod = " + road.state.invoice;
    ASSERT_EQ(road.scalar(snapshotAddress), kRegiCim.toStdString());

    // The address, in "Partnertörzs".
    road.checker->begin();
    road.onWindow("TPartnerForm", [&](QWidget& w) {
        auto& form = static_cast<partners::TPartnerForm&>(w);
        const int row = gridRow(*form.DBGridMAIN, QStringLiteral("Útépítő Bt."));
        if (row < 0) {
            ADD_FAILURE() << "the partner is not listed";
        } else {
            clickGridRow(*form.DBGridMAIN, row);
            QTest::keyClick(form.DBGridMAIN, Qt::Key_Return);
            form.DBEdit_cim->setFocus();
            QTest::keyClick(form.DBEdit_cim, Qt::Key_A, Qt::ControlModifier);
            typeText(form.DBEdit_cim, kUjCim);
            QTest::mouseClick(form.RogzitesButton, Qt::LeftButton);
        }
        form.Kilepes->trigger();
    });
    MenuForm->MenuAction("Partner1")->trigger();
    EXPECT_TRUE(road.checker->end(StageExpectation()
                                      .changed("partner", {{"kod", road.state.partner}}, {{"cim", kUjCim.toStdString()}})
                                      .ignoreColumns("partner", kStamps)
                                      .added("_masterlog", {{{"muvelet", "PARTNER"}}})));
    EXPECT_EQ(road.scalar("SELECT leiras LIKE 'Módosítás rögzítve: %' FROM _masterlog "
                          "WHERE muvelet = 'PARTNER' ORDER BY kod DESC LIMIT 1"),
              "t");

    // The reprint, from "Számla bizonylatok".
    const std::string printedCopies =
        "SELECT nyomtatott_peldany FROM raktar_mozgas_fej_peldany WHERE fej_kod = " + road.state.invoice;
    EXPECT_EQ(road.scalar(printedCopies), "2"); // the first print's two originals
    const QStringList cupsBefore = QDir(cupsPdfFolder()).entryList(QDir::Files);
    road.checker->begin();
    PrintedCopies printed;
    PrintDialogAnswer printDialog;
    onInvoiceInDocuments(road, [](documents::registers::TFoBizonylatok_Form& form) {
        form.action("UjraNyomtatas")->trigger();
    });
    EXPECT_EQ(printDialog.answered, 1);
    // A reprint writes nothing of the document: the snapshot stays as it
    // was; only the document's printed copies count on.
    EXPECT_TRUE(road.checker->end(StageExpectation()));
    EXPECT_EQ(road.scalar(snapshotAddress), kRegiCim.toStdString());
    EXPECT_EQ(road.scalar(printedCopies), "4");

    // Both copies carry the address the invoice was made out to, and are
    // marked copies numbered on from the first print's.
    ASSERT_EQ(printed.copies.size(), 2);
    for (int i = 0; i < printed.copies.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(printed.sent[i]);
        EXPECT_TRUE(printed.copies[i].contains(kRegiCim)) << printed.copies[i].toStdString();
        EXPECT_FALSE(printed.copies[i].contains(kUjCim));
        EXPECT_TRUE(printed.copies[i].contains(QString::number(i + 3) + QStringLiteral(". példány")));
        EXPECT_FALSE(printed.copies[i].contains(QStringLiteral("1. példány")));
        EXPECT_TRUE(printed.copies[i].contains(QStringLiteral("SZÁMLA MÁSOLAT"))) << printed.copies[i].toStdString();
    }
    // The printer got them (its files come a little later).
    const auto newCupsFiles = [&] {
        int n = 0;
        for (const QString& f : QDir(cupsPdfFolder()).entryList(QDir::Files))
            if (!cupsBefore.contains(f)) ++n;
        return n;
    };
    for (int i = 0; i < 1200 && newCupsFiles() < 2; ++i)
        QTest::qWait(50);
    EXPECT_GE(newCupsFiles(), 2);

    // The archive copy is written again as the original, with the old
    // address; the invoice folder's copy stays as the first print made it.
    const auto archiveAfter = filesOf(archive);
    ASSERT_EQ(archiveAfter.keys(), archiveBefore.keys());
    EXPECT_GT(archiveAfter.first(), archiveBefore.first());
    const QString archived = pdfText(QDir(archive).filePath(archiveAfter.firstKey()));
    EXPECT_TRUE(archived.contains(kRegiCim)) << archived.toStdString();
    EXPECT_FALSE(archived.contains(kUjCim));
    EXPECT_TRUE(archived.contains(QStringLiteral("1. példány"))) << archived.toStdString();
    EXPECT_FALSE(archived.contains(QStringLiteral("MÁSOLAT")));
    EXPECT_EQ(filesOf(szamlak), szamlakBefore);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), keptBytes);
    ++road.stagesDone;
}

} // namespace road
