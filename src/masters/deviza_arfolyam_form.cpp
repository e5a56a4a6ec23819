/*
 * Runs the exchange-rate list window on top of the shared master window, which gets its profile
 * and hooks at construction. A day typed into the date box is kept as ISO text in the editor's
 * filter values, and the beforeOpen hook turns it into a bound query parameter. Central bank rates
 * come in through a direct import with progress or through a window wired from outside, after
 * which an open list is read again. The filter boxes and the editor's filter values are separate
 * copies, so a box changed with its signals blocked does not reach the editor by itself.
 */
#include "masters/deviza_arfolyam_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/exchange_rates.h"
#include "data/windows/progress_form.h"
#include "masters/rules/master_profiles.h"
#include "masters/rules/master_reads.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::runAction;

namespace {

// Used both to show and to parse days; the closing dot has to match the input mask of Edit_datum,
// or no typed day would parse.
const QString kDatumFormat = QStringLiteral("yyyy.MM.dd.");
// The filter value the date filter keeps in the editor (not a query parameter of its own).
const QString kDatumSzuro = QStringLiteral("datum");

} // namespace

MasterProfile TDeviza_arfolyamForm::Profile() { return masters::devizaArfolyamProfile(); }

master::MasterHooks TDeviza_arfolyamForm::Hooks()
{
    master::MasterHooks h;
    // Line index 4 of the SQL is the slot for the date condition, so the profile's query text must
    // keep that line free. The condition is written before the parameter is set, because :datum
    // exists only in that line.
    h.beforeOpen = [](master::MasterEditor& ed, platform::db::Query& q) {
        const QDate nap = QDate::fromString(ed.filterValue(kDatumSzuro), Qt::ISODate);
        if (nap.isValid()) {
            q.sql().setLine(4, QStringLiteral("   and (datum = :datum)"));
            q.setParam(QStringLiteral("datum"), nap);
        } else {
            // Emptying the line drops a condition left by an earlier open, together with its
            // :datum parameter.
            q.sql().setLine(4, QString());
        }
    };
    // A new row starts with today's date and a value of 1, which already passes the zero check
    // below.
    h.newRecord = [](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("datum")).setValue(QDate::currentDate());
        ed.query().fieldByName(QStringLiteral("huf_ertek")).setValue(QVariant::fromValue(platform::Decimal(1)));
    };
    h.checks = [](master::MasterEditor& ed) {
        const platform::db::Field& f = ed.query().fieldByName(QStringLiteral("huf_ertek"));
        // Null is tested first, so asDecimal is read only from a field that has a value. The focus
        // request goes out before the refusal, so the user is led to the value field.
        if (f.isNull() || f.asDecimal().isZero()) {
            emit ed.focusField(QStringLiteral("huf_ertek"));
            master::refuse(QStringLiteral("Az \"Érték HUF-ban:\" mező értéke nem lehet nulla!"),
                           QStringLiteral("Tétel felviteli hiba"));
        }
    };
    // Gives one label when a day is filtered and an empty list otherwise: a stored 2024-05-17
    // becomes "Változás dátuma:2024.05.17.".
    h.filterLabels = [](const master::MasterEditor& ed) {
        QStringList out;
        const QDate nap = QDate::fromString(ed.filterValue(kDatumSzuro), Qt::ISODate);
        if (nap.isValid()) out << QStringLiteral("Változás dátuma:") + nap.toString(kDatumFormat);
        return out;
    };
    return h;
}

