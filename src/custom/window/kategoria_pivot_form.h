#pragma once

// "Egyedi értékesítés statisztika Zubo Kft.": the category sales pivot of a
// period by buyer, shown in a grid (the total row last and bold) and copied
// to the clipboard. KategoriaPivot reads and builds it in memory.

#include <memory>

#include "custom/statistics/kategoria_pivot.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QDateEdit;
class QRadioButton;
class QTableView;

namespace custom {

class KategoriaPivotModel;

class T_73_egyedi_statisztika_zuboForm : public LumaroForm {
    Q_OBJECT
public:
    T_73_egyedi_statisztika_zuboForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~T_73_egyedi_statisztika_zuboForm() override;

    KategoriaPivot& pivot() { return *m_pivot; }
    PivotSzint szint() const;

    void FormShow() override;
    void tablazat_felepitesExecute();
    void ExportalasVagolapraExecute();
    // The text the clipboard gets: the visible columns' titles, then the rows.
    QString exportSzoveg() const;

    QDateEdit* DateEdit1 = nullptr;
    QDateEdit* DateEdit2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QAction* tablazat_felepites = nullptr;
    QAction* ExportalasVagolapra = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

private:
    void elavult(bool on);

    std::unique_ptr<KategoriaPivot> m_pivot;
    KategoriaPivotModel* m_model = nullptr;
};

} // namespace custom
