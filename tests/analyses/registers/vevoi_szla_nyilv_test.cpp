// The customer invoice register: which invoices each list kind shows with
// their payments, debts, overdue days and interest, the totals per
// currency, the purchase-price columns, and the letters' pages.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QAbstractButton>

#include "analyses/registers/vevoi_szla_nyilv.h"
#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "printing/print_settings.h"
#include "support/firm_fixture.h"
#include "support/pdf_output.h"

namespace {

using namespace analyses;
using platform::Decimal;

// Makes a date from an ISO literal; the result is invalid if the literal cannot be read.
QDate vd(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Prints nowhere; no printer is installed.
class NoPrinters : public printing::PrintOutput {
public:
    QStringList installedPrinters() const override { return {}; }
    // Reports success without touching the error text, so a caller goes on as after a real print;
    // the count is the only trace.
    bool print(const platform::report::Document&, const platform::report::PrintJob&, QString*) override
    {
        ++prints;
        return true;
    }
    int prints = 0;
};

// Prepares two customers, one charged 12 % late interest and one charged none, with the postal
// data the letters need. The invoices come from invoices() or from single szamla() and fizetes()
// calls. Expected sums in several tests rest on the invoices() set, so a change there has to be
// followed through all of them.
class RegisterTest : public testsupport::FirmTest {
protected:
    RegisterTest() : FirmTest("analyses_registers") {}

    void SetUp() override
    {
        // Comes before the base setup so that all temporary files are created under the test
        // folder, which also receives the exported PDF.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács')");
        exec("INSERT INTO partner (kod, nev, iszam, telepules, cim, uzletkoto_kod, kesedelmi_kamat_fix) VALUES "
             "(100, 'Alfa Kft', '1011', 'Budapest', 'Fő u. 1', 1, 12), "
             "(101, 'Béta Bt', '2000', 'Szentendre', 'Kő u. 2', 0, 0)");
    }

    // An invoice of `brutto` (net 80 %), due `due`, issued ten days before.
    void szamla(int kod, int partner, const char* brutto, const char* due, const QString& deviza = "HUF",
                int sztornozott = 0, int sztornozo = 0, int fajta = 5)
    {
        // The HUF columns get the same figures as the document's own currency, so an EUR invoice
        // is stored without conversion. VAT is 20 % of gross: 10000 gross gives 8000 net and 2000
        // VAT. Document, delivery and booking dates are all ten days before the due date.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, brutto_arbevetel_vegosszeg, "
                            "netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, netto_arbevetel_vegosszeg_huf, "
                            "afa_arbevetel_vegosszeg, afa_arbevetel_vegosszeg_huf, sztornozott_bizonylat_kod, "
                            "sztornozo_bizonylat_kod, megjegyzes, c_userid) "
                            "VALUES ($1, $8, 'SZ' || $1, $4::date - 10, $4::date - 10, $4::date, $4::date - 10, $2, 6, $5, "
                            "$3::numeric, $3::numeric * 0.8, $3::numeric, $3::numeric * 0.8, $3::numeric * 0.2, "
                            "$3::numeric * 0.2, $6, $7, 'megj ' || $1, 'teszt')"),
             {kod, partner, QString::fromLatin1(brutto), QString::fromLatin1(due), deviza, sztornozott, sztornozo, fajta});
        // Copies the partner's name to the document's text row. It selects from partner, so an
        // unknown partner code would add no row and raise no error.
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) SELECT $1, nev FROM partner WHERE kod = $2"),
             {kod, partner});
    }
    // Takes the partner from the invoice itself, so the invoice must be written first; for a
    // missing one the SELECT finds nothing and no payment is booked.
    void fizetes(int fej, const char* osszeg, const char* datum, int irany = 1, const QString& bizonylat = "P1")
    {
        exec(QStringLiteral("INSERT INTO penzeszkoz_iktato (datum, partner_kod, osszeg, raktar_mozgas_fej_kod, "
                            "penztar_bizonylat_irany, penztar_bizonylat, megjegyzes) "
                            "SELECT $3::date, partner_kod, $2::numeric, $1, $4, $5, '' FROM raktar_mozgas_fej WHERE kod = $1"),
             {fej, QString::fromLatin1(osszeg), QString::fromLatin1(datum), irany, bizonylat});
    }

    // Unpaid, partly, fully, over- and out-of-period paid invoices in HUF, a
    // partly paid EUR one, and a storno pair.
    void invoices()
    {
        // Debts within the period: SZ1 10000, SZ2 20000 - 5000 = 15000, SZ3 0, SZ4 1000 - 1500 =
        // -500, SZ5 4000, SZ6 100 - 40 = 60 EUR.
        szamla(1, 100, "10000", "2024-04-01");
        szamla(2, 100, "20000", "2024-04-01");
        fizetes(2, "5000", "2024-04-10");
        szamla(3, 101, "30000", "2024-04-01");
        fizetes(3, "30000", "2024-04-10");
        szamla(4, 101, "1000", "2024-04-01");
        fizetes(4, "1500", "2024-04-10");
        szamla(5, 101, "4000", "2024-04-01");
        fizetes(5, "4000", "2025-02-01"); // after the period
        szamla(6, 100, "100", "2024-04-01", "EUR");
        fizetes(6, "40", "2024-04-10");
        szamla(7, 101, "5000", "2024-04-01", "HUF", 0, 8); // cancelled by 8
        // The pair is linked both ways: 7 names 8 as its canceller, and 8 names 7 as the one it
        // cancels. The negative amount takes the 5000 back.
        szamla(8, 101, "-5000", "2024-04-02", "HUF", 7, 0);
    }

    // Both date pairs cover 2024, and the settlement moment is 31 May at 15:00. The storno boxes
    // are ticked only for kind 0, the same state the window sets when that kind is chosen.
    VevoiSzamlaSzuro szuro(int kind)
    {
        VevoiSzamlaSzuro sz;
        sz.datum1 = vd("2024-01-01");
        sz.datum2 = vd("2024-12-31");
        sz.datum3 = vd("2024-01-01");
        sz.datum4 = vd("2024-12-31");
        sz.datum5 = QDateTime(vd("2024-05-31"), QTime(15, 0));
        sz.listaFajta = kind;
        sz.sztornozott = sz.sztornozo = kind == 0;
        return sz;
    }

    // "number: paid / debt" per row.
    QStringList rows(VevoiSzamlaNyilvantartas& n)
    {
        QStringList out;
        TZReadOnlyQuery& q = n.szamlak();
        for (q.first(); !q.eof(); q.next()) {
            // The paid sum is null when no payment falls in the period. It is shown as a dash,
            // which keeps "nothing paid" apart from a paid sum of zero.
            const platform::db::Field& o = q.fieldByName(QStringLiteral("osszeg"));
            out << q.fieldByName(QStringLiteral("bizonylatszam")).asString() + QStringLiteral(": ")
                       + (o.isNull() ? QStringLiteral("-") : o.asDecimal().toString(2)) + QStringLiteral(" / ")
                       + q.fieldByName(QStringLiteral("tartozas")).asDecimal().toString(2);
        }
        return out;
    }
};

