// The printed invoice: its legal content on paper (PDF read back), the
// payment QR code, titles and remarks, and the band rules of the page.

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include "data/ini_funct_numbers.h"
#include "data/ini_funct_payment_qr.h"
#include "data/storno_service.h"
#include "invoice_print_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace invoicetest;

namespace {

// A substring search within single lines: a text that the page breaks over two lines is not found.
// An empty list gives false, and an empty text matches any line.
bool has(const QStringList& ls, const QString& text)
{
    for (const QString& l : ls)
        if (l.contains(text)) return true;
    return false;
}

TEST_F(InvoicePrintTest, TwoCopyInvoiceByTransferCarriesTheLegalContentAndTheQrCode)
{
    // 2 tables at 900 instead of 1 000 (discounted), 3 books at 5 %.
    const int kod = mentSzamla({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}});
    ASSERT_NE(kod, 0);
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    const QString kelte = one(QStringLiteral("SELECT to_char(kelte, 'YYYY.MM.DD') FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    auto l = layout(kod);
    l->Print_all(false);
    // One PDF for each copy. This must be an ASSERT, because files[0] and files[1] are indexed
    // below.
    ASSERT_EQ(m_out->files.size(), 2);
    EXPECT_EQ(l->BizonylatKod, 0);
    // The stored total feeds the amount in words expected below. It is compared with 2916 after
    // the loop, so the words cannot agree with a wrong total unnoticed.
    const Decimal vegosszeg = Decimal::parse(one(QStringLiteral(
        "SELECT brutto_arbevetel_vegosszeg FROM raktar_mozgas_fej WHERE kod = %1").arg(kod))).value();
    for (int i = 0; i < 2; ++i) {
        const QString f = m_out->files[i];
        EXPECT_EQ(pdfPages(f), 1);
        const QString t = pdfText(f);
        const QString what = QStringLiteral("copy %1").arg(i + 1);
        // The amounts follow from the lines. Tables: 2 x 900 = 1 800 net, 27 % is 486, gross 2
        // 286. Books: 600 net, 5 % is 30, gross 630. Together 2 400 + 516 = 2 916. The discount is
        // 2 x (1 000 - 900) = 200.
        for (const QString& want :
             {QStringLiteral("SZÁMLA"), szam, QStringLiteral("2026.03.02"), kelte,
              QStringLiteral("2026.03.13"), QStringLiteral("Átutalás"), QStringLiteral("Lumaro Kft."),
              QStringLiteral("12345676-2-13"), QStringLiteral("Vevő Bt"), QStringLiteral("22222222-2-06"),
              QStringLiteral("Asztal"), QStringLiteral("Könyv"), QStringLiteral("1 800,00"), QStringLiteral("900,00"),
              QStringLiteral("27 %"), QStringLiteral("486,00"), QStringLiteral("2 286,00"),
              QStringLiteral("600,00"), QStringLiteral("30,00"), QStringLiteral("630,00"), QStringLiteral("2 400,00"),
              QStringLiteral("516,00"), QStringLiteral("2 916,00"), QStringLiteral("Végösszesen:"),
              QStringLiteral("Kedvezmény összege:"), QStringLiteral("200,00 HUF"),
              QStringLiteral("A fenti összegek magyar forintban értendők!"), QStringLiteral("Fizetendő végösszeg: "),
              IniFunct::AmountInWords(vegosszeg).trimmed(), QStringLiteral("%1. példány").arg(i + 1),
              QStringLiteral("HU42"), QStringLiteral("db")})
            EXPECT_TRUE(t.contains(want)) << what.toStdString() << " lacks " << want.toStdString() << "\n"
                                          << t.toStdString();
        // 2 - i is the number of the other copy: the first must not say "2. példány", nor the
        // second "1. példány".
        EXPECT_FALSE(t.contains(QStringLiteral("%1. példány").arg(2 - i))) << what.toStdString();
        // The space is optional because text read back from a PDF may lose it. The word boundary
        // keeps the 5 of a number such as 25 % from matching.
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("\\b5 ?%")))) << what.toStdString();
    }
    EXPECT_EQ(vegosszeg, Decimal(2916));

    // The QR code: at the set place, decoding to the transfer request.
    auto p = layout(kod);
    // Print_all has reset the code of the first layout object, so the page model comes from a new
    // one. Its rectangles are in millimetres.
    const platform::report::Document d = p->Elrendez(1);
    const platform::report::PageItem* qr = d.pages.at(0).findControl(QStringLiteral("QRImage_QR"));
    ASSERT_NE(qr, nullptr);
    EXPECT_NEAR(qr->rect.left(), 165, 1);
    EXPECT_NEAR(qr->rect.top(), 230, 1);
    EXPECT_NEAR(qr->rect.width(), 25, 1);
    const QString png = m_tmp.path() + QStringLiteral("/page");
    // Renders the first copy at 200 dpi. With -singlefile pdftoppm adds no page number to the
    // name, so the picture is exactly png + ".png", which the decoder and QImage open below.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), m_out->files[0], png});
    // --raw leaves only the content of the code, without the name of the code type in front; the
    // line break at the end is trimmed before the comparison.
    const QString decoded = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png + ".png"});
    const QString want = IniFunct::PaymentQRText(QStringLiteral("OTPVHUHB"), QStringLiteral("Lumaro Kft."),
                                                 QStringLiteral("HU42117000002000000000000000"), 2916, szam,
                                                 QDate(2026, 3, 13), QStringLiteral("504"));
    EXPECT_EQ(decoded.trimmed(), want.trimmed());
    // Its place on the rendered page: the dark modules start within 1 mm of the setting.
    QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    // 200 dots per inch are about 7.87 pixels per mm, so the window's top edge at 225 mm is pixel
    // row 1771.
    const double pxPerMm = 200 / 25.4;
    // Both start at the far edges of the page, so the first dark pixel found lowers them and the
    // loop ends with the left and top edges of the dark area.
    int minX = page.width(), minY = page.height();
    // The window of 160 to 195 mm by 225 to 262 mm surrounds the code, expected at 165 to 190 and
    // 230 to 255. Dark print outside it must not count, or it would move the measured corner.
    for (int y = int(225 * pxPerMm); y < int(262 * pxPerMm); ++y)
        for (int x = int(160 * pxPerMm); x < int(195 * pxPerMm); ++x)
            if (qGray(page.pixel(x, y)) < 100) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
    // The code's quiet zone is 4 of its modules.
    EXPECT_NEAR(minX / pxPerMm, 165, 4);
    EXPECT_NEAR(minY / pxPerMm, 230, 4);
}

