// The label sheet: where the labels of the print table land, what a label
// shows, and the label staging of the item and document-entry windows.

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>

#include "data/label_staging.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/entry_windows.h"
#include "items/tetel_ablakok.h"
#include "labels_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/report/barcode.h"
#include "printing/labels/quick_rep_hot.h"
#include "printing/labels/window/cimke_forms.h"
#include "shell/window_registry.h"
#include "data/windows/master_editor.h"
#include "shell/wire_importexport.h"
#include "shell/wire_labels.h"
#include "importexport/window/univerzalis_import_xlsbol_form.h"
#include "support/modal_window.h"
#include "support/cups_pdf.h"
#include "support/page_reference.h"

using namespace printing::labels;
using labeltest::object;
using platform::report::PageItem;

namespace {

// Follows a label from the staging list to the page. Tests stage items with AddCimkeTetel,
// BuildCimkeTable turns them into the print table, and TQuickRepHot places the objects of the
// stored layout. Labels run down a column, then to the next column, then to the next sheet,
// beginning with the item staged last. The default sheet puts its first label at (10, 10), steps
// 35 mm down and 65 mm across, and holds 8 x 3 labels. Later tests go through printed files, the
// import window and the entry dialogs, whose global hooks must be undone.
class LabelSheetTest : public testsupport::FirmTest {
protected:
    LabelSheetTest() : FirmTest("label_sheet") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(labeltest::kItemsSql);
        // The staging table belongs to the data module and not to this fixture, so it is emptied
        // before a test stages its own rows.
        labelsOf(dm()).Reset_TableTemp_alap();
    }
    int layout(const std::vector<TRD_Objects_Properties>& objects)
    {
        TCimkeLap lap;
        LabelRefresh(lap);
        return saveLayout(conn(), QStringLiteral("Alap"), lap, objects);
    }
    platform::report::Document sheet(int kod, int skip)
    {
        // EXPECT, because an ASSERT cannot be used in a function that returns a value. The same
        // skip goes to both the table and the report.
        EXPECT_TRUE(labelsOf(dm()).BuildCimkeTable(skip));
        TQuickRepHot rep(dm());
        rep.Kihagy = skip;
        EXPECT_TRUE(rep.InitReport(kod));
        return rep.layout();
    }
    // The items of one layout object on a page, in placing order.
    static std::vector<const PageItem*> of(const platform::report::Page& p, const QString& control)
    {
        // The pointers lead into the page passed in, so the document has to stay alive while they
        // are used.
        std::vector<const PageItem*> out;
        for (const PageItem& it : p.items)
            if (it.control == control) out.push_back(&it);
        return out;
    }
};

TEST_F(LabelSheetTest, BlankPositionsFirstThenTheLastStagedItemDownTheFirstColumn)
{
    const int kod = layout({object(kTextField, QStringLiteral("lang_0000040e"), 0, 0)});
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 2, {}, {}, {}));
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(200, 1, {}, {}, {}));
    // Three blanks put the first label at 10 + 3 * 35 = 115 and the next two at 150 and 185.
    // Barack, staged second, comes first.
    const auto doc = sheet(kod, 3);
    ASSERT_EQ(doc.pageCount(), 1);
    const auto texts = of(doc.pages[0], QStringLiteral("QRObj1"));
    ASSERT_EQ(texts.size(), 3u) << "the three skipped positions print nothing";
    const struct {
        const char* text;
        double y;
    } want[] = {{"Barack", 115}, {"Alma", 150}, {"Alma", 185}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i]->text, QString::fromUtf8(want[i].text)) << i;
        EXPECT_DOUBLE_EQ(texts[i]->rect.left(), 10) << i;
        EXPECT_DOUBLE_EQ(texts[i]->rect.top(), want[i].y) << i;
    }
}

