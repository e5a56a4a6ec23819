// Turning picking documents into their final documents.

#include <chrono>
#include <thread>

#include "delivery_fixture.h"
#include "platform/db/transaction.h"
#include "support/dialog_script.h"
#include "support/test_dm.h"
#include "data/activation_service.h"
#include "data/numbering_service.h"
#include "data/dm_connection.h"

using platform::db::Transaction;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

namespace {

// Each refusal box scripted in these tests is expected under this title, whatever the reason given
// in its text.
const QString kCaption = QStringLiteral("A fordítás nem sikerült!");

// Adds picking headers and a one-line readback to the shared fixture. Dates go in and come back as
// day offsets from today, so expected strings such as "5|0|0|8" hold on whatever day the tests
// run.
class Activation : public DeliveryTest {
protected:
    void SetUp() override
    {
        DeliveryTest::SetUp();
        // The day is asked from the database, because the SQL checks compare with current_date and
        // the client's clock or time zone could disagree. It has to follow the base SetUp(), which
        // creates the database that exec() talks to.
        today = exec(QStringLiteral("SELECT current_date")).asDate(0, 0);
    }
    // There is no WHERE, so every row of tulajdonos changes and the values stay until the next
    // call. On an empty table this would do nothing.
    void owner(const QString& adoszam, const QString& fax)
    {
        exec(QStringLiteral("UPDATE tulajdonos SET adoszam = $1, fax = $2"), {adoszam, fax});
    }
    // Writes a picking header without lines and returns its key. kelte, telj and fiz are days from
    // today, negative for the past. Afterwards rm still holds the number used, and the tests build
    // expected messages and numbers from it.
    int picking(int kind, int forras, int cel, int rendben, int kelte, int telj, int fiz)
    {
        // A braced list is evaluated from left to right, so the increment here comes before rm is
        // read again for bizonylatszam. The first call in a test gives RM-1 and K-1; swapping the
        // two entries would pair RM-1 with K-0.
        return header(kind, {{"raktar_mozgas_bizonylat", QStringLiteral("RM-%1").arg(++rm)},
                             {"forras_raktar_kod", forras},
                             {"cel_raktar_kod", cel},
                             {"rendben", rendben},
                             {"kelte", today.addDays(kelte)},
                             {"telj_datum", today.addDays(telj)},
                             {"fiz_hatarido", today.addDays(fiz)},
                             {"bizonylatszam", QStringLiteral("K-%1").arg(rm)}});
    }
    // kind | kelte | telj | fiz (days from today) | number | nav_kuldendo
    QString state(int kod)
    {
        // picking() leaves nav_kuldendo unset, so a null is read as 0 and an untouched header ends
        // in "|0".
        const auto r = exec(QStringLiteral("SELECT bizonylat_fajta, kelte, telj_datum, fiz_hatarido, bizonylatszam, "
                                           "COALESCE(nav_kuldendo, 0) FROM raktar_mozgas_fej WHERE kod = $1"),
                            {kod});
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(r.asInteger(0, 0))
            .arg(today.daysTo(r.asDate(0, 1)))
            .arg(today.daysTo(r.asDate(0, 2)))
            .arg(today.daysTo(r.asDate(0, 3)))
            .arg(r.asString(0, 4))
            .arg(r.asInteger(0, 5));
    }
    // Builds the expected number with the service's own letter and formatter for the current year.
    // The tests therefore check which counter, year and warehouse were used, not the layout
    // itself. kind is the final one, 5 and not 105.
    QString number(int kind, int counter, bool perWarehouse = false, int warehouse = 0)
    {
        return NumberingService::FormatBizszam(numberingOf(dm()).GetBetujel(kind), counter, true, true, perWarehouse, warehouse, today.year());
    }

    QDate today;
    // Googletest makes a new fixture object for each test, so this starts from 0 every time.
    int rm = 0;
};

} // namespace

