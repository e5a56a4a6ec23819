// What every reference window shares, one row per window: rights, the
// mandatory field, audit rows, the placeholder row, pick mode, the single
// default and the cached look-up read again after the window closes. The
// rights, mandatory-field and audit rows also run over the shipping-method
// and exchange-rate windows.

#include <functional>
#include <vector>

#include <QtCore/QTimer>
#include <QtGui/QAction>

#include "data/windows/master_editor/master_fixture.h"
#include "data/info_lookups.h"
#include "masters/reference_windows/window_case.h"
#include "platform/ui/action_boundary.h"
#include "masters/afa_kulcs_form.h"
#include "masters/fizetesmod_form.h"
#include "masters/iso_statusz_form.h"
#include "masters/munkalap_statuszok_form.h"
#include "masters/uzletkoto_form.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// Each row of this table describes one reference window, and the parameterised suites below run
// the same checks on it through the window's editor and dataset. The fixture seeds the tables,
// builds the window from the row's factory and destroys it before the base is torn down. Checks
// needed by more than one suite are fixture methods, and the suites differ in which rows they are
// given. Results are mostly read back from the database or the audit rows, not only from the
// dataset on screen.
std::vector<WindowCase> allCases()
{
    // The look-up at the end of a row decides whether LookupTest runs for it: MunkalapStatuszok
    // passes nullptr and is left out. These rows give no seed, fill or change, so they take the
    // general branches of the fixture.
    return {
    {"Fizetesmod", windowFactory<TFizetesmodForm>(), "fizetesmod", "fizmod", "FIZETÉSMÓD", "lang_0000040e",
     "A fizetésmód szöveg mező nem maradhat üresen!", false, true,
     [](TDM& dm, int kod) {
         TFizmodInfo i;
         lookupsOf(dm).GetFizmodInfo(kod, QString(), i);
         return i.nev;
     }},
    {"AFAkulcs", windowFactory<TAFAkulcsForm>(), "afa_kulcs", "afa", "ÁFAKULCS", "lang_0000040e",
     "Az ÁFA-kulcs mező nem maradhat üresen!", false, true,
     [](TDM& dm, int kod) {
         TAFAInfo i;
         lookupsOf(dm).GetAFAInfo(kod, QString(), i);
         return i.nev;
     }},
    {"Uzletkoto", windowFactory<TUzletkotoForm>(), "uzletkoto", "uzletkoto", "ÜZLETKÖTŐ", "nev",
     "A nev mező nem maradhat üresen!", true, false,
     [](TDM& dm, int kod) {
         TUzletkotoInfo i;
         lookupsOf(dm).GetUzletkotoInfo(kod, i);
         return i.nev;
     }},
    {"MunkalapStatuszok", windowFactory<TMunkalapStatuszokForm>(), "munkalap_statuszok", "afa", "MUNKALAPSTATUSZKULCS",
     "statusz", "A státusz mező nem maradhat üresen!", false, true, nullptr},
    {"ISO_statusz", windowFactory<TISO_statuszForm>(), "iso_statusz", "iso", "ISO STÁTUSZ", "lang_0000040e",
     "A státusz leírása mező nem maradhat üresen!", false, false,
     [](TDM& dm, int kod) {
         TIso_StatuszInfo i;
         lookupsOf(dm).GetIso_StatuszInfo(kod, i);
         return i.nev;
     }},
    };
}

// Copies the rows that satisfy the predicate, in table order. For bool(c.lookup) that is four of
// the five.
template <typename Pred>
std::vector<WindowCase> casesWhere(Pred pred)
{
    std::vector<WindowCase> out;
    for (const WindowCase& c : allCases())
        if (pred(c)) out.push_back(c);
    return out;
}

