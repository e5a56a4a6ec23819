/*
 * Collects the filter for the audit log and prints the matching entries. The widgets themselves
 * hold the filter, except for the chosen user: its code lives in m_munkatars while FelhasznaloEdit
 * shows just the name, and setMunkatars changes both together. FormShow resets the panel, filter()
 * copies it into a struct, and Action1_ passes that to the audit list. The list's report and query
 * then go to the registered list-report runner, if there is one.
 */
#include "settings/admin/tools/window/lista_kommunikacios_naplo_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/kereso_mezok.h"
#include "data/info_lookups.h"
#include "data/message_box.h"
#include "data/pick_code.h"
#include "data/pick_contract.h"
#include "data/windows/date_field.h"
#include "data/windows/rules/master_editor.h"
#include "data/z_query.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "settings/admin/tools/audit_log_list.h"

using platform::ui::guarded;

TLista_kommunikacios_naploForm::TLista_kommunikacios_naploForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_list(std::make_unique<settings::AuditLogList>(dm))
{
    setObjectName(QStringLiteral("Lista_kommunikacios_naploForm"));
    const QString title = QStringLiteral("Tevékenység napló időrendben");
    setWindowTitle(title);
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(title, this));
    // Action1 is null until this call fills it, so the shortcut and the button loop below have to
    // come after it.
    addWindowAction(Action1, "Action1", QStringLiteral("Listázás <F10>"));
    Action1->setShortcut(Qt::Key_F10);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés <Esc>"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);

    auto* form = new QFormLayout;
    auto* period = new QHBoxLayout;
    DateTimePicker1 = dmwindows::dateField(this, "DateTimePicker1", QDate::currentDate());
    DateTimePicker2 = dmwindows::dateField(this, "DateTimePicker2", QDate::currentDate());
    period->addWidget(DateTimePicker1);
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    period->addWidget(DateTimePicker2);
    period->addStretch();
    form->addRow(QStringLiteral("Könyvelési időszak:"), period);
    auto* user = new QHBoxLayout;
    FelhasznaloEdit = new QLineEdit(this);
    FelhasznaloEdit->setObjectName(QStringLiteral("FelhasznaloEdit"));
    FelhasznaloEdit->setReadOnly(true);
    // The edit is read-only, so its keys are caught in eventFilter instead of being typed into it.
    FelhasznaloEdit->installEventFilter(this);
    FelhasznaloButton = new QToolButton(this);
    FelhasznaloButton->setObjectName(QStringLiteral("FelhasznaloButton"));
    FelhasznaloButton->setText(QStringLiteral("..."));
    user->addWidget(FelhasznaloEdit, 1);
    user->addWidget(FelhasznaloButton);
    form->addRow(QStringLiteral("Felhasználó:"), user);
    SzuresEdit = new QLineEdit(this);
    SzuresEdit->setObjectName(QStringLiteral("SzuresEdit"));
    form->addRow(QStringLiteral("Szűrés:"), SzuresEdit);
    root->addLayout(form);
    ReszletesCheck = new QCheckBox(QStringLiteral("Részletes leírás megjelenítése a listában"), this);
    ReszletesCheck->setObjectName(QStringLiteral("ReszletesCheck"));
    root->addWidget(ReszletesCheck);
    auto* buttons = new QHBoxLayout;
    // The enabled state is copied once, here. Segitseg is therefore disabled before the loop, and
    // disabling an action later would not grey out its button.
    for (QAction* a : {Action1, Kilepes, Segitseg}) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(a->objectName() + QStringLiteral("Button"));
        b->setEnabled(a->isEnabled());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    root->addStretch();
    connect(FelhasznaloButton, &QToolButton::clicked, this, guarded([this] { pickUser(); }));
    connect(Action1, &QAction::triggered, this, guarded([this] { Action1_(); }));
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    FormCreate();
}

// Defaulted here and not in the header, because unique_ptr needs the full AuditLogList type to
// delete it and the header only declares the class.
TLista_kommunikacios_naploForm::~TLista_kommunikacios_naploForm() = default;

// Puts the default filter back at each showing: the current month up to today, no user, no text,
// details on. Opened on 17 May, the period runs from 1 May to 17 May.
void TLista_kommunikacios_naploForm::FormShow()
{
    const QDate today = QDate::currentDate();
    SzuresEdit->clear();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
    DateTimePicker1->setFocus();
    setMunkatars(0);
    ReszletesCheck->setChecked(true);
}

// One callback opens the picker, the other drops the user filter. Returning true keeps a handled
// key from reaching the edit; events of other widgets go on to the base class.
bool TLista_kommunikacios_naploForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FelhasznaloEdit
        && analyses::keresoBillentyu(event, [this] { pickUser(); }, [this] { setMunkatars(0); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

void TLista_kommunikacios_naploForm::pickUser()
{
    // The picker starts from the current user. When nothing is picked, the filter keeps the user
    // it had.
    int kod = m_munkatars;
    if (pick::kodValaszt<pick::MunkatarsPicker>(kod)) setMunkatars(kod);
}

void TLista_kommunikacios_naploForm::setMunkatars(int kod)
{
    m_munkatars = kod;
    // Code 0 stands for no user filter, so there is no name to look up and the edit is just
    // emptied.
    if (kod == 0) {
        FelhasznaloEdit->clear();
        return;
    }
    TMunkatarsInfo info;
    lookupsOf(m_dm).GetMunkatarsInfo(kod, info);
    FelhasznaloEdit->setText(info.Nev);
}

// A snapshot of the panel: later changes in the widgets do not reach a filter already handed out.
// The user goes in as a code, not as the displayed name.
settings::AuditLogFilter TLista_kommunikacios_naploForm::filter() const
{
    settings::AuditLogFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.munkatarsKod = m_munkatars;
    f.text = SzuresEdit->text();
    f.reszletes = ReszletesCheck->isChecked();
    return f;
}

void TLista_kommunikacios_naploForm::Action1_()
{
    m_list->run(filter(), FelhasznaloEdit->text());
    const master::ListReportRunner& run = master::listReportRunner();
    // The runner is a callable that may be unset; calling an empty one would throw, so the user
    // gets a message instead.
    if (!run) {
        master::showNotYetAvailable();
        return;
    }
    platform::report::Report& report = m_list->report();
    // This source lives on the stack while the report belongs to m_list and outlives this call.
    // The pointer set on the next line must therefore be cleared on every way out.
    platform::report::DatasetSource source(m_list->query());
    report.dataSource = &source;
    master::ListReportRequest req;
    req.report = &report;
    req.headerBand = report.band(QStringLiteral("HeaderBand2"));
    req.detailBand = report.band(QStringLiteral("QRBand_Detail2"));
    req.summaryBand = report.band(QStringLiteral("QRBand_Summary2"));
    req.reportMode = QStringLiteral("Normal");
    req.reportNumber = settings::kAuditLogLayout;
    try {
        run(req);
    } catch (...) {
        // Clears the pointer on the failing path too, then passes the same exception on to the
        // caller. Without this the report would keep the address of a destroyed source.
        report.dataSource = nullptr;
        throw;
    }
    report.dataSource = nullptr;
}
