#pragma once

// "Raktári eszköz előteszt ablak": the shelf work waiting in warehouse 1, read
// only, on three pages.

#include "data/windows/dm_form.h"

class TDM;

class QTabWidget;
class QTableWidget;

namespace planning::shelves {

class Ttetel_atrakoForm : public DmForm {
    Q_OBJECT
public:
    explicit Ttetel_atrakoForm(TDM& dm, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QTableWidget* AtrakoGrid = nullptr;
    QTableWidget* KiadasGrid = nullptr;
    QTableWidget* BevetGrid = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
};

} // namespace planning::shelves
