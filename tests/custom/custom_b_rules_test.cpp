// Customer modules B without windows: the stock-change analyser's columns
// and totals, the pallet-place pattern and list, the monthly statistics
// figures and mail, the purchase-ticket table and the zipped price list.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QProcess>

#include "custom/analysers/havi_statisztika.h"
#include "custom/analysers/keszletvaltozas.h"
#include "custom/analysers/raklaphely_keszlet.h"
#include "custom/exports/arjegy_dbf.h"
#include "custom/exports/felvasarlasi_jegy.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_mail.h"
#include "data/temp_folder.h"
#include "platform/cells/dbf_table.h"
#include "platform/core/user_error.h"
#include "platform/zip/zip_archive.h"
#include "custom_b_fixture.h"
#include "support/fake_xdg_email.h"

namespace {

using namespace custom;
using platform::Decimal;

// Runs customer modules against a database that each fixture fills in SetUp with a few categories,
// items, documents and stock lines, then compares the results with figures worked out by hand. The
// base SetUp goes first, because the helpers that insert those rows need the database ready.
// Result rows are mostly flattened to text joined by "|", so one expectation pins column order,
// blanks and number format together. Many seed rows exist to be left out: they carry amounts that
// would visibly change a figure if a filter let them in. The price-list tests go on to check the
// files left on disk.
[[maybe_unused]] std::string s(const QString& t) { return t.toStdString(); }
[[maybe_unused]] std::string s(const QStringList& t) { return t.join(QStringLiteral("\n")).toStdString(); }

// ---------------------------------------------------------------- stock change

class KeszletvaltozasTest : public testsupport::CustomBFirmTest {
protected:
    KeszletvaltozasTest() : CustomBFirmTest("custom_b_kv") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        category(901, 1, QStringLiteral("Alma"));
        category(902, 1, QStringLiteral("Körte"));
        // The last argument is the unit value behind the table's figures: 5 pieces of item 300 at
        // 10 make an opening stock of 50.
        item(300, QStringLiteral("Jonatán"), 1, 1, "10");
        item(301, QStringLiteral("Vilmos"), 1, 1, "100");
        item(302, QStringLiteral("Szállítás"), 0, 1, "5");  // a service
        item(303, QStringLiteral("Régi alma"), 1, 0, "7");  // not in use
        item(304, QStringLiteral("Besorolatlan"), 1, 1, "3"); // the empty category
        setCategory(300, 1, 901);
        setCategory(301, 1, 902);
        setCategory(302, 1, 901);
        setCategory(303, 1, 901);
        doc({1, 1, "2024-02-10", 0, 1});
        line(1, 300, "5", 0, 1);
        // None of these three may reach the table. If the service and the unused item counted,
        // Alma would open at 50 + 100*5 + 100*7 = 1250 instead of 50, and item 304 would add a row
        // of its own.
        for (int t : {302, 303, 304}) line(1, t, "100", 0, 1);
        doc({2, 1, "2024-03-05", 0, 1, 15}); // import
        line(2, 300, "3", 0, 1);
        doc({3, 1, "2024-03-06", 0, 1, 1}); // production
        line(3, 301, "2", 0, 1);
        doc({4, 5, "2024-03-07", 1, 0});
        // The revenue of 50 only makes this a sale. The sales column values the piece at the
        // item's own price, so it shows 10.
        line(4, 300, "1", 1, 0, "50");
        doc({5, 5, "2024-03-08", 12, 0}); // a sale from a warehouse without a column of its own
        line(5, 301, "1", 12, 0, "500");
        doc({6, 7, "2024-03-09", 1, 0}); // an issue without revenue
        // Zero revenue keeps these 2 pieces out of the sales columns, yet they still leave the
        // stock. That gap is what the difference column reports: 2 * 10 = 20 missing.
        line(6, 300, "2", 1, 0, "0");
        doc({7, 6, "2024-03-10", 1, 2}); // a transfer
        // A transfer changes no total, since the piece leaves one warehouse and enters another.
        // Its amount of 80 must not be taken for a sale either.
        line(7, 301, "1", 1, 2, "80");
        doc({8, 1, "2024-04-02", 0, 1, 16});
        // Lies after the March period, so it must not show there. It reaches the opening stock
        // only when a later period is asked for.
        line(8, 300, "100", 0, 1);
    }
    // Puts the fields in table order: opening, produced, imported, total increase, the sales
    // columns by warehouse, other sales, total decrease, closing, difference. A new field in the
    // row has to be added here and in each expected string.
    static QString sor(const KeszletvaltozasSor& s)
    {
        QStringList c{s.fajta, s.nyito.toString(), s.bevetGyartasbol.toString(), s.bevetImportbol.toString(),
                      s.osszNovekedes.toString()};
        for (const Decimal& e : s.eladas) c << e.toString();
        c << s.eladasEgyeb.toString() << s.osszCsokkenes.toString() << s.zaro.toString() << s.kulonbseg.toString();
        return c.join(u'|');
    }
};

