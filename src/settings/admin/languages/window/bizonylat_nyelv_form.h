#pragma once

#include "data/windows/master_form.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class TDM;

// "Bizonylat nyelv": the languages documents are printed in (upper grid) and,
// for the selected language, the translations of the printed fixed texts
// beside their Hungarian form (lower grid, the translation edited in place).
class TBizonylat_nyelvForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TBizonylat_nyelvForm(TDM& dm, QWidget* parent = nullptr);

    // Fills the lower grid for the selected language.
    void AlsoRacsBeallitas();

    QLineEdit* FirstField = nullptr;
    QComboBox* FontCombo = nullptr;
    QComboBox* CarsetCombo = nullptr;
    QLineEdit* BillentyuzetEdit = nullptr;
    QTableWidget* Bizonylat_nyelvGrid = nullptr;

protected:
    void FormShow() override;

private:
    void storeTranslation(int row);
    TDM& m_dm;
    QString m_keyCode;
    bool m_filling = false;
};
