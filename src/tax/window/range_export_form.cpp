/*
 * Builds the shared frame that derived export windows fill in. A derived window has to call epit
 * before it is shown, because FormShow writes the defaults into the range panel that epit creates.
 * Pressing Start goes to the derived class's StartExecute.
 */
#include "tax/window/range_export_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"

namespace tax {

RangeExportForm::RangeExportForm(TDM& dm, QWidget* parent, const QString& name, const QString& title)
    : DmForm(dm, parent)
{
    setObjectName(name);
    setWindowTitle(title);
    SaveDialog1 = [this] { return AskExportFile(this); };
}

QVBoxLayout* RangeExportForm::epit(const char* dateRadio, const char* numberRadio, bool barFirst)
{
    auto* root = new QVBoxLayout(this);
    // The public control pointers are copies of the panel's own, so they stay null until this has
    // run.
    const auto panel = [&] {
        m_range = InvoiceRangePanel::build(this, root, dateRadio, numberRadio);
        DateTimePicker1 = m_range.from;
        DateTimePicker2 = m_range.to;
        Edit_bizonylatszam1 = m_range.number1;
        Edit_bizonylatszam2 = m_range.number2;
    };
    // Widgets join the layout in the order they are built, so the panel is built exactly once,
    // either here or after the bar.
    if (!barFirst) panel();
    addWindowAction(Start, "Start", QStringLiteral("Adatszolgáltatás elkészítése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"))->setShortcut(Qt::Key_F1);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Start, &QAction::triggered, this, platform::ui::guarded([this] { StartExecute(); }));
    connect(Segitseg, &QAction::triggered, this, platform::ui::guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    addExportBar(this, root, Start, Kilepes, Segitseg);
    if (barFirst) panel();
    return root;
}

void RangeExportForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    // Runs at every show, so a range typed earlier gives way to the defaults.
    m_range.setDefaults(AuditDefaults(m_dm, now().date()));
}

QDateTime RangeExportForm::now() const { return clock ? clock() : QDateTime::currentDateTime(); }

} // namespace tax
