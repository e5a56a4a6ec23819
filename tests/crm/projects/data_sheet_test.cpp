// The project data sheet's statements (one project, a partner's projects,
// every project), its printed document and the printed lists of a project's
// customer documents.

#include <gtest/gtest.h>

#include "crm/projects/project_customer_list.h"
#include "crm/projects/project_data_sheet.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

using platform::Decimal;
using platform::report::Document;

namespace {

// Runs the data sheet and customer list code against a test database that SetUp fills with two
// partners, two project classifications, projects 42 and 43 of partner 10, project 50 of partner
// 11, and two items. The tests add documents through doc(), line() and pay(), since a line or a
// payment needs the kod that doc() returns. Results are then checked either as rows, through
// column(), or as printed text, through texts().
class DataSheetTest : public testsupport::FirmTest {
protected:
    DataSheetTest() : FirmTest("project_data_sheet") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Bt.'), (11, 'Más Kft.')"));
        // Rows that already hold kod 1 or 2 are kept as they are, so the planning flags the tests
        // expect (1 automatic, 2 manual) must also hold for them.
        exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES "
                            "(1, 'Automata', 1), (2, 'Kézi', 0) ON CONFLICT (kod) DO NOTHING"));
        exec(QStringLiteral("INSERT INTO projektek (kod, partner_kod, helyszin, besorolas) VALUES "
                            "(42, 10, 'Pécs', 2), (43, 10, 'Győr', 1), (50, 11, 'Eger', 2)"));
        exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, afa_kulcs) VALUES (700, 'Csavar', 1), (701, 'Anya', 1)"));
    }
    // Inserts a document header and returns its kod. The partner is 10 whatever the project, so a
    // document of project 50 carries a partner other than its project's. The four date columns all
    // get the same day. The number is built from kind and date, e.g. B-4-2024-03-05, and the print
    // tests search for it; two documents of one kind and day share a number. grossHuf also fills
    // the net forint total.
    int doc(int kind, int projekt, const char* date, const char* grossDoc = "0", const char* grossHuf = "0",
            const char* currency = "HUF")
    {
        return int(conn()
                       .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, projekt, datum, kelte, "
                                            "telj_datum, fiz_hatarido, bizonylatszam, brutto_arbevetel_vegosszeg, "
                                            "brutto_arbevetel_vegosszeg_huf, netto_arbevetel_vegosszeg_huf, deviza_nev) "
                                            "VALUES ($1::integer, 10, $2::integer, $3::date, $3::date, $3::date, $3::date, "
                                            "'B-' || $1::integer::text || '-' || $3::date::text, $4::numeric, $5::numeric, $5::numeric, $6) RETURNING kod"),
                             {kind, projekt, QString::fromLatin1(date), QString::fromLatin1(grossDoc),
                              QString::fromLatin1(grossHuf), QString::fromLatin1(currency)})
                       .asInteger(0, 0));
    }
    // Writes the one price as both net and gross, so expected sums are simply quantity times
    // price, and the open part of a note is (qty - invoiced) * price.
    void line(int fej, int tetel, const char* qty, const char* invoiced, const char* price)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                            "netto_egysegar_huf, brutto_egysegar_huf, forras_raktar_atlagar) VALUES ($1::integer, "
                            "$2::integer, $3::numeric, $4::numeric, $5::numeric, $5::numeric, 1)"),
             {fej, tetel, QString::fromLatin1(qty), QString::fromLatin1(invoiced), QString::fromLatin1(price)});
    }
    // The amount is in the currency of the document, not in forints; the statements convert it by
    // the document's own totals.
    void pay(int fej, int partner, const char* amount, const char* date = "2024-03-20")
    {
        exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, partner_kod, osszeg, datum) VALUES "
                            "($1::integer, $2::integer, $3::numeric, $4::date)"),
             {fej, partner, QString::fromLatin1(amount), QString::fromLatin1(date)});
    }
    // Flattens all pages into one list, so a text is found no matter which page it was printed on.
    static QStringList texts(const Document& d)
    {
        QStringList out;
        for (const auto& p : d.pages) out << p.textLines();
        return out;
    }
    // Joins a column's values in row order with '|'. A null becomes an empty string and keeps its
    // place, so section('|', n, n) is the value of row n. No rows and a single null both give an
    // empty string.
    static QString column(const platform::db::Result& r, const char* c)
    {
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) out << (r.isNull(i, r.requireColumn(QLatin1String(c))) ? QString() : r.asString(i, r.requireColumn(QLatin1String(c))));
        return out.join(QLatin1Char('|'));
    }
    // Project 42: a note of 1000 with 400 invoiced, a EUR invoice paid twice
    // by the project's partner (and once by another), a planning entry of
    // -500/-135; project 50 (partner 11) a note; a document of no project.
    void fixture()
    {
        m_note = doc(4, 42, "2024-03-05");
        line(m_note, 700, "10", "4", "100");
        // 100 EUR against 40000 forints makes a ratio of 400, by which the payments below are
        // converted.
        m_invoice = doc(5, 42, "2024-03-10", "100", "40000", "EUR");
        line(m_invoice, 701, "1", "0", "40000");
        pay(m_invoice, 10, "30");
        pay(m_invoice, 10, "20");
        pay(m_invoice, 11, "10");
        const int other = doc(4, 50, "2024-03-06");
        line(other, 700, "1", "0", "50");
        // Project 0 stands for no project; the reads of every project must still leave this note
        // out.
        const int none = doc(4, 0, "2024-03-07");
        line(none, 700, "1", "0", "70");
        // The booking date and the financial date differ on purpose: 1 March places the entry in
        // the table by revenue, 11 March in the one by money.
        exec(QStringLiteral("INSERT INTO projektek_konyveles (projekt, tipus, datum, datum_pugyi, novekedes, afa, leiras) "
                            "VALUES (42, 1, '2024-03-01', '2024-03-11', -500, -135, 'Anyag')"));
    }
    // Both stay 0 until fixture() has run, so only tests that call it may use them.
    int m_note = 0, m_invoice = 0;
};

} // namespace

