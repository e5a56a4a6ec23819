// The header look-ups of a document: the cash desks and bank accounts
// offered for the payment and their default, the payment deadline, what a
// new payment or shipping method changes, the Delete rules and the keys of
// the look-up edits in the window.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include "data/ini_funct_settings.h"
#include "data/pick_reference.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_lookups.h"

namespace {

using documents::entry::DocumentSession;
using platform::Decimal;
using platform::ui::DialogButton;

// The parse result is dereferenced unchecked, so the text must be a valid decimal number.
Decimal D(const char* text) { return *Decimal::parse(std::string_view(text)); }

// The partner most tests use: payment method 1, no cash desk of its own, and a 10 % discount that
// is tied to payment method 2.
constexpr int kVevo = 504;
constexpr int kPenztarosVevo = 506; // names cash desk 1 as its own
constexpr int kEuroPenztarosVevo = 507; // names the euro cash desk

// Handed to the scripted dialog service as the expected question, so the text has to follow the
// session's wording, the carriage return included.
const QString kArfelulvizsgalat = QStringLiteral(
    "Partner vagy fizetésmód változás kihatással lehet az eladási árra,\rezért most az árak felülvizsgálatra "
    "kerülnek. Jóváhagyja az eladásiár felülvizsgálatát?");

// Runs each test on one database that is seeded once for the suite; SetUp puts the settings back,
// so a test may change them freely, but rows it adds to other tables stay unless it deletes them.
// The tests build a document with session(), write header fields through head() and read the
// reaction of the session back with num() or value(). A picker is replaced through answer(), which
// must be called before the click or key that opens it.
class LookupsTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // The cash desks and accounts are chosen so that each way to a default ends in a different
        // row. In HUF, desk 2 is linked to warehouse 1 and desk 7 to warehouse 2, desk 1 belongs
        // to no warehouse, and no HUF desk is marked as default. Account 3 is the HUF default,
        // account 5 and desk 6 the EUR ones. Shipping method 1 carries payment method 2, while
        // method 2 carries 0, meaning none.
        openDatabase("document_lookups", QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, jellemzo_penzeszkoz_kod)
  VALUES (504, 'Vevő Bt', 1, 1, '4444', 'Szeged', 'Tisza u. 4', 0),
         (506, 'Pénztáros Kft', 1, 1, '1111', 'Budapest', 'Fő u. 1', 1),
         (507, 'Euró Kft', 1, 1, '1111', 'Budapest', 'Fő u. 2', 6);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban)
  VALUES (1, 'Központ', 1, 1), (2, 'Telephely', 1, 1);
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2);
INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2000-01-01', 400);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, alapertelmezett, kapcsolt_telephely)
  VALUES (1, 'Házipénztár', 1, 'HUF', 0, 0), (2, 'Bolti pénztár', 1, 'HUF', 0, 1),
         (3, 'OTP', 2, 'HUF', 1, 0), (4, 'K&H', 2, 'HUF', 0, 0), (5, 'Euró számla', 2, 'EUR', 1, 0),
         (6, 'Euró pénztár', 1, 'EUR', 1, 0), (7, 'Telephelyi pénztár', 1, 'HUF', 0, 2);
INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod) VALUES (1, 10, 'Átutalási kedvezmény', 2);
INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (504, 1);
INSERT INTO szallitasmod (kod, lang_0000040e, fizetesmod) VALUES (1, 'Futár', 2), (2, 'Személyes átvétel', 0);
INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes) VALUES (1, 504, 'Szeged', 'Csarnok', 'II. ütem');
)SQL") + testsupport::goodsSql(50));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The tests share the database, so these settings are written again before each one; a
        // value left over from an earlier test would change which movement type a new document
        // starts with.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 0, szamla_mozgasnem = 6, szallito_mozgasnem = 5, "
                                                        "raktarak_kozotti_mozgasnem = 3 WHERE userid = 'admin'"));
        // The pricing setting and the automatic deadline are the two that tests here switch on;
        // this turns them off again for the next test.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = '', egysegar_tizedes_jegyeinek_szama = 2, "
                                                        "arazasimod = 0, projektkezeles = 0, fizetesi_hatarido_automatikus_szamitas = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        // Closes the look-up tables, so that a test does not go on with rows opened before it.
        for (const char* t : {"fizetesmod", "szallitasmod", "deviza"}) CloseLookup(dm(), QLatin1String(t));
    }

    void TearDown() override
    {
        // These picker slots live in app::services() and outlast the test, while the functions put
        // in them may hold pointers or references to its local variables. Emptying them here keeps
        // a later test from calling into variables that are gone.
        app::services().picker<pick::FizetesmodPicker>() = nullptr;
        app::services().picker<pick::SzallitasmodPicker>() = nullptr;
        app::services().picker<pick::ProjektPicker>() = nullptr;
        app::services().picker<pick::FokonyviszamPicker>() = nullptr;
        // Fails the test when the dialog service still reports unanswered boxes; their texts are
        // joined into the message.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
    }

    // A prepared document of `kind` for `partner`, from warehouse `forras` into `cel`.
    std::unique_ptr<DocumentSession> session(int kind, int partner = kVevo, int forras = 1, int cel = 0,
                                             bool interactive = false, int mozgasnem = 0)
    {
        // The steps follow the start of the window: kind first, then FormShow, then the timer
        // step, called directly instead of waiting for the timer. Header fields are written after
        // that, on a prepared document.
        auto s = std::make_unique<DocumentSession>(dm());
        s->setInteractive(interactive);
        s->pressTypeButton(kind);
        s->FormShow();
        s->Timer5Timer();
        head(*s, "partner_kod", partner);
        // Comes before the warehouses because a movement type can preset them; written later, it
        // could replace the ones the test asked for. With 0 the document keeps the type it was
        // prepared with.
        if (mozgasnem != 0) head(*s, "mozgasnem_kod", mozgasnem);
        head(*s, "forras_raktar_kod", forras);
        head(*s, "cel_raktar_kod", cel);
        // Leaves the header in Browse state, so a test can tell later whether something opened it
        // for editing again.
        s->model().FejMemoryTable.post();
        return s;
    }
    // Writes one header field the way an edit in the window would: the session reacts to the write
    // at once, and the tests read the result without posting.
    static void head(DocumentSession& s, const char* field, const QVariant& v)
    {
        // A table already in edit or insert state is written to directly; edit() is called just
        // from Browse. The change stays unposted, so a test that needs a stored header posts it
        // itself.
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    static QVariant value(DocumentSession& s, const char* field)
    {
        return s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).value();
    }
    // An empty field reads as 0, the same value the header uses for "nothing chosen".
    static int num(DocumentSession& s, const char* field) { return value(s, field).toInt(); }
    // The picker answers `code` (empty: left without choosing) and records the request.
    template <typename Slot>
    static void answer(const QString& code, pick::PickRequest* seen = nullptr)
    {
        // The code is captured by value but the request goes out through a bare pointer, so the
        // variable behind `seen` must live as long as the picker may be called. A later answer()
        // for the same slot replaces this one.
        app::services().picker<Slot>() = std::make_shared<pick::FunctionPicker>([code, seen](const pick::PickRequest& r) {
            if (seen) *seen = r;
            return pick::PickResult{code, {}};
        });
    }
};

// ---- the cash-instrument list and its default -----------------------------------------------

struct CashCase {
    // Shown by SCOPED_TRACE, so a failing check names its case.
    const char* what;
    int fizmod;
    const char* deviza;
    // Decides whether a desk of the partner's own competes: 504 names none, 506 desk 1, 507 the
    // euro desk 6.
    int partner;
    // 0 means no warehouse on that side. A linked desk is expected where one side alone is filled;
    // the cases with both sides filled expect another choice.
    int forras, cel;
    // 1 for cash desks, 2 for bank accounts, as in penzeszkoz_nevek.tipus.
    int tipus;     // what the list offers
    int expected;  // the default taken
};

