// The road, stage 3: "Tételtörzs karbantartás", a new stock item at 27 %
// with a list price of 1 000.

#include "road.h"

#include <QtWidgets/QTabWidget>

#include "items/tetel_form.h"

namespace road {

void StageNewItem(Road& road)
{
    road.checker->begin();
    bool shown = false;
    QString typeOnScreen, vatOnScreen, unitOnScreen;
    road.onWindow("TTetelForm", [&](QWidget& w) {
        auto& form = static_cast<items::TTetelForm&>(w);
        shown = true;
        // A new item: the window offers the firm's defaults (goods, the
        // default VAT key and unit), the user types its name and customs
        // code and checks the rest.
        QTest::keyClick(form.DBGridMAIN, Qt::Key_Insert);
        QTest::mouseClick(form.DBEdit_nev, Qt::LeftButton);
        typeText(form.DBEdit_nev, "Térkő szürke");
        form.DBComboBox_tetel_tipus->setFocus();
        QTest::keyClick(form.DBComboBox_tetel_tipus, Qt::Key_Home);
        QTest::keyClick(form.DBComboBox_tetel_tipus, Qt::Key_Down); // "Áru"
        typeOnScreen = form.DBComboBox_tetel_tipus->currentText();
        QTest::mouseClick(form.DBEdit_tetel_azonosito, Qt::LeftButton);
        typeText(form.DBEdit_tetel_azonosito, "6810");
        vatOnScreen = form.DBEdit_afa_kulcs->text();
        unitOnScreen = form.DBEdit_mennyisegi_egyseg->text();
        QTest::mouseClick(form.BitBtnPost, Qt::LeftButton);

        // Saved without a price, the item opens its price tab on the first
        // price kind (the retail price in forints): the net list price.
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet_Egysegarak);
        EXPECT_TRUE(form.DBEdit_Egysegar->isVisible());
        QTest::mouseClick(form.DBEdit_Egysegar, Qt::LeftButton);
        form.DBEdit_Egysegar->selectAll();
        typeText(form.DBEdit_Egysegar, "1000");
        QTest::mouseClick(form.BitBtnPost, Qt::LeftButton);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    MenuForm->MenuAction("Tteltrzskarbantarts1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(typeOnScreen.toStdString(), "Áru");
    EXPECT_EQ(vatOnScreen.toStdString(), road.scalar("SELECT kod FROM afa_kulcs WHERE afakulcs = 27"));
    EXPECT_EQ(unitOnScreen.toStdString(), road.scalar("SELECT kod FROM mennyisegi_egyseg WHERE lang_0000040e = 'db'"));

    road.state.item = road.scalar("SELECT kod FROM tetel WHERE lang_0000040e = 'Térkő szürke'");
    ASSERT_FALSE(road.state.item.empty());
    const std::string retail = road.scalar("SELECT kod FROM egysegarak WHERE lang_0000040e = 'Kiskereskedelmi ár'");
    const std::string wholesale = road.scalar("SELECT kod FROM egysegarak WHERE lang_0000040e = 'Nagykereskedelmi ár'");
    const std::string euro = road.scalar("SELECT kod FROM egysegarak WHERE lang_0000040e = 'Euró ár'");
    const std::string vat = road.scalar("SELECT kod FROM afa_kulcs WHERE afakulcs = 27");
    const std::string& item = road.state.item;
    EXPECT_TRUE(road.checker->end(
        StageExpectation()
            .added("tetel", {{{"lang_0000040e", "Térkő szürke"},
                              {"tetel_tipus", "1"},
                              {"afa_kulcs", vat},
                              {"mennyisegi_egyseg", road.scalar("SELECT kod FROM mennyisegi_egyseg WHERE "
                                                                "lang_0000040e = 'db'")},
                              {"tetel_azonosito_kod", "6810"},
                              {"hasznalatban", "1"},
                              {"c_userid", "admin"}}})
            // One price row per price kind; the list price on the retail one,
            // gross by the 27 % rate.
            .added("tetel_egysegar", {{{"tetel_kod", item}, {"egysegar_kod", retail}, {"egysegar", "1000.0000"},
                                       {"egysegar_brutto", "1270.0000"}, {"afa_kulcs", vat}},
                                      {{"tetel_kod", item}, {"egysegar_kod", wholesale}, {"egysegar", "0.0000"},
                                       {"egysegar_brutto", "0.0000"}},
                                      {{"tetel_kod", item}, {"egysegar_kod", euro}, {"egysegar", "0.0000"},
                                       {"egysegar_brutto", "0.0000"}}})
            .added("_masterlog", {{{"muvelet", "TÉTEL"}, {"felhasznalo", "admin"}},
                                  {{"muvelet", "TÉTEL, EGYSÉGÁR"}, {"felhasznalo", "admin"}}})));
    EXPECT_EQ(road.scalar("SELECT leiras FROM _masterlog WHERE muvelet = 'TÉTEL' ORDER BY kod DESC LIMIT 1")
                  .rfind("Új tétel rögzítve: Térkő szürke", 0),
              0u);
    EXPECT_EQ(road.scalar("SELECT leiras FROM _masterlog WHERE muvelet = 'TÉTEL, EGYSÉGÁR' ORDER BY kod DESC LIMIT 1"),
              "Módosítás rögzítve: Kiskereskedelmi ár (HUF); 1000");
    ++road.stagesDone;
}

} // namespace road
