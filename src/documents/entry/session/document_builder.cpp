// Documents made by other windows: each build has a document-entry session
// of its own (with a window of its own when the user finishes it), never the
// document a user has open.

#include "documents/entry/session/document_builder.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include <QtCore/QScopeGuard>

#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/document_builder.h"
#include "data/dm_storno_tx.h"
#include "data/owner_switches.h"
#include "documents/entry/session/db_names.h"
#include "documents/entry/session/document_session.h"
#include "documents/entry/session/entry_windows.h"
#include "documents/entry/session/megjegyzes_szerkesztes.h"
#include "platform/db/db_error.h"
#include "platform/db/scoped_detach.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/held_dialogs.h"

namespace documents::entry {

namespace {

// Passes every box on and remembers the text of the last one that was not a
// question: the refusal a finishing step showed. A save stopped by a question
// nobody at a window could answer shows no refusal of its own: the question,
// when it was the last box, is the reason (see `reason`).
class RefusalRecorder : public platform::ui::DialogService {
public:
    // The service in force at construction becomes the next one in the chain, so the recorder has
    // to be built before the DialogServiceScope that installs it. Callers declare them in that
    // order, and destruction in reverse takes the recorder out of use before it dies.
    explicit RefusalRecorder(QString& last)
        : m_next(platform::ui::dialogService())
        , m_last(last)
    {
    }
    platform::ui::DialogButton show(const platform::ui::DialogRequest& r) override
    {
        // Set anew by each box: a message shown after a question turns the flag off again, so that
        // message stays the refusal.
        m_questionLast = r.kind == platform::ui::DialogKind::Question;
        if (m_questionLast) m_question = r.text;
        else m_last = r.text;
        return m_next.show(r);
    }
    int choose(const platform::ui::ChoiceRequest& r) override { return m_next.choose(r); }
    void logged(const QString& entry) override { m_next.logged(entry); }

    // Gives the result through; a refused one (key 0) ended by a question
    // carries that question's text as its refusal.
    TBizonylat reason(const TBizonylat& saved)
    {
        // For example, a message "A" followed by a question "B?" and a result with key 0 leaves
        // "B?" as the refusal; with key 15 the text stays "A".
        if (saved.kod == 0 && m_questionLast) m_last = m_question;
        return saved;
    }

private:
    platform::ui::DialogService& m_next;
    // Refers to the builder's m_refusal, so the text outlives the recorder, which lasts for one
    // save only.
    QString& m_last;
    QString m_question;
    bool m_questionLast = false;
};

// Keeps the session's date handlers off for as long as the guard lives; the one flag is passed for
// both arguments of the session's own guard.
class DateGuard : public docbuild::DocumentBuilder::Guard {
public:
    DateGuard(DocumentSession& s, bool mind) : m_off(s, mind, mind) {}

private:
    DocumentSession::DatumKezelokLeveve m_off;
};

// Lets a caller post many lines without the afterPost handler running for each, then makes up for
// it with one total at the end. It holds a reference to the session, so it must be gone before the
// builder is opened again or destroyed.
class LinePostGuard : public docbuild::DocumentBuilder::Guard {
public:
    explicit LinePostGuard(DocumentSession& s) : m_s(s) { m_detach.emplace(s.model().MemoryTable.events().afterPost); }
    ~LinePostGuard() override
    {
        // The handler goes back before the total is refreshed, so the table is in its normal state
        // by then. The refresh runs inside runAction because an exception leaving a destructor
        // would end the program.
        m_detach.reset();
        platform::ui::runAction([this] { m_s.lines().RefreshOsszeg(); });
    }

private:
    DocumentSession& m_s;
    std::optional<platform::db::ScopedDetach<platform::db::Dataset::Event>> m_detach;
};

// Works on one session at a time, owned either by the window (openInteractive) or by the builder
// itself (openAutomatic). One of the two must be called first: most other calls go through
// session(), which throws until then.
class SessionDocumentBuilder : public docbuild::DocumentBuilder {
public:
    explicit SessionDocumentBuilder(TDM& dm) : m_dm(dm) {}
    ~SessionDocumentBuilder() override { reset(); }

