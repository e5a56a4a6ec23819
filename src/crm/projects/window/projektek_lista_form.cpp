/*
 * Builds the filter window of the printed project list and hands the chosen options to the list
 * report. A coded filter lives in two places, an int member with the code and a line edit with the
 * shown name, and m_filters ties the two to their button, so picking, clearing and key handling
 * share one path. On preview the controls are read into a ProjectListOptions, from which both the
 * rows and the report are made. The controls have to exist before m_filters is filled, because the
 * table copies their pointers.
 */
#include "crm/projects/window/projektek_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "data/windows/master_editor.h"
#include "data/windows/picker_row.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/button_frame.h"

using platform::ui::guarded;
using platform::ui::runAction;

Tprojektek_listaForm::Tprojektek_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn)
{
    setObjectName(QStringLiteral("projektek_listaForm"));
    setWindowTitle(QStringLiteral("Projektek listája"));
    auto* root = new QVBoxLayout(this);
    auto* filters = new QGroupBox(QStringLiteral(" SZŰRÉS "), this);
    auto* cols = new QHBoxLayout(filters);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    cols->addLayout(left, 1);
    cols->addLayout(right, 1);
    // The edit is taken by reference to the pointer, so the call fills the member itself; the
    // later code and the other methods rely on that.
    const auto text = [&](QLineEdit*& e, const char* name, const QString& label, QFormLayout* form) {
        e = new QLineEdit(filters);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
    };
    // The event filter goes on the edit once pickerRow has filled the pointer. Without it Delete
    // and F2 in the field would not reach eventFilter.
    const auto lookup = [&](QLineEdit*& e, const char* name, QToolButton*& b, const char* button, const QString& label,
                            QFormLayout* form) {
        form->addRow(label, dmwindows::pickerRow(filters, e, name, b, button));
        e->installEventFilter(this);
    };
    text(Edit_helyszin, "Edit_helyszin", QStringLiteral("Helyszín: "), left);
    text(Edit_leiras, "Edit_leiras", QStringLiteral("Leírás: "), left);
    text(Edit_megjegyzes, "Edit_megjegyzes", QStringLiteral("Megjegyzés: "), left);
    text(Edit_kod, "Edit_kod", QStringLiteral("Kód:"), left);
    lookup(Edit_partner, "Edit_partner", PartnerButton, "PartnerButton", QStringLiteral("Partner: "), right);
    lookup(Edit_besorolas, "Edit_besorolas", BesorolasButton, "BesorolasButton", QStringLiteral("Besorolás: "), right);
    lookup(Edit_statusz, "Edit_statusz", StatuszButton, "StatuszButton", QStringLiteral("Státusz: "), right);
    lookup(Edit_utemezes, "Edit_utemezes", UtemezesButton, "UtemezesButton", QStringLiteral("Ütemezés: "), right);
    lookup(Edit_ellenorzi, "Edit_ellenorzi", EllenorziButton, "EllenorziButton", QStringLiteral("Ellenőrzi: "), right);
    root->addWidget(filters);

    auto* options = new QHBoxLayout;
    options->addWidget(platform::ui::radioFrame(
                           this, QStringLiteral(" SORREND "),
                           {{RadioKod, "RadioKod", QStringLiteral("Projekt kód sorrendben")},
                            {RadioPartnerNev, "RadioPartnerNev", QStringLiteral("Partner név sorrendben")}}),
                       1);
    options->addWidget(platform::ui::checkFrame(
                           this, QStringLiteral(" EGYÉB "),
                           {{CheckBox_lapdobas, "CheckBox_lapdobas", QStringLiteral("Partnerenkénti lapdobás")},
                            {CheckBox_reszosszeg, "CheckBox_reszosszeg", QStringLiteral("Partnerenkénti részösszeg")}}),
                       1);
    root->addLayout(options);
    // Checked before the connect, so the handler does not run from here; the direct call below
    // sets the first state of the check boxes. Listening to RadioKod alone is enough as long as
    // the two buttons exclude each other, since a change of order then toggles it either way.
    RadioKod->setChecked(true);
    connect(RadioKod, &QRadioButton::toggled, this, [this] { orderChanged(); });
    orderChanged();

    addWindowAction(ListaElonezet, "ListaElonezet", QStringLiteral("Lista előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg->setShortcut(Qt::Key_F1);
    Segitseg->setShortcutContext(Qt::WindowShortcut);
    connect(ListaElonezet, &QAction::triggered, this, guarded([this] { ListaElonezetExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    root->addLayout(dmwindows::actionButtonRow(this, {ListaElonezet, Segitseg, Kilepes}));

    // The first field is a pointer to member, so an entry names which int of the window it owns. A
    // new coded filter needs an entry here, and also its lines in setFilters and options, which
    // name the members one by one.
    m_filters = {{&Tprojektek_listaForm::m_partner, crm::ProjectLookup::Partner, Edit_partner, PartnerButton},
                 {&Tprojektek_listaForm::m_besorolas, crm::ProjectLookup::Besorolas, Edit_besorolas, BesorolasButton},
                 {&Tprojektek_listaForm::m_statusz, crm::ProjectLookup::Statusz, Edit_statusz, StatuszButton},
                 {&Tprojektek_listaForm::m_utemezes, crm::ProjectLookup::Utemezes, Edit_utemezes, UtemezesButton},
                 {&Tprojektek_listaForm::m_ellenorzi, crm::ProjectLookup::Munkatars, Edit_ellenorzi, EllenorziButton}};
    // The lambda keeps the index and looks the entry up at the click. The table is not resized
    // after this point, so the index stays valid.
    for (size_t i = 0; i < m_filters.size(); ++i)
        connect(m_filters[i].button, &QToolButton::clicked, this, guarded([this, i] { pick(m_filters[i]); }));
    // Runs last, when the controls, the actions and the filter table are all in place.
    FormCreate();
}

// The two per-partner options are open only in partner name order. They are unticked as well as
// disabled, because options() reads isChecked() without looking at the enabled state and would
// otherwise pass on a tick left from the other order.
void Tprojektek_listaForm::orderChanged()
{
    const bool byName = RadioPartnerNev->isChecked();
    if (!byName) {
        CheckBox_lapdobas->setChecked(false);
        CheckBox_reszosszeg->setChecked(false);
    }
    CheckBox_lapdobas->setEnabled(byName);
    CheckBox_reszosszeg->setEnabled(byName);
}

// Resets code and shown name together, taking the name for code 0 from the same lookup that pick
// uses. The order and the two check boxes are left as they are.
void Tprojektek_listaForm::ClearFilters()
{
    for (QLineEdit* e : {Edit_helyszin, Edit_leiras, Edit_megjegyzes, Edit_kod}) e->clear();
    for (const CodeFilter& f : m_filters) {
        this->*f.code = 0;
        f.edit->setText(crm::projectLookupName(m_dm, f.kind, 0));
    }
}

// The names are shown as received and not looked up from the codes, so the caller has to give
// matching pairs. byPartnerName, pageBreak and subtotals are not taken over: the window keeps its
// own order settings.
void Tprojektek_listaForm::setFilters(const crm::ProjectListOptions& o)
{
    ClearFilters();
    Edit_helyszin->setText(o.filters.helyszin);
    Edit_leiras->setText(o.filters.leiras);
    Edit_megjegyzes->setText(o.filters.megjegyzes);
    Edit_kod->setText(o.filters.kod);
    m_partner = o.filters.partner;
    m_besorolas = o.filters.besorolas;
    m_statusz = o.filters.statusz;
    m_utemezes = o.filters.utemezes;
    m_ellenorzi = o.filters.ellenorzi;
    Edit_partner->setText(o.partnerNev);
    Edit_besorolas->setText(o.besorolasNev);
    Edit_statusz->setText(o.statuszNev);
    Edit_utemezes->setText(o.utemezesNev);
    Edit_ellenorzi->setText(o.ellenorziNev);
}

// Reads back what setFilters writes, plus the order and the two per-partner flags. Texts are
// passed on untrimmed.
crm::ProjectListOptions Tprojektek_listaForm::options() const
{
    crm::ProjectListOptions o;
    o.filters.helyszin = Edit_helyszin->text();
    o.filters.leiras = Edit_leiras->text();
    o.filters.megjegyzes = Edit_megjegyzes->text();
    o.filters.kod = Edit_kod->text();
    o.filters.partner = m_partner;
    o.filters.besorolas = m_besorolas;
    o.filters.statusz = m_statusz;
    o.filters.utemezes = m_utemezes;
    o.filters.ellenorzi = m_ellenorzi;
    o.partnerNev = Edit_partner->text();
    o.besorolasNev = Edit_besorolas->text();
    o.statuszNev = Edit_statusz->text();
    o.utemezesNev = Edit_utemezes->text();
    o.ellenorziNev = Edit_ellenorzi->text();
    o.byPartnerName = RadioPartnerNev->isChecked();
    o.pageBreak = CheckBox_lapdobas->isChecked();
    o.subtotals = CheckBox_reszosszeg->isChecked();
    return o;
}

void Tprojektek_listaForm::ListaElonezetExecute()
{
    // Tested before the filters are touched, so a preview that cannot run leaves the window
    // unchanged.
    if (!master::listReportRunner()) {
        master::showNotYetAvailable();
        return;
    }
    // A code search ignores every other filter: the window shows so.
    if (!Edit_kod->text().trimmed().isEmpty()) {
        // The code is saved first because ClearFilters empties Edit_kod too. Trimming serves the
        // test only: a field of spaces counts as empty and keeps the other filters, while " P1 "
        // is put back with its spaces. The cleared filters stay cleared after the preview.
        const QString kod = Edit_kod->text();
        ClearFilters();
        Edit_kod->setText(kod);
    }
    // Read after the clearing above, so the rows and the report describe the same filters that the
    // window shows.
    const crm::ProjectListOptions o = options();
    auto rows = crm::projectListRows(m_conn, o);
    auto report = crm::projectListReport(o);
    report->title = windowTitle();
    master::runListReport(*report, *rows, 49);
}

// Offers the current code to the picker. A negative result leaves code, text and focus alone; 0 is
// accepted and stored like any other code.
void Tprojektek_listaForm::pick(const CodeFilter& f)
{
    const int code = crm::pickProjectLookup(f.kind, this->*f.code);
    if (code < 0) return;
    this->*f.code = code;
    f.edit->setText(crm::projectLookupName(m_dm, f.kind, code));
    f.edit->setFocus();
}

void Tprojektek_listaForm::clear(const CodeFilter& f)
{
    this->*f.code = 0;
    f.edit->setText(crm::projectLookupName(m_dm, f.kind, 0));
}

// Delete clears and F2 picks, in the coded filter fields only; the plain text fields are not in
// m_filters and keep their normal Delete. Returning true keeps the key from the line edit, which
// would otherwise handle it as well. Only key() is compared, so held modifiers make no difference.
bool Tprojektek_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Delete || k == Qt::Key_F2)
            for (size_t i = 0; i < m_filters.size(); ++i)
                if (watched == m_filters[i].edit) {
                    runAction([this, i, k] { k == Qt::Key_Delete ? clear(m_filters[i]) : pick(m_filters[i]); });
                    return true;
                }
    }
    return LumaroForm::eventFilter(watched, event);
}
