#pragma once

// "Egyed nyilvántartó": the units of an item in a warehouse or on a
// document line; in pick mode the chosen unit goes back to the caller.

#include "data/dm_info_records.h"
#include "data/windows/dm_form.h"
#include "planning/shelves/tetel_egyed_nyilvantarto.h"

class TDM;

class QAction;
class QLineEdit;
class QTableWidget;

namespace planning::shelves {

class TTetel_egyed_nyilvantartoForm : public DmForm {
    Q_OBJECT
public:
    explicit TTetel_egyed_nyilvantartoForm(TDM& dm, QWidget* parent = nullptr);

    // Set by the caller before showing; cleared when the window closes.
    int TetelKod = 0;
    int RaktarKod = 0;
    int RmKod = 0;
    bool KivalasztoMod = false;
    // The pick's result.
    TTetelEgyediInfo Kivalasztott;

    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_kod = nullptr;
    QLineEdit* Edit_hely = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QAction* Kivalaszt = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;

    const QList<EgyedNyilvantartoSor>& sorok() const { return m_sorok; }
    const EgyedNyilvantartoKeres& keres() const { return m_keres; }

    void FrissitExecute();
    void KivalasztExecute();
    void rendez(int oszlop);

protected:
    void FormShow() override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<EgyedNyilvantartoSor> m_sorok;
    EgyedNyilvantartoKeres m_keres;
};

} // namespace planning::shelves