TEST_F(KeszletvaltozasTest, ColumnsTotalsAndTheOtherWarehouse)
{
    Keszletvaltozas k(conn());
    QStringList headings;
    // The callback may report the same heading several times while a step advances, so only a
    // change of heading is recorded. The list then has to match the announced steps in number and
    // order.
    k.rebuild(QDate(2024, 3, 1), QDate(2024, 3, 31), [&](const QString& h, int, int) {
        if (headings.isEmpty() || headings.last() != h) headings << h;
    });
    EXPECT_EQ(headings, Keszletvaltozas::lepesek());
    ASSERT_EQ(k.sorok().size(), 3u);
    // Alma: 5 opening, 3 imported, 1 sold from warehouse 1, 2 issued without revenue.
    EXPECT_EQ(sor(k.sorok()[0]), "Alma|50|0|30|80|10|0|0|0|0|0|0|0|0|0|10|50|-20");
    // Körte: 2 produced, 1 sold from warehouse 12, 1 moved to warehouse 2.
    EXPECT_EQ(sor(k.sorok()[1]), "Körte|0|200|0|200|0|0|0|0|0|0|0|0|0|100|100|100|0");
    EXPECT_TRUE(k.sorok()[2].osszesen());
    EXPECT_EQ(sor(k.osszesen()), "Összesen:|50|200|30|280|10|0|0|0|0|0|0|0|0|100|110|150|-20");
    // The difference is closing less (increase less decrease), and it has to hold for the total
    // row as well: 150 - (280 - 110) = -20.
    for (const KeszletvaltozasSor& s : k.sorok())
        EXPECT_EQ(s.kulonbseg.toString(), (s.zaro - (s.osszNovekedes - s.osszCsokkenes)).toString()) << s.fajta.toStdString();
}

TEST_F(KeszletvaltozasTest, PeriodWithoutMovements)
{
    Keszletvaltozas k(conn());
    k.rebuild(QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(k.sorok().size(), 3u);
    // All earlier movements fold into the opening stock: 5 + 3 - 1 - 2 + 100 = 105 pieces at 10.
    // The category keeps its row although nothing moved, and the March loss no longer shows as a
    // difference.
    EXPECT_EQ(sor(k.sorok()[0]), "Alma|1050|0|0|1050|0|0|0|0|0|0|0|0|0|0|0|1050|0");
    EXPECT_EQ(sor(k.sorok()[1]), "Körte|100|0|0|100|0|0|0|0|0|0|0|0|0|0|0|100|0");
    EXPECT_EQ(sor(k.osszesen()), "Összesen:|1150|0|0|1150|0|0|0|0|0|0|0|0|0|0|0|1150|0");
}

// ---------------------------------------------------------------- pallet places

class RaklaphelyTest : public testsupport::CustomBFirmTest {
protected:
    RaklaphelyTest() : CustomBFirmTest("custom_b_raklap") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        item(300, QStringLiteral("Csavar"));
        item(301, QStringLiteral("Anya"));   // stock without a place
        item(305, QStringLiteral("Zsanér")); // no stock
        doc({1, 1, "2024-05-01", 0, 1});
        line(1, 300, "9", 0, 1);
        line(1, 301, "4", 0, 1);
        place(300, "A/12/1/1", "2");
        place(300, "A/12/1/2", "3");
        place(300, "B/1/1/1", "4");
        place(300, "A_1", "1");
    }
    // Creates the place identifier first, because the stock row refers to it by the code the
    // insert returns. The whole quantity is entered as free and the warehouse is fixed at 1.
    void place(int tetel, const char* hely, const char* szabad)
    {
        const int kod = scalar(QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito) VALUES ($1) RETURNING kod"),
                               {QString::fromLatin1(hely)})
                            .toInt();
        exec(QStringLiteral("INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod, mennyiseg, szabad) "
                            "VALUES ($1, 1, $2, $3::numeric, $3::numeric)"),
             {tetel, kod, QString::fromLatin1(szabad)});
    }
    // Builds the statement from the filter, runs it and keeps the row order, so callers can check
    // the sorting too. The quantity goes through Decimal to give a plain "2", whatever scale the
    // column has.
    QStringList rows(const RaklapSzuro& sz)
    {
        TZReadOnlyQuery q(&conn());
        analyses::lekerdezesNyit(q, raklaphelyStatement(sz), QStringLiteral("EGYEDI_61_tetelek_listazasaForm_KeszletZReadOnlyQuery.sql"));
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1|%2|%3").arg(q.fieldByName(QStringLiteral("kod")).asString(),
                                                  q.fieldByName(QStringLiteral("egyedi_azonosito")).asString(),
                                                  q.fieldByName(QStringLiteral("keszlet")).asDecimal().toString());
        return out;
    }
};

