// The one-page quote and one customer's dense variant: letterhead, item-type
// groups with the packaging unit, the discount percent, the envelope
// address and what the customer's layout leaves out.

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "order_fixture.h"
#include "printing/delivery/arajanlat.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace ordertest;
using namespace printing;

namespace {

// Every test here starts with the letterhead off and no standing text, whatever values were in the
// settings before. A test that needs a letterhead turns it on itself.
class OnePageQuoteTest : public OrderPrintTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the statement after it already uses the
        // connection.
        OrderPrintTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_fejresz_tipus = 0, szamla_level_fejresz = 0, "
                                                        "arajanlat_allandoszoveg = NULL"));
    }
    // Keeps the two arguments that make an order a quote in one place, so the tests give only the
    // lines.
    static int ajanlat(const QList<Sor>& sorok) { return rendeles(sorok, 504, 10); }
};

TEST_F(OnePageQuoteTest, PageGroupsAndDiscountPercent)
{
    // The earlier quote is only there to be cancelled by the second one.
    const int regi = ajanlat({{101, Decimal(1), std::nullopt}});
    const int kod = ajanlat({{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}});
    // Item 100 gets type 2 and item 101 type 0. The groups then print in the order of the type and
    // not of entry: first 5 × 200 = 1 000,00, then 2 × 1000 = 2 000,00.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = CASE tetel_kod WHEN 100 THEN 2 ELSE 0 END "
                                                    "WHERE fej_kod = %1")
                                         .arg(kod));
    // The packaging unit belongs to the line's text row, which is reached through the codes of
    // this quote's lines.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET csomagolasi_egyseg = 'karton' WHERE sor_kod IN "
                                                    "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1)")
                                         .arg(kod));
    // The net total stays 3000 after this, so the discount is taken to have come off an original
    // 4500.
    fej(kod, QStringLiteral("netto_kedvezmeny = 1500, netto_kedvezmeny_HUF = 1500, sztornozott_bizonylat_kod = %1").arg(regi));
    const auto d = layout<TQuickRep_arajanlat_egylapos>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_tetel_tipus_szoveg"), (QStringList{"Szolgáltatási tétel", "Késztermék"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"1 000,00", "2 000,00"}));
    // Groups are formed by item type here, so the VAT group's title must not appear.
    EXPECT_TRUE(controlTexts(d, "QRDBText_afa_leiras").isEmpty());
    EXPECT_EQ(controlTexts(d, "QRLabel_csomag"), QStringList{"Cs.egys."});
    EXPECT_EQ(controlTexts(d, "QRDBText_csomagolasi_egyseg"), (QStringList{"karton", "karton"}));
    const auto brutto = elemek(d, "QRDBText_brutto_arbevetel");
    ASSERT_EQ(brutto.size(), 2u);
    EXPECT_EQ(brutto[0].color, QColor(Qt::red));
    // 1 500 of 3 000 + 1 500: a third, as a whole percent.
    EXPECT_EQ(controlTexts(d, "QRLabel_10135"), QStringList{"Kedvezmény:"});
    // 1500 / 4500 is 33.3 percent, printed without decimals. The confirmation prints the amount in
    // forints at this same control.
    EXPECT_EQ(controlTexts(d, "QRLabel_10135_after"), QStringList{"33 %"});
    EXPECT_EQ(controlTexts(d, "QRDBText_sztorno_megjegyzes"),
              QStringList{QStringLiteral("Ez a dokumentum sztornózza a ") + szamOf(regi) + QStringLiteral(" számú dokumentumot!")});
    const QString t = text(d);
    for (const QString& s : {QStringLiteral("ÁRAJÁNLAT"), QStringLiteral("Árajánlat adó adatai:"), QStringLiteral("Címzett:"),
                             QStringLiteral("Vevő Bt"), QStringLiteral("részére"), QStringLiteral("Ajánlatunk száma"),
                             QStringLiteral("Érvényessége"), QStringLiteral("Terv. fiz. határidő"),
                             QStringLiteral("Terv. fizetésmód")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
}

TEST_F(OnePageQuoteTest, LetterheadOf25MillimetresAndTheEnvelopeFallback)
{
    // The picture's own proportion is 5 to 1. Stretching is switched on and the height is set to
    // 25, so the positions checked below follow from the setting and not from the pixels.
    QImage kep(200, 40, QImage::Format_RGB32);
    kep.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    // QImage can save only into a device that is already open for writing.
    buf.open(QIODevice::WriteOnly);
    kep.save(&buf, "PNG");
    // The image travels as hexadecimal text inside the statement and the database decodes it to
    // bytes. The envelope address is switched on by the invoice's setting, which is the one this
    // quote follows.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_fejresz_tipus = 2, szamla_level_fejresz = 1, "
                                                    "level_fejresz_grafika_nyujtas = 1, level_fejresz_grafika_magassag = 25, "
                                                    "level_fejresz_grafika = decode('%1', 'hex'), szamla_postacimzes = 1, "
                                                    "szamla_postacimzes_x = 100, szamla_postacimzes_y = 5")
                                         .arg(QString::fromLatin1(png.toHex())));
    const int kod = ajanlat({{100, Decimal(1), std::nullopt}});
    // With an empty postal name the envelope has to fall back to the partner's own name and
    // address.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_postacim_nev = '' WHERE fej_kod = %1").arg(kod));
    // The layout object is kept, because the band's height is read from its report after the page
    // has been laid out.
    auto l = layout<TQuickRep_arajanlat_egylapos>(kod);
    const auto d = l->Elrendez(1);
    const auto cim = elemek(d, "QRLabel_70000");
    ASSERT_EQ(cim.size(), 1u);
    // The title 2 mm under the picture, in a band 7.8 mm taller than it.
    EXPECT_NEAR(cim[0].rect.top(), 10 + 27, 0.05);
    // Asserted, since the next line dereferences the band. The expected height is 25 + 7.8 = 32.8
    // mm, and the title above is expected at the 10 mm offset plus 25 + 2.
    ASSERT_NE(l->report().band(QStringLiteral("QRBandTitle")), nullptr);
    EXPECT_NEAR(l->report().band(QStringLiteral("QRBandTitle"))->height, 32.8, 0.01);
    const auto boriték = elemek(d, "QRMemo_postacim");
    ASSERT_EQ(boriték.size(), 1u);
    EXPECT_EQ(boriték[0].text, QStringLiteral("Vevő Bt\nSzeged\nTisza u. 4\n4444\nMagyarország"));
    // The settings are shared by all documents, so the letterhead and the envelope are turned off
    // again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_fejresz_tipus = 0, szamla_postacimzes = 0"));
}

