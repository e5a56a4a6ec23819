/*
 * Checks how a document's header dates react to each other, to the user's settings and to what is
 * stored. Stock and issue dates are held within the allowed range, the due date follows the
 * fulfilment date, and so does the euro rate. Each test types values one after another and reads
 * the fields back at once, so the order of the head calls is part of the check. Settings changed
 * by direct SQL are written before the document that should use them is prepared, since a document
 * keeps those it began with.
 */
#include "dates_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace datestest;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

// The notices are matched exactly, line break included, so a change of wording in the handlers has
// to be made here too.
const QString kDatumElore = QStringLiteral("A készletre vétel dátuma nem lehet nagyobb a szerver dátumánál!\n"
                                           "A készletre vétel dátuma a szerver dátumára állítva.");
const QString kDatumVissza = QStringLiteral("A készletre vétel dátuma nem lehet kisebb a legutolsó bizonylat készletre "
                                            "vétel dátumánál!\nA készletre vétel dátuma a lehető legkisebb időpontra "
                                            "állítva.");
const QString kKelteElore = QStringLiteral("A főbizonylat kelte nem lehet nagyobb a szerver dátumánál!\n"
                                           "A főbizonylat kelte a szerver dátumára állítva.");
const QString kKelteVissza = QStringLiteral("A főbizonylat kelte nem lehet kisebb a legutolsó bizonylat dátumánál!\n"
                                            "A bizonylat dátuma a lehető legkisebb időpontra állítva.");

class DateHandlers : public DatesTest {};

// Runs each case twice: the date must be corrected the same way in both, while the notice appears
// only for a session on screen.
TEST_F(DateHandlers, ClampsWithTheNoticeOnlyOnScreen)
{
    const QDate ma = today();
    struct Case {
        const char* what;
        const char* field;
        int kind;
        int typedDays;       // from today
        int newestDatum;     // days from today of a saved document's stock date (0: none)
        int newestKelte;     // days from today of a saved kind-5 document's issue date (0: none)
        bool eloreSzabad;    // the user may date forward
        bool visszaSzabad;   // the user may date back
        int expectedDays;
        const QString* message;
    };
    // In the third case the typed date is ten days back and the newest saved document three days
    // back, so the date moves up to three days back. In the last one a kind 5 document from two
    // days ago does not hold back a kind 1 document, which keeps its ten days.
    const QList<Case> cases = {
        {"stock date tomorrow", "Datum", 5, 1, 0, 0, false, false, 0, &kDatumElore},
        {"stock date tomorrow, forward dating allowed", "Datum", 5, 1, 0, 0, true, false, 1, nullptr},
        {"stock date behind the newest document", "Datum", 5, -10, -3, 0, false, false, -3, &kDatumVissza},
        {"stock date behind, back dating allowed", "Datum", 5, -10, -3, 0, false, true, -10, nullptr},
        {"issue date tomorrow", "kelte", 5, 1, 0, 0, false, false, 0, &kKelteElore},
        {"issue date behind the kind's latest", "kelte", 5, -10, 0, -2, false, false, -2, &kKelteVissza},
        {"issue date behind, a receipt kind has no order", "kelte", 1, -10, 0, -2, false, false, -10, nullptr},
    };
    for (const Case& c : cases) {
        for (bool onScreen : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (onScreen ? " on screen" : " hidden"));
            // A row from the previous pass would move the lower limit for this one.
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
            // The saved row is of kind 4 while the document typed is of kind 5: the stock date's
            // limit runs across kinds, unlike that of the issue date.
            if (c.newestDatum != 0)
                dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, datum, kelte, partner_kod) "
                                                                "VALUES (4, $1::date, $1::date, 0)"),
                               {ma.addDays(c.newestDatum)});
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_eloredatumozas = $1::smallint, "
                                                            "bizonylat_visszadatumozas = $2::smallint WHERE userid = 'admin'"),
                           {c.eloreSzabad ? 1 : 0, c.visszaSzabad ? 1 : 0});
            auto s = session(c.kind, onScreen);
            // Saved after the document was prepared, so the case passes only if the limit is
            // looked up when the date is typed, not remembered from the start.
            if (c.newestKelte != 0)
                dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, datum, kelte, partner_kod) "
                                                                "VALUES (5, $1::date, $1::date, 0)"),
                               {ma.addDays(c.newestKelte)});
            // Scripted before the typing, because the box comes up inside the assignment. The
            // hidden pass scripts none, so a box there would be noticed.
            if (c.message && onScreen)
                m_boxes.expect({*c.message, DialogButton::Ok, Match::Exact, QStringLiteral("Rögzítés hiba")});
            // The list of shown boxes grows over the loop, so the check compares against the count
            // just before typing.
            const size_t shown = m_boxes.shown().size();
            head(*s, c.field, ma.addDays(c.typedDays));
            EXPECT_EQ(date(*s, c.field), ma.addDays(c.expectedDays));
            EXPECT_EQ(m_boxes.shown().size(), shown + (c.message && onScreen ? 1 : 0));
        }
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
}

