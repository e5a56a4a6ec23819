/*
 * Fills a tab page with a grid of one item's picture rows, a thumbnail preview and three buttons,
 * and keeps them in step with the item dataset. A change of item or page leads to Nyitas, which
 * reruns the thumbnail query for TetelKod() and then refreshes preview and buttons. Adding and
 * editing go through dialogus, which runs the modal form and reopens the list afterwards, because
 * the form works on its own query. Deleting goes through the dataset built here, whose
 * beforeDelete handler asks the question.
 */
#include "items/tetel_kepek_ful.h"

#include <functional>

#include <QtCore/QEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/audit_service.h"
#include "data/z_query.h"
#include "items/fajta_helpers.h"
#include "items/rules/item_reads.h"
#include "items/tetel_kepek_dlg_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

using platform::db::Dataset;
using platform::ui::DialogButton;
using platform::ui::guarded;

namespace items {

namespace {

// Any other code, such as 0 or 4, gives a null string, so the "Típus" cell stays blank rather than
// showing a number.
QString tipusSzoveg(int tipus)
{
    switch (tipus) {
    case 1: return QStringLiteral("Általános termékfotó");
    case 2: return QStringLiteral("Webáruházba kerülő fotó");
    case 3: return QStringLiteral("Webáruházba kerülő elsődleges kép");
    default: return QString();
    }
}

// Double-clicks on the thumbnail open the selected picture.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Returning true ends the event here; the label itself does not see the double-click.
        // Other events take the normal path.
        if (e->type() == QEvent::MouseButtonDblClick) {
            m_action();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// The tab is the QObject parent, so this object, its query and its model die with the page. The
// item dataset and the connection are held by reference and must outlive it.
TetelKepekFul::TetelKepekFul(TDM& dm, QWidget* tab, QTabWidget* pages, TZQuery& tetel, platform::db::Connection& conn)
    : QObject(tab)
    , m_dm(dm)
    , m_tab(tab)
    , m_pages(pages)
    , m_tetel(tetel)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("TetelKepekFul"));
    TZQuery& q = *(Tetel_KepekZQuery = new TZQuery(&conn, this));
    q.setName(QStringLiteral("Tetel_KepekZQuery"));
    // Opened by the tab on the current item, not with the window.
    q.setTag(-1);
    // Only the thumbnail: the full pictures stay in the database.
    q.sql().setLines(items::tetelKepBelyegekSql());
    q.setUpdateTable(QStringLiteral("tetel_kepek"));
    q.setKeyFields({QStringLiteral("kod")});
    // Not a column of the select: onCalcFields fills it from tipus, and the grid's second column
    // shows it.
    q.addCalculatedField(QStringLiteral("tipus_str"), platform::db::FieldType::String);
    Dataset::Events& ev = q.events();
    ev.onCalcFields = [](Dataset& ds) {
        ds.fieldByName(QStringLiteral("tipus_str")).setValue(tipusSzoveg(int(ds.fieldByName(QStringLiteral("tipus")).asInteger())));
    };
    // Runs within deleteRecord. Throwing SilentAbort keeps the row when there is none to delete,
    // the "d" right is missing or the answer is not Yes.
    ev.beforeDelete = [this](Dataset& ds) {
        if (ds.isEmpty() || !TetelJog(m_conn, "d")) throw platform::db::SilentAbort();
        if (platform::ui::askQuestion(
                fajta::langText(m_dm, QStringLiteral("torolheto?"), QStringLiteral("Törölhető a kijelölt tétel?")))
            != DialogButton::Yes)
            throw platform::db::SilentAbort();
    };

    auto* lay = qobject_cast<QVBoxLayout*>(tab->layout());
    if (!lay) lay = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    DBGrid_kepek = new QTableView(tab);
    DBGrid_kepek->setObjectName(QStringLiteral("DBGrid_kepek"));
    DBGrid_kepek->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With in-cell editing off, a double-click is free to open the dialog.
    DBGrid_kepek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new platform::ui::DatasetModel(&q, this);
    platform::ui::GridColumn nev;
    nev.fieldName = QStringLiteral("nev");
    nev.title = QStringLiteral("Elnevezés");
    nev.position = 0;
    platform::ui::GridColumn tipus;
    tipus.fieldName = QStringLiteral("tipus_str");
    tipus.title = QStringLiteral("Típus");
    tipus.position = 1;
    model->setColumns({nev, tipus});
    DBGrid_kepek->setModel(model);
    // Must follow setModel, which gives the view a new selection model.
    model->followCurrent(DBGrid_kepek->selectionModel());
    row->addWidget(DBGrid_kepek, 2);
    DBImage_kep = new QLabel(tab);
    DBImage_kep->setObjectName(QStringLiteral("DBImage_kep"));
    // The pixmap is stretched to the label's size, without keeping its proportions.
    DBImage_kep->setScaledContents(true);
    DBImage_kep->setMinimumSize(150, 150);
    row->addWidget(DBImage_kep, 1);
    lay->addLayout(row, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, tab);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
    };
    button(UjKepGomb, "UjKepGomb", QStringLiteral("Új kép rögzítése"));
    button(ModositasGomb, "ModositasGomb", QStringLiteral("Kijelölt kép módosítása"));
    button(TorlesGomb, "TorlesGomb", QStringLiteral("Kijelölt kép törlése"));
    buttons->addStretch();
    lay->addLayout(buttons);

