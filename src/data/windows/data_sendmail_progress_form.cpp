/*
 * Plays a short notice about a mail. The caller fills the three strings and shows the window;
 * showEvent copies them to the labels and starts Timer1, whose ticks fill the bar and close the
 * window. Strings changed while it is visible appear only at the next showing.
 */
#include "data/windows/data_sendmail_progress_form.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

Tdata_sendmail_progressForm::Tdata_sendmail_progressForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("data_sendmail_progressForm"));
    setWindowTitle(QStringLiteral("E-mail küldése"));
    Label_cimzett = new QLabel(this);
    Label_targy = new QLabel(this);
    Label_csatolmany = new QLabel(this);
    Label_cimzett->setObjectName(QStringLiteral("Label_cimzett"));
    Label_targy->setObjectName(QStringLiteral("Label_targy"));
    Label_csatolmany->setObjectName(QStringLiteral("Label_csatolmany"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // From 1 the bar needs 99 ticks to reach 100, at 2 ms each about 0.2 seconds, or longer
        // when the event loop is busy.
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        if (ProgressBar1->value() >= 100) {
            Timer1->stop();
            close();
        }
    });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Címzett:"), Label_cimzett);
    form->addRow(QStringLiteral("Tárgy:"), Label_targy);
    form->addRow(QStringLiteral("Csatolmány:"), Label_csatolmany);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(ProgressBar1);
    resize(420, 140);
}

void Tdata_sendmail_progressForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Label_cimzett->setText(Cimzett);
    Label_targy->setText(Targy);
    Label_csatolmany->setText(Csatolmany);
    // The window is reused, so the bar would otherwise still stand where the last run ended.
    ProgressBar1->setValue(1);
    Timer1->start();
}

void Tdata_sendmail_progressForm::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    QDialog::closeEvent(e);
}

void Tdata_sendmail_progressForm::done(int result)
{
    // accept() and reject() end in done(), so the timer is stopped here as well as in closeEvent.
    Timer1->stop();
    QDialog::done(result);
}

Tdata_sendmail_progressForm& data_sendmail_progressForm()
{
    // Made without a parent and never deleted; the first call needs a running QApplication.
    static Tdata_sendmail_progressForm* form = new Tdata_sendmail_progressForm();
    return *form;
}
