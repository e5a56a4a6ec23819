// "Elfekvő lista" on screen and its issue document: report 40, the dialog's
// checks, the document's lines in reverse order with the free stock as the
// limit and never below 0, prices 0, the server's dates, and the action and
// window restored when the document cannot be made.

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "data/document_builder.h"
#include "data/document_kinds.h"
#include "data/windows/rules/master_editor.h"
#include "documents/entry/session/document_builder.h"
#include "lists/stock/keszlet_lista.h"
#include "lists/stock/window/elfekvo_lista_form.h"
#include "platform/db/mem_table.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

// Takes the list from its query to an issue document and to the window, on three items seeded with
// old movements. The first two tests hand the open query to elfekvoKiadasKitolt and read the
// result back from the builder's memory tables; the other two drive the forms and announce each
// expected message beforehand. The document factory and the report runner are shared by the whole
// process, so a test that sets one clears it again.
class ElfekvoWindowTest : public testsupport::FirmTest {
protected:
    ElfekvoWindowTest() : FirmTest("lists_stock_elfekvo_window") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("UPDATE _setup SET kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), "
             "(2, 'Bolt', 1, 1)");
        exec("INSERT INTO partner (kod, nev) VALUES (500, 'Saját Kft')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, c_date) VALUES "
             "(300, 'Anyag A', 1, 1, 1, 1, '2023-01-01'), (301, 'Anyag B', 1, 1, 1, 1, '2023-01-01'), "
             "(302, 'Anyag C', 1, 1, 1, 1, '2023-01-01')");
        // A: 8 in stock, 5 free (3 reserved); B: 4 in stock, none free; C: 2
        // in warehouse 1 and −3 in warehouse 2
        const int be = fej(1, 0, 1);
        sor(be, 300, "8", 0, 1);
        sor(be, 301, "4", 0, 1);
        sor(be, 302, "2", 0, 1);
        const int ki = fej(7, 2, 0);
        sor(ki, 302, "3", 2, 0);
        // The reserved and free amounts are written after the movements, since an UPDATE changes
        // only rows that exist by then. Each pair adds up to the stock: 3 + 5 = 8 and 4 + 0 = 4.
        exec("UPDATE tetel_raktar SET foglalt = 3, szabad = 5 WHERE tetel_kod = 300 AND raktar_kod = 1");
        exec("UPDATE tetel_raktar SET foglalt = 4, szabad = 0 WHERE tetel_kod = 301 AND raktar_kod = 1");
    }
    // All three dates are 2024-01-05, so none of the items moves within the period of keres, 02-01
    // to 06-30.
    int fej(int fajta, int forras, int cel)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                                     "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, c_userid) "
                                     "VALUES ($1, 'B', DATE '2024-01-05', DATE '2024-01-05', DATE '2024-01-05', 0, 0, 'HUF', "
                                     "$2, $3, 'teszt') RETURNING kod"),
                      {fajta, forras, cel})
            .toInt();
    }
    // The stored value is 100 for any quantity, so the zero prices checked in the document do not
    // simply mirror zero costs in the data.
    void sor(int fejKod, int tetel, const char* menny, int forras, int cel)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                            "cel_raktar_kod, afakulcs, netto_osszeg_huf) VALUES ($1, $2, 1, $3::numeric, $4, $5, 1, 100)"),
             {fejKod, tetel, QString::fromLatin1(menny), forras, cel});
    }
    ElfekvoKeres keres()
    {
        ElfekvoKeres k;
        k.raktarak = {{1, QStringLiteral("Központ"), true, 0}, {2, QStringLiteral("Bolt"), true, 0}};
        k.datum1 = QDate(2024, 2, 1);
        k.datum2 = QDate(2024, 6, 30);
        k.keszletDatum = QDate(2024, 6, 30);
        k.fajtaNev.fill(analyses::uresFajtaNev());
        return k;
    }
};

} // namespace