TEST_F(LabelSheetTest, TheNinthLabelOpensTheSecondColumnAndTheTwentyFifthASecondSheet)
{
    const int kod = layout({object(kTextField, QStringLiteral("kod"), 0, 0)});
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 25, {}, {}, {}));
    const auto doc = sheet(kod, 0);
    ASSERT_EQ(doc.pageCount(), 2);
    const auto first = of(doc.pages[0], QStringLiteral("QRObj1"));
    // 8 rows x 3 columns fill the first sheet. Index 7 is the eighth row, 10 + 7 * 35 = 255; index
    // 8 starts the second column at 10 + 65 = 75; index 23 ends the third, at 140.
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first[7]->rect.topLeft(), QPointF(10, 255));
    EXPECT_EQ(first[8]->rect.topLeft(), QPointF(75, 10));
    EXPECT_EQ(first[23]->rect.topLeft(), QPointF(140, 255));
    EXPECT_EQ(of(doc.pages[1], QStringLiteral("QRObj1")).size(), 1u);
}

TEST_F(LabelSheetTest, PositionsPrintInWholeMillimetresHalvesToEven)
{
    std::vector<TRD_Objects_Properties> objects;
    // 12.4 simply goes to the nearest number; 12.5 to 12 and 13.5 to 14 show halves going to the
    // even one, as does the top of 1.5 going to 2.
    for (double left : {12.4, 12.5, 13.5}) {
        TRD_Objects_Properties o = object(kText, {}, left, 1.5);
        o.StaticText = QStringLiteral("x");
        objects.push_back(o);
    }
    const int kod = layout(objects);
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 1, {}, {}, {}));
    const auto doc = sheet(kod, 0);
    ASSERT_EQ(doc.pageCount(), 1);
    const double want[] = {12, 12, 14};
    for (int i = 0; i < 3; ++i) {
        // Objects are named QRObj1, QRObj2 and so on in the layout's order; the 10 taken off below
        // is the sheet margin.
        const auto items = of(doc.pages[0], QStringLiteral("QRObj%1").arg(i + 1));
        ASSERT_EQ(items.size(), 1u) << i;
        EXPECT_DOUBLE_EQ(items[0]->rect.left() - 10, want[i]) << i;
        EXPECT_DOUBLE_EQ(items[0]->rect.top() - 10, 2) << i;
    }
}

TEST_F(LabelSheetTest, BarcodesByTypeNameAndAnUnencodableValueLeftBlankLoggedOnce)
{
    const struct {
        const char* name;
        platform::report::BarcodeType type;
    } names[] = {{"EAN 13", platform::report::BarcodeType::Ean13},
                 {"EAN 8", platform::report::BarcodeType::Ean8},
                 {"Interleaved 2Of5", platform::report::BarcodeType::Interleaved2of5},
                 {"EAN 128", platform::report::BarcodeType::Ean128},
                 {"QR", platform::report::BarcodeType::Code128},
                 {"", platform::report::BarcodeType::Code128}};
    // QR and the empty name have no type of their own here: both come out as Code 128 instead of
    // failing.
    for (const auto& n : names)
        EXPECT_EQ(TQuickRepHot::barcodeTypeOf(QString::fromUtf8(n.name)), n.type) << n.name;

    TRD_Objects_Properties unknown = object(kBarField, QStringLiteral("vonalkod"), 0, 0);
    unknown.BarCodeType = QStringLiteral("Vonalkód X");
    // Both objects read the same barcode field but differ in type, so ABC fails in the first and
    // prints in the second.
    const int kod = layout({object(kBarField, QStringLiteral("vonalkod"), 0, 0), unknown});
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 1, {}, {}, {}));
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(200, 2, {}, {}, {}));
    dialogs->expectLog(QStringLiteral("ABC"));
    const auto doc = sheet(kod, 0);
    ASSERT_EQ(doc.pageCount(), 1);
    const auto ean = of(doc.pages[0], QStringLiteral("QRObj1"));
    ASSERT_EQ(ean.size(), 1u) << "the two labels of ABC have no EAN-13";
    EXPECT_EQ(ean[0]->text, QStringLiteral("5901234123457"));
    EXPECT_FALSE(ean[0]->image.isNull());
    EXPECT_EQ(ean[0]->rect.topLeft(), QPointF(10, 10 + 2 * 35)) << "the item staged first prints last";
    const auto other = of(doc.pages[0], QStringLiteral("QRObj2"));
    ASSERT_EQ(other.size(), 3u) << "an unknown type prints every value as Code 128";
    EXPECT_EQ(other[0]->text, QStringLiteral("ABC"));
}

