// The road, stages 5 to 7: "Számla készítés", the invoice typed in,
// previewed, saved and printed.

#include "road.h"
#include "road_print.h"

#include <algorithm>
#include <map>

#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "cash/desk/penztarbizonylat_nyomtatas.h"
#include "data/ini_funct_numbers.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "items/tetel_form.h"
#include "platform/decimal/decimal.h"
#include "platform/widgets/dataset_model.h"
#include "printing/window/preview_form.h"
#include "printing/window/report_init2_form.h"
#include "printing/szamla_layout.h"
#include "shell/data_module.h"
#include "support/page_reference.h"

namespace road {

namespace {

using platform::Decimal;

Decimal D(const std::string& text) { return *Decimal::parse(std::string_view(text)); }

// Runs `steps` on the first visible top-level window of type T once it
// shows (a dialog the program makes for itself, not one of the registry).
template <typename T>
void onDialog(std::function<void(T&)> steps)
{
    Road::onShown(
        QString::fromLatin1(T::staticMetaObject.className()),
        []() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
            return nullptr;
        },
        [steps](QWidget& w) { steps(static_cast<T&>(w)); });
}

// Empties an edit as a user does and types `text` into it.
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!text.isEmpty()) typeText(edit, text);
}

// A number as the window shows it ("9 303,99", "9303.99"), read back.
Decimal shown(const QString& text)
{
    QString t = text;
    t.remove(QChar(u' ')).remove(QChar(0xA0)).remove(QChar(0x202F));
    t.replace(u',', u'.');
    const auto d = Decimal::parse(t);
    return d ? *d : Decimal(-999999);
}

// The line of the item window in pick mode: `filter` typed into one of its
// filters, Enter refreshes the list, Enter on the list picks the row.
void pickItem(Road& road, QLineEdit* items::TTetelForm::* filter, const QString& text)
{
    road.onWindow("TTetelForm", [filter, text](QWidget& w) {
        auto& f = static_cast<items::TTetelForm&>(w);
        auto leave = qScopeGuard([&f] {
            if (f.isVisible()) f.done(QDialog::Rejected);
        });
        for (QLineEdit* e : {f.Edit_kod, f.Edit_vonalkod, f.Edit_nev})
            if (e != f.*filter && !e->text().isEmpty()) retype(e, QString());
        retype(f.*filter, text);
        QTest::keyClick(f.*filter, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&f] { return f.DBGridMAIN->model()->rowCount() == 1; }))
            << "the item list holds " << f.DBGridMAIN->model()->rowCount() << " rows for " << text.toStdString();
        f.DBGridMAIN->setFocus();
        QTest::keyClick(f.DBGridMAIN, Qt::Key_Return);
    });
}

int pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// The PDFs the road's cups-pdf printer wrote since `since` (none of another
// area's: they print elsewhere).
QStringList cupsPdfs(const QDateTime& since)
{
    QStringList out;
    QDirIterator it(cupsPdfFolder(), {QStringLiteral("*.pdf")}, QDir::Files);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        if (f.lastModified() >= since)
            out << f.absoluteFilePath();
    }
    // In the order the jobs were made.
    const auto job = [](const QString& f) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("job_(\\d+)")).match(f);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    std::sort(out.begin(), out.end(), [&](const QString& a, const QString& b) { return job(a) < job(b); });
    return out;
}

// A PDF's first page as the painter draws a page model (4 pixels a millimetre).
QImage pdfPicture(const QString& file)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("101.6"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), file, dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(60000);
    return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// The share of pixels whose grey differs markedly between two pictures of a page.
double pictureDifference(const QImage& a, const QImage& b)
{
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    if (w == 0 || h == 0) return 1;
    qint64 differing = 0;
    for (int y = 0; y < h; ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (std::abs(qGray(pa[x]) - qGray(pb[x])) > 64) ++differing;
    }
    return double(differing) / (double(w) * h);
}

