/*
 * Shows how the session works out the fulfilment date and lets the user change the period and the
 * continuous flag. The values live in the session's afaTeljesitesDatum; the controls are a view of
 * it, filled by megjelenites and read back by atvetel. The steps build on each other: betoltes
 * loads, frissites takes over the input and has the rule worked out, rogzites has the result
 * written. None of the three needs a visible window, so a caller can run them on a dialog it never
 * shows.
 */
#include "documents/entry/window/raktarmozgas_teljesites_datum_adatlap_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "documents/entry/session/document_session.h"
#include "platform/ui/action_boundary.h"

using documents::entry::DocumentSession;

namespace {

// Qt's own lower limit for a date edit is in the year 1752, and an earlier date would not be
// accepted, hence the wide range. The read-only edits lose their arrows, since they only show
// results.
QDateEdit* datumMezo(bool csakOlvashato)
{
    auto* e = new QDateEdit;
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    // The markers of "no period" lie far from today: the edits must hold them.
    e->setMinimumDate(QDate(100, 1, 1));
    e->setMaximumDate(QDate(9999, 12, 31));
    e->setReadOnly(csakOlvashato);
    if (csakOlvashato) e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return e;
}

// An invalid date is shown as the edit's minimum. Passing it to setDate directly would be ignored
// and leave the previous date standing. atvetel turns the minimum back into an invalid date.
void mutat(QDateEdit* e, const QDate& d) { e->setDate(d.isValid() ? d : e->minimumDate()); }

} // namespace

Traktarmozgas_teljesites_datum_adatlapForm::Traktarmozgas_teljesites_datum_adatlapForm(DocumentSession& session,
                                                                                       QWidget* parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("Traktarmozgas_teljesites_datum_adatlapForm"));
    setWindowTitle(QStringLiteral("Teljesítés dátum meghatározása során alkalmazott szabály"));

    DateEdit_idoszak1 = datumMezo(false);
    DateEdit_idoszak2 = datumMezo(false);
    CheckBox_folyamatos = new QCheckBox(QStringLiteral("Folyamatos"));
    DateEdit_kelte = datumMezo(true);
    DateEdit_fizhat = datumMezo(true);
    DateEdit_teljdatum = datumMezo(true);
    Label_szabaly = new QLabel;
    Label_kelte = new QLabel;
    Label_fizhat = new QLabel;
    Label_teljdatum = new QLabel;
    Memo_szabaly = new QPlainTextEdit;
    Memo_szabaly->setReadOnly(true);
    for (QLabel* l : {Label_kelte, Label_fizhat, Label_teljdatum}) l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* idoszak = new QHBoxLayout;
    idoszak->addWidget(new QLabel(QStringLiteral("Elszámolási időszak:")));
    idoszak->addWidget(DateEdit_idoszak1);
    idoszak->addWidget(new QLabel(QStringLiteral("-")));
    idoszak->addWidget(DateEdit_idoszak2);
    idoszak->addWidget(CheckBox_folyamatos);
    idoszak->addStretch();

    auto* datumok = new QGridLayout;
    datumok->addWidget(new QLabel(QStringLiteral("Számla kelte:")), 0, 0);
    datumok->addWidget(new QLabel(QStringLiteral("Fizetési határidő:")), 0, 1);
    datumok->addWidget(new QLabel(QStringLiteral("Teljesítés dátum:")), 0, 2);
    datumok->addWidget(DateEdit_kelte, 1, 0);
    datumok->addWidget(DateEdit_fizhat, 1, 1);
    datumok->addWidget(DateEdit_teljdatum, 1, 2);
    datumok->addWidget(Label_kelte, 2, 0);
    datumok->addWidget(Label_fizhat, 2, 1);
    datumok->addWidget(Label_teljdatum, 2, 2);

    Mentes = new QAction(QStringLiteral("Mentés"), this);
    Mentes->setObjectName(QStringLiteral("Mentes"));
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    addAction(Mentes);
    addAction(Kilepes);
    Button_frissites = new QPushButton(QStringLiteral("Frissítés"));
    Button_frissites->setObjectName(QStringLiteral("Button_frissites"));
    Button_mentes = new QPushButton(Mentes->text());
    Button_mentes->setObjectName(QStringLiteral("Button_mentes"));
    Button_kilepes = new QPushButton(Kilepes->text());
    Button_kilepes->setObjectName(QStringLiteral("Button_kilepes"));
    for (QPushButton* b : {Button_frissites, Button_mentes, Button_kilepes}) b->setAutoDefault(false);

    auto* gombok = new QHBoxLayout;
    gombok->addWidget(Button_frissites);
    gombok->addStretch();
    gombok->addWidget(Button_mentes);
    gombok->addWidget(Button_kilepes);

    auto* fo = new QVBoxLayout(this);
    fo->addLayout(idoszak);
    fo->addWidget(Label_szabaly);
    fo->addWidget(Memo_szabaly);
    fo->addLayout(datumok);
    fo->addLayout(gombok);

    using platform::ui::guarded;
    connect(Button_frissites, &QPushButton::clicked, this, guarded([this] { frissites(); }));
    // accept() comes after the writing, so an exception from rogzites leaves the window open with
    // its contents.
    connect(Mentes, &QAction::triggered, this, guarded([this] {
                rogzites();
                accept();
            }));
    // The button only triggers the action, so a disabled action cannot be set off by a click.
    connect(Button_mentes, &QPushButton::clicked, Mentes, &QAction::trigger);
    // "Kilépés" closes with OK; only "Mentés" writes into the document.
    connect(Kilepes, &QAction::triggered, this, &QDialog::accept);
    connect(Button_kilepes, &QPushButton::clicked, Kilepes, &QAction::trigger);
    // Keeps the button in step when the action is enabled or disabled from elsewhere.
    connect(Mentes, &QAction::changed, this, [this] { Button_mentes->setEnabled(Mentes->isEnabled()); });

    // Fills the controls with what the session holds already, so they are in order before anything
    // is loaded.
    megjelenites();
}

