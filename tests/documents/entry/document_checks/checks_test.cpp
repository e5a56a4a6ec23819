// The checks before a save: each refusal shows its message and writes
// nothing; the documents that pass reach the writer.

#include <functional>
#include <stdexcept>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include "data/dm_storno_tx.h"
#include "data/dm_connection.h"
#include "checks_fixture.h"

namespace checkstest {
namespace {

// Drives the checks that run before, and the follow-ups that run after, a save through
// DocumentSession::Ellenorzes_es_Rogzites. The table tests share one course per row: reset the
// shared database, bend it with SQL, build a session, change the header, queue the expected box,
// then call the save. A lambda in ellenorzesHorgok.rogzito takes the writer's place, so a test
// sees whether the checks let the document through and chooses the result they hand back. Other
// tests call the session's limits directly, or run the save inside a caller's transaction and then
// trigger the postponed follow-ups.
const QString kRogzitesiHiba = QStringLiteral("Rögzítési hiba");
const QString kKvota = QStringLiteral("Partner kvóta rendszer.");
const QString kNemMegfelelo = QStringLiteral("A bizonylaton megadott partner nem megfelelő a választott bizonylat fajtához!");
const QString kHatar = QStringLiteral(
    "Ezzel a bizonylattal meghaladja a tárgyhóban az 1,5M forintos készpénz forgalmi határt az érintett partnerral!");
// The question is the bare notice plus one sentence. Partner_kp_forgalom_teszt(true) shows this
// longer text and waits for an answer, while Partner_kp_forgalom_teszt(false) shows kHatar alone
// on screen, so both forms must keep the same beginning.
const QString kHatarKerdes = kHatar + QStringLiteral("\rEnnek ellenére folytatja a bizonylat létrehozását?");
// Shared by both tables: quota status 13 answered No must refuse the save, and the same text
// answered Yes must let it through.
const QString kKvota3 = QStringLiteral(
    "A partner vásárlási engedélye felfüggesztésre került, egyeztessen az ügyféllel!\r\rAmennyiben az egyeztetés "
    "során úgy ítéli meg,\rhogy a partner ezalkalmommal kiszolgálható, úgy nyomjon IGEN-t.");

using HeadFn = std::function<void(DocumentSession&)>;

// One refusal: the state to prepare, and the exact box it must raise. For a plain message the
// answer is Ok; where the box is a question, the answer is the No that turns it into a refusal.
struct Case {
    const char* name;
    int kind;
    int fizmod;
    bool sorok;
    const char* sqlBefore; // run before the session is made (the partner's record is read then)
    HeadFn header;         // changes after it: header fields, or the partner's quota status
    QString text;
    QString caption;
    DialogButton answer;
};

// Builds a header change to be run later, once the session exists. The field name is kept as a
// pointer, so pass a string literal; the value is copied. Unlike the fixture's head(), the change
// is posted at once, so the dataset is back in browse state afterwards.
HeadFn setHead(const char* field, QVariant v)
{
    // Calling edit() depends on the state because the header may already be in edit when the
    // function runs; after the post below, the next call starts from browse again.
    return [field, v](DocumentSession& s) {
        if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
        s.model().FejMemoryTable.fieldByName(QString::fromLatin1(field)).setValue(v);
        s.model().FejMemoryTable.post();
    };
}

// The partner's quota status set once the partner is on the document: putting
// it there tests the quota already.
HeadFn kvota(int statusz)
{
    // The session argument is ignored: the status goes straight into the partner table, behind the
    // session's back. That is what lets a test change the status while the session still holds an
    // earlier quota result.
    return [statusz](DocumentSession&) {
        mainConnectionOf(ChecksTest::dm()).exec(QStringLiteral("UPDATE partner SET kvota_engedely = $1::integer WHERE kod = 600"),
                                          {statusz});
    };
}

// The month's cash turnover with the customer before this document: one
// saved cash invoice of `brutto` forint this month.
void korabbiKpSzamla(const char* brutto)
{
    // Inserts a header without lines, since the turnover is taken from the header's total. All
    // three dates are today, which puts it in the current month, and payment method 1 makes it
    // cash. The amount is bound as text and cast to numeric by the database.
    mainConnectionOf(ChecksTest::dm()).exec(
        QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, fizetesmod_kod, kelte, datum, "
                       "telj_datum, forras_raktar_kod, cel_raktar_kod, brutto_arbevetel_vegosszeg_huf) "
                       "VALUES (5, 600, 1, current_date, current_date, current_date, 1, 0, $1::numeric)"),
        {QString::fromLatin1(brutto)});
}

// A cash invoice of 1 400 000 forint to the partner this month, and this
// document's gross total.
HeadFn mellettKpSzamla(int brutto)
{
    // Runs after the session is built, so the earlier invoice is in the table by the time the
    // checks look. With brutto 100001 the month comes to 1 400 000 + 100 001 = 1 500 001, one
    // forint over the limit.
    return [brutto](DocumentSession& s) {
        korabbiKpSzamla("1400000");
        // setHead only returns a function; the trailing (s) runs it on this session.
        setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(brutto)))(s);
    };
}