TEST_F(LookupsTest, CashInstrumentListAndItsDefault)
{
    // The order of preference can be followed in the cash cases. Source warehouse 1 alone gives
    // its linked desk 2 although partner 506 names desk 1; target 2 alone gives desk 7; with both
    // warehouses set no link counts and the partner's desk 1 is taken. Partner 507 names desk 6,
    // which is in EUR and so no choice on a HUF document; as no HUF desk is a default, the first
    // row wins. That is desk 2, "Bolti pénztár", not the lowest code.
    const CashCase cases[] = {
        {"a card is paid at once, yet into a bank account: the default one", 3, "HUF", kVevo, 1, 2, 2, 3},
        {"a deferred payment offers bank accounts too", 2, "HUF", kVevo, 1, 2, 2, 3},
        {"an issue takes the desk of the source warehouse before the partner's", 1, "HUF", kPenztarosVevo, 1, 0, 1, 2},
        {"a receipt takes the desk of the target warehouse", 1, "HUF", kPenztarosVevo, 0, 2, 1, 7},
        {"without a linked desk the partner's own", 1, "HUF", kPenztarosVevo, 1, 2, 1, 1},
        {"a partner's desk of another currency is not taken; no default: the first", 1, "HUF", kEuroPenztarosVevo, 1, 2,
         1, 2},
        {"a default of another currency is never taken; the document's own is", 2, "EUR", kVevo, 1, 2, 2, 5},
        {"the partner's euro desk on a euro document", 1, "EUR", kEuroPenztarosVevo, 1, 2, 1, 6},
    };
    for (const CashCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = session(5, c.partner, c.forras, c.cel);
        head(*s, "deviza_nev", QString::fromLatin1(c.deviza));
        head(*s, "fizetesmod_kod", c.fizmod);
        // Refreshes once more on the finished header, so the checks do not depend on which of the
        // writes above set off a refresh.
        s->PenzeszkozListaFrissites();
        TZQuery& q = *s->penzeszkoz_nevekZQuery;
        ASSERT_TRUE(q.isActive());
        ASSERT_FALSE(q.isEmpty());
        // Rows of other currencies may be in the list, but behind those of the document. One own
        // row after a foreign one clears ownFirst: HUF, HUF, EUR passes, HUF, EUR, HUF does not.
        bool ownFirst = true, seenOther = false;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.fieldByName("tipus").asInteger(), c.tipus);
            const bool own = q.fieldByName("deviza_nev").asString() == QLatin1String(c.deviza);
            if (own && seenOther) ownFirst = false;
            seenOther = seenOther || !own;
        }
        EXPECT_TRUE(ownFirst) << "the document's currency comes first";
        EXPECT_EQ(num(*s, "penzeszkoz_kod"), c.expected);
        EXPECT_TRUE(q.fieldByName("szoveg").asString().endsWith(")"));
    }
}

// No refresh is called here: the writes to the header alone have to bring the new list and
// default. The default moves from desk 2, linked to source warehouse 1, to the default account 3
// on transfer, and to desk 7 once the document is cash again with warehouse 2 as its target.
TEST_F(LookupsTest, TheListFollowsThePaymentMethodAndTheWarehouses)
{
    auto s = session(5, kVevo, 1, 0);
    head(*s, "fizetesmod_kod", 1);
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 2);
    head(*s, "fizetesmod_kod", 2);
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 3);
    head(*s, "fizetesmod_kod", 1);
    head(*s, "forras_raktar_kod", 0);
    head(*s, "cel_raktar_kod", 2);
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 7);
}

