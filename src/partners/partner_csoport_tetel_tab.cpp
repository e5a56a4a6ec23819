/*
 * Lists the item price lines of one group, with filters above and a menu for delete, import and
 * export. The beforeOpen hook of the query reads the filter widgets, so a changed filter shows
 * only after setGroup() or refresh() has reopened it. New and existing lines go through
 * openEditor(), which runs the modal editor and rereads the list; the query itself is writable
 * only during an import. m_csoport ties the methods together: while it is 0, editing, import and
 * export do nothing.
 */
#include "partners/partner_csoport_tetel_tab.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/message_box.h"
#include "data/windows/master_editor.h"
#include "data/z_query.h"
#include "data/windows/register_window.h"
#include "partners/partner_csoport_kampany_form.h"
#include "partners/partner_csoport_rule_grid.h"
#include "partners/partner_csoport_tetel_karbantarto.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

using platform::ui::guarded;
using platform::ui::runAction;

namespace partners {

ItemPriceTab::ItemPriceTab(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_conn(conn)
{
    m_query = new TZQuery(&conn, this);
    m_query->setName(QStringLiteral("partner_csoport_tetelZQuery"));
    m_query->sql().setLines(csoport::ItemTabSql());
    // Read only, but for the spreadsheet import, which adds its rows to
    // the table through it.
    m_query->setReadOnly(true);
    m_query->setUpdateTable(QStringLiteral("partner_csoport_tetel"));
    m_query->setKeyFields({QStringLiteral("kod")});
    // Runs at each open, so the statement gets the filters as they stand at that moment. It reads
    // widgets that are created further down, so the query must not be opened before the
    // constructor has made them.
    m_query->events().beforeOpen = [this](platform::db::Dataset& ds) {
        csoport::ApplyItemTabFilter(static_cast<platform::db::Query&>(ds), filter());
    };

    auto* bar = new QHBoxLayout;
    Label_kereses = new QLabel(QStringLiteral("Tétel:"), this);
    Label_kereses->setObjectName(QStringLiteral("Label_kereses"));
    Label_kereses->installEventFilter(this);
    Label_kereses->setAttribute(Qt::WA_Hover);
    Edit_tetel_kereso = new QLineEdit(this);
    Edit_tetel_kereso->setObjectName(QStringLiteral("Edit_tetel_kereso"));
    connect(Edit_tetel_kereso, &QLineEdit::returnPressed, this, guarded([this] { refresh(); }));
    Edit_kampany_szuro = new QLineEdit(this);
    Edit_kampany_szuro->setObjectName(QStringLiteral("Edit_kampany_szuro"));
    // Only displays a name; the filter value is KampanySzuroKod. The button and F2 choose a
    // campaign, and Delete clears it.
    Edit_kampany_szuro->setReadOnly(true);
    Edit_kampany_szuro->setStyleSheet(QStringLiteral("background-color: #ffffe1"));
    Edit_kampany_szuro->installEventFilter(this);
    KampanySzuroButton = new QToolButton(this);
    KampanySzuroButton->setObjectName(QStringLiteral("KampanySzuroButton"));
    KampanySzuroButton->setText(QStringLiteral("..."));
    connect(KampanySzuroButton, &QToolButton::clicked, this, guarded([this] { KampanySzuroValasztas(); }));
    CheckBox_kifutottak_elrejtese = new QCheckBox(QStringLiteral("inaktívak elrejtése"), this);
    CheckBox_kifutottak_elrejtese->setObjectName(QStringLiteral("CheckBox_kifutottak_elrejtese"));
    CheckBox_kifutottak_elrejtese->setChecked(true);
    // clicked comes only from the user, not from setChecked(), so ticking the box in code does not
    // reopen the list.
    connect(CheckBox_kifutottak_elrejtese, &QCheckBox::clicked, this, guarded([this] { refresh(); }));
    SpeedButton_ujtetel = new QToolButton(this);
    SpeedButton_ujtetel->setObjectName(QStringLiteral("SpeedButton_ujtetel"));
    SpeedButton_ujtetel->setText(QStringLiteral("Új tétel felvitele"));
    connect(SpeedButton_ujtetel, &QToolButton::clicked, this, guarded([this] { UjTetel(); }));
    bar->addWidget(Label_kereses);
    bar->addWidget(Edit_tetel_kereso, 1);
    bar->addWidget(new QLabel(QStringLiteral("Kampány:"), this));
    bar->addWidget(Edit_kampany_szuro, 1);
    bar->addWidget(KampanySzuroButton);
    bar->addWidget(CheckBox_kifutottak_elrejtese);
    bar->addWidget(SpeedButton_ujtetel);

    m_model = new platform::ui::DatasetModel(m_query, this);
    m_model->setColumns({GridCol(QStringLiteral("nev"), QStringLiteral("Tétel megnevezése"), 320, 0),
                         GridCol(QStringLiteral("egysegar"), QStringLiteral("Nettó egységár"), 0, 1),
                         GridCol(QStringLiteral("mennyiseg1"), QStringLiteral("Minimum mennyiség"), 0, 2),
                         GridCol(QStringLiteral("mennyiseg2"), QStringLiteral("Maximum mennyiség"), 0, 3),
                         GridCol(QStringLiteral("kampany"), QStringLiteral("Kampány"), 200, 4),
                         GridCol(QStringLiteral("datum1"), QStringLiteral("Kezdete"), 0, 5),
                         GridCol(QStringLiteral("datum2"), QStringLiteral("Vége"), 0, 6)});
    RxDBGrid_partner_csoport_tetel = dmwindows::racs(this, "RxDBGrid_partner_csoport_tetel");
    RxDBGrid_partner_csoport_tetel->setModel(m_model);
    RxDBGrid_partner_csoport_tetel->installEventFilter(this);
    m_model->attachHeader(RxDBGrid_partner_csoport_tetel->horizontalHeader());
    // setModel() gives the view a new selection model, so this has to come after it; otherwise the
    // model would follow one no longer in use.
    m_model->followCurrent(RxDBGrid_partner_csoport_tetel->selectionModel());
    connect(RxDBGrid_partner_csoport_tetel, &QTableView::doubleClicked, this,
            guarded([this](const QModelIndex&) { Szerkesztes(); }));

    TetelMenu = new QMenu(this);
    TetelTorlesAction = TetelMenu->addAction(QStringLiteral("Tétel törlés"));
    connect(TetelTorlesAction, &QAction::triggered, this, guarded([this] { TetelTorles(); }));
    ImportAction = TetelMenu->addAction(QStringLiteral("Importálás XLS-ből"));
    ImportAction->setObjectName(QStringLiteral("Importlsxlsbl1"));
    connect(ImportAction, &QAction::triggered, this, guarded([this] { Importalas(); }));
    ExportAction = TetelMenu->addAction(QStringLiteral("Exportálás"));
    ExportAction->setObjectName(QStringLiteral("Exportls1"));
    connect(ExportAction, &QAction::triggered, this, guarded([this] { Exportalas(); }));
    // For a scroll area Qt reports this point in viewport coordinates, so it is mapped through the
    // viewport; mapping through the view would shift the menu by the header.
    connect(RxDBGrid_partner_csoport_tetel, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        TetelMenu->popup(RxDBGrid_partner_csoport_tetel->viewport()->mapToGlobal(p));
    });

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addWidget(RxDBGrid_partner_csoport_tetel, 1);
    showCampaignName();
}

csoport::ItemTabFilter ItemPriceTab::filter() const
{
    csoport::ItemTabFilter f;
    // The label's mode decides how the same search text is taken, as a code or as an item.
    f.mode = m_kodMod ? csoport::ItemFilterMode::Kod : csoport::ItemFilterMode::Tetel;
    f.text = Edit_tetel_kereso->text();
    f.kampanyKod = KampanySzuroKod;
    f.inaktivakElrejtese = CheckBox_kifutottak_elrejtese->isChecked();
    return f;
}

// Reopens even when the group is unchanged, because the open is what applies the current filters;
// refresh() relies on this. The parameter is set between close and open so that the new rows
// belong to the new group.
void ItemPriceTab::setGroup(int csoportKod)
{
    m_csoport = csoportKod;
    m_query->close();
    m_query->setParam(QStringLiteral("kod"), csoportKod);
    m_query->open();
}

void ItemPriceTab::refresh()
{
    // The key has to be read before setGroup() closes the query; 0 means there was no row. If the
    // line has since been deleted or filtered out, locate() has nothing to find and the list stays
    // where the open left it.
    const qlonglong kod = m_query->isActive() && !m_query->isEmpty() ? m_query->fieldByName("kod").asInteger() : 0;
    setGroup(m_csoport);
    if (kod != 0) m_query->locate(QStringLiteral("kod"), kod, {});
}

void ItemPriceTab::Importalas()
{
    if (m_csoport == 0) return;
    // Every row the import adds is a line of the current group; the list
    // takes no typing otherwise.
    m_query->setReadOnly(false);
    m_query->events().onNewRecord = [this](platform::db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("partner_csoport_kod")).setValue(m_csoport);
    };
    // Runs on every way out, exceptions included, and is set up before the first call that opens
    // or imports. An unfinished row is cancelled before the query turns read only again, and the
    // final refresh() shows what was imported.
    const auto vissza = qScopeGuard([this] {
        m_query->events().onNewRecord = {};
        if (m_query->state() != platform::db::DatasetState::Browse) m_query->cancel();
        m_query->setReadOnly(true);
        refresh();
    });
    // The import works on the open dataset, so a closed list is opened for the current group
    // first.
    if (!m_query->isActive()) setGroup(m_csoport);
    master::ImportRequest r;
    r.dataset = m_query;
    r.conn = &m_conn;
    // The key, the group and what the statement reads beside the line.
    r.neverImported = {QStringLiteral("kod"), QStringLiteral("partner_csoport_kod"), QStringLiteral("datum1"),
                       QStringLiteral("datum2"), QStringLiteral("kampany"), QStringLiteral("nev")};
    master::runImport(r);
}

