/*
 * Tests the form that keeps uniquely identified pieces: filtering, paging, choosing an employee,
 * the checks before a post, deletion and the edit panel. Most tests work through form.editor() and
 * its query, without showing the full window; only the last one shows it, because it depends on
 * focus. The fixture supplies four rows, all assigned to employee 501, and the tests reach them by
 * identifier through locate() or the kod table. Messages the form will raise have to be announced
 * to the dialog service before the call that triggers them.
 */
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "data/pick_contract.h"
#include "data/services.h"
#include "items/tetel_egyedi_form.h"
#include "items_list_fixture.h"
#include "platform/db/db_error.h"

using platform::db::SilentAbort;

namespace {

class TetelEgyediTest : public ItemsListFixture {
protected:
    void SetUp() override
    {
        ItemsListFixture::SetUp();
        exec("INSERT INTO munkatars (kod, nev, userid) VALUES (501, 'Kiss Anna', 'kissa'), (502, 'Nagy Béla', 'nagyb')");
        // The identifiers differ in case and in where "ab" stands, which is what the filter cases
        // need. Only "Cd" gets a note.
        for (const char* a : {"AB-1", "ab-2", "XAB", "Cd"})
            kod[QLatin1String(a)] = scalar(QStringLiteral("INSERT INTO tetel_egyedi (egyedi_azonosito, munkatars, "
                                                          "megjegyzes) VALUES ($1, 501, $2) RETURNING kod"),
                                           {QString::fromLatin1(a), a[0] == 'C' ? QStringLiteral("minta darab")
                                                                                : QString()})
                                        .toInt();
    }
    void TearDown() override
    {
        // The service registry outlives the test, while the registered function refers to the
        // test's local variables, so it must not stay there.
        app::services().picker<pick::MunkatarsPicker>().reset();
        ItemsListFixture::TearDown();
    }
    // Walks the whole query and leaves it at its end, so call locate() before using the current
    // row again. The result is sorted by character code, capitals first, and so does not depend on
    // the order of the list.
    QStringList azonositok(items::TTetel_egyediForm& f)
    {
        QStringList out;
        auto& q = f.editor().query();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("egyedi_azonosito")).asString();
        out.sort();
        return out;
    }
    // Leaves the query standing on the row found, and the form's actions then apply to it. FAIL
    // ends only this helper, not the test that called it.
    void locate(items::TTetel_egyediForm& f, const QString& azonosito)
    {
        auto& q = f.editor().query();
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("egyedi_azonosito")).asString() == azonosito) return;
        FAIL() << "no row " << azonosito.toStdString();
    }
    QHash<QString, int> kod;
};

TEST_F(TetelEgyediTest, FiltersArePrefixesInEitherCaseAndCodeZeroIsNeverListed)
{
    items::TTetel_egyediForm form(dm(), nullptr, &conn());
    struct Eset {
        const char* azonosito;
        const char* megjegyzes;
        QStringList expected;
    };
    // "ab" finds AB-1 and ab-2 but not XAB, where it is not at the start; "darab" finds nothing
    // because the note begins with "minta". Both filters are set in every case, so nothing remains
    // from the case before.
    const Eset cases[] = {
        {"", "", {QStringLiteral("AB-1"), QStringLiteral("Cd"), QStringLiteral("XAB"), QStringLiteral("ab-2")}},
        {"ab", "", {QStringLiteral("AB-1"), QStringLiteral("ab-2")}},
        {"", "MINTA", {QStringLiteral("Cd")}},
        {"", "darab", {}},
        {"a%", "", {}}, // the typed "%" is no wildcard
    };
    form.editor().show();
    for (const Eset& c : cases) {
        SCOPED_TRACE(c.azonosito + std::string("/") + c.megjegyzes);
        form.editor().setFilterValue(QStringLiteral("egyedi_azonosito"), QString::fromLatin1(c.azonosito));
        form.editor().setFilterValue(QStringLiteral("megjegyzes"), QString::fromLatin1(c.megjegyzes));
        form.editor().Frissit();
        EXPECT_EQ(azonositok(form), c.expected);
    }
    form.editor().close();
}

TEST_F(TetelEgyediTest, RowLimitZeroPagesByFifty)
{
    exec("UPDATE _setup SET datareclimit = 0 WHERE userid = 'teszt'");
    // 116 new rows and the fixture's 4 make 120. A limit of 0 is replaced by 50, which gives pages
    // of 50, 50 and 20 rows.
    exec("INSERT INTO tetel_egyedi (egyedi_azonosito) SELECT 'S' || lpad(g::text, 4, '0') FROM generate_series(1, 116) g");
    items::TTetel_egyediForm form(dm(), nullptr, &conn());
    form.editor().show();
    EXPECT_EQ(form.editor().limit(), 50);
    EXPECT_EQ(form.editor().OsszesSor, 120);
    EXPECT_EQ(form.editor().pageCount(), 3);
    EXPECT_EQ(form.editor().query().recordCount(), 50);
    form.editor().lastPage();
    EXPECT_EQ(form.editor().query().recordCount(), 20);
    form.editor().close();
}

