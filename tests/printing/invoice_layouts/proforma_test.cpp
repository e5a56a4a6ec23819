// The proforma invoice: its one title, the cancelling remark, the mailed
// PDF and the copies after it, text lines and the discount detail.

#include "layouts_fixture.h"
#include "printing/proformabizonylat.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace layouttest;
using printing::TQuickRep_proformabizonylat;

namespace {

// Turns saved invoices into proformas and checks their page, their mail and their paper copies, in
// places against the ordinary invoice layout on the same document. The proforma helper supplies
// the key, SQL sets the case, and the layout is then arranged or printed. Some tests change the
// owner's tax number or the shared setup row. There is no TearDown here to undo that, so the tests
// for columns and rounding restore those values themselves.
class ProformaTest : public LayoutTest {
protected:
    int proforma(const QList<Sor>& s = {{100, Decimal(2), std::nullopt}, {101, Decimal(1), std::nullopt}})
    {
        const int kod = mentSzamla(s);
        exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 9 WHERE kod = %1").arg(kod));
        return kod;
    }
};

} // namespace

TEST_F(ProformaTest, OneTitleAndTheCancellingRemark)
{
    const int eredeti = proforma();
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(eredeti));
    const int storno = proforma();
    // Both %1 places take the original's key. The source fields are filled in on purpose: the
    // later check that PRO-1 is not printed would mean nothing if they were empty.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = %1, brutto_arbevetel_vegosszeg = -1000, "
                        "forras_bizonylat_kod = %1, forras_bizonylat_fajta = 9, forras_bizonylat = 'PRO-1' WHERE kod = %2")
             .arg(eredeti)
             .arg(storno));
    const auto p = layoutOf<TQuickRep_proformabizonylat>(storno)->Elrendez(1).pages.at(0);
    // The whole text is compared, so a second title or a translation after it would fail.
    EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10000"))->text, QStringLiteral("PRO FORMA SZÁMLA"));
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Ez a számla sztornózza a ") + szam + QStringLiteral(" számú számlát!")))
        << joined(p.textLines()).toStdString();
    // No source sentence, no stock-document column, no paid stamp or QR code.
    EXPECT_FALSE(has(p.textLines(), QStringLiteral("PRO-1")));
    EXPECT_FALSE(has(p.textLines(), QStringLiteral("Rakt. bizonylat")));
    EXPECT_EQ(p.findControl(QStringLiteral("QRImage_QR")), nullptr);
    EXPECT_EQ(p.findControl(QStringLiteral("QRImage_fizetve")), nullptr);
}

