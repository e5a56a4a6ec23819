/*
 * Shows the log of invoice messages exchanged with the tax authority in a grid that can be
 * filtered and sorted, with actions on the current row and a printed list. Changing a filter only
 * marks a refresh as pending; FrissitExecute closes and reopens the query, whose beforeOpen
 * handler takes the filter from CurrentFilter and the order from RendezoMezo and RendezesIrany.
 * Row actions work on the snapshot that CurrentRow returns, where logId 0 means no row. Hiding and
 * suppressing end in a refresh, so the grid and the enabled actions follow the database.
 */
#include "tax/window/nav_invoices_form.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryFile>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_process.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/temp_folder.h"
#include "data/windows/column_actions.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/master_editor.h"
#include "data/windows/register_window.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/db/query.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "tax/window/invoice_range_panel.h"

namespace tax {

using platform::ui::guarded;

namespace {

// Name of the calculated status field, shared by the query, the grid column and the printed
// column.
const QString kStatusz = QStringLiteral("statusz");

// Rows of hidden transactions are drawn struck out.
class StruckOutDelegate : public QStyledItemDelegate {
public:
    StruckOutDelegate(platform::db::Dataset* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The view can ask for a paint while the query is closed, when there is no row to read.
        if (!m_ds->isActive()) return;
        const platform::db::Field* f = m_ds->findField(QStringLiteral("deleted_trans"));
        // The value is read by row number, so each painted row is judged by its own flag and not
        // by the current record's. The bound covers an index that lies beyond the rows now loaded.
        if (f && index.row() < m_ds->recordCount() && m_ds->valueAt(index.row(), f->index()).toInt() == 1)
            option->font.setStrikeOut(true);
    }

private:
    // Borrowed, not owned; it must stay valid for as long as the grid paints.
    platform::db::Dataset* m_ds;
};

// Radio buttons with the same parent exclude one another, so the parent decides the group. The
// status buttons and the buttons for hidden rows get different group boxes and can therefore be
// set independently.
QRadioButton* radio(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

// Holds a full date and time although only the date is displayed; CurrentFilter reads just the
// date part.
QDateTimeEdit* datePicker(QWidget* parent, const char* name)
{
    auto* d = new QDateTimeEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

Tnav_invoicesForm::Tnav_invoicesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : DmForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("nav_invoicesForm"));
    setWindowTitle(QStringLiteral("NAV kommunikációs napló"));
    // Held as a replaceable callable: ShowXml reports an error when it returns false and skips the
    // opening when it is empty.
    openFile = [](const QString& path) { return IniFunct::ShellOpen(path); };

    nav_invoices_ZQuery = new platform::db::ReadOnlyQuery(&m_conn, this);
    nav_invoices_ZQuery->setName(QStringLiteral("nav_invoices_ZQuery"));
    // Opened by the window's own refresh, with its filter lines.
    nav_invoices_ZQuery->setTag(10);
    nav_invoices_ZQuery->sql().setLines(NavLogTemplate());
    nav_invoices_ZQuery->addCalculatedField(kStatusz, platform::db::FieldType::String, QStringLiteral("Státusz"));
    // The readable status goes into a field of its own, so invoice_status keeps the raw code that
    // CurrentRow hands to the actions.
    nav_invoices_ZQuery->events().onCalcFields = [](platform::db::Dataset& ds) {
        ds.fieldByName(kStatusz).setValue(NavStatusText(ds.fieldByName(QStringLiteral("invoice_status")).asString()));
    };
    // Runs at each open, so a caller only has to set the controls or the sort fields and reopen
    // the query. The last argument is true for direction 1, which means descending.
    nav_invoices_ZQuery->events().beforeOpen = [this](platform::db::Dataset&) {
        PrepareNavLogQuery(*nav_invoices_ZQuery, CurrentFilter(), RendezoMezo, RendezesIrany == 1);
        // Written after the preparation, so the file holds the text that is about to be opened.
        IniFunct::WriteTempText(QStringLiteral("nav_invoicesForm_nav_invoices_ZQuery.sql"),
                                nav_invoices_ZQuery->sql().text().toUtf8(), true);
    };

    // The order matters: the grid's model and delegate take the query created above, and
    // applyDefaults writes to controls that buildControls creates.
    buildControls();
    applyDefaults();
    FormCreate();
}

Tnav_invoicesForm::~Tnav_invoicesForm() = default;

// Creates the actions first, because the connections, the toolbars and the popup menu all use
// their pointers. The filter row and the grid follow, and updateActions comes last, when
// everything it touches exists.
void Tnav_invoicesForm::buildControls()
{
    auto* root = new QVBoxLayout(this);

    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissit"))->setShortcut(Qt::Key_F12);
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addWindowAction(Bizonylat, "Bizonylat", QStringLiteral("Fő bizonylat"));
    addWindowAction(kuldemeny_megjelenitese, "kuldemeny_megjelenitese", QStringLiteral("Küldemény"));
    addWindowAction(nyugta_megjelenitese, "nyugta_megjelenitese", QStringLiteral("Nyugta"));
    addWindowAction(valasz_megjelenitese, "valasz_megjelenitese", QStringLiteral("Válasz"));
    addWindowAction(Torles, "Torles", QStringLiteral("Elrejtés (a számla újraküldésre rendelése)"));
    addWindowAction(Elnyomas, "Valaszuzenet_nyugtazasa",
                    QStringLiteral("Válaszüzenet nyugtázása (hibaüzenet elnyomás)"));
    addWindowAction(ActionTransIdCopyClip, "ActionTransIdCopyClip",
                    QStringLiteral("Tranzakció azonosító másolás vágólapra"));
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"))->setShortcut(Qt::Key_F1);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    connect(Frissit, &QAction::triggered, this, guarded([this] { FrissitExecute(); }));
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    connect(Bizonylat, &QAction::triggered, this, guarded([this] { BizonylatExecute(); }));
    connect(kuldemeny_megjelenitese, &QAction::triggered, this,
            guarded([this] { ShowXml(QStringLiteral("inv_request")); }));
    connect(nyugta_megjelenitese, &QAction::triggered, this,
            guarded([this] { ShowXml(QStringLiteral("inv_response")); }));
    connect(valasz_megjelenitese, &QAction::triggered, this,
            guarded([this] { ShowXml(QStringLiteral("inv_stat_response")); }));
    connect(Torles, &QAction::triggered, this, guarded([this] { TorlesExecute(); }));
    connect(Elnyomas, &QAction::triggered, this, guarded([this] { ElnyomasExecute(); }));
    connect(ActionTransIdCopyClip, &QAction::triggered, this, guarded([this] { ActionTransIdCopyClipExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);

    // Torles, Elnyomas and ActionTransIdCopyClip are not put on the bars; the popup menu of the
    // grid offers them.
    addActionBars(this, root,
                  {Bizonylat, Nyomtatas, kuldemeny_megjelenitese, nyugta_megjelenitese, valasz_megjelenitese},
                  {Kilepes, Segitseg, Frissit});

    // The filter controls.
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Időszak:"), this));
    DateTimePicker1 = datePicker(this, "DateTimePicker1");
    DateTimePicker2 = datePicker(this, "DateTimePicker2");
    filters->addWidget(DateTimePicker1);
    filters->addWidget(DateTimePicker2);
    filters->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    Edit_bizonylatszam = new QLineEdit(this);
    Edit_bizonylatszam->setObjectName(QStringLiteral("Edit_bizonylatszam"));
    filters->addWidget(Edit_bizonylatszam);

    auto* status = new QGroupBox(QStringLiteral("Státusza szerint:"), this);
    auto* statusRow = new QHBoxLayout(status);
    RadioButton_mind = radio(status, statusRow, "RadioButton_mind", QStringLiteral("Mind"));
    RadioButton_hibas = radio(status, statusRow, "RadioButton_hibas", QStringLiteral("Hibás"));
    RadioButton_eredmenyes = radio(status, statusRow, "RadioButton_eredmenyes", QStringLiteral("Rendben"));
    RadioButton_uton = radio(status, statusRow, "RadioButton_uton", QStringLiteral("Úton"));
    filters->addWidget(status);

    auto* hidden = new QGroupBox(QStringLiteral("Töröltek listában:"), this);
    auto* hiddenRow = new QHBoxLayout(hidden);
    RadioButton_toroltek_igen = radio(hidden, hiddenRow, "RadioButton_toroltek_igen", QStringLiteral("Igen"));
    RadioButton_toroltek_nem = radio(hidden, hiddenRow, "RadioButton_toroltek_nem", QStringLiteral("Nem"));
    filters->addWidget(hidden);

    CheckBox_csak_kerdeses_sorok = new QCheckBox(QStringLiteral("csak \"kérdéses\" sorok"), this);
    CheckBox_csak_kerdeses_sorok->setObjectName(QStringLiteral("CheckBox_csak_kerdeses_sorok"));
    filters->addWidget(CheckBox_csak_kerdeses_sorok);

    SzuresTorles = new QToolButton(this);
    SzuresTorles->setObjectName(QStringLiteral("SzuresTorles"));
    SzuresTorles->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    SzuresTorles->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    connect(SzuresTorles, &QToolButton::clicked, this, guarded([this] { SzuresTorlesClick(); }));
    filters->addWidget(SzuresTorles);
    filters->addStretch(1);
    root->addLayout(filters);

    // A change of a filter only marks the refresh as pending.
    connect(DateTimePicker1, &QDateTimeEdit::dateTimeChanged, this, [this] { markPending(); });
    connect(DateTimePicker2, &QDateTimeEdit::dateTimeChanged, this, [this] { markPending(); });
    connect(Edit_bizonylatszam, &QLineEdit::textChanged, this, [this] { markPending(); });
    // Switching from one radio button to another fires toggled twice, once for each button. That
    // is harmless, since markPending gives the same result however often it runs.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             RadioButton_mind, RadioButton_hibas, RadioButton_eredmenyes, RadioButton_uton, RadioButton_toroltek_igen,
             RadioButton_toroltek_nem, CheckBox_csak_kerdeses_sorok})
        connect(b, &QAbstractButton::toggled, this, [this] { markPending(); });
    // Lets eventFilter see the keys of these three fields, where Enter starts the refresh.
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, Edit_bizonylatszam})
        w->installEventFilter(this);

