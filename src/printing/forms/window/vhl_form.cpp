/*
 * Builds an entry form at run time from the variables of one printed form and passes the typed
 * values on as text. Epit() reads the variables of NyomtatvanyKod, which must be set before the
 * call, and makes an input for each one that takes a value. Rogzites() collects the texts through
 * Ertek() and hands them over together with the variables. m_inputok runs parallel to m_valtozok,
 * with nullptr where a variable has no input, and the index links the two.
 */
#include "printing/forms/window/vhl_form.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/message_box.h"
#include "printing/forms/nyomtatvany_torzs.h"

namespace printing::forms {

TVHLForm::TVHLForm(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("VHLForm"));
    setWindowTitle(QStringLiteral("Nyomtatvány"));
    auto* l = new QVBoxLayout(this);
    m_sorok = new QWidget(this);
    m_sorok->setObjectName(QStringLiteral("FlowPanel1"));
    l->addWidget(m_sorok);
    auto* gombsor = new QHBoxLayout;
    m_rogzites = new QPushButton(QStringLiteral("Rögzítés <F10>"), this);
    m_rogzites->setObjectName(QStringLiteral("RogzitesButton"));
    auto* kilepes = new QPushButton(QStringLiteral("Kilépés <Esc>"), this);
    // A zero-width field after the rows: Enter past the last row lands here.
    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setFixedWidth(0);
    m_edit1->installEventFilter(this);
    gombsor->addWidget(m_edit1);
    gombsor->addStretch();
    gombsor->addWidget(m_rogzites);
    gombsor->addWidget(kilepes);
    l->addLayout(gombsor);
    connect(m_rogzites, &QPushButton::clicked, this, &TVHLForm::Rogzites);
    connect(kilepes, &QPushButton::clicked, this, &QDialog::reject);
}