// Runs every row of the table in one test body and compares the database and the in-memory lines
// before and after each refused save.
TEST_F(ChecksTest, RefusalsShowTheirMessageAndWriteNothing)
{
    // Each row breaks one condition and leaves the rest as reset() and session() made them, so the
    // box can be traced to that condition. Limits are hit from the failing side: 2009-12-31 is one
    // day before the first accepted date, and 1 500 001 is one forint over the cash limit. The
    // quota rows also vary kind and payment: 12 refuses even a cash invoice, 1 refuses a deferred
    // one, and 11 refuses a delivery note although it is paid in cash.
    const std::vector<Case> cases = {
        {"no partner", 5, kAtutalas, true, "", setHead("partner_kod", 0),
         QStringLiteral("Nincs megadva partner a bizonylaton!"), kRogzitesiHiba, DialogButton::Ok},
        {"delivery ban", 4, kAtutalas, true, "UPDATE partner SET szallitolevel_tiltasa = 1 WHERE kod = 600", nullptr,
         QStringLiteral("Ennél a partnernél a szállítólevél készítés letíltásra került!"),
         QStringLiteral("Szállítólevél nem készíthető"), DialogButton::Ok},
        {"cash only", 5, kAtutalas, true, "UPDATE _setup SET szamla_fizmod_csak = 1", nullptr,
         QStringLiteral("Ön csak készpénzben megvalósuló fizetésmódot alkalmazhat a beállítás szerint!"), kRogzitesiHiba,
         DialogButton::Ok},
        {"immediate only", 5, kAtutalas, true, "UPDATE _setup SET szamla_fizmod_csak = 2", nullptr,
         QStringLiteral("Ön csak azonnali (helyben történő) fizetésmódot alkalmazhat a beállítás szerint!"),
         kRogzitesiHiba, DialogButton::Ok},
        {"no cash", 5, kKeszpenz, true, "UPDATE _setup SET szamla_fizmod_csak = 3", nullptr,
         QStringLiteral("Ön csak nem készpénzben megvalósuló fizetésmódot alkalmazhat a beállítás szerint!"),
         kRogzitesiHiba, DialogButton::Ok},
        {"deferred only", 5, kKeszpenz, true, "UPDATE _setup SET szamla_fizmod_csak = 4", nullptr,
         QStringLiteral("Ön csak halasztott fizetésmódot alkalmazhat a beállítás szerint!"), kRogzitesiHiba,
         DialogButton::Ok},
        {"group member without group id", 5, kAtutalas, true,
         "UPDATE partner SET adoszam = '12345676-4-13', adoszam_csoportos = '' WHERE kod = 600", nullptr,
         QStringLiteral("A csoportos adószám (-4- közepű) esetén meg kell adni a csoport azonosítót (-5- közepű) is !\r"
                        "A partnertörzsben pótolhatja ezt az adatot, majd újabb kiválasztással hívja be a partnert a "
                        "törzsből."),
         QStringLiteral("Adószám hiány hiba."), DialogButton::Ok},
        {"group number as tax number", 5, kAtutalas, true, "UPDATE partner SET adoszam = '12345676-5-13' WHERE kod = 600",
         nullptr,
         QStringLiteral("Az adószám mezőben megadott adószám csoportos közös adószám (-5-), ezt a \"Csoportos közös "
                        "adószám:\" mezőbe kell írni!"),
         QStringLiteral("Adószám rossz helyen"), DialogButton::Ok},
        {"bad check digit", 5, kAtutalas, true, "UPDATE partner SET adoszam = '12345677-2-13' WHERE kod = 600", nullptr,
         QStringLiteral("A kiválasztott partnernek az adószáma hibás!\rHIBA: A kapott érték CDV hibás"),
         QStringLiteral("Adószám technikai hiba."), DialogButton::Ok},
        {"reverse charge without tax number", 5, kAtutalas, true,
         "UPDATE partner SET adoszam = '', forditott_ados_nyiltkozat = 1 WHERE kod = 600", nullptr,
         QStringLiteral("A kiválasztott partnernek nincs a törzsben megadva az adószáma, és fordított adóra jogosultnak "
                        "van jelölve!"),
         QStringLiteral("Adószám hiány."), DialogButton::Ok},
        {"quota 2", 5, kAtutalas, true, "", kvota(2),
         QStringLiteral("A partner kvóta státusza alapján nem vásárolhat, lépjen kapcsolatba az üzletvezetővel!"), kKvota,
         DialogButton::Ok},
        {"quota 12", 5, kKeszpenz, true, "", kvota(12),
         QStringLiteral("A partner kvóta státusza alapján nem vásárolhat, lépjen kapcsolatba az üzletvezetővel!"), kKvota,
         DialogButton::Ok},
        {"quota 1 deferred", 5, kAtutalas, true, "", kvota(1),
         QStringLiteral("A partner kizárólag azonnali fizetésű vásárlásra jogosult a kvóta státusza alapján!"), kKvota,
         DialogButton::Ok},
        {"quota 11 on a delivery note", 4, kKeszpenz, true, "", kvota(11), QStringLiteral("A partner kizárólag azonnali fizetésű vásárlásra jogosult a kvóta státusza alapján!"),
         kKvota, DialogButton::Ok},
        {"quota 13 answered No", 5, kAtutalas, true, "", kvota(13),
         kKvota3, kKvota, DialogButton::No},
        {"collective partner on a delivery note", 4, kAtutalas, true, "UPDATE partner SET gyujto = 1 WHERE kod = 600",
         nullptr, kNemMegfelelo, kRogzitesiHiba, DialogButton::Ok},
        {"supplier on an invoice", 5, kAtutalas, true, "UPDATE partner SET partner_tipus = 2 WHERE kod = 600", nullptr,
         kNemMegfelelo, kRogzitesiHiba, DialogButton::Ok},
        {"supplier without ISO permission", 1, kAtutalas, true,
         "UPDATE partner SET partner_tipus = 2, iso_engedely = 0 WHERE kod = 600", nullptr,
         QStringLiteral("A beszállító ISO engedélye nem alkalmas a beszállításra!"), kRogzitesiHiba, DialogButton::Ok},
        {"no lines", 5, kAtutalas, false, "", nullptr, QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"),
         kRogzitesiHiba, DialogButton::Ok},
        {"no issue date", 5, kAtutalas, true, "", setHead("kelte", QVariant()),
         QStringLiteral("A bizonylat kelte mezőt kötelező kitölteni!"), kRogzitesiHiba, DialogButton::Ok},
        {"fulfilment 2009-12-31", 5, kAtutalas, true, "", setHead("telj_datum", QDate(2009, 12, 31)),
         QStringLiteral("A Teljesítés dátum mező nem lehet kisebb 2010.01.01-nél!"), kRogzitesiHiba, DialogButton::Ok},
        {"no fulfilment date", 4, kAtutalas, true, "", setHead("telj_datum", QVariant()),
         QStringLiteral("A Teljesítés dátum mezőt kötelező kitölteni!"), kRogzitesiHiba, DialogButton::Ok},
        {"due date 2009-12-31", 5, kAtutalas, true, "", setHead("fiz_hatarido", QDate(2009, 12, 31)),
         QStringLiteral("A Fizetési határidő mezőnem lehet kisebb 2010.01.01-nél!"), kRogzitesiHiba, DialogButton::Ok},
        {"no payment method", 5, 0, true, "", nullptr, QStringLiteral("A Fizetésimód mezőt kötelező kitölteni!"),
         kRogzitesiHiba, DialogButton::Ok},
        {"cash over the month's limit answered No", 5, kKeszpenz, true, "", setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(1500001))),
         kHatarKerdes, platform::ui::dialogCaption(), DialogButton::No},
    };
    // The order of the steps matters: the partner's record is read while the session is built, so
    // the SQL goes before it, and the header change needs a finished session.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp resets once per test, not per row; without this call the settings and partner data
        // of one row would still hold for the next.
        reset();
        if (c.sqlBefore && *c.sqlBefore) sql(c.sqlBefore);
        auto s = session(c.kind, c.fizmod, c.sorok);
        // A nullptr in the table gives an empty std::function, and calling that would throw.
        if (c.header) c.header(*s);
        // Taken after all preparation, so that a difference later can come only from the save
        // attempt itself.
        const QString elotte = pillanatkep();
        // 0 for the row without lines and 1 for the others; a refusal must leave either count as
        // it was.
        const int sorok = s->model().MemoryTable.recordCount();
        // Queued before the save because the scripted dialog answers from this list while the
        // check is running.
        expectBox(c.text, c.caption, c.answer);
        bool reached = false;
        // Only notes the call and writes nothing, so a row that wrongly passes its check shows up
        // in reached and not as a stray document.
        s->ellenorzesHorgok.rogzito = [&reached](int, bool, TBizonylat&) { reached = true; };
        TBizonylat b;
        // Starts from a non-zero key so that the 0 expected below proves the refusal cleared it;
        // with a fresh value the test could not tell.
        b.kod = 99;
        EXPECT_FALSE(s->Ellenorzes_es_Rogzites(0, true, b));
        EXPECT_FALSE(reached);
        EXPECT_EQ(b.kod, 0);
        EXPECT_EQ(pillanatkep(), elotte);
        // The document stays for the user to correct.
        EXPECT_EQ(s->model().MemoryTable.recordCount(), sorok);
        // TearDown looks at this too, but only at the end of the test. Checking here names the row
        // whose box did not come and keeps its leftover expectation from being blamed on a later
        // row.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << c.name;
    }
}

