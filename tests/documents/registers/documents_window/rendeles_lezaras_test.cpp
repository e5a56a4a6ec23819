// Closing a supplier order from the main documents window: the grid's
// pop-up and the tool bar offer "Lezárás" on supplier orders only; the order
// keeps what has arrived, its copy keeps it as it was; an order closed
// already, a cancelled one and a storno document are refused with nothing
// written.

#include <memory>

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>

#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "documents/registers/fo_bizonylatok_form.h"
#include "documents/registers/rules/rendeles_lezaras_muvelet.h"
#include "support/document_headers.h"
#include "support/firm_fixture.h"
#include "support/recorded_prints.h"

using namespace documents::registers;
using platform::ui::DialogButton;

namespace {

// Shown for either side of a closed pair: the order that was closed and the copy that points at it
// through sztornozo_bizonylat_kod.
const QString kMar = QStringLiteral("Lezárt bizonylat nem zárható le ismét!");
const QString kNyomtatas = QStringLiteral("Az elkészült új (Lezárás során létrejött) bizonylat nyomtatásra kerüljön?");

// Drives the real window over a real database. A test seeds headers with rendeles() and lines with
// sor(), queues the expected message boxes in m_boxes, then triggers the closing by mouse and
// compares the tables. A box must be queued before the click, because it is answered while the
// click is still being handled.
class RendelesLezarasAblak : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // The two items are inserted once for the suite; SetUp() clears documents but leaves
        // these, and sor() refers to them by the keys 300 and 301.
        openDatabase("rendeles_lezaras", QStringLiteral(
            "INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
            "VALUES (300, 'Csavar', 1, 1, 1, 1), (301, 'Anya', 1, 1, 1, 1)"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 0;
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 0 WHERE userid = 'admin'"));
        // Rows that hang on a header by fej_kod go before the headers, so no line is left without
        // its document at any point.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylatszoveg"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylatszoveg_fej"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        // The headers here take their keys by hand; the copy's comes after.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("SELECT setval(pg_get_serial_sequence('raktar_mozgas_fej', 'kod'), 1000)"));
        // Puts the closing operation in place before a window is built. TearDown() registers an
        // empty one under "Lezaras", so the global registration does not outlive the test.
        InstallRendelesLezaras();
    }
    void TearDown() override
    {
        // A window still open is rejected first, so it goes through its normal closing before it
        // is destroyed.
        for (auto* f : {&m_form, &m_masik})
            if (*f && (*f)->isVisible()) (*f)->reject();
        m_form.reset();
        m_masik.reset();
        RegisterFoBizonylatMuvelet(QStringLiteral("Lezaras"), {});
        // A queued box that never came is a failure too. This makes expect() a check that the
        // question was really asked, not just a prepared answer.
        for (const QString& text : m_boxes.unanswered()) ADD_FAILURE() << "no box came for \"" << text.toStdString() << '"';
    }

    // Inserts a document of kind 11, the supplier order. The text in `extra` is a list of SQL
    // assignments such as "sztornozo_bizonylat_kod = 4", handed on as it stands. The update then
    // copies the document number into raktar_mozgas_bizonylat and fixes date and time.
    static void rendeles(int kod, const QString& extra = {})
    {
        testsupport::insertDocumentHeader(dm(), kod, 11, QStringLiteral("current_date"), extra, QStringLiteral("Szállító"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET raktar_mozgas_bizonylat = bizonylatszam, "
                                                        "datum = current_date, ido = '10:00' WHERE kod = $1"),
                       {kod});
    }
    // An order line at 100 (127 gross) a piece.
    static void sor(int fej, int tetel, int mennyiseg, int erkezett = 0)
    {
        // Amounts are worked out in SQL from the quantity: 10 pieces give 1000 net and 1270 gross,
        // in both the document's currency and forint columns. `erkezett` is stored separately and
        // does not change the amounts.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, netto_egysegar, "
                                                        "brutto_egysegar, netto_arbevetel, brutto_arbevetel, netto_arbevetel_huf, "
                                                        "brutto_arbevetel_huf, mennyiseg_rendelesre_erkezett) VALUES ($1, $2, $3::numeric, 100, "
                                                        "127, 100 * $3::numeric, 127 * $3::numeric, 100 * $3::numeric, 127 * $3::numeric, "
                                                        "$4::numeric)"),
                       {fej, tetel, mennyiseg, erkezett});
    }
    // Puts a document's lines into one string in order of entry, as item/quantity/net/gross: 10
    // pieces of item 300 read "300/10/1000/1270". The cast to numeric(18,0) drops the decimals, so
    // stored scale does not affect the comparison.
    static QString sorok(int fej)
    {
        return one(QStringLiteral("SELECT string_agg(concat_ws('/', tetel_kod, mennyiseg::numeric(18,0), "
                                  "netto_arbevetel::numeric(18,0), brutto_arbevetel::numeric(18,0)), ' ' ORDER BY kod) "
                                  "FROM raktar_mozgas WHERE fej_kod = $1"),
                   {fej});
    }
    // Number of headers, number of lines and total quantity in one string. An added copy or a cut
    // quantity changes it; it does not cover prices or the links between headers.
    static QString pillanatkep()
    {
        return one(QStringLiteral("SELECT (SELECT count(*) FROM raktar_mozgas_fej) || '|' || (SELECT count(*) FROM "
                                  "raktar_mozgas) || '|' || (SELECT sum(mennyiseg) FROM raktar_mozgas)"));
    }

    void show(std::unique_ptr<TFoBizonylatok_Form>& f, int fajta)
    {
        f = std::make_unique<TFoBizonylatok_Form>(dm());
        // The kind is given before the window is shown, since whether "Lezárás" is visible depends
        // on it.
        f->Fajta = fajta;
        f->resize(1000, 600);
        f->show();
        QApplication::setActiveWindow(f.get());
        QCoreApplication::processEvents();
    }
    void selectRow(int kod)
    {
        // A failed ASSERT leaves this helper, not the test that called it; the test goes on with
        // the row that was current before.
        ASSERT_TRUE(m_form->lista().raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), kod)) << kod;
        QCoreApplication::processEvents();
    }
    // "Lezárás" from the pop-up of the grid's current row.
    void popupLezaras()
    {
        // The event is aimed at the middle of the current cell, so a row has to be selected first.
        // sendEvent() is synchronous and the menu is checked right after it, which works because
        // the menu pops up without blocking.
        QTableView* g = m_form->DBGridMAIN;
        const QPoint p = g->visualRect(g->currentIndex()).center();
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QApplication::sendEvent(g->viewport(), &ev);
        QMenu* m = m_form->PopupActionBar1;
        ASSERT_TRUE(m->isVisible());
        QAction* a = m_form->action(QStringLiteral("Lezaras"));
        ASSERT_TRUE(m->actions().contains(a));
        // A real click on the entry's rectangle, so the menu has to offer the action for the
        // closing to start.
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    }
    // "Lezárás" from the tool bar.
    void gombLezaras()
    {
        // widgetForAction() gives null when the action has no button on the bar, which the
        // assertion reports before the click.
        QWidget* b = m_form->ActionToolBar1->widgetForAction(m_form->action(QStringLiteral("Lezaras")));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The window under test, on which the select and click helpers work; m_masik holds a second
    // one of another document kind.
    std::unique_ptr<TFoBizonylatok_Form> m_form;
    std::unique_ptr<TFoBizonylatok_Form> m_masik;
};

