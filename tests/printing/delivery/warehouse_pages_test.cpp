// The stock document, the picking list and the consignment hand-over as
// laid out, against reviewed pictures (rewritten only with
// LUMARO_UPDATE_REFERENCES=1, looked at before committing).

#include "delivery_fixture.h"
#include "printing/delivery/atadas_atvetel.h"
#include "printing/delivery/komissio.h"
#include "printing/delivery/raktarmozgasbizonylat.h"
#include "support/page_reference.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace deliverytest;

namespace {

// Saves one document of three lines, fixes everything on it that would vary from run to run, and
// lays it out in three ways by changing its kind in the database. The single page that results is
// compared with a stored picture in the `reference` folder. The fixture adds nothing to its base,
// so the test itself has to switch the value setting off again.
class WarehousePagesTest : public DeliveryPrintTest {};

TEST_F(WarehousePagesTest, PagesMatchTheReviewedPictures)
{
    const QString mappa = QStringLiteral(LUMARO_SOURCE_DIR) + QStringLiteral("/tests/printing/delivery/reference");
    // One line has an agreed price of 900 and the others have none, so both sorts of line are on
    // the pictures.
    const int kod = ment({{100, Decimal(2), Decimal(900)}, {101, Decimal(3), std::nullopt}, {102, Decimal(1), std::nullopt}});
    // Numbers, dates, times and stocks fixed, so that the pages do not
    // depend on the order the tests ran in.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = 'SZ-2026/000045', "
                                                    "raktar_mozgas_bizonylat = 'R-2026/000045', kelte = DATE '2026-03-05', "
                                                    "telj_datum = DATE '2026-03-02', datum = DATE '2026-03-05', "
                                                    "c_time = TIMESTAMP '2026-03-05 09:30:00' WHERE kod = $1"),
                   {kod});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 10.5, forras_raktar_ujkeszlet = 40, "
                                                    "cel_raktar_ujkeszlet = 0 WHERE fej_kod = $1"),
                   {kod});
    // Sets the current stock of the same three items as well, so it agrees with the 40 stored on
    // the lines.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 40 WHERE raktar_kod = 1 AND tetel_kod IN (100, 101, 102)"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    // `lap` is a function and not a finished document, because the layout may be built only after
    // the kind has been changed.
    struct Eset {
        const char* kep;
        int fajta;
        std::function<platform::report::Document()> lap;
    };
    const Eset esetek[] = {
        {"stock_document", 6, [kod] { return layout<printing::TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1); }},
        {"picking_list", 104, [kod] { return layout<printing::TQuickRep_komissio>(kod)->Elrendez(1); }},
        {"consignment", 2, [kod] { return layout<printing::TQuickRep_bizomanybaadasbizonylat>(kod)->Elrendez(1); }},
    };
    for (const Eset& e : esetek) {
        // The three cases share one document, so its kind is rewritten just before `lap` runs.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = %1 WHERE kod = %2").arg(e.fajta).arg(kod));
        const auto d = e.lap();
        // Page 0 alone is compared, so a second page must not pass unnoticed.
        ASSERT_EQ(d.pageCount(), 1) << e.kep;
        EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QString::fromLatin1(e.kep))) << e.kep;
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 0"));
}

} // namespace