// The counterpart of the refusals: values just inside a limit, questions answered Yes, and
// document kinds that a check skips. Success means the recorder in reachesWriter was called.
TEST_F(ChecksTest, BoundaryCasesReachTheWriter)
{
    // Like Case but with at most one question, no caption, and always one line on the document.
    struct Pass {
        const char* name;
        int kind;
        int fizmod;
        const char* sqlBefore;
        HeadFn header;
        QString question; // answered Yes; empty: none asked
    };
    // Pairs with the refusal table. 1 500 000 in cash passes unasked and 1 500 001 asks; after an
    // earlier 1 400 000, a further 100 001 asks as well. The cash stock receipt brings the sum to
    // 2 900 001 and still asks nothing. Quota 2, which refuses an invoice, is ignored on kind 1,
    // and quota 11 lets a cash invoice through. Kind 11 passes with payment method 0.
    const std::vector<Pass> cases = {
        {"fulfilment 2010-01-01", 5, kAtutalas, "", [](DocumentSession& s) {
             // Moves all four dates to the first accepted day, so one row covers the lower bound
             // of both the fulfilment date and the due date.
             for (const char* f : {"Datum", "kelte", "telj_datum", "fiz_hatarido"}) setHead(f, QDate(2010, 1, 1))(s);
         }, {}},
        {"cash up to the limit", 5, kKeszpenz, "", setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(1500000))), {}},
        {"cash over the limit answered Yes", 5, kKeszpenz, "", setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(1500001))),
         kHatarKerdes},
        // A stock receipt in cash pays nothing: no cash limit, whatever the
        // month's cash invoices with the partner.
        {"cash stock receipt over the limit", 1, kKeszpenz, "UPDATE partner SET partner_tipus = 3 WHERE kod = 600",
         mellettKpSzamla(1500001), {}},
        {"cash invoice over the limit with the month's invoices", 5, kKeszpenz, "", mellettKpSzamla(100001),
         kHatarKerdes},
        {"supplier order without payment method", 11, 0, "UPDATE partner SET partner_tipus = 2 WHERE kod = 600", nullptr,
         {}},
        {"quota 13 answered Yes", 5, kAtutalas, "", kvota(13),
         kKvota3},
        {"quota 11 paid at once", 5, kKeszpenz, "", kvota(11), {}},
        {"quota on an untested kind", 1, kAtutalas, "UPDATE partner SET partner_tipus = 3 WHERE kod = 600", kvota(2), {}},
        {"collective partner on an invoice", 5, kAtutalas, "UPDATE partner SET gyujto = 1, adoszam = '' WHERE kod = 600",
         nullptr, {}},
    };
    for (const Pass& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The pointer is not tested for null here, so every row must give at least an empty
        // string.
        if (*c.sqlBefore) sql(c.sqlBefore);
        auto s = session(c.kind, c.fizmod);
        if (c.header) c.header(*s);
        // Rows without a question queue nothing; the check after the save then shows that a
        // question that was expected did come.
        if (!c.question.isEmpty()) m_boxes.expect(c.question, DialogButton::Yes);
        // reachesWriter also verifies that the save passes prev 0 and the transaction flag true on
        // to the writer unchanged.
        EXPECT_TRUE(reachesWriter(*s));
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << c.name;
    }
}