TDeviza_arfolyamForm::TDeviza_arfolyamForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
    , m_dm(dm)
{
    Dataset& q = editor().query();
    // The formats belong to the field object, so they are set again whenever the query's structure
    // changes; a structure without huf_ertek is passed over.
    connect(&q, &Dataset::structureChanged, this, [&q] {
        if (platform::db::Field* f = q.findField(QStringLiteral("huf_ertek"))) {
            f->setDisplayFormat(QStringLiteral("### ##0.00 HUF"));
            f->setEditFormat(QStringLiteral("#####0.00"));
        }
    });
    // This list has no export.
    PopupMenu->removeAction(Export);
    // Taking the action off the menu only hides it there; disabling it also stops it from being
    // triggered any other way.
    Export->setEnabled(false);

    // Every currency but forint, for the edit panel's box.
    FirstField =
        masters::lookupCombo(*this, DevizaListaZQuery, "FirstField", QStringLiteral("deviza_nev"),
                             {"DevizaListaZQuery", masters::devizaListaSql(), QStringLiteral("nev"), QStringLiteral("nev")});
    addEditRow(QStringLiteral("Deviza kód:"), FirstField, QStringLiteral("deviza_nev"));
    addLineRow(QStringLiteral("Dátum:"), DatumEdit, "DatumEdit", "datum");
    addLineRow(QStringLiteral("Érték HUF-ban:"), ErtekEdit, "ErtekEdit", "huf_ertek");

    // The date filter and the "info" button beside the currency filter.
    QLineEdit* deviza = filterEdit(QStringLiteral("deviza_nev"));
    // The cast is unchecked: the currency box must exist and its parent must be laid out by a
    // QFormLayout, since the date row and the info button are added to that layout.
    auto* filters = static_cast<QFormLayout*>(deviza->parentWidget()->layout());
    Edit_datum = new QLineEdit(deviza->parentWidget());
    Edit_datum->setObjectName(QStringLiteral("Edit_datum"));
    // Each 9 demands a digit and blanks show as underscores; the dots are fixed, so an empty box
    // still returns them as text.
    Edit_datum->setInputMask(QStringLiteral("9999.99.99.;_"));
    filters->addRow(QStringLiteral("Változás dátuma:"), Edit_datum);
    connect(Edit_datum, &QLineEdit::textChanged, this, [this] { applyDateFilter(); });
    // Enter applies the filters even while the day is only partly typed
    // (the edit's own signal waits for an acceptable text).
    Edit_datum->installEventFilter(this);
    InfoButton = new QToolButton(deviza->parentWidget());
    InfoButton->setObjectName(QStringLiteral("InfoButton"));
    InfoButton->setText(QStringLiteral("info"));
    connect(InfoButton, &QToolButton::clicked, this, [this] { runAction([this] { InfoClick(); }); });
    filters->addRow(QString(), InfoButton);
    // The clear-filters button empties the date filter with the others.
    connect(SzuresTorles, &QToolButton::clicked, this, [this] {
        // The block keeps this clear from running applyDateFilter; the slot itself changes only
        // the box.
        const QSignalBlocker block(Edit_datum);
        Edit_datum->clear();
    });
    // Made with the currency filter on EUR; the filters stay between showings.
    {
        // The text goes in silently and the editor gets the same value explicitly below, so box
        // and filter agree before the first showing.
        const QSignalBlocker block(deviza);
        deviza->setText(QStringLiteral("EUR"));
    }
    editor().setFilterValue(QStringLiteral("deviza_nev"), QStringLiteral("EUR"));

    MNB1 = new QAction(QStringLiteral("MNB napi árfolyam"), this);
    MNB1->setObjectName(QStringLiteral("MNB1"));
    connect(MNB1, &QAction::triggered, this, [this] { runAction([this] { MNB1Execute(); }); });
    MNB = new QAction(QStringLiteral("MNB árfolyam frissítés"), this);
    MNB->setObjectName(QStringLiteral("MNB"));
    connect(MNB, &QAction::triggered, this, [this] { runAction([this] { MNBExecute(); }); });
    PopupMenu->addSeparator();
    PopupMenu->addAction(MNB1);
    PopupMenu->addAction(MNB);
    // Only the yearly refresh also goes on the toolbar, if the window has one; the daily import is
    // reached from the menu.
    if (QToolBar* bar = findChild<QToolBar*>()) bar->addAction(MNB);
}

void TDeviza_arfolyamForm::FormShow()
{
    // Closed and opened again so that each showing offers the current currencies, before the base
    // class shows the list.
    runAction([this] {
        DevizaListaZQuery->close();
        DevizaListaZQuery->open();
    });
    masters::MasterWindow::FormShow();
    // Newest first: the date column a second time turns the order round.
    runAction([this] {
        if (editor().query().isActive()) editor().sortByField(QStringLiteral("datum"));
    });
}

