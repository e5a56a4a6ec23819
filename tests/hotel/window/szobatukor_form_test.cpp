// The room chart's window: the header and the room list following the
// chart's cell, the panel and the tooltip of the cell's booking, the actions
// on a cell, the back and forward buttons, the bars drawn and the picture
// printed.

#include "../booking/register_fixture.h"

#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/audit_service.h"
#include "hotel/chart/window/szobatukor_form.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace hoteltest {
namespace {

QModelIndex cellaIndex(TEGYEDI_57_szobatukorForm& f, int szoba, const QDate& d)
{
    const auto& szobak = f.tabla().szobak();
    for (size_t i = 0; i < szobak.size(); ++i)
        if (szobak[i].kod == szoba) return f.tabla().index(int(i), f.tabla().oszlop(d));
    return {};
}

// A click on a cell as the user makes it.
void kattintas(QTableView* t, const QModelIndex& i, Qt::MouseButton gomb = Qt::LeftButton)
{
    t->scrollTo(i);
    QTest::mouseClick(t->viewport(), gomb, {}, t->visualRect(i).center());
}

TEST_F(RegisterTest, RoomChartFollowsTheCellAndActsOnItsBooking)
{
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 2);
    const int kulcs = one(QStringLiteral("SELECT kod FROM _57_foglalas_fej WHERE fej_kod = $1"), {b.kod}).toInt();
    TEGYEDI_57_szobatukorForm form(dm());
    std::vector<int> lapok, elonezetek;
    int szamlak = 0;
    form.foglalasiLap = [&](int k) { lapok.push_back(k); };
    form.elonezet = [&](int k) { elonezetek.push_back(k); };
    form.szamlaBefejezes = [&](docbuild::DocumentBuilder& d) {
        ++szamlak;
        return d.Rogzites();
    };
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Szobatükör"));
    EXPECT_EQ(form.SpinEdit_ev->value(), auditOf(dm()).GetDate().year());
    // Today's column is selected in the header and the chart.
    EXPECT_EQ(form.StringGrid_datum->currentIndex().column(), form.tabla().oszlop(auditOf(dm()).GetDate()));
    EXPECT_EQ(form.StringGrid_tabla->currentIndex().column(), form.tabla().oszlop(auditOf(dm()).GetDate()));
    form.SpinEdit_ev->setValue(2024);
    EXPECT_EQ(form.StringGrid_datum->model()->columnCount(), 366);
    EXPECT_EQ(form.StringGrid_tabla->model()->columnCount(), 366);
    EXPECT_EQ(form.StringGrid_szobak->model()->rowCount(), 3);
    EXPECT_EQ(form.StringGrid_datum->model()->index(0, 59).data().toString(), QStringLiteral("2024.02.29."));
    // 2 March 2024 is a Saturday, 3 March a Sunday.
    EXPECT_EQ(form.StringGrid_datum->model()->index(0, 61).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(form.StringGrid_datum->model()->index(0, 62).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

    // A booked cell: the header and the list follow, the panel shows the booking.
    const QModelIndex ej = cellaIndex(form, 5, QDate(2024, 3, 11));
    kattintas(form.StringGrid_tabla, ej);
    EXPECT_EQ(form.StringGrid_datum->currentIndex().column(), ej.column());
    EXPECT_EQ(form.StringGrid_szobak->currentIndex().row(), ej.row());
    EXPECT_EQ(form.foglalas(), kulcs);
    EXPECT_EQ(form.Edit_nev->text(), QStringLiteral("Vendég Vilma"));
    EXPECT_EQ(form.Edit_cim->text(), QStringLiteral("6001 Győr Fő u. 1"));
    EXPECT_EQ(form.Edit_foglap->text(), b.bizonylatszam);
    EXPECT_EQ(form.Edit_szobak->text(), QStringLiteral("Tölgy (Apartman) 2024.03.10. - 2024.03.11."));
    EXPECT_TRUE(form.StringGrid_tabla->toolTip().startsWith(QStringLiteral("Foglalási lap: ") + b.bizonylatszam));
    EXPECT_TRUE(form.Megnyitas->isEnabled());
    EXPECT_TRUE(form.Elonezet->isEnabled());
    EXPECT_TRUE(form.Szamlazas->isEnabled());

    form.Megnyitas->trigger();
    EXPECT_EQ(lapok, std::vector<int>{kulcs});
    form.Elonezet->trigger();
    EXPECT_EQ(elonezetek, std::vector<int>{b.kod});
    // The chart was rebuilt after both and keeps the cell.
    EXPECT_EQ(form.StringGrid_tabla->currentIndex(), ej);
    form.Szamlazas->trigger();
    EXPECT_EQ(szamlak, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5 AND forras_bizonylat_kod = $1"),
                    {b.kod}),
              1);
    EXPECT_TRUE(form.Szamlazas->isEnabled());
    form.Uj->trigger();
    EXPECT_EQ(lapok, (std::vector<int>{kulcs, 0}));

    // A date picked in the header moves the chart; the panel stays as it was.
    const QModelIndex fej = form.StringGrid_datum->model()->index(0, ej.column() + 20);
    kattintas(form.StringGrid_datum, fej);
    EXPECT_EQ(form.StringGrid_tabla->currentIndex().column(), ej.column() + 20);
    EXPECT_EQ(form.StringGrid_tabla->currentIndex().row(), ej.row());
    EXPECT_EQ(form.Edit_nev->text(), QStringLiteral("Vendég Vilma"));
    EXPECT_TRUE(form.Megnyitas->isEnabled());

    // An empty cell: the panel empties, the cell's actions are off.
    kattintas(form.StringGrid_tabla, cellaIndex(form, 6, QDate(2024, 3, 20)));
    EXPECT_EQ(form.foglalas(), 0);
    EXPECT_EQ(form.Edit_nev->text(), QString());
    EXPECT_EQ(form.StringGrid_tabla->toolTip(), QString());
    EXPECT_FALSE(form.Megnyitas->isEnabled());
    EXPECT_FALSE(form.Elonezet->isEnabled());
    EXPECT_FALSE(form.Szamlazas->isEnabled());

    // The bars: red on white cells.
    form.StringGrid_tabla->scrollTo(ej);
    const QImage kep2 = form.StringGrid_tabla->viewport()->grab().toImage();
    const auto pont2 = [&](const QModelIndex& i, int x) {
        const QRect r = form.StringGrid_tabla->visualRect(i);
        const double s = double(kep2.width()) / form.StringGrid_tabla->viewport()->width();
        return QColor(kep2.pixel(int((r.left() + x) * s), int(r.center().y() * s)));
    };
    const QModelIndex tavozas = cellaIndex(form, 5, QDate(2024, 3, 12));
    EXPECT_EQ(pont2(ej, 35), QColor(Qt::red));
    EXPECT_EQ(pont2(tavozas, 4), QColor(Qt::red));
    EXPECT_EQ(pont2(tavozas, 40), QColor(Qt::white));

    // The menu acts on the cell under the mouse.
    const QRect r = form.StringGrid_tabla->visualRect(ej);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, r.center(), form.StringGrid_tabla->viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(form.StringGrid_tabla->viewport(), &menu);
    EXPECT_EQ(form.StringGrid_tabla->currentIndex(), ej);
    EXPECT_EQ(form.foglalas(), kulcs);
    EXPECT_TRUE(form.PopupMenu1->isVisible());
    form.PopupMenu1->close();

    // Forward on 20 December: the last column; back from 10 January: the first.
    kattintas(form.StringGrid_datum, form.StringGrid_datum->model()->index(0, form.tabla().oszlop(QDate(2024, 12, 20))));
    QTest::mouseClick(form.elore, Qt::LeftButton);
    EXPECT_EQ(form.StringGrid_datum->currentIndex().column(), 365);
    EXPECT_EQ(form.StringGrid_tabla->currentIndex().column(), 365);
    kattintas(form.StringGrid_datum, form.StringGrid_datum->model()->index(0, 9));
    QTest::mouseClick(form.hatra, Qt::LeftButton);
    EXPECT_EQ(form.StringGrid_tabla->currentIndex().column(), 0);
    QTest::mouseClick(form.elore, Qt::LeftButton);
    EXPECT_EQ(form.StringGrid_tabla->currentIndex().column(), 15);

    // The picture of the window on a landscape page.
    int nyomtatva = 0;
    form.nyomtatasMutat = [&](platform::report::Report& rep) {
        ++nyomtatva;
        EXPECT_EQ(rep.orientation(), platform::report::Orientation::Landscape);
        rep.dataSource->first();
        const QImage k = QImage::fromData(rep.dataSource->value(QStringLiteral("kep")).toByteArray());
        EXPECT_FALSE(k.isNull());
        EXPECT_GE(k.width(), form.width());
    };
    form.Nyomtatas->trigger();
    EXPECT_EQ(nyomtatva, 1);

    // Another year is built at once.
    form.SpinEdit_ev->setValue(2023);
    EXPECT_EQ(form.StringGrid_datum->model()->columnCount(), 365);
    form.Kilepes->trigger();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace hoteltest
