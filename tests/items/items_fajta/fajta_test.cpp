/*
 * Tests the form that edits item categories on six levels side by side, together with its property
 * sheet, language sheet, picker mode and printed list. A category may be chained to a row of a
 * higher level through lanc_kapcsolt_kod; moving on one level therefore changes what the lower
 * levels list, and most tests start by selecting rows in that order. Actions go through keys,
 * buttons and actions as a user's would, and the outcome is read back from the database or from
 * the dataset states. Modal windows block the caller, so their answers are always prepared before
 * the step that opens them.
 */
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "../../../bench/statement_trace.h"
#include "items/fajta_form.h"
#include "items/fajta_tulajdonsagok_adatlap_form.h"
#include "data/windows/master_editor/master_fixture.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "data/z_query.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "support/modal_window.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");

// Answers the modal preview of a report with a function.
class FakePreview : public platform::report::PreviewInterface {
public:
    // May be left empty, in which case a preview does nothing. It runs inside NyomtatasExecute,
    // while the rows of that print still exist, and can be entered again if it starts another
    // print.
    std::function<void(platform::report::Report&)> onShow;
    QWidget* Show(platform::report::Report& r) override
    {
        if (onShow) onShow(r);
        return nullptr;
    }
    // The null pointer means that no window was opened. The call returns as soon as onShow does,
    // which stands for the user closing the preview.
    QPointer<QWidget> ShowModal(platform::report::Report& r) override
    {
        if (onShow) onShow(r);
        return {};
    }
};

