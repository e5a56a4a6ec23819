// The project window's rules: a new entry's defaults, rights and audit of the
// entries, and the customer-document and supplier-invoice lists.

#include <gtest/gtest.h>

#include "crm/projects/project_book.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"

using crm::BookEntry;
using crm::ProjectBook;
using platform::Decimal;

namespace {

// The text must be a valid number, because the result is dereferenced without a check.
Decimal num(const char* text) { return *Decimal::parse(std::string_view(text)); }

// Sets up one project for each rule: 42 is planned by hand, 43 automatically, 44 is under reverse
// charge, and 45 has classification 9, for which no row exists. doc(), line() and pay() build the
// lists' input, and setRight() switches the test user's rights.
class ProjectBookTest : public testsupport::FirmTest {
protected:
    ProjectBookTest() : FirmTest("project_book") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Bt.'), (11, 'Más Kft.')"));
        exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES "
                            "(1, 'Automata', 1), (2, 'Kézi', 0)"));
        exec(QStringLiteral("INSERT INTO projektek (kod, partner_kod, helyszin, besorolas, forditott_adozas) VALUES "
                            "(42, 10, 'Pécs', 2, 0), (43, 10, 'Győr', 1, 0), (44, 10, 'Eger', 2, 1), "
                            "(45, 10, 'Hiányos', 9, 0)"));
    }
    // The gross total is given twice, in forints and in the document's currency, because their
    // ratio converts the payments. Issue and completion dates are not set; the test by date relies
    // on that.
    int doc(int kind, int projekt, const char* net, const char* gross, const char* grossDoc)
    {
        return int(conn()
                       .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, projekt, "
                                            "netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg_huf, "
                                            "brutto_arbevetel_vegosszeg, datum, bizonylatszam) VALUES ($1::integer, 10, "
                                            "$2::integer, $3::numeric, $4::numeric, $5::numeric, '2024-03-01', 'B') "
                                            "RETURNING kod"),
                             {kind, projekt, QString::fromLatin1(net), QString::fromLatin1(gross),
                              QString::fromLatin1(grossDoc)})
                       .asInteger(0, 0));
    }
    // The price serves as both net and gross, so a note's open value is (qty - invoiced) * net.
    void line(int fej, const char* qty, const char* invoiced, const char* net)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                            "netto_egysegar_huf, brutto_egysegar_huf) VALUES ($1::integer, 0, $2::numeric, "
                            "$3::numeric, $4::numeric, $4::numeric)"),
             {fej, QString::fromLatin1(qty), QString::fromLatin1(invoiced), QString::fromLatin1(net)});
    }
    void pay(int fej, int partner, const char* amount)
    {
        exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, partner_kod, osszeg) VALUES "
                            "($1::integer, $2::integer, $3::numeric)"),
             {fej, partner, QString::fromLatin1(amount)});
    }
    // The operation is a letter that completes the column name: i for a new entry, e for a change,
    // d for a deletion. The tests call this while a ProjectBook is in use, and the next save or
    // remove must already follow the new value.
    void setRight(const char* op, int value)
    {
        exec(QStringLiteral("UPDATE _setup SET torzs_jog_projektek_%1 = $1 WHERE userid = 'teszt'").arg(QLatin1String(op)),
             {value});
    }
};

} // namespace

TEST_F(ProjectBookTest, ANewPlanningEntryTakesItsDefaults)
{
    ProjectBook book(dm());
    const auto project = book.header(42);
    EXPECT_EQ(project.tervezes(), "Manuális");
    EXPECT_EQ(project.partner_nev, "Vevő Bt.");
    BookEntry e = book.newEntry(project, crm::Tervezes, QDate(2024, 3, 1));
    EXPECT_EQ(e.partner_kod, 10);
    // For a new entry the financial date is set ten days after the entry's date, 1 March to 11
    // March.
    ProjectBook::dateChanged(e, true);
    EXPECT_EQ(e.datum_pugyi, QDate(2024, 3, 11));
    e.novekedes = num("100000");
    // VAT is filled in at 27 percent of the amount: 27000 on 100000.
    ProjectBook::amountChanged(e, true, project.forditott_adozas);
    EXPECT_EQ(e.afa.toString(), "27000");
    // A typed VAT stays when the amount changes afterwards.
    e.afa = num("5");
    e.novekedes = num("200");
    // Computed afresh it would be 54; the 5 stays because the VAT is no longer empty.
    ProjectBook::amountChanged(e, true, false);
    EXPECT_EQ(e.afa.toString(), "5");
    // Editing a saved entry's date leaves its financial date alone.
    e.datum = QDate(2024, 4, 1);
    ProjectBook::dateChanged(e, false);
    EXPECT_EQ(e.datum_pugyi, QDate(2024, 3, 11));
    // Reverse charge: no VAT.
    BookEntry r = book.newEntry(book.header(44), crm::Tervezes, QDate(2024, 3, 1));
    r.novekedes = num("100000");
    ProjectBook::amountChanged(r, true, book.header(44).forditott_adozas);
    EXPECT_EQ(r.afa.toString(), "0");
    // A project whose classification has no row shows nothing.
    EXPECT_EQ(book.header(45).kod, 0);
}

