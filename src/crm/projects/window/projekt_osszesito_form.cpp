#include "crm/projects/window/projekt_osszesito_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "crm/projects/window/project_panels.h"
#include "crm/projects/window/project_window_parts.h"
#include "data/message_box.h"
#include "platform/ui/action_boundary.h"

TProjekt_osszesitoForm::TProjekt_osszesitoForm(TDM& dm, std::function<TProjektForgalomInfo()> allProjects, QWidget* parent)
    : LumaroForm(dm, parent), m_allProjects(std::move(allProjects))
{
    setObjectName(QStringLiteral("Projekt_osszesitoForm"));
    setWindowTitle(QStringLiteral("Projekt összesítő tábla"));
    auto* layout = new QVBoxLayout(this);
    PanelCim = new QLabel(QStringLiteral("Projekt összesítő tábla"), this);
    PanelCim->setObjectName(QStringLiteral("PanelCim"));
    PanelCim->setAlignment(Qt::AlignCenter);
    QFont f = PanelCim->font();
    f.setBold(true);
    PanelCim->setFont(f);
    layout->addWidget(PanelCim);
    Panels = new crm::ProjectPanels(this);
    layout->addWidget(Panels);

    addWindowAction(IdoTablazatNezet, "IdoTablazatNezet", QStringLiteral("Összesítő táblázat"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
    // The help has no page of its own here.
    Segitseg->setEnabled(false);
    layout->addLayout(crm::actionBars(this, {IdoTablazatNezet}, {Kilepes, Frissit, Segitseg}));

    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(Frissit, &QAction::triggered, this, [this] { platform::ui::runAction([this] { Frissit_(); }); });
    connect(IdoTablazatNezet, &QAction::triggered, this, [this] {
        platform::ui::runAction([this] {
            if (openDataSheet)
                openDataSheet(0);
            else
                master::showNotYetAvailable();
        });
    });
    FormCreate();
}

void TProjekt_osszesitoForm::FormShow() { Frissit_(); }

void TProjekt_osszesitoForm::Frissit_()
{
    Panels->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Panels->show(crm::projectPanel(m_allProjects()));
}