TEST_F(ElfekvoWindowTest, IssueDocumentLinesInReverseOrderLimitedByTheFreeStock)
{
    // Registers the factory behind docbuild::create; the window test below clears it to reach the
    // case where no document can be made.
    documents::entry::installDocumentBuilder(dm());
    ElfekvoLista l(&conn());
    ElfekvoKeres k = keres();
    // With warehouse 2 unticked C stands at 2; with it ticked the sum would be 2 − 3 = −1.
    k.raktarak[1].jelolt = false;
    ASSERT_TRUE(l.run(k).isEmpty());
    // C has 2 in warehouse 1 only; A 8 and B 4
    ASSERT_EQ(l.query().recordCount(), 3);
    auto b = docbuild::create();
    ASSERT_TRUE(b);
    b->openInteractive(kinds::Fajta::RaktariKiadas);
    // Read from the server once and used both for filling and for comparing, so the four header
    // dates are checked against one value.
    const QDate ma = szerverDatum(conn());
    // Works from the rows of the open query, so l must still be alive here. The three values are
    // the movement kind, the source warehouse and the partner, as the header checks below show.
    elfekvoKiadasKitolt(*b, l.query(), {2, 1, 500}, ma, 0);
    platform::db::MemTable& h = b->FejMemoryTable();
    for (const char* n : {"Datum", "kelte", "fiz_hatarido", "telj_datum"})
        EXPECT_EQ(h.fieldByName(QLatin1String(n)).asDate(), ma) << n;
    EXPECT_EQ(h.fieldByName("mozgasnem_kod").asInteger(), 2);
    EXPECT_EQ(h.fieldByName("forras_raktar_kod").asInteger(), 1);
    EXPECT_EQ(h.fieldByName("partner_kod").asInteger(), 500);
    platform::db::MemTable& t = b->MemoryTable();
    QStringList sorok;
    // A line gets the smaller of listed and free stock: A min(8, 5) = 5, B min(4, 0) = 0. B keeps
    // its line even with nothing to issue.
    for (t.first(); !t.eof(); t.next()) {
        sorok << QString::number(t.fieldByName("tetel_kod").asInteger()) + u'|' + t.fieldByName("mennyiseg").asDecimal().toString();
        EXPECT_TRUE(t.fieldByName("netto_egysegar").asDecimal().isZero());
        EXPECT_TRUE(t.fieldByName("brutto_osszeg").asDecimal().isZero());
    }
    // reverse of the list: C, B (free 0), A (free 5 of 8)
    EXPECT_EQ(sorok, (QStringList{"302|2", "301|0", "300|5"}));
    b->cancel();
    docbuild::setFactory({});
}

// A negative quantity on an issue would bring goods in instead of out. In warehouse 2 the limit
// for C would be −3, so the quantity has to stop at 0.
TEST_F(ElfekvoWindowTest, NegativeFreeStockGivesALineOfNothing)
{
    documents::entry::installDocumentBuilder(dm());
    ElfekvoLista l(&conn());
    ASSERT_TRUE(l.run(keres()).isEmpty());
    auto b = docbuild::create();
    b->openInteractive(kinds::Fajta::RaktariKiadas);
    // from warehouse 2, where C stands at −3 and the others have no row
    elfekvoKiadasKitolt(*b, l.query(), {2, 2, 500}, szerverDatum(conn()), 0);
    platform::db::MemTable& t = b->MemoryTable();
    for (t.first(); !t.eof(); t.next()) EXPECT_FALSE(t.fieldByName("mennyiseg").asDecimal() < Decimal()) << t.fieldByName("tetel_kod").asInteger();
    b->cancel();
    docbuild::setFactory({});
}

TEST_F(ElfekvoWindowTest, WindowPrintsReport40AndRestoresItselfWhenNoDocumentCanBeMade)
{
    TElfekvo_listaForm f(dm(), nullptr, &conn());
    f.show();
    f.DateTimePicker_datum->setDate(QDate(2024, 2, 1));
    f.DateTimePicker_elfekvo->setDate(QDate(2024, 6, 30));
    f.DateTimePicker1->setDate(QDate(2024, 6, 30));
    int number = 0, rows = 0;
    // Takes the place of the printing: it notes the report number and walks the data source to
    // count its rows. It refers to local variables, so it is removed right after the trigger.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next()) ++rows;
    });
    f.Nyomtatas->trigger();
    master::setListReportRunner({});
    EXPECT_EQ(number, 40);
    EXPECT_EQ(rows, 3);

    // the dialog answered, but no builder: the notice, then the action back and the window closed
    docbuild::setFactory({});
    // Stands in for the parameter dialog: it fills in the answers and returns true as if accepted,
    // so no modal window holds up the test.
    f.parameterek = [](ElfekvoKiadas& p) {
        p = {2, 1, 0};
        return true;
    };
    // Has to be announced before the trigger, because the notice appears while trigger is still
    // running.
    dialogs->expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    f.KiadasBizonylat->trigger();
    EXPECT_TRUE(f.KiadasBizonylat->isEnabled());
    EXPECT_FALSE(f.isVisible());
}

// With nothing chosen the movement kind is asked for first, then the source warehouse, and the
// dialog stays open after each refusal. The third click is accepted without the test choosing a
// partner. The dialog is opened with show, not exec, so the test keeps control between clicks.
TEST_F(ElfekvoWindowTest, ParameterDialogRefusesMissingChoices)
{
    TElfekvo_lista_dlgForm d(nullptr, &conn());
    d.show();
    EXPECT_EQ(d.DBLookupComboBox_mozgasnem->currentData().toInt(), 0);
    dialogs->expect(mozgasnemKellUzenet());
    d.Button_Inditas->click();
    EXPECT_TRUE(d.isVisible());
    d.DBLookupComboBox_mozgasnem->setCurrentIndex(1);
    dialogs->expect(forrasraktarKellUzenet());
    d.Button_Inditas->click();
    EXPECT_TRUE(d.isVisible());
    d.DBLookupComboBox_forras->setCurrentIndex(1);
    d.Button_Inditas->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}
