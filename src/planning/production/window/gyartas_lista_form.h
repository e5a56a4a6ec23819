#pragma once

// "Gyártások listája": the runs of a period by product, the materials of
// the selected run, and the revocation of a whole run.

#include "data/windows/dm_form.h"
#include "planning/production/gyartas_lista.h"

class TDM;

class QAction;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace planning::production {

class Tgyartas_listaForm : public DmForm {
    Q_OBJECT
public:
    explicit Tgyartas_listaForm(TDM& dm, QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_gyartasiszam = nullptr;
    QTableWidget* DBGridMAIN = nullptr;
    QTableWidget* DBGridTetel = nullptr;
    QAction* Frissit = nullptr;
    QAction* visszavonas = nullptr;
    QAction* SpeedButton8 = nullptr;
    QAction* Kilepes = nullptr;

    const QList<GyartasListaSor>& sorok() const { return m_sorok; }

    void FrissitExecute();
    void visszavonasExecute();
    void SzuresTorles();
    // A click on the title of column `oszlop`.
    void rendez(int oszlop);

protected:
    void FormShow() override;

private:
    void mutat(QTableWidget* grid, const QList<GyartasListaSor>& sorok, bool szammal);
    void sorValtas();
    QList<GyartasListaSor> m_sorok;
    GyartasListaSzuro m_szuro;
};

} // namespace planning::production
