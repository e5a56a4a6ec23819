/*
 * Checks that a bulk change of items alters exactly the items its preview lists, or none. Most
 * tests drive TetelCsoportosModositas directly: the filters in szurok and the new value in uj are
 * set first, lista gives the preview, and futtat does the run with an optional progress callback.
 * The outcome is then read from the item table, the user stamp on the items and the audit rows.
 * The last tests click through the windows for these changes, catching the report in place of
 * printing it and pressing the stop button while a run is under way.
 */
#include <set>

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "data/tetel_csoportos_modositas.h"
#include "data/windows/progress_form.h"
#include "data/windows/master_editor.h"
#include "items/csoportos_modosito_form.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using testsupport::FirmSuiteTest;
using testsupport::FirmTest;

using Eredmeny = TetelCsoportosModositas::Eredmeny;

// Five items: three goods, a service and an inactive goods item; two of them
// with supplier 500 and code X1; one name with an apostrophe.
const QString kItems = QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev) VALUES (500, 'Szállító Kft'), (501, 'Másik Bt');
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, akcios, tetel_azonosito_kod, jellemzo_beszallito) VALUES
  (1, 'Alma', 1, 1, 1, 0, '', 0),
  (2, 'Barack', 0, 1, 1, 1, 'X1', 500),
  (3, 'Cseresznye', 1, 1, 1, 0, 'X1', 500),
  (4, 'Dinnye', 1, 0, 1, 0, '', 500),
  (5, 'Pest''i alma', 1, 1, 1, 0, '', 0);
)SQL");

class BulkItems : public FirmTest {
protected:
    BulkItems() : FirmTest("bulk_items") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        conn().execScript(kItems);
    }
    // The items the last run stamped.
    std::set<int> stamped()
    {
        std::set<int> out;
        const auto r = conn().exec(QStringLiteral("SELECT kod FROM tetel WHERE m_userid = 'teszt' ORDER BY kod"));
        for (int i = 0; i < r.rowCount(); ++i) out.insert(int(r.asInteger(i, 0)));
        return out;
    }
    static std::set<int> keys(const std::vector<CsoportosSor>& rows)
    {
        std::set<int> out;
        for (const auto& s : rows) out.insert(s.kod);
        return out;
    }
    // Joins the column of items 1 to 5 in key order, for example 0,1,0,0,0 for akcios before a
    // run. The column name goes into the SQL text as it is. string_agg leaves out nulls, so a null
    // would shorten the list.
    QString values(const char* column)
    {
        return scalar(QStringLiteral("SELECT string_agg(%1::text, ',' ORDER BY kod) FROM tetel WHERE kod BETWEEN 1 AND 5").arg(QLatin1String(column)));
    }
};

struct Case {
    const char* name;
    CsoportosValtozat valtozat;
    std::function<void(TetelCsoportosModositas&)> set;
    std::set<int> expected;
    const char* column;
    const char* after; // the column of items 1..5 after the run
};

