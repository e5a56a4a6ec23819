// The yearly rate refresh against a stand-in of the central bank's service
// on the loopback, serving a recorded year of rates.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include "data/ini_funct_settings.h"
#include "data/mnb_client.h"
#include "support/fake_http.h"
#include "support/firm_fixture.h"
#include "tax/window/deviza_napi_arfolyam_form.h"

namespace {

// Runs the yearly rate window against a loopback HTTP server and a test firm's database, then
// checks what it requested, stored and showed. SetUp wraps the recorded XML in a SOAP answer,
// points the service setting at the fake server and builds the form on a fixed clock. The
// fixture's tests then show the form, or call its timer handler, and count rows in
// deviza_arfolyam. The clock decides the requested span: with 2024-03-20 as today it runs from
// 2023-03-21 to 2024-03-20.
const QDateTime kNow(QDate(2024, 3, 20), QTime(15, 0));

QByteArray recordedYear()
{
    QFile f(QStringLiteral(LUMARO_SOURCE_DIR "/tests/tax/rates/data/rates_year.xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The rates travel as text inside the SOAP result element, so their own markup is escaped: "<"
// becomes "&lt;". Unescaped, they would be parsed as child elements of the envelope.
QByteArray soapAnswer(const QByteArray& resultXml)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<GetExchangeRatesResponse xmlns=\"http://www.mnb.hu/webservices/\"><GetExchangeRatesResult>"
           + QString::fromUtf8(resultXml).toHtmlEscaped().toUtf8()
           + "</GetExchangeRatesResult></GetExchangeRatesResponse></s:Body></s:Envelope>";
}

class YearlyRates : public testsupport::FirmTest {
protected:
    YearlyRates() : FirmTest("tax_rates") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before dm() and exec() are used.
        if (HasFatalFailure()) return;
        const QByteArray year = recordedYear();
        // recordedYear() gives an empty array when the file cannot be opened; stopping here keeps
        // that from looking like a year without rates.
        ASSERT_FALSE(year.isEmpty());
        answer.body = soapAnswer(year);
        IniFunct::MainTable.Maker.MnbService = http.url() + QStringLiteral("/arfolyamok.asmx");
        exec(QStringLiteral("INSERT INTO deviza (nev) VALUES ('EUR'), ('JPY') ON CONFLICT DO NOTHING"));
        http.handle([this](const QByteArray&, const QByteArray& body) {
            bodies << QString::fromUtf8(body);
            // Runs before the answer is returned, so a test's hook acts while the form is still
            // waiting for its rates.
            if (onRequest) onRequest();
            return answer;
        });
        form = std::make_unique<tax::Tdeviza_napi_arfolyamForm>(dm());
        form->clock = [] { return kNow; };
        // Timer1's handler does the refresh. Short intervals keep every show of the window quick.
        form->Timer1->setInterval(10);
        form->Timer2->setInterval(50);
    }

    void TearDown() override
    {
        // The form was built on dm(), so it is destroyed before the base class takes the firm
        // down.
        form.reset();
        // The timeout is set through a free function and outlives the form; resetting it keeps the
        // 1500 ms of the unreachable-service test out of later tests.
        mnb::SetCallTimeoutMs(0);
        FirmTest::TearDown();
    }

    int rows(const QString& where = QStringLiteral("true"))
    {
        return count(QStringLiteral("SELECT count(*) FROM deviza_arfolyam WHERE ") + where);
    }

    // Shows the window and waits until it has closed itself.
    void showAndWait()
    {
        form->show();
        // The macro runs the event loop while it waits, which lets the window's timers fire.
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    }

    testsupport::FakeHttp http;
    testsupport::FakeHttp::Page answer;
    QStringList bodies;
    std::function<void()> onRequest;
    std::unique_ptr<tax::Tdeviza_napi_arfolyamForm> form;
};

TEST_F(YearlyRates, StoresTheMissingRatesOfTheFirmsCurrenciesOnce)
{
    // A rate already stored for one day, with a value unlike the recorded one, shows below whether
    // the refresh overwrites existing rows.
    exec(QStringLiteral("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2024-03-01', 999)"));
    showAndWait();
    EXPECT_TRUE(form->LastError().isEmpty()) << form->LastError().toStdString();
    // Both currencies go into one request. The assertion is fatal because bodies[0] is read next.
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].contains(QStringLiteral("<web:startDate>2023-03-21</web:startDate>")));
    EXPECT_TRUE(bodies[0].contains(QStringLiteral("<web:endDate>2024-03-20</web:endDate>")));
    const QString names = scalar(QStringLiteral("SELECT string_agg(nev, ',') FROM deviza"));
    // The closing tag follows the names directly, so a further currency at the end of the list
    // would fail here.
    EXPECT_TRUE(bodies[0].contains(QStringLiteral("<web:currencyNames>") + names + QStringLiteral("</web:currencyNames>")));

