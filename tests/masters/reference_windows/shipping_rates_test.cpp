// The shipping-method and exchange-rate windows: their rows in the table of
// what every reference window shares (common_rules_test.cpp), their own
// rules, the rate list's filters and pages, and the central bank's daily
// import against a fake service on the loopback.

#include <functional>
#include <vector>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/pick_reference.h"
#include "data/windows/progress_form.h"
#include "data/windows/master_editor/master_fixture.h"
#include "data/info_lookups.h"
#include "masters/reference_windows/window_case.h"
#include "masters/deviza_arfolyam_form.h"
#include "masters/memo_editor_form.h"
#include "masters/szallitasmod_form.h"
#include "platform/ui/action_boundary.h"
#include "support/fake_http.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// The same wording stands again as the mandatory message in shippingWindowCases(), where
// WindowCase holds a const char*; a change of the window's text has to be made in both places.
const QString kNevUres = QStringLiteral("A szállításmód szöveg mező nem maradhat üresen!");

// Rows both windows start from.
void seed(const std::function<void(const QString&)>& exec)
{
    // Row 1 carries weights, a payment method and the default flag, so that clearing them shows.
    // Row 2 has zeros in the same fields, and row -1 must stay out of the list.
    exec("INSERT INTO szallitasmod (kod, lang_0000040e, suly_tol, suly_ig, fizetesmod, alapertelmezett) VALUES "
         "(1, 'Futár', 1, 5, 2, 1), (2, 'Személyes átvétel', 0, 0, 0, 0), (-1, 'Törölt futár', 0, 0, 0, 0)");
    // The codes above were given by hand and did not move the sequence. After setval to 10 the
    // next generated code is 11, which cannot collide with 1 or 2.
    exec("SELECT setval(pg_get_serial_sequence('szallitasmod', 'kod'), 10)");
    // JPY gets a currency row but no rate, so a currency box filled from the rates instead of the
    // currencies would lack it.
    exec("INSERT INTO deviza (nev) VALUES ('EUR'), ('USD'), ('JPY')");
    // The USD day lies between the two visible EUR days, so a list ordered by currency first would
    // differ from one ordered by day. The 1900 row must never be listed.
    exec("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2024-01-02', 390), "
         "('EUR', '2024-03-01', 392.35), ('EUR', '1900-06-01', 1), ('USD', '2024-02-01', 360)");
}

// ---- what both windows share (run by common_rules_test.cpp) ------------------------------

} // namespace

// It stands outside the unnamed namespaces because window_case.h declares it for other test files;
// with internal linkage they could not link to it.
std::vector<WindowCase> shippingWindowCases()
{
    // The braces fill WindowCase by position: name, make, table, right, category, nameField,
    // mandatory. The last five are all const char*, so two swapped strings would still compile.
    WindowCase szallitasmod{"Szallitasmod", windowFactory<TszallitasmodForm>(), "szallitasmod", "fizmod",
                            "SZÁLLÍTÁSMÓD", "lang_0000040e", "A szállításmód szöveg mező nem maradhat üresen!"};
    szallitasmod.seed = seed;
    // The name given here is the one logPrefix begins with below, so the two have to change
    // together.
    szallitasmod.fill = [](Dataset& ds) { ds.fieldByName("lang_0000040e").setValue(QStringLiteral("Próba posta")); };
    // The change goes to a weight and leaves the name alone, so the audit text of the changed row
    // can still begin with the same name.
    szallitasmod.change = [](Dataset& ds) { ds.fieldByName("suly_ig").setValue(QVariant::fromValue(platform::Decimal(20))); };
    szallitasmod.logPrefix = "Próba posta; ";
    WindowCase arfolyam{"DevizaArfolyam", windowFactory<TDeviza_arfolyamForm>(), "deviza_arfolyam", "iszam",
                        "DEVIZA ÁRFOLYAM", "deviza_nev", "A deviza kód mező nem maradhat üresen!"};
    arfolyam.seed = seed;
    // A rate has no name to fill, so the default filling of one text field is not enough: the
    // currency and the value are both set here.
    arfolyam.fill = [](Dataset& ds) {
        ds.fieldByName("deviza_nev").setValue(QStringLiteral("EUR"));
        ds.fieldByName("huf_ertek").setValue(QVariant::fromValue(platform::Decimal(400)));
    };
    arfolyam.change = [](Dataset& ds) { ds.fieldByName("huf_ertek").setValue(QVariant::fromValue(platform::Decimal(401))); };
    arfolyam.logPrefix = "EUR; ";
    return {szallitasmod, arfolyam};
}