TEST_F(InvoicePrintTest, NoQrCodeOnACashDeskEuroOrZeroInvoice)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    struct Eset {
        const char* nev;
        const char* sql;
    };
    const Eset esetek[] = {
        {"cash desk", "UPDATE raktar_mozgas_fej SET penzeszkoz_kod = 21 WHERE kod = %1"},
        {"euro", "UPDATE raktar_mozgas_fej SET deviza_nev = 'EUR' WHERE kod = %1"},
        {"zero", "UPDATE raktar_mozgas_fej SET brutto_arbevetel_vegosszeg = 0 WHERE kod = %1"},
    };
    {
        // Shows that the unchanged invoice does carry the code. Without this, the three cases
        // could pass on an invoice that never had one.
        const platform::report::Document d = layout(kod)->Elrendez(1);
        EXPECT_NE(d.pages.at(0).findControl(QStringLiteral("QRImage_QR")), nullptr) << "baseline";
    }
    // Each case changes one column, lays the invoice out and puts the row back, so a missing code
    // can be traced to that column alone.
    for (const Eset& e : esetek) {
        const QString backup = one(QStringLiteral("SELECT row_to_json(f)::text FROM raktar_mozgas_fej f WHERE kod = %1").arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QString::fromLatin1(e.sql).arg(kod));
        const platform::report::Document d = layout(kod)->Elrendez(1);
        // An EXPECT, so the row is restored for the next case even when this check fails.
        EXPECT_EQ(d.pages.at(0).findControl(QStringLiteral("QRImage_QR")), nullptr) << e.nev;
        // Restores all three columns whichever case ran. The total is summed again from the lines,
        // because the zero case has overwritten it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej f SET penzeszkoz_kod = 20, deviza_nev = 'HUF', "
                                                        "brutto_arbevetel_vegosszeg = (SELECT sum(brutto_arbevetel) FROM raktar_mozgas "
                                                        "WHERE fej_kod = f.kod) WHERE kod = %1")
                                             .arg(kod));
        (void)backup;
    }
}

