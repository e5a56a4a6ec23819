// The signed-in workstations: the last minute listed, this workstation in
// red, commands written to the selected others only, the conversation
// opened after a call.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "crm/messages/window/ip_messages_client_form.h"
#include "support/firm_fixture.h"

namespace {

class IpMessagesClientForm : public testsupport::FirmTest {
protected:
    IpMessagesClientForm() : FirmTest("ip_messages_client") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO munkatars (kod, nev, userid, superuser, hasznalatban) VALUES (5, 'Teszt', 'teszt', 1, 1)"));
        // $6 is how long ago the workstation signed in. The server subtracts it from its own clock
        // and splits the result into date and time, so the ages do not depend on the test machine.
        const QString ins = QStringLiteral(
            "INSERT INTO _currentip (ip, host, local_ip, logged_userid, logged_username, lastsign_date, lastsign_time) "
            "SELECT $1, $2, $3, $4, $5, (localtimestamp - $6::interval)::date, (localtimestamp - $6::interval)::time");
        // The user names begin with A, B and C, so the rows stand in a known order: the own
        // workstation in row 0 and the other in row 1.
        exec(ins, {QStringLiteral("1.1.1.1"), QStringLiteral("sajat"), QStringLiteral("10.0.0.1"), QStringLiteral("teszt"),
                   QStringLiteral("A Teszt"), QStringLiteral("5 seconds")});
        exec(ins, {QStringLiteral("2.2.2.2"), QStringLiteral("masik"), QStringLiteral("10.0.0.2"), QStringLiteral("bela"),
                   QStringLiteral("B Béla"), QStringLiteral("10 seconds")});
        // At 61 seconds this row is just past the minute, so it is neither listed nor given a
        // command.
        exec(ins, {QStringLiteral("3.3.3.3"), QStringLiteral("regi"), QStringLiteral("10.0.0.3"), QStringLiteral("cili"),
                   QStringLiteral("C Cili"), QStringLiteral("61 seconds")});
    }
    // Repeats the ip, host and local_ip of the first inserted row, so that the window can
    // recognise that row as its own.
    crm::Kliens own()
    {
        crm::Kliens k;
        k.ip = QStringLiteral("1.1.1.1");
        k.host = QStringLiteral("sajat");
        k.local_ip = QStringLiteral("10.0.0.1");
        return k;
    }
};

} // namespace

TEST_F(IpMessagesClientForm, CommandsGoToTheSelectedOthersOnly)
{
    Tip_messages_clientForm f(dm(), conn(), QStringLiteral("teszt"), own());
    int opened = 0;
    // Counts the openings in place of a real conversation window.
    f.uzenetAblak = [&] { ++opened; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.Grid->rowCount(), 2); // 61 seconds ago: not listed
    EXPECT_EQ(f.Grid->item(0, 0)->text(), QStringLiteral("A Teszt"));
    EXPECT_EQ(f.Grid->item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f.Grid->item(1, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(f.Grid->isColumnHidden(2));

    // Only the own row: the message, nothing written, no conversation.
    f.Grid->setCurrentCell(0, 0);
    // The current cell and the selection are separate things in a Qt table, so both are set to the
    // same row before the button is pressed.
    f.Grid->selectRow(0);
    dialogs->expect(QStringLiteral("Ez a funkció a saját kliensen nem értelmezhető!"));
    QTest::mouseClick(f.UzenetButton, Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    // coalesce() turns NULL into an empty text, so a row counts as having a command only if
    // something is written there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM _currentip WHERE coalesce(message, '') <> ''")), QStringLiteral("0"));

    f.Grid->setCurrentCell(1, 0);
    f.Grid->selectRow(1);
    // No dialog is announced this time: with another workstation selected, the call goes out
    // without a question.
    QTest::mouseClick(f.UzenetButton, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // The result is joined over the whole table, so "masik:call" alone shows that neither the own
    // row nor the stale one received the command.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(host || ':' || message, ',') FROM _currentip WHERE coalesce(message, '') <> ''")),
              QStringLiteral("masik:call"));
    f.reject();
}
