/*
 * Does the menu window's periodic round on Timer2: run() stops the timer, steps() does the work,
 * and finish() starts it again. The interval the timer had tells the kind of round: kFirstRunMs
 * adds the start-up checks, kNormalRunMs adds commands, slides, labels and picking conversion, and
 * kCallRunMs is set while the messages window is being opened. Several outside effects go through
 * the hooks, so a caller can replace them one by one.
 */
#include "shell/heartbeat.h"

#include <cmath>
#include <memory>
#include <set>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

#include "data/activation_service.h"
#include "data/dm.h"
#include "data/calendar_alarms.h"
#include "data/presence.h"
#include "data/document_kinds.h"
#include "data/presence_sign.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/mail_hooks.h"
#include "data/mnb_client.h"
#include "data/services.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "printing/labels/cimke_keresek.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/menu_form.h"
#include "shell/menu_rights.h"
#include "shell/rules/heartbeat_reads.h"
#include "shell/window_registry.h"

namespace shell {

namespace {

IniFunct::TMainTable& hbMain() { return IniFunct::MainTable; }

int hbNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? int(std::lround(v)) : 0;
}

} // namespace

// Fills only the hooks left empty; those the caller set are kept.
HeartbeatHooks withDefaults(HeartbeatHooks h)
{
    if (!h.serverTime)
        h.serverTime = [] {
            TDateTimeRec r;
            shell::dataModule().GetDateTime(r);
            return r;
        };
    if (!h.fetchRates)
        h.fetchRates = [] {
            const mnb::ImportResult r = mnb::NapiArfolyamImport(shell::dataModule());
            if (!r.ok) IniFunct::WriteLog(mnb::ImportMessage(r));
        };
    if (!h.printLabelRequests) {
        // One record of failed requests for the session: a request that
        // failed is logged once and left for the next start. A request
        // prints at most its fixed number of labels whatever `limit` says.
        auto state = std::make_shared<printing::labels::CimkeKeresNyomtatas>();
        // The shared pointer makes all copies of this hook use the same record of failed requests.
        h.printLabelRequests = [state](int) {
            return printing::labels::NyomtatFuggoCimkeKeresek(shell::dataModule(),
                                                            IniFunct::MainTable.autnyomtatottcimkesablonkod, *state)
                .printed;
        };
    }
    if (!h.printDocument)
        h.printDocument = [](int kod) {
            IniFunct::PrintBizonylat({.kod = kod, .kind = IniFunct::PrintKind::Paper});
        };
    // exit() only tells the event loop to end and then returns, so the current round still runs to
    // its finish.
    if (!h.terminate) h.terminate = [] { QCoreApplication::exit(0); };
    if (!h.messagesWindowOpen)
        h.messagesWindowOpen = [] {
            return Windows().IsWindow(QStringLiteral("TIp_messagesForm"))
                   && Windows().Window(QStringLiteral("TIp_messagesForm"))->isVisible();
        };
    if (!h.showMessagesWindow)
        h.showMessagesWindow = [] {
            QWidget* w = Windows().IsWindow(QStringLiteral("TIp_messagesForm"))
                             ? Windows().Window(QStringLiteral("TIp_messagesForm"))
                             : nullptr;
            if (w) ShowModal(w);
            else platform::ui::showMessage(NotAvailableNotice());
        };
    if (!h.wakeMailSender)
        h.wakeMailSender = [] {
            if (dmmail::hooks().queued) dmmail::hooks().queued();
        };
    if (!h.processEvents) h.processEvents = [] { QCoreApplication::processEvents(); };
    return h;
}

Heartbeat::Heartbeat(TMenuForm& form, HeartbeatHooks hooks)
    : m_form(form)
    , m_hooks(withDefaults(std::move(hooks)))
{
}

// Takes minutes and rounds down within each unit: 60 is "60 perc", 90 is "1 óra", 1440 is "24 óra"
// and 1441 is "1 nap".
QString Heartbeat::SenderAgeText(int n)
{
    if (n <= 0) return QStringLiteral("< 1 perc");
    if (n <= 60) return QString::number(n) + QStringLiteral(" perc");
    if (n <= 1440) return QString::number(n / 60) + QStringLiteral(" óra");
    return QString::number(n / 1440) + QStringLiteral(" nap");
}

bool Heartbeat::SenderAgeMaroon(int n)
{
    return n >= 10;
}

void Heartbeat::run()
{
    QTimer* t = m_form.Timer2;
    // Read once at the start, because a "call" command changes the timer's interval in the middle
    // of the round.
    const int interval = t->interval();
    const bool first = interval == kFirstRunMs;
    // The round handles events and shows messages, during which a running timer could start a
    // second round inside this one.
    t->stop();
    m_form.Shape_30mp->show();
    m_hooks.processEvents();
    platform::ui::runAction([&] { steps(interval); });
    // Kept apart from steps(), which has early returns: the timer must be restarted after those as
    // well.
    platform::ui::runAction([&] { finish(first); });
}

