/*
 * Runs the main menu's notice board, the start-up hints window and the start of the online invoice
 * sender against the test database. Most board tests change rows with SQL, let one heartbeat pass
 * with `beat`, whose argument is the interval that says which kind of run it is, and then read the
 * widgets of `menu`. The first run and the normal run are told apart because several items have to
 * survive from one to the other. The hints tests reopen the shared queries after changing the
 * owner row, and the sender test swaps the process hooks so that no real program is looked for or
 * started.
 */
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTextEdit>

#include "data/ini_funct_process.h"
#include "data/z_query.h"
#include "runtime_fixture.h"
#include "shell/window_registry.h"
#include "shell/teendok_form.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace {

class Board : public RuntimeTest {};

// An item is identified by its kind plus a key made of date and number; the caption plays no part
// in it. The three accepted items end up as index 0 (kind 4, 2 March), index 1 (kind 4, 3 March)
// and index 2 (kind 2, number 17), and the searches and deletions below count on that order.
TEST_F(Board, ItemsAreKeptByKindAndKeyAndTheTitleFollowsTheCount)
{
    const QDate d(2026, 3, 2);
    EXPECT_EQ(menu->Label_BG->text(), QStringLiteral("Üzenet tábla"));
    menu->RefreshInfoBoard();
    EXPECT_EQ(menu->Label_BG->text(), QStringLiteral("Üzenet tábla (nincs új esemény)"));
    EXPECT_TRUE(menu->AddInfoItem(4, 0, QStringLiteral("Függőben lévő komissiók: 2db"), d));
    // Refused although the caption differs, since kind 4, 2 March and number 0 are already on the
    // board. The first caption stays, as the check of index 0 shows; the same number one day later
    // is a new key and is accepted.
    EXPECT_FALSE(menu->AddInfoItem(4, 0, QStringLiteral("Függőben lévő komissiók: 3db"), d));
    EXPECT_TRUE(menu->AddInfoItem(4, 0, QStringLiteral("Függőben lévő komissiók: 3db"), d.addDays(1)));
    EXPECT_TRUE(menu->AddInfoItem(2, 17, QStringLiteral("Esemény: x"), d));
    EXPECT_EQ(menu->InfoItemKeyAt(0), QStringLiteral("2026.03.02. 0"));
    EXPECT_EQ(menu->InfoItemCaptionAt(0), QStringLiteral("Függőben lévő komissiók: 2db"));
    EXPECT_EQ(menu->Label_BG->text(), QStringLiteral("Üzenet tábla"));
    // the board holds its title and every line
    const int row = menu->ButtonGroup_info->sizeHintForRow(0);
    EXPECT_GE(menu->ButtonGroup_info->height(), 3 * row);
    EXPECT_GE(menu->Panel_BG->height(), menu->Label_BG->sizeHint().height() + menu->ButtonGroup_info->height());
    EXPECT_GE(menu->FlowPanel_BG->height(), menu->Panel_BG->height());
    EXPECT_EQ(menu->FindInfoItemKind(4), 1) << "the last of its kind";
    EXPECT_EQ(menu->FindInfoItem(2, QStringLiteral("2026.03.02. 17")), 2);
    // Takes away a single item of the kind, not both: kind 4 is found again at index 0 right
    // after, and a second call further down still has something to delete.
    EXPECT_TRUE(menu->DeleteInfoItemKind(4));
    EXPECT_EQ(menu->FindInfoItemKind(4), 0);
    // Number 18 was not added, so the deletion reports false and leaves item 17 for the next line.
    EXPECT_FALSE(menu->DeleteInfoItem(2, QStringLiteral("2026.03.02. 18")));
    EXPECT_TRUE(menu->DeleteInfoItem(2, QStringLiteral("2026.03.02. 17")));
    EXPECT_TRUE(menu->DeleteInfoItemKind(4));
    EXPECT_EQ(menu->Label_BG->text(), QStringLiteral("Üzenet tábla (nincs új esemény)"));
    EXPECT_GE(menu->Panel_BG->height(), menu->Label_BG->sizeHint().height() + menu->ButtonGroup_info->height());
    // The list has to shrink again once it is empty, not merely grow; the row height was measured
    // while it still held three lines.
    EXPECT_LT(menu->ButtonGroup_info->height(), 3 * row);
}

