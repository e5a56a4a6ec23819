/*
 * Keeps one shared window on screen while a download runs. WithDownloadWindow resets and shows it,
 * passes the download a callback that feeds Progress, and hides it at the end.
 */
#include "shell/download_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_process.h"

TForm_D::TForm_D(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_D"));
    setWindowTitle(QStringLiteral("Adatok letöltése interneten keresztül ..."));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(420, 90);
}

TForm_D& TForm_D::instance()
{
    // The QPointer turns null if the window is deleted, so the next call makes a new one instead
    // of returning a dead reference.
    static QPointer<TForm_D> form;
    if (!form) form = new TForm_D;
    return *form;
}

void TForm_D::Progress(qint64 done, qint64 total)
{
    if (total <= 0) {
        // A range of 0 to 0 puts QProgressBar into its busy mode.
        ProgressBar1->setRange(0, 0);
        Label1->setText(QString::number(done / 1024) + QStringLiteral(" KB"));
        return;
    }
    // The bar counts in KB: a large file's bytes do not fit its int range.
    ProgressBar1->setRange(0, int(total / 1024) + 1);
    // For 10240 bytes the range is 0 to 11: 5120 done shows 5, the full size jumps to 11. The
    // extra 1 also keeps a file under 1 KB from getting the busy range.
    ProgressBar1->setValue(done >= total ? ProgressBar1->maximum() : int(done / 1024));
    Label1->setText(QString::number(done / 1024) + QStringLiteral(" / ") + QString::number(total / 1024)
                    + QStringLiteral(" KB"));
}

namespace shell {

bool WithDownloadWindow(const QString& caption,
                        const std::function<bool(const IniFunct::DownloadProgress& progress)>& download)
{
    TForm_D& form = TForm_D::instance();
    form.setWindowTitle(caption);
    // Also ends the busy mode a previous download may have left on.
    form.ProgressBar1->setRange(0, 1);
    form.ProgressBar1->setValue(0);
    form.Label1->clear();
    form.show();
    form.raise();
    // Lets the window paint before the download takes over the thread; user input is held back.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QPointer<TForm_D> guard(&form);
    // Holds a reference to guard, so guard has to be declared first and outlive it.
    struct Hide {
        const QPointer<TForm_D>& form;
        ~Hide()
        {
            if (form) form->hide();
        }
    } hide{guard};
    return download([guard](qint64 done, qint64 total) {
        if (guard) guard->Progress(done, total);
    });
}

bool DownloadUpdaterShown()
{
    return WithDownloadWindow(QStringLiteral("Frissítő program letöltése"),
                              [](const IniFunct::DownloadProgress& progress) {
                                  return IniFunct::DownloadUpdater(progress);
                              });
}

} // namespace shell