// The window is built only after the seeding, so it never opens on half-filled tables. ed() and
// ds() reach into the window and must not be used once form is reset.
class ReferenceWindowTest : public MasterFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // A row's own seed replaces the general one entirely; the two are not combined.
        if (GetParam().seed) {
            GetParam().seed([this](const QString& sql) { exec(sql); });
        } else {
            // Inserting explicit codes does not advance a serial column's sequence. Without the
            // setval below, the first new row would draw a code already in use; with 2 as the
            // highest code, the next one is 3. fizetesmod and afa_kulcs get nothing here, so their
            // tests rely on rows that are there already.
            exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács Béla'), (2, 'Nagy Anna')");
            exec("INSERT INTO munkalap_statuszok (kod, statusz, alapertelmezett) VALUES (1, 'Felvéve', 1), "
                 "(2, 'Javítás alatt', 0)");
            exec("INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Minősített', 1), (2, 'Tiltott', 0)");
            // New rows get keys past the ones given here.
            for (const char* t : {"uzletkoto", "munkalap_statuszok", "iso_statusz"})
                exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'kod'), (SELECT max(kod) FROM %1))")
                         .arg(QLatin1String(t)));
        }
        form = GetParam().make(dm());
    }
    void TearDown() override
    {
        // The window works on the fixture's data module, so it has to go before the base takes
        // that down.
        form.reset();
        MasterFixture::TearDown();
    }
    master::MasterEditor& ed() { return form->editor(); }
    Dataset& ds() { return ed().query(); }
    // Counts in the table itself, so neither a row still being typed nor a limit on the list
    // affects the number.
    int rows() { return count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(GetParam().table))); }
    // Stands on the first row other than the placeholder.
    void firstRealRow()
    {
        ds().first();
        while (!ds().eof() && ds().fieldByName("kod").asInteger() == 0) ds().next();
        // Fails when the list holds nothing but the placeholder. The check ends only this helper,
        // and the calling test carries on.
        ASSERT_NE(ds().fieldByName("kod").asInteger(), 0);
    }
    // A new row with the mandatory fields filled.
    void fillNew(const QString& name)
    {
        ds().fieldByName(GetParam().nameField).setValue(name);
        // afa_kulcs has a second mandatory field, the percentage; with the name alone the row
        // would be refused.
        if (QLatin1String(GetParam().table) == QLatin1String("afa_kulcs"))
            ds().fieldByName("afakulcs").setValue(QVariant::fromValue(platform::Decimal(12)));
    }

    // Each right taken away in turn is refused with its message and writes
    // nothing.
    void rightsAreRefused();
    // A new row left empty is refused; insert, edit and delete each leave
    // one audit row.
    void mandatoryFieldAndAudit();

    std::unique_ptr<master::MasterForm> form;
};

void ReferenceWindowTest::rightsAreRefused()
{
    const WindowCase& c = GetParam();
    // One right is missing at a time and is given back at the end of the round, so each refusal
    // can come only from the right under test.
    for (const char* op : {"i", "e", "d"}) {
        SCOPED_TRACE(op);
        setRight(c.right, op, 0);
        ed().show();
        firstRealRow();
        const int before = rows();
        expect("Nincs jogosultsága ehhez a művelethez!");
        if (*op == 'i') platform::ui::runAction([&] { ed().Ujtetel(); });
        if (*op == 'e') platform::ui::runAction([&] { ed().Modositas(); });
        if (*op == 'd') platform::ui::runAction([&] { ed().Torles(); });
        // The state shows that a refused insert or edit did not open a row; for a refused delete
        // it is the row count that tells.
        EXPECT_EQ(ds().state(), DatasetState::Browse);
        EXPECT_EQ(rows(), before);
        setRight(c.right, op, 1);
    }
    // Checked once after all three rounds: a refused operation leaves no audit row either.
    EXPECT_TRUE(audit(c.category).isEmpty());
}