// Takes each question through two answers, and for each answer through three saves of one session:
// on screen, hidden, and as a preview.
TEST_F(ChecksTest, ConfirmationsOnScreenStopOnNoAndPassHidden)
{
    // A question that depends on the window being on screen, unlike the refusals above, which are
    // raised without setInteractive being called.
    struct Question {
        const char* name;
        int fizmod;
        const char* sqlBefore;
        HeadFn header;
        QString text;
        QString caption;
        bool inPreview; // asked in a preview too
    };
    // A box caption shared by the two owner rows, not a payment method; the method of each row is
    // in its second column.
    const QString fizmod = QStringLiteral("Fizetésmód megerősítés");
    // The first two rows depend on the owner's tax number, the third on a partner name with a
    // company form while the tax number is empty. The fulfilment row sets yesterday against an
    // issue date of today. That row and the project row are the two not repeated in a preview.
    const std::vector<Question> cases = {
        {"cash for one owner", kKeszpenz, "UPDATE tulajdonos SET adoszam = '90639540-2-13'", nullptr,
         QStringLiteral("A készítendő bizonylat készpénzes lesz!\r\rA bizonylatot ennek ellenére létrehozza?"), fizmod,
         true},
        {"payment method for another owner", kAtutalas, "UPDATE tulajdonos SET adoszam = '90962871-2-13'", nullptr,
         QStringLiteral("Fizetésmód helyes? Folytatódhat a bizonylat létrehozása?"), fizmod, true},
        {"company without tax number", kAtutalas, "UPDATE partner SET nev = 'Minta Kft.', adoszam = '' WHERE kod = 600",
         nullptr,
         QStringLiteral("A kiválasztott partnernek nincs a törzsben megadva az adószáma, viszont a neve alapján cég vagy "
                        "egyéni vállalkozó!\rA bizonylat lezárást ennek ellenére folytja?"),
         QStringLiteral("Adószám hiány."), true},
        {"fulfilment before the issue date", kAtutalas, "", setHead("telj_datum", QDate::currentDate().addDays(-1)),
         QStringLiteral("A Teljesítés dátum mező értéke kisebb a számla kelténél. A bizonylat rögzítését jóváhagyja?"),
         platform::ui::dialogCaption(), false},
        {"negative invoice", kAtutalas, "", setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(-100))),
         QStringLiteral("A számla végösszege nem lehet negatív!\rTermék / szolgálgatás visszavétre a korábban "
                        "értékesítésre használt számla jóváírását kezdeményezze!\r\rA bizonylatot ennek ellenére "
                        "létrehozza?"),
         QStringLiteral("Negatív végösszeg megerősítés"), true},
        {"no project", kAtutalas, "UPDATE _setup_main SET projektkezeles = 1", nullptr,
         QStringLiteral("Ez a bizonylat nem kapcsolódik egy projekthez sem, ennek ellenére rögzíthető?"),
         platform::ui::dialogCaption(), false},
    };
    for (const Question& c : cases) {
        SCOPED_TRACE(c.name);
        // Each answer gets its own reset and session, so nothing left from the No run can
        // influence the Yes run.
        for (DialogButton answer : {DialogButton::No, DialogButton::Yes}) {
            reset();
            if (*c.sqlBefore) sql(c.sqlBefore);
            auto s = session(5, c.fizmod);
            if (c.header) c.header(*s);
            s->setInteractive(true);
            expectBox(c.text, c.caption, answer);
            // The recorder must be reached exactly when the answer is Yes. It hands back an empty
            // TBizonylat, and the session is used again for the two saves below.
            EXPECT_EQ(reachesWriter(*s), answer == DialogButton::Yes);
            // Hidden (another window builds the document): no question.
            s->setInteractive(false);
            // Nothing is queued for this save: the same document that has just been questioned
            // must pass without a box.
            EXPECT_TRUE(reachesWriter(*s));
            // A preview asks only what concerns the copy too.
            s->setInteractive(true);
            // In the rows not asked in a preview the list stays empty, and the preview must reach
            // the writer all the same.
            if (c.inPreview) expectBox(c.text, c.caption, DialogButton::Yes);
            // The 1 is the preview flag; reachesWriter also checks that the writer receives the
            // same value.
            EXPECT_TRUE(reachesWriter(*s, 1));
            EXPECT_TRUE(m_boxes.unanswered().isEmpty());
        }
    }
}

// Covers what follows a successful save for owners picked by tax number. The hooks return made-up
// keys, so no document is written here.
TEST_F(ChecksTest, OwnersOwnFollowUps)
{
    // The summary of an invoice the customer gets by e-mail.
    sql("UPDATE tulajdonos SET adoszam = '91418337-2-13'");
    {
        auto s = session(5, kAtutalas);
        s->setInteractive(true);
        // Plays the writer by filling in the result. The summary is put together from these
        // fields: the number, payment method and total set here reappear word for word in the box
        // expected below.
        s->ellenorzesHorgok.rogzito = [](int, bool, TBizonylat& b) {
            b.kod = 77;
            b.bizonylatszam = QStringLiteral("SZ-2026/77");
            b.fizetesmod = QStringLiteral("Átutalás");
            b.szamla_kuldese_emailban = 3;
            b.vegosszeg = QStringLiteral("1270 HUF");
        };
        // No check follows in this block; if the summary does not appear, TearDown reports it as
        // unanswered.
        expectBox(QStringLiteral("Számla száma: SZ-2026/77\r\rFizetésmód: Átutalás\r\rVégösszeg: 1270 HUF"),
                  QStringLiteral("Bizonylat elkészült"));
        TBizonylat b;
        EXPECT_TRUE(s->Ellenorzes_es_Rogzites(0, true, b));
    }
    // The selling-price review after a goods receipt, on screen only.
    reset();
    // Must come after the reset, which puts back the common owner number and partner type.
    sql("UPDATE tulajdonos SET adoszam = '90639540-2-13'; UPDATE partner SET partner_tipus = 2 WHERE kod = 600");
    for (bool onScreen : {true, false}) {
        auto s = session(1, kAtutalas);
        s->setInteractive(onScreen);
        s->ellenorzesHorgok.rogzito = [](int, bool, TBizonylat& b) { b.kod = 88; };
        QList<int> reviewed;
        s->ellenorzesHorgok.egysegarEllenorzes = [&reviewed](int kod) { reviewed << kod; };
        TBizonylat b;
        EXPECT_TRUE(s->Ellenorzes_es_Rogzites(0, true, b));
        // The review must be handed the key the writer reported, 88, and just once; hidden, it
        // must not be called at all although the save succeeds.
        EXPECT_EQ(reviewed, onScreen ? QList<int>{88} : QList<int>{});
    }
}

