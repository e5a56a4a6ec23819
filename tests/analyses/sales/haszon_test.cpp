/*
 * Tests the profit list: revenue less purchase cost, per unit and as a percentage, grouped by item
 * or by partner. The fixture builds a delivery note partly turned into an invoice, whose pieces
 * must not count twice, plus a line without cost and one without price. The tests go from the bare
 * arithmetic, through the costs kept on the stored lines, to the finished list, its printed total
 * and its window. keres() makes the request; run() executes it and flattens the rows into strings.
 */
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QListWidget>

#include "analyses/sales/haszon_lista.h"
#include "analyses/window/haszon_lista_form.h"
#include "data/windows/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "sales_fixture.h"

using namespace analyses;
using namespace salestest;
using platform::Decimal;

namespace {

class HaszonTest : public SalesFixture {
protected:
    // The base set-up must come first, as it inserts the partners and items used here.
    // salesDocuments() is not called, so the expected figures are sums over these four documents
    // alone.
    void SetUp() override
    {
        SalesFixture::SetUp();
        // A delivery note of 10, 4 of them invoiced later; an invoice of
        // Anya bought at no cost; a document of zero prices only.
        doc(40, 4, "2024-03-01", 100, 5);
        const int dn = line(40, 200, 10, 100, 4);
        exec("UPDATE raktar_mozgas SET forras_raktar_atlagar = 70, forras_raktar_fifo_ar = 60, cel_raktar_fifo_ar = 55 "
             "WHERE kod = $1",
             {dn});
        doc(41, 5, "2024-03-05", 100);
        // This insert gives no cost, just the link to the delivery-note line. The costs a later
        // test reads from this row are supplied by the database, so the delivery-note line has its
        // own set beforehand.
        invoiced = line(41, 200, 4, 100, 0, dn);
        doc(42, 5, "2024-03-06", 101);
        const int free = line(42, 201, 2, 50, 0);
        exec("UPDATE raktar_mozgas SET forras_raktar_atlagar = 0, forras_raktar_fifo_ar = 0 WHERE kod = $1", {free});
        doc(43, 5, "2024-03-07", 101);
        // If this line got in, Anya would show 7 pieces instead of 2.
        line(43, 201, 5, 0, 0);
    }

    // A line of `menny` at `ar` forints, `szamlazva` of it invoiced already;
    // `szallitos`: the delivery-note line it was invoiced from.
    int line(int fej, int tetel, int menny, int ar, int szamlazva, int szallitos = 0)
    {
        // This method hides the inherited line(), so plain calls in this class end up here. The
        // net amount is quantity times price, and csak_fobizonylat_tetel is 1 just for a line that
        // comes from a delivery note. RETURNING hands back the new key for later updates and
        // links.
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, mennyiseg_szamlazva, "
                                     "forras_raktar_kod, afakulcs, netto_egysegar_huf, netto_arbevetel_huf, "
                                     "szallitos_tetel_kod, csak_fobizonylat_tetel) "
                                     "VALUES ($1, $2, 1, $3, $4, 1, 1, $5, $3 * $5, $6, $7) RETURNING kod"),
                      {fej, tetel, menny, szamlazva, ar, szallitos, szallitos != 0 ? 1 : 0})
            .toInt();
    }

    // The valuation and percentage modes keep their defaults, which the expected results show to
    // be FIFO and profit on cost. Movement types are cleared because the delivery note has type 5,
    // which panel() does not list.
    HaszonKeres keres(HaszonFajta f = HaszonFajta::Tetel)
    {
        HaszonKeres k;
        k.szuro = panel();
        k.szuro.datumFajta = DatumFajta::TeljDatum;
        k.szuro.bizonylatok = {false, false, true, true, true, true, false, true}; // delivery notes too
        k.szuro.mozgasnemek.clear();
        k.fajta = f;
        k.beszerzesiArLathato = true;
        return k;
    }

    // "name: qty / net / value / profit / per unit / %" per row.
    QStringList run(const HaszonKeres& k, HaszonLista& lista)
    {
        EXPECT_TRUE(lista.run(k, {}));
        QStringList out;
        auto& q = lista.query(k.fajta);
        // A null becomes a dash, so a withheld cost can be told from a cost of 0.00.
        auto t = [&q](const char* f) {
            const auto& field = q.fieldByName(QLatin1String(f));
            return field.isNull() ? QStringLiteral("-") : field.asDecimal().toString(2);
        };
        // The loop leaves the dataset past its last row; a caller that reads it again must rewind
        // it.
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(k.fajta == HaszonFajta::Partner ? QStringLiteral("nev") : QStringLiteral("lang_0000040e"))
                           .asString()
                       + QStringLiteral(": ") + t("mennyiseg") + u'/' + t("netto_arbevetel_huf") + u'/'
                       + t("osszeg_nyilvantartasi") + u'/' + t("haszon") + u'/' + t("haszon_egyegysegre") + u'/'
                       + t("haszon_szazalek");
        return out;
    }

    int invoiced = 0;
};

} // namespace

