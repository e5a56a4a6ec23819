/*
 * Checks the itemised sales list, which prints one row per document line, first as query rows and
 * then as a laid-out report and through its window. The fixture inserts the sales documents,
 * keres() supplies a request narrowed to one partner, and run() turns the result into short
 * strings that the tests compare. The report test passes its own list to run() so that the report
 * can be inspected afterwards. The window tests replace the report runner or the postal code
 * picker with local functions and remove them again at the end.
 */
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "analyses/sales/teteles_lista.h"
#include "analyses/window/teteles_lista_form.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "sales_fixture.h"

using namespace analyses;
using namespace salestest;

namespace {

// Tests start from keres() and change only what they are about. In the unchanged request, partner
// 100 leaves just the two lines of document B1.
class TetelesTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        salesDocuments();
    }

    // "document number / item / partner as printed / net" per listed line.
    QStringList run(const TetelesKeres& k, TetelesLista* out = nullptr)
    {
        // The local list is used when the caller passes none. A caller that wants the report after
        // the run passes its own, because the local one ends with this function.
        TetelesLista own(&conn());
        TetelesLista& lista = out ? *out : own;
        EXPECT_TRUE(lista.run(k));
        QStringList rows;
        auto& q = lista.query();
        for (q.first(); !q.eof(); q.next())
            rows << q.fieldByName(QStringLiteral("bizonylatszam")).asString() + u'/'
                        + q.fieldByName(QStringLiteral("tetel")).asString() + u'/'
                        + q.fieldByName(QStringLiteral("partner_nev")).asString() + u'/'
                        + q.fieldByName(QStringLiteral("netto_arbevetel_huf")).asDecimal().toString(2);
        return rows;
    }

    TetelesKeres keres()
    {
        TetelesKeres k;
        k.szuro = panel();
        k.szuro.partnerKodok = {100};
        return k;
    }
};

} // namespace

// The typed code goes two ways. It narrows the query only if it reads as a nonzero number, so
// "200" leaves one line while "12a" and "0" leave both. The filter line shows it as typed in each
// of these cases and omits it only when the field is empty.
TEST_F(TetelesTest, CodeFieldNamesAnItemOnlyAsANonZeroNumberAndIsAlwaysOnTheFilterLine)
{
    struct Case {
        const char* kod;
        QStringList rows;
    } cases[] = {
        {"", {"B1/Anya/Alfa Kft/500.00", "B1/Csavar/Alfa Kft/1000.00"}},
        {"200", {"B1/Csavar/Alfa Kft/1000.00"}},
        {"12a", {"B1/Anya/Alfa Kft/500.00", "B1/Csavar/Alfa Kft/1000.00"}},
        {"0", {"B1/Anya/Alfa Kft/500.00", "B1/Csavar/Alfa Kft/1000.00"}},
    };
    for (const Case& c : cases) {
        TetelesKeres k = keres();
        k.kod = QString::fromLatin1(c.kod);
        EXPECT_EQ(run(k), c.rows) << c.kod;
        EXPECT_EQ(tetelesSzuroSor(k).contains(QStringLiteral("Kód: ") + k.kod), !k.kod.isEmpty()) << c.kod;
        // Looks at the statement itself as well, so that a condition which merely happens to match
        // both lines would be noticed.
        EXPECT_EQ(tetelesStatement(k).text().contains(QStringLiteral("tetel.kod = :kod")), k.kod == QStringLiteral("200"));
    }
}

TEST_F(TetelesTest, ProductFeeChoices)
{
    // Csavar carries an active fee, Anya none but a weight, the old item neither.
    exec("UPDATE raktar_mozgas SET termekdij_kod = 0, termekdij_aktiv = 0, egyedi_67_netto_suly = 0 WHERE fej_kod = 1");
    // The fees and weights of the document were cleared just before, so each line differs only by
    // what is set from here on.
    exec("UPDATE raktar_mozgas SET termekdij_kod = 5, termekdij_aktiv = 1 WHERE fej_kod = 1 AND tetel_kod = 200");
    exec("UPDATE raktar_mozgas SET egyedi_67_netto_suly = 2.5 WHERE fej_kod = 1 AND tetel_kod = 201");
    // Indexed by the choice: no restriction, lines with an active fee, lines without one, and
    // lines without one that have a weight. The second and third lists together give the first;
    // the fourth drops the old item, which has no weight.
    const QStringList expected[] = {
        {"B1/Anya/Alfa Kft/500.00", "B1/Csavar/Alfa Kft/1000.00", "B1/Régi cikk/Alfa Kft/10.00"},
        {"B1/Csavar/Alfa Kft/1000.00"},
        {"B1/Anya/Alfa Kft/500.00", "B1/Régi cikk/Alfa Kft/10.00"},
        {"B1/Anya/Alfa Kft/500.00"},
    };
    for (int kore = 0; kore < 4; ++kore) {
        TetelesKeres k = keres();
        // The old item is listed only with the first status ticked, and the third and fourth
        // choices could not be told apart without it.
        k.szuro.hasznalatban = {true, true, true, true};
        k.kore = kore;
        EXPECT_EQ(run(k), expected[kore]) << tetelesKoreFeliratok()[kore].toStdString();
    }
}

TEST_F(TetelesTest, RenamedPartnerKeepsThePrintedNameAndTheStornoListsNegative)
{
    // The partner is renamed only in its own record. The filter still finds the documents by code,
    // and the list keeps showing the name they were issued with.
    exec("UPDATE partner SET nev = 'Gamma Új Zrt' WHERE kod = 102");
    TetelesKeres k = keres();
    k.szuro.partnerKodok = {102};
    // In the summaries the storno cancels its original; here both stay visible, 300 and -300.
    k.sorrend = 2; // by date
    EXPECT_EQ(run(k), (QStringList{"B3/Anya/Gamma Zrt/300.00", "B4/Anya/Gamma Zrt/-300.00"}));
}