TEST_F(BulkItems, ThePreviewListsExactlyTheItemsTheRunChanges)
{
    // New values not set keep their defaults: the first case sets only a filter and still expects
    // akcios to become 1. Item 2 is left out there as a service. Item 4 stays unchanged in all
    // cases because it is inactive, even where its code is empty or its supplier is 500.
    const Case cases[] = {
        {"goods only (Áru is type 1), never the inactive one", CsoportosValtozat::Akcios,
         [](TetelCsoportosModositas& s) { s.szurok.tipus = 2; }, {1, 3, 5}, "akcios", "1,1,1,0,1"},
        {"only the items without a code get it", CsoportosValtozat::Besorolas,
         [](TetelCsoportosModositas& s) {
             s.uj.kod = "Y9";
             s.szurok.csakUres = true;
         },
         {1, 5}, "tetel_azonosito_kod", "Y9,X1,X1,,Y9"},
        {"an empty code changes nothing", CsoportosValtozat::Besorolas,
         [](TetelCsoportosModositas& s) { s.uj.kod = ""; }, {}, "tetel_azonosito_kod", ",X1,X1,,"},
        {"no target clears the supplier of the filtered ones", CsoportosValtozat::Beszallito,
         [](TetelCsoportosModositas& s) {
             // These two are the supplier to look for. The one to write, uj.beszallitoKod, is left
             // unset, so items 2 and 3 go from 500 to 0.
             s.szurok.beszallitoAktiv = true;
             s.szurok.beszallitoKod = 500;
         },
         {2, 3}, "jellemzo_beszallito", "0,0,0,500,0"},
        {"a name with an apostrophe, as a prefix, any case", CsoportosValtozat::Akcios,
         [](TetelCsoportosModositas& s) {
             s.szurok.nev = "pest'I";
             s.uj.akcios = true;
         },
         {5}, "akcios", "0,1,0,0,1"},
        {"a wildcard typed is taken literally", CsoportosValtozat::Akcios,
         [](TetelCsoportosModositas& s) { s.szurok.nev = "%"; }, {}, "akcios", "0,1,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The items have fixed keys, so the old ones must go before kItems is run again. The audit
        // log is emptied too, so that the count below is of this run alone.
        exec(QStringLiteral("DELETE FROM tetel WHERE kod BETWEEN 1 AND 5"));
        exec(QStringLiteral("DELETE FROM partner WHERE kod IN (500, 501)"));
        exec(QStringLiteral("DELETE FROM _masterlog"));
        conn().execScript(kItems);
        TetelCsoportosModositas svc(dm(), c.valtozat);
        c.set(svc);
        const auto rows = svc.lista();
        EXPECT_EQ(keys(rows), c.expected);
        // The empty callback leaves the run without progress reports or a way to stop it. A run
        // that finds no item still ends as Kesz, with db 0 and no audit row.
        const auto f = svc.futtat({}, QStringLiteral("Szűrő: x"));
        EXPECT_EQ(f.eredmeny, Eredmeny::Kesz);
        EXPECT_EQ(f.db, int(c.expected.size()));
        EXPECT_EQ(stamped(), c.expected);
        EXPECT_EQ(values(c.column), QString::fromUtf8(c.after));
        EXPECT_EQ(audit(QStringLiteral("TÉTEL")).size(), c.expected.empty() ? 0 : 1);
    }
}

TEST_F(BulkItems, TheListShowsTheOldAndTheNewValue)
{
    TetelCsoportosModositas akcios(dm(), CsoportosValtozat::Akcios);
    akcios.szurok.nev = QStringLiteral("Bar");
    akcios.uj.akcios = false;
    auto rows = akcios.lista();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].regi, "Akciós tétel");
    EXPECT_EQ(rows[0].uj, "-");

    TetelCsoportosModositas besz(dm(), CsoportosValtozat::Beszallito);
    besz.szurok.nev = QStringLiteral("Cse");
    besz.uj.beszallitoKod = 501;
    besz.uj.beszallitoNev = QStringLiteral("Másik Bt");
    rows = besz.lista();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].regi, "Szállító Kft");
    EXPECT_EQ(rows[0].uj, "Másik Bt");
    // szuroSor puts the filters into words, and futtat carries this text into the audit row, where
    // it follows the count.
    const auto f = besz.futtat({}, besz.szuroSor({"Minden tétel"}, {"Minden tétel"}, {"Minden tétel"}));
    EXPECT_EQ(f.db, 1);
    // one audit row naming the field, the value, the count and the filters
    const QStringList a = audit(QStringLiteral("TÉTEL"));
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].contains("jellemzo_beszallito = 501 (Másik Bt)")) << a[0].toStdString();
    EXPECT_TRUE(a[0].contains("; 1 tétel; Szűrő:Tétel típus: Minden tétel")) << a[0].toStdString();
    EXPECT_TRUE(a[0].contains("Név: Cse")) << a[0].toStdString();
    EXPECT_EQ(scalar("SELECT (m_date = CURRENT_DATE)::int FROM tetel WHERE kod = 3"), "1");
}

