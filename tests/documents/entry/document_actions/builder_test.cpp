/*
 * Exercises the document builder, which fills a document from code and can then save it or hand it
 * to the user in the entry window. A test takes a builder from docbuild::create, opens it for a
 * document kind, writes the header, adds lines and reads the header, line and unit tables back.
 * Opening comes first and starts a new document, so one builder can be reused within a test.
 * Dialogs that a refusal raises have to be announced to m_boxes, or taken over by a scripted
 * dialog service, before the call that shows them.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>

#include "actions_fixture.h"
#include "documents/entry/session/document_builder.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/db/db_error.h"
#include "data/sql_helpers.h"
#include "data/info_queries.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"

using namespace actionstest;

namespace {

// Installs the builder factory for the length of one test and gives the tests short access to the
// header's current record.
class BuilderTest : public ActionsTest {
protected:
    void SetUp() override
    {
        // The base class is set up first, since the update and the installation below both work
        // through dm(). The setting is written before a document is opened; the receipt test reads
        // 504 back as the preset partner.
        ActionsTest::SetUp();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET nyugta_default_partner = 504, nyugta_partnermezo_modosithato = 0 "
                                                        "WHERE userid = 'admin'"));
        documents::entry::installDocumentBuilder(dm());
    }
    void TearDown() override
    {
        // The factory was installed with this test's dm(), so it is replaced by an empty one
        // before the base class is torn down.
        docbuild::setFactory({});
        ActionsTest::TearDown();
    }

    // Returns the raw QVariant, so that the caller chooses the conversion: int for codes, date for
    // deadlines, string for names.
    static QVariant head(docbuild::DocumentBuilder& b, const char* field)
    {
        return b.FejMemoryTable().fieldByName(QString::fromLatin1(field)).value();
    }
    // Goes into edit only from Browse, so a header already being edited or inserted is left in
    // that state and several calls gather in one edit. Nothing is posted here: the caller posts
    // when its last field is written.
    static void setHead(docbuild::DocumentBuilder& b, const char* field, const QVariant& v)
    {
        auto& h = b.FejMemoryTable();
        if (h.state() == platform::db::DatasetState::Browse) h.edit();
        h.fieldByName(QString::fromLatin1(field)).setValue(v);
    }
    // Writes the three codes the line tests put into the header before adding a line. The first
    // setHead moves the header from Browse to Edit if needed, the other two find it open, and a
    // single post closes the edit.
    static void invoiceHeader(docbuild::DocumentBuilder& b)
    {
        setHead(b, "mozgasnem_kod", 6);
        setHead(b, "forras_raktar_kod", 1);
        setHead(b, "partner_kod", 504);
        b.FejMemoryTable().post();
    }
};

TEST_F(BuilderTest, AutomaticOpenMakesAnEmptyDocumentWithPresetsInteractiveWithout)
{
    auto b = docbuild::create();
    ASSERT_TRUE(b);
    b->openAutomatic(3);
    EXPECT_EQ(head(*b, "bizonylat_fajta").toInt(), 3);
    EXPECT_EQ(head(*b, "partner_kod").toInt(), 504); // the receipt's default customer
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);
    EXPECT_EQ(b->UtolsoFejKod(), 0);

    // The same builder is opened again, so the 504 preset by the automatic open must be gone as
    // well: the partner goes back to 0 and the number shows the "-" placeholder.
    b->openInteractive(3);
    EXPECT_EQ(head(*b, "bizonylat_fajta").toInt(), 3);
    EXPECT_EQ(head(*b, "partner_kod").toInt(), 0);
    EXPECT_EQ(head(*b, "Bizonylatszam").toString(), QStringLiteral("-"));
    EXPECT_TRUE(b->MemoryTable().isActive());
}

TEST_F(BuilderTest, AddLineFillsTheLineFromItsItem)
{
    auto b = docbuild::create();
    b->openAutomatic(5);
    invoiceHeader(*b);
    // The price given here wins over the item's list price, which the second line below shows to
    // be 100.
    b->addLine(100, Decimal(2), Decimal(150));
    auto& lines = b->MemoryTable();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 100);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Áru"));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(2));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("netto_egysegar")).asDecimal(), Decimal(150));

    // Serial units go with the line and no unit row of the post's own.
    b->addLine(100, Decimal(2), std::nullopt, {{QStringLiteral("A-1"), Decimal(1)}, {QStringLiteral("A-2"), Decimal(1)}});
    ASSERT_EQ(lines.recordCount(), 2);
    // The two units of 1 each add up to the line's quantity of 2. The line table stands on the
    // line just added, so the fields are read without moving.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("egyedi")).asInteger(), 1);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("egyed_mennyiseg")).asDecimal(), Decimal(2));
    EXPECT_EQ(lines.fieldByName(QStringLiteral("netto_egysegar")).asDecimal(), Decimal(100)); // the list price
    const qlonglong kod = lines.fieldByName(QStringLiteral("kod")).asInteger();
    auto& units = b->EgyediMemoryTable();
    QStringList ids;
    // The unit table is shared by the lines of the document, so the rows are picked by the key of
    // the line they belong to. Comparing the whole list also shows a surplus row, not just a
    // missing one.
    for (units.first(); !units.eof(); units.next())
        if (units.fieldByName(QStringLiteral("rm_kod")).asInteger() == kod)
            ids << units.fieldByName(QStringLiteral("egyedi_azonosito")).asString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2")}));
}

TEST_F(BuilderTest, LinePostHandlerDetachedForTheScopeThenTotalsRecalculated)
{
    auto b = docbuild::create();
    b->openAutomatic(5);
    invoiceHeader(*b);
    {
        // The returned guard has to be kept in a variable: the handler stays off until the guard
        // is destroyed at the closing brace.
        auto quiet = b->detachLinePostHandler();
        b->addLine(100, Decimal(3), Decimal(10));
        // No unit row: the after-post handler that makes it is off.
        EXPECT_EQ(b->EgyediMemoryTable().recordCount(), 0);
    }
    // Read after the scope has ended, because its end brings the totals up to date: 3 pieces at 10
    // give 30 on the line and, as it is the single line, 30 in the header.
    EXPECT_EQ(b->MemoryTable().fieldByName(QStringLiteral("netto_arbevetel")).asDecimal(), Decimal(30));
    EXPECT_EQ(b->FejMemoryTable().fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal(), Decimal(30));
    // The handler is back, so this line, added without units, gets a unit row and the count goes
    // from 0 to 1.
    b->addLine(100, Decimal(1), Decimal(10));
    EXPECT_EQ(b->EgyediMemoryTable().recordCount(), 1);
}

// An automatic build starts with the cash payment method. A partner written
// into the header keeps it (the caller sets the payment method it wants); a
// partner handed over as a record brings its own, with its deadline.
TEST_F(BuilderTest, PartnerWrittenIntoTheHeaderKeepsThePresetPaymentMethodAHandedOverOneBringsItsOwn)
{
    // Partner 505 differs from the preset in both values that matter here: payment method 2 and a
    // deadline of 8 days. A row already there is kept by the conflict clause.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, fizetesmod, fizetesi_hat_ido, hasznalatban, iszam, "
                                                    "telepules, cim, adoszam) VALUES (505, 'Utaló Kft', 2, 8, 1, '6720', 'Szeged', "
                                                    "'Dóm tér 1', '12345676-2-13') ON CONFLICT DO NOTHING"));
    auto b = docbuild::create();
    b->openAutomatic(5);
    const int cash = head(*b, "fizetesmod_kod").toInt();
    ASSERT_EQ(cash, dminfo::GetKpFizmodKod(mainConnectionOf(dm())));
    // The name proves that the partner's data did reach the header, so the unchanged payment
    // method is not just the result of nothing having run.
    setHead(*b, "partner_kod", 505);
    b->FejMemoryTable().post();
    EXPECT_EQ(head(*b, "partner_nev").toString(), QStringLiteral("Utaló Kft"));
    EXPECT_EQ(head(*b, "fizetesmod_kod").toInt(), cash);

    // Opening again drops partner 505 and restores the preset, so the second half does not build
    // on the first.
    b->openAutomatic(5);
    TPartnerInfo partner;
    lookupsOf(dm()).GetPartnerInfo(505, 0, 0, partner);
    b->Partner_rogzitese_a_bizonylatra(partner);
    EXPECT_EQ(head(*b, "partner_kod").toInt(), 505);
    EXPECT_EQ(head(*b, "fizetesmod_kod").toInt(), 2);
    // The deadline is counted from the document's own date, not from today: kelte plus the
    // partner's 8 days.
    EXPECT_EQ(head(*b, "fiz_hatarido").toDate(), head(*b, "kelte").toDate().addDays(8));
}

TEST_F(BuilderTest, RefusedLineLeavesNothing)
{
    auto b = docbuild::create();
    // Kind 16 takes advance-type items only, and item 100 is not one, so the line is refused
    // whatever its quantity or price.
    b->openAutomatic(16);
    invoiceHeader(*b);
    m_boxes.expect(QStringLiteral("Előleg számlára csak előleg típusú tételeket lehet rögzíteni!"));
    EXPECT_THROW(b->addLine(100, Decimal(1), std::nullopt, {{QStringLiteral("X"), Decimal(1)}}),
                 platform::db::SilentAbort);
    // The line came with a serial unit. Both tables are checked, as a unit row left behind would
    // belong to no line.
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);
    EXPECT_EQ(b->EgyediMemoryTable().recordCount(), 0);
}

// An item whose name was stored longer than a line carries is refused with
// a message naming the limit; a name with trailing blanks goes on trimmed.
TEST_F(BuilderTest, AnItemNameLongerThanALineHoldsIsRefusedWithAMessage)
{
    const QString hosszu = QString(150, u'H');
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET lang_0000040e = $1 WHERE kod = 100"), {hosszu});
    auto b = docbuild::create();
    b->openAutomatic(5);
    invoiceHeader(*b);
    // The message quotes the first 40 characters of the name and an ellipsis, then the full length
    // of 150 and the limit of 100.
    m_boxes.expect(QStringLiteral("A(z) \"") + hosszu.left(40)
                   + QStringLiteral("…\" tétel neve 150 karakter hosszú, a bizonylat tételsora legfeljebb 100 karaktert "
                                    "tud hordozni. Rövidítse a tételtörzsben!"));
    EXPECT_THROW(b->addLine(100, Decimal(1)), platform::db::SilentAbort);
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);

    // The stored name has 103 characters, but 100 after trimming. It is accepted, so the length is
    // measured without the trailing blanks and exactly 100 still fits.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET lang_0000040e = $1 WHERE kod = 100"),
                   {QString(100, u'H') + QStringLiteral("   ")});
    b->addLine(100, Decimal(1));
    ASSERT_EQ(b->MemoryTable().recordCount(), 1);
    EXPECT_EQ(b->MemoryTable().fieldByName(QStringLiteral("tetel_nev")).asString(), QString(100, u'H'));
}

TEST_F(BuilderTest, BuildsShareNothingAndLeaveTheUsersDocumentAlone)
{
    auto user = preparedSession(5);
    textLine(*user, QStringLiteral("Saját tétel"));
    auto b = docbuild::create();
    b->openAutomatic(5);
    invoiceHeader(*b);
    b->addLine(100, Decimal(1));
    // Opening the builder again throws away its line and partner, while the user's session keeps
    // its single line.
    b->openAutomatic(5);
    EXPECT_EQ(b->MemoryTable().recordCount(), 0);
    EXPECT_EQ(head(*b, "partner_kod").toInt(), 0);
    EXPECT_EQ(user->model().MemoryTable.recordCount(), 1);
    EXPECT_EQ(user->model().MemoryTable.fieldByName(QStringLiteral("tetel_nev")).asString(), QStringLiteral("Saját tétel"));

    // A save that does not go through gives key 0.
    platform::ui::ScriptedDialogService lenient;
    // Declared after the service it points to, so it is destroyed first and never refers to a dead
    // object. It also covers the cancel below.
    platform::ui::DialogServiceScope scope(&lenient);
    EXPECT_EQ(b->Rogzites().kod, 0);
    b->cancel();
}

TEST_F(BuilderTest, InteractiveBuildKeepsTheCopiedDatesAndClosingClearsTheFlags)
{
    auto b = docbuild::create();
    b->openInteractive(5);
    // Three different days, so that a date copied into the wrong field or replaced by a default
    // shows up.
    const QDate kelte(2026, 3, 5), datum(2026, 3, 4), telj(2026, 3, 3);
    {
        // The post is inside the scope too, so the date handlers are still off when the three
        // dates are stored.
        auto quiet = b->detachDateHandlers(true);
        setHead(*b, "kelte", kelte);
        setHead(*b, "Datum", datum);
        setHead(*b, "telj_datum", telj);
        b->FejMemoryTable().post();
    }
    b->setElozmenyKod(12);
    QDate shownKelte, shownDatum, shownTelj;
    bool external = false;
    TRaktarmozgasForm* form = nullptr;
    QTimer poll;
    // showModal blocks until the window is left, so the checks are arranged beforehand. The
    // callback notes what the window shows and then triggers Kilepes; without that showModal would
    // not return.
    whenShownModal(poll, [&](TRaktarmozgasForm& f) {
        form = &f;
        shownKelte = f.session().model().FejMemoryTable.fieldByName(QStringLiteral("kelte")).asDate();
        shownDatum = f.session().model().FejMemoryTable.fieldByName(QStringLiteral("Datum")).asDate();
        shownTelj = f.session().model().FejMemoryTable.fieldByName(QStringLiteral("telj_datum")).asDate();
        external = f.session().KulsoFeltoltes;
        f.action(QStringLiteral("Kilepes"))->trigger();
    });
    const TBizonylat saved = b->showModal();
    EXPECT_EQ(saved.kod, 0);
    // Stays null if the callback never ran; the assertion ends the test before the pointer is used
    // below.
    ASSERT_TRUE(form);
    EXPECT_TRUE(external);
    EXPECT_EQ(shownKelte, kelte);
    EXPECT_EQ(shownDatum, datum);
    EXPECT_EQ(shownTelj, telj);
    // The session is read after the window has been left, so the form has to outlive its closing.
    // The flag was true while the window was open, and the predecessor key had been set to 12.
    EXPECT_FALSE(form->session().KulsoFeltoltes);
    EXPECT_FALSE(form->session().BizomanyosMod);
    EXPECT_EQ(form->session().ElozmenyKod, 0);
}

} // namespace