// The timer is ticked by hand, so the colours follow the number of ticks and not elapsed time.
// With an item present the first tick gives maroon and the second gives black again.
TEST_F(Board, TheTitleBlinksOnlyWhileTheBoardHasItems)
{
    menu->RefreshInfoBoard();
    menu->Timer3Timer();
    EXPECT_NE(menu->Label_BG->property("Colour").toString(), QStringLiteral("maroon"));
    menu->AddInfoItem(1, 0, QStringLiteral("Verzió információ"), QDate(2026, 3, 2));
    menu->Timer3Timer();
    EXPECT_EQ(menu->Label_BG->property("Colour").toString(), QStringLiteral("maroon"));
    menu->Timer3Timer();
    EXPECT_EQ(menu->Label_BG->property("Colour").toString(), QStringLiteral("black"));
}

// The first run counts one picking and writes "1db". A second one arrives before the normal run,
// yet the board keeps its single item with the old caption, while the message behind the click
// counts afresh and says 2.
TEST_F(Board, APendingPickingItemKeepsItsMorningCaptionAllDay)
{
    sql("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, sztornozo_bizonylat_kod, "
        "sztornozott_bizonylat_kod) VALUES (105, '2026/0000001', 0, 0)");
    beat(shell::kFirstRunMs);
    sql("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, sztornozo_bizonylat_kod, "
        "sztornozott_bizonylat_kod) VALUES (104, '2026/0000002', 0, 0)");
    beat(shell::kNormalRunMs);
    ASSERT_EQ(menu->InfoItemCount(), 1);
    EXPECT_EQ(menu->InfoItemKindAt(0), 4);
    EXPECT_EQ(menu->InfoItemCaptionAt(0), QStringLiteral("Függőben lévő komissiók: 1db"));
    // The click lists them by kind.
    const QString message = shell::Heartbeat::PendingPickingMessage(dm());
    // The heading carries the total, then each kind has its own block with its count and document
    // numbers: the 105 row falls under invoices, the 104 row under delivery notes.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Függőben lévő komissiók (2 db): \n\nEBBŐL: \n")));
    EXPECT_TRUE(message.contains(QStringLiteral("Számla célú komissiók: 1 db\n2026/0000001\n\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("Szállító célú komissiók: 1 db\n2026/0000002\n\n")));
}

// Two runs see the same due alarm and must leave one item. Clicking it may not mark the alarm as
// acknowledged while the calendar cannot be opened, or the user would lose a reminder that was
// never shown in full.
TEST_F(Board, ADueAlarmIsAddedOnceAndItsAcknowledgementWaitsForTheCalendar)
{
    const TDateTimeRec now = serverNow();
    // The event is today but its alarm was set for 08:00 yesterday, so it is due at whatever hour
    // the test runs.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO naptar (userid, datum, cim, hangjelzes_elotte, hangjelzes_elotte_datum, "
                                                    "hangjelzes_elotte_ido) VALUES ('bea', $1, 'Leltár', 1, $2, '08:00')"),
                   {now.Date, now.Date.addDays(-1)});
    beat(shell::kFirstRunMs);
    beat(shell::kNormalRunMs);
    ASSERT_EQ(menu->InfoItemCount(), 1);
    EXPECT_EQ(menu->InfoItemKindAt(0), 2);
    EXPECT_EQ(menu->InfoItemCaptionAt(0),
              QStringLiteral("Esemény: ") + now.Date.toString("yyyy.MM.dd.") + QStringLiteral("; Leltár"));
    // No calendar in this build: the notice, and the alarm stays.
    boxes.expect(shell::NotAvailableNotice());
    menu->InfoItemClick(0);
    EXPECT_EQ(menu->InfoItemCount(), 1);
    EXPECT_EQ(sql("SELECT hangjelzes_visszaigazolva FROM naptar"), "0");
}

// The cases sit on both sides of each limit. Up to 60 the minutes are shown as they are; 61
// becomes whole hours (61 / 60 = 1), 1440 is still 24 hours, and 1441 becomes whole days (1441 /
// 1440 = 1). A negative age, from clocks that disagree, reads like zero. The warning colour begins
// at 10 minutes.
TEST_F(Board, TheSenderAgeReadsInMinutesHoursOrDays)
{
    struct Case {
        int minutes;
        const char* text;
        bool maroon;
    };
    for (const Case& c : {Case{-3, "< 1 perc", false}, Case{0, "< 1 perc", false}, Case{9, "9 perc", false},
                          Case{10, "10 perc", true}, Case{60, "60 perc", true}, Case{61, "1 óra", true},
                          Case{1440, "24 óra", true}, Case{1441, "1 nap", true}}) {
        EXPECT_EQ(shell::Heartbeat::SenderAgeText(c.minutes), QString::fromUtf8(c.text)) << c.minutes;
        // The colour is checked for positive ages alone; for 0 and -3 the text is all that is
        // pinned down.
        if (c.minutes > 0) {
            EXPECT_EQ(shell::Heartbeat::SenderAgeMaroon(c.minutes), c.maroon) << c.minutes;
        }
    }
}

// The same texts, this time reached from the stored time through a normal run to the label.
TEST_F(Board, TheSenderAgeComesFromItsLastCommunication)
{
    struct Case {
        const char* age;
        const char* text;
    };
    for (const Case& c : {Case{"61 minutes", "1 óra"}, Case{"-5 minutes", "< 1 perc"}, Case{"20 seconds", "< 1 perc"}}) {
        // On the program's own session: its clock is the firm's.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _currentip_nav"));
        // Subtracting "-5 minutes" puts the last communication into the future, which must still
        // read as under a minute. The table is emptied before each case so that one row decides
        // the label.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _currentip_nav (comm_start) VALUES (LOCALTIMESTAMP - $1::interval)"),
                       {QString::fromUtf8(c.age)});
        beat(shell::kNormalRunMs);
        EXPECT_EQ(menu->Label_online_last->text(), QString::fromUtf8(c.text)) << c.age;
    }
}

