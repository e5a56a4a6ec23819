/*
 * Shows a frameless, centred window with a heading and a bar that repaint at once, so they change
 * even while the caller blocks the event loop. DuckInit sets the scale that DuckRepaint then caps
 * its positions to, so it comes first.
 */
#include "data/windows/progress_connect_form.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

Tprogress_connect_Form::Tprogress_connect_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("progress_connect_Form"));
    Label_Fejresz = new QLabel(this);
    Label_Fejresz->setObjectName(QStringLiteral("Label_Fejresz"));
    ProgressBar = new QProgressBar(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label_Fejresz);
    l->addWidget(ProgressBar);
    resize(360, 80);
    // The size has to be set before centring, as rect() is used for the offset.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Tprogress_connect_Form::DuckInit(int n)
{
    ProgressBar->setMaximum(n);
    ProgressBar->setValue(0);
}

void Tprogress_connect_Form::DuckRepaint(int i)
{
    // QProgressBar ignores a value above its maximum; capping it shows a full bar instead.
    ProgressBar->setValue(std::min(i, ProgressBar->maximum()));
    ProgressBar->repaint();
}

void Tprogress_connect_Form::SetHeading(const QString& text)
{
    Label_Fejresz->setText(text);
    Label_Fejresz->repaint();
}

QString Tprogress_connect_Form::Heading() const
{
    return Label_Fejresz->text();
}