TEST_F(BulkItems, AStopOrAFailingItemLeavesEveryItemAsItWas)
{
    TetelCsoportosModositas svc(dm(), CsoportosValtozat::Akcios);
    svc.szurok.tipus = 2; // Alma, Cseresznye, Pest'i alma in name order
    std::vector<int> seen;
    // The callback gets the position, from 1, and the total; its return value decides whether the
    // run goes on: true at 1 and 2, false at 3. Two items have been passed by then, yet neither
    // may keep a change.
    auto f = svc.futtat([&](int pos, int db) {
        seen.push_back(pos);
        EXPECT_EQ(db, 3);
        return pos < 3; // stop before the third
    }, {});
    EXPECT_EQ(f.eredmeny, Eredmeny::Megszakitva);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(values("akcios"), "0,1,0,0,0");
    EXPECT_TRUE(stamped().empty());

    // the server refuses the third item
    exec(QStringLiteral("CREATE FUNCTION refuse_5() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "IF NEW.kod = 5 THEN RAISE EXCEPTION 'refused item'; END IF; RETURN NEW; END $$"));
    // Item 5 is last in name order, so the refusal comes after Alma and Cseresznye had their turn;
    // their changes have to be undone as well.
    exec(QStringLiteral("CREATE TRIGGER refuse_5 BEFORE UPDATE ON tetel FOR EACH ROW EXECUTE FUNCTION refuse_5()"));
    dialogs->expectLog(QStringLiteral("refused item"));
    f = svc.futtat({}, {});
    EXPECT_EQ(f.eredmeny, Eredmeny::Hiba);
    EXPECT_TRUE(f.hiba.contains("refused item"));
    EXPECT_EQ(values("akcios"), "0,1,0,0,0");
    EXPECT_TRUE(stamped().empty());
    EXPECT_TRUE(audit(QStringLiteral("TÉTEL")).isEmpty());
    // A transaction left open after the error would make PostgreSQL refuse the following
    // statements on this connection.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(BulkItems, WithoutTheItemEditRightNothingIsWritten)
{
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_tetel_e = 0 WHERE userid = 'teszt'"));
    TetelCsoportosModositas svc(dm(), CsoportosValtozat::Akcios);
    const auto f = svc.futtat({}, {});
    EXPECT_EQ(f.eredmeny, Eredmeny::NincsJog);
    EXPECT_EQ(values("akcios"), "0,1,0,0,0");
}

TEST_F(BulkItems, TheFiltersAreCheckedAgainWhenTheRunLocksTheItems)
{
    TetelCsoportosModositas svc(dm(), CsoportosValtozat::Besorolas);
    svc.uj.kod = QStringLiteral("Y9");
    svc.szurok.csakUres = true;
    ASSERT_EQ(keys(svc.lista()), (std::set<int>{1, 5}));
    // another user gives Alma a code between the preview and the run
    exec(QStringLiteral("UPDATE tetel SET tetel_azonosito_kod = 'Z1' WHERE kod = 1"));
    // The run does not reuse the previewed keys 1 and 5: Alma no longer has an empty code, so only
    // item 5 is written and Z1 survives.
    const auto f = svc.futtat({}, {});
    EXPECT_EQ(f.db, 1);
    EXPECT_EQ(values("tetel_azonosito_kod"), "Z1,X1,X1,,Y9");
}

// ---- The windows ---------------------------------------------------------------------

// Runs `f` once, from the event loop, after `watched` is shown.
class AfterShown : public QObject {
public:
    AfterShown(QWidget& watched, std::function<void()> f) : m_f(std::move(f)) { watched.installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Show is delivered while the window is still being shown, so the zero timer puts the
        // function off to the event loop. Removing the filter and emptying m_f with std::exchange
        // keep it to one call.
        if (e->type() == QEvent::Show && m_f) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, std::exchange(m_f, {}));
        }
        return false;
    }

private:
    std::function<void()> m_f;
};

class BulkItemWindows : public BulkItems {
protected:
    void TearDown() override
    {
        // The runner is kept outside the test object, and the lambda given to it refers to a
        // test's local variables, so it must be cleared before another test can print.
        master::setListReportRunner({});
        BulkItems::TearDown();
    }
    static QPushButton* button(QWidget& w, const char* action)
    {
        // The buttons are found by object name, the action followed by Button, such as
        // InditasButton; an unknown action gives a null pointer.
        return w.findChild<QPushButton*>(QLatin1String(action) + QStringLiteral("Button"));
    }
};

TEST_F(BulkItemWindows, ThePreviewIsReport51WithTheRowsTheRunWouldChange)
{
    items::Tvtsz_feltoltoForm form(dm());
    EXPECT_EQ(form.Edit_kod->text(), "X1"); // the most frequent code
    form.show();
    form.Edit_kod->setText(QStringLiteral("Y9"));
    QTest::mouseClick(form.CheckBox_csak_ures, Qt::LeftButton);
    QStringList printed;
    int number = 0;
    QString filter, count;
    // Takes the place of the printing. Captions and rows are copied out during the call, so
    // nothing of the report is used after it.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        filter = r.report->control("QRLabel_szuro")->caption;
        count = r.report->control("QRLabel_db")->caption;
        platform::report::DataSource* src = r.report->dataSource;
        for (src->first(); !src->eof(); src->next())
            printed << src->value("lang_0000040e").toString() + "=" + src->value("tetel_azonosito_kod_uj").toString();
    });
    QTest::mouseClick(button(form, "Nyomtatas"), Qt::LeftButton);
    EXPECT_EQ(number, 51);
    EXPECT_EQ(printed, QStringList({"Alma=Y9", "Pest'i alma=Y9"}));
    EXPECT_EQ(count, "Tételek száma: 2");
    EXPECT_TRUE(filter.startsWith("Szűrő:Új besorolási kód: Y9  *  [csak üres mező módosítása]  *  Tétel típus: "))
        << filter.toStdString();
    EXPECT_EQ(values("tetel_azonosito_kod"), ",X1,X1,,");
}

