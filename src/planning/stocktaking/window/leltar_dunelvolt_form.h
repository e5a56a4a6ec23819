#pragma once

// "Leltár készítő (elfekvő figyelembevételével)": warehouse 1 valued at a
// date for the items sold after a boundary date; the totals, and the list
// written to a spreadsheet file the user names.

#include <functional>

#include "data/windows/lumaro_form.h"

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

class TDM;
namespace platform::db {
class Connection;
}

namespace planning::stocktaking {

class Tleltar_dunelvoltForm : public LumaroForm {
    Q_OBJECT
public:
    Tleltar_dunelvoltForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QDateEdit* DateEdit_datum = nullptr;
    QDateEdit* DateEdit_hatar = nullptr;
    QPushButton* Button_osszegek = nullptr;
    QPushButton* Button_export = nullptr;
    QLabel* Label_tetelszam = nullptr;
    QLabel* Label_ertek = nullptr;
    QLabel* Label_fifo = nullptr;
    QLabel* Label_utolsobesz = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Asks where the file goes (empty: nowhere); tests answer it.
    std::function<QString()> fileChooser;

    void OsszegekClick();
    void ExportClick();

protected:
    void FormShow() override;

private:
    TDM& m_dm;
    platform::db::Connection& m_conn; // the connection its creator gave it
};

} // namespace planning::stocktaking
