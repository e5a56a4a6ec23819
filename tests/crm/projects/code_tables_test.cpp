// The project code tables on the master-table editor: the single default
// status (row 0 too, inside the write, guarded by the database), its
// promotion after a delete, the defaults of a new row, the in-use texts and
// the pick lists.

#include <memory>

#include <gtest/gtest.h>

#include "crm/projects/code_tables.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "support/firm_fixture.h"

using crm::ProjectCodeTable;
using platform::ui::DialogButton;

namespace {

class CodeTables : public testsupport::FirmTest {
protected:
    CodeTables() : FirmTest("project_code_tables") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // Two statuses in use, one not, and no default among them. Each test sets the default it
        // needs; row 0 is already in the table.
        exec(QStringLiteral("INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, alapertelmezett) VALUES "
                            "(5, 'Nyitott', 1, 0), (6, 'Lezárt', 1, 0), (7, 'Régi', 0, 0)"));
        // Code 7 has the value 2, which is neither in use nor out of use, for the texts and pick
        // lists that have to cope with it.
        exec(QStringLiteral("INSERT INTO projekt_utemezes (kod, lang_0000040e, hasznalatban) VALUES "
                            "(5, 'Heti', 1), (6, 'Régi', 0), (7, 'Furcsa', 2)"));
        exec(QStringLiteral("INSERT INTO projekt_besorolas (kod, lang_0000040e, hasznalatban, automata_tervezes) VALUES "
                            "(5, 'Automata', 1, 1), (6, 'Régi', 0, 0)"));
    }
    // Builds the editor from the table's own profile and hooks, as they hold the rules under test.
    // Pick mode is set before show() so that it is in force when the list opens.
    std::unique_ptr<master::MasterEditor> editor(ProjectCodeTable t, bool pick = false)
    {
        auto ed = std::make_unique<master::MasterEditor>(dm(), crm::codeTableProfile(t), crm::codeTableHooks(t));
        ed->KivalasztoMod = pick;
        ed->show();
        return ed;
    }
    // Joins the codes of all rows marked as default, so a second one would show at once: "5" is
    // right and "5,6" is not.
    QString defaults() { return scalar(QStringLiteral("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM projekt_statusz "
                                                      "WHERE alapertelmezett = 1")); }
    // Reads the rows in the editor's order and leaves the cursor at the end, so a row needed
    // afterwards must be located again.
    static QStringList names(master::MasterEditor& ed, const char* field = "lang_0000040e")
    {
        QStringList out;
        auto& q = ed.query();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QLatin1String(field)).asString();
        return out;
    }
};

} // namespace

TEST_F(CodeTables, ANewDefaultStatusClearsEveryOtherRow0Included)
{
    // Row 0 does not appear in the editor's list, yet it can hold the default; clearing just the
    // listed rows would leave two defaults.
    exec(QStringLiteral("UPDATE projekt_statusz SET alapertelmezett = 1 WHERE kod = 0"));
    auto ed = editor(ProjectCodeTable::Statusz);
    ed->Ujtetel();
    // A new status: in use, not closed, neither transitional nor default.
    EXPECT_EQ(ed->query().fieldByName("hasznalatban").asInteger(), 1);
    EXPECT_EQ(ed->query().fieldByName("projekt_zarva").asInteger(), 0);
    EXPECT_EQ(ed->query().fieldByName("alapertelmezett").asInteger(), 0);
    EXPECT_EQ(ed->query().fieldByName("instabil_statusz").asInteger(), 0);
    ed->query().fieldByName("lang_0000040e").setValue(QStringLiteral("Új"));
    ed->query().fieldByName("alapertelmezett").setValue(1);
    ed->Rogzites();
    // The key is given out during the save, so the new row is found by its name.
    const QString fresh = scalar(QStringLiteral("SELECT kod FROM projekt_statusz WHERE lang_0000040e = 'Új'"));
    EXPECT_EQ(defaults(), fresh);
    // Editing another row into the default moves it there.
    ASSERT_TRUE(ed->query().locate("kod", 6));
    // Making an existing row the default goes through an edit here, so the clearing has to work
    // for updates as well as for inserts.
    ed->Modositas();
    ed->query().fieldByName("alapertelmezett").setValue(1);
    ed->Rogzites();
    EXPECT_EQ(defaults(), "6");
}