TEST_F(DataSheetTest, TheStatementsCoverTheScopeAndConvertCurrencyPayments)
{
    fixture();
    // The scope is a project and a partner, where 0 means no restriction by that one.
    const crm::DataSheetRows one = crm::readDataSheet(conn(), {42, 0});
    ASSERT_EQ(one.project.rowCount(), 1);
    EXPECT_EQ(column(one.project, "partner_str"), "Vevő Bt.");
    // Whether the project plans by itself, which the time table reads: 42 is
    // a manual one, 43 an automatic one.
    EXPECT_EQ(one.project.asInteger(0, QStringLiteral("automata_tervezes")), 0);
    EXPECT_EQ(crm::readDataSheet(conn(), {43, 0}).project.asInteger(0, QStringLiteral("automata_tervezes")), 1);
    // The note comes first and the invoice second; the sections picked out below rely on this
    // order.
    EXPECT_EQ(column(one.documents, "kod"), QStringLiteral("%1|%2").arg(m_note).arg(m_invoice));
    // All payments of the invoice, in forints by its own ratio: 60 EUR of 100 is 24000.
    EXPECT_EQ(Decimal::fromPg(column(one.documents, "osszeg").section('|', 1).toStdString()).toString(), "24000");
    // Row 0 is the note: 4 of its 10 pieces are invoiced at 100 each.
    EXPECT_EQ(Decimal::fromPg(column(one.documents, "brutto_osszeg_szamlazva_huf").section('|', 0, 0).toStdString()).toString(),
              "400");
    // Invoices' payments count in the money table, converted as well.
    QStringList received;
    for (const QString& v : column(one.paymentsReceived, "osszeg").split('|')) received << Decimal::fromPg(v.toStdString()).toString();
    // 30, 20 and 10 EUR times 400, each payment in a row of its own, the other partner's included.
    EXPECT_EQ(received, (QStringList{"12000", "8000", "4000"}));
    EXPECT_EQ(column(one.planning, "osszeg"), "-500");
    // The net amount and its VAT, both negative for a cost: -500 + -135.
    EXPECT_EQ(column(one.planning, "brutto"), "-635");

    // Every project: project 50 too, the document of no project never.
    const crm::DataSheetRows all = crm::readDataSheet(conn(), {0, 0});
    // The project block belongs to a single project, so a wider scope reads no row for it.
    EXPECT_EQ(all.project.rowCount(), 0);
    EXPECT_EQ(all.documents.rowCount(), 3);
    // A partner's projects only.
    const crm::DataSheetRows partner = crm::readDataSheet(conn(), {0, 11});
    // The note of project 50 is found although its header names partner 10: the scope goes by the
    // partner of the project, not by that of the document.
    EXPECT_EQ(partner.documents.rowCount(), 1);
    // The only planning entry belongs to project 42, whose partner is 10.
    EXPECT_EQ(partner.planning.rowCount(), 0);
}

