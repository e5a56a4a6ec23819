/*
 * Tests how workstations sign into _currentip, take the commands left in the message column of
 * their row, and are judged present by the age of their last sign. Rows of other workstations are
 * written directly by SQL, with times counted back from the server's clock, while the program's
 * own row goes through SendIPSign. The command and listing calls are then checked against those
 * rows. Several tests rest on which connection does the work: signing uses the main one, a command
 * to a single workstation another one, and a second session plays the competitor for a row lock.
 */
#include <thread>

#include "dm_fixture.h"
#include "platform/db/transaction.h"
#include "data/presence.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/dm.h"

namespace {

class Presence : public DmFixture {
protected:
    Presence() : DmFixture("dm_presence") {}

    // A workstation signed `seconds` before the server's moment.
    void workstation(const QString& host, const QString& user, int seconds)
    {
        // The moment is shifted first and split into date and time afterwards, so a sign from
        // before midnight gets the date of the day before: at 00:00:10, 54 seconds back is
        // 23:59:16 of yesterday. The fixed addresses are the ones the RingingUser calls below pass
        // to find the row.
        main().exec(QStringLiteral("INSERT INTO _currentip (ip, host, local_ip, logged_username, lastsign_date, "
                                   "lastsign_time) SELECT '198.51.100.7', $1, '10.0.0.2', $2, "
                                   "(LOCALTIMESTAMP - make_interval(secs => $3))::date, "
                                   "(LOCALTIMESTAMP - make_interval(secs => $3))::time"),
                    {host, user, seconds});
    }
    QString message(const QString& host)
    {
        return scalar(QStringLiteral("SELECT message FROM _currentip WHERE host = $1"), {host});
    }
    TDateTimeRec now()
    {
        TDateTimeRec r;
        auditOf(dm()).GetDateTime(r);
        return r;
    }
    // Signs the program's own workstation. Date and Time are derived again from the shifted
    // DateTime so that the three fields agree. The command taken by the sign is thrown away, so
    // calling this swallows a message waiting in the row.
    void selfSign(int seconds)
    {
        TDateTimeRec r = now();
        r.DateTime = r.DateTime.addSecs(-seconds);
        r.Date = r.DateTime.date();
        r.Time = r.DateTime.time();
        QString cmd;
        dmpresence::SendIPSign(mainConnectionOf(dm()), true, r, cmd);
    }
};

TEST_F(Presence, SignInsertsThenUpdatesAndTakesTheCommand)
{
    const TDateTimeRec first = now();
    // Starts as a non-empty text, so the check below proves that the sign sets it to empty when no
    // command waits.
    QString command = QStringLiteral("x");
    dmpresence::SendIPSign(mainConnectionOf(dm()), true, first, command);
    EXPECT_EQ(command, QString());
    EXPECT_EQ(IniFunct::MainTable.LastSign, first.DateTime);
    auto r = main().exec(QStringLiteral("SELECT ip, host, local_ip, logged_userid, logged_username, lastsign_date, "
                                        "lastsign_time, connect_date, connect_time FROM _currentip"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asString(0, 0), QStringLiteral("203.0.113.5"));
    EXPECT_EQ(r.asString(0, 1), QStringLiteral("pult1"));
    EXPECT_EQ(r.asString(0, 2), QStringLiteral("192.168.1.10"));
    EXPECT_EQ(r.asString(0, 3), QStringLiteral("anna"));
    EXPECT_EQ(r.asString(0, 4), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(r.asDate(0, 5), first.Date);
    EXPECT_EQ(r.asTime(0, 6), first.Time);
    EXPECT_EQ(r.asDate(0, 7), first.Date);
    EXPECT_EQ(r.asTime(0, 8), first.Time);

    main().exec(QStringLiteral("UPDATE _currentip SET message = 'call'"));
    TDateTimeRec later = first;
    later.DateTime = first.DateTime.addSecs(30);
    later.Date = later.DateTime.date();
    later.Time = later.DateTime.time();
    // With false the sign is a repeated one: it moves the last sign forward and leaves the connect
    // time at that of the first.
    dmpresence::SendIPSign(mainConnectionOf(dm()), false, later, command);
    EXPECT_EQ(command, QStringLiteral("call"));
    // The window count gives the number of rows beside the values; 1 means that the second sign
    // updated the row. The message is empty again because taking a command clears it, so it is
    // delivered once.
    r = main().exec(QStringLiteral("SELECT message, lastsign_time, connect_time, count(*) OVER () FROM _currentip"));
    EXPECT_EQ(r.asString(0, 0), QString());
    EXPECT_EQ(r.asTime(0, 1), later.Time);
    EXPECT_EQ(r.asTime(0, 2), first.Time);
    EXPECT_EQ(r.asInteger(0, 3), 1);

    // Without a host name the workstation signs as "default".
    IniFunct::MainTable.LocalHostName.clear();
    dmpresence::SendIPSign(mainConnectionOf(dm()), true, later, command);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _currentip WHERE host = 'default'")), 1);
}

TEST_F(Presence, ActiveMeansSignedWithin55SecondsOnTheServerClock)
{
    // One second inside the limit and one second outside it.
    workstation(QStringLiteral("p54"), QStringLiteral("Ötvennégy"), 54);
    workstation(QStringLiteral("p56"), QStringLiteral("Ötvenhat"), 56);
    selfSign(0);
    // The flag leaves the asking workstation out of the list; with false its own user is listed as
    // well.
    EXPECT_EQ(dmpresence::GetAktivKliens(mainConnectionOf(dm()), true), QStringList{QStringLiteral("Ötvennégy")});
    EXPECT_EQ(dmpresence::GetAktivKliens(mainConnectionOf(dm()), false), (QStringList{QStringLiteral("Ötvennégy"), QStringLiteral("Kiss Anna")}));
}

TEST_F(Presence, MidnightDoesNotLoseAnybody)
{
    // Put the session's clock just after midnight by its time zone (whole
    // minutes only): the server moment is what the windows are measured
    // from. A sign at 23:59:55 of the day before is then under a minute old.
    auto utcSecondOfDay = [&] {
        return main()
            .exec(QStringLiteral("SELECT floor(extract(epoch from (now() AT TIME ZONE 'UTC')::time))::bigint"))
            .asInteger(0, 0);
    };
    qint64 utc = utcSecondOfDay();
    // Shifting the zone by whole minutes keeps the seconds, so the local time will be 00:00 plus
    // the present seconds. Late in a minute the test waits for the next one: at second 50 it
    // sleeps 11 seconds and goes on at second 1.
    if (utc % 60 > 45) {
        std::this_thread::sleep_for(std::chrono::seconds(61 - utc % 60));
        utc = utcSecondOfDay();
    }
    // Minutes to add to reach midnight. At 14:30 UTC that is 1440 - 870 = 570, giving the zone
    // XXX-09:30. The modulo turns a full day into zero at midnight UTC itself.
    qint64 eastMinutes = ((1440 - utc / 60) % 1440);
    // Beyond twelve hours it goes west instead: at 03:00 UTC, 1260 becomes -180 and the zone
    // XXX+03:00.
    if (eastMinutes > 720) eastMinutes -= 1440;
    const qint64 a = qAbs(eastMinutes);
    // POSIX zone strings count west of Greenwich as positive.
    const QString zone = QStringLiteral("XXX%1%2:%3")
                             .arg(eastMinutes > 0 ? QStringLiteral("-") : QStringLiteral("+"))
                             .arg(a / 60, 2, 10, QChar(u'0'))
                             .arg(a % 60, 2, 10, QChar(u'0'));
    // The false makes the setting last for the session; a transaction-local one would be gone
    // before the next statement. set_config is used because SET takes no bound parameter.
    main().exec(QStringLiteral("SELECT set_config('TimeZone', $1, false)"), {zone});
    const QTime local = main().exec(QStringLiteral("SELECT LOCALTIME")).asTime(0, 0);
    // Before 00:00:50 the sign of 23:59:55 is less than 55 seconds old, which is what the last
    // check needs. The one of 23:58:00 is at least two minutes old.
    ASSERT_LT(local, QTime(0, 0, 50)) << local.toString().toStdString();
    main().exec(QStringLiteral("INSERT INTO _currentip (ip, host, local_ip, logged_username, lastsign_date, "
                               "lastsign_time) VALUES ('x', 'ejfel', 'y', 'Éjfél', current_date - 1, '23:59:55'), "
                               "('x', 'regi', 'y', 'Régi', current_date - 1, '23:58:00')"));
    EXPECT_EQ(dmpresence::GetAktivKliens(mainConnectionOf(dm()), true), QStringList{QStringLiteral("Éjfél")});
}

TEST_F(Presence, CommandsToOneAndToAll)
{
    workstation(QStringLiteral("p10"), QStringLiteral("Tíz"), 10);
    workstation(QStringLiteral("p40"), QStringLiteral("Negyven"), 40);
    selfSign(0);
    EXPECT_EQ(dm().RingingUser(QStringLiteral("198.51.100.7"), QStringLiteral("p40"), QStringLiteral("10.0.0.2"),
                               QStringLiteral("call")),
              1);
    EXPECT_EQ(message(QStringLiteral("p40")), QStringLiteral("call"));
    EXPECT_EQ(message(QStringLiteral("p10")), QString());
    // No such workstation: still 1, nothing written.
    EXPECT_EQ(dm().RingingUser(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("call")), 1);

    // Clears the command p40 got above; otherwise the check that it receives nothing would fail.
    main().exec(QStringLiteral("UPDATE _currentip SET message = ''"));
    // A command to all reaches p10 but not p40, so its window is shorter than the 55 seconds of
    // the listing. The sender's own workstation is left out too, though it has just signed.
    EXPECT_EQ(dmpresence::RingingAllUser(mainConnectionOf(dm()), QStringLiteral("call")), 1);
    EXPECT_EQ(message(QStringLiteral("p10")), QStringLiteral("call"));
    EXPECT_EQ(message(QStringLiteral("p40")), QString());
    EXPECT_EQ(message(QStringLiteral("pult1")), QString());
}

TEST_F(Presence, CommandToOneSurvivesTheMainConnectionsRollback)
{
    workstation(QStringLiteral("p10"), QStringLiteral("Tíz"), 10);
    {
        // Never committed, so it rolls back at the end of the block. The command stays because it
        // was written on another connection.
        platform::db::Transaction tr(main());
        dm().RingingUser(QStringLiteral("198.51.100.7"), QStringLiteral("p10"), QStringLiteral("10.0.0.2"),
                         QStringLiteral("call"));
    }
    EXPECT_EQ(message(QStringLiteral("p10")), QStringLiteral("call"));

    auto bad = main().params();
    // Only the behind connection gets the unreachable port; the main one still works. The 0
    // therefore shows that RingingUser depends on the behind connection and reports its failure
    // without throwing.
    bad.port = 1;
    bad.connectTimeout = 1;
    behindConnectionOf(dm()).disconnect();
    behindConnectionOf(dm()).setParams(bad);
    dm().ConnectWindowMs = 1500; // the reconnect gives up soon
    EXPECT_EQ(dm().RingingUser(QStringLiteral("198.51.100.7"), QStringLiteral("p10"), QStringLiteral("10.0.0.2"),
                               QStringLiteral("please_close")),
              0);
}

TEST_F(Presence, ClosingOthersIsForSuperusers)
{
    workstation(QStringLiteral("p10"), QStringLiteral("Tíz"), 10);
    workstation(QStringLiteral("p40"), QStringLiteral("Negyven"), 40);
    // For an ordinary user both closing commands are refused with 0, to one as to all, and nothing
    // is written.
    for (const QString& cmd : {QStringLiteral("close"), QStringLiteral("please_close")}) {
        EXPECT_EQ(dmpresence::RingingAllUser(mainConnectionOf(dm()), cmd), 0);
        EXPECT_EQ(dm().RingingUser(QStringLiteral("198.51.100.7"), QStringLiteral("p10"), QStringLiteral("10.0.0.2"), cmd),
                  0);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _currentip WHERE message <> ''")), 0);

    IniFunct::MainTable.UserId = QStringLiteral("admin");
    EXPECT_EQ(dmpresence::RingingAllUser(mainConnectionOf(dm()), QStringLiteral("close")), 1);
    EXPECT_EQ(message(QStringLiteral("p10")), QStringLiteral("close"));
    EXPECT_EQ(message(QStringLiteral("p40")), QString());
}

TEST_F(Presence, OnlineInvoiceSender)
{
    auto sender = [&](const QString& ip, int seconds) {
        main().exec(QStringLiteral("INSERT INTO _currentip_nav (local_ip, lastsign_date, lastsign_time) SELECT $1, "
                                   "(LOCALTIMESTAMP - make_interval(secs => $2))::date, "
                                   "(LOCALTIMESTAMP - make_interval(secs => $2))::time"),
                    {ip, seconds});
    };
    QString state;
    dmpresence::GetOnlineSzamlaNavPrg(mainConnectionOf(dm()), state);
    EXPECT_EQ(state, QStringLiteral("nem_fut"));
    // A sign 230 seconds old no longer counts as running, while one of 200 seconds below does.
    sender(QStringLiteral("10.0.0.9"), 230);
    dmpresence::GetOnlineSzamlaNavPrg(mainConnectionOf(dm()), state);
    EXPECT_EQ(state, QStringLiteral("nem_fut"));
    sender(QStringLiteral("192.168.1.10"), 200);
    dmpresence::GetOnlineSzamlaNavPrg(mainConnectionOf(dm()), state);
    EXPECT_EQ(state, QStringLiteral("fut_helyben"));
    // The same row, seen from a workstation with another address, is a sender on another machine.
    IniFunct::MainTable.LocalIP = QStringLiteral("192.168.1.99");
    dmpresence::GetOnlineSzamlaNavPrg(mainConnectionOf(dm()), state);
    EXPECT_EQ(state, QStringLiteral("fut_masikgepen"));
    IniFunct::MainTable.LocalIP = QStringLiteral("192.168.1.10");
    // Two live senders on different addresses take precedence over the answer for a local one.
    sender(QStringLiteral("10.0.0.9"), 5);
    dmpresence::GetOnlineSzamlaNavPrg(mainConnectionOf(dm()), state);
    EXPECT_EQ(state, QStringLiteral("tobbgepen!"));
}

TEST_F(Presence, CommandLeftDuringASignIsNotLost)
{
    selfSign(0);
    auto other = otherSession();
    const QString leave = QStringLiteral("UPDATE _currentip SET message = $1 WHERE host = 'pult1'");

    // The command is being left while the sign runs: the sign waits and
    // takes it.
    other->begin();
    other->exec(leave, {QStringLiteral("call")});
    QString command;
    std::thread sign([&] {
        TDateTimeRec r;
        r.DateTime = QDateTime::currentDateTime();
        r.Date = r.DateTime.date();
        r.Time = r.DateTime.time();
        dmpresence::SendIPSign(mainConnectionOf(dm()), false, r, command);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other->commit();
    sign.join();
    EXPECT_EQ(command, QStringLiteral("call"));
    EXPECT_EQ(message(QStringLiteral("pult1")), QString());

    // The sign holds the row: the command waits for it and stays for the
    // next sign.
    platform::db::Transaction tr(main());
    selfSign(0);
    std::thread leaveIt([&] { other->exec(leave, {QStringLiteral("please_close")}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Must come before the join: the other thread waits for this row, so joining first would never
    // end.
    tr.commit();
    leaveIt.join();
    TDateTimeRec r = now();
    dmpresence::SendIPSign(mainConnectionOf(dm()), false, r, command);
    EXPECT_EQ(command, QStringLiteral("please_close"));
}

} // namespace