// Categories: level 1 Alma and Barack, level 2 a free one, level 3 one
// chained under Alma and one free; every level has its "< üres >".
class CategoriesTest : public MasterFixture {
protected:
    // The rows are in place before the form is built. Jonatán is inserted after Alma because it
    // stores Alma's code.
    void SetUp() override
    {
        MasterFixture::SetUp();
        alma = insert(1, "Alma");
        barack = insert(1, "Barack");
        ketto = insert(2, "Kettes");
        lancolt = insert(3, "Jonatán", alma);
        szabad3 = insert(3, "Szabad");
        form = std::make_unique<TFajtaForm>(dm());
    }
    void TearDown() override
    {
        // The form goes first, as it works on dm(). The previews are local objects of the test
        // bodies, so the registered pointer must be cleared here or a later print would call a
        // destroyed object.
        form.reset();
        platform::report::setPreviewInterface(nullptr);
        MasterFixture::TearDown();
    }
    // lanc is the code of the higher row the new one is chained to; 0 makes it free. Returns the
    // code the database gave.
    int insert(int level, const QString& name, int lanc = 0)
    {
        return scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e, lanc_kapcsolt_kod) VALUES ($1, $2, $3)"
                      " RETURNING kod",
                      {level, name, lanc})
            .toInt();
    }
    int placeholder(int level)
    {
        // count() returns the first value of the result as a number, so it serves to read a code
        // here, not to count rows. This relies on one row with ures = 1 per level.
        return count("SELECT kod FROM tetel_fajtak WHERE fajta_kod = $1 AND ures = 1", {level});
    }
    // The names in the order the grid shows them, taken from the model and not from the table, so
    // a row filtered out by a chain is missing. A row being inserted is included.
    QStringList names(int level)
    {
        QStringList out;
        auto* m = form->model(level);
        for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, 0)).toString();
        return out;
    }
    // Moves the grid as a click would, then checks that the dataset followed. The name must be
    // listed at that moment, so a chained row needs its higher row selected first. A failed
    // ASSERT_ leaves only this helper; the calling test goes on.
    void select(int level, const QString& name)
    {
        const int row = int(names(level).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        form->DBGrid(level)->setCurrentIndex(form->model(level)->index(row, 0));
        ASSERT_EQ(form->Fajta(level).fieldByName("lang_0000040e").asString(), name);
    }
    void show()
    {
        form->resize(1200, 600);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    int alma = 0, barack = 0, ketto = 0, lancolt = 0, szabad3 = 0;
    std::unique_ptr<TFajtaForm> form;
};

TEST_F(CategoriesTest, AChainedRowIsListedOnlyUnderItsHigherRow)
{
    show();
    EXPECT_EQ(names(1), QStringList({"< üres >", "Alma", "Barack"}));
    EXPECT_EQ(names(3), QStringList({"< üres >", "Szabad"}));
    select(1, "Alma");
    // Level 3 lists its free rows and those whose lanc_kapcsolt_kod is the code of a row current
    // on a higher level. Jonatán carries Alma's code, so it appears with Alma and disappears with
    // Barack.
    EXPECT_EQ(names(3), QStringList({"< üres >", "Jonatán", "Szabad"}));
    // Whatever is current on level 2.
    select(2, "Kettes");
    EXPECT_EQ(names(3), QStringList({"< üres >", "Jonatán", "Szabad"}));
    select(3, "Jonatán");
    // A chained row has to be freed before it can be chained again, so exactly one of the two
    // actions fits it.
    EXPECT_FALSE(form->Lancolas(3, 1)->isEnabled());
    EXPECT_TRUE(form->Lancbontas(3)->isEnabled());
    select(1, "Barack");
    EXPECT_EQ(names(3), QStringList({"< üres >", "Szabad"}));
    // A level whose row is gone stands on its placeholder.
    EXPECT_EQ(form->AktualisKod(3), placeholder(3));
    EXPECT_FALSE(form->Lancbontas(3)->isEnabled());

    // "Függetlenítés" makes it free: listed under every row.
    select(1, "Alma");
    select(3, "Jonatán");
    expect("Kapcsolat megszüntetése kezdődhet?", DialogButton::Yes);
    form->Lancbontas(3)->trigger();
    // A freed row has 0 in the column, not NULL.
    EXPECT_EQ(count("SELECT lanc_kapcsolt_kod FROM tetel_fajtak WHERE kod = $1", {lancolt}), 0);
    select(1, "Barack");
    EXPECT_EQ(names(3), QStringList({"< üres >", "Jonatán", "Szabad"}));

    // And chained again under level 2's current row.
    select(2, "Kettes");
    select(3, "Jonatán");
    EXPECT_TRUE(form->Lancolas(3, 2)->isEnabled());
    expect("Kapcsolat létrehozás a következő tétellel: Kettes", DialogButton::Yes);
    form->Lancolas(3, 2)->trigger();
    EXPECT_EQ(count("SELECT lanc_kapcsolt_kod FROM tetel_fajtak WHERE kod = $1", {lancolt}), ketto);
    // The placeholder of level 2 is a row with a code of its own, which is not the code of Kettes.
    // Jonatán is now tied to Kettes and drops out of the list.
    select(2, "< üres >");
    EXPECT_EQ(names(3), QStringList({"< üres >", "Szabad"}));
}

TEST_F(CategoriesTest, AnUnpostedLevelIsNotReloaded)
{
    show();
    select(1, "Alma");
    select(3, "Jonatán");
    // Enter in the grid starts the change of the current row and, as the next lines need, leaves
    // the level in Edit until it is saved.
    key(form->DBGrid(3), Qt::Key_Return);
    ASSERT_EQ(form->Fajta(3).state(), DatasetState::Edit);
    EXPECT_FALSE(form->Kilepes->isEnabled());
    QTest::keyClicks(form->FirstField(3), "X");
    // With Barack current, Jonatán would no longer belong in level 3. Reloading the list now would
    // lose the row being edited, so the level is left alone until the change is posted.
    select(1, "Barack");
    // Level 3 keeps its change and its list.
    EXPECT_EQ(form->Fajta(3).state(), DatasetState::Edit);
    EXPECT_EQ(names(3), QStringList({"< üres >", "Jonatán", "Szabad"}));
    QTest::mouseClick(form->findChild<QPushButton*>("RogzitesButton3"), Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM tetel_fajtak WHERE kod = $1", {lancolt}), "Jonatán" "X");
    EXPECT_TRUE(form->Kilepes->isEnabled());
}

TEST_F(CategoriesTest, NewCategoryIsFreeWithItsWebshopName)
{
    show();
    select(1, "Barack");
    // Barack is current on level 1, yet the new row must not be chained to it: the check below
    // expects lanc_kapcsolt_kod to be 0.
    key(form->DBGrid(3), Qt::Key_Insert);
    ASSERT_EQ(form->Fajta(3).state(), DatasetState::Insert);
    {
        // While a row is being inserted the rows after it keep their own
        // marks: bold only where the row read from the list is a placeholder.
        platform::ui::DatasetModel* m = form->model(3);
        TZQuery& ds = form->Fajta(3);
        const int ins = m->insertingRow();
        ASSERT_GE(ins, 0);
        const int uresOszlop = ds.fieldByName("ures").index();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QFont f = m->data(m->index(r, 0), Qt::FontRole).value<QFont>();
            if (r == ins)
                EXPECT_FALSE(f.bold()) << r;
            else
                EXPECT_EQ(f.bold(), ds.valueAt(r > ins ? r - 1 : r, uresOszlop).toInt() == 1) << r;
        }
    }
    QTest::keyClicks(form->FirstField(3), "Uj");
    QTest::mouseClick(form->findChild<QPushButton*>("RogzitesButton3"), Qt::LeftButton);
    // Level 3, free, webshop name taken over from the typed name, and not a placeholder, joined
    // into one text so that a single read checks all four.
    EXPECT_EQ(scalar("SELECT fajta_kod || '/' || lanc_kapcsolt_kod || '/' || webboltban_nev || '/' || ures"
                     " FROM tetel_fajtak WHERE lang_0000040e = 'Uj'"),
              "3/0/Uj/0");
    // No audit row, no stamps.
    EXPECT_TRUE(audit("FAJTA").isEmpty());
    EXPECT_EQ(scalar("SELECT coalesce(c_userid, '') FROM tetel_fajtak WHERE lang_0000040e = 'Uj'"), "");
    // Italics for the free row, bold for the placeholder.
    const int row = int(names(3).indexOf("Uj"));
    EXPECT_TRUE(form->model(3)->data(form->model(3)->index(row, 0), Qt::FontRole).value<QFont>().italic());
    const int ures = int(names(3).indexOf("< üres >"));
    EXPECT_TRUE(form->model(3)->data(form->model(3)->index(ures, 0), Qt::FontRole).value<QFont>().bold());
}

TEST_F(CategoriesTest, PlaceholderIsProtectedSilentlyAndRightsAreChecked)
{
    show();
    // The placeholder: Enter and Delete do nothing and say nothing.
    select(1, "< üres >");
    key(form->DBGrid(1), Qt::Key_Return);
    EXPECT_EQ(form->Fajta(1).state(), DatasetState::Browse);
    key(form->DBGrid(1), Qt::Key_Delete);
    // Three rows are the placeholder, Alma and Barack.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE fajta_kod = 1"), 3);
    // A free category goes without a question.
    select(3, "Szabad");
    key(form->DBGrid(3), Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE kod = $1", {szabad3}), 0);

    // The three letters are the rights to insert, edit and delete, matched below by Insert, Enter
    // and Delete. Barack is selected because the placeholder would swallow Enter and Delete
    // without a word and the refusal would not be seen.
    for (const char* op : {"i", "e", "d"}) setRight("fajta", op, 0);
    select(1, "Barack");
    expect(kNoRight);
    key(form->DBGrid(1), Qt::Key_Insert);
    expect(kNoRight);
    key(form->DBGrid(1), Qt::Key_Return);
    expect(kNoRight);
    key(form->DBGrid(1), Qt::Key_Delete);
    EXPECT_EQ(form->Fajta(1).state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE kod = $1", {barack}), 1);
}

TEST_F(CategoriesTest, ACategoryInUseIsNotDeleted)
{
    // The item names Alma in its fajta1 column; that reference is what must stop the deletion.
    exec("INSERT INTO tetel (kod, lang_0000040e, fajta1) VALUES (900, 'Próba', $1)", {alma});
    show();
    select(1, "Alma");
    expectContaining("A törlés nem lehetséges");
    key(form->DBGrid(1), Qt::Key_Delete);
    dialogs->unanswered();
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE kod = $1", {alma}), 1);
}

// Level 1's code is returned as KivalasztottKod, the other levels' codes in extras under "fajta2",
// "fajta3" and so on.
TEST_F(CategoriesTest, PickReturnsEveryLevelsRowAndNothingWhenClosed)
{
    pick::PickRequest req;
    // Jonatán is listed only with Alma current, so the preset of level 3 can take effect only
    // together with that of level 1. Level 2 gets no preset and therefore returns its
    // placeholder's code.
    req.presets.insert("fajta1", alma);
    req.presets.insert("fajta3", lancolt);
    // pickFajtak does not return until the user chooses or closes, so the key press is queued
    // first and delivered by the event loop inside the call. In this mode Enter chooses the row
    // instead of editing it.
    QTimer::singleShot(0, form.get(), [&] { key(form->DBGrid(3), Qt::Key_Return); });
    watchdog(form.get());
    pick::PickResult r = form->pickFajtak(req);
    EXPECT_EQ(r.KivalasztottKod, QString::number(alma));
    EXPECT_EQ(r.extras.value("fajta3").toString(), QString::number(lancolt));
    EXPECT_EQ(r.extras.value("fajta2").toString(), QString::number(placeholder(2)));
    EXPECT_FALSE(form->KivalasztoMod);

    QTimer::singleShot(0, form.get(), [&] { form->Kilepes->trigger(); });
    // The form was used for a successful pick just before. Closing it has to clear all six stored
    // codes, or the caller would get the previous choice.
    r = form->pickFajtak({});
    EXPECT_FALSE(r.picked());
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(form->KivalasztottFajtaKod[size_t(n - 1)].isEmpty());
}

TEST_F(CategoriesTest, ConcurrentPrintsKeepTheirTreesAndLeaveNoRows)
{
    // Negyes hangs on Jonatán, which hangs on Alma: a branch three deep that skips level 2, for
    // checking the order and the indents.
    insert(4, "Negyes", lancolt);
    platform::db::Connection other(QStringLiteral("other"), conn().params());
    other.connect();
    // The second form has a connection of its own, which makes it another workstation as far as
    // the database is concerned.
    TFajtaForm second(dm(), nullptr, &other);

    // Each run's rows, as the other workstation sees them.
    auto runRows = [&](int alkalom) {
        // alkalom tells the prints apart in the shared table; each print must write and read only
        // the rows under its own number.
        return count("SELECT count(*) FROM _temp_tetel_fajtak WHERE alkalom = $1", {alkalom});
    };
    // Lays the report out and collects, in print order, the text and left edge of each category
    // line. The left edge shows the depth in the tree.
    auto detailTexts = [](platform::report::Report& r) {
        std::vector<std::pair<QString, double>> out;
        const platform::report::Document doc = r.layout();
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                if (item.control == QLatin1String("QRDBText_fajta_nev")) out.emplace_back(item.text, item.rect.left());
        return out;
    };
    const int categories = count("SELECT count(*) FROM tetel_fajtak WHERE ures = 0");
    FakePreview preview;
    platform::report::setPreviewInterface(&preview);
    int firstRun = 0, secondRun = 0;
    bool secondShown = false;
    preview.onShow = [&](platform::report::Report& r) {
        if (firstRun == 0) {
            // Has to be set before the second print starts. That print calls this same function
            // again from inside it, and a firstRun other than 0 is what sends the inner call to
            // the other branch.
            firstRun = form->UtolsoAlkalom();
            EXPECT_EQ(runRows(firstRun), categories);
            // The other workstation prints while this preview is open.
            second.NyomtatasExecute();
            EXPECT_EQ(runRows(firstRun), categories);
            const auto texts = detailTexts(r);
            ASSERT_EQ(int(texts.size()), categories);
            // Each branch is printed in full before the next one begins: Alma, below it Jonatán,
            // below that Negyes, then Barack back at Alma's left edge. The indent follows the
            // depth of the chain, not the level number.
            EXPECT_EQ(texts[0].first, "Alma (Fajta 1.)");
            EXPECT_EQ(texts[1].first, "Jonatán (Fajta 3.)");
            EXPECT_EQ(texts[2].first, "Negyes (Fajta 4.)");
            EXPECT_GT(texts[1].second, texts[0].second);
            EXPECT_GT(texts[2].second, texts[1].second);
            EXPECT_EQ(texts[3].first, "Barack (Fajta 1.)");
            EXPECT_DOUBLE_EQ(texts[3].second, texts[0].second);
        } else {
            secondShown = true;
            secondRun = second.UtolsoAlkalom();
            EXPECT_NE(secondRun, firstRun);
            EXPECT_EQ(runRows(secondRun), categories);
            EXPECT_EQ(runRows(firstRun), categories);
            EXPECT_EQ(int(detailTexts(r).size()), categories);
        }
    };
    form->NyomtatasExecute();
    EXPECT_TRUE(secondShown);
    // Both prints have ended by now, and each has to have removed its own rows.
    EXPECT_EQ(count("SELECT count(*) FROM _temp_tetel_fajtak"), 0);
}

TEST_F(CategoriesTest, PrintWithoutCategoriesStillShowsTheHeaders)
{
    exec("DELETE FROM tetel_fajtak WHERE ures = 0 AND fajta_kod = 4");
    // Chains are dissolved before the rows go, which leaves only the placeholders. The print
    // leaves those out, so the report has no lines at all.
    exec("UPDATE tetel_fajtak SET lanc_kapcsolt_kod = 0");
    exec("DELETE FROM tetel_fajtak WHERE ures = 0");
    FakePreview preview;
    platform::report::setPreviewInterface(&preview);
    QStringList texts;
    preview.onShow = [&](platform::report::Report& r) {
        for (const auto& page : r.layout().pages)
            for (const auto& item : page.items) texts << item.text;
    };
    form->NyomtatasExecute();
    EXPECT_TRUE(texts.contains("Fajta lista"));
    EXPECT_TRUE(texts.contains("Fajta név"));
}

TEST_F(CategoriesTest, APropertyReachedThroughTwoLevelsIsInsertedOnce)
{
    const int szin = scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag) VALUES ('Szín') RETURNING kod").toInt();
    const int meret = scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag) VALUES ('Méret') RETURNING kod").toInt();
    // Alma and Kettes both carry Szín. Item 901 is in both categories and so reaches Szín twice;
    // 902 already has it with the value "piros"; 903 is only in Barack, which has no properties.
    exec("INSERT INTO tetel_fajtak_tulajdonsag (fajta, tulajdonsag_kod) VALUES ($1, $2), ($3, $2)",
         {alma, szin, ketto});
    exec("INSERT INTO tetel (kod, lang_0000040e, fajta1, fajta2) VALUES (901, 'Mindkettő', $1, $2)", {alma, ketto});
    exec("INSERT INTO tetel (kod, lang_0000040e, fajta1) VALUES (902, 'Már van', $1)", {alma});
    exec("INSERT INTO tetel_tulajdonsag (tetel_kod, tulajdonsag_kod, tulajdonsag) VALUES (902, $1, 'piros')", {szin});
    exec("INSERT INTO tetel (kod, lang_0000040e, fajta1) VALUES (903, 'Semmi', $1)", {barack});

    show();
    select(1, "Alma");
    // Attaching a second property through the catalogue's picker.
    app::services().picker<pick::TulajdonsagPicker>() = std::make_shared<pick::FunctionPicker>(
        [&](const pick::PickRequest&) { return pick::PickResult{QString::number(meret), {}}; });
    Tfajta_tulajdonsagok_adatlapForm& d = form->fajta_tulajdonsagok_adatlapForm();
    d.Bind(&form->Fajta(1));
    d.show();
    EXPECT_EQ(d.tetel_fajtak_tulajdonsagZQuery->recordCount(), 1);
    EXPECT_EQ(d.tetel_fajtak_tulajdonsagZQuery->fieldByName("tulajdonsag_nev").asString(), "Szín");
    d.NavInsert->trigger();
    // Browse right after the insert: the picked property is posted at once, without a separate
    // save. Unlike the categories themselves, these rows are stamped with the user.
    EXPECT_EQ(d.tetel_fajtak_tulajdonsagZQuery->state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT c_userid FROM tetel_fajtak_tulajdonsag WHERE fajta = $1 AND tulajdonsag_kod = $2",
                     {alma, meret}),
              "teszt");
    d.Kilepes->trigger();
    app::services().picker<pick::TulajdonsagPicker>() = nullptr;

    // The item's properties as one text, ordered by property code, with "=value" only where a
    // value is present. An item without properties yields NULL from string_agg, which the check
    // for 903 reads as an empty text.
    auto props = [&](int tetel) {
        return scalar("SELECT string_agg(p.tulajdonsag || coalesce('=' || t.tulajdonsag, ''), ',' ORDER BY p.kod)"
                      "  FROM tetel_tulajdonsag t JOIN tetel_tulajdonsagok p ON p.kod = t.tulajdonsag_kod"
                      " WHERE t.tetel_kod = $1",
                      {tetel});
    };
    EXPECT_EQ(props(901), "Szín,Méret");
    // The value "piros" has to survive: a property the item already has is neither added again nor
    // overwritten.
    EXPECT_EQ(props(902), "Szín=piros,Méret");
    EXPECT_EQ(props(903), "");

    // Closing again without a change adds nothing twice.
    d.show();
    d.Kilepes->trigger();
    // Two properties for each of the two items.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_tulajdonsag WHERE tetel_kod IN (901, 902)"), 4);
}

