// What every invoice-family layout shares: one-line columns by the
// layout's own document kind and where the paid stamp stands over a footer
// picture.

#include "data/ini_funct_payment_qr.h"
#include "data/z_query.h"
#include "layouts_fixture.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/nyugtabizonylat3.h"
#include "printing/proformabizonylat.h"
#include "printing/szamlabizonylat_egyedi.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace layouttest;
using platform::report::pxToMm;

namespace {

// Runs one document through several invoice-family layouts and compares captions, positions and
// texts, so that a difference comes from the layout class or a setting and not from the data. The
// tests steer the layouts through the shared _setup_main row and the column rows in
// _reports_bizonylat, which have to be written before Elrendez. The payment code test goes
// further: it writes a PDF and has external programs turn it into a picture and decode it.
class FamilyTest : public LayoutTest {
protected:
    // Googletest calls this after a failed ASSERT too, so the shared settings do not leak into the
    // next test. The SQL goes first, while the base fixture is still up.
    void TearDown() override
    {
        exec(QStringLiteral("DELETE FROM _reports_bizonylat"));
        exec(QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 0, level_labresz_tipus = 1, "
                            "szamla_level_labresz = 0, level_labresz_grafika = NULL, fizetve_felirat_azonnali_szamlan = 0"));
        LayoutTest::TearDown();
    }
};

// Arranges the document with layout L and returns the caption of the header item with tag 7.
// Without such an item the result is an empty string, so the comparison fails instead of the test
// crashing.
template <class L>
QString netCaption(int kod)
{
    const auto p = layoutOf<L>(kod)->Elrendez(1).pages.at(0);
    for (const auto& i : p.items)
        if (i.band == QLatin1String("HeaderBand2") && i.tag == 7) return i.text;
    return {};
}

} // namespace

TEST_F(FamilyTest, OneLineItemsTakeTheColumnsOfTheLayoutsOwnKind)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // Each kind gets a caption carrying its own number, for example 'Nettó 18', so a layout that
    // picks up another kind's columns is caught. Both %1 places take the same value.
    for (int fajta : {3, 5, 9, 18})
        exec(QStringLiteral("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, caption) "
                            "VALUES (%1, 1, 7, 90, 'Nettó %1')").arg(fajta));
    exec(QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 1"));
    // The document's own kind is the same in all four calls; only the class changes, and with it
    // the expected number.
    EXPECT_EQ(netCaption<printing::TQuickRep_szamlabizonylat>(kod), QStringLiteral("Nettó 5"));
    EXPECT_EQ(netCaption<printing::TQuickRep_exportszamlabizonylat>(kod), QStringLiteral("Nettó 18"));
    EXPECT_EQ(netCaption<printing::TQuickRep_nyugtabizonylat3>(kod), QStringLiteral("Nettó 3"));
    EXPECT_EQ(netCaption<printing::TQuickRep_proformabizonylat>(kod), QStringLiteral("Nettó 9"));
}

TEST_F(FamilyTest, OnlyTheGenericAndCustomerBRaiseThePaidStampOverAFooterPicture)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}}, 504, 1); // paid in cash
    const QByteArray png = pngKep();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_labresz_tipus = 2, szamla_level_labresz = 1, "
                                                    "level_labresz_grafika = $1, level_labresz_grafika_magassag = 20, "
                                                    "fizetve_felirat_azonnali_szamlan = 1, szamla_postacimzes = 0"),
                   {png});
    // A missing stamp gives -1, so one number tells both whether it was printed and where.
    auto teteje = [](const platform::report::Document& d) {
        const auto* s = d.pages.at(0).findControl(QStringLiteral("QRImage_fizetve"));
        return s ? s->rect.top() : -1.0;
    };
    // The stamp's normal top is 1036 pixels converted to millimetres; the footer picture is 20 mm
    // high, and the stamp moves up by just that.
    EXPECT_NEAR(teteje(layoutOf<printing::TQuickRep_szamlabizonylat>(kod)->Elrendez(1)), pxToMm(1036) - 20, 0.05);
    EXPECT_NEAR(teteje(layoutOf<printing::TQuickRep_szamlabizonylat_DUNEL>(kod)->Elrendez(1)), pxToMm(1075) - 20, 0.05);
    // These two layouts keep the stamp at 1036 pixels although the same footer picture is set.
    EXPECT_NEAR(teteje(layoutOf<printing::TQuickRep_szamlabizonylat_PRAD>(kod)->Elrendez(1)), pxToMm(1036), 0.05);
    EXPECT_NEAR(teteje(layoutOf<printing::TQuickRep_szamlabizonylat_egyedi_67>(kod)->Elrendez(1)), pxToMm(1036), 0.05);
    // Customer B stamps whenever the payment is not deferred, whatever the
    // setting.
    exec(QStringLiteral("UPDATE _setup_main SET fizetve_felirat_azonnali_szamlan = 0"));
    EXPECT_EQ(teteje(layoutOf<printing::TQuickRep_szamlabizonylat>(kod)->Elrendez(1)), -1.0);
    EXPECT_NEAR(teteje(layoutOf<printing::TQuickRep_szamlabizonylat_DUNEL>(kod)->Elrendez(1)), pxToMm(1075) - 20, 0.05);
}