TEST(RaklaphelyMinta, PatternsAndMask)
{
    const struct {
        const char* typed;
        const char* pattern;
    } cases[] = {
        {"A/12//", "A/12%"}, {"", "%"}, {"  ", "%"}, {"A_1", "A\\_1%"}, {"A/12/ /", "A/12%"}, {"B/1/2/3", "B/1/2/3%"}, {"A%", "A\\%%"},
    };
    for (const auto& c : cases) EXPECT_EQ(raklaphelyMinta(QString::fromLatin1(c.typed)), QString::fromLatin1(c.pattern)) << c.typed;
    const platform::EditMask m = raklaphelyMaszk();
    // The mask turns the letter into a capital, and the slash stays a literal character of the
    // value.
    EXPECT_EQ(m.apply(QStringLiteral("b/1/2/3")).value, QStringLiteral("B/1/2/3"));
    EXPECT_TRUE(m.inputMask().contains(u'/'));
    // The program's own dates keep their separator.
    EXPECT_EQ(platform::FormatSettings::hungarian().dateSeparator, QLatin1Char('.'));
}

TEST_F(RaklaphelyTest, PlacesCompletenessAndItem)
{
    RaklapSzuro sz;
    sz.raktarKod = raklapRaktar(conn());
    EXPECT_EQ(sz.raktarKod, 1);
    sz.datum = QDate(2024, 5, 17);
    sz.sorrend = RaklapSorrend::Raklaphely;
    QStringList minden = rows(sz);
    minden.sort(); // the order of "_" and "/" is the database's collation
    EXPECT_EQ(minden, (QStringList{"300|A/12/1/1|2", "300|A/12/1/2|3", "300|A_1|1", "300|B/1/1/1|4"}));
    sz.raklaphely = QStringLiteral("A/12//");
    EXPECT_EQ(rows(sz), (QStringList{"300|A/12/1/1|2", "300|A/12/1/2|3"}));
    sz.raklaphely = QStringLiteral("A_1");
    // Shows that the escape works in the database as well: an unescaped "A_1%" would also match
    // "A/12/1/1" and "A/12/1/2".
    EXPECT_EQ(rows(sz), (QStringList{"300|A_1|1"}));
    // Every item in use: those without stock or place once, without place.
    sz.raklaphely = QStringLiteral("A/12");
    sz.teljesseg = RaklapTeljesseg::Minden;
    sz.sorrend = RaklapSorrend::Megnevezes;
    // Sorted by item name: Anya, Csavar, Zsanér. Item 301 shows 0 although 4 pieces were received,
    // because the quantity belongs to a place and it has none.
    EXPECT_EQ(rows(sz), (QStringList{"301||0", "300|A/12/1/1|2", "300|A/12/1/2|3", "305||0"}));
    sz.tetelKod = 305;
    EXPECT_EQ(rows(sz), (QStringList{"305||0"}));
    // Before the receipt there is no stock.
    sz.tetelKod = 0;
    sz.teljesseg = RaklapTeljesseg::CsakKeszlettel;
    sz.datum = QDate(2024, 4, 30);
    // The place rows carry no date, so the list is emptied by the stock as of the chosen day: the
    // receipt is dated 1 May.
    EXPECT_TRUE(rows(sz).isEmpty());
}

