/*
 * Puts a modal picker over the rows of a BizomanyosValaszto and hands back the row the user
 * settled on. valaszt() gives the chooser its three keys, has it load the list, selects the first
 * row and blocks in exec(); the result is then read from the chooser and not from the dialog's
 * return code. A double-click, the Enter key and the Kivalasztas action all end in kivalaszt(),
 * which closes the window only when the chooser accepts. The grid model reads the chooser's own
 * query, so both work on one dataset.
 */
#include "documents/entry/window/raktarmozgas_bizomanyos_valaszto_dialogus_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"

namespace documents::entry {

Traktarmozgas_bizomanyos_valaszto_dialogusForm::Traktarmozgas_bizomanyos_valaszto_dialogusForm(TDM& dm, platform::db::Connection& conn,
                                                                                               QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_valaszto(conn)
{
    setObjectName(QStringLiteral("raktarmozgas_bizomanyos_valaszto_dialogusForm"));
    setWindowTitle(QStringLiteral("Bizományba kihelyezett és még nem számlázott tételek listája"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    auto* root = new QVBoxLayout(this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new platform::ui::DatasetModel(&m_valaszto.query(), this);
    const std::pair<const char*, const char*> oszlopok[] = {
        {"bizonylatszam", "Bizonylatszám"},     {"kelte", "Dátum"},
        {"mennyiseg", "Mennyiség"},             {"netto_egysegar", "Nettó egységár"},
        {"brutto_egysegar", "Bruttó egységár"}, {"egyed_info", "Egyed információ"}};
    std::vector<platform::ui::GridColumn> cols;
    for (const auto& [mezo, cim] : oszlopok) {
        platform::ui::GridColumn c;
        c.fieldName = QString::fromLatin1(mezo);
        c.title = QString::fromUtf8(cim);
        // The size before the push is the next free position: 0 for bizonylatszam, 5 for
        // egyed_info, so the array order is the column order.
        c.position = int(cols.size());
        cols.push_back(c);
    }
    m_model->setColumns(std::move(cols));
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel() gives the view a new selection model, so the one to follow can be fetched only
    // after that call.
    m_model->followCurrent(DBGrid1->selectionModel());
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { kivalaszt(); });
    root->addWidget(DBGrid1, 1);

    // The pointer comes in by reference, so the dialog's public member is set. Adding the action
    // to the dialog itself lets its shortcut work without a menu; an empty key sequence sets none,
    // as for every action here but Segitseg.
    auto action = [this](QAction*& a, const char* name, const QString& caption, const QKeySequence& key) {
        a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        addAction(a);
    };
    action(Kivalasztas, "Kivalasztas", QStringLiteral("Kiválasztás"), {});
    action(Frissit, "Frissit", QStringLiteral("Frissítés"), {});
    action(Kilepes, "Kilepes", QStringLiteral("Kilépés"), {});
    action(Segitseg, "Segitseg", QStringLiteral("Segítség"), QKeySequence(Qt::Key_F1));
    connect(Kivalasztas, &QAction::triggered, this, [this] { kivalaszt(); });
    connect(Frissit, &QAction::triggered, this, platform::ui::guarded([this] { m_valaszto.Frissit(); }));
    connect(Kilepes, &QAction::triggered, this, [this] {
        m_valaszto.Kilepes();
        reject();
    });
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ActionToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {Kivalasztas, Frissit, Segitseg, Kilepes}) bar->addAction(a);
    root->addWidget(bar);
    resize(780, 320);
}

void Traktarmozgas_bizomanyos_valaszto_dialogusForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    IniFunct::SetFormAppearance(m_dm, this);
    DBGrid1->setFocus();
}

std::optional<DocumentLines::BizomanyosSor>
Traktarmozgas_bizomanyos_valaszto_dialogusForm::valaszt(int partnerKod, int raktarKod, int tetelKod)
{
    m_valaszto.PartnerKod = partnerKod;
    m_valaszto.RaktarKod = raktarKod;
    m_valaszto.TetelKod = tetelKod;
    m_valaszto.Megjelenites();
    // An empty list has no row to select; otherwise the first row becomes current, so Enter works
    // without a mouse click.
    if (DBGrid1->model()->rowCount() > 0) DBGrid1->selectRow(0);
    exec();
    return m_valaszto.valasztott();
}

void Traktarmozgas_bizomanyos_valaszto_dialogusForm::kivalaszt()
{
    // A false answer keeps the window open, so the user can take another row or leave.
    if (!m_valaszto.Kivalasztas()) return;
    accept();
}

bool Traktarmozgas_bizomanyos_valaszto_dialogusForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            kivalaszt();
            // Returning true stops the key here, so neither the grid nor the dialog handles the
            // same press again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace documents::entry