void Heartbeat::steps(int interval)
{
    TDM& dm = shell::dataModule();
    const bool first = interval == kFirstRunMs;
    const QDate today = QDate::currentDate();

    // A new program version on this workstation: its notes on the board.
    if (hbMain().TestedVersion != ProgramVersionText()) {
        // Remembered and saved before the notice is added, so the next round finds the versions
        // equal and does not add it again.
        hbMain().TestedVersion = ProgramVersionText();
        IniFunct::WriteSettings();
        m_form.AddInfoItem(1, 0, QStringLiteral("Verzió információ"), today);
    }
    // The project line is taken off in every round and put back below only while the count is
    // above zero, so it always shows the fresh number or disappears.
    m_form.DeleteInfoItemKind(3);

    m_form.SetSenderAge(hbNumber(heartbeat::SenderAgeMinutes(dm)));

    TZQuery* setup = dm._setupSQL();
    // Without an open setup query the rest of the round is skipped; finish() still schedules the
    // next one.
    if (!setup || !setup->isActive()) return;

    if (UserSetting(dm, QStringLiteral("torzs_jog_projektek_statusz"), 0).toInt() == 1) {
        const QString n = heartbeat::InstableProjects(dm);
        if (hbNumber(n) > 0)
            m_form.AddInfoItem(3, 0, QStringLiteral("Átmeneti státuszú projektek száma: ") + n + QStringLiteral("db"),
                               today);
    }
    const QString pending = heartbeat::PendingPickings(dm);
    if (hbNumber(pending) != 0)
        m_form.AddInfoItem(4, 0, QStringLiteral("Függőben lévő komissiók: ") + pending + QStringLiteral("db"), today);

    const QString message = heartbeat::ServerMessage(dm, hbMain().UserId);
    // An empty message leaves the panel as it is; it is not hidden here.
    if (!message.isEmpty()) {
        m_form.Label_szerver_uzenet->setText(message);
        m_form.Panel_szerver_uzenet->show();
    }

    // Asked only in the first round, so the warning does not return with every tick.
    if (first && heartbeat::SeriesLettersClash(dm.ZConnection))
        platform::ui::showMessage(
            QStringLiteral("A belföldi, export és előleg számlatömböknek nem lehet azonos betűjele !\rAzonnal "
                           "korrigálni kell a Minden felhasználóra vonatkozó beállítások \"bizonylatok\" "
                           "lapján!\rNAV beküldési hibát okozhat a probléma!"),
            QStringLiteral("Bizonylat tartomány betűjel egyezés"));

    // One reading of the server's time serves the alarms, the presence sign and the rate claim, so
    // they all work with the same moment.
    const TDateTimeRec now = m_hooks.serverTime();
    dmalarms::Naptar_hangjelzes_elerve(dm.ZConnection, now);
    for (const dmalarms::TNaptar_hangjelzes& a : dmalarms::Naptar_hangjelzes_lekerdezes(dm.ZConnection, hbMain().UserId))
        m_form.AddInfoItem(2, a.kod, QStringLiteral("Esemény: ") + a.datum.toString(QStringLiteral("yyyy.MM.dd.")) +
                                         QStringLiteral("; ") + a.cim,
                           a.datum);

    signAndCommands(interval, now, first);

    // The first round and the one started by a "call" stop here.
    if (interval != kNormalRunMs) return;
    m_form.ShowNextSlide();
    if (hbMain().cimke_aut_nyomtatas == 1) m_hooks.printLabelRequests(kAutoLabelLimit);
    if (hbMain().komissio_forditas_automatikusan == 1) convertPickings();
    m_hooks.wakeMailSender();
}

void Heartbeat::signAndCommands(int interval, const TDateTimeRec& now, bool first)
{
    TDM& dm = shell::dataModule();
    QString command;
    // When signing is suppressed the command stays empty, so nothing is carried out below, but the
    // rates are still claimed.
    if (!dmpresence::SignSuppressed) dmpresence::SendIPSign(dm.ZConnection, first, now, command);

    // Stands before the return below, as most rounds bring no command and would otherwise never
    // reach it.
    claimRates(now);

    if (command.isEmpty() || interval != kNormalRunMs) return;
    if (command == QStringLiteral("call")) {
        // With the window already on screen the call has nothing to do; the timer is left for
        // finish() to restart.
        if (m_hooks.messagesWindowOpen()) return;
        m_form.Timer2->setInterval(kCallRunMs);
        // Started before the window opens: a modal window holds this round up until it is closed,
        // and the heartbeat has to go on meanwhile. The round it starts ignores commands, and its
        // finish() brings back the normal interval.
        m_form.Timer2->start();
        IniFunct::BeepSound(500, 200);
        IniFunct::BeepSound(700, 200);
        IniFunct::SpeakerOff();
        m_hooks.showMessagesWindow();
    } else if (command == QStringLiteral("close")) {
        m_hooks.terminate();
    } else if (command == QStringLiteral("please_close")) {
        platform::ui::showMessage(
            QStringLiteral("Az egyik adminisztrátor jogú felhasználó kérte, hogy egy időre lépjen ki a rendszerből!"),
            QStringLiteral("Átmeneti leállás"));
    }
}

