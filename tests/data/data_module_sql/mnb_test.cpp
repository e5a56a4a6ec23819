// The central bank's rate service: reading its answers, and the daily import
// against a fake service on the loopback.

#include <thread>

#include "data/exchange_rates.h"
#include "data/mnb_client.h"
#include "data/temp_folder.h"
#include "dm_fixture.h"
#include "support/fake_http.h"

namespace {

// The SOAP envelope the service answers with: the rate XML as escaped text.
QByteArray soapAnswer(const QString& operation, const QString& resultXml)
{
    // The rate XML travels as a string inside the result element, so its angle brackets and quotes
    // are escaped first. Left as they are, the Rate elements would become part of the envelope's
    // own tree instead of text.
    QString escaped = resultXml.toHtmlEscaped();
    // The arg() call with two arguments fills its placeholders in one pass, so a percent sign
    // inside the payload is not taken for another placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                          "<%1Response xmlns=\"http://www.mnb.hu/webservices/\"><%1Result>%2</%1Result></%1Response>"
                          "</s:Body></s:Envelope>")
        .arg(operation, escaped)
        .toUtf8();
}

QString day(const QString& date, const QString& rates)
{
    return QStringLiteral("<MNBCurrentExchangeRates><Day date=\"%1\">%2</Day></MNBCurrentExchangeRates>").arg(date, rates);
}

// The parameters come as currency, unit, value, while the placeholders are numbered unit,
// currency, value; keep the arg() order when changing either. The value goes in unescaped and
// unchecked, which lets the tests plant malformed amounts.
QString rate(const QString& curr, const QString& unit, const QString& value)
{
    return QStringLiteral("<Rate unit=\"%1\" curr=\"%2\">%3</Rate>").arg(unit, curr, value);
}

} // namespace

TEST(MnbRates, ReadsDaysAndKeepsOnlyWellFormedRows)
{
    mnb::RateTable rows;
    // Of the eight rows three survive: EUR and JPY of the first day and EUR of the second. The
    // others fall out for a quote in the code, a text that is no number, a unit of zero, a
    // negative rate and a lower-case code. Both 392,35 and 393.5 are read, so comma and point are
    // both accepted as the decimal sign.
    mnb::ReadRates(QStringLiteral("<R><Day date=\"2024-03-01\">%1%2%3%4%5%6%7</Day><Day date=\"2024-03-04\">%8</Day></R>")
                       .arg(rate("EUR", "1", "392,35"), rate("JPY", "100", "256,39"), rate("EU'R", "1", "1"),
                            rate("USD", "1", "1;DROP TABLE deviza"), rate("GBP", "0", "450"),
                            rate("CHF", "1", "-3,5"), rate("eur", "1", "392"), rate("EUR", "1", "393.5"))
                       .toUtf8(),
                   rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].curr, "EUR");
    EXPECT_EQ(rows[0].date, QDate(2024, 3, 1));
    EXPECT_EQ(rows[0].rate, platform::Decimal::parse(QStringLiteral("392.35")).value());
    EXPECT_EQ(rows[1].unit, 100);
    // The row keeps the quoted rate and its unit apart; the value of one unit is the quotient,
    // here 256.39 / 100 = 2.5639.
    EXPECT_EQ(rows[1].rate / platform::Decimal(rows[1].unit), platform::Decimal::parse(QStringLiteral("2.5639")).value());
    EXPECT_EQ(rows[2].date, QDate(2024, 3, 4));

    mnb::RateTable none;
    // An answer without any Day is a valid empty one: no exception, no rows.
    mnb::ReadRates("<MNBCurrentExchangeRates/>", none);
    EXPECT_TRUE(none.empty());
}

TEST(MnbRates, BadDayStopsAfterTheRowsReadAndEntitiesAreRefused)
{
    mnb::RateTable rows;
    // A date that is not in year-month-day form throws, but the table is filled as the reading
    // goes on, so EUR of the first day stays in it. A caller that wants all or nothing must drop
    // the rows itself after an mnb::Error.
    EXPECT_THROW(mnb::ReadRates(QStringLiteral("<R><Day date=\"2024-03-01\">%1</Day><Day date=\"03/02/2024\">%2</Day></R>")
                                    .arg(rate("EUR", "1", "392"), rate("USD", "1", "360"))
                                    .toUtf8(),
                                rows),
                 mnb::Error);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].curr, "EUR");

    mnb::RateTable hostile;
    // The document type declaration with an external entity must end in an error before a row is
    // added.
    EXPECT_THROW(mnb::ReadRates("<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<R><Day date=\"2024-03-01\"><Rate curr=\"EUR\" unit=\"1\">&x;</Rate></Day></R>",
                                hostile),
                 mnb::Error);
    EXPECT_TRUE(hostile.empty());
}