    void openInteractive(int kind) override
    {
        // Drops the previous document before the window check, so a failed open leaves the builder
        // empty rather than on the old session.
        reset();
        if (!entryWindows().builderWindow)
            throw std::logic_error("document builder: no document window in this program");
        m_form = entryWindows().builderWindow(m_dm);
        DocumentSession& s = m_form->session();
        m_s = &s;
        s.installActionHandlers();
        s.reloadSettings();
        s.KeszpenzFizmodKod = dminfo::GetKpFizmodKod(mainConnectionOf(m_dm));
        // Only tables not yet active are opened; the type button and the clearing below then find
        // all five ready.
        for (platform::db::MemTable* t :
             {&s.model().FejMemoryTable, &s.model().MemoryTable, &s.model().EgyediMemoryTable, &s.model().PolcMemoryTable, &s.model().TermekdijMemoryTable})
            if (!t->isActive()) t->open();
        s.KulsoFeltoltes = true;
        m_form->pressTypeButton(kind);
        // Comes after the type button, so temporary rows left by choosing the type do not mix with
        // the caller's lines.
        s.ClearTempTable();
    }

    // Builds a session without a window: m_form stays null, so showModal returns an empty result
    // and the document is saved with Rogzites or saveInCallerTransaction.
    void openAutomatic(int kind) override
    {
        reset();
        m_own = std::make_unique<DocumentSession>(m_dm);
        DocumentSession& s = *m_own;
        m_s = &s;
        s.installActionHandlers();
        // Most builds end with their one save: a next document's empty
        // header is read only when this builder is used again.
        s.UresBizonylatIgenyre = true;
        s.AblakNelkul = true;
        s.pressTypeButton(kind);
        // Set after the type button, so this value stands whatever the type chose. A caller that
        // wants the mode on calls setBizomanyosMod after opening.
        s.BizomanyosMod = false;
        // With no window to raise them, the show and timer steps are called by hand, in this
        // order.
        s.FormShow();
        s.Timer5Timer();
    }

    // The table belongs to the current session: do not keep the reference across another open
    // call, which destroys that session.
    platform::db::MemTable& FejMemoryTable() override { return session().model().FejMemoryTable; }
    platform::db::MemTable& MemoryTable() override { return session().model().MemoryTable; }
    platform::db::MemTable& EgyediMemoryTable() override { return session().model().EgyediMemoryTable; }
    platform::db::MemTable& PolcMemoryTable() override { return session().model().PolcMemoryTable; }
    platform::db::MemTable& TermekdijMemoryTable() override { return session().model().TermekdijMemoryTable; }

    std::unique_ptr<Guard> detachDateHandlers(bool mind) override
    {
        return std::make_unique<DateGuard>(session(), mind);
    }
    std::unique_ptr<Guard> detachLinePostHandler() override { return std::make_unique<LinePostGuard>(session()); }

