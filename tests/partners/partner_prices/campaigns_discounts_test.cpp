/*
 * Drives the campaign window and the discount window through their own actions and checks the
 * results in the dataset, the database tables and the audit rows. Each fixture builds its form on
 * the connection that PricesTest sets up, so the form is made after the base set-up and released
 * before the base tear-down. Expected dialogs are scripted before the action that raises them. The
 * discount tests also put turnover rows beside the saved discounts and ask the price lookup for
 * the combined percentage.
 */
#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/ini_funct_themes.h"
#include "data/pick_reference.h"
#include "data/z_query.h"
#include "partners/kedvezmeny_form.h"
#include "partners/partner_csoport_kampany_form.h"
#include "partners/rules/partner_csoport_rules.h"
#include "prices_fixture.h"
#include "data/price_lookups.h"
#include "data/dm_connection.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "support/modal_window.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace prices_test {
namespace {

const QString kSaveError = QStringLiteral("Tétel felviteli hiba");

class CampaignWindowTest : public PricesTest {
protected:
    void SetUp() override
    {
        // The base comes first because the form is constructed with dm() and conn(). The form is
        // not shown here, so that a test can insert its campaigns or triggers before it calls
        // showForm.
        PricesTest::SetUp();
        today = partners::csoport::CampaignDay();
        form = std::make_unique<partners::Tpartner_csoport_tetel_kampanyForm>(dm(), nullptr, &conn());
    }
    void TearDown() override
    {
        form.reset();
        PricesTest::TearDown();
    }
    // Tests write fields through this dataset directly, without going through the edit widgets.
    platform::db::Dataset& ds() { return form->editor().query(); }
    // Queues one refusal, matched exactly in text and caption. Call it before the action that is
    // to be refused.
    void expectRefusal(const QString& text)
    {
        dialogs->expect({text, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, kSaveError});
    }