TEST_F(RegisterTest, ListKindsShowInvoicesByTheirPaymentsInThePeriod)
{
    invoices();
    // SZ5 was paid in full, but after the period, so it reads as unpaid with its whole 4000 owed.
    // SZ4 keeps a negative debt for the overpaid 500.
    const QString unpaid = "SZ1: - / 10000.00", partial = "SZ2: 5000.00 / 15000.00", full = "SZ3: 30000.00 / 0.00",
                  over = "SZ4: 1500.00 / -500.00", outside = "SZ5: - / 4000.00", eur = "SZ6: 40.00 / 60.00",
                  cancelled = "SZ7: - / 5000.00", cancelling = "SZ8: - / -5000.00";
    // Kind 1 leaves out SZ3, whose debt is zero, but keeps the overpaid SZ4, so the test is for a
    // non-zero balance and not for a positive one. Kind 2 keeps only invoices with a payment in
    // the period. The letters list the same open invoices as kind 1, with Alfa's three rows before
    // Béta's two.
    struct Case {
        int kind;
        QStringList expected;
    } cases[] = {
        // Currency first (EUR before HUF), then the number.
        {0, {eur, unpaid, partial, full, over, outside, cancelled, cancelling}},
        {1, {eur, unpaid, partial, over, outside}},
        {2, {eur, partial, full, over}},
        // A letter: by partner, then currency.
        {3, {eur, unpaid, partial, over, outside}},
        {4, {eur, unpaid, partial, over, outside}},
    };
    // One register serves all cases; each call must replace the previous filter entirely, or rows
    // of an earlier kind would show up in a later one.
    VevoiSzamlaNyilvantartas n(&conn());
    for (const Case& c : cases) {
        n.Nyomtatas_elotti_szurobeallitasok(szuro(c.kind));
        EXPECT_EQ(rows(n).join(u'|').toStdString(), c.expected.join(u'|').toStdString()) << "list kind " << c.kind;
    }
}

