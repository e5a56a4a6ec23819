// The customer-order analysis, the two bulk storno windows and the order
// preparation on screen: their lists, filters and switches by real events,
// the questions of a storno run, the prints and the empty documents opened.

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTableView>

#include "../orders/orders_fixture.h"
#include "data/z_query.h"
#include "data/windows/master_editor.h"
#include "data/dm_connection.h"
#include "planning/orders/window/foglalasok_mini_form.h"
#include "planning/orders/window/rendeles_elokeszites_form.h"
#include "planning/orders/window/rendelesek_torlese_form.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"
#include "support/recorded_prints.h"

namespace orderstest {
namespace {

using namespace planning::orders;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

// A builder that only records the document the window asked for.
class RecordingBuilder : public docbuild::DocumentBuilder {
public:
    // Kept outside the builder because the window owns and destroys each builder it gets from the
    // factory, while the test reads the results afterwards. bizomanyos starts as true so that a
    // false at the end proves setBizomanyosMod was really called; it holds the last call's value,
    // not one per document.
    struct Log {
        QList<int> kinds;
        int modal = 0;
        bool bizomanyos = true;
    };
    explicit RecordingBuilder(Log& log) : m_log(log) {}
    void openInteractive(int kind) override { m_log.kinds << kind; }
    void openAutomatic(int) override {}
    // The five table accessors hand out the same in-memory table, enough for a window that merely
    // opens a document. A test that fills header and lines would see them mixed in one table.
    platform::db::MemTable& FejMemoryTable() override { return m_t; }
    platform::db::MemTable& MemoryTable() override { return m_t; }
    platform::db::MemTable& EgyediMemoryTable() override { return m_t; }
    platform::db::MemTable& PolcMemoryTable() override { return m_t; }
    platform::db::MemTable& TermekdijMemoryTable() override { return m_t; }
    // Both detach methods return a real Guard object rather than null, so a caller can hold and
    // release it as usual; there are no handlers here to switch off.
    std::unique_ptr<Guard> detachDateHandlers(bool) override { return std::make_unique<Guard>(); }
    std::unique_ptr<Guard> detachLinePostHandler() override { return std::make_unique<Guard>(); }
    void addLine(int, const Decimal&, const std::optional<Decimal>&, const QList<docbuild::EgyediSor>&) override {}
    void Partner_rogzitese_a_bizonylatra(const TPartnerInfo&) override {}
    void setElozmenyKod(int) override {}
    void setBizomanyosMod(bool on) override { m_log.bizomanyos = on; }
    void RefreshOsszeg() override {}
    // Returns at once instead of running an event loop, so the test goes on without anyone closing
    // a document window. The count shows that a document was shown, not just opened with a kind.
    TBizonylat showModal() override
    {
        ++m_log.modal;
        return {};
    }
    TBizonylat Rogzites() override { return {}; }
    TBizonylat saveInCallerTransaction() override { return {}; }
    void cancel() override {}
    int UtolsoFejKod() const override { return 0; }
    QString refusalText() const override { return {}; }

private:
    // A reference, so the Log has to outlive every builder made from it.
    Log& m_log;
    platform::db::MemTable m_t;
};

class OrderAnalysisWindows : public OrdersTest {
protected:
    static int rows(QTableView* g) { return g->model()->rowCount(); }
    static QString cell(QTableView* g, int row, int col) { return g->model()->index(row, col).data().toString(); }
    // A failed ASSERT leaves this helper but not the calling test, which then goes on to its next
    // line. The window is made active because keyboard shortcuts such as Ctrl+S work only in the
    // active window.
    static void open(QWidget& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // The events go to the header's viewport, the widget that handles clicks on the sections.
    // sectionViewportPosition allows for horizontal scrolling, and 5 pixels to the right of the
    // section's left edge lands inside the wanted column.
    static void clickTitle(QTableView* g, int col)
    {
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    }
    // A number of the list's row as the dataset holds it.
    static QString value(platform::db::Dataset& ds, int row, const char* mezo)
    {
        // Reads the raw field by row number and turns it into a Decimal, so the expected text is a
        // plain "6", independent of the number format the grid shows.
        return ds.valueAt(row, ds.fieldByName(QString::fromLatin1(mezo)).index()).value<Decimal>().toString();
    }
    // Gives the code of the document that cancelled this header, as text; "0" means the header is
    // not cancelled. A revived order goes back to "0" too, so the same check serves both
    // directions.
    static QString stornoOf(int fej)
    {
        return one(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {fej});
    }
    // Scripts the boxes of a full run in the order they appear, so call it before triggering
    // stornozas. It does not fit a run refused at the first question, where no further box comes.
    // The closing message is matched by Contains, since it may hold more text than the count.
    void expectRun(bool nyomtat, int db)
    {
        m_boxes.expect(QStringLiteral("Kezdődhet a sztornózási folyamat?"), DialogButton::Yes);
        m_boxes.expect(QStringLiteral("Az elkészült bizonylatok nyomtatásra kerüljönek?"), nyomtat ? DialogButton::Yes : DialogButton::No);
        m_boxes.expect({QStringLiteral("Sztornózott rendelések száma: %1.").arg(db), DialogButton::Ok,
                        ScriptedDialogService::Match::Contains, {}});
    }
};

// Follows one order through a chain of three documents: the order, the storno that cancels it, and
// the document that cancels the storno and so revives the order. Each step is checked both in the
// window's list and in the header's sztornozo_bizonylat_kod.
TEST_F(OrderAnalysisWindows, CustomerOrderStornoRunAndRevival)
{
    // Ordered 10, fulfilled 4: a partly fulfilled order is still offered for cancelling. The
    // fixture's order() returns line codes, hence headerOf to reach the document that the storno
    // acts on.
    const int fej = headerOf(order(12, 601, 1, {{100, "10", "4"}}).first());
    testsupport::RecordedPrints prints(dm());
    Tfoglalasok_torleseForm f(dm(), mainConnectionOf(dm()));
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vevői rendelés tábla törlése"));
    EXPECT_EQ(f.DateEdit_tol->date(), QDate::currentDate().addDays(-900));
    ASSERT_EQ(rows(f.DBGrid1), 1);
    EXPECT_EQ(cell(f.DBGrid1, 0, 4), QStringLiteral("Alfa"));

    // No at the first question: nothing is cancelled, the window is back.
    m_boxes.expect(QStringLiteral("Kezdődhet a sztornózási folyamat?"), DialogButton::No);
    f.stornozas->trigger();
    EXPECT_EQ(stornoOf(fej), QStringLiteral("0"));
    EXPECT_EQ(rows(f.DBGrid1), 1);
    EXPECT_TRUE(f.stornozas->isEnabled());
    EXPECT_TRUE(f.Kilepes->isEnabled());
    EXPECT_TRUE(f.DBGrid1->isEnabled());

    // Yes, without prints: cancelled and gone from the reloaded list.
    expectRun(false, 1);
    // No refresh is triggered after this run; the empty list below shows that the window reloads
    // by itself when a run ends.
    f.stornozas->trigger();
    EXPECT_NE(stornoOf(fej), QStringLiteral("0"));
    EXPECT_EQ(rows(f.DBGrid1), 0);
    EXPECT_TRUE(prints.requests().isEmpty());

    // The pop-up switch lists the storno documents once refreshed.
    f.Visszasztornozas->trigger();
    EXPECT_TRUE(f.frissitendo());
    EXPECT_EQ(rows(f.DBGrid1), 0);
    f.Frissit->trigger();
    ASSERT_EQ(rows(f.DBGrid1), 1);
    // Has to be read before the next run: reviving the order sets this column back to 0, and the
    // link to the storno document would be lost.
    const int storno = stornoOf(fej).toInt();
    // Cancelling it, printed, revives the order.
    expectRun(true, 1);
    f.stornozas->trigger();
    ASSERT_EQ(prints.requests().size(), 1);
    EXPECT_EQ(prints.requests().first().kind, IniFunct::PrintKind::Paper);
    // The printed paper is the new document made by this run, not the order and not the first
    // storno. Its code is found in the storno's own sztornozo_bizonylat_kod, one step further
    // along the chain.
    EXPECT_EQ(prints.requests().first().kod, one(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1"), {storno}).toInt());
    EXPECT_FALSE(prints.requests().first().group);
    EXPECT_EQ(stornoOf(fej), QStringLiteral("0"));
    // The action is a toggle, so this second trigger returns from storno documents to orders; the
    // refresh then loads the revived order.
    f.Visszasztornozas->trigger();
    f.Frissit->trigger();
    ASSERT_EQ(rows(f.DBGrid1), 1);

    // A double click shows the order.
    const QPoint p = f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 1)).center();
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
    // Two requests by now: the paper from the storno run and the preview from this double click,
    // which is why the checks below read the last one.
    ASSERT_EQ(prints.requests().size(), 2);
    EXPECT_EQ(prints.requests().last().kod, fej);
    EXPECT_EQ(prints.requests().last().kind, IniFunct::PrintKind::Preview);
    f.close();
}

// The order is fulfilled in full, 3 of 3, and is nevertheless listed and can be cancelled.
TEST_F(OrderAnalysisWindows, SupplierOrdersFulfilledOrNotAreCancelled)
{
    const int teljesult = headerOf(order(11, 700, 1, {{100, "3", "3"}}).first());
    Trendelesek_torleseForm f(dm(), mainConnectionOf(dm()));
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Szállítói rendelések törlése"));
    ASSERT_EQ(rows(f.DBGrid1), 1);
    // A narrower range only marks the list stale.
    f.DateEdit_tol->setDate(QDate::currentDate());
    EXPECT_TRUE(f.frissitendo());
    f.Frissit->trigger();
    EXPECT_EQ(rows(f.DBGrid1), 0);
    // The wider range needs its own refresh, because a date change does not reload the list.
    // Without it the list would stay empty and the run would have no order to cancel.
    f.DateEdit_tol->setDate(QDate::currentDate().addDays(-900));
    f.Frissit->trigger();
    expectRun(false, 1);
    f.stornozas->trigger();
    EXPECT_NE(stornoOf(teljesult), QStringLiteral("0"));
    EXPECT_EQ(rows(f.DBGrid1), 0);
    f.close();
}

TEST_F(OrderAnalysisWindows, AnalysisCoverageSortPanelAndDocuments)
{
    // Item 100 has 8 in one warehouse and 2 in warehouse 2, 10 in all. Its orders of 6 and 5 can
    // each be served alone, but together they need 11. Item 101 has 6 against an order of 10, so
    // it is short by itself. The coverage filter and the colours below rest on these numbers.
    stock(100, 8);
    stock(101, 6);
    stock(100, 2, 2);
    // The delivery dates set the row order: the line of 6 is due in three days, the line of 5
    // tomorrow, so latest first puts 6 on top.
    order(12, 601, 1, {{100, "6"}}, 1, QStringLiteral("telj_datum = current_date + 3"));
    order(12, 602, 1, {{100, "5"}}, 1, QStringLiteral("telj_datum = current_date + 1"));
    order(12, 601, 1, {{101, "10"}});
    Tfoglalasok_miniForm f(dm());
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vevői rendelés tábla"));
    EXPECT_TRUE(f.CheckBox_sztorno->isChecked());
    // The servable lines, latest delivery first, maroon: together they exceed the stock.
    ASSERT_EQ(rows(f.DBGrid1), 2);
    EXPECT_EQ(value(f.sorok(), 0, "foglalt"), QStringLiteral("6"));
    // The item's outstanding total, 6 + 5, repeated on its row, while foglalt is the line's own
    // quantity. This total against the stock of 10 is what turns the row maroon.
    EXPECT_EQ(value(f.sorok(), 0, "fennmaradt_osszesen"), QStringLiteral("11"));
    EXPECT_EQ(f.DBGrid1->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
    // The panel: the item's warehouses with free stock and its totals.
    EXPECT_EQ(rows(f.DBGrid2), 2);
    EXPECT_TRUE(f.Label_osszesen->text().contains(QStringLiteral("Készlet: 10,00"))) << f.Label_osszesen->text().toStdString();

    // "Foglalt" sorts by the delivery date: the same direction first, then reversed.
    clickTitle(f.DBGrid1, 9);
    EXPECT_EQ(value(f.sorok(), 0, "foglalt"), QStringLiteral("6"));
    clickTitle(f.DBGrid1, 9);
    EXPECT_EQ(value(f.sorok(), 0, "foglalt"), QStringLiteral("5"));

    // The short lines at once; the panel follows the line's item.
    QTest::mouseClick(f.Lefedettseg_gombok->button(1), Qt::LeftButton);
    ASSERT_EQ(rows(f.DBGrid1), 1);
    EXPECT_EQ(cell(f.DBGrid1, 0, 5), QStringLiteral("Bőr"));
    EXPECT_EQ(rows(f.DBGrid2), 1);
    // Short alone, and so beyond the stock with the item's other orders too.
    EXPECT_EQ(f.DBGrid1->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
    QTest::mouseClick(f.Lefedettseg_gombok->button(2), Qt::LeftButton);
    EXPECT_EQ(rows(f.DBGrid1), 3);

    // The ticked box only marks the refresh stale; Enter in a filter edit refreshes.
    f.CheckBox_sztorno->setChecked(false);
    EXPECT_TRUE(f.frissitendo());
    f.Edit_tetel->setFocus();
    QTest::keyClick(f.Edit_tetel, Qt::Key_Return);
    EXPECT_FALSE(f.frissitendo());

    // The document actions open an empty document of their kind, not consignment.
    RecordingBuilder::Log log;
    // A copy of the current factory, put back right after the four actions so that no later window
    // receives a recording builder tied to this test's log.
    const docbuild::Factory elozo = docbuild::factorySlot();
    docbuild::setFactory([&log] { return std::make_unique<RecordingBuilder>(log); });
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_L, Qt::ControlModifier);
    f.Komissio_szamla->trigger();
    f.Komissio_szallito->trigger();
    docbuild::setFactory(elozo);
    // The kinds come in the order of the actions above: Ctrl+S gives 5, Ctrl+L gives 4,
    // Komissio_szamla 105 and Komissio_szallito 104.
    EXPECT_EQ(log.kinds, (QList<int>{5, 4, 105, 104}));
    EXPECT_EQ(log.modal, 4);
    EXPECT_FALSE(log.bizomanyos);

    // "Betöltés" closes with OK; closing clears the filters the caller set.
    f.close();
    // The filter must be set between close and open, because closing resets it; the window looks
    // up the name for the edit box when it opens.
    f.TetelKod = 101;
    open(f);
    EXPECT_EQ(f.Edit_tetel->text(), QStringLiteral("Bőr"));
    // Item 101's single order is short, 10 against a stock of 6, so it is not among the servable
    // lines the window starts with.
    EXPECT_EQ(rows(f.DBGrid1), 0);
    f.Betoltes->trigger();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // The filter is already cleared when the window is accepted, so a caller cannot read the
    // chosen item from it afterwards.
    EXPECT_EQ(f.TetelKod, 0);
}

// Needs are worked out against each item's maximum stock: item 100 holds 4 with a maximum of 3,
// item 101 holds none with a maximum of 5. So each mode lists exactly one item, and a mix-up of
// the modes would show.
TEST_F(OrderAnalysisWindows, OrderPreparationListNeedsAWarehouse)
{
    const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, mozgasnem_kod, datum, kelte, partner_kod, c_userid) "
                                       "VALUES (1, 1, current_date - 1, current_date - 1, 700, 'admin') RETURNING kod"))
                        .toInt();
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                                         "netto_osszeg_huf) VALUES ($1::integer, 100, 4, 0, 1, 400)"),
                          {fej});
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel_raktar SET maximum_keszlet = 3 WHERE tetel_kod = 100 AND raktar_kod = 1"));
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, maximum_keszlet) VALUES (101, 1, 5)"));
    std::vector<QStringList> fejlecek;
    std::vector<int> szamok;
    const master::ListReportRunner elozo = master::listReportRunner();
    // Takes the place of the report output. The captions are copied while the runner is being
    // called, and labels the report does not have are skipped. fejlecek and szamok grow together,
    // so the same index in both means the same print.
    master::setListReportRunner([&](const master::ListReportRequest& req) {
        QStringList cimek;
        for (int i = 1; i <= 18; ++i)
            if (const platform::report::Control* c = req.report->control(QStringLiteral("QRLabel%1").arg(i))) cimek << c->caption;
        if (const platform::report::Control* c = req.report->control(QStringLiteral("QRLabel_alcim"))) cimek << c->caption;
        fejlecek.push_back(cimek);
        szamok.push_back(req.reportNumber);
    });
    Trendeles_elokeszitesForm f(dm());
    open(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rendelés előkészítés"));
    // Every warehouse ticked, the firm's valuation, the maximum mode, no supplier: no order.
    EXPECT_EQ(f.raktarak().size(), 2);
    EXPECT_EQ(f.Ertekelesek->checkedId(), 0);
    EXPECT_TRUE(f.RadioGroup_ertekeles->isEnabled());
    EXPECT_EQ(f.mod(), SzuksegletMod::Maximum);
    EXPECT_FALSE(f.RendelesElokeszites->isEnabled());

    f.MindenKijelolestTorol->trigger();
    // The refusal comes as a message box and no report is started, which the empty szamok proves.
    // The box is scripted before the trigger because it appears during it.
    m_boxes.expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.Nyomtatas->trigger();
    EXPECT_TRUE(szamok.empty());
    f.MindetKijeloli->trigger();
    f.Nyomtatas->trigger();
    ASSERT_EQ(szamok.size(), 1u);
    EXPECT_EQ(szamok[0], 65);
    EXPECT_EQ(f.lista().recordCount(), 1); // item 101 short by 5
    EXPECT_TRUE(fejlecek[0].contains(QStringLiteral("Szükséges mennyiség")));
    EXPECT_TRUE(fejlecek[0].contains(QStringLiteral("/ A lista Megnevezés sorrendben készült /")));
    // The over-stock mode: item 100 one above its maximum.
    QTest::mouseClick(f.Modok->button(int(SzuksegletMod::Tulraktarozas)), Qt::LeftButton);
    f.Nyomtatas->trigger();
    ASSERT_EQ(szamok.size(), 2u);
    EXPECT_TRUE(fejlecek[1].contains(QStringLiteral("Túlkészletezett mennyiség")));
    ASSERT_EQ(f.lista().recordCount(), 1);
    // The cursor has to stand on a row before fieldByName can read it. The value is the stock of 4
    // less the maximum of 3.
    f.lista().first();
    EXPECT_EQ(f.lista().fieldByName(QStringLiteral("szukseges")).asDecimal().toString(), QStringLiteral("1"));
    f.close();
    master::setListReportRunner(elozo);

    // A user who may not see purchase prices: the gross retail value, fixed.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = 0"));
    open(f);
    EXPECT_EQ(f.Ertekelesek->checkedId(), int(Ertekeles::KiskerBrutto));
    EXPECT_FALSE(f.RadioGroup_ertekeles->isEnabled());
    f.close();
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = 1"));
}

} // namespace
} // namespace orderstest