    void addLine(int tetelKod, const Decimal& mennyiseg, const std::optional<Decimal>& osszeg,
                 const QList<docbuild::EgyediSor>& egyedi) override
    {
        DocumentSession& s = session();
        platform::db::MemTable& t = s.model().MemoryTable;
        platform::db::MemTable& e = s.model().EgyediMemoryTable;
        t.checkBrowseMode();
        t.append();
        // The new line has its key before it is posted. The unit rows are tied to it through
        // rm_kod, and the cleanup below finds them by it.
        const qlonglong kod = t.fieldByName(QStringLiteral("kod")).asInteger();
        try {
            QString progress;
            // Item data is filled in first, so that the caller's quantity and amount, set
            // afterwards, are not overwritten by it.
            s.lines().GetTetelData(tetelKod, progress);
            t.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(mennyiseg);
            const QString amountField = s.profile().amountField;
            // Without an amount, or for a profile that has no amount field, the line keeps the
            // amount it already has.
            if (osszeg && !amountField.isEmpty()) t.fieldByName(amountField).setAsDecimal(*osszeg);
            if (!egyedi.isEmpty()) {
                // The units point to the line before its post, so that the post
                // makes no unit row of its own.
                Decimal osszes;
                // Units of 1.5 and 2 give two rows with this line's key, and the line gets egyedi
                // 1 and egyed_mennyiseg 3.5.
                for (const docbuild::EgyediSor& sor : egyedi) {
                    e.append();
                    e.fieldByName(QStringLiteral("rm_kod")).setAsInteger(kod);
                    e.fieldByName(QStringLiteral("egyedi_azonosito")).setAsString(sor.egyedi_azonosito);
                    e.fieldByName(QStringLiteral("Mennyiseg")).setAsDecimal(sor.Mennyiseg);
                    e.post();
                    osszes = osszes + sor.Mennyiseg;
                }
                t.fieldByName(QStringLiteral("egyedi")).setAsInteger(1);
                t.fieldByName(QStringLiteral("egyed_mennyiseg")).setAsDecimal(osszes);
            }
            t.post();
        } catch (...) {
            // A refused line leaves nothing behind.
            if (t.isActive() && t.state() != DatasetState::Browse) t.cancel();
            if (e.isActive()) {
                if (e.state() != DatasetState::Browse) e.cancel();
                e.first();
                // Deleting brings the next row under the cursor, so the loop steps on only when it
                // keeps a row. With kod 7 and rows 7, 7, 8 it deletes twice, then moves past 8;
                // stepping after each delete would miss the second 7.
                while (!e.eof()) {
                    if (e.fieldByName(QStringLiteral("rm_kod")).asInteger() == kod) e.deleteRecord();
                    else e.next();
                }
            }
            throw;
        }
    }

    void TetelekElore(const QList<int>& tetelKodok) override { session().lines().TetelekElore(tetelKodok); }
    std::optional<Decimal> SzabadKeszletElore(int tetelKod) override
    {
        return session().lines().eloreOlvasottSzabad(tetelKod);
    }

    void Partner_rogzitese_a_bizonylatra(const TPartnerInfo& partner) override
    {
        session().Partner_rogzitese_a_bizonylatra(partner);
    }
    void setElozmenyKod(int kod) override { session().ElozmenyKod = kod; }
    void setBizomanyosMod(bool on) override { session().BizomanyosMod = on; }
    void RefreshOsszeg() override { session().lines().RefreshOsszeg(); }

    // Blocks until the window closes and returns the session's last saved document. The result
    // does not pass through the recorder's reason, so here a question's text never becomes the
    // refusal.
    TBizonylat showModal() override
    {
        m_refusal.clear();
        if (!m_form) return {};
        RefusalRecorder recorder(m_refusal);
        platform::ui::DialogServiceScope scope(&recorder);
        m_form->exec();
        return m_form->session().UtolsoBizonylat;
    }

    TBizonylat Rogzites() override
    {
        m_refusal.clear();
        DocumentSession& s = session();
        RefusalRecorder recorder(m_refusal);
        platform::ui::DialogServiceScope scope(&recorder);
        // The save reports its result only through this field. Emptied first, it gives key 0 after
        // a refusal instead of the document saved before.
        s.UtolsoBizonylat = TBizonylat{};
        platform::ui::runAction([&s] { s.RogzitesExecute(); });
        return recorder.reason(s.UtolsoBizonylat);
    }

