// Customer modules B, sales and orders: the sales analyser traces each sale
// to the item's latest receipt, and the incoming orders list matches
// deliveries by reference number and item.

#include <gtest/gtest.h>

#include "analyses/osszesito_lista.h"
#include "custom/analysers/eladas_elemzo.h"
#include "custom/analysers/rendeles_teljesites.h"
#include "platform/core/user_error.h"
#include "custom_b_fixture.h"

namespace {

using namespace custom;

// Flattens what the two queries return into short text rows and compares them with documents whose
// amounts can be worked out by hand. Each of the two fixtures writes its items and documents in
// SetUp. A test then starts from a filter, changes one part after another and runs the query
// again, so a later check depends on what earlier steps left set. The document kinds in the seed
// matter: 1 is a receipt, 4 and 5 go out of a warehouse, and 12 is an order.
class EladasElemzoTest : public testsupport::CustomBFirmTest {
protected:
    EladasElemzoTest() : CustomBFirmTest("custom_b_eladas") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        item(300, QStringLiteral("Fűrész"));
        item(301, QStringLiteral("Reszelő")); // never received
        exec("INSERT INTO partner (kod, nev) VALUES (500, 'Vevő Anna'), (501, 'Vevő Béla'), (600, 'Szállító Kft.')");
        doc({1, 1, "2024-01-05", 0, 1, 0, 600});
        // The expected supplier address exists only in this text row, not in partner, so names and
        // addresses are checked as they stood on the document.
        snapshot(1, 600, "Szállító Kft.");
        line(1, 300, "10", 0, 1, "0", "1000");
        doc({2, 5, "2024-03-01", 1, 0, 0, 500});
        snapshot(2, 500, "Vevő Anna");
        line(2, 300, "2", 1, 0, "400");
        line(2, 301, "1", 1, 0, "90");
        // Has no unit price, as the amount cannot be divided by 0. The row must still be listed,
        // with the sale price empty.
        line(2, 300, "0", 1, 0, "0"); // a line of quantity 0
        doc({3, 5, "2024-03-02", 2, 0, 0, 501});
        snapshot(3, 501, "Vevő Béla");
        line(3, 300, "1", 2, 0, "250");
        doc({4, 5, "2024-03-03", 3, 0, 0, 500}); // another warehouse
        line(4, 300, "1", 3, 0, "100");
        doc({5, 1, "2024-08-01", 0, 1, 0, 600}); // the latest receipt, after the sales
        snapshot(5, 600, "Szállító Kft.");
        // The price is 300 / 2 = 150 against 1000 / 10 = 100 on the first receipt, so the figure
        // shows which receipt was used.
        line(5, 300, "2", 0, 1, "0", "300");
    }
    void snapshot(int fej, int partner, const char* nev)
    {
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_nev, partner_iszam, partner_telepules, "
                            "partner_cim) VALUES ($1, $2, $3, '1111', 'Pécs', 'Fő u. 1.')"),
             {fej, partner, QString::fromUtf8(nev)});
    }
    QStringList rows(const EladasElemzoSzuro& sz)
    {
        TZReadOnlyQuery q(&conn());
        eladasElemzoNyit(q, sz);
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList c;
            for (const char* f : {"eladas_bizonylat", "vevo_nev", "mennyiseg", "eladasiar", "vetel_bizonylat", "elado_nev", "elado_cim",
                                  "vetelar"}) {
                const platform::db::Field& v = q.fieldByName(QString::fromLatin1(f));
                // A null becomes an empty part, so a missing price can be told apart from a price
                // of 0.
                c << (v.isNull() ? QString() : v.type() == platform::db::FieldType::Decimal ? v.asDecimal().toString() : v.asString());
            }
            out << c.join(u'|');
        }
        return out;
    }
    // The common starting filter leaves out warehouse 3, and with it document 4.
    EladasElemzoSzuro szuro()
    {
        EladasElemzoSzuro sz;
        sz.datum1 = QDate(2024, 1, 1);
        sz.datum2 = QDate(2024, 12, 31);
        sz.raktarak = {1, 2};
        return sz;
    }
};

