#pragma once

// "Szigorúszámadású bizonylatok feladása ANYK - SZIG bevallásba": the
// quarter's sold pads of strict-accountability forms, written into the
// form filler's ESZIG data sheet.

#include <functional>
#include <vector>

#include <QtCore/QDateTime>

#include "data/z_query.h"
#include "tax/anyk_sheet.h"
#include "tax/window/anyk_sheet_form.h"

class TDM;

class QCheckBox;
class QSpinBox;

namespace tax {

class TEGYEDI_65_szigoruszamadasu_bizonylatokForm : public AnykSheetForm {
    Q_OBJECT
public:
    explicit TEGYEDI_65_szigoruszamadasu_bizonylatokForm(TDM& dm, QWidget* parent = nullptr);

    QSpinBox* SpinEdit_ev = nullptr;
    QSpinBox* SpinEdit_nev = nullptr;
    QCheckBox* CheckBox_minuszkizar = nullptr;
    QCheckBox* CheckBox_str_kizar = nullptr;
    // The quarter's pad lines; the grid keeps the user's column layout.
    TZReadOnlyQuery raktar_mozgas_szig_ZQuery;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;

    EszigSelection CurrentSelection() const;
    void FrissitExecute() override;
    const std::vector<EszigLine>& Lines() const { return m_lines; }
    QString ANYK_exportExecute() override;

protected:
    void FormShow() override;

private:
    std::vector<EszigLine> m_lines;
};

} // namespace tax
