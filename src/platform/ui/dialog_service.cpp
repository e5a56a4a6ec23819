#include "platform/ui/dialog_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtGlobal>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace platform::ui {

namespace {

DialogService* g_service = nullptr;

DialogService& screenService()
{
    static ScreenDialogService service;
    return service;
}

struct ButtonInfo {
    DialogButton button;
    QMessageBox::ButtonRole role;
    const char* text;
};

// In the order the boxes show them.
const ButtonInfo kButtons[] = {
    {DialogButton::Yes, QMessageBox::YesRole, "&Igen"},
    {DialogButton::No, QMessageBox::NoRole, "&Nem"},
    {DialogButton::Ok, QMessageBox::AcceptRole, "OK"},
    {DialogButton::Abort, QMessageBox::RejectRole, "&Megszakítás"},
    {DialogButton::Retry, QMessageBox::AcceptRole, "Ú&jra"},
    {DialogButton::Ignore, QMessageBox::AcceptRole, "&Kihagyás"},
    {DialogButton::Cancel, QMessageBox::RejectRole, "Mégse"},
};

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
    return QStringLiteral("%1 box \"%2\" (caption \"%3\")").arg(kindName(r.kind), r.text, r.caption);
}

} // namespace

DialogButton escapeButton(DialogButtons buttons)
{
    if (buttons.testFlag(DialogButton::Cancel)) return DialogButton::Cancel;
    if (buttons.testFlag(DialogButton::No)) return DialogButton::No;
    if (buttons.testFlag(DialogButton::Abort)) return DialogButton::Abort;
    return DialogButton::Ok;
}

// ---------------------------------------------------------------- on screen

DialogButton ScreenDialogService::show(const DialogRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    switch (request.kind) {
    case DialogKind::Message: box.setIcon(QMessageBox::NoIcon); break;
    case DialogKind::Question: box.setIcon(QMessageBox::Question); break;
    case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    box.setTextFormat(Qt::PlainText);
    const DialogButtons buttons = request.buttons ? request.buttons : DialogButtons(DialogButton::Ok);
    std::vector<std::pair<QAbstractButton*, DialogButton>> made;
    for (const ButtonInfo& b : kButtons) {
        if (!buttons.testFlag(b.button)) continue;
        QPushButton* pb = box.addButton(QString::fromUtf8(b.text), b.role);
        made.emplace_back(pb, b.button);
        if (b.button == request.defaultButton) box.setDefaultButton(pb);
    }
    const DialogButton escape = escapeButton(buttons);
    for (const auto& [pb, which] : made)
        if (which == escape) box.setEscapeButton(pb);
    box.exec();
    for (const auto& [pb, which] : made)
        if (box.clickedButton() == pb) return which;
    return escape;
}

// ---------------------------------------------------------------- scripted

ScriptedDialogService& ScriptedDialogService::expect(const QString& text, DialogButton answer, Match match)
{
    return expect(Expectation{text, answer, match, {}});
}

ScriptedDialogService& ScriptedDialogService::expect(Expectation expectation)
{
    m_expected.push_back(std::move(expectation));
    return *this;
}

DialogButton ScriptedDialogService::show(const DialogRequest& request)
{
    m_shown.push_back(request);
    if (!m_expected.empty()) {
        const Expectation& e = m_expected.front();
        const bool textMatches = e.match == Match::Exact ? request.text == e.text : request.text.contains(e.text);
        const bool captionMatches = e.caption.isEmpty() || e.caption == request.caption;
        if (textMatches && captionMatches) {
            const DialogButton answer = e.answer;
            m_expected.pop_front();
            return answer;
        }
    }
    QString failure = QStringLiteral("unexpected ") + describe(request);
    if (!m_expected.empty())
        failure += QStringLiteral("; expected \"%1\"").arg(m_expected.front().text)
            + (m_expected.front().caption.isEmpty() ? QString()
                                                    : QStringLiteral(" (caption \"%1\")").arg(m_expected.front().caption));
    m_failures << failure;
    if (m_onFailure) m_onFailure(failure);
    return escapeButton(request.buttons);
}

QStringList ScriptedDialogService::unanswered() const
{
    QStringList out;
    for (const Expectation& e : m_expected) out << e.text;
    return out;
}

// ---------------------------------------------------------------- registry

DialogService& dialogService() { return g_service ? *g_service : screenService(); }

void setDialogService(DialogService* service) { g_service = service; }

DialogServiceScope::DialogServiceScope(DialogService* service)
    : m_previous(g_service)
{
    g_service = service;
}

DialogServiceScope::~DialogServiceScope() { g_service = m_previous; }

// ---------------------------------------------------------------- shortcuts

QString applicationTitle()
{
    const QString display = QGuiApplication::applicationDisplayName();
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
    return askQuestion(text, caption) == DialogButton::Yes;
}

} // namespace platform::ui