    TBizonylat saveInCallerTransaction() override
    {
        m_refusal.clear();
        DocumentSession& s = session();
        // The caller's transaction is open: the save's boxes wait for its
        // end (the caller's AfterCallersTransaction) and its questions are
        // not asked, so no box holds the locks while it is on screen.
        platform::ui::HeldDialogs held;
        TBizonylat b;
        bool ok = false;
        // Counts the failures already waiting from earlier steps of the same transaction, so that
        // only a new one is taken as this save's refusal. With 2 before and 3 after, the last is
        // used; with 2 still, the recorded text stays.
        const auto waiting = dmop::callerFollowUpOf(m_dm).failureTexts().size();
        {
            // The holder is installed before the recorder is built, so the recorder forwards to
            // it: each box is first noted for the refusal, then held.
            platform::ui::DialogServiceScope holding(&held);
            RefusalRecorder recorder(m_refusal);
            platform::ui::DialogServiceScope scope(&recorder);
            // ok starts as false, so an action that ends before the assignment counts as refused.
            platform::ui::runAction([&] { ok = s.Ellenorzes_es_Rogzites(0, false, b); });
            if (!ok || b.kod == 0) b = recorder.reason({});
        }
        const bool refused = !ok || b.kod == 0;
        if (refused) {
            // The writer's failure box waits for the caller's transaction:
            // its text is the refusal all the same.
            const QStringList failures = dmop::callerFollowUpOf(m_dm).failureTexts();
            if (failures.size() > waiting) m_refusal = failures.last();
        }
        // Held boxes are handed on after a successful save as well as a refused one. The text is
        // copied first because the request is moved into the callback, and the dialog service is
        // looked up when the callback runs, not now.
        for (platform::ui::DialogRequest& r : held.take()) {
            const QString text = r.text;
            dmop::callerFollowUpOf(m_dm).showLater(text, [r = std::move(r)] { platform::ui::dialogService().show(r); });
        }
        if (refused) return {};
        // Updated only on success, so after a refusal UtolsoFejKod still gives the previous key.
        s.UtolsoFejKod = b.kod;
        return b;
    }

    // Uses m_s directly instead of session(): with nothing open it does nothing, and it does not
    // prepare an empty header for a document being dropped. The session itself stays until the
    // next open or the destructor.
    void cancel() override
    {
        if (!m_s) return;
        DocumentSession& s = *m_s;
        if (s.model().MemoryTable.isActive()) {
            // A row still being edited is cancelled before the table is emptied, so the unfinished
            // line is not posted on the way.
            if (s.model().MemoryTable.state() != DatasetState::Browse) s.model().MemoryTable.cancel();
            s.model().MemoryTable.emptyTable();
        }
        if (s.model().EgyediMemoryTable.isActive()) {
            if (s.model().EgyediMemoryTable.state() != DatasetState::Browse) s.model().EgyediMemoryTable.cancel();
            s.model().EgyediMemoryTable.emptyTable();
        }
        // A visible window is closed as a whole; without one on screen the session's closing step
        // is called directly.
        if (m_form && m_form->isVisible()) m_form->close();
        else s.FormClose();
    }

    // Fills the line the table currently stands on. Unlike addLine it neither appends nor posts,
    // so the caller handles both.
    void GetTetelData(int tetelKod) override
    {
        QString progress;
        session().lines().GetTetelData(tetelKod, progress);
    }
    void PenzeszkozListaFrissites() override { session().PenzeszkozListaFrissites(); }

    int UtolsoFejKod() const override { return m_s ? m_s->UtolsoFejKod : 0; }
    QString refusalText() const override { return m_refusal; }

