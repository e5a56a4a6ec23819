#pragma once

#include <QtWidgets/QDialog>

#include "printing/report_formats.h"

class QAction;
class QDoubleSpinBox;

namespace printing {

// "Oszlop tulajdonságok": the minimum and maximum width (pixels) of one
// list-report column, stored per report and column tag.
class TReport_Init_oszlop_tul_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Init_oszlop_tul_Form(ReportFormats& formats, QWidget* parent = nullptr);

    // Set before showing.
    void setColumn(int reportNumber, int tag);

    QDoubleSpinBox* RxSpinEdit_min = nullptr;
    QDoubleSpinBox* RxSpinEdit_max = nullptr;
    QAction* Rendben = nullptr;
    QAction* Kilepes = nullptr;

    void RendbenExecute();

private:
    ReportFormats& m_formats;
    int m_report = 1;
    int m_tag = 0;
};

} // namespace printing