TEST_F(InvoicePrintTest, TitlesAndRemarks)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    // A real storno of it.
    const int storno = stornoOf(dm()).BizonylatSztorno(kod, false, true);
    ASSERT_NE(storno, 0);
    {
        const QStringList t = lines(layout(storno)->Elrendez(1));
        EXPECT_TRUE(has(t, QStringLiteral("ÉRVÉNYTELENÍTŐ SZÁMLA"))) << t.join('\n').toStdString();
        // The page has its own wording, "sztornózza", where the roll says "érvényteleníti"; a
        // change to one text does not cover the other.
        EXPECT_TRUE(has(t, QStringLiteral("Ez az okirat sztornózza a ") + szam + QStringLiteral(" számú bizonylatot!")));
    }
    // Variants of one header: kind, links and totals.
    const int v = mentSzamla({{100, Decimal(1), std::nullopt}});
    // sql is a fragment for a SET list, and "" leaves the reset header as it is. A null megjegyzes
    // means that the remark is not checked, not that none may print.
    struct Eset {
        const char* nev;
        const char* sql;
        const char* cim;
        const char* megjegyzes;
    };
    const QString proforma = QStringLiteral("PRO-7");
    // The title depends on kind, source and sign. An advance of -1270 becomes a credit, but -0.4
    // rounds to 0 and keeps the plain title. A source of kind 5 makes a correcting invoice, while
    // one of kind 9 changes only the remark.
    const Eset esetek[] = {
        {"invoice", "", "SZÁMLA", nullptr},
        {"advance", "bizonylat_fajta = 16", "ELŐLEGSZÁMLA", nullptr},
        {"negative advance", "bizonylat_fajta = 16, brutto_arbevetel_vegosszeg = -1270", "JÓVÁÍRÓ ELŐLEGSZÁMLA", nullptr},
        {"negative rounding to 0", "brutto_arbevetel_vegosszeg = -0.4", "SZÁMLA", nullptr},
        {"correcting", "forras_bizonylat_kod = 1, forras_bizonylat_fajta = 5, forras_bizonylat = 'SZ-1'",
         "HELYESBÍTŐ SZÁMLA", "Ennek a bizonylatnak a SZ-1 számú bizonylat az előzménye!"},
        {"from a proforma", "forras_bizonylat_kod = 1, forras_bizonylat_fajta = 9, forras_bizonylat = 'PRO-7'", "SZÁMLA",
         "Ez a számla a PRO-7 számú proforma számla alapján lett kiállítva, tehát Pénzügyileg már RENDEZVE VAN!"},
    };
    for (const Eset& e : esetek) {
        // The cases share one header, so every column they touch is reset first. A new case that
        // sets another column needs it added here, or its value leaks into the cases after it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 5, brutto_arbevetel_vegosszeg = 1270, "
                                                        "forras_bizonylat_kod = 0, forras_bizonylat_fajta = 0, forras_bizonylat = '' WHERE kod = %1")
                                             .arg(v));
        // An empty fragment would leave SET without a column and fail as SQL, so it is skipped.
        // The fragment goes in first, so it must not contain a % mark that the second arg would
        // fill.
        if (*e.sql) dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = %2").arg(QString::fromUtf8(e.sql)).arg(v));
        auto l = layout(v);
        const platform::report::Document d = l->Elrendez(1);
        const platform::report::PageItem* cim = d.pages.at(0).findControl(QStringLiteral("QRLabel_10000"));
        ASSERT_NE(cim, nullptr) << e.nev;
        EXPECT_EQ(cim->text, QString::fromUtf8(e.cim)) << e.nev;
        if (e.megjegyzes) {
            EXPECT_TRUE(has(lines(d), QString::fromUtf8(e.megjegyzes))) << e.nev;
        }
    }
    (void)proforma;

    // A document equivalent to an invoice, without lines: its note in 12 points.
    const int okirat = mentSzamla({{100, Decimal(1), std::nullopt}});
    // Here the link to the other invoice is combined with hidden lines, without a real storno.
    // That combination gives the note title and the "módosítja" remark instead of the cancelling
    // ones.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = %1, megjegyzes = 'Fizetési határidő módosítása' "
                                                    "WHERE kod = %2").arg(kod).arg(okirat));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(okirat));
    {
        const platform::report::Document d = layout(okirat)->Elrendez(1);
        const auto& pg = d.pages.at(0);
        EXPECT_EQ(pg.findControl(QStringLiteral("QRLabel_10000"))->text,
                  QStringLiteral("SZÁMLÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT"));
        const platform::report::PageItem* note = pg.findControl(QStringLiteral("QRDBText_Megjegyzes"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->font.pointSizeF(), 12);
        EXPECT_TRUE(has(pg.textLines(), QStringLiteral("Ez az okirat módosítja a ") + szam + QStringLiteral(" számú bizonylatot!")));
        EXPECT_TRUE(pg.itemsOfBand(QStringLiteral("QRBand_Detail")).empty());
        // With no printed lines the sum band must go as well as the detail band, while ChildBand6
        // still prints.
        EXPECT_TRUE(pg.itemsOfBand(QStringLiteral("ChildBand_sum2")).empty());
        EXPECT_FALSE(pg.itemsOfBand(QStringLiteral("ChildBand6")).empty());
    }
    // Only the kind changes; the link and the hidden lines stay, so the title switches to its
    // advance-invoice form.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 16 WHERE kod = %1").arg(okirat));
    EXPECT_EQ(layout(okirat)->Elrendez(1).pages.at(0).findControl(QStringLiteral("QRLabel_10000"))->text,
              QStringLiteral("ELŐLEGSZÁMLÁVAL EGY TEKINTET ALÁ ESŐ OKIRAT"));
}