void ReferenceWindowTest::mandatoryFieldAndAudit()
{
    const WindowCase& c = GetParam();
    ed().setInteractive(false);
    ed().show();
    const int before = rows();
    platform::ui::runAction([&] { ed().Ujtetel(); });
    // The VAT rate's description has a preset; its percentage is what is missing.
    if (!c.fill && QLatin1String(c.table) != QLatin1String("afa_kulcs"))
        ds().fieldByName(c.nameField).setValue(QString());
    // Announced before the save that must fail; the text and the title both have to match exactly.
    dialogs->expect({QString::fromUtf8(c.mandatory), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    platform::ui::runAction([&] { ed().Rogzites(); });
    // Only windows with their own fill are held to staying in Insert after the refusal. The others
    // may have left it, which is allowed for below.
    if (c.fill) {
        EXPECT_EQ(ds().state(), DatasetState::Insert);
    }
    EXPECT_EQ(rows(), before);
    if (c.fill) {
        c.fill(ds());
    } else {
        // Starts a new row only if the refused save closed the first one; otherwise the same row
        // is filled in and saved.
        if (ds().state() != DatasetState::Insert) ed().Ujtetel();
        fillNew(QStringLiteral("Próba sor"));
    }
    platform::ui::runAction([&] { ed().Rogzites(); });
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    ASSERT_EQ(rows(), before + 1);
    // Taken after the save, when the row has its final code; the audit texts are compared with it
    // later.
    const QString kod = ds().fieldByName("kod").asString();
    ASSERT_NE(kod.toInt(), 0);
    platform::ui::runAction([&] { ed().Modositas(); });
    if (c.change) {
        c.change(ds());
        platform::ui::runAction([&] { ed().Rogzites(); });
        ASSERT_EQ(ds().state(), DatasetState::Browse);
    } else {
        ds().fieldByName(c.nameField).setValue(QStringLiteral("Próba sor 2"));
        platform::ui::runAction([&] { ed().Rogzites(); });
        // Read from the table, not the dataset, which would show the new name even if it had not
        // been written.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE kod = $1").arg(QLatin1String(c.nameField), QLatin1String(c.table)),
                         {kod.toInt()}),
                  "Próba sor 2");
    }
    platform::ui::runAction([&] { ed().Torles(); });
    EXPECT_EQ(rows(), before);
    const QStringList log = audit(c.category);
    // Exactly three, so the refused save at the start must not have left a row of its own.
    ASSERT_EQ(log.size(), 3);
    const QString prefix = QString::fromUtf8(c.logPrefix);
    EXPECT_TRUE(log[0].startsWith("Új tétel rögzítve: " + prefix)) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith("Módosítás rögzítve: " + prefix)) << log[1].toStdString();
    EXPECT_TRUE(log[2].startsWith("Törölve: " + prefix)) << log[2].toStdString();
    if (!c.fill) {
        // The rename only adds to the name, so the text "Próba sor" is found in all three entries
        // whether they carry the old name or the new. With code 3, each has to end in "; 3".
        for (const QString& l : log) {
            EXPECT_TRUE(l.endsWith("; " + kod)) << l.toStdString();
            EXPECT_TRUE(l.contains("Próba sor")) << l.toStdString();
        }
    }
}

TEST_P(ReferenceWindowTest, EachRightIsRefusedAndNothingWritten) { rightsAreRefused(); }
TEST_P(ReferenceWindowTest, TheMandatoryFieldAndTheAuditRowsOfInsertEditDelete) { mandatoryFieldAndAudit(); }

TEST_P(ReferenceWindowTest, ThePlaceholderRow)
{
    ed().show();
    // Checks both directions: windows that list the placeholder must find code 0, and the others
    // must not.
    EXPECT_EQ(ds().locate("kod", 0), GetParam().placeholderListed);
}