TEST_F(RegisterTest, StornoBoxesLetCancelledAndCancellingInvoicesIn)
{
    invoices();
    VevoiSzamlaNyilvantartas n(&conn());
    // Each box lets in its own half of the pair, independently of the other; extra names which of
    // the two must appear.
    struct Case {
        bool sztornozott, sztornozo;
        QStringList extra;
    } cases[] = {{false, false, {}}, {true, false, {"SZ7"}}, {false, true, {"SZ8"}}, {true, true, {"SZ7", "SZ8"}}};
    for (const Case& c : cases) {
        // szuro(0) ticks both boxes, so they are overwritten for each case.
        VevoiSzamlaSzuro sz = szuro(0);
        sz.sztornozott = c.sztornozott;
        sz.sztornozo = c.sztornozo;
        n.Nyomtatas_elotti_szurobeallitasok(sz);
        QStringList numbers;
        // Only the storno pair is collected, since the other invoices do not depend on the boxes.
        for (n.szamlak().first(); !n.szamlak().eof(); n.szamlak().next()) {
            const QString szam = n.szamlak().fieldByName(QStringLiteral("bizonylatszam")).asString();
            if (szam == QLatin1String("SZ7") || szam == QLatin1String("SZ8")) {
                numbers << szam;
                // The storno link names the other document.
                EXPECT_EQ(n.szamlak().fieldByName(QStringLiteral("sztorno")).asString(),
                          szam == QLatin1String("SZ7") ? QStringLiteral("SZ8") : QStringLiteral("SZ7"));
            }
        }
        EXPECT_EQ(numbers, c.extra) << c.sztornozott << c.sztornozo;
    }
}

