/*
 * Shows an amount in large letters in a window that does not block, and closes it when its seconds
 * have run out. Megjelenit stores the values and shows the window, showEvent turns them into text
 * and starts the timer, and each tick lowers Masodperc, which is both the setting and the running
 * count. Closing and hiding both stop the timer, so it does not tick behind a hidden window.
 */
#include "documents/entry/window/raktarmozgas_osszeg_dlg_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "platform/core/display_format.h"

namespace documents::entry {

Traktarmozgas_osszeg_dlgForm::Traktarmozgas_osszeg_dlgForm(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Raktarmozgas_osszeg_dlgForm"));
    setWindowTitle(QStringLiteral("Fizetendő végösszeg megjelenítő"));
    setModal(false);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    VegosszegPanel = new QLabel;
    VegosszegPanel->setObjectName(QStringLiteral("VegosszegPanel"));
    VegosszegPanel->setAlignment(Qt::AlignCenter);
    // The look is the panel's own: the common appearance leaves it alone.
    VegosszegPanel->setProperty("Tag", -1);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(53);
    f.setBold(true);
    VegosszegPanel->setFont(f);
    VegosszegPanel->setStyleSheet(QStringLiteral("color: #800000;"));
    VegosszegPanel->setMinimumSize(600, 140);
    // A press on a label reaches the label and not the dialog first, so both labels are watched by
    // eventFilter.
    VegosszegPanel->installEventFilter(this);
    root->addWidget(VegosszegPanel);

    // This label is a child of the dialog but in no layout, so that it can float over the panel;
    // resizeEvent places it.
    LabelTimeLeft = new QLabel(this);
    LabelTimeLeft->setObjectName(QStringLiteral("LabelTimeLeft"));
    LabelTimeLeft->setProperty("Tag", -1);
    LabelTimeLeft->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Traktarmozgas_osszeg_dlgForm::Timer1Timer);
}

bool Traktarmozgas_osszeg_dlgForm::Megjelenit(const platform::Decimal& osszeg, const QString& deviza, int masodperc)
{
    if (masodperc <= 0) return false;
    Osszeg = osszeg;
    Deviza = deviza;
    Masodperc = masodperc;
    // show() on a visible window sends no show event, so without hiding first the old text and the
    // old count would stay.
    if (isVisible()) hide(); // a second total starts its count afresh
    show();
    raise();
    return true;
}

void Traktarmozgas_osszeg_dlgForm::showEvent(QShowEvent* e)
{
    if (Deviza.isEmpty()) Deviza = QStringLiteral("HUF");
    IniFunct::SetFormAppearance(m_dm, this);
    VegosszegPanel->setText(platform::formatNumber(QStringLiteral("#,##0.00"), Osszeg) + QStringLiteral(" ") + Deviza);
    LabelTimeLeft->setText(QStringLiteral("(") + QString::number(Masodperc) + QStringLiteral(")"));
    LabelTimeLeft->adjustSize();
    // The null event only asks for the label to be placed. adjustSize has to come before it,
    // because the position depends on the label's width.
    resizeEvent(nullptr);
    QDialog::showEvent(e);
    // Lets waiting events run, so that the window can be painted before the caller goes on with
    // its work.
    QCoreApplication::processEvents();
    Timer1->start();
}

void Traktarmozgas_osszeg_dlgForm::Timer1Timer()
{
    raise();
    --Masodperc;
    LabelTimeLeft->setText(QStringLiteral("(") + QString::number(Masodperc) + QStringLiteral(")"));
    // Started with 3, the label reads (3), (2), (1) and (0), and the window closes with the third
    // tick. The test is for exactly 0, so the count must start above it, as Megjelenit ensures.
    if (Masodperc == 0) {
        Timer1->stop();
        close();
    }
}

void Traktarmozgas_osszeg_dlgForm::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    QDialog::closeEvent(e);
}

void Traktarmozgas_osszeg_dlgForm::hideEvent(QHideEvent* e)
{
    // hide() alone, as in Megjelenit, sends no close event, so the timer has to be stopped here
    // too.
    Timer1->stop();
    QDialog::hideEvent(e);
}

void Traktarmozgas_osszeg_dlgForm::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    close();
}

void Traktarmozgas_osszeg_dlgForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Traktarmozgas_osszeg_dlgForm::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == VegosszegPanel || watched == LabelTimeLeft) && e->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Traktarmozgas_osszeg_dlgForm::resizeEvent(QResizeEvent* e)
{
    if (e) QDialog::resizeEvent(e);
    // The count sits in the upper right corner over the panel.
    LabelTimeLeft->move(width() - LabelTimeLeft->width() - 6, 4);
    LabelTimeLeft->raise();
}

} // namespace documents::entry
