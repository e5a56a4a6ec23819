/*
 * Tests the window that maintains the cash means: its list, the default mark, currency and bank
 * fields, and the names in several languages. The fixture seeds three cash desks and a bank
 * account, then opens the form on them. Tests act through keys, clicks or the form's editor, and
 * check the dataset state, the stored row and the audit entries. The rule on defaults is also
 * tried with two database connections at once. That rule allows one default for a pair of kind and
 * currency.
 */
#include <thread>

#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "cash/desk/penzeszkoz_nevek_rules.h"
#include "cash/desk/window/penzeszkoz_nevek_form.h"
#include "data/windows/master_editor/master_fixture.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "platform/db/transaction.h"

using platform::db::DatasetState;

namespace {

class PenzeszkozNevekTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // Rows 1 and 2 share kind 1 and HUF, so they compete for one default. Row 3 differs in
        // currency and row 4 in kind, so their marks have to survive whatever happens to the first
        // pair.
        exec("INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, alapertelmezett) VALUES "
             "(1, 'Házipénztár', 1, 'HUF', 1), (2, 'Kispénztár', 1, 'HUF', 0), (3, 'Euró pénztár', 1, 'EUR', 1), "
             "(4, 'OTP', 2, 'HUF', 1)");
        form = std::make_unique<cash::Tpenzeszkoz_nevekForm>(dm());
    }
    void TearDown() override
    {
        // The form was built on dm(), so it is destroyed before the base fixture is torn down.
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    platform::db::Dataset& ds() { return ed().query(); }
    void selectRow(const QString& name)
    {
        // indexOf() gives -1 for a name that is not in the list, which the next check stops before
        // it can become a model index.
        const int row = int(columnTexts(*form, 0).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        form->DBGridMAIN->setCurrentIndex(form->model()->index(row, 0));
        // Confirms that the dataset moved along with the grid's current row, because the tests go
        // on to edit through ds().
        ASSERT_EQ(ds().fieldByName("lang_0000040e").asString(), name);
    }
    // Codes of the rows marked as default, in ascending order. The seeded state reads "1,3,4".
    QString defaults() { return scalar("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM penzeszkoz_nevek WHERE alapertelmezett = 1"); }

    std::unique_ptr<cash::Tpenzeszkoz_nevekForm> form;
};

TEST_F(PenzeszkozNevekTest, TheListHidesRowZeroAndNamesTheKinds)
{
    showForm(*form);
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"Euró pénztár", "Házipénztár", "Kispénztár", "OTP"}));
    // The kinds follow the name order of the list, so the bank account, kind 2, comes last.
    EXPECT_EQ(columnTexts(*form, 3), QStringList({"Pénztár", "Pénztár", "Pénztár", "Bankszámla"}));
}

TEST_F(PenzeszkozNevekTest, ASecondForintDeskAsDefaultClearsOnlyTheFirstDesk)
{
    showForm(*form);
    selectRow("Kispénztár");
    key(form->DBGridMAIN, Qt::Key_Return);
    ASSERT_EQ(ds().state(), DatasetState::Edit);
    ds().fieldByName("alapertelmezett").setValue(1);
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    // From "1,3,4" the mark moves from row 1 to row 2; the euro desk and the bank account keep
    // theirs.
    EXPECT_EQ(defaults(), "2,3,4");
    // The whole audit list is compared: the saved row has its entry, and the row that lost its
    // mark gets none.
    EXPECT_EQ(audit("PÉNZESZKÖZNEVEK"), QStringList{"Módosítás rögzítve: Kispénztár; 2"});
}

TEST_F(PenzeszkozNevekTest, TwoWorkstationsSettingDefaultsLeaveOne)
{
    // A first workstation holds the pair's lock with its row made default;
    // the second waits, then clears it and makes its own.
    platform::db::Connection other(QStringLiteral("other"), conn().params());
    // The second workstation needs a connection of its own, since a lock holds off other sessions,
    // not the one that took it.
    other.connect();
    platform::db::Transaction first(conn());
    // The arguments are the kind, the currency and the code of the row that is to be the default.
    cash::ClearOtherDefaults(conn(), 1, "HUF", 2);
    exec("UPDATE penzeszkoz_nevek SET alapertelmezett = 1 WHERE kod = 2");
    std::thread second([&] {
        platform::db::Transaction tr(other);
        cash::ClearOtherDefaults(other, 1, "HUF", 1);
        other.exec("UPDATE penzeszkoz_nevek SET alapertelmezett = 1 WHERE kod = 1");
        tr.commit();
    });
    // Gives the second thread time to start and run into the lock while the first transaction is
    // still open.
    QThread::msleep(300);
    // The commit has to come before join(): the thread is waiting for the lock held here, so
    // joining first would never return.
    first.commit();
    second.join();
    // The later transaction wins. It has to see row 2's committed mark to clear it; otherwise rows
    // 1 and 2 would both be listed.
    EXPECT_EQ(defaults(), "1,3,4");
}