// Calls the cash check directly. Its argument tells whether to ask: true raises the question and
// returns the answer, false gives at most a notice and passes.
TEST_F(ChecksTest, CashLimitCountsTheMonthsEarlierCashInvoices)
{
    // Every sum below starts from this 1 000 000, which leaves room for exactly 500 000 more.
    korabbiKpSzamla("1000000");
    {
        auto s = session(5, kKeszpenz);
        setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(500000)))(*s);
        // 1 000 000 + 500 000 is the limit itself, so it passes, and no box is queued.
        EXPECT_TRUE(s->limits().Partner_kp_forgalom_teszt(true));
        // The whole-forint value of the document counts: 500 000,4 rounds down.
        setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(D("500000.4")))(*s);
        EXPECT_TRUE(s->limits().Partner_kp_forgalom_teszt(true));
    }
    {
        auto s = session(5, kKeszpenz);
        // One forint more gives 1 500 001, the first total that asks.
        setHead("brutto_arbevetel_vegosszeg_HUF", QVariant::fromValue(Decimal(500001)))(*s);
        m_boxes.expect(kHatarKerdes, DialogButton::No);
        EXPECT_FALSE(s->limits().Partner_kp_forgalom_teszt(true));
        // Without asking it is a notice for a window on screen, and passes.
        EXPECT_TRUE(s->limits().Partner_kp_forgalom_teszt(false));
        s->setInteractive(true);
        // On screen the notice is the text without the closing question, and the result stays
        // true.
        m_boxes.expect(kHatar);
        EXPECT_TRUE(s->limits().Partner_kp_forgalom_teszt(false));
    }
    // One owner sees the month's turnover below the limit.
    sql("UPDATE tulajdonos SET adoszam = '91073981-2-13'");
    auto s = session(5, kKeszpenz);
    s->reloadSettings();
    s->setInteractive(true);
    // The figure leaves out the document being made, hence the plain 1 000 000 of the earlier
    // invoice. This owner gets the box although the limit is not reached, and the check still
    // passes.
    m_boxes.expect(QStringLiteral("Tárgyhavi készpénzes forgalom ezen bizonylat nélkül:\r\r1 000 000,-"));
    EXPECT_TRUE(s->limits().Partner_kp_forgalom_teszt(true));
}

// Changes the status in the table behind the session and watches when KvotaTeszt notices. Here the
// argument means "test again", not "ask" as in the cash check.
TEST_F(ChecksTest, QuotaResultIsRememberedUntilPartnerOrPaymentChangesOrForced)
{
    auto s = session(5, kAtutalas);
    EXPECT_TRUE(s->limits().KvotaTeszt(true));
    // The result is remembered together with the partner and payment method it was made for; these
    // two fields are the key that decides whether it may be reused.
    EXPECT_EQ(s->limits().HitelKeretPartnerKod, kVevo);
    EXPECT_EQ(s->limits().HitelKeretFizmodKod, kAtutalas);
    const QString tilt =
        QStringLiteral("A partner kvóta státusza alapján nem vásárolhat, lépjen kapcsolatba az üzletvezetővel!");
    // The table now says 2, but the remembered pair (600, 2) has not changed, so the unforced call
    // below still gives the old true.
    kvota(2)(*s);
    // Same pair: the last result without a message.
    EXPECT_TRUE(s->limits().KvotaTeszt(false));
    // Forced: tested again, and the new result is kept.
    m_boxes.expect(tilt);
    EXPECT_FALSE(s->limits().KvotaTeszt(true));
    kvota(0)(*s);
    // It works the other way round too: the status is back to 0, yet the remembered refusal holds
    // until a forced test replaces it.
    EXPECT_FALSE(s->limits().KvotaTeszt(false));
    EXPECT_TRUE(s->limits().KvotaTeszt(true));
    // Another payment method: tested again, by the method's change itself;
    // the next test of the same pair gives that result without a message.
    kvota(2)(*s);
    // Queued before the header change, because changing the payment method runs the test and shows
    // the message at once.
    m_boxes.expect(tilt);
    setHead("fizetesmod_kod", kKeszpenz)(*s);
    EXPECT_FALSE(s->limits().KvotaTeszt(false));
    // The remembered key has moved to the new method, which is why the call above answered without
    // a second box.
    EXPECT_EQ(s->limits().HitelKeretFizmodKod, kKeszpenz);
    // No payment method: passes without a test.
    setHead("fizetesmod_kod", 0)(*s);
    // The status is still 2 here and the test is forced; it passes only because the payment method
    // is 0.
    EXPECT_TRUE(s->limits().KvotaTeszt(true));
}

