/*
 * Checks how the in-memory table moves, edits, sorts, filters, guards its states and numbers its
 * records. The fixture loads three records; Operations reloads them before each case, performs one
 * operation and compares the names read from first to last. The other tests run as one sequence
 * each, where later checks depend on the records and counters left by earlier steps. No database
 * is opened here; the shared database header only supplies the decimal helpers.
 */
#include <gtest/gtest.h>

#include "platform/db/mem_table.h"
#include "platform/db/db_fixture.h"

using namespace platform::db;
using dbtest::dec;

namespace {

// A small document in memory: line number, item name, quantity, date.
class MemTableTest : public ::testing::Test {
protected:
    // Operations calls this again for each case after closing the table, so it has to work
    // repeatedly on the same object and end with just these three records.
    void SetUp() override
    {
        t.setName(QStringLiteral("TetelMemTable"));
        t.addField(QStringLiteral("sor"), FieldType::Integer);
        t.addField(QStringLiteral("nev"), FieldType::String, QStringLiteral("Megnevezés"));
        t.addField(QStringLiteral("mennyiseg"), FieldType::Decimal);
        t.addField(QStringLiteral("datum"), FieldType::Date);
        t.open();
        t.appendRecord({1, QStringLiteral("Őszibarack"), dbtest::decv("2.5"), QDate(2024, 5, 1)});
        t.appendRecord({2, QStringLiteral("alma"), dbtest::decv("10"), QVariant()});
        t.appendRecord({3, QStringLiteral("Körte"), dbtest::decv("0.125"), QDate(2024, 4, 1)});
        // Appending leaves the last record current, so the tests are given the first one as their
        // starting point.
        t.first();
    }

    // Reads the names in the table's present order, with the filter applied, and returns to the
    // record that was current. An empty table is at eof at once and gives an empty list.
    QStringList names()
    {
        QStringList out;
        const auto mark = t.bookmark();
        for (t.first(); !t.eof(); t.next()) out << t.fieldByName(QStringLiteral("nev")).asString();
        t.gotoBookmark(mark);
        return out;
    }

    MemTable t;
};

TEST_F(MemTableTest, Operations)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        QStringList expected;
    };
    // Each case starts from the quantities 2.5, 10 and 0.125 for "Őszibarack", "alma" and "Körte".
    // Sorting by decimal therefore expects Körte, Őszibarack, alma, which is numeric order; as
    // text, 10 would come before 2.5.
    const Case cases[] = {
        {"as loaded", [] {}, {"Őszibarack", "alma", "Körte"}},
        {"insert goes before the current record",
         [&] {
             // Makes "alma", record 2, current. The new record takes that position and pushes
             // "alma" to 3, so recNo is still 2 after the post.
             t.locate(QStringLiteral("sor"), 2);
             t.insert();
             t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("dió"));
             t.post();
             EXPECT_EQ(t.recNo(), 2);
         },
         {"Őszibarack", "dió", "alma", "Körte"}},
        {"append goes to the end",
         [&] {
             t.append();
             t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("Zeller"));
             t.post();
         },
         {"Őszibarack", "alma", "Körte", "Zeller"}},
        {"edit changes the record, old value stays readable",
         [&] {
             t.last();
             t.edit();
             t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("körte (új)"));
             // The old value has to be read before the post, while the edit is still open.
             EXPECT_EQ(t.fieldByName(QStringLiteral("nev")).oldValue().toString(), QStringLiteral("Körte"));
             t.post();
         },
         {"Őszibarack", "alma", "körte (új)"}},
        {"cancelled insert leaves nothing",
         [&] {
             t.append();
             t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("semmi"));
             t.cancel();
         },
         {"Őszibarack", "alma", "Körte"}},
        {"delete removes the current record",
         [&] {
             t.locate(QStringLiteral("nev"), QStringLiteral("ALMA"), LocateOption::CaseInsensitive);
             t.deleteRecord();
             // The record after the deleted one moves up and becomes current.
             EXPECT_EQ(t.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Körte"));
         },
         {"Őszibarack", "Körte"}},
        {"filter on a decimal", [&] {
             // 2.5 and 0.125 pass the test and 10 does not, so "alma" is hidden. Setting the
             // filter function and switching filtering on are separate steps.
             t.setFilter([](Dataset& ds) { return ds.fieldByName(QStringLiteral("mennyiseg")).asDecimal() < dec("5"); });
             t.setFiltered(true);
         },
         {"Őszibarack", "Körte"}},
        {"sort by text, descending", [&] { t.sortBy(QStringLiteral("nev"), false); }, {"Őszibarack", "Körte", "alma"}},
        {"sort by date puts null first", [&] { t.sortBy(QStringLiteral("datum")); }, {"alma", "Körte", "Őszibarack"}},
        {"sort by decimal", [&] { t.sortBy(QStringLiteral("mennyiseg")); }, {"Körte", "Őszibarack", "alma"}},
        {"empty", [&] { t.emptyTable(); EXPECT_TRUE(t.isEmpty()); EXPECT_TRUE(t.eof()); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filter and sort order are cleared explicitly before the reload, so that a case such as
        // the descending sort cannot shape the result of the next one.
        t.close();
        t.setFiltered(false);
        t.sortBy(QString());
        SetUp();
        c.run();
        EXPECT_EQ(names(), c.expected);
    }
}

TEST_F(MemTableTest, StateRulesAndTypes)
{
    EXPECT_THROW(t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("x")), DbError); // browse
    EXPECT_THROW(t.fieldByName(QStringLiteral("nincs")), DbError);
    t.edit();
    // Text that is no number is refused, but the record stays in edit state and the following
    // assignments go on.
    EXPECT_THROW(t.fieldByName(QStringLiteral("mennyiseg")).setAsString(QStringLiteral("sok")), DbError);
    // Text is read in Hungarian form: a space groups the digits and a comma marks the decimals,
    // giving 1234.5. Blanks around the 7 are ignored, and the date may end with a dot.
    t.fieldByName(QStringLiteral("mennyiseg")).setAsString(QStringLiteral("1 234,5"));
    t.fieldByName(QStringLiteral("sor")).setAsString(QStringLiteral(" 7 "));
    t.fieldByName(QStringLiteral("datum")).setAsString(QStringLiteral("2024.12.31."));
    t.post();
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), dec("1234.5"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("sor")).asInteger(), 7);
    EXPECT_EQ(t.fieldByName(QStringLiteral("datum")).asDate(), QDate(2024, 12, 31));
    EXPECT_EQ(t.fieldByName(QStringLiteral("nev")).displayLabel(), QStringLiteral("Megnevezés"));

    // Moving on from an insert posts it first and moves from the new record.
    t.first();
    t.insert();
    t.fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("első"));
    t.next();
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Őszibarack"));
    // Removes the record just inserted, so the table is back to three records for the counts
    // below.
    t.first();
    t.deleteRecord();

    // OnNewRecord fills defaults; an abort there leaves browse state.
    t.events().onNewRecord = [](Dataset& ds) { ds.fieldByName(QStringLiteral("sor")).setAsInteger(99); };
    t.append();
    EXPECT_EQ(t.fieldByName(QStringLiteral("sor")).asInteger(), 99);
    EXPECT_TRUE(t.fieldByName(QStringLiteral("nev")).isNull());
    t.cancel();
    // Assigning a handler replaces the previous one, so the default of 99 is no longer filled in.
    t.events().onNewRecord = [](Dataset&) { throw SilentAbort(); };
    EXPECT_THROW(t.append(), SilentAbort);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    // Neither the cancelled append nor the one aborted in the handler left a record behind.
    EXPECT_EQ(t.recordCount(), 3);

    // A silent abort in BeforeDelete keeps the record.
    t.events().beforeDelete = [](Dataset&) { throw SilentAbort(); };
    EXPECT_THROW(t.deleteRecord(), SilentAbort);
    EXPECT_EQ(t.recordCount(), 3);
}

} // namespace

