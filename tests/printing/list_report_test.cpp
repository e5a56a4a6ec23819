/*
 * Runs the print set-up form of list reports against a small in-memory partner list, and stores
 * its settings in a test database. The fixture builds the bands and hands them to the form; a test
 * then calls FormShow, which fills the column list, before ReportPrepare or an export. Results are
 * read back from the report's own controls, from columnWidths() and from the shared formats
 * object, which the tests also edit to steer the form. The controls of one column are tied
 * together by their tag, so header, detail and sum move and resize as one. The store test stands
 * apart and needs a database but no form.
 */
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/report/text_metrics.h"
#include "printing/window/report_init_form.h"
#include "printing/window/report_init_oszlop_tul_form.h"
#include "recording_output.h"
#include "support/db_params.h"

using namespace printing;
using namespace platform::report;
using platform::Decimal;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that are valid decimals.
Decimal dec(const char* s) { return *Decimal::parse(std::string_view(s)); }
// Expected widths are measured at run time and rounded to whole pixels, because they depend on the
// font and the resolution; fixed numbers would not hold everywhere.
int px(const QString& text, const QFont& f) { return int(std::lround(mmToPx(textWidthMm(text, f)))); }

// A partner list as a list window hands it over: four columns linked by
// tags 1..4, one header label that is no column (-3), a sum under the
// credit column.
class ListReportTest : public ::testing::Test {
protected:
    // A failed font load is fatal here: the test body is then skipped, so no width is ever
    // compared against a substitute font.
    void SetUp() override
    {
        ASSERT_TRUE(loadReportFonts());
        rows.setFields({"kod", "nev", "megjegyzes", "hitelkeret"});
        // The quotes in the name exercise the escaping in the exports, and the empty third field
        // in both rows makes the column that compression removes.
        rows.addRow({1, "Kovács \"Kft\"", "", QVariant::fromValue(dec("1500000"))});
        rows.addRow({22, "Nagy és Társa Betéti Társaság", "", QVariant::fromValue(dec("250.5"))});
        report.setName("PartnerQuickRep");
        report.dataSource = &rows;
        header = &report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand", 6);
        detail = &report.addBand(BandKind::Detail, "DetailBand", 5);
        summary = &report.addBand(BandKind::Summary, "SummaryBand", 6);
        const char* caps[] = {"Kód", "Név", "Megjegyzés", "Hitelkeret"};
        const char* fields[] = {"kod", "nev", "megjegyzes", "hitelkeret"};
        // Column i sits at i * 40 mm and carries tag i + 1. The sizeMin and sizeMax arrays are
        // indexed by tag, while fieldNo holds and columnWidths() uses positions from 0: the third
        // column has tag 3 but width w[2].
        for (int i = 0; i < 4; ++i) {
            Control& h = header->addLabel(QStringLiteral("QRLabel%1").arg(i + 1), caps[i], {i * 40.0, 0, 30, 6});
            h.tag = i + 1;
            Control& d = detail->addDataText(QStringLiteral("QRDBText%1").arg(i + 1), fields[i], {i * 40.0, 0, 30, 5},
                                             i == 3 ? "###,###,##0.00" : "");
            d.tag = i + 1;
        }
        // Being the fifth label in the band, it has position 4, which the stored-order test puts
        // into fieldNo on purpose.
        header->addLabel("QRLabel_cim", "Partnerek", {0, 0, 30, 6}).cursor = -3;
        Control& s = summary->addControl(ControlKind::Sum, "QRExpr_hitel", {120, 0, 30, 6});
        s.tag = 4;
        form = std::make_unique<TReport_Init_Form>(settings, formats);
        form->setOutput(&out);
        // Collects messages as "title: text" instead of opening a box that would wait for a user.
        form->showMessage = [this](const QString& t, const QString& c) { messages << c + ": " + t; };
        form->Handled_Report = &report;
        form->HeaderBand = header;
        form->QRBand_Detail = detail;
        form->SummaryBand = summary;
        // Selects the slot: settings for this report are read from and written to formats[8].
        form->ReportNumber = 8;
    }
    // Gives the list in its shown order, with "+" for a ticked and "-" for an unticked column, so
    // order and ticks are compared in one go.
    QStringList captions() const
    {
        QStringList out;
        for (const auto& it : form->items()) out << it.header->caption + (it.checked ? "+" : "-");
        return out;
    }

