/*
 * Checks what a document-entry session holds when it starts empty, and what its opening and
 * closing do to that state. ClearTempTable is the centre: it leaves one posted header with its
 * defaults, empties the line tables and resets the lists and flags kept beside them. The usual way
 * there is pressTypeButton, FormShow and then Timer5Timer, which does the preparation that
 * FormShow only schedules. With KulsoFeltoltes set, the same path must keep what a caller has
 * already filled in. Settings are written to the database before the session under test is built,
 * and the last test checks the fixed table of document kinds without any session.
 */
#include <QtCore/QDateTime>

#include "documents/entry/session/bizonylat_fajta.h"
#include "entry_fixture.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"

using namespace documents::entry;
using platform::ui::DialogButton;

namespace {

// Adds nothing to the fixture; the name only groups these tests.
class EmptyDocumentTest : public entrytest::EntryTest {};

// A line needs a warehouse, a partner and a movement type on the header, and a quantity.
void lineHeader(DocumentSession& s)
{
    // ClearTempTable leaves the header in Browse, where it must be opened for editing first. A
    // header already being edited is left as it is.
    if (s.model().FejMemoryTable.state() == platform::db::DatasetState::Browse) s.model().FejMemoryTable.edit();
    s.model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).setAsInteger(1);
    s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    // Filled only when it is still 0, so a movement type the session has chosen for itself is
    // kept.
    if (s.model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger() == 0)
        s.model().FejMemoryTable.fieldByName(QStringLiteral("mozgasnem_kod")).setAsInteger(6);
    s.model().FejMemoryTable.post();
}

// Adds one line together with a row in two of its child tables, so that a clearing has something
// to remove in each of them.
void addLine(DocumentSession& s)
{
    lineHeader(s);
    s.model().MemoryTable.append();
    s.model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("Csavar"));
    s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(platform::Decimal(1));
    s.model().MemoryTable.post();
    // The session gives the line its key. It is read after the post, while the new line is still
    // the current row, and both child rows point back to it through rm_kod.
    const qlonglong line = s.model().MemoryTable.fieldByName(QStringLiteral("kod")).asInteger();
    s.model().EgyediMemoryTable.append();
    s.model().EgyediMemoryTable.fieldByName(QStringLiteral("rm_kod")).setAsInteger(line);
    s.model().EgyediMemoryTable.post();
    s.model().PolcMemoryTable.append();
    s.model().PolcMemoryTable.fieldByName(QStringLiteral("kod")).setAsInteger(1);
    s.model().PolcMemoryTable.fieldByName(QStringLiteral("rm_kod")).setAsInteger(line);
    s.model().PolcMemoryTable.post();
}

TEST_F(EmptyDocumentTest, OneHeaderWithItsDefaultsAndEmptyChildren)
{
    // Must be there before the session is prepared: the header takes the status marked as default,
    // and the check below looks for this 41.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkalap_statuszok (kod, statusz, alapertelmezett) VALUES (41, 'Felvéve', 1) "
                                                    "ON CONFLICT DO NOTHING"));
    auto s = preparedSession(5);
    addLine(*s);
    // State kept outside the tables, which emptying the tables alone would leave behind.
    s->TetelKodLista << QStringLiteral("12");
    s->BizomanyosTetelLista << QStringLiteral("3");
    s->BizonylatSavNyitva = true;

    TDateTimeRec before;
    // The server's clock is read just before the clearing, so the header's time may differ by the
    // few seconds the clearing takes; five are allowed.
    auditOf(dm()).GetDateTime(before);
    s->ClearTempTable();
    EXPECT_EQ(s->model().FejMemoryTable.recordCount(), 1);
    // The header is posted, not left open, so whoever changes it next has to start an edit.
    EXPECT_EQ(s->model().FejMemoryTable.state(), platform::db::DatasetState::Browse);
    for (auto* t : {&s->model().MemoryTable, &s->model().EgyediMemoryTable, &s->model().PolcMemoryTable, &s->model().TermekdijMemoryTable})
        EXPECT_TRUE(t->isEmpty()) << t->name().toStdString();
    EXPECT_TRUE(s->TetelKodLista.isEmpty());
    EXPECT_TRUE(s->BizomanyosTetelLista.isEmpty());
    EXPECT_FALSE(s->BizonylatSavNyitva);

    EXPECT_EQ(header(*s, "deviza_nev").toString(), QStringLiteral("HUF"));
    EXPECT_EQ(header(*s, "Bizonylatszam").toString(), QStringLiteral("-"));
    EXPECT_EQ(header(*s, "statusz").toInt(), 0);
    EXPECT_EQ(header(*s, "munkalap_statusz").toString(), QStringLiteral("41"));
    EXPECT_EQ(header(*s, "fizetesmod_kod").toInt(), 1); // the cash method of the reference rows
    EXPECT_EQ(s->KeszpenzFizmodKod, 1);
    EXPECT_EQ(header(*s, "projekt_str").toString(), QStringLiteral("-"));
    EXPECT_EQ(header(*s, "bizonylat_fajta").toInt(), 5);
    // The code of admin is looked up instead of being written here, so the test does not depend on
    // the key that user has.
    TUserInfo admin;
    lookupsOf(dm()).GetUserInfo(QStringLiteral("admin"), admin);
    EXPECT_EQ(header(*s, "atvevo_kod").toInt(), admin.kod);
    // Dates and time from the server's clock.
    EXPECT_EQ(header(*s, "Datum").toDate(), before.Date);
    EXPECT_EQ(header(*s, "kelte").toDate(), before.Date);
    EXPECT_EQ(s->SzerverIdo.Date, before.Date);
    EXPECT_LE(qAbs(header(*s, "Ido").toTime().secsTo(before.Time)), 5);
    // Totals at zero.
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal(), platform::Decimal());
    // The line keys start again.
    lineHeader(*s);
    // The line added earlier had already used up a key. Getting 1 again shows that the numbering
    // restarts with the document. The header is filled first because a line cannot be added
    // without it.
    s->model().MemoryTable.append();
    EXPECT_EQ(s->model().MemoryTable.fieldByName(QStringLiteral("kod")).asInteger(), 1);
    s->model().MemoryTable.cancel();
}