    DBGridMAIN = dmwindows::racs(this, "DBGridMAIN");
    dmwindows::wireColumnActions(this, OszlopKarbantartas, OszlopMentes, DBGridMAIN);
    DBGridMAIN->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridMAIN->verticalHeader()->hide();
    // The model reads the same query object that FrissitExecute reopens, so a refresh needs no new
    // model.
    m_model = new platform::ui::DatasetModel(nav_invoices_ZQuery, this);
    using platform::ui::GridColumn;
    std::vector<GridColumn> columns;
    const auto column = [&](const QString& field, const char* title, int width) {
        GridColumn c;
        c.fieldName = field;
        c.title = QString::fromUtf8(title);
        c.width = width;
        columns.push_back(c);
    };
    column(QStringLiteral("bizonylatszam"), "Bizonylatszám", 120);
    column(QStringLiteral("datum"), "Létrehozás dátuma", 90);
    column(QStringLiteral("ido"), "Létrehozás ideje", 80);
    column(QStringLiteral("transaction_id"), "Tranzakció azonosító", 150);
    column(QStringLiteral("send_timestamp"), "Küldés időpontja", 140);
    column(kStatusz, "Státusz", 70);
    column(QStringLiteral("query_timestamp"), "Státusz időpontja", 140);
    column(QStringLiteral("warn_error_codes"), "Üzleti validáció eredménye", 200);
    column(QStringLiteral("abort_error_codes"), "Technikai validáció eredménye", 200);
    // Positions follow the order of the calls above: bizonylatszam gets 0, statusz 5 and
    // abort_error_codes 8.
    for (int i = 0; i < int(columns.size()); ++i) columns[size_t(i)].position = i;
    m_model->setColumns(columns);
    DBGridMAIN->setModel(m_model);
    // A view does not take ownership of its delegate, so the grid is given as the parent to have
    // it deleted along with the grid.
    DBGridMAIN->setItemDelegate(new StruckOutDelegate(nav_invoices_ZQuery, DBGridMAIN));
    m_model->attachHeader(DBGridMAIN->horizontalHeader());
    // Has to follow setModel, which gives the view a new selection model; an earlier call would be
    // following the wrong one.
    m_model->followCurrent(DBGridMAIN->selectionModel());
    DBGridMAIN->horizontalHeader()->setSectionsClickable(true);
    DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
    DBGridMAIN->installEventFilter(this);
    // The clicked section is turned into a field name before sorting, because SortByField and the
    // query work with names. A section without a column is ignored.
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                if (const GridColumn* c = m_model->columnAt(section)) SortByField(c->fieldName);
            }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) { BizonylatExecute(); }));
    root->addWidget(DBGridMAIN, 1);
    AddLayoutGrid(DBGridMAIN);
    // Moving to another row and reloading the rows can each change the current row, so both
    // signals recompute which actions are enabled.
    connect(nav_invoices_ZQuery, &platform::db::Dataset::currentChanged, this, [this] { updateActions(); });
    connect(nav_invoices_ZQuery, &platform::db::Dataset::rowsReset, this, [this] { updateActions(); });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu->addAction(Bizonylat);
    PopupMenu->addAction(Nyomtatas);
    PopupMenu->addSeparator();
    PopupMenu->addAction(kuldemeny_megjelenitese);
    PopupMenu->addAction(nyugta_megjelenitese);
    PopupMenu->addAction(valasz_megjelenitese);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Torles);
    PopupMenu->addAction(Elnyomas);
    PopupMenu->addAction(ActionTransIdCopyClip);
    PopupMenu->addSeparator();
    PopupMenu->addAction(OszlopKarbantartas);
    PopupMenu->addAction(OszlopMentes);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Kilepes);
    // A scroll area reports the position of a context menu in viewport coordinates, so it is
    // mapped through the viewport; going through the grid itself would shift the menu by the
    // header.
    connect(DBGridMAIN, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(DBGridMAIN->viewport()->mapToGlobal(at)); });

    SetEnterMovesFocus(true);
    resize(1100, 600);
    // The query is not open yet, so the actions that need a row start out disabled.
    updateActions();
}