TEST_F(CodeTables, DeletingTheDefaultMakesTheLowestCodeTheDefault)
{
    exec(QStringLiteral("UPDATE projekt_statusz SET alapertelmezett = 1 WHERE kod = 6"));
    auto ed = editor(ProjectCodeTable::Statusz);
    ASSERT_TRUE(ed->query().locate("kod", 5));
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(defaults(), "6"); // a non-default row changes no flag
    ASSERT_TRUE(ed->query().locate("kod", 6));
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    // Deleting the default must leave another in its place. Of the remaining rows 0 and 7 the
    // lowest code is 0, so it gets the flag although the list does not show it.
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(defaults(), "0");
    // The log entry names the deleted row by its name and code, so both must be known before the
    // row is gone.
    EXPECT_EQ(audit(QStringLiteral("PROJEKT STÁTUSZ")).last(), "Törölve: Lezárt; 6");
}

TEST_F(CodeTables, TheDatabaseKeepsOneDefaultWhoeverWrites)
{
    exec(QStringLiteral("UPDATE projekt_statusz SET alapertelmezett = 1 WHERE kod = 5"));
    platform::db::Connection other(QStringLiteral("masik"), conn().params());
    other.connect();
    // A plain statement on another connection bypasses the editor and its hooks. Row 5 is still
    // marked, so the database itself has to refuse a second default.
    EXPECT_THROW(other.exec(QStringLiteral("UPDATE projekt_statusz SET alapertelmezett = 1 WHERE kod = 6")),
                 platform::db::DbError);
    // The refused update changed nothing, so 5 is still the default.
    EXPECT_EQ(defaults(), "5");
}

TEST_F(CodeTables, InUseTextsAndAnEmptyNameRefused)
{
    EXPECT_EQ(crm::hasznalatText(1), "Használatban");
    EXPECT_EQ(crm::hasznalatText(0), "Nem használt");
    // A value other than 0 and 1, and a missing one, give an empty text and not a misleading one.
    EXPECT_EQ(crm::hasznalatText(2), "");
    EXPECT_EQ(crm::hasznalatText(QVariant()), "");
    EXPECT_EQ(crm::automataText(1), "Bekapcsolva");
    EXPECT_EQ(crm::automataText(0), "Kikapcsolva");
    auto ed = editor(ProjectCodeTable::Utemezes);
    ASSERT_TRUE(ed->query().locate("kod", 7));
    // Row 7 holds the value 2, so the list's computed column is empty just as the function's
    // result is.
    EXPECT_EQ(ed->query().fieldByName("hasznalat_str").asString(), "");
    ASSERT_TRUE(ed->query().locate("kod", 6));
    EXPECT_EQ(ed->query().fieldByName("hasznalat_str").asString(), "Nem használt");
    auto b = editor(ProjectCodeTable::Besorolas);
    ASSERT_TRUE(b->query().locate("kod", 5));
    EXPECT_EQ(b->query().fieldByName("automata_str").asString(), "Bekapcsolva");
    b->Ujtetel();
    EXPECT_EQ(b->query().fieldByName("automata_tervezes").asInteger(), 0);
    // Counted before the save, so the comparison at the end shows that the refused row was not
    // written.
    const int before = count(QStringLiteral("SELECT count(*) FROM projekt_besorolas"));
    dialogs->expect(QStringLiteral("A besorolás mező nem maradhat üresen!"));
    // Run inside runAction() so that the refusal comes up as the announced message and does not
    // leave the test as an exception.
    platform::ui::runAction([&] { b->Rogzites(); });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM projekt_besorolas")), before);
}

TEST_F(CodeTables, PickersHideRowsNotInUseExceptClassifications)
{
    auto all = editor(ProjectCodeTable::Statusz);
    // Sorted by name, the codes come as 6, 5 and 7, so the order of the keys does not pass.
    EXPECT_EQ(names(*all), (QStringList{"Lezárt", "Nyitott", "Régi"})); // row 0 never
    auto status = editor(ProjectCodeTable::Statusz, true);
    EXPECT_EQ(names(*status), (QStringList{"Lezárt", "Nyitott"}));
    auto schedule = editor(ProjectCodeTable::Utemezes, true);
    // Only the value 1 counts as in use for a picker: "Régi" with 0 and "Furcsa" with 2 are both
    // left out.
    EXPECT_EQ(names(*schedule), (QStringList{"Heti"}));
    auto classes = editor(ProjectCodeTable::Besorolas, true);
    // "Régi" has 0 here as well and is still offered: the classification picker does not filter by
    // use.
    EXPECT_EQ(names(*classes), (QStringList{"Automata", "Régi"}));
}
