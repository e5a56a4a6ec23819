// The audit-data export: the file byte for byte and against the tax
// authority's schema, a table of invoices as a month brings them (each file
// checked against the schema and for what an inspector sums and matches), the
// amounts' text, and which invoices a run selects.

#include <clocale>
#include <functional>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>

#include "data/ini_funct_identifiers.h"
#include "platform/core/user_error.h"
#include "support/audit_schema.h"
#include "support/firm_fixture.h"
#include "tax/audit_export.h"
#include "tax/audit_xml.h"
#include "tax/window/nav_adohatosagi_ellenorzesi_adatszolgaltatas_ablak_form.h"

namespace {

using tax::AuditSelection;

// The path is absolute and set at build time, so the golden file is found whatever directory the
// tests are started from.
const QString kDir = QStringLiteral(LUMARO_SOURCE_DIR "/tests/tax/audit_export/");
// Handed to the export as its date, and to the window through its clock, so that neither the
// golden file nor the default dates depend on the day the tests run.
const QDate kToday(2024, 3, 20);

// A tax number with a right check digit on the base "1234567" + d.
QString validTaxNumber(const QString& vat = QStringLiteral("2"), const QString& county = QStringLiteral("41"))
{
    // The digit is searched for rather than computed: CheckAdoszam returns 0 for a number it
    // accepts, and the first accepted one is taken. The VAT and county parts are put in before the
    // check, so the number is checked whole.
    for (int d = 0; d <= 9; ++d) {
        const QString n = QStringLiteral("1234567%1-%2-%3").arg(d).arg(vat, county);
        if (IniFunct::CheckAdoszam(n) == 0) return n;
    }
    // An empty result means that no digit was accepted. SetUp asserts against this, so a test does
    // not go on with an empty tax number and take it for a valid one.
    return {};
}

// Builds invoices directly as rows: invoice() writes a header and its printed texts, line() adds
// an item to an existing header, and the tests then read them back through BuildAuditExport. The
// calls do not compute totals from lines; a test that needs header totals gives them in `extra`.
class AuditExport : public testsupport::FirmTest {
protected:
    AuditExport() : FirmTest("tax_audit") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the inserts below would still run on a fixture that was not set up.
        if (HasFatalFailure()) return;
        // The issuer is read from this table, so the rows there are replaced by one known firm.
        // Tests change it with an UPDATE without a condition, which relies on there being a single
        // row.
        exec(QStringLiteral("DELETE FROM tulajdonos"));
        exec(QStringLiteral("INSERT INTO tulajdonos (kod, nev1, iszam, telepules, utca, adoszam, adoszam_eu) "
                            "VALUES (1, 'Minta Kft.', '1111', 'Budapest', 'Fő utca 1.', '11111111-2-41', '')"));
        // Keys 901 and 903 share the rate 27, which lets a test tell grouping by key from grouping
        // by rate. The key 904 has a rate of 0, which is not the same as a line with no key.
        exec(QStringLiteral("INSERT INTO afa_kulcs (kod, afakulcs) VALUES (901, 27), (902, 5), (903, 27), (904, 0), "
                            "(905, 5.5)"));
        ASSERT_FALSE(validTaxNumber().isEmpty());
    }