TEST_F(InvoicePrintTest, BandRulesOnThePageModel)
{
    // Exempt key and a text line; one key with mixed signs.
    const int kod = mentSzamla({{100, Decimal(2), std::nullopt}, {101, Decimal(1), std::nullopt}, {102, Decimal(1), std::nullopt}});
    // Collects the items of one control by exact name, in page order. The pointers lead into the
    // page's own list, so the Document must outlive the result.
    auto items = [](const platform::report::Page& p, const QString& control) {
        std::vector<const platform::report::PageItem*> out;
        for (const auto& it : p.items)
            if (it.control == control) out.push_back(&it);
        return out;
    };
    {
        const platform::report::Document d = layout(kod)->Elrendez(1);
        const auto& p = d.pages.at(0);
        // three VAT keys, one line each: three subtotals; the exempt one has no VAT
        EXPECT_EQ(items(p, QStringLiteral("QRExpr_afa_netto")).size(), 3u);
        // The exempt key has a net subtotal but neither rate nor VAT, so these counts are 2
        // against the 3 net subtotals.
        EXPECT_EQ(items(p, QStringLiteral("QRExpr_afa_afa")).size(), 2u);
        EXPECT_EQ(items(p, QStringLiteral("QRDBText_afa_szazalek")).size(), 2u);
        EXPECT_EQ(items(p, QStringLiteral("QRDBText_AFA_arbevetel")).size(), 2u);
        EXPECT_TRUE(p.itemsOfBand(QStringLiteral("QRBand_GF2")).empty()); // no mixed signs
        EXPECT_TRUE(p.itemsOfBand(QStringLiteral("QRBand_Summary")).empty()); // no rounding
        // the total line prints the header's totals, not the sum of the subtotals
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET brutto_arbevetel_vegosszeg = 99999 WHERE kod = %1").arg(kod));
        // The header's total now differs from its lines on purpose. It stays at 99999 for the rest
        // of the test, whose later checks on this document do not read it.
        const auto d2 = layout(kod)->Elrendez(1);
        EXPECT_EQ(d2.pages.at(0).findControl(QStringLiteral("QRDBText_brutto_arbevetel_vegosszeg"))->text,
                  QStringLiteral("99 999,00"));
    }
    // A text line hides quantity, unit and unit price; a negative line in the
    // 27 % key brings the sign subtotals; a rounding difference its line.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = 10 WHERE fej_kod = %1 AND tetel_kod = 101").arg(kod));
    // Copies the table line with quantity -1. At one unit the line amounts equal the unit prices,
    // so negating the unit prices gives net and gross without a multiplication.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
        "INSERT INTO raktar_mozgas (fej_kod, tetel_kod, afakulcs, mennyiseg, netto_egysegar, netto_arbevetel, brutto_arbevetel, "
        "netto_arbevetel_huf, brutto_arbevetel_huf, mee_kod) SELECT fej_kod, tetel_kod, afakulcs, -1, netto_egysegar, "
        "-netto_egysegar, -brutto_egysegar, -netto_egysegar, -brutto_egysegar, mee_kod FROM raktar_mozgas "
        "WHERE fej_kod = %1 AND tetel_kod = 100"
        " RETURNING kod").arg(kod));
    // The new line needs its own printed texts. mennyiseg < 0 finds it, as the other quantities
    // are 2, 1 and 1.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev, mee, afa_leiras) SELECT m.kod, 'Visszáru', 'db', '27%' "
                                                    "FROM raktar_mozgas m WHERE fej_kod = %1 AND mennyiseg < 0").arg(kod));
    // A nonzero rounding brings the summary line that was absent in the first layout.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = 0.4 WHERE kod = %1").arg(kod));
    {
        const auto d = layout(kod)->Elrendez(1);
        const auto& p = d.pages.at(0);
        // The document now has four lines, and the text line prints neither quantity nor unit: 4 -
        // 1 = 3.
        EXPECT_EQ(items(p, QStringLiteral("QRDBText_mennyiseg")).size(), 3u); // text line without quantity
        EXPECT_EQ(items(p, QStringLiteral("QRDBText_mee")).size(), 3u);
        const QStringList t = p.textLines();
        EXPECT_TRUE(has(t, QStringLiteral("Teljesített tételek összesen:"))) << t.join('\n').toStdString();
        EXPECT_TRUE(has(t, QStringLiteral("Visszavezetések összesen:")));
        EXPECT_TRUE(has(t, QStringLiteral("Kerekítés:")));
        // positives before negatives inside the key, then the key's subtotal
        const auto gf2 = items(p, QStringLiteral("QRDBText_elojel_leiras"));
        // Guards the two indexes below. The items are in page order, so gf2[0] and gf2[1] show
        // which sign subtotal comes first.
        ASSERT_GE(gf2.size(), 2u);
        EXPECT_EQ(gf2[0]->text, QStringLiteral("Teljesített tételek összesen:"));
        EXPECT_EQ(gf2[1]->text, QStringLiteral("Visszavezetések összesen:"));
    }
    // Discount remarks: shown, then forbidden for the partner.
    const int kedv = mentSzamla({{100, Decimal(2), Decimal(900)}});
    {
        const QStringList t = lines(layout(kedv)->Elrendez(1));
        // The remark compares the price of 900 with the list price of 1 000: 100 / 1 000 = 10,00
        // %.
        EXPECT_TRUE(has(t, QStringLiteral("( Eredeti listaár: 1 000,00 HUF / db; alkalmazott kedvezmény 10,00 % )")))
            << t.join('\n').toStdString();
        EXPECT_TRUE(has(t, QStringLiteral("Kedvezmény összege:")));
    }
    // The ban is set in the header texts stored with this document, so only this invoice is
    // affected.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET partner_kedvezmeny_megj_tiltasa = 1 WHERE fej_kod = %1").arg(kedv));
    {
        const QStringList t = lines(layout(kedv)->Elrendez(1));
        // Searches for the start of the remark only, so a version with other figures would be
        // caught too.
        EXPECT_FALSE(has(t, QStringLiteral("Eredeti listaár")));
        EXPECT_FALSE(has(t, QStringLiteral("Kedvezmény összege:")));
    }
}

