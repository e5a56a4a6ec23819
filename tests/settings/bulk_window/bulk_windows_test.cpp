/*
 * Clicks through the bulk windows for repricing, markup filling and VAT change, and checks what
 * they leave in the database. A test builds the form, fills its fields, queues the dialogs it
 * expects together with their answers, and then clicks the start button. The queue must be filled
 * before the click, since the click returns only when its handler has finished. Prices are read
 * back with prices(), which compares net and gross for the three seeded items in one string.
 */
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/windows/master_editor.h"
#include "data/windows/progress_form.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "settings/bulk/window/tomeges_formok.h"
#include "support/firm_fixture.h"

namespace {

using platform::ui::DialogButton;

// Three goods items; item 1 costs 1000 net on every price kind.
const QString kItems = QStringLiteral(R"SQL(
INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (3, 'Beszerzési ár', 'HUF', 0);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, haszonkulcs) VALUES
  (1, 'Alma', 1, 1, 1, 0), (2, 'Barack', 1, 1, 2, 12.5), (3, 'Citrom', 1, 1, 1, 0);
UPDATE tetel_egysegar SET egysegar = 1000, egysegar_brutto = 1270 WHERE tetel_kod = 1;
UPDATE tetel_egysegar SET egysegar = 100, egysegar_brutto = 118 WHERE tetel_kod = 2;
UPDATE tetel_egysegar SET egysegar = 10, egysegar_brutto = 12.7 WHERE tetel_kod = 3;
)SQL");

// Runs `f` once, from the event loop, after `watched` is shown.
class AfterShown : public QObject {
public:
    // Watches the widget from construction on, so the object has to be created before the action
    // that shows the widget and kept alive until the callback has run.
    AfterShown(QWidget& watched, std::function<void()> f) : m_f(std::move(f)) { watched.installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && m_f) {
            o->removeEventFilter(this);
            // The zero timer delays the call until control is back in an event loop, after the
            // Show event has been dealt with. std::exchange empties m_f, so a later Show cannot
            // start the callback again.
            QTimer::singleShot(0, std::exchange(m_f, {}));
        }
        // False lets the event go on to the watched widget, which still has to show itself.
        return false;
    }

private:
    std::function<void()> m_f;
};

class BulkWindows : public testsupport::FirmTest {
protected:
    BulkWindows() : FirmTest("settings_bulk_window") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(kItems);
    }
    void TearDown() override
    {
        // The runner set by a test captures that test's locals by reference. It is dropped here so
        // that no later report calls into variables that are gone.
        master::setListReportRunner({});
        FirmTest::TearDown();
    }
    // Finds a button by object name, the action plus "Button": "Inditas" looks for InditasButton.
    // The result is null when the form has no such child.
    static QPushButton* button(QWidget& w, const char* action)
    {
        return w.findChild<QPushButton*>(QLatin1String(action) + QStringLiteral("Button"));
    }
    // Lists net/gross of items 1 to 3 for one price kind in item order, for example
    // "1000.0000/1270.0000,...". The four decimals come from the stored values.
    QString prices(int kind)
    {
        return scalar(QStringLiteral("SELECT string_agg(egysegar || '/' || egysegar_brutto, ',' ORDER BY tetel_kod) "
                                     "FROM tetel_egysegar WHERE egysegar_kod = $1 AND tetel_kod BETWEEN 1 AND 3"),
                      {kind});
    }
};

TEST_F(BulkWindows, RepricingPreviewsAndRunsTheFormula)
{
    bulk::TAtarazoForm form(dm(), mainConnectionOf(dm()));
    form.show();
    form.EgysegarRxLookupEdit->setCurrentIndex(form.EgysegarRxLookupEdit->findText(QStringLiteral("Nagykereskedelmi ár")));
    // The closing bracket is left out on purpose, so the first check of the formula has to fail.
    QTest::keyClicks(form.EditKeplet, QStringLiteral("Kerek9(Beszerzesiar*1.35,0"));
    QTest::mouseClick(form.SpeedButtonTeszt, Qt::LeftButton);
    EXPECT_EQ(form.EditKeplet->styleSheet(), QStringLiteral("color: red"));
    // The text typed so far is 26 characters long, so the cursor stands at its end, exactly where
    // the bracket is missing. The next key click can therefore simply add it.
    EXPECT_EQ(form.EditKeplet->cursorPosition(), 26);
    QTest::keyClicks(form.EditKeplet, QStringLiteral(")"));
    QTest::mouseClick(form.SpeedButtonTeszt, Qt::LeftButton);
    EXPECT_EQ(form.EditKeplet->styleSheet(), QStringLiteral("color: green"));
    EXPECT_TRUE(form.EditKeplet->toolTip().startsWith(QStringLiteral("Változók:\nBeszerzesiar\n")));

    QStringList printed;
    int number = 0;
    QString filter;
    // Takes the place of the real report output: it walks the data source as a report would and
    // keeps number, filter caption and rows for the checks below.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        filter = r.report->control("QRLabel_szuro")->caption;
        platform::report::DataSource* src = r.report->dataSource;
        for (src->first(); !src->eof(); src->next())
            printed << src->value("lang_0000040e").toString() + "="
                           + src->value("ujar_netto").value<platform::Decimal>().toString() + "/"
                           + src->value("ujar_brutto").value<platform::Decimal>().toString();
    });
    QTest::mouseClick(button(form, "Nyomtatas"), Qt::LeftButton);
    EXPECT_EQ(number, 32);
    // The net prices end in 9: 1000 * 1.35 = 1350 gives 1349, 135 gives 139 and 13.5 gives 9.
    // Gross follows from the item's own VAT rate: 1349 * 1.27 = 1713.23, but 139 * 1.18 = 164.02.
    EXPECT_EQ(printed.join(u' ').toStdString(), "Alma=1349/1713.23 Barack=139/164.02 Citrom=9/11.43");
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Szűrő:Egységár: Nagykereskedelmi ár")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("KÉPLET: (Nagykereskedelmi ár = Kerek9(Beszerzesiar*1.35,0))")));

    dialogs->expect(QStringLiteral("Megkezdődhet az átárazási folyamat?"), DialogButton::Yes);
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    // The run must store the same figures the preview printed.
    EXPECT_EQ(prices(2).toStdString(), "1349.0000/1713.2300,139.0000/164.0200,9.0000/11.4300");
    EXPECT_FALSE(button(form, "Megszakitas")->isEnabled());
    EXPECT_TRUE(button(form, "Inditas")->isEnabled());
}