TEST_F(RaklaphelyTest, WarehouseOfTheUser)
{
    exec("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 12 WHERE userid = 'teszt'");
    EXPECT_EQ(raklapRaktar(conn()), 12);
    // Only the flag is cleared and the code 12 stays in the row, so this proves that the flag
    // decides whether the code is used.
    exec("UPDATE _setup SET kizarolagos_raktar = 0 WHERE userid = 'teszt'");
    EXPECT_EQ(raklapRaktar(conn()), 1);
}

// ---------------------------------------------------------------- monthly mail

class HaviStatisztikaTest : public testsupport::CustomBFirmTest {
protected:
    HaviStatisztikaTest() : CustomBFirmTest("custom_b_havi") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        category(558, 1, QStringLiteral("Sorvane"));
        category(476, 1, QStringLiteral("Kábel"));
        category(531, 2, QStringLiteral("Pelinde"));
        exec("INSERT INTO egysegarak (kod, lang_0000040e, deviza_nev, alapertelmezett) VALUES (101, 'Lista', 'HUF', 0)");
        item(300, QStringLiteral("Lámpa"));
        setCategory(300, 1, 558);
        setCategory(300, 2, 531);
        item(301, QStringLiteral("Egyéb"));
        exec("UPDATE tetel SET utolsobeszerzesiar = 10 WHERE kod IN (300, 301)");
        // Without a price of category 101 the item must drop out of the stock value. Otherwise its
        // 30 - 1 = 29 pieces at 10 would raise the total from 180 to 470.
        exec("DELETE FROM tetel_egysegar WHERE tetel_kod = 301 AND egysegar_kod = 101");
        doc({1, 5, "2024-02-01", 1, 0});
        line(1, 300, "1", 1, 0, "100.4");
        doc({2, 5, "2024-02-29", 1, 0});
        line(2, 301, "1", 1, 0, "1000");
        // A delivery note earns no turnover but does take its piece out of stock, so the two
        // halves of the statistics treat this document differently.
        doc({3, 4, "2024-02-15", 1, 0}); // a delivery note
        line(3, 300, "1", 1, 0, "7");
        doc({4, 5, "2024-03-01", 1, 0}); // after the month
        line(4, 300, "1", 1, 0, "9");
        doc({5, 1, "2024-01-10", 0, 1});
        line(5, 300, "20", 0, 1);
        line(5, 301, "30", 0, 1); // no price of category 101
        doc({6, 1, "2024-01-10", 0, 2});
        line(6, 300, "50", 0, 2); // another warehouse
    }
};

TEST(HaviIdoszak, TheMonthOf29DaysAgo)
{
    EXPECT_EQ(haviIdoszak(QDate(2024, 3, 29)).tol, QDate(2024, 2, 1));
    EXPECT_EQ(haviIdoszak(QDate(2024, 3, 29)).ig, QDate(2024, 2, 29));
    // 29 days before 30 March is 1 March, so the period becomes March itself. One day earlier the
    // count still reaches 29 February.
    EXPECT_EQ(haviIdoszak(QDate(2024, 3, 30)).tol, QDate(2024, 3, 1));
    EXPECT_EQ(haviIdoszak(QDate(2024, 3, 30)).ig, QDate(2024, 3, 31));
}

