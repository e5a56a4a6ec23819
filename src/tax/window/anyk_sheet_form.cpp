/*
 * Gives the sheet windows their common actions, tool bar, refresh mark and hand-over, while the
 * derived window supplies the two virtual methods that read the list and write the sheet. A
 * derived constructor calls anykAkciok before anykSav, because the bar takes the action pointers
 * set there. markPending and frissitve keep m_pending and the icon of Frissit in step, so they too
 * need the actions to exist.
 */
#include "tax/window/anyk_sheet_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "tax/anyk_sheet.h"

namespace tax {

AnykSheetForm::AnykSheetForm(TDM& dm, QWidget* parent, const QString& name, const QString& title)
    : DmForm(dm, parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

// The lambdas reach the virtual methods when the action fires, so the derived window's version
// runs; the path returned by the export is dropped here.
void AnykSheetForm::anykAkciok(const QString& exportCaption)
{
    addWindowAction(ANYK_export, "ANYK_export", exportCaption);
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(ANYK_export, &QAction::triggered, this, platform::ui::guarded([this] { ANYK_exportExecute(); }));
    connect(Frissit, &QAction::triggered, this, platform::ui::guarded([this] { FrissitExecute(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
}

void AnykSheetForm::anykSav(QVBoxLayout* root, const QList<QAction*>& tobbi)
{
    auto* bar = new QToolBar(this);
    for (QAction* a : {ANYK_export, Frissit, Kilepes}) bar->addAction(a);
    for (QAction* a : tobbi) bar->addAction(a);
    root->addWidget(bar);
}

void AnykSheetForm::markPending()
{
    m_pending = true;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void AnykSheetForm::frissitve()
{
    m_pending = false;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

QDateTime AnykSheetForm::now() const { return clock ? clock() : QDateTime::currentDateTime(); }

void AnykSheetForm::atadas(const QString& path)
{
    if (platform::ui::askQuestion(HandOverQuestion(), QStringLiteral("ABEV Import")) == platform::ui::DialogButton::Yes) {
        // Yes followed by a result of 0 ends without a message.
        if (HandOverToAnyk(path) != 0) platform::ui::showMessage(HandOverFailedMessage());
    } else {
        platform::ui::showMessage(SheetReadyMessage(path));
    }
}

} // namespace tax