TEST_F(TetelEgyediTest, NewEmployeeNameShowsAtOnceAfterThePost)
{
    int preset = -1;
    app::services().picker<pick::MunkatarsPicker>() = std::make_shared<pick::FunctionPicker>(
        [&](const pick::PickRequest& r) {
            // The form has to hand its present employee to the picker, so that the picker can open
            // on it.
            preset = r.KeresettKod;
            return pick::PickResult{QStringLiteral("502"), {}};
        });
    items::TTetel_egyediForm form(dm(), nullptr, &conn());
    form.editor().setInteractive(true);
    form.editor().show();
    locate(form, QStringLiteral("XAB"));
    auto& q = form.editor().query();
    EXPECT_EQ(q.fieldByName(QStringLiteral("munkatars_str")).asString(), QStringLiteral("Kiss Anna"));
    // The choice itself puts the row into Edit, and NevValtozott stays set until the post.
    form.MunkatarsValasztas(QStringLiteral("munkatars"));
    EXPECT_EQ(preset, 501);
    EXPECT_TRUE(form.editor().isEditing());
    EXPECT_TRUE(form.NevValtozott);
    q.post();
    EXPECT_FALSE(form.NevValtozott);
    // The post rereads the list. The query must still stand on the same row afterwards, or the
    // user would go on editing another one.
    EXPECT_EQ(q.fieldByName(QStringLiteral("egyedi_azonosito")).asString(), QStringLiteral("XAB"));
    // Refreshed: the list's own column carries the new name.
    EXPECT_EQ(q.fieldByName(QStringLiteral("munkatars_str_prl")).asString(), QStringLiteral("Nagy Béla"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("munkatars_str")).asString(), QStringLiteral("Nagy Béla"));
    EXPECT_EQ(audit(QStringLiteral("TÉTEL EGYEDI")),
              QStringList{QStringLiteral("Módosítás rögzítve: XAB; ") + QString::number(kod[QStringLiteral("XAB")])});
    form.editor().close();
}

TEST_F(TetelEgyediTest, RepeatedIdentifierIsRefusedWithAClearMessage)
{
    items::TTetel_egyediForm form(dm(), nullptr, &conn());
    form.editor().setInteractive(true);
    form.editor().show();
    form.editor().Ujtetel();
    auto& q = form.editor().query();
    q.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QString());
    // The refusal shows its own message and then throws SilentAbort. The row stays in Insert with
    // its values, so the same row is corrected and posted again below.
    dialogs->expect(QStringLiteral("Az egyedi azonosító nem maradhat üresen!"));
    EXPECT_THROW(q.post(), SilentAbort);
    q.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QStringLiteral("AB-1"));
    dialogs->expect(QStringLiteral("A(z) \"AB-1\" egyedi azonosító már szerepel a nyilvántartásban!"));
    EXPECT_THROW(q.post(), SilentAbort);
    EXPECT_TRUE(form.editor().isInserting());
    q.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QStringLiteral("AB-3"));
    q.post();
    // AB-1 and the new AB-3. LIKE distinguishes case, so ab-2 is not counted.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_egyedi WHERE egyedi_azonosito LIKE 'AB-%'"), 2);
    form.editor().close();
}

