#include "printing/window/preview_interface.h"

#include <QtCore/QEventLoop>
#include <QtWidgets/QApplication>

#include "printing/window/preview_form.h"

namespace printing {

TQRCustomPreviewInterface::TQRCustomPreviewInterface(PrintSettings settings)
    : m_settings(std::move(settings))
{
}

TPreviewForm* TQRCustomPreviewInterface::CreateForPrinter(platform::report::Report& report)
{
    // The preview belongs to the window that asked for it: shown over a
    // modal window (the document entry) it takes the keys, and its Escape
    // closes it alone.
    auto* form = new TPreviewForm(report.layout(), m_settings, QApplication::activeModalWidget());
    form->initialCopies = copies ? std::max(1, copies()) : 1;
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    if (onCreate) onCreate(*form);
    return form;
}

QWidget* TQRCustomPreviewInterface::Show(platform::report::Report& report)
{
    TPreviewForm* form = CreateForPrinter(report);
    form->show();
    return form;
}

QPointer<QWidget> TQRCustomPreviewInterface::ShowModal(platform::report::Report& report)
{
    QPointer<QWidget> form = CreateForPrinter(report);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form) loop.exec();
    return form;
}

} // namespace printing