// Both users have a message waiting, so a label that kept the first user's text after the switch
// would be noticed. The new text is expected after the next run, not at the login itself.
TEST_F(Board, TheServersMessageIsTheLoggedUsersAndFollowsAUserSwitch)
{
    addUser("anna", "a1");
    sql("UPDATE munkatars SET messages_from_server = 'Bea, hívd a könyvelőt' WHERE userid = 'bea'");
    sql("UPDATE munkatars SET messages_from_server = 'Anna, leltár 3-kor' WHERE userid = 'anna'");
    beat(shell::kNormalRunMs);
    EXPECT_EQ(menu->Label_szerver_uzenet->text(), QStringLiteral("Bea, hívd a könyvelőt"));
    EXPECT_FALSE(menu->Panel_szerver_uzenet->isHidden());
    ASSERT_TRUE(logIn("anna", "a1"));
    beat(shell::kNormalRunMs);
    EXPECT_EQ(menu->Label_szerver_uzenet->text(), QStringLiteral("Anna, leltár 3-kor"));
}

class Hints : public RuntimeTest {};

// Three hints fill four lines of text because the third one runs over two, hence the different
// numbers for the return value and the line count. The empty street is what makes the owner's
// address incomplete.
TEST_F(Hints, MissingOwnerDataGivesNumberedLinesAndTheSwitchTurnsThemOff)
{
    sql("UPDATE tulajdonos SET nev1 = 'Minta Kft.', adoszam = '12345678-2-42', telepules = 'Pécs', utca = '', "
        "segitseg_a_munka_megkezdesehez = 1");
    sql("DELETE FROM munkatars WHERE userid NOT IN ('admin', 'bea')");
    // The owner query may still hold the row as it was before the update; closing it makes
    // `OpenSharedQueries` read it again.
    ownerRowOf(dm())->close();
    dm().StartupSteps.OpenSharedQueries();
    TTeendokForm form(dm(), menu.get());
    ASSERT_EQ(form.TeendokRefresh(), 3);
    const QStringList lines = form.RxRichEdit_teendok->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1.) A tulajdonos adatok táblán a tulajdonos címe hiányos")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2.) A pénzeszköz törzsben")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3.) A biztonsági szint emelése")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(" Így felhasználónként")));

    // Unticked and closed: stored, and no hints at the next login.
    form.show();
    ASSERT_TRUE(form.DBCheckBox_igen->isChecked());
    // The click changes the box in the window, and the exit action follows it before the database
    // is looked at. With the stored switch at 0 the refresh then gives no hints, although the
    // missing data is still missing.
    form.DBCheckBox_igen->click();
    form.Kilepes->trigger();
    EXPECT_EQ(sql("SELECT segitseg_a_munka_megkezdesehez FROM tulajdonos"), "0");
    EXPECT_EQ(form.TeendokRefresh(), 0);
}