TEST_F(Activation, KindsDatesApprovalAndWarehouses)
{
    // In the accepted cases kelte becomes today and the deadline moves by as many days, while telj
    // follows only if it equalled the old kelte. With -3, -5 and 10 the result is 0, -5 and 13.
    // Refused cases must keep all their dates.
    const struct {
        const char* what;
        // Chooses between the two tax numbers given to owner(). Kind 104 with rendben 0 passes
        // with the one and is refused with the other, unless the fax is "-".
        bool approvalOwner;
        const char* fax;
        int kind, forras, cel, rendben;
        int kelte, telj, fiz;
        int result;
        const char* after; // kind|kelte|telj|fiz|number|nav, number "*" = a new one of the final kind
        // A null pointer means that no box may appear; otherwise %1 receives the current rm.
        const char* message;
    } cases[] = {
        {"invoice of yesterday", false, "", 105, kRaktar, 0, 0, -1, -1, 7, 1, "5|0|0|8|*|1", nullptr},
        {"deadline was the issue date", false, "", 105, kRaktar, 0, 0, -1, -1, -1, 1, "5|0|0|0|*|1", nullptr},
        {"own fulfilment date kept", false, "", 104, kRaktar, 0, 0, -3, -5, 10, 1, "4|0|-5|13|*|0", nullptr},
        {"issued today", false, "", 107, kRaktar, 0, 0, 0, -2, -1, 1, "7|0|-2|-1|*|0", nullptr},
        {"export invoice", false, "", 118, kRaktar, 0, 0, 0, 0, 0, 1, "18|0|0|0|*|1", nullptr},
        {"not approved", true, "", 104, kRaktar, 0, 0, -1, -1, 7, 0, "104|-1|-1|7|K|0",
         "Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (RM-%1)"},
        {"approved", true, "", 104, kRaktar, 0, 1, -1, -1, 7, 1, "4|0|0|8|*|0", nullptr},
        {"approval switched off by fax -", true, "-", 102, kRaktar, 3, 0, 0, 0, 0, 1, "2|0|0|0|*|0", nullptr},
        {"transfer into the picking warehouse", true, "", 106, kRaktar, kKomissio, 0, 0, 0, 0, 1, "6|0|0|0|*|0",
         nullptr},
        {"transfer out of it, not approved", true, "", 106, kKomissio, kRaktar, 0, 0, 0, 0, 0, "106|0|0|0|K|0",
         "Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (RM-%1)"},
        {"transfer out of it, approved", true, "", 106, kKomissio, kRaktar, 1, 0, 0, 0, 1, "6|0|0|0|*|0", nullptr},
        {"transfer between two other warehouses", false, "", 106, kRaktar, 3, 1, 0, 0, 0, 0, "106|0|0|0|K|0",
         "Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (RM-%1)"},
        {"not a picking document", false, "", 5, kRaktar, 0, 1, 0, 0, 0, 0, "5|0|0|0|K|0",
         "Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (RM-%1)"},
    };
    // Last number expected per final kind. All cases share one database, so their order matters:
    // the two 105 rows get 1 and 2. Refused rows don't step it, which also proves that a refusal
    // uses up no number.
    QMap<int, int> counters;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for every case, so the tax number and fax of the previous one don't carry
        // over.
        owner(c.approvalOwner ? QStringLiteral("90417326-2-13") : QStringLiteral("12345678-2-41"),
              QString::fromUtf8(c.fax));
        const int kod = picking(c.kind, c.forras, c.cel, c.rendben, c.kelte, c.telj, c.fiz);
        QString after = QString::fromUtf8(c.after);
        // On success the star becomes the next number of the final kind, which is the picking kind
        // less 100. On refusal the header must still carry its own K number; the bars in the
        // pattern keep the replacement to that field.
        if (c.result == 1)
            after.replace(u'*', number(c.kind - 100, ++counters[c.kind - 100]));
        else
            after.replace(QStringLiteral("|K|"), QStringLiteral("|K-%1|").arg(rm));
        {
            testsupport::DialogScript boxes;
            if (c.message)
                boxes.expect(ScriptedDialogService::Expectation{QString::fromUtf8(c.message).arg(rm), DialogButton::Ok,
                                                                ScriptedDialogService::Match::Exact, kCaption});
            EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(kod), c.result);
        }
        EXPECT_EQ(state(kod), after);
        if (c.result == 1) {
            // The source kind stays the picking one, 105 rather than 5. A null in any of the three
            // parts makes the whole string null, so one() returns "<null>" and the check fails.
            EXPECT_EQ(one(QStringLiteral("SELECT forras_bizonylat || '/' || forras_bizonylat_fajta || '/' || "
                                         "(c_date = current_date) FROM raktar_mozgas_fej WHERE kod = $1"),
                          {kod}),
                      QStringLiteral("Komissio/%1/true").arg(c.kind));
        }
        // No caller's transaction is open here, so the service must have ended its own, after a
        // refusal too.
        EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
    }
    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(0), 0);
}