    QDate today;
    std::unique_ptr<partners::Tpartner_csoport_tetel_kampanyForm> form;
};

TEST_F(CampaignWindowTest, TheListShowsTheCampaignsValidOnTheChosenDay)
{
    // Both ends of a period count as valid. Today, "Régi" ended yesterday and drops out, while
    // "Egynapos" starts and ends today and stays. The expected lists are in name order, not in the
    // order of insertion.
    campaign("Régi", today.addDays(-20), today.addDays(-1));
    campaign("Egynapos", today, today);
    campaign("Futó", today.addDays(-5), today.addDays(5));
    showForm(*form);
    EXPECT_EQ(columnTexts(form->model(), 0), QStringList({"Egynapos", "Futó"}));
    // Seen from yesterday, "Régi" is on its last day and "Egynapos" has not begun, so the pair
    // changes.
    form->DateEdit_ervenyes->setDate(today.addDays(-1));
    form->Frissit->trigger();
    EXPECT_EQ(columnTexts(form->model(), 0), QStringList({"Futó", "Régi"}));
    form->Edit_kampany_szuro->setText(QStringLiteral("F"));
    // QLineEdit emits textEdited only for input by the user, not for setText, so the signal is
    // sent by hand.
    emit form->Edit_kampany_szuro->textEdited(QStringLiteral("F"));
    form->Frissit->trigger();
    // The name filter narrows the date filter: "Régi" is still valid on the chosen day but does
    // not begin with F.
    EXPECT_EQ(columnTexts(form->model(), 0), QStringList({"Futó"}));
}

TEST_F(CampaignWindowTest, TheGridIsLightenedWhileItHasTheFocus)
{
    campaign("Futó", today.addDays(-5), today.addDays(5));
    showForm(*form);
    // Taken before the grid gets the focus, to compare with the colour after the focus has left.
    const QColor normal = form->DBGridMAIN->palette().color(QPalette::Base);
    form->DBGridMAIN->setFocus();
    // The event loop has to run for the focus change and the recolouring to take effect.
    QTest::qWait(10);
    ASSERT_TRUE(form->DBGridMAIN->hasFocus());
    // The light shade is derived from the form's window colour, not from the grid's own base
    // colour.
    EXPECT_EQ(form->DBGridMAIN->palette().color(QPalette::Base),
              IniFunct::ShiftColor(form->palette().color(QPalette::Window), 50));
    form->Edit_kampany_szuro->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(form->DBGridMAIN->palette().color(QPalette::Base), normal);
}

TEST_F(CampaignWindowTest, SaveChecksRunInOrderAndEqualDatesPass)
{
    showForm(*form);
    form->Ujtetel->trigger();
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    // Each step below fills just one more field, so the next check in the order name, start, end,
    // start against end is the one that refuses.
    expectRefusal("Az kampány mező nem maradhat üresen!");
    form->Rogzites->trigger();
    ds().fieldByName("nev").setValue("Húsvét");
    expectRefusal("Az időszak kezdete mező nem maradhat üresen!");
    form->Rogzites->trigger();
    // A refused date also takes the focus to its own editor.
    EXPECT_TRUE(form->DateEdit_datum1->hasFocus());
    ds().fieldByName("datum1").setValue(QDate(2024, 3, 31));
    expectRefusal("Az időszak vége mező nem maradhat üresen!");
    form->Rogzites->trigger();
    EXPECT_TRUE(form->DateEdit_datum2->hasFocus());
    // The end is one day before the start, 30 against 31 March. Moving it to the 31st makes the
    // dates equal, which is accepted.
    ds().fieldByName("datum2").setValue(QDate(2024, 3, 30));
    expectRefusal("A kezdő dátum nem lehet nagyobb a végdátumnál!");
    form->Rogzites->trigger();
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    ds().fieldByName("datum2").setValue(QDate(2024, 3, 31));
    form->Rogzites->trigger();
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    // The key is read back from the table because the audit text ends with it.
    const QString kod = scalar("SELECT kod FROM partner_csoport_tetel_kampany WHERE nev = 'Húsvét'");
    EXPECT_EQ(audit("KAMPÁNY"), QStringList{"Új tétel rögzítve: Húsvét; " + kod});
}

TEST_F(CampaignWindowTest, ARefusedSaveKeepsWhatWasTyped)
{
    // The form's own checks pass in this test, so the failure comes from the database while the
    // record is being posted.
    conn().execScript(R"SQL(
CREATE FUNCTION no_campaign() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'kampány elutasítva'; END $$;
CREATE TRIGGER no_campaign BEFORE INSERT ON partner_csoport_tetel_kampany
  FOR EACH ROW EXECUTE FUNCTION no_campaign();
)SQL");
    showForm(*form);
    form->Ujtetel->trigger();
    ds().fieldByName("nev").setValue("Pünkösd");
    ds().fieldByName("datum1").setValue(today);
    ds().fieldByName("datum2").setValue(today);
    expectContaining("kampány elutasítva");
    form->Rogzites->trigger();
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(ds().fieldByName("nev").asString(), "Pünkösd");
    // A failed insert must leave no audit row behind.
    EXPECT_TRUE(audit("KAMPÁNY").isEmpty());
}

TEST_F(CampaignWindowTest, RowZeroStaysSilentlyAndAUsedOneIsRefused)
{
    // Row 0 already exists. It gets today's dates so that the list contains it and locate can find
    // it.
    exec("UPDATE partner_csoport_tetel_kampany SET nev = 'Alap', datum1 = $1, datum2 = $1 WHERE kod = 0", {today});
    const int used = campaign("Használt", today, today);
    // This price row refers to the campaign, which is what makes its deletion fail.
    exec("INSERT INTO partner_csoport_tetel (partner_csoport_kod, tetel_kod, egysegar, kampany_kod) VALUES (1, 1, 5, $1)",
         {used});
    showForm(*form);
    ASSERT_TRUE(ds().locate("kod", 0, {}));
    form->Torles->trigger(); // no question, no message
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_tetel_kampany WHERE kod = 0"), 1);
    ASSERT_TRUE(ds().locate("kod", used, {}));
    // Two dialogs in sequence: the question is answered with Yes, and only then does the deletion
    // fail.
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    expectContaining("A törlés nem lehetséges");
    form->Torles->trigger();
    // The total covers both deletions, so two dialogs here also prove that row 0 raised none.
    EXPECT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(count("SELECT count(*) FROM partner_csoport_tetel_kampany WHERE kod = $1", {used}), 1);
}

class DiscountTest : public PricesTest {
protected:
    void SetUp() override
    {
        PricesTest::SetUp();
        form = std::make_unique<partners::TKedvezmenyForm>(dm(), nullptr, &conn());
        // Replaces the payment method window. The lambda reads pickedMethod when it is called, so
        // enter() must set the member before it clicks the button.
        app::services().picker<pick::FizetesmodPicker>() = std::make_shared<pick::FunctionPicker>(
            [this](const pick::PickRequest&) {
                pick::PickResult r;
                r.KivalasztottKod = pickedMethod;
                return r;
            });
        showForm(*form);
    }
    void TearDown() override
    {
        form.reset();
        PricesTest::TearDown();
    }
    platform::db::Dataset& ds() { return form->editor().query(); }
    // A discount entered in the window; its kod.
    int enter(const QString& percent, const QString& text, const QString& method, const QString& limit)
    {
        form->Ujtetel->trigger();
        form->FirstField->setText(percent);
        form->LeirasEdit->setText(text);
        form->NettoLimitEdit->setText(limit);
        // An empty method leaves the button unclicked, and the discount is saved without being
        // bound to a payment method.
        if (!method.isEmpty()) {
            pickedMethod = method;
            form->FizetesmodButton->click();
        }
        form->Rogzites->trigger();
        // This is the new key only if the save succeeded. After a refusal the record is still in
        // Insert, so callers check the state before they use the result.
        return int(ds().fieldByName("kod").asInteger());
    }
    void turnover(const char* amount)
    {
        // Earlier turnover is removed first, so the partner's total is exactly the given amount
        // and not a running sum.
        exec("DELETE FROM raktar_mozgas_fej WHERE partner_kod = 10");
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, datum,"
                            " netto_arbevetel_vegosszeg_huf) VALUES (5, 10, current_date, %1)")
                 .arg(QLatin1String(amount)));
    }

    QString pickedMethod;
    std::unique_ptr<partners::TKedvezmenyForm> form;
};