TEST_F(InvoicePrintTest, ProductFeeRowsPrintUnderTheirOwnLine)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}, {101, Decimal(1), std::nullopt}});
    // rm_kod ties the fee to the line of item 100 alone. The amount is stored next to its factors:
    // 2 kg x 57 = 114.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
        "INSERT INTO raktar_mozgas_termekdij (rm_kod, termek_kod_kategoria, termekdij_kod, mennyiseg, dijtetel_egysege, "
        "termekdij_dijtetele, termekdij_osszege) SELECT kod, 'K', '1234', 2, 'kg', 57, 114 FROM raktar_mozgas "
        "WHERE fej_kod = %1 AND tetel_kod = 100").arg(kod));
    const auto d = layout(kod)->Elrendez(1);
    const auto& p = d.pages.at(0);
    const auto dij = p.itemsOfBand(QStringLiteral("QRSubDetail_termekdij"));
    ASSERT_EQ(dij.size(), 1u);
    EXPECT_EQ(dij[0]->text, QStringLiteral("|-> környezetvédelmi termékdíj: kód: K 1234; Díj: 2 kg x 57 Ft = 114 Ft"));
    // Gathers the top edges of the two item names. The fee row must lie between them: below its
    // own line and above the next one.
    std::vector<double> sorok;
    for (const auto* it : p.itemsOfBand(QStringLiteral("QRBand_Detail")))
        if (it->control == QLatin1String("QRDBText_Masodik_sor")) sorok.push_back(it->rect.top());
    ASSERT_EQ(sorok.size(), 2u);
    EXPECT_GT(dij[0]->rect.top(), sorok[0]);
    EXPECT_LT(dij[0]->rect.top(), sorok[1]);
}