// The time source can be replaced through clock; applyDefaults and Preset both take the time from
// here.
QDateTime Tnav_invoicesForm::now() const { return clock ? clock() : QDateTime::currentDateTime(); }

void Tnav_invoicesForm::applyDefaults()
{
    // Resets the filters without marking a refresh as pending. The blockers silence the three
    // input fields, while the buttons still emit toggled and are ignored through m_syncing.
    // Callers that want the rows to match must refresh themselves.
    const QSignalBlocker b1(DateTimePicker1), b2(DateTimePicker2), b3(Edit_bizonylatszam);
    m_syncing = true;
    Edit_bizonylatszam->clear();
    CheckBox_csak_kerdeses_sorok->setChecked(false);
    RadioButton_mind->setChecked(true);
    RadioButton_toroltek_igen->setChecked(true);
    const QDateTime n = now();
    // Three days back and today together cover four calendar days: on the 10th the range runs from
    // the 7th to the 10th.
    DateTimePicker1->setDateTime(n.addDays(-3));
    DateTimePicker2->setDateTime(n);
    m_syncing = false;
}

// Puts a given filter into the controls without reopening the query. Signals stay on here, so a
// control that changes marks the refresh as pending. Set before the window is shown, the filter
// takes effect with the refresh in FormShow, which leaves the filter controls alone.
void Tnav_invoicesForm::Preset(const NavLogFilter& f)
{
    Edit_bizonylatszam->setText(f.search);
    CheckBox_csak_kerdeses_sorok->setChecked(f.questionableOnly);
    (f.withHidden ? RadioButton_toroltek_igen : RadioButton_toroltek_nem)->setChecked(true);
    switch (f.status) {
    case NavStatusFilter::All: RadioButton_mind->setChecked(true); break;
    case NavStatusFilter::Aborted: RadioButton_hibas->setChecked(true); break;
    case NavStatusFilter::Done: RadioButton_eredmenyes->setChecked(true); break;
    case NavStatusFilter::Sent: RadioButton_uton->setChecked(true); break;
    }
    // The time of day only completes the value; CurrentFilter drops it again.
    const QTime t = now().time();
    DateTimePicker1->setDateTime(QDateTime(f.from, t));
    DateTimePicker2->setDateTime(QDateTime(f.to, t));
}