TEST_F(DiscountTest, CashAndTurnoverDiscountsCompound)
{
    const int cash = enter("5", "5 % készpénzre", "1", "0");
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(ds().fieldByName("kotott_fizetesmod").asInteger(), 1);
    // recNo counts from 1 and model rows from 0, hence the subtraction. Column 4 shows the
    // method's name, not its code.
    EXPECT_EQ(form->model()->data(form->model()->index(ds().recNo() - 1, 4)).toString(), "Készpénz");
    const int million = enter("3", "3 % milliótól", "", "1000000");
    EXPECT_EQ(scalar("SELECT kotott_fizetesmod FROM kedvezmeny WHERE kod = $1", {million}), "0");
    exec("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (10, $1), (10, $2)", {cash, million});
    EXPECT_TRUE(audit("KEDVEZMÉNY").value(0).endsWith(QStringLiteral("; 5 % készpénzre; %1").arg(cash)));

    turnover("1200000");
    // The discounts are applied one after the other: 100 - 100 × 0.95 × 0.97 = 7.85, not 5 + 3 =
    // 8.
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 10, 1), dec("7.85"));
    // Payment method 2 does not meet the cash condition, which leaves the turnover discount alone.
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 10, 2), dec("3"));
    turnover("900000");
    // 900000 is below the limit of 1000000, so only the cash discount remains.
    EXPECT_EQ(dmprices::GetPartnerKedvezmeny(mainConnectionOf(dm()), 10, 1), dec("5"));
}

TEST_F(DiscountTest, ThePercentagesButtonOpensTheDescriptionInEveryLanguage)
{
    const int kod = enter("4", "Négy százalék", "", "0");
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    QString title, hungarian;
    // The handler has to be in place before the click, because the modal sheet is filled in and
    // saved while the click is being handled.
    testsupport::onNextModal<TTobbNyelvuAdatlapForm>([&](TTobbNyelvuAdatlapForm& sheet) {
        title = sheet.Label_cim->text();
        hungarian = sheet.DataField[0]->text();
        QTest::keyClicks(sheet.DataField[1], "Four per cent");
        QTest::mouseClick(sheet.findChild<QPushButton*>("Button_Rogzites"), Qt::LeftButton);
    });
    QTest::mouseClick(form->NyelvButton, Qt::LeftButton);
    EXPECT_EQ(title, form->windowTitle());
    EXPECT_EQ(hungarian, "Négy százalék");
    // The translation is saved from the sheet without leaving the discount in edit.
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM kedvezmeny WHERE kod = $1", {kod}), "Four per cent");
}

TEST_F(DiscountTest, ZeroPercentIsRefusedAndDelUnbindsTheMethod)
{
    dialogs->expect({QStringLiteral("A kedvezmény mező nem maradhat üresen!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, kSaveError});
    enter("0", "Semmi", "", "0");
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(count("SELECT count(*) FROM kedvezmeny"), 0);
    // The refused record is still being inserted and has to be dropped before enter() can start
    // another one.
    form->Visszavonas->trigger();

    const int kod = enter("2", "Kártyás", "3", "0");
    ASSERT_EQ(scalar("SELECT fizetesmod || '/' || kotott_fizetesmod FROM kedvezmeny WHERE kod = $1", {kod}), "3/1");
    ds().edit();
    form->FizetesmodEdit->setFocus();
    QTest::keyClick(form->FizetesmodEdit, Qt::Key_Delete);
    // Del clears the binding in the record at once. The save then writes both the method and its
    // flag as 0, turning "3/1" into "0/0".
    EXPECT_EQ(ds().fieldByName("kotott_fizetesmod").asInteger(), 0);
    form->Rogzites->trigger();
    EXPECT_EQ(scalar("SELECT fizetesmod || '/' || kotott_fizetesmod FROM kedvezmeny WHERE kod = $1", {kod}), "0/0");
}

} // namespace
} // namespace prices_test