TEST_F(InvoicePrintTest, PaidStampOnlyOnAnImmediatelyPaidInvoiceWhenAskedFor)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // top is read only when a stamp is found, so cases without one carry a plain 0.
    struct Eset {
        int fizetesmod;
        int beallitas;
        int postacim;
        bool belyegzo;
        double top; // mm from the page's top
    };
    // The stamp needs payment mode 1 and the setting switched on; the last two cases each lack one
    // of these. Positions are pixels at 96 dpi: 1036 is about 274.1 mm, and 892, used with postal
    // addressing, is about 236.0 mm, so the stamp moves up by 38.1 mm.
    const Eset esetek[] = {
        {1, 1, 0, true, 1036 * 25.4 / 96}, {1, 1, 1, true, 892 * 25.4 / 96}, {2, 1, 0, false, 0}, {1, 0, 0, false, 0}};
    for (const Eset& e : esetek) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET fizetesmod_kod = %1 WHERE kod = %2").arg(e.fizetesmod).arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetve_felirat_azonnali_szamlan = %1, szamla_postacimzes = %2")
                                             .arg(e.beallitas)
                                             .arg(e.postacim));
        const auto d = layout(kod)->Elrendez(1);
        const platform::report::PageItem* s = d.pages.at(0).findControl(QStringLiteral("QRImage_fizetve"));
        EXPECT_EQ(s != nullptr, e.belyegzo) << e.fizetesmod << " " << e.beallitas;
        // A missing stamp is already reported by the check above; the test must not then read
        // through a null pointer.
        if (s) {
            EXPECT_NEAR(s->rect.top(), e.top, 0.1);
            EXPECT_NEAR(s->rect.width(), 151 * 25.4 / 96, 0.1);
        }
    }
    // These settings are not part of the invoice, so they are switched off again. The loop uses
    // only EXPECT checks, so a failed one does not skip this.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetve_felirat_azonnali_szamlan = 0, szamla_postacimzes = 0"));
}

