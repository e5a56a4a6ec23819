// Development stand-in for stages 3 and 4 while they are written elsewhere:
// the new item and the goods receipt made headlessly, leaving the state the
// real stages leave (dropped when the real stages run).

#include "road.h"

#include "data/dm.h"
#include "data/document_builder.h"
#include "platform/db/mem_table.h"

namespace road {

// Adds one item and its price by plain SQL, then saves a receipt for it and two demo items through
// the document builder. The item comes first: its key, kept as text in road.state.item, goes into
// the price row, and the receipt finds the item by name. The builder is opened, its head filled
// and posted, the lines added, then saved. A failed ASSERT leaves this function only, so the
// caller must check for it.
void DevPrepareR2(Road& road)
{
    // 3. "Térkő szürke": db, stock item, 27 %, list price 1 000.
    road.exec("INSERT INTO tetel (lang_0000040e, tetel_tipus, afa_kulcs, mennyisegi_egyseg, tizedesjegy, "
              "fajta1, fajta2, fajta3, fajta4, fajta5, fajta6, c_userid, c_date, c_time) "
              "SELECT 'Térkő szürke', 1, 1, 1, 2, "
              "(SELECT kod FROM tetel_fajtak WHERE fajta_kod = 1 AND ures = 1), "
              "(SELECT kod FROM tetel_fajtak WHERE fajta_kod = 2 AND ures = 1), "
              "(SELECT kod FROM tetel_fajtak WHERE fajta_kod = 3 AND ures = 1), "
              "(SELECT kod FROM tetel_fajtak WHERE fajta_kod = 4 AND ures = 1), "
              "(SELECT kod FROM tetel_fajtak WHERE fajta_kod = 5 AND ures = 1), "
              "(SELECT kod FROM tetel_fajtak WHERE fajta_kod = 6 AND ures = 1), 'admin', current_date, "
              "localtime(0)");
    road.state.item = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Térkő szürke'");
    // The gross price is the net one plus 27 %: 1000 * 1.27 = 1270. If the item already has a row
    // for egysegar_kod 1, that row is overwritten instead of the insert failing on a duplicate
    // key.
    road.exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES (" +
              road.state.item +
              ", 1, 1000, 1270, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
              "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, "
              "afa_kulcs = EXCLUDED.afa_kulcs");

    // 4. One goods receipt: 10, 20 and 20.
    auto b = docbuild::create();
    ASSERT_TRUE(b);
    b->openAutomatic(1);
    auto& head = b->FejMemoryTable();
    head.edit();
    head.fieldByName("partner_kod").setValue(
        QString::fromStdString(road.scalar("SELECT kod FROM partner WHERE nev = 'Alföldi Élelmiszer Zrt.'")).toInt());
    head.fieldByName("mozgasnem_kod").setValue(1);
    // A warehouse the head already holds is kept; only a 0 is filled in.
    if (head.fieldByName("cel_raktar_kod").asInteger() == 0)
        head.fieldByName("cel_raktar_kod").setValue(
            QString::fromStdString(road.scalar("SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár'"))
                .toInt());
    head.post();
    // The name is put into the SQL text as it stands, so it must hold no apostrophe.
    const auto kod = [&](const std::string& nev) {
        return QString::fromStdString(road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = '" + nev + "'")).toInt();
    };
    b->addLine(kod("Térkő szürke"), platform::Decimal(10), platform::Decimal(600));
    b->addLine(kod("Kávé őrölt"), platform::Decimal(20), platform::Decimal(1190));
    b->addLine(kod("Tej 2,8%"), platform::Decimal(20), platform::Decimal(260));
    const TBizonylat saved = b->Rogzites();
    // A key of 0 means the save was refused, and the builder's reason is printed with the failure.
    ASSERT_NE(saved.kod, 0) << b->refusalText().toStdString();
}

} // namespace road
