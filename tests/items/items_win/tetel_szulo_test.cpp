// The parent-item window and the linked-item picker's differences.
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "data/temp_folder.h"
#include "platform/ui/action_boundary.h"
#include "items/tetel_ablakok.h"
#include "items/tetel_alrekord_fulek.h"
#include "items/tetel_egyeb_fulek.h"
#include "items/tetel_form.h"
#include "items/tetel_form_valaszto.h"
#include "items/tetel_kapcsolat_szulo_form.h"
#include "items/items_tetel/tetel_fixture.h"
#include "modal.h"

using items::Ttetel_kapcsolat_szuloForm;

namespace {


// Sets up two ordinary items and two parent items whose names all begin with "Alma", so a name
// filter alone cannot separate them. The window is built but not shown; tests either work through
// its editor or open it with a pick.
class SzuloTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        alma = item(QStringLiteral("Alma"));
        inaktiv = item(QStringLiteral("Almás inaktív"), 1, 0);
        // A negative status marks a parent item. Both -1 and -2 are used, so a list that knew only
        // one of them would miss a row.
        szulo = item(QStringLiteral("Alma család"), 0, -1);
        masik = item(QStringLiteral("Alma régi család"), 0, -2);
        // Only this parent gets a second line and a text code, so filters on those fields can tell
        // the two parents apart.
        exec("UPDATE tetel SET sor2 = 'piros', szoveges_kod = 'AB_1' WHERE kod = $1", {szulo});
        form = std::make_unique<Ttetel_kapcsolat_szuloForm>(dm());
    }
    void TearDown() override
    {
        form.reset();
        TetelFixture::TearDown();
    }
    // Collects the codes of the loaded rows by row number, without stepping the cursor through
    // them, in the order of the list.
    QList<int> lista()
    {
        QList<int> out;
        TZQuery& q = form->editor().query();
        const int f = q.fieldByName(QStringLiteral("kod")).index();
        for (int r = 0; r < q.recordCount(); ++r) out << q.valueAt(r, f).toInt();
        return out;
    }
    void frissit()
    {
        // Set before each reload, so the rows do not depend on the position an earlier list was
        // left at.
        form->editor().Lap = 1;
        form->editor().Frissit();
    }

    int alma = 0, inaktiv = 0, szulo = 0, masik = 0;
    std::unique_ptr<Ttetel_kapcsolat_szuloForm> form;
};