namespace {

// ---- shipping methods -----------------------------------------------------------------------

class SzallitasmodTest : public MasterFixture {
protected:
    // The base set-up comes first because exec() and dm() belong to it. The rows are in the tables
    // before the window is built.
    void SetUp() override
    {
        MasterFixture::SetUp();
        seed([this](const QString& s) { exec(s); });
        form = std::make_unique<TszallitasmodForm>(dm());
    }
    // The window was built on dm(), so it is destroyed before the base class takes its own things
    // down.
    void TearDown() override
    {
        // The pickers are held by the application's services and outlive a test. Those set in the
        // picker test capture its local variables by reference, so they are removed before another
        // test could call them.
        app::services().picker<pick::TetelPicker>() = nullptr;
        app::services().picker<pick::FizetesmodPicker>() = nullptr;
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    Dataset& ds() { return ed().query(); }
    // ASSERT_TRUE returns from this helper and not from the test. When the code is not found the
    // test is marked as failed but runs on with the cursor on another row.
    void at(int kod) { ASSERT_TRUE(ds().locate("kod", kod)); }
    std::unique_ptr<TszallitasmodForm> form;
};

// Three rows are seeded and two expected: the one with code -1 is left out.
TEST_F(SzallitasmodTest, OnlyPositiveCodesAreListedByName)
{
    showForm(*form);
    EXPECT_EQ(columnTexts(*form, 0), QStringList({"Futár", "Személyes átvétel"}));
    // Column 8 shows the name of the payment method and not its code: 2 gives "Átutalás", while 0,
    // which stands for no method, gives an empty cell.
    EXPECT_EQ(columnTexts(*form, 8), QStringList({"Átutalás", ""}));
}

TEST_F(SzallitasmodTest, ANewMethodAndItsHandOverList)
{
    showForm(*form);
    // The test leaves the first page on purpose, so that Insert has to bring it back before the
    // name box can take the focus.
    form->PageControl->setCurrentIndex(2);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
    EXPECT_TRUE(form->FirstField->hasFocus());
    EXPECT_EQ(ds().fieldByName("alapertelmezett").asInteger(), 0);
    EXPECT_EQ(ds().fieldByName("atadasi_pont_valaszto").asInteger(), 0);
    // The combo shows the stored 0 as this text, so a new row already has a valid source without a
    // choice.
    EXPECT_EQ(form->SzallitoCombo->currentText(), "cím alapján azonosít");
    typeText(form->FirstField, QStringLiteral("Csomagpont"));
    choose(form->SzallitoCombo, QStringLiteral("Szabadon definiált átvételi pontok"));
    // Editable once the source is saved, not while it is being chosen.
    EXPECT_FALSE(form->AtadasiPontMemo->isEnabled());
    // Saving is what opens the box of points: the row returns to Browse with source 9 stored, and
    // the memo becomes enabled.
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_TRUE(form->AtadasiPontMemo->isEnabled());
    EXPECT_EQ(scalar("SELECT atadasi_pont_valaszto FROM szallitasmod WHERE lang_0000040e = 'Csomagpont'"), "9");
    // The points through the remark editor, one per line.
    TMemo_editorForm::setRunner([](QStringList& lines, const QString& heading) {
        EXPECT_EQ(heading, "Szállítási - átadópontok (soronként egy)");
        lines = {"Bolt 1", "Bolt 2"};
        return true;
    });
    // A QPlainTextEdit receives its mouse events on the viewport, so a double click sent to the
    // memo itself would not reach it the same way.
    QTest::mouseDClick(form->AtadasiPontMemo->viewport(), Qt::LeftButton);
    // The runner is static and would stay in force for later tests, so it is taken out as soon as
    // the editor has been used.
    TMemo_editorForm::setRunner({});
    // A runner that returns true puts the new lines into the row but does not save them; the row
    // waits in edit for Rogzites.
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(scalar("SELECT atadasi_pont_lista FROM szallitasmod WHERE lang_0000040e = 'Csomagpont'"), "Bolt 1\nBolt 2");
    // Row 2 has hand-over source 0, so moving to it must disable the memo again.
    at(2);
    EXPECT_FALSE(form->AtadasiPontMemo->isEnabled());
}

TEST_F(SzallitasmodTest, ClearButtonsPostAtOnceYetNeedTheName)
{
    showForm(*form);
    at(1);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    form->PageControl->setCurrentIndex(1);
    // One click clears both weights, 1 and 5, and posts the row itself: the window is back in
    // Browse without a press of the save button.
    QTest::mouseClick(form->SulyTorlesButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    // The casts to int keep the decimals of the column type out of the compared text.
    EXPECT_EQ(scalar("SELECT suly_tol::int || '/' || suly_ig::int FROM szallitasmod WHERE kod = 1"), "0/0");
    // The audit row names the method and its code, and the single entry shows that clearing two
    // fields made one save.
    EXPECT_EQ(audit("SZÁLLÍTÁSMÓD"), QStringList({"Módosítás rögzítve: Futár; 1"}));

    // A row whose name was emptied: Del in the fee-item box is refused and
    // the row stays in edit on the first page.
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName("lang_0000040e").setValue(QString());
    form->PageControl->setCurrentIndex(0);
    // The answer is scripted before the key is sent, because the message box comes up while the
    // key press is still being handled.
    dialogs->expect({kNevUres, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                     QStringLiteral("Tétel felviteli hiba")});
    form->TetelNevEdit->setFocus();
    key(form->TetelNevEdit, Qt::Key_Delete);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(form->PageControl->currentIndex(), 0);
    // The empty name lives in the dataset alone; the refused post left the stored one as it was.
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM szallitasmod WHERE kod = 1"), "Futár");
    // The refused row is still in edit, so the change is dropped before the window is destroyed.
    platform::ui::runAction([&] { ed().Visszavonas(); });
}

TEST_F(SzallitasmodTest, FeeItemAndPaymentMethodPickers)
{
    // The item has type 9, the same type the window is expected to preset as the picker's filter
    // further down.
    exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus) VALUES (700, 'Futárdíj', 9)");
    QVariantMap itemPresets;
    // The start is -1 so that the 0 expected later proves the picker was called; a variable
    // starting at 0 would pass without any call.
    int itemStart = -1;
    app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
        itemPresets = r.presets;
        itemStart = r.KeresettKod;
        return pick::PickResult{QStringLiteral("700"), {}};
    });
    int payStart = -1;
    app::services().picker<pick::FizetesmodPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
        payStart = r.KeresettKod;
        return pick::PickResult{QStringLiteral("3"), {}};
    });
    showForm(*form);
    at(1);
    QTest::mouseClick(form->TetelTorzsButton, Qt::LeftButton);
    // Row 1 has no linked item yet, so the picker is asked to start from code 0.
    EXPECT_EQ(itemStart, 0);
    EXPECT_EQ(itemPresets.value("tetelTipusSzuro").toInt(), 9);
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(form->TetelNevEdit->text(), "Futárdíj");
    form->FizetesmodEdit->setFocus();
    // F2 in the box opens the payment picker, which starts from the row's present method, 2, and
    // answers with 3.
    key(form->FizetesmodEdit, Qt::Key_F2);
    EXPECT_EQ(payStart, 2);
    EXPECT_EQ(form->FizetesmodEdit->text(), "Bankkártya");
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT kapcsolt_tetel || '/' || fizetesmod FROM szallitasmod WHERE kod = 1"), "700/3");
    // After the save the list shows the linked item's name in column 3, although the row stores
    // its code 700.
    EXPECT_EQ(columnTexts(*form, 3).value(0), "Futárdíj");
    // Del clears the payment method and posts.
    key(form->FizetesmodEdit, Qt::Key_Delete);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT fizetesmod FROM szallitasmod WHERE kod = 1"), "0");
    EXPECT_TRUE(form->FizetesmodEdit->text().isEmpty());
    // Leaving the picker without a choice changes nothing.
    app::services().picker<pick::FizetesmodPicker>() = std::make_shared<pick::FunctionPicker>([](const pick::PickRequest&) { return pick::PickResult{}; });
    QTest::mouseClick(form->FizetesmodTorzsButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Browse);
}

