// The picking shelf assignment on screen: the pane's colour by what the
// number found, shelving a line through its edit table, the question when
// leaving a changed line, and the turning with its print.

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "../../../stocktaking/stocktaking/count_fixture.h"
#include "planning/shelves/window/komissio_polcozas_form.h"
#include "support/recorded_prints.h"
#include "data/numbering_service.h"

namespace counttest {
namespace {

using planning::shelves::Tkomissio_polcozasForm;
using platform::ui::DialogButton;

// Helpers for driving the real window against rows inserted by SQL. Documents here always go out
// of warehouse 1, and quantities are read back as whole numbers, which is enough for the amounts
// these tests shelve.
class PickingWindow : public CountTest {
protected:
    static int id(const QString& sql, const QVariantList& params) { return one(sql, params).toInt(); }
    static int document(int kind, const QString& szam)
    {
        return id(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, raktar_mozgas_bizonylat, bizonylatszam, "
                                 "forras_raktar_kod, cel_raktar_kod, partner_kod, kelte, telj_datum, fiz_hatarido, rendben) "
                                 "VALUES ($1, $2, $2, 1, 0, 504, current_date, current_date, current_date, 1) RETURNING kod"),
                  {kind, szam});
    }
    static int line(int fej, int tetel, const QString& q)
    {
        return id(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod) "
                                 "VALUES ($1, $2, $3::numeric, 1, 0) RETURNING kod"),
                  {fej, tetel, q});
    }
    static QString rows(int rm)
    {
        return one(QStringLiteral("SELECT coalesce(string_agg(polc_cim || '=' || mennyiseg::numeric(18,0), ' ' ORDER BY kod), '') "
                                  "FROM raktar_mozgas_polc WHERE rm_kod = $1"),
                   {rm});
    }
    static QString full(int n)
    {
        return numberingOf(dm()).GetBetujel(1) + QString::number(QDate::currentDate().year()) + QStringLiteral("/%1").arg(n, 7, 10, QLatin1Char('0'));
    }
    static void type(Tkomissio_polcozasForm& f, const QString& text)
    {
        // The field is emptied first because keyClicks adds to what is there, and Return starts
        // the search. The tests read the outcome right after this call, so they rely on the
        // document being loaded before the key event returns.
        f.Edit_komissio->clear();
        f.Edit_komissio->setFocus();
        QTest::keyClicks(f.Edit_komissio, text);
        QTest::keyClick(f.Edit_komissio, Qt::Key_Return);
    }
    static QColor pane(const Tkomissio_polcozasForm& f) { return f.Panel_bizonylat->palette().color(QPalette::Window); }
    // Types into a cell of the edit table as the user does.
    static void cell(Tkomissio_polcozasForm& f, int row, int col, const QString& text)
    {
        // Changing the item's text makes the table emit its change signals, which is how the form
        // can hear of it. The cell needs an existing item, so a row must have been added with
        // Button_uj first.
        f.Grid_polc->item(row, col)->setText(text);
    }
};

TEST_F(PickingWindow, ThePaneTellsWhatTheNumberFound)
{
    receipt(100, Decimal(20));
    document(104, full(55));
    document(5, QStringLiteral("SZ-9"));
    Tkomissio_polcozasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Komissió polcozás"));
    const struct {
        QString typed;
        QColor colour;
        bool loaded;
    } cases[] = {
        {QStringLiteral("55"), QColor(0x80, 0xFF, 0x00), true},
        {QStringLiteral("SZ-9"), QColor(Qt::yellow), false},
        {QStringLiteral("nincs"), QColor(Qt::red), false},
    };
    // One window serves all three numbers, so each search has to replace the previous result:
    // after 55 has loaded, SZ-9 must bring BizonylatKod back to 0 as well as turn the pane yellow.
    for (const auto& c : cases) {
        type(f, c.typed);
        EXPECT_EQ(pane(f), c.colour) << c.typed.toStdString();
        EXPECT_EQ(f.BizonylatKod() != 0, c.loaded) << c.typed.toStdString();
        // The number field stays usable after a hit and after a miss, so the next number can be
        // typed at once.
        EXPECT_TRUE(f.Edit_komissio->isEnabled());
    }
    f.close();
}