    // A header with its printed-text row; `extra` sets further columns.
    void invoice(int kod, const QString& number, int kind, const QString& kelte, const QString& extra = {},
                 const QString& buyer = QStringLiteral("Vevő Bt."), const QString& taxNumber = {})
    {
        // One date serves as both issue and fulfilment date, and payment falls due 8 days later.
        // The totals start at 0, so a header whose `extra` leaves one out keeps 0 there.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, c_userid, deviza_nev, netto_arbevetel_vegosszeg, afa_arbevetel_vegosszeg, "
                            "brutto_arbevetel_vegosszeg) VALUES ($1, $2, $3, $4::date, $4::date, $4::date + 8, 'admin', "
                            "'HUF', 0, 0, 0)"),
             {kod, kind, number, kelte});
        // `extra` goes into the statement as text, so it has to be valid SQL with its own quotes.
        // It must not hold a percent sign followed by a digit, as the second arg() would take that
        // for a place marker. Running after the insert, it can also override a column set there,
        // such as c_userid.
        if (!extra.isEmpty()) exec(QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = %2").arg(extra).arg(kod));
        // The buyer's name and tax number are stored with the document's printed texts, and the
        // tests expect these very values in the file.
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_iszam, partner_telepules, "
                            "partner_cim, partner_adoszam, fizetesmod_nev) VALUES ($1, $2, '2000', 'Szentendre', "
                            "'Kossuth u. 2.', $3, 'Készpénz')"),
             {kod, buyer, taxNumber});
    }

    // A line of `fej` under the VAT key `key` (0: none) with its printed row.
    void line(int fej, int key, const QString& qty, const QString& price, const QString& net, const QString& gross,
              const QString& name = QStringLiteral("Alma"), const QString& code = QStringLiteral("0808"))
    {
        // A null variant stores NULL as the VAT key, since 0 is not a key in the table but the
        // sign for a line without one.
        const QVariant k = key == 0 ? QVariant() : QVariant(key);
        // Amounts travel as text and are cast to numeric in the database, so 66.6667 or 12.7
        // arrives exactly and not through a binary fraction. The returned kod is needed to tie the
        // printed row to this line.
        const platform::db::Result r = conn().exec(
            QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, afakulcs, mennyiseg, netto_egysegar, netto_arbevetel, "
                           "brutto_arbevetel) VALUES ($1, $2, $3::numeric, $4::numeric, $5::numeric, $6::numeric) "
                           "RETURNING kod"),
            {fej, k, qty, price, net, gross});
        exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev_teljes, tetel_azonosito_kod, mee) "
                            "VALUES ($1, $2, $3, 'kg')"),
             {r.value(0, 0), name, code});
    }

    // Selects by date and leaves byNumber at its default. The default kinds are the ones the
    // window starts with; passing {} for them gives an empty list, not the default, which the test
    // of the missing kind relies on.
    AuditSelection dates(const QDate& from, const QDate& to, std::vector<int> kinds = {5, 16, 18})
    {
        AuditSelection s;
        s.from = from;
        s.to = to;
        s.kinds = std::move(kinds);
        return s;
    }

    // Keeps the order of the document and repeated numbers, so comparing the list checks sorting
    // and duplicates as well as which invoices were selected.
    QStringList numbers(const tax::TXMLSzamlak_tipus& doc)
    {
        QStringList out;
        for (const auto& s : doc.szamla) out << s.fejlec.szlasorszam;
        return out;
    }

    // The sample of the golden file: two keys, a storno, an exempt line.
    void goldenInvoices()
    {
        // The totals follow from the three lines below: net 3 x 100 = 300, VAT 27 + 27 + 5.5 =
        // 59.5, gross 359.5.
        invoice(1, QStringLiteral("SZ/2024/0000001"), 5, QStringLiteral("2024-03-05"),
                QStringLiteral("netto_arbevetel_vegosszeg = 300, afa_arbevetel_vegosszeg = 59.5, "
                               "brutto_arbevetel_vegosszeg = 359.5"),
                QStringLiteral("Vevő Bt."), validTaxNumber());
        line(1, 901, QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("127"));
        // 1.5 x 66.6667 is 100.00005, while the stored net is 100, so the golden copy shows which
        // of the two is written. The name holds characters that XML must escape.
        line(1, 901, QStringLiteral("1.5"), QStringLiteral("66.6667"), QStringLiteral("100"), QStringLiteral("127"),
             QStringLiteral("Körte <bio> & friss"));
        // Name and item code are null here, so the golden copy also covers a line whose printed
        // texts are missing.
        line(1, 902, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("105.5"),
             QString(), QString());
        // No stock-movement number is set in this sample, so the storno names the first document
        // by its invoice number. The buyer's tax number is the same one without hyphens.
        invoice(2, QStringLiteral("SZ/2024/0000002"), 5, QStringLiteral("2024-03-06"),
                QStringLiteral("sztornozott_bizonylat = 'SZ/2024/0000001', netto_arbevetel_vegosszeg = -100, "
                               "afa_arbevetel_vegosszeg = -27, brutto_arbevetel_vegosszeg = -127"),
                QStringLiteral("Vevő Bt."), validTaxNumber().remove(u'-'));
        line(2, 901, QStringLiteral("-2"), QStringLiteral("50"), QStringLiteral("-100"), QStringLiteral("-127"));
        // The VAT total is not set and stays at the 0 that invoice() wrote. This buyer has no
        // domestic tax number, only the EU one added below.
        invoice(3, QStringLiteral("SZ/2024/0000003"), 5, QStringLiteral("2024-03-07"),
                QStringLiteral("netto_arbevetel_vegosszeg = 40, brutto_arbevetel_vegosszeg = 40, deviza_nev = 'EUR'"),
                QStringLiteral("Ausztriai GmbH"), QString());
        exec(QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_adoszam_eu = 'ATU12345678' WHERE fej_kod = 3"));
        line(3, 904, QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("40"));
    }
};