TEST_F(SzallitasmodTest, ASecondDefaultClearsTheFirstAndTheLookUpReadsAgainAfterClosing)
{
    TSzallitasmodInfo before;
    // This first read matters: it gives the look-up a chance to keep the old name, without which
    // the read at the end would prove nothing.
    lookupsOf(dm()).GetSzallitasmodInfo(2, QString(), before);
    ASSERT_EQ(before.nev, "Személyes átvétel");
    showForm(*form);
    at(2);
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName("alapertelmezett").setValue(1);
    ds().fieldByName("lang_0000040e").setValue(QStringLiteral("Átvétel a boltban"));
    platform::ui::runAction([&] { ed().Rogzites(); });
    // Row 1 was seeded as the default. Had the save of row 2 not cleared it, both codes would
    // stand in this list.
    EXPECT_EQ(scalar("SELECT string_agg(kod::text, ',') FROM szallitasmod WHERE alapertelmezett = 1"), "2");
    // The look-up is read again after the window has closed, so closing comes before the second
    // call.
    form->close();
    TSzallitasmodInfo after;
    lookupsOf(dm()).GetSzallitasmodInfo(2, QString(), after);
    EXPECT_EQ(after.nev, "Átvétel a boltban");
}

TEST_F(SzallitasmodTest, PickReturnsTheCodeAndLeavingReturnsNothing)
{
    showForm(*form);
    form->close();
    // pickRow() returns only when the choice is made, so the key press is queued beforehand and
    // runs inside the window's own event loop.
    QTimer::singleShot(0, form.get(), [&] {
        ASSERT_TRUE(ds().locate("kod", 2));
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    pick::PickRequest req;
    // The request asks for code 1 while the queued step moves to 2, so the result shows that the
    // row under the cursor counts and not the one asked for.
    req.KeresettKod = 1;
    EXPECT_EQ(form->pickRow(req).KivalasztottKod, "2");
    QTimer::singleShot(0, form.get(), [&] { form->Kilepes->trigger(); });
    watchdog(form.get());
    EXPECT_TRUE(form->pickRow({}).KivalasztottKod.isEmpty());
    // The window is used again after a pick, so choosing mode must be switched off when pickRow()
    // returns, also after leaving without a choice.
    EXPECT_FALSE(ed().KivalasztoMod);
}

// ---- exchange rates ------------------------------------------------------------------------------

class ArfolyamTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        seed([this](const QString& s) { exec(s); });
        form = std::make_unique<TDeviza_arfolyamForm>(dm());
    }
    void TearDown() override
    {
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    Dataset& ds() { return ed().query(); }
    // Reads the loaded page in the order of the dataset, as "EUR 2024-03-01". It moves the cursor
    // and leaves it past the last row, so a test that needs a certain row must locate it
    // afterwards.
    QStringList dates()
    {
        QStringList out;
        for (ds().first(); !ds().eof(); ds().next())
            out << ds().fieldByName("deviza_nev").asString() + u' ' + ds().fieldByName("datum").asDate().toString(Qt::ISODate);
        return out;
    }
    std::unique_ptr<TDeviza_arfolyamForm> form;
};

TEST_F(ArfolyamTest, NewestFirstFilteredToEuroAndNothingUpTo1900)
{
    showForm(*form);
    // Of four seeded rates two remain: USD falls to the euro filter the window opens with, and
    // 1900-06-01 to the lower limit on the day.
    EXPECT_EQ(dates(), QStringList({"EUR 2024-03-01", "EUR 2024-01-02"}));
    EXPECT_EQ(form->filterEdit("deviza_nev")->text(), "EUR");
    // The filters cleared: every currency, still nothing from 1900.
    form->setFilterPanelOpen(true);
    QTest::mouseClick(form->SzuresTorles, Qt::LeftButton);
    EXPECT_EQ(dates(), QStringList({"EUR 2024-03-01", "USD 2024-02-01", "EUR 2024-01-02"}));
    // A typed day and Enter.
    form->Edit_datum->setFocus();
    form->Edit_datum->setCursorPosition(0);
    // The digits are typed from position 0 without separators; the filter line below shows them as
    // 2024.02.01.
    QTest::keyClicks(form->Edit_datum, "20240201");
    key(form->Edit_datum, Qt::Key_Return);
    EXPECT_EQ(dates(), QStringList({"USD 2024-02-01"}));
    EXPECT_TRUE(ed().filterLine().contains("Változás dátuma:2024.02.01")) << ed().filterLine().toStdString();
    // A typed "_" is no wildcard.
    ed().setFilterValue("deviza_nev", "E_R");
    // The day filter is taken away, so that the empty list is due to the currency filter alone.
    form->setDatumSzuro({});
    ed().Frissit();
    EXPECT_TRUE(dates().isEmpty());
    // Shown again: still newest first, the filters as they were left.
    form->close();
    showForm(*form);
    EXPECT_EQ(ed().filterValue("deviza_nev"), "E_R");
}

TEST_F(ArfolyamTest, PagesOfTheRowLimit)
{
    exec("UPDATE _setup SET datareclimit = 50 WHERE userid = 'teszt'");
    // The days run from 2020-01-02 to 2020-04-28, all older than the seeded euro rates, so the
    // first row of page 1 stays 2024-03-01.
    exec("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) "
         "SELECT 'EUR', date '2020-01-01' + g, 380 + g FROM generate_series(1, 118) g");
    showForm(*form);
    // 118 new rates and the two seeded euro rates make 120; USD and the 1900 row are not counted.
    // At 50 a page that is 50, 50 and 20.
    EXPECT_EQ(ed().OsszesSor, 120);
    EXPECT_EQ(ed().pageCount(), 3);
    EXPECT_EQ(ds().recordCount(), 50);
    EXPECT_EQ(dates().value(0), "EUR 2024-03-01");
    EXPECT_FALSE(form->ElozoLap->isEnabled());
    EXPECT_TRUE(form->KovetkezoLap->isEnabled());
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    EXPECT_EQ(ed().Lap, 3);
    EXPECT_EQ(ds().recordCount(), 20);
    EXPECT_FALSE(form->KovetkezoLap->isEnabled());
    // Enter in a filter goes back to page 1.
    form->setFilterPanelOpen(true);
    // No day was typed: Enter alone runs the query again, and from page 3 the list must return to
    // page 1.
    key(form->Edit_datum, Qt::Key_Return);
    EXPECT_EQ(ed().Lap, 1);
}

TEST_F(ArfolyamTest, ANewRateStartsTodayAtOneAndZeroIsRefused)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(ds().fieldByName("datum").asDate(), QDate::currentDate());
    EXPECT_EQ(ds().fieldByName("huf_ertek").asDecimal(), platform::Decimal(1));
    choose(form->FirstField, QStringLiteral("USD"));
    // The new row starts with 1, which would be accepted, so the zero has to be put in by hand to
    // bring out the refusal.
    ds().fieldByName("huf_ertek").setValue(QVariant::fromValue(platform::Decimal(0)));
    dialogs->expect({QStringLiteral("Az \"Érték HUF-ban:\" mező értéke nem lehet nulla!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_TRUE(form->ErtekEdit->hasFocus());
    // The one USD rate is the seeded one, so the refused row did not reach the table.
    EXPECT_EQ(count("SELECT count(*) FROM deviza_arfolyam WHERE deviza_nev = 'USD'"), 1);
    // The currency box lists every currency but forint.
    QStringList offered;
    for (int i = 0; i < form->FirstField->count(); ++i) offered << form->FirstField->itemText(i);
    EXPECT_EQ(offered, QStringList({"EUR", "JPY", "USD"}));
}

// ---- the central bank's daily import --------------------------------------------------------------

QByteArray rateAnswer(const QString& rates)
{
    // The day is fixed here, and the tests compare the stored rows with 2024-03-04; the two belong
    // together.
    const QString xml = QStringLiteral("<MNBCurrentExchangeRates><Day date=\"2024-03-04\">%1</Day></MNBCurrentExchangeRates>")
                            .arg(rates);
    // The inner document travels as escaped text inside the result element, so the reader first
    // gets a string from the envelope and then has to parse that string as XML of its own.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                          "<GetCurrentExchangeRatesResponse xmlns=\"http://www.mnb.hu/webservices/\">"
                          "<GetCurrentExchangeRatesResult>%1</GetCurrentExchangeRatesResult>"
                          "</GetCurrentExchangeRatesResponse></s:Body></s:Envelope>")
        .arg(xml.toHtmlEscaped())
        .toUtf8();
}

// The value has a decimal comma and holds for `unit` pieces of the currency: unit 100 with 256,39
// means 2.5639 for one.
QString rate(const char* curr, const char* unit, const char* value)
{
    return QStringLiteral("<Rate unit=\"%1\" curr=\"%2\">%3</Rate>").arg(QLatin1String(unit), QLatin1String(curr), QLatin1String(value));
}

// Starts from the rate window's fixture but with no rates and without USD, so the firm's
// currencies are EUR and JPY and each row found later came from the import.
class MnbImportTest : public ArfolyamTest {
protected:
    void SetUp() override
    {
        ArfolyamTest::SetUp();
        exec("DELETE FROM deviza_arfolyam");
        exec("DELETE FROM deviza WHERE nev = 'USD'");
        IniFunct::MainTable.Maker.MnbService = http.url() + QStringLiteral("/arfolyamok.asmx");
        // The handler reads `answer` at each request, so a test can change the member between two
        // imports without setting a new handler.
        http.handle([this](const QByteArray&, const QByteArray&) { return answer; });
    }
    testsupport::FakeHttp http;
    testsupport::FakeHttp::Page answer;
};

TEST_F(MnbImportTest, WithTheWindowHiddenTheFirmsCurrenciesAreStoredOnce)
{
    // USD is in the answer but no longer among the firm's currencies, so two of the three rates
    // are stored.
    answer.body = rateAnswer(rate("EUR", "1", "392,35") + rate("USD", "1", "360,1") + rate("JPY", "100", "256,39"));
    bool progressShown = false;
    QTimer probe;
    // The check runs every millisecond whenever the import lets events through, and the flag stays
    // set once the progress window was seen, even if it is hidden again by the end.
    QObject::connect(&probe, &QTimer::timeout, [&] { progressShown = progressShown || Progress_Form().isVisible(); });
    probe.start(1);
    expect("Az MNB napi árfolyam frissítése elkészült!");
    const mnb::ImportResult r = form->MNB1Execute();
    probe.stop();
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_FALSE(progressShown);
    EXPECT_FALSE(Progress_Form().isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM deviza_arfolyam"), 2);
    // 256,39 for 100 yen is divided by the unit: 2.5639, shown with the column's six decimals.
    EXPECT_EQ(scalar("SELECT huf_ertek::text FROM deviza_arfolyam WHERE deviza_nev = 'JPY'"), "2.563900");
    // The filters are cleared for the next showing.
    EXPECT_TRUE(ed().filterValue("deviza_nev").isEmpty());
    EXPECT_TRUE(form->filterEdit("deviza_nev")->text().isEmpty());
    EXPECT_FALSE(ds().isActive());

    // The same answer again: both rates of that day are already stored, so nothing is inserted and
    // the count stays at 2.
    expect("Az MNB napi árfolyam frissítése elkészült!");
    EXPECT_EQ(form->MNB1Execute().inserted, 0);
    EXPECT_EQ(count("SELECT count(*) FROM deviza_arfolyam"), 2);
    EXPECT_TRUE(audit("DEVIZA ÁRFOLYAM").isEmpty());
}

TEST_F(MnbImportTest, OnScreenTheListShowsTheNewRatesAndAFailureSaysWhy)
{
    showForm(*form);
    answer = {500, "<html>boom</html>"};
    // Only the fixed beginning of the message is compared; the reason follows after the line
    // break.
    expectContaining("Az MNB napi árfolyam frissítése nem sikerült!\n");
    form->MNB1->trigger();
    EXPECT_EQ(count("SELECT count(*) FROM deviza_arfolyam"), 0);
    answer = {200, rateAnswer(rate("EUR", "1", "392,35") + rate("JPY", "100", "256,39"))};
    expect("Az MNB napi árfolyam frissítése elkészült!");
    form->MNB1->trigger();
    // Both rates have the same day, so their order in the list is not relied on and the texts are
    // sorted first. JPY being listed also shows that the euro filter from the opening no longer
    // applies.
    QStringList both = dates();
    both.sort();
    EXPECT_EQ(both, QStringList({"EUR 2024-03-04", "JPY 2024-03-04"}));
    // "info" shows the service's answer in a plain box.
    answer = {200, QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                  "<GetInfoResponse xmlns=\"http://www.mnb.hu/webservices/\"><GetInfoResult>%1"
                                  "</GetInfoResult></GetInfoResponse></s:Body></s:Envelope>")
                       .arg(QStringLiteral("<MNBExchangeRatesQueryValues/>").toHtmlEscaped())
                       .toUtf8()};
    // The expected text has its angle brackets back: the escaped result was decoded once before it
    // was shown.
    expect("<MNBExchangeRatesQueryValues/>");
    QTest::mouseClick(form->InfoButton, Qt::LeftButton);
}

} // namespace