TEST_F(EmptyDocumentTest, CurrencyFromTheGlobalSettings)
{
    // Changed before the session is prepared, which is when the currency is read; the HUF expected
    // in the test above is thus a setting and not a constant.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET deviza_nev = 'EUR'"));
    auto s = preparedSession(5);
    EXPECT_EQ(header(*s, "deviza_nev").toString(), QStringLiteral("EUR"));
}

TEST_F(EmptyDocumentTest, DatumHandlerDetachedWhileTheDateIsSet)
{
    auto s = preparedSession(5);
    int datumChanges = 0, kelteChanges = 0;
    // The counters are put on after the preparation, so they count only what the next
    // ClearTempTable does.
    s->model().FejMemoryTable.fieldByName(QStringLiteral("Datum")).setOnChange([&](platform::db::Field&) { ++datumChanges; });
    s->model().FejMemoryTable.fieldByName(QStringLiteral("kelte")).setOnChange([&](platform::db::Field&) { ++kelteChanges; });
    s->ClearTempTable();
    // Datum is set silently, while kelte fires its handler exactly once.
    EXPECT_EQ(datumChanges, 0);
    EXPECT_EQ(kelteChanges, 1);
    // Reattached afterwards.
    s->headerEdit();
    // The count going up shows that ClearTempTable puts back the handler it found, here the test's
    // counter, and not one of its own.
    s->model().FejMemoryTable.fieldByName(QStringLiteral("Datum")).setAsDate(QDate(2026, 1, 2));
    EXPECT_EQ(datumChanges, 1);
}