TEST_F(TetelesTest, DateOrderPrintsOneSubtotalPerDateAndForeignVatIsNotAddedUp)
{
    TetelesKeres k = keres();
    k.szuro.partnerKodok.clear();
    k.sorrend = 2;
    TetelesLista lista(&conn());
    const QStringList rows = run(k, &lista);
    // Seven lines but six documents, each with its own date, so the subtotal count below cannot be
    // confused with the line count.
    ASSERT_EQ(rows.size(), 7); // B1 twice, B2, B3, B4, B7, B8
    platform::report::Report& r = lista.report();
    platform::report::DatasetSource source(lista.query());
    // The report keeps only a pointer to this local source, so it is set back to null after the
    // layout, before the source goes out of scope.
    r.dataSource = &source;
    // run() left the query at its end, so it is moved back to the first row before the layout.
    lista.query().first();
    const platform::report::Document doc = r.layout();
    r.dataSource = nullptr;
    int footers = 0;
    bool vatTotal = false;
    for (const platform::report::Page& p : doc.pages)
        for (const platform::report::PageItem& it : p.items) {
            if (it.control == QStringLiteral("QRExpr_GF6")) ++footers;
            if (it.control == QStringLiteral("QRExpr_Sum23")) vatTotal = true;
        }
    EXPECT_EQ(footers, 6); // six document dates
    EXPECT_FALSE(vatTotal); // forint and euro lines
    EXPECT_EQ(r.control(QStringLiteral("QRLabel_Alcim"))->caption, QStringLiteral("Dátum sorrend"));

    // With a single currency the VAT amounts can be added, so the same list run again has the
    // total switched on.
    k.szuro.devizaNev = QStringLiteral("HUF");
    run(k, &lista);
    EXPECT_TRUE(lista.report().control(QStringLiteral("QRExpr_Sum23"))->enabled);
}

TEST_F(TetelesTest, WindowPrintsReport93WithTheTickedWarehouseNames)
{
    Tertekesites_teteles_listaForm form(dm(), nullptr, &conn());
    form.show();
    // The check boxes are ticked one by one as a user would do it, because the list refuses
    // nothing here only if a warehouse is chosen.
    for (int i = 0; i < form.CheckListBox_raktar_kod->count(); ++i)
        form.CheckListBox_raktar_kod->item(i)->setCheckState(Qt::Checked);
    form.DateTimePicker_szabad1->setDate(d("2024-03-10"));
    form.DateTimePicker_szabad2->setDate(d("2024-03-10"));
    // A code that is no number must not narrow the list: both lines of the chosen day are still
    // counted, and the code appears on the filter line.
    form.Edit_kod->setText(QStringLiteral("12a"));
    int number = -1, rows = 0;
    QString szuro;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        szuro = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
    });
    form.Nyomtatas->trigger();
    // The runner refers to local variables of this test, so it is taken out before they go.
    master::setListReportRunner({});
    EXPECT_EQ(number, 93);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(szuro, QStringLiteral("Szűrő:Bizonylat kelte: 2024.03.10. - 2024.03.10.  *  Raktár: Bolt, Központi  *  "
                                    "Kód: 12a  *  Státusz: Normál, Elfekvő, Rendelésre  *  [Nyugta kísérők]  *  "
                                    "[Számlák]  *  [Előlegszámla]  *  [Export számla]"));
    form.close();
}

TEST_F(TetelesTest, F2OnThePostalCodeOpensThePostalRegisterOnTheTypedText)
{
    QList<pick::PickRequest> asked;
    // The picker reads this variable by reference at each call, so changing it later changes what
    // the next opening returns.
    QString answer = QStringLiteral("2000");
    app::services().picker<pick::IranyitoszamPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
        asked << r;
        return pick::PickResult{answer, {}};
    });
    // Clears the pickers even when an ASSERT leaves the test early. It is declared before the
    // form, so the form is destroyed first and the picker is still there while the form exists.
    struct Unwire {
        ~Unwire() { app::services().pickers.clear(); }
    } unwire;
    Tertekesites_teteles_listaForm form(dm(), nullptr, &conn());
    form.show();
    // Focus and key presses need a window that is really on screen, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Lapok->setCurrentIndex(0);
    form.Edit_iranyitoszam_kod->setFocus();
    QTest::keyClicks(form.Edit_iranyitoszam_kod, QStringLiteral("20"));
    QTest::keyClick(form.Edit_iranyitoszam_kod, Qt::Key_F2);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].presets.value(QStringLiteral("Iszam")).toString(), QStringLiteral("20"));
    // A preset that is absent and one that is empty both read as an empty string, so either passes
    // here.
    EXPECT_EQ(asked[0].presets.value(QStringLiteral("Telepules")).toString(), QString());
    EXPECT_EQ(asked[0].presets.value(QStringLiteral("VisszaadottMezo")).toInt(), 1);
    EXPECT_EQ(form.Edit_iranyitoszam_kod->text(), QStringLiteral("2000"));
    EXPECT_EQ(form.szuro().iranyitoszam, QStringLiteral("2000"));
    // Left without a choice: the typed code stays.
    answer.clear();
    QTest::keyClick(form.Edit_iranyitoszam_kod, Qt::Key_F2);
    // The second request proves that the picker did open, so the unchanged text comes from the
    // empty answer and not from a key press that was ignored.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(form.Edit_iranyitoszam_kod->text(), QStringLiteral("2000"));
    form.close();
}