TEST_F(HaviStatisztikaTest, FiguresAndTheMail)
{
    HaviStatisztika h(conn());
    const QStringList sorok = h.szoveg(haviIdoszak(QDate(2024, 3, 29)));
    const QString bel = QString(QChar(0x07));
    const QString vonal = QStringLiteral("----------------------------------");
    // The stock: 20 received less the invoice and the delivery note issued
    // from warehouse 1 up to the end date, of the item with a price of
    // category 101 only.
    EXPECT_EQ(sorok, (QStringList{"Időszak: 2024.02.01. - 2024.02.29.", vonal, "Összes forgalom: " + bel + "1100 Ft",
                                  "Sorvane forgalom: " + bel + "100 Ft", "Kábel forgalom: " + bel + " Ft",
                                  "Merovi forgalom: " + bel + " Ft", "Tusaro forgalom: " + bel + " Ft",
                                  "Pelinde forgalom: " + bel + "100 Ft", vonal, "Összes készlet: " + bel + "180 Ft",
                                  "Sorvane készlet: " + bel + "180 Ft", vonal, "Fényforrások: " + bel + " Ft"}));

    exec("INSERT INTO _68_havi_statisztika_level (cimzett, megszolitas, alairas) VALUES "
         "('stat@sorvane.example', 'Tisztelt Partnerünk!', 'Kovács Béla\r\nSzeged')");
    // Has to be in place before the mail is sent, since it takes the place of the desktop's mail
    // command and records the arguments it was given.
    testsupport::FakeXdgEmail mail;
    ASSERT_TRUE(mail.valid());
    EXPECT_EQ(haviLevelKuldes(conn(), sorok), 0);
    const QString body = QStringLiteral("Tisztelt Partnerünk!\r\n\r\nAlább küldöm a tárgyéves havi statisztikát.\r\n\r\n")
        + sorok.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nÜdvözlettel\r\nKovács Béla\r\nSzeged");
    // The body travels as one argument with its CRLF line ends, including the break inside the
    // stored signature. The order of the arguments is checked too.
    EXPECT_EQ(mail.arguments(), (QStringList{"--utf8", "--subject", haviStatisztikaCim(), "--body", body, "--to",
                                             "stat@sorvane.example"}));
}

// ---------------------------------------------------------------- purchase tickets

class FelvasarlasiJegyTest : public testsupport::CustomBFirmTest {
protected:
    FelvasarlasiJegyTest() : CustomBFirmTest("custom_b_jegy") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        category(961, 6, QStringLiteral("Búza"));
        category(962, 6, QStringLiteral("Alma \"extra\""));
        item(300, QStringLiteral("Búza I."));
        item(301, QStringLiteral("Alma"));
        setCategory(300, 6, 961);
        setCategory(301, 6, 962);
        exec("INSERT INTO partner (kod, nev, telepules) VALUES (500, 'Gazda \"Kft\"', 'Ózd')");
        // The certificate column follows the wording of the note. Document 2 contains the same
        // phrase after "Nem" and must give NEM, and so must document 3, which has no note.
        doc({1, 14, "2024-06-01", 0, 1, 0, 500, QStringLiteral("GLOBAL G.A.P. tanúsított termék. Igazolva.")});
        line(1, 300, "10", 0, 1, "0", "1000");
        // A second line of the same item on the same ticket: the two merge into one cell of 15
        // pieces, and the unit price is the weighted (1000 + 600) / 15 = 106,6667.
        line(1, 300, "5", 0, 1, "0", "600");
        doc({2, 14, "2024-06-02", 2, 0, 0, 500, QStringLiteral("Nem GLOBAL G.A.P. tanúsított termék.")});
        // With zero quantity no unit price can be calculated, so the price cell stays blank while
        // the quantity cell shows 0.
        line(2, 301, "0", 2, 0, "0", "0");
        doc({3, 14, "2024-06-03", 0, 3, 0, 500}); // another warehouse
        line(3, 300, "1", 0, 3, "0", "1");
        doc({4, 5, "2024-06-03", 1, 0, 0, 500}); // an invoice
        line(4, 300, "1", 1, 0, "1", "1");
    }
};

