/*
 * Sets up the shared master-table editor for three small code tables that differ in names, one
 * flag each and a few rules. look() supplies the literal names of a table, codeTableProfile()
 * turns them into the statement, columns, checks and report, and codeTableHooks() supplies what
 * happens on open, insert, calculation and delete. Profile and hooks depend on each other: the
 * hooks overwrite a line of the profile's SQL by its number and fill calculated fields that the
 * profile must have declared.
 */
#include "crm/projects/code_tables.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

using master::MasterEditor;
using master::MasterProfile;

namespace crm {

namespace {

// Here caption and audit hold accented letters and are read as UTF-8; the other texts are plain
// ASCII identifiers and are read as Latin-1.
struct TableLook {
    const char* form;
    const char* caption;
    const char* query;
    const char* table;
    const char* rights;
    const char* audit;
    int report;
};

// Besorolas leaves the switch and takes the last return, so a value outside the enum also gets the
// classification table instead of running off the end.
TableLook look(ProjectCodeTable t)
{
    switch (t) {
    case ProjectCodeTable::Utemezes:
        return {"Projekt_utemezesForm", "Projekt ütemezés", "Projekt_utemezesZQuery", "projekt_utemezes",
                "projektutemezes", "PROJEKT ÜTEMEZÉS", 44};
    case ProjectCodeTable::Statusz:
        return {"Projekt_statuszForm", "Projekt státusz", "Projekt_statuszZQuery", "projekt_statusz", "projektstatusz",
                "PROJEKT STÁTUSZ", 43};
    case ProjectCodeTable::Besorolas:
        break;
    }
    return {"Projekt_besorolasForm", "Projekt besorolás", "Projekt_besorolasZQuery", "projekt_besorolas",
            "projektbesorolas", "PROJEKT BESOROLÁS", 45};
}

// The SQL line that beforeOpen replaces. Its text begins with AND, so it has to stay behind the
// where line and ahead of the line at kOrderLine.
constexpr int kPickLine = 3;
constexpr int kOrderLine = 5;

// Null is tested before the conversion so that it cannot pass for 0 and show the "off" text. 1
// gives `on`, 0 gives `off`; 2 or a text that is no number gives an empty string.
QString flagText(const QVariant& value, const char* on, const char* off)
{
    if (value.isNull()) return {};
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok) return {};
    if (v == 1) return QString::fromUtf8(on);
    if (v == 0) return QString::fromUtf8(off);
    return {};
}

} // namespace

QString hasznalatText(const QVariant& value) { return flagText(value, "Használatban", "Nem használt"); }
QString automataText(const QVariant& value) { return flagText(value, "Bekapcsolva", "Kikapcsolva"); }

MasterProfile codeTableProfile(ProjectCodeTable t)
{
    const TableLook l = look(t);
    const QString caption = QString::fromUtf8(l.caption);
    auto p = master::tableProfile(QLatin1String(l.form), caption, QLatin1String(l.query), QLatin1String(l.table),
                                  QLatin1String(l.rights), QString::fromUtf8(l.audit));
    // Row 0 stays out of the editor, although promoteDefaultStatus() does count it.
    p.sql = master::selectLines(QLatin1String(l.table), {QStringLiteral("  where (kod <> 0)")}, kOrderLine,
                                QStringLiteral("  order by lang_0000040e ASC"));
    p.orderLine = kOrderLine;
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    // The message names the classification in all three windows.
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A besorolás mező nem maradhat üresen!")}};
    if (t == ProjectCodeTable::Statusz) p.defaultRow = master::DefaultRowKind::Single;
    std::vector<master::ReportColumn> printed{{QStringLiteral("Használatban"), QStringLiteral("hasznalat_str")}};
    master::setReport(p, l.report, caption,
                      QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /"),
                      master::nameReportColumns(caption, printed));
    p.lookupTable = QLatin1String(l.table);
    p.multilingual = true;
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("hasznalat_str"), platform::db::FieldType::String}};
    std::vector<master::ColumnSpec> more{{QStringLiteral("hasznalat_str"), QStringLiteral("Használat")}};
    // The hook writes automata_str under the same condition, so the field and its column must be
    // declared here for this table alone.
    if (t == ProjectCodeTable::Besorolas) {
        p.calcFields.push_back({QStringLiteral("automata_str"), platform::db::FieldType::String});
        more.push_back({QStringLiteral("automata_str"), QStringLiteral("Automata tervezés")});
    }
    p.columns = master::withAuditColumns(master::nameColumns(caption, more));
    return p;
}

void promoteDefaultStatus(platform::db::Connection& db)
{
    // One statement both tests and writes. With codes 2 and 5 left and no default, 2 becomes it;
    // if a default still exists, or the table is empty, no row matches.
    db.exec(QStringLiteral("UPDATE projekt_statusz SET alapertelmezett = 1 "
                           "WHERE kod = (SELECT min(kod) FROM projekt_statusz) "
                           "AND NOT EXISTS (SELECT 1 FROM projekt_statusz WHERE alapertelmezett = 1)"));
}

master::MasterHooks codeTableHooks(ProjectCodeTable t)
{
    // The lambdas run after this function has returned, so they capture the table kind by value.
    master::MasterHooks h;
    // The classifications' picker lists every row; the others only those in use.
    h.beforeOpen = [t](MasterEditor& ed, platform::db::Query& q) {
        // The line is written on each opening, also with an empty text, so a restriction set for
        // an earlier pick does not linger.
        q.sql().setLine(kPickLine, ed.KivalasztoMod && t != ProjectCodeTable::Besorolas
                                       ? QStringLiteral(" AND (hasznalatban = 1)")
                                       : QString());
    };
    h.newRecord = [t](MasterEditor& ed) {
        auto& q = ed.query();
        q.fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        if (t == ProjectCodeTable::Statusz) q.fieldByName(QStringLiteral("projekt_zarva")).setValue(0);
        if (t == ProjectCodeTable::Besorolas) q.fieldByName(QStringLiteral("automata_tervezes")).setValue(0);
    };
    h.calcFields = [t](platform::db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("hasznalat_str")).setValue(hasznalatText(ds.fieldByName(QStringLiteral("hasznalatban")).value()));
        if (t == ProjectCodeTable::Besorolas)
            ds.fieldByName(QStringLiteral("automata_str"))
                .setValue(automataText(ds.fieldByName(QStringLiteral("automata_tervezes")).value()));
    };
    if (t == ProjectCodeTable::Statusz) {
        h.afterDelete = [](MasterEditor&, platform::db::Connection& db) { promoteDefaultStatus(db); };
        // The promotion may have changed a row other than the deleted one, so the editor refreshes
        // once the delete is committed.
        h.afterDeleteCommitted = [](MasterEditor& ed) { ed.Frissit(); };
    }
    return h;
}

} // namespace crm