void ItemPriceTab::Exportalas()
{
    if (m_csoport == 0) return;
    // The lines of the current group, with the filters as the list last read.
    master::runExport(master::exportRequestOf(*m_query, window()->windowTitle()));
}

void ItemPriceTab::close()
{
    m_query->close();
}

void ItemPriceTab::openEditor(int arSorKod)
{
    if (m_csoport == 0) return;
    TPartner_csoport_tetel_karbantartoForm editor(m_dm, m_conn, window());
    // Both keys must be set before exec(), because showing the window is what loads the line.
    editor.CsoportKod = m_csoport;
    editor.ArSorKod = arSorKod;
    if (editor.exec() != QDialog::Accepted) return;
    // The editor writes with its own statement, past this query, so the list is reread before the
    // cursor can go to the saved item. The filters still apply, so the item may not be among the
    // rows.
    setGroup(m_csoport);
    m_query->locate(QStringLiteral("tetel_kod"), editor.RogzitettTetelKod, {});
}

void ItemPriceTab::UjTetel()
{
    openEditor(0);
}

void ItemPriceTab::Szerkesztes()
{
    if (!m_query->isActive() || m_query->isEmpty()) return;
    openEditor(int(m_query->fieldByName(QStringLiteral("kod")).asInteger()));
}

