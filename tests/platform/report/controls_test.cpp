/*
 * Checks reports from the single value to the finished file: display masks, barcode images, placed
 * controls, sums over a database table, exports and the on-screen preview. The layout tests go one
 * way: fill a data source, add bands with controls to a Report, then let layout() turn them into a
 * Document whose page items are looked up or exported. The export and preview tests share one
 * price list, laid out afresh by their fixture before each test. Two checks read the output back
 * with outside tools, pdftotext and python3, and fail where these are not installed.
 */
#include <sys/stat.h>

#include <functional>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "platform/db/mem_table.h"
#include "platform/report/barcode.h"
#include "platform/report/display_mask.h"
#include "platform/report/exporters.h"
#include "platform/report/painter.h"
#include "platform/widgets/preview_widget.h"
#include "platform/report/report.h"
#include "platform/rtf/rtf.h"

using namespace platform::report;
using platform::Decimal;

namespace {

// The parse result is dereferenced unchecked, so pass only well-formed numbers. Taking text
// instead of a double keeps a value such as 0.12345 clear of binary rounding before the mask sees
// it.
Decimal dec(const char* s) { return *Decimal::parse(std::string_view(s)); }

struct MaskCase {
    QVariant value;
    const char* mask;
    const char* text;
};

TEST(DisplayMask, NumbersDatesAndTimes)
{
    // The zeros after the point are the fewest decimals and the # signs allow more: 1234567.5 is
    // filled up to ,50 while 0.12345 keeps four places and its half rounds away from zero, to
    // 0,1235. The percent sign is only text, so 27.5 becomes 28 % and not 2750 %. A value that
    // rounds to zero loses its minus, and a lone # shows nothing for zero. Minutes are mm after
    // hh, but nn beside a date, where mm is the month. Text ignores a numeric mask.
    const MaskCase cases[] = {
        {QVariant::fromValue(dec("1234567.5")), "###,###,##0.00##", "1 234 567,50"},
        {QVariant::fromValue(dec("0.12345")), "###,###,##0.00##", "0,1235"},
        {QVariant::fromValue(dec("-1234.5")), "###,###,##0.00", "-1 234,50"},
        {QVariant::fromValue(dec("27.5")), "#0 %", "28 %"},
        {QVariant::fromValue(dec("27")), "#0 %", "27 %"},
        {QVariant(qlonglong(4711)), "00000000", "00004711"},
        {QVariant(qlonglong(0)), "#", ""},
        {QVariant::fromValue(dec("12.5")), "", "12,5"},
        {QVariant::fromValue(dec("-0.001")), "0.00", "0,00"},
        {QVariant(QTime(7, 5, 9)), "hh:mm:ss", "07:05:09"},
        {QVariant(QDate(2026, 3, 1)), "yyyy.mm.dd", "2026.03.01"},
        {QVariant(QDateTime(QDate(2026, 3, 1), QTime(14, 30))), "yyyy.mm.dd hh:nn", "2026.03.01 14:30"},
        {QVariant(QString("szöveg")), "###", "szöveg"},
        {QVariant(), "###", ""},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(applyDisplayMask(c.value, c.mask).toStdString(), std::string(c.text)) << c.mask;
}

TEST(Barcode, EverySymbologyDrawsAndBadDataIsRefused)
{
    // The EAN-8, EAN-13 and ITF-14 data are one digit short (7, 12 and 13 digits), so the check
    // digit is left to the encoder. The layout test below passes a full 13-digit EAN-13 instead:
    // 599876543210 with its check digit 3.
    struct Case {
        BarcodeType type;
        const char* data;
    } good[] = {{BarcodeType::Code39, "LUMARO-1"},     {BarcodeType::Interleaved2of5, "12345678"},
                {BarcodeType::Code128, "Tétel 42"},    {BarcodeType::Ean8, "5998765"},
                {BarcodeType::Ean13, "599876543210"},  {BarcodeType::Itf14, "1599876543210"},
                {BarcodeType::Ean128, "[01]15998765432107"}, {BarcodeType::QrCode, "HCT\n001\nUTF-8"}};
    for (const Case& c : good) {
        // Declared inside the loop so that a message from one symbology cannot show up in the
        // failure text of the next.
        QString error;
        QImage img = renderBarcode(c.type, c.data, true, &error);
        EXPECT_FALSE(img.isNull()) << c.data << " " << error.toStdString();
    }
    QString error;
    // Twelve characters is an accepted length, as the list above shows, so it is the letter at the
    // end that causes the refusal. A refusal means both a null image and a message.
    EXPECT_TRUE(renderBarcode(BarcodeType::Ean13, "59987654321A", true, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // A QR code is square.
    QImage qr = renderBarcode(BarcodeType::QrCode, "https://example.hu", false);
    EXPECT_EQ(qr.width(), qr.height());
}

TEST(ReportControls, ImagesBarcodesShapesAndRichText)
{
    ASSERT_TRUE(loadReportFonts());
    // Twice as wide as high, so the square 40 x 40 box below cannot be filled: at full width the
    // picture is 20 high.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    logo.save(&buf, "PNG");

    // The report is given only the address of its data source, so the rows have to stay alive
    // until layout() has run.
    MemoryDataSource rows({"kep", "vonalkod"}, {{png, "5998765432103"}});
    Report r;
    r.dataSource = &rows;
    Band& d = r.addBand(BandKind::Detail, "DetailBand", 40);
    Control& img = d.addControl(ControlKind::Image, "QRDBImage", {0, 0, 40, 40});
    img.field = "kep";
    Control& bc = d.addControl(ControlKind::Barcode, "QRBarcode", {50, 0, 40, 20});
    bc.field = "vonalkod";
    bc.barcode = BarcodeType::Ean13;
    d.addControl(ControlKind::Shape, "QRShape_vonal", {0, 30, 100, 2}).shape = ShapeKind::HorizontalLine;
    Control& rich = d.addControl(ControlKind::RichText, "QRRichText", {100, 0, 30, 5});
    rich.autoStretch = true;
    // The \'xx escapes are code page 1250 bytes in hex: e9 is é and f6 is ö, which makes the bold
    // word "Félkövér". The sentence is far too long for a 30 mm line, so it has to wrap.
    ASSERT_TRUE(setRichTextFromRtf(rich, "{\\rtf1\\ansi\\ansicpg1250 {\\b F\\'e9lk\\'f6v\\'e9r} sz\\'f6veg, "
                                         "amely hosszabb, mint a mez\\'f5 sz\\'e9less\\'e9ge, ez\\'e9rt t\\'f6bb sorba t\\'f6rik.}"));
    Document doc = r.layout();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    const PageItem* i = p.findControl("QRDBImage");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->kind, PageItem::Kind::Image);
    EXPECT_DOUBLE_EQ(i->rect.height(), 20.0); // kept its 2:1 aspect
    const PageItem* b = p.findControl("QRBarcode");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, "5998765432103");
    const PageItem* line = p.findControl("QRShape_vonal");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, PageItem::Kind::Line);
    EXPECT_DOUBLE_EQ(line->rect.top(), 10 + 31.0); // page margin + middle of the box
    EXPECT_DOUBLE_EQ(line->rect.height(), 0.0);
    const PageItem* rt = p.findControl("QRRichText");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->kind, PageItem::Kind::RichText);
    // The control was designed 5 mm high; passing 10 shows that autoStretch let it grow with the
    // wrapped lines.
    EXPECT_GT(rt->rect.height(), 10.0);
    EXPECT_TRUE(rt->text.contains("Félkövér"));