TEST_F(BulkWindows, RepricingAnAutomaticKindIsRefused)
{
    // Kind 2 is the one chosen in the form below. The refusal is the only dialog queued, so the
    // run must stop before it asks whether to start.
    exec(QStringLiteral("UPDATE egysegarak SET automatikus_ertek = '2' WHERE kod = 2"));
    bulk::TAtarazoForm form(dm(), mainConnectionOf(dm()));
    form.show();
    form.EgysegarRxLookupEdit->setCurrentIndex(form.EgysegarRxLookupEdit->findText(QStringLiteral("Nagykereskedelmi ár")));
    form.EditKeplet->setText(QStringLiteral("Beszerzesiar*2"));
    dialogs->expect(QStringLiteral("Képlet alapján automatikusan előállított vagy csak olvasható egységár kézzel nem "
                                   "árazható !"),
                    DialogButton::Ok);
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    EXPECT_EQ(prices(2), QStringLiteral("1000.0000/1270.0000,100.0000/118.0000,10.0000/12.7000"));
}

TEST_F(BulkWindows, StoppingTheRunLeavesEveryPriceAsItWas)
{
    bulk::TAtarazoForm form(dm(), mainConnectionOf(dm()));
    form.show();
    // With one item per batch the three items need several steps, which leaves the run something
    // to be stopped in.
    form.szolgaltatas().kotegMeret = 1;
    form.EgysegarRxLookupEdit->setCurrentIndex(form.EgysegarRxLookupEdit->findText(QStringLiteral("Nagykereskedelmi ár")));
    form.EditKeplet->setText(QStringLiteral("Beszerzesiar*2"));
    dialogs->expect(QStringLiteral("Megkezdődhet az átárazási folyamat?"), DialogButton::Yes);
    dialogs->expect(QStringLiteral("A folyamat megszakítva, egyetlen tétel sem változott."), DialogButton::Ok);
    // Has to be in place before the start click, because that click does not return until the run
    // is over. The stop click is then delivered from the event loop while the progress form is up.
    AfterShown stop(Progress_Form(), [&] { QTest::mouseClick(button(form, "Megszakitas"), Qt::LeftButton); });
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    EXPECT_EQ(prices(2), QStringLiteral("1000.0000/1270.0000,100.0000/118.0000,10.0000/12.7000"));
}

TEST_F(BulkWindows, TheMarkupStartNeedsAFieldToFill)
{
    bulk::THaszonkulcs_feltoltoForm form(dm());
    form.show();
    // Both fields start ticked. Start stays enabled while at least one of them is, and goes grey
    // when the second is cleared as well.
    EXPECT_TRUE(button(form, "Inditas")->isEnabled());
    QTest::mouseClick(form.CheckBox_haszonkulcs, Qt::LeftButton);
    EXPECT_TRUE(button(form, "Inditas")->isEnabled());
    QTest::mouseClick(form.CheckBox_minimumhaszonkulcs, Qt::LeftButton);
    EXPECT_FALSE(button(form, "Inditas")->isEnabled());
    QTest::mouseClick(form.CheckBox_haszonkulcs, Qt::LeftButton);
    // Limits the change to items without a markup. The zeros of items 1 and 3 count as empty and
    // become 20, while the 12.5 of item 2 stays.
    QTest::mouseClick(form.CheckBox_haszonkulcs_ures, Qt::LeftButton);
    form.RxCalcEdit_haszonkulcs->setValue(20);
    dialogs->expect(QStringLiteral("Megkezdődhet a haszonkulcs átírási folyamat?"), DialogButton::Yes);
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(haszonkulcs::text, ',' ORDER BY kod) FROM tetel WHERE kod BETWEEN 1 AND 3")),
              QStringLiteral("20.00,12.50,20.00"));
}

TEST_F(BulkWindows, TheVatChangeNeedsATargetAndSaysWhatItSkipped)
{
    bulk::Tafa_valtasForm form(dm(), mainConnectionOf(dm()));
    form.show();
    // No target rate has been chosen yet, so the click ends in this message without the start
    // question.
    dialogs->expect(QStringLiteral("Adja meg a cél áfa kulcsot!"), DialogButton::Ok);
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);

    form.Edit_cel_afakulcs_kod->setCurrentIndex(form.Edit_cel_afakulcs_kod->findData(1));
    form.RxCheckListBox_hatokor->item(1)->setCheckState(Qt::Checked);
    dialogs->expect(QStringLiteral("Megkezdődhet a áfakulcs átírási folyamat?"), DialogButton::Yes);
    dialogs->expect(bulk::AfaValtas::szuroHianyUzenet(), DialogButton::Ok);
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    // Item 2 moves from 18 to 27 percent: its net price of 100 is kept and the gross goes from 118
    // to 127. Items 1 and 3 had the target rate already and keep their prices.
    EXPECT_EQ(prices(1), QStringLiteral("1000.0000/1270.0000,100.0000/127.0000,10.0000/12.7000"));
}

} // namespace
