// A walk of every registered window through the real program: the main
// routine in-process and offscreen on a copy of the demo firm, logged in as
// the superuser. Each window is opened as its menu item opens it (or on its
// own when no item does), its grids stand on their first demo row and its
// empty combos on their first entry, and each of its actions and buttons is
// pressed: every question answered with Cancel or No first, and once more
// with OK or Yes when the press did nothing but ask. Sub-windows, print
// dialogs and menus a press opens are closed again by their own exit.
//
// The walk fails on an exception that leaves an event handler, a box that
// shows a database error's raw text or English, a box inside an open
// transaction, a log entry, a statement the server refuses for a reason
// that is no rule of the firm's data (a missing column, a bad value, a
// syntax error), a press that answers "Ez a funkció ebben a változatban még
// nem érhető el." (unless listed below with its reason), a window that has
// the keyboard while it stands behind one that stays on top, and a window
// that does not fit its screen with its buttons visible (ctest walks every
// window on a 1366×768 and on a 1280×1024 screen). Besides the window's
// actions and buttons it opens every grid's pop-up menu and presses each
// item, and double-clicks each grid's first row, under the same rules. It
// prints how many windows and actions it walked.
//
// The windows are walked in slices (LUMARO_WALK_SLICE="k/n"), one ctest
// case each, so that ctest runs them side by side.

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QScreen>
#include <QtNetwork/QNetworkProxy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <bitset>
#include <map>
#include <iostream>
#include <set>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/services.h"
#include "platform/db/refusal_observer.h"
#include "platform/ini/ini_file.h"
#include "platform/password/password.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/guarded_application.h"
#include "platform/widgets/window_front.h"
#include "platform/widgets/window_placement.h"
#include "shell/data_module.h"
#include "shell/login_form.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"
#include "shell/shell_main.h"
#include "shell/window_registry.h"
#include "support/dialog_script.h"
#include "support/recorded_prints.h"
#include "support/shell_sandbox.h"
#include "support/sql_session.h"
#include "support/test_database.h"

using platform::ui::DialogButton;
using platform::ui::DialogButtons;