// The property sheet reads the properties' names in its own statement: a
// category with three rows costs as many statements as one with one.
TEST_F(CategoriesTest, ThePropertySheetReadsItsNamesInItsOwnStatement)
{
    QList<int> tulajdonsagok;
    for (const char* nev : {"Szín", "Méret", "Íz"})
        tulajdonsagok << scalar("INSERT INTO tetel_tulajdonsagok (tulajdonsag) VALUES ($1) RETURNING kod",
                                {QString::fromUtf8(nev)})
                             .toInt();
    for (int t : tulajdonsagok)
        exec("INSERT INTO tetel_fajtak_tulajdonsag (fajta, tulajdonsag_kod) VALUES ($1, $2)", {alma, t});
    // Barack gets one property and Alma three; the comparison below needs the difference.
    exec("INSERT INTO tetel_fajtak_tulajdonsag (fajta, tulajdonsag_kod) VALUES ($1, $2)", {barack, tulajdonsagok[1]});

    show();
    Tfajta_tulajdonsagok_adatlapForm& d = form->fajta_tulajdonsagok_adatlapForm();
    d.Bind(&form->Fajta(1));
    auto lista = [&](const char* kategoria, QStringList& nevek) {
        // The row is selected outside the counted part, because moving the grid runs statements of
        // its own. The names are read inside it: if each row looked up its name separately, Alma
        // would cost two statements more than Barack.
        select(1, QString::fromUtf8(kategoria));
        return benchsupport::countStatements({conn().handle()}, [&] {
            d.Nyitas();
            TZQuery& q = *d.tetel_fajtak_tulajdonsagZQuery;
            for (q.first(); !q.eof(); q.next()) nevek << q.fieldByName("tulajdonsag_nev").asString();
        });
    };
    QStringList egy, harom;
    const int egySor = lista("Barack", egy);
    const int haromSor = lista("Alma", harom);
    EXPECT_EQ(haromSor, egySor);
    EXPECT_EQ(egy.join(u'|'), "Méret");
    // The names come in the order they were entered, not in alphabetical order.
    EXPECT_EQ(harom.join(u'|'), "Szín|Méret|Íz");
}