// The list's rows depend on the kind of instrument and the currency only:
// while those stay, a new warehouse chooses again from the rows this document
// read; another kind or currency, or the next document, reads the table again.
TEST_F(LookupsTest, TheListIsReadAgainForAnotherKindCurrencyOrDocument)
{
    // First reading of the cash desks, made before desk 8 exists.
    auto s = session(5, kVevo, 1, 0);
    head(*s, "fizetesmod_kod", 1);
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 2);
    // Walks the rows the query holds now without reopening it, so the answer tells whether the
    // table was read after desk 8 came in. It moves the query's cursor to the row found or to the
    // end.
    const auto ujPenztar = [&s] {
        TZQuery& q = *s->penzeszkoz_nevekZQuery;
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("kod")).asInteger() == 8) return true;
        return false;
    };
    // Desk 8 is a HUF desk linked to warehouse 2, just like desk 7, so it would be a candidate if
    // the list were read again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, alapertelmezett, "
                                                    "kapcsolt_telephely) VALUES (8, 'Új pénztár', 1, 'HUF', 0, 2)"));
    // The database outlives the test, and an extra desk for warehouse 2 could change the defaults
    // other tests expect; the guard removes it on every way out of the test.
    const auto torles = qScopeGuard([] { dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM penzeszkoz_nevek WHERE kod = 8")); });
    head(*s, "forras_raktar_kod", 0);
    head(*s, "cel_raktar_kod", 2);
    // The choice moves to desk 7 for the new target, yet desk 8 is absent: the rows were reused.
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 7);
    EXPECT_FALSE(ujPenztar());
    // Going to bank accounts and back changes the kind of instrument twice, so the cash desks are
    // read anew and desk 8 appears.
    head(*s, "fizetesmod_kod", 2);
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 3);
    head(*s, "fizetesmod_kod", 1);
    EXPECT_TRUE(ujPenztar());

    // Deleted while the list still holds it. The next document has the same kind and currency as
    // the last one, so desk 8 would stay visible if its rows were carried over. The guard's later
    // delete then simply finds no row.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM penzeszkoz_nevek WHERE kod = 8"));
    // Starts the next document in the same session; its header has to be filled again.
    s->ClearTempTable();
    head(*s, "partner_kod", kVevo);
    head(*s, "forras_raktar_kod", 1);
    head(*s, "fizetesmod_kod", 1);
    s->model().FejMemoryTable.post();
    EXPECT_FALSE(ujPenztar());
    EXPECT_EQ(num(*s, "penzeszkoz_kod"), 2);
}

// ---- payment method and deadline ---------------------------------------------------------------

struct DeadlineCase {
    const char* what;
    int automatikus;   // _setup_main.fizetesi_hatarido_automatikus_szamitas
    int fizmod;
    int forrasFajta;   // kind of the source document (0: none)
    // Worked out from the two dates of the test and the 8 days that payment method 2 allows.
    QDate expected;
};

TEST_F(LookupsTest, DeadlineBySettingDeferralAndProformaSource)
{
    // The two dates lie nine days apart, so the result shows which one was the base: 8 days from
    // the fulfilment date give 18 May, from the date of issue 9 May.
    const QDate kelte(2024, 5, 1), telj(2024, 5, 10);
    const DeadlineCase cases[] = {
        {"deferred: from the fulfilment date", 0, 2, 0, telj.addDays(8)},
        {"deferred, automatic setting: from the date of issue", 1, 2, 0, kelte.addDays(8)},
        {"immediate: the date of issue", 0, 1, 0, kelte},
        {"a proforma source: the fulfilment date", 0, 2, 9, telj},
        {"another source kind keeps the method's days", 0, 2, 10, telj.addDays(8)},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the session is made, so the whole document is prepared under the setting
        // of its case.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetesi_hatarido_automatikus_szamitas = $1"), {c.automatikus});
        auto s = session(5);
        head(*s, "kelte", kelte);
        head(*s, "telj_datum", telj);
        // The code has to be non-zero for the document to have a source; what separates the last
        // two cases is the source's kind, 9 or 10.
        head(*s, "forras_bizonylat_kod", c.forrasFajta ? 77 : 0);
        head(*s, "forras_bizonylat_fajta", c.forrasFajta);
        pick::PickRequest seen;
        // In the "immediate" case the picker returns method 1, which the header already has, and
        // the deadline still has to come out as the date of issue.
        answer<pick::FizetesmodPicker>(QString::number(c.fizmod), &seen);
        s->SpeedButton_fizetesmodClick();
        EXPECT_EQ(seen.KeresettKod, 1); // the partner's method
        EXPECT_EQ(num(*s, "fizetesmod_kod"), c.fizmod);
        EXPECT_EQ(value(*s, "fiz_hatarido").toDate(), c.expected);
    }
}

