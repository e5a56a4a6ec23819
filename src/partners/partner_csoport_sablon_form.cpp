#include "partners/partner_csoport_sablon_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_themes.h"
#include "partners/partner_csoport_rule_grid.h"
#include "partners/rules/partner_csoport_rules.h"
#include "platform/ui/action_boundary.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace partners {

master::MasterProfile TPartner_csoport_sablonForm::Profile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("Partner_csoport_sablonForm");
    p.caption = QStringLiteral("Partner csoport SABLON");
    p.queryName = QStringLiteral("Partner_csoport_sablonZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from partner_csoport_sablon"),
             QStringLiteral("  where (kod >= 0) AND (lang_0000040e LIKE :nev)")};
    for (int i = 3; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by Lang_0000040E");
    p.orderLine = 10;
    p.table = QStringLiteral("partner_csoport_sablon");
    p.rightsKey = csoport::kRightsKey;
    p.logCategory = QStringLiteral("TÉTEL-CSOPORT");
    p.logFields = {QStringLiteral("lang_0000040e"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A csoport név nem maradhat üresen!")}};
    // The name filter is a prefix with the name's own case (the escaped
    // text followed by "%").
    p.rowLimit = true;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Sablon név:"), true}};
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.columns = GroupNameColumns();
    return p;
}

TPartner_csoport_sablonForm::TPartner_csoport_sablonForm(QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(Profile(), {}, parent, conn)
{
    Dataset& q = editor().query();
    FirstField = addNameRow(QStringLiteral("Sablon név:"), NyelvButton);
    Rules = new RuleGrid(csoport::RuleTable::Template, editor().connection(), this);
    if (auto* also = qobject_cast<QVBoxLayout*>(Panel_Also->layout())) also->insertWidget(1, Rules, 1);
    connect(&q, &Dataset::currentChanged, this, guarded([this](int) { followTemplate(); }));
    connect(&q, &Dataset::rowsReset, this, guarded([this] { followTemplate(); }));
    connect(&q, &Dataset::stateChanged, this, guarded([this](DatasetState st) {
                Rules->setEnabled(st != DatasetState::Insert);
                if (st == DatasetState::Browse) followTemplate();
            }));
}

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
    if (kod == Rules->owner() && Rules->query()->isActive()) return;
    Rules->setOwner(kod);
}

void TPartner_csoport_sablonForm::FormShow()
{
    TDM& dm = TDM::instance();
    CloseLookup(dm, QStringLiteral("tetel_fajtak"));
    CloseLookup(dm, QStringLiteral("egysegarak"));
    Rules->Masolt = 0;
    master::MasterForm::FormShow();
    setFilterPanelOpen(editor().KivalasztoMod);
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