TEST_F(BulkItemWindows, MegszakitasDuringTheRunLeavesEveryItemAsItWas)
{
    items::Takcio_jel_feltoltoForm form(dm());
    form.show();
    dialogs->expect(QStringLiteral("Megkezdődhet az akciós jelölés átírási folyamat?"),
                    platform::ui::DialogButton::Yes);
    // "Megszakítás" is pressed while the run lets the window breathe
    AfterShown stop(Progress_Form(), [&] {
        // This runs while the click on Inditas has not yet returned; that click comes back only
        // once the stopped run is over.
        EXPECT_TRUE(button(form, "Megszakitas")->isEnabled());
        QTest::mouseClick(button(form, "Megszakitas"), Qt::LeftButton);
    });
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    EXPECT_EQ(values("akcios"), "0,1,0,0,0");
    EXPECT_TRUE(stamped().empty());
    EXPECT_FALSE(button(form, "Megszakitas")->isEnabled());
    EXPECT_TRUE(form.CheckBox_beszallito->isEnabled());

    // the run unhindered: the goods and the service, not the inactive one
    dialogs->expect(QStringLiteral("Megkezdődhet az akciós jelölés átírási folyamat?"),
                    platform::ui::DialogButton::Yes);
    // The stop object has already dropped its filter and its function, so the progress window can
    // be shown again without a second press.
    QTest::mouseClick(button(form, "Inditas"), Qt::LeftButton);
    EXPECT_EQ(values("akcios"), "1,1,1,0,1");
    // Item 2 already had akcios 1 and is stamped all the same: the run writes an item that passes
    // the filters even if its value stays equal.
    EXPECT_EQ(stamped(), (std::set<int>{1, 2, 3, 5}));
}

} // namespace
