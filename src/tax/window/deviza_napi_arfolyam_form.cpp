/*
 * Downloads a year of exchange rates and stores them without the user starting anything. FormShow
 * starts Timer1, whose single tick runs Timer1Timer; that method fetches, shows progress, stores,
 * and then starts Timer2, which closes the window. m_running marks the stretch in between: it
 * keeps a second run out and makes closeEvent and reject refuse to close. The fetched rates sit in
 * a table reached through ratesOf, so they are cleared once taken over, after a failure and again
 * in FormClose.
 */
#include "tax/window/deviza_napi_arfolyam_form.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

#include "data/exchange_rates.h"
#include "data/ini_funct_env.h"
#include "data/mnb_client.h"
#include "data/windows/action_bar.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace tax {

using platform::ui::guarded;

Tdeviza_napi_arfolyamForm::Tdeviza_napi_arfolyamForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    setObjectName(QStringLiteral("deviza_napi_arfolyamForm"));
    setWindowTitle(QStringLiteral("Deviza árfolyam frissítés (tárgyéves)"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    root->addWidget(dmwindows::actionToolBar(
        this, {{Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { close(); }},
               {Segitseg, "Segitseg", QStringLiteral("Segítség"), [] { IniFunct::ShowHelpPage(308); }}}));
    Segitseg->setShortcut(Qt::Key_F1);

    auto* header = new QLabel(QStringLiteral("Deviza árfolyam frissítés"), this);
    header->setObjectName(QStringLiteral("Label_header"));
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    header->setFont(hf);
    root->addWidget(header);
    root->addWidget(new QLabel(QStringLiteral("Árfolyamok feldolgozása"), this));
    Label_date = new QLabel(this);
    Label_date->setObjectName(QStringLiteral("Label_date"));
    root->addWidget(Label_date);

    // The progress bar lies on top of "Kész." and hides it while visible.
    auto* host = new QWidget(this);
    auto* stack = new QStackedLayout(host);
    stack->setStackingMode(QStackedLayout::StackAll);
    ProgressBar1 = new QProgressBar(host);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Label_kesz = new QLabel(QStringLiteral("Kész."), host);
    Label_kesz->setObjectName(QStringLiteral("Label_kesz"));
    QFont kf = Label_kesz->font();
    kf.setBold(true);
    kf.setPointSize(kf.pointSize() + 8);
    Label_kesz->setFont(kf);
    Label_kesz->setAlignment(Qt::AlignCenter);
    stack->addWidget(Label_kesz);
    stack->addWidget(ProgressBar1);
    root->addWidget(host);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(false);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(Timer2, &QTimer::timeout, this, [this] {
        Timer2->stop();
        close();
    });
    resize(420, 200);
    FormCreate();
    // Both timers rest when the constructor ends: the refresh must wait for FormShow, and the
    // closing for the end of the refresh.
    Timer1->stop();
    Timer2->stop();
}

void Tdeviza_napi_arfolyamForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    ProgressBar1->show();
    Timer1->start();
}

void Tdeviza_napi_arfolyamForm::Timer1Timer()
{
    Timer1->stop();
    // processEvents below can deliver timer events, so the handler may be entered again while a
    // run is under way.
    if (m_running) return;
    m_running = true;
    m_inserted = 0;
    m_error.clear();
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    Kilepes->setEnabled(false);
    Label_date->clear();
    ProgressBar1->setRange(0, 10);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    try {
        TDM& dm = m_dm;
        ExchangeRateService rates = ratesOf(dm);
        QString names;
        rates.GetDevizaNames(names);
        const QDate today = (clock ? clock() : QDateTime::currentDateTime()).date();
        // Where no 29 February lies between, 365 days back is the same day of the previous year.
        rates.MNB_GetExchangeRates(names, today.addDays(-365), today);
        const mnb::RateTable rows = rates.MNBRateTable();
        rates.MNB_ClearRates();
        // At least 1, since a range of 0 to 0 turns a QProgressBar into a busy indicator; an empty
        // table then skips the loop and ends at 1 of 1.
        ProgressBar1->setRange(0, std::max<int>(1, int(rows.size())));
        // The days go by on screen; the rows are stored at once afterwards.
        for (int i = 0; i < int(rows.size()); i += std::max<int>(1, int(rows.size()) / 50)) {
            // Rows are shown in steps of size / 50: 1000 rows give a step of 20 and 50 updates,
            // while 30 rows give 0, raised to 1 so that the loop advances.
            ProgressBar1->setValue(i + 1);
            Label_date->setText(rows[size_t(i)].date.toString(QStringLiteral("yyyy.MM.dd.")));
            // Lets the window repaint while clicks and keys are held back.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        ProgressBar1->setValue(ProgressBar1->maximum());
        m_inserted = mnb::StoreRates(dm, rows);
    } catch (const mnb::Error& e) {
        m_error = e.text();
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
    }
    ratesOf(m_dm).MNB_ClearRates();
    if (cursor) QApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    Kilepes->setEnabled(true);
    m_running = false;
    // Failed runs start the 5-second countdown too; m_running is already false, so closeEvent lets
    // the close through.
    Timer2->start();
    if (!m_error.isEmpty()) platform::ui::showError(m_error);
}

void Tdeviza_napi_arfolyamForm::closeEvent(QCloseEvent* e)
{
    // The download and the store run to their end: closing meanwhile
    // would empty the rates the refresh is reading.
    if (m_running) {
        e->ignore();
        return;
    }
    LumaroForm::closeEvent(e);
}

// Esc reaches a dialog through reject rather than a close event, so the check of m_running is
// needed here as well.
void Tdeviza_napi_arfolyamForm::reject()
{
    if (m_running) return;
    LumaroForm::reject();
}

// Closing within the first second must stop Timer1, or the download would still start.
void Tdeviza_napi_arfolyamForm::FormClose()
{
    Timer1->stop();
    Timer2->stop();
    ratesOf(m_dm).MNB_ClearRates();
}

} // namespace tax
