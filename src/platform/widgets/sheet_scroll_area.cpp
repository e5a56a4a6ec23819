#include "platform/widgets/sheet_scroll_area.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QStyle>

namespace platform::ui {

SheetScrollArea::SheetScrollArea(QWidget* sheet, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("SheetScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(sheet);
}

QSize SheetScrollArea::sizeHint() const
{
    const QWidget* sheet = widget();
    if (!sheet) return QScrollArea::sizeHint();
    const int f = 2 * frameWidth();
    return sheet->sizeHint().expandedTo(sheet->minimumSizeHint()).expandedTo(sheet->minimumSize()) + QSize(f, f);
}

QSize SheetScrollArea::minimumSizeHint() const
{
    const QWidget* sheet = widget();
    if (!sheet) return QScrollArea::minimumSizeHint();
    const int f = 2 * frameWidth();
    const QSize least = sheet->minimumSizeHint().expandedTo(sheet->minimumSize()).expandedTo(QSize(0, 0));
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int most = s ? s->availableGeometry().height() / 4 : 192;
    if (least.height() <= most) return least + QSize(f, f);
    // Scrolled: room for the vertical scroll bar beside the sheet.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(least.width() + bar + f, most + f);
}

bool SheetScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The sheet's fields changed: the window asks again how much room the
    // sheet wants.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace platform::ui