TEST_F(CategoriesTest, TheCodeColumnOnlyForUserOne)
{
    // UserKod is global to the program. The form has to be closed and shown again for the change
    // to reach its columns; columnOf gives -1 for a column that is not there.
    IniFunct::MainTable.UserKod = 2;
    show();
    EXPECT_EQ(form->model(1)->columnOf("kod"), -1);
    form->Kilepes->trigger();
    IniFunct::MainTable.UserKod = 1;
    show();
    EXPECT_GE(form->model(1)->columnOf("kod"), 0);
}

} // namespace

namespace {

// Two levels are left pending at the same time, one edited and one inserting, to show that leaving
// the form deals with all of them and not just with the level in focus.
TEST_F(CategoriesTest, ClosingWithPendingChangesAsksAndEscCancelsEveryLevel)
{
    show();
    select(1, "Alma");
    key(form->DBGrid(1), Qt::Key_Return);
    QTest::keyClicks(form->FirstField(1), "1");
    key(form->DBGrid(2), Qt::Key_Insert);
    ASSERT_EQ(form->Fajta(1).state(), DatasetState::Edit);
    ASSERT_EQ(form->Fajta(2).state(), DatasetState::Insert);
    EXPECT_FALSE(form->Kilepes->isEnabled());
    // The webshop dialog works on its level's current row, so it is locked on the level with a
    // pending change and remains available on level 3.
    EXPECT_FALSE(form->WebboltAdatlap(1)->isEnabled());
    EXPECT_TRUE(form->WebboltAdatlap(3)->isEnabled());

    const QString question = QStringLiteral(
        "Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\nJóváhagyja a tranzakció megszakítását?");
    // No keeps the form open and the pending rows untouched.
    expect(question, DialogButton::No);
    form->reject();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Fajta(2).state(), DatasetState::Insert);