    QString OsszegMezo() const override { return m_s ? m_s->profile().amountField : QString(); }
    bool OsszegBillentyu(QChar key, const QString& typed) override { return session().lines().DBEdit_OsszegKeyPress(key, typed); }
    void OsszegArValasztas(const ArValaszto& valaszto) override
    {
        DocumentLines& l = session().lines();
        // The chooser must be in place before the click that uses it. It is not removed
        // afterwards, so whatever it captures has to stay alive as long as it is set.
        l.tetelDialogusok.ar = valaszto;
        l.DBEdit_OsszegButtonClick();
    }
    bool ArValasztoListaarrolIndul() const override
    {
        return m_s && owners::ownerSwitches(m_s->settings().tulajdonosAdoszam).priceDialogsStartFromListPrice;
    }
    bool MegjegyzesSzerkesztes(const QString& control, const MegjegyzesSzerkeszto& szerkeszto) override
    {
        return megjegyzesSzerkesztes(session(), control, szerkeszto);
    }
    QString TetelTorzs() override
    {
        DocumentSession& s = session();
        platform::db::MemTable& t = s.model().MemoryTable;
        DocumentLines& l = s.lines();
        bool valasztott = false;
        // Wraps the session's own item choice only to learn whether something was picked; a blank
        // or all-space code counts as no choice.
        l.tetelDialogusok.tetel = [&s, &valasztott](const QString& kod) {
            const QString k = s.TetelValasztas(kod);
            valasztott = !k.trimmed().isEmpty();
            return k;
        };
        // The callback refers to a local variable, so it must be removed on every way out,
        // exceptions included.
        const auto vissza = qScopeGuard([&l] { l.tetelDialogusok.tetel = {}; });
        s.SpeedButton_EditItemNameClick();
        const bool szerkesztve = t.state() == DatasetState::Edit || t.state() == DatasetState::Insert;
        // A focus target is returned only if an item was picked, the line is still in edit or
        // insert, and it really got an item key; otherwise the empty string tells the caller there
        // is nothing to go on with.
        if (!valasztott || !szerkesztve || t.fieldByName(QStringLiteral("tetel_kod")).asInteger() == 0) return {};
        return s.SorFokuszCel();
    }
    void setFokuszMezo(const QString& control) override { session().FokuszMezo = control; }
    void TetelRogzites() override { session().Rogzites_egyExecute(); }
    void Visszavonas() override { session().VisszavonasExecute(); }
    void setActionEnabled(const QString& name, bool on) override { session().setActionEnabled(name, on); }
    void foglalas_rendeles_frissit() override { session().foglalas_rendeles_frissit(); }
    void setHelybenIras(int fejKod, std::function<void(platform::db::Connection&, int)> kiegeszites) override
    {
        // Both values are set on the current session's writer, so call this after opening and
        // before the save.
        DocumentWriter& w = session().writer();
        w.UjrairandoFejKod = fejKod;
        w.KiegeszitoIras = std::move(kiegeszites);
    }
    void setMentesNyomkovetes(std::function<void(const QString&)> lepes, std::function<void()> commit) override
    {
        session().writer().saveTrace = {std::move(lepes), std::move(commit)};
    }

private:
    DocumentSession& session()
    {
        if (!m_s) throw std::logic_error("document builder: no document opened");
        // openAutomatic puts off reading an empty header; this is where it is asked for, so the
        // first call after a save gets the next document's header before touching its tables.
        m_s->UresBizonylatElokeszitese();
        return *m_s;
    }
    void reset()
    {
        // The plain pointer is cleared before its owners, so it never points to a destroyed
        // session.
        m_s = nullptr;
        m_form.reset();
        m_own.reset();
        m_refusal.clear();
    }

    TDM& m_dm;
    std::unique_ptr<BuilderWindow> m_form;
    std::unique_ptr<DocumentSession> m_own;
    // Not an owner: points into m_form or to m_own, and is null until a document is opened.
    DocumentSession* m_s = nullptr;
    QString m_refusal;
};

} // namespace

std::unique_ptr<docbuild::DocumentBuilder> makeDocumentBuilder(TDM& dm)
{
    return std::make_unique<SessionDocumentBuilder>(dm);
}

EntryWindows& entryWindows()
{
    // Created on first use and shared by the whole program. builderWindow has to be set here
    // before openInteractive can work; openAutomatic does not need it.
    static EntryWindows w;
    return w;
}

void installDocumentBuilder(TDM& dm)
{
    // Each call of the factory makes a separate builder. dm is captured by reference, so it must
    // outlive the factory and the builders made by it.
    docbuild::setFactory([&dm] { return makeDocumentBuilder(dm); });
}

} // namespace documents::entry
