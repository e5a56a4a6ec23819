// Contracts on the demo firm, through the contracts window: a new contract
// starts with the user's invoice movement type (the firm's sales type of
// invoices while the user has set none), the movement-type picker opened
// from it offers the sales types only, and the line's numbers show the
// decimal comma.

#include <set>

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "crm/contracts/window/szerzodesek_form.h"
#include "data/dm_connection.h"
#include "data/sql_helpers.h"
#include "data/info_lookups.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "masters/mozgasnem_form.h"
#include "road.h"
#include "support/builder_document_test.h"

namespace {

class ContractRoad : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite() { openDatabase("contract_road", road::demoSql()); }

    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        m_minta = one(QStringLiteral("SELECT kod FROM partner WHERE nev = 'Minta Kereskedelmi Bt.'")).toInt();
        m_mosopor = one(QStringLiteral("SELECT kod FROM tetel WHERE lang_0000040e = 'Mosópor'")).toInt();
        m_szamlas = one(QStringLiteral("SELECT kod FROM mozgasnem WHERE lang_0000040e = 'Számlás értékesítés'")).toInt();
        ASSERT_NE(m_minta, 0);
        ASSERT_NE(m_mosopor, 0);
        ASSERT_NE(m_szamlas, 0);
        road::answerPartnerPick(dm(), m_minta);
        app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>(
            [this](const pick::PickRequest&) { return pick::PickResult{QString::number(m_mosopor), {}}; });
    }
    void TearDown() override
    {
        app::services().partnerPick = {};
        app::services().pickers.clear();
        BuilderDocumentTest::TearDown();
    }

    // A new contract for Minta, typed in the window and saved; its key.
    int newContract(TSzerzodesekForm& f, const QString& leiras)
    {
        f.Ujtetel->trigger();
        QTest::mouseClick(f.PartnerButton, Qt::LeftButton);
        f.LeirasEdit->setFocus();
        f.LeirasEdit->selectAll();
        typeText(f.LeirasEdit, leiras);
        f.Rogzites->trigger();
        return one(QStringLiteral("SELECT kod FROM szerzodes_fej WHERE leiras = $1"), {leiras}).toInt();
    }

    int m_minta = 0, m_mosopor = 0, m_szamlas = 0;
};

TEST_F(ContractRoad, ANewContractTakesTheInvoiceTypeAndPicksOnlySalesTypes)
{
    TSzerzodesekForm f(dm());
    f.resize(1300, 720);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // The demo user has set no invoice movement type: the firm's sales type
    // of invoices.
    const int elso = newContract(f, QStringLiteral("Havi karbantartás"));
    ASSERT_NE(elso, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT mozgasnem_kod FROM szerzodes_fej WHERE kod = $1"), {elso}).toInt(), m_szamlas);

    // With the user's own type set, a new contract takes that one.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO mozgasnem (lang_0000040e, tipus, bizonylat_kapcsolat) "
                        "VALUES ('Szolgáltatás értékesítés', 2, 5)"));
    const int sajat = one(QStringLiteral("SELECT kod FROM mozgasnem WHERE lang_0000040e = 'Szolgáltatás értékesítés'")).toInt();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET szamla_mozgasnem = $1 WHERE userid = 'admin'"), {sajat});
    const int masodik = newContract(f, QStringLiteral("Negyedéves átvizsgálás"));
    EXPECT_EQ(one(QStringLiteral("SELECT mozgasnem_kod FROM szerzodes_fej WHERE kod = $1"), {masodik}).toInt(), sajat);

    // The picker opened from the contract: the movement-type master in pick
    // mode, listing the sales ("Kiadás") types only; the user picks the
    // invoice type.
    std::set<int> tipusok;
    bool picked = false;
    app::services().picker<pick::MozgasnemPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& req) {
        TMozgasnemForm m(dm());
        QTimer::singleShot(0, &m, [&] {
            ASSERT_TRUE(road::waitFor([&] { return m.isVisible(); }));
            auto& q = m.editor().query();
            for (q.first(); !q.eof(); q.next()) tipusok.insert(int(q.fieldByName(QStringLiteral("tipus")).asInteger()));
            ASSERT_TRUE(q.locate(QStringLiteral("kod"), m_szamlas));
            picked = m.editor().Kivalaszt();
        });
        return m.pickRow(req);
    });
    ASSERT_TRUE(f.MozgasnemButton->isEnabled());
    QTest::mouseClick(f.MozgasnemButton, Qt::LeftButton);
    EXPECT_TRUE(picked);
    EXPECT_EQ(tipusok, std::set<int>{2});
    f.Rogzites->trigger();
    EXPECT_EQ(one(QStringLiteral("SELECT mozgasnem_kod FROM szerzodes_fej WHERE kod = $1"), {masodik}).toInt(), m_szamlas);
    f.reject();
}

TEST_F(ContractRoad, TheLinesNumbersShowTheDecimalComma)
{
    TSzerzodesekForm f(dm());
    f.resize(1300, 720);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const int kod = newContract(f, QStringLiteral("Mosópor havonta"));
    ASSERT_NE(kod, 0);
    QTest::mouseClick(f.UjSorButton, Qt::LeftButton);
    QTest::mouseClick(f.TetelButton, Qt::LeftButton);
    f.MennyisegEdit->selectAll();
    QTest::keyClicks(f.MennyisegEdit, QStringLiteral("2,5"));
    f.EgysegarEdit->selectAll();
    QTest::keyClicks(f.EgysegarEdit, QStringLiteral("1234,5"));
    QTest::mouseClick(f.SorRogzitesButton, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT mennyiseg::numeric(18,2)::text FROM szerzodes WHERE fej_kod = $1"), {kod}),
              QStringLiteral("2.50"));
    // Read back, the line shows its numbers as they were typed.
    ASSERT_EQ(f.SorokGrid->model()->rowCount(), 1);
    QTest::mouseClick(f.SorokGrid->viewport(), Qt::LeftButton, {}, f.SorokGrid->visualRect(f.SorokGrid->model()->index(0, 0)).center());
    EXPECT_TRUE(f.MennyisegEdit->text().startsWith(QStringLiteral("2,5"))) << f.MennyisegEdit->text().toStdString();
    EXPECT_TRUE(f.EgysegarEdit->text().startsWith(QStringLiteral("1234,5"))) << f.EgysegarEdit->text().toStdString();
    EXPECT_FALSE(f.AfaLabel->text().contains(u'.')) << f.AfaLabel->text().toStdString();
    // No number in the grid shows a decimal point.
    const QRegularExpression pont(QStringLiteral("^-?[0-9 ]+\\.[0-9]+$"));
    bool mennyiseg = false;
    for (int c = 0; c < f.SorokGrid->model()->columnCount(); ++c) {
        const QString cell = f.SorokGrid->model()->index(0, c).data().toString();
        mennyiseg = mennyiseg || cell.startsWith(QStringLiteral("2,5"));
        EXPECT_FALSE(pont.match(cell).hasMatch()) << cell.toStdString();
    }
    EXPECT_TRUE(mennyiseg);
    f.reject();
}

} // namespace