TEST_F(RendelesLezarasAblak, ClosingCutsTheOrderToWhatArrivedAndKeepsACopy)
{
    rendeles(1);
    sor(1, 300, 10);
    sor(1, 301, 4);
    // Received since: 6 screws.
    testsupport::insertDocumentHeader(dm(), 2, 1, QStringLiteral("current_date"));
    // The order's own lines record nothing as arrived, so the 6 pieces have to be found through
    // this other document. Item 301 has no such line and counts as 0 arrived.
    sor(2, 300, 6, 6);
    testsupport::RecordedPrints prints(dm());

    // Only supplier orders offer it.
    show(m_masik, 5);
    EXPECT_FALSE(m_masik->action(QStringLiteral("Lezaras"))->isVisible());
    m_masik->reject();
    show(m_form, 11);
    ASSERT_TRUE(m_form->action(QStringLiteral("Lezaras"))->isVisible());
    selectRow(1);
    m_boxes.expect({QStringLiteral("Elvégezhető a B1 számú bizonylat lezárása."), DialogButton::Yes,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Lezárás jóváhagyása")});
    m_boxes.expect(kNyomtatas, DialogButton::Yes);
    popupLezaras();
    // The copy is found by its link to order 1. Its key comes from the sequence moved to 1000,
    // hence above the hand-given 1 and 2.
    const int masolat = one(QStringLiteral("SELECT kod FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod = 1")).toInt();
    ASSERT_GT(masolat, 2);
    EXPECT_EQ(sorok(1), QStringLiteral("300/6/600/762 301/0/0/0"));
    // The header totals follow the cut lines. The link stays 0 here: it runs from the copy to the
    // order and not back.
    EXPECT_EQ(one(QStringLiteral("SELECT concat_ws('|', netto_arbevetel_vegosszeg::numeric(18,0), "
                                 "brutto_arbevetel_vegosszeg::numeric(18,0), sztornozo_bizonylat_kod) "
                                 "FROM raktar_mozgas_fej WHERE kod = 1")),
              QStringLiteral("600|762|0"));
    EXPECT_EQ(sorok(masolat), QStringLiteral("300/10/1000/1270 301/4/400/508"));
    // One request, and for the copy: the print shows the order as it was before the cut.
    ASSERT_EQ(prints.requests().size(), 1);
    EXPECT_EQ(prints.requests().at(0).kod, masolat);
}

TEST_F(RendelesLezarasAblak, WhatCannotBeClosedIsRefusedWithNothingWritten)
{
    rendeles(1);
    sor(1, 300, 10);
    // Closed before: its copy points at it.
    rendeles(2, QStringLiteral("sztornozo_bizonylat_kod = 1, sztornozo_bizonylat = 'B1'"));
    sor(2, 300, 10);
    // Cancelled by its storno document.
    rendeles(3, QStringLiteral("sztornozo_bizonylat_kod = 4"));
    // Orders 2 and 3 both fill sztornozo_bizonylat_kod. What marks 3 as cancelled and not closed
    // in this data is that 4 points back at it with sztornozott_bizonylat_kod.
    rendeles(4, QStringLiteral("sztornozott_bizonylat_kod = 3"));
    rendeles(5);
    sor(5, 301, 3);
    show(m_form, 11);
    // Taken after the window has opened, so the comparison covers the closing attempts alone.
    const QString elotte = pillanatkep();
    struct Eset {
        int kod;
        QString uzenet;
    };
    const Eset esetek[] = {
        {1, kMar},
        {2, kMar},
        {3, QStringLiteral("Sztornózott bizonylat nem zárható le!")},
        {4, QStringLiteral("Sztornó bizonylat nem zárható le!")},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.kod);
        selectRow(e.kod);
        m_boxes.expect({e.uzenet, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                        QStringLiteral("Lezárás nem engedélyezett!")});
        gombLezaras();
        EXPECT_EQ(pillanatkep(), elotte);
    }
    // No to the question: nothing written either.
    selectRow(5);
    m_boxes.expect(QStringLiteral("Elvégezhető a B5 számú bizonylat lezárása."), DialogButton::No);
    gombLezaras();
    EXPECT_EQ(pillanatkep(), elotte);
    // Closed once from the window, a second closing says so.
    m_boxes.expect(QStringLiteral("Elvégezhető a B5 számú bizonylat lezárása."), DialogButton::Yes);
    m_boxes.expect(kNyomtatas, DialogButton::No);
    popupLezaras();
    // None of the 3 pieces arrived, so the line is cut to zero.
    EXPECT_EQ(sorok(5), QStringLiteral("301/0/0/0"));
    // The successful closing added a copy with its line, so the refusal that follows needs a new
    // snapshot to compare with.
    const QString utana = pillanatkep();
    selectRow(5);
    m_boxes.expect(kMar);
    popupLezaras();
    EXPECT_EQ(pillanatkep(), utana);
}

} // namespace