    QTemporaryDir dir;
    ASSERT_TRUE(writePdf(doc, dir.filePath("k.pdf")));
    QProcess pdf;
    // The dash sends the extracted text to standard output. Finding the accented word there shows
    // that the PDF carries it as text and not just as drawn shapes.
    pdf.start("pdftotext", {dir.filePath("k.pdf"), "-"});
    pdf.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(pdf.readAllStandardOutput()).contains("Félkövér"));
}

TEST(ReportData, DatasetOfTheDatabaseLayerDrivesTheReport)
{
    platform::db::MemTable t;
    t.addField("nev", platform::db::FieldType::String);
    t.addField("ar", platform::db::FieldType::Decimal);
    // The fields are declared before the table is opened and the records appended after it.
    t.open();
    t.appendRecord({"alma", QVariant::fromValue(dec("1.5"))});
    t.appendRecord({"körte", QVariant::fromValue(dec("2.25"))});
    DatasetSource src(t);
    EXPECT_TRUE(src.isNumeric("ar"));
    EXPECT_FALSE(src.isNumeric("nev"));
    Report r;
    r.dataSource = &src;
    r.addBand(BandKind::Detail, "DetailBand", 5).addDataText("nev", "nev", {0, 0, 30, 5});
    Control& s = r.addBand(BandKind::Summary, "SummaryBand", 5).addControl(ControlKind::Sum, "sum", {0, 0, 30, 5});
    s.field = "ar";
    s.mask = "0.00";
    Document d = r.layout();
    ASSERT_EQ(d.pageCount(), 1);
    // Two detail rows, then the summary: 1.5 + 2.25 = 3.75, which the mask prints with a decimal
    // comma.
    EXPECT_EQ(d.pages[0].textLines(), QStringList({"alma", "körte", "3,75"}));
}