TEST_F(DateHandlers, ASettingChangedMeanwhileAppliesFromTheNextDocument)
{
    // The user's settings are read once per document: a change made in the
    // settings window while a document is open applies from the next one.
    const QDate ma = today();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_eloredatumozas = 0 WHERE userid = 'admin'"));
    // A hidden session, so the correction needs no scripted box.
    auto s = session(5, false);
    head(*s, "Datum", ma.addDays(1));
    EXPECT_EQ(date(*s, "Datum"), ma);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_eloredatumozas = 1 WHERE userid = 'admin'"));
    // The first try left today in the field, so this asks for tomorrow afresh and is turned back
    // again, although the stored setting now allows it.
    head(*s, "Datum", ma.addDays(1));
    EXPECT_EQ(date(*s, "Datum"), ma) << "the document keeps the settings it began with";
    s->ClearTempTable(); // the next document
    head(*s, "Datum", ma.addDays(1));
    EXPECT_EQ(date(*s, "Datum"), ma.addDays(1));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_eloredatumozas = 0 WHERE userid = 'admin'"));
}

TEST_F(DateHandlers, EmptyDatesTakeTheDateTypedAndAProformaIsDueOnFulfilment)
{
    // With 1 the automatic due date is off; under the fixture's 2 the due date would be counted
    // from the fulfilment date instead of taking the typed day.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetesi_hatarido_automatikus_szamitas = 1"));
    const QDate nap(2026, 3, 10);
    for (const char* typed : {"Datum", "kelte", "telj_datum", "fiz_hatarido"}) {
        SCOPED_TRACE(typed);
        auto s = session(5);
        {
            // The fields are emptied with the handlers off, or they could fill each other again on
            // the way. The two arguments take off more than the default guard does, and the inner
            // block ends the guard before the date under test is typed.
            DocumentSession::DatumKezelokLeveve off(*s, true, true);
            for (const char* f : {"kelte", "telj_datum", "fiz_hatarido"}) head(*s, f, QVariant());
        }
        head(*s, typed, nap);
        for (const char* f : {"kelte", "telj_datum", "fiz_hatarido"}) EXPECT_EQ(date(*s, f), nap) << f;
        // The stock date was not emptied, so it takes 10 March only when typed itself and
        // otherwise keeps the server's date.
        EXPECT_EQ(date(*s, "Datum"), QLatin1String(typed) == QLatin1String("Datum") ? nap : today());
    }
    {
        // An empty stock date takes the server's date.
        auto s = session(5);
        {
            DocumentSession::DatumKezelokLeveve off(*s);
            head(*s, "Datum", QVariant());
        }
        head(*s, "kelte", nap);
        EXPECT_EQ(date(*s, "Datum"), today());
    }
    // Made from a proforma invoice: a new issue date makes it due on the fulfilment date.
    auto s = session(5);
    head(*s, "forras_bizonylat_kod", 77);
    head(*s, "forras_bizonylat_fajta", 9);
    head(*s, "telj_datum", QDate(2026, 3, 12));
    head(*s, "fiz_hatarido", QDate(2026, 4, 30));
    // Typing the due date by hand is accepted at first; it is the issue date typed next that
    // replaces 30 April with the fulfilment date, 12 March.
    EXPECT_EQ(date(*s, "fiz_hatarido"), QDate(2026, 4, 30));
    head(*s, "kelte", QDate(2026, 3, 11));
    EXPECT_EQ(date(*s, "fiz_hatarido"), QDate(2026, 3, 12));
}