TEST_F(DataSheetTest, TheSheetPrintsWhatIsTickedAndTheTableCountsEveryKind)
{
    fixture();
    const crm::DataSheetRows rows = crm::readDataSheet(conn(), {42, 0});
    crm::DataSheetOptions o;
    o.forgalom = true;
    o.szallito = false; // the note is left out of the listing ...
    o.kiadas = true;    // ... no supplier invoice: no listing
    o.tablazat = true;
    crm::DataSheetPrint p;
    p.scope = {42, 0};
    // The table is built from the rows with just a format and a kind. The ticks of the options are
    // not passed in, which is why the unticked note can still count here.
    const crm::TimeTable table =
        crm::buildTimeTable(rows, QDate(2024, 3, 1), QDate(2024, 3, 11), o.format, o.kind, false);
    // Only the address is handed over, so the table has to live until the document has been made.
    p.table = &table;
    const QStringList lines = texts(crm::dataSheetDocument(rows, o, p));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("PROJEKT TÖRZSLAP")));
    EXPECT_TRUE(all.contains(QStringLiteral("Helyszín:")));
    EXPECT_TRUE(all.contains(QStringLiteral("Pécs")));
    EXPECT_TRUE(all.contains(QStringLiteral("Forgalom (árbevétel + szállítás)")));
    EXPECT_FALSE(all.contains(QStringLiteral("B-4-2024-03-05")));
    EXPECT_TRUE(all.contains(QStringLiteral("B-5-2024-03-10")));
    EXPECT_FALSE(all.contains(QStringLiteral("Kapcsolódó kiadás bizonylatok")));
    EXPECT_TRUE(all.contains(QStringLiteral("Napi bontású árbevétel projekt táblázat")));
    // ... but still in the time table: 1000 less the 400 invoiced.
    bool found = false;
    for (const auto& r : table.rows())
        if (r.Ido == QLatin1String("2024.03.05.")) {
            EXPECT_EQ(r.bevetel.toString(), "600");
            found = true;
        }
    EXPECT_TRUE(found);
    // The planning entry of -500/-135: 500 of cost by revenue date, 635 by money.
    EXPECT_EQ(table.rows().back().tervezett_kiadas.toString(), "500");
    // The same rows by money: the entry moves to its financial date and counts with VAT, 500 + 135
    // = 635.
    const crm::TimeTable money = crm::buildTimeTable(rows, QDate(2024, 3, 1), QDate(2024, 3, 11), crm::TimeTableFormat::Napi,
                                                     crm::TimeTableKind::Penzmozgas, false);
    EXPECT_EQ(money.rows().front().tervezett_kiadas.toString(), "635"); // 11 March, the latest row
}

TEST_F(DataSheetTest, EveryProjectPrintsNoProjectBlockAPartnerItsLine)
{
    fixture();
    crm::DataSheetOptions o;
    crm::DataSheetPrint p;
    p.scope = {0, 0};
    // Default options are enough here, as the turnover heading is expected without any tick being
    // set.
    const QString all = texts(crm::dataSheetDocument(crm::readDataSheet(conn(), p.scope), o, p)).join('\n');
    EXPECT_FALSE(all.contains(QStringLiteral("Helyszín:")));
    EXPECT_FALSE(all.contains(QStringLiteral("Partner:")));
    EXPECT_TRUE(all.contains(QStringLiteral("FORGALOM")));
    p.scope = {0, 11};
    // The scope holds only the partner's number; the name to print is given alongside it.
    p.partnerNev = QStringLiteral("Más Kft.");
    const QString partner = texts(crm::dataSheetDocument(crm::readDataSheet(conn(), p.scope), o, p)).join('\n');
    EXPECT_TRUE(partner.contains(QStringLiteral("Partner: Más Kft.")));
    EXPECT_FALSE(partner.contains(QStringLiteral("Helyszín:")));
}

TEST_F(DataSheetTest, TheDailyTableRunsFromTheLatestDayTheSundayInRed)
{
    // 1 January 2024 is a Monday and the 7th a Sunday, so one week shows all three colours.
    // Nothing is booked, and each day must still get a row.
    crm::TimeTable t(QDate(2024, 1, 1), QDate(2024, 1, 7), crm::TimeTableFormat::Napi, crm::TimeTableKind::Arbevetel);
    t.computeBalances();
    const Document d = crm::timeTableDocument(t, 42);
    // Only the first page is searched below, so the table has to fit on one.
    ASSERT_EQ(d.pageCount(), 1);
    // These point into the items of d and are valid only as long as d is neither changed nor
    // destroyed.
    std::vector<const platform::report::PageItem*> days;
    for (const auto& item : d.pages[0].items)
        if (item.control == QLatin1String("QRDBText1")) days.push_back(&item);
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days.front()->text, "2024.01.07.");
    EXPECT_EQ(days.front()->color, QColor(Qt::red));
    // The second row is Saturday, 6 January.
    EXPECT_EQ(days[1]->color, QColor(Qt::darkGreen));
    EXPECT_EQ(days.back()->text, "2024.01.01.");
    EXPECT_EQ(days.back()->color, QColor(Qt::black));
}