class ExportTest : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can rely on a filled
    // doc.
    void SetUp() override
    {
        ASSERT_TRUE(loadReportFonts());
        rows.setFields({"nev", "ar"});
        // The names hold a semicolon and double quotes, the characters that delimited text has to
        // protect, and the price 1234 is large enough to get a group separator from the mask.
        rows.addRow({"Csavar; M6", QVariant::fromValue(dec("12.5"))});
        rows.addRow({"Anya \"nagy\"", QVariant::fromValue(dec("1234"))});
        report.title = "Árlista";
        report.dataSource = &rows;
        Band& ch = report.addBand(BandKind::ColumnHeader, "ColumnHeaderBand", 6);
        ch.addLabel("h1", "Név", {0, 0, 50, 6});
        ch.addLabel("h2", "Ár", {60, 0, 30, 6});
        Band& d = report.addBand(BandKind::Detail, "DetailBand", 6);
        d.addDataText("nev", "nev", {0, 0, 50, 6});
        d.addDataText("ar", "ar", {60, 0, 30, 6}, "###,##0.00");
        doc = report.layout();
    }
    // Declared before the report, which keeps its address, and therefore destroyed after it.
    MemoryDataSource rows;
    Report report;
    Document doc;
    QTemporaryDir dir;
};

TEST_F(ExportTest, DelimitedTextQuotesAsSpreadsheetsExpect)
{
    // The fields are the printed texts, mask included. "Csavar; M6" is quoted for its semicolon
    // and inner quotes are doubled. 12,50 stays bare although it has a comma, while 1 234,00 with
    // its group separator is quoted.
    EXPECT_EQ(documentToDelimitedText(doc),
              QByteArray("Név;Ár\r\n\"Csavar; M6\";12,50\r\n\"Anya \"\"nagy\"\"\";\"1 234,00\"\r\n"));
    EXPECT_EQ(csvField("a\tb"), "\"a\tb\"");
    EXPECT_EQ(csvField("sima"), "sima");
    // A comma calls for quotes only when it is the separator in use.
    EXPECT_EQ(csvField("a,b", QLatin1Char(',')), "\"a,b\"");
}

