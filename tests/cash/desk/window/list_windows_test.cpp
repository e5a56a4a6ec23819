/*
 * Drives the cash journal, the summary by account and the denomination counter as a user would,
 * and reads what they would print. The fixture seeds one cash desk with three movements and puts
 * its own runner in place of the list report output. That runner collects report numbers over the
 * whole test but keeps the text of the latest report alone. A test therefore checks texts right
 * after the trigger it belongs to.
 */
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLabel>
#include <QtGui/QAction>

#include "cash/desk/window/penzeszkoz_naplo_form.h"
#include "data/ini_funct_numbers.h"
#include "data/windows/master_editor.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

class CashListWindows : public testsupport::FirmTest {
protected:
    CashListWindows() : FirmTest("cash_list_windows") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it is asked for
        // here before the connection is used.
        if (HasFatalFailure()) return;
        // Means 1 receives 1000 in February and 65000 on 5 March, then pays out 800 on 6 March.
        // The balances expected below come from these three rows.
        conn().execScript(QStringLiteral(R"SQL(
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (1, 'Házipénztár', 1, 'HUF');
INSERT INTO partner (kod, nev, telepules, partner_tipus) VALUES (10, 'Vevő Kft.', 'Szeged', 1), (11, 'Másik Bt.', 'Pécs', 1);
INSERT INTO penzeszkoz_iktato (datum, forras_penzeszkoz, cel_penzeszkoz, osszeg, partner_kod, fokonyviszam) VALUES
  ('2024-02-01', 0, 1, 1000, 10, '381'), ('2024-03-05', 0, 1, 65000, 11, '381'), ('2024-03-06', 1, 0, 800, 0, '');
)SQL"));
        // The runner writes into this fixture, so TearDown() has to take it out before the fixture
        // goes.
        master::setListReportRunner([this](const master::ListReportRequest& r) {
            numbers << r.reportNumber;
            texts.clear();
            for (const auto& page : r.report->layout().pages) texts << page.textLines();
        });
    }
    void TearDown() override
    {
        master::setListReportRunner(nullptr);
        FirmTest::TearDown();
    }
    QList<int> numbers;
    QStringList texts;
};

TEST_F(CashListWindows, TheJournalPrintsItsOpeningRunningAndBrokenDownClosingBalance)
{
    cash::TPenzeszkoz_naploForm f(dm());
    // The means is chosen before show(), and the window then displays its name.
    f.penzeszkoz.kod = 1;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.PillanatnyiEgyenleg->isChecked());
    EXPECT_EQ(f.PenzeszkozEdit->text(), "Házipénztár");
    f.Datum1->setDate(QDate(2024, 3, 1));
    f.Datum2->setDate(QDate(2024, 3, 31));
    f.ListaElonezet->trigger();
    ASSERT_EQ(numbers, QList<int>{47});
    const QString all = texts.join('\n');
    EXPECT_TRUE(all.contains("Nyitó:")) << all.toStdString();
    // The February receipt lies before the range and forms the opening balance of 1000. Adding
    // 65000 gives 66000, and taking off 800 leaves the closing 65200.
    EXPECT_TRUE(all.contains("1 000,00"));
    EXPECT_TRUE(all.contains("66 000,00"));
    EXPECT_TRUE(all.contains("65 200,00"));
    EXPECT_TRUE(all.contains("Egyenleg címletezve: " + IniFunct::GetCimletezesText(65200)));
    EXPECT_TRUE(all.contains("Pénzmozgás dátuma: 2024.03.01. - 2024.03.31."));
    // Without the running balance its column is left out.
    f.PillanatnyiEgyenleg->setChecked(false);
    f.ListaElonezet->trigger();
    // 66000 occurs as a running balance and nowhere else, so its absence shows that the column is
    // gone.
    EXPECT_FALSE(texts.join('\n').contains("66 000,00"));
    // Nothing in the range: nothing shown.
    f.Datum1->setDate(QDate(2020, 1, 1));
    f.Datum2->setDate(QDate(2020, 1, 2));
    f.ListaElonezet->trigger();
    // The count is still that of the two earlier reports: with an empty range the runner was not
    // called at all.
    EXPECT_EQ(numbers.size(), 2);
    f.close();
}

TEST_F(CashListWindows, TheSummaryPrintsByAccountOrByAccountAndPartner)
{
    cash::TCashFlow_fokonyviszamosForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.penzeszkoz.kod = 1;
    f.Datum1->setDate(QDate(2024, 1, 1));
    f.Datum2->setDate(QDate(2024, 12, 31));
    f.ListaElonezet->trigger();
    ASSERT_EQ(numbers, QList<int>{83});
    EXPECT_TRUE(texts.join('\n').contains("Pénzeszköz változás főkönyviszámoként"));
    // Codes and names are two parallel lists, filled here in the same order.
    f.partnerKodok = {10, 11};
    f.partnerNevek = {"Vevő Kft.", "Másik Bt."};
    f.PartnerenkentRadio->setChecked(true);
    f.ListaElonezet->trigger();
    // The inner parentheses keep the preprocessor from splitting the braces at the comma.
    ASSERT_EQ(numbers, (QList<int>{83, 84}));
    const QString all = texts.join('\n');
    EXPECT_TRUE(all.contains("Partner: Vevő Kft., Másik Bt.")) << all.toStdString();
    EXPECT_TRUE(all.contains("Másik Bt. Pécs"));
    EXPECT_TRUE(all.contains("381"));
    f.close();
}

TEST_F(CashListWindows, TheCounterBreaksAnAmountIntoForintDenominations)
{
    cash::TcimletezoForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.OsszegEdit->text(), "0");
    // 38885 is the sum of one piece of each denomination: 20000 + 10000 + 5000 + 2000 + 1000 + 500
    // + 200 + 100 + 50 + 20 + 10 + 5.
    f.OsszegEdit->setText("38885");
    f.CimletezoExecute();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(f.Darab[i]->value(), 1) << i;
    EXPECT_EQ(f.Osszesen->text(), "38885");
    // Index 0 is the 20000 note, so a second one raises the total from 38885 to 58885 without
    // running the breakdown again.
    f.Darab[0]->setValue(2);
    EXPECT_EQ(f.Osszesen->text(), "58885");
    f.close();
}

// Delete in the cash means box of both lists goes back to the default means,
// unless the site-bound user's cash desk is locked in.
template <class Form>
void deleteInMeansBox(TDM& dm, bool locked, int expected)
{
    // Both forms use the same member names, which lets one template body serve them.
    Form f(dm);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.penzeszkoz.kod = 1;
    f.penzeszkoz.zarolt = locked;
    QTest::keyClick(f.PenzeszkozEdit, Qt::Key_Delete);
    // The form's type and the flag are added to the message because four runs share this check.
    EXPECT_EQ(f.penzeszkoz.kod, expected) << typeid(Form).name() << " locked " << locked;
    f.close();
}

TEST_F(CashListWindows, DeleteInTheMeansBoxClearsTheChoiceUnlessItIsLocked)
{
    for (const bool locked : {false, true}) {
        // The choice starts as 1: Delete turns it into 0, while a locked one stays 1.
        const int expected = locked ? 1 : 0;
        deleteInMeansBox<cash::TPenzeszkoz_naploForm>(dm(), locked, expected);
        deleteInMeansBox<cash::TCashFlow_fokonyviszamosForm>(dm(), locked, expected);
    }
}

} // namespace
