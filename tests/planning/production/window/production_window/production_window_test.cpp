// The production windows on screen: the bill of materials in its editor, the
// sheet and its run, the list with the revocation, the requirement list and
// the unit register.

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include "../../production/production_fixture.h"
#include "data/pick_contract.h"
#include "platform/ui/action_boundary.h"
#include "planning/production/window/gyartas_form.h"
#include "planning/production/window/gyartas_inditas_form.h"
#include "planning/production/window/gyartas_lista_form.h"
#include "planning/production/window/gyartas_szukseglet_lista_form.h"
#include "planning/shelves/window/tetel_egyed_nyilvantarto_form.h"

namespace productiontest {
namespace {

using platform::ui::DialogButton;

class ProductionWindow : public ProductionTest {
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        dm().ZConnection.exec(QStringLiteral("UPDATE _setup SET torzs_jog_szuksg_i = 1, torzs_jog_szuksg_e = 1, "
                                             "torzs_jog_szuksg_d = 1"));
    }
    void TearDown() override
    {
        app::services().picker<pick::TetelPicker>().reset();
        ProductionTest::TearDown();
    }
    // The item picker answers `kod` with its type.
    static void pickItem(int kod)
    {
        app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>([kod](const pick::PickRequest&) {
            pick::PickResult r;
            r.KivalasztottKod = QString::number(kod);
            TTetelInfo info;
            dm().GetTetelInfo(kod, QString(), QString(), QString(), info);
            r.extras.insert(QStringLiteral("tetel_tipus"), info.tetel_tipus);
            return r;
        });
    }
    static QStringList column(const QAbstractItemModel* m, int c)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
        return out;
    }
};

TEST_F(ProductionWindow, BillOfMaterialsLargestFirstSelfReferenceRefusedAudited)
{
    planning::production::TGyartasForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.KeszTermekKod, 200);
    EXPECT_EQ(f.Edit_kesztermek_kod->text(), QStringLiteral("Asztal"));
    EXPECT_EQ(column(f.DBGridMAIN->model(), 0), (QStringList{QStringLiteral("Láb"), QStringLiteral("Csavar"), QStringLiteral("Lap")}));
    EXPECT_FALSE(f.Kivalaszt->isVisible());

    // A component equal to the product is refused and the edit stays open.
    pickItem(200);
    f.editor().Ujtetel();
    f.BeepuloValasztas();
    f.DBEdit_mennyiseg->setText(QStringLiteral("1"));
    m_boxes.expect(QStringLiteral("Az egymásba ágyazott beépülésnek nincs értelme!"));
    platform::ui::runAction([&] { f.editor().Rogzites(); });
    EXPECT_TRUE(f.editor().isEditing());
    f.editor().Visszavonas();

    // A new component line is written and audited.
    pickItem(103);
    f.editor().Ujtetel();
    f.BeepuloValasztas();
    f.DBEdit_mennyiseg->setText(QStringLiteral("5"));
    f.editor().Rogzites();
    EXPECT_FALSE(f.editor().isEditing());
    EXPECT_EQ(column(f.DBGridMAIN->model(), 0).first(), QStringLiteral("Festék"));
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'GYÁRTÁS SZÜKSÉGLET' ORDER BY kod DESC LIMIT 1")).left(31),
              QStringLiteral("Új tétel rögzítve: Asztal <- Fe"));
    dm().ZConnection.exec(QStringLiteral("DELETE FROM gyartas WHERE kesztermek = 200 AND beepulo = 103"));

    // A product of the wrong type is refused; the product stays.
    pickItem(100);
    m_boxes.expect(QStringLiteral("Csak félkész vagy késztermék besorolású tétel választható!"));
    f.TermekValasztas();
    EXPECT_EQ(f.KeszTermekKod, 200);
    pickItem(201);
    f.TermekValasztas();
    EXPECT_EQ(column(f.DBGridMAIN->model(), 0), (QStringList{QStringLiteral("Láb"), QStringLiteral("Festék")}));
    f.close();
}

TEST_F(ProductionWindow, BillOfMaterialsRights)
{
    dm().ZConnection.exec(QStringLiteral("UPDATE _setup SET torzs_jog_szuksg_i = 0, torzs_jog_szuksg_d = 0"));
    planning::production::TGyartasForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.editor().hasRight(master::Right::Insert));
    EXPECT_TRUE(f.editor().hasRight(master::Right::Edit));
    EXPECT_FALSE(f.editor().hasRight(master::Right::Delete));
    f.close();
}

