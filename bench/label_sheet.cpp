// The label sheet against the floor of drawing the same labels straight
// onto a QPdfWriter: 1,000 labels (two texts, a price and an EAN-13) on the
// default sheet, built from the stored layout, laid out and written to PDF,
// against QPainter placing the same texts and barcode pictures at the same
// spots (both draw each code's picture once and reuse it). The two run turn
// by turn. Prints the ratio (goal: at most 1.5x) and the share of building
// and laying out the sheet.
#include <cstdio>

#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include "data/label_staging.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "platform/report/barcode.h"
#include "platform/report/painter.h"
#include "printing/labels/label_layout.h"
#include "printing/labels/quick_rep_hot.h"
#include "support/test_dm.h"

namespace {

using namespace printing::labels;

TDM* g_dm = nullptr;
int g_sablon = 0;
QTemporaryDir* g_dir = nullptr;
benchsupport::Times g_ours, g_floor, g_layout;

struct Label {
    QString nev, kod, ar, vonalkod;
};
std::vector<Label> g_labels;

void ours()
{
    TQuickRepHot rep(*g_dm);
    platform::report::Document doc;
    benchsupport::timed(g_layout, [&] {
        rep.InitReport(g_sablon);
        doc = rep.layout();
    });
    if (!platform::report::writePdf(doc, g_dir->filePath(QStringLiteral("ours.pdf"))))
        std::fprintf(stderr, "PDF not written\n");
}

// The same labels by hand: the sheet rule, two texts, the price and the
// barcode picture, column by column.
void floorRun()
{
    QPdfWriter w(g_dir->filePath(QStringLiteral("floor.pdf")));
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double k = w.resolution() / 25.4;
    const QFont font(QStringLiteral("Arial"), 10);
    p.setFont(font);
    QHash<QString, QImage> codes;
    int pos = 0;
    for (const Label& l : g_labels) {
        if (pos == 24) {
            w.newPage();
            pos = 0;
        }
        const double x = 10 + (pos / 8) * 65.0, y = 10 + (pos % 8) * 35.0;
        p.drawText(QRectF((x + 1) * k, (y + 1) * k, 50 * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, l.nev);
        p.drawText(QRectF((x + 1) * k, (y + 6) * k, 30 * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, l.kod);
        p.drawText(QRectF((x + 35) * k, (y + 6) * k, 20 * k, 5 * k), Qt::AlignRight | Qt::AlignTop, l.ar);
        // Each code drawn once and its picture reused, as the engine does.
        auto bars = codes.constFind(l.vonalkod);
        if (bars == codes.constEnd())
            bars = codes.insert(l.vonalkod,
                                platform::report::renderBarcode(platform::report::BarcodeType::Ean13, l.vonalkod, true));
        p.drawImage(QRectF((x + 1) * k, (y + 12) * k, 40 * k, 16 * k), *bars);
        ++pos;
    }
}

void BM_LabelSheet1000(benchmark::State& state)
{
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 2) {
            benchsupport::timed(g_ours, ours);
            benchsupport::timed(g_floor, floorRun);
        } else {
            benchsupport::timed(g_floor, floorRun);
            benchsupport::timed(g_ours, ours);
        }
    }
}
BENCHMARK(BM_LabelSheet1000)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::report::loadReportFonts();
    QTemporaryDir dir;
    g_dir = &dir;
    testsupport::TestDm db("label_sheet_bench");
    TDM& dm = db.dm();
    g_dm = &dm;
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    // Ten items with valid EAN-13 codes, a hundred labels each.
    QString sql;
    for (int i = 0; i < 10; ++i) {
        const QString ean12 = QStringLiteral("59012341234%1").arg(i);
        int sum = 0;
        for (int d = 0; d < 12; ++d) sum += ean12[d].digitValue() * (d % 2 ? 3 : 1);
        const QString ean = ean12 + QString::number((10 - sum % 10) % 10);
        sql += QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                              "mennyisegi_egyseg, tizedesjegy, min_ert_egyseg, vonalkod) VALUES (%1, 'Címke tétel %1', "
                              "1, 1, 1, 1, 2, 0, '%2');\n"
                              "INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) "
                              "VALUES (%1, 1, %3, %4, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO NOTHING;\n")
                   .arg(1000 + i)
                   .arg(ean)
                   .arg(100 + i)
                   .arg(127 + i);
    }
    mainConnectionOf(dm).execScript(sql);
    TCimkeLap lap;
    LabelRefresh(lap);
    auto text = [](const QString& kind, const QString& field, double l, double t, double w) {
        TRD_Objects_Properties o = defaultObject(kind, l, t);
        if (!field.isEmpty()) o.FieldName = field;
        o.Autosize = false;
        o.Width = w;
        o.Height = kind == kBarField ? 16 : 5;
        return o;
    };
    TRD_Objects_Properties ar = text(kTextField, QStringLiteral("egysegar1_brutto"), 35, 6, 20);
    ar.Alignment = QStringLiteral("Right");
    g_sablon = saveLayout(mainConnectionOf(dm), QStringLiteral("Bench"), lap,
                          {text(kTextField, QStringLiteral("lang_0000040e"), 1, 1, 50),
                           text(kTextField, QStringLiteral("kod"), 1, 6, 30), ar,
                           text(kBarField, QStringLiteral("vonalkod"), 1, 12, 40)});
    labelsOf(dm).Reset_TableTemp_alap();
    for (int i = 0; i < 10; ++i) labelsOf(dm).AddCimkeTetel(1000 + i, 100, {}, {}, {});
    labelsOf(dm).BuildCimkeTable(0);
    platform::db::MemTable& t = labelsOf(dm).TableTemp();
    for (t.first(); !t.eof(); t.next())
        g_labels.push_back({t.fieldByName(QStringLiteral("lang_0000040e")).asString(),
                            t.fieldByName(QStringLiteral("kod")).asString(),
                            t.fieldByName(QStringLiteral("egysegar1_brutto")).asString(),
                            t.fieldByName(QStringLiteral("vonalkod")).asString()});
    std::printf("labels: %zu\n", g_labels.size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchsupport::printRatio("label sheet", g_ours, g_floor, 1.5);
    // How much of the sheet's time goes to building and laying it out.
    if (g_ours.wall > 0)
        std::printf("label sheet layout share: %sx\n", benchsupport::fixed(g_layout.wall / g_ours.wall, 2).c_str());
    return 0;
}
