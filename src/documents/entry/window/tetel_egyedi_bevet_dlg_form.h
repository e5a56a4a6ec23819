#pragma once

// The serial/lot split of one document line ("Egyed karbantartó"): which
// units (identifiers) the line moves and how much of each. EgyedFelosztas
// holds the dialog's table and rules without widgets, so that the document
// session and tests drive it; TTetel_Egyedi_bevet_dlgForm binds a grid, the
// two mode buttons and the actions to it.

#include <functional>

#include <QtWidgets/QDialog>

#include "documents/entry/session/egyed_felosztas.h"
#include "documents/entry/window/widget_names.h"

namespace documents::entry {

class TTetel_Egyedi_bevet_dlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TTetel_Egyedi_bevet_dlgForm(EgyedFelosztas& felosztas, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QToolButton* teljesGomb() const { return m_teljes; }
    QToolButton* egyenkentiGomb() const { return m_egyenkenti; }
    QLineEdit* Edit_OsszesMennyiseg = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void modValtas(EgyedFelosztas::Mod mod);
    EgyedFelosztas& m_f;
    QTableView* m_grid = nullptr;
    platform::ui::DatasetModel* m_model = nullptr;
    QToolButton* m_teljes = nullptr;
    QToolButton* m_egyenkenti = nullptr;
};

} // namespace documents::entry
