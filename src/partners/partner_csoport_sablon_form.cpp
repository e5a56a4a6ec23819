/*
 * Shows the rule templates as a master list with a rule grid beneath it that follows the current
 * row. Changes of the row, of the row set and of the dataset state all lead to followTemplate(),
 * which takes the key from currentTemplate() and reopens the grid when that key is new to it.
 * Showing the window empties the rule copy buffer and, the first time, darkens the widgets;
 * closing it closes the rules before the base class runs.
 */
#include "partners/partner_csoport_sablon_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_lookups.h"
#include "data/ini_funct_themes.h"
#include "partners/partner_csoport_rule_grid.h"
#include "partners/rules/partner_csoport_rules.h"
#include "partners/rules/partner_profiles.h"
#include "platform/ui/action_boundary.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace partners {

master::MasterProfile TPartner_csoport_sablonForm::Profile() { return partners::partnerCsoportSablonProfile(); }

TPartner_csoport_sablonForm::TPartner_csoport_sablonForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    Dataset& q = editor().query();
    FirstField = addNameRow(QStringLiteral("Sablon név:"), NyelvButton);
    Rules = new RuleGrid(csoport::RuleTable::Template, dm, editor().connection(), this);
    Rules->addColumnActions(this);
    if (auto* also = qobject_cast<QVBoxLayout*>(Panel_Also->layout())) also->insertWidget(1, Rules, 1);
    connect(&q, &Dataset::currentChanged, this, guarded([this](int) { followTemplate(); }));
    connect(&q, &Dataset::rowsReset, this, guarded([this] { followTemplate(); }));
    // While a template is being inserted currentTemplate() gives 0, so a rule would have no owner;
    // the grid stays disabled until that state ends.
    connect(&q, &Dataset::stateChanged, this, guarded([this](DatasetState st) {
                Rules->setEnabled(st != DatasetState::Insert);
                if (st == DatasetState::Browse) followTemplate();
            }));
}

// Gives 0 when no stored template is current: the list is closed or empty, or its row is still
// being inserted.
int TPartner_csoport_sablonForm::currentTemplate() const
{
    const Dataset& q = editor().query();
    if (!q.isActive() || q.isEmpty() || q.state() == DatasetState::Insert) return 0;
    return int(q.fieldByName(QStringLiteral("kod")).asInteger());
}

void TPartner_csoport_sablonForm::followTemplate()
{
    if (!editor().query().isActive()) return;
    const int kod = currentTemplate();
    // The same owner is not reason enough to return: if the rule query is closed, it still has to
    // be opened.
    if (kod == Rules->owner() && Rules->query()->isActive()) return;
    Rules->setOwner(kod);
}

void TPartner_csoport_sablonForm::FormShow()
{
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
    CloseLookup(m_dm, QStringLiteral("egysegarak"));
    Rules->Masolt = 0;
    master::MasterForm::FormShow();
    setFilterPanelOpen(editor().KivalasztoMod);
    // The shift starts from the widget's present colours, so without the flag each showing would
    // shift them again.
    if (!m_darkened) {
        // Visibly darker than the group window.
        m_darkened = true;
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(DBGridMAIN),
                           static_cast<QWidget*>(Panel_Also), static_cast<QWidget*>(PanelFej),
                           static_cast<QWidget*>(Rules), static_cast<QWidget*>(Rules->RxDBGrid_egysegarak)}) {
            QPalette pal = w->palette();
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
                pal.setColor(role, IniFunct::ShiftColor(pal.color(role), -50));
            w->setPalette(pal);
            w->setAutoFillBackground(true);
        }
    }
    followTemplate();
    Rules->enableByRights();
}

void TPartner_csoport_sablonForm::FormClose()
{
    Rules->close();
    master::MasterForm::FormClose();
}

} // namespace partners