TEST_F(FelvasarlasiJegyTest, PivotedColumnsEmptyCellsAndZeroQuantity)
{
    FelvasarlasiJegyExport e(conn());
    JegyTabla t = e.build(QDate(2024, 1, 1), QDate(2024, 12, 31), {1, 2});
    EXPECT_EQ(s(t.cimek.join(u'|')), s(QStringLiteral("Dátum|Partner|T.szám|Település|gap|Bizonylatszám|Alma \"extra\" mennyiség|"
                                                 "Búza mennyiség|Alma \"extra\" egységár|Búza egységár")));
    // True marks a text column. The partner number counts as a number, and so do the pivoted
    // columns.
    EXPECT_EQ(t.szovegOszlop, (QList<bool>{false, true, false, true, true, true, false, false, false, false}));
    ASSERT_EQ(t.sorok.size(), 2u);
    EXPECT_EQ(s(t.sorok[0].join(u'|')), s(QStringLiteral("2024.06.01.|Gazda \"Kft\"|500|Ózd|IGEN|B1||15||106,6667")));
    EXPECT_EQ(s(t.sorok[1].join(u'|')), s(QStringLiteral("2024.06.02.|Gazda \"Kft\"|500|Ózd|NEM|B2|0|||")));
    // A warehouse matches as source or target; a new category adds two columns.
    category(963, 6, QStringLiteral("Cékla"));
    t = e.build(QDate(2024, 1, 1), QDate(2024, 12, 31), {3});
    // Six fixed columns plus a quantity and a price for each of three categories. The columns come
    // from the category list, so Cékla gets its pair without having been bought.
    EXPECT_EQ(t.cimek.size(), 12);
    ASSERT_EQ(t.sorok.size(), 1u);
    EXPECT_EQ(s(t.sorok[0].join(u'|')), s(QStringLiteral("2024.06.03.|Gazda \"Kft\"|500|Ózd|NEM|B3||1|||1,0000|")));
}

// ---------------------------------------------------------------- price list

class ArjegyTest : public testsupport::CustomBFirmTest {
protected:
    ArjegyTest() : CustomBFirmTest("custom_b_arjegy") {}

