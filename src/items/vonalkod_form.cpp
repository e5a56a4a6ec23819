/*
 * Asks for a barcode and a quantity in a modal dialog and hands back the item found. bekeres()
 * stores the caller's presets and runs the dialog; FormShow() drops the previous search, fills the
 * fields and queues a search when a barcode was given. Searches go through Kereses(), which
 * accepts on a single hit, offers the grid on several and resets the fields on none. The grid
 * shows the search's own query, so picking a row means moving that query's current record, from
 * which the answer is then read.
 */
#include "items/vonalkod_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "data/windows/column_actions.h"
#include "items/rules/tetel_torzs.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"

namespace items {

using platform::ui::guarded;

TVonalkodForm::TVonalkodForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_dm(dm), m_kereso(conn ? conn : &mainConnectionOf(dm))
{
    setObjectName(QStringLiteral("VonalkodForm"));
    setWindowTitle(QStringLiteral("Vonalkód bekérés"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    KOD = new QLineEdit(this);
    KOD->setObjectName(QStringLiteral("KOD"));
    KOD->setMaxLength(30);
    MENNYISEG = new QLineEdit(this);
    MENNYISEG->setObjectName(QStringLiteral("MENNYISEG"));
    form->addRow(QStringLiteral("Vonalkód:"), KOD);
    form->addRow(QStringLiteral("Mennyiség:"), MENNYISEG);
    root->addLayout(form);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new platform::ui::DatasetModel(&ZQuery_vk(), this);
    DBGrid1->setModel(m_model);
    root->addWidget(DBGrid1);
    AddLayoutGrid(DBGrid1);

    addWindowAction(Kivalaszt, "Kivalaszt", QStringLiteral("Kiválasztás"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Oszlopok karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Oszlopok mentése"));
    Segitseg->setShortcut(Qt::Key_F1);
    auto* popup = new QMenu(DBGrid1);
    popup->addAction(OszlopKarbantartas);
    popup->addAction(OszlopMentes);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, popup,
            [popup, this](const QPoint& p) { popup->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(Kivalaszt, &QAction::triggered, this, guarded([this] {
                if (m_kereso.valasztottKod() != 0 || ZQuery_vk().recordCount() > 0) accept();
            }));
    connect(Frissit, &QAction::triggered, this, guarded([this] { Kereses(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    connect(OszlopKarbantartas, &QAction::triggered, this, guarded([this] { dmwindows::editGridColumns(DBGrid1); }));
    connect(OszlopMentes, &QAction::triggered, this, guarded([this] {
                SaveGridLayouts();
                Kereses();
            }));
    // Grid rows count from 0 and records from 1, so a double click on row 2 moves the query to
    // record 3. The record is set before the trigger, because the action works on the current
    // record and not on the clicked index.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, guarded([this](const QModelIndex& i) {
                if (i.isValid()) {
                    ZQuery_vk().setRecNo(i.row() + 1);
                    Kivalaszt->trigger();
                }
            }));
    // Connected after setModel(), which gives the view a new selection model; setting another
    // model later would leave this handler on the old one. It keeps the query's record in step
    // with the highlighted row when the user moves by keyboard or mouse.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid() && ZQuery_vk().isActive()) ZQuery_vk().setRecNo(i.row() + 1);
                updateKivalaszt();
            });

    // After a typed quantity the next scan goes into the barcode field (or
    // back to the list when a preset barcode is served).
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        if (m_presetServed)
            DBGrid1->setFocus();
        else
            KOD->setFocus();
    });
    // textEdited comes from typing and not from setText(), so the presets written by the code do
    // not start the timer. Each further keystroke restarts the second, so a quantity of several
    // digits can be finished before the focus moves.
    connect(MENNYISEG, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.isEmpty()) Timer1->start();
    });

    for (QWidget* w : {static_cast<QWidget*>(KOD), static_cast<QWidget*>(MENNYISEG), static_cast<QWidget*>(DBGrid1)})
        w->installEventFilter(this);
    updateKivalaszt();
    FormCreate();
}

void TVonalkodForm::FormShow()
{
    // The dialog object can be shown again, so the result of the previous search is closed before
    // anything is displayed.
    m_kereso.bezar();
    {
        TetelBeallitasok b;
        // Read at each showing, so the sor2 to sor4 columns carry the titles currently set.
        b = loadTetelBeallitasok(m_dm);
        auto col = [](const QString& field, const QString& title, const QString& format = {}) {
            platform::ui::GridColumn c;
            c.fieldName = field;
            c.title = title;
            c.displayFormat = format;
            return c;
        };
        const std::vector<platform::ui::GridColumn> cols = {
            col(QStringLiteral("nev"), QStringLiteral("Név")),
            col(QStringLiteral("sor2"), b.tetelNevsor2),
            col(QStringLiteral("sor3"), b.tetelNevsor3),
            col(QStringLiteral("sor4"), b.tetelNevsor4),
            col(QStringLiteral("kod"), QStringLiteral("Kód"), QStringLiteral("00000000")),
            col(QStringLiteral("szoveges_kod"), QStringLiteral("Szöveges kód"))};
        m_model->setColumns(cols);
    }
    MENNYISEG->setText(KezdoMennyiseg != 0 ? QString::number(KezdoMennyiseg) : QStringLiteral("1"));
    KOD->clear();
    m_presetServed = !KezdoVonalkod.isEmpty();
    updateKivalaszt();
    if (m_presetServed) {
        KOD->setText(KezdoVonalkod);
        // Searched once the dialog runs: a single find closes it at once.
        QTimer::singleShot(0, this, guarded([this] {
            // The call is queued and the dialog may have been closed before it runs; searching
            // then would accept or show a message for a window that is gone.
            if (!isVisible()) return;
            Kereses();
            // A single hit has already accepted and hidden the dialog inside Kereses(), so the
            // focus moves only when it is still open.
            if (isVisible()) DBGrid1->setFocus();
        }));
    } else {
        KOD->setFocus();
    }
}

// Clears the presets so that a later showing without its own does not repeat them. The quantity
// field is left alone, since bekeres() reads it after exec() returns.
void TVonalkodForm::FormClose()
{
    Timer1->stop();
    KezdoVonalkod.clear();
    KezdoMennyiseg = 0;
}

void TVonalkodForm::Kereses()
{
    if (KOD->text().isEmpty()) return;
    const VonalkodTalalat t = m_kereso.keres(KOD->text());
    // The search has just changed the rows, so the action is brought up to date before a case
    // below acts or returns.
    updateKivalaszt();
    switch (t) {
    case VonalkodTalalat::Egy: accept(); break;
    case VonalkodTalalat::Tobb:
        DBGrid1->setFocus();
        // Making the first row current also sets the query to record 1 through the handler
        // connected in the constructor, so Enter in the grid chooses at once.
        DBGrid1->selectRow(0);
        break;
    case VonalkodTalalat::Nincs:
        IniFunct::ShowBox(QStringLiteral("Ismeretlen vonalkód!"), QStringLiteral("Vonalkód azonosítási hiba"));
            m_kereso.bezar();
            // The quantity belonged to the unknown barcode; back at 1 it cannot slip over to the
            // next scan.
            MENNYISEG->setText(QStringLiteral("1"));
        KOD->clear();
        KOD->setFocus();
        updateKivalaszt();
        break;
    }
}

VonalkodValasz TVonalkodForm::bekeres(const VonalkodKeres& keres)
{
    KezdoVonalkod = keres.KezdoVonalkod;
    KezdoMennyiseg = keres.KezdoMennyiseg;
    VonalkodValasz v;
    // Acceptance alone is not enough: without a chosen item code the answer stays at its defaults,
    // with valasztott false, just as after a cancel.
    if (exec() == QDialog::Accepted && m_kereso.valasztottKod() != 0) {
        v.valasztott = true;
        v.tetelKod = m_kereso.valasztottKod();
        v.mennyiseg = MENNYISEG->text();
    }
    return v;
}

void TVonalkodForm::updateKivalaszt()
{
    Kivalaszt->setEnabled(ZQuery_vk().isActive() && ZQuery_vk().recordCount() > 0 && ZQuery_vk().recNo() > 0);
}

void TVonalkodForm::tint(QLineEdit* edit, bool focused)
{
    // An empty palette removes the field's own colours, so it takes the inherited ones again.
    if (!focused) {
        edit->setPalette(QPalette());
        return;
    }
    QPalette p = edit->palette();
    const QColor w = palette().color(QPalette::Window);
    // Each channel is raised by 50 and capped at 255: a window grey of 180 gives 230, and 240
    // gives 255.
    p.setColor(QPalette::Base, QColor(qMin(255, w.red() + 50), qMin(255, w.green() + 50), qMin(255, w.blue() + 50)));
    edit->setPalette(p);
}

// Tints a text field as the focus comes and goes, letting those events pass on. The handled keys
// return true, so the dialog's own treatment of Enter and Escape does not run a second time for
// the same key press.
bool TVonalkodForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        tint(edit, event->type() == QEvent::FocusIn);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (edit && enter) {
            // The wrapper is built and called on the spot, because this search starts from a key
            // event and not from a connected action.
            platform::ui::guarded([this] { Kereses(); })();
            return true;
        }
        if (edit && key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Enter is consumed here even while the action is disabled, so it does not travel on to
        // the dialog.
        if (watched == DBGrid1 && enter) {
            if (Kivalaszt->isEnabled()) Kivalaszt->trigger();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

void TVonalkodForm::changeEvent(QEvent* event)
{
    // Losing the focus to another window of the program closes the prompt.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow()) {
        // This is null when another program has become active, so switching programs leaves the
        // prompt open. Menus, the window's ancestors and windows opened from it, such as its own
        // child dialogs, are excepted as well.
        QWidget* other = QApplication::activeWindow();
        if (other && other != this && !isAncestorOf(other) && !other->isAncestorOf(this)
            && qobject_cast<QMenu*>(other) == nullptr && other->parentWidget() != this)
            reject();
    }
    LumaroForm::changeEvent(event);
}

} // namespace items