    // Members are destroyed in reverse order, so the form goes before the report, rows, output and
    // formats it was given.
    PrintSettings settings;
    ReportFormats formats;
    RecordingOutput out;
    MemoryDataSource rows;
    Report report;
    Band *header, *detail, *summary;
    std::unique_ptr<TReport_Init_Form> form;
    QStringList messages;
};

TEST_F(ListReportTest, WithoutStoredLayoutEveryColumnTickedInBandOrder)
{
    form->FormShow();
    EXPECT_EQ(captions(), QStringList({"Kód+", "Név+", "Megjegyzés+", "Hitelkeret+"}));
    EXPECT_EQ(form->ComboBox_Meret->currentText(), "A4");
    EXPECT_EQ(form->Edit_AM->text(), "15");
    // FormShow leaves the designed width, 30 mm in whole pixels, in the header label's hint.
    EXPECT_EQ(report.control("QRLabel2")->hint, QString::number(int(std::lround(mmToPx(30)))));
}

TEST_F(ListReportTest, WidthsFromTheDataEmptyColumnsAndSums)
{
    form->FormShow();
    const QFont f = report.control("QRDBText2")->font;
    const int base = int(std::lround(mmToPx(30)));
    ASSERT_TRUE(form->ReportPrepare());
    const std::vector<int>& w = form->columnWidths();
    ASSERT_EQ(w.size(), 4u);
    // Without compression the designed width is a floor; the text counts only when it is wider
    // with its slack, 10 pixels here and 5 for the name.
    EXPECT_EQ(w[0], std::max(base, px("22", f) + 10));
    EXPECT_EQ(w[1], std::max(base, px("Nagy és Társa Betéti Társaság", f) + 5));
    EXPECT_EQ(w[2], base); // empty, but not compressed: keeps its base width
    // 1500000 + 250.5 gives 1500250.5, which is measured in its formatted form with two decimals.
    EXPECT_EQ(w[3], std::max(base, px("1 500 250,50", f) + 10)); // the sum is the widest
    // Two visible columns are 10 apart; detail and summary follow the header.
    EXPECT_DOUBLE_EQ(report.control("QRLabel2")->geometry.left(), pxToMm(w[0] + 10));
    EXPECT_DOUBLE_EQ(report.control("QRDBText2")->geometry.left(), pxToMm(w[0] + 10));
    EXPECT_DOUBLE_EQ(report.control("QRExpr_hitel")->geometry.width(), pxToMm(w[3]));
    EXPECT_EQ(report.control("QRLabel1")->cursor, base); // marker became the base width

    // Compressed: the empty column gets width 0 and is hidden.
    form->CheckBox_EmptyCol->setChecked(true);
    ASSERT_TRUE(form->ReportPrepare());
    // With compression on, the designed width is no longer a floor, so the code column shrinks to
    // its text plus 10.
    EXPECT_EQ(form->columnWidths()[0], px("22", f) + 10);
    EXPECT_EQ(form->columnWidths()[2], 0);
    EXPECT_FALSE(report.control("QRLabel3")->enabled);
    EXPECT_FALSE(report.control("QRDBText3")->enabled);
    // The hidden column takes its 10 pixel gap with it: only two gaps lie before the fourth
    // column.
    EXPECT_DOUBLE_EQ(report.control("QRLabel4")->geometry.left(),
                     pxToMm(form->columnWidths()[0] + 10 + form->columnWidths()[1] + 10));

    // A maximum cuts the values, but not the sum.
    formats[8].sizeMax[2] = 40;
    // Limits are indexed by tag, so this is the credit column, whose sum still needs more than 20
    // pixels.
    formats[8].sizeMax[4] = 20;
    ASSERT_TRUE(form->ReportPrepare());
    EXPECT_EQ(form->columnWidths()[1], 40);
    EXPECT_EQ(form->columnWidths()[3], px("1 500 250,50", f) + 10);
}

