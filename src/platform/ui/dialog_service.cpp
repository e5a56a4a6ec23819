/*
 * Sends boxes and questions through a replaceable service and supplies two services that answer
 * without a person, one from expectations queued in code and one from lines of text. The shortcut
 * functions build a request, fill in a missing caption and pass it to dialogService(), which takes
 * the installed service, else the default one, else one giving escape answers. The scripted
 * service uses up its box expectations from front to back, while the file-based one keeps its
 * lines and can use them again. The global pointers do not own their services, so a service must
 * outlive the time it is installed.
 */
#include "platform/ui/dialog_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QtGlobal>

namespace platform::ui {

namespace {

// Null means that none is installed, and dialogService() then turns to g_default through
// fallbackService().
DialogService* g_service = nullptr;
DialogService* g_default = nullptr;

// Without a window side: nobody to ask, every box takes its escape answer.
class UnattendedService : public DialogService {
public:
    // choose() is not overridden, so a question that brings its own present function still runs
    // it; others give -1.
    DialogButton show(const DialogRequest& request) override { return escapeButton(request.buttons); }
};

DialogService& fallbackService()
{
    if (g_default) return *g_default;
    static UnattendedService service;
    return service;
}

QString kindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message: return QStringLiteral("message");
    case DialogKind::Question: return QStringLiteral("question");
    case DialogKind::Warning: return QStringLiteral("warning");
    case DialogKind::Error: return QStringLiteral("error");
    }
    return {};
}

QString describe(const DialogRequest& r)
{
    // The arg() overload with several strings fills all places in one pass, so a "%1" inside the
    // box text is left alone.
    return QStringLiteral("%1 box \"%2\" (caption \"%3\")").arg(kindName(r.kind), r.text, r.caption);
}

QString buttonText(const ButtonCaption& b)
{
    // Turns "&Igen" into "Igen", the form in which script files name the button.
    return QString::fromUtf8(b.text).remove(u'&');
}

// The scripted service that turns Qt warnings into failures, and the
// handler that was installed before it.
ScriptedDialogService* g_qtWatcher = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Only warnings and critical messages count as failures. Whatever the type, the message is also
// passed on to the earlier handler, so normal output is kept.
void watchQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_qtWatcher && (type == QtWarningMsg || type == QtCriticalMsg)
        // The offscreen platform notes what it cannot do; that is no fault.
        && !message.startsWith(QLatin1String("This plugin does not support")))
        g_qtWatcher->fail(QStringLiteral("Qt warning: ") + message);
    if (g_previousHandler) g_previousHandler(type, context, message);
}

} // namespace

int lastIndexOfCaption(const QStringList& captions, const QString& caption)
{
    // The loop runs to the end so that the last of several equal captions wins: "A" in {"A", "B",
    // "A"} gives 2.
    int found = -1;
    for (int i = 0; i < captions.size(); ++i)
        if (captions.at(i) == caption) found = i;
    return found;
}

int DialogService::choose(const ChoiceRequest& request)
{
    return request.present ? request.present() : -1;
}

DialogButton escapeButton(DialogButtons buttons)
{
    // The order decides when several are offered: Yes, No and Cancel give Cancel, while Yes and No
    // give No. A set with none of the three tested buttons, even an empty one, gives Ok.
    if (buttons.testFlag(DialogButton::Cancel)) return DialogButton::Cancel;
    if (buttons.testFlag(DialogButton::No)) return DialogButton::No;
    if (buttons.testFlag(DialogButton::Abort)) return DialogButton::Abort;
    return DialogButton::Ok;
}

// ---------------------------------------------------------------- scripted

ScriptedDialogService& ScriptedDialogService::expect(const QString& text, DialogButton answer, Match match)
{
    Expectation e;
    e.text = text;
    e.answer = answer;
    e.match = match;
    return expect(std::move(e));
}

