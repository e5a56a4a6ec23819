// The report engine against the floor of drawing the same page content
// straight onto a QPdfWriter: a 1,000-line list and a 200-line invoice, laid
// out and written to PDF. Each iteration runs the floor and the engine one
// after the other (alternating which goes first), so both see the same
// machine state. Prints the ratios, the layout's share of the engine's time,
// and pages per second.
#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "platform/report/painter.h"
#include "platform/report/report.h"
#include "interleave.h"
#include "pdf_floor.h"

namespace {

using namespace platform::report;
using platform::Decimal;

// Points at the directory that main owns, and is set before any benchmark runs. Nothing here
// deletes it.
QTemporaryDir* g_dir = nullptr;

// The report keeps a plain pointer to rows, so both live together. Members are destroyed in
// reverse order, so the report goes before the rows it points to. A filled Scenario must not be
// copied or moved, because the pointer would still lead to the old rows.
struct Scenario {
    MemoryDataSource rows;
    std::unique_ptr<Report> report;
};

void listReport(Scenario& s)
{
    s.rows.setFields({"kod", "nev", "mennyiseg", "ar", "ertek"});
    // Values follow from the row number, so each run lays out the same content. Row 20 gets
    // quantity 20 % 17 + 1 = 4, price 20 * 125 / 100 = 25 and value 100.
    for (int i = 1; i <= 1000; ++i)
        s.rows.addRow({i, QStringLiteral("Tétel megnevezése %1").arg(i), QVariant::fromValue(Decimal(i % 17 + 1)),
                       QVariant::fromValue(Decimal(i) * Decimal(125) / Decimal(100)),
                       QVariant::fromValue(Decimal(i % 17 + 1) * Decimal(i) * Decimal(125) / Decimal(100))});
    s.report = std::make_unique<Report>("TetelQuickRep");
    Report& r = *s.report;
    r.title = "Tétel lista";
    r.dataSource = &s.rows;
    Band& ph = r.addBand(BandKind::PageHeader, "PageHeaderBand", 8);
    ph.addLabel("cim", "Tétel lista", {0, 0, 100, 7}).font = reportFont(12, true);
    ph.addControl(ControlKind::PageNumber, "lap", {150, 0, 40, 6}).caption = "Lap: %1/%2";
    Band& ch = r.addBand(BandKind::ColumnHeader, "ColumnHeaderBand", 6);
    ch.frame.bottom = true;
    const char* caps[] = {"Kód", "Megnevezés", "Mennyiség", "Egységár", "Érték"};
    // Header labels and detail fields share these positions and widths, which keeps the columns
    // aligned. Each column ends 2 units before the next starts (15 + 73 = 88, then 90), and the
    // last ends at 155 + 35 = 190.
    const double xs[] = {0, 15, 90, 120, 155}, ws[] = {13, 73, 28, 33, 35};
    for (int i = 0; i < 5; ++i) ch.addLabel(QStringLiteral("h%1").arg(i), caps[i], {xs[i], 0, ws[i], 6});
    Band& d = r.addBand(BandKind::Detail, "DetailBand", 5);
    const char* fields[] = {"kod", "nev", "mennyiseg", "ar", "ertek"};
    for (int i = 0; i < 5; ++i) {
        // From index 2 on the columns are numbers and get the mask and right alignment; the code
        // and the name before them get an empty mask.
        Control& c = d.addDataText(QStringLiteral("d%1").arg(i), fields[i], {xs[i], 0, ws[i], 5},
                                   i >= 2 ? QStringLiteral("###,###,##0.00") : QString());
        if (i >= 2) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    Band& sum = r.addBand(BandKind::Summary, "SummaryBand", 8);
    Control& t = sum.addControl(ControlKind::Sum, "ossz", {155, 1, 35, 6});
    t.field = "ertek";
    t.mask = "###,###,##0.00";
}

void invoiceReport(Scenario& s)
{
    s.rows.setFields({"cikkszam", "nev", "mennyiseg", "egyseg", "ar", "afa", "ertek"});
    // Row 10 becomes CS-00010 with quantity 10 % 9 + 1 = 2, price 1010 and value 2020.
    for (int i = 1; i <= 200; ++i)
        s.rows.addRow({QStringLiteral("CS-%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Termék %1 hosszabb névvel").arg(i),
                       QVariant::fromValue(Decimal(i % 9 + 1)), "db", QVariant::fromValue(Decimal(1000 + i)), "27%",
                       QVariant::fromValue(Decimal(i % 9 + 1) * Decimal(1000 + i))});
    s.report = std::make_unique<Report>("QuickRep_szamlabizonylat");
    Report& r = *s.report;
    r.title = "Számla";
    r.dataSource = &s.rows;
    // The logo is drawn and encoded to PNG in memory, so the benchmark needs no image file.
    QImage logo(200, 80, QImage::Format_RGB32);
    logo.fill(QColor(30, 60, 120));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    logo.save(&b, "PNG");
    Band& ph = r.addBand(BandKind::PageHeader, "PageHeaderBand", 60);
    ph.addControl(ControlKind::Image, "logo", {0, 0, 50, 20}).imageBytes = png;
    ph.addLabel("cim", "SZÁMLA", {80, 0, 50, 10}).font = reportFont(16, true);
    // Two partner boxes side by side, the second shifted by 95. The label offsets keep the text
    // inside the frame: the fifth line starts at 27 + 4 * 6 = 51 and ends at 56, above the box's
    // lower edge at 25 + 32 = 57.
    for (int i = 0; i < 2; ++i) {
        Control& box = ph.addControl(ControlKind::Shape, QStringLiteral("box%1").arg(i), {i * 95.0, 25, 90, 32});
        box.shape = ShapeKind::Rectangle;
        for (int l = 0; l < 5; ++l)
            ph.addLabel(QStringLiteral("p%1_%2").arg(i).arg(l), QStringLiteral("Partner adat %1. sor").arg(l + 1),
                        {i * 95.0 + 2, 27.0 + l * 6, 86, 5});
    }
    ph.addControl(ControlKind::PageNumber, "lap", {150, 0, 40, 6}).caption = "%1. oldal / %2";
    Band& ch = r.addBand(BandKind::ColumnHeader, "ColumnHeaderBand", 7);
    ch.frame.top = ch.frame.bottom = true;
    const char* caps[] = {"Cikkszám", "Megnevezés", "Menny.", "Me.", "Egységár", "ÁFA", "Érték"};
    const char* fields[] = {"cikkszam", "nev", "mennyiseg", "egyseg", "ar", "afa", "ertek"};
    const double xs[] = {0, 22, 85, 102, 112, 140, 155}, ws[] = {21, 62, 16, 9, 27, 14, 35};
    Band& d = r.addBand(BandKind::Detail, "DetailBand", 6);
    for (int i = 0; i < 7; ++i) {
        ch.addLabel(QStringLiteral("h%1").arg(i), caps[i], {xs[i], 0, ws[i], 7}).font = reportFont(8, true);
        Control& c = d.addDataText(QStringLiteral("d%1").arg(i), fields[i], {xs[i], 0, ws[i], 6},
                                   i == 4 || i == 6 ? QStringLiteral("###,###,##0") : QString());
        c.font = reportFont(8);
    }
    // The rule fills the last 0.2 of the 6-high band and spans all columns, whose right edge is
    // 155 + 35 = 190.
    Control& line = d.addControl(ControlKind::Shape, "sorvonal", {0, 5.8, 190, 0.2});
    line.shape = ShapeKind::HorizontalLine;
    Band& sum = r.addBand(BandKind::Summary, "SummaryBand", 20);
    sum.addLabel("fiz", "Fizetendő összesen:", {100, 2, 50, 7}).font = reportFont(10, true);
    Control& t = sum.addControl(ControlKind::Sum, "ossz", {150, 2, 40, 7});
    t.field = "ertek";
    t.mask = "###,###,##0 Ft";
    Band& pf = r.addBand(BandKind::PageFooter, "PageFooterBand", 8);
    pf.addLabel("lab", "Készült a Lumaro programmal", {0, 0, 100, 6});
}


// Times are sums of nanoseconds over the iterations. The layout time is also contained in engine,
// so the two must not be added together.
struct Totals {
    double floor = 0, engine = 0, layout = 0;
    long pages = 0;
};
std::map<std::string, Totals> g_totals;

// Builds the scenario once, then times both sides on it. Building and the reference layout stay
// outside the loop and so out of the totals.
void runPair(benchmark::State& state, void (*build)(Scenario&), const char* name)
{
    Scenario s;
    build(s);
    // The floor draws this finished document every time, so its time holds no layout work, while
    // the engine lays the report out again in each iteration.
    const Document reference = s.report->layout();
    const QString floorFile = g_dir->filePath(QStringLiteral("%1_floor.pdf").arg(name));
    const QString engineFile = g_dir->filePath(QStringLiteral("%1_engine.pdf").arg(name));
    Totals& t = g_totals[name];
    int iteration = 0;
    for (auto _ : state) {
        auto floor = [&] {
            QElapsedTimer e;
            e.start();
            benchsupport::drawFloor(reference, floorFile);
            t.floor += double(e.nsecsElapsed());
        };
        // One timer is read twice without a restart: with 30 ms of layout and 70 ms of writing,
        // layout grows by 30 ms and engine by 100 ms.
        auto engine = [&] {
            QElapsedTimer e;
            e.start();
            Document d = s.report->layout();
            t.layout += double(e.nsecsElapsed());
            if (!writePdf(d, engineFile)) state.SkipWithError("PDF not written");
            t.engine += double(e.nsecsElapsed());
            t.pages += d.pageCount();
        };
        // Iteration 0 runs the floor first, iteration 1 the engine first, and so on.
        if (iteration++ % 2) { engine(); floor(); }
        else { floor(); engine(); }
    }
    state.counters["pages"] = double(reference.pageCount());
}

void BM_ListReport1000(benchmark::State& state) { runPair(state, listReport, "list"); }
void BM_InvoiceReport200(benchmark::State& state) { runPair(state, invoiceReport, "invoice"); }

// Both iteration counts are even, so each side goes first equally often: three times here, five
// times for the invoice.
BENCHMARK(BM_ListReport1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_InvoiceReport200)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadReportFonts();
    // Lives until main returns, so it outlasts the benchmarks; the PDFs are removed with it.
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, t] : g_totals) {
        // Guards the divisions below. A benchmark left out by a command line filter has no entry
        // here at all.
        if (t.floor <= 0 || t.engine <= 0) continue;
        std::printf("ratio report pdf %s: %sx (goal <= 1.5x)\n", name.c_str(), benchsupport::fixed(t.engine / t.floor, 2).c_str());
        std::printf("ratio report layout share %s: %sx (goal <= 0.33x)\n", name.c_str(), benchsupport::fixed(t.layout / t.engine, 2).c_str());
        // Dividing by 1e9 turns nanoseconds into seconds: 60 pages in 1.5e9 ns print as 40.0.
        std::printf("report pdf %s: %s pages per second\n", name.c_str(), benchsupport::fixed(t.pages / (t.engine / 1e9), 1).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