TEST_P(ReferenceWindowTest, PickReturnsTheCodeAndLeavingReturnsNothing)
{
    showForm(*form);
    firstRealRow();
    const QString expected = ds().fieldByName("kod").asString();
    form->close();
    // Queued before pickRow(), which returns only once the choice is made, so the key press has to
    // arrive while the call is running.
    QTimer::singleShot(0, form.get(), [&] {
        ASSERT_TRUE(ds().locate("kod", expected.toInt()));
        key(form->DBGridMAIN, Qt::Key_Return);
    });
    // Armed before each pickRow(), because a failed check inside the queued lambda leaves only the
    // lambda and no row would be chosen.
    watchdog(form.get());
    pick::PickRequest req;
    req.KeresettKod = expected.toInt();
    EXPECT_EQ(form->pickRow(req).KivalasztottKod, expected);
    QTimer::singleShot(0, form.get(), [&] { form->Kilepes->trigger(); });
    watchdog(form.get());
    EXPECT_TRUE(form->pickRow({}).KivalasztottKod.isEmpty());
    // Pick mode must be off again after leaving without a choice, or the window would still act as
    // a picker when next opened.
    EXPECT_FALSE(ed().KivalasztoMod);
}

// GoogleTest gives parameters to a whole suite, so tests that suit only some of the rows need a
// suite of their own.
class DefaultRowTest : public ReferenceWindowTest {};
class LookupTest : public ReferenceWindowTest {};

TEST_P(DefaultRowTest, ASecondDefaultLeavesExactlyOne)
{
    const WindowCase& c = GetParam();
    ed().setInteractive(false);
    ed().show();
    platform::ui::runAction([&] { ed().Ujtetel(); });
    fillNew(QStringLiteral("Új alapértelmezett"));
    ds().fieldByName("alapertelmezett").setValue(1);
    platform::ui::runAction([&] { ed().Rogzites(); });
    const QString kod = ds().fieldByName("kod").asString();
    // Lists every default row, joined by commas. An old default left standing would give something
    // like 1,3, so equality proves both that there is one default and that it is the new row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(kod::text, ',') FROM %1 WHERE alapertelmezett = 1")
                         .arg(QLatin1String(c.table))),
              kod);
}

TEST_P(LookupTest, ALookUpReadsARenamedRowAfterTheWindowCloses)
{
    const WindowCase& c = GetParam();
    showForm(*form);
    firstRealRow();
    const int kod = int(ds().fieldByName("kod").asInteger());
    // This first call also fills the cache. Without it the last check would pass even if closing
    // the window dropped nothing.
    const QString old = c.lookup(dm(), kod);
    ASSERT_FALSE(old.isEmpty());
    platform::ui::runAction([&] { ed().Modositas(); });
    ds().fieldByName(c.nameField).setValue(QStringLiteral("Átnevezett"));
    platform::ui::runAction([&] { ed().Rogzites(); });
    form->close();
    EXPECT_EQ(c.lookup(dm(), kod), "Átnevezett");
}

// The name ends the test's full name, as in Table/ReferenceWindowTest.ThePlaceholderRow/Uzletkoto,
// so it must be unique within a suite and hold only letters, digits and underscores.
const auto caseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Table, ReferenceWindowTest, ::testing::ValuesIn(allCases()), caseName);
// The shipping-method and exchange-rate windows share the rights, the
// mandatory field and the audit rows; their own rules are in their file.
class SharedRulesTest : public ReferenceWindowTest {};
// Tests defined with TEST_P are not inherited by a derived suite, so the two are declared again
// here and call the same fixture methods.
TEST_P(SharedRulesTest, EachRightIsRefusedAndNothingWritten) { rightsAreRefused(); }
TEST_P(SharedRulesTest, TheMandatoryFieldAndTheAuditRowsOfInsertEditDelete) { mandatoryFieldAndAudit(); }
INSTANTIATE_TEST_SUITE_P(Table, SharedRulesTest, ::testing::ValuesIn(shippingWindowCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Table, DefaultRowTest,
                         ::testing::ValuesIn(casesWhere([](const WindowCase& c) { return c.singleDefault; })), caseName);
INSTANTIATE_TEST_SUITE_P(Table, LookupTest,
                         ::testing::ValuesIn(casesWhere([](const WindowCase& c) { return bool(c.lookup); })), caseName);

} // namespace