ScriptedDialogService& ScriptedDialogService::expect(Expectation expectation)
{
    // Boxes and choice questions share this one queue, so they must be expected in the order in
    // which they will appear together.
    m_expected.push_back({std::move(expectation), {}});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::expectChoice(const QString& text, const QString& caption, Match match)
{
    Expectation e;
    e.text = text;
    e.match = match;
    // The answer button keeps its default here; choose() reads only the caption stored beside the
    // expectation.
    m_expected.push_back({std::move(e), caption});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::expectLog(const QString& text)
{
    m_expectedLog << text;
    return *this;
}

void ScriptedDialogService::setFailOnQtWarnings(bool on)
{
    // Switching on twice must not install the handler again: it would be recorded as its own
    // predecessor and call itself without end.
    if (on == m_watchingQt) return;
    m_watchingQt = on;
    if (on) {
        g_qtWatcher = this;
        g_previousHandler = qInstallMessageHandler(watchQtMessages);
    } else if (g_qtWatcher == this) {
        qInstallMessageHandler(g_previousHandler);
        g_qtWatcher = nullptr;
        g_previousHandler = nullptr;
    }
}

ScriptedDialogService::~ScriptedDialogService()
{
    // The Qt message handler holds a plain pointer to this object, so it has to be removed before
    // the object goes.
    setFailOnQtWarnings(false);
}

void ScriptedDialogService::fail(const QString& failure)
{
    // Recorded before the handler runs, so failures() already contains the text when the handler
    // looks at it.
    m_failures << failure;
    if (m_onFailure) m_onFailure(failure);
}

const ScriptedDialogService::Pending* ScriptedDialogService::nextMatching(const QString& text,
                                                                         const QString& caption) const
{
    // Only the front expectation is considered; a match further back does not count, which is what
    // enforces the order. The returned pointer refers into the queue and is valid only until that
    // entry is popped.
    if (m_expected.empty()) return nullptr;
    const Expectation& e = m_expected.front().e;
    const bool textMatches = e.match == Match::Exact ? text == e.text : text.contains(e.text);
    const bool captionMatches = e.caption.isEmpty() || e.caption == caption;
    return textMatches && captionMatches ? &m_expected.front() : nullptr;
}

DialogButton ScriptedDialogService::show(const DialogRequest& request)
{
    m_shown.push_back(request);
    if (const Pending* p = nextMatching(request.text, request.caption)) {
        // Copied first, because p points into the entry that pop_front() destroys.
        const DialogButton answer = p->e.answer;
        m_expected.pop_front();
        return answer;
    }
    QString failure = QStringLiteral("unexpected ") + describe(request);
    if (!m_expected.empty())
        failure += QStringLiteral("; expected \"%1\"").arg(m_expected.front().e.text)
            + (m_expected.front().e.caption.isEmpty()
                   ? QString()
                   : QStringLiteral(" (caption \"%1\")").arg(m_expected.front().e.caption));
    // The expectation at the front stays queued, so a later box can still meet it; otherwise
    // unanswered() lists it.
    fail(failure);
    return escapeButton(request.buttons);
}

int ScriptedDialogService::choose(const ChoiceRequest& request)
{
    m_choices.push_back(request);
    if (const Pending* p = nextMatching(request.text, request.caption)) {
        // A caption the question does not offer gives -1, the same result as closing it without a
        // choice.
        const int index = lastIndexOfCaption(request.buttons, p->choice);
        m_expected.pop_front();
        return index;
    }
    QString failure = QStringLiteral("unexpected question \"%1\" with buttons %2")
                          .arg(request.text, request.buttons.join(QStringLiteral(" | ")));
    if (!m_expected.empty()) failure += QStringLiteral("; expected \"%1\"").arg(m_expected.front().e.text);
    fail(failure);
    return -1;
}

void ScriptedDialogService::logged(const QString& entry)
{
    // Unlike boxes, log entries may come in any order. The first expected text contained in the
    // entry is used up, so two equal entries need two expectations.
    for (int i = 0; i < m_expectedLog.size(); ++i)
        if (entry.contains(m_expectedLog.at(i))) {
            m_expectedLog.removeAt(i);
            return;
        }
    fail(QStringLiteral("unexpected log entry \"%1\"").arg(entry));
}

QStringList ScriptedDialogService::unanswered() const
{
    QStringList out;
    for (const Pending& p : m_expected) out << p.e.text;
    for (const QString& t : m_expectedLog) out << QStringLiteral("log: ") + t;
    return out;
}

// ---------------------------------------------------------------- script file

bool ScriptFileDialogService::load(const QString& path)
{
    // Cleared before the file is opened, so a failed load does not leave the lines of an earlier
    // one in force.
    m_lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    loadText(QString::fromUtf8(f.readAll()));
    return true;
}

void ScriptFileDialogService::loadText(const QString& text)
{
    m_lines.clear();
    for (QString raw : text.split(u'\n')) {
        // Files with CRLF line ends leave a carriage return after the split at the newline.
        if (raw.endsWith(u'\r')) raw.chop(1);
        if (raw.trimmed().isEmpty() || raw.startsWith(u'#')) continue;
        // Splitting at the last tab lets the box text contain tabs itself; a line without any tab
        // is skipped. Since a line ends at a newline, a box text with line breaks can only be
        // matched by a "*" line holding part of it.
        const int tab = raw.lastIndexOf(u'\t');
        if (tab < 0) continue;
        Line l;
        l.text = raw.left(tab);
        l.answer = raw.mid(tab + 1).trimmed();
        // "*Delete", a tab and "Igen" become the text "Delete" with contains set and the answer
        // "Igen". A lone "*" before the tab leaves an empty text, which matches every box.
        if (l.text.startsWith(u'*')) {
            l.contains = true;
            l.text.remove(0, 1);
        }
        m_lines.push_back(l);
    }
}

const ScriptFileDialogService::Line* ScriptFileDialogService::find(const QString& text) const
{
    // Lines are tried in file order, so a specific line must stand before a "*" line that would
    // also match. The pointer is valid until lines are loaded again.
    for (const Line& l : m_lines)
        if (l.contains ? text.contains(l.text) : text == l.text) return &l;
    return nullptr;
}

void ScriptFileDialogService::note(const QString& text)
{
    if (m_onNote) m_onNote(text);
}

DialogButton ScriptFileDialogService::show(const DialogRequest& request)
{
    // A request without buttons is treated as having Ok alone.
    const DialogButtons buttons = request.buttons ? request.buttons : DialogButtons(DialogButton::Ok);
    if (const Line* l = find(request.text))
        for (const ButtonCaption& b : kButtonCaptions)
            if (buttons.testFlag(b.button) && buttonText(b).compare(l->answer, Qt::CaseInsensitive) == 0)
                return b.button;
    // Reached also when a line matched but its answer names a button this box does not offer;
    // later lines are not tried then.
    m_unmatched << request.text;
    note(describe(request));
    return escapeButton(buttons);
}

int ScriptFileDialogService::choose(const ChoiceRequest& request)
{
    if (const Line* l = find(request.text)) {
        // Captions of run-time buttons are compared exactly, including case and any "&", unlike
        // the fixed buttons in show().
        const int index = lastIndexOfCaption(request.buttons, l->answer);
        if (index >= 0) return index;
    }
    m_unmatched << request.text;
    note(QStringLiteral("question \"%1\" with buttons %2").arg(request.text, request.buttons.join(QStringLiteral(" | "))));
    return -1;
}

void ScriptFileDialogService::logged(const QString& entry)
{
    note(QStringLiteral("log: ") + entry);
}

// ---------------------------------------------------------------- registry

DialogService& dialogService() { return g_service ? *g_service : fallbackService(); }

void setDefaultDialogService(DialogService* service) { g_default = service; }

void setDialogService(DialogService* service) { g_service = service; }

DialogServiceScope::DialogServiceScope(DialogService* service)
    : m_previous(g_service)
{
    // Scopes may be nested if they end in reverse order, since each puts back what it found.
    // Passing nullptr selects the fallback for the duration of the scope.
    g_service = service;
}

DialogServiceScope::~DialogServiceScope() { g_service = m_previous; }

// ---------------------------------------------------------------- shortcuts

QString applicationTitle()
{
    // QGuiApplication's display name, read as a property: the rules side
    // links no GUI module.
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, or with an empty display name, the title falls back to
    // applicationName().
    const QString display = app ? app->property("applicationDisplayName").toString() : QString();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

QString dialogCaption() { return applicationTitle() + QStringLiteral(" dialog"); }

namespace {

DialogButton ask(DialogKind kind, const QString& text, const QString& caption, DialogButtons buttons,
                 DialogButton defaultButton)
{
    DialogRequest r;
    r.kind = kind;
    r.text = text;
    // With the title "Demo", an error without a caption is headed "Demo" and the other kinds "Demo
    // dialog".
    r.caption = !caption.isEmpty() ? caption : kind == DialogKind::Error ? applicationTitle() : dialogCaption();
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return dialogService().show(r);
}

} // namespace

void showMessage(const QString& text, const QString& caption)
{
    ask(DialogKind::Message, text, caption, DialogButton::Ok, DialogButton::Ok);
}

void showWarning(const QString& text, const QString& caption)
{
    ask(DialogKind::Warning, text, caption, DialogButton::Ok, DialogButton::Ok);
}

void showError(const QString& text, const QString& caption)
{
    ask(DialogKind::Error, text, caption, DialogButton::Ok, DialogButton::Ok);
}

DialogButton askQuestion(const QString& text, const QString& caption, DialogButtons buttons, DialogButton defaultButton)
{
    return ask(DialogKind::Question, text, caption, buttons, defaultButton);
}

bool confirm(const QString& text, const QString& caption)
{
    // Every answer but Yes counts as a refusal, including the escape answer No of an unattended
    // run.
    return askQuestion(text, caption) == DialogButton::Yes;
}

DialogButton askQuestionIf(bool interactive, const QString& text, DialogButton otherwise, const QString& caption,
                           DialogButtons buttons, DialogButton defaultButton)
{
    // When not interactive the service is never contacted, so a scripted service neither records
    // the question nor uses up an expectation.
    return interactive ? askQuestion(text, caption, buttons, defaultButton) : otherwise;
}

void showWarningIf(bool interactive, const QString& text, const QString& caption)
{
    if (interactive) showWarning(text, caption);
}

void beep() { dialogService().beep(); }

int choose(const ChoiceRequest& request)
{
    // The caller's request is const, so a copy receives the default caption; its present function
    // is carried along.
    ChoiceRequest r = request;
    if (r.caption.isEmpty()) r.caption = dialogCaption();
    return dialogService().choose(r);
}

} // namespace platform::ui