TEST_F(LookupsTest, APickerLeftWithoutAChoiceChangesNothing)
{
    auto s = session(5);
    // A date no calculation here would give, so any recalculation of the deadline would show.
    head(*s, "fiz_hatarido", QDate(2030, 1, 1));
    // Posted first, because the last check wants the table still in Browse: leaving a picker must
    // not even open the header for editing.
    s->model().FejMemoryTable.post();
    answer<pick::FizetesmodPicker>(QString());
    s->SpeedButton_fizetesmodClick();
    answer<pick::SzallitasmodPicker>(QString());
    s->SpeedButton_szallitasmodClick();
    EXPECT_EQ(num(*s, "fizetesmod_kod"), 1);
    EXPECT_EQ(value(*s, "fiz_hatarido").toDate(), QDate(2030, 1, 1));
    EXPECT_EQ(s->model().FejMemoryTable.state(), platform::db::DatasetState::Browse);
}

TEST_F(LookupsTest, APaymentMethodChangeRepricesLinesWhenTheDiscountDiffers)
{
    // The repricing depends on this setting, which SetUp keeps at 0 for the other tests.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arazasimod = 1"));
    // Interactive, because the change of method has to ask its question, which the scripted
    // service then answers.
    auto s = session(5, kVevo, 1, 0, true, 6);
    head(*s, "fizetesmod_kod", 1);
    s->model().FejMemoryTable.post();
    auto& t = s->model().MemoryTable;
    t.append();
    t.fieldByName("tetel_kod").setValue(100);
    QString progress;
    // Fills the line from the item record, its price included; the item code is written first, and
    // the quantity after it, before the line is posted.
    s->lines().GetTetelData(100, progress);
    t.fieldByName("mennyiseg").setValue(QVariant::fromValue(D("1")));
    t.post();
    // Starting point for the rest: under payment method 1 the partner has no discount, so the line
    // carries the full price. An ASSERT, since the later prices mean nothing without it.
    ASSERT_EQ(t.fieldByName("netto_egysegar").asDecimal(), D("100"));
    // Cash to card: no discount either way, no question, the price stays.
    head(*s, "fizetesmod_kod", 3);
    // The text beside the code follows the code by itself.
    EXPECT_EQ(value(*s, "fizetesmod_str").toString(), "Bankkártya");
    EXPECT_EQ(t.fieldByName("netto_egysegar").asDecimal(), D("100"));
    // Transfer brings the partner's 10 %: the lines are priced again.
    m_boxes.expect(kArfelulvizsgalat, DialogButton::Yes);
    // The expected answer and the picker are both set up before the click, as the question comes
    // up while the click is still being handled.
    answer<pick::FizetesmodPicker>(QStringLiteral("2"));
    s->SpeedButton_fizetesmodClick();
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName("partner_kedvezmeny").asDecimal(), D("10"));
    // Back to the line before reading its price, wherever the repricing left the cursor: 100 less
    // 10 % is 90.
    t.first();
    EXPECT_EQ(t.fieldByName("netto_egysegar").asDecimal(), D("90"));
    EXPECT_EQ(value(*s, "fizetesmod_str").toString(), "Átutalás");
}