void Heartbeat::claimRates(const TDateTimeRec& now)
{
    // Goes by the server's clock, and exactly 14:00:00 is still too early.
    if (now.Time <= QTime(14, 0, 0)) return;
    TDM& dm = shell::dataModule();
    try {
        // One conditional statement claims the day: of several workstations
        // only the one whose update changed the row fetches, and a failed
        // fetch is not repeated that day.
        if (!heartbeat::ClaimRateDay(dm.ZConnection, now.Date)) return;
        m_hooks.fetchRates();
    } catch (const std::exception& e) {
        // Caught and logged here so that a failed claim or download does not stop the rest of the
        // round.
        IniFunct::WriteLog(QStringLiteral("Árfolyam letöltés: ") + QString::fromUtf8(e.what()));
    }
}

// Turns each ready picking into its final document. A kind above 100 means it is still a picking,
// 100 or less that it has been turned, which is how both checks below notice another workstation's
// work.
void Heartbeat::convertPickings()
{
    TDM& dm = shell::dataModule();
    for (const int kod : heartbeat::ReadyPickings(dm.ZConnection, hbMain().komissiopolckezelesraktar)) {
        // Keeps the screen alive between documents, and comes before the fresh read so that the
        // read is as late as possible.
        m_hooks.processEvents();
        // Read again: another workstation may have turned it meanwhile.
        const heartbeat::LiveDocument h = heartbeat::LiveDocumentOf(dm.ZConnection, kod);
        if (!h.found || h.fajta <= 100) continue;
        // Kind and number are kept from before the activation: the memo lists the picking's own
        // number, and the print decision goes by its old kind.
        const int fajta = h.fajta;
        const QString szam = h.szam;
        if (activationOf(dm).BizonylatAktivalas(kod) == 1) {
            m_form.Memo_komissio_automatikus_forditas->appendPlainText(szam);
            // Every converted kind is printed except KomissioBevet.
            if (fajta != ::kinds::Fajta::KomissioBevet) m_hooks.printDocument(kod);
            continue;
        }
        if (hbNumber(heartbeat::DocumentKindText(dm, kod)) <= 100) continue; // turned elsewhere in between
        // The "X" after the number marks a failed conversion in the memo.
        m_form.Memo_komissio_automatikus_forditas->appendPlainText(szam + QStringLiteral(" X"));
        platform::ui::showMessage(QStringLiteral("Nem sikerült a bizonylattá fordítás!!"),
                                  QStringLiteral("Bizonylat létrehozási hiba!"));
    }
}

void Heartbeat::finish(bool first)
{
    // Slides are loaded once, after the first round; later rounds only step through them.
    if (first) {
        m_form.LoadSlides();
        m_form.ShowNextSlide();
        m_form.Timer_onlineszamla_hibajel->setInterval(5000);
        m_form.Timer_onlineszamla_hibajel->start();
    }
    m_form.Shape_30mp->hide();
    // Whatever the round was, the next one is normal, so the first-run interval is used only once.
    m_form.Timer2->setInterval(kNormalRunMs);
    m_form.Timer2->start();
    m_hooks.processEvents();
}

// Builds the total and then a block for each listed kind, its count taken from the numbers found.
// Two invoice pickings 11 and 12 give "Számla célú komissiók: 2 db" with "11, 12" below it; a kind
// without any still appears with 0 db.
QString Heartbeat::PendingPickingMessage(TDM& dm)
{
    const QString total = heartbeat::PickingsTotal(dm);
    QString text = QStringLiteral("Függőben lévő komissiók (") + total + QStringLiteral(" db): \n\nEBBŐL: \n");
    const std::pair<int, const char*> kinds[] = {
        {kinds::Fajta::KomissioBevet, "Bevét bizonylat: "},
        {kinds::Fajta::KomissioSzamla, "Számla célú komissiók: "},
        {kinds::Fajta::KomissioSzallito, "Szállító célú komissiók: "},
        {kinds::Fajta::KomissioBizomany, "Bizományos célú komissiók: "},
        {kinds::Fajta::KomissioKiadas, "Raktári kiadás célú komissiók: "},
        {kinds::Fajta::KomissioRaktarkozi, "Raktárközi mozgás célú komissiók: "},
        {kinds::Fajta::KomissioExport, "Export számla célú komissiók: "},
    };
    for (const auto& [fajta, label] : kinds) {
        const QStringList numbers = heartbeat::PickingNumbers(dm, fajta);
        // The labels are plain char strings with accented letters, so they must be decoded as
        // UTF-8. Only the KomissioSzamla numbers get a space after the comma.
        text += QString::fromUtf8(label) + QString::number(numbers.size()) + QStringLiteral(" db\n") +
                numbers.join(fajta == kinds::Fajta::KomissioSzamla ? QStringLiteral(", ") : QStringLiteral(",")) + QStringLiteral("\n\n");
    }
    return text;
}

} // namespace shell