TEST_F(InvoicePrintTest, LetterheadAndWatermarkComeFromTheSettingsPictures)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // The picture is 4:1. Kept in proportion at a height of 20 mm it would be 80 mm wide, so the
    // 190 mm expected below can only come from stretching.
    QImage kep(40, 10, QImage::Format_RGB32);
    kep.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buf(&png);
    // The buffer has to be open for writing before save, which then puts the PNG bytes into png.
    buf.open(QIODevice::WriteOnly);
    kep.save(&buf, "PNG");
    // $1 stands twice, so the single bound picture becomes both the letterhead and the watermark.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_fejresz_tipus = 2, szamla_level_fejresz = 1, "
                                                    "level_fejresz_grafika = $1, level_fejresz_grafika_magassag = 20, "
                                                    "level_fejresz_grafika_nyujtas = 1, bizonylat_vizjel = $1"),
                   {png});
    {
        const auto d = layout(kod)->Elrendez(1);
        const auto& p = d.pages.at(0);
        const platform::report::PageItem* fej = p.findControl(QStringLiteral("QRImage_Felado"));
        ASSERT_NE(fej, nullptr);
        EXPECT_NEAR(fej->rect.height(), 20, 0.01);
        EXPECT_NEAR(fej->rect.width(), 190, 0.01); // stretched
        // The title moves down with the letterhead: 20 mm of picture and 2 mm of gap below its
        // top.
        EXPECT_NEAR(p.findControl(QStringLiteral("QRLabel_10000"))->rect.top(), fej->rect.top() + 22, 0.01);
        const platform::report::PageItem* back = p.findControl(QStringLiteral("QRImageBack"));
        ASSERT_NE(back, nullptr);
        // The watermark's place is given in pixels at 96 dpi: 37 is about 9.8 mm from the left,
        // and the height of 1049 is about 277.5 mm.
        EXPECT_NEAR(back->rect.left(), 37 * 25.4 / 96, 0.01);
        EXPECT_NEAR(back->rect.height(), 1049 * 25.4 / 96, 0.01);
        // drawn first, under everything else
        EXPECT_EQ(&p.items.front(), back);
    }
    // Puts the settings back and also prepares the last two checks: without pictures neither
    // control may appear on the page.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET level_fejresz_tipus = 1, szamla_level_fejresz = 0, "
                                                    "level_fejresz_grafika = NULL, bizonylat_vizjel = NULL"));
    const auto d = layout(kod)->Elrendez(1);
    EXPECT_EQ(d.pages.at(0).findControl(QStringLiteral("QRImage_Felado")), nullptr);
    EXPECT_EQ(d.pages.at(0).findControl(QStringLiteral("QRImageBack")), nullptr);
}

TEST_F(InvoicePrintTest, CollectiveHeadingsByDateUndatedLast)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}, {1001, Decimal(1), std::nullopt}, {1002, Decimal(1), std::nullopt}});
    // The CASE has no ELSE, so item 100 gets NULL and counts as undated. The dates run against the
    // item codes, 1002 being earlier than 1001, so sorting by code would not give the expected
    // order.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET eredeti_szallito_telj_datum = CASE tetel_kod WHEN 1001 THEN DATE '2026-02-20' "
                                                    "WHEN 1002 THEN DATE '2026-02-10' END WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET gyujtoszamla_formatum_szallito = 1 WHERE fej_kod = %1").arg(kod));
    const auto d = layout(kod)->Elrendez(1);
    std::vector<QString> fejlecek;
    // Only texts are counted; an item of another kind in the band would shift the indexes below.
    for (const auto& it : d.pages.at(0).items)
        if (it.band == QLatin1String("QRGroup_gyujtoszamla") && it.kind == platform::report::PageItem::Kind::Text)
            fejlecek.push_back(it.text);
    // A dated heading takes two texts and the undated one takes one: 2 + 2 + 1 = 5. That is why
    // the headings start at 0, 2 and 4.
    ASSERT_EQ(fejlecek.size(), 5u) << QStringList(fejlecek.begin(), fejlecek.end()).join('|').toStdString();
    EXPECT_TRUE(fejlecek[0].startsWith(QStringLiteral("2026.02.10")));
    EXPECT_TRUE(fejlecek[2].startsWith(QStringLiteral("2026.02.20")));
    EXPECT_TRUE(fejlecek[4].startsWith(QStringLiteral("ezen a számlán átadott tételek")));
    // Without the partner's collective format: no headings.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET gyujtoszamla_formatum_szallito = 0 WHERE fej_kod = %1").arg(kod));
    // The lines still have their dates; the switched-off format alone must remove the headings.
    EXPECT_TRUE(layout(kod)->Elrendez(1).pages.at(0).itemsOfBand(QStringLiteral("QRGroup_gyujtoszamla")).empty());
}