bool TVHLForm::Epit()
{
    // Epit() may run again: the old panels go first, then the layout, because a widget that still
    // has a layout does not accept a new one. m_inputok is cleared since its pointers are dead by
    // then.
    for (QWidget* w : m_sorok->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
    delete m_sorok->layout();
    m_inputok.clear();
    m_valtozok = Valtozok(m_dm, NyomtatvanyKod);
    const QString nev = NyomtatvanyTorzs(m_dm).Nev(NyomtatvanyKod);
    setWindowTitle(nev.isEmpty() ? QStringLiteral("Nyomtatvány") : nev);

    // One label width serves all rows, so a single long name can exceed the limit for the whole
    // form.
    CimkeSzelesseg = forms::CimkeSzelesseg(m_valtozok, m_rogzites->font());
    if (CimkeSzelesseg > CimkeMaxSzelesseg) {
        IniFunct::ShowBox(CimkeTulHosszu, IniFunct::DialogCaption());
        // The close is delayed so that it also works when the caller starts the dialog only after
        // this returns; a reject() before that would have no effect.
        QTimer::singleShot(100, this, &QDialog::reject);
        return false;
    }
    // Rows left to right, a new line when the next no longer fits 768 px.
    auto* racs = new QVBoxLayout(m_sorok);
    racs->setContentsMargins(3, 3, 3, 3);
    QHBoxLayout* sor = nullptr;
    int hely = 0;
    const auto ujSor = [&] {
        sor = new QHBoxLayout;
        sor->setSpacing(0);
        racs->addLayout(sor);
        hely = 0;
    };
    ujSor();
    for (const VhlValtozo& v : m_valtozok) {
        const VhlTipus t = Tipus(v.var_type);
        if (t == VhlTipus::Nincs) {
            // The placeholder keeps the index in step with m_valtozok.
            m_inputok << nullptr;
            continue;
        }
        const int w = SorSzelesseg(t, CimkeSzelesseg);
        if (t == VhlTipus::UjSor) {
            m_inputok << nullptr;
            ujSor();
            continue;
        }
        // With rows of 300 px, two fill 600; the third would make 900, so it opens a new line and
        // hely restarts at 300. A line of exactly 768 is still allowed.
        if (hely + w > 768) ujSor();
        hely += w;
        auto* panel = new QFrame(m_sorok);
        panel->setFrameShape(QFrame::Box);
        panel->setLineWidth(1);
        panel->setFixedSize(w, SorMagassag(t));
        auto* pl = new QHBoxLayout(panel);
        pl->setContentsMargins(1, 1, 1, 1);
        auto* cimke = new QLabel(v.var_nev, panel);
        cimke->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cimke->setFixedWidth(CimkeSzelesseg + 10);
        pl->addWidget(cimke);
        QWidget* input = nullptr;
        switch (t) {
        case VhlTipus::Szoveg:
        case VhlTipus::RovidSzoveg:
            if (!v.var_combo.isEmpty()) {
                auto* c = new QComboBox(panel);
                // Editable, so the user can type a text that is not among the choices, and a
                // default outside the list still shows.
                c->setEditable(true);
                c->addItems(v.var_combo);
                c->setCurrentText(v.var_default);
                input = c;
            } else {
                input = new QLineEdit(v.var_default, panel);
            }
            break;
        case VhlTipus::ValosSzam:
        case VhlTipus::EgeszSzam: {
            // Plain digits with a decimal comma: what the stored form is made of.
            auto* e = new QLineEdit(KezdoSzam(v.var_default, t == VhlTipus::EgeszSzam), panel);
            e->setAlignment(Qt::AlignRight);
            input = e;
            break;
        }
        case VhlTipus::Datum: {
            auto* d = new QDateEdit(KezdoDatum(v.var_default, QDate::currentDate()), panel);
            d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
            d->setCalendarPopup(true);
            input = d;
            break;
        }
        case VhlTipus::Lap: {
            auto* m = new QPlainTextEdit(v.var_default, panel);
            // Tab is typed into the text here, and eventFilter() leaves Enter to this field as
            // well, so neither key moves on from it.
            m->setTabChangesFocus(false);
            input = m;
            break;
        }
        default: break;
        }
        // Each type that gets this far must have set input in the switch; a type without a case
        // there would arrive with nullptr.
        input->setProperty("valtozo", v.var_variablename);
        input->installEventFilter(this);
        pl->addWidget(input, 1);
        sor->addWidget(panel);
        m_inputok << input;
    }
    // The stretch is added once all panels are in place, so it ends up last in each line and keeps
    // the panels at the left.
    for (int i = 0; i < racs->count(); ++i)
        if (auto* s = qobject_cast<QHBoxLayout*>(racs->itemAt(i)->layout())) s->addStretch();
    // The first variable may have no input, so the focus goes to the first one that exists.
    for (QWidget* w : m_inputok)
        if (w) {
            w->setFocus();
            break;
        }
    adjustSize();
    return true;
}

QString TVHLForm::Ertek(int i) const
{
    // value() gives nullptr for an index out of range, so that case and a variable without input
    // both return an empty text.
    QWidget* w = m_inputok.value(i);
    if (!w) return {};
    const VhlTipus t = Tipus(m_valtozok.at(i).var_type);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    if (auto* d = qobject_cast<QDateEdit*>(w)) return DatumErtek(d->date());
    // Numbers and plain texts share QLineEdit, so the variable's type decides whether the text
    // goes through SzamErtek().
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return t == VhlTipus::ValosSzam || t == VhlTipus::EgeszSzam ? SzamErtek(e->text()) : e->text();
    return {};
}

void TVHLForm::Rogzites()
{
    // Variables without input add an empty text, so ertekek has the same length and order as
    // m_valtozok.
    QStringList ertekek;
    for (int i = 0; i < m_inputok.size(); ++i)
        ertekek << Ertek(i);
    // The namespace is needed: without it the name would find this method, which takes no
    // arguments.
    forms::Rogzites(m_dm, m_valtozok, ertekek);
    accept();
}

// Handles the keys for the inputs and m_edit1. F10 saves from any of them. Enter saves on m_edit1
// and steps to the next field elsewhere, except in a multi-line text, where it passes through and
// starts a new line.
bool TVHLForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F10) {
            Rogzites();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == m_edit1) {
                Rogzites();
                return true;
            }
            if (!qobject_cast<QPlainTextEdit*>(o)) {
                focusNextChild();
                return true;
            }
        }
    }
    // m_edit1 has no visible width, so the save button is drawn pressed while the focus is there,
    // as a sign that Enter will save. The event itself still goes on to the field.
    if (o == m_edit1 && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        m_rogzites->setDown(e->type() == QEvent::FocusIn);
    return QDialog::eventFilter(o, e);
}

} // namespace printing::forms
