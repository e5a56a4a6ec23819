#pragma once

// "Raktári eszköz előteszt ablak": the shelf work waiting in warehouse 1, read
// only, on three pages.

#include "data/windows/dm_form.h"

class TDM;
namespace platform::db {
class Connection;
}

class QTabWidget;
class QTableWidget;

namespace planning::shelves {

class Ttetel_atrakoForm : public DmForm {
    Q_OBJECT
public:
    Ttetel_atrakoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QTableWidget* AtrakoGrid = nullptr;
    QTableWidget* KiadasGrid = nullptr;
    QTableWidget* BevetGrid = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    platform::db::Connection& m_conn; // the connection its creator gave it
};

} // namespace planning::shelves