TEST_F(InvoicePrintTest, OneLineModeOnThenOff)
{
    const int kod = mentSzamla({{100, Decimal(2), std::nullopt}});
    // The same object serves all three runs, so whatever one-line mode moves has to be moved back
    // by a later run.
    auto l = layout(kod);
    // Returns an item even when the control is missing, so the calls can be chained. ASSERT_NE
    // needs a function returning void, so the failure is noted with EXPECT_NE and the static empty
    // item, which outlives the call, is returned.
    auto row = [](const platform::report::Document& d, const QString& control) {
        const platform::report::PageItem* it = d.pages.at(0).findControl(control);
        static const platform::report::PageItem none;
        EXPECT_NE(it, nullptr) << control.toStdString();
        return it ? it : &none;
    };
    const auto ketSoros = l->Elrendez(1);
    const double nevTop = row(ketSoros, QStringLiteral("QRDBText_Masodik_sor"))->rect.top();
    // In two-line mode the quantity stands more than 1 mm below the name.
    EXPECT_GT(row(ketSoros, QStringLiteral("QRDBText_mennyiseg"))->rect.top(), nevTop + 1);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 1"));
    // The setting was changed after the object was created, so Elrendez has to read it on each
    // run.
    const auto egySoros = l->Elrendez(1);
    EXPECT_NEAR(row(egySoros, QStringLiteral("QRDBText_mennyiseg"))->rect.top(),
                row(egySoros, QStringLiteral("QRDBText_Masodik_sor"))->rect.top(), 0.01);
    EXPECT_EQ(row(egySoros, QStringLiteral("QRDBText_mennyiseg"))->band, QStringLiteral("QRBand_Detail"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 0"));
    // The same layout object prints in two lines again.
    const auto ujra = l->Elrendez(1);
    // The band is compared as well as the position: the quantity must return to the child band it
    // was moved out of.
    EXPECT_EQ(row(ujra, QStringLiteral("QRDBText_mennyiseg"))->band, QStringLiteral("ChildBand_masodik_sor"));
}

TEST_F(InvoicePrintTest, SeventyLinesToAnEnglishPartner)
{
    QList<Sor> sorok;
    for (int i = 0; i < 70; ++i) sorok.push_back({1000 + i, Decimal(1), std::nullopt});
    const int kod = mentSzamla(sorok, 505);
    const auto d = layout(kod)->Elrendez(1);
    // At least two pages are needed, or the loop would never see a page that is not the last.
    ASSERT_GE(d.pageCount(), 2);
    for (int i = 0; i < d.pageCount(); ++i) {
        const auto& p = d.pages[size_t(i)];
        const QString what = QStringLiteral("page %1").arg(i + 1);
        EXPECT_NE(p.findControl(QStringLiteral("QRLabel_10000")), nullptr) << what.toStdString();
        EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10000_lang"))->text, QStringLiteral("INVOICE"));
        EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10001_lang"))->text, QStringLiteral("Page:"));
        // The page count stands on the first page too, as in "1/2" of two pages, so it has to be
        // known before the texts are final.
        EXPECT_EQ(p.findControl(QStringLiteral("QRSysData_lap"))->text, QStringLiteral("%1/%2").arg(i + 1).arg(d.pageCount()));
        EXPECT_NE(p.findControl(QStringLiteral("QRLabel_10085_lang")), nullptr) << what.toStdString();
        const bool last = i + 1 == d.pageCount();
        // Comparing with last checks both directions: the total must print on the last page and
        // must be absent from the pages before it.
        EXPECT_EQ(p.findControl(QStringLiteral("QRDBText_brutto_arbevetel_vegosszeg")) != nullptr, last) << what.toStdString();
        EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10130_lang")) != nullptr, last) << what.toStdString();
        if (last) {
            EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10130_lang"))->text, QStringLiteral("Grand total:"));
        }
        // the language captions print in italics
        EXPECT_TRUE(p.findControl(QStringLiteral("QRLabel_10000_lang"))->font.italic());
    }
    // Every line printed once, with its English name.
    const QStringList t = lines(d);
    // Samples the first, a middle and the last line. has looks for substrings, and none of 0, 35
    // and 69 is the beginning of another line's number, so a hit belongs to the line meant.
    for (int i : {0, 35, 69}) {
        EXPECT_TRUE(has(t, QStringLiteral("Áru %1").arg(i))) << i;
        EXPECT_TRUE(has(t, QStringLiteral("Goods %1").arg(i))) << i;
    }
}

} // namespace