TEST_F(RegisterTest, InterestCountsWholeDaysFromTheDueDateToTheSettlementDay)
{
    // The yearly rate is spread over 365 days: 12 % of 100000 is 12000 a year, about 32.88 a day,
    // and 30 days make 986.30, rounded to 986. A year of 360 days would give 1000.
    EXPECT_EQ(kesedelmiKamat(30, kamatEgyNapra(Decimal(12), Decimal(100000))), Decimal(986));
    EXPECT_EQ(kamatEgyNapra(Decimal(0), Decimal(100000)), Decimal(0));
    // A negative debt, meaning an overpaid invoice, earns the customer no interest.
    EXPECT_EQ(kamatEgyNapra(Decimal(12), Decimal(-500)), Decimal(0));

    // From 1 May to the settlement day, 31 May, is 30 days; the 15:00 in the filter adds no part
    // of a day.
    szamla(1, 100, "100000", "2024-05-01");
    szamla(2, 100, "100000", "2024-06-10"); // not yet due on the settlement day
    szamla(3, 101, "100000", "2024-05-01"); // a partner without interest
    VevoiSzamlaNyilvantartas n(&conn());
    // An invoice not yet due has negative days and so negative interest: 10 days at about 32.88
    // give -328.77, shown as -329. It only appears when the list is not limited to overdue
    // invoices.
    struct Case {
        bool csakLejart;
        QStringList expected; // number: knap / kamat
    } cases[] = {
        {true, {"SZ1: 30 / 986", "SZ3: 30 / 0"}},
        {false, {"SZ1: 30 / 986", "SZ2: -10 / -329", "SZ3: 30 / 0"}},
    };
    for (const Case& c : cases) {
        VevoiSzamlaSzuro sz = szuro(1);
        sz.csakLejart = c.csakLejart;
        n.Nyomtatas_elotti_szurobeallitasok(sz);
        QStringList got;
        TZReadOnlyQuery& q = n.szamlak();
        for (q.first(); !q.eof(); q.next())
            got << q.fieldByName(QStringLiteral("bizonylatszam")).asString() + QStringLiteral(": ")
                       + q.fieldByName(QStringLiteral("knap")).asString() + QStringLiteral(" / ")
                       + q.fieldByName(QStringLiteral("kamat")).asDecimal().toString(0);
        EXPECT_EQ(got, c.expected) << c.csakLejart;
    }
}

TEST_F(RegisterTest, GrandTotalKeepsOneLinePerCurrency)
{
    invoices();
    VevoiSzamlaNyilvantartas n(&conn());
    n.Nyomtatas_elotti_szurobeallitasok(szuro(1));
    // Kind 1 leaves out SZ3, so its 30000 is missing from the payments: 5000 + 1500 = 6500. The
    // later payment of SZ5 does not count either.
    const std::vector<DevizaOsszeg> t = n.devizaOsszegek();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].deviza, QStringLiteral("EUR"));
    EXPECT_EQ(t[0].tartozas, Decimal(60));
    EXPECT_EQ(t[1].deviza, QStringLiteral("HUF"));
    EXPECT_EQ(t[1].kiegyenlites, Decimal(6500));
    EXPECT_EQ(t[1].tartozas, Decimal(28500)); // 10000 + 15000 - 500 + 4000

    platform::report::Report& r = n.lista();
    platform::report::DatasetSource src(n.szamlak());
    // src is a local object while the report lives on in the register, so the pointer is cleared
    // right after the layout.
    r.dataSource = &src;
    const platform::report::Document doc = r.layout();
    r.dataSource = nullptr;
    QStringList sums;
    for (const auto& p : doc.pages)
        for (const auto& it : p.items)
            if (it.control == QLatin1String("QRExpr_Sum9")) sums << it.text;
    // The total must be printed once in the whole document, not once per page, with every currency
    // in the same item.
    ASSERT_EQ(sums.size(), 1);
    // Amounts are printed with a decimal comma, a gap between thousands and the currency after the
    // figure.
    EXPECT_TRUE(sums[0].contains(QStringLiteral("60,00 EUR"))) << sums[0].toStdString();
    EXPECT_TRUE(sums[0].contains(QStringLiteral("28 500,00 HUF"))) << sums[0].toStdString();
}

TEST_F(RegisterTest, CostAndProfitColumnsNeedThePurchasePriceRight)
{
    invoices();
    for (int right : {0, 1}) {
        // The right is written before the window is created, and each round creates a new window,
        // so no earlier state can carry over.
        exec(QStringLiteral("UPDATE _setup SET beszerzesiar_lathato = $1"), {right});
        TVevoi_szla_nyilv_listazasaForm f(dm(), nullptr, &conn());
        f.FormShow();
        // Preparing the list has to come before the check, as the columns are examined in the
        // state they would be printed in.
        f.Nyomtatas_elotti_szurobeallitasok();
        // Tags 17 and 18 mark the controls that depend on the purchase price; every control with
        // either tag must follow the right.
        for (int tag : {17, 18})
            for (platform::report::Control* c : f.nyilvantartas().lista().controlsByTag(tag))
                EXPECT_EQ(c->enabled, right == 1) << "tag " << tag << " right " << right;
    }
}

