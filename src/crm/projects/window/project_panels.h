#pragma once

// The two balance panels of the project windows: "FORGALOM" (planned and
// actual income, cost and balance) and "PÉNZÜGY" (receivables and payables).

#include <QtWidgets/QWidget>

#include "crm/projects/project_figures.h"

class QLabel;

namespace crm {

class ProjectPanels : public QWidget {
    Q_OBJECT
public:
    explicit ProjectPanels(QWidget* parent = nullptr);

    // Every figure empty, the actual balance in the actual cost's colour.
    void clear();
    void show(const ProjectPanel& panel);

    QLabel* TervBevetel = nullptr;
    QLabel* TervKiadas = nullptr;
    QLabel* TervEgyenleg = nullptr;
    QLabel* TenyBevetel = nullptr;
    QLabel* TenyKiadas = nullptr;
    QLabel* TenyEgyenleg = nullptr;
    QLabel* KovBizonylatolt = nullptr;
    QLabel* KovKiegyenlites = nullptr;
    QLabel* KovKorrekcio = nullptr;
    QLabel* KovEgyenleg = nullptr;
    QLabel* KotBizonylatolt = nullptr;
    QLabel* KotKiegyenlites = nullptr;
    QLabel* KotKorrekcio = nullptr;
    QLabel* KotEgyenleg = nullptr;
};

} // namespace crm