namespace {

// Lines whose side rows point at them while they are still being entered.
TEST(MemTableKeys, AutoIncrementKeyIsGivenAtInsert)
{
    MemTable lines;
    lines.addAutoIncField(QStringLiteral("kod"));
    lines.addField(QStringLiteral("tetel_nev"), FieldType::String, {}, 5);
    lines.open();

    lines.append();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("kod")).asInteger(), 1); // before any value is set
    // The key given by the table does not count as a change to the record.
    EXPECT_FALSE(lines.isModified());
    lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("alma"));
    lines.post();
    // Posting keeps the number handed out at append, so rows that already refer to it stay right.
    EXPECT_EQ(lines.fieldByName(QStringLiteral("kod")).asInteger(), 1);

    lines.append(); // 2, cancelled: the number is used up
    EXPECT_EQ(lines.fieldByName(QStringLiteral("kod")).asInteger(), 2);
    lines.cancel();
    lines.append();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("kod")).asInteger(), 3);
    // Five letters just fit the size of 5 although ö takes two bytes in UTF-8: characters are
    // counted.
    lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("körte"));
    lines.post();

    // A record loaded with a key of its own moves the counter past it.
    lines.appendRecord({10, QStringLiteral("szilv")});
    lines.append();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("kod")).asInteger(), 11);
    lines.cancel();

    // Emptying restarts the numbering at 1, whatever keys were loaded or used up before.
    lines.emptyTable();
    lines.append();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("kod")).asInteger(), 1);
    // The text size is the longest text taken; longer text is refused whole.
    EXPECT_THROW(lines.fieldByName(QStringLiteral("tetel_nev")).setAsString(QStringLiteral("barack")), DbError);
    // "barack" has six letters. It is not cut to five: the field stays null as it was.
    EXPECT_TRUE(lines.fieldByName(QStringLiteral("tetel_nev")).isNull());
    EXPECT_EQ(lines.fieldByName(QStringLiteral("tetel_nev")).size(), 5);
}

TEST(MemTableKeys, FieldsMadeBeforeOpenKeepTheirHandlers)
{
    MemTable header;
    header.addField(QStringLiteral("kelte"), FieldType::Date);
    header.addField(QStringLiteral("Datum"), FieldType::Date);
    // Creates the field objects ahead of open, so that a handler can be attached before the table
    // holds any data.
    header.createFields();
    int changes = 0;
    Field& datum = header.fieldByName(QStringLiteral("datum"));
    datum.setOnChange([&](Field&) { ++changes; });
    header.open();
    // Compares addresses: open keeps the existing object and does not build a new one. The
    // reference taken above, and the handler on it, depend on this. The lookup also ignores case.
    EXPECT_EQ(&header.fieldByName(QStringLiteral("Datum")), &datum);
    // Values can be set only while a record is being inserted or edited, so an append comes before
    // the dates.
    header.append();
    datum.setAsDate(QDate(2026, 3, 1));
    {
        auto quiet = datum.detachOnChange();
        datum.setAsDate(QDate(2026, 3, 2)); // detached for this scope only
    }
    datum.setAsDate(QDate(2026, 3, 3));
    // Three dates were set, but the second fell in the detached scope, so two changes count.
    EXPECT_EQ(changes, 2);
    header.post();
    header.close();
    header.open();
    header.append();
    // The same reference is used after close and reopen: the field and its handler outlast both,
    // and this change is the third one counted.
    datum.setAsDate(QDate(2026, 3, 4));
    EXPECT_EQ(changes, 3);
}

} // namespace