// Compares the bytes in memory with the golden copy, then saves them and checks the saved file
// against the schema. A golden copy renewed from wrong output would pass the first check, but the
// second would still catch a file of the wrong form.
TEST_F(AuditExport, FileMatchesTheGoldenCopyAndTheSchema)
{
    goldenInvoices();
    const tax::TXMLSzamlak_tipus doc = tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), kToday);
    const QByteArray xml = tax::WriteSzamlak(doc);
    QFile golden(kDir + QStringLiteral("golden_basic.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray want = golden.readAll();
    // Both sides are turned into std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(xml.toStdString(), want.toStdString());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xml"));
    tax::SaveAuditFile(xml, file);
    // An empty string means that the schema found nothing to report.
    EXPECT_EQ(testsupport::auditSchemaErrors(file), QString());
}

// A month as a user makes it: an ordinary invoice, one of three rates, a
// euro invoice, one to a private buyer, the storno of the first, a
// correcting invoice of the second, a document that only changes the
// fourth's dates, a cash invoice rounded to the forint, one with a long item
// name and one of 1.375 kg. Originals carry their stock-movement numbers, as
// saved documents do; the storno and the date change name them by those.
using Dec = platform::Decimal;

// A text that does not parse fails the test but counts as 0, so the sums go on and the other
// amounts are still checked.
Dec amount(const QString& text)
{
    const std::optional<Dec> d = Dec::parse(text);
    EXPECT_TRUE(d.has_value()) << text.toStdString();
    return d.value_or(Dec(0));
}

// An amount as the schema takes it: at most ten whole digits and two decimals.
void twoPlaces(const QString& text, const std::string& where)
{
    // For example 1234567890.12 and -27 pass, while 1.375, a number with a decimal comma and one
    // in exponent form do not. The expression is static so that it is compiled once, though it is
    // used for many amounts.
    static const QRegularExpression form(QStringLiteral("^-?[0-9]{1,10}(\\.[0-9]{1,2})?$"));
    EXPECT_TRUE(form.match(text).hasMatch()) << where << ": " << text.toStdString();
}

// What an inspector sums and matches in a file.
void addsUp(const tax::TXMLSzamlak_tipus& doc, bool byNumber)
{
    // The checks below read the first and last invoice, which an empty list does not have. The
    // ASSERT leaves this function only; the caller goes on.
    ASSERT_FALSE(doc.szamla.empty());
    EXPECT_EQ(doc.export_szla_db, QString::number(doc.szamla.size()));
    EXPECT_EQ(doc.kezdo_szla_szam, doc.szamla.front().fejlec.szlasorszam);
    EXPECT_EQ(doc.zaro_szla_szam, doc.szamla.back().fejlec.szlasorszam);
    // When selecting by number, the two dates are those of the first and last invoice in number
    // order, so the start can be later than the end. When selecting by date, they must instead
    // enclose the date of each invoice, which the loop checks.
    if (byNumber) {
        EXPECT_EQ(doc.kezdo_ido, doc.szamla.front().fejlec.szladatum);
        EXPECT_EQ(doc.zaro_ido, doc.szamla.back().fejlec.szladatum);
    }
    for (const auto& s : doc.szamla) {
        const std::string n = s.fejlec.szlasorszam.toStdString();
        if (!byNumber) {
            // The dates are compared as text. This gives the order of the calendar because they
            // are written year first with fixed widths.
            EXPECT_LE(doc.kezdo_ido, s.fejlec.szladatum) << n;
            EXPECT_GE(doc.zaro_ido, s.fejlec.szladatum) << n;
        }
        // Holds for documents stored without lines too: the export writes one line for them.
        ASSERT_FALSE(s.termek_szolgaltatas_tetelek.empty()) << n;
        Dec netto, afa, brutto;
        for (const auto& t : s.termek_szolgaltatas_tetelek) {
            // The unit price is optional; a missing one is replaced by 0 just to pass the form
            // check.
            for (const QString& v : {t.menny, t.nettoar, t.adoertek, t.bruttoar, t.nettoegysar.value_or(QStringLiteral("0"))})
                twoPlaces(v, n);
            netto += amount(t.nettoar);
            afa += amount(t.adoertek);
            brutto += amount(t.bruttoar);
            EXPECT_EQ(t.termeknev, t.termeknev.trimmed()) << n;
            EXPECT_LE(t.termeknev.size(), 100) << n;
        }
        // The totals are compared with the sum of the lines as written, not with the header in the
        // database. The two can differ: the cash invoice stores a gross of 127 while its line
        // gives 126.54. Decimals add exactly, so no tolerance is needed.
        const auto& v = s.osszesites.vegosszeg;
        for (const QString& x : {v.nettoarossz, v.afaertekossz, v.bruttoarossz}) twoPlaces(x, n);
        EXPECT_EQ(amount(v.nettoarossz), netto) << n;
        EXPECT_EQ(amount(v.afaertekossz), afa) << n;
        EXPECT_EQ(amount(v.bruttoarossz), brutto) << n;
        // Net plus VAT gives gross only if all three are in one currency. The euro invoice has 10
        // and 12.7 in euro but 1080 of VAT in forint. An invoice without a currency is taken as
        // forint.
        if (s.nem_kotelezo.penznem.value_or(QStringLiteral("HUF")) == u"HUF") {
            EXPECT_EQ(amount(v.nettoarossz) + amount(v.afaertekossz), amount(v.bruttoarossz)) << n;
        }
        // The VAT groups are summed apart from the lines, since a line missing from its group or
        // counted twice would not show in the totals above.
        Dec gNetto, gAfa, gBrutto;
        for (const auto& a : s.osszesites.afarovat) {
            for (const QString& x : {a.nettoar, a.adokulcs, a.adoertek, a.bruttoar}) twoPlaces(x, n);
            gNetto += amount(a.nettoar);
            gAfa += amount(a.adoertek);
            gBrutto += amount(a.bruttoar);
        }
        // A document may have no VAT groups at all, and their sums of 0 would then prove nothing.
        if (!s.osszesites.afarovat.empty()) {
            EXPECT_EQ(gNetto, netto) << n;
            EXPECT_EQ(gAfa, afa) << n;
            EXPECT_EQ(gBrutto, brutto) << n;
        }
        // Types 3, 4 and 6, which the cases use for the correcting invoice, the storno and the
        // date change, must name exactly one original; other types must name none.
        const int tipus = s.fejlec.szlatipus;
        EXPECT_EQ(s.modosito_szla.size(), tipus == 3 || tipus == 4 || tipus == 6 ? 1u : 0u) << n;
    }
}

// Stores ten invoices, exports each alone by number and then all of them by date. Each file is
// checked against the schema and for its sums, and each single invoice also for what is special
// about it.
TEST_F(AuditExport, AMonthOfInvoicesValidatesAndAddsUp)
{
    const QString tax = validTaxNumber();
    // Invoice `kod` is dated to day kod + 1 of March 2026, so 1 gives 2026-03-02 and 10 gives
    // 2026-03-11, and gets a stock-movement number such as 2026/0000001. A tax number left out is
    // a null string and stands for the shared valid one; an empty but not null string stays empty
    // and makes a buyer without a number.
    const auto header = [&](int kod, const QString& number, const QString& extra, const QString& buyer = QStringLiteral("Vevő Bt."),
                            const QString& taxNumber = QString()) {
        invoice(kod, number, 5, QStringLiteral("2026-03-%1").arg(kod + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("raktar_mozgas_bizonylat = '2026/%1', ").arg(kod, 7, 10, QLatin1Char('0')) + extra, buyer,
                taxNumber.isNull() ? tax : taxNumber);
    };
    header(1, QStringLiteral("SZ2026/0000001"),
           QStringLiteral("netto_arbevetel_vegosszeg = 100, afa_arbevetel_vegosszeg = 27, brutto_arbevetel_vegosszeg = 127"));
    line(1, 901, QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("127"));
    // The totals cover three keys: net 100 + 100 + 40 = 240, VAT 27 + 5 + 0 = 32, gross 272.
    header(2, QStringLiteral("SZ2026/0000002"),
           QStringLiteral("netto_arbevetel_vegosszeg = 240, afa_arbevetel_vegosszeg = 32, brutto_arbevetel_vegosszeg = 272"));
    line(2, 901, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("127"));
    line(2, 902, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("105"), QStringLiteral("Könyv"));
    line(2, 904, QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("Export"));
    // 10 EUR + 27 % at 400 Ft: the printed invoice shows 1080 Ft of VAT.
    header(3, QStringLiteral("SZ2026/0000003"),
           QStringLiteral("deviza_nev = 'EUR', deviza_arfolyam = 400, netto_arbevetel_vegosszeg = 10, "
                          "afa_arbevetel_vegosszeg = 2.7, brutto_arbevetel_vegosszeg = 12.7, "
                          "netto_arbevetel_vegosszeg_huf = 4000, afa_arbevetel_vegosszeg_huf = 1080, "
                          "brutto_arbevetel_vegosszeg_huf = 5080"));
    line(3, 901, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("12.7"));
    // line() fills the document's currency only. The forint VAT of the line comes from these two
    // columns: 5080 - 4000 = 1080.
    exec(QStringLiteral("UPDATE raktar_mozgas SET netto_arbevetel_huf = 4000, brutto_arbevetel_huf = 5080 WHERE fej_kod = 3"));
    header(4, QStringLiteral("SZ2026/0000004"),
           QStringLiteral("netto_arbevetel_vegosszeg = 18.2, afa_arbevetel_vegosszeg = 4.91, brutto_arbevetel_vegosszeg = 23.11"),
           QStringLiteral("Kiss Anna"), QStringLiteral(""));
    line(4, 901, QStringLiteral("1"), QStringLiteral("18.2"), QStringLiteral("18.2"), QStringLiteral("23.11"));
    // The storno of the first, as the storno writes it.
    header(5, QStringLiteral("SZ2026/0000005"),
           QStringLiteral("sztornozott_bizonylat = '2026/0000001', sztornozott_bizonylat_kod = 1, "
                          "netto_arbevetel_vegosszeg = -100, afa_arbevetel_vegosszeg = -27, brutto_arbevetel_vegosszeg = -127"));
    line(5, 901, QStringLiteral("-2"), QStringLiteral("50"), QStringLiteral("-100"), QStringLiteral("-127"));
    // The original is marked from its side as well. Its own case below still expects type 1, so
    // having been reversed must not change how it is reported.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat = '2026/0000005', sztornozo_bizonylat_kod = 5 WHERE kod = 1"));
    // A correcting invoice of the second, made from the documents window.
    header(6, QStringLiteral("SZ2026/0000006"),
           QStringLiteral("forras_bizonylat = 'SZ2026/0000002', forras_bizonylat_kod = 2, forras_bizonylat_fajta = 5, "
                          "netto_arbevetel_vegosszeg = -100, afa_arbevetel_vegosszeg = -27, brutto_arbevetel_vegosszeg = -127"));
    // Takes back one line of the second invoice. The original is named here by its invoice number,
    // whereas the storno names it by its stock-movement number; the file must show the invoice
    // number for both.
    line(6, 901, QStringLiteral("-1"), QStringLiteral("100"), QStringLiteral("-100"), QStringLiteral("-127"));
    // The fourth's dates changed: no lines, and a VAT total stored negated
    // as the date change wrote it before.
    header(7, QStringLiteral("SZ2026/0000007"),
           QStringLiteral("sztornozott_bizonylat = '2026/0000004', sztornozott_bizonylat_kod = 4, "
                          "netto_arbevetel_vegosszeg = 0, afa_arbevetel_vegosszeg = -4.91, brutto_arbevetel_vegosszeg = 0"));
    // header() gave this document a stock-movement number like the others, but a date change moves
    // no stock, so it is cleared again.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET raktar_mozgas_bizonylat = NULL WHERE kod = 7"));
    // Paid in cash: 126.54 rounded to 127 for the payment.
    header(8, QStringLiteral("SZ2026/0000008"),
           QStringLiteral("netto_arbevetel_vegosszeg = 99.64, afa_arbevetel_vegosszeg = 26.9, "
                          "brutto_arbevetel_vegosszeg = 127, kerekites = 0.46"));
    line(8, 901, QStringLiteral("1"), QStringLiteral("99.64"), QStringLiteral("99.64"), QStringLiteral("126.54"));
    // The name is 126 characters long: 19 before the row of x, 99 of them and 8 after. Cut at 100
    // it ends within the x, so the expected name is simply its first 100 characters.
    const QString longName = QStringLiteral("Hosszú nevű termék ") + QString(99, u'x') + QStringLiteral(" vége   ");
    header(9, QStringLiteral("SZ2026/0000009"),
           QStringLiteral("netto_arbevetel_vegosszeg = 200, afa_arbevetel_vegosszeg = 54, brutto_arbevetel_vegosszeg = 254"));
    line(9, 901, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("127"), longName);
    // The exclamation mark is character 101, so the cut at 100 leaves "Körte" followed by spaces.
    // The name comes out clean only if it is trimmed after the cut; trimming before it would leave
    // 95 spaces at the end.
    line(9, 901, QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("127"),
         QStringLiteral("Körte   ") + QString(92, u' ') + QStringLiteral("!"));
    header(10, QStringLiteral("SZ2026/0000010"),
           QStringLiteral("netto_arbevetel_vegosszeg = 110, afa_arbevetel_vegosszeg = 29.7, brutto_arbevetel_vegosszeg = 139.7"));
    // 1.375 x 80 = 110 exactly. With the rounded quantity it would be 1.38 x 80 = 110.4, so the
    // net has to be the stored one and not computed again from what the file shows.
    line(10, 901, QStringLiteral("1.375"), QStringLiteral("80"), QStringLiteral("110"), QStringLiteral("139.7"));

    using Szamla = tax::TXMLSzamla_tipus;
    // The size is asserted before the first entry is read. The ASSERT ends this lambda only, so a
    // case that goes on after it still runs its other checks.
    const auto modifies = [](const Szamla& s, int tipus, const char* original) {
        EXPECT_EQ(s.fejlec.szlatipus, tipus);
        ASSERT_EQ(s.modosito_szla.size(), 1u);
        EXPECT_EQ(s.modosito_szla[0].eredeti_sorszam, QString::fromLatin1(original));
    };
    // One entry for each invoice stored above. The export of the whole month is compared with the
    // size of this table, so an invoice added in March 2026 needs an entry here too.
    const struct {
        const char* number;
        std::function<void(const Szamla&)> check;
    } cases[] = {
        {"SZ2026/0000001", [&](const Szamla& s) {
             EXPECT_EQ(s.fejlec.szlatipus, 1);
             EXPECT_EQ(s.vevo.adoszam.value_or(QString()), tax);
         }},
        {"SZ2026/0000002", [](const Szamla& s) {
             // The groups come in the order of the keys 901, 902 and 904, so index 1 is the 5
             // percent one and index 2 the one without VAT.
             ASSERT_EQ(s.osszesites.afarovat.size(), 3u);
             EXPECT_EQ(s.osszesites.afarovat[1].adokulcs, "5");
             EXPECT_EQ(s.osszesites.afarovat[2].adoertek, "0");
         }},
        {"SZ2026/0000003", [](const Szamla& s) {
             // The amounts in euro, the VAT in forint.
             EXPECT_EQ(s.nem_kotelezo.penznem.value_or(QString()), "EUR");
             EXPECT_EQ(s.termek_szolgaltatas_tetelek.at(0).nettoar, "10");
             EXPECT_EQ(s.termek_szolgaltatas_tetelek.at(0).adoertek, "1080");
             EXPECT_EQ(s.osszesites.afarovat.at(0).adoertek, "1080");
             EXPECT_EQ(s.osszesites.vegosszeg.afaertekossz, "1080");
             EXPECT_EQ(s.osszesites.vegosszeg.bruttoarossz, "12.7");
         }},
        {"SZ2026/0000004", [](const Szamla& s) {
             EXPECT_FALSE(s.vevo.adoszam.has_value());
             EXPECT_EQ(s.vevo.nev, "Kiss Anna");
         }},
        {"SZ2026/0000005", [&](const Szamla& s) { modifies(s, 4, "SZ2026/0000001"); }},
        {"SZ2026/0000006", [&](const Szamla& s) { modifies(s, 3, "SZ2026/0000002"); }},
        {"SZ2026/0000007", [&](const Szamla& s) {
             modifies(s, 6, "SZ2026/0000004");
             // The document has no stored lines, so this single line is made by the export, with a
             // text that names the original. The totals follow that line and are 0, although the
             // header stores a VAT of -4.91.
             ASSERT_EQ(s.termek_szolgaltatas_tetelek.size(), 1u);
             EXPECT_EQ(s.termek_szolgaltatas_tetelek[0].termeknev, "A(z) SZ2026/0000004 számú számla adatainak módosítása");
             EXPECT_EQ(s.osszesites.vegosszeg.afaertekossz, "0");
             EXPECT_EQ(s.osszesites.vegosszeg.nettoarossz, "0");
             EXPECT_EQ(s.osszesites.vegosszeg.bruttoarossz, "0");
         }},
        {"SZ2026/0000008", [](const Szamla& s) { EXPECT_EQ(s.osszesites.vegosszeg.bruttoarossz, "126.54"); }},
        {"SZ2026/0000009", [&](const Szamla& s) {
             ASSERT_EQ(s.termek_szolgaltatas_tetelek.size(), 2u);
             EXPECT_EQ(s.termek_szolgaltatas_tetelek[0].termeknev, longName.left(100));
             EXPECT_EQ(s.termek_szolgaltatas_tetelek[1].termeknev, "Körte");
         }},
        {"SZ2026/0000010", [](const Szamla& s) {
             // The quantity to two places, the net as printed.
             EXPECT_EQ(s.termek_szolgaltatas_tetelek.at(0).menny, "1.38");
             EXPECT_EQ(s.termek_szolgaltatas_tetelek.at(0).nettoar, "110");
             EXPECT_EQ(s.termek_szolgaltatas_tetelek.at(0).nettoegysar.value_or(QString()), "80");
         }},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Adds the invoice number to failures reported inside addsUp and the case's check, which
        // would otherwise not tell which invoice they belong to.
        SCOPED_TRACE(c.number);
        AuditSelection sel;
        sel.byNumber = true;
        // With both bounds equal the range holds this one number.
        sel.number1 = sel.number2 = QString::fromLatin1(c.number);
        sel.kinds = {5, 16, 18};
        const tax::TXMLSzamlak_tipus doc = tax::BuildAuditExport(dm(), sel, kToday);
        // The slash is removed because it would be read as a directory: SZ2026/0000001 is saved as
        // SZ20260000001.xml.
        const QString file = dir.filePath(QString::fromLatin1(c.number).remove(u'/') + QStringLiteral(".xml"));
        tax::SaveAuditFile(tax::WriteSzamlak(doc), file);
        EXPECT_EQ(testsupport::auditSchemaErrors(file), QString());
        // Must come before the case's check, which reads the first invoice.
        ASSERT_EQ(doc.szamla.size(), 1u);
        addsUp(doc, true);
        c.check(doc.szamla[0]);
    }
    // The month at once.
    const tax::TXMLSzamlak_tipus month = tax::BuildAuditExport(dm(), dates(QDate(2026, 3, 1), QDate(2026, 3, 31)), kToday);
    EXPECT_EQ(month.szamla.size(), std::size(cases));
    addsUp(month, false);
    const QString file = dir.filePath(QStringLiteral("month.xml"));
    tax::SaveAuditFile(tax::WriteSzamlak(month), file);
    EXPECT_EQ(testsupport::auditSchemaErrors(file), QString());
}

// Tests the checker itself. The other tests take an empty answer as success, which would mean
// nothing if the checker returned it for a bad file as well. This file is well-formed XML but has
// nothing in its root except the export date.
TEST(AuditSchema, AFileTheSchemaRefusesIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<szamlak xmlns=\"http://schemas.nav.gov.hu/2013/szamla\">"
            "<export_datuma>2026-03-20</export_datuma></szamlak>\n");
    // Closing writes out what is buffered; the checker opens the file by its path and could
    // otherwise find it incomplete.
    f.close();
    EXPECT_NE(testsupport::auditSchemaErrors(file), QString());
}

// Five buyers on one day show how tax numbers and names are taken over, then the issuer's optional
// data is exported once filled and once emptied.
TEST_F(AuditExport, IssuerAndBuyerVariants)
{
    const QString valid = validTaxNumber();
    QString bad = valid;
    // Changes the check digit alone, to 1 if it was 0 and otherwise to one less. The number keeps
    // its form and fails only the check.
    bad[7] = bad[7] == u'0' ? u'1' : QChar(bad[7].unicode() - 1);
    invoice(1, QStringLiteral("A1"), 5, QStringLiteral("2024-03-05"), {}, QStringLiteral("Hyphens"), valid);
    invoice(2, QStringLiteral("A2"), 5, QStringLiteral("2024-03-05"), {}, QStringLiteral("Plain"), QString(valid).remove(u'-'));
    invoice(3, QStringLiteral("A3"), 5, QStringLiteral("2024-03-05"), {}, QStringLiteral("Bad"), bad);
    invoice(4, QStringLiteral("A4"), 5, QStringLiteral("2024-03-05"), {}, QString(), QString());
    invoice(5, QStringLiteral("A5"), 5, QStringLiteral("2024-03-05"), {}, QString(150, u'N'), QString());
    exec(QStringLiteral("UPDATE tulajdonos SET adoszam_eu = 'HU11111111', kisadozo = 1, egyeni_vallalkozo = 1, "
                        "ev_nyilv_tart_szam = '123456', ev_neve = 'Minta Mária', szvt_tv_szerinti_telj = 1"));
    const auto doc = tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), kToday);
    ASSERT_EQ(doc.szamla.size(), 5u);
    EXPECT_EQ(doc.szamla[0].vevo.adoszam.value_or(QStringLiteral("-")), valid);
    // A number without hyphens is accepted and written as stored; hyphens are not put in.
    EXPECT_EQ(doc.szamla[1].vevo.adoszam.value_or(QStringLiteral("-")), QString(valid).remove(u'-'));
    // A number that fails the check is left out, just like a missing one, instead of being written
    // or stopping the export.
    EXPECT_FALSE(doc.szamla[2].vevo.adoszam.has_value());
    EXPECT_FALSE(doc.szamla[3].vevo.adoszam.has_value());
    // Unlike the tax number, the name is not optional: a missing one becomes an empty text. The
    // next one shows that 150 characters are cut to 100.
    EXPECT_EQ(doc.szamla[3].vevo.nev, "");
    EXPECT_EQ(doc.szamla[4].vevo.nev, QString(100, u'N'));
    const auto& k = doc.szamla[0].szamlakibocsato;
    EXPECT_EQ(k.kozadoszam.value_or(QString()), "HU11111111");
    EXPECT_TRUE(k.kisadozo);
    EXPECT_TRUE(k.egyeni_vallalkozo);
    EXPECT_EQ(k.ev_nyilv_tart_szam.value_or(QString()), "123456");
    EXPECT_EQ(k.ev_neve.value_or(QString()), "Minta Mária");
    EXPECT_TRUE(doc.szamla[0].zaradekok.penzforgelsz);
    // Without them the optional elements are absent.
    exec(QStringLiteral("UPDATE tulajdonos SET adoszam_eu = '', ev_nyilv_tart_szam = '', ev_neve = ''"));
    // The emptied columns must leave their elements out, not write them empty. The domestic tax
    // number was not touched and must still be there.
    const QByteArray plain = tax::WriteSzamlak(tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), kToday));
    EXPECT_FALSE(plain.contains("<kozadoszam>HU"));
    EXPECT_FALSE(plain.contains("<ev_neve>"));
    EXPECT_TRUE(plain.contains("<adoszam>11111111-2-41</adoszam>"));
}

