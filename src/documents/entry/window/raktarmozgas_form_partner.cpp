/*
 * Binds the movement and warehouse combos to the header table, passes the partner buttons and the
 * partner-name edit to the session, and shows the session's state on the controls. Input goes to
 * the session through clicks and an event filter; changes come back as signals, whose handlers
 * mostly read the current state from the session again. The combos, the name edit, the code label
 * and the buttons fetched through the local helper are used without a null check, so the window
 * must have built them first.
 */
#include "documents/entry/window/raktarmozgas_form_partner.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "data/windows/ini_funct_forms.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "platform/widgets/field_binder.h"

namespace documents::entry {

namespace {

// The read-only colour of the partner's fields (light yellow).
const QColor kCsakOlvashato(0xFF, 0xFF, 0xBF);

// Digits, Delete, Backspace, Enter and F2 in the partner-name edit, and the
// entry into it, go to the session before the edit and the window see them.
class PartnerNevKeys : public QObject {
public:
    // The parent is the watched edit, which therefore owns the filter; the session is only
    // borrowed.
    PartnerNevKeys(DocumentSession& s, QObject* parent) : QObject(parent), m_s(s) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // The entry is reported but not swallowed, so the edit still takes the focus in its
            // usual way after the session has run.
            m_s.DBEdit_partner_nevEnter();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The key code is offered first and the typed character only if the code was not used.
            // Typing 5 asks KeyDown with the key, then KeyPress with the character '5'; a true
            // from either keeps it out of the edit.
            if (m_s.DBEdit_partner_nevKeyDown(k->key())) return true;
            const QString text = k->text();
            // Arrow and function keys usually carry no text, and at(0) needs at least one
            // character, hence the size test.
            if (text.size() == 1 && m_s.DBEdit_partner_nevKeyPress(text.at(0))) return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    DocumentSession& m_s;
};

} // namespace

void attachMovementAndPartner(TRaktarmozgasForm& form)
{
    DocumentSession& s = form.session();
    using platform::ui::bindLookupCombo;
    // The three combos write to different fields of the same header table. Source and destination
    // each have their own query, so the two lists can hold different rows.
    bindLookupCombo(form.DBLookupComboBox_mn, &s.model().FejMemoryTable, QStringLiteral("mozgasnem_kod"), &s.MozgasnemZQuery,
                    QStringLiteral("kod"), QStringLiteral("lang_0000040e"));
    bindLookupCombo(form.DBLookupComboBox_forras, &s.model().FejMemoryTable, QStringLiteral("forras_raktar_kod"),
                    &s.Raktar_nevek_forrasZQuery, QStringLiteral("kod"), QStringLiteral("lang_0000040e"));
    bindLookupCombo(form.DBLookupComboBox_cel, &s.model().FejMemoryTable, QStringLiteral("cel_raktar_kod"),
                    &s.Raktar_nevek_celZQuery, QStringLiteral("kod"), QStringLiteral("lang_0000040e"));
    // Qt shows 10 rows by default; the warehouse lists open with up to 20.
    form.DBLookupComboBox_forras->setMaxVisibleItems(20);
    form.DBLookupComboBox_cel->setMaxVisibleItems(20);

    auto button = [&form](const char* name) { return qobject_cast<QAbstractButton*>(form.control(QString::fromLatin1(name))); };
    QObject::connect(button("SpeedButton_Partner"), &QAbstractButton::clicked, &form, [&s] { s.SpeedButton_PartnerClick(); });
    QObject::connect(button("SpeedButton_forras_raktar_partner"), &QAbstractButton::clicked, &form,
                     [&s] { s.SpeedButton_forras_raktar_partnerClick(); });
    QObject::connect(button("SpeedButton_cel_raktar_partner"), &QAbstractButton::clicked, &form,
                     [&s] { s.SpeedButton_cel_raktar_partnerClick(); });
    form.DBEdit_partner_nev->installEventFilter(new PartnerNevKeys(s, form.DBEdit_partner_nev));

    // Control states: after the window has shown the profile, and whenever
    // a handler changes them.
    // A combo does not show a value a handler put back while the combo was
    // writing the user's choice: it shows the header again once that is over.
    auto showHeaderInCombos = [&form] {
        // The queued call runs once control is back in the event loop, after the combo's own write
        // has ended. With the form as context, a call still waiting is dropped if the form is
        // destroyed.
        QMetaObject::invokeMethod(
            &form,
            [&form] {
                // The binder is searched for among the combo's children, and a combo without one
                // is passed over.
                for (QComboBox* c : {form.DBLookupComboBox_mn, form.DBLookupComboBox_forras, form.DBLookupComboBox_cel})
                    if (auto* b = c->findChild<platform::ui::FieldBinder*>()) b->refresh();
            },
            Qt::QueuedConnection);
    };
    // The two helper lambdas are captured by value because they are locals of this function, while
    // this lambda runs later from signals.
    auto showStates = [&form, &s, button, showHeaderInCombos] {
        const ProfileView& v = s.profile();
        // With kind 0 there is no profile to show, so every control keeps its present state and
        // the combos are not refreshed.
        if (v.kind == 0) return;
        showHeaderInCombos();
        for (const char* c : {"DBLookupComboBox_forras", "DBLookupComboBox_cel", "SpeedButton_forras_raktar_partner",
                              "SpeedButton_cel_raktar_partner", "SpeedButton_Partner"}) {
            const QString name = QString::fromLatin1(c);
            if (QWidget* w = form.control(name)) w->setEnabled(s.controlEnabled(name));
        }
        // Visibility comes from separate session flags and is independent of the enabling above: a
        // button can be enabled and still hidden.
        button("SpeedButton_forras_raktar_partner")->setVisible(s.ForrasRaktarPartnerGombLathato);
        button("SpeedButton_cel_raktar_partner")->setVisible(s.CelRaktarPartnerGombLathato);
        // This button's click is connected with the header look-ups, but whether it can be pressed
        // depends on the profile and is set here.
        button("SpeedButton_projekt")->setEnabled(v.projectButtonEnabled);
    };
    QObject::connect(&s, &DocumentSession::profileApplied, &form, showStates);
    QObject::connect(&s, &DocumentSession::movementControlsChanged, &form, showStates);
    // Only switching on applies the states again, so that controls the session wants disabled do
    // not stay enabled. Switching off changes nothing here.
    QObject::connect(&s, &DocumentSession::taggedControlsEnabled, &form, [showStates](bool on) {
        if (on) showStates();
    });

    QObject::connect(&s, &DocumentSession::labelFlashRequested, &form, [&form](const QString& label, const QString& hint) {
        if (auto* l = qobject_cast<QLabel*>(form.control(label))) IniFunct::FlashLabelHint(l, hint);
    });
    // The label's text and its Tag property are set together from the partner state, so the code
    // shown and the code stored on the label stay in step.
    QObject::connect(&s, &DocumentSession::partnerCodeTyped, &form, [&form, &s] {
        form.Label_partner_kod->setText(s.partner().partnerKodCimke());
        form.Label_partner_kod->setProperty("Tag", s.partner().BeirtPartnerKod);
    });
    // The collective look: the one-off buyer's name, address and tax number
    // are typed on the document.
    QObject::connect(&s, &DocumentSession::partnerLookChanged, &form, [&form, &s] {
        // One flag drives both the lock and the colour of all five fields: true gives white and
        // typable, false gives light yellow and read-only.
        const bool szerkesztheto = s.partner().PartnerMezokSzerkeszthetok;
        for (const char* c : {"DBEdit_partner_nev", "DBEdit_partner_iszam", "DBEdit_partner_telepules",
                              "DBEdit_partner_cim", "DBEdit_partner_adoszam"}) {
            auto* e = qobject_cast<QLineEdit*>(form.control(QString::fromLatin1(c)));
            if (!e) continue;
            e->setReadOnly(!szerkesztheto);
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, szerkesztheto ? QColor(Qt::white) : kCsakOlvashato);
            e->setPalette(pal);
        }
        // The payment method button is enabled in both looks, whatever the flag says.
        if (QWidget* b = form.control(QStringLiteral("SpeedButton_fizetesmod"))) b->setEnabled(true);
    });
}

} // namespace documents::entry
