// The main window's online-invoice warning panels: their buttons, and what
// a click on each opens.

#include <QtCore/QDateTime>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/rules/db_watch.h"
#include "shell/menu_form.h"

namespace {

// The communication log's menu item: the panels open the log through it,
// so its rights are the panels' rights.
const QString kLogItem = QStringLiteral("NAVkommunikcisnapl1");

// How a panel's click filters the communication log.
struct LogFilter {
    QString text;         // Edit_bizonylatszam
    bool faulty = false;  // RadioButton_hibas, else RadioButton_mind
    int days = 0;         // DateTimePicker1 = now - days, DateTimePicker2 = now
};

void setChecked(QWidget* w, const char* name, bool on)
{
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) b->setChecked(on);
}

void applyFilter(QWidget* log, const LogFilter& f, const QDateTime& now)
{
    if (auto* e = log->findChild<QLineEdit*>(QStringLiteral("Edit_bizonylatszam"))) e->setText(f.text);
    setChecked(log, f.faulty ? "RadioButton_hibas" : "RadioButton_mind", true);
    // Deleted rows are listed too: a deleted failure still explains.
    setChecked(log, "RadioButton_toroltek_igen", true);
    setChecked(log, "CheckBox_csak_kerdeses_sorok", false);
    if (auto* d = log->findChild<QDateTimeEdit*>(QStringLiteral("DateTimePicker1"))) d->setDateTime(now.addDays(-f.days));
    if (auto* d = log->findChild<QDateTimeEdit*>(QStringLiteral("DateTimePicker2"))) d->setDateTime(now);
}

} // namespace

void TMenuForm::wireWarningPanels()
{
    struct Panel {
        QFrame* frame;
        const char* caption;
        int days;  // how long the sign stays, told in its hint
    };
    const Panel panels[] = {
        {Panel_net, "NAV számlaküldemény hiba", 7},
        {Panel_notuniq, "NAV számla másodszori beküldés figyelmeztetés", 3},
        {Panel_navelmaradas, "NAV számlaküldés elmaradás !", 30},
        {Panel_nav_valszban_figyelmeztetes, "NAV válaszban figyelmeztetés", 3},
        {Panel_nav_valszban_informacio, "NAV válaszban információ", 3},
    };
    for (const Panel& p : panels) {
        auto* b = p.frame->findChild<QToolButton*>();
        b->setText(QString::fromUtf8(p.caption));
        b->setToolTip(QStringLiteral("Ez a jelzés a megjelenését követő %1 napig látszik.").arg(p.days));
        QFrame* frame = p.frame;
        connect(b, &QToolButton::clicked, this, [this, frame] { WarningPanelClick(frame); });
    }
}

void TMenuForm::WarningPanelClick(QFrame* panel)
{
    if (panel == Panel_navelmaradas) {
        platform::ui::runAction([] { platform::ui::showMessage(OverdueMessage()); });
        return;
    }
    LogFilter f;
    if (panel == Panel_net) f = {QString(), true, 7};
    else if (panel == Panel_notuniq) f = {QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE"), false, 3};
    else if (panel == Panel_nav_valszban_figyelmeztetes) f = {QStringLiteral("WARN"), false, 3};
    else if (panel == Panel_nav_valszban_informacio) f = {QStringLiteral("INFO"), false, 3};
    else return;
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    RunMenuItem(kLogItem, [f, now](QWidget* log) { applyFilter(log, f, now); });
}

QString TMenuForm::OverdueMessage()
{
    return shell::OverdueMessage(mainConnectionOf(shell::dataModule()));
}