TEST_F(TetelEgyediTest, UsedRowIsKeptAndTheDatabaseSaysWhy)
{
    const int hasznalt = kod[QStringLiteral("AB-1")];
    // The qualified name is needed: the new variable is already in scope in its own initializer
    // and hides the method item().
    const int item = ItemsListFixture::item(QStringLiteral("Egyedi áru"));
    exec("INSERT INTO tetel_raktar_egyedi (tetel_kod, raktar_kod, egyedi_azonosito_kod) VALUES ($1, 1, $2)",
         {item, hasznalt});
    exec("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod) VALUES (0, $1)", {kod[QStringLiteral("Cd")]});

    items::TTetel_egyediForm form(dm(), nullptr, &conn());
    form.editor().setInteractive(true);
    form.editor().show();
    locate(form, QStringLiteral("AB-1"));
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::Yes);
    dialogs->expect(QStringLiteral("A törlés nem lehetséges"), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Contains);
    // Whether the refusal also reaches the caller as an exception does not matter here; what
    // counts is that the row is still there and that no audit entry claims a deletion.
    try {
        form.editor().Torles();
    } catch (const std::exception&) {
    }
    EXPECT_EQ(count("SELECT count(*) FROM tetel_egyedi WHERE kod = $1", {hasznalt}), 1);
    EXPECT_TRUE(audit(QStringLiteral("TÉTEL EGYEDI")).isEmpty());

    // The database keeps rows named by stock, document lines or their copies;
    // an unused row goes.
    EXPECT_ANY_THROW(exec("DELETE FROM tetel_egyedi WHERE kod = $1", {kod[QStringLiteral("Cd")]}));
    exec("INSERT INTO _prev_raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod) VALUES (0, $1)",
         {kod[QStringLiteral("ab-2")]});
    EXPECT_ANY_THROW(exec("DELETE FROM tetel_egyedi WHERE kod = $1", {kod[QStringLiteral("ab-2")]}));
    exec("DELETE FROM tetel_egyedi WHERE kod = $1", {kod[QStringLiteral("XAB")]});
    // Of the four rows only XAB could go. The row with code 0 is left out of the count.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_egyedi WHERE kod <> 0"), 3);
    form.editor().close();
}

// The edit panel holds "Adatok" and "Megjegyzés"; a refused post and a new
// row come back to "Adatok" on the identifier; entering the identifier,
// the shift or the grade opens a closed panel.
TEST_F(TetelEgyediTest, EditPanelTabsAndFieldsThatOpenIt)
{
    items::TTetel_egyediForm form(dm(), nullptr, &conn());
    form.editor().setInteractive(true);
    ASSERT_EQ(form.PageControl->count(), 2);
    EXPECT_EQ(form.PageControl->tabText(0), QStringLiteral("Adatok"));
    EXPECT_EQ(form.PageControl->tabText(1), QStringLiteral("Megjegyzés"));
    for (QWidget* w : std::initializer_list<QWidget*>{form.FirstField, form.GyartasDatum, form.Muszak, form.MunkatarsNev,
                                                      form.Minosites, form.MinositoNev})
        EXPECT_TRUE(form.TabSheet_adatok->isAncestorOf(w)) << w->objectName().toStdString();
    EXPECT_TRUE(form.TabSheet_megjegyzes->isAncestorOf(form.Megjegyzes));
    // The code stands outside the tabs, so it remains in view whichever tab is open.
    EXPECT_FALSE(form.PageControl->isAncestorOf(form.Kod));

    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Focus moves only within an active window, and the checks below depend on focus events.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSheet_adatok);
    locate(form, QStringLiteral("Cd"));
    EXPECT_EQ(form.Kod->text(), QString::number(kod[QStringLiteral("Cd")]));
    EXPECT_EQ(form.Megjegyzes->toPlainText(), QStringLiteral("minta darab"));

    // Entering each of the three fields opens the closed panel.
    for (QLineEdit* mezo : {form.FirstField, form.Muszak, form.Minosites}) {
        // The focus is taken to the grid first: setting it on a field that already has it would
        // raise no event, and the panel would stay closed.
        form.DBGridMAIN->setFocus();
        form.Becsuk->trigger();
        ASSERT_FALSE(form.isEditPanelOpen());
        mezo->setFocus();
        EXPECT_TRUE(form.isEditPanelOpen()) << mezo->objectName().toStdString();
    }
    // The code is never typed into, and the name fields do not open it.
    form.DBGridMAIN->setFocus();
    form.Becsuk->trigger();
    form.MunkatarsNev->setFocus();
    EXPECT_FALSE(form.isEditPanelOpen());

    // A new row starts on "Adatok" at the identifier, whichever tab was open.
    form.PageControl->setCurrentWidget(form.TabSheet_megjegyzes);
    form.Ujtetel->trigger();
    ASSERT_TRUE(form.editor().isInserting());
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSheet_adatok);
    EXPECT_EQ(QApplication::focusWidget(), form.FirstField);

    // A refused post comes back to it the same way.
    form.PageControl->setCurrentWidget(form.TabSheet_megjegyzes);
    form.Megjegyzes->setFocus();
    // The new row has had no identifier typed in, so saving it must fail.
    dialogs->expect(QStringLiteral("Az egyedi azonosító nem maradhat üresen!"));
    form.Rogzites->trigger();
    EXPECT_TRUE(form.editor().isInserting());
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSheet_adatok);
    EXPECT_EQ(QApplication::focusWidget(), form.FirstField);
    // The refused row is still being inserted. It is cancelled so that the form closes with
    // nothing pending.
    form.editor().query().cancel();
    form.close();
}

} // namespace
