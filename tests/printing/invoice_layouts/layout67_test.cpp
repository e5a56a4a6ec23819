// The custom layout 67 on invoices, export invoices and proformas:
// bilingual rows, plain issuer and buyer blocks, the order number, the kept
// line query, and totals on a document without lines.

#include <QtCore/QFile>

#include "data/storno_service.h"
#include "data/temp_folder.h"
#include "layouts_fixture.h"
#include "printing/exportszamlabizonylat.h"
#include "printing/proformabizonylat.h"
#include "printing/szamlabizonylat_egyedi.h"

using namespace layouttest;

namespace {

// Arranges documents with the layout 67 classes and reads the first page through its text lines,
// controls and bands. Export invoices and proformas start as ordinary invoices from mentSzamla and
// get their kind, 18 or 9, by an update before the layout is built. Much of the checking is for
// absence: findControl gives nullptr and itemsOfBand an empty list for something that was not
// placed.
class Layout67Test : public LayoutTest {};

} // namespace

TEST_F(Layout67Test, ACancellingInvoiceWithoutLinesPrintsItsTotals)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}});
    // Read from the original, because the cancelling sentence must quote this number and not the
    // new document's own.
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(kod));
    const int storno = stornoOf(dm()).BizonylatSztorno(kod, false, true);
    // A key of 0 means no cancelling document was made, and the updates below would then touch
    // nothing.
    ASSERT_NE(storno, 0);
    // Hiding every line leaves the layout with no item rows while the header keeps its totals,
    // which is the case under test.
    exec(QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(storno));
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET hivszam = 'REND-42' WHERE kod = %1").arg(storno));
    const auto p = layoutOf<printing::TQuickRep_szamlabizonylat_egyedi_67>(storno)->Elrendez(1).pages.at(0);
    EXPECT_FALSE(p.itemsOfBand(QStringLiteral("ChildBand_sum2")).empty()) << joined(p.textLines()).toStdString();
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Végösszesen / Végösszesen:")));
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Ez az okirat érvényteleníti a ") + szam + QStringLiteral(" számú számlát!")));
    // The order number among the document data, no stock document.
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Rendelés szám")));
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("REND-42")));
    EXPECT_FALSE(has(p.textLines(), QStringLiteral("Rakt. bizonylat")));
    EXPECT_TRUE(p.itemsOfBand(QStringLiteral("ChildBand6")).empty());
}

TEST_F(Layout67Test, ExportRowsPlainBlocksAndTheKeptLineQuery)
{
    const int kod = mentSzamla({{100, Decimal(2), std::nullopt}}, 505);
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 18 WHERE kod = %1").arg(kod));
    const QString sql =
        IniFunct::GetTempDir() + QStringLiteral("/QuickRep_exportszamlabizonylat_egyedi_67_Raktar_mozgasZReadOnlyQuery.sql");
    // A file left by an earlier run would satisfy the checks at the end, so only a fresh one may
    // be found there.
    QFile::remove(sql);
    // Arranging the page runs the line query, and that run writes the file read back below.
    const auto p = layoutOf<printing::TQuickRep_exportszamlabizonylat_egyedi_67>(kod)->Elrendez(1).pages.at(0);
    // Issuer and buyer as plain text.
    EXPECT_EQ(p.findControl(QStringLiteral("QRDBRichText_kiallito_sorok")), nullptr);
    const auto* vevo = p.findControl(QStringLiteral("QRDBText_vevo_sorok"));
    ASSERT_NE(vevo, nullptr);
    EXPECT_TRUE(vevo->text.contains(QStringLiteral("Buyer Ltd")));
    EXPECT_EQ(p.findControl(QStringLiteral("QRDBText_partner_kod")), nullptr);
    // The header row without stock document and warehouse; the payment
    // method and the unit with their translations after "/".
    EXPECT_FALSE(has(p.textLines(), QStringLiteral("Rakt. bizonylat")));
    EXPECT_EQ(p.findControl(QStringLiteral("QRDBText_forras_raktar_kod")), nullptr);
    const auto* fiz = p.findControl(QStringLiteral("QRDBText_fizetesmod_szla"));
    ASSERT_NE(fiz, nullptr);
    EXPECT_TRUE(fiz->text.contains(QStringLiteral(" / "))) << fiz->text.toStdString();
    // Two languages need a wide field; the width is in millimetres.
    EXPECT_GT(fiz->rect.width(), 40);
    const auto* mee = p.findControl(QStringLiteral("QRDBText_mee"));
    ASSERT_NE(mee, nullptr);
    EXPECT_TRUE(mee->text.contains(QStringLiteral(" / "))) << mee->text.toStdString();
    EXPECT_TRUE(p.itemsOfBand(QStringLiteral("ChildBand_Lang10")).empty());
    EXPECT_TRUE(p.itemsOfBand(QStringLiteral("ChildBand_Lang5")).empty());
    // The line query as it ran.
    QFile f(sql);
    // ASSERT stops here if the file was not written, since an empty text would pass the last check
    // for the wrong reason.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sql.toStdString();
    const QString szoveg = QString::fromUtf8(f.readAll());
    // The join shows which query ran: the lines come straight from the tables, without the
    // get_egyedi_megjegyzes call.
    EXPECT_TRUE(szoveg.contains(QStringLiteral("from raktar_mozgas rm, bizonylatszoveg bsz, afa_kulcs")));
    EXPECT_FALSE(szoveg.contains(QStringLiteral("get_egyedi_megjegyzes")));
}

TEST_F(Layout67Test, ProformaTitleAndTotalRow)
{
    const int kod = mentSzamla({{100, Decimal(1), std::nullopt}}, 505);
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 9 WHERE kod = %1").arg(kod));
    const auto p = layoutOf<printing::TQuickRep_proformabizonylat_67>(kod)->Elrendez(1).pages.at(0);
    const auto* cim = p.findControl(QStringLiteral("QRLabel_10000"));
    ASSERT_NE(cim, nullptr);
    EXPECT_TRUE(cim->text.startsWith(QStringLiteral("PROFORMA SZÁMLA / "))) << cim->text.toStdString();
    // The prefix alone would match even with nothing after the slash. Comparing the lengths proves
    // that a translation follows, without fixing its wording.
    EXPECT_GT(cim->text.size(), QStringLiteral("PROFORMA SZÁMLA / ").size());
    // Only the Hungarian half and the separator are matched, for the same reason.
    EXPECT_TRUE(has(p.textLines(), QStringLiteral("Végösszesen / "))) << joined(p.textLines()).toStdString();
    EXPECT_TRUE(p.itemsOfBand(QStringLiteral("ChildBand6")).empty());
}