// Runs the import against a fake HTTP server. A test sets `answer` before it calls the import; the
// requests it caused are then found in `heads` and `bodies`, in the order they arrived.
class MnbImport : public DmFixture {
protected:
    MnbImport() : DmFixture("mnb") {}

    void SetUp() override
    {
        DmFixture::SetUp();
        // The service address is read from the global settings, so it is enough to point it at the
        // fake server; the path is checked again in the request line below.
        IniFunct::MainTable.Maker.MnbService = http.url() + QStringLiteral("/arfolyamok.asmx");
        // USD is left out on purpose, so that a rate for a currency the firm does not keep can be
        // seen to be skipped. HUF is in the table without being inserted here.
        main().exec(QStringLiteral("INSERT INTO deviza (nev) VALUES ('EUR'), ('JPY')"));
        // The handler returns a copy of `answer` as it stands at that request, so a test can
        // change the reply between two calls without a new handler.
        http.handle([this](const QByteArray& head, const QByteArray& body) {
            heads << QString::fromLatin1(head);
            bodies << QString::fromUtf8(body);
            return answer;
        });
    }

    int rows(const QString& curr) { return count("SELECT count(*) FROM deviza_arfolyam WHERE deviza_nev = $1", {curr}); }

    testsupport::FakeHttp http;
    testsupport::FakeHttp::Page answer;
    QStringList heads, bodies;
};

TEST_F(MnbImport, StoresOneUnitsValueOfTheFirmsCurrenciesOnce)
{
    answer.body = soapAnswer(QStringLiteral("GetCurrentExchangeRates"),
                             day(QStringLiteral("2024-03-01"),
                                 rate("EUR", "1", "392,35") + rate("USD", "1", "360,1") + rate("JPY", "100", "256,39")));
    const mnb::ImportResult first = mnb::NapiArfolyamImport(dm());
    EXPECT_TRUE(first.ok) << first.reason.toStdString();
    // Three rates are sent and two stored: USD has no row in deviza.
    EXPECT_EQ(first.inserted, 2);
    // What is stored is the value of one unit, 256.39 / 100 = 2.5639, with the column's six
    // decimals, and not the quoted rate for 100 yen.
    EXPECT_EQ(scalar("SELECT huf_ertek::text FROM deviza_arfolyam WHERE deviza_nev = 'JPY'"), "2.563900");
    EXPECT_EQ(scalar("SELECT datum::text FROM deviza_arfolyam WHERE deviza_nev = 'EUR'"), "2024-03-01");
    EXPECT_EQ(rows("USD"), 0);
    EXPECT_EQ(mnb::ImportMessage(first), "Az MNB napi árfolyam frissítése elkészült!");
    ASSERT_FALSE(heads.isEmpty());
    EXPECT_TRUE(heads[0].startsWith("POST /arfolyamok.asmx"));
    EXPECT_TRUE(heads[0].contains("MNBArfolyamServiceSoap/GetCurrentExchangeRates"));
    EXPECT_TRUE(bodies[0].contains("GetCurrentExchangeRates"));
    EXPECT_TRUE(QFile::exists(IniFunct::GetTempDir() + "mnb2.xml"));
    // The import does not leave its rows in the rate table that the other calls fill.
    EXPECT_TRUE(ratesOf(dm()).MNBRateTable().empty());

    const mnb::ImportResult again = mnb::NapiArfolyamImport(dm());
    EXPECT_TRUE(again.ok);
    // The same day's answer again is a success with nothing inserted; rows already stored are not
    // an error.
    EXPECT_EQ(again.inserted, 0);
    EXPECT_EQ(rows("EUR") + rows("JPY"), 2);
}

