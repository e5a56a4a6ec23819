#pragma once

// "Projekt összesítő tábla": the two balance panels over every project.

#include <functional>

#include "data/projekt_info.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QLabel;

namespace crm {
class ProjectPanels;
}

class TProjekt_osszesitoForm : public LumaroForm {
    Q_OBJECT
public:
    // `allProjects` reads the turnover record of every project.
    TProjekt_osszesitoForm(TDM& dm, std::function<TProjektForgalomInfo()> allProjects, QWidget* parent = nullptr);

    // Empties the figures, reads every project's turnover and shows it.
    void Frissit_();
    // "Összesítő táblázat": the data sheet of every project (project code 0).
    std::function<void(int projektKod)> openDataSheet;

    QLabel* PanelCim = nullptr;
    crm::ProjectPanels* Panels = nullptr;
    QAction* IdoTablazatNezet = nullptr;
    QAction* Frissit = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;

private:
    std::function<TProjektForgalomInfo()> m_allProjects;
};
