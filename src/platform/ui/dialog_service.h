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
// sees. The service in use is process-wide: the default one (on screen when
// the program links the window side, platform/widgets) unless a test (or a
// batch run) installs another. Without a window side and without a service
// installed, a box is answered with its escape button.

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

// The buttons in the order boxes show them, with their captions ("&" marks
// the shortcut letter).
struct ButtonCaption {
    DialogButton button;
    const char* text;
};
inline constexpr ButtonCaption kButtonCaptions[] = {
    {DialogButton::Yes, "&Igen"},         {DialogButton::No, "&Nem"},         {DialogButton::Ok, "OK"},
    {DialogButton::Abort, "&Megszakítás"}, {DialogButton::Retry, "Ú&jra"},     {DialogButton::Ignore, "&Kihagyás"},
    {DialogButton::Cancel, "Mégse"},
};

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    QString text;
    QString caption;
    DialogButtons buttons = DialogButton::Ok;
    DialogButton defaultButton = DialogButton::NoButton; // none: the first button
};

// A question whose buttons are made at run time, one per caption.
struct ChoiceRequest {
    QString text;
    QString caption;
    QStringList buttons;
    int defaultIndex = 0;  // the button focused when the question opens
    // The window that asks on screen; returns the index chosen, -1 for none.
    // Empty: a plain box with the captions.
    std::function<int()> present;
};

// The index a caption stands for among the buttons: with equal captions the
// last one; -1 when none has it.
int lastIndexOfCaption(const QStringList& captions, const QString& caption);

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the box and returns the button chosen. A box closed without a
    // choice answers with its escape button (Cancel, else No, else Ok).
    virtual DialogButton show(const DialogRequest& request) = 0;
    // Asks a question with run-time buttons; the index of the button chosen,
    // -1 when closed without a choice. The default runs request.present
    // (nothing chosen without one).
    virtual int choose(const ChoiceRequest& request);
    // Told of every entry written to the program log (technical errors):
    // the on-screen service ignores it, a test script fails on it.
    virtual void logged(const QString& entry) { (void)entry; }
    // The warning sound of a refused keystroke or value: the on-screen
    // service beeps, the others are silent.
    virtual void beep() {}
};

// The escape answer of a set of buttons.
DialogButton escapeButton(DialogButtons buttons);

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

    // The next box is a question with run-time buttons answered by pressing
    // the button captioned `caption` (equal captions: the last one).
    ScriptedDialogService& expectChoice(const QString& text, const QString& caption, Match match = Match::Exact);
    // A log entry containing `text` is expected (once); any other fails.
    ScriptedDialogService& expectLog(const QString& text);
    // Qt warnings and critical messages fail while this service is in use
    // (the offscreen platform's notes about what it cannot do excepted).
    void setFailOnQtWarnings(bool on);

    DialogButton show(const DialogRequest& request) override;
    int choose(const ChoiceRequest& request) override;
    void logged(const QString& entry) override;

    // Every choice question asked, in order.
    const std::vector<ChoiceRequest>& choices() const { return m_choices; }
    ~ScriptedDialogService() override;

    // Every box shown, in order.
    const std::vector<DialogRequest>& shown() const { return m_shown; }
    // Descriptions of the unexpected boxes so far.
    const QStringList& failures() const { return m_failures; }
    // Texts of the expectations still waiting for their box.
    QStringList unanswered() const;
    // Called on each unexpected box (tests make it fail the test); the
    // default only records it.
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    // Records a failure and tells the failure handler.
    void fail(const QString& failure);

private:
    // An expected box; `choice` is the caption pressed on a question with
    // run-time buttons.
    struct Pending {
        Expectation e;
        QString choice;
    };
    const Pending* nextMatching(const QString& text, const QString& caption) const;
    std::deque<Pending> m_expected;
    std::vector<DialogRequest> m_shown;
    std::vector<ChoiceRequest> m_choices;
    QStringList m_expectedLog;
    QStringList m_failures;
    FailureHandler m_onFailure;
    bool m_watchingQt = false;
};

// Answers boxes from a script file, for processes that run without anyone
// at the screen. Each line of the UTF-8 file is the text of a box, a tab and
// the answer: a button ("Igen", "Nem", "OK", "Mégse", "Megszakítás",
// "Újra", "Kihagyás") or, for a question with run-time buttons, a caption.
// A text starting with "*" matches every box containing the rest; empty
// lines and lines starting with "#" are skipped. The first matching line
// answers; a box no line matches is answered with its escape button (a
// question with run-time buttons with no choice) and reported to the note
// handler, as is every log entry.
class ScriptFileDialogService : public DialogService {
public:
    using NoteHandler = std::function<void(const QString& note)>;
    // False (and no lines) when the file cannot be read.
    bool load(const QString& path);
    void loadText(const QString& text);
    void setNoteHandler(NoteHandler handler) { m_onNote = std::move(handler); }

    DialogButton show(const DialogRequest& request) override;
    int choose(const ChoiceRequest& request) override;
    void logged(const QString& entry) override;

    // Boxes no line answered, in order.
    const QStringList& unmatched() const { return m_unmatched; }

private:
    struct Line {
        QString text;
        bool contains = false;
        QString answer;
    };
    const Line* find(const QString& text) const;
    void note(const QString& text);
    std::vector<Line> m_lines;
    QStringList m_unmatched;
    NoteHandler m_onNote;
};

// The service in use.
DialogService& dialogService();
// The service used when none is installed (the window side installs the
// on-screen one); nullptr: boxes answered with their escape button.
void setDefaultDialogService(DialogService* service);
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

// Questions and warnings are for a window on screen: with `interactive`
// false no box is shown and the question answers `otherwise`. (Refusals
// are shown whatever the mode, through showMessage/showError.)
DialogButton askQuestionIf(bool interactive, const QString& text, DialogButton otherwise,
                           const QString& caption = {},
                           DialogButtons buttons = DialogButtons(DialogButton::Yes) | DialogButton::No,
                           DialogButton defaultButton = DialogButton::Yes);
void showWarningIf(bool interactive, const QString& text, const QString& caption = {});
// A question with run-time buttons through the service in use.
int choose(const ChoiceRequest& request);
// The warning sound through the service in use.
void beep();

} // namespace platform::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::ui::DialogButtons)
