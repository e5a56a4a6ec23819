#include <gtest/gtest.h>

#include "data/ini_funct_copy_record.h"
#include "platform/db/mem_table.h"
#include "storno_fixture.h"

using platform::Decimal;
using platform::db::FieldType;
using platform::db::MemTable;

namespace {

QVariant dec(const char* text) { return QVariant::fromValue(*Decimal::parse(QString::fromUtf8(text))); }

// A line as the copy sees it: key, text, integer, date, quantity and amounts,
// and the columns a negating copy keeps.
void lineFields(MemTable& t, bool withExtra)
{
    t.addField(QStringLiteral("kod"), FieldType::Integer);
    t.addField(QStringLiteral("megjegyzes"), FieldType::String);
    t.addField(QStringLiteral("tetel_kod"), FieldType::Integer);
    t.addField(QStringLiteral("datum"), FieldType::Date);
    t.addField(QStringLiteral("MENNYISEG"), FieldType::Decimal);
    t.addField(QStringLiteral("netto_arbevetel"), FieldType::Decimal);
    t.addField(QStringLiteral("netto_egysegar"), FieldType::Decimal);
    t.addField(QStringLiteral("brutto_egysegar_huf"), FieldType::Decimal);
    t.addField(QStringLiteral("deviza_arfolyam"), FieldType::Decimal);
    t.addField(QStringLiteral("forras_raktar_atlagar"), FieldType::Decimal);
    t.addField(QStringLiteral("forras_raktar_fifo_ar"), FieldType::Decimal);
    t.addField(QStringLiteral("szabad"), FieldType::Decimal);
    t.addField(QStringLiteral("suly"), FieldType::Float);
    if (withExtra) t.addField(QStringLiteral("csak_forrasban"), FieldType::String);
}

QString row(MemTable& t)
{
    QStringList parts;
    for (int i = 0; i < t.fieldCount(); ++i) parts << (t.field(i).isNull() ? QStringLiteral("null") : t.field(i).asString());
    return parts.join(u'|');
}

} // namespace

TEST(CopyRecordFields, FactorKeyAndKeptColumns)
{
    struct Case {
        const char* name;
        const char* factor;
        bool copyKey;
        const char* expected;
    };
    const Case cases[] = {
        {"negating copy", "-1", false,
         "null|Téves|7|2024-03-15|-2.5|-31.25|12.5|15.875|400.5|100|99.5|3|-1.5"},
        {"plain copy", "1", false, "null|Téves|7|2024-03-15|2.5|31.25|12.5|15.875|400.5|100|99.5|3|1.5"},
        {"with the key", "1", true, "41|Téves|7|2024-03-15|2.5|31.25|12.5|15.875|400.5|100|99.5|3|1.5"},
        {"halved", "0.5", false, "null|Téves|7|2024-03-15|1.25|15.625|12.5|15.875|400.5|100|99.5|3|0.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemTable from;
        lineFields(from, true);
        from.open();
        from.appendRecord({41, QStringLiteral("Téves"), 7, QDate(2024, 3, 15), dec("2.5"), dec("31.25"), dec("12.5"),
                           dec("15.875"), dec("400.5"), dec("100"), dec("99.5"), dec("3"), 1.5, QStringLiteral("x")});
        MemTable to;
        lineFields(to, false);
        to.open();
        to.fieldByName(QStringLiteral("kod")).setRequired(true);
        to.append();
        IniFunct::CopyRecordFieldsEx(from, to, *Decimal::parse(QString::fromUtf8(c.factor)), c.copyKey);
        EXPECT_EQ(row(to), c.expected);
        EXPECT_FALSE(to.fieldByName(QStringLiteral("kod")).isRequired());
    }
}

TEST(CopyRecordFields, ANegatingCopyChangesAValueTheTargetAlreadyHolds)
{
    MemTable from;
    lineFields(from, false);
    from.open();
    from.appendRecord({1, QString(), 7, QDate(), dec("4"), dec("0"), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), QVariant(), QVariant()});
    MemTable to;
    lineFields(to, false);
    to.open();
    to.append();
    to.fieldByName(QStringLiteral("mennyiseg")).setValue(dec("4"));
    to.fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("marad"));
    IniFunct::CopyRecordFieldsFactor(from, to, Decimal(-1));
    EXPECT_EQ(to.fieldByName(QStringLiteral("mennyiseg")).asString(), "-4");
    EXPECT_EQ(to.fieldByName(QStringLiteral("netto_arbevetel")).asString(), "0");
    // A null source value over a set target: copied as it is.
    EXPECT_TRUE(to.fieldByName(QStringLiteral("megjegyzes")).isNull() ||
                to.fieldByName(QStringLiteral("megjegyzes")).asString().isEmpty());
    IniFunct::CopyRecordFields(from, to);
    EXPECT_EQ(to.fieldByName(QStringLiteral("mennyiseg")).asString(), "4");
}

// The fields matched once: every record of the source comes over as
// CopyRecordFields would bring it, including a null over a set value.
TEST(CopyRecordFields, ACopyMadeOnceCopiesEachRecordAsTheCopyByName)
{
    MemTable from;
    lineFields(from, true);
    from.open();
    from.appendRecord({41, QStringLiteral("Első"), 7, QDate(2024, 3, 15), dec("2.5"), dec("31.25"), dec("12.5"),
                       dec("15.875"), dec("400.5"), dec("100"), dec("99.5"), dec("3"), 1.5, QStringLiteral("x")});
    from.appendRecord({42, QVariant(), 8, QDate(), dec("-1"), dec("0"), QVariant(), QVariant(), QVariant(), QVariant(),
                       QVariant(), QVariant(), QVariant(), QVariant()});
    from.appendRecord({43, QStringLiteral("Harmadik"), 9, QDate(2025, 1, 2), dec("4"), dec("8"), dec("2"), dec("2.54"),
                       dec("1"), dec("1.5"), dec("1.25"), dec("0"), 0.25, QStringLiteral("y")});
    MemTable byName;
    lineFields(byName, false);
    byName.open();
    MemTable once;
    lineFields(once, false);
    once.open();
    once.fieldByName(QStringLiteral("kod")).setRequired(true);
    const IniFunct::RecordCopy copy(from, once);
    for (from.first(); !from.eof(); from.next()) {
        SCOPED_TRACE(from.fieldByName(QStringLiteral("kod")).asInteger());
        byName.append();
        byName.fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("előtte"));
        IniFunct::CopyRecordFields(from, byName);
        once.append();
        once.fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("előtte"));
        copy.copy();
        EXPECT_EQ(row(once), row(byName));
        EXPECT_TRUE(once.fieldByName(QStringLiteral("kod")).isNull());
        byName.post();
        once.post();
    }
    EXPECT_FALSE(once.fieldByName(QStringLiteral("kod")).isRequired());
    EXPECT_EQ(once.recordCount(), 3);
}