// Columns wider together than the page are narrowed, type and all, so that
// every ticked column is printed (the rightmost ones were left off).
TEST_F(ListReportTest, ColumnsWiderThanThePageAreNarrowedNotLeftOff)
{
    form->FormShow();
    form->ComboBox_Meret->setCurrentIndex(2); // A5: 128 mm between the margins
    const double band = mmToPx(148 - 20);
    formats[8].sizeMin[1] = 200;
    formats[8].sizeMin[2] = 250;
    formats[8].sizeMin[3] = 100;
    // The minimums add up to band + 70, and three gaps of 10 make it band + 100, so the columns
    // overrun the page by about 100 pixels whatever the resolution.
    formats[8].sizeMin[4] = int(band) - 200 - 10 - 250 - 10 - 10;
    formats[8].sizeMax[4] = formats[8].sizeMin[4];
    formats[8].sizeMax[2] = 250;
    report.control("QRExpr_hitel")->tag = 0; // a sum would widen the last column past its maximum
    form->Refresh_CrossTables(detail);
    // Taken before the first preparation, so both rounds are measured against the unnarrowed size.
    // If narrowing were applied twice, the right edge would fall short of band - 20 in the second
    // round.
    const double type = report.control("QRDBText4")->font.pointSizeF();
    for (int round = 0; round < 2; ++round) { // a second preparation narrows no further
        SCOPED_TRACE(round);
        ASSERT_TRUE(form->ReportPrepare());
        for (int i = 1; i <= 4; ++i) {
            EXPECT_TRUE(report.control(QStringLiteral("QRLabel%1").arg(i))->enabled) << i;
            EXPECT_TRUE(report.control(QStringLiteral("QRDBText%1").arg(i))->enabled) << i;
        }
        const QRectF last = report.control("QRLabel4")->geometry;
        EXPECT_LE(mmToPx(last.right()), band + 1);
        EXPECT_GT(mmToPx(last.right()), band - 20); // the page's width is used
        // Narrowed by one factor, the type with the widths.
        const double factor = report.control("QRDBText4")->font.pointSizeF() / type;
        EXPECT_LT(factor, 0.9);
        EXPECT_NEAR(mmToPx(report.control("QRLabel2")->geometry.width()), 250 * factor, 2.0);
        EXPECT_NEAR(report.control("QRLabel2")->font.pointSizeF() / factor,
                    report.control("QRLabel1")->font.pointSizeF() / factor, 0.01);
        // The detail cell takes left and width from the header but keeps its own top and height.
        EXPECT_EQ(report.control("QRDBText4")->geometry, QRectF(last.left(), report.control("QRDBText4")->geometry.top(),
                                                                 last.width(), report.control("QRDBText4")->geometry.height()));
    }
}

TEST_F(ListReportTest, StoredOrderRestoredNewColumnsAppended)
{
    ReportFormat& f = formats[8];
    // Stored: Hitelkeret (position 3) unticked, then Kód (0) ticked; the
    // label at position 1 carries -21 and is always ticked.
    f.fieldNo[0] = 3;
    f.fieldCheck[0] = false;
    f.fieldNo[1] = 0;
    f.fieldCheck[1] = true;
    f.fieldNo[2] = 1;
    f.fieldCheck[2] = false;
    // The marker has to be in place before FormShow builds the list.
    report.control("QRLabel2")->cursor = -21;
    f.fieldNo[3] = 4; // the -3 label: never listed
    form->FormShow();
    // Stored 3, 0, 1, 4 gives Hitelkeret unticked, Kód ticked and Név ticked despite its stored
    // false; 4 is skipped. Position 2 was not stored, so it is appended, ticked.
    EXPECT_EQ(captions(), QStringList({"Hitelkeret-", "Kód+", "Név+", "Megjegyzés+"}));
    ASSERT_TRUE(form->ReportPrepare());
    // Preparing writes the list back as 3, 0, 1, 2 and then -1, which marks the end; the skipped 4
    // is gone.
    EXPECT_EQ(f.fieldNo[0], 3);
    EXPECT_EQ(f.fieldNo[3], 2);
    EXPECT_EQ(f.fieldNo[4], -1);
    EXPECT_FALSE(report.control("QRDBText4")->enabled);
    // An unticked column takes no room even when it is first, so Kód starts at the left edge.
    EXPECT_DOUBLE_EQ(report.control("QRLabel1")->geometry.left(), 0.0);
}