TEST_F(LookupsTest, DeleteClearsTheMethodOnlyOnASupplierOrder)
{
    for (int kind : {5, 11}) {
        SCOPED_TRACE(kind);
        // A supplier order brings goods in, so it gets warehouse 1 as target and no source; the
        // invoice has it the other way round.
        auto s = session(kind, kVevo, kind == 11 ? 0 : 1, kind == 11 ? 1 : 0);
        head(*s, "fizetesmod_kod", 2);
        // The key counts as handled for both kinds, also on the invoice, where it changes nothing.
        EXPECT_TRUE(s->DBEdit_fizetesmod_strKeyDown(Qt::Key_Delete));
        // A cleared method is code 0 and is shown as "-", not as an empty text.
        EXPECT_EQ(num(*s, "fizetesmod_kod"), kind == 11 ? 0 : 2);
        EXPECT_EQ(value(*s, "fizetesmod_str").toString(), kind == 11 ? "-" : "Átutalás");
    }
}

// ---- shipping, currency, project, ledger account -------------------------------------------------

TEST_F(LookupsTest, ShippingSetsThePaymentMethodAndTheDeadline)
{
    // Both dates are set before the pick: shipping method 1 brings payment method 2, whose 8 days
    // from 10 May give the deadline of 18 May.
    auto s = session(5);
    head(*s, "kelte", QDate(2024, 5, 1));
    head(*s, "telj_datum", QDate(2024, 5, 10));
    answer<pick::SzallitasmodPicker>(QStringLiteral("1"));
    s->SpeedButton_szallitasmodClick();
    EXPECT_EQ(num(*s, "szallitasmod_kod"), 1);
    EXPECT_EQ(value(*s, "szallitasmod_str").toString(), "Futár");
    EXPECT_EQ(num(*s, "fizetesmod_kod"), 2);
    EXPECT_EQ(value(*s, "fiz_hatarido").toDate(), QDate(2024, 5, 18));
    // A method without a payment method leaves the payment as it is.
    answer<pick::SzallitasmodPicker>(QStringLiteral("2"));
    s->SpeedButton_szallitasmodClick();
    EXPECT_EQ(value(*s, "szallitasmod_str").toString(), "Személyes átvétel");
    EXPECT_EQ(num(*s, "fizetesmod_kod"), 2);
}

TEST_F(LookupsTest, CurrencyProjectAndLedgerAccount)
{
    auto s = session(5);
    pick::PickRequest seen;
    answer<pick::DevizaPicker>(QStringLiteral("EUR"), &seen);
    // Goes through the edit's key handler, which hands the current currency to the picker as its
    // starting code.
    EXPECT_TRUE(s->DBEdit_deviza_nevKeyDown(Qt::Key_F2));
    EXPECT_EQ(seen.presets.value("KezdoKod").toString(), "HUF");
    EXPECT_EQ(value(*s, "deviza_nev").toString(), "EUR");

    // The project: limited to the partner on an invoice, not on a stock issue.
    answer<pick::ProjektPicker>(QStringLiteral("1"), &seen);
    // The invoice passes its partner to the picker as a filter. The text shown is made of the
    // project's site, description and note, joined with "; ".
    s->SpeedButton_projektClick();
    EXPECT_EQ(seen.presets.value("partner_kod").toInt(), kVevo);
    EXPECT_EQ(num(*s, "projekt"), 1);
    EXPECT_EQ(value(*s, "projekt_str").toString(), "Szeged; Csarnok; II. ütem");
    EXPECT_TRUE(s->DBEdit_projekt_strKeyDown(Qt::Key_Delete));
    EXPECT_EQ(num(*s, "projekt"), 0);
    EXPECT_EQ(value(*s, "projekt_str").toString(), "");
    // Delivery-note lines fix the project: the keys do nothing.
    head(*s, "projekt", 1);
    // Set directly in place of adding a line from a delivery note, and taken back below, before
    // the session is used again.
    s->lines().SzallitorolTetelVan = true;
    EXPECT_TRUE(s->DBEdit_projekt_strKeyDown(Qt::Key_Delete));
    EXPECT_EQ(num(*s, "projekt"), 1);
    s->lines().SzallitorolTetelVan = false;
    auto issue = session(2);
    seen = {};
    // The project picker set above is still in its slot and writes the request of the stock issue
    // into `seen`.
    issue->SpeedButton_projektClick();
    EXPECT_FALSE(seen.presets.contains("partner_kod"));

    // The line's ledger account.
    auto& t = s->model().MemoryTable;
    // The line stays in insert state through all the key presses and is cancelled at the end, so
    // it never has to pass the checks made on posting.
    t.append();
    t.fieldByName("tetel_nev").setValue(QStringLiteral("Szerelés"));
    t.fieldByName("kapcsolt_fokonyviszam").setValue(QStringLiteral("911"));
    answer<pick::FokonyviszamPicker>(QStringLiteral("9131"), &seen);
    // The account on the line, 911, goes to the picker as a preset and is replaced by the chosen
    // 9131; Delete then empties the field.
    EXPECT_TRUE(s->DBEdit_fokszamKeyDown(Qt::Key_F2));
    EXPECT_EQ(seen.presets.value("fokonyviszam").toString(), "911");
    EXPECT_EQ(t.fieldByName("kapcsolt_fokonyviszam").asString(), "9131");
    EXPECT_TRUE(s->DBEdit_fokszamKeyDown(Qt::Key_Delete));
    EXPECT_EQ(t.fieldByName("kapcsolt_fokonyviszam").asString(), "");
    t.cancel();
}

