// Stand-in for stages 3 to 7 while they are written elsewhere: the item,
// the goods receipt and the cash invoice paid on the spot and printed with
// its archive copies, made by the program's own headless code.

#include "dev_prepare_r3.h"

#include "data/dm.h"
#include "data/document_builder.h"
#include "documents/entry/document_session.h"
#include "platform/db/dataset.h"
#include "road_print.h"

namespace road {

namespace {

// Copies a demo item, receives goods through the document builder, then invoices them through a
// document session, passing keys along in road.state. Both documents fill their head through this
// helper, which starts an edit only when the table is browsing, so consecutive calls share one
// edit until the caller posts it.
void head(platform::db::MemTable& h, const char* field, const QVariant& v)
{
    if (h.state() == platform::db::DatasetState::Browse) h.edit();
    h.fieldByName(QString::fromLatin1(field)).setValue(v);
}

} // namespace

// Needs road.state.partner set to a numeric key beforehand. std::stoi throws on text that is not a
// number, so a lookup that yields no key stops the run there.
void DevPrepareR3(Road& road)
{
    TDM& dm = TDM::instance();
    // 3. The item, as a copy of a demo 27 % stock item.
    road.exec("INSERT INTO tetel (lang_0000040e, tetel_tipus, afa_kulcs, mennyisegi_egyseg, tizedesjegy, fajta1, fajta2, "
              "fajta3, fajta4, fajta5, fajta6, utolsobeszerzesiar, arlistaban, webboltban, c_userid) "
              "SELECT 'Térkő szürke', tetel_tipus, afa_kulcs, mennyisegi_egyseg, tizedesjegy, fajta1, fajta2, fajta3, "
              "fajta4, fajta5, fajta6, 500, 1, 1, 'admin' FROM tetel WHERE lang_0000040e = 'Kávé őrölt'");
    road.state.item = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Térkő szürke'");
    // Here the gross price is the round one: 1000 / 1.27 gives a net price of 787.4016. An UPDATE
    // adds no row, so the item must already have its retail price row by now.
    road.exec("UPDATE tetel_egysegar p SET egysegar = round(1000 / 1.27, 4), egysegar_brutto = 1000, afa_kulcs = 1 "
              "FROM egysegarak e WHERE p.tetel_kod = " + road.state.item +
              " AND p.egysegar_kod = e.kod AND e.lang_0000040e = 'Kiskereskedelmi ár'");
    const int item = std::stoi(road.state.item);
    const int kave = std::stoi(road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Kávé őrölt'"));
    const int tej = std::stoi(road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Tej 2,8%'"));
    const int raktar = std::stoi(road.scalar("SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár'"));

    // 4. The goods receipt.
    {
        auto b = docbuild::create();
        ASSERT_TRUE(b);
        b->openAutomatic(1);
        auto& h = b->FejMemoryTable();
        head(h, "mozgasnem_kod", 1);
        head(h, "cel_raktar_kod", raktar);
        head(h, "partner_kod", std::stoi(road.scalar("SELECT kod FROM partner WHERE nev = 'Alföldi Élelmiszer Zrt.'")));
        h.post();
        b->addLine(item, platform::Decimal(10), platform::Decimal(5000));
        b->addLine(kave, platform::Decimal(20), platform::Decimal(23800));
        b->addLine(tej, platform::Decimal(20), platform::Decimal(5200));
        const TBizonylat bevet = b->Rogzites();
        ASSERT_NE(bevet.kod, 0) << b->refusalText().toStdString();
    }

    // 5.-7. The invoice, saved as on screen and printed.
    documents::entry::DocumentSession s(dm);
    s.installActionHandlers();
    s.pressTypeButton(5);
    s.FormShow();
    // Called directly instead of waiting for a timer to fire, and before the partner and the lines
    // are entered.
    s.Timer5Timer();
    TPartnerInfo partner;
    dm.GetPartnerInfo(std::stoi(road.state.partner), 0, 0, partner);
    s.Partner_rogzitese_a_bizonylatra(partner);
    head(s.FejMemoryTable, "forras_raktar_kod", raktar);
    head(s.FejMemoryTable, "penzeszkoz_kod",
         std::stoi(road.scalar("SELECT kod FROM penzeszkoz_nevek WHERE lang_0000040e = 'Házipénztár'")));
    s.FejMemoryTable.post();
    // Each quantity stays within what the receipt brought in: 3 of 10, 2 of 20 and 5 of 20.
    for (auto [kod, db] : {std::pair{item, 3}, std::pair{kave, 2}, std::pair{tej, 5}}) {
        s.MemoryTable.append();
        QString progress;
        s.GetTetelData(kod, progress);
        s.MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(platform::Decimal(db));
        s.MemoryTable.post();
    }
    // The totals are refreshed once the last line is posted, so that they cover all three.
    s.RefreshOsszeg();
    s.setInteractive(true);
    // The question comes up inside NyomtatasExecute, so its answer has to be registered before
    // that call. The print dialog's answerer must likewise exist by then, and its count is checked
    // afterwards.
    road.boxes.expect(QStringLiteral("Készpénzel/bankkártyával azonnal fizetve?"), DialogButton::Yes);
    PrintDialogAnswer printDialog;
    ASSERT_TRUE(s.NyomtatasExecute());
    EXPECT_EQ(printDialog.answered, 1);
    // Reached only when printing succeeded; otherwise the ASSERT has returned and the invoice key
    // and number are not set here. Both are read before the session is closed.
    road.state.invoice = std::to_string(s.UtolsoBizonylat.kod);
    road.state.invoiceNumber = s.UtolsoBizonylat.bizonylatszam.toStdString();
    s.FormClose();
}

} // namespace road
