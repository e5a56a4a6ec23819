/*
 * Checks the printed cash voucher all the way from database rows to finished pages and a PDF. The
 * fixture writes the lines of a voucher into penzeszkoz_iktato, then builds a report for the same
 * direction and number. The tests look at the prepared sheets in lapok(), or lay the report out
 * and read its text. Direction 1 is a receipt and -1 a payment. The rows have to be inserted
 * before the report is prepared.
 */
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include "cash/desk/penztarbizonylat_nyomtatas.h"
#include "cash_fixture.h"
#include "data/ini_funct_numbers.h"
#include "platform/report/page_model.h"
#include "platform/report/painter.h"
#include "platform/report/report.h"

using platform::Decimal;

namespace {

class VoucherPrint : public cashtest::CashTest {
protected:
    // Rows of one voucher: amounts and partners in order.
    void voucher(int irany, const QString& number, const std::vector<std::pair<const char*, int>>& lines)
    {
        // A receipt (1) moves money from means 0 to means 1, a payment (-1) the other way round.
        // The amount is also built into the document number and the note, so a line of 250 can be
        // found on the page as "B-250".
        for (const auto& [amount, partner] : lines)
            exec("INSERT INTO penzeszkoz_iktato (datum, partner_kod, bizonylatszam, forras_penzeszkoz, cel_penzeszkoz, "
                 "osszeg, megjegyzes, penztar_bizonylat_irany, penztar_bizonylat, fokonyviszam) "
                 "VALUES ('2024-03-14', $1, 'B-' || $2, $3, $4, $5::numeric, 'sor ' || $2, $6, $7, '381')",
                 {partner, QString::fromLatin1(amount), irany == -1 ? 1 : 0, irany == 1 ? 1 : 0,
                  QString::fromLatin1(amount), irany, number});
    }
    std::unique_ptr<cash::TQuickReportBPenzt> layout(int irany, const QString& number)
    {
        auto r = std::make_unique<cash::TQuickReportBPenzt>(dm());
        // These fields choose the voucher, so they are set before Elokeszites() prepares the
        // sheets.
        r->Irany = irany;
        r->Mod = 1;
        r->Bizonylatszam = number;
        r->Elokeszites();
        return r;
    }
    static QStringList texts(const platform::report::Document& doc)
    {
        QStringList out;
        for (const auto& p : doc.pages) out << p.textLines();
        return out;
    }
};

TEST_F(VoucherPrint, EightLinesPrintOnTwoSheetsUnderOneNumber)
{
    voucher(1, "2024/0000001", {{"100", 10}, {"200", 10}, {"300", 10}, {"400", 10}, {"500", 10}, {"600", 10},
                                {"700", 10}, {"800", 10}});
    auto r = layout(1, "2024/0000001");
    // Six lines fill a sheet: 100 to 600 add up to 2100, and 700 + 800 = 1500 go on to the second,
    // where van[1] marks the last line in use. The total is that of the sheet, not of the voucher.
    ASSERT_EQ(r->lapok().size(), 2u);
    EXPECT_EQ(r->lapok()[0].penztar_bizonylat_teljes, "BE 2024/0000001");
    EXPECT_EQ(r->lapok()[1].penztar_bizonylat_teljes, "BE 2024/0000001");
    EXPECT_EQ(r->lapok()[0].vegosszeg, Decimal(2100));
    EXPECT_EQ(r->lapok()[1].vegosszeg, Decimal(1500));
    EXPECT_TRUE(r->lapok()[1].van[1]);
    EXPECT_FALSE(r->lapok()[1].van[2]);
}

TEST_F(VoucherPrint, CopiesFollowTheDirectionsSettingAndAreLabelledOnlyWhenMoreThanOne)
{
    voucher(1, "2024/0000002", {{"100", 10}});
    voucher(-1, "2024/0000003", {{"100", 10}});
    // The two directions get different counts, so reading the wrong setting would show.
    exec("UPDATE _setup_main SET penztarbiz_peldanyszam = 3, penztarbiz_ki_peldanyszam = 1");
    auto be = layout(1, "2024/0000002");
    EXPECT_EQ(be->peldanyszam(), 3);
    const QStringList beText = texts(be->report().layout());
    EXPECT_EQ(beText.filter("Bevételi pénztárbizonylat").size(), 3);
    // The number stands on its own copy, so "Példány: 3" is found once among the three.
    EXPECT_EQ(beText.filter("Példány: 3").size(), 1);
    auto ki = layout(-1, "2024/0000003");
    EXPECT_EQ(ki->peldanyszam(), 1);
    const QStringList kiText = texts(ki->report().layout());
    EXPECT_EQ(kiText.filter("Kiadási pénztárbizonylat").size(), 1);
    EXPECT_TRUE(kiText.filter("Példány").isEmpty());
    EXPECT_EQ(kiText.filter("Pénztár fizessen az alábbiak szerint Vevő Kft.-nak.").size(), 1);
    EXPECT_EQ(kiText.filter("Felvevő:").size(), 1);
}

TEST_F(VoucherPrint, TheAmountInWordsIsOfTheWholeTotalWithTheCurrency)
{
    voucher(1, "2024/0000004", {{"3234.40", 10}});
    auto r = layout(1, "2024/0000004");
    // 3234.40 is put into words as the whole 3234, with the sheet's currency after it.
    EXPECT_EQ(cash::TQuickReportBPenzt::szavakkal(r->lapok()[0].vegosszeg, r->lapok()[0].deviza),
              IniFunct::AmountInWords(Decimal(3234)) + " HUF");
    EXPECT_EQ(cash::VoucherAmountText(Decimal::parse(QStringLiteral("3234.40")).value()), "3 234");
}

TEST_F(VoucherPrint, ALineWithoutPartnerStillPrintsAndThePdfSaysSo)
{
    voucher(1, "2024/0000005", {{"1000", 10}, {"250", 0}});
    auto r = layout(1, "2024/0000005");
    ASSERT_EQ(r->lapok().size(), 1u);
    // The second line has partner 0; it keeps its place and counts in the total, 1000 + 250 =
    // 1250.
    EXPECT_TRUE(r->lapok()[0].van[1]);
    EXPECT_EQ(r->lapok()[0].vegosszeg, Decimal(1250));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("voucher.pdf");
    ASSERT_TRUE(platform::report::writePdf(r->report().layout(), pdf));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // This also fails when pdftotext cannot be started, so the tool has to be installed where the
    // test runs.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("BE 2024/0000005")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bevételi pénztárbizonylat"));
    EXPECT_TRUE(text.contains("Pénztár vegyen át az alábbiak szerint Vevő Kft.-tól."));
    EXPECT_TRUE(text.contains("B-250"));
    EXPECT_TRUE(text.contains("1 250"));
    EXPECT_TRUE(text.contains("Befizető:"));
}

} // namespace