TEST_F(EmptyDocumentTest, IssueDateRaisedToTheNewestDocumentOfTheKind)
{
    TDateTimeRec now;
    auditOf(dm()).GetDateTime(now);
    const QDate later = now.Date.addDays(10);
    // The newest document lies after the server's date: only a user who may
    // date forward keeps an issue date raised to it.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_eloredatumozas = 1 WHERE userid = 'admin'"));
    // Kind 1 gets a newer document as well, or the goods receipt case at the end would have
    // nothing to be raised to and would prove nothing.
    for (int kind : {1, 5})
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, kelte, partner_kod) "
                                                        "VALUES ($1::integer, $2::date, 0)"),
                       {kind, later});
    const QString message = QStringLiteral("A főbizonylat kelte nem lehet kisebb a legutolsó bizonylat dátumánál!\n"
                                           "A bizonylat dátuma a lehető legkisebb időpontra állítva.");
    {
        // Both the text and the title must match, and the box comes while the session is being
        // prepared, so it has to be expected beforehand.
        m_boxes.expect({message, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                        QStringLiteral("Rögzítés hiba")});
        auto s = preparedSession(5, true);
        EXPECT_EQ(header(*s, "kelte").toDate(), later);
        // Only the issue date is raised, ten days ahead; Datum stays on the server's day.
        EXPECT_EQ(header(*s, "Datum").toDate(), now.Date);
    }
    {
        // Built by another window: raised without a word.
        m_boxes.expect(message, DialogButton::Ok);
        // This preparation still runs as an ordinary one and shows the box expected above. The
        // silence is tested from the moment KulsoFeltoltes is set.
        auto s = preparedSession(5, true);
        s->KulsoFeltoltes = true;
        s->headerEdit();
        // Put back to today, so that ChangeProfile has something to raise again. The number of
        // boxes is taken after this and must not grow.
        s->model().FejMemoryTable.fieldByName(QStringLiteral("kelte")).setAsDate(now.Date);
        s->model().FejMemoryTable.post();
        const size_t shown = m_boxes.shown().size();
        s->ChangeProfile();
        EXPECT_EQ(header(*s, "kelte").toDate(), later);
        EXPECT_EQ(m_boxes.shown().size(), shown);
    }
    {
        // Never for goods receipts.
        auto s = preparedSession(1, true);
        EXPECT_EQ(header(*s, "kelte").toDate(), now.Date);
    }
    // Puts the database back: documents dated ten days ahead would raise the issue date in any
    // later test that shares these tables.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET bizonylat_eloredatumozas = 0 WHERE userid = 'admin'"));
}

TEST_F(EmptyDocumentTest, PreparationStepsInTheirOrder)
{
    DocumentSession s(dm());
    QStringList steps;
    QObject::connect(&s, &DocumentSession::progressStep, [&](int step, const QString& text) {
        // Only the last line of the progress text is kept, as what stands before it is not under
        // test.
        steps << QString::number(step) + u' ' + text.section(u'\n', -1);
    });
    bool timerStarted = false;
    QObject::connect(&s, &DocumentSession::timer5Started, [&] { timerStarted = true; });
    s.pressTypeButton(3);
    // Showing only starts the timer. The test calls Timer5Timer itself instead of waiting for it,
    // and the pending flag must be down afterwards.
    s.FormShow();
    EXPECT_TRUE(timerStarted);
    EXPECT_TRUE(s.timer5Pending());
    s.Timer5Timer();
    EXPECT_FALSE(s.timer5Pending());
    // The whole list is compared, so a step added, dropped or moved fails here. Number 8 comes
    // twice, so the number alone does not identify a step.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("1 Törzsadattáblák megnyitása"), QStringLiteral("2 Főadattbálák előkészítése"),
                                  QStringLiteral("3 Tárolók ürítése"), QStringLiteral("4 Felhasználó adatok beállítása"),
                                  QStringLiteral("5 Fizetésmód beállítások"), QStringLiteral("6 Dátumok beállítása"),
                                  QStringLiteral("7 Profile beállítás"), QStringLiteral("8 Összeg frissítés"),
                                  QStringLiteral("8 Mozgásnem függő beállítások"), QStringLiteral("9 Gombok aktiválása")}));
    EXPECT_FALSE(s.actionEnabled(QStringLiteral("Visszavonas")));
    EXPECT_TRUE(s.actionEnabled(QStringLiteral("Ujtetel")));
    EXPECT_FALSE(s.actionEnabled(QStringLiteral("Prev"))); // arazasimod 0
    EXPECT_EQ(s.UtolsoFejKod, 0);
}

TEST_F(EmptyDocumentTest, BuiltByAnotherWindowKeepsWhatTheCallerFilled)
{
    DocumentSession s(dm());
    // Set before anything else, as a calling window would do, so that the opening below already
    // runs in this mode.
    s.KulsoFeltoltes = true;
    s.pressTypeButton(5);
    // The tables are opened by hand because the caller fills them before FormShow has run.
    for (auto* t : {&s.model().FejMemoryTable, &s.model().MemoryTable, &s.model().EgyediMemoryTable, &s.model().PolcMemoryTable, &s.model().TermekdijMemoryTable})
        t->open();
    s.ClearTempTable();
    addLine(s);
    s.headerEdit();
    s.model().FejMemoryTable.fieldByName(QStringLiteral("partner_kod")).setAsInteger(504);
    s.model().FejMemoryTable.post();
    // For an ordinary session this pair starts an empty document. Here the line, the partner and
    // the kind must all come through it.
    s.FormShow();
    s.Timer5Timer();
    EXPECT_EQ(s.model().MemoryTable.recordCount(), 1);
    EXPECT_EQ(header(s, "partner_kod").toInt(), 504);
    EXPECT_EQ(s.profileKind(), 5);
}

