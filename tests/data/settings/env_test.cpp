#include "data/ini_funct_env.h"
#include "settings_fixture.h"
#include "support/fake_http.h"

using IniFunct::MainTable;
using testsupport::FakeHttp;

TEST(Environment, ShortVersionJoinsTheSecondAndThirdNumbers)
{
    // The first number keeps its dot, the second and third are joined and a fourth is dropped: 7,
    // 7, 4, 0 becomes 7.74.
    EXPECT_EQ(IniFunct::ShortVersion("7.7.4.0"), "7.74");
    EXPECT_EQ(IniFunct::ShortVersion("0.1.0"), "0.10");
    EXPECT_EQ(IniFunct::ShortVersion(""), "");
    EXPECT_EQ(IniFunct::GetExeVersion(), "0.10");
}

TEST_F(SettingsTest, NoPrinterShowsTheBoxAndRefuses)
{
    EXPECT_TRUE(IniFunct::CheckPrinter(QStringList{"PDF"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(IniFunct::CheckPrinter(QStringList{}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Printer elérés hiba...");
    // Just the beginning is compared, so the rest of the advice may change without breaking this
    // test.
    EXPECT_TRUE(boxes[0].text.startsWith("Nincs alapnyomtató definiálva vagy a program nem éri el a nyomtatót!\n\n"
                                         "FONTOS! Ha COMODO"));
}

TEST_F(SettingsTest, TheMakersEchoPageDropsTheLastCharacter)
{
    FakeHttp web;
    // The body has a blank on both sides and a line end, and none of them may reach the returned
    // address.
    web.page("/checkip.php", 200, " 198.51.100.7 \n");
    MainTable.Maker.WebServer = web.url();
    EXPECT_EQ(IniFunct::GetPublicIP(), "198.51.100.7");
    EXPECT_TRUE(MainTable.InternetOk);
    EXPECT_EQ(web.requests(), QStringList{"GET /checkip.php HTTP/1.1"});

    // InternetOk is still true from the first call, so the false below shows that a failed request
    // clears it.
    web.page("/checkip.php", 500, "x");
    EXPECT_EQ(IniFunct::GetPublicIP(), "");
    EXPECT_FALSE(MainTable.InternetOk);

    // Not configured: fails at once, without waiting for a time-out.
    MainTable.Maker.WebServer.clear();
    // Set by hand so that the early exit must clear the flag itself.
    MainTable.InternetOk = true;
    EXPECT_EQ(IniFunct::GetPublicIP(), "");
    EXPECT_FALSE(MainTable.InternetOk);
}

TEST_F(SettingsTest, ThePublicEchoServiceGivesTheTextAfterAddress)
{
    FakeHttp echo;
    MainTable.Maker.EchoService = echo.url() + "/ip";
    struct Case {
        QByteArray body;
        QString expected;
    } cases[] = {
        {"<html><body>Current IP Address: 203.0.113.9</body></html>", "203.0.113.9"},
        {"Current IP Address: 203.0.113.10", "203.0.113.10"},
        {"no address here", ""},
    };
    // The address runs from after the label to the next tag or, in the second body, to the end of
    // the text. Without the label the result is empty.
    for (const auto& c : cases) {
        echo.page("/ip", 200, c.body);
        EXPECT_EQ(IniFunct::GetPublicIPFallback(), c.expected) << c.body.constData();
    }
    MainTable.Maker.EchoService = "http://127.0.0.1:1/ip"; // nothing listens
    EXPECT_EQ(IniFunct::GetPublicIPFallback(), "");
}

TEST_F(SettingsTest, AWorkingProxyCarriesTheRequestsABrokenOneIsReported)
{
    FakeHttp proxy;
    proxy.page("/proxytest", 200, "ok");
    proxy.page("/checkip.php", 200, "192.0.2.44\n");
    write(userDir() + "proxy.cfg",
          QString("[Config]\nServer=127.0.0.1\nPort=%1\nUsername=u\nPassword=p\n").arg(proxy.port()).toUtf8());
    // Names under .invalid never resolve, so an answer for them can only have come through the
    // proxy.
    MainTable.Maker.ProxyTestUrl = "http://public.invalid/proxytest";
    MainTable.Maker.WebServer = "http://maker.invalid";
    EXPECT_EQ(IniFunct::GetPublicIP(), "192.0.2.44");
    EXPECT_TRUE(boxes.empty());
    // The proxy is tried out first and the real request follows. An assertion, because both
    // entries are indexed next.
    ASSERT_EQ(proxy.requests().size(), 2);
    EXPECT_EQ(proxy.requests()[0], "GET http://public.invalid/proxytest HTTP/1.1");
    EXPECT_EQ(proxy.requests()[1], "GET http://maker.invalid/checkip.php HTTP/1.1");

    proxy.page("/proxytest", 403, "no");
    EXPECT_FALSE(IniFunct::TestHttpUrl("http://public.invalid/proxytest"));
    IniFunct::GetPublicIP();
    // One box in total after both calls, although each of them met the failing test page.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Hibás beállítás a proxy.cfg fájlban!");
}

TEST(Environment, LocalIdentityAndResolving)
{
    QString host, ip, error;
    ASSERT_TRUE(IniFunct::GetLocalHostAndIP(host, ip, error)) << error.toStdString();
    EXPECT_FALSE(host.isEmpty());
    EXPECT_EQ(ip.count('.'), 3);
    EXPECT_EQ(IniFunct::ResolveHostIP("localhost"), "127.0.0.1");
    // An unknown name gives this fixed address, not an empty text.
    EXPECT_EQ(IniFunct::ResolveHostIP("no-such-host.invalid"), "0.0.0.0");
}

TEST_F(SettingsTest, HelpPagesOnTheMakersServer)
{
    MainTable.Maker.WebServer = "https://maker.example";
    EXPECT_EQ(IniFunct::HelpPageUrl(42), "https://maker.example/online_help/lm2007/?page_id=42");
    MainTable.Maker.WebServer.clear();
    EXPECT_EQ(IniFunct::HelpPageUrl(42), "");
    EXPECT_FALSE(IniFunct::ShowHelpMain());
}