TEST_F(RegisterTest, ListKindSetsTheOtherControls)
{
    TVevoi_szla_nyilv_listazasaForm f(dm(), nullptr, &conn());
    f.FormShow();
    // Only kind 2 offers the payment details. The two letter kinds, 3 and 4, fix the order and
    // lock the storno and totals-only boxes. The storno boxes are ticked for kind 0 alone.
    struct Case {
        int kind;
        bool penzugyi, sorrend, storno, stornoChecked;
    } cases[] = {{0, false, true, true, true}, {1, false, true, true, false}, {2, true, true, true, false},
                 {3, false, false, false, false}, {4, false, false, false, false}};
    for (const Case& c : cases) {
        // click() is used because setChecked() would not emit the clicked signal that a user's
        // choice sends.
        f.RadioGroup_Lista->button(c.kind)->click();
        EXPECT_EQ(f.CheckBox_penzugyitr->isEnabled(), c.penzugyi) << c.kind;
        // Each change of kind leaves order 1 selected, even where the other orders stay available.
        EXPECT_EQ(f.RadioGroup_sorrend->checkedId(), 1) << c.kind;
        EXPECT_EQ(f.RadioGroup_sorrend->button(0)->isEnabled(), c.sorrend) << c.kind;
        EXPECT_EQ(f.CheckBox_sztornozott->isEnabled(), c.storno) << c.kind;
        EXPECT_EQ(f.CheckBox_sztornozo->isChecked(), c.stornoChecked) << c.kind;
        EXPECT_EQ(f.CheckBox_csak_vegosszeg->isEnabled(), c.storno) << c.kind;
    }
    // The loop ended on a letter kind, where the totals-only box is disabled and would ignore a
    // click, so kind 0 is chosen again.
    f.RadioGroup_Lista->button(0)->click();
    f.CheckBox_csak_reszosszeg->click();
    // Subtotals only and grand total only exclude each other: ticking the second clears the first.
    f.CheckBox_csak_vegosszeg->click();
    EXPECT_FALSE(f.CheckBox_csak_reszosszeg->isChecked());
    // Partner subtotals are not offered with order 2.
    f.RadioGroup_sorrend->button(2)->click();
    EXPECT_FALSE(f.CheckBox_partn_reszossz->isEnabled());
}

TEST_F(RegisterTest, LetterPagesCarryTextLetterheadPostalBlockAndSigner)
{
    invoices();
    // A balance-letter text, a JPEG letterhead and the postal block at 120 / 40 mm.
    const QByteArray rtf = "{\\rtf1\\ansi Tisztelt Partnerunk! Egyenleg kozlese.}";
    // The letterhead is drawn and encoded in memory, so the test needs no image file; its content
    // is irrelevant as long as it decodes.
    QImage img(40, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    exec(QStringLiteral("UPDATE _setup_main SET level_egyenlegkozlo_szoveg = $1::bytea, level_fejresz_tipus = 2, "
                        "level_fejresz_grafika = $2::bytea, level_fejresz_grafika_magassag = 20, level_postacimzes = 1, "
                        "level_postacimzes_x = 120, level_postacimzes_y = 40"),
         {rtf, jpeg});
    // This is shared state and keeps the name after the test. The register does not get it from
    // here by itself; setKiallito() hands it over below.
    IniFunct::MainTable.UserNev = QStringLiteral("Teszt Elek");

    VevoiSzamlaNyilvantartas n(&conn());
    n.setKiallito(IniFunct::MainTable.UserNev);
    // Kind 3 sorts by partner, which is what lets the letter report start a new page whenever the
    // partner changes.
    n.Nyomtatas_elotti_szurobeallitasok(szuro(3));
    platform::report::Report& r = n.levelReport();
    platform::report::DatasetSource src(n.szamlak());
    r.dataSource = &src;
    const platform::report::Document doc = r.layout();
    r.dataSource = nullptr;
    // Alfa's page covers SZ1, SZ2 and SZ6, Béta's SZ4 and SZ5. A wrong page count ends the test,
    // as the checks below take page 0 as Alfa's and the other as Béta's.
    ASSERT_EQ(doc.pages.size(), 2u); // a page per partner
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // Reset for each page, so text, letterhead and signer must appear on both and not just on
        // the first.
        bool text = false, image = false, signer = false;
        QString postal;
        QRectF postalRect;
        for (const auto& it : doc.pages[i].items) {
            if (it.control == QLatin1String("QRRichText_level")) text = it.text.contains(QStringLiteral("Egyenleg"));
            if (it.control == QLatin1String("QRImage_fejresz")) image = !it.image.isNull();
            if (it.control == QLatin1String("QRLabel_kiallitotta")) signer = it.text == QStringLiteral("Teszt Elek");
            if (it.control == QLatin1String("QRExpr_posta1")) {
                postal = it.text;
                // Page positions are in millimetres, so the rectangle can be compared directly
                // with the 120 and 40 stored in the settings.
                postalRect = it.rect;
            }
        }
        EXPECT_TRUE(text) << i;
        EXPECT_TRUE(image) << i;
        EXPECT_TRUE(signer) << i;
        EXPECT_EQ(postal, i == 0 ? QStringLiteral("Alfa Kft") : QStringLiteral("Béta Bt"));
        EXPECT_NEAR(postalRect.left(), 120, 0.01);
        EXPECT_NEAR(postalRect.top(), 40, 0.01);
    }
}