TEST_F(EmptyDocumentTest, UnitPriceFormatsFollowTheDecimalsSetting)
{
    struct Case {
        int decimals;
        const char* display;
        const char* edit;
    };
    // From 1 to 4 the setting is the number of optional decimals, so 1 gives "0.#". Outside that
    // range four are used: 0 and 7 both end in "0.####". The edit format is the same without the
    // grouping commas.
    const Case cases[] = {{0, "###,###,##0.####", "########0.####"},
                          {1, "###,###,##0.#", "########0.#"},
                          {4, "###,###,##0.####", "########0.####"},
                          {7, "###,###,##0.####", "########0.####"}};
    for (const Case& c : cases) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egysegar_tizedes_jegyeinek_szama = $1::integer"), {c.decimals});
        DocumentSession s(dm());
        // The timer step is not needed here: the formats are in place once FormShow has run.
        s.FormShow();
        for (const char* f : {"netto_egysegar", "brutto_egysegar", "netto_egysegar_HUF", "brutto_egysegar_HUF"}) {
            EXPECT_EQ(s.model().MemoryTable.fieldByName(QString::fromLatin1(f)).displayFormat(), QString::fromLatin1(c.display)) << c.decimals;
            EXPECT_EQ(s.model().MemoryTable.fieldByName(QString::fromLatin1(f)).editFormat(), QString::fromLatin1(c.edit)) << c.decimals;
        }
    }
}

TEST_F(EmptyDocumentTest, CloseQueryOnlyWithLines)
{
    auto s = preparedSession(5, true);
    // With no lines the session may close at once, so no answer is scripted for a question.
    EXPECT_TRUE(s->FormCloseQuery());
    addLine(*s);
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::No);
    EXPECT_FALSE(s->FormCloseQuery());
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    EXPECT_TRUE(s->FormCloseQuery());
    // Left over on purpose, to show that FormClose resets them as well as closing the line table.
    s->ElozmenyKod = 9;
    s->BizomanyosMod = true;
    s->FormClose();
    EXPECT_FALSE(s->model().MemoryTable.isActive());
    EXPECT_EQ(s->ElozmenyKod, 0);
    EXPECT_FALSE(s->BizomanyosMod);
    // The next opening starts with an empty document.
    s->FormShow();
    // The same session is opened again, and the line the user agreed to lose must not come back.
    s->Timer5Timer();
    EXPECT_TRUE(s->model().MemoryTable.isEmpty());
}

// A plain TEST without the fixture: the table of kinds needs neither a database nor a session.
TEST(BizonylatFajtaTable, KindsButtonsDirectionsAndTotals)
{
    struct Case {
        int kind;
        const char* button;
        const char* nev;
        int irany;
        bool sales;
    };
    const Case cases[] = {
        {1, "SpeedButton_1", "Raktár mozgás", 1, false},
        {2, "SpeedButton_2", "Bizományosi átadás", 3, true},
        {8, nullptr, "Gyártási lap", 0, false},
        {12, "SpeedButton_12", "Vevői rendelés (visszaigazolás)", 0, true},
        {14, "SpeedButton_14", "Felvásárlási jegy", 1, false},
        {25, "SpeedButton_25", "Munkalap", 2, true},
        {101, "SpeedButton_101", "Komissió -> Bevét", 1, false},
        {106, "SpeedButton_106", "Komissió -> Raktárközi mozgás", 3, false},
        {118, "SpeedButton_118", "Komissió -> Export számla", 2, true},
        {19, nullptr, "", 0, false},
        {103, nullptr, "", 2, true}, // no row of its own: its base kind's direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const BizonylatFajtaSor* row = BizonylatFajta::find(c.kind);
        // A null button means that the row itself is not checked. For those kinds only the answers
        // of the functions below count: 19 gives an empty name and direction 0, while 103 has no
        // name either but still gets direction 2 and sales totals.
        if (c.button) {
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(row->button, c.button);
        }
        EXPECT_EQ(BizonylatFajta::nev(c.kind), QString::fromUtf8(c.nev));
        EXPECT_EQ(BizonylatFajta::raktarIrany(c.kind), c.irany);
        EXPECT_EQ(BizonylatFajta::salesTotals(c.kind), c.sales);
    }
    // Every kind that has a button counts here, so adding or removing one means changing this
    // number too.
    EXPECT_EQ(BizonylatFajta::buttonKinds().size(), 25u);
}

} // namespace