TEST_F(ProjectBookTest, EntriesAreWrittenUnderTheRightsAndAudited)
{
    ProjectBook book(dm());
    BookEntry e = book.newEntry(book.header(42), crm::KovetelesKorrekcio, QDate(2024, 3, 1));
    e.novekedes = num("1500.5");
    e.leiras = QStringLiteral("Engedmény");
    setRight("i", 0);
    // The refusal must come before anything is written, which the count of 0 confirms.
    EXPECT_THROW(book.save(e), platform::UserError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projektek_konyveles")), 0);
    setRight("i", 1);
    // Saving also marks the entry itself as stored: the later save of the same object counts as a
    // change, needs the right e, and leaves a single row.
    const int kod = book.save(e);
    EXPECT_GT(kod, 0);
    e.novekedes = num("-20");
    setRight("e", 0);
    EXPECT_THROW(book.save(e), platform::UserError);
    // The refused change left the stored amount alone. The column keeps four decimals, hence the
    // zeros.
    EXPECT_EQ(scalar(QStringLiteral("SELECT novekedes::text FROM projektek_konyveles")), "1500.5000");
    setRight("e", 1);
    book.save(e);
    EXPECT_EQ(scalar(QStringLiteral("SELECT novekedes::text FROM projektek_konyveles")), "-20.0000");
    setRight("d", 0);
    EXPECT_THROW(book.remove(kod), platform::UserError);
    setRight("d", 1);
    book.remove(kod);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projektek_konyveles")), 0);
    const QStringList log = audit(QStringLiteral("PROJEKTEK"));
    // One line each for the insert, the change and the deletion; the three refused attempts leave
    // no trace.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Új tétel rögzítve: projekt 42; tipus 5; 1500.5;")));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("Törölve: projekt 42; tipus 5; -20;")));
}

TEST_F(ProjectBookTest, AnAutomaticProjectTakesNoPlanningEntries)
{
    ProjectBook book(dm());
    const auto project = book.header(43);
    EXPECT_EQ(project.tervezes(), "Automata");
    BookEntry e = book.newEntry(project, crm::Tervezes, QDate(2024, 3, 1));
    e.novekedes = num("10");
    // The entry can be prepared, and only saving it is refused.
    EXPECT_THROW(book.save(e), platform::UserError);
    // Corrections are still accepted, so the refusal depends on the type of entry and not on the
    // project alone.
    BookEntry c = book.newEntry(project, crm::KotelezettsegKorrekcio, QDate(2024, 3, 1));
    EXPECT_GT(book.save(c), 0);
}

TEST_F(ProjectBookTest, TheCustomerDocumentsList)
{
    const int open = doc(4, 42, "0", "0", "0");
    // 6 pieces are still open at 100 each, which gives the 600 expected below.
    line(open, "10", "4", "100");
    const int invoiced = doc(4, 42, "0", "0", "0");
    line(invoiced, "3", "3", "100");
    // 38100 forints for 100 in the document's currency is a ratio of 381, so the 50 paid by
    // partner 10 comes to 19050.
    const int invoice = doc(5, 42, "30000", "38100", "100");
    line(invoice, "1", "0", "0");
    pay(invoice, 10, "30");
    pay(invoice, 10, "20");
    pay(invoice, 11, "40"); // another partner's payment
    // With a gross total of 0 there is no ratio to convert by; the payment must then read 0 rather
    // than make the statement fail on a division.
    const int zero = doc(5, 42, "0", "0", "0");
    pay(zero, 10, "10");
    const auto r = crm::projectDocuments(conn(), 42, QString(), false);
    QMap<int, QString> paid, gross;
    for (int i = 0; i < r.rowCount(); ++i) {
        paid[int(r.asInteger(i, r.requireColumn("kod")))] = r.asDecimal(i, r.requireColumn("osszeg")).toString();
        gross[int(r.asInteger(i, r.requireColumn("kod")))] =
            r.asDecimal(i, r.requireColumn("brutto_osszeg_huf")).toString();
    }
    EXPECT_FALSE(paid.contains(invoiced)); // fully invoiced: not listed
    EXPECT_EQ(gross.value(open), "600");
    EXPECT_EQ(gross.value(invoice), "38100");
    EXPECT_EQ(paid.value(invoice), "19050"); // 30 + 20 of the project's partner
    EXPECT_EQ(paid.value(zero), "0");
    EXPECT_EQ(crm::documentKindText(5), "számla");
    EXPECT_EQ(crm::documentKindText(13), "projekt felhasználás");
    // The third argument names the column to sort by, and a name the list does not know is
    // refused.
    EXPECT_THROW(crm::projectDocuments(conn(), 42, QStringLiteral("haszon"), false), platform::UserError);
}

TEST_F(ProjectBookTest, TheSupplierInvoicesList)
{
    // Invoice 801 has a ratio of 400, so its two payments of 25 make 20000. Invoice 802 has a
    // total of 0, and its payment of 7 must read 0.
    exec(QStringLiteral("INSERT INTO szallitoi_szamlak (kod, partner_kod, projekt, brutto_vegosszeg, brutto_vegosszeg_huf, "
                        "kelte) VALUES (801, 11, 42, 100, 40000, '2024-03-01'), (802, 11, 42, 0, 0, '2024-03-02')"));
    // The two payments of 801 are identical, so a sum over distinct rows would come to only 10000.
    exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (szallitoi_szamlak_kod, osszeg) VALUES (801, 25), (801, 25), "
                        "(802, 7)"));
    // The last argument turns the order round, which puts the later invoice, 802, first.
    const auto r = crm::projectSupplierInvoices(conn(), 42, QString(), true);
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.asInteger(0, r.requireColumn("kod")), 802);
    EXPECT_EQ(r.asDecimal(0, r.requireColumn("osszeg")).toString(), "0");
    EXPECT_EQ(r.asDecimal(1, r.requireColumn("osszeg")).toString(), "20000");
}