// A sheet of two labels, each with the item's name, its barcode as EAN-13
// and the same value as Code 128 (a type name the engine does not know).
class PrintedSheetTest : public LabelSheetTest {
protected:
    platform::report::Document twoLabels()
    {
        // On a label of 60 x 30 mm the name ends 6 mm down, and the barcodes take 2 to 28 and 31
        // to 57 across and 7 to 25 down; nothing overlaps and 3 mm stay free between the two
        // codes.
        TRD_Objects_Properties nev = object(kTextField, QStringLiteral("lang_0000040e"), 2, 1);
        nev.Width = 40;
        nev.Height = 5;
        TRD_Objects_Properties ean = object(kBarField, QStringLiteral("vonalkod"), 2, 7);
        ean.Width = 26;
        ean.Height = 18;
        TRD_Objects_Properties code = ean;
        code.Leftposition = 31;
        code.BarCodeType = QStringLiteral("Vonalkód X");
        const int kod = layout({nev, ean, code});
        EXPECT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 1, {}, {}, {}));
        EXPECT_TRUE(labelsOf(dm()).AddCimkeTetel(200, 1, {}, {}, {}));
        dialogs->expectLog(QStringLiteral("ABC")); // no EAN-13 for "ABC": left blank
        return sheet(kod, 0);
    }
};

TEST_F(PrintedSheetTest, TheBarcodesOnThePrintedSheetReadBack)
{
    const auto doc = twoLabels();
    ASSERT_EQ(doc.pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(platform::report::writePdf(doc, pdf));
    QProcess render;
    // 300 dots per inch keep narrow bars apart for the reader; -singlefile leaves the page number
    // out of the name, so the output is sheet.png.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                              dir.filePath(QStringLiteral("sheet"))});
    // False when the tool cannot be started as well as when it takes over a minute, so the test
    // needs pdftoppm, and zbarimg below, installed.
    ASSERT_TRUE(render.waitForFinished(60000));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), dir.filePath(QStringLiteral("sheet.png"))});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    QStringList read = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Sorted because the order in which the reader finds the codes is not part of the check. Three
    // lines come from four barcode places, as ABC has no EAN-13.
    read.sort();
    EXPECT_EQ(read, QStringList({QStringLiteral("CODE-128:5901234123457"), QStringLiteral("CODE-128:ABC"),
                                 QStringLiteral("EAN-13:5901234123457")}));
}

// The same sheet through CUPS to the cups-pdf printer: accepted, one page,
// matching its reviewed picture (tests/labels/reference, rewritten only
// with LUMARO_UPDATE_REFERENCES=1 and looked at before committing).
TEST_F(PrintedSheetTest, TheSheetPrintedThroughCupsMatchesItsReviewedPage)
{
    const auto doc = twoLabels();
    QString why;
    const QString pdf = testsupport::printToCupsPdf(doc, QStringLiteral("label_sheet"), &why);
    ASSERT_FALSE(pdf.isEmpty()) << why.toStdString();
    const QList<QImage> pages = testsupport::renderPdfPages(pdf, 50);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(testsupport::matchesReferenceImage(pages[0], QStringLiteral(LABELS_REFERENCE_DIR),
                                                   QStringLiteral("label_sheet_1")));
    // The printed file is not in a temporary directory of this test, so it is removed by hand.
    QFile::remove(pdf);
}