    void SetUp() override
    {
        CustomBFirmTest::SetUp();
        category(911, 1, QStringLiteral("Fák és cserjék kertbe, parkba"));
        // The stored price is gross and the list shows net: 1567.815 / 1.27 = 1234.5. In the same
        // way 127 becomes 100 and 254 becomes 200.
        item(400, QStringLiteral("Kőris"), 1, 1, "1567.815");
        exec("UPDATE tetel SET sor2 = 'ő betűs típus' WHERE kod = 400");
        item(401, QString(60, QLatin1Char('N')), 1, 1, "127");
        item(402, QStringLiteral("Csak nagyker"));
        // The list needs a price of category 1, so this item is left out. Item 403 is not in use
        // but has its price and stays, which makes three rows.
        exec("DELETE FROM tetel_egysegar WHERE tetel_kod = 402 AND egysegar_kod = 1");
        item(403, QStringLiteral("Régi"), 1, 0, "254");
        for (int t : {400, 401, 403}) setCategory(t, 1, 911);
    }
    // Gives an empty array when the file can't be opened, so a missing file fails the caller's
    // check on size or content.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ArjegyTest, TableFieldsWidthsAndCodePage)
{
    ArjegyExport e(conn());
    const QString path = QDir(m_root.path()).filePath(QStringLiteral("arjegy.dbf"));
    EXPECT_EQ(e.writeDbf(path, QDate(2024, 1, 2)), 3);
    const QByteArray bytes = read(path);
    // The header takes 32 bytes and each of the six field descriptors another 32, so this guards
    // every fixed offset read below.
    ASSERT_GT(bytes.size(), 32 * 7);
    EXPECT_EQ(quint8(bytes[1]), 124); // 2024
    EXPECT_EQ(quint8(bytes[2]), 1);
    EXPECT_EQ(quint8(bytes[3]), 2);
    EXPECT_EQ(quint8(bytes[29]), 0x64); // code page 852
    const struct {
        const char* name;
        char type;
        int width, decimals;
    } fields[] = {{"csoport", 'C', 25, 0}, {"nev", 'C', 50, 0}, {"tipus", 'C', 50, 0},
                  {"mee", 'C', 3, 0},      {"afakulcs", 'C', 2, 0}, {"listaar1", 'F', 20, 4}};
    for (int i = 0; i < 6; ++i) {
        const QByteArray d = bytes.mid(32 + 32 * i, 32);
        // The name sits in the first 11 bytes and ends at a zero byte. The type follows at offset
        // 11, the width at 16 and the decimals at 17.
        EXPECT_EQ(d.left(11).split('\0').first(), QByteArray(fields[i].name));
        EXPECT_EQ(d[11], fields[i].type) << fields[i].name;
        EXPECT_EQ(quint8(d[16]), fields[i].width) << fields[i].name;
        EXPECT_EQ(quint8(d[17]), fields[i].decimals) << fields[i].name;
    }
    QString error;
    const auto t = platform::cells::readDbf(path, {}, &error);
    ASSERT_TRUE(t) << error.toStdString();
    ASSERT_EQ(t->rows.size(), 3u);
    auto text = [&](size_t r) {
        QStringList c;
        for (const QVariant& v : t->rows[r]) c << v.toString();
        return c.join(u'|');
    };
    // The group name is cut to 25 characters and the item name to 50. Accented letters count as
    // one, since code page 852 stores each in a single byte.
    EXPECT_EQ(text(0), QStringLiteral("Fák és cserjék kertbe, pa|Kőris|ő betűs típus|db|27|1234.5000"));
    EXPECT_EQ(text(1), QStringLiteral("Fák és cserjék kertbe, pa|") + QString(50, QLatin1Char('N')) + QStringLiteral("||db|27|100.0000"));
    EXPECT_EQ(text(2), QStringLiteral("Fák és cserjék kertbe, pa|Régi||db|27|200.0000"));
}

TEST_F(ArjegyTest, ZipReplacesTheOldOneOnlyWhenComplete)
{
    ArjegyExport e(conn());
    const QString folder = QDir(m_root.path()).filePath(QStringLiteral("cel"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString zipPath = QDir(folder).filePath(kArjegyZip);
    {
        QFile old(zipPath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("régi archívum");
    }
    e.run(folder, QDate(2024, 1, 2));
    QFile zip(zipPath);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const auto entry = platform::zip::readEntry(zip, kArjegyDbf);
    ASSERT_TRUE(entry);
    EXPECT_EQ(quint8(entry->at(29)), 0x64);
    zip.close();
    // An independent tool reads the archive, so the check does not rest on the program's own zip
    // code. "-Z1" prints one entry name per line, so equality also proves that there is a single
    // entry. The test needs unzip on the path.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zipPath});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).trimmed(), kArjegyDbf);
    // Only the archive is left: no table in the folder or the temporary folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{kArjegyZip});
    EXPECT_FALSE(QFile::exists(QDir(IniFunct::GetTempDir()).filePath(kArjegyDbf)));

    // A missing folder is refused.
    try {
        e.run(QDir(m_root.path()).filePath(QStringLiteral("nincs")));
        ADD_FAILURE() << "no refusal";
    } catch (const platform::UserError& err) {
        EXPECT_TRUE(err.text().startsWith(QStringLiteral("A célkönyvtár nem létezik: "))) << err.text().toStdString();
    }
}

TEST_F(ArjegyTest, AFailedZipKeepsWhatWasThere)
{
    ArjegyExport e(conn());
    const QString folder = QDir(m_root.path()).filePath(QStringLiteral("cel"));
    // "arjegy.zip" can not be written over: the archive can not be put in place.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(kArjegyZip)));
    {
        QFile old(QDir(folder).filePath(kArjegyZip + QStringLiteral("/regi.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("régi");
    }
    try {
        e.run(folder, QDate(2024, 1, 2));
        ADD_FAILURE() << "no failure";
    } catch (const platform::UserError& err) {
        EXPECT_TRUE(err.text().startsWith(QStringLiteral("A ZIP tömörítés nem ment végbe: "))) << err.text().toStdString();
    }
    EXPECT_EQ(read(QDir(folder).filePath(kArjegyZip + QStringLiteral("/regi.txt"))), QByteArray("régi"));
    // Folders are listed too, because the blocking entry is one. Any half-made archive left next
    // to it would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kArjegyZip});
    EXPECT_FALSE(QFile::exists(QDir(IniFunct::GetTempDir()).filePath(kArjegyDbf)));
}

} // namespace