    connect(UjKepGomb, &QPushButton::clicked, this, guarded([this] { UjKep(); }));
    connect(ModositasGomb, &QPushButton::clicked, this, guarded([this] { KepModositas(); }));
    connect(TorlesGomb, &QPushButton::clicked, this, guarded([this] { KepTorles(); }));
    connect(DBGrid_kepek, &QTableView::doubleClicked, this, [this] { platform::ui::runAction([this] { KepModositas(); }); });
    DBImage_kep->installEventFilter(new DoubleClickFilter(this, [this] { platform::ui::runAction([this] { KepModositas(); }); }));
    connect(&q, &Dataset::currentChanged, this, [this] { kepMutatas(); });
    // A reset can change whether there is a row at all, so the buttons are set too; a mere move
    // needs only the new thumbnail.
    connect(&q, &Dataset::rowsReset, this, [this] {
        kepMutatas();
        gombok();
    });

    // Another item, or the tab coming into view: the list follows.
    auto kovet = [this] {
        // Being the current page is not enough: a hidden window has a current page as well, and
        // moves in its dataset should not run the picture query.
        if (lathato() && m_tab->window()->isVisible()) platform::ui::runAction([this] { Nyitas(); });
    };
    connect(&m_tetel, &Dataset::currentChanged, this, kovet);
    connect(&m_tetel, &Dataset::rowsReset, this, kovet);
    connect(m_pages, &QTabWidget::currentChanged, this, kovet);
    // The rights are read when the list first opens: the window may be
    // made before the database is reached.
    for (QPushButton* b : {UjKepGomb, ModositasGomb, TorlesGomb}) b->setEnabled(false);
}

bool TetelKepekFul::lathato() const
{
    return m_pages->currentWidget() == m_tab;
}

int TetelKepekFul::TetelKod() const
{
    // A row being inserted has no saved code to hang pictures on. Returning 0 then disables "new
    // picture" in gombok and makes UjKep refuse.
    if (!m_tetel.isActive() || m_tetel.isEmpty() || m_tetel.state() == platform::db::DatasetState::Insert) return 0;
    return int(m_tetel.fieldByName(QStringLiteral("kod")).asInteger());
}

void TetelKepekFul::Nyitas()
{
    TZQuery& q = *Tetel_KepekZQuery;
    // Closed first, so that open runs the query again with the new item code.
    q.close();
    q.setParam(QStringLiteral("Tetel_kod"), TetelKod());
    q.open();
    kepMutatas();
    gombok();
}

void TetelKepekFul::gombok()
{
    const TZQuery& q = *Tetel_KepekZQuery;
    const bool van = q.isActive() && !q.isEmpty();
    UjKepGomb->setEnabled(TetelKod() != 0 && TetelJog(m_conn, "i"));
    // Needs a row but no right: without "e" KepModositas still opens the dialog, with
    // szerkesztheto false.
    ModositasGomb->setEnabled(van);
    TorlesGomb->setEnabled(van && TetelJog(m_conn, "d"));
}

void TetelKepekFul::kepMutatas()
{
    const TZQuery& q = *Tetel_KepekZQuery;
    QPixmap pix;
    if (q.isActive() && !q.isEmpty()) pix.loadFromData(q.fieldByName(QStringLiteral("kep_kicsi")).asBytes());
    // Missing or unreadable image data leaves the pixmap null; clearing keeps the previous row's
    // thumbnail from staying on screen.
    if (pix.isNull())
        DBImage_kep->clear();
    else
        DBImage_kep->setPixmap(pix);
}

TTetel_Kepek_DlgForm& TetelKepekFul::Dialog()
{
    // Made on first use and then reused. The item window owns it, so it is not deleted here.
    if (!m_dialog) m_dialog = new TTetel_Kepek_DlgForm(m_dm, m_tab->window(), &m_conn);
    return *m_dialog;
}

void TetelKepekFul::dialogus(int kepKod, bool szerkesztheto)
{
    TTetel_Kepek_DlgForm& d = Dialog();
    // The single dialog may already be open; a second request is dropped rather than changing its
    // picture underneath the user.
    if (d.isVisible()) return;
    d.Megnyitas(kepKod, TetelKod(), szerkesztheto);
    Nyitas();
    // Reopening loses the position, so the edited picture is looked up again. A new picture comes
    // in as 0, with no code to look for.
    if (kepKod != 0) Tetel_KepekZQuery->locate(QStringLiteral("kod"), kepKod);
}

void TetelKepekFul::UjKep()
{
    if (TetelKod() == 0 || !TetelJog(m_conn, "i")) return;
    dialogus(0, true);
}

void TetelKepekFul::KepModositas()
{
    const TZQuery& q = *Tetel_KepekZQuery;
    if (!q.isActive() || q.isEmpty()) return;
    dialogus(int(q.fieldByName(QStringLiteral("kod")).asInteger()), TetelJog(m_conn, "e"));
}

void TetelKepekFul::KepTorles()
{
    TZQuery& q = *Tetel_KepekZQuery;
    if (!q.isActive() || q.isEmpty() || !TetelJog(m_conn, "d")) return;
    // Read before the deletion, because afterwards the current row is another one or none.
    const QString naplo = QStringLiteral("Törölve: ") + q.fieldByName(QStringLiteral("nev")).asString()
                          + QStringLiteral("; ") + q.fieldByName(QStringLiteral("leiras")).asString();
    q.deleteRecord();
    auditOf(m_dm).AddLogItem(QStringLiteral("TÉTEL, KÉPEK"), naplo);
    kepMutatas();
    gombok();
}

} // namespace items