TEST_F(ProformaTest, TextLinePrintsNoQuantityAndTheDiscountDetailIsFilledIn)
{
    const int kod = proforma();
    const QString sor = one(QStringLiteral("SELECT min(kod) FROM raktar_mozgas WHERE fej_kod = %1").arg(kod));
    // Type 10 makes the first line a text line: it keeps its name and gross amount but loses its
    // quantity, hence the counts 2, 1 and 2 below.
    exec(QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = 10 WHERE kod = %1").arg(sor));
    // The text line is left out, so just one line carries a discount and one detail text is
    // expected.
    exec(QStringLiteral("UPDATE raktar_mozgas SET netto_kedvezmeny = 500, lista_egysegar_netto = 1250 "
                        "WHERE fej_kod = %1 AND kod <> %2").arg(kod).arg(sor));
    const auto p = layoutOf<TQuickRep_proformabizonylat>(kod)->Elrendez(1).pages.at(0);
    // Two lines, one with a quantity.
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRDBText_Masodik_sor")).size(), 2u);
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRDBText_mennyiseg")).size(), 1u);
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRDBText_brutto_arbevetel")).size(), 2u);
    const auto kedv = itemsOf(p, QStringLiteral("QRExprMemo_kedv"));
    ASSERT_EQ(kedv.size(), 1u) << joined(p.textLines()).toStdString();
    // A brace left in the text would be a placeholder that was never filled in.
    EXPECT_FALSE(kedv[0]->text.contains(QLatin1Char('{'))) << kedv[0]->text.toStdString();
    EXPECT_TRUE(kedv[0]->text.contains(QStringLiteral("1 250,00"))) << kedv[0]->text.toStdString();
    EXPECT_TRUE(kedv[0]->text.contains(QStringLiteral(" %"))) << kedv[0]->text.toStdString();
}

TEST_F(ProformaTest, MailedOnceUnderItsOwnKindThenItsCopies)
{
    const int kod = proforma();
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    exec(QStringLiteral("INSERT INTO email_sablon (kod, sablonnev, level_targya, html, felado_nev, felado_email) "
                        "VALUES (2, 'Proforma', 'Proforma számla', '<p>Díjbekérő</p>', 'Lumaro Kft.', 'szamla@lumaro.hu') "
                        "ON CONFLICT (kod) DO NOTHING"));
    exec(QStringLiteral("UPDATE _setup_main SET email_sablon_proformaszamla = 2, profromaszamla_peldanyszam = 1"));
    struct Eset {
        const char* nev;
        bool emailben;
        int fizetesmod; // 2 is deferred
        int emailesPeldany;
        int papir;
        int level;
    };
    // Unmailed documents take the ordinary copy count of 1, mailed ones the separate count, here 0
    // or 2. The payment method varies to show that it changes neither.
    const Eset esetek[] = {
        {"plain", false, 1, 0, 1, 0},
        {"deferred: the same copies", false, 2, 0, 1, 0},
        {"mailed, no paper", true, 2, 0, 0, 1},
        {"mailed, two on paper", true, 1, 2, 2, 1},
    };
    for (const Eset& e : esetek) {
        // Files and letters pile up across prints, so both are emptied to let each case count its
        // own.
        m_out->files.clear();
        s_info->clear();
        emailben(e.emailben);
        exec(QStringLiteral("UPDATE raktar_mozgas_fej SET fizetesmod_kod = %1 WHERE kod = %2").arg(e.fizetesmod).arg(kod));
        exec(QStringLiteral("UPDATE _setup_main SET profromaszamla_peldanyszam_emaileseten = %1").arg(e.emailesPeldany));
        auto l = layoutOf<TQuickRep_proformabizonylat>(kod);
        l->Print_all(false);
        EXPECT_EQ(m_out->files.size(), e.papir) << e.nev;
        const auto sor = levelek();
        // ASSERT guards the front() calls below, which need a letter in the list.
        ASSERT_EQ(int(sor.size()), e.level) << e.nev;
        if (e.level) {
            EXPECT_EQ(sor.front().subject, QStringLiteral("Proforma számla")) << e.nev;
            // replace changes the string in place, so it works on a copy and szam stays as read.
            EXPECT_EQ(sor.front().fileName, QStringLiteral("Lumaro_Kft_PROFORMA_SZÁMLA_") + QString(szam).replace('/', '-'))
                << e.nev;
        }
        // Print_all leaves the layout without a document, so a second print needs the key set
        // again.
        EXPECT_EQ(l->BizonylatKod, 0) << e.nev;
    }
    emailben(false);
}

// The same two stored columns serve both layouts: the invoice puts the item name under tag 3, the
// proforma under tag 2.
TEST_F(ProformaTest, NameAndClassificationTakeEachOthersColumnTagsAgainstTheInvoice)
{
    const int kod = proforma();
    // The stored one-line columns of both kinds name tag 2 and tag 3 apart.
    for (int fajta : {5, 9})
        exec(QStringLiteral("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, caption) "
                            "VALUES (%1, 1, 2, 200, 'Kettes'), (%1, 2, 3, 150, 'Hármas')")
                 .arg(fajta));
    exec(QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 1"));
    struct Case {
        const char* name;
        platform::report::Page page;
        const char* nameCaption;
    };
    // Both pages are arranged while this array is filled and are stored by value, so the column
    // rows can be deleted before anything is checked.
    const Case cases[] = {
        {"invoice", layoutOf<printing::TQuickRep_szamlabizonylat>(kod)->Elrendez(1).pages.at(0), "Hármas"},
        {"proforma", layoutOf<TQuickRep_proformabizonylat>(kod)->Elrendez(1).pages.at(0), "Kettes"},
    };
    exec(QStringLiteral("DELETE FROM _reports_bizonylat"));
    exec(QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 0"));
    for (const Case& c : cases) {
        const auto* fejlec = c.page.findControl(QStringLiteral("QRLabel_10085")); // "Tétel megnevezése"
        ASSERT_NE(fejlec, nullptr) << c.name;
        EXPECT_EQ(fejlec->text, QString::fromUtf8(c.nameCaption)) << c.name;
        // The item name is printed under its own column's caption.
        const auto nevek = itemsOf(c.page, QStringLiteral("QRDBText_Masodik_sor"));
        ASSERT_FALSE(nevek.empty()) << c.name;
        // Tag 2 comes first and is 200 pixels wide, so the two columns start at different places
        // and a name under the wrong caption would show.
        EXPECT_NEAR(nevek.front()->rect.left(), fejlec->rect.left(), 0.01) << c.name;
        // The classification stays off in one-line mode.
        EXPECT_TRUE(itemsOf(c.page, QStringLiteral("QRLabel_10090")).empty()) << c.name;
    }
}

TEST_F(ProformaTest, TheRoundingLineIsLeftOutForOneOwnerOnly)
{
    const int kod = proforma();
    // Kept so that the last statement can put the owner's tax number back.
    const QString adoszam = one(QStringLiteral("SELECT adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    struct Case {
        const char* name;
        const char* owner;
        const char* kerekites;
        bool proformaLine;
        bool invoiceLine;
    };
    // The first two cases differ only in the tax number, and only the proforma reacts to it. In
    // the third, 0.004 is below the smallest printed unit of 0.01, so both layouts drop the line.
    const Case cases[] = {
        {"ordinary owner", "12345676-2-13", "0.40", true, true},
        {"owner without the line", "90417326-2-13", "0.40", false, true},
        {"under a fillér", "12345676-2-13", "0.004", false, false},
    };
    for (const Case& c : cases) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = $1"), {QString::fromLatin1(c.owner)});
        // The amount is bound as text, hence the cast to numeric.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = $1::numeric WHERE kod = $2"),
                       {QString::fromLatin1(c.kerekites), kod});
        const auto pf = layoutOf<TQuickRep_proformabizonylat>(kod)->Elrendez(1).pages.at(0);
        EXPECT_EQ(has(pf.textLines(), QStringLiteral("Kerekítés:")), c.proformaLine) << c.name;
        const auto sz = layoutOf<printing::TQuickRep_szamlabizonylat>(kod)->Elrendez(1).pages.at(0);
        EXPECT_EQ(has(sz.textLines(), QStringLiteral("Kerekítés:")), c.invoiceLine) << c.name;
        // The total follows either way.
        EXPECT_TRUE(has(pf.textLines(), QStringLiteral("Végösszesen:"))) << c.name;
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = $1"), {adoszam});
}