TEST_F(ChecksTest, QuotaNoticeShowsTheDebtsOnScreen)
{
    // reset() switches this report off again, so it applies to this test alone.
    sql("UPDATE _setup_main SET kvota_engedely_jelentes = 1");
    // An unpaid invoice issued 40 days ago and due 32 days ago. Being past due, its 1 234 567
    // counts in both the total debt and the overdue debt, while the delivery note figure stays 0.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, fizetesmod_kod, kelte, datum, telj_datum, "
        "fiz_hatarido, forras_raktar_kod, cel_raktar_kod, brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf) "
        "VALUES (5, 600, 2, current_date - 40, current_date - 40, current_date - 40, current_date - 32, 1, 0, "
        "1234567, 1234567)"));
    auto s = session(5, kAtutalas);
    // Set after the session is built, because putting the partner on the header already tests the
    // quota, before the notice has been queued.
    s->setInteractive(true);
    const QString datum = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd."));
    m_boxes.expect(QStringLiteral("A partner összes tartozása: 1 234 567 Ft\rNem számlázott szállítólevelei: 0 Ft\r"
                                  "Lejárt tartozása (")
                       + datum + QStringLiteral(") napon: 1 234 567 Ft"));
    // The notice does not refuse anything: the partner's status is 0, so the result is true.
    EXPECT_TRUE(s->limits().KvotaTeszt(true));
    // Hidden: no notice.
    s->setInteractive(false);
    EXPECT_TRUE(s->limits().KvotaTeszt(true));
}

// Separates a re-save from a first save by ElozmenyKod and replaces the status dialog with a
// counting hook.
TEST_F(ChecksTest, WorkSheetSavedAgainAsksForItsStatus)
{
    sql("INSERT INTO munkalap_statuszok (kod, statusz, hasznalatban) VALUES (1, 'Kész', 1) ON CONFLICT DO NOTHING");
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        auto s = session(25, kAtutalas);
        // A non-zero predecessor key is what makes this a re-save; no document with this key is
        // created here.
        s->ElozmenyKod = 123;
        int asked = 0;
        s->writer().mentesDialogusok.munkalapStatusz = [&asked, ok] {
            ++asked;
            return ok;
        };
        // The dialog's result decides: accepted, the writer is reached; cancelled, the save stops
        // before it.
        EXPECT_EQ(reachesWriter(*s), ok);
        EXPECT_EQ(asked, 1);
    }
    // Without the dialog (an automatic build) the re-save stops.
    auto s = session(25, kAtutalas);
    s->ElozmenyKod = 123;
    EXPECT_FALSE(reachesWriter(*s));
    // A new work sheet is not asked.
    auto uj = session(25, kAtutalas);
    // ElozmenyKod is left as the session set it, so the save passes even though no status dialog
    // is connected.
    EXPECT_TRUE(reachesWriter(*uj));
}

// Runs the same incomplete seller twice, under the common owner and under the one that refuses,
// with the same list of missing fields expected in both.
TEST_F(ChecksTest, PurchaseTicketWithMissingDataIsRefusedOnlyForTheOneOwner)
{
    // The seller has a name, address and tax number, nothing else.
    const QString hiany = QStringLiteral(
        "Hiányzó partner adatokkal felvásárlási jegy nem készíthető!\r\rHiányzó adatmezők: \r- Adóazonositó\r- TAJ\r"
        "- Születési dátum\r- Születési név\r- Anyja neve\r- FELIR\r- NÉBIH azonosító\r");
    for (bool tilt : {false, true}) {
        SCOPED_TRACE(tilt);
        reset();
        sql("UPDATE partner SET partner_tipus = 2 WHERE kod = 600");
        if (tilt) sql("UPDATE tulajdonos SET adoszam = '91073981-2-13'");
        auto s = session(14, kKeszpenz);
        s->reloadSettings();
        if (tilt) {
            // Refused on screen or not.
            expectBox(hiany, QStringLiteral("Adat hiányzik."));
            // The session is not put on screen, yet the box is expected and the save stops.
            EXPECT_FALSE(reachesWriter(*s));
        } else {
            // A notice on screen, then the save goes on.
            EXPECT_TRUE(reachesWriter(*s));
            // The same session saved again: the first pass, hidden, raised no box, and now the box
            // comes but the writer is still reached.
            s->setInteractive(true);
            expectBox(hiany, QStringLiteral("Adat hiányzik."));
            EXPECT_TRUE(reachesWriter(*s));
        }
    }
}