TEST_F(ProductionWindow, RunFromTheSheet)
{
    stockUp();
    dm().ZConnection.exec(QStringLiteral("UPDATE _setup SET gyartas_anyag_raktar = 1, gyartas_keszaru_raktar = 2, "
                                         "gyartas_uzem_raktar = 4, gyartas_felhasznalas_mozgasnem = 8, "
                                         "gyartas_keszletrevetel_mozgasnem = 60, gyartas_raktarakkozott_mozgasnem = 61, "
                                         "gyartas_anyag_raktar_mezo_modosithato = 1"));
    planning::production::TGyartas_inditasForm f;
    bool ablak = false;
    f.szuksegletAblak = [&](GyartasSzukseglet& sz) {
        ablak = true;
        sz.Egyed_feltoltes();
        return !sz.ellenoriz().has_value();
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.gyarto_raktar_kod->currentText(), QStringLiteral("Üzem"));
    EXPECT_TRUE(f.forras_raktar_kod->isEnabled());
    EXPECT_FALSE(f.cel_Raktar_kod->isEnabled());
    // Nothing on the sheet.
    m_boxes.expect(QStringLiteral("Legalább egy tétel szükséges a gyártási lapon!"));
    f.InditasExecute();
    EXPECT_FALSE(ablak);
    // A product of the wrong type is refused.
    pickItem(100);
    m_boxes.expect(QStringLiteral("A kiválasztott tétel nem kész- vagy félkésztermék típusú."));
    f.UjtetelExecute();
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    pickItem(200);
    f.UjtetelExecute();
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    // A quantity of nothing keeps the old one.
    m_boxes.expect(QStringLiteral("A mennyiség mező nem maradhat üresen!"));
    f.DBGrid1->item(0, 4)->setText(QStringLiteral("0,4"));
    EXPECT_EQ(f.lap().sorok.first().mennyiseg, Decimal(1));
    f.DBGrid1->item(0, 4)->setText(QStringLiteral("2"));
    f.InditasExecute();
    EXPECT_TRUE(ablak);
    EXPECT_EQ(headers(), 7);  // 3 receipts of stock, 4 of the run
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    EXPECT_EQ(stock(200, 2), Decimal(2));
    f.close();
}

TEST_F(ProductionWindow, ListAndRevocation)
{
    stockUp();
    GyartasLap l = lap({termek(200, 1)});
    GyartasSzukseglet sz(dm());
    explode(l, sz);
    const GyartasEredmeny e = GyartasInditas(dm()).futtat(l, sz);
    ASSERT_TRUE(e.sikeres);
    planning::production::Tgyartas_listaForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.DBGridMAIN->rowCount(), 1);
    EXPECT_EQ(f.DBGridMAIN->item(0, 0)->text(), e.gyartasiszam);
    EXPECT_EQ(f.DBGridTetel->rowCount(), 3);
    EXPECT_TRUE(f.visszavonas->isEnabled());
    // "Mégsem" changes nothing.
    m_boxes.expectChoice(GyartasLista::kerdes(e.gyartasiszam), QStringLiteral("Mégsem"));
    f.visszavonasExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod <> 0")), 0);
    m_boxes.expectChoice(GyartasLista::kerdes(e.gyartasiszam), QStringLiteral("Visszavonás"));
    m_boxes.expect(QStringLiteral("A visszavonás megtörtént."));
    f.visszavonasExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod <> 0")), 4);
    f.FrissitExecute();
    ASSERT_EQ(f.DBGridMAIN->rowCount(), 1);
    EXPECT_TRUE(f.DBGridMAIN->item(0, 1)->font().strikeOut());
    EXPECT_FALSE(f.visszavonas->isEnabled());
    f.close();
}

TEST_F(ProductionWindow, RequirementListNeedsAWarehouseAndMarksShortStock)
{
    receipt(100, 5, 1000);
    planning::production::TGyartas_szukseglet_listaForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.RxSpinEdit_gyart->isEnabled());
    m_boxes.expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.NyomtatasExecute();
    f.Edit_raktar_kod->setCurrentIndex(f.Edit_raktar_kod->findData(1));
    f.setTermek(200);
    EXPECT_TRUE(f.RxSpinEdit_gyart->isEnabled());
    EXPECT_FALSE(f.Edit_beepulo_kod->isEnabled());
    f.RxSpinEdit_gyart->setValue(5);
    f.NyomtatasExecute();
    ASSERT_EQ(f.Lista->rowCount(), 3);
    // Lap: 5 needed, 5 free: black; Csavar: none in stock: red.
    EXPECT_EQ(f.Lista->item(0, 1)->text(), QStringLiteral("Lap"));
    EXPECT_EQ(f.Lista->item(0, 6)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(f.Lista->item(1, 7)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.Lista->item(1, 6)->foreground().color(), QColor(Qt::red));
    f.close();
}

TEST_F(ProductionWindow, UnitRegisterByWarehouseAndByLineWithItsPick)
{
    const int fej = receipt(102, 5, 10, 1, {{QStringLiteral("CS-1"), Decimal(2)}, {QStringLiteral("CS-2"), Decimal(3)}});
    const int rm = count(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1"), {fej});
    planning::shelves::TTetel_egyed_nyilvantartoForm f;
    f.TetelKod = 102;
    f.RaktarKod = 1;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Edit_hely->text(), QStringLiteral("Raktár: Anyagraktár"));
    EXPECT_EQ(f.DBGrid1->rowCount(), 2);
    EXPECT_EQ(f.keres().rendezes, QStringLiteral("muszak"));
    EXPECT_FALSE(f.Kivalaszt->isVisible());
    // Enter without pick mode does nothing.
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Kivalasztott.kod, -1);
    f.reject();
    EXPECT_EQ(f.TetelKod, 0);

    f.TetelKod = 102;
    f.RmKod = rm;
    f.KivalasztoMod = true;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.Edit_hely->text().startsWith(QStringLiteral("Bizonylat: ")));
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    f.DBGrid1->setCurrentCell(1, 0);
    const QString azonosito = f.DBGrid1->item(1, 0)->text();
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Kivalasztott.egyedi_azonosito, azonosito);
}

} // namespace
} // namespace productiontest