    const int days = scalar(QStringLiteral("SELECT count(*) FROM deviza_arfolyam WHERE deviza_nev = 'JPY'")).toInt();
    EXPECT_EQ(days, 262);
    EXPECT_EQ(rows(QStringLiteral("deviza_nev = 'EUR'")), 262);
    EXPECT_EQ(rows(QStringLiteral("deviza_nev = 'USD'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT huf_ertek::text FROM deviza_arfolyam WHERE deviza_nev = 'JPY' AND datum = '2024-03-01'")),
              "2.500000");
    EXPECT_EQ(scalar(QStringLiteral("SELECT huf_ertek::text FROM deviza_arfolyam WHERE deviza_nev = 'EUR' AND datum = '2024-03-01'")),
              "999.000000");
    // Two currencies of 262 days make 524 rows; EUR on 2024-03-01 was there before, which leaves
    // 523 inserted.
    EXPECT_EQ(form->LastInserted(), 262 * 2 - 1);
    // The window has closed itself by now, so isVisible() would be false for every child;
    // isVisibleTo() tells what would show if the form were open.
    EXPECT_TRUE(form->Label_kesz->isVisibleTo(form.get()));
    EXPECT_FALSE(form->ProgressBar1->isVisibleTo(form.get()));

    // A second show on the same day stores nothing new.
    showAndWait();
    EXPECT_EQ(form->LastInserted(), 0);
    EXPECT_EQ(rows(), 262 * 2);
}

TEST_F(YearlyRates, AnotherWorkstationStoringMeanwhileKeepsEachRowOnce)
{
    auto other = std::make_unique<platform::db::Connection>(QStringLiteral("Other"), conn().params());
    other->connect();
    other->begin();
    // Held until the transaction ends, so the lock and the uncommitted JPY row below are both
    // released by the one commit.
    other->exec(QStringLiteral("SELECT pg_advisory_xact_lock(7104161)"));
    other->exec(QStringLiteral("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('JPY', '2024-03-01', 2.4)"));
    // The commit needs its own thread because the test's thread is inside Timer1Timer() meanwhile.
    // Until the join, nothing but this thread may use the connection.
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other->commit();
    });
    form->Timer1Timer();
    commitLater.join();
    EXPECT_TRUE(form->LastError().isEmpty()) << form->LastError().toStdString();
    EXPECT_EQ(rows(QStringLiteral("deviza_nev = 'JPY' AND datum = '2024-03-01'")), 1);
    // The other connection's one row and the 523 the refresh adds make 524.
    EXPECT_EQ(rows(), 262 * 2);
}

TEST_F(YearlyRates, UnreachableServiceStoresNothingAndTheWindowStillCloses)
{
    // A port nobody listens on.
    QTcpServer probe;
    // Port 0 lets the system pick a free port; closing the probe leaves its number known but
    // without a listener.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 refused = probe.serverPort();
    probe.close();
    // A server that accepts and never answers.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    struct Case {
        const char* what;
        QString address;
    };
    const Case cases[] = {
        {"refused", QStringLiteral("http://127.0.0.1:%1/arfolyamok.asmx").arg(refused)},
        {"silent", QStringLiteral("http://127.0.0.1:%1/arfolyamok.asmx").arg(silent.serverPort())},
        {"unknown host", QStringLiteral("http://nincs-ilyen-kiszolgalo.invalid/arfolyamok.asmx")},
    };
    // Bounds the silent case, where the connection succeeds and no answer ends the wait.
    mnb::SetCallTimeoutMs(1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniFunct::MainTable.Maker.MnbService = c.address;
        // Announced before the show, since the box comes up during the run.
        dialogs->expect(mnb::NetworkFailureText());
        showAndWait();
        EXPECT_EQ(form->LastError(), mnb::NetworkFailureText());
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(form->Kilepes->isEnabled());
    }
}

TEST_F(YearlyRates, CloseIsRefusedWhileTheRefreshRuns)
{
    // Starts as true so that the check below also fails if the hook never ran.
    bool closed = true;
    onRequest = [&] { closed = form->close(); };
    form->show();
    QTRY_VERIFY_WITH_TIMEOUT(!bodies.isEmpty(), 10000);
    EXPECT_FALSE(closed);
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    // The refused close must not cut the refresh short: all 524 rows arrive.
    EXPECT_EQ(rows(), 262 * 2);
}

TEST(RateDefaults, TheBanksAddressIsHttps)
{
    EXPECT_TRUE(mnb::DefaultServiceAddress().startsWith(QStringLiteral("https://")));
}

} // namespace
