/*
 * Shows the progress of a long run in one shared window and lets the user ask for it to stop.
 * DuckInit resets the scale, DuckRepaint moves the bar within it, and direct repaints make up for
 * the blocked event loop. The stop button only sets a flag; the run has to poll Megszakitva and
 * end itself.
 */
#include "data/windows/progress_form.h"

#include <algorithm>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TProgress_Form::TProgress_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Progress_Form"));
    // It shows how a run goes over the window that runs it and never takes
    // the keys from it; a box the run shows comes above it (WindowFront).
    setAttribute(Qt::WA_ShowWithoutActivating);
    Label_Fejresz = new QLabel(this);
    Label_Fejresz->setObjectName(QStringLiteral("Label_Fejresz"));
    Label_Fejresz->setAlignment(Qt::AlignCenter);
    Label_Fejresz->setText(QStringLiteral("Kis türlemet...\r\nOptimális oszlopszélesség felderítése folyamatban."));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    Button_Megszakitas = new QPushButton(QStringLiteral("Megszakítás"), this);
    Button_Megszakitas->setObjectName(QStringLiteral("Button_Megszakitas"));
    // Hidden explicitly, the button stays out of sight when the window is shown, until
    // SetMegszakithato turns it on.
    Button_Megszakitas->hide();
    connect(Button_Megszakitas, &QPushButton::clicked, this, [this] { m_megszakitva = true; });
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label_Fejresz);
    l->addWidget(ProgressBar);
    l->addWidget(Button_Megszakitas, 0, Qt::AlignHCenter);
    resize(400, 90);
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void TProgress_Form::DuckInit(int count)
{
    // The count is kept as given, while the bar takes a negative one as 0. A range of 0 to 0 makes
    // QProgressBar a busy indicator.
    m_count = count;
    ProgressBar->setRange(0, std::max(count, 0));
    ProgressBar->setValue(0);
}

void TProgress_Form::DuckRepaint(int position)
{
    // After DuckInit(5), DuckRepaint(7) leaves the bar and Position() at 5.
    ProgressBar->setValue(std::clamp(position, ProgressBar->minimum(), ProgressBar->maximum()));
    ProgressBar->repaint();
}

int TProgress_Form::Position() const
{
    return ProgressBar->value();
}

void TProgress_Form::SetHeading(const QString& text)
{
    Label_Fejresz->setText(text);
    Label_Fejresz->repaint();
}

QString TProgress_Form::Heading() const
{
    return Label_Fejresz->text();
}

void TProgress_Form::SetMegszakithato(bool on)
{
    // The flag is cleared when switching off as well, so a run has to read Megszakitva before it
    // calls this with false.
    m_megszakitva = false;
    Button_Megszakitas->setVisible(on);
    Button_Megszakitas->setEnabled(on);
}

bool TProgress_Form::Megszakitva()
{
    // Events are processed only while the button is on screen. This delivers the waiting events of
    // the whole thread, not just the click, so other handlers may run inside this call.
    if (Button_Megszakitas->isVisible()) QCoreApplication::processEvents();
    return m_megszakitva;
}

TProgress_Form& Progress_Form()
{
    // The window has no parent and is never deleted, so no widget is destroyed during static
    // teardown, after the application object is gone. The first call needs a running QApplication.
    static TProgress_Form* form = new TProgress_Form();
    return *form;
}