TEST_F(MnbImport, FailuresAndHostileAnswersStoreNothing)
{
    struct Case {
        const char* what;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"server error", 500, "<html>boom</html>"},
        {"fault", 500,
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
         "<faultstring>nincs adat</faultstring></s:Fault></s:Body></s:Envelope>"},
        {"hostile rows", 200,
         soapAnswer(QStringLiteral("GetCurrentExchangeRates"),
                    day(QStringLiteral("2024-03-01"), rate("EU'R", "1", "400") + rate("EUR", "1", "1;DROP TABLE deviza") +
                                                          rate("JPY", "1", "0")))},
        {"entity", 200,
         "<!DOCTYPE s:Envelope [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
         "<GetCurrentExchangeRatesResult>&x;</GetCurrentExchangeRatesResult></s:Body></s:Envelope>"},
    };
    // The cases share one database without cleaning up between them, so a row stored by one would
    // fail the later ones too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer = {c.status, c.body};
        const mnb::ImportResult r = mnb::NapiArfolyamImport(dm());
        EXPECT_EQ(count("SELECT count(*) FROM deviza_arfolyam"), 0);
        // HUF and the two currencies of SetUp: the SQL text planted as a rate was never run as a
        // statement.
        EXPECT_EQ(count("SELECT count(*) FROM deviza"), 3);
        // Rows are refused one by one, a rate of zero among them, so a readable answer with no
        // usable row still counts as a successful import. The QByteArray makes this a comparison
        // of texts; two const char pointers would compare as addresses.
        if (QByteArray(c.what) == "hostile rows") {
            EXPECT_TRUE(r.ok);
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(mnb::ImportMessage(r).startsWith("Az MNB napi árfolyam frissítése nem sikerült!\n"));
        }
    }
}

TEST_F(MnbImport, TwoWorkstationsAtOnceStoreEachRowOnce)
{
    answer.body = soapAnswer(QStringLiteral("GetCurrentExchangeRates"),
                             day(QStringLiteral("2024-03-01"), rate("EUR", "1", "392,35") + rate("JPY", "100", "256,39")));
    // The other workstation holds the import's lock and stores EUR; this one
    // waits for it and then stores only what is still missing.
    auto other = otherSession();
    other->begin();
    // The number must be the one the import itself locks on, or the two would not wait for each
    // other. The lock belongs to the transaction and is released by its commit.
    other->exec(QStringLiteral("SELECT pg_advisory_xact_lock(7104161)"));
    other->exec(QStringLiteral("INSERT INTO deviza_arfolyam (deviza_nev, datum, huf_ertek) VALUES ('EUR', '2024-03-01', 392.35)"));
    // The commit needs its own thread, because the import blocks this one until the lock is free.
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other->commit();
    });
    const mnb::ImportResult r = mnb::NapiArfolyamImport(dm());
    commitLater.join();
    EXPECT_TRUE(r.ok) << r.reason.toStdString();
    // Only JPY: the import looks at the stored rows after it has the lock, and by then the other
    // session's EUR is committed.
    EXPECT_EQ(r.inserted, 1);
    EXPECT_EQ(rows("EUR"), 1);
    EXPECT_EQ(rows("JPY"), 1);
}

TEST_F(MnbImport, InfoAndCurrencyNames)
{
    answer.body = soapAnswer(QStringLiteral("GetInfo"), QStringLiteral("<MNBExchangeRatesQueryValues/>"));
    QString info;
    ratesOf(dm()).MNB_GetInfo(info);
    // The escaped XML comes back as plain XML text.
    EXPECT_EQ(info, "<MNBExchangeRatesQueryValues/>");
    EXPECT_TRUE(QFile::exists(IniFunct::GetTempDir() + "info.xml"));

    QString names;
    ratesOf(dm()).GetDevizaNames(names);
    EXPECT_EQ(names, "HUF,EUR,JPY");
}

TEST_F(MnbImport, RatesOfAnIntervalAskForTheNamedCurrencies)
{
    answer.body = soapAnswer(QStringLiteral("GetExchangeRates"),
                             QStringLiteral("<MNBExchangeRates>") +
                                 QStringLiteral("<Day date=\"2024-03-01\">%1</Day><Day date=\"2024-03-04\">%2</Day>")
                                     .arg(rate("EUR", "1", "392,35"), rate("EUR", "1", "393"))
                                 + QStringLiteral("</MNBExchangeRates>"));
    // One request covers the whole interval. JPY is asked for but missing from the answer, which
    // is no error: the two rows are EUR on two days.
    ASSERT_TRUE(ratesOf(dm()).MNB_GetExchangeRates(QStringLiteral("EUR,JPY"), QDate(2024, 3, 1), QDate(2024, 3, 4)));
    EXPECT_EQ(ratesOf(dm()).MNBRateTable().size(), 2u);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].contains("2024-03-01"));
    EXPECT_TRUE(bodies[0].contains("EUR,JPY"));

    // A failed request leaves the table as it was.
    answer = {500, "x"};
    EXPECT_THROW(ratesOf(dm()).MNB_GetCurrentExchangeRates(), mnb::Error);
    EXPECT_EQ(ratesOf(dm()).MNBRateTable().size(), 2u);
}