TEST_F(LabelSheetTest, TheStagingListsImportEntryHandsItsTableToTheImport)
{
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 2, {}, {}, {}));
    TReport_cimke_elokeszitestarForm f(dm());
    f.show();
    ASSERT_TRUE(f.PopupMenu->actions().contains(f.Import));
    EXPECT_EQ(f.Import->text(), QStringLiteral("Adatok importálása fájból"));
    // The import the shell wires: the spreadsheet import window opens on
    // the staging table.
    shell::wireLabels(shell::Windows());
    shell::wireImportExport(shell::Windows());
    // The wiring sets hooks shared by the whole test program. The guard clears them however the
    // test ends, so that a later test does not open windows through them.
    const auto undo = qScopeGuard([] {
        master::setImportRunner({});
        master::setExportRunner({});
        shell::Windows().DestroyWindows();
        documents::entry::entryWindows().cimkeRogzites = {};
        items::tetelAblakok().cimkeRogzites = {};
    });
    // A second window, made by the shell: the wired import hook is checked on this one, while f
    // gets a hook of its own further down.
    auto* wired = qobject_cast<TReport_cimke_elokeszitestarForm*>(
        shell::Windows().Window(QStringLiteral("TReport_cimke_elokeszitestarForm")));
    ASSERT_TRUE(wired);
    ASSERT_TRUE(wired->openImport);
    wired->show();
    platform::db::Dataset* target = nullptr;
    QString count;
    // Set up before the trigger, because the import window is modal and the trigger does not
    // return until it is closed. What the test needs is copied out while the window is up.
    testsupport::onNextModal<Tuniverzalis_import_xlsbolForm>([&](Tuniverzalis_import_xlsbolForm& w) {
        target = w.ImportDataSet;
        count = w.Edit_recordcount->text();
    });
    wired->Import->trigger();
    EXPECT_EQ(target, &labelsOf(dm()).TableTemp_alap());
    // Counts rows, not labels: the one staged row asks for 2 copies.
    EXPECT_EQ(count, QStringLiteral("1"));
    wired->close();

    // The staging table is its target, a row being typed in is dropped
    // first, and the imported rows show.
    platform::db::Dataset* cel = nullptr;
    int allapot = -1;
    f.openImport = [&](platform::db::Dataset& target) {
        cel = &target;
        allapot = int(target.state());
        ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(200, 3, QStringLiteral("importált"), {}, {}));
    };
    // Leaves a new row half typed in. The import must drop it first, so the hook sees Browse and
    // the final count is 2: the old row and the imported one.
    f.Ujtetel->trigger();
    f.Import->trigger();
    EXPECT_EQ(cel, &labelsOf(dm()).TableTemp_alap());
    EXPECT_EQ(allapot, int(platform::db::DatasetState::Browse));
    EXPECT_EQ(labelsOf(dm()).TableTemp_alap().recordCount(), 2);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
    EXPECT_TRUE(f.Kilepes->isEnabled());
    f.close();
}

TEST_F(LabelSheetTest, PictureFieldPathsStayInTheProgramFolder)
{
    QDir root(m_root.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("prog/kepek")));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(root.filePath(QStringLiteral("prog/kepek/alma.jpg")), "JPG"));
    // This file exists, so its rejection comes from where it lies and not from a failed read.
    ASSERT_TRUE(img.save(root.filePath(QStringLiteral("kivul.jpg")), "JPG"));
    IniFunct::SetExeDir(root.filePath(QStringLiteral("prog")));
    const auto undo = qScopeGuard([] { IniFunct::SetExeDir(QString()); });
    // The $ stands for the program folder and the backslashes separate folders; the two dots step
    // out of that folder, which gives an empty path.
    EXPECT_TRUE(TQuickRepHot::picturePath(QStringLiteral("$\\..\\kivul.jpg"), IniFunct::ExeDir()).isEmpty());

    const int kod = layout({object(kPicField, QStringLiteral("adat1"), 0, 0)});
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 2, QStringLiteral("$\\..\\kivul.jpg"), {}, {}));
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 1, QStringLiteral("$\\kepek\\alma.jpg"), {}, {}));
    // Staged last, so first on the sheet: nincs.jpg leaves the position at 10 blank, alma.jpg
    // lands at 45, and the two kivul.jpg labels follow, blank, with one log line for both.
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 1, QStringLiteral("$\\kepek\\nincs.jpg"), {}, {}));
    dialogs->expectLog(QStringLiteral("kivul.jpg"));
    const auto doc = sheet(kod, 0);
    const auto pics = of(doc.pages[0], QStringLiteral("QRObj1"));
    ASSERT_EQ(pics.size(), 1u) << "only the picture inside the program folder prints";
    EXPECT_EQ(pics[0]->rect.topLeft(), QPointF(10, 10 + 35)) << "second in the print table";
    EXPECT_EQ(pics[0]->image.size(), QSize(8, 8));
}