TEST_F(EladasElemzoTest, TracedToTheLatestReceipt)
{
    const QString szallito = QStringLiteral("B5|Szállító Kft.|1111 Pécs Fő u. 1.|150");
    // The sale prices are unit prices: 400 / 2 = 200, 90 / 1 and 250 / 1. Item 301 was never
    // received, so its four purchase parts are empty, but the sale itself is not dropped.
    EXPECT_EQ(rows(szuro()), (QStringList{"B2|Vevő Anna|2|200|" + szallito, "B2|Vevő Anna|1|90||||",
                                          "B2|Vevő Anna|0||" + szallito, "B3|Vevő Béla|1|250|" + szallito}));
}

TEST_F(EladasElemzoTest, FiltersCombine)
{
    EladasElemzoSzuro sz = szuro();
    // Warehouse 1 leaves the three lines of document 2, the one of quantity 0 included.
    sz.raktarak = {1};
    sz.partnerek = {500, 501};
    EXPECT_EQ(rows(sz).size(), 3);
    sz.raktarak = {1, 2, 3};
    sz.partnerek = {501};
    EXPECT_EQ(rows(sz).size(), 1);
    // An empty partner list and an item or VAT key of 0 mean no restriction.
    sz.partnerek.clear();
    sz.tetelKod = 301;
    EXPECT_EQ(rows(sz), (QStringList{"B2|Vevő Anna|1|90||||"}));
    sz.tetelKod = 0;
    // Every item of the fixture has VAT key 1, so key 2 finds nothing.
    sz.afaKod = 2;
    EXPECT_TRUE(rows(sz).isEmpty());
    sz.afaKod = 0;
    // Both ends of the period belong to it: a single day finds document 4, since warehouse 3 is
    // now among those asked for.
    sz.datum1 = sz.datum2 = QDate(2024, 3, 3);
    EXPECT_EQ(rows(sz).size(), 1);
    // Unlike the partners, an empty warehouse list is refused with an error for the user and does
    // not mean all of them.
    sz.raktarak.clear();
    EXPECT_THROW(rows(sz), platform::UserError);
    EXPECT_FALSE(keszletkezeltTetel(conn(), 0));
    EXPECT_TRUE(keszletkezeltTetel(conn(), 300));
}

class RendelesTest : public testsupport::CustomBFirmTest {
protected:
    RendelesTest() : CustomBFirmTest("custom_b_rendeles") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        item(300, QStringLiteral("Kapu"));
        // These three texts follow the name in the expected item description. Where they are
        // empty, the blanks between them remain, hence "Zár" with three blanks after it.
        exec("UPDATE tetel SET sor2 = 'zöld', sor3 = '2 m', sor4 = 'fém' WHERE kod = 300");
        item(301, QStringLiteral("Zár"));
        item(302, QStringLiteral("Kilincs"));
        doc({10, 12, "2024-03-01", 0, 0, 0, 0, QStringLiteral("sürgős"), QStringLiteral("R1")});
        line(10, 300, "5", 0, 0);
        line(10, 301, "2", 0, 0);
        doc({11, 12, "2024-03-01", 0, 0, 0, 0, QString(), QStringLiteral("R2"), 1}); // deleted
        line(11, 300, "1", 0, 0);
        doc({12, 12, "2024-03-02", 0, 0, 0, 0, QString(), QStringLiteral("R3")});
        line(12, 302, "4", 0, 0);
        // The units come in under the references first: a receipt is no delivery.
        doc({19, 1, "2024-01-02", 0, 1});
        serial(line(19, 300, "6", 0, 1), "R1", "6");
        serial(line(19, 302, "4", 0, 1), "R3", "4");
        serial(line(19, 302, "9", 0, 1), "R1", "9");
        doc({20, 5, "2024-04-01", 1, 0});
        // Together with the next document this makes 3 + 3 = 6 delivered against 5 ordered. One is
        // of kind 5 and one of kind 4, and both count.
        serial(line(20, 300, "3", 1, 0, "1"), "R1", "3");
        doc({21, 4, "2024-05-01", 1, 0});
        serial(line(21, 300, "3", 1, 0, "1"), "R1", "3");
        doc({22, 5, "2024-02-01", 1, 0}); // before the order
        // Dated before its order and still counted, as the match goes by reference and item, not
        // by date.
        serial(line(22, 302, "4", 1, 0, "1"), "R3", "4");
        doc({23, 5, "2024-02-01", 1, 0}); // another item under the reference
        // Item 302 was not ordered under R1, so these 9 must not appear in any order's delivered
        // quantity.
        serial(line(23, 302, "9", 1, 0, "1"), "R1", "9");
    }
    // Ties a line, by the key that line() returned, to a reference. The reference row is created
    // on first use and shared afterwards, so several lines and items can stand under "R1".
    void serial(int rmKod, const char* azonosito, const char* mennyiseg)
    {
        QString kod = scalar(QStringLiteral("SELECT kod FROM tetel_egyedi WHERE egyedi_azonosito = $1"), {QString::fromLatin1(azonosito)});
        if (kod.isEmpty())
            kod = scalar(QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) RETURNING kod"),
                         {QString::fromLatin1(azonosito)});
        exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) VALUES ($1, $2, $3::numeric)"),
             {rmKod, kod.toInt(), QString::fromLatin1(mennyiseg)});
    }
    static QStringList text(const std::vector<RendelesSor>& sorok)
    {
        QStringList out;
        for (const RendelesSor& r : sorok) {
            // A missing delivered quantity prints as nothing, unlike a 0. The mark of a deleted
            // order brings its own bar, so other rows end right after the quantity owed.
            QString s = QStringLiteral("%1|%2|%3|%4|%5%6")
                            .arg(r.hivszam, r.tetelAdatsor, r.mennyiseg.toString(), r.tMennyiseg ? r.tMennyiseg->toString() : QString(),
                                 r.tartozas.toString(), r.torolve ? QStringLiteral("|törölt") : QString());
            for (const TeljesitesSor& t : r.teljesitesek)
                s += QStringLiteral(" [%1 %2 %3 %4]").arg(t.bizonylatszam, t.kelte.toString(Qt::ISODate), t.mennyiseg.toString(), t.fajtaSzoveg());
            out << s;
        }
        return out;
    }
};