// The lines are stored in the key order 903, 901, none, which differs from the order expected of
// the groups. Lines must stay as entered while groups are sorted.
TEST_F(AuditExport, LinesOfTwoKeysOfOneRateAndMissingTexts)
{
    invoice(1, QStringLiteral("A1"), 5, QStringLiteral("2024-03-05"));
    line(1, 903, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("12.7"));
    line(1, 901, QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("25.4"), QString(), QString());
    line(1, 0, QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"));
    const auto doc = tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), kToday);
    ASSERT_EQ(doc.szamla.size(), 1u);
    const auto& s = doc.szamla[0];
    ASSERT_EQ(s.termek_szolgaltatas_tetelek.size(), 3u);
    // Missing printed texts are replaced by question marks, so the line is still written with a
    // name and a code.
    EXPECT_EQ(s.termek_szolgaltatas_tetelek[1].termeknev, "???");
    EXPECT_EQ(s.termek_szolgaltatas_tetelek[1].besorszam, "?");
    EXPECT_EQ(s.termek_szolgaltatas_tetelek[0].adokulcs.value_or(QString()), "27");
    // A line without a key has no rate, while its group below is written with the rate 0.
    EXPECT_FALSE(s.termek_szolgaltatas_tetelek[2].adokulcs.has_value());
    // One group per key, ordered by key; the line without a key has its own.
    ASSERT_EQ(s.osszesites.afarovat.size(), 3u);
    EXPECT_EQ(s.osszesites.afarovat[0].nettoar, "20");
    EXPECT_EQ(s.osszesites.afarovat[0].adokulcs, "27");
    EXPECT_EQ(s.osszesites.afarovat[1].nettoar, "10");
    // The VAT is gross less net: 12.7 - 10 = 2.7.
    EXPECT_EQ(s.osszesites.afarovat[1].adoertek, "2.7");
    EXPECT_EQ(s.osszesites.afarovat[2].adokulcs, "0");
}

