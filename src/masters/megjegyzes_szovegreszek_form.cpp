/*
 * Edits a store of text pieces, each with flags for the places it is meant for. The table
 * kSnippetPlaces drives the placement part: the field list, the defaults of a new row and the
 * check boxes are all made from it, so a new entry reaches the three at once, provided the list's
 * query has that field. The constructor adds a row for the text and one row for the whole group of
 * boxes.
 */
#include "masters/megjegyzes_szovegreszek_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include "masters/rules/master_profiles.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

namespace {

const QString kSnippetText = QStringLiteral("szovegresz");

// The field name is plain Latin-1 and the caption UTF-8, hence the two different conversions where
// they are used.
struct SnippetPlace {
    const char* field;
    const char* caption;
};

// The group's check boxes in their order on screen.
const SnippetPlace kSnippetPlaces[] = {
    {"szamla_fejreszben", "Számla megjegyzésben"},
    {"szamla_labreszben", "Számla záradékban"},
    {"szamla_tetelben", "Számla tétel megjegyzésben"},
    {"szallito_tetelben", "Szállító tétel megjegyzésben"},
    {"szallito_labreszben", "Szállító záradékban"},
    {"szallito_fejreszben", "Szállító megjegyzésben"},
    {"mindenhol", "Mindenhol"},
    {"egyeb_helyen", "Egyéb helyeken"},
};

} // namespace

const QStringList& Tmegjegyzes_szovegreszekForm::placeFields()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList fields = [] {
        QStringList out;
        for (const SnippetPlace& p : kSnippetPlaces) out << QString::fromLatin1(p.field);
        return out;
    }();
    return fields;
}

MasterProfile Tmegjegyzes_szovegreszekForm::Profile() { return masters::megjegyzesSzovegreszekProfile(); }

master::MasterHooks Tmegjegyzes_szovegreszekForm::Hooks()
{
    master::MasterHooks h;
    h.newRecord = [](master::MasterEditor& ed) {
        platform::db::Dataset& q = ed.query();
        q.fieldByName(kSnippetText).setValue(QString());
        q.fieldByName(QStringLiteral("hasznalat_db")).setValue(0);
        // The database's defaults: offered nowhere until ticked.
        for (const QString& f : placeFields()) q.fieldByName(f).setValue(0);
    };
    return h;
}

Tmegjegyzes_szovegreszekForm::Tmegjegyzes_szovegreszekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    // The store has no printed list.
    disconnect(Nyomtatas, &QAction::triggered, this, nullptr);

    FirstField = new QLineEdit(this);
    FirstField->setObjectName(QStringLiteral("FirstField"));
    // QLineEdit also cuts text that code puts into it, so this limit must not be smaller than the
    // longest stored text.
    FirstField->setMaxLength(1000);
    platform::ui::bindLineEdit(FirstField, &editor().query(), kSnippetText);
    addEditRow(QStringLiteral("Szövegrész:"), FirstField, kSnippetText);

    GroupBox_megjelenes = new QGroupBox(QStringLiteral(" Megjelenés helye "), this);
    GroupBox_megjelenes->setObjectName(QStringLiteral("GroupBox_megjelenes"));
    auto* grid = new QGridLayout(GroupBox_megjelenes);
    int i = 0;
    for (const SnippetPlace& p : kSnippetPlaces) {
        const QString field = QString::fromLatin1(p.field);
        auto* box = new QCheckBox(QString::fromUtf8(p.caption), GroupBox_megjelenes);
        box->setObjectName(QStringLiteral("DBCheckBox_") + field);
        platform::ui::bindCheckBox(box, &editor().query(), field);
        // Fills three rows column by column: the fourth box, i = 3, goes to row 0, column 1, and
        // the eighth, i = 7, to row 1, column 2.
        grid->addWidget(box, i % 3, i / 3);
        placeBoxes << box;
        ++i;
    }
    // The group counts as one row of the panel, registered under mindenhol; the other flags have
    // no row of their own.
    addEditRow(QString(), GroupBox_megjelenes, QStringLiteral("mindenhol"));
}
