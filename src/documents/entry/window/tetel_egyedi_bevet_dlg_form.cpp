/*
 * Shows the rows of the session object m_f.Tabla in an editable grid and passes the user's steps
 * on to that session, which holds the rules. showEvent lets the session prepare the rows before it
 * asks whether the identifiers may be edited. There are two ways to finish with OK: F10 or its
 * button goes through accept, which closes only if OkBezaras succeeds, while Enter in the grid
 * asks the session's Enter whether to close. Session calls that can fail run under runAction or
 * guarded.
 */
#include "documents/entry/window/tetel_egyedi_bevet_dlg_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "documents/entry/session/db_names.h"
#include "platform/decimal/decimal.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"

namespace documents::entry {

using namespace felosztas;

namespace {

// A grid column whose cells are not edited.
class CsakOlvashato : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A view that gets no editor from its delegate opens none, so the cell still shows and can be
    // selected but not typed into.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

} // namespace

// ---- the window ---------------------------------------------------------------------------

TTetel_Egyedi_bevet_dlgForm::TTetel_Egyedi_bevet_dlgForm(EgyedFelosztas& felosztas, QWidget* parent)
    : QDialog(parent)
    , m_f(felosztas)
{
    setWindowTitle(QStringLiteral("Egyed karbantartó"));
    setObjectName(QStringLiteral("Tetel_Egyedi_bevet_dlgForm"));
    auto* layout = new QVBoxLayout(this);

    auto* felso = new QHBoxLayout;
    felso->addWidget(new QLabel(QStringLiteral("Összes mennyiség:"), this));
    Edit_OsszesMennyiseg = new QLineEdit(this);
    Edit_OsszesMennyiseg->setObjectName(QStringLiteral("Edit_OsszesMennyiseg"));
    Edit_OsszesMennyiseg->setReadOnly(true);
    felso->addWidget(Edit_OsszesMennyiseg);
    m_teljes = new QToolButton(this);
    m_teljes->setText(QStringLiteral("Teljes"));
    m_teljes->setCheckable(true);
    // Auto-exclusive buttons uncheck each other only when they share a parent, so both are created
    // with this window as parent.
    m_teljes->setAutoExclusive(true);
    m_egyenkenti = new QToolButton(this);
    m_egyenkenti->setText(QStringLiteral("Egyenkénti"));
    m_egyenkenti->setCheckable(true);
    m_egyenkenti->setAutoExclusive(true);
    (m_f.mod() == EgyedFelosztas::Mod::Teljes ? m_teljes : m_egyenkenti)->setChecked(true);
    felso->addWidget(m_teljes);
    felso->addWidget(m_egyenkenti);
    layout->addLayout(felso);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The model works directly on the session's table, so the session must outlive the window, and
    // edits in the grid land in that table without a copying step.
    m_model = new platform::ui::DatasetModel(&m_f.Tabla, this);
    m_model->setColumns({{kAzonosito, QStringLiteral("Egyedi azonosító"), 220, true, 0, {}, {}},
                         {kMennyiseg, QStringLiteral("Mennyiség"), 90, true, 1, {}, {}}});
    m_grid->setModel(m_model);
    m_model->followCurrent(m_grid->selectionModel());
    // Enter and Escape are caught on the grid itself, before the view or the dialog gives them its
    // own meaning.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);

    auto* gombok = new QHBoxLayout;
    // Makes an action and a button that triggers it, so shortcut and click take the same guarded
    // path. The function is captured by value because the lambda's parameter is gone when the
    // action fires.
    auto gomb = [&](const QString& text, const QKeySequence& key, auto fn) {
        auto* a = new QAction(text, this);
        if (!key.isEmpty()) a->setShortcut(key);
        addAction(a);
        connect(a, &QAction::triggered, this, platform::ui::guarded([fn] { fn(); }));
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        gombok->addWidget(b);
        return a;
    };
    gomb(QStringLiteral("Új sor"), {}, [this] { m_f.Ujsor(); m_grid->setFocus(); });
    gomb(QStringLiteral("Sor törlés"), {}, [this] { m_f.TetelTorles(); });
    // This calls the override below, not QDialog::accept, so the session's closing check runs
    // first.
    gomb(QStringLiteral("Ablak rögzítés (F10)"), QKeySequence(Qt::Key_F10), [this] { accept(); });
    gomb(QStringLiteral("Egyed nyilvántartás (F5)"), QKeySequence(Qt::Key_F5), [this] { m_f.EgyediNyilvantarto(); });
    gomb(QStringLiteral("Kilépés"), {}, [this] { reject(); });
    gomb(QStringLiteral("Segítség"), QKeySequence(Qt::Key_F1), [] {});
    layout->addLayout(gombok);

    connect(m_teljes, &QToolButton::clicked, this,
            platform::ui::guarded([this] { modValtas(EgyedFelosztas::Mod::Teljes); }));
    connect(m_egyenkenti, &QToolButton::clicked, this,
            platform::ui::guarded([this] { modValtas(EgyedFelosztas::Mod::Egyenkenti); }));
    // The session calls this back after it has checked a quantity. Half a second later the cursor
    // moves one column left: from column 1 to 0, while column 0 or no current cell is left alone.
    // The position is read when the timer fires, so it is the user's cell at that moment. Passing
    // this as context cancels the move if the window is gone.
    m_f.mennyisegEllenorizve = [this] {
        QTimer::singleShot(500, this, [this] {
            const QModelIndex i = m_grid->currentIndex();
            if (i.isValid() && i.column() > 0) m_grid->setCurrentIndex(i.siblingAtColumn(i.column() - 1));
        });
    };
}

// Clicking the mode already in force is ignored, so setMode work in the session is not repeated
// for nothing. Focus returns to the grid so that typing can go on.
void TTetel_Egyedi_bevet_dlgForm::modValtas(EgyedFelosztas::Mod mod)
{
    if (mod == m_f.mod()) return;
    m_f.setMod(mod);
    m_grid->setFocus();
}

void TTetel_Egyedi_bevet_dlgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit_OsszesMennyiseg->setText(szam(m_f.mennyiseg));
    // FormShow has to come before the read-only question and the row count below, since both are
    // asked of the state it sets up.
    platform::ui::runAction([this] { m_f.FormShow(); });
    // The identifier column is read-only for rows taken over from a delivery note.
    if (m_f.azonositoCsakOlvashato()) m_grid->setItemDelegateForColumn(0, new CsakOlvashato(m_grid));
    // The first cell is selected shortly after the show event has been handled. With no rows there
    // is no cell to select, and the grid only takes the focus.
    QTimer::singleShot(50, this, [this] {
        m_grid->viewport()->update();
        if (m_model->rowCount() > 0) m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->setFocus();
    });
}

bool TTetel_Egyedi_bevet_dlgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Without a current cell the session is told column 0.
            const int oszlop = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
            // Starts as false, so the window stays open if the session call fails before giving an
            // answer.
            bool bezar = false;
            platform::ui::runAction([&] { bezar = m_f.Enter(oszlop); });
            // Goes to the base class directly, so the OkBezaras call in this class's accept is not
            // made on this path.
            if (bezar) QDialog::accept();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// If OkBezaras fails, runAction returns false and the window stays open with the rows as they are.
void TTetel_Egyedi_bevet_dlgForm::accept()
{
    if (platform::ui::runAction([this] { m_f.OkBezaras(); })) QDialog::accept();
}

} // namespace documents::entry