// The invoices sit on and just outside both ends of March, with others that differ in kind or in
// who recorded them.
TEST_F(AuditExport, DateModeTakesTheWholeRangeAndTheTickedKinds)
{
    invoice(1, QStringLiteral("A1"), 5, QStringLiteral("2024-02-29"));
    invoice(2, QStringLiteral("A2"), 5, QStringLiteral("2024-03-01"));
    invoice(3, QStringLiteral("A3"), 5, QStringLiteral("2024-03-31"));
    invoice(4, QStringLiteral("A4"), 5, QStringLiteral("2024-04-01"));
    // Kind 14 is not among the default kinds, so this one appears only in the second export, which
    // asks for it.
    invoice(5, QStringLiteral("F1"), 14, QStringLiteral("2024-03-10"));
    invoice(6, QStringLiteral("A6"), 16, QStringLiteral("2024-03-10"));
    // Documents recorded by the user 'Imported' are left out of the export.
    invoice(7, QStringLiteral("A7"), 5, QStringLiteral("2024-03-11"), QStringLiteral("c_userid = 'Imported'"));
    invoice(8, QStringLiteral("A8"), 1, QStringLiteral("2024-03-11"));
    // In SQL a plain comparison of NULL with 'Imported' is neither true nor false and would drop
    // this row. The invoice must be kept, so the condition has to allow for an unset user.
    invoice(9, QStringLiteral("A9"), 5, QStringLiteral("2024-03-12"), QStringLiteral("c_userid = NULL"));
    auto doc = tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31)), kToday);
    EXPECT_EQ(numbers(doc), (QStringList{"A2", "A3", "A6", "A9"}));
    EXPECT_EQ(doc.export_szla_db, "4");
    EXPECT_EQ(doc.kezdo_ido, "2024-03-01");
    // The end date is 31 March although the last invoice by number, A9, is dated 12 March.
    EXPECT_EQ(doc.zaro_ido, "2024-03-31");
    EXPECT_EQ(doc.kezdo_szla_szam, "A2");
    EXPECT_EQ(doc.zaro_szla_szam, "A9");
    EXPECT_EQ(doc.export_datuma, "2024-03-20");

    doc = tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31), {5, 14}), kToday);
    // A6 is gone because kind 16 was not asked for. F1 comes last though its date is earlier than
    // that of A3 and A9: the order is by number, not by date.
    EXPECT_EQ(numbers(doc), (QStringList{"A2", "A3", "A9", "F1"}));
    EXPECT_EQ(doc.szamla[3].fejlec.szlatipus, 1);

    try {
        tax::BuildAuditExport(dm(), dates(QDate(2024, 3, 1), QDate(2024, 3, 31), {}), kToday);
        // Reached if nothing is thrown. An exception of another type is not caught here and fails
        // the test too.
        ADD_FAILURE() << "no kind accepted";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), "Legalább egy bizonylatfajtát jelöljön ki!");
    }
}

