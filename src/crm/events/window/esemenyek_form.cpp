/*
 * Builds the editor windows for the event kinds and for one partner's event log on top of the
 * shared master forms. The log window keeps an EsemenyNaploAllapot together with its hooks:
 * FormShow fills it, the kind filter changes it, and the hooks read it when the list is opened.
 * Changes of dataset state or current row lead to updateButtons, which asks the rules what the row
 * allows. The button handlers repeat most of those checks, since F2 and a double-click reach them
 * as well.
 */
#include "crm/events/window/esemenyek_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/message_box.h"
#include "data/pick_events.h"
#include "data/windows/date_field.h"
#include "data/windows/picker_row.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

// The profile and hooks depend on no window state, so they go straight to the base class, unlike
// in the log window.
TEsemenyekForm::TEsemenyekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, crm::esemenyekProfile(), crm::esemenyekHooks(), parent, conn)
{
    FirstField = addNameRow(QStringLiteral("Esemény:"), TobbNyelvuButton);
    addLineRow(QStringLiteral("Megjegyzés:"), TargyEdit, "TargyEdit", "targy")->setMaxLength(60);
}

// The base class is built before m_allapot exists, so it first gets empty hooks; the real ones are
// assigned in the body. Window and hooks then share the same state object.
TEsemenyNaploForm::TEsemenyNaploForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, crm::esemenyNaploProfile(), {}, parent, conn)
    , m_allapot(std::make_shared<crm::EsemenyNaploAllapot>())
{
    editor().hooks() = crm::esemenyNaploHooks(dm, m_allapot);
    auto& q = editor().query();

    PartnerNevLabel = new QLabel(this);
    PartnerNevLabel->setObjectName(QStringLiteral("PartnerNevLabel"));
    addEditRow(QStringLiteral("Partner neve:"), PartnerNevLabel, QString());

    QWidget* kindRow = dmwindows::pickerRow(this, EsemenyEdit, "EsemenyEdit", EsemenyButton, "EsemenyButton");
    EsemenyEdit->installEventFilter(this);
    // The field shows the calculated name, while its row is registered under esemeny_kod, the
    // column that is stored and mandatory. Typing a name here is therefore not how a kind is set;
    // EsemenyValasztas writes the code.
    platform::ui::bindLineEdit(EsemenyEdit, &q, QStringLiteral("esemeny"));
    addEditRow(QStringLiteral("Esemény:"), kindRow, QStringLiteral("esemeny_kod"));

    DatumEdit = dmwindows::boundDateField(this, "DatumEdit", &q, QStringLiteral("datum"));
    addEditRow(QStringLiteral("Dátum:"), DatumEdit, QStringLiteral("datum"));

    MegjegyzesEdit = new QLineEdit(this);
    MegjegyzesEdit->setObjectName(QStringLiteral("MegjegyzesEdit"));
    MegjegyzesEdit->setMaxLength(100);
    platform::ui::bindLineEdit(MegjegyzesEdit, &q, QStringLiteral("megjegyzes"));
    addEditRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, QStringLiteral("megjegyzes"));

    LeirasMemo = new QPlainTextEdit(this);
    LeirasMemo->setObjectName(QStringLiteral("LeirasMemo"));
    LeirasMemo->setMaximumHeight(90);
    platform::ui::bindMemo(LeirasMemo, &q, QStringLiteral("leiras"));
    addEditRow(QStringLiteral("Leírás:"), LeirasMemo, QStringLiteral("leiras"));

    auto* buttons = new QWidget(this);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), buttons);
        b->setObjectName(QLatin1String(name));
        bl->addWidget(b);
        return b;
    };
    KapcsoltDokumentumButton = button("KapcsoltDokumentum", "Kapcsolt dokumentum");
    KapcsFajlokButton = button("KapcsFajlok", "Kapcsolt fájlok");
    EmailButton = button("Email", "Email küldés adatlap");
    bl->addStretch(1);
    addEditRow(QString(), buttons, QString());

    // The kind filter of the filter panel: a choice marks a refresh as due.
    EsemenySzuro = new QComboBox(this);
    EsemenySzuro->setObjectName(QStringLiteral("EsemenySzuro"));
    // The filter goes into the panel only if the panel exists and has a vertical layout. Otherwise
    // it becomes an ordinary edit row, so it is reachable in both cases.
    if (auto* box = Panel_Szures ? qobject_cast<QVBoxLayout*>(Panel_Szures->layout()) : nullptr) {
        auto* row = new QWidget(Panel_Szures);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        EsemenySzuro->setParent(row);
        rl->addWidget(new QLabel(QStringLiteral("Esemény:"), row));
        rl->addWidget(EsemenySzuro, 1);
        box->addWidget(row);
    } else {
        addEditRow(QStringLiteral("Esemény:"), EsemenySzuro, QString());
    }

    using platform::ui::guarded;
    connect(EsemenyButton, &QToolButton::clicked, this, guarded([this] { EsemenyValasztas(); }));
    connect(KapcsoltDokumentumButton, &QPushButton::clicked, this, guarded([this] { KapcsoltDokumentum(); }));
    connect(KapcsFajlokButton, &QPushButton::clicked, this, guarded([this] { KapcsFajlok(); }));
    connect(EmailButton, &QPushButton::clicked, this, guarded([this] { Email(); }));
    // Outside pick mode a double-click on an entry shows its linked pages.
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                if (!editor().KivalasztoMod && KapcsoltDokumentumButton->isEnabled()) KapcsoltDokumentum();
            }));
    // activated fires only on a user's choice, so refilling the list in FormShow does not start a
    // query. The state is set before firstPage(), because the beforeOpen hook takes the filter
    // from there.
    connect(EsemenySzuro, &QComboBox::activated, this, guarded([this](int) {
                m_allapot->esemenySzuro = EsemenySzuro->currentData().toInt();
                editor().firstPage();
            }));
    // Three signals are needed: starting or ending an edit, opening the list and moving to another
    // row can each change what the buttons allow.
    connect(&q, &platform::db::Dataset::stateChanged, this, [this](platform::db::DatasetState) { updateButtons(); });
    connect(&editor(), &master::MasterEditor::listOpened, this, [this] { updateButtons(); });
    connect(&q, &platform::db::Dataset::currentChanged, this, [this](int) { updateButtons(); });
}