TEST_F(ProjectBookTest, TheCustomerDocumentsListByKindAndDate)
{
    const int note = doc(4, 42, "0", "0", "0");
    line(note, "2", "0", "10");
    const int invoice = doc(5, 42, "100", "127", "127");
    // doc() leaves the issue date empty, so the two ends of the range are set here.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET kelte = '2024-03-01' WHERE kod = $1::integer"), {note});
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET kelte = '2024-03-31' WHERE kod = $1::integer"), {invoice});
    const auto kods = [&](const crm::CustomerDocumentFilter& f) {
        const auto r = crm::projectDocuments(conn(), 42, QStringLiteral("kelte"), false, f);
        QList<int> out;
        for (int i = 0; i < r.rowCount(); ++i) out << int(r.asInteger(i, r.requireColumn("kod")));
        return out;
    };
    crm::CustomerDocumentFilter f;
    f.tol = QDate(2024, 3, 1);
    f.ig = QDate(2024, 3, 31);
    EXPECT_EQ(kods(f), (QList<int>{note, invoice})); // both ends included
    f.ig = QDate(2024, 3, 30);
    EXPECT_EQ(kods(f), (QList<int>{note}));
    // An invalid date leaves that end of the range open, so the invoice of 31 March is back in
    // range.
    f.ig = QDate();
    f.szallito = false;
    EXPECT_EQ(kods(f), (QList<int>{invoice}));
    f.szamla = false;
    f.projektFelhasznalas = false;
    EXPECT_EQ(kods(f), (QList<int>{})); // no kind: nothing
    // Starts again from the defaults, under which all kinds are ticked; otherwise the empty result
    // below would prove nothing about dates.
    f = {};
    f.datum = crm::CustomerDocumentFilter::Datum::TeljDatum;
    f.tol = QDate(2024, 1, 1);
    // Neither document has a completion date, and a missing date does not satisfy even a range
    // with only a lower end.
    EXPECT_EQ(kods(f), (QList<int>{})); // no completion date
}