// Numbers are compared as text, so the range runs across prefixes and kinds, and the dates play no
// part in the choice.
TEST_F(AuditExport, NumberModeIsATextRangeAndDocumentsOfOneNumberStayTwo)
{
    invoice(1, QStringLiteral("A/2024/0000005"), 5, QStringLiteral("2024-01-20"));
    invoice(2, QStringLiteral("E/2024/0000001"), 18, QStringLiteral("2024-01-05"));
    invoice(3, QStringLiteral("A/2024/0000002"), 5, QStringLiteral("2024-02-10"));
    invoice(4, QStringLiteral("Z/2024/0000001"), 5, QStringLiteral("2024-01-01"));
    // This document and the next share a number but have their own kod, date and lines. Lines
    // collected by number instead of by kod would be mixed.
    invoice(5, QStringLiteral("A/2024/0000009"), 5, QStringLiteral("2024-01-02"));
    invoice(6, QStringLiteral("A/2024/0000009"), 5, QStringLiteral("2024-01-03"));
    invoice(7, QStringLiteral("B/2024/0000001"), 5, QStringLiteral("2024-01-04"));  // header without lines
    line(5, 901, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("12.7"));
    line(6, 902, QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("21"));
    AuditSelection s;
    s.byNumber = true;
    s.number1 = QStringLiteral("A/2024/0000002");
    // A bound need not be an existing number. As text, B/2024/0000001 lies between the two bounds
    // and is included, while Z/2024/0000001 is beyond the upper one.
    s.number2 = QStringLiteral("E/2024/9999999");
    s.kinds = {5, 16, 18};
    const auto doc = tax::BuildAuditExport(dm(), s, kToday);
    EXPECT_EQ(numbers(doc), (QStringList{"A/2024/0000002", "A/2024/0000005", "A/2024/0000009", "A/2024/0000009",
                                         "B/2024/0000001", "E/2024/0000001"}));
    EXPECT_EQ(doc.export_szla_db, "6");
    EXPECT_EQ(doc.kezdo_szla_szam, "A/2024/0000002");
    EXPECT_EQ(doc.zaro_szla_szam, "E/2024/0000001");
    // The dates are those of the first and last invoice by number, so here the start is later than
    // the end.
    EXPECT_EQ(doc.kezdo_ido, "2024-02-10");
    EXPECT_EQ(doc.zaro_ido, "2024-01-05");
    // The two documents of one number keep their own lines and summaries.
    EXPECT_EQ(doc.szamla[2].fejlec.szladatum, "2024-01-02");
    ASSERT_EQ(doc.szamla[2].termek_szolgaltatas_tetelek.size(), 1u);
    EXPECT_EQ(doc.szamla[2].termek_szolgaltatas_tetelek[0].nettoar, "10");
    ASSERT_EQ(doc.szamla[3].termek_szolgaltatas_tetelek.size(), 1u);
    EXPECT_EQ(doc.szamla[3].osszesites.afarovat.at(0).adokulcs, "5");
    // A header without lines is written with one line of no amounts.
    ASSERT_EQ(doc.szamla[4].termek_szolgaltatas_tetelek.size(), 1u);
    EXPECT_EQ(doc.szamla[4].termek_szolgaltatas_tetelek[0].nettoar, "0");
    EXPECT_EQ(doc.szamla[4].fejlec.szlatipus, 1);
    // The typed bounds are values, never SQL.
    s.number1 = QStringLiteral("A' OR '1'='1");
    EXPECT_NO_THROW(tax::BuildAuditExport(dm(), s, kToday));
}

