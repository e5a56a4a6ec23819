/*
 * Joins the window's line and remark controls to its session. Double clicks pass through two event
 * filters, one for the remark memos and one for the full name, while menu actions run through
 * runAction into the session's import and stock functions. Controls and actions are found by name,
 * and one that is not found is left out. The callbacks hold the session by reference, so it has to
 * live as long as they can be called.
 */
#include "documents/entry/window/raktarmozgas_form_line_tools.h"

#include <functional>

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "data/windows/rules/master_editor.h"
#include "documents/entry/session/document_lines.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/keszlet_kivezetes.h"
#include "documents/entry/session/megjegyzes_szerkesztes.h"
#include "documents/entry/session/ny_db_import.h"
#include "documents/entry/window/raktarmozgas_bizomanyos_valaszto_dialogus_form.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "masters/memo_editor_form.h"
#include "platform/ui/action_boundary.h"

namespace documents::entry {

namespace {

// The read-only look of the line's full name ($BFFFFF).
const QColor kNevTeljesCsakOlvashato(0xFF, 0xFF, 0xBF);

// Changes the Base role on a copy of the palette and sets the copy back, so the text and selection
// colours stay as they were.
void nevTeljesSzin(QLineEdit* edit, const QColor& szin)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, szin);
    edit->setPalette(p);
}

// Double clicks on the remark memos.
class SorEszkozSzuro : public QObject {
public:
    // The form is parent as well as target, so one filter can watch several memos and goes away
    // together with the form.
    explicit SorEszkozSzuro(TRaktarmozgasForm& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || e->type() != QEvent::MouseButtonDblClick) return false;
        // A memo's clicks land on its viewport.
        QWidget* control = w;
        // Qt gives every scroll area's viewport this same name, so the field can only be told from
        // the parent: a click in DBMemo_zaradek arrives on the viewport and is resolved to
        // "DBMemo_zaradek".
        if (w->objectName() == QLatin1String("qt_scrollarea_viewport") && w->parentWidget()) control = w->parentWidget();
        const QString name = control->objectName();
        // A control that is not a remark field keeps its normal double click.
        if (!megjegyzesMezo(name)) return false;
        memoSzerkesztes(name);
        // Swallows the click, so the memo does not also select the word under the mouse.
        return true;
    }

private:
    void memoSzerkesztes(const QString& control)
    {
        DocumentSession& s = m_form.session();
        TRaktarmozgasForm* form = &m_form;
        platform::ui::runAction([&] {
            // The session side supplies the lines, heading and snippets, and the window supplies
            // only the dialog. The lines come by reference, so the edited text travels back
            // through them.
            megjegyzesSzerkesztes(s, control, [form](QStringList& lines, const QString& heading, const QStringList& snippets) {
                return TMemo_editorForm::edit(lines, heading, snippets, form);
            });
        });
    }

    TRaktarmozgasForm& m_form;
};

// The full name's double clicks and the focus leaving it.
class NevTeljesSzuro : public QObject {
public:
    // The edit owns the filter. The second control is only compared by address and may be null.
    NevTeljesSzuro(QLineEdit* nev, std::function<bool()> szerkesztheto, QWidget* masik)
        : QObject(nev), m_nev(nev), m_masik(masik), m_szerkesztheto(std::move(szerkesztheto))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != m_nev && watched != m_masik) return false;
        if (e->type() == QEvent::MouseButtonDblClick) {
            // The condition is asked at every double click, so it follows the document's present
            // state and not the state when the filter was installed.
            if (m_szerkesztheto()) {
                nevTeljesSzin(m_nev, Qt::white);
                m_nev->setReadOnly(false);
                m_nev->selectAll();
            }
            // On the name itself the click is swallowed even when editing is refused; otherwise
            // the edit's own word selection would replace the selectAll above. On the other
            // control it goes on to that control's own handling.
            return watched == m_nev;
        }
        // Losing the focus on either watched control locks the name, whatever the reason, so
        // switching to another window does it too. The event still reaches the control.
        if (e->type() == QEvent::FocusOut) {
            m_nev->setReadOnly(true);
            nevTeljesSzin(m_nev, kNevTeljesCsakOlvashato);
        }
        return false;
    }

private:
    QLineEdit* m_nev;
    QWidget* m_masik;
    std::function<bool()> m_szerkesztheto;
};

} // namespace

void nevTeljesSzerkesztes(QLineEdit* nev, std::function<bool()> szerkesztheto, QWidget* masik)
{
    // The filter only reacts to events, so the locked look has to be set here for the time before
    // the first one.
    nev->setReadOnly(true);
    nevTeljesSzin(nev, kNevTeljesCsakOlvashato);
    auto* szuro = new NevTeljesSzuro(nev, std::move(szerkesztheto), masik);
    nev->installEventFilter(szuro);
    if (masik) masik->installEventFilter(szuro);
}

void attachLineTools(TRaktarmozgasForm& form)
{
    DocumentSession& s = form.session();

    // One picker for the window's life; its inputs are set before each showing.
    auto* valaszto = new Traktarmozgas_bizomanyos_valaszto_dialogusForm(s.dm(), s.connection(), &form);
    // The session keeps this callback with a bare pointer to the picker, so it must not be called
    // once the picker is destroyed.
    s.lines().tetelDialogusok.bizomanyos = [valaszto](int partnerKod, int forrasRaktarKod, int tetelKod) {
        return valaszto->valaszt(partnerKod, forrasRaktarKod, tetelKod);
    };

    auto* szuro = new SorEszkozSzuro(form);
    for (const char* name : {"DBMemoMegjegyzes", "DBMemo_megjegyzes", "DBMemo_megjegyzes_csak_komissio", "DBMemo_zaradek"})
        if (auto* memo = qobject_cast<QPlainTextEdit*>(form.control(QString::fromLatin1(name))))
            memo->viewport()->installEventFilter(szuro);
    // The printed name opens while the document has lines; a double click
    // on the ledger account opens it too.
    if (auto* nev = qobject_cast<QLineEdit*>(form.control(QStringLiteral("DBEdit_Nev_teljes"))))
        nevTeljesSzerkesztes(nev, [&s] { return s.model().hasLines(); }, form.control(QStringLiteral("DBEdit_fokszam")));

    // Each trigger runs inside runAction, and the form as context object ends the connection when
    // it is destroyed.
    auto action = [&form](const char* name, std::function<void()> run) {
        if (QAction* a = form.action(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, &form, [run = std::move(run)] { platform::ui::runAction(run); });
    };
    action("NyDbImport", [&s] { NyDbImport(s); });
    // The spreadsheet import writes lines through the document's own line
    // handling (each line filled from its item code); the totals are worked
    // out once, when it is over, whether it ran through or stopped.
    action("Import", [&s] {
        // The runner is looked up when the action is triggered. If none is set, the user is told
        // and the action ends before the guard exists, so the totals are not recalculated.
        const master::ImportRunner& run = master::importRunner();
        if (!run) {
            DocumentSession::nemElerheto();
            return;
        }
        master::ImportRequest r;
        // The request carries the address of the live line table, not a copy.
        r.dataset = &s.model().MemoryTable;
        // The guard must stand before run(r), so that it fires on a normal return and on an
        // exception alike. It has its own runAction because an exception leaving a destructor
        // during unwinding would end the program.
        const auto totals = qScopeGuard([&s] { platform::ui::runAction([&s] { s.lines().RefreshOsszeg(); }); });
        run(r);
    });
    action("Keszlet_teljes_kivezetesenek_elokeszitese", [&s] { Keszlet_teljes_kivezetesenek_elokeszitese(s); });
}

} // namespace documents::entry