TEST_F(RegisterTest, PdfExportWritesTheLetterOfOnePartner)
{
    invoices();
    exec(QStringLiteral("UPDATE _setup_main SET level_egyenlegkozlo_szoveg = $1::bytea, level_fejresz_tipus = 1"),
         {QByteArray("{\\rtf1\\ansi Egyenlegkozlo szoveg.}")});
    // Declared before the window, which keeps a pointer to it, so that it is destroyed after the
    // window.
    NoPrinters out;
    TVevoi_szla_nyilv_listazasaForm f(dm(), nullptr, &conn());
    f.setPrintOutput(&out);
    f.FormShow();
    // The dates are entered after FormShow(), so they are the ones in force when the export runs.
    f.DateTimePicker1->setDate(vd("2024-01-01"));
    f.DateTimePicker2->setDate(vd("2024-12-31"));
    f.DateTimePicker3->setDate(vd("2024-01-01"));
    f.DateTimePicker4->setDate(vd("2024-12-31"));
    f.DateTimePicker5->setDateTime(QDateTime(vd("2024-05-31"), QTime(15, 0)));
    f.RadioGroup_Lista->button(3)->click();
    // Limits the letter to Alfa; without it Béta's invoices would follow on a second page, as in
    // the test of the letter pages.
    f.PartnerKod = 100;
    f.PdfFajlNev = m_root.path() + QStringLiteral("/level.pdf");
    // The checks below read the written file, so there is no point in going on if the export
    // fails.
    ASSERT_TRUE(f.Pdf_export());
    const QString text = testsupport::pdfText(f.PdfFajlNev);
    EXPECT_TRUE(text.contains(QStringLiteral("Egyenlegkozlo szoveg"))) << text.toStdString();
    // SZ2 is Alfa's partly paid invoice and belongs in the letter; SZ4 is also open but belongs to
    // Béta, so it shows whether the partner limit works.
    EXPECT_TRUE(text.contains(QStringLiteral("SZ2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SZ4"))) << text.toStdString(); // another partner's
    EXPECT_TRUE(text.contains(QStringLiteral("Alfa Kft")));
    EXPECT_EQ(testsupport::pdfPages(f.PdfFajlNev), 1);
    // Directly printed through the engine's defaults.
    EXPECT_TRUE(f.direkt_nyomtatas());
    // The count covers the export as well, so writing the PDF and printing directly must send one
    // job between them.
    EXPECT_EQ(out.prints, 1);
}

} // namespace