TEST_F(OnePageQuoteTest, CustomerLayoutLeavesOutRoundingDeadlineMethodAndShipping)
{
    const int kod = ajanlat({{100, Decimal(2), std::nullopt}});
    // The quote is given a rounding, a deadline and a shipping method, so that there is something
    // for the customer's layout to leave out.
    fej(kod, QStringLiteral("kerekites = 0.4, fiz_hatarido = '2026-03-30', szallitasmod_kod = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET szallitasmod_nev = 'Futár' WHERE fej_kod = %1").arg(kod));
    struct Eset {
        bool vevo;
        bool kerekites, hatarido, szallitas;
    };
    // Both layouts print the same stored quote. The first case proves that the rows appear in the
    // general one, so their absence in the second comes from the layout and not from the data.
    for (const Eset& e : {Eset{false, true, true, true}, Eset{true, false, false, false}}) {
        // The layout class is a template argument and must be known at compile time, hence a
        // branch and not a value in the case table.
        const auto d = e.vevo ? layout<TQuickRep_arajanlat_PRAD>(kod)->Elrendez(1)
                              : layout<TQuickRep_arajanlat_egylapos>(kod)->Elrendez(1);
        EXPECT_EQ(!controlTexts(d, "QRLabel_kerekites").isEmpty(), e.kerekites) << e.vevo;
        // The captions and values of deadline and payment method are checked one by one, so a
        // caption left behind without its value is caught.
        for (const char* c : {"QRLabel_10060", "QRDBText_fiz_hatarido", "QRLabel_60065", "QRDBText_fizetesmod_szla"})
            EXPECT_EQ(controlTexts(d, c).size(), e.hatarido ? 1 : 0) << e.vevo << " " << c;
        // The closing text may be made of several elements, so they are joined before the search.
        EXPECT_EQ(controlTexts(d, "QRDBText_zaradek").join(u' ').contains(QStringLiteral("Szállítási mód: Futár")), e.szallitas)
            << e.vevo;
        if (e.vevo) {
            // One dense row: the numbers on the line's own row, the second name line in its column.
            const auto netto = elemek(d, "QRDBText_netto_arbevetel");
            ASSERT_EQ(netto.size(), 1u);
            // In the general layout's place for amounts a separate row could follow; here the net
            // amount must be in the detail band itself.
            EXPECT_EQ(netto[0].band, QStringLiteral("QRBand_Detail"));
            EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg"), QStringList{"2"});
            EXPECT_EQ(controlTexts(d, "QRLabel_sor2"), QStringList{"Fafajta"});
        }
    }
}

} // namespace

namespace {

TEST_F(OnePageQuoteTest, FooterPictureByTheQuotesOwnSwitch)
{
    // Any small picture will do, since only the presence of the footer image is checked.
    QImage kep(200, 20, QImage::Format_RGB32);
    kep.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    kep.save(&buf, "PNG");
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_labresz_tipus = 2, level_labresz_grafika_magassag = 12, "
                                                    "level_labresz_grafika = decode('%1', 'hex')")
                                         .arg(QString::fromLatin1(png.toHex())));
    const int kod = ajanlat({{100, Decimal(1), std::nullopt}});
    // The last two fields say which of the two layouts should carry the picture.
    struct Eset {
        int ajanlat, szamla;
        bool egylapos, vevo;
    };
    // The one-page quote follows its own switch, the customer's the invoice's.
    for (const Eset& e : {Eset{1, 0, true, false}, Eset{0, 1, false, true}}) {
        // Exactly one switch is on in each case and both layouts are printed, so each is seen once
        // with the picture and once without, and neither may react to the other's switch.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET ajanlat_level_labresz = %1, szamla_level_labresz = %2")
                                             .arg(e.ajanlat)
                                             .arg(e.szamla));
        EXPECT_EQ(elemek(layout<TQuickRep_arajanlat_egylapos>(kod)->Elrendez(1), "QRImage_labresz").size(), e.egylapos ? 1u : 0u);
        EXPECT_EQ(elemek(layout<TQuickRep_arajanlat_PRAD>(kod)->Elrendez(1), "QRImage_labresz").size(), e.vevo ? 1u : 0u);
    }
    // The picture itself may stay in the settings: with the type and both switches at 0 the footer
    // is off for the tests that follow.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_labresz_tipus = 0, ajanlat_level_labresz = 0, szamla_level_labresz = 0"));
}

} // namespace