TEST_F(DateHandlers, DueDateFollowsTheFulfilmentUnderTheAutomaticRule)
{
    const QDate kelte(2026, 3, 2);
    const QDate telj(2026, 3, 10);
    struct Case {
        const char* what;
        int automatikus;
        int partner;
        int fizmod;
        QDate expected;
    };
    // With issue on 2 March and fulfilment on 10 March the cases give 25 March (10 + 15), 18 March
    // (10 + 8), 17 March (2 + 15) and the untouched 5 May.
    const QList<Case> cases = {
        {"deferred, partner's 15 days from fulfilment", 2, kVevo, 2, telj.addDays(15)},
        {"deferred, no partner: the method's 8 days", 2, 0, 2, telj.addDays(8)},
        {"cash: counted from the issue date", 2, kVevo, 1, kelte.addDays(15)},
        {"rule off: the due date stays", 1, kVevo, 2, QDate(2026, 5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetesi_hatarido_automatikus_szamitas = $1::smallint"),
                       {c.automatikus});
        auto s = session(5);
        head(*s, "partner_kod", c.partner);
        head(*s, "fizetesmod_kod", c.fizmod);
        head(*s, "kelte", kelte);
        // 5 May is a day that none of the counting rules gives, so the final value shows whether
        // the handler wrote the field.
        head(*s, "fiz_hatarido", QDate(2026, 5, 5));
        // Typed last, so that partner, payment method and issue date are already in place when the
        // due date is counted.
        head(*s, "telj_datum", telj);
        EXPECT_EQ(date(*s, "fiz_hatarido"), c.expected);
        EXPECT_EQ(date(*s, "kelte"), kelte);
    }
}

TEST_F(DateHandlers, GuardTakesTheHandlersOffForItsScope)
{
    const QDate holnap = today().addDays(1);
    // On screen on purpose: a handler still at work inside the guard would change the date and
    // raise a box that nobody has scripted.
    auto s = session(5, true);
    {
        DocumentSession::DatumKezelokLeveve off(*s);
        head(*s, "Datum", holnap);
        head(*s, "kelte", holnap);
        EXPECT_EQ(date(*s, "Datum"), holnap);
        EXPECT_EQ(date(*s, "kelte"), holnap);
        // The fulfilment date's handler stays unless asked for: it counts
        // the due date of a transfer (8 days).
        head(*s, "fizetesmod_kod", 2);
        head(*s, "telj_datum", QDate(2026, 1, 10));
        EXPECT_EQ(date(*s, "fiz_hatarido"), QDate(2026, 1, 18));
    }
    m_boxes.expect(kDatumElore);
    // The field already holds tomorrow from inside the guard, so the handler must act even when
    // the same value is assigned again.
    head(*s, "Datum", holnap);
    EXPECT_EQ(date(*s, "Datum"), today());
}

TEST_F(DateHandlers, EuroRateFollowsTheFulfilmentDate)
{
    auto s = session(5);
    head(*s, "telj_datum", QDate(2026, 3, 15));
    head(*s, "deviza_nev", QStringLiteral("EUR"));
    EXPECT_TRUE(s->ForintPanelekLathatok);
    // No rate is stored for 15 March itself; the latest one before it, from 1 March, applies.
    EXPECT_EQ(value(*s, "deviza_arfolyam").value<Decimal>(), D("390.5"));
    EXPECT_EQ(value(*s, "deviza_kerekites").toInt(), 2);
    head(*s, "telj_datum", QDate(2026, 4, 10));
    EXPECT_EQ(value(*s, "deviza_arfolyam").value<Decimal>(), D("401.25"));
    EXPECT_TRUE(s->ArfolyamRendben());
    // No rate on or before the day: the rate the document has stays (a -1
    // would turn every forint amount negative).
    head(*s, "telj_datum", QDate(2026, 2, 1));
    EXPECT_EQ(value(*s, "deviza_arfolyam").value<Decimal>(), D("401.25"));
    EXPECT_TRUE(s->ArfolyamRendben());
    // Back to forint.
    head(*s, "deviza_nev", QStringLiteral("HUF"));
    EXPECT_FALSE(s->ForintPanelekLathatok);
    // Forint has no row among the seeded rates; its rate is 1, so the euro rate must not linger.
    EXPECT_EQ(value(*s, "deviza_arfolyam").value<Decimal>(), D("1"));
    EXPECT_TRUE(s->ArfolyamRendben());
}

TEST_F(DateHandlers, CurrencyWithoutARateKeepsNoRateOfAnother)
{
    auto s = session(5);
    EXPECT_EQ(value(*s, "deviza_arfolyam").value<Decimal>(), D("1"));
    // Earlier than the first euro rate of 1 March, and typed before the currency, so the lookup on
    // the currency change finds nothing.
    head(*s, "telj_datum", QDate(2026, 2, 1));
    head(*s, "deviza_nev", QStringLiteral("EUR"));
    // Here the currency itself changed, so the old rate is dropped: keeping forint's 1 would count
    // one euro as one forint. When only the date moves, as in the test above, the rate belongs to
    // the same currency and stays.
    EXPECT_TRUE(value(*s, "deviza_arfolyam").isNull());
    EXPECT_FALSE(s->ArfolyamRendben());
    // The fulfilment date moved to a day with a rate brings one.
    head(*s, "telj_datum", QDate(2026, 3, 2));
    // 2 March falls under the rate of 1 March, so the empty rate is filled without choosing the
    // currency again.
    EXPECT_EQ(value(*s, "deviza_arfolyam").value<Decimal>(), D("390.5"));
    EXPECT_TRUE(s->ArfolyamRendben());
}

} // namespace