// The owner's name is empty, so there would be something to hint at; the switch alone keeps the
// window away. Skipping it must not break the start-up chain: the heartbeat timer still has to be
// running with its first interval.
TEST_F(Hints, AnOwnerWithoutHintsNeverSeesTheWindow)
{
    sql("UPDATE tulajdonos SET nev1 = '', segitseg_a_munka_megkezdesehez = 0");
    ownerRowOf(dm())->close();
    dm().StartupSteps.OpenSharedQueries();
    int shown = 0;
    menu->Runtime().startupHooks().showHints = [&](TTeendokForm&) { ++shown; };
    menu->Runtime().Timer1Timer();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(menu->Timer2->interval(), shell::kFirstRunMs);
    EXPECT_TRUE(menu->Timer2->isActive());
    // `Timer1Timer` has really started the heartbeat timer, so it is stopped before the fixture is
    // taken down.
    menu->Runtime().Stop();
}

class Sender : public RuntimeTest {};

// The autostart entry is renamed even when a sender is already running; starting is a separate
// decision that depends on the running count. The first call finds one running and starts nothing,
// the second finds none and tries once.
TEST_F(Sender, TheOldAutostartEntryBecomesThisDatabasesAndARunningSenderIsNotStartedAgain)
{
    sql("UPDATE tulajdonos SET nav_loginname = 'minta'");
    const QString program = IniFunct::ExeDir() + QStringLiteral("OnlineSzamla");
    QDir().mkpath(IniFunct::ExeDir());
    // An empty file is enough, as the start hook below stands between the test and any real
    // process.
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Accented letters lose their accents, and the brackets and the colon each become an
    // underscore, so "(szerver:ceg)" turns into "_szerver_ceg_". Host and database in the key keep
    // the entries of two databases apart.
    EXPECT_EQ(shell::AutostartKey(QStringLiteral("Online Számla küldő LM2007 (szerver:ceg)")),
              QStringLiteral("Online Szamla kuldo LM2007 _szerver_ceg_"));
    ASSERT_TRUE(IniFunct::SetAutostartEntry(QStringLiteral("Online Szamla kuldo LM2007"), program));
    IniFunct::MainTable.Host = QStringLiteral("szerver");
    IniFunct::MainTable.Database = QStringLiteral("ceg");
    QStringList started;
    int running = 1;
    menu->Runtime().startupHooks().runningCount = [&](const QString&) { return running; };
    // Answering false plays a failed start, which is why the second call has to show the error
    // box.
    menu->Runtime().startupHooks().startSender = [&](const QString& p) {
        started << p;
        return false;
    };
    menu->Runtime().StartOnlineSender();
    EXPECT_TRUE(IniFunct::GetAutostartEntry(QStringLiteral("Online Szamla kuldo LM2007")).isEmpty());
    EXPECT_FALSE(IniFunct::GetAutostartEntry(QStringLiteral("Online Szamla kuldo LM2007 _szerver_ceg_")).isEmpty());
    EXPECT_TRUE(started.isEmpty());
    running = 0;
    boxes.expect(QStringLiteral("OnlineSzamla Indítás hiba."));
    menu->Runtime().StartOnlineSender();
    EXPECT_EQ(started, QStringList{program});
}

} // namespace
