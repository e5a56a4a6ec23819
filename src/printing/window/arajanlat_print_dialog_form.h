#pragma once

// "Árajánlat nyomtató ablak": which pieces and details a quote prints. Every
// showing starts with all four boxes ticked.

#include <optional>

#include <QtWidgets/QDialog>

#include "printing/bizonylat_nyomtatas.h"

class TDM;

class QAction;
class QCheckBox;
class QPushButton;

namespace printing {

class Tarajanlat_print_dialogForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Tarajanlat_print_dialogForm(TDM& dm, QWidget* parent = nullptr);

    QCheckBox* CheckBox_fedolap = nullptr;
    QCheckBox* CheckBox_osszegek_soronkent = nullptr;
    QCheckBox* CheckBox_reszosszegek = nullptr;
    QCheckBox* CheckBox_szoveges_leiras = nullptr;
    QAction* Listazas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    QPushButton* ListazasButton = nullptr;
    QPushButton* KilepesButton = nullptr;
    QPushButton* SegitsegButton = nullptr;

    // The boxes as they stand.
    ArajanlatOpciok Opciok() const;
    // Shows the window modally: the boxes on OK, nothing on Cancel.
    std::optional<ArajanlatOpciok> Valasztas();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace printing
