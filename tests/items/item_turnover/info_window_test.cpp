// The item information window: the counter's search, the hot prices, the
// pictures' counter and the chosen partner's price.
#include <QtCore/QRegularExpression>
#include <functional>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/z_query.h"
#include "items/rules/tetel_info.h"
#include "items/tetel_info_ablak_form.h"
#include "support/firm_fixture.h"

namespace {

// The rows are chosen to tell the searches apart. 101 and 102 share the prefix Alm, 103 begins
// with 500 so that a percent sign taken as a wildcard would find it, and the barcode of 112
// differs from the others within the searched prefix. Price 2 is marked hot, and 101 has a price
// of both kinds.
const char* const kTetelek = R"SQL(
UPDATE egysegarak SET forro_ar = 1 WHERE kod = 2;
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, vonalkod, szoveges_kod) VALUES
  (101, 'Alma', 1, 1, 1, 1, '5990001', 'ALM'),
  (102, 'Almás pite', 1, 1, 1, 1, '5990002', 'PIT'),
  (103, '500 g liszt', 1, 1, 1, 1, '5990003', 'LIS'),
  (112, 'Körte', 1, 1, 1, 1, '5990012', 'KOR');
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES
  (101, 1, 100, 1234.5, 1), (101, 2, 80, 101.6, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto;
INSERT INTO tetel_kepek (tetel_kod, nev, tipus, alapertelmezett) VALUES (101, 'elöl', 1, 0), (101, 'hátul', 2, 0);
)SQL";

class InfoWindowTest : public testsupport::FirmTest {
protected:
    InfoWindowTest() : FirmTest("item_info") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // The rows go in before the form is built, so whatever it reads at opening already
        // includes them.
        conn().execScript(QString::fromUtf8(kTetelek));
        form = std::make_unique<items::Ttetel_info_ablakForm>(dm());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // QApplication::focusWidget() refers to the active window, and the search test relies on
        // it.
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        // The form was built on dm(), so it is destroyed before the base class tears the fixture
        // down.
        form.reset();
        FirmTest::TearDown();
    }
    // Works like typing into a field and pressing Return, which starts the search. The other
    // fields keep their text, so a test has to clear those that would interfere.
    void enter(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Reads the expected list from the database instead of naming it, so items that the fixture
    // itself brings are counted too. The sorting matters because the lists are compared in order.
    QList<int> allButZero()
    {
        QList<int> out;
        const platform::db::Result r = conn().exec(QStringLiteral("SELECT kod FROM tetel WHERE kod <> 0 ORDER BY kod"));
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0).toInt();
        return out;
    }
    std::unique_ptr<items::Ttetel_info_ablakForm> form;
};

TEST_F(InfoWindowTest, SearchFindsByPrefixAndTheCodeWins)
{
    struct Eset {
        const char* what;
        std::function<QLineEdit*()> mezo;
        QString text;
        QList<int> want;
    };
    const Eset esetek[] = {
        {"name prefix, any case", [this] { return form->Edit_nev; }, QStringLiteral("alm"), {101, 102}},
        {"name inside does not match", [this] { return form->Edit_nev; }, QStringLiteral("pite"), {}},
        {"a percent sign is literal", [this] { return form->Edit_nev; }, QStringLiteral("50%"), {}},
        {"barcode prefix", [this] { return form->Edit_vonalkod; }, QStringLiteral("599000"), {101, 102, 103}},
        {"text code", [this] { return form->Edit_szoveges_kod; }, QStringLiteral("pi"), {102}},
        {"code", [this] { return form->Edit_kod; }, QStringLiteral("112"), {112}},
        {"a code that is no number", [this] { return form->Edit_kod; }, QStringLiteral("12a"), {}},
    };
    for (const Eset& e : esetek) {
        // Clears all four fields, since a code left from an earlier case would win over the name.
        for (QLineEdit* m : {form->Edit_nev, form->Edit_vonalkod, form->Edit_szoveges_kod, form->Edit_kod}) m->clear();
        enter(e.mezo(), e.text);
        EXPECT_EQ(form->info().talalatok(), e.want) << e.what;
        // The cursor stays in the field after a search, even when nothing was found.
        EXPECT_EQ(QApplication::focusWidget(), e.mezo()) << e.what;
    }
    // Every field empty: every item but code 0.
    form->Edit_kod->clear();
    enter(form->Edit_nev, QString());
    EXPECT_EQ(form->info().talalatok(), allButZero());

    // A code filled in wins over the name and empties it.
    form->Edit_nev->setText(QStringLiteral("Alma"));
    // The name still says Alma, which is item 101, so getting 102 alone shows that the name was
    // left out of the search.
    enter(form->Edit_kod, QStringLiteral("102"));
    EXPECT_EQ(form->info().talalatok(), QList<int>{102});
    EXPECT_TRUE(form->Edit_nev->text().isEmpty());
    // The code is shown padded with zeros to eight digits.
    EXPECT_EQ(form->DBEdit_kod->text(), QStringLiteral("00000102"));
    EXPECT_EQ(form->DBEdit_nev->text(), QStringLiteral("Almás pite"));
}

