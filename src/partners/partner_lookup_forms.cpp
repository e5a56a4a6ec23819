/*
 * Provides the windows of three small tables through one form class. A fixed specification for
 * each table holds what differs, and Profile turns it into the statement, grid columns, rights and
 * audit settings that the base class receives. The constructor then builds the edit panel for the
 * same table, binding its boxes to the editor's query. A further table needs an enum value, a
 * specification at the matching position and a case in the constructor.
 */
#include "partners/partner_lookup_forms.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "platform/widgets/field_binder.h"

namespace partners {

namespace {

// Profile puts these after the table's own columns, so they close the grid of all three windows.
std::vector<master::ColumnSpec> auditColumns()
{
    return {{QStringLiteral("c_userid"), QStringLiteral("Rögzítő")},
            {QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma")},
            {QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja")},
            {QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító")},
            {QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma")},
            {QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja")}};
}

} // namespace

namespace {

// What the three tables differ in.
struct LookupSpec {
    const char* formName;
    // Profile converts these texts from UTF-8, which the accented letters depend on.
    const char* caption;
    const char* queryName;
    const char* table;
    // Starts with its own indentation and keyword, because it goes into the statement as a
    // complete line.
    const char* where;      // empty: every row is listed
    const char* nameField;  // the first column, sort and mandatory field
    // Passed on exactly as written, including the %1 in the ISO entry.
    const char* logName;    // the describing field of the audit rows
    const char* rightsKey;
    const char* category;
    const char* mandatory;
    std::vector<master::ColumnSpec> columns;
};

const LookupSpec& lookupSpec(PartnerLookupTable table)
{
    // Built once at the first call and kept, so the returned reference stays valid.
    static const LookupSpec specs[] = {
        {"Partner_csoport_valasztoForm", "Partner csoport", "Partner_csoportZQuery", "partner_csoport",
         "  where (kod <> 0)", "lang_0000040e", "lang_0000040e", "partnercsop", "PARTNER CSOPORT",
         "A csoport név mező nem maradhat üresen!",
         {{QStringLiteral("lang_0000040e"), QStringLiteral("Csoport név"), 250},
          {QStringLiteral("lang_00000409"), QStringLiteral("Csoport név (angolul)")},
          {QStringLiteral("lang_00000407"), QStringLiteral("Csoport név (németül)")}}},
        {"ISO_statusz_valasztoForm", "Szállítók ISO besorolási státuszai", "ISO_statuszZQuery", "iso_statusz",
         "  where (kod <> 0)", "lang_0000040e", "lang_%1", "iso", "ISO STÁTUSZ",
         "A státusz leírása mező nem maradhat üresen!",
         {{QStringLiteral("lang_0000040e"), QStringLiteral("Státusz leírása"), 250},
          {QStringLiteral("lang_00000409"), QStringLiteral("Státusz leírása (angolul)")},
          {QStringLiteral("lang_00000407"), QStringLiteral("Státusz leírása (németül)")}}},
        {"Uzletkoto_valasztoForm", "Üzletkötő törzs", "UzletkotoZQuery", "uzletkoto", "", "nev", "nev", "uzletkoto",
         "ÜZLETKÖTŐ", "A nev mező nem maradhat üresen!",
         {{QStringLiteral("nev"), QStringLiteral("Név"), 200},
          {QStringLiteral("iranyitoszam"), QStringLiteral("Irányítószám")},
          {QStringLiteral("telepules"), QStringLiteral("Település")},
          {QStringLiteral("cim"), QStringLiteral("Cím")},
          {QStringLiteral("telefon"), QStringLiteral("Telefon")},
          {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}}},
    };
    // The enum value is the index: PartnerCsoport reads entry 0, Uzletkoto entry 2. The entries
    // must therefore stay in enum order, and there is no range check.
    return specs[int(table)];
}

} // namespace

master::MasterProfile TPartnerLookupForm::Profile(PartnerLookupTable table)
{
    const LookupSpec& t = lookupSpec(table);
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    master::MasterProfile p;
    p.formName = u(t.formName);
    p.caption = u(t.caption);
    p.queryName = u(t.queryName);
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from ") + u(t.table)};
    // Tests the first character, so an empty text adds no line. The sales agents list all their
    // rows, while the other two leave out the row with code 0.
    if (*t.where) p.sql << u(t.where);
    p.sql << QStringLiteral("  order by ") + u(t.nameField);
    // Index of the "order by" line just added, so it must be taken before anything else is
    // appended: 3 with a where line, 2 without.
    p.orderLine = int(p.sql.size()) - 1;
    p.table = u(t.table);
    p.rightsKey = u(t.rightsKey);
    p.logCategory = u(t.category);
    p.logFields = {u(t.logName), QStringLiteral("kod")};
    // The same column is sorted by, must be filled in and is named as first field, so the three
    // cannot drift apart.
    p.mandatory = {{u(t.nameField), u(t.mandatory)}};
    p.lookupTable = u(t.table);
    p.firstField = u(t.nameField);
    // A copy, because the specification is shared between calls; appending to it directly would
    // add the audit columns again each time. Partner groups end up with 3 + 6 = 9 columns.
    std::vector<master::ColumnSpec> columns = t.columns;
    for (const auto& c : auditColumns()) columns.push_back(c);
    p.columns = master::gridColumns(columns);
    return p;
}

// Profile is static because the base class needs its result before this object's own members
// exist.
TPartnerLookupForm::TPartnerLookupForm(PartnerLookupTable table, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(Profile(table), {}, parent, conn)
    , m_table(table)
{
    // The order of the calls is the order of the rows in the panel. FirstField is the box of the
    // column that the profile names as first and mandatory.
    switch (table) {
    case PartnerLookupTable::PartnerCsoport:
        FirstField = addText(QStringLiteral("Csoport név:"), QStringLiteral("lang_0000040e"));
        addText(QStringLiteral("Csoport név (angolul):"), QStringLiteral("lang_00000409"));
        addText(QStringLiteral("Csoport név (németül):"), QStringLiteral("lang_00000407"));
        break;
    case PartnerLookupTable::IsoStatusz: {
        FirstField = addText(QStringLiteral("Státusz leírása:"), QStringLiteral("lang_0000040e"));
        auto* engedely = new QCheckBox(QStringLiteral("Engedély"), this);
        engedely->setObjectName(QStringLiteral("CheckBox_engedely"));
        platform::ui::bindCheckBox(engedely, &editor().query(), QStringLiteral("engedely"));
        // The row label is empty because the check box carries its own text.
        addEditRow(QString(), engedely, QStringLiteral("engedely"));
        break;
    }
    case PartnerLookupTable::Uzletkoto:
        FirstField = addText(QStringLiteral("Név:"), QStringLiteral("nev"));
        addText(QStringLiteral("Irányítószám:"), QStringLiteral("iranyitoszam"));
        addText(QStringLiteral("Település:"), QStringLiteral("telepules"));
        addText(QStringLiteral("Cím:"), QStringLiteral("cim"));
        addText(QStringLiteral("Telefon:"), QStringLiteral("telefon"));
        addText(QStringLiteral("Megjegyzés:"), QStringLiteral("megjegyzes"));
        // The grid has no column for this field, but "select *" still loads it, so the box can be
        // bound.
        addText(QStringLiteral("Email:"), QStringLiteral("email"));
        break;
    }
}

QLineEdit* TPartnerLookupForm::addText(const QString& label, const QString& field)
{
    auto* edit = new QLineEdit(this);
    // The name follows from the column, for example "DBEdit_nev", so each column can have only one
    // such box if names are to stay unique in the window.
    edit->setObjectName(QStringLiteral("DBEdit_") + field);
    // The editor is already there, since the base class is constructed before the body that calls
    // this method.
    platform::ui::bindLineEdit(edit, &editor().query(), field);
    addEditRow(label, edit, field);
    return edit;
}

} // namespace partners
