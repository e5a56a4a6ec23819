#pragma once

// "Gyártás előkészítés": the production sheet — products, warehouses,
// movement types, date and number — and the run that posts it after the
// requirement window.

#include <functional>

#include "data/windows/dm_form.h"
#include "planning/production/gyartas_inditas.h"

class TDM;

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace planning::production {

class TGyartas_inditasForm : public DmForm {
    Q_OBJECT
public:
    explicit TGyartas_inditasForm(TDM& dm, QWidget* parent = nullptr);

    QComboBox* forras_raktar_kod = nullptr;
    QComboBox* cel_Raktar_kod = nullptr;
    QComboBox* gyarto_raktar_kod = nullptr;
    QComboBox* felhasznalas_mozgasnem_kod = nullptr;
    QComboBox* keszletrevetel_mozgasnem_kod = nullptr;
    QComboBox* raktarakkozott_mozgasnem_kod = nullptr;
    QDateEdit* kelte = nullptr;
    QLineEdit* Bizonylatszam = nullptr;
    QLineEdit* megjegyzes = nullptr;
    QLineEdit* gyartasiszam = nullptr;
    QTableWidget* DBGrid1 = nullptr;

    QAction* Ujtetel = nullptr;
    QAction* Torles = nullptr;
    QAction* Eldobas = nullptr;
    QAction* Inditas = nullptr;
    QAction* Kilepes = nullptr;

    // The requirement window (tests put their own answer here): true for OK.
    std::function<bool(GyartasSzukseglet&)> szuksegletAblak;

    // The sheet as the controls hold it.
    GyartasLap lap() const;
    // Adds a product line (its quantity 1).
    void addTermek(int tetelKod);

    void UjtetelExecute();
    void TorlesExecute();
    void EldobasExecute();
    void InditasExecute();
    // Empties the sheet and sets the user's defaults.
    void reset();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    void done(int result) override;

private:
    void combo(QComboBox* c, const QList<Valasztek>& lista, int kod, bool modosithato);
    bool closeAsked();
    GyartasLap m_lap;
};

} // namespace planning::production