// Causes one refusal per field, hidden and on screen. The message is expected both times; only the
// focus request differs.
TEST_F(ChecksTest, FocusGoesToTheFieldOnlyOnScreen)
{
    struct Row {
        const char* field;
        QVariant value;
        bool sorok;
        QString text;
        QString control;
    };
    // The last row's header value does no harm; that row is refused because it has no lines, and
    // the focus goes to the grid.
    const std::vector<Row> rows = {
        {"telj_datum", QDate(2009, 12, 31), true, QStringLiteral("A Teljesítés dátum mező nem lehet kisebb 2010.01.01-nél!"),
         QStringLiteral("DBDateEdit_teljdatum")},
        {"partner_kod", 0, true, QStringLiteral("Nincs megadva partner a bizonylaton!"), QStringLiteral("DBEdit_partner_nev")},
        {"fizetesmod_kod", 0, true, QStringLiteral("A Fizetésimód mezőt kötelező kitölteni!"),
         QStringLiteral("DBEdit_fizetesmod_str")},
        {"fiz_hatarido", QVariant(), true, QStringLiteral("A Fizetési határidő mezőt kötelező kitölteni!"),
         QStringLiteral("DBDateEdit_fizhat")},
        {"hivszam", QStringLiteral("-"), false, QStringLiteral("Legalább egy tétel szükséges a bizonylaton!"),
         QStringLiteral("DBGridMAIN")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        for (bool onScreen : {false, true}) {
            auto s = session(5, kAtutalas, r.sorok);
            setHead(r.field, r.value)(*s);
            s->setInteractive(onScreen);
            // Emptied after the preparation, so that a name found below was put there by the
            // refused save.
            s->lines().FokuszKeres.clear();
            m_boxes.expect(r.text);
            // Created just before the save, so signals sent while the session was being built are
            // not counted.
            QSignalSpy focus(s.get(), &DocumentSession::startSetFocusRequested);
            TBizonylat b;
            EXPECT_FALSE(s->Ellenorzes_es_Rogzites(0, true, b));
            EXPECT_EQ(s->lines().FokuszKeres, onScreen ? r.control : QString());
            // A refusal leaves the focus where the check put it.
            EXPECT_EQ(focus.count(), 0);
        }
    }
}

// Leaves the rogzito hook unset, so passing the checks leads into the session's own writer.
TEST_F(ChecksTest, TheRealWriterRunsAfterTheLastCheck)
{
    // No recorder: the document goes to the writer itself. Whatever it made
    // of it, a key it reports is a header row that exists.
    auto s = session(5, kAtutalas);
    setHead("megjegyzes", QStringLiteral("átadva"))(*s);
    // Opened for editing and not posted, so the save itself has to close the edit; setHead would
    // have posted it.
    s->model().FejMemoryTable.edit();
    s->model().FejMemoryTable.fieldByName(QStringLiteral("hivszam")).setValue(QStringLiteral("H-1"));
    TBizonylat b;
    const bool saved = s->Ellenorzes_es_Rogzites(0, true, b);
    // Both outcomes are accepted, but they must agree: true goes with a key, false with key 0.
    EXPECT_EQ(saved, b.kod != 0);
    // The header being edited was posted for the writer.
    EXPECT_NE(s->model().FejMemoryTable.state(), platform::db::DatasetState::Edit);
    if (saved) {
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1::integer"), {b.kod}),
                  QStringLiteral("1"));
    }
}

// Saves once as a preview and once for real with the same shipping method, and counts the label
// files in a temporary folder.
TEST_F(ChecksTest, FollowUpsRunAfterARealSaveOnly)
{
    QTemporaryDir gls;
    ASSERT_TRUE(gls.isValid());
    // A process-wide setting, not part of the session or of reset(), so it is cleared at the end;
    // the folder disappears with this test.
    IniFunct::MainTable.specialis_kiegeszitesek.GLS_import_konyvtar = gls.path();
    // Updates the row if it already exists, so the shipping method has the needed setting in
    // either case.
    sql("INSERT INTO szallitasmod (kod, lang_0000040e, atadasi_pont_valaszto, hasznalatban) VALUES (11, 'GLS', 11, 1) "
        "ON CONFLICT (kod) DO UPDATE SET atadasi_pont_valaszto = 11");

    // The preview has to go first: both rounds share one folder, and the real save leaves a file
    // that would spoil the expected count of 0.
    for (int prev : {1, 0}) {
        SCOPED_TRACE(prev);
        auto s = session(5, kAtutalas);
        setHead("szallitasmod_kod", 11)(*s);
        // The writer's stand-in: a saved header row.
        int irasok = 0;
        s->ellenorzesHorgok.rogzito = [&irasok](int Prev, bool, TBizonylat& b) {
            ++irasok;
            b.kod = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, partner_kod, "
                                       "fizetesmod_kod, szallitasmod_kod, kelte, datum) VALUES (5, $1, 600, 2, 11, "
                                       "current_date, current_date) RETURNING kod"),
                        {Prev == 1 ? QStringLiteral("_prev_") : QStringLiteral("SZ-1")})
                        .toInt();
            b.bizonylat_fajta = 5;
        };
        TBizonylat b;
        EXPECT_TRUE(s->Ellenorzes_es_Rogzites(prev, true, b));
        EXPECT_EQ(irasok, 1);
        const int labels = QDir(gls.path()).entryList(QDir::Files).size();
        if (prev == 1) {
            // A preview: no label, the document stays in memory.
            EXPECT_EQ(labels, 0);
            EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);
        } else {
            // The folder was empty after the preview, so this one file comes from the real save.
            EXPECT_EQ(labels, 1);
            // The in-memory document is emptied.
            EXPECT_EQ(s->model().MemoryTable.recordCount(), 0);
        }
    }
    IniFunct::MainTable.specialis_kiegeszitesek.GLS_import_konyvtar.clear();
}

// Both answers end in a successful save; the answer decides only whether the print hook is called
// with the new key.
TEST_F(ChecksTest, WorkSheetAcceptanceReceiptIsPrintedWhenAsked)
{
    for (DialogButton answer : {DialogButton::No, DialogButton::Yes}) {
        auto s = session(25, kAtutalas);
        setHead("munkalap_helyszin_kod", 2)(*s);
        s->setInteractive(true);
        s->ellenorzesHorgok.rogzito = [](int, bool, TBizonylat& b) { b.kod = 4711; };
        QList<int> printed;
        s->ellenorzesHorgok.munkalapAtvetelNyomtatas = [&printed](int kod) { printed << kod; };
        m_boxes.expect(ScriptedDialogService::Expectation{QStringLiteral("Átvételi elismervényt nyomtatunk?"), answer,
                                                          ScriptedDialogService::Match::Exact,
                                                          platform::ui::dialogCaption()});
        // The counterpart of the refusals, which send no such signal: after a save the request
        // must come exactly once, whether or not the receipt is printed.
        QSignalSpy focus(s.get(), &DocumentSession::startSetFocusRequested);
        TBizonylat b;
        EXPECT_TRUE(s->Ellenorzes_es_Rogzites(0, true, b));
        EXPECT_EQ(printed, answer == DialogButton::Yes ? QList<int>{4711} : QList<int>{});
        EXPECT_EQ(focus.count(), 1);
    }
}


