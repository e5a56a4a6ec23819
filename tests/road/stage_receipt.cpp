// The road, stage 4: "Raktári bevét rögzítés", 10 of the new item and 20
// each of a 27 % and a 5 % demo item.

#include "road.h"

#include "documents/entry/window/raktarmozgas_form.h"
#include "items/tetel_form.h"

namespace road {

namespace {

// Replaces what an edit holds by `text`, as a user selecting it first would.
void retype(QWidget* edit, const QString& text)
{
    // The window opens a field once it has filled the line.
    for (int i = 0; i < 100 && !edit->isEnabled(); ++i) QTest::qWait(20);
    EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    typeText(edit, text);
}

// Chooses `text` in a look-up combo by the keyboard, as a user stepping
// through its list would.
void choose(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

// One line of the receipt: a new line, the item picked by name in the item
// window, then its quantity and net amount typed and the line posted.
void receiptLine(Road& road, TRaktarmozgasForm& form, const QString& name, const QString& quantity,
                 const QString& amount)
{
    road.onWindow("TTetelForm", [name](QWidget& w) {
        auto& items = static_cast<items::TTetelForm&>(w);
        retype(items.Edit_nev, name);
        QTest::keyClick(items.Edit_nev, Qt::Key_Return);
        QTest::keyClick(items.DBGridMAIN, Qt::Key_Return);
    });
    // The document window is active again once a picker is gone, as a
    // click on it would make it (the offscreen platform does not on its
    // own); its keys and focus changes need that.
    QApplication::setActiveWindow(&form);
    form.DBGridMAIN->setFocus();
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Insert);
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_tetel_nev")))->text(), name);
    retype(form.control(QStringLiteral("DBEdit_mennyiseg")), quantity);
    retype(form.DBEdit_Osszeg, amount);
    QTest::mouseClick(form.control(QStringLiteral("BitBtnPost")), Qt::LeftButton);
}

} // namespace

void StageGoodsReceipt(Road& road)
{
    road.checker->begin();
    bool shown = false;
    QString warehouse, movement;
    road.onWindow("TRaktarmozgasForm", [&](QWidget& w) {
        auto& form = static_cast<TRaktarmozgasForm&>(w);
        shown = true;
        // The window sets itself up for the kind just after it shows.
        for (int i = 0; i < 250 && form.session().profileKind() != 1; ++i) QTest::qWait(20);
        if (form.session().profileKind() != 1) {
            ADD_FAILURE() << "the window did not set itself up as a goods receipt";
            form.close();
            return;
        }
        // The supplier from the partner window.
        road.onWindow("TPartnerForm", [](QWidget& p) {
            auto& partners = static_cast<partners::TPartnerForm&>(p);
            retype(partners.Edit_nev, "Alföldi");
            QTest::keyClick(partners.Edit_nev, Qt::Key_Return);
            QTest::keyClick(partners.DBGridMAIN, Qt::Key_Return);
        });
        // A demo partner: its country is in the firm's country register, so
        // no box.
        QTest::mouseClick(form.control(QStringLiteral("SpeedButton_Partner")), Qt::LeftButton);
        EXPECT_EQ(form.DBEdit_partner_nev->text().toStdString(), "Alföldi Élelmiszer Zrt.");
        // The movement type and the warehouse the goods go into.
        choose(form.DBLookupComboBox_mn, QStringLiteral("Raktári bevét"));
        choose(form.DBLookupComboBox_cel, QStringLiteral("Központi raktár"));
        movement = form.DBLookupComboBox_mn->currentText();
        warehouse = form.DBLookupComboBox_cel->currentText();

        receiptLine(road, form, "Térkő szürke", "10", "6000");
        receiptLine(road, form, "Kávé őrölt", "20", "25000");
        receiptLine(road, form, "Tej 2,8%", "20", "5400");
        EXPECT_EQ(form.session().model().MemoryTable.recordCount(), 3);

        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key_F11);
        if (form.isVisible()) QTest::keyClick(&form, Qt::Key_Escape);
    });
    MenuForm->MenuAction("Raktribevtrgzts1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(movement.toStdString(), "Raktári bevét");
    EXPECT_EQ(warehouse.toStdString(), "Központi raktár");

    const std::string supplier = road.scalar("SELECT kod FROM partner WHERE nev = 'Alföldi Élelmiszer Zrt.'");
    const std::string central = road.scalar("SELECT kod FROM raktar_nevek WHERE lang_0000040e = 'Központi raktár'");
    const std::string receipt = road.scalar("SELECT kod FROM mozgasnem WHERE lang_0000040e = 'Raktári bevét'");
    const std::string bank = road.scalar("SELECT kod FROM penzeszkoz_nevek WHERE lang_0000040e = 'Bankszámla'");
    const std::string coffee = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Kávé őrölt'");
    const std::string milk = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Tej 2,8%'");
    const std::string& paving = road.state.item;
    const std::string today = road.scalar("SELECT current_date");
    const std::string year = road.scalar("SELECT extract(year FROM current_date)::int");
    const std::string header = road.scalar("SELECT max(kod) FROM raktar_mozgas_fej");
    // The stock series' first number; the receipt has no main number.
    const std::string stockNumber = year + "/0000001";
    auto line = [&](const std::string& item, const char* quantity, const char* amount, const char* unitPrice) {
        return testsupport::RowMatch{{"fej_kod", header},          {"tetel_kod", item},
                                     {"mennyiseg", quantity},      {"netto_osszeg", amount},
                                     {"netto_egysegar", unitPrice}, {"cel_raktar_kod", central},
                                     {"raktar_mozgas_bizonylat", stockNumber}};
    };
    // The stock and its average cost, the receipt's unit price.
    auto stock = [&](const std::string& item, const char* quantity, const char* cost) {
        return testsupport::RowMatch{{"tetel_kod", item},
                                     {"raktar_kod", central},
                                     {"keszlet", quantity},
                                     {"szabad", quantity},
                                     {"atl_atlagar", cost}};
    };
    // A demo item's stock after the receipt: its opening stock (coffee 50 at
    // 1190, milk 80 at 260) and the receipt's, at their average cost.
    auto grown = [&](const std::string& item, const char* quantity, const char* cost) {
        return std::make_pair(testsupport::RowMatch{{"tetel_kod", item}, {"raktar_kod", central}},
                              testsupport::RowMatch{{"keszlet", quantity},
                                                    {"szabad", quantity},
                                                    {"atl_mennyiseg", quantity},
                                                    {"atl_atlagar", cost}});
    };
    const auto [coffeeRow, coffeeNow] = grown(coffee, "70.0000", "1207.1429");
    const auto [milkRow, milkNow] = grown(milk, "100.0000", "262.0000");
    EXPECT_TRUE(road.checker->end(
        StageExpectation()
            .added("raktar_mozgas_fej", {{{"bizonylat_fajta", "1"},
                                          {"partner_kod", supplier},
                                          {"mozgasnem_kod", receipt},
                                          {"cel_raktar_kod", central},
                                          {"forras_raktar_kod", "0"},
                                          {"penzeszkoz_kod", bank},
                                          {"raktar_mozgas_bizonylat", stockNumber},
                                          {"bizonylatszam", "-"},
                                          {"netto_vegosszeg", "36400.00"},
                                          {"nav_kuldendo", "<null>"}}})
            .added("raktar_mozgas", {line(paving, "10.0000", "6000.00", "600.0000"),
                                     line(coffee, "20.0000", "25000.00", "1250.0000"),
                                     line(milk, "20.0000", "5400.00", "270.0000")})
            // The new item's first stock in the warehouse; the demo items' grows.
            .added("tetel_raktar", {stock(paving, "10.0000", "600.0000")})
            .changed("tetel_raktar", coffeeRow, coffeeNow)
            .changed("tetel_raktar", milkRow, milkNow)
            // Each item's last purchase price and its day.
            .changed("tetel", {{"kod", paving}},
                     {{"utolsobeszerzesiar", "600.0000"}, {"utolsobeszerzesiar_alap", "600.0000"},
                      {"utolsobeszerzesiardatuma", today}})
            .changed("tetel", {{"kod", coffee}},
                     {{"utolsobeszerzesiar", "1250.0000"}, {"utolsobeszerzesiar_alap", "1250.0000"},
                      {"utolsobeszerzesiardatuma", today}})
            .changed("tetel", {{"kod", milk}},
                     {{"utolsobeszerzesiar", "270.0000"}, {"utolsobeszerzesiar_alap", "270.0000"},
                      {"utolsobeszerzesiardatuma", today}})
            // One number taken, from the stock series alone.
            .added("szszb", {{{"bizonylat_fajta", "1"}, {"ev", year}, {"szam", "1"}}})
            .added("szszb_max", {{{"bizonylat_fajta", "1"}, {"ev", year}, {"szam", "1"}}})
            // The printed-text snapshot of the saved document.
            .added("bizonylatszoveg_fej", {{{"fej_kod", header}, {"partner_nev", "Alföldi Élelmiszer Zrt."},
                                            {"mozgasnem_nev", "Raktári bevét"}}})
            .added("bizonylatszoveg", {{{"nev", "Térkő szürke"}, {"mee", "db"}, {"afa_leiras", "27%"},
                                        {"tetel_azonosito_kod", "6810"}},
                                       {{"nev", "Kávé őrölt"}, {"afa_leiras", "27%"}},
                                       {{"nev", "Tej 2,8%"}, {"afa_leiras", "5%"}}})));
    EXPECT_EQ(road.scalar("SELECT count(*) FROM szszb_max WHERE bizonylat_fajta <> 1"), "0");
    ++road.stagesDone;
}

} // namespace road
