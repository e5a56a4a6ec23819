// The three price dialogs opened from the document-entry window, on screen,
// driven by mouse and keys.

#include <functional>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>

#include "documents/entry/window/raktar_egysegar_szerkeszto_form.h"
#include "documents/entry/window/raktarmozgas_arbevetel_felosztas_form.h"
#include "documents/entry/window/raktarmozgas_felosztas_form.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "price_fixture.h"

using namespace documents::entry;

namespace pricetest {
namespace {

class PriceWindowTest : public PriceTest {
protected:
    void open(TRaktarmozgasForm& form, int kind)
    {
        form.pressTypeButton(kind);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
        DocumentSession& s = form.session();
        head(s, "partner_kod", kVevo);
        head(s, "mozgasnem_kod", kind == 1 ? 1 : 6);
        head(s, "forras_raktar_kod", kind == 1 ? 0 : 1);
        head(s, "cel_raktar_kod", kind == 1 ? 1 : 0);
        s.model().FejMemoryTable.post();
        // The user works in the window: a click into a window that is not
        // active would ask for its activation, which may arrive after the
        // dialog the click opens and take the keys away from it.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Runs `f` on the modal dialog of type T once it is up, while `call`
    // opens it; false when no such dialog came.
    template <typename T>
    static bool withDialog(const std::function<void()>& call, const std::function<void(T&)>& f)
    {
        bool seen = false;
        auto* timer = new QTimer;
        timer->setInterval(10);
        int tries = 0;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (seen) {
                // The dialog had its keys and clicks; if it is still up 15 s
                // later, it is closed so that the test fails instead of hanging.
                if (++tries > 1500) {
                    timer->stop();
                    if (QWidget* left = QApplication::activeModalWidget()) left->close();
                }
                return;
            }
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                seen = true;
                tries = 0;
                // Shortcuts (F10, Esc) reach only the active window, which on a
                // busy machine can come a little after the dialog is shown.
                d->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                // The platform may call the dialog's window active before the
                // application has taken the activation in; shortcuts follow
                // the application's active window.
                for (int i = 0; i < 500 && QApplication::activeWindow() != d; ++i) QTest::qWait(10);
                EXPECT_EQ(QApplication::activeWindow(), d);
                f(*d);
            } else if (++tries > 1500) {
                // No such dialog within 15 s: close whatever modal came instead,
                // so that the test fails rather than waits for ever.
                timer->stop();
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
            }
        });
        timer->start();
        call();
        delete timer;
        return seen;
    }

    static void typeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
};

TEST_F(PriceWindowTest, PricePickerTakesTheDiscountedCurrentPrice)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    DocumentSession& s = form.session();
    addLine(s, Aru, "1", "200");
    QWidget* gomb = form.control(QStringLiteral("SpeedButton_osszeg"));
    ASSERT_TRUE(gomb && gomb->isVisible());
    QString eredmeny, kedvezmeny;
    int ajanlatok = 0;
    ASSERT_TRUE(withDialog<TRaktar_EgysegarSzerkesztoForm>(
        [&] { QTest::mouseClick(gomb, Qt::LeftButton); },
        [&](TRaktar_EgysegarSzerkesztoForm& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Egységár szerkesztő"));
            EXPECT_TRUE(d.RadioButton_jelenlegi->isChecked());
            EXPECT_FALSE(d.RadioButton_rejtett->isEnabled());
            kedvezmeny = d.Edit_jelenlegi_egyesegar_kedvezmeny->text();
            ajanlatok = d.DBGrid1->model()->rowCount();
            typeInto(d.RxCalcEdit_kedv, QStringLiteral("10"));
            eredmeny = d.Edit_eredmeny->text();
            QTest::mouseClick(d.RogzitButton, Qt::LeftButton);
        }));
    EXPECT_EQ(kedvezmeny, QStringLiteral("-100 %"));
    EXPECT_EQ(ajanlatok, 2);
    EXPECT_EQ(eredmeny, QStringLiteral("180,0000"));
    EXPECT_EQ(lineDec(s, "netto_egysegar"), D("180"));

    // A click on an offer takes it as the base; Esc leaves the line alone.
    s.model().MemoryTable.post();
    ASSERT_TRUE(withDialog<TRaktar_EgysegarSzerkesztoForm>(
        [&] { QTest::mouseClick(gomb, Qt::LeftButton); },
        [&](TRaktar_EgysegarSzerkesztoForm& d) {
            const QRect sor = d.DBGrid1->visualRect(d.DBGrid1->model()->index(0, 0));
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, sor.center());
            eredmeny = d.Edit_eredmeny->text();
            EXPECT_TRUE(d.RadioButton_valasztott->isChecked());
            QTest::keyClick(&d, Qt::Key_Escape);
        }));
    EXPECT_EQ(eredmeny, QStringLiteral("90,0000"));
    EXPECT_EQ(lineDec(s, "netto_egysegar"), D("180"));
}