TEST_F(ListReportTest, EmptyListIsToldAndNotPrepared)
{
    rows.clear();
    form->FormShow();
    EXPECT_FALSE(form->ReportPrepare());
    // Comparing the whole list also shows that FormShow itself said nothing about the empty data.
    EXPECT_EQ(messages, QStringList({"Üres lista: A megadott feltételeknek egyetlen tétel sem felel meg."}));
}

TEST_F(ListReportTest, CsvAndClipboardBytes)
{
    form->FormShow();
    // Item 2 is Megjegyzés; once unticked it must be missing from both exports.
    form->CheckListBox_Fields->item(2)->setCheckState(Qt::Unchecked);
    QTemporaryDir dir;
    ASSERT_TRUE(form->csvExport(dir.filePath("l.csv")));
    QFile f(dir.filePath("l.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file has no caption line, doubles inner quotes and writes plain values with a decimal
    // comma: 250,5 and not the masked 250,50. The clipboard text differs in having captions, tabs,
    // and ˝ in place of inner quotes.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "1;\"Kovács \"\"Kft\"\"\";1500000\r\n22;\"Nagy és Társa Betéti Társaság\";250,5\r\n");
    EXPECT_EQ(form->clipboardText(),
              QString::fromUtf8("Kód\tNév\tHitelkeret\r\n"
                                "1\t\"Kovács ˝Kft˝\"\t1500000\r\n"
                                "22\t\"Nagy és Társa Betéti Társaság\"\t250,5\r\n"));
}

TEST_F(ListReportTest, CsvExportLeavesTheCallersQueryClosed)
{
    platform::db::MemTable t;
    t.addField("kod", platform::db::FieldType::Integer);
    t.addField("nev", platform::db::FieldType::String);
    t.addField("megjegyzes", platform::db::FieldType::String);
    t.addField("hitelkeret", platform::db::FieldType::Decimal);
    t.open();
    t.appendRecord({7, "Egy", "x", QVariant::fromValue(dec("1"))});
    DatasetSource src(t);
    report.dataSource = &src;
    form->FormShow();
    QTemporaryDir dir;
    ASSERT_TRUE(form->csvExport(dir.filePath("q.csv")));
    // The table was opened by the test, yet the export is expected to leave it closed.
    EXPECT_FALSE(t.isActive());
}

TEST_F(ListReportTest, XlsHoldsCaptionsAndNumberCells)
{
    form->FormShow();
    QTemporaryDir dir;
    ASSERT_TRUE(form->xlsExport(dir.filePath("l.xls")));
    QProcess p;
    // The exported file is a zip archive, so python3 must be on the path to unpack the sheet. If
    // it cannot run, the text stays empty and the checks below fail.
    p.start("python3", {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                              "print(z.read('xl/worksheets/sheet1.xml').decode())", dir.filePath("l.xls")});
    p.waitForFinished();
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(xml.contains("<v>1500000</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<v>250.5</v>"));
    EXPECT_TRUE(xml.contains("<pageMargins left=\"0.3\" right=\"0.3\" top=\"0.3\" bottom=\"0.3\""));
}

TEST_F(ListReportTest, ColumnPropertiesStoreMinimumAndMaximumByTag)
{
    formats[8].sizeMin[2] = 30;
    TReport_Init_oszlop_tul_Form props(formats);
    props.setColumn(8, 2);
    EXPECT_EQ(props.RxSpinEdit_min->value(), 30);
    // A maximum of 0 means no limit: the width test leaves it at 0 and its columns grow freely.
    EXPECT_EQ(props.RxSpinEdit_max->value(), 0);
    props.RxSpinEdit_max->setValue(120);
    props.Rendben->trigger();
    EXPECT_EQ(formats[8].sizeMin[2], 30);
    EXPECT_EQ(formats[8].sizeMax[2], 120);
    // The neighbouring report's slot must stay untouched.
    EXPECT_EQ(formats[9].sizeMax[2], 0);

    // From the list dialog: the first column when none is selected.
    form->FormShow();
    int shownTag = -1;
    // Stands in for showing the dialog modally. The cast holds only as long as this action hands
    // over the column properties form.
    form->showProperties = [&](QDialog& d) {
        auto& p = static_cast<TReport_Init_oszlop_tul_Form&>(d);
        shownTag = 1;
        p.RxSpinEdit_min->setValue(44);
        p.Rendben->trigger();
    };
    form->Oszlop_tulajdonsagok->trigger();
    EXPECT_EQ(shownTag, 1);
    // The value landing under tag 1 is what proves that the first column was chosen.
    EXPECT_EQ(formats[8].sizeMin[1], 44);
}

TEST(ReportFormatsStore, RoundTripThroughTheDatabase)
{
    testsupport::TestDatabase db("printing_formats");
    platform::db::Connection conn("c", testsupport::connectionParams(db.name()));
    conn.connect();
    ReportFormats a;
    EXPECT_EQ(ReportFormats::reportName(8), "PartnerQuickRep");
    EXPECT_EQ(ReportFormats::reportName(89), QString::fromUtf8("AjánlatkerokLista"));
    EXPECT_TRUE(ReportFormats::reportName(115).isEmpty());
    ReportFormat& f = a[8];
    f.oriental = "1";
    f.page = "2";
    f.marginLeft = "12.5";
    f.marginBottom = "20";
    f.emptyCol = "1";
    // The tick of this entry is left at its default, so the load must bring back false for it.
    f.fieldNo[0] = 3;
    f.fieldCheck[0] = true;
    f.fieldNo[1] = 0;
    f.sizeMin[1] = 50;
    f.sizeMax[1] = 300;
    a.save(conn, "ANNA", 8);
    a.save(conn, "ANNA", 8); // an update, not a second row
    a.save(conn, "ANNA", 115); // nameless slot: nothing stored
    ReportFormats b;
    // A fresh object, so whatever differs from the defaults must have come from the database.
    b.load(conn, "ANNA");
    const ReportFormat& g = b[8];
    EXPECT_EQ(g.oriental, "1");
    EXPECT_EQ(g.page, "2");
    EXPECT_EQ(g.marginLeft, "12.5");
    EXPECT_EQ(g.marginRight, "10");
    EXPECT_EQ(g.marginBottom, "20");
    EXPECT_EQ(g.emptyCol, "1");
    EXPECT_EQ(g.fieldNo[0], 3);
    EXPECT_TRUE(g.fieldCheck[0]);
    EXPECT_EQ(g.fieldNo[1], 0);
    EXPECT_FALSE(g.fieldCheck[1]);
    EXPECT_EQ(g.sizeMin[1], 50);
    EXPECT_EQ(g.sizeMax[1], 300);
    EXPECT_EQ(g.fieldNo[2], -1);
    // A report that was never saved keeps its defaults, with no columns and a bottom margin of 15.
    EXPECT_FALSE(b[9].hasColumns());
    EXPECT_EQ(b[9].marginBottom, "15");
    ReportFormats other;
    other.load(conn, "BELA");
    EXPECT_FALSE(other[8].hasColumns());
    // Three saves leave one row: the second replaced the first and the nameless slot wrote none.
    EXPECT_EQ(conn.exec("SELECT count(*) FROM _reports").asInteger(0, 0), 1);
}

} // namespace
