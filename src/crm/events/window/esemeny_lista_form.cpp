/*
 * Collects the filters of the event list in a window and hands them to the list rules, which build
 * the rows and the report. The kind, agent and partner codes live in members while the controls
 * show only names, so the pickers, the key handling and FormShow change code and text together.
 * szuro() turns both into one filter record, and Nyomtatas_ uses that record for the rows and the
 * filter line alike.
 */
#include "crm/events/window/esemeny_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/kereso_mezok.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "data/pick_code.h"
#include "data/pick_events.h"
#include "data/pick_reference.h"
#include "data/windows/date_field.h"
#include "data/windows/picker_row.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"

using platform::ui::guarded;

// Without a connection of its own the window works on the main one. It keeps a reference, so a
// connection passed in must outlive the window.
Tesemeny_listaForm::Tesemeny_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn ? *conn : mainConnectionOf(dm))
{
    setObjectName(QStringLiteral("esemeny_listaForm"));
    setWindowTitle(QStringLiteral("Esemény listázó"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);

    auto* dates = new QWidget(this);
    auto* dl = new QHBoxLayout(dates);
    dl->setContentsMargins(0, 0, 0, 0);
    Datum1 = dmwindows::dateField(dates, "Datum1");
    Datum2 = dmwindows::dateField(dates, "Datum2");
    dl->addWidget(Datum1);
    dl->addWidget(Datum2);
    form->addRow(QStringLiteral("Dátum szűrő:"), dates);

    // The edit pointer is taken by reference because pickerRow creates the field. The event filter
    // has to be installed on it here, or its keys would not reach eventFilter.
    const auto lookup = [&](QLineEdit*& e, const char* name, QToolButton*& b, const char* button) {
        QWidget* row = dmwindows::pickerRow(this, e, name, b, button);
        e->installEventFilter(this);
        return row;
    };
    form->addRow(QStringLiteral("Esemény:"), lookup(Edit_esemeny, "Edit_esemeny", EsemenyButton, "EsemenyButton"));
    Edit_szoveg = new QLineEdit(this);
    Edit_szoveg->setObjectName(QStringLiteral("Edit_szoveg"));
    form->addRow(QStringLiteral("Leírás/megjegyzés:"), Edit_szoveg);

    auto* partners = new QWidget(this);
    auto* pl = new QHBoxLayout(partners);
    pl->setContentsMargins(0, 0, 0, 0);
    PartnerLista = new QListWidget(partners);
    PartnerLista->setObjectName(QStringLiteral("PartnerLista"));
    PartnerLista->setMaximumHeight(70);
    // The list needs the filter too: F2, Delete and Backspace on it are handled there.
    PartnerLista->installEventFilter(this);
    PartnerButton = new QToolButton(partners);
    PartnerButton->setObjectName(QStringLiteral("PartnerButton"));
    PartnerButton->setText(QStringLiteral("..."));
    pl->addWidget(PartnerLista, 1);
    pl->addWidget(PartnerButton, 0, Qt::AlignTop);
    form->addRow(QStringLiteral("Partner:"), partners);
    form->addRow(QStringLiteral("Üzletkötő:"), lookup(Edit_uzletkoto, "Edit_uzletkoto", UzletkotoButton, "UzletkotoButton"));
    LeirasCheck = platform::ui::namedCheckBox(this, "LeirasCheck", QStringLiteral("Leírás megjelenítése"));
    form->addRow(QString(), LeirasCheck);

    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg->setShortcut(Qt::Key_F1);
    Segitseg->setShortcutContext(Qt::WindowShortcut);
    // The slots that open pickers, help or the report run inside guarded(); closing the window
    // needs no such wrapper.
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { Nyomtatas_(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpPage(338); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(EsemenyButton, &QToolButton::clicked, this, guarded([this] { pickKind(); }));
    connect(PartnerButton, &QToolButton::clicked, this, guarded([this] { pickPartners(); }));
    connect(UzletkotoButton, &QToolButton::clicked, this, guarded([this] { pickAgent(); }));
    root->addLayout(dmwindows::actionButtonRow(this, {Nyomtatas, Segitseg, Kilepes}));
}

// Each showing starts with today in both date fields, no text, every agent (-1), every partner and
// the description switched on. Codes and controls are reset in pairs; clearing just one would
// leave a filter the user cannot see, or show one that is not applied.
void Tesemeny_listaForm::FormShow()
{
    LumaroForm::FormShow();
    resize(513, 299);
    const QDate ma = QDate::currentDate();
    Datum1->setDate(ma);
    Datum2->setDate(ma);
    Edit_szoveg->clear();
    m_uzletkoto = -1;
    Edit_uzletkoto->clear();
    m_partnerek.clear();
    PartnerLista->clear();
    LeirasCheck->setChecked(true);
    // The kind keeps its value from one showing to the next.
    QString nev;
    // With code 0 no lookup is made and the field is emptied. Otherwise the name is read again, so
    // a kind renamed since the last showing appears under its present name.
    if (m_esemeny != 0) lookupsOf(m_dm).GetEsemenyNev(m_esemeny, nev);
    Edit_esemeny->setText(nev);
}

// Handled keys return true and go no further; the rest reach the base class. The two code fields
// come first, through a shared helper that gets the code and the picker to open.
bool Tesemeny_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (analyses::kodMezoBillentyu(watched, event, Edit_esemeny, m_esemeny, [this] { pickKind(); })) return true;
    // The extra -1 matches this window's value for "every agent"; the kind field, whose empty
    // value is 0, passes none.
    if (analyses::kodMezoBillentyu(watched, event, Edit_uzletkoto, m_uzletkoto, [this] { pickAgent(); }, -1)) return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The comma runs the guarded picker first and then returns true, so F2 counts as handled
        // whatever was picked.
        if (watched == PartnerLista && key == Qt::Key_F2) return guarded([this] { pickPartners(); })(), true;
        if (watched == PartnerLista && key == Qt::Key_Delete) {
            const int row = PartnerLista->currentRow();
            // currentRow() is -1 when nothing is selected. The row number indexes the code list
            // and the widget alike, so both must lose the same row.
            if (row >= 0 && row < m_partnerek.size()) {
                m_partnerek.removeAt(row);
                // takeItem() only detaches the item and leaves its ownership to the caller, hence
                // the delete.
                delete PartnerLista->takeItem(row);
            }
            return true;
        }
        // Backspace drops the whole selection, which means every partner again.
        if (watched == PartnerLista && key == Qt::Key_Backspace) {
            m_partnerek.clear();
            PartnerLista->clear();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

void Tesemeny_listaForm::pickKind()
{
    // When nothing is picked, code and shown name stay as they were.
    if (!pick::kodValaszt<pick::EsemenyPicker>(m_esemeny)) return;
    QString nev;
    lookupsOf(m_dm).GetEsemenyNev(m_esemeny, nev);
    Edit_esemeny->setText(nev);
}

// New choices are added after the partners already listed, so the selection can be built up in
// several rounds.
void Tesemeny_listaForm::pickPartners()
{
    pick::PartnerPickRequest req;
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    QStringList kodok = r.KivalasztottKodok, nevek = r.KivalasztottNevek;
    // A single choice may come without the lists of codes and names, so it is turned into lists of
    // one item and takes the same path as a multiple choice.
    if (kodok.isEmpty()) {
        kodok << r.KivalasztottKod;
        nevek << r.KivalasztottPartner.nev;
    }
    for (int i = 0; i < kodok.size(); ++i) {
        m_partnerek << kodok.at(i).toInt();
        // value(i) gives an empty text if a name is missing, so a list row is still added for each
        // code and the two stay aligned.
        PartnerLista->addItem(nevek.value(i));
    }
}

void Tesemeny_listaForm::pickAgent()
{
    // The picker works on a copy. "Every agent" (-1) is passed as 0, and m_uzletkoto changes only
    // after a real choice, so a cancelled picker leaves -1 in place.
    int kod = std::max(0, m_uzletkoto);
    if (!pick::kodValaszt<pick::UzletkotoPicker>(kod)) return;
    m_uzletkoto = kod;
    TUzletkotoInfo info;
    lookupsOf(m_dm).GetUzletkotoInfo(m_uzletkoto, info);
    Edit_uzletkoto->setText(info.nev);
}

// Reads the window without changing it. The partner names come from the list widget, in the same
// order as the codes in m_partnerek.
crm::EsemenyListaSzuro Tesemeny_listaForm::szuro() const
{
    crm::EsemenyListaSzuro s;
    s.tol = Datum1->date();
    s.ig = Datum2->date();
    s.esemeny = m_esemeny;
    s.uzletkoto = m_uzletkoto;
    s.partnerek = m_partnerek;
    for (int i = 0; i < PartnerLista->count(); ++i) s.partnerNevek << PartnerLista->item(i)->text();
    s.szoveg = Edit_szoveg->text();
    s.leirasMegjelenites = LeirasCheck->isChecked();
    return s;
}

void Tesemeny_listaForm::Nyomtatas_()
{
    // The filters are read once, so the printed filter line describes the same selection as the
    // rows.
    const crm::EsemenyListaSzuro s = szuro();
    auto rows = crm::esemenyListaRows(m_conn, s);
    auto report = crm::esemenyListaReport(crm::esemenyListaSzuroSor(s, Edit_esemeny->text(), Edit_uzletkoto->text()));
    // Both objects are passed by reference and stay owned here until the call returns.
    master::runListReport(*report, *rows, 107);
}