TEST_F(Activation, CancelledPickingDocumentIsRefused)
{
    // Either link alone must be enough for the refusal, so each column gets a document of its own.
    for (const char* link : {"sztornozott_bizonylat_kod", "sztornozo_bizonylat_kod"}) {
        SCOPED_TRACE(link);
        // rendben is 1, so a missing approval can't be the cause of the refusal.
        const int kod = picking(105, kRaktar, 0, 1, -1, -1, 0);
        // The column name is put in by arg(), since an SQL parameter can only stand for a value.
        // %1 is filled by Qt and $1 by the database.
        exec(QStringLiteral("UPDATE raktar_mozgas_fej SET %1 = 77 WHERE kod = $1").arg(QLatin1String(link)), {kod});
        testsupport::DialogScript boxes;
        boxes.expect(ScriptedDialogService::Expectation{QStringLiteral("Sztornózó vagy sztornózott komissió (RM-%1)").arg(rm),
                                                        DialogButton::Ok, ScriptedDialogService::Match::Exact, kCaption});
        EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(kod), 0);
        EXPECT_EQ(state(kod), QStringLiteral("105|-1|-1|0|K-%1|0").arg(rm));
    }
    // One activated invoice leaves one row in szszb, so zero shows that neither refusal took a
    // number.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM szszb")), "0");
}

TEST_F(Activation, NumbersPerWarehouseWhereSet)
{
    exec(QStringLiteral("UPDATE _setup_main SET szamla_sorszam_telephelyenkent_elkulonitve = 1"));
    // Two invoices from different warehouses and a delivery note from the second of these. With a
    // common counter b would get 2; here both invoices must get 1, each with its own warehouse in
    // the number.
    const int a = picking(105, kRaktar, 0, 0, 0, 0, 0);
    const int b = picking(105, 3, 0, 0, 0, 0, 0);
    const int c = picking(104, 3, 0, 0, 0, 0, 0);
    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(a), 1);
    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(b), 1);
    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(c), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {a}),
              number(5, 1, true, kRaktar));
    EXPECT_EQ(one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {b}),
              number(5, 1, true, 3));
    // delivery notes are numbered per warehouse only by their own setting
    EXPECT_EQ(one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1"), {c}), number(4, 1));
}

TEST_F(Activation, PickingReceiptBooksItsMainDocumentOnlyLines)
{
    // Written with header() because picking() has no mozgasnem_kod and makes up its own numbers.
    // rm isn't advanced, so the texts below use the fixed RM-9.
    const int kod = header(101, {{"mozgasnem_kod", 1},
                                 {"cel_raktar_kod", kRaktar},
                                 {"bizonylatszam", QStringLiteral("BE-1")},
                                 {"raktar_mozgas_bizonylat", QStringLiteral("RM-9")},
                                 {"kelte", today.addDays(-2)},
                                 {"telj_datum", today.addDays(-2)},
                                 {"fiz_hatarido", today.addDays(-2)}});
    // The sixth argument sets csak_fobizonylat_tetel, which keeps the line out of stock until
    // activation. Note that l1 is item2 and l2 is item1.
    const int l1 = line(kod, item2, QStringLiteral("10"), 0, kRaktar, 1, QStringLiteral("600"));
    const int l2 = line(kod, item1, QStringLiteral("4"), 0, kRaktar, 1, QStringLiteral("800"));
    const int sn = id("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ('SN-7') RETURNING kod");
    exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg, "
                        "csak_fobizonylat_tetel) VALUES ($1, $2, 1, 1)"),
         {l1, sn});
    exec(QStringLiteral("INSERT INTO raktar_mozgas_polc (rm_kod, polc_cim, mennyiseg) VALUES ($1, 'A-01', 10), "
                        "($2, 'B-02', 4)"),
         {l1, l2});
    ASSERT_EQ(stock(item2, kRaktar), "100.00"); // nothing booked yet

    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(kod), 1);
    EXPECT_EQ(state(kod), "1|-2|-2|-2|BE-1|0"); // no new number, no new dates
    // The 100 pieces of the opening receipt plus the line's 10; item1 likewise goes from 100 to
    // 104.
    EXPECT_EQ(stock(item2, kRaktar), "110.00");
    EXPECT_EQ(stock(item1, kRaktar), "104.00");
    // The sum after the slash is 0 only when the flag has been cleared on the lines.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(kod::text, ',' ORDER BY kod) || '/' || sum(csak_fobizonylat_tetel) "
                                 "FROM raktar_mozgas WHERE fej_kod = $1"),
                  {kod}),
              QStringLiteral("%1,%2/0").arg(l1).arg(l2)); // the lines keep their keys
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg::text || '/' || (SELECT csak_fobizonylat_tetel FROM "
                                 "raktar_mozgas_egyedi WHERE rm_kod = $3) FROM tetel_raktar_egyedi "
                                 "WHERE tetel_kod = $1 AND raktar_kod = $2"),
                  {item2, kRaktar, l1}),
              "1.0000/0"); // the serial unit is in stock
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(polc_cim || ':' || mennyiseg, ' ' ORDER BY polc_cim) "
                                 "FROM tetel_raktar_polc WHERE raktar_kod = $1"),
                  {kRaktar}),
              "A-01:10.0000 B-02:4.0000");
    EXPECT_EQ(one(QStringLiteral("SELECT (SELECT count(*) FROM _prev_raktar_mozgas) + "
                                 "(SELECT count(*) FROM _prev_raktar_mozgas_polc)")),
              "0");
    EXPECT_EQ(one(QStringLiteral("SELECT forras_bizonylat || '/' || forras_bizonylat_fajta FROM raktar_mozgas_fej "
                                 "WHERE kod = $1"),
                  {kod}),
              "Komissio/101");
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM szszb")), "0");

    // activating it again is refused: it is no picking document any more
    testsupport::DialogScript boxes;
    boxes.expect(ScriptedDialogService::Expectation{
        QStringLiteral("Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (RM-9)"), DialogButton::Ok,
        ScriptedDialogService::Match::Exact, kCaption});
    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(kod), 0);
    // A second booking would have made this 120.
    EXPECT_EQ(stock(item2, kRaktar), "110.00");
}

