/*
 * Checks the VAT breakdown list, which gives one row per document and a net and gross column pair
 * for each tax rate met. The fixture adds two documents with several rates to the shared sales
 * data. The tests run the list directly, turn its dataset into short strings and compare these and
 * the captions with what is expected. A last test drives the list's window and catches the report
 * request with a substitute runner.
 */
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>

#include "analyses/sales/afabontasos_lista.h"
#include "analyses/window/afabontasos_lista_form.h"
#include "data/windows/master_editor.h"
#include "platform/report/report.h"
#include "sales_fixture.h"

using namespace analyses;
using namespace salestest;

namespace {

class AfabontasTest : public SalesFixture {
protected:
    // B50 and B51 each stand alone on their date, as B1 does in the shared data, so a one-day
    // filter picks exactly one document.
    void SetUp() override
    {
        SalesFixture::SetUp();
        salesDocuments();
        // Two rates on one invoice; five on another.
        doc(50, 5, "2024-09-01", 101);
        rateLine(50, 1, "100", "127");
        rateLine(50, 3, "200", "210");
        doc(51, 5, "2024-10-01", 101);
        for (int kulcs = 1; kulcs <= 5; ++kulcs) rateLine(51, kulcs, "10", "11");
        // doc() writes no totals into the header, yet rows() reads the net total from there, so
        // the line sums are copied up once all lines exist. B50 becomes 100 + 200 = 300 net.
        exec("UPDATE raktar_mozgas_fej f SET netto_arbevetel_vegosszeg_huf = s.n, brutto_arbevetel_vegosszeg_huf = s.b "
             "FROM (SELECT fej_kod, SUM(netto_arbevetel_huf) n, SUM(brutto_arbevetel_huf) b FROM raktar_mozgas "
             "GROUP BY fej_kod) s WHERE s.fej_kod = f.kod");
    }

    // The inherited line() writes rate 1, so the rate is overwritten afterwards on the row with
    // the highest kod. Nothing may insert another line between the two statements.
    void rateLine(int fej, int kulcs, const char* netto, const char* brutto)
    {
        line(fej, 201, 1, "1", netto, brutto);
        exec("UPDATE raktar_mozgas SET afakulcs = $1 WHERE kod = (SELECT max(kod) FROM raktar_mozgas)", {kulcs});
    }

    ErtekesitesSzuro day(const char* iso)
    {
        ErtekesitesSzuro sz = panel();
        sz.datum1 = d(iso);
        sz.datum2 = d(iso);
        // An empty list lifts the movement type filter; the document kinds ticked by panel() stay
        // in force.
        sz.mozgasnemek.clear();
        return sz;
    }

    // "number: net total / pairs…" per row; an empty cell reads "".
    QStringList rows(AfabontasosLista& l)
    {
        QStringList out;
        auto& m = l.sorok();
        // Captions come as net and gross in turn, so 8 captions mean the pairs netto1/brutto1 to
        // netto4/brutto4.
        const int pairs = l.parFeliratok().size() / 2;
        for (m.first(); !m.eof(); m.next()) {
            QString r = m.fieldByName(QStringLiteral("bizonylatszam")).asString() + QStringLiteral(": ")
                        + m.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg_huf")).asDecimal().toString(2);
            for (int i = 1; i <= pairs; ++i) {
                const auto& n = m.fieldByName(QStringLiteral("netto%1").arg(i));
                const auto& b = m.fieldByName(QStringLiteral("brutto%1").arg(i));
                r += u' ' + (n.isNull() ? QString() : n.asDecimal().toString(0)) + u'/'
                     + (b.isNull() ? QString() : b.asDecimal().toString(0));
            }
            out << r;
        }
        return out;
    }
};

} // namespace

TEST_F(AfabontasTest, OneRowPerDocumentAndOnePairPerRateMet)
{
    struct Case {
        const char* day;
        QStringList captions;
        QStringList rows;
    };
    const QString dash = QStringLiteral("-");
    // Fewer than four rates are filled up to four pairs with dashes, and five rates give a fifth
    // pair. The 5% pair follows 27%, so the order is not numeric. B1 sums its three lines: 1000 +
    // 500 + 10 net, 1270 + 635 + 13 gross.
    const Case cases[] = {
        {"2024-03-10",
         {"27% nettó", "27% bruttó", dash, dash, dash, dash, dash, dash},
         {"B1: 1510.00 1510/1918 / / /"}},
        {"2024-09-01",
         {"27% nettó", "27% bruttó", "5% nettó", "5% bruttó", dash, dash, dash, dash},
         {"B50: 300.00 100/127 200/210 / /"}},
        {"2024-10-01",
         {"18% nettó", "18% bruttó", "27% nettó", "27% bruttó", "5% nettó", "5% bruttó", "ÁTK nettó", "ÁTK bruttó",
          "TAM nettó", "TAM bruttó"},
         {"B51: 50.00 10/11 10/11 10/11 10/11 10/11"}},
    };
    for (const Case& c : cases) {
        AfabontasosLista l(&conn());
        ASSERT_TRUE(l.run(day(c.day)));
        EXPECT_EQ(l.parFeliratok(), c.captions) << c.day;
        EXPECT_EQ(rows(l), c.rows) << c.day;
        EXPECT_EQ(l.report().control(QStringLiteral("QRLabel8"))->caption, c.captions[0]);
    }
}

TEST_F(AfabontasTest, NoKindTickedCountsEveryKindAndATickedTypeBringsItsStorno)
{
    AfabontasosLista l(&conn());
    ErtekesitesSzuro sz = panel();
    sz.datum1 = d("2024-05-01");
    sz.datum2 = d("2024-06-30");
    // Just type 6 is listed, with the storno type's code in the same entry. That brings in B4,
    // while B6 of type 5 stays out.
    sz.mozgasnemek = panel(true).mozgasnemek; // invoices and their storno
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(rows(l).size(), 2); // B3 and its storno B4
    sz.bizonylatok = {};
    sz.mozgasnemek.clear();
    ASSERT_TRUE(l.run(sz));
    EXPECT_EQ(rows(l).size(), 3); // the delivery note B6 too
    // With no kind ticked the condition is left out of the statement, rather than matching
    // nothing.
    EXPECT_FALSE(afabontasStatement(sz).text().contains(QStringLiteral("bizonylat_fajta")));
}

TEST_F(AfabontasTest, WindowHasNoItemFiltersAndPrintsReport92)
{
    Tertekesites_afabontasos_listaForm form(dm(), nullptr, &conn());
    form.show();
    EXPECT_FALSE(form.Lapok->isTabVisible(1));
    for (int i = 0; i < form.CheckListBox_raktar_kod->count(); ++i)
        form.CheckListBox_raktar_kod->item(i)->setCheckState(Qt::Checked);
    form.DateTimePicker_szabad1->setDate(d("2024-09-01"));
    form.DateTimePicker_szabad2->setDate(d("2024-09-01"));
    int number = -1, count = 0;
    QString szuro;
    // The runner walks the rows while trigger() is still running. It holds references to locals,
    // so it is replaced by an empty one before they go out of scope.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        szuro = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++count;
    });
    form.Nyomtatas->trigger();
    master::setListReportRunner({});
    EXPECT_EQ(number, 92);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(szuro, QStringLiteral("Szűrő:Bizonylat kelte: 2024.09.01. - 2024.09.01.  *  Raktár: Bolt, Központi  *  "
                                    "[Nyugta kísérők]  *  [Számlák]  *  [Előlegszámla]  *  [Export számla]"));
    form.close();
}