// The box around the pixels where two pictures of a page differ markedly.
QRect differenceBox(const QImage& a, const QImage& b)
{
    QRect box;
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) box |= QRect(x, y, 1, 1);
    return box;
}

// Within one box of the page: the least share of pixels whose grey differs
// markedly between `paper` and `model`, over small shifts of the model (the
// printer's glyphs sit a pixel or two apart).
double boxDifference(const QImage& paper, const QImage& model, const QRect& box)
{
    const QRect r = box.adjusted(-3, -3, 3, 3).intersected(paper.rect().adjusted(6, 6, -6, -6));
    if (r.isEmpty()) return 1;
    double best = 1;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            qint64 differing = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (std::abs(qGray(paper.pixel(x, y)) - qGray(model.pixel(x + dx, y + dy))) > 64) ++differing;
            best = std::min(best, double(differing) / (double(r.width()) * r.height()));
        }
    return best;
}

} // namespace

void StageInvoice(Road& road)
{
    testsupport::StageChecker& stage = *road.checker;
    const std::string kave = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Kávé őrölt'");
    const std::string tej = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Tej 2,8%'");
    ASSERT_FALSE(road.state.item.empty());

    // The test's own sums: the list price of each demo item at the firm's
    // decimals of unit prices, the line revenues, the VAT per rate, and the
    // gross total rounded to 5 forints as a cash invoice is.
    const int decimals = std::stoi(road.scalar("SELECT egysegar_tizedes_jegyeinek_szama FROM _setup_main"));
    auto listPrice = [&](const std::string& kod) {
        return D(road.scalar("SELECT egysegar FROM tetel_egysegar WHERE egysegar_kod = 1 AND tetel_kod = " + kod))
            .rounded(decimals);
    };
    const Decimal netto27 = (Decimal(3) * Decimal(900)).rounded(2) + (Decimal(2) * listPrice(kave)).rounded(2);
    const Decimal netto5 = (Decimal(5) * listPrice(tej)).rounded(2);
    const Decimal afa27 = (netto27 * D("0.27")).rounded(2);
    const Decimal afa5 = (netto5 * D("0.05")).rounded(2);
    const Decimal netto = netto27 + netto5;
    const Decimal brutto = netto27 + afa27 + netto5 + afa5;
    const Decimal fizetendo = (brutto / Decimal(5)).rounded(0, platform::RoundingMode::HalfUp) * Decimal(5);

    // 5. "Számla készítés": the partner from the picker, three lines.
    stage.begin();
    bool ranStage5 = false;
    road.onWindow("TRaktarmozgasForm", [&](QWidget& w) {
        auto& form = static_cast<TRaktarmozgasForm&>(w);
        // A stage that stops half way still leaves the window.
        auto leave = qScopeGuard([&form] {
            if (form.isVisible()) form.done(QDialog::Rejected);
        });
        auto& s = form.session();
        ASSERT_TRUE(waitFor([&] { return !form.Timer5->isActive() && s.profileKind() == 5; }));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Számlás eladás"));

        road.onWindow("TPartnerForm", [](QWidget& pw) {
            auto& p = static_cast<partners::TPartnerForm&>(pw);
            auto leave = qScopeGuard([&p] {
                if (p.isVisible()) p.done(QDialog::Rejected);
            });
            retype(p.Edit_nev, QStringLiteral("Útépítő"));
            QTest::keyClick(p.Edit_nev, Qt::Key_Return);
            ASSERT_TRUE(waitFor([&p] { return p.DBGridMAIN->model()->rowCount() == 1; }));
            p.DBGridMAIN->setFocus();
            QTest::keyClick(p.DBGridMAIN, Qt::Key_Return);
        });
        // The partner of stage 2 is Hungarian (the firm's country register
        // knows its country), but its postal code is not in the firm's
        // postal-code register: the window says so.
        road.boxes.expect(QStringLiteral("A vevő irányítószáma nem azonosítható magyarországi irányítószámként."),
                          DialogButton::Ok);
        QTest::mouseClick(static_cast<QToolButton*>(form.control(QStringLiteral("SpeedButton_Partner"))), Qt::LeftButton);
        QApplication::setActiveWindow(&form);
        ASSERT_EQ(s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).asString().toStdString(), road.state.partner);
        EXPECT_EQ(form.DBEdit_partner_nev->text(), QStringLiteral("Útépítő Bt."));

        // The movement type and the source warehouse from their lists.
        const auto choose = [&](QComboBox* combo, const QString& text) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* view = combo->view();
            ASSERT_TRUE(waitFor([view] { return view->isVisible(); }));
            const int row = combo->findText(text);
            ASSERT_GE(row, 0) << text.toStdString();
            const QModelIndex index = view->model()->index(row, combo->modelColumn());
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            EXPECT_EQ(combo->currentText(), text);
        };
        choose(form.DBLookupComboBox_mn, QStringLiteral("Számlás értékesítés"));
        choose(form.DBLookupComboBox_forras, QStringLiteral("Központi raktár"));
        auto* mennyiseg = static_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_mennyiseg")));
        auto* post = form.control(QStringLiteral("BitBtnPost"));
        // One line: Insert opens the item window, the item is picked there,
        // the quantity (and price) typed, the line posted.
        auto line = [&](QLineEdit* items::TTetelForm::* filter, const QString& text, const char* qty,
                        const char* price) {
            pickItem(road, filter, text);
            QApplication::setActiveWindow(&form);
            form.DBGridMAIN->setFocus();
            QTest::keyClick(form.DBGridMAIN, Qt::Key_Insert);
            QApplication::setActiveWindow(&form);
            ASSERT_NE(s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 0) << text.toStdString();
            ASSERT_TRUE(mennyiseg->isEnabled());
            QTest::mouseClick(mennyiseg, Qt::LeftButton);
            retype(mennyiseg, QString::fromLatin1(qty));
            QTest::keyClick(mennyiseg, Qt::Key_Return);
            if (price) {
                QTest::mouseClick(form.DBEdit_Osszeg, Qt::LeftButton);
                retype(form.DBEdit_Osszeg, QString::fromLatin1(price));
                QTest::keyClick(form.DBEdit_Osszeg, Qt::Key_Return);
            }
            QTest::mouseClick(post, Qt::LeftButton);
            EXPECT_EQ(s.model().MemoryTable.state(), platform::db::DatasetState::Browse) << text.toStdString();
        };
        line(&items::TTetelForm::Edit_kod, QString::fromStdString(road.state.item), "3", "900");
        line(&items::TTetelForm::Edit_vonalkod, QStringLiteral("5990000100127"), "2", nullptr);
        line(&items::TTetelForm::Edit_nev, QStringLiteral("Tej 2,8"), "5", nullptr);
        ASSERT_EQ(s.model().MemoryTable.recordCount(), 3);

        // On screen: the lines' revenues summed per VAT rate, and the
        // document's net total and payable total, against the test's own.
        auto* grid = qobject_cast<platform::ui::DatasetModel*>(form.DBGridMAIN->model());
        ASSERT_NE(grid, nullptr);
        const int afaCol = grid->columnOf(QStringLiteral("afakulcs"));
        const int nettoCol = grid->columnOf(QStringLiteral("netto_arbevetel"));
        const int bruttoCol = grid->columnOf(QStringLiteral("brutto_arbevetel"));
        ASSERT_TRUE(afaCol >= 0 && nettoCol >= 0 && bruttoCol >= 0);
        std::map<QString, std::pair<Decimal, Decimal>> perRate;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const auto cell = [&](int col) { return grid->index(row, col).data(Qt::DisplayRole).toString(); };
            auto& [n, b] = perRate[cell(afaCol)];
            n += shown(cell(nettoCol));
            b += shown(cell(bruttoCol));
        }
        // The grid shows a VAT key by its name.
        const QString kulcs27 =
            s.lines().afaKulcsNev(std::stoi(road.scalar("SELECT afa_kulcs FROM tetel WHERE kod = " + kave)));
        const QString kulcs5 = s.lines().afaKulcsNev(std::stoi(road.scalar("SELECT afa_kulcs FROM tetel WHERE kod = " + tej)));
        ASSERT_EQ(perRate.size(), 2u);
        EXPECT_EQ(perRate[kulcs27].first, netto27);
        EXPECT_EQ(perRate[kulcs27].second, netto27 + afa27);
        EXPECT_EQ(perRate[kulcs5].first, netto5);
        EXPECT_EQ(perRate[kulcs5].second, netto5 + afa5);
        s.model().MemoryTable.first();
        EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Térkő szürke"));
        EXPECT_EQ(s.model().MemoryTable.fieldByName(QStringLiteral("kedvezmeny_szazalek")).asDecimal(), Decimal(10));
        EXPECT_EQ(shown(form.totalLabels[1]->text()), netto);
        EXPECT_EQ(shown(form.totalLabels[2]->text()), fizetendo);
        EXPECT_TRUE(stage.end(StageExpectation()));
        ranStage5 = true;
        ++road.stagesDone;


        // 6. "Előnézet": the draft shows no number and leaves nothing behind.
        stage.begin();
        bool previewSeen = false;
        onDialog<printing::TPreviewForm>([&](printing::TPreviewForm& p) {
            const platform::report::Document* doc = p.QRPreview->document();
            ASSERT_NE(doc, nullptr);
            QStringList lines;
            for (const auto& page : doc->pages) lines << page.textLines();
            EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("????????")));
            previewSeen = true;
            QTest::keyClick(&p, Qt::Key_Escape);
        });
        QApplication::setActiveWindow(&form);
        QTest::keyClick(form.DBGridMAIN, Qt::Key_F12);
        EXPECT_TRUE(waitFor([&] { return previewSeen; }));
        EXPECT_TRUE(stage.end(StageExpectation()));
        ++road.stagesDone;

        // 7. "Bizonylat rögzítés + Nyomtatás", paid on the spot, printed
        // through the forced print dialog.
        stage.begin();
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        road.boxes.expect(QStringLiteral("Készpénzel/bankkártyával azonnal fizetve?"), DialogButton::Yes);
        bool printed = false;
        onDialog<printing::TReport_init2_Form>([&](printing::TReport_init2_Form& d) {
            EXPECT_TRUE(d.forced());
            auto leave = qScopeGuard([&d] {
                if (d.isVisible()) d.done(QDialog::Rejected);
            });
            QAbstractButton* nyomtatas = nullptr;
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("Nyomtatás") && b->isVisible()) nyomtatas = b;
            ASSERT_NE(nyomtatas, nullptr);
            QTest::mouseClick(nyomtatas, Qt::LeftButton);
            printed = true;
        });
        QApplication::setActiveWindow(&form);
        QTest::keyClick(form.DBGridMAIN, Qt::Key_F10);
        EXPECT_TRUE(printed);
        const std::string ev = road.scalar("SELECT extract(year FROM current_date)::int");
        const std::string raktar = road.scalar("SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár'");
        const std::string penztar = road.scalar("SELECT kod FROM penzeszkoz_nevek WHERE lang_0000040e = 'Házipénztár'");
        const auto stock = [&](const std::string& kod, const char* now) {
            return std::make_pair(testsupport::RowMatch{{"tetel_kod", kod}, {"raktar_kod", raktar}},
                                  testsupport::RowMatch{{"keszlet", now}, {"szabad", now}, {"atl_mennyiseg", now}});
        };
        const auto [terko, terkoNow] = stock(road.state.item, "7.0000");
        // The demo items' opening stock and stage 4's receipt, less the invoice's.
        const auto [kaveRow, kaveNow] = stock(kave, "68.0000");
        const auto [tejRow, tejNow] = stock(tej, "95.0000");
        EXPECT_TRUE(stage.end(
            StageExpectation()
                .added("raktar_mozgas_fej", {{{"bizonylat_fajta", "5"},
                                              {"partner_kod", road.state.partner},
                                              {"fizetesmod_kod", "1"},
                                              {"penzeszkoz_kod", penztar},
                                              {"nav_kuldendo", "1"},
                                              {"netto_arbevetel_vegosszeg", netto.toString(2).toStdString()},
                                              {"brutto_arbevetel_vegosszeg", fizetendo.toString(2).toStdString()},
                                              {"kerekites", (fizetendo - brutto).toString(2).toStdString()},
                                              // The lines' discounts summed as they are: the
                                              // coffee's list price has four decimals and its
                                              // line keeps the cent its rounding leaves.
                                              {"netto_kedvezmeny", "300.01"}}})
                .added("raktar_mozgas", {{{"tetel_kod", road.state.item},
                                          {"mennyiseg", "3.0000"},
                                          {"netto_egysegar", "900.0000"},
                                          {"lista_egysegar_netto", "1000.0000"},
                                          {"netto_kedvezmeny", "300.00"},
                                          {"netto_arbevetel", "2700.00"}},
                                         {{"tetel_kod", kave}, {"mennyiseg", "2.0000"}},
                                         {{"tetel_kod", tej}, {"mennyiseg", "5.0000"}}})
                // The main number 1, the stock number 2 and the cash voucher's 1.
                .added("szszb", {{{"bizonylat_fajta", "5"}, {"ev", ev}, {"szam", "1"}},
                                 {{"bizonylat_fajta", "1"}, {"ev", ev}, {"szam", "2"}},
                                 {{"bizonylat_fajta", "101"}, {"ev", ev}, {"szam", "1"}}})
                .added("szszb_max", {{{"bizonylat_fajta", "5"}, {"ev", ev}, {"szam", "1"}},
                                     {{"bizonylat_fajta", "101"}, {"ev", ev}, {"szam", "1"}}})
                .changed("szszb_max", {{"bizonylat_fajta", "1"}, {"ev", ev}}, {{"szam", "2"}})
                .added("bizonylatszoveg_fej", {{{"partner_nev", "Útépítő Bt."},
                                                {"partner_cim", "Kölcsey utca 5."},
                                                {"partner_adoszam", "24680242-2-06"}}})
                .added("bizonylatszoveg", {{{"nev", "Térkő szürke"}}, {{"nev", "Kávé őrölt"}}, {{"nev", "Tej 2,8%"}}})
                .added("penzeszkoz_iktato", {{{"penztar_bizonylat_irany", "1"},
                                              {"partner_kod", road.state.partner},
                                              {"cel_penzeszkoz", penztar},
                                              {"osszeg", fizetendo.toString(4).toStdString()},
                                              {"megjegyzes", "számlás értékesítés"}}})
                .added("_masterlog", {{{"muvelet", "NYUGTA/SZÁMLA"}}})
                .changed("tetel_raktar", terko, terkoNow)
                .changed("tetel_raktar", kaveRow, kaveNow)
                .changed("tetel_raktar", tejRow, tejNow)));
        road.state.invoice = road.scalar("SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5");
        road.state.invoiceNumber = road.scalar("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5");
        ASSERT_FALSE(road.state.invoice.empty());
        const std::string fej = road.state.invoice;
        // Numbers, snapshot and voucher belong to the invoice.
        EXPECT_EQ(road.scalar("SELECT count(*) FROM raktar_mozgas WHERE fej_kod = " + fej), "3");
        EXPECT_EQ(road.scalar("SELECT count(*) FROM bizonylatszoveg_fej f JOIN bizonylatszoveg s ON s.sor_kod IN "
                              "(SELECT kod FROM raktar_mozgas WHERE fej_kod = f.fej_kod) WHERE f.fej_kod = " + fej),
                  "3");
        EXPECT_EQ(road.scalar("SELECT count(*) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = " + fej +
                              " AND bizonylatszam = '" + road.state.invoiceNumber + "' AND penztar_bizonylat <> ''"),
                  "1");
        EXPECT_EQ(road.scalar("SELECT leiras FROM _masterlog WHERE muvelet = 'NYUGTA/SZÁMLA'"),
                  "Azonnali fizetésmódú bizonylat / azonnal fizetve: " + road.state.invoiceNumber);

        // What was printed: two copies of the invoice.
        auto layout = printing::CreateLayout(QStringLiteral("TQuickRep_szamlabizonylat"), shell::dataModule());
        auto* szamla = dynamic_cast<printing::SzamlaLayout*>(layout.get());
        ASSERT_NE(szamla, nullptr);
        std::vector<platform::report::Document> copies;
        for (int copy : {1, 2}) {
            szamla->BizonylatKod = QString::fromStdString(fej).toInt();
            copies.push_back(szamla->Elrendez(copy));
        }
        const QString number = QString::fromStdString(road.state.invoiceNumber);
        for (int copy : {1, 2}) {
            ASSERT_EQ(copies[size_t(copy - 1)].pageCount(), 1);
            const QString text = copies[size_t(copy - 1)].pages[0].textLines().join(u'\n');
            EXPECT_TRUE(text.contains(QStringLiteral("%1. példány").arg(copy))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("%1. példány").arg(3 - copy)));
        }
        // The printed invoice's legal content, the discount detail and the
        // copy mark, as laid out for the paper and as archived.
        const Decimal vegosszeg = D(road.scalar("SELECT brutto_arbevetel_vegosszeg FROM raktar_mozgas_fej WHERE kod = " + fej));
        const QStringList legal = {
            QStringLiteral("SZÁMLA"), number, QStringLiteral("Készpénz"), QStringLiteral("HUF"),
            QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd.")),
            QStringLiteral("Lumaro Demo Kereskedelmi Kft."), QStringLiteral("12345676-2-41"), QStringLiteral("Váci út 23."),
            QStringLiteral("Útépítő Bt."), QStringLiteral("6720 Szeged"), QStringLiteral("Kölcsey utca 5."),
            QStringLiteral("24680242-2-06"), QStringLiteral("Térkő szürke"), QStringLiteral("Kávé őrölt"),
            QStringLiteral("Tej 2,8%"), QStringLiteral("900,00"), QStringLiteral("2 700,00"), QStringLiteral("729,00"),
            QStringLiteral("3 429,00"), QStringLiteral("27 %"), QStringLiteral("5 833,86"),
            QStringLiteral("1 575,14"), QStringLiteral("1 804,75"), QStringLiteral("90,24"), QStringLiteral("Kerekítés:"),
            QStringLiteral("1,01"), QStringLiteral("Végösszesen:"), QStringLiteral("9 305,00"),
            QStringLiteral("Eredeti listaár: 1 000,00 HUF / db; alkalmazott kedvezmény 10,00 %"),
            QStringLiteral("Kedvezmény összege: 300,01 HUF"), QStringLiteral("A fenti összegek magyar forintban értendők!"),
            IniFunct::AmountInWords(vegosszeg).trimmed()};
        EXPECT_EQ(vegosszeg, fizetendo);
        const auto lacks = [&](const QString& text) {
            QStringList missing;
            const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
            for (const QString& want : legal)
                if (!flat.contains(want)) missing << want;
            return missing.join(QStringLiteral(" | ")).toStdString();
        };
        for (int copy : {1, 2}) {
            const QString text = copies[size_t(copy - 1)].pages[0].textLines().join(u'\n');
            EXPECT_EQ(lacks(text), "") << "copy " << copy << ":\n" << text.toStdString();
        }
        // Both archives: the [Archive] folder by number, the invoice archive
        // by owner, number and partner; each the first copy.
        const QString archive = road.m_root.path() + QStringLiteral("/archive/") + QString(number).replace(u'/', u'-') +
                                QStringLiteral(".pdf");
        const QString szamlak = road.m_root.path() + QStringLiteral("/szamlak/Lumaro_Demo_Kereskedelmi_Kft_SZÁMLA_") +
                                QString(number).replace(u'/', u'-') + QStringLiteral("_Útépítő_Bt.pdf");
        for (const QString& f : {archive, szamlak}) {
            ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();
            const QString text = pdfText(f);
            EXPECT_EQ(lacks(text), "") << f.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("1. példány"))) << f.toStdString();
        }
        EXPECT_EQ(QDir(road.m_root.path() + QStringLiteral("/archive")).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(QDir(road.m_root.path() + QStringLiteral("/szamlak")).entryList(QDir::Files).size(), 1);

        // The three sheets the CUPS PDF printer made: the pages laid out for
        // copies 1 and 2, told apart by their copy marks, and then the cash
        // voucher of the payment, which the settings print as it is booked
        // (the firm prints receipt vouchers on creation).
        QStringList pdfs;
        // A file shows as soon as the printer starts it: each must also be
        // whole (readable) before it is looked at.
        EXPECT_TRUE(waitFor(
            [&] {
                pdfs = cupsPdfs(since);
                return pdfs.size() >= 3
                       && std::all_of(pdfs.begin(), pdfs.end(), [](const QString& f) { return pdfPages(f) > 0; });
            },
            60000))
            << pdfs.join(u' ').toStdString();
        ASSERT_EQ(pdfs.size(), 3) << pdfs.join(u' ').toStdString();
        {
            const QString voucher = QString::fromStdString(road.scalar(
                "SELECT penztar_bizonylat FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = " + fej));
            cash::TQuickReportBPenzt layout(shell::dataModule());
            layout.Irany = 1;
            layout.Bizonylatszam = voucher;
            ASSERT_EQ(layout.Elokeszites(), 1);
            const platform::report::Document sheet = layout.report().layout();
            ASSERT_EQ(sheet.pageCount(), 1);
            const QString text = sheet.pages[0].textLines().join(u'\n');
            EXPECT_TRUE(text.contains(QStringLiteral("Bevételi pénztárbizonylat"))) << text.toStdString();
            EXPECT_TRUE(text.contains(voucher)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Útépítő Bt."))) << text.toStdString();
            EXPECT_EQ(pdfPages(pdfs[2]), 1);
            EXPECT_LT(pictureDifference(pdfPicture(pdfs[2]), testsupport::renderPage(sheet.pages[0])), 0.05);
        }
        std::vector<QImage> model;
        for (int copy : {1, 2}) model.push_back(testsupport::renderPage(copies[size_t(copy - 1)].pages[0]));
        // The two layouts differ in the copy mark's digit alone.
        const QRect mark = differenceBox(model[0], model[1]);
        ASSERT_FALSE(mark.isEmpty());
        EXPECT_LT(mark.width(), 40);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(pdfPages(pdfs[i]), 1);
            const QImage paper = pdfPicture(pdfs[i]);
            EXPECT_LT(pictureDifference(paper, model[size_t(i)]), 0.05) << "paper copy " << i + 1;
            const double own = boxDifference(paper, model[size_t(i)], mark);
            const double other = boxDifference(paper, model[size_t(1 - i)], mark);
            EXPECT_LT(own * 1.1, other) << "paper copy " << i + 1 << " shows the other copy's mark";
        }
        ++road.stagesDone;
        form.action(QStringLiteral("Kilepes"))->trigger();
    });
    MenuForm->MenuAction("Szmlzs1")->trigger();
    ASSERT_TRUE(ranStage5);
}

} // namespace road
