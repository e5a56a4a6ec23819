/*
 * Lays out the editing window for product fee rows on top of master::MasterForm. The base class
 * gets the profile and hooks, and the constructor adds the type combo, the four-part fee code, the
 * packaging name and the rate, with the plain edits bound to the editor's query. The hook joins
 * the code parts into csk for each row, and FormShow opens the type list before the base class
 * shows the form.
 */
#include "items/termekdij_form.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "data/windows/picker_row.h"
#include "data/z_query.h"
#include "items/rules/item_profiles.h"
#include "items/rules/item_reads.h"
#include "masters/master_window.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile TTermekdijForm::Profile() { return items::termekdijProfile(); }

master::MasterHooks TTermekdijForm::Hooks()
{
    master::MasterHooks h;
    // The fee code as printed: a letter and six digits, B12-34-56.
    h.calcFields = [](platform::db::Dataset& ds) {
        auto part = [&ds](const char* name) { return ds.fieldByName(QLatin1String(name)).asString(); };
        // The dashes are added whatever the parts hold, so a row with four empty parts yields
        // "--".
        ds.fieldByName(QStringLiteral("csk"))
            .setValue(part("csk_1") + part("csk_23") + u'-' + part("csk_45") + u'-' + part("csk_67"));
    };
    return h;
}

// Profile and Hooks are static, so they can be called for the base class before this object's own
// members exist.
TTermekdijForm::TTermekdijForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(), parent, conn)
{
    setMinimumSize(704, 250);
    auto& q = editor().query();
    // The combo shows nev and writes the type's kod into tipus. FormShow uses TermekdijTipusZQuery
    // without a check, so the query has to be set up here.
    TipusCombo = masters::lookupCombo(
        *this, TermekdijTipusZQuery, "FirstField", QStringLiteral("tipus"),
        {"Termekdij_tipusZQuery", items::termekdijTipusSql(), QStringLiteral("kod"), QStringLiteral("nev"), true});
    addEditRow(QStringLiteral("Típus:"), TipusCombo, QStringLiteral("tipus"));

    auto* code = new QWidget(this);
    auto* codeLayout = new QHBoxLayout(code);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    // Takes the member pointer by reference, so that one call creates the edit, stores it in its
    // member, binds it and adds it to the shared row.
    auto part = [&](QLineEdit*& e, const char* name, const char* field, const QString& mask) {
        e = new QLineEdit(code);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(40);
        platform::ui::bindLineEdit(e, &q, QString::fromLatin1(field), mask);
        codeLayout->addWidget(e);
    };
    // One edit for each stored part, in the order in which the hook joins them into csk.
    part(Csk1Edit, "Csk1Edit", "csk_1", QStringLiteral(">L;1;_"));
    part(Csk23Edit, "Csk23Edit", "csk_23", QStringLiteral("00;2;_"));
    part(Csk45Edit, "Csk45Edit", "csk_45", QStringLiteral("00;2;_"));
    part(Csk67Edit, "Csk67Edit", "csk_67", QStringLiteral("00;2;_"));
    codeLayout->addStretch(1);
    // The row holds a plain container widget, so focus given to it is passed on to the first part
    // of the code.
    code->setFocusProxy(Csk1Edit);
    addEditRow(QStringLiteral("Termékdíj (CSK) kód:"), code, QStringLiteral("csk_1"));

    CsomagolasEdit = dmwindows::boundLineEdit(editor(), this, QStringLiteral("csomagolas_neve"), QStringLiteral("CsomagolasEdit"));
    addEditRow(QStringLiteral("Csomagolás neve:"), CsomagolasEdit, QStringLiteral("csomagolas_neve"));

    auto* rate = new QWidget(this);
    auto* rateLayout = new QHBoxLayout(rate);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    DijtetelEdit = new QLineEdit(rate);
    DijtetelEdit->setObjectName(QStringLiteral("DijtetelEdit"));
    platform::ui::bindLineEdit(DijtetelEdit, &q, QStringLiteral("dijtetel_ft_kg"));
    rate->setFocusProxy(DijtetelEdit);
    rateLayout->addWidget(DijtetelEdit);
    rateLayout->addWidget(new QLabel(QStringLiteral("Ft/kg"), rate));
    rateLayout->addStretch(1);
    addEditRow(QStringLiteral("Díjtétel:"), rate, QStringLiteral("dijtetel_ft_kg"));
}

void TTermekdijForm::FormShow()
{
    // The type list first, so that the look-up shows names for the rows.
    TermekdijTipusZQuery->close();
    // Closing first makes every show reread the types, so changes made since the last one appear.
    TermekdijTipusZQuery->open();
    master::MasterForm::FormShow();
}