NavLogFilter Tnav_invoicesForm::CurrentFilter() const
{
    NavLogFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.search = Edit_bizonylatszam->text();
    f.questionableOnly = CheckBox_csak_kerdeses_sorok->isChecked();
    // Asks the "no" button, so hidden rows are included unless they were expressly turned off. The
    // status below works alike and falls back to All when none of the three narrower buttons is
    // ticked.
    f.withHidden = !RadioButton_toroltek_nem->isChecked();
    if (RadioButton_hibas->isChecked()) f.status = NavStatusFilter::Aborted;
    else if (RadioButton_eredmenyes->isChecked()) f.status = NavStatusFilter::Done;
    else if (RadioButton_uton->isChecked()) f.status = NavStatusFilter::Sent;
    else f.status = NavStatusFilter::All;
    return f;
}

void Tnav_invoicesForm::markPending()
{
    // applyDefaults sets many controls at once, and those changes are not the user's.
    if (m_syncing) return;
    m_pending = true;
    // The warning icon tells the user that the rows still belong to the earlier filter;
    // FrissitExecute puts the normal icon back.
    Frissit->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

void Tnav_invoicesForm::SzuresTorlesClick()
{
    // applyDefaults marks nothing as pending and loads nothing, so the refresh has to follow here.
    applyDefaults();
    FrissitExecute();
}

// The one place where the query is opened. Sorting, hiding, suppressing, printing and showing the
// window all come through here, so the cursor, the pending mark, the grid layout and the actions
// are handled alike each time.
void Tnav_invoicesForm::FrissitExecute()
{
    // Remembered before the close, since the current row is lost with it; the locate below looks
    // for the same log entry in the new rows. With 0 there was no row to return to.
    const int logId = CurrentRow().logId;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack up in Qt, so each one set needs exactly one restore. The destructor
    // gives it back even when opening the query throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    nav_invoices_ZQuery->close();
    nav_invoices_ZQuery->open();
    if (logId != 0) nav_invoices_ZQuery->locate(QStringLiteral("log_id"), logId);
    // Reached only when the open succeeded; after an exception the refresh stays marked as
    // pending.
    m_pending = false;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGridMAIN);
    const int col = m_model->columnOf(RendezoMezo);
    // This only draws the arrow, as the order itself was passed to the query. Direction 1 is
    // descending, anything else ascending.
    DBGridMAIN->horizontalHeader()->setSortIndicator(
        col, RendezesIrany == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    updateActions();
}

void Tnav_invoicesForm::SortByField(const QString& fieldName)
{
    // A field without a sort expression is turned away before the sort state changes, so a click
    // on such a column has no effect.
    if (NavLogSortExpression(fieldName).isEmpty()) return;
    // Only a repeated click turns the direction; a new column keeps the present one. Starting from
    // bizonylatszam with 2, a click on it gives 1, descending, and a following click on datum
    // sorts by datum with 1 still in force.
    if (fieldName == RendezoMezo) RendezesIrany = RendezesIrany == 1 ? 2 : 1;
    RendezoMezo = fieldName;
    FrissitExecute();
}

// Copies the key values of the current record, so a caller can go on using them after the query
// has moved or been closed. With a closed or empty query the untouched default row is returned,
// which callers recognise by logId 0.
NavLogRow Tnav_invoicesForm::CurrentRow() const
{
    NavLogRow row;
    auto* q = nav_invoices_ZQuery;
    if (!q->isActive() || q->isEmpty()) return row;
    row.logId = int(q->fieldByName(QStringLiteral("log_id")).asInteger());
    row.fejKod = int(q->fieldByName(QStringLiteral("fej_kod")).asInteger());
    row.invoiceStatus = q->fieldByName(QStringLiteral("invoice_status")).asString();
    row.deletedTrans = int(q->fieldByName(QStringLiteral("deleted_trans")).asInteger());
    return row;
}

void Tnav_invoicesForm::updateActions()
{
    const NavLogRow row = CurrentRow();
    auto* q = nav_invoices_ZQuery;
    // The query supplies a flag for each XML saying whether it is null, so the XML itself is not
    // needed here. The logId test comes first and keeps the field from being read when there is no
    // row. A row whose inv_response_isnull is true gets nyugta_megjelenitese disabled.
    const auto present = [&](const char* flag) {
        return row.logId != 0 && !q->fieldByName(QString::fromLatin1(flag)).asBool();
    };
    kuldemeny_megjelenitese->setEnabled(present("inv_request_isnull"));
    nyugta_megjelenitese->setEnabled(present("inv_response_isnull"));
    valasz_megjelenitese->setEnabled(present("inv_stat_response_isnull"));
    // The user's right is not tested here; TorlesExecute does that and explains the refusal in a
    // message.
    Torles->setEnabled(row.logId != 0 && row.deletedTrans == 0);
    // Suppressing the authority's refusal is for a superuser, on a refused row.
    Elnyomas->setEnabled(MaySuppress() && Suppressible(row));
    Bizonylat->setEnabled(row.logId != 0);
    ActionTransIdCopyClip->setEnabled(row.logId != 0);
}

void Tnav_invoicesForm::BizonylatExecute()
{
    const NavLogRow row = CurrentRow();
    // The action is enabled by logId alone and a double click does not look at the action, so a
    // row without a document can arrive here and is passed over silently.
    if (row.fejKod == 0) return;
    IniFunct::PrintRequest r;
    r.kod = row.fejKod;
    r.kind = IniFunct::PrintKind::Preview;
    r.role = IniFunct::PrintRole::Document;
    IniFunct::PrintBizonylat(r);
}

// Writes one stored XML of the current row to a temporary file and opens it. Returns the path of
// the copy, or an empty string when there is no row, no XML or the file can't be written. If only
// the opening fails, the error is shown but the path is still returned, because the copy exists.
QString Tnav_invoicesForm::ShowXml(const QString& column)
{
    const NavLogRow row = CurrentRow();
    if (row.logId == 0) return {};
    const QByteArray xml = NavLogObject(m_conn, row.logId, column);
    // Tests for null and not for empty: a column that holds an empty text still gets its file.
    if (xml.isNull()) return {};
    // A file of its own per view, closed to other users, removed with the
    // window: the sender's XML holds the firm's and its partners' data.
    auto file = std::make_unique<QTemporaryFile>(IniFunct::GetTempDir() + QStringLiteral("nav_kuldemeny_XXXXXX.xml"));
    // Masking comes before the write, so the bytes as read from the log are not what goes into the
    // file.
    const QByteArray masked = MaskCredentials(xml);
    // A short write counts as a failure too, and flush is needed because write may only have
    // filled the buffer. On this path the unique pointer still owns the file and removes it on
    // return.
    if (!file->open() || file->write(masked) != masked.size() || !file->flush()) {
        platform::ui::showError(QStringLiteral("Az XML fájl nem írható: ") + file->fileName());
        return {};
    }
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Closing leaves the file on disk, since a QTemporaryFile removes it only when destroyed, and
    // lets another program open it without this handle in the way.
    file->close();
    const QString path = file->fileName();
    // The list takes over the ownership; without it the file would vanish at the end of this
    // method, while the viewer may still be loading it.
    m_xmlFiles.push_back(std::move(file));
    if (openFile && !openFile(path))
        platform::ui::showError(QStringLiteral("Az XML fájl nem nyitható meg: ") + QDir::toNativeSeparators(path));
    return path;
}

// Paths of the copies still held; the list is empty again after FormClose.
QStringList Tnav_invoicesForm::XmlCopies() const
{
    QStringList out;
    for (const auto& f : m_xmlFiles) out << f->fileName();
    return out;
}

// Hides the current transaction after checking the row, the user's right and the answer to the
// question, in that order. The row is a snapshot taken before the question, so the change applies
// to the row the user was asked about.
void Tnav_invoicesForm::TorlesExecute()
{
    const NavLogRow row = CurrentRow();
    if (row.logId == 0 || row.deletedTrans != 0) return;
    if (!MaySuppress()) {
        platform::ui::showMessage(HideRightMessage(), HideCaption());
        return;
    }
    if (platform::ui::askQuestion(HideQuestion(), HideCaption()) != platform::ui::DialogButton::Yes) return;
    // A row that changed in the meantime is reported, and the refresh below follows in either case
    // so that the grid shows its present state.
    if (HideTransaction(m_dm, row) == NavChange::ChangedMeanwhile)
        platform::ui::showMessage(NavChangedMessage(), HideCaption());
    FrissitExecute();
}

void Tnav_invoicesForm::ElnyomasExecute()
{
    const NavLogRow row = CurrentRow();
    // The row is tested before the right, so the message about missing rights appears only for a
    // row that could be suppressed at all. updateActions applies both tests to the action; they
    // are repeated because the action's state may be older than the row.
    if (!Suppressible(row)) return;
    if (!MaySuppress()) {
        platform::ui::showMessage(QStringLiteral("A hibaüzenet elnyomásához rendszergazdai jogosultság szükséges!"),
                                  SuppressCaption());
        return;
    }
    if (platform::ui::askQuestion(SuppressQuestion(), SuppressCaption()) != platform::ui::DialogButton::Yes) return;
    if (SuppressError(m_dm, row) == NavChange::ChangedMeanwhile)
        platform::ui::showMessage(NavChangedMessage(), SuppressCaption());
    FrissitExecute();
}

void Tnav_invoicesForm::ActionTransIdCopyClipExecute()
{
    if (CurrentRow().logId == 0) return;
    const QString id = nav_invoices_ZQuery->fieldByName(QStringLiteral("transaction_id")).asString();
    // Without an identifier the clipboard keeps its former content.
    if (id.isEmpty()) return;
    QGuiApplication::clipboard()->setText(id);
}

// Prints the filtered rows through the window's own query, which is reordered for the run. The
// early returns for an empty list and a missing report runner come before the sort is touched, so
// they need no restoring.
void Tnav_invoicesForm::NyomtatasExecute()
{
    using namespace platform::report;
    if (!nav_invoices_ZQuery->isActive() || nav_invoices_ZQuery->isEmpty()) {
        platform::ui::showMessage(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"),
                                  QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    // Without a runner nothing could be printed, so this is settled before the query is reopened.
    if (!master::listReportRunner()) {
        master::showNotYetAvailable();
        return;
    }
    // Printed in the order of sending, newest first; the grid's sort comes
    // back afterwards whatever happens.
    struct KeepSort {
        // Declared before the report and its data source, so it is destroyed after them and the
        // query is reopened only when neither uses it any longer.
        Tnav_invoicesForm* f;
        QString field;
        int direction;
        ~KeepSort()
        {
            // Both fields go back before the refresh, because the beforeOpen handler reads them.
            // The refresh goes through runAction, as an exception that left a destructor during
            // unwinding would end the program.
            f->RendezoMezo = field;
            f->RendezesIrany = direction;
            platform::ui::runAction([this] { f->FrissitExecute(); });
        }
    } keep{this, RendezoMezo, RendezesIrany};
    // "1" is a sort key and not a field name; eventFilter treats it as log_id. Together with
    // direction 1, descending, it puts the newest entry first. The guard above has already saved
    // the user's sort.
    RendezoMezo = QStringLiteral("1");
    RendezesIrany = 1;
    FrissitExecute();

    Report r(QStringLiteral("nav_invoicesForm_QuickRep"));
    r.setPaper(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    // Printable width in pixels: the page without its left and right margins.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    Band& head = r.addBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), pxToMm(64));
    Control& filter = master::addListTitle(head, w, QStringLiteral("NAV kommunikációs napló"),
                                           QStringLiteral("/ küldés sorrendben készült /"), QStringLiteral("szűrő: "));

    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("HeaderBand"), pxToMm(20));
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), pxToMm(18));
    struct Column {
        const char* title;
        QString field;
        double width;
    };
    const Column columns[] = {
        {"Bizonylatszám", QStringLiteral("bizonylatszam"), 110},
        {"Létrehozás dátuma", QStringLiteral("datum"), 80},
        {"Létrehozás időpontja", QStringLiteral("ido"), 70},
        {"Tranzakció azonosító", QStringLiteral("transaction_id"), 140},
        {"Küldés időpontja", QStringLiteral("send_timestamp"), 120},
        {"Státusz", kStatusz, 60},
        {"Státusz időpontja", QStringLiteral("query_timestamp"), 120},
    };
    // Columns are laid side by side with a gap of 4. The starts are 0, 114, 198, 272, 416, 540 and
    // 604, so the last column, 120 wide, ends at 724. A new or wider column must still fit into w.
    double x = 0;
    int tag = 0;
    for (const Column& c : columns) {
        // Heading and data of one column share the number in both tag and name, counted from 1:
        // ido, the third column, gets QRLabel3 and QRDBText3.
        ++tag;
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(tag), QString::fromUtf8(c.title), {});
        h.setPixelGeometry(x, 0, c.width, 18);
        h.font = reportFont(9, true);
        h.tag = tag;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(tag), c.field, {});
        d.setPixelGeometry(x, 0, c.width, 16);
        d.tag = tag;
        x += c.width + 4;
    }
    // The validation results under their row, only when there are any.
    const auto errors = [&](Band& parent, const char* name, const char* caption, const QString& field) -> Band& {
        Band& child = r.addChild(parent, QString::fromLatin1(name), pxToMm(18));
        child.addLabel(QString::fromLatin1(name) + QStringLiteral("_cim"), QString::fromUtf8(caption), {})
            .setPixelGeometry(0, 0, 80, 16);
        Control& text = child.addDataText(QString::fromLatin1(name) + QStringLiteral("_szoveg"), field, {});
        text.setPixelGeometry(82, 0, w - 82, 16);
        text.wordWrap = true;
        // Long validation texts wrap and stretch the control instead of being cut at one line.
        text.autoStretch = true;
        // The band for business errors hangs under the technical one. This setting lets it print
        // even when its parent is suppressed, as for a row with warn_error_codes filled and
        // abort_error_codes empty.
        child.childrenWhenSuppressed = true;
        // field is captured by value because the handler runs during printing, long after this
        // lambda has returned. It reads the record the query stands on at that moment.
        child.beforePrint = [this, field](Band&, bool& print) {
            print = !nav_invoices_ZQuery->fieldByName(field).asString().isEmpty();
        };
        return child;
    };
    Band& technical = errors(detail, "ChildBand_technikai", "Technikai hibák:", QStringLiteral("abort_error_codes"));
    // The technical band is passed as the parent, which fixes the order under each row: technical
    // errors first, then business errors.
    errors(technical, "ChildBand_uzleti", "Üzleti hibák:", QStringLiteral("warn_error_codes"));

    master::addListFooter(r, pxToMm(w));
    Band& summary = r.addBand(BandKind::Summary, QStringLiteral("SummaryBand"), pxToMm(18));
    Control& count = summary.addControl(ControlKind::ExprMemo, QStringLiteral("QRExpr_darab"), {});
    count.setPixelGeometry(0, 0, w, 16);
    // Evaluated when the band is printed, so it counts the rows of the query as reopened for the
    // report.
    count.expression = [this] { return QStringLiteral("Tételek száma: %1").arg(nav_invoices_ZQuery->recordCount()); };

    const NavLogFilter f = CurrentFilter();
    QString szuro = IniFunct::AddFilterLabelText(
        QString(), QStringLiteral("Pénzmozgás dátuma: ") + f.from.toString(QStringLiteral("yyyy.MM.dd."))
                       + QStringLiteral(" - ") + f.to.toString(QStringLiteral("yyyy.MM.dd.")));
    if (f.status == NavStatusFilter::All) szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Teljesség: MIND"));
    else if (f.status == NavStatusFilter::Aborted)
        szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Teljesség: HIBA"));
    else if (f.status == NavStatusFilter::Done)
        szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Teljesség: EREDMÉNY"));
    filter.caption = szuro;
    // The label is not created in this method, so it is looked up by name and skipped when the
    // report has none.
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")))
        o->caption = IniFunct::GetTulajdonosLine(m_conn);

    DatasetSource source(*nav_invoices_ZQuery);
    // Runs while the KeepSort guard is still alive, so the rows keep the order of sending until
    // the report is done.
    master::runListReport(r, source, 35, &header, &detail, &summary);
}