TEST_F(SzuloTest, ListsOnlyParentItemsWhateverTheFilter)
{
    struct Eset {
        const char* what;
        items::SzuloSzuro szuro;
        QList<int> expected;
    };
    auto sz = [](const char* nev, const char* sor2 = "", const char* szovegesKod = "") {
        items::SzuloSzuro s;
        s.nev = QString::fromUtf8(nev);
        s.sor2 = QString::fromUtf8(sor2);
        s.szovegesKod = QString::fromUtf8(szovegesKod);
        return s;
    };
    // Lower case "alma" finds "Alma", so case does not matter. "ab_" matches the stored "AB_1"
    // with a real underscore, while "a__" would match it only if an underscore stood for any
    // character, and so finds nothing. The quote must neither break the statement nor widen the
    // list.
    const Eset esetek[] = {
        {"no filter", sz(""), {szulo, masik}},
        {"name prefix shared with ordinary items", sz("alma"), {szulo, masik}},
        {"second line", sz("", "pir"), {szulo}},
        {"text code with a literal underscore", sz("", "", "ab_"), {szulo}},
        {"underscore is no wildcard", sz("", "", "a__"), {}},
        {"quote is a plain character", sz("Alma' or ''='"), {}},
    };
    // An earlier test may have left this file. Removing it first makes its absence at the end
    // prove that this window does not write it.
    QFile::remove(IniFunct::GetTempDir() + QStringLiteral("TetelForm_TetelZQuery.SQL"));
    form->editor().show();
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.what);
        form->szuro = e.szuro;
        frissit();
        QList<int> got = lista();
        // Both sides are sorted because only the set of parents matters here, not the order of the
        // list.
        std::sort(got.begin(), got.end());
        QList<int> want = e.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    // Its statement goes into a file of its own, not the item window's.
    QFile own(IniFunct::GetTempDir() + QStringLiteral("tetel_kapcsolat_szuloForm_TetelZQuery.SQL"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_TRUE(own.readAll().contains("hasznalatban < 0"));
    EXPECT_FALSE(QFile::exists(IniFunct::GetTempDir() + QStringLiteral("TetelForm_TetelZQuery.SQL")));
}

TEST_F(SzuloTest, ANewRowIsAParentItemAndAnEmptyNameIsRefused)
{
    form->editor().setInteractive(false);
    form->editor().show();
    form->editor().Ujtetel();
    expect(QStringLiteral("A név mező nem maradhat üresen!"));
    // The name is still empty, so the save is refused with the message. The row has to stay in
    // insert mode, which lets the test fill in the name and save the same row below.
    platform::ui::runAction([&] { form->editor().Rogzites(); });
    EXPECT_TRUE(form->editor().isInserting());
    form->editor().query().fieldByName(QStringLiteral("lang_0000040e")).setValue(QStringLiteral("Új szülő"));
    form->editor().Rogzites();
    ASSERT_FALSE(form->editor().isEditing());
    const platform::db::Result r = conn().exec(QStringLiteral(
        "SELECT hasznalatban, tetel_tipus, afa_kulcs, kod FROM tetel WHERE lang_0000040e = 'Új szülő'"));
    ASSERT_EQ(r.rowCount(), 1);
    // The test set only the name; the status of -1 and the zero type and VAT key come from the new
    // row's defaults.
    EXPECT_EQ(r.asInteger(0, 0), -1);
    EXPECT_EQ(r.asInteger(0, 1), 0);
    EXPECT_EQ(r.asInteger(0, 2), 0);
    // One entry only: the refused attempt is not logged. The code is read back from the row
    // because the database assigned it.
    EXPECT_EQ(audit(QStringLiteral("TÉTEL")),
              QStringList{QStringLiteral("Új tétel rögzítve: Új szülő; ") + r.asString(0, 3)});
}

// A new parent's unit becomes the default unit of the next item; an edit
// leaves the setting alone.
TEST_F(SzuloTest, ANewParentsUnitBecomesTheDefaultUnit)
{
    // The new unit's code comes from the database, so the setting is compared with it and not with
    // a fixed number.
    const int egyseg = scalar("INSERT INTO mennyisegi_egyseg (lang_0000040e) VALUES ('karton') RETURNING kod").toInt();
    exec("UPDATE _setup_main SET default_mennyisegi_egyseg = 1");
    form->editor().setInteractive(false);
    form->editor().show();
    form->editor().Ujtetel();
    form->editor().query().fieldByName(QStringLiteral("lang_0000040e")).setValue(QStringLiteral("Kartonos szülő"));
    form->editor().query().fieldByName(QStringLiteral("mennyisegi_egyseg")).setValue(egyseg);
    form->editor().Rogzites();
    ASSERT_FALSE(form->editor().isEditing());
    EXPECT_EQ(count("SELECT default_mennyisegi_egyseg FROM _setup_main"), egyseg);

    // Put back to 1, so the check at the end can tell whether the edit wrote the setting again.
    // The parent still has the new unit, and a second write would show.
    exec("UPDATE _setup_main SET default_mennyisegi_egyseg = 1");
    form->editor().query().edit();
    form->editor().query().fieldByName(QStringLiteral("sor2")).setValue(QStringLiteral("kék"));
    form->editor().Rogzites();
    EXPECT_EQ(count("SELECT default_mennyisegi_egyseg FROM _setup_main"), 1);
}

TEST_F(SzuloTest, AParentWithChildrenIsKept)
{
    // Makes Alma a child of this parent; the message counts such references, here 1.
    exec("UPDATE tetel SET tetel_kapcsolat_szulo = $1 WHERE kod = $2", {szulo, alma});
    form->editor().show();
    ASSERT_TRUE(form->editor().query().locate(QStringLiteral("kod"), szulo));
    expect(QStringLiteral("A szülő tételre 1 tétel hivatkozik, nem törölhető!"));
    // After the refusal the row must still exist and the log stay empty.
    platform::ui::runAction([&] { form->editor().Torles(); });
    EXPECT_EQ(count("SELECT count(*) FROM tetel WHERE kod = $1", {szulo}), 1);
    EXPECT_TRUE(audit(QStringLiteral("TÉTEL")).isEmpty());
    // A parent nobody points to goes.
    ASSERT_TRUE(form->editor().query().locate(QStringLiteral("kod"), masik));
    // A parent without children gets a question in place of the refusal, and the Yes given here
    // lets the delete go on.
    expect(QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::Yes);
    form->editor().Torles();
    EXPECT_EQ(count("SELECT count(*) FROM tetel WHERE kod = $1", {masik}), 0);
}

TEST_F(SzuloTest, PickStartsOnTheParentsSecondLineAndKeepsAHiddenParent)
{
    // Queued before szuloValasztas, which opens the window and returns only when it is closed.
    whenModal(form.get(), [this] {
        // The pick filled this filter from the current parent's second line. The other parent has
        // no such line, so one row is left.
        EXPECT_EQ(form->Edit_sor2_szuro->text(), QStringLiteral("piros"));
        EXPECT_EQ(lista(), QList<int>{szulo});
        QTest::keyClick(form->DBGridMAIN, Qt::Key_Return);
    });
    EXPECT_EQ(form->szuloValasztas(QString::number(szulo)), QString::number(szulo));

    // Filters left from before that hide the current parent give way to it.
    form->szuro.sor3 = QStringLiteral("nincs ilyen");
    whenModal(form.get(), [this] {
        // The leftover sor3 filter matches nothing and would hide the wanted parent. The whole
        // filter is emptied, and the cursor then stands on that parent.
        EXPECT_TRUE(form->szuro.ures());
        EXPECT_EQ(form->editor().query().fieldByName(QStringLiteral("kod")).asInteger(), masik);
        form->reject();
    });
    // Closing without a pick returns an empty text, not the parent the window opened on.
    EXPECT_TRUE(form->szuloValasztas(QString::number(masik)).isEmpty());
}

// The linked-item picker lists in its side grid only the warehouses where
// the item has free stock; the item window also those with reserved stock.
TEST_F(SzuloTest, AReservedOnlyWarehouseIsNotInThePickersSideGrid)
{
    // Warehouse 1 has 5 free, warehouse 2 has no stock but 3 reserved, and warehouse 3 has a row
    // with neither. The picker therefore lists only 1, the item window 1 and 2, and neither lists
    // 3.
    stock(alma, 1, "5");
    stock(alma, 2, "0", "3");
    stock(alma, 3, "0");
    auto raktarak = [&](bool picker) {
        items::TetelTorzs t(dm());
        t.setInteractive(false);
        // Both switches are set before FormShow, so they hold from the first load on.
        t.csakSzabadKeszletOldalt = picker;
        t.jobbPanelNyitva = true;
        t.FormShow();
        EXPECT_TRUE(t.TetelZQuery().locate(QStringLiteral("kod"), alma));
        // Loads the stock of the current item, so it has to follow the locate.
        t.openKeszlet();
        QList<int> out;
        TZQuery& o = t.Tetel_raktarOldalZQuery();
        for (int r = 0; r < o.recordCount(); ++r)
            out << o.valueAt(r, o.fieldByName(QStringLiteral("raktar_kod")).index()).toInt();
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(raktarak(true), QList<int>{1});
    EXPECT_EQ(raktarak(false), (QList<int>{1, 2}));
}

TEST_F(SzuloTest, TheLinkedItemPickerWritesItsOwnStatementAndPicksACode)
{
    // Removed first, so that its absence at the end shows the picker kept away from the item
    // window's file.
    QFile::remove(IniFunct::GetTempDir() + QStringLiteral("TetelForm_TetelZQuery.SQL"));
    items::TTetelForm_ picker(dm());
    picker.resize(1000, 700);
    whenModal(&picker, [&] {
        // The picker opens on the code it was given, so Enter alone returns the same item.
        EXPECT_EQ(picker.torzs().TetelZQuery().fieldByName(QStringLiteral("kod")).asInteger(), alma);
        EXPECT_FALSE(picker.PageControl1->isTabVisible(picker.PageControl1->indexOf(picker.TabSheet_termekdij)));
        QTest::keyClick(picker.DBGridMAIN, Qt::Key_Return);
    });
    EXPECT_EQ(picker.kapcsoltValasztas(QString::number(alma)), QString::number(alma));
    // The picker's file name carries one more underscore than the item window's, which keeps the
    // two statements apart.
    EXPECT_TRUE(QFile::exists(IniFunct::GetTempDir() + QStringLiteral("TetelForm__TetelZQuery.SQL")));
    EXPECT_FALSE(QFile::exists(IniFunct::GetTempDir() + QStringLiteral("TetelForm_TetelZQuery.SQL")));
}

// The picker's own layout: the sales unit as a package, the warranty on the
// data tab; the item window keeps both as they were.
TEST_F(SzuloTest, TheLinkedItemPickerLabelsTheSalesUnitAsAPackageAndShowsTheWarrantyOnTheDataTab)
{
    // Finds the label that the form layout ties to a field. A missing layout, field or label gives
    // an empty text, so the test fails on a comparison and not on a null pointer.
    auto felirat = [](QWidget* tab, const char* mezo) {
        auto* layout = qobject_cast<QFormLayout*>(tab->layout());
        auto* e = tab->findChild<QLineEdit*>(QString::fromLatin1(mezo));
        auto* l = layout && e ? qobject_cast<QLabel*>(layout->labelForField(e)) : nullptr;
        return l ? l->text() : QString();
    };
    items::TTetelForm_ picker(dm());
    EXPECT_EQ(felirat(picker.TabSheet_egyeb, "DBEdit_min_ert_egyseg"), QStringLiteral("Értékesítési egységcsomag:"));
    EXPECT_EQ(felirat(picker.TabSheet_adatok, "DBEdit_garancia"), QStringLiteral("Garancia (hónap):"));
    // The warranty field has moved to the data tab, so it must not exist a second time here.
    EXPECT_FALSE(picker.TabSheet_egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_garancia")));
    items::TTetelForm tetelek(dm());
    EXPECT_EQ(felirat(tetelek.TabSheet_egyeb, "DBEdit_min_ert_egyseg"), QStringLiteral("Értékesítési egység:"));
    EXPECT_EQ(felirat(tetelek.TabSheet_egyeb, "DBEdit_garancia"), QStringLiteral("Garancia (hónap):"));
}

// The owner firm's own boxes: each owner sees its own in the item window;
// the linked-item picker offers only the main-document box.
TEST_F(SzuloTest, OwnerBoxesFollowTheOwnerAndThePickerLeavesOutTheSecondWebshop)
{
    struct Eset {
        const char* adoszam;
        bool fobizonylat, masodikWebbolt;
    };
    // The first owner has the main-document box, the second the two boxes of the second webshop,
    // and the third has none of them.
    for (const Eset& e : {Eset{"91184098-2-13", true, false}, Eset{"90417326-2-13", false, true},
                          Eset{"12345678-2-13", false, false}}) {
        // The owner is replaced before the windows are built, as they choose their boxes by the
        // tax number found then.
        exec("DELETE FROM tulajdonos");
        exec("INSERT INTO tulajdonos (kod, adoszam) VALUES (1, $1)", {QString::fromLatin1(e.adoszam)});
        // Writes one digit for each of the three boxes, 1 for shown. isHidden asks about the box
        // itself, while isVisible would also be false for a box on a tab that is not in front.
        auto dobozok = [](items::TTetelForm& f) {
            f.resize(1000, 700);
            f.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            const items::TetelEgyebFulek& d = *f.EgyebFulek;
            const QString s = QStringLiteral("%1%2%3")
                                  .arg(int(!d.DBCheckBox_fobizonylaton_nem_latszik->isHidden()))
                                  .arg(int(!d.DBCheckBox_pradomit_fenvarsz_hu->isHidden()))
                                  .arg(int(!d.DBCheckBox_pradomit_rendeles_alatt_jelzo->isHidden()));
            f.close();
            return s;
        };
        items::TTetelForm tetelek(dm());
        const QString fo = QString::number(int(e.fobizonylat));
        const QString masodik = QString::number(int(e.masodikWebbolt));
        // The three owners give "100", "011" and "000". In the picker the last two digits are 0
        // for each owner, so the second one gives "000" there.
        EXPECT_EQ(dobozok(tetelek), fo + masodik + masodik) << e.adoszam;
        items::TTetelForm_ picker(dm());
        EXPECT_EQ(dobozok(picker), fo + QStringLiteral("00")) << e.adoszam;
    }
    // The boxes write their fields.
    exec("UPDATE tulajdonos SET adoszam = '90417326-2-13'");
    // A fresh window under the second owner, as the webshop boxes appear only there.
    items::TTetelForm tetelek(dm());
    tetelek.show();
    ASSERT_TRUE(tetelek.torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    tetelek.PageControl1->setCurrentWidget(tetelek.TabSheet_webleiras);
    tetelek.EgyebFulek->DBCheckBox_pradomit_rendeles_alatt_jelzo->click();
    platform::ui::runAction([&] { tetelek.torzs().TetelZQuery().post(); });
    // The clicked box became 1 while the other webshop box stayed 0, so each writes a field of its
    // own.
    EXPECT_EQ(scalar("SELECT pradomit_rendeles_alatt_jelzo || '|' || webboltban_pradomit_fenvarsz_hu FROM tetel "
                     "WHERE kod = $1",
                     {alma}),
              QStringLiteral("1|0"));
}

// The picker has no reverse-charge key and no warehouse tool command; its
// own links get no item and a double-click opens nothing.
TEST_F(SzuloTest, TheLinkedItemPickerHasNoReverseChargeKeyNoToolCommandAndPicksNoLinks)
{
    // True only when both the field and its button exist and are not hidden, so a key that was
    // never built and one that was hidden both count as absent.
    auto kulcsSor = [](items::TTetelForm& f) {
        auto* e = f.TabSheet_egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_forditottado_kulcs"));
        auto* b = f.TabSheet_egyeb->findChild<QPushButton*>(QStringLiteral("Button_forditottado_kulcs"));
        return e && b && !e->isHidden() && !b->isHidden();
    };
    auto menuben = [](items::TTetelForm& f) { return f.PopupMenu->actions().contains(f.Atrako); };
    items::TTetelForm tetelek(dm());
    items::TTetelForm_ picker(dm());
    EXPECT_TRUE(kulcsSor(tetelek));
    EXPECT_FALSE(kulcsSor(picker));
    // The reverse-charge check box itself stays.
    EXPECT_FALSE(picker.TabSheet_egyeb->findChild<QCheckBox*>(QStringLiteral("DBCheckBox_forditottan_adozhat"))->isHidden());
    EXPECT_TRUE(menuben(tetelek));
    // The command is gone from the menu, and the action itself is invisible too.
    EXPECT_FALSE(menuben(picker));
    EXPECT_FALSE(picker.Atrako->isVisible());

    int hivasok = 0;
    // Stands in for the item window: counts its calls and returns Alma. It refers to local
    // variables, so it has to be cleared before the test ends.
    items::tetelAblakok().tetel = [&](const QString&) {
        ++hivasok;
        return QString::number(alma);
    };
    items::TetelAlrekord& linkek = picker.Alrekordok->alrekord(items::AlrekordFajta::Kapcsolt);
    // The item code is set before the rows are opened, because it decides whose links are loaded.
    linkek.setTetelKod(alma);
    linkek.Nyitas();
    platform::ui::runAction([&] { linkek.UjSor(); });
    EXPECT_EQ(linkek.query().state(), platform::db::DatasetState::Insert);
    // The new row starts without a linked item but with a multiplier of 1, and the callback was
    // not asked for one.
    EXPECT_TRUE(linkek.query().fieldByName(QStringLiteral("tetel_kod_kapcsolt")).isNull());
    EXPECT_EQ(linkek.query().fieldByName(QStringLiteral("mennyiseg_szorzo")).asString(), QStringLiteral("1"));
    platform::ui::runAction([&] { linkek.NevDuplaKlikk(); });
    EXPECT_EQ(hivasok, 0);
    // Drops the unsaved row, so no link is stored.
    linkek.Visszavonas();
    // The item window's own tab still picks.
    items::TetelAlrekord& sajat = tetelek.Alrekordok->alrekord(items::AlrekordFajta::Kapcsolt);
    sajat.setTetelKod(alma);
    sajat.Nyitas();
    // The same steps in the item window call the callback once, and the code it returns lands in
    // the new row.
    platform::ui::runAction([&] { sajat.UjSor(); });
    EXPECT_EQ(hivasok, 1);
    EXPECT_EQ(sajat.query().fieldByName(QStringLiteral("tetel_kod_kapcsolt")).asInteger(), alma);
    sajat.Visszavonas();
    items::tetelAblakok().tetel = nullptr;
}

} // namespace