namespace {

// Windows the walk does not press through yet, each with its reason. Keep
// this list short: a window leaves it as soon as its fault is mended.
const std::map<QString, QString>& KnownFailures()
{
    static const std::map<QString, QString> known = {};
    return known;
}

// Presses the walk leaves alone: they end the program, log out, or would
// reach outside the machine in ways no fake stands in for.
bool LeftAlone(const QString& window, const QString& action)
{
    Q_UNUSED(window);
    static const QStringList names = {};
    return names.contains(action);
}

// The notice "not available in this version" is a fault wherever a user can
// reach it, except in these places, which the program leaves without
// behaviour on purpose (window, press → why).
const std::map<std::pair<QString, QString>, QString>& NoticeByDesign()
{
    static const std::map<std::pair<QString, QString>, QString> places = {
        {{"T_57_bejovoForm", "FoglalasKeszites"},
         "the program makes no booking sheet from a request: the action is shown without behaviour"},
        {{"TFoBizonylatok_Form", "BoritekNyomtatas"},
         "the documents window's envelope print has no behaviour: its grid selects one row at a time"},
        {{"TFoBizonylatok_Form", "MindentKijelol"},
         "the documents window's \"tick every row for the envelope print\" has no behaviour, as the print"},
    };
    return places;
}

bool NoticeAllowed(const QString& window, const QString& press)
{
    const std::pair<QString, QString> at{window, press};
    return NoticeByDesign().count(at) != 0;
}

// The exits of a window: pressed last, to close it.
bool IsExit(const QString& name, const QString& text)
{
    static const QStringList names = {"Kilepes", "KilepesButton", "Kilps", "Kilps1", "Bezar", "BezarButton"};
    QString plain = text;
    plain.remove(u'&');
    return names.contains(name) || plain == "Kilépés" || plain == "Bezárás";
}

// A box's text that is the database's or the compiler's, not the program's.
QString RawOrEnglish(const QString& text)
{
    static const QRegularExpression raw(QStringLiteral(R"(\[[A-Za-z_]+\]|ZConnection|SQLSTATE|\bERROR:)"));
    static const QRegularExpression english(
        QStringLiteral(R"(\b(the|does not|not exist|column|relation|violates|constraint|syntax|error|failed|invalid|)"
                       R"(null value|duplicate key|permission denied|cannot|could not|unknown|aborted|transaction|)"
                       R"(not found|not a valid|expected|out of range)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = raw.match(text); m.hasMatch()) return "raw text " + m.captured(0);
    if (const auto m = english.match(text); m.hasMatch()) return "English \"" + m.captured(0) + "\"";
    return {};
}

DialogButton Positive(DialogButtons b)
{
    for (DialogButton x : {DialogButton::Yes, DialogButton::Ok, DialogButton::Retry, DialogButton::Ignore})
        if (b.testFlag(x)) return x;
    return platform::ui::escapeButton(b);
}

// Answers every box: its escape button, or in the positive mode its Yes or
// OK; records what each press showed and what was wrong with it.
class WalkDialogs : public platform::ui::DialogService {
public:
    bool positive = false;
    int questions = 0;
    int errors = 0;
    int boxes = 0;
    std::function<void(const QString&)> fault;
    // Called with every box's text: the walk checks it for the notice.
    std::function<void(const QString&)> shown;

    DialogButton show(const platform::ui::DialogRequest& r) override
    {
        check(r.text, r.kind == platform::ui::DialogKind::Error);
        if (shown) shown(r.text);
        ++boxes;
        const int buttons = std::bitset<8>(unsigned(r.buttons.toInt())).count();
        if (buttons > 1) ++questions;
        if (r.kind == platform::ui::DialogKind::Error) ++errors;
        return positive ? Positive(r.buttons) : platform::ui::escapeButton(r.buttons);
    }
    int choose(const platform::ui::ChoiceRequest& r) override
    {
        check(r.text, false);
        ++boxes;
        ++questions;
        return positive ? r.defaultIndex : -1;
    }
    void logged(const QString& entry) override { fault("a log entry: " + entry); }

private:
    void check(const QString& text, bool)
    {
        if (const QString why = testsupport::TransactionWatch::violation(text); !why.isEmpty()) fault(why);
        if (const QString why = RawOrEnglish(text); !why.isEmpty()) fault("a box with " + why + ": \"" + text + "\"");
    }
};

class WindowWalk : public ::testing::Test {
protected:
    WindowWalk() : m_db("walk")
    {
        // The demo firm as scripts/run makes it, the superuser's password set.
        PGconn* c = m_db.connect();
        for (const auto& f : testsupport::demoSqlFiles()) testsupport::execScalar(c, testsupport::readSourceFile(f));
        testsupport::execScalar(c, "UPDATE munkatars SET pass = '" + platform::hashPassword("admin").toStdString() +
                                       "' WHERE userid = 'admin'");
        // Today's exchange rates count as fetched: a settings window the walk
        // ticks may switch the daily fetch on, and this machine has no network.
        testsupport::execScalar(c, "UPDATE _setup_main SET arfolyam_automatikus_frissites_mnbtol_utolsodatum = "
                                   "current_date");
        PQfinish(c);
        testsupport::PrepareShellFolders(m_root.path(), m_db.name());
        platform::ini::IniFile machine(m_root.path() + "/config/Lumaro/Lumaro_machine_sp.ini");
        machine.setValue("Sales", "Printer", "PDF");
        machine.setValue("Sales", "PrinterSzamla", "PDF");
        // Outside tools that are not there.
        machine.setValue("Tools", "RemoteSupport", m_root.path() + "/no/remote-support");
        machine.setValue("Tools", "PgAdmin", m_root.path() + "/no/pgadmin");
        machine.save(true);
        qputenv("HOME", QFile::encodeName(m_root.path() + "/home"));
        QDir().mkpath(m_root.path() + "/home/Documents");
        QDir().mkpath(m_root.path() + "/bin");
        // Nothing outside the machine, and no outside program: no program is
        // found on the path (so no address or mail opens either), and the
        // network goes to a closed port.
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_root.path() + "/bin"));
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 9));
    }
    ~WindowWalk() override
    {
        qputenv("PATH", m_path);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        app::services() = {};
        IniFunct::SetExeDir({});
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::ParamList.clear();
    }

    // With LUMARO_WALK_TRACE set, each window and press is told on stderr as
    // it starts: where a slice stalls shows at once.
    void Trace() const
    {
        static const bool on = qEnvironmentVariableIsSet("LUMARO_WALK_TRACE");
        if (!on) return;
        std::cerr << "walk: " << qPrintable(m_window) << (m_action.isEmpty() ? "" : " › ")
                  << qPrintable(m_action) << std::endl;
    }

    void Fault(const QString& what)
    {
        // Once per window: a window that does not fit is checked after
        // every press.
        if (!m_faultsSeen.insert(m_window + '\n' + what).second) return;
        const QString where = m_window + (m_action.isEmpty() ? QString() : " › " + m_action);
        m_faults << where + ": " + what;
        ADD_FAILURE() << where.toStdString() << ": " << what.toStdString();
    }

    // The windows of this slice, in the registry's order.
    QStringList Slice() const
    {
        int k = 1, n = 1;
        const QStringList parts = qEnvironmentVariable("LUMARO_WALK_SLICE").split(u'/');
        if (parts.size() == 2) {
            k = parts[0].toInt();
            n = std::max(1, parts[1].toInt());
        }
        const QStringList all = shell::Windows().WindowNames();
        QStringList out;
        for (int i = 0; i < all.size(); ++i)
            if (i % n == k - 1) out << all[i];
        return out;
    }

    // The window that has the keyboard focus is the topmost one shown: what
    // a press opened never stands behind a window that stays on top (the
    // walked master table, a list, a run's progress) while it takes the keys.
    void CheckFocusOnTop()
    {
        // While a modal window is up the keys go to it (the system's focus
        // moves there a little later); else to the active window.
        QWidget* focus = QApplication::activeModalWidget();
        if (!focus) focus = QApplication::activeWindow();
        if (!focus || !focus->isVisible()) return;
        if (QWidget* over = platform::ui::WindowFront::coveringWindow(focus))
            Fault(QString("%1 has the keyboard but stands behind %2, which stays on top")
                      .arg(NameOf(focus).isEmpty() ? focus->metaObject()->className() : NameOf(focus),
                           NameOf(over).isEmpty() ? over->metaObject()->className() : NameOf(over)));
    }

    // Closes every window a press left open other than the main window and
    // the one walked.
    void CloseStrays()
    {
        if (m_current) CheckFocusOnTop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == MenuForm || w == m_current) continue;
            // the window being opened
            if (m_current.isNull() && w == shell::Windows().Existing(m_window)) continue;
            if (w->inherits("QMenu") || w->inherits("QComboBoxPrivateContainer")) {
                if (m_popupOpen) continue;
                w->hide();
                continue;
            }
            ++m_subWindows;
            if (!m_current.isNull()) CheckFits(w, w->objectName());
            if (auto* d = qobject_cast<QDialog*>(w)) {
                d->reject();
                continue;
            }
            if (auto* exit = w->findChild<QAction*>("Kilepes"); exit && exit->isEnabled()) exit->trigger();
            if (w->isVisible()) w->close();
            if (w->isVisible()) w->hide();
        }
    }

    // The registered name of a window, else its object name.
    static QString NameOf(QWidget* w)
    {
        for (const QString& n : shell::Windows().WindowNames())
            if (shell::Windows().Existing(n) == w) return n;
        return w->objectName();
    }

    // Why a window cannot be made small enough: the innermost control that
    // alone needs more than `most`, else what each row of its layout needs.
    static QString Widest(QWidget* w, const QSize& most)
    {
        const auto nameOf = [](const QObject* o) {
            return o->objectName().isEmpty() ? QString(o->metaObject()->className()) : o->objectName();
        };
        QString found;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w)) continue;
            const QSize need = c->minimumSizeHint().expandedTo(c->minimumSize());
            if (need.width() > most.width() || need.height() > most.height())
                found = QString("%1 %2×%3").arg(nameOf(c)).arg(need.width()).arg(need.height());
        }
        if (!found.isEmpty() || !w->layout()) return found;
        QStringList rows;
        for (int i = 0; i < w->layout()->count(); ++i) {
            QLayoutItem* item = w->layout()->itemAt(i);
            if (item->isEmpty()) continue;
            const QSize need = item->minimumSize();
            rows << QString("%1 %2×%3")
                        .arg(item->widget() ? nameOf(item->widget()) : item->layout() ? "layout" : "space")
                        .arg(need.width()).arg(need.height());
        }
        return rows.join(", ");
    }

    // A button in a panel the window keeps collapsed (held to a pixel at
    // most, as a master table's closed edit panel) is hidden, not cut off.
    static bool Collapsed(QWidget* w, QWidget* b)
    {
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (p->maximumHeight() <= 1 || p->maximumWidth() <= 1) return true;
        return false;
    }

    // A button can be reached when it lies inside its window, or inside the
    // sheet of a scroll area (scrolled to) that lies inside the window.
    static bool Reachable(QWidget* w, QWidget* b)
    {
        QWidget* frame = w;
        QWidget* sheet = nullptr;
        for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget()) {
                frame = area;
                sheet = area->widget();
                break;
            }
        const auto centreIn = [](QWidget* x, QWidget* in) {
            return QRect(QPoint(0, 0), in->size()).contains(QRect(x->mapTo(in, QPoint(0, 0)), x->size()).center());
        };
        if (!sheet) return centreIn(b, w);
        return centreIn(b, sheet) && centreIn(frame, w) && Reachable(w, frame);
    }

    // A window fits when it is on the screen whole, could be made no larger
    // than the screen, and shows its buttons.
    void CheckFits(QWidget* w, const QString& shownAs)
    {
        const QString name = NameOf(w).isEmpty() ? shownAs : NameOf(w);
        const QSize s = w->frameGeometry().size();
        const QRect screen = w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
        if (s.width() > screen.width() || s.height() > screen.height())
            Fault(QString("%1 is %2×%3, larger than the screen").arg(name).arg(s.width()).arg(s.height()));
        QSize least = w->minimumSize();
        if (w->layout()) least = least.expandedTo(w->minimumSizeHint());
        if (least.width() > screen.width() || least.height() > screen.height())
            Fault(QString("%1 cannot be smaller than %2×%3 (%4)")
                      .arg(name).arg(least.width()).arg(least.height()).arg(Widest(w, screen.size())));
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(w) || b->objectName().startsWith("qt_") || Collapsed(w, b)) continue;
            if (!Reachable(w, b)) {
                const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
                Fault(QString("%1's button \"%2\" lies outside the window (at %3,%4 of %5×%6)")
                          .arg(name, b->text().isEmpty() ? b->objectName() : b->text())
                          .arg(r.center().x()).arg(r.center().y()).arg(w->width()).arg(w->height()));
            }
        }
        CheckFreeHeight(w, shownAs);
    }

    // A window fits the screen's free height with the title bar the window
    // system puts above it (the placement keeps one free until the window
    // system tells the frame), and its controls need no more than that.
    void CheckFreeHeight(QWidget* w, const QString& shownAs)
    {
        if (!w->isWindow() || w->objectName().isEmpty() || (w->windowFlags() & Qt::FramelessWindowHint)
            || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) || qobject_cast<QMessageBox*>(w))
            return;
        const QString name = NameOf(w).isEmpty() ? shownAs : NameOf(w);
        const QRect free = platform::ui::WindowPlacement::freeArea(w);
        if (!free.isValid()) return;
        const QRect g = w->geometry();
        if (g.top() < free.top() || g.bottom() > free.bottom())
            Fault(QString("%1 is %2 px high at y = %3: below a title bar it runs off the screen's free height of %4 px")
                      .arg(name).arg(g.height()).arg(g.top()).arg(free.height()));
        const int need = w->layout() ? w->layout()->totalMinimumSize().height() : w->minimumSizeHint().height();
        if (need > free.height())
            Fault(QString("%1 needs %2 px of height, more than the screen's free %3 px (%4)")
                      .arg(name).arg(need).arg(free.height()).arg(Widest(w, free.size())));
    }

    // A window's filter panel (the bar "Szűrés" opens), opened: each of its
    // controls is as high and as wide as it needs to be read.
    void CheckFilterRows(QWidget* w, const QString& shownAs)
    {
        auto* panel = w->findChild<QWidget*>("Panel_Szures");
        auto* bar = w->findChild<QWidget*>("Panel_SzuresSav");
        if (!panel || !bar || !bar->isVisibleTo(w)) return;
        QLabel* caption = nullptr;
        for (QLabel* l : bar->findChildren<QLabel*>())
            if (l->text() == "Szűrés") caption = l;
        if (!caption) return;
        const QString name = NameOf(w).isEmpty() ? shownAs : NameOf(w);
        // The bar is read whole while the filters are closed; every filter
        // control once they are open.
        const auto check = [&](QWidget* in, const char* state) {
            for (QWidget* c : in->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(w) || c->objectName().startsWith("qt_")) continue;
                if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QComboBox*>(c) && !qobject_cast<QAbstractButton*>(c)
                    && !qobject_cast<QLabel*>(c))
                    continue;
                const QSize need = c->minimumSizeHint();
                if (c->height() < need.height() || c->width() < need.width())
                    Fault(QString("%1's filter control \"%2\" is %3×%4 with the filters %5, it needs %6×%7")
                              .arg(name, c->objectName().isEmpty() ? c->metaObject()->className() : c->objectName())
                              .arg(c->width()).arg(c->height()).arg(state).arg(need.width()).arg(need.height()));
            }
        };
        // A window grows after its layout has asked for it: a few rounds.
        const auto settle = [] {
            for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        };
        // A window may show its filters open.
        const bool open = panel->maximumHeight() > bar->maximumHeight();
        if (!open) {
            check(bar, "closed");
            QTest::mouseClick(caption, Qt::LeftButton);
            settle();
        }
        check(panel, "open");
        CheckFits(w, shownAs);
        if (!open) {
            QTest::mouseClick(caption, Qt::LeftButton);
            settle();
        }
    }

    // Grids on their first row, empty combos on their first entry.
    void Fill(QWidget* w)
    {
        for (QTableView* g : w->findChildren<QTableView*>()) {
            if (!g->isVisibleTo(w) || !g->model() || g->model()->rowCount() == 0) continue;
            g->setCurrentIndex(g->model()->index(0, 0));
        }
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            if (!c->isVisibleTo(w) || !c->isEnabled() || c->count() < 2 || !c->currentText().isEmpty()) continue;
            for (int i = 0; i < c->count(); ++i)
                if (!c->itemText(i).isEmpty()) {
                    c->setCurrentIndex(i);
                    break;
                }
        }
    }

    struct Press {
        QString name;
        QPointer<QObject> target;
    };

    QList<Press> Presses(QWidget* w)
    {
        QList<Press> out, exits;
        std::set<QObject*> seen;
        for (QAction* a : w->findChildren<QAction*>()) {
            const QString name = a->objectName();
            if (name.isEmpty() || name.startsWith("qt_") || name.startsWith("_q_") || a->isSeparator() || a->menu())
                continue;
            seen.insert(a);
            (IsExit(name, a->text()) ? exits : out) << Press{name, a};
        }
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const QString name = b->objectName();
            if (name.startsWith("qt_") || b->window() != w) continue;
            if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) continue;
            const QString label = name.isEmpty() ? b->text() : name;
            if (label.isEmpty()) continue;
            (IsExit(name, b->text()) ? exits : out) << Press{label, b};
        }
        return out + exits;
    }

    // Presses one action or button; false when it was not there to press.
    bool PressOnce(QWidget* w, const Press& p)
    {
        if (!p.target) return false;
        if (auto* a = qobject_cast<QAction*>(p.target)) {
            // A hidden action is out of a user's reach (its shortcut too).
            if (!a->isEnabled() || !a->isVisible()) return false;
            a->trigger();
        } else if (auto* b = qobject_cast<QAbstractButton*>(p.target)) {
            if (!b->isEnabled() || !b->isVisibleTo(w)) return false;
            b->click();
        }
        QCoreApplication::processEvents();
        // A panel the press opened must fit as well.
        if (m_current && m_current->isVisible()) CheckFits(m_current, m_window);
        CloseStrays();
        return true;
    }

    void WalkWindow(QWidget* w)
    {
        ++m_windows;
        m_current = w;
        QApplication::setActiveWindow(w);
        CheckFits(w, m_window);
        CheckFilterRows(w, m_window);
        Fill(w);
        for (const Press& p : Presses(w)) {
            if (!m_current) break;
            m_action = p.name;
            Trace();
            if (LeftAlone(m_window, p.name)) continue;
            const bool exit = IsExit(p.name, QString());
            m_dialogs.positive = false;
            m_dialogs.questions = m_dialogs.errors = 0;
            if (!PressOnce(w, p)) continue;
            ++m_actions;
            if (!exit && m_dialogs.questions > 0 && m_dialogs.errors == 0 && m_current) {
                m_dialogs.positive = true;
                if (!m_current->isVisible()) m_current->show();
                PressOnce(w, p);
                m_dialogs.positive = false;
            }
            if (exit && m_current && !m_current->isVisible()) break;
            if (m_current && !m_current->isVisible() && !exit) {
                // A press that closed the window: the rest are pressed on it
                // shown again.
                m_current->show();
                Fill(w);
            }
        }
        if (m_current) WalkGrids(w);
        m_action.clear();
        if (m_current && m_current->isVisible()) {
            if (auto* exit = m_current->findChild<QAction*>("Kilepes"); exit && exit->isEnabled()) exit->trigger();
            if (m_current && m_current->isVisible()) m_current->close();
            if (m_current && m_current->isVisible()) m_current->hide();
        }
        m_current = nullptr;
    }


    // ---- The grids' pop-up menus and double-clicks ----------------------

    // The grids of `w` a user sees, by a name to report them under.
    static QList<QPair<QString, QPointer<QTableView>>> Grids(QWidget* w)
    {
        QList<QPair<QString, QPointer<QTableView>>> out;
        for (QTableView* g : w->findChildren<QTableView*>()) {
            if (!g->isVisibleTo(w) || g->window() != w || g->objectName().startsWith("qt_")) continue;
            out << qMakePair(g->objectName().isEmpty() ? QString(g->metaObject()->className()) : g->objectName(),
                             QPointer<QTableView>(g));
        }
        return out;
    }

    // Where a user clicks on a grid: its first row's first shown cell, else
    // the top of its empty area.
    static QPoint FirstRowPoint(QTableView* g)
    {
        if (g->model() && g->model()->rowCount() > 0)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (!g->isColumnHidden(c)) {
                    const QRect r = g->visualRect(g->model()->index(0, c));
                    if (r.isValid() && !r.isEmpty()) return r.center();
                }
        return QPoint(5, 5);
    }

    // The items of an open pop-up menu a user can press, sub-menus' items
    // included.
    static QList<QAction*> MenuItems(QMenu* m)
    {
        QList<QAction*> out;
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            if (a->menu()) out += MenuItems(a->menu());
            else if (a->isEnabled()) out << a;
        }
        return out;
    }

    // Opens the pop-up menu of `g` as the right mouse button does and, while
    // it is open, runs `inMenu` on it. False when no menu opened.
    bool WithPopup(QTableView* g, const std::function<void(QMenu*)>& inMenu)
    {
        bool opened = false;
        m_popupOpen = true;
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || opened) return;
            poll->stop();
            opened = true;
            // From here on what the item opens is closed as after any press.
            m_popupOpen = false;
            inMenu(menu);
            if (menu && QApplication::activePopupWidget() == menu) menu->close();
        });
        poll->start();
        const QPoint at = FirstRowPoint(g);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(g->viewport(), &e);
        QElapsedTimer t;
        t.start();
        while (!opened && t.elapsed() < 50) QTest::qWait(5);
        poll->stop();
        delete poll;
        m_popupOpen = false;
        while (QWidget* left = QApplication::activePopupWidget()) left->close();
        return opened;
    }

    // Runs one press of a grid (`doPress`), first with every question
    // declined, and once more accepted when it did nothing but ask.
    void GridPress(const QString& what, const std::function<bool()>& doPress)
    {
        m_action = what;
        Trace();
        for (const bool positive : {false, true}) {
            if (!m_current) return;
            if (!m_current->isVisible()) m_current->show();
            m_dialogs.positive = positive;
            m_dialogs.questions = m_dialogs.errors = 0;
            const bool pressed = doPress();
            QCoreApplication::processEvents();
            if (m_current && m_current->isVisible()) CheckFits(m_current, m_window);
            CloseStrays();
            if (pressed && !positive) ++m_actions;
            if (!pressed || m_dialogs.questions == 0 || m_dialogs.errors > 0) break;
        }
        m_dialogs.positive = false;
        if (m_current && !m_current->isVisible()) {
            m_current->show();
            Fill(m_current);
        }
    }

    // Every grid of `w`: each item of its pop-up menu that is not one of the
    // window's actions (those were pressed already), then a double-click on
    // its first row.
    void WalkGrids(QWidget* w)
    {
        std::set<QAction*> pressed;
        for (QAction* a : w->findChildren<QAction*>()) if (!a->objectName().isEmpty()) pressed.insert(a);
        for (const auto& [gridName, grid] : Grids(w)) {
            if (!m_current || !grid || !grid->isVisible()) continue;
            Fill(w);
            QStringList items;
            WithPopup(grid, [&](QMenu* m) {
                for (QAction* a : MenuItems(m))
                    if (!pressed.count(a)) items << a->text();
            });
            for (int i = 0; i < items.size(); ++i) {
                const QString text = items[i];
                GridPress(gridName + " pop-up › " + QString(text).remove(u'&'), [&] {
                    bool hit = false;
                    if (!grid) return false;
                    Fill(w);
                    WithPopup(grid, [&](QMenu* m) {
                        for (QAction* a : MenuItems(m)) {
                            if (a->text() != text || pressed.count(a)) continue;
                            hit = true;
                            if (m->actions().contains(a)) {
                                // As a user chooses it: the menu's exec()
                                // answers with the item.
                                m->setActiveAction(a);
                                QTest::keyClick(m, Qt::Key_Return);
                            } else {
                                while (QWidget* open = QApplication::activePopupWidget()) open->close();
                                a->trigger();
                            }
                            return;
                        }
                    });
                    return hit;
                });
                if (!m_current) return;
            }
            if (!grid || !grid->model() || grid->model()->rowCount() == 0) continue;
            GridPress(gridName + " double-click", [&] {
                if (!grid || !grid->isVisible() || !grid->model() || grid->model()->rowCount() == 0) return false;
                Fill(w);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, FirstRowPoint(grid));
                return true;
            });
        }
        m_action.clear();
    }

    // ---------------------------------------------------------------------

    // Opens `name` as a user would, and walks it once it shows.
    void WalkOne(const QString& name)
    {
        m_window = name;
        m_action.clear();
        Trace();
        bool done = false;
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* w = shell::Windows().Existing(name);
            if (!w || !w->isVisible() || done) return;
            poll->stop();
            done = true;
            WalkWindow(w);
        });
        poll->start();
        const auto& table = shell::MenuTable();
        const auto item = std::find_if(table.begin(), table.end(),
                                       [&](const shell::MenuItemDef& d) { return d.Target() == name; });
        if (item != table.end()) MenuForm->RunMenuItem(item->Name());
        else shell::ShowModal(shell::Windows().Window(name));
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 1000) QTest::qWait(10);
        poll->stop();
        delete poll;
        CloseStrays();
        if (!done) m_notShown << name;
    }

    testsupport::RecordedPrints m_prints{[]() -> TDM& { return shell::dataModule(); }};
    testsupport::RecordedVouchers m_vouchers;
    WalkDialogs m_dialogs;
    QTemporaryDir m_root;
    testsupport::TestDatabase m_db;
    QByteArray m_path;
    QTimer m_closer;
    QString m_window, m_action;
    QPointer<QWidget> m_current;
    QStringList m_faults;
    std::set<QString> m_faultsSeen;
    int m_windows = 0, m_actions = 0, m_subWindows = 0;
    QStringList m_notShown;
    bool m_popupOpen = false;
};

