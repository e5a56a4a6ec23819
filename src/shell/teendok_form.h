#pragma once

// The start-up hints: what a new installation usually lacks, as a numbered
// list, shown after login while the owner firm keeps the hints switched on.

#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QTextEdit;

class TTeendokForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TTeendokForm(TDM& dm, QWidget* parent = nullptr);

    // Rebuilds the hints from the owner row and the registers; the number
    // of hints (0 when the owner switched them off).
    int TeendokRefresh();
    int Count() const { return m_count; }

    QTextEdit* RxRichEdit_teendok = nullptr;
    QCheckBox* DBCheckBox_igen = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void checkBoxToggled(bool on);
    int m_count = 0;
};