// The two cost figures are for the whole quantity, not per unit: 1000 - 600 = 400, 400 / 10 = 40
// each, and 400 / 600 = 66.67% on cost. By average cost the profit is 300, or 30% of the revenue.
// A zero cost gives 0.00 per cent in both modes, and a zero quantity gives 0.00 per unit.
TEST(HaszonSzamitas, PerCentModesAndZeroDivisors)
{
    struct Case {
        int menny, netto, atlag, fifo;
        Ertekelesmod mod;
        SzazalekMod sz;
        const char *haszon, *egysegre, *szazalek;
    } cases[] = {
        {10, 1000, 700, 600, Ertekelesmod::Fifo, SzazalekMod::BeszerzesreRakott, "400.00", "40.00", "66.67"},
        {10, 1000, 700, 600, Ertekelesmod::Atlagar, SzazalekMod::ArbevetelTartalom, "300.00", "30.00", "30.00"},
        {2, 100, 0, 0, Ertekelesmod::Fifo, SzazalekMod::BeszerzesreRakott, "100.00", "50.00", "0.00"}, // no cost
        {2, 100, 0, 0, Ertekelesmod::Fifo, SzazalekMod::ArbevetelTartalom, "100.00", "50.00", "0.00"},
        {0, 0, 10, 10, Ertekelesmod::Fifo, SzazalekMod::ArbevetelTartalom, "-10.00", "0.00", "0.00"}, // no quantity
    };
    for (const Case& c : cases) {
        const Haszon h = haszonSzamitas(c.menny, c.netto, c.atlag, c.fifo, c.mod, c.sz);
        EXPECT_EQ(h.haszon.toString(2), QLatin1String(c.haszon));
        EXPECT_EQ(h.egysegre.toString(2), QLatin1String(c.egysegre));
        EXPECT_EQ(h.szazalek.toString(2, platform::RoundingMode::HalfEven), QLatin1String(c.szazalek));
    }
    // The total from the sums: 500 profit on 1 100 revenue.
    EXPECT_EQ(haszonSzazalekOsszesen(500, 1100, SzazalekMod::BeszerzesreRakott).toString(2), QStringLiteral("83.33"));
    // The cost is derived as revenue less profit: 1100 - 500 = 600 above, but 500 - 500 = 0 here,
    // which must give 0.00 instead of a division by zero.
    EXPECT_EQ(haszonSzazalekOsszesen(500, 500, SzazalekMod::BeszerzesreRakott).toString(2), QStringLiteral("0.00"));
}

TEST_F(HaszonTest, InvoiceLineCarriesItsDeliveryNotesCostsAndValues)
{
    const platform::db::Result r = conn().exec(
        QStringLiteral("SELECT forras_raktar_atlagar, forras_raktar_fifo_ar, cel_raktar_fifo_ar, forras_raktar_fifo_ertek, "
                       "cel_raktar_fifo_ertek FROM raktar_mozgas WHERE kod = $1"),
        {invoiced});
    EXPECT_EQ(r.asString(0, 0).toDouble(), 70);
    EXPECT_EQ(r.asString(0, 1).toDouble(), 60);
    EXPECT_EQ(r.asString(0, 2).toDouble(), 55);
    // The values use the invoice line's own four pieces, not the ten delivered: 4 × 60 = 240 and 4
    // × 55 = 220.
    EXPECT_EQ(r.asString(0, 3).toDouble(), 240);
    EXPECT_EQ(r.asString(0, 4).toDouble(), 220);
    // A changed quantity keeps the values in step; a half cent goes to the even cent.
    exec("UPDATE raktar_mozgas SET mennyiseg = 0.0125 WHERE kod = $1", {invoiced});
    // 0.0125 × 60 is exactly 0.75, so this line proves the recalculation; the calls below prove
    // the rounding.
    EXPECT_EQ(scalar("SELECT forras_raktar_fifo_ertek FROM raktar_mozgas WHERE kod = $1", {invoiced}), QStringLiteral("0.75"));
    // 0.5 × 0.05 = 0.025 goes down to 0.02, while 0.5 × 0.07 = 0.035 goes up to 0.04. A minus sign
    // leaves the size unchanged.
    EXPECT_EQ(scalar("SELECT raktar_mozgas_fifo_ertek(0.5, 0.05)"), QStringLiteral("0.02"));
    EXPECT_EQ(scalar("SELECT raktar_mozgas_fifo_ertek(0.5, 0.07)"), QStringLiteral("0.04"));
    EXPECT_EQ(scalar("SELECT raktar_mozgas_fifo_ertek(-0.5, 0.07)"), QStringLiteral("-0.04"));
}

