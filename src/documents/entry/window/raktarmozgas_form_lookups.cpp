/*
 * Hands the clicks and keys of the look-up controls to the session and carries its focus requests
 * back to the window. Buttons call their session method through guarded, and the edits get a key
 * filter whose handler says whether it used the key. The cash-instrument combo is bound straight
 * to the header table. The session is held by reference throughout, so it must outlive these
 * connections and filters.
 */
#include "documents/entry/window/raktarmozgas_form_lookups.h"

#include <functional>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace documents::entry {

namespace {

// F2 and Delete in a read-only look-up edit go to the session; the keys it
// uses go no further.
class LookupKeys : public QObject {
public:
    using Handler = std::function<bool(int key)>;
    // The parent passed in is the watched edit, so each edit has its own filter with its own
    // handler, and both go together.
    LookupKeys(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            bool used = false;
            // A false result from runAction means the handler did not finish, and then the flag
            // may still be false. The key is counted as used: if F2 fails halfway, the edit does
            // not handle it as well.
            if (!platform::ui::runAction([&] { used = m_handler(key); })) used = true;
            if (used) return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    Handler m_handler;
};

// The combo's hint is its current text while the mouse is over it.
class HintOnEnter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Setting the hint on entry is enough to keep it current, because Qt asks for the tooltip
        // only after the mouse has come in. No selection signal has to be followed.
        if (e->type() == QEvent::Enter)
            if (auto* combo = qobject_cast<QComboBox*>(watched)) combo->setToolTip(combo->currentText());
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

void attachHeaderLookups(TRaktarmozgasForm& form)
{
    DocumentSession& s = form.session();
    // A name that is missing or is not a button is skipped, so the other look-ups are still
    // connected.
    auto button = [&form](const char* name, const QString& hint,
                          std::function<void()> click) {
        auto* b = qobject_cast<QAbstractButton*>(form.control(QString::fromLatin1(name)));
        if (!b) return;
        b->setToolTip(hint);
        QObject::connect(b, &QAbstractButton::clicked, &form, platform::ui::guarded(std::move(click)));
    };
    button("SpeedButton_fizetesmod", QStringLiteral("Fizetésmód törzs"), [&s] { s.SpeedButton_fizetesmodClick(); });
    button("SpeedButton_szallitasmod", QStringLiteral("Szállításmód törzs"), [&s] { s.SpeedButton_szallitasmodClick(); });
    button("SpeedButton_deviza", QStringLiteral("Deviza törzs"), [&s] { s.SpeedButton_devizaClick(); });
    button("SpeedButton_projekt", QStringLiteral("Partner törzs"), [&s] { s.SpeedButton_projektClick(); });
    button("SpeedButton_fokonyviszam", QStringLiteral("Tétel törzs"), [&s] { s.SpeedButton_fokonyviszamClick(); });

    // The handler's bool decides the key's fate: true stops it at the filter, false lets the edit
    // have it.
    auto keys = [&form](const char* name, LookupKeys::Handler handler) {
        if (QWidget* w = form.control(QString::fromLatin1(name))) w->installEventFilter(new LookupKeys(std::move(handler), w));
    };
    keys("DBEdit_fizetesmod_str", [&s](int k) { return s.DBEdit_fizetesmod_strKeyDown(k); });
    keys("DBEdit_szallitasmod_str", [&s](int k) { return s.DBEdit_szallitasmod_strKeyDown(k); });
    keys("DBEdit_deviza_nev", [&s](int k) { return s.DBEdit_deviza_nevKeyDown(k); });
    keys("DBEdit_projekt_str", [&s](int k) { return s.DBEdit_projekt_strKeyDown(k); });
    keys("DBEdit_fokszam", [&s](int k) { return s.DBEdit_fokszamKeyDown(k); });

    if (auto* combo = qobject_cast<QComboBox*>(form.control(QStringLiteral("DBLookupComboBox_penzeszkoz_kod")))) {
        // The list query is handed over as a bare pointer through get(), so it must already exist
        // when this runs.
        platform::ui::bindLookupCombo(combo, &s.model().FejMemoryTable, QStringLiteral("penzeszkoz_kod"),
                                      s.penzeszkoz_nevekZQuery.get(), QStringLiteral("kod"), QStringLiteral("szoveg"));
        combo->installEventFilter(new HintOnEnter(combo));
    }

    // The session names the control and the window finds it; an unknown name changes nothing. A
    // session that is not interactive moves no focus, and this is asked at each request.
    QObject::connect(&s, &DocumentSession::lookupFocusRequested, &form, [&form, &s](const QString& name) {
        if (!s.interactive()) return;
        if (QWidget* w = form.control(name)) w->setFocus();
    });
}

} // namespace documents::entry