TEST_F(PriceWindowTest, ClickOnTheNetTotalReachesANewTotal)
{
    TRaktarmozgasForm form(dm());
    open(form, 5);
    DocumentSession& s = form.session();
    addLine(s, Aru, "2", "300");
    addLine(s, Aru, "4", "100");
    QLabel* osszeg = form.totalLabels.value(1);
    ASSERT_TRUE(osszeg);
    ASSERT_EQ(osszeg->property("DataField").toString(), QStringLiteral("netto_arbevetel_vegosszeg"));
    QEnterEvent be(QPointF(2, 2), QPointF(2, 2), osszeg->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(osszeg, &be);
    QString cimke, kiindulo;
    ASSERT_TRUE(withDialog<Traktarmozgas_arbevetel_felosztasForm>(
        [&] { QTest::mouseClick(osszeg, Qt::LeftButton); },
        [&](Traktarmozgas_arbevetel_felosztasForm& d) {
            cimke = d.Label_kiindulo->text();
            kiindulo = d.Edit_kiindulo->text();
            typeInto(d.CurrencyEdit1, QStringLiteral("900"));
            // F10 is the button's own shortcut; the click is what the test
            // drives, as the offscreen platform hands shortcuts out unevenly.
            bool f10 = false;
            for (QAction* a : d.actions()) f10 = f10 || a->shortcut() == QKeySequence(Qt::Key_F10);
            EXPECT_TRUE(f10);
            QTest::mouseClick(d.ModositasButton, Qt::LeftButton);
        }));
    EXPECT_EQ(cimke, QStringLiteral("Nettó végösszeg:"));
    EXPECT_EQ(kiindulo, QStringLiteral("1 000,00"));
    EXPECT_EQ(column(s, "netto_egysegar"), (std::vector<Decimal>{D("270"), D("90")}));
    EXPECT_EQ(headDec(s, "netto_arbevetel_vegosszeg"), D("900"));
}

TEST_F(PriceWindowTest, ShippingSplitFromTheLineBar)
{
    TRaktarmozgasForm form(dm());
    open(form, 1);
    DocumentSession& s = form.session();
    addLine(s, Aru, "1", "100");
    addLine(s, Aru, "2", "100");
    head(s, "szallitas_partner_kod", kFuvarozo);
    s.model().FejMemoryTable.post();
    QWidget* gomb = form.ActionToolBar3->widgetForAction(form.action(QStringLiteral("Felosztas")));
    ASSERT_TRUE(gomb);
    QString partner;
    ASSERT_TRUE(withDialog<Traktarmozgas_felosztasForm>(
        [&] { QTest::mouseClick(gomb, Qt::LeftButton); },
        [&](Traktarmozgas_felosztasForm& d) {
            partner = d.Edit_partner->text();
            EXPECT_TRUE(d.RadioButton_ertek->isChecked());
            EXPECT_EQ(d.Label_deviza->text(), QStringLiteral("HUF"));
            // Delete in the partner edit clears the partner.
            d.Edit_partner->setFocus();
            QTest::keyClick(d.Edit_partner, Qt::Key_Delete);
            typeInto(d.CurrencyEdit1, QStringLiteral("3 000"));
            QTest::mouseClick(d.RadioButton_mennyiseg, Qt::LeftButton);
            QTest::mouseClick(d.FelosztasButton, Qt::LeftButton);
        }));
    EXPECT_EQ(partner, QStringLiteral("Fuvar Kft"));
    EXPECT_EQ(column(s, "netto_osszeg_szallitas"), (std::vector<Decimal>{D("1000"), D("2000")}));
    EXPECT_EQ(s.model().FejMemoryTable.fieldByName(QStringLiteral("szallitas_partner_kod")).asInteger(), 0);
    EXPECT_EQ(form.action(QStringLiteral("Felosztas"))->property("ImageIndex").toInt(), 45);

    // A cost that is not a number is refused and changes nothing.
    m_boxes.expect(QStringLiteral("A szállítási költség nem szám!"));
    ASSERT_TRUE(withDialog<Traktarmozgas_felosztasForm>(
        [&] { QTest::mouseClick(gomb, Qt::LeftButton); },
        [&](Traktarmozgas_felosztasForm& d) {
            typeInto(d.CurrencyEdit1, QStringLiteral("sok"));
            QTest::mouseClick(d.FelosztasButton, Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
            QTest::mouseClick(d.KilepesButton, Qt::LeftButton);
        }));
    EXPECT_EQ(column(s, "netto_osszeg_szallitas"), (std::vector<Decimal>{D("1000"), D("2000")}));
}

} // namespace
} // namespace pricetest