TEST_F(PickingWindow, ShelvingEveryLineEnablesTheTurningWhichPrintsTheDocument)
{
    receipt(100, Decimal(20));
    receipt(104, Decimal(20));
    const int fej = document(104, full(56));
    const int a = line(fej, 100, QStringLiteral("5"));
    const int b = line(fej, 104, QStringLiteral("2"));
    // Created before the form, and so destroyed after it, the recorder is in place for the whole
    // life of the window and collects the print requests checked at the end.
    testsupport::RecordedPrints prints(dm());
    Tkomissio_polcozasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    type(f, QStringLiteral("56"));
    ASSERT_EQ(f.Grid_tetelek->rowCount(), 2);
    EXPECT_EQ(f.AktualisSor(), 0); // the first line not yet shelved
    // Both lines are still without shelf rows, so the turning is not offered yet.
    EXPECT_FALSE(f.Aktivalas->isEnabled());
    EXPECT_EQ(f.Label_mennyiseg->text(), QStringLiteral("5,00"));

    // Two shelves: the second row starts with what is left.
    QTest::mouseClick(f.Button_uj, Qt::LeftButton);
    cell(f, 0, 0, QStringLiteral("A1"));
    cell(f, 0, 1, QStringLiteral("3"));
    QTest::mouseClick(f.Button_uj, Qt::LeftButton);
    // The line wants 5 and the first row holds 3, so the new row is offered 5 - 3 = 2, shown with
    // a decimal comma and two places.
    EXPECT_EQ(f.Grid_polc->item(1, 1)->text(), QStringLiteral("2,00"));
    cell(f, 1, 0, QStringLiteral("A2"));
    EXPECT_TRUE(f.Modositott());

    // Leaving the changed line: "No" (keep) saves it first.
    m_boxes.expect(QStringLiteral("Eldobásra kerüljön a változás?"), DialogButton::No);
    f.TetelValtas(1);
    EXPECT_EQ(rows(a), QStringLiteral("A1=3 A2=2"));
    EXPECT_EQ(f.AktualisSor(), 1);
    EXPECT_EQ(f.Grid_tetelek->item(0, 0)->background().color(), QColor(Qt::green));
    EXPECT_EQ(f.Grid_tetelek->item(1, 0)->background().color(), QColor(Qt::red));

    // A wrong sum is refused and nothing is written.
    QTest::mouseClick(f.Button_uj, Qt::LeftButton);
    cell(f, 0, 0, QStringLiteral("B1"));
    // The line wants 2, so 1 does not add up and the save is refused.
    cell(f, 0, 1, QStringLiteral("1"));
    m_boxes.expect(QStringLiteral("Nem egyezik a mennyiség"));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_DataPost")), Qt::LeftButton);
    EXPECT_EQ(rows(b), QString());
    // The refused row is still in the edit table, so correcting the quantity alone is enough for
    // the second save.
    cell(f, 0, 1, QStringLiteral("2"));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_DataPost")), Qt::LeftButton);
    EXPECT_EQ(rows(b), QStringLiteral("B1=2"));
    // With this save the last incomplete line is done, and only now does the button become
    // available.
    EXPECT_TRUE(f.Aktivalas->isEnabled());

    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button_Aktivalas")), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"), {fej}), 4);
    // The size is asserted because the next checks index the list; going on with an empty one
    // would read past its end.
    ASSERT_EQ(prints.requests().size(), 1);
    // The print request names the same key that was loaded, as the turning changes the document's
    // kind and not its row.
    EXPECT_EQ(prints.requests()[0].kod, fej);
    EXPECT_EQ(prints.requests()[0].role, IniFunct::PrintRole::Picking);
    // After the turning the window empties itself for the next number and no longer holds the
    // finished document.
    EXPECT_TRUE(f.Edit_komissio->text().isEmpty());
    EXPECT_EQ(f.BizonylatKod(), 0);
    f.close();
}

TEST_F(PickingWindow, DroppingALinesChangesAndABarcodeNoLineHas)
{
    receipt(100, Decimal(20));
    receipt(104, Decimal(20));
    const int fej = document(104, full(57));
    const int a = line(fej, 100, QStringLiteral("5"));
    line(fej, 104, QStringLiteral("2"));
    Tkomissio_polcozasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    type(f, QStringLiteral("57"));
    QTest::mouseClick(f.Button_uj, Qt::LeftButton);
    cell(f, 0, 0, QStringLiteral("A1"));
    m_boxes.expect(QStringLiteral("Eldobásra kerüljön a változás?"), DialogButton::Yes);
    f.TetelValtas(1);
    EXPECT_EQ(rows(a), QString());
    EXPECT_EQ(f.AktualisSor(), 1);
    // A barcode no line carries leaves the current line.
    f.Edit_vonalkod_kereses->setText(QStringLiteral("NINCS"));
    // The search is called directly, without a key press. An unknown code must leave the selection
    // alone instead of falling back to the first line.
    f.VonalkodKereses();
    EXPECT_EQ(f.AktualisSor(), 1);
    f.Edit_vonalkod_kereses->setText(QStringLiteral("5'9%"));
    f.VonalkodKereses();
    EXPECT_EQ(f.AktualisSor(), 0);
    f.close();
}

} // namespace
} // namespace counttest