// ---- the keys of the window's look-up edits ---------------------------------------------------

TEST_F(LookupsTest, TheShippingEditHasItsOwnKeys)
{
    // Uses the real window and real key events, because the question is which handler each edit is
    // wired to; calling the session's handlers directly would not show that.
    TRaktarmozgasForm form(dm());
    form.pressTypeButton(5);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The window prepares the document when Timer5 fires; header fields written before that would
    // meet an unprepared document.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Timer5->isActive(), 2000);
    DocumentSession& s = form.session();
    head(s, "partner_kod", kVevo);
    head(s, "forras_raktar_kod", 1);
    head(s, "fizetesmod_kod", 1);
    s.model().FejMemoryTable.post();
    // Counted separately, so that a key reaching the handler of the other edit is noticed. The
    // pickers hold these counters by reference.
    int shippingPicks = 0, paymentPicks = 0;
    app::services().picker<pick::SzallitasmodPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest&) {
        ++shippingPicks;
        return pick::PickResult{QStringLiteral("1"), {}};
    });
    app::services().picker<pick::FizetesmodPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest&) {
        ++paymentPicks;
        return pick::PickResult{};
    });
    // Gives null when the control is missing or is no line edit; the ASSERT stops the test before
    // a key is sent to it.
    auto* shipping = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_szallitasmod_str")));
    ASSERT_NE(shipping, nullptr);
    QTest::keyClick(shipping, Qt::Key_F2);
    EXPECT_EQ(shippingPicks, 1);
    EXPECT_EQ(paymentPicks, 0);
    EXPECT_EQ(num(s, "szallitasmod_kod"), 1);
    // Payment method 2 came with the shipping method, not from the payment picker, whose counter
    // is still 0.
    EXPECT_EQ(num(s, "fizetesmod_kod"), 2);
    // Delete there clears neither the shipping nor the payment method.
    QTest::keyClick(shipping, Qt::Key_Delete);
    EXPECT_EQ(num(s, "szallitasmod_kod"), 1);
    EXPECT_EQ(num(s, "fizetesmod_kod"), 2);
    // F2 in the payment edit opens the payment picker; Delete on an invoice keeps the method.
    auto* payment = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_fizetesmod_str")));
    ASSERT_NE(payment, nullptr);
    QTest::keyClick(payment, Qt::Key_F2);
    // That picker returns an empty result, so the method stays at 2 and the Delete that follows
    // starts from a known value.
    EXPECT_EQ(paymentPicks, 1);
    QTest::keyClick(payment, Qt::Key_Delete);
    EXPECT_EQ(num(s, "fizetesmod_kod"), 2);
    EXPECT_EQ(payment->text(), "Átutalás");
    s.model().MemoryTable.cancel();
    form.session().KulsoFeltoltes = false;
    form.hide();
}

} // namespace