TEST_F(InfoWindowTest, HotPricesPicturesAndThePartnersPrice)
{
    enter(form->Edit_kod, QStringLiteral("101"));
    // Held by reference, so the record counts below follow each switch between hiding and showing
    // the hot price.
    TZQuery& arak = form->info().Tetel_egysegarZQuery();
    EXPECT_EQ(arak.recordCount(), 1); // the hot wholesale price is hidden
    EXPECT_TRUE(form->Arfelfed->isVisible());
    // The two actions take turns: showing the hot price makes Arelrejtes visible and hides
    // Arfelfed.
    form->Arfelfed->trigger();
    EXPECT_EQ(arak.recordCount(), 2);
    EXPECT_TRUE(form->Arelrejtes->isVisible());
    EXPECT_FALSE(form->Arfelfed->isVisible());
    form->Arelrejtes->trigger();
    EXPECT_EQ(arak.recordCount(), 1);

    EXPECT_EQ(form->Label_kep_szamlalo->text(), QStringLiteral("1 / 2"));
    QTest::mouseClick(form->Button_kep_kovetkezo, Qt::LeftButton);
    EXPECT_EQ(form->Label_kep_szamlalo->text(), QStringLiteral("2 / 2"));

    // No partner: the price list's gross price, whole, with ",-".
    const QString ar = form->Label_partner_ar->text();
    EXPECT_TRUE(ar.endsWith(QStringLiteral(",-"))) << ar.toStdString();
    QString digits = ar;
    // Drops everything but the digits, so the check does not depend on a thousands separator. The
    // stored 1234.5 becomes 1234, the half going to the even neighbour; 1235 or 12345 would mean
    // another rounding or printed decimals.
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    EXPECT_EQ(digits, QStringLiteral("1234"));

    // Moving on reads the next item; it has no pictures.
    form->Edit_kod->clear();
    // Alm finds 101 and 102 in that order, so one step forward lands on 102. The code field was
    // emptied first because its 101 would have won.
    enter(form->Edit_nev, QStringLiteral("Alm"));
    QTest::mouseClick(form->Button_kovetkezo, Qt::LeftButton);
    // The position counts from zero, so 1 is the second hit.
    EXPECT_EQ(form->info().aktualis(), 1);
    EXPECT_EQ(form->DBEdit_nev->text(), QStringLiteral("Almás pite"));
    EXPECT_EQ(form->Label_kep_szamlalo->text(), QStringLiteral("0 / 0"));
}

TEST_F(InfoWindowTest, AServiceListsNoStockRowsButItsTotalsCountThemAll)
{
    exec(QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1)"));
    // In both rows the stock is the free plus the reserved quantity, 7 = 5 + 2 and 4 = 3 + 1, so
    // each label can be traced to its column.
    exec(QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad, foglalt) VALUES "
                        "(101, 1, 7, 5, 2), (112, 1, 4, 3, 1)"));
    // Type 0 makes 112 a service while its stock row stays. The grid then lists nothing for it,
    // yet the labels still show that row's 3 and 1.
    exec(QStringLiteral("UPDATE tetel SET tetel_tipus = 0 WHERE kod = 112"));
    enter(form->Edit_kod, QStringLiteral("101"));
    EXPECT_EQ(form->DBGrid_raktar->model()->rowCount(), 1);
    EXPECT_EQ(form->Label_szabad->text(), QStringLiteral("5"));
    enter(form->Edit_kod, QStringLiteral("112"));
    EXPECT_EQ(form->DBGrid_raktar->model()->rowCount(), 0);
    EXPECT_EQ(form->Label_szabad->text(), QStringLiteral("3"));
    EXPECT_EQ(form->Label_foglalt->text(), QStringLiteral("1"));
    // The type box names the item types up to the delivery item.
    EXPECT_EQ(form->DBComboBox_tipus->currentText(), QStringLiteral("Szolgáltatási tétel"));
    // The count is asserted first because the next line reads index 9, the last of the ten
    // entries.
    ASSERT_EQ(form->DBComboBox_tipus->count(), 10);
    EXPECT_EQ(form->DBComboBox_tipus->itemText(9), QStringLiteral("Szállítás / Futár tétel"));
}

} // namespace