TEST_F(DataSheetTest, TheCustomerListsByKindDateAndRounding)
{
    const int a = doc(4, 42, "2024-03-01");
    // With the next note this tells half-to-even from half-up: 1234.5 must give 1234 and 1235.5
    // must give 1236, while half-up would give 1235 for the first.
    line(a, 700, "1", "0", "1234.5");
    const int b = doc(4, 42, "2024-03-31");
    line(b, 700, "1", "0", "1235.5");
    // The same item and sums on an invoice and on a project consumption.
    const int inv = doc(5, 42, "2024-03-15", "100", "100");
    line(inv, 701, "2", "0", "50");
    const int use = doc(13, 42, "2024-03-15");
    line(use, 701, "2", "0", "50");
    // It lies inside the date range, so only its missing project can keep it off the list.
    const int none = doc(4, 0, "2024-03-15");
    line(none, 700, "1", "0", "9");

    crm::CustomerListOptions o;
    o.projekt = 42;
    o.filter.tol = QDate(2024, 3, 1);
    o.filter.ig = QDate(2024, 3, 31);
    auto rows = crm::customerListRows(conn(), o);
    ASSERT_EQ(rows->rowCount(), 4); // both ends of the range, no document of project 0
    QStringList net;
    for (int i = 0; i < rows->rowCount(); ++i)
        net << platform::report::decimalOf(rows->valueAt(i, QStringLiteral("netto_arbevetel"))).toString();
    EXPECT_TRUE(net.contains("1234"));
    EXPECT_TRUE(net.contains("1236"));

    o.lista = crm::CustomerListKind::Tetel;
    auto items = crm::customerListRows(conn(), o);
    // The invoice and the consumption both hold 2 pieces at 50 of this item. If equal rows were
    // merged on the way, the count would be 1.
    int anya = 0;
    for (int i = 0; i < items->rowCount(); ++i)
        if (items->valueAt(i, QStringLiteral("tetel_nev")).toString() == QLatin1String("Anya")) ++anya;
    EXPECT_EQ(anya, 2); // two kinds' identical rows both kept
    o.lista = crm::CustomerListKind::Fokonyv;
    EXPECT_EQ(crm::customerListRows(conn(), o)->rowCount(), 2);

    // No kind ticked: no rows, the report still prints its header.
    o.lista = crm::CustomerListKind::Bizonylat;
    o.filter.szallito = o.filter.szamla = o.filter.projektFelhasznalas = false;
    auto empty = crm::customerListRows(conn(), o);
    EXPECT_EQ(empty->rowCount(), 0);
    auto report = crm::customerListReport(o, QStringLiteral("szűrő: projekt azonosító:42"), nullptr);
    // The report only borrows the rows, which belong to the local pointer, so they must stay alive
    // through layout().
    report->dataSource = empty.get();
    const QString text = texts(report->layout()).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Projekt vevői bizonylatinak listája")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nettó árbevétel")));
    report->dataSource = nullptr;
    o.lista = crm::CustomerListKind::Tetel;
    // The kinds are still all unticked, and the item list must come out empty just as the document
    // list does.
    EXPECT_EQ(crm::customerListRows(conn(), o)->rowCount(), 0);
}

TEST_F(DataSheetTest, TheDocumentListPrintsEachDocumentsLinesFromOneStatement)
{
    const int a = doc(4, 42, "2024-03-01");
    line(a, 700, "1", "0", "10");
    line(a, 701, "2", "0", "20");
    const int b = doc(5, 42, "2024-03-02", "40", "40");
    line(b, 701, "2", "0", "20");
    // Gives each existing line its text row, tied by the line's kod. It must run after all line()
    // calls, since lines added later would get none.
    exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev, mee) SELECT kod, CASE WHEN tetel_kod = 700 THEN "
                        "'Csavar' ELSE 'Anya' END, 'db' FROM raktar_mozgas"));
    crm::CustomerListOptions o;
    o.projekt = 42;
    o.filter.tol = QDate(2024, 3, 1);
    o.filter.ig = QDate(2024, 3, 2);
    o.tetelesAlabontas = true;
    auto rows = crm::customerListRows(conn(), o);
    // Fetches the lines of all listed documents in one go: two of the first and one of the second.
    auto lines = crm::customerListLines(conn(), *rows);
    EXPECT_EQ(lines->rowCount(), 3);
    // Both the lines and the rows are borrowed here, so they have to outlive the layout below.
    auto report = crm::customerListReport(o, QString(), lines.get());
    report->dataSource = rows.get();
    const Document d = report->layout();
    report->dataSource = nullptr;
    int csavar = 0, anya = 0;
    for (const auto& item : d.pages[0].items) {
        if (item.control != QLatin1String("QRDBText_al_tetel")) continue;
        if (item.text == QLatin1String("Csavar")) ++csavar;
        if (item.text == QLatin1String("Anya")) ++anya;
    }
    // Each document may print just its own lines. If both printed all three, the counts would be 2
    // and 4 instead of 1 and 2.
    EXPECT_EQ(csavar, 1);
    EXPECT_EQ(anya, 2);
}
