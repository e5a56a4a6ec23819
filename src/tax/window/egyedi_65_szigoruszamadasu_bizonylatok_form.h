#pragma once

// "Szigorúszámadású bizonylatok feladása ANYK - SZIG bevallásba": the
// quarter's sold pads of strict-accountability forms, written into the
// form filler's ESZIG data sheet.

#include <functional>
#include <vector>

#include <QtCore/QDateTime>

#include "data/windows/lumaro_form.h"
#include "data/z_query.h"
#include "tax/anyk_sheet.h"

class TDM;

class QCheckBox;
class QSpinBox;
class QTableView;

namespace platform::ui {
class DatasetModel;
}

namespace tax {

class TEGYEDI_65_szigoruszamadasu_bizonylatokForm : public LumaroForm {
    Q_OBJECT
    TDM& m_dm; // the data module its wire file gave it
public:
    explicit TEGYEDI_65_szigoruszamadasu_bizonylatokForm(TDM& dm, QWidget* parent = nullptr);

    QSpinBox* SpinEdit_ev = nullptr;
    QSpinBox* SpinEdit_nev = nullptr;
    QCheckBox* CheckBox_minuszkizar = nullptr;
    QCheckBox* CheckBox_str_kizar = nullptr;
    // The quarter's pad lines; the grid keeps the user's column layout.
    TZReadOnlyQuery raktar_mozgas_szig_ZQuery;
    QTableView* DBGrid1 = nullptr;
    platform::ui::DatasetModel* DBGrid1Model = nullptr;
    QAction* ANYK_export = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;

    std::function<QDateTime()> clock;

    EszigSelection CurrentSelection() const;
    void FrissitExecute();
    bool RefreshPending() const { return m_pending; }
    const std::vector<EszigLine>& Lines() const { return m_lines; }
    QString ANYK_exportExecute();

protected:
    void FormShow() override;

private:
    void markPending();
    std::vector<EszigLine> m_lines;
    bool m_pending = false;
};

} // namespace tax
