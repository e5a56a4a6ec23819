// The supplier invoice register: which invoices each list kind shows, the
// ledger-account and currency prefixes taken as typed, the project filter,
// the totals per currency and the currency of each payment.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "analyses/registers/szallitoi_szla_nyilv.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace analyses;
using platform::Decimal;

// Reads an ISO date literal; an unreadable one yields an invalid date.
QDate sd(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Gives each test two suppliers and two cash means, but no invoices. A test writes its own
// invoices and payments, then runs a filter from szuro() and reads the numbers back in list order.
class SupplierRegisterTest : public testsupport::FirmTest {
protected:
    SupplierRegisterTest() : FirmTest("analyses_supplier_register") {}

    void SetUp() override
    {
        // Set ahead of the base setup so that temporary files land in the test's own folder from
        // the start.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Szállító Kft'), (101, 'Másik Bt')");
        // Code 1 is in HUF and code 2 in EUR. Payments name one of them as their source, and that
        // is where a payment's currency comes from.
        exec("INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES "
             "(1, 'Házipénztár', 1, 'HUF'), (2, 'Euró számla', 2, 'EUR')");
    }

    // The number is built from the code, so 4 becomes BE4. Gross and payable are the same amount
    // and net is 80 % of it: 1000 payable means 800 net.
    void szamla(int kod, int partner, const char* fizetendo, const QString& deviza = "HUF", const QString& fokonyv = "454",
                int fajta = 0, int projekt = 0)
    {
        exec(QStringLiteral("INSERT INTO szallitoi_szamlak (kod, bizonylatszam, bizonylat_fajta, partner_kod, kelte, telj_datum, "
                            "fiz_hatarido, netto_vegosszeg, brutto_vegosszeg, fizetendo, deviza_nev, kapcsolt_fokonyviszam, "
                            "projekt) VALUES ($1, 'BE' || $1, $6, $2, '2024-03-01', '2024-03-01', '2024-03-10', "
                            "$3::numeric * 0.8, $3::numeric, $3::numeric, $4, $5, $7)"),
             {kod, partner, QString::fromLatin1(fizetendo), deviza, fokonyv, fajta, projekt});
    }
    // Books money going out: the cash means is the source, the target is 0 and the direction is
    // -1. The amount is passed as text and cast in SQL, so no binary rounding creeps in.
    void fizetes(int szamla, const char* osszeg, const char* datum, int forras = 1)
    {
        exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (datum, osszeg, szallitoi_szamlak_kod, forras_penzeszkoz, "
                            "cel_penzeszkoz, penztar_bizonylat_irany, penztar_bizonylat) "
                            "VALUES ($3::date, $2::numeric, $1, $4, 0, -1, 'K1')"),
             {szamla, QString::fromLatin1(osszeg), QString::fromLatin1(datum), forras});
    }

    // Both date pairs cover the whole of 2024, so invoices dated in March pass, and a payment
    // counts only if it was made by the end of that year.
    SzallitoiSzamlaSzuro szuro(int kind)
    {
        SzallitoiSzamlaSzuro sz;
        sz.datum1 = sz.datum3 = sd("2024-01-01");
        sz.datum2 = sz.datum4 = sd("2024-12-31");
        sz.datum5 = QDateTime(sd("2024-05-31"), QTime(12, 0));
        sz.listaFajta = kind;
        return sz;
    }
    // Walks the cursor to the end of the list. A test that reads single fields afterwards must
    // first move it back with first() or locate().
    QStringList numbers(SzallitoiSzamlaNyilvantartas& n)
    {
        QStringList out;
        for (n.szamlak().first(); !n.szamlak().eof(); n.szamlak().next())
            out << n.szamlak().fieldByName(QStringLiteral("bizonylatszam")).asString();
        return out;
    }
};