void ItemPriceTab::TetelTorles()
{
    if (!m_query->isActive() || m_query->isEmpty()) return;
    // The right comes before the question, so a user without it is not asked to confirm a delete
    // that cannot follow.
    csoport::RequireRight(m_conn, csoport::Jog::Delete);
    if (!platform::ui::confirm(QStringLiteral("Törölhető a kijelölt tétel?"))) return;
    csoport::DeleteItemPriceLine(m_conn, int(m_query->fieldByName(QStringLiteral("kod")).asInteger()));
    refresh();
}

// Changes only the mode and the label. The list keeps its rows until the next refresh, for example
// by Enter in the search edit.
void ItemPriceTab::KeresesValtas()
{
    m_kodMod = !m_kodMod;
    Label_kereses->setText(m_kodMod ? QStringLiteral("Kód:") : QStringLiteral("Tétel:"));
}

void ItemPriceTab::showCampaignName()
{
    Edit_kampany_szuro->setText(csoport::CampaignName(m_conn, KampanySzuroKod));
}

void ItemPriceTab::KampanySzuroValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = KampanySzuroKod;
    const pick::PickResult r = pick::KampanyPicker::pick(req);
    if (r.picked()) {
        KampanySzuroKod = r.KivalasztottKod.toInt();
        showCampaignName();
        refresh();
    }
    // The focus returns here after a cancelled pick too, so that F2, Delete and Enter go on
    // working on the campaign filter.
    Edit_kampany_szuro->setFocus();
}

// Unlike a pick, clearing does not reread the list; Enter in the same edit does that.
void ItemPriceTab::KampanySzuroTorles()
{
    KampanySzuroKod = 0;
    showCampaignName();
}

// Serves the search label, the campaign edit and the grid, all of which the constructor hooks to
// it, so each branch tests which one the event came from.
bool ItemPriceTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_kereses) {
        if (event->type() == QEvent::MouseButtonRelease) {
            KeresesValtas();
            return true;
        }
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            QFont f = Label_kereses->font();
            f.setBold(event->type() == QEvent::HoverEnter);
            f.setUnderline(event->type() == QEvent::HoverEnter);
            Label_kereses->setFont(f);
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // The cast is valid only because the event type has just been tested.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Edit_kampany_szuro) {
            // The comma drops the result of runAction() and returns true, so the key goes no
            // further whatever became of the action. The other keys handled below work the same
            // way.
            if (key == Qt::Key_F2) return runAction([this] { KampanySzuroValasztas(); }), true;
            if (key == Qt::Key_Delete) return runAction([this] { KampanySzuroTorles(); }), true;
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return runAction([this] { refresh(); }), true;
        }
        if (watched == RxDBGrid_partner_csoport_tetel && key == Qt::Key_Insert)
            return runAction([this] { UjTetel(); }), true;
    }
    // Hover events of the label also reach this line: they only change its font and are not
    // consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace partners