TEST_F(FamilyTest, GenericInvoiceFooterPictureEnvelopeConstantTextAndMovement)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET raktar_mozgas_bizonylat = 'R-77' WHERE kod = %1").arg(kod));
    const QByteArray png = pngKep();
    // The picture and the RTF text are bound as parameters, so neither needs quoting inside the
    // SQL.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_labresz_tipus = 2, szamla_level_labresz = 1, "
                                                    "level_labresz_grafika = $1, level_labresz_grafika_magassag = 15, szamla_postacimzes = 1, "
                                                    "szamla_postacimzes_x = 110, szamla_postacimzes_y = 5, szamla_mozgasnemleiras = 1, "
                                                    "szamla_allandoszoveg = $2"),
                   {png, QByteArray("{\\rtf1\\ansi Az \\'e1ru a v\\'e9tel\\'e1r kiegyenl\\'edt\\'e9s\\'e9ig a mi\\'e9nk.}")});
    const auto d = layoutOf<printing::TQuickRep_szamlabizonylat>(kod)->Elrendez(1);
    // TearDown does not reset these three columns. They are cleared as soon as the page model
    // exists, before an ASSERT can end the test.
    exec(QStringLiteral("UPDATE _setup_main SET szamla_postacimzes = 0, szamla_mozgasnemleiras = 0, "
                        "szamla_allandoszoveg = NULL"));
    const auto& p = d.pages.back();
    const auto* lab = p.findControl(QStringLiteral("QRImage_labresz"));
    ASSERT_NE(lab, nullptr);
    EXPECT_NEAR(lab->rect.height(), 15, 0.05);
    const auto* posta = p.findControl(QStringLiteral("QRMemo_postacim"));
    ASSERT_NE(posta, nullptr);
    EXPECT_TRUE(posta->text.startsWith(QStringLiteral("Vevő Bt\nSzeged"))) << posta->text.toStdString();
    const auto* allando = p.findControl(QStringLiteral("QRRichText_allandoszoveg"));
    ASSERT_NE(allando, nullptr);
    // The RTF holds accents as hex escapes, such as \'ed for í and \'e9 for é, so finding this
    // word proves they were decoded.
    EXPECT_TRUE(allando->text.contains(QStringLiteral("kiegyenlítéséig"))) << allando->text.toStdString();
    const auto* mozgas = d.pages.front().findControl(QStringLiteral("QRLabel_mozgasnemleiras"));
    ASSERT_NE(mozgas, nullptr);
    EXPECT_FALSE(mozgas->text.trimmed().isEmpty());
}

// The payee of the payment QR code is the owner firm as the data module
// holds it (its owner query, open from the start-up on); before that query
// is open, the firm's row. The code is read back from the rendered page.
TEST_F(FamilyTest, TheQrPayeeIsTheOwnerAsTheDataModuleHoldsIt)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    const QString regi = one(QStringLiteral("SELECT nev1 FROM tulajdonos ORDER BY kod LIMIT 1"));
    // Writes the invoice as a PDF, renders it at 200 dpi and returns the decoded text. The output
    // name is the PDF path without its last four characters, because the converter adds .png
    // itself. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
    auto dekodolt = [&](const char* eset) {
        const QString pdf = m_tmp.path() + QStringLiteral("/qr_%1.pdf").arg(QString::fromLatin1(eset).replace(u' ', u'_'));
        EXPECT_TRUE(platform::report::writePdf(layoutOf<printing::TQuickRep_szamlabizonylat>(kod)->Elrendez(1), pdf));
        const QString png = pdf.chopped(4);
        invoicetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                      QStringLiteral("-singlefile"), pdf, png});
        return invoicetest::run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + ".png"})
            .trimmed();
    };
    // The payee is the only part that varies between the two checks; the amount, number, date and
    // partner stay fixed. Both sides are trimmed so that line ends around the text do not matter.
    auto vart = [&](const QString& kedvezmenyezett) {
        return IniFunct::PaymentQRText(QStringLiteral("OTPVHUHB"), kedvezmenyezett,
                                       QStringLiteral("HU42117000002000000000000000"), 1270, szam, QDate(2026, 3, 13),
                                       QStringLiteral("504"))
            .trimmed();
    };
    const bool nyitva = ownerRowOf(dm()) && ownerRowOf(dm())->isActive();
    // The module's query read the firm under one name; the row changed
    // under it afterwards (another workstation) until the query is reread.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET nev1 = $1"), {QStringLiteral("Árvíztűrő Kft.")});
    dm().StartupSteps.OpenSharedQueries(); // as the start opens them
    // If the query was already open it may hold the old name, so it is reread to take in the first
    // one.
    ownerRowOf(dm())->refresh();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET nev1 = $1"), {QStringLiteral("Tükörfúró Bt.")});
    // The table already holds the second name here, so the first can only come from the open
    // query.
    EXPECT_EQ(dekodolt("owner query"), vart(QStringLiteral("Árvíztűrő Kft.")));
    ownerRowOf(dm())->close();
    EXPECT_EQ(dekodolt("owner row"), vart(QStringLiteral("Tükörfúró Bt.")));
    // The name goes back before the query is reopened, so the reopened query reads the original
    // one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET nev1 = $1"), {regi});
    if (nyitva) ownerRowOf(dm())->open();
}
