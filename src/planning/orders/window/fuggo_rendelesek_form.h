#pragma once

// "Függő SZÁLLÍTÓI rendelések" and "Függő VEVŐI rendelések
// (visszaigazolások)": what is still to arrive and still owed of one item in
// one warehouse; the rows are fuggo_rendelesek.h's.

#include <memory>

#include "data/windows/lumaro_form.h"

class QAction;
class QLineEdit;
class QTableView;

namespace platform::db {
class MemTable;
}

class TDM;

namespace planning::orders {

class TFuggoRendelesekForm : public LumaroForm {
    Q_OBJECT
public:
    // Set by the caller before the window is shown.
    int TetelKod = 0;
    int RaktarKod = 0;

    platform::db::MemTable& sorok() { return *m_sorok; }
    void Frissites();

    QLineEdit* Edit_tetel = nullptr;
    QLineEdit* Edit_raktar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    TFuggoRendelesekForm(TDM& dm, QWidget* parent, const QString& name, const QString& title, bool szallitoi);
    ~TFuggoRendelesekForm() override;
    void FormShow() override;
    void FormClose() override;

private:
    TDM& m_dm;
    std::unique_ptr<platform::db::MemTable> m_sorok;
    bool m_szallitoi;
};

class Ttetel_rendelt_tablaForm : public TFuggoRendelesekForm {
    Q_OBJECT
public:
    explicit Ttetel_rendelt_tablaForm(TDM& dm, QWidget* parent = nullptr);
};

class Ttetel_foglalas_tablaForm : public TFuggoRendelesekForm {
    Q_OBJECT
public:
    explicit Ttetel_foglalas_tablaForm(TDM& dm, QWidget* parent = nullptr);
};

} // namespace planning::orders