TEST_F(ExportTest, XlsxHoldsTextAndNumberCells)
{
    const QString file = dir.filePath("a.xlsx");
    QString error;
    ASSERT_TRUE(exportXlsx(doc, file, &error)) << error.toStdString();
    QProcess unzip;
    // Prints both parts because the workbook keeps texts in sharedStrings.xml, apart from the
    // cells of the sheet.
    unzip.start("python3", {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                                  "print(z.read('xl/worksheets/sheet1.xml').decode()); print(z.read('xl/sharedStrings.xml').decode())",
                            file});
    unzip.waitForFinished();
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // A number cell holds the plain value with a decimal point, not the printed "1 234,00". It
    // cannot be mistaken for the index of a shared string, since the list has only a handful of
    // texts.
    EXPECT_TRUE(xml.contains("<v>1234</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<v>12.5</v>"));
    EXPECT_TRUE(xml.contains("Csavar; M6"));
    EXPECT_TRUE(xml.contains("Név"));
}

TEST_F(ExportTest, RtfReadsBackAsTheLines)
{
    const QString file = dir.filePath("a.rtf");
    ASSERT_TRUE(exportRtf(doc, file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Columns come back as tabs and rows as line breaks, with none after the last row.
    EXPECT_EQ(platform::rtf::rtfToPlainText(f.readAll()),
              QString("Név\tÁr\nCsavar; M6\t12,50\nAnya \"nagy\"\t1 234,00"));
}

TEST_F(ExportTest, EveryExportIsItsOwnersOnlyAlsoOverAFileOthersCouldRead)
{
    struct Case {
        const char* name;
        std::function<bool(const QString&)> write;
    };
    const Case cases[] = {
        {"a.csv", [this](const QString& f) { return exportDelimitedText(doc, f); }},
        {"a.xlsx", [this](const QString& f) { return exportXlsx(doc, f); }},
        {"a.rtf", [this](const QString& f) { return exportRtf(doc, f); }},
        {"a.pdf", [this](const QString& f) { return writePdf(doc, f); }},
    };
    // With this mask an ordinary new file would be 0644, so the 0600 checked below has to come
    // from the exporter and not from the caller's settings. The mask belongs to the whole process,
    // hence the saved value.
    const mode_t old = umask(022);
    for (const Case& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        // The order matters: the first pass creates the file that the second one opens up to 0644
        // and then overwrites.
        for (bool existed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (existed ? ", replacing a 0644 file" : ", new"));
            if (existed) ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0644), 0);
            ASSERT_TRUE(c.write(file));
            struct stat st {};
            ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_GT(st.st_size, 0);
        }
    }
    umask(old);
}

TEST_F(ExportTest, PreviewZoomsWithCtrlWheelWithinLimits)
{
    PreviewWidget w;
    w.setDocument(&doc);
    w.show();
    EXPECT_EQ(w.pageCount(), 1);
    EXPECT_EQ(w.zoom(), 100);
    // A notch of the wheel is a delta of 120. sendEvent() delivers before it returns, so the zoom
    // can be checked right after the call.
    auto wheel = [&w](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &e);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(w.zoom(), 105);
    // Two notches back at 5 points each: 105 - 10 = 95.
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(w.zoom(), 95);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(w.zoom(), 95);
    w.setZoom(1000);
    EXPECT_EQ(w.zoom(), 400);
    w.setZoom(10);
    EXPECT_EQ(w.zoom(), 50);
    const int fit = w.zoomToFit(QSize(400, 400));
    EXPECT_GE(fit, 50);
    // Fitting stops at the 50 % floor, so the widget may be higher than the 400 asked for. At 96
    // dpi an A4 page is about 1122 pixels high, which would need some 35 %; at 50 % it is 561, and
    // the bound becomes 563.
    EXPECT_LE(w.height(), std::max(400, int(297 * w.logicalDpiY() / 25.4 * 0.5) + 2));
    QImage shot = w.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

} // namespace
