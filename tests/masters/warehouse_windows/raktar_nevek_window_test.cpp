/*
 * Drives the warehouse window against a small set of warehouses and partners and checks what the
 * user sees as well as what reaches the database and the audit log. Many cases change the dataset
 * directly and then call the editor's save, so the rules are proved at the save and not only in
 * the controls. Settings that the form reads, such as rights, numbering mode and superuser, are
 * set before it is shown. Partner choices come from a replaceable picker that also records its
 * request, and the last case lays out the report in memory to measure it.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/pick_contract.h"
#include "data/windows/master_editor/master_fixture.h"
#include "platform/ui/action_boundary.h"
#include "masters/raktar_nevek_form.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using platform::db::DatasetState;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
const QString kCategory = QStringLiteral("RAKTÁRNEVEK");
const QString kCaption = QStringLiteral("Tétel felviteli hiba");

// The keys and types given in SetUp are the base of nearly every expected list below. Adding or
// retyping a warehouse there changes the filter, link and label cases together.
class RaktarWindowTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // 10 own, 11 mobile, 12 consignment (inactive), 13 consignment, 14 plant; 15 own linked to 10.
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
             "(10, 'Központi raktár', 1, 1), (11, 'Mozgóbolt', 2, 1), (12, 'Régi bizományos', 3, 0), "
             "(13, 'Bizományos Kft. raktára', 3, 1), (14, 'Üzemi raktár', 4, 1)");
        // Inserted separately because only this row has a link. It is an own warehouse that
        // already hangs on 10, so the main-warehouse box must not offer it.
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban, kapcsolt_raktar) "
             "VALUES (15, 'Fióktelep', 1, 1, 10)");
        // One partner for each outcome: 20 fits neither warehouse kind tested, 21 is in-house and
        // 22 is a consignment seller.
        exec("INSERT INTO partner (kod, nev, telepules, cim, partner_tipus) VALUES "
             "(20, 'Vevő Bt.', 'Szeged', 'Kossuth u. 1.', 1), (21, 'Saját Telephely', 'Pécs', 'Fő tér 2.', 4), "
             "(22, 'Bizományos Kft.', 'Győr', 'Ipar u. 3.', 5)");
        form = std::make_unique<Traktar_nevekForm>(dm());
    }
    void TearDown() override
    {
        // The picker's lambda holds this fixture's address, so it must not stay registered once
        // the test object is gone.
        app::services().picker<pick::PartnerPicker>() = nullptr;
        form.reset();
        MasterFixture::TearDown();
    }
    platform::db::Dataset& ds() { return form->editor().query(); }
    master::MasterEditor& ed() { return form->editor(); }
    QStringList names() { return columnTexts(*form, 0); }
    void selectRow(const QString& name)
    {
        const int row = int(names().indexOf(name));
        // A failed ASSERT_* returns from this helper only; the calling test goes on with the row
        // that was current before.
        ASSERT_GE(row, 0) << name.toStdString();
        form->DBGridMAIN->setCurrentIndex(form->model()->index(row, 0));
        ASSERT_EQ(ds().fieldByName("lang_0000040e").asString(), name);
    }
    void typeName(const QString& name)
    {
        form->FirstField->setFocus();
        // Selecting the old text first makes the typed name replace it instead of being added to
        // it.
        form->FirstField->selectAll();
        typeText(form->FirstField, name);
    }
    void setMain(const char* column, int value)
    {
        // A column name cannot be a bound parameter, so it is put into the statement text, while
        // the value is bound as $1. Callers pass literal column names.
        exec(QStringLiteral("UPDATE _setup_main SET %1 = $1").arg(QLatin1String(column)), {value});
    }
    // The partner picker answers `kod` and records what it was asked.
    void wirePartner(int kod)
    {
        app::services().picker<pick::PartnerPicker>() = std::make_shared<pick::FunctionPicker>([this, kod](const pick::PickRequest& r) {
            asked = r;
            // A kod of 0 answers with an empty code, which stands for leaving the picker without a
            // choice.
            return pick::PickResult{kod ? QString::number(kod) : QString(), {}};
        });
    }

    std::unique_ptr<Traktar_nevekForm> form;
    // The last request the form sent to the partner picker; each call overwrites it, so it is
    // checked right after the click or key.
    pick::PickRequest asked;
};

// The movement-type tests define a type of the same name. The unnamed namespace keeps the two
// apart when both sources are linked into one program.
struct RightsCase {
    const char* name;
    const char* right;
    enum Op { Insert, EditByEnter, Delete } op;
};

class RaktarRightsTest : public RaktarWindowTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(RaktarRightsTest, RefusedWithTheMessageAndNothingWritten)
{
    const RightsCase& c = GetParam();
    // The right is filed under "raktar", not under the table's name raktar_nevek. It is withdrawn
    // before the form is shown.
    setRight("raktar", c.right, 0);
    showForm(*form);
    selectRow("Mozgóbolt");
    const int before = count("SELECT count(*) FROM raktar_nevek");
    // Only the refusal is queued. For the delete case this means that the right is checked before
    // the user is asked to confirm.
    expect(kNoRight);
    switch (c.op) {
    case RightsCase::Insert: key(form->DBGridMAIN, Qt::Key_Insert); break;
    case RightsCase::EditByEnter: key(form->DBGridMAIN, Qt::Key_Return); break;
    case RightsCase::Delete: key(form->DBGridMAIN, Qt::Key_Delete); break;
    }
    EXPECT_EQ(ds().state(), DatasetState::Browse);
    EXPECT_EQ(count("SELECT count(*) FROM raktar_nevek"), before);
    EXPECT_TRUE(audit(kCategory).isEmpty());
}

// The lambda names each case after its first field, so a failure reads as NoInsertRight instead of
// a bare index.
INSTANTIATE_TEST_SUITE_P(Table, RaktarRightsTest,
                         ::testing::Values(RightsCase{"NoInsertRight", "i", RightsCase::Insert},
                                           RightsCase{"NoEditRight", "e", RightsCase::EditByEnter},
                                           RightsCase{"NoDeleteRight", "d", RightsCase::Delete}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaktarWindowTest, ANewWarehouseNeedsANameAndGetsTypeOneWithoutPartner)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    dialogs->expect({QStringLiteral("A raktár mező nem maradhat üresen!"), DialogButton::Ok, Match::Exact, kCaption});
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    // After the refusal the cursor must stand in the field that has to be filled.
    EXPECT_TRUE(form->FirstField->hasFocus());

    typeName(QStringLiteral("Új üzlet"));
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    // Reads the stored row instead of the form's dataset, so the defaults are proved to have
    // reached the table. The column numbers below follow the order of this select: type, partner,
    // link, in use.
    const platform::db::Result r = conn().exec(
        "SELECT raktar_tipus, partner_kod, kapcsolt_raktar, hasznalatban FROM raktar_nevek WHERE lang_0000040e = 'Új üzlet'");
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asInteger(0, 0), 1);
    EXPECT_EQ(r.asInteger(0, 1), 0);
    EXPECT_EQ(r.asInteger(0, 2), 0);
    EXPECT_EQ(r.asInteger(0, 3), 1);
    // A new warehouse's audit row names it without a key.
    EXPECT_EQ(audit(kCategory), QStringList({"Új tétel rögzítve: Új üzlet; "}));
    // The type's name is a separate field of the dataset; it must be filled for the new row
    // straight after the save.
    EXPECT_EQ(ds().fieldByName("raktar_tipus_nev").asString(), "Saját raktár");
}

TEST_F(RaktarWindowTest, AWarehouseCannotBeLinkedToItselfButANewOneIsNotTested)
{
    showForm(*form);
    selectRow("Központi raktár");
    // Edits the dataset directly, past the combo box, so that the comparison made by the save is
    // what gets tested.
    ds().edit();
    ds().fieldByName("kapcsolt_raktar").setValue(10);
    dialogs->expect({QStringLiteral("Önmagához nem kapcsolható raktár!"), DialogButton::Ok, Match::Exact, kCaption});
    platform::ui::runAction([&] { ed().Rogzites(); });
    // A refused save keeps the row in edit state with the bad link still in it; the table still
    // holds 0. The edit has to be undone before another row can be selected.
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(count("SELECT kapcsolt_raktar FROM raktar_nevek WHERE kod = 10"), 0);
    platform::ui::runAction([&] { ed().Visszavonas(); });

    // Linking to another own warehouse is saved, with the edit's audit row.
    selectRow("Mozgóbolt");
    ds().edit();
    ds().fieldByName("kapcsolt_raktar").setValue(10);
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(count("SELECT kapcsolt_raktar FROM raktar_nevek WHERE kod = 11"), 10);
    // The list has exactly one entry, so the refused attempt on row 10 left no trace in the log.
    EXPECT_EQ(audit(kCategory), QStringList({"Módosítás rögzítve: Mozgóbolt; 11"}));

    // A new warehouse has no key yet: nothing to compare.
    platform::ui::runAction([&] { ed().Ujtetel(); });
    ds().fieldByName("lang_0000040e").setValue("Raktár 3");
    ds().fieldByName("kapcsolt_raktar").setValue(10);
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(count("SELECT kapcsolt_raktar FROM raktar_nevek WHERE lang_0000040e = 'Raktár 3'"), 10);
}

// The main-warehouse box by per-site numbering, superuser and type.
struct LinkCase {
    const char* name;
    bool perSite;
    bool superuser;
    int tipus;
    bool enabled;
};

class RaktarLinkTest : public RaktarWindowTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RaktarLinkTest, TheMainWarehouseBoxFollowsNumberingUserAndType)
{
    const LinkCase& c = GetParam();
    // This case switches on per-site numbering for delivery notes and the save test below uses the
    // invoice setting; either one is enough to lock the link.
    setMain("szallito_sorszam_telephelyenkent_elkulonitve", c.perSite ? 1 : 0);
    IniFunct::MainTable.UserSuperuser = c.superuser ? 1 : 0;
    // Retypes "Mozgóbolt" in the table before the form loads, so one row serves for all the
    // warehouse types.
    exec("UPDATE raktar_nevek SET raktar_tipus = $1 WHERE kod = 11", {c.tipus});
    form->setStatuszSzuro(2);
    showForm(*form);
    selectRow("Mozgóbolt");
    EXPECT_EQ(form->KapcsoltRaktarCombo->isEnabled(), c.enabled);
    // The form's own answer and the state of the box must agree, since the box is only the visible
    // half of the rule.
    EXPECT_EQ(form->KapcsoltRaktarSzerkesztheto(), c.enabled);
    // Scrolling away and back judges the row again.
    selectRow("Központi raktár");
    selectRow("Mozgóbolt");
    EXPECT_EQ(form->KapcsoltRaktarCombo->isEnabled(), c.enabled);
}

// Together the rows show that the type is judged even for a superuser, and that being an ordinary
// user matters only under per-site numbering.
INSTANTIATE_TEST_SUITE_P(Table, RaktarLinkTest,
                         ::testing::Values(LinkCase{"NoPerSiteType1", false, false, 1, true},
                                           LinkCase{"NoPerSiteType3", false, false, 3, true},
                                           LinkCase{"NoPerSiteType4", false, false, 4, false},
                                           LinkCase{"PerSiteUser", true, false, 1, false},
                                           LinkCase{"PerSiteSuperuserType2", true, true, 2, true},
                                           LinkCase{"PerSiteSuperuserType5", true, true, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaktarWindowTest, UnderPerSiteNumberingAUserCannotChangeTheLinkAtTheSave)
{
    setMain("szamla_sorszam_telephelyenkent_elkulonitve", 1);
    showForm(*form);
    selectRow("Mozgóbolt");
    // The box is shut; a change made past it is refused where it is saved.
    ds().edit();
    ds().fieldByName("kapcsolt_raktar").setValue(10);
    // The message is the same one as for a missing right, and the stored link must still be 0
    // after it.
    expect(kNoRight);
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(count("SELECT kapcsolt_raktar FROM raktar_nevek WHERE kod = 11"), 0);
    // Drops the refused link; otherwise the next save of this row would carry it along and be
    // refused again.
    platform::ui::runAction([&] { ed().Visszavonas(); });
    // Other changes of the row still save.
    ds().edit();
    ds().fieldByName("lang_00000409").setValue("Mobile shop");
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(scalar("SELECT lang_00000409 FROM raktar_nevek WHERE kod = 11"), "Mobile shop");
}

TEST_F(RaktarWindowTest, TheMainWarehouseBoxOffersOnlyOwnWarehousesWithoutALink)
{
    showForm(*form);
    QStringList offered;
    // The empty entry that stands for no link is skipped, so only real warehouses are compared.
    for (int i = 0; i < form->KapcsoltRaktarCombo->count(); ++i)
        if (!form->KapcsoltRaktarCombo->itemText(i).isEmpty()) offered << form->KapcsoltRaktarCombo->itemText(i);
    // Of the six, 11, 12, 13 and 14 are not own warehouses and 15 is already linked to 10, which
    // leaves 10. This rules out chains of links.
    EXPECT_EQ(offered, QStringList({"Központi raktár"}));
    // Del on the box clears the link.
    selectRow("Fióktelep");
    form->KapcsoltRaktarCombo->setFocus();
    key(form->KapcsoltRaktarCombo, Qt::Key_Delete);
    // The key alone opens the row for editing; the link is 0 in the dataset and nothing has been
    // saved yet.
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    EXPECT_EQ(ds().fieldByName("kapcsolt_raktar").asInteger(), 0);
}

TEST_F(RaktarWindowTest, ASecondDefaultClearsTheFirstAfterTheSave)
{
    exec("UPDATE raktar_nevek SET alapertelmezett = 1 WHERE kod = 10");
    showForm(*form);
    selectRow("Mozgóbolt");
    ds().edit();
    ds().fieldByName("alapertelmezett").setValue(1);
    platform::ui::runAction([&] { ed().Rogzites(); });
    // If the old default had stayed, the text would hold both keys. A plain "11" proves that the
    // new one is set and the one on 10 is cleared.
    EXPECT_EQ(scalar("SELECT string_agg(kod::text, ',') FROM raktar_nevek WHERE alapertelmezett = 1"), "11");
}

TEST_F(RaktarWindowTest, AWarehouseWithStockIsNotDeleted)
{
    // Warehouse 11 has one row of 0 and one of -2, and 14 has only a 0. A negative quantity must
    // block the delete too, so a test for more than zero would not do.
    exec("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet) VALUES (1, 11, 0), (2, 11, -2), (1, 14, 0)");
    showForm(*form);
    selectRow("Mozgóbolt");
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    // Queued second because the stock is looked at only after the user has confirmed the delete.
    dialogs->expect({QStringLiteral("Ebben a raktárban van készlet, ezért nem törölhető!"), DialogButton::Ok,
                     Match::Exact, platform::ui::dialogCaption()});
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM raktar_nevek WHERE kod = 11"), 1);
    EXPECT_TRUE(audit(kCategory).isEmpty());

    // Only rows of zero stock: deleted.
    selectRow("Üzemi raktár");
    // A row with zero quantity in tetel_raktar does not hold the warehouse back: the delete goes
    // through and is logged.
    expect("Törölhető a kijelölt tétel?", DialogButton::Yes);
    key(form->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count("SELECT count(*) FROM raktar_nevek WHERE kod = 14"), 0);
    EXPECT_EQ(audit(kCategory), QStringList({"Törölve: Üzemi raktár; 14"}));
}

TEST_F(RaktarWindowTest, APartnerOfTheWrongTypeIsKeptWithAWarning)
{
    showForm(*form);
    selectRow("Bizományos Kft. raktára");
    wirePartner(20);
    dialogs->expect({QStringLiteral("A kiválasztott partner nem \"Bizományosi értékesítőnk\" besorolású!"),
                     DialogButton::Ok, Match::Exact, QStringLiteral("Kiválasztás hiba.")});
    QTest::mouseClick(form->PartnerButton, Qt::LeftButton);
    // No partner is set on this row yet, so the picker is told to look for 0. Further down it gets
    // 21, the partner chosen just before.
    EXPECT_EQ(asked.KeresettKod, 0);
    // The preset does not use the numbers stored in partner_tipus: for an own warehouse the form
    // asks with 2, and the matching partner 21 is stored with type 4.
    EXPECT_EQ(asked.presets.value("partner_tipus").toInt(), 3);
    EXPECT_EQ(asked.presets.value("hasznalatban").toInt(), 0);
    EXPECT_EQ(asked.presets.value("KezdoNevSzuro").toString(), "");
    EXPECT_EQ(ds().state(), DatasetState::Edit);
    // The warning does not undo the choice: partner 20 stays in the row, and the save below writes
    // it.
    EXPECT_EQ(ds().fieldByName("partner_kod").asInteger(), 20);
    // The name shows at once, before the save.
    EXPECT_EQ(form->PartnerEdit->text(), "Vevő Bt. (Szeged, Kossuth u. 1.)");
    platform::ui::runAction([&] { ed().Rogzites(); });
    EXPECT_EQ(count("SELECT partner_kod FROM raktar_nevek WHERE kod = 13"), 20);
    // After the save the dataset's own name field must give the same text that the edit showed
    // beforehand.
    EXPECT_EQ(ds().fieldByName("partner_nev_prl").asString(), "Vevő Bt. (Szeged, Kossuth u. 1.)");

    // An own warehouse asks for in-house partners; one of that type passes silently.
    selectRow("Központi raktár");
    wirePartner(21);
    form->PartnerEdit->setFocus();
    // F2 in the partner edit opens the same picker as the button.
    key(form->PartnerEdit, Qt::Key_F2);
    EXPECT_EQ(asked.presets.value("partner_tipus").toInt(), 2);
    EXPECT_EQ(ds().fieldByName("partner_kod").asInteger(), 21);
    // A consignment seller there is warned about.
    wirePartner(22);
    dialogs->expect({QStringLiteral("A kiválasztott partner nem \"Vállalkozáson belüli partner\" besorolású!"),
                     DialogButton::Ok, Match::Exact, QStringLiteral("Kiválasztás hiba.")});
    key(form->PartnerEdit, Qt::Key_F2);
    EXPECT_EQ(asked.KeresettKod, 21);
    // Del clears it; leaving the picker without a choice changes nothing.
    key(form->PartnerEdit, Qt::Key_Delete);
    EXPECT_EQ(ds().fieldByName("partner_kod").asInteger(), 0);
    // The partner is already 0 here, so an empty answer must neither fail nor put a value in.
    wirePartner(0);
    key(form->PartnerEdit, Qt::Key_F2);
    EXPECT_EQ(ds().fieldByName("partner_kod").asInteger(), 0);
}

TEST_F(RaktarWindowTest, TypeAndStatusFiltersAndPermittedWarehouses)
{
    showForm(*form);
    // With no filter touched, only warehouses in use are listed: 12 is missing, and the rest are
    // sorted by name.
    EXPECT_EQ(names(), QStringList({"Bizományos Kft. raktára", "Fióktelep", "Központi raktár", "Mozgóbolt",
                                    "Üzemi raktár"}));
    QTest::mouseClick(form->BizomanyosRaktarButton, Qt::LeftButton);
    EXPECT_EQ(names(), QStringList({"Bizományos Kft. raktára"}));
    // Type and status work together: consignment alone gives 13, and with "Inaktív" it gives 12.
    choose(form->StatuszCombo, "Inaktív");
    EXPECT_EQ(names(), QStringList({"Régi bizományos"}));
    QTest::mouseClick(form->SajatRaktarButton, Qt::LeftButton);
    choose(form->StatuszCombo, "Mind");
    // The own-warehouse button lets through every type here except consignment, so the mobile shop
    // (11) and the plant (14) are listed too.
    EXPECT_EQ(names(), QStringList({"Fióktelep", "Központi raktár", "Mozgóbolt", "Üzemi raktár"}));
    form->close();

    // The status returns to "Használatban" on the next show; the type stays.
    exec("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1");
    // The restriction to permitted warehouses applies to ordinary users. The same setting with a
    // superuser brings the four rows back below.
    IniFunct::MainTable.UserSuperuser = 0;
    showForm(*form);
    EXPECT_EQ(form->StatuszCombo->currentText(), "Használatban");
    EXPECT_TRUE(form->SajatRaktarButton->isChecked());
    // No permitted warehouse: an empty list.
    EXPECT_TRUE(names().isEmpty());
    form->close();
    IniFunct::MainTable.UserSuperuser = 1;
    showForm(*form);
    EXPECT_EQ(names().size(), 4);
}

TEST_F(RaktarWindowTest, PickModeReturnsTheWarehouseCode)
{
    // Queued before pickRow, which blocks until a row is chosen; the selection and the Return key
    // then run in its event loop.
    QTimer::singleShot(0, form.get(), [&] {
        selectRow("Mozgóbolt");
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    watchdog(form.get());
    const pick::PickResult r = form->pickRow({});
    EXPECT_EQ(r.KivalasztottKod, "11");
}

TEST_F(RaktarWindowTest, TheLabelStripPrintsOnlyWhenTheBarcodeColumnIsChosen)
{
    using namespace platform::report;
    showForm(*form);
    choose(form->StatuszCombo, "Mind");
    QTest::mouseClick(form->BizomanyosRaktarButton, Qt::LeftButton);
    ASSERT_EQ(names(), QStringList({"Bizományos Kft. raktára", "Régi bizományos"}));
    Report& r = ed().report();
    // A local object that the editor's report points to. The report outlives this test body, so
    // the pointer is cleared on the last line.
    DatasetSource source(ds());
    r.dataSource = &source;
    // The codes and the names printed in the strips, in order.
    auto strips = [&] {
        QStringList codes;
        QStringList labels;
        // Each call lays the report out afresh, so the same lambda shows the effect of disabling
        // controls later on.
        const Document doc = r.layout();
        for (const Page& p : doc.pages)
            for (const PageItem& it : p.items) {
                // The warehouse's name is printed in the detail band as well; without this check
                // each name would be counted once too often.
                if (it.band != QLatin1String("ChildBand_Vonalkod")) continue;
                // A barcode counts only if a picture was really made; the item's text holds the
                // code that it shows.
                if (it.kind == PageItem::Kind::Image && !it.image.isNull()) codes << it.text;
                if (it.kind == PageItem::Kind::Text) labels << it.text;
            }
        return std::make_pair(codes, labels);
    };
    auto [codes, labels] = strips();
    // Each warehouse gets four labels side by side, in list order: four for 13, then four for 12.
    EXPECT_EQ(codes, QStringList({"13", "13", "13", "13", "12", "12", "12", "12"}));
    EXPECT_EQ(labels.count("Bizományos Kft. raktára"), 4);
    EXPECT_EQ(labels.count("Régi bizományos"), 4);

    // The rows' distance: the detail band, and with the strip also the strip
    // and its two spacers.
    auto rowDistance = [&] {
        std::vector<double> tops;
        const Document doc = r.layout();
        for (const Page& p : doc.pages)
            for (const PageItem& it : p.items)
                if (it.control == QLatin1String("QRDBText1")) tops.push_back(it.rect.top());
        // With any other number of rows the result is -1, which no expected distance can match.
        return tops.size() == 2 ? tops[1] - tops[0] : -1.0;
    };
    const double detail = r.band("QRBand_Detail")->height;
    // The strip is 76 pixels high with a spacer of 6 on either side, so 88 pixels, converted to
    // millimetres, are added to the detail band.
    EXPECT_NEAR(rowDistance(), detail + pxToMm(6 + 76 + 6), 0.01);

    // Unchosen in the print dialog: neither the strip nor its spacers.
    for (Control* c : r.controlsByTag(6)) c->enabled = false;
    EXPECT_TRUE(strips().first.empty());
    EXPECT_NEAR(rowDistance(), detail, 0.01);
    r.dataSource = nullptr;
}

} // namespace