TEST_F(WindowWalk, EveryWindowOpensFitsAndTakesEveryPress)
{
    platform::ui::DialogServiceScope scope(&m_dialogs);
    m_dialogs.fault = [this](const QString& what) { Fault(what); };
    m_dialogs.shown = [this](const QString& text) {
        if (text == shell::NotAvailableNotice() && !NoticeAllowed(m_window, m_action))
            Fault("the press answers \"" + text + "\" (" + m_action + ")");
    };
    platform::ui::setEscapedExceptionObserver([this](const QString& text) { Fault("an exception left a handler: " + text); });
    platform::db::setRefusalObserver([this](const platform::db::DbError& e, const QByteArray& sql) {
        // A rule of the firm's data the program turns into its own refusal
        // (a check, a unique key, a trigger's refusal) is no fault here.
        const QString state = e.sqlState();
        if (state.startsWith("23") || state == "P0001" || state == "40001" || state == "40P01" || state == "55P03")
            return;
        Fault(QString("the server refused a statement (%1 %2): %3").arg(state, e.message(), QString::fromUtf8(sql.left(300))));
    });
    app::services().startLocalPgServer = [] {};
    app::services().stopLocalPgServer = [] {};
    app::services().startProcess = [](const QString&, const QStringList&) { return false; };
    app::services().downloadUpdater = [] { return false; };
    bool walked = false;
    QStringList slice;
    app::services().running = [&] {
        auto* login = new QTimer(qApp);
        login->setInterval(20);
        QObject::connect(login, &QTimer::timeout, [&, login] {
            TLoginForm* form = MenuForm ? MenuForm->LoginForm() : nullptr;
            if (form && form->isVisible() && !TLoginForm::LoggedIn()) {
                form->EditUserId->setEditText("admin");
                form->EditPass->setText("admin");
                form->Belepes->trigger();
                return;
            }
            if (!TLoginForm::LoggedIn() || !MenuForm || (form && form->isVisible())) return;
            login->stop();
            login->deleteLater();
            testsupport::TransactionWatch watch(mainConnectionOf(shell::dataModule()));
            CloseStrays();
            m_closer.setInterval(20);
            QObject::connect(&m_closer, &QTimer::timeout, [this] { CloseStrays(); });
            m_closer.start();
            slice = Slice();
            for (const QString& name : slice) {
                if (KnownFailures().count(name)) continue;
                WalkOne(name);
            }
            m_closer.stop();
            m_window = "TMenuForm";
            walked = true;
            m_dialogs.positive = true;
            MenuForm->MenuAction("Kilps1")->trigger();
        });
        login->start();
    };
    const int code = shell::ShellMain({"/LOCALNET"});
    platform::ui::setEscapedExceptionObserver({});
    platform::db::setRefusalObserver({});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(walked);
    std::cout << "walk " << qPrintable(qEnvironmentVariable("LUMARO_WALK_SLICE", "1/1")) << ": " << m_windows
              << " of " << slice.size() << " windows walked, " << m_actions << " actions and buttons pressed, "
              << m_dialogs.boxes << " boxes answered, " << m_subWindows << " sub-windows closed, "
              << KnownFailures().size() << " known failures, "
              << m_faults.size() << " faults" << std::endl;
    if (!m_notShown.isEmpty())
        std::cout << "  closed again before it could be walked: " << m_notShown.join(", ").toStdString() << '\n';
    for (const QString& f : m_faults) std::cout << "  " << f.toStdString() << '\n';
}

} // namespace