TEST_F(Activation, TwoWorkstationsActivatingOneDocument)
{
    const int kod = picking(105, kRaktar, 0, 0, -1, -1, 7);
    // A second connection to the same database. Locks only hold up other sessions, so the same
    // connection would never wait for itself.
    testsupport::OwnedDm otherDm(mainConnectionOf(dm()).params());
    TDM& other = otherDm.dm();
    testsupport::DialogScript boxes;
    // This box belongs to the second activation. Once the first is committed the document is
    // already kind 5, so it is refused like any non-picking document.
    boxes.expect(ScriptedDialogService::Expectation{
        QStringLiteral("Nincs jóváhagyva a komissó, ezért nem fordítható bizonylattá! (RM-%1)").arg(rm),
        DialogButton::Ok, ScriptedDialogService::Match::Exact, kCaption});

    // the first one is still inside its caller's transaction
    Transaction tr(mainConnectionOf(dm()));
    ASSERT_EQ(activationOf(dm()).BizonylatAktivalas(kod), 1);
    // Neither 0 nor 1, so a call that never stored its result can't pass for a refusal.
    int second = -1;
    // The call blocks until the commit below, so on this thread the test would hang.
    std::thread t([&] { second = activationOf(other).BizonylatAktivalas(kod); });
    // Must stay an EXPECT: an ASSERT would leave the function with the thread unjoined, and
    // destroying a joinable std::thread ends the whole program.
    EXPECT_TRUE(someoneWaitsForALock());
    tr.commit();
    t.join();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(state(kod), QStringLiteral("5|0|0|8|%1|1").arg(number(5, 1)));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM szszb")), "1");
}

TEST_F(Activation, FailureInsideTheCallersTransactionKeepsItsWork)
{
    const int kod = picking(105, kRaktar, 0, 0, -1, -1, 7);
    // the invoice counter of this year is full: no number can be had
    exec(QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, ev, szam) VALUES (5, $1, 9999999)"), {today.year()});
    Transaction tr(mainConnectionOf(dm()));
    // An unrelated row of the caller, written in the same transaction before the failure.
    const int sajat = header(9);
    EXPECT_EQ(activationOf(dm()).BizonylatAktivalas(kod), 0); // silently
    // The service may undo its own changes but must neither commit nor roll back what the caller
    // began.
    EXPECT_TRUE(mainConnectionOf(dm()).inTransaction());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1"), {sajat}), "1");
    EXPECT_EQ(state(kod), QStringLiteral("105|-1|-1|7|K-%1|0").arg(rm));
    tr.commit();
    // Checked again after the commit, because PostgreSQL turns the commit of a transaction left in
    // a failed state into a rollback, and the caller's row would be gone.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1"), {sajat}), "1");
}