TEST_F(HaszonTest, OpenPartsCountAndDocumentsWithoutAPositivePriceStayOut)
{
    HaszonLista lista(&conn());
    // 6 open on the delivery note and 4 on the invoice, at FIFO 60; Anya free.
    EXPECT_EQ(run(keres(), lista), (QStringList{"Csavar: 10.00/1000.00/600.00/400.00/40.00/66.67",
                                                "Anya: 2.00/100.00/0.00/100.00/50.00/0.00"}));
    HaszonKeres k = keres(HaszonFajta::Partner);
    // At average cost the same ten pieces are worth 10 × 70 = 700, which leaves 300, or 30% of the
    // 1000 revenue.
    k.mod = Ertekelesmod::Atlagar;
    k.szazalek = SzazalekMod::ArbevetelTartalom;
    EXPECT_EQ(run(k, lista), (QStringList{"Alfa Kft: 10.00/1000.00/700.00/300.00/30.00/30.00",
                                          "Béta Bt: 2.00/100.00/0.00/100.00/50.00/0.00"}));
    // Only the delivery note: its uninvoiced rest.
    k = keres();
    // The fourth flag stands for delivery notes. Six open pieces cost 6 × 60 = 360 against 600
    // revenue, so the profit is 240.
    k.szuro.bizonylatok = {false, false, false, true, false, false, false, false};
    EXPECT_EQ(run(k, lista), (QStringList{"Csavar: 6.00/600.00/360.00/240.00/40.00/66.67"}));
}

TEST_F(HaszonTest, WithoutThePurchasePriceRightNoCostIsReadNorPrinted)
{
    HaszonLista lista(&conn());
    HaszonKeres k = keres();
    k.beszerzesiArLathato = false;
    // The cost has to be absent from the SQL itself, not merely blank in the result.
    EXPECT_FALSE(haszonStatement(k).text().contains(QStringLiteral("fifo")));
    EXPECT_EQ(run(k, lista), (QStringList{"Csavar: 10.00/1000.00/-/-/-/-", "Anya: 2.00/100.00/-/-/-/-"}));
    for (int tag = 7; tag <= 10; ++tag)
        for (platform::report::Control* c : lista.report(k.fajta).controlsByTag(tag)) EXPECT_FALSE(c->enabled) << tag;
}

TEST_F(HaszonTest, TotalPerCentComesFromTheSumsAndTheListWritesNothing)
{
    // The hash covers whole rows, joined in kod order so that it does not depend on the order in
    // which the table is read.
    const QString before = scalar("SELECT md5(string_agg(t::text, ',' ORDER BY kod)) FROM raktar_mozgas t");
    HaszonLista lista(&conn());
    HaszonKeres k = keres();
    run(k, lista);
    EXPECT_EQ(scalar("SELECT md5(string_agg(t::text, ',' ORDER BY kod)) FROM raktar_mozgas t"), before);
    platform::report::Report& r = lista.report(k.fajta);
    platform::report::DatasetSource source(lista.query(k.fajta));
    r.dataSource = &source;
    // run() has left the dataset at its end, so it is rewound before the layout.
    lista.query(k.fajta).first();
    const platform::report::Document doc = r.layout();
    // The report belongs to lista, which outlives source, so the pointer is cleared before source
    // is destroyed.
    r.dataSource = nullptr;
    QString total;
    for (const platform::report::Page& p : doc.pages)
        for (const platform::report::PageItem& it : p.items)
            if (it.control == QStringLiteral("QRExpr_Sum10")) total = it.text;
    // 500 profit on 600 cost, not the rows' 66.67 + 0.
    EXPECT_EQ(total, QStringLiteral("83,33"));
}

TEST_F(HaszonTest, WindowLocksFifoWithoutTheRightAndThePeriodicKindIsNotBuilt)
{
    exec("UPDATE _setup SET beszerzesiar_lathato = 0 WHERE userid = 'teszt'");
    Thaszon_listaForm form(dm(), nullptr, &conn());
    form.show();
    // The lock may come some time after show(), so the event loop gets up to two seconds to bring
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(!form.RadioGroup_ertekelesmod->button(0)->isEnabled(), 2000);
    EXPECT_EQ(form.RadioGroup_ertekelesmod->checkedId(), int(Ertekelesmod::Fifo));
    // No warehouse: no run, no message.
    int number = -1;
    // number stays -1 unless a report is sent, which is how the steps below tell a run from a
    // refusal.
    master::setListReportRunner([&](const master::ListReportRequest& r) { number = r.reportNumber; });
    form.Nyomtatas->trigger();
    EXPECT_EQ(number, -1);
    for (int i = 0; i < form.CheckListBox_raktar_kod->count(); ++i)
        form.CheckListBox_raktar_kod->item(i)->setCheckState(Qt::Checked);
    form.DateTimePicker_szabad1->setDate(d("2024-01-01"));
    form.DateTimePicker_szabad2->setDate(d("2024-12-31"));
    form.RadioGroup_lista_fajta->button(1)->setChecked(true);
    form.Nyomtatas->trigger();
    EXPECT_EQ(number, 56);
    // Without this reset the 56 of the previous run would remain, and the last check could not
    // show that nothing was sent.
    number = -1;
    form.RadioGroup_lista_fajta->button(2)->setChecked(true);
    // The expected message is registered before trigger(), because the dialog comes up during that
    // call.
    dialogs->expect(tervezesAlattUzenet());
    form.Nyomtatas->trigger();
    EXPECT_EQ(number, -1);
    master::setListReportRunner({});
    form.close();
}