// The order matters. The partner code goes into the state first, since esemenyNaploShow looks up
// the name by it and clears the filter. The filter list is filled next, and the base class runs
// only when the state the hooks read is complete.
void TEsemenyNaploForm::FormShow()
{
    m_allapot->PartnerKod = PartnerKod;
    crm::esemenyNaploShow(editor().dm(), *m_allapot);
    PartnerNevLabel->setText(m_allapot->partnerNev);
    fillKindFilter();
    master::MasterForm::FormShow();
    updateButtons();
}

void TEsemenyNaploForm::fillKindFilter()
{
    EsemenySzuro->clear();
    // The empty first item carries 0, the value for no filter, and matches the state
    // esemenyNaploShow has just reset.
    EsemenySzuro->addItem(QString(), 0);
    for (const auto& [kod, nev] : crm::esemenyNevek(editor().connection())) EsemenySzuro->addItem(nev, kod);
    EsemenySzuro->setCurrentIndex(0);
}

bool TEsemenyNaploForm::filterActive() const { return m_allapot->esemenySzuro != 0; }

bool TEsemenyNaploForm::eventFilter(QObject* watched, QEvent* event)
{
    // F2 does the same as the button, and only while the button is enabled; otherwise the key goes
    // on to the base class.
    if (watched == EsemenyEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && EsemenyButton->isEnabled()) {
        platform::ui::guarded([this] { EsemenyValasztas(); })();
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

// A new entry offers neither its linked pages nor the e-mail status until it is saved. Changing
// the kind stays possible during an insert, because a new entry needs one.
void TEsemenyNaploForm::updateButtons()
{
    const auto& q = editor().query();
    EsemenyButton->setEnabled(crm::kindPickAllowed(q));
    KapcsoltDokumentumButton->setEnabled(!editor().isInserting() && crm::linkedDocumentAllowed(q));
    EmailButton->setEnabled(!editor().isInserting() && crm::emailStatusAllowed(q));
}

void TEsemenyNaploForm::EsemenyValasztas()
{
    // Checked before the picker opens, so the user is not asked for a choice that setEventKind
    // would then refuse.
    if (!crm::kindPickAllowed(editor().query())) return;
    pick::PickRequest req;
    req.KeresettKod = int(editor().query().fieldByName(QStringLiteral("esemeny_kod")).asInteger());
    const pick::PickResult r = pick::EsemenyPicker::pick(req);
    if (!r.picked()) return;
    // This puts the entry into edit if needed and stores the code; when it fails, the shown name
    // must stay as it is.
    if (!crm::setEventKind(editor(), r.KivalasztottKod.toInt())) return;
    // The name is a computed column: shown at once, read again with the row.
    QString nev;
    lookupsOf(editor().dm()).GetEsemenyNev(r.KivalasztottKod.toInt(), nev);
    EsemenyEdit->setText(nev);
    EsemenyEdit->setFocus();
}

// An open edit is saved first, because the pages are written straight to the table and the row is
// read again afterwards.
void TEsemenyNaploForm::KapcsoltDokumentum()
{
    auto& q = editor().query();
    if (!crm::linkedDocumentAllowed(q)) return;
    if (editor().isEditing()) editor().Rogzites();
    // Still editing means the save did not go through, so the pages are not opened and the user's
    // input stays in the editor.
    if (editor().isEditing()) return;
    const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    // This snapshot is the starting point writeBackPages compares with, so it has to be taken
    // after the save and before the window opens.
    const QList<QByteArray> before = crm::linkedPages(q);
    if (!linkedPagesWindow) return;
    const QList<QByteArray> after = linkedPagesWindow(before, q.fieldByName(QStringLiteral("doccode")).asString(), kod);
    // Closing the window without changes writes nothing.
    if (after != before) crm::writeBackPages(editor().connection(), kod, before, after);
    DBGridMAIN->setFocus();
    // The pages were updated past the editor, so its row still holds the old bytes until this
    // read.
    editor().Frissit();
}

void TEsemenyNaploForm::KapcsFajlok()
{
    const int kod = int(editor().query().fieldByName(QStringLiteral("kod")).asInteger());
    // Opens only if a window was supplied; it gets the partner's code and the entry's code.
    if (linkedFilesWindow) linkedFilesWindow(m_allapot->PartnerKod, kod);
}

void TEsemenyNaploForm::Email()
{
    const auto& q = editor().query();
    if (!crm::emailStatusAllowed(q)) return;
    const int mail = int(q.fieldByName(QStringLiteral("email_kuldemeny_szam")).asInteger());
    // The mailer's log is read on the information connection, not on the editor's own.
    platform::ui::showMessage(crm::emailStatusText(editor().dm(), infoConnectionOf(editor().dm()), mail));
}
