// The booking's lines and totals (retail prices, whole forints, quantities)
// and a save whose session dies at each of its steps: the booking is saved
// whole with its key, or not at all with key 0 and the counter unmoved.

#include "booking_fixture.h"

#include "data/dm_connection.h"
#include "platform/core/user_error.h"
#include "platform/ui/dialog_service.h"
#include "support/db_params.h"
#include "support/dialog_script.h"

namespace hoteltest {
namespace {

// Boxes and log entries of a save that is made to fail: recorded, answered OK.
class Felvevo : public platform::ui::DialogService {
public:
    // Texts of the boxes and log entries in the order they came. The kill test reads only dobozok,
    // to see that a failed save told the user something.
    QStringList dobozok, naplo;
    platform::ui::DialogButton show(const platform::ui::DialogRequest& r) override
    {
        // A non-empty answer from the watch fails the test but does not stop it: the box is still
        // recorded and answered below, so the save runs on to its end.
        const QString why = testsupport::TransactionWatch::violation(r.text);
        if (!why.isEmpty()) ADD_FAILURE() << why.toStdString();
        dobozok << r.text;
        return platform::ui::DialogButton::Ok;
    }
    void logged(const QString& entry) override { naplo << entry; }
};

TEST_F(HotelTest, RetailLinePricesAndWholeForints)
{
    // With kiskermod on, the price handed to ujTetel is taken as gross. 12700 gives a net unit
    // price of 10000, and two pieces give 25400 gross and 20000 net.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET kiskermod = 1"));
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    lap.ujTetel(300, Decimal(2), Decimal(12700));
    auto& t = lap.MemoryTable();
    EXPECT_EQ(dec(t, "netto_egysegar"), Decimal(10000));
    EXPECT_EQ(dec(t, "brutto_arbevetel"), Decimal(25400));
    EXPECT_EQ(dec(t, "netto_arbevetel"), Decimal(20000));

    // A second booking under the same setting. One piece at 10000.6 makes a total of 10001, and
    // the 0.4 added by the rounding is kept apart in kerekites.
    hotel::FoglalasiLap kerekit(dm());
    ujFoglalas(kerekit);
    kerekit.ujTetel(300, Decimal(1), *Decimal::parse(QStringLiteral("10000.6")));
    // The header totals are read only after this refresh, since the booking is never saved here.
    kerekit.dokumentum().RefreshOsszeg();
    auto& h = kerekit.FejMemoryTable();
    EXPECT_EQ(dec(h, "brutto_arbevetel_vegosszeg"), Decimal(10001));
    EXPECT_EQ(dec(h, "kerekites"), *Decimal::parse(QStringLiteral("0.4")));
}

TEST_F(HotelTest, QuantitiesAndAZeroQuantity)
{
    hotel::FoglalasiLap lap(dm());
    ujFoglalas(lap);
    // Quantities are kept to two decimals, so 2.456 is stored as 2.46.
    lap.ujTetel(300, *Decimal::parse(QStringLiteral("2.456")), Decimal(100));
    EXPECT_EQ(dec(lap.MemoryTable(), "mennyiseg"), *Decimal::parse(QStringLiteral("2.46")));
    // Counted before the refused line, so that a row left behind by a half-done ujTetel would show
    // up as one more.
    const int sorok = lap.MemoryTable().recordCount();
    bool elutasitva = false;
    try {
        lap.ujTetel(301, Decimal(0), Decimal(100));
    } catch (const std::exception&) {
        elutasitva = true;
    }
    EXPECT_TRUE(elutasitva);
    EXPECT_EQ(lap.MemoryTable().recordCount(), sorok);
    // No line without a partner.
    hotel::FoglalasiLap ures(dm());
    // FormShow alone sets no partner, so the first ujTetel has to be refused. Reaching the line
    // after it means that nothing was thrown.
    ures.FormShow();
    try {
        ures.ujTetel(300, Decimal(1));
        ADD_FAILURE();
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Először meg kell adni egy partnert!"));
    }
}

TEST_F(HotelTest, SessionKilledAtEachStepLeavesAllOrNothing)
{
    // Each case names the save step at which the session dies, and whether the booking must then
    // exist. The names have to match the texts that the save passes to mentesiLepes letter for
    // letter.
    const struct {
        const char* lepes; // empty: after the commit
        bool marad;
    } esetek[] = {
        {"", true},
        {"Bizonylat fej másolása II - fej sor postolása", false},
        {"Hotel adatok", false},
        {"Bizonylat fej másolása II - főbizonylatszám kiosztás", false},
    };
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.lepes);
        // The row counts below are absolute, so each case starts from empty tables. szszb_max is
        // not emptied, which is why its content is compared with a snapshot instead.
        mainConnectionOf(dm()).execScript(QStringLiteral("DELETE FROM _57_foglalas_fej; DELETE FROM bizonylatszoveg;"
                                                   " DELETE FROM bizonylatszoveg_fej; DELETE FROM raktar_mozgas;"
                                                   " DELETE FROM raktar_mozgas_fej;"));
        hotel::FoglalasiLap lap(dm());
        ujFoglalas(lap);
        ketSzoba(lap);
        lap.ujTetel(300, Decimal(1), Decimal(10000));
        // The kill comes from a session of its own, so the call can return after the booking's
        // session is gone.
        platform::db::Connection masik(QStringLiteral("peer"), testsupport::connectionParams(s_db->database().name()));
        masik.connect();
        // Must be read before the save on the same connection that the save uses, as the id
        // belongs to that one session.
        const QString pid = one(QStringLiteral("SELECT pg_backend_pid()"));
        // All counters as one text of kind:number pairs. The coalesce turns an empty table into an
        // empty text, so the comparison works there too.
        const QString szamlalo = one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ','), '') FROM szszb_max"));
        bool megolve = false;
        // Kills once, however often the hook fires. The 5000 makes the server wait up to five
        // seconds for the session to end, so that the save's next statement meets a dead
        // connection.
        const auto olj = [&] {
            if (megolve) return;
            megolve = true;
            masik.exec(QStringLiteral("SELECT pg_terminate_backend($1::int, 5000)"), {pid});
        };
        if (*e.lepes) lap.mentesiLepes = [&](const QString& l) { if (l == QString::fromUtf8(e.lepes)) olj(); };
        else lap.mentesCommit = olj;
        Felvevo felvevo;
        TBizonylat b;
        {
            // The recording service is in place for the save alone and goes when this block ends.
            platform::ui::DialogServiceScope scope(&felvevo);
            // Losing the session must not surface as an exception: the save has to report it in a
            // box and return a booking key or 0.
            try {
                b = lap.Ellenorzes_es_Rogzites();
            } catch (const std::exception& x) {
                ADD_FAILURE() << "the save threw: " << x.what();
            }
        }
        // Guards against a case that tests nothing: if the step name never came up, no session was
        // killed.
        EXPECT_TRUE(megolve);
        // The main connection still belongs to the killed session, so it is reopened before the
        // checks query through it.
        mainConnectionOf(dm()).disconnect();
        mainConnectionOf(dm()).connect();
        if (e.marad) {
            // The commit had gone through before the kill, so the caller must still get the key
            // although the session is lost.
            EXPECT_NE(b.kod, 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1"), {b.kod}), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 6);
        } else {
            EXPECT_EQ(b.kod, 0);
            EXPECT_FALSE(felvevo.dobozok.isEmpty());
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej")), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak")), 0);
            EXPECT_EQ(one(QStringLiteral("SELECT coalesce(string_agg(bizonylat_fajta || ':' || szam, ','), '') FROM szszb_max")),
                      szamlalo);
        }
    }
}

} // namespace
} // namespace hoteltest
