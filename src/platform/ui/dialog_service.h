#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QtCore/QFlags>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::ui {

// Every message box and question of the program goes through one dialog
// service, so that tests can answer them and nothing blocks on a box nobody
// sees. The service in use is process-wide: the on-screen one unless a
// test (or a batch run) installs another.

enum class DialogKind { Message, Question, Warning, Error };

enum class DialogButton {
    NoButton = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString text;
    QString caption;
    DialogButtons buttons = DialogButton::Ok;
    DialogButton defaultButton = DialogButton::NoButton; // none: the first button
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the box and returns the button chosen. A box closed without a
    // choice answers with its escape button (Cancel, else No, else Ok).
    virtual DialogButton show(const DialogRequest& request) = 0;
};

// The escape answer of a set of buttons.
DialogButton escapeButton(DialogButtons buttons);

// QMessageBox on screen, Hungarian button texts.
class ScreenDialogService : public DialogService {
public:
    DialogButton show(const DialogRequest& request) override;
};

// Answers boxes from a script: each expected box in turn, by its text. A box
// that is not the next expected one is a failure (reported to the failure
// handler and answered with its escape button), and so is an expectation no
// box came for (see unanswered()).
class ScriptedDialogService : public DialogService {
public:
    enum class Match { Exact, Contains };
    struct Expectation {
        QString text;
        DialogButton answer = DialogButton::Ok;
        Match match = Match::Exact;
        QString caption; // empty: any caption
    };
    using FailureHandler = std::function<void(const QString& failure)>;

    ScriptedDialogService& expect(const QString& text, DialogButton answer = DialogButton::Ok,
                                  Match match = Match::Exact);
    ScriptedDialogService& expect(Expectation expectation);

    DialogButton show(const DialogRequest& request) override;

    // Every box shown, in order.
    const std::vector<DialogRequest>& shown() const { return m_shown; }
    // Descriptions of the unexpected boxes so far.
    const QStringList& failures() const { return m_failures; }
    // Texts of the expectations still waiting for their box.
    QStringList unanswered() const;
    // Called on each unexpected box (tests make it fail the test); the
    // default only records it.
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

private:
    std::deque<Expectation> m_expected;
    std::vector<DialogRequest> m_shown;
    QStringList m_failures;
    FailureHandler m_onFailure;
};

// The service in use.
DialogService& dialogService();
// Installs a service (nullptr: the on-screen one again). The caller keeps
// ownership and must reinstall the previous one before it goes away.
void setDialogService(DialogService* service);

// Installs a service for the lifetime of the scope, then the previous one.
class DialogServiceScope {
public:
    explicit DialogServiceScope(DialogService* service);
    ~DialogServiceScope();
    DialogServiceScope(const DialogServiceScope&) = delete;
    DialogServiceScope& operator=(const DialogServiceScope&) = delete;

private:
    DialogService* m_previous;
};

// The program's title (the application's display name).
QString applicationTitle();
// The caption of messages and questions without a caption of their own: the
// program's title followed by " dialog".
QString dialogCaption();

// Shortcuts with the program's captions; an empty caption takes the default:
// dialogCaption() for messages, warnings and questions, applicationTitle()
// for errors.
void showMessage(const QString& text, const QString& caption = {});
void showWarning(const QString& text, const QString& caption = {});
void showError(const QString& text, const QString& caption = {});
DialogButton askQuestion(const QString& text, const QString& caption = {},
                         DialogButtons buttons = DialogButtons(DialogButton::Yes) | DialogButton::No,
                         DialogButton defaultButton = DialogButton::Yes);
// A Yes/No question; true for Yes.
bool confirm(const QString& text, const QString& caption = {});

} // namespace platform::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::ui::DialogButtons)
