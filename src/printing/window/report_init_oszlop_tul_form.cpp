/*
 * Edits the smallest and largest width of one report column in the ReportFormats object that the
 * caller passes in by reference and must keep alive. setColumn chooses the entry and loads both
 * spin boxes from it, so it has to run before the dialog is shown. RendbenExecute writes the boxes
 * back to that same entry and accepts, while Kilepes rejects and leaves the stored widths as they
 * were.
 */
#include "printing/window/report_init_oszlop_tul_form.h"
#include "printing/window/text_buttons.h"

#include <cmath>

#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QToolButton>

namespace printing {

TReport_Init_oszlop_tul_Form::TReport_Init_oszlop_tul_Form(ReportFormats& formats, QWidget* parent)
    : QDialog(parent), m_formats(formats)
{
    setObjectName(QStringLiteral("Report_Init_oszlop_tul_Form"));
    setWindowTitle(QStringLiteral("Oszlop tulajdonságok"));
    auto* form = new QFormLayout(this);
    auto spin = [this](QFormLayout* f, const QString& label) {
        auto* s = new QDoubleSpinBox(this);
        // setValue clamps to this range, so a stored width of 12000 shows as 10000 and is saved as
        // 10000.
        s->setRange(0, 10000);
        s->setDecimals(0);
        auto* row = new QHBoxLayout;
        row->addWidget(s);
        row->addWidget(new QLabel(QStringLiteral("pixel / inch"), this));
        f->addRow(label, row);
        return s;
    };
    RxSpinEdit_min = spin(form, QStringLiteral("Minimális oszlop szélesség:"));
    RxSpinEdit_max = spin(form, QStringLiteral("Maximális oszlop szélesség:"));
    Rendben = new QAction(QStringLiteral("Mentés"), this);
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    auto* buttons = new QHBoxLayout;
    addTextButtons(this, buttons, {Rendben, Kilepes});
    form->addRow(buttons);
    connect(Rendben, &QAction::triggered, this, &TReport_Init_oszlop_tul_Form::RendbenExecute);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
}

void TReport_Init_oszlop_tul_Form::setColumn(int reportNumber, int tag)
{
    m_report = reportNumber;
    m_tag = tag;
    // A tag outside 0 to entries - 1 shows 0 in both boxes and is never used as an index;
    // RendbenExecute repeats the test before it writes.
    const bool valid = tag >= 0 && tag < ReportFormat::entries;
    RxSpinEdit_min->setValue(valid ? m_formats[reportNumber].sizeMin[size_t(tag)] : 0);
    RxSpinEdit_max->setValue(valid ? m_formats[reportNumber].sizeMax[size_t(tag)] : 0);
}

void TReport_Init_oszlop_tul_Form::RendbenExecute()
{
    if (m_tag >= 0 && m_tag < ReportFormat::entries) {
        // Whole pixels, halves to the even neighbour.
        m_formats[m_report].sizeMin[size_t(m_tag)] = int(std::nearbyint(RxSpinEdit_min->value()));
        m_formats[m_report].sizeMax[size_t(m_tag)] = int(std::nearbyint(RxSpinEdit_max->value()));
    }
    accept();
}

} // namespace printing
