#include "planning/orders/window/rendeles_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/windows/grid_column_edit_form.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/ui/action_boundary.h"

namespace planning::orders {

TRendelesListaForm::TRendelesListaForm(QWidget* parent) : LumaroForm(parent) { setWindowFlag(Qt::WindowStaysOnTopHint); }

QToolBar* TRendelesListaForm::alapAkciok(const QList<std::pair<QAction**, std::pair<const char*, QString>>>& sajat)
{
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    for (const auto& [action, felirat] : sajat) addWindowAction(*action, felirat.first, felirat.second);
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->addAction(Frissit);
    bar->addAction(Nyomtatas);
    if (!sajat.isEmpty()) bar->addAction(*sajat.first().first);
    bar->addAction(Segitseg);
    bar->addAction(Kilepes);
    SpeedButton4 = foglalasFrissitoGomb(this);
    bar->addWidget(SpeedButton4);
    connect(OszlopKarbantartas, &QAction::triggered, this, platform::ui::guarded([this] {
                TGridColumnEditForm& editor = GridColumnEditForm();
                editor.AktivTablazat = oszlopRacs();
                editor.exec();
            }));
    connect(OszlopMentes, &QAction::triggered, this, platform::ui::guarded([this] { SaveGridLayouts(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    return bar;
}

void TRendelesListaForm::elavult()
{
    m_frissitendo = true;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void TRendelesListaForm::frissitve()
{
    m_frissitendo = false;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

} // namespace planning::orders