    // Esc gives up the changes of all six levels.
    key(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->Fajta(1).state(), DatasetState::Browse);
    EXPECT_EQ(form->Fajta(2).state(), DatasetState::Browse);
    EXPECT_TRUE(form->Kilepes->isEnabled());
    EXPECT_EQ(scalar("SELECT lang_0000040e FROM tetel_fajtak WHERE kod = $1", {alma}), "Alma");

    // Esc has ended the earlier changes, so a new one is started; without it reject() would have
    // nothing to ask about.
    key(form->DBGrid(1), Qt::Key_Return);
    expect(question, DialogButton::Yes);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    // The placeholder and Kettes: the row begun with Insert was never stored.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE fajta_kod = 2"), 2);
}

TEST_F(CategoriesTest, EachLevelsButtonOpensItsCurrentCategoryInEveryLanguage)
{
    show();
    select(1, "Alma");
    select(3, "Jonatán");
    QString title, hungarian;
    bool hungarianLocked = false;
    // The function is registered before the click, because the click does not return until the
    // sheet is closed. What it sees is copied to local variables and checked afterwards, when the
    // sheet may no longer exist.
    testsupport::onNextModal<TTobbNyelvuAdatlapForm>([&](TTobbNyelvuAdatlapForm& sheet) {
        title = sheet.Label_cim->text();
        hungarian = sheet.DataField[0]->text();
        // The Hungarian name is edited in the grid form itself, so the sheet only shows it. Fields
        // 1 and 2 are stored in lang_00000409 and lang_00000407.
        hungarianLocked = !sheet.DataField[0]->isEnabled();
        QTest::keyClicks(sheet.DataField[1], "Jonathan");
        QTest::keyClicks(sheet.DataField[2], "Jonathan-Apfel");
        QTest::mouseClick(sheet.findChild<QPushButton*>("Button_Rogzites"), Qt::LeftButton);
    });
    QTest::mouseClick(form->SpeedButton(3), Qt::LeftButton);
    EXPECT_EQ(title, form->PanelFej(3)->text());
    EXPECT_EQ(hungarian, "Jonatán");
    EXPECT_TRUE(hungarianLocked);
    EXPECT_EQ(form->Fajta(3).state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT lang_00000409 || '|' || lang_00000407 FROM tetel_fajtak WHERE kod = $1", {lancolt}),
              "Jonathan|Jonathan-Apfel");

    // Given up in the sheet: nothing is stored.
    testsupport::onNextModal<TTobbNyelvuAdatlapForm>([&](TTobbNyelvuAdatlapForm& sheet) {
        // The text would be added to the stored name. After giving up, the column must still read
        // "Jonathan" and the dataset must not stay in Edit.
        QTest::keyClicks(sheet.DataField[1], " 2");
        QTest::mouseClick(sheet.findChild<QPushButton*>("Button_Visszavonas"), Qt::LeftButton);
    });
    QTest::mouseClick(form->SpeedButton(3), Qt::LeftButton);
    EXPECT_EQ(form->Fajta(3).state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM tetel_fajtak WHERE kod = $1", {lancolt}), "Jonathan");
}

} // namespace
