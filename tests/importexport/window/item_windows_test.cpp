// The item import and the price-list windows driven by clicks: a sheet
// mapped, loaded, checked and its new item made; a price list loaded and
// the matched item repriced, the window closing after.

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "importexport/window/arjegyzek_betoltes_form.h"
#include "importexport/window/tetel_import_form.h"
#include "platform/cells/cell_reader.h"
#include "support/firm_fixture.h"

namespace {

using platform::cells::Cell;
using platform::cells::Sheet;
using platform::ui::DialogButton;

class ItemWindowsTest : public testsupport::FirmTest {
protected:
    ItemWindowsTest() : FirmTest("item_windows") {}

    // Stores each cell as text, numbers too, so the import has to turn 1 or 1000 into numbers
    // itself. The first list becomes the header row.
    QString write(const std::vector<QStringList>& rows, const QString& name)
    {
        Sheet s;
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[size_t(r)].size(); ++c) s.set(r, c, Cell::text(rows[size_t(r)][c]));
        const QString path = m_root.filePath(name);
        EXPECT_TRUE(platform::cells::writeOds(path, s));
        return path;
    }
};

TEST_F(ItemWindowsTest, ItemSheetIsMappedLoadedCheckedAndItsNewItemMade)
{
    const QString path = write({{QStringLiteral("szoveges_kod"), QStringLiteral("lang_0000040e"),
                                 QStringLiteral("Vtsz"), QStringLiteral("afa_kulcs"), QStringLiteral("tetel_tipus"),
                                 QStringLiteral("mennyisegi_egyseg")},
                                {QStringLiteral("Z9"), QStringLiteral("Új csavar"), QStringLiteral("7318"),
                                 QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}},
                               QStringLiteral("tetelek.ods"));
    importexport::Ttetel_importForm w(dm());
    // Stands in for the file picker, so the click on SpeedButton2 goes on without a dialog. The
    // lambda refers to path, which has to live as long as w may call it.
    w.chooseFile = [&] { return path; };
    w.show();
    // "Vtsz" is not a field name: the mapping check names it.
    dialogs->expect(QStringLiteral("Hibák jegyzéke:\r- VTSZ/ITJ mező nincs definiálva (tetel_azonosito_kod)\r"));
    // The box comes up during the click, so its text is queued beforehand.
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    // There is one grid row for each sheet column, in sheet order. Row 2 is therefore the third
    // header, Vtsz, and the combo box for its field sits in grid column 1.
    ASSERT_EQ(w.DBGrid_mezok->rowCount(), 6);
    auto* mezo = qobject_cast<QComboBox*>(w.DBGrid_mezok->cellWidget(2, 1));
    ASSERT_NE(mezo, nullptr);
    // Each field offered by its name with its Hungarian caption beside it.
    const int vtsz = mezo->findData(QStringLiteral("tetel_azonosito_kod"));
    ASSERT_GE(vtsz, 0);
    EXPECT_EQ(mezo->itemText(vtsz), QStringLiteral("tetel_azonosito_kod – Tétel azonosító (VTSZ/SZJ)"));
    EXPECT_EQ(mezo->itemText(mezo->findData(QStringLiteral("lang_0000040e"))), QStringLiteral("lang_0000040e – Megnevezés"));
    mezo->setCurrentIndex(vtsz);
    QTest::mouseClick(w.betoltes, Qt::LeftButton);
    // The sheet has one header row and one data row, and the label counts both.
    EXPECT_EQ(w.Label_cnt->text(), QStringLiteral("2"));
    // A finished load is closed against a second one, and Torles is offered instead.
    EXPECT_FALSE(w.betoltes->isEnabled());
    EXPECT_TRUE(w.Torles->isEnabled());

    w.PageControl->setCurrentIndex(1);
    // The identifier field is chosen before the check list is asked for, as it decides how rows
    // are matched to items. No item has the code Z9 yet, so its row comes up red.
    w.ComboBox_azonosito->setCurrentText(QStringLiteral("szoveges_kod"));
    QTest::mouseClick(w.EllenorzoLista, Qt::LeftButton);
    ASSERT_EQ(w.DBGrid_tetelek->rowCount(), 1);
    EXPECT_EQ(w.DBGrid_tetelek->item(0, 1)->background().color(), QColor(Qt::red));

    // Only part of the message is compared, so further text in the box does not matter.
    dialogs->expect(QStringLiteral("Létrehozott új tételek: 1 db"), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    QTest::mouseClick(w.betoltes_inditas, Qt::LeftButton);
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang_0000040e || ':' || tetel_azonosito_kod FROM tetel WHERE szoveges_kod = 'Z9'")),
              QStringLiteral("Új csavar:7318"));
    // The list reopened: the row now has its item.
    EXPECT_NE(w.DBGrid_tetelek->item(0, 1)->background().color(), QColor(Qt::red));
}

TEST_F(ItemWindowsTest, PriceListIsLoadedAndTheMatchedItemRepriced)
{
    exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, szoveges_kod, tetel_tipus, hasznalatban, afa_kulcs)"
                        " VALUES (1, 'Csavar', 'C1', 1, 1, 1), (2, 'Anya', 'A1', 1, 1, 1)"));
    // VAT key 1 is what turns the net 1000 of the sheet into the gross 1270 checked at the end.
    exec(QStringLiteral("UPDATE tetel_egysegar SET afa_kulcs = 1"));
    const QString path = write({{QStringLiteral("Kód"), QStringLiteral("Ár")},
                                {QStringLiteral("C1"), QStringLiteral("1000")}},
                               QStringLiteral("arak.ods"));
    importexport::Tarjegyzek_betoltesForm w(dm());
    w.chooseFile = [&] { return path; };
    w.show();
    // The controls open step by step: Betoltes after a file is chosen, Inditas after a load. The
    // load in turn locks the item column, so it stays the one the rows were loaded with.
    EXPECT_FALSE(w.Inditas->isEnabled());
    QTest::mouseClick(w.SpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(w.Betoltes->isEnabled());
    w.ComboBox_tetel->setCurrentIndex(0);
    w.ComboBox_ar->setCurrentIndex(1);
    // Entry 4 identifies items by szoveges_kod, where C1 is item 1.
    w.ComboBox_tetel_azon->setCurrentIndex(4);
    dialogs->expect(importexport::ArjegyzekBetoltes::betoltesKerdes(), DialogButton::Yes);
    QTest::mouseClick(w.Betoltes, Qt::LeftButton);
    EXPECT_TRUE(w.Inditas->isEnabled());
    EXPECT_FALSE(w.ComboBox_tetel->isEnabled());

    // Both boxes come up inside the single trigger, first the question and then the closing
    // message, so both are queued before it.
    dialogs->expect(importexport::ArjegyzekBetoltes::atarazasKerdes(), DialogButton::Yes);
    dialogs->expect(importexport::ArjegyzekBetoltes::keszUzenet());
    w.Inditas->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT egysegar || '/' || egysegar_brutto FROM tetel_egysegar"
                                    " WHERE tetel_kod = 1 AND egysegar_kod = 1")),
              QStringLiteral("1000.0000/1270.0000"));
    // w still exists here, so the work rows are gone before its destructor runs.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _temp_betoltendo_arjegyzek")), 0);
}

} // namespace