TEST_F(RendelesTest, ListTypesDeletedAndFulfilment)
{
    RendelesSzuro sz;
    sz.datum1 = QDate(2024, 1, 1);
    sz.datum2 = QDate(2024, 12, 31);
    // The last number is ordered less delivered: 5 - 6 = -1 here, 2 for the lock with no delivery,
    // and 4 - 4 = 0 for R3.
    const QString r1Kapu = QStringLiteral("R1|Kapu zöld 2 m fém|5|6|-1");
    const QString r1Zar = QStringLiteral("R1|Zár   |2||2");
    const QString r3 = QStringLiteral("R3|Kilincs   |4|4|0");
    EXPECT_EQ(text(rendelesek(conn(), sz)), (QStringList{r1Kapu, r1Zar, r3}));
    sz.lista = RendelesLista::Teljesult;
    EXPECT_EQ(text(rendelesek(conn(), sz)), (QStringList{r3}));
    sz.lista = RendelesLista::NemTeljesult;
    // The gate delivered with 6 against 5 stands in this list, not among the fulfilled ones.
    EXPECT_EQ(text(rendelesek(conn(), sz)), (QStringList{r1Kapu, r1Zar}));
    sz.torolt = true;
    EXPECT_EQ(text(rendelesek(conn(), sz)), (QStringList{r1Kapu, r1Zar, "R2|Kapu zöld 2 m fém|1||1|törölt"}));
    // The delivering documents, for the lists that may show them.
    sz.teljesitesek = true;
    // This list type does not offer the delivering documents, and the flag set above is then
    // ignored: the row comes back without them.
    EXPECT_FALSE(teljesitesValaszthato(sz.lista));
    EXPECT_EQ(text(rendelesek(conn(), sz)).at(0), r1Kapu);
    sz.lista = RendelesLista::Mind;
    sz.torolt = false;
    // The documents follow their order line by date, B20 before B21, and each carries the word for
    // its kind: számla for 5, szállító for 4. The lock has none, so nothing is appended.
    EXPECT_EQ(text(rendelesek(conn(), sz)),
              (QStringList{r1Kapu + " [B20 2024-04-01 3 számla] [B21 2024-05-01 3 szállító]", r1Zar,
                           r3 + " [B22 2024-02-01 4 számla]"}));
    // Only the period and the shown deliveries are named; listing all orders without the deleted
    // ones adds nothing to the text.
    EXPECT_EQ(rendelesSzuroSor(sz),
              QStringLiteral("Visszaigazolások időszaka: 2024.01.01. - 2024.12.31. [Teljesítés sorok megjelenítve]"));
}

} // namespace