TEST_F(PenzeszkozNevekTest, ACurrencyIsChosenOnlyForANewRow)
{
    showForm(*form);
    EXPECT_FALSE(form->DevizaCombo->isEnabled());
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_TRUE(form->DevizaCombo->isEnabled());
    EXPECT_EQ(ds().fieldByName("deviza_nev").asString(), "HUF");
    EXPECT_EQ(ds().fieldByName("tipus").asInteger(), 1);
    // Giving up the insert also locks the currency box again.
    ed().Visszavonas();
    EXPECT_FALSE(form->DevizaCombo->isEnabled());
    // Even a change that reached the row stays unsaved.
    selectRow("Kispénztár");
    ed().Modositas();
    // Writes to the field directly, past the disabled box, to show that saving itself holds to the
    // rule.
    ds().fieldByName("deviza_nev").setValue("EUR");
    ed().Rogzites();
    EXPECT_EQ(scalar("SELECT deviza_nev FROM penzeszkoz_nevek WHERE kod = 2"), "HUF");
}

TEST_F(PenzeszkozNevekTest, AListedBankFillsAnEmptySwiftCodeOnly)
{
    showForm(*form);
    selectRow("OTP");
    EXPECT_TRUE(form->BankNeveCombo->isEnabled());
    form->BankNeveChange("OTP Bank");
    EXPECT_EQ(ds().fieldByName("bank_swift").asString(), "OTPV HU HB");
    // A code typed by the user must not be replaced when another bank is chosen.
    ds().fieldByName("bank_swift").setValue("SAJÁT");
    form->BankNeveChange("CIB Bank");
    EXPECT_EQ(ds().fieldByName("bank_swift").asString(), "SAJÁT");
    ed().Rogzites();
    EXPECT_EQ(scalar("SELECT bank_neve || '|' || bank_swift FROM penzeszkoz_nevek WHERE kod = 4"), "OTP Bank|SAJÁT");
    selectRow("Kispénztár");
    // The bank name box is open for kind 2 and shut for a cash desk.
    EXPECT_FALSE(form->BankNeveCombo->isEnabled());
    EXPECT_EQ(cash::SwiftOfBank("Nincs ilyen bank"), "");
}

TEST_F(PenzeszkozNevekTest, TheEditPanelHasItsTwoPagesAndTheNamesAreTypedInEveryLanguage)
{
    showForm(*form);
    // "Pézeszköz adatok" holds the means, "Beállítások" its site and what an
    // immediately paid document books.
    QTabWidget* pages = form->PageControl1;
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "Pézeszköz adatok");
    EXPECT_EQ(pages->tabText(1), "Beállítások");
    // isAncestorOf() ties a control to its page, so moving one to the other tab fails here.
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(form->FirstField));
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(form->SwiftEdit));
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(form->AlapertelmezettCheck));
    EXPECT_TRUE(pages->widget(1)->isAncestorOf(form->TelephelyEdit));
    EXPECT_TRUE(pages->widget(1)->isAncestorOf(form->AzonnaliCombo));

    selectRow("Kispénztár");
    QStringList labels;
    QString hungarian, title;
    bool hungarianLocked = false;
    // Queued before the click because the language sheet is modal: mouseClick() returns only once
    // the sheet has closed, and this runs inside the sheet's own event loop. What it reads is kept
    // in the variables outside and checked afterwards.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<TTobbNyelvuAdatlapForm*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        title = sheet->Label_cim->text();
        // There are five language slots, and the unused ones are hidden; here three remain.
        for (int i = 0; i < 5; ++i)
            if (!sheet->LabelForField[size_t(i)]->isHidden()) labels << sheet->LabelForField[size_t(i)]->text();
        hungarian = sheet->DataField[0]->text();
        // The Hungarian name is shown for reference and cannot be changed on the sheet.
        hungarianLocked = !sheet->DataField[0]->isEnabled();
        QTest::keyClicks(sheet->DataField[1], "Petty cash");
        QTest::keyClicks(sheet->DataField[2], "Kleine Kasse");
        QTest::mouseClick(sheet->findChild<QPushButton*>("Button_Rogzites"), Qt::LeftButton);
    });
    QTest::mouseClick(form->NyelvButton, Qt::LeftButton);
    EXPECT_EQ(title, "Pénzeszközök");
    EXPECT_EQ(labels, (QStringList{"Magyar", "Angol", "Német"}));
    EXPECT_EQ(hungarian, "Kispénztár");
    EXPECT_TRUE(hungarianLocked);
    // The sheet saves the row itself, so the editor is not left in edit state.
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    // Slot 1 is stored in lang_00000409 and slot 2 in lang_00000407, in the order of the labels
    // above.
    EXPECT_EQ(scalar("SELECT lang_00000409 || '|' || lang_00000407 FROM penzeszkoz_nevek WHERE kod = 2"),
              "Petty cash|Kleine Kasse");
    EXPECT_EQ(audit("PÉNZESZKÖZNEVEK"), QStringList{"Módosítás rögzítve: Kispénztár; 2"});

    // Given up: nothing is stored.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<TTobbNyelvuAdatlapForm*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        // Typed text that would show up in the stored name if giving up still saved it.
        QTest::keyClicks(sheet->DataField[1], " 2");
        QTest::mouseClick(sheet->findChild<QPushButton*>("Button_Visszavonas"), Qt::LeftButton);
    });
    QTest::mouseClick(form->NyelvButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM penzeszkoz_nevek WHERE kod = 2"), "Petty cash");
}

} // namespace
