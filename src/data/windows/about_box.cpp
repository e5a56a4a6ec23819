/*
 * Shows a frameless window with the version, the database and the loading progress, which closes
 * itself once it loses activation. The constructor already shows it; IncProgress and SetTableName
 * then share one label, blue for a step that moves the bar and black for plain status. Both
 * repaint at once, so the text appears even while the caller is not returning to the event loop.
 */
#include "data/windows/about_box.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"

TAboutBox::TAboutBox(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Névjegy"));
    Label_Version = new QLabel(QStringLiteral("V") + IniFunct::GetExeVersion(), this);
    Label_Database = new QLabel(this);
    StatusPanel = new QWidget(this);
    Label_Data = new QLabel(StatusPanel);
    Label_Data->setObjectName(QStringLiteral("Label_Data"));
    ProgressBar = new QProgressBar(StatusPanel);
    ProgressBar->setMaximum(135);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    auto* panel = new QVBoxLayout(StatusPanel);
    panel->addWidget(Label_Data);
    panel->addWidget(ProgressBar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QCoreApplication::applicationName(), this));
    l->addWidget(Label_Version);
    l->addWidget(Label_Database);
    l->addWidget(StatusPanel);
    resize(420, 200);
    // Needs the size set just above: on a free area of 1920 x 1040 the centres are (959, 519) and
    // (209, 99), so the window's corner goes to (750, 420).
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    show();
}

void TAboutBox::SetDatabase(const QString& database, const QString& host)
{
    Label_Database->setText(QStringLiteral("Adatbázis: ") + database + QStringLiteral(" (") + host + u')');
}

void TAboutBox::IncProgress(const QString& text)
{
    Label_Data->setStyleSheet(QStringLiteral("color: blue"));
    Label_Data->setText(text);
    // From the 136th call on, the bar stays full at 135 and only the text changes.
    ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum()));
    repaint();
}

void TAboutBox::ShowStatus(const QString& text)
{
    if (!isVisible()) show();
    SetTableName(text);
}

void TAboutBox::SetTableName(const QString& text)
{
    Label_Data->setStyleSheet(QStringLiteral("color: black"));
    Label_Data->setText(text);
    repaint();
}

void TAboutBox::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Once the splash is left, it becomes the plain about box.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        Label_Data->clear();
        ProgressBar->hide();
        // A child hidden explicitly stays hidden when its window is shown again, so a reopened box
        // has just the name, version and database.
        StatusPanel->hide();
        close();
    }
}

// The frameless window has no close button and a plain QWidget ignores Escape, so the key is
// handled here.
void TAboutBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