bool TDeviza_arfolyamForm::eventFilter(QObject* watched, QEvent* event)
{
    // Both the main Enter key and the keypad one count. Returning true ends the key press here, so
    // the line edit does not handle it as well.
    if (watched == Edit_datum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runAction([this] { RefreshData(true); });
            return true;
        }
    }
    return masters::MasterWindow::eventFilter(watched, event);
}

// setText signals only when the text really changes, so the filter is also applied by hand; an
// invalid date empties both the box and the filter.
void TDeviza_arfolyamForm::setDatumSzuro(const QDate& date)
{
    Edit_datum->setText(date.isValid() ? date.toString(kDatumFormat) : QString());
    applyDateFilter();
}

// Read from the editor, not from the box: a partly typed day gives an invalid date, as no filter
// does.
QDate TDeviza_arfolyamForm::datumSzuro() const
{
    return QDate::fromString(editor().filterValue(kDatumSzuro), Qt::ISODate);
}

void TDeviza_arfolyamForm::applyDateFilter()
{
    // Blanks of the mask are no date; a partly typed day filters nothing yet.
    const QDate nap = QDate::fromString(Edit_datum->text(), kDatumFormat);
    // A full "2024.05.17." is stored as "2024-05-17"; anything that does not parse stores an empty
    // string, which beforeOpen takes as no date filter.
    editor().setFilterValue(kDatumSzuro, nap.isValid() ? nap.toString(Qt::ISODate) : QString());
}

void TDeviza_arfolyamForm::RefreshData(bool resetPage)
{
    master::MasterEditor& ed = editor();
    // A closed list stays closed; the filter values wait in the editor for its next opening.
    if (!ed.query().isActive()) return;
    if (resetPage) ed.Lap = 1;
    ed.Frissit();
}

mnb::ImportResult TDeviza_arfolyamForm::MNB1Execute()
{
    // The wait cursor needs a QApplication; under a plain core application the cast gives null and
    // both cursor calls are skipped.
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("MNB devizaárfolyam lekérdezés ..."));
    // Ten is a provisional length until the import reports its real range through steps.range,
    // which starts the bar anew.
    progress.DuckInit(10);
    progress.DuckRepaint(0);
    if (isVisible()) progress.show();
    mnb::ImportProgress steps;
    steps.range = [&progress](int max) {
        progress.DuckInit(max);
        progress.DuckRepaint(1);
    };
    steps.position = [&progress](int pos) { progress.DuckRepaint(pos); };
    const mnb::ImportResult result = mnb::NapiArfolyamImport(m_dm, steps);
    progress.hide();
    // In every case: the filters cleared, the list read again while open.
    for (QLineEdit* e : {filterEdit(QStringLiteral("deviza_nev")), Edit_datum}) {
        // Signals are blocked while the boxes are emptied; both filter values are then cleared
        // explicitly, and one refresh from page 1 follows.
        const QSignalBlocker block(e);
        e->clear();
    }
    editor().setFilterValue(QStringLiteral("deviza_nev"), QString());
    editor().setFilterValue(kDatumSzuro, QString());
    runAction([this] { RefreshData(true); });
    // The normal cursor comes back before the message box, which waits for the user.
    if (cursor) QApplication::restoreOverrideCursor();
    platform::ui::showMessage(mnb::ImportMessage(result));
    return result;
}

std::function<void()>& TDeviza_arfolyamForm::YearlyRefreshWindow()
{
    // One function object shared by all windows of this class; the reference lets the wiring code
    // assign it, and it stays empty until then.
    static std::function<void()> open;
    return open;
}

void TDeviza_arfolyamForm::MNBExecute()
{
    const std::function<void()>& open = YearlyRefreshWindow();
    if (!open) {
        master::showNotYetAvailable();
        return;
    }
    open();
    // The page is kept here, unlike after the daily import, because this action leaves the filters
    // alone.
    runAction([this] { RefreshData(false); });
}

void TDeviza_arfolyamForm::InfoClick()
{
    QString text;
    try {
        // Only the bank service's own errors are shown here; other exceptions go on to the caller,
        // which for the button is runAction.
        ratesOf(m_dm).MNB_GetInfo(text);
    } catch (const mnb::Error& e) {
        platform::ui::showError(e.text());
        return;
    }
    platform::ui::showMessage(text);
}