TEST_F(LabelSheetTest, EntriesStageTheLineQuantityHalvesToEvenAndTheItemOneCopy)
{
    // Rounding halves up would give 3 here, so this value tells the two rules apart; 3.5 gives 4
    // under both.
    EXPECT_EQ(peldanySzam(*platform::Decimal::parse(QStringLiteral("2.5"))), 2);
    EXPECT_EQ(peldanySzam(*platform::Decimal::parse(QStringLiteral("3.5"))), 4);

    shell::wireLabels(shell::Windows());
    const auto undo = qScopeGuard([] {
        shell::Windows().DestroyWindows();
        documents::entry::entryWindows().cimkeRogzites = {};
        items::tetelAblakok().cimkeRogzites = {};
    });
    // The dialog is modal: it is read and accepted once it is up.
    const auto stageThrough = [](const std::function<void()>& call) {
        // Stays -1 if the expected dialog does not come up, which fails the comparison of copies.
        int copies = -1;
        // Queued before the call, because the modal dialog blocks it; the timer fires inside the
        // dialog's event loop. The reference to copies stays valid, since call() returns after the
        // dialog has closed.
        QTimer::singleShot(0, [&copies] {
            auto* d = qobject_cast<TReport_cimke_ujtetelForm*>(QApplication::activeModalWidget());
            if (!d) return;
            copies = d->EditPeldany->value();
            d->EditAdat1->setText(QStringLiteral("polc 3"));
            d->RogzitesAction->trigger();
        });
        call();
        return copies;
    };
    const struct {
        const char* name;
        std::function<void()> call;
        int copies;
    } cases[] = {
        {"line 2.5", [] { documents::entry::entryWindows().cimkeRogzites(100, *platform::Decimal::parse(QStringLiteral("2.5"))); }, 2},
        {"line 3.5", [] { documents::entry::entryWindows().cimkeRogzites(100, *platform::Decimal::parse(QStringLiteral("3.5"))); }, 4},
        {"item window", [] { items::tetelAblakok().cimkeRogzites(200, 0); }, 1},
    };
    // The item window passes a quantity of 0 and still has to offer 1 copy.
    for (const auto& c : cases) EXPECT_EQ(stageThrough(c.call), c.copies) << c.name;

    platform::db::MemTable& t = labelsOf(dm()).TableTemp_alap();
    ASSERT_EQ(t.recordCount(), 3);
    // Rows keep the order of staging, so the first is the 2.5 line of item 100; its name was
    // filled in from the item.
    t.first();
    EXPECT_EQ(t.fieldByName(QStringLiteral("peldany")).asInteger(), 2);
    EXPECT_EQ(t.fieldByName(QStringLiteral("adat1")).asString(), QStringLiteral("polc 3"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Alma"));
}

TEST_F(LabelSheetTest, StagingWindowAddsARowAndAsksBeforeDeleting)
{
    ASSERT_TRUE(labelsOf(dm()).AddCimkeTetel(100, 2, {}, {}, {}));
    TReport_cimke_elokeszitestarForm f(dm());
    f.show();
    EXPECT_FALSE(f.Visszavonas->isEnabled());
    EXPECT_TRUE(f.Kilepes->isEnabled());
    // From here to Rogzites a row is being edited: cancelling is possible and leaving is not, and
    // the two buttons swap back once the row is stored.
    f.Ujtetel->trigger();
    EXPECT_TRUE(f.Visszavonas->isEnabled()) << "an edit in progress can be cancelled";
    EXPECT_FALSE(f.Kilepes->isEnabled()) << "and the window not left meanwhile";
    EXPECT_EQ(f.EditPeldany->value(), 1);
    f.EditPeldany->setValue(5);
    f.EditAdat2->setText(QStringLiteral("raktár"));
    f.Rogzites->trigger();
    EXPECT_FALSE(f.Visszavonas->isEnabled());
    EXPECT_TRUE(f.Kilepes->isEnabled());
    platform::db::MemTable& t = labelsOf(dm()).TableTemp_alap();
    ASSERT_EQ(t.recordCount(), 2);

    // No must leave both rows; the second question covers the whole table, and its Yes empties it,
    // not just the selected row.
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::No);
    f.Torles->trigger();
    EXPECT_EQ(t.recordCount(), 2);
    dialogs->expect(QStringLiteral("Törölhető minden tétel a táblából?"), platform::ui::DialogButton::Yes);
    f.TeljesTorles->trigger();
    EXPECT_EQ(t.recordCount(), 0);
    f.close();
}

} // namespace