// Loads the rows at each show. The sort always starts at the document number, ascending, whatever
// the user chose before, while the filter controls keep their values.
void Tnav_invoicesForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    RendezoMezo = QStringLiteral("bizonylatszam");
    RendezesIrany = 2;
    FrissitExecute();
}

void Tnav_invoicesForm::FormClose()
{
    // The XML copies go with the window.
    m_xmlFiles.clear();
    // The next show opens it again through FrissitExecute, so no rows are carried over from the
    // earlier session.
    nav_invoices_ZQuery->close();
}

bool Tnav_invoicesForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses matter below; other events of the watched widgets go straight to the base
    // class.
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (watched == DateTimePicker1 || watched == DateTimePicker2 || watched == Edit_bizonylatszam)) {
        platform::ui::runAction([this] { FrissitExecute(); });
        // Reporting the key as handled keeps Enter from reaching the field or any other handler
        // after the refresh.
        return true;
    }
    // A printable character typed in the grid opens the search popup with that character already
    // passed on. The empty test must precede at(0), since keys such as the arrows carry no text.
    // Any modifier, Shift included, leaves the key to the base class.
    if (watched == DBGridMAIN && !key->text().isEmpty() && key->text().at(0).isPrint() && !enter
        && key->modifiers() == Qt::NoModifier && nav_invoices_ZQuery->isActive()) {
        // The search runs in the column the grid is sorted by. While the print order is in force
        // the sort key is "1", which is no field name, so log_id takes its place.
        const QString field = RendezoMezo == u"1" ? QStringLiteral("log_id") : RendezoMezo;
        // If the query has no such field, the key is passed on to the base class as usual.
        if (nav_invoices_ZQuery->findField(field)) {
            platform::ui::runAction([&] { IniFunct::ShowKeresesPopup(key->text().at(0), this, nav_invoices_ZQuery, field); });
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace tax