void Traktarmozgas_teljesites_datum_adatlapForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_session.dm(), this);
    // Each showing loads from the document again, before the window appears, so a window shown
    // twice does not start from its earlier contents.
    betoltes();
    QDialog::showEvent(e);
}

// Copies back only what the user can change; the other three dates are results and stay the
// session's. An edit standing at 0100.01.01. gives an invalid QDate, the session's form of "no
// date".
void Traktarmozgas_teljesites_datum_adatlapForm::atvetel()
{
    auto& a = m_session.afaTeljesitesDatum;
    // A date edit at its minimum shows no date.
    auto datum = [](const QDateEdit* e) { return e->date() == e->minimumDate() ? QDate() : e->date(); };
    a.idoszakKezdete = datum(DateEdit_idoszak1);
    a.idoszakVege = datum(DateEdit_idoszak2);
    a.folyamatos = CheckBox_folyamatos->isChecked();
}

void Traktarmozgas_teljesites_datum_adatlapForm::betoltes()
{
    m_session.afa_teljesites_datum_betoltes();
    megjelenites();
}

// The input has to reach the session before the rule runs, or the result would belong to the old
// period. The controls are filled afterwards, since the session may hold a new result, rule text
// and save permission.
void Traktarmozgas_teljesites_datum_adatlapForm::frissites()
{
    atvetel();
    m_session.afa_teljesites_datum_frissites();
    megjelenites();
}

// The controls are not read here: the session writes from its own data, so a changed period needs
// frissites first.
void Traktarmozgas_teljesites_datum_adatlapForm::rogzites()
{
    m_session.afa_teljesites_datum_rogzites();
}

// One way only, from the session to the controls. No handler here listens to the edits or the
// check box, so filling them starts no new calculation.
void Traktarmozgas_teljesites_datum_adatlapForm::megjelenites()
{
    const auto& a = m_session.afaTeljesitesDatum;
    mutat(DateEdit_idoszak1, a.idoszakKezdete);
    mutat(DateEdit_idoszak2, a.idoszakVege);
    CheckBox_folyamatos->setChecked(a.folyamatos);
    mutat(DateEdit_kelte, a.kelte);
    mutat(DateEdit_fizhat, a.fizHatarido);
    mutat(DateEdit_teljdatum, a.teljDatum);
    Label_szabaly->setText(a.szabalyCimke);
    // The memo is a list of lines in the session and one text in the control, so the lines are
    // joined with line breaks.
    Memo_szabaly->setPlainText(a.szabalyMemo.join(u'\n'));
    Label_kelte->setText(a.kelteCimke);
    Label_fizhat->setText(a.fizHataridoCimke);
    Label_teljdatum->setText(a.teljDatumCimke);
    Mentes->setEnabled(a.mentesEngedelyezett);
    // The action reports a change only when its state really changes, so the button is also set
    // directly.
    Button_mentes->setEnabled(a.mentesEngedelyezett);
}