// A save made inside the caller's transaction is not kept until the caller
// commits: its label file, notice and print wait for that commit and go with
// a rollback. The watch fails any box shown while the transaction is open.
TEST_F(ChecksTest, FollowUpsInsideTheCallersTransactionWaitForItsCommit)
{
    sql("UPDATE tulajdonos SET adoszam = '91418337-2-13'");
    sql("INSERT INTO szallitasmod (kod, lang_0000040e, atadasi_pont_valaszto, hasznalatban) VALUES (11, 'GLS', 11, 1) "
        "ON CONFLICT (kod) DO UPDATE SET atadasi_pont_valaszto = 11");
    platform::db::Connection& c = mainConnectionOf(dm());
    // Lives for the whole test, so it covers both rounds.
    testsupport::TransactionWatch watch(c);
    const QString osszegzes = QStringLiteral("Számla száma: SZ-9\r\rFizetésmód: Átutalás\r\rVégösszeg: 1270 HUF");

    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "caller commits" : "caller rolls back");
        // A new folder for each round, so the label written after the commit cannot be counted in
        // the rollback round.
        QTemporaryDir gls;
        ASSERT_TRUE(gls.isValid());
        IniFunct::MainTable.specialis_kiegeszitesek.GLS_import_konyvtar = gls.path();
        const auto cimkek = [&gls] { return QDir(gls.path()).entryList(QDir::Files).size(); };
        auto s = session(5, kAtutalas);
        setHead("szallitasmod_kod", 11)(*s);
        s->setInteractive(true);
        // The writer's stand-in: a header row inside the caller's transaction.
        s->ellenorzesHorgok.rogzito = [](int, bool Tranz, TBizonylat& b) {
            // The flag must arrive as false, which tells the writer that the transaction belongs
            // to the caller.
            EXPECT_FALSE(Tranz);
            // one() uses the same main connection as c, so this row is part of the open
            // transaction and goes away with the rollback.
            b.kod = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, partner_kod, "
                                       "fizetesmod_kod, szallitasmod_kod, kelte, datum) VALUES (5, 'SZ-9', 600, 2, 11, "
                                       "current_date, current_date) RETURNING kod"))
                        .toInt();
            b.bizonylat_fajta = 5;
            b.bizonylatszam = QStringLiteral("SZ-9");
            b.fizetesmod = QStringLiteral("Átutalás");
            b.szamla_kuldese_emailban = 3;
            b.vegosszeg = QStringLiteral("1270 HUF");
        };
        c.begin();
        TBizonylat b;
        EXPECT_TRUE(s->Ellenorzes_es_Rogzites(0, false, b));
        EXPECT_NE(b.kod, 0);
        // The save must leave the caller's transaction open; if it had ended it, the commit or
        // rollback below would have nothing to act on.
        ASSERT_TRUE(c.inTransaction());
        EXPECT_EQ(cimkek(), 0);
        // The window is ready for the next document at once.
        EXPECT_EQ(s->model().MemoryTable.recordCount(), 0);
        if (committed) {
            c.commit();
            // Queued after the commit, so a summary shown during the save would have found no
            // expectation. The rollback round queues none.
            expectBox(osszegzes, QStringLiteral("Bizonylat elkészült"));
        } else {
            c.rollback();
        }
        // Tells the waiting steps how the transaction ended: true carries them out, false drops
        // them.
        dmop::callerFollowUpOf(dm()).run(committed);
        EXPECT_EQ(cimkek(), committed ? 1 : 0);
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
        // Once only.
        dmop::callerFollowUpOf(dm()).run(committed);
        // A second run must find nothing left; otherwise a committed round would write its label
        // or show its summary twice.
        EXPECT_EQ(cimkek(), committed ? 1 : 0);
    }
    IniFunct::MainTable.specialis_kiegeszitesek.GLS_import_konyvtar.clear();
}

// The work sheet's acceptance receipt is asked for after the caller's commit;
// a print that fails then is reported as the failure of that step and the
// saved document keeps its key.
TEST_F(ChecksTest, AcceptanceReceiptAfterTheCallersCommitFailsAlone)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    testsupport::TransactionWatch watch(c);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "print fails" : "print works");
        auto s = session(25, kAtutalas);
        setHead("munkalap_helyszin_kod", 2)(*s);
        s->setInteractive(true);
        s->ellenorzesHorgok.rogzito = [](int, bool, TBizonylat& b) { b.kod = 4711; };
        QList<int> printed;
        s->ellenorzesHorgok.munkalapAtvetelNyomtatas = [&printed, fails](int kod) {
            // Thrown before the key is noted, so printed stays empty in the failing round.
            if (fails) throw std::runtime_error("a nyomtató nem elérhető");
            printed << kod;
        };
        c.begin();
        TBizonylat b;
        // The save reports success before anything is printed; the question has not even been
        // asked yet.
        EXPECT_TRUE(s->Ellenorzes_es_Rogzites(0, false, b));
        EXPECT_EQ(b.kod, 4711);
        c.commit();
        m_boxes.expect(ScriptedDialogService::Expectation{QStringLiteral("Átvételi elismervényt nyomtatunk?"),
                                                          DialogButton::Yes, ScriptedDialogService::Match::Exact,
                                                          platform::ui::dialogCaption()});
        if (fails) {
            // Matched by the name of the step alone, so the rest of the message is left open. The
            // same name is expected in the log as well.
            m_boxes.expect({QStringLiteral("Átvételi elismervény nyomtatása"), DialogButton::Ok,
                            ScriptedDialogService::Match::Contains, {}});
            m_boxes.expectLog(QStringLiteral("Átvételi elismervény nyomtatása"));
        }
        // The hook's exception must not escape from this call; it has to end as the box and log
        // entry expected above.
        dmop::callerFollowUpOf(dm()).run(true);
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
        EXPECT_EQ(printed, fails ? QList<int>{} : QList<int>{4711});
        EXPECT_EQ(b.kod, 4711);
    }
}

} // namespace
} // namespace checkstest