// Drives the window as a user would: defaults, a cancelled save, a full run, a run with no kind
// ticked, and typing a number.
TEST_F(AuditExport, WindowDefaultsCancelAndRun)
{
    invoice(1, QStringLiteral("A1"), 5, QStringLiteral("2024-03-31"));
    invoice(2, QStringLiteral("A2"), 5, QStringLiteral("2024-04-01"));
    tax::TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm form(dm());
    // Replaced before show(), so the default dates checked below are the first and last day of
    // March 2024, the month of kToday.
    form.clock = [] { return QDateTime(kToday, QTime(9, 0)); };
    QString chosen;
    int asked = 0;
    // Takes the place of the file dialog. It reads `chosen` when called, so the empty string of
    // the first run means cancelled and the path set later is returned by the second. The counter
    // shows whether the window got as far as asking.
    form.SaveDialog1 = [&] {
        ++asked;
        return chosen;
    };
    form.show();
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2024, 3, 31));
    EXPECT_TRUE(form.RadioButton_kelte->isChecked());
    EXPECT_FALSE(form.Edit_bizonylatszam1->text().isEmpty());
    EXPECT_EQ(form.CurrentSelection().kinds, (std::vector<int>{5, 16, 18}));

    // Cancelled: nothing read, nothing written.
    form.Start->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(audit(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás")).isEmpty());

    QTemporaryDir dir;
    chosen = dir.filePath(QStringLiteral("nav.xml"));
    // The message appears during the run, so it has to be announced before Start is triggered.
    dialogs->expect(QStringLiteral("A fájl elkészült, itt található: ") + chosen);
    form.Start->trigger();
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("<szlasorszam>A1</szlasorszam>"));
    EXPECT_FALSE(xml.contains("<szlasorszam>A2</szlasorszam>"));
    // One entry for two runs: the finished export is logged and the cancelled one is not.
    EXPECT_EQ(audit(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás")).size(), 1);
    EXPECT_TRUE(form.Start->isEnabled());

    // No kind ticked: told, nothing asked.
    for (int i = 0; i < form.CheckListBox_biz->count(); ++i) form.CheckListBox_biz->item(i)->setCheckState(Qt::Unchecked);
    dialogs->expect(QStringLiteral("Legalább egy bizonylatfajtát jelöljön ki!"));
    form.Start->trigger();
    // Still 2 from the runs before: the kinds are checked before a file name is asked for.
    EXPECT_EQ(asked, 2);
    // Typing a number switches to number mode.
    form.Edit_bizonylatszam1->setText(QStringLiteral("A1"));
    EXPECT_TRUE(form.RadioButton_intervallum->isChecked());
    form.close();
}

// The amounts in the file need a decimal point, while Hungarian writes a comma. Both the C and the
// Qt locale are switched, so a conversion that follows either one would show.
TEST(AuditDecimals, TwoPlacesHalfEvenWithAPointInAHungarianLocale)
{
    std::setlocale(LC_ALL, "hu_HU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const auto dec = [](const char* text) { return platform::Decimal::parse(QString::fromLatin1(text)); };
    // Halves go to the even digit: 2.665 gives 2.66 and 2.675 gives 2.68. As a double, 2.675 is
    // slightly below the half and would give 2.67, so the value must stay decimal. Trailing zeros
    // are dropped, -0.004 becomes 0 without a sign, and a missing amount is written as 0.
    const std::pair<std::optional<platform::Decimal>, const char*> cases[] = {
        {dec("3.14159"), "3.14"}, {dec("12.5"), "12.5"},   {dec("100"), "100"},   {dec("-0.004"), "0"},
        {dec("2.665"), "2.66"},   {dec("2.675"), "2.68"},  {std::nullopt, "0"},   {dec("-12.345"), "-12.34"},
        {dec("1234567.10"), "1234567.1"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(tax::decimal_tipus(value), QString::fromLatin1(text)) << text;
    EXPECT_EQ(tax::RateText(QVariant::fromValue(*dec("27.00"))), "27");
    EXPECT_EQ(tax::RateText(QVariant::fromValue(*dec("5.5"))), "5.5");
    // A missing rate gives an empty text, unlike a missing amount, which gives 0.
    EXPECT_EQ(tax::RateText(QVariant()), "");
    EXPECT_EQ(tax::DateText(QDate()), "");
    // Both locales are process-wide, so they are set back for the tests that run after this one.
    // The checks above are EXPECTs, which do not return early, so a failed one does not skip this.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

} // namespace