TEST_F(SupplierRegisterTest, ListKindsAndTheZeroPayable)
{
    szamla(1, 100, "1000");                // unpaid
    szamla(2, 100, "2000");                // partly paid
    fizetes(2, "500", "2024-04-01");
    szamla(3, 100, "300");                 // overpaid
    fizetes(3, "400", "2024-04-01");
    szamla(4, 100, "0");                   // nothing payable: never listed
    szamla(5, 101, "700", "HUF", "454", 2); // a proforma invoice
    fizetes(5, "700", "2025-01-10");       // after the period
    SzallitoiSzamlaNyilvantartas n(&conn());
    // Kind 1 drops settled invoices, but none of these is settled within the period, so it equals
    // kind 0 here. Kind 2 wants a payment in the period, which leaves BE2 and BE3. In kind 3 Másik
    // Bt sorts before Szállító Kft, hence BE5 first.
    struct Case {
        int kind;
        QStringList expected;
    } cases[] = {{0, {"BE1", "BE2", "BE3", "BE5"}}, {1, {"BE1", "BE2", "BE3", "BE5"}}, {2, {"BE2", "BE3"}},
                 {3, {"BE5", "BE1", "BE2", "BE3"}}}; // a letter: by partner name first
    for (const Case& c : cases) {
        n.Nyomtatas_elotti_szurobeallitasok(szuro(c.kind));
        EXPECT_EQ(numbers(n).join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.kind;
    }
    n.Nyomtatas_elotti_szurobeallitasok(szuro(0));
    ASSERT_TRUE(n.szamlak().locate(QStringLiteral("bizonylatszam"), QStringLiteral("BE5")));
    EXPECT_EQ(n.szamlak().fieldByName(QStringLiteral("bizonylat_fajta_text")).asString(), QStringLiteral("proforma számla"));
    // The payment of 700 falls after the period, so the full amount is still owed.
    EXPECT_EQ(n.szamlak().fieldByName(QStringLiteral("tartozas")).asDecimal(), Decimal(700));
    ASSERT_TRUE(n.szamlak().locate(QStringLiteral("bizonylatszam"), QStringLiteral("BE3")));
    // An overpayment shows as a negative debt: 300 - 400 = -100.
    EXPECT_EQ(n.szamlak().fieldByName(QStringLiteral("tartozas")).asDecimal(), Decimal(-100));
}

TEST_F(SupplierRegisterTest, LedgerAndCurrencyPrefixesAreTakenAsTyped)
{
    szamla(1, 100, "100", "HUF", "4541");
    szamla(2, 100, "100", "HUF", "41");
    szamla(3, 100, "100", "HUF", "4_1");
    szamla(4, 100, "100", "EUR", "4541");
    SzallitoiSzamlaNyilvantartas n(&conn());
    // The characters _ and % stand for themselves and are not wildcards. As a pattern, 4_ would
    // also match 41 and 4541, but only 4_1 begins with it; nothing begins with 4%. Where several
    // rows match, EUR comes before HUF, which puts BE4 first.
    struct Case {
        const char* fokonyv;
        const char* deviza;
        QStringList expected;
    } cases[] = {{"45", "", {"BE4", "BE1"}}, {"4_", "", {"BE3"}}, {"4%", "", {}}, {"", "E", {"BE4"}},
                 {"", "%", {}}, {"", "", {"BE4", "BE1", "BE2", "BE3"}}};
    for (const Case& c : cases) {
        SzallitoiSzamlaSzuro sz = szuro(0);
        sz.fokonyviszam = QString::fromLatin1(c.fokonyv);
        sz.devizaNev = QString::fromLatin1(c.deviza);
        n.Nyomtatas_elotti_szurobeallitasok(sz);
        EXPECT_EQ(numbers(n).join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.fokonyv << "/" << c.deviza;
    }
}

TEST_F(SupplierRegisterTest, ProjectFilter)
{
    szamla(1, 100, "100", "HUF", "454", 0, 7);
    szamla(2, 100, "100", "HUF", "454", 0, 8);
    SzallitoiSzamlaNyilvantartas n(&conn());
    SzallitoiSzamlaSzuro sz = szuro(0);
    // Only invoice 2 carries project 8; invoice 1 is alike in everything else except its project.
    sz.ProjektKod = 8;
    n.Nyomtatas_elotti_szurobeallitasok(sz);
    EXPECT_EQ(numbers(n), QStringList{"BE2"});
}

TEST_F(SupplierRegisterTest, TotalsPerCurrencyAndPaymentCurrencyOfTheCashMeans)
{
    szamla(1, 100, "1000", "HUF");
    fizetes(1, "300", "2024-04-01", 1);
    szamla(2, 100, "50", "EUR");
    fizetes(2, "20", "2024-04-02", 2);
    SzallitoiSzamlaNyilvantartas n(&conn());
    SzallitoiSzamlaSzuro sz = szuro(1);
    // Switches on the payment lines, which are counted in the laid-out report below.
    sz.penzugyiTr = true;
    n.Nyomtatas_elotti_szurobeallitasok(sz);
    // One entry per currency, in the order of the currency names. Index 3 holds the amount owed:
    // 50 - 20 = 30 EUR and 1000 - 300 = 700 HUF, never added together.
    const auto& t = n.vegosszegek();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].deviza, QStringLiteral("EUR"));
    EXPECT_EQ(t[0].osszegek[3], Decimal(30));
    EXPECT_EQ(t[1].deviza, QStringLiteral("HUF"));
    EXPECT_EQ(t[1].osszegek[3], Decimal(700));

    platform::report::Report& r = n.lista();
    platform::report::DatasetSource src(n.szamlak());
    // The report belongs to the register and outlives src, so the pointer is taken back as soon as
    // the layout is done.
    r.dataSource = &src;
    const platform::report::Document doc = r.layout();
    r.dataSource = nullptr;
    QString owed;
    QStringList payments;
    for (const auto& p : doc.pages)
        for (const auto& it : p.items) {
            // The total is one text with a line per currency, while a payment item appears once
            // for each payment printed.
            if (it.control == QLatin1String("QRExpr_Sum9")) owed = it.text;
            if (it.control == QLatin1String("QRDBText_kiegy_osszeg")) payments << it.text;
        }
    EXPECT_EQ(owed, QStringLiteral("30,00 EUR\n700,00 HUF"));
    EXPECT_EQ(payments.size(), 2);

    // Each payment in the currency of the cash desk or account it left.
    n.szamlak().first();
    // Opens the payments of the invoice under the cursor. EUR sorts first, so this is invoice 2,
    // paid from cash means 2.
    n.kiegyenlitesekNyit();
    EXPECT_EQ(n.kiegyenlitesek().fieldByName(QStringLiteral("deviza_nev")).asString(), QStringLiteral("EUR"));
    // The outgoing direction, -1, puts KI before the stored voucher number K1.
    EXPECT_EQ(n.kiegyenlitesek().fieldByName(QStringLiteral("penztar_bizonylat_teljes")).asString(), QStringLiteral("KI K1"));
}

} // namespace
