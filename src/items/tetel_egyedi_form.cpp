/*
 * Runs the register window for serial and batch identifiers on top of the generic master form,
 * which supplies the dataset, the editor and the edit panel. The static hooks work out employee
 * names, give a new row its defaults and check for a duplicate identifier, while the constructor
 * adds the hook that needs the window itself. A change to either employee code sets NevValtozott,
 * and the committed post turns that flag into one re-read of the list. Keys, double-clicks and
 * focus on the edit controls arrive in eventFilter, which sends them on to the staff picker, the
 * memo editor or the edit panel.
 */
#include "items/tetel_egyedi_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/pick_contract.h"
#include "items/rules/item_profiles.h"
#include "items/rules/item_reads.h"
#include "masters/memo_editor_form.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

namespace items {

using master::MasterProfile;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

MasterProfile TTetel_egyediForm::Profile() { return items::tetelEgyediProfile(); }

master::MasterHooks TTetel_egyediForm::Hooks(TDM& dm)
{
    master::MasterHooks h;
    // While browsing, the name comes ready from the _str_prl field. In an open row that field is
    // passed over, because the code may have changed since the row was read: with munkatars
    // changed from 5 to 8, it could still hold the name of 5, so the name of 8 is looked up by
    // code.
    h.calcFields = [&dm](Dataset& ds) {
        const bool nyitott = ds.state() == DatasetState::Insert || ds.state() == DatasetState::Edit;
        for (const char* mezo : {"munkatars", "minosito"}) {
            const QString m = QLatin1String(mezo);
            QString nev = nyitott ? QString() : ds.fieldByName(m + QStringLiteral("_str_prl")).asString();
            if (nev.isEmpty()) {
                const int kod = int(ds.fieldByName(m).asInteger());
                // Code 0 stands for no employee: the lookup is skipped and the empty name written
                // below blanks the display.
                if (kod != 0) {
                    TMunkatarsInfo info;
                    lookupsOf(dm).GetMunkatarsInfo(kod, info);
                    nev = info.Nev;
                }
            }
            ds.fieldByName(m + QStringLiteral("_str")).setValue(nev);
        }
    };
    // Both employee codes start at 0, which calcFields shows as blank names without a lookup.
    h.newRecord = [](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        ed.query().fieldByName(QStringLiteral("munkatars")).setValue(0);
        ed.query().fieldByName(QStringLiteral("minosito")).setValue(0);
        ed.query().fieldByName(QStringLiteral("megjegyzes")).setValue(QString());
    };
    // One row per identifier: the data module looks identifiers up by their
    // exact value. Said plainly here rather than as the database's refusal.
    h.checks = [](master::MasterEditor& ed) {
        const QString azonosito = ed.query().fieldByName(QStringLiteral("egyedi_azonosito")).asString();
        const QVariant kod = ed.query().fieldByName(QStringLiteral("kod")).value();
        if (egyediAzonositoFoglalt(ed.connection(), azonosito, kod))
            master::refuse(QStringLiteral("A(z) \"") + azonosito
                               + QStringLiteral("\" egyedi azonosító már szerepel a nyilvántartásban!"),
                           QStringLiteral("Tétel felviteli hiba"));
    };
    return h;
}

TTetel_egyediForm::TTetel_egyediForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(dm), parent, conn)
{
    // This hook is added here and not in Hooks(), which is static and runs as an argument of the
    // base constructor, before there is a window whose NevValtozott it could read.
    master::MasterHooks& h = editor().hooks();
    h.afterPostCommitted = [this](master::MasterEditor& ed) {
        if (!NevValtozott) return;
        // Cleared before the refresh, so that a refresh ending in an error leaves no flag behind
        // for the next post.
        NevValtozott = false;
        ed.Frissit();
    };
    auto& q = editor().query();
    connect(&q, &Dataset::fieldChanged, this, [this, &q](int index) {
        const QString n = q.field(index).name().toLower();
        if (n == QLatin1String("munkatars") || n == QLatin1String("minosito")) NevValtozott = true;
    });
    // The handlers already set are kept and called after the flag is cleared; replacing them
    // outright would lose their work. Clearing at the start of an insert or edit drops what an
    // abandoned edit left: change the employee, cancel, then edit the shift alone, and the post
    // causes no re-read.
    auto& ev = q.events();
    auto regiInsert = ev.beforeInsert;
    ev.beforeInsert = [this, regiInsert](Dataset& ds) {
        NevValtozott = false;
        if (regiInsert) regiInsert(ds);
    };
    auto regiEdit = ev.beforeEdit;
    ev.beforeEdit = [this, regiEdit](Dataset& ds) {
        NevValtozott = false;
        if (regiEdit) regiEdit(ds);
    };

    // Nothing is printed or exported from the register.
    PopupMenu->removeAction(Export);
    Export->setEnabled(false);
    Nyomtatas->setEnabled(false);
    disconnect(Nyomtatas, nullptr, nullptr, nullptr);
    disconnect(Segitseg, nullptr, nullptr, nullptr);
    // Connected after the disconnect above, which would remove this link as well if it came later.
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));

    // The edit panel: "Adatok" and "Megjegyzés" as tabs; beside them the
    // in-use box and the read-only code.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The page gets its form layout at once, because lapSor casts the page's layout to QFormLayout
    // without a check.
    auto lap = [this](const QString& cim, const char* name) {
        auto* w = new QWidget(PageControl);
        w->setObjectName(QString::fromLatin1(name));
        new QFormLayout(w);
        PageControl->addTab(w, cim);
        return w;
    };
    TabSheet_adatok = lap(QStringLiteral("Adatok"), "TabSheet_adatok");
    TabSheet_megjegyzes = lap(QStringLiteral("Megjegyzés"), "TabSheet_megjegyzes");
    // Registered with the panel (the mandatory check focuses it), shown on
    // its tab.
    auto lapSor = [this](QWidget* page, const QString& label, QWidget* control, const QString& field) {
        addEditRow(label, control, field);
        // takeRow hands the row back without deleting its widgets, so the label and the control
        // can move to the tab page and keep the registration that addEditRow gave them.
        const QFormLayout::TakeRowResult sor = editLayout()->takeRow(control);
        auto* layout = static_cast<QFormLayout*>(page->layout());
        QWidget* felirat = sor.labelItem ? sor.labelItem->widget() : nullptr;
        // A row with an empty caption, as the remark has, loses its label; the control is then
        // added alone and spans both columns.
        if (felirat && label.isEmpty()) {
            delete felirat;
            felirat = nullptr;
        }
        if (felirat) layout->addRow(felirat, control);
        else layout->addRow(control);
        // The layout items belong to the caller after takeRow. Deleting them leaves the widgets
        // they held alive in their new layout.
        delete sor.labelItem;
        delete sor.fieldItem;
    };

    FirstField = new QLineEdit(this);
    FirstField->setObjectName(QStringLiteral("FirstField"));
    FirstField->setMaxLength(40);
    platform::ui::bindLineEdit(FirstField, &q, QStringLiteral("egyedi_azonosito"));
    lapSor(TabSheet_adatok, QStringLiteral("Egyed azonosító:"), FirstField, QStringLiteral("egyedi_azonosito"));
    GyartasDatum = new QDateEdit(this);
    GyartasDatum->setObjectName(QStringLiteral("GyartasDatum"));
    GyartasDatum->setCalendarPopup(true);
    platform::ui::bindDateEdit(GyartasDatum, &q, QStringLiteral("gyartas_datum"));
    lapSor(TabSheet_adatok, QStringLiteral("Gyártás dátuma:"), GyartasDatum, QStringLiteral("gyartas_datum"));
    // A short text of at most ten characters; its keys go to the window.
    auto rovidSor = [this, &q, &lapSor](QLineEdit*& e, const char* name, const QString& mezo, const QString& cim) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        platform::ui::bindLineEdit(e, &q, mezo);
        e->installEventFilter(this);
        lapSor(TabSheet_adatok, cim, e, mezo);
    };
    rovidSor(Muszak, "Muszak", QStringLiteral("muszak"), QStringLiteral("Műszak:"));

    auto nevSor = [this, &q, &lapSor](QLineEdit*& nev, QToolButton*& gomb, const char* name, const QString& mezo,
                                      const QString& cim) {
        // Two fields are in play: the edit shows the name field, the picker works on the code
        // field. For mezo "munkatars" the edit is bound to munkatars_str and the button calls
        // MunkatarsValasztas("munkatars").
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        nev = new QLineEdit(w);
        nev->setObjectName(QLatin1String(name));
        nev->setReadOnly(true);
        platform::ui::FieldBinder* b = platform::ui::bindLineEdit(nev, &q, mezo + QStringLiteral("_str"));
        // The name follows from another field, so a change to whichever field refreshes it. The
        // binder is the context object, which ends the connection when the binder goes.
        connect(&q, &Dataset::fieldChanged, b, [b](int) { b->refresh(); });
        gomb = new QToolButton(w);
        gomb->setObjectName(QLatin1String(name) + QStringLiteral("Gomb"));
        gomb->setText(QStringLiteral("..."));
        l->addWidget(nev, 1);
        l->addWidget(gomb);
        // The panel knows the row as the container w; focus given to it lands in the name edit,
        // where F2 opens the picker.
        w->setFocusProxy(nev);
        connect(gomb, &QToolButton::clicked, this, guarded([this, mezo] { MunkatarsValasztas(mezo); }));
        nev->installEventFilter(this);
        lapSor(TabSheet_adatok, cim, w, mezo + QStringLiteral("_str"));
    };
    nevSor(MunkatarsNev, MunkatarsGomb, "MunkatarsNev", QStringLiteral("munkatars"), QStringLiteral("Munkatárs:"));
    rovidSor(Minosites, "Minosites", QStringLiteral("minosites"), QStringLiteral("Minősítés:"));
    nevSor(MinositoNev, MinositoGomb, "MinositoNev", QStringLiteral("minosito"), QStringLiteral("Minősítő:"));
    Megjegyzes = new QPlainTextEdit(this);
    Megjegyzes->setObjectName(QStringLiteral("Megjegyzes"));
    platform::ui::bindMemo(Megjegyzes, &q, QStringLiteral("megjegyzes"));
    // Mouse events of a scrolling text editor arrive at its viewport, so the filter has to sit
    // there to see the double-click.
    Megjegyzes->viewport()->installEventFilter(this);
    lapSor(TabSheet_megjegyzes, QString(), Megjegyzes, QStringLiteral("megjegyzes"));

    auto* oldalt = new QWidget(this);
    auto* oldaltSor = new QHBoxLayout(oldalt);
    oldaltSor->setContentsMargins(0, 0, 0, 0);
    auto* hasznalatban = new QCheckBox(QStringLiteral("Használatban"), oldalt);
    hasznalatban->setObjectName(QStringLiteral("DBCheckBox_hasznalatban"));
    platform::ui::bindCheckBox(hasznalatban, &q, QStringLiteral("hasznalatban"));
    Kod = new QLineEdit(oldalt);
    Kod->setObjectName(QStringLiteral("DBEdit_kod"));
    Kod->setReadOnly(true);
    Kod->setFocusPolicy(Qt::NoFocus);
    Kod->setMaximumWidth(90);
    platform::ui::bindLineEdit(Kod, &q, QStringLiteral("kod"));
    oldaltSor->addWidget(hasznalatban);
    oldaltSor->addStretch(1);
    oldaltSor->addWidget(Kod);
    auto* panel = new QWidget(this);
    auto* panelSor = new QHBoxLayout(panel);
    panelSor->setContentsMargins(0, 0, 0, 0);
    panelSor->addWidget(PageControl, 1);
    panelSor->addWidget(oldalt, 0, Qt::AlignTop);
    // The tabs and the side box go in as a single row, after lapSor has moved its rows out of this
    // layout.
    editLayout()->addRow(panel);

    // A field to fill, a new row or a refused post: on "Adatok" (after the
    // panel's own opening and focus, which cannot reach a hidden tab).
    master::MasterEditor& ed = editor();
    connect(&ed, &master::MasterEditor::editPanelRequested, this, [this] {
        PageControl->setCurrentWidget(TabSheet_adatok);
        FirstField->setFocus();
    });
    // Two fields are handled here, compared without regard to case; for other names the current
    // tab stays in front.
    connect(&ed, &master::MasterEditor::focusField, this, [this](const QString& field) {
        if (field.compare(QLatin1String("megjegyzes"), Qt::CaseInsensitive) == 0) {
            PageControl->setCurrentWidget(TabSheet_megjegyzes);
            Megjegyzes->setFocus();
        } else if (field.compare(QLatin1String("egyedi_azonosito"), Qt::CaseInsensitive) == 0) {
            PageControl->setCurrentWidget(TabSheet_adatok);
            FirstField->setFocus();
        }
    });
}

void TTetel_egyediForm::FormShow()
{
    // Pick mode drops the remark filter and keeps the identifier filter; otherwise both go. The
    // editor's filter value and the text in the filter edit are separate, so both are cleared, and
    // this happens before the base class shows the window.
    master::MasterEditor& ed = editor();
    if (ed.KivalasztoMod) {
        if (QLineEdit* f = filterEdit(QStringLiteral("megjegyzes"))) f->clear();
        ed.setFilterValue(QStringLiteral("megjegyzes"), QString());
    } else {
        ed.clearFilters();
        for (const char* p : {"egyedi_azonosito", "megjegyzes"})
            if (QLineEdit* f = filterEdit(QLatin1String(p))) f->clear();
    }
    PageControl->setCurrentWidget(TabSheet_adatok);
    master::MasterForm::FormShow();
    // Set again because the base class's show has run since the constructor disabled it.
    Nyomtatas->setEnabled(false);
    // When a row is to be picked, the user starts by typing an identifier, so the filter panel is
    // opened first and its edit can then take the focus.
    if (ed.KivalasztoMod) {
        setFilterPanelOpen(true);
        if (QLineEdit* f = filterEdit(QStringLiteral("egyedi_azonosito"))) f->setFocus();
    }
}

void TTetel_egyediForm::MunkatarsValasztas(const QString& mezo)
{
    auto& q = editor().query();
    if (!q.isActive()) return;
    pick::PickRequest req;
    // The picker is given the current code. Backing out of it returns below, before edit(), so the
    // row is neither changed nor put into edit mode.
    req.KeresettKod = int(q.fieldByName(mezo).asInteger());
    const pick::PickResult r = pick::MunkatarsPicker::pick(req);
    if (!r.picked()) return;
    if (!editor().isEditing()) q.edit();
    q.fieldByName(mezo).setValue(r.KivalasztottKod.toInt());
    // Must stay after edit(): starting an edit runs the beforeEdit handler, which clears this
    // flag.
    NevValtozott = true;
    (mezo == QLatin1String("munkatars") ? MunkatarsNev : MinositoNev)->setFocus();
}

void TTetel_egyediForm::MegjegyzesSzerkesztes()
{
    auto& q = editor().query();
    if (!q.isActive()) return;
    // The editor works on a list of lines, split and joined again at the same line break, so an
    // accepted but unchanged text comes back as it was. An empty remark goes in as one empty line.
    QStringList lines = q.fieldByName(QStringLiteral("megjegyzes")).asString().split(u'\n');
    if (!TMemo_editorForm::edit(lines, QStringLiteral("Megjegyzés"), this)) return;
    if (!editor().isEditing()) q.edit();
    q.fieldByName(QStringLiteral("megjegyzes")).setValue(lines.join(u'\n'));
}

pick::PickResult TTetel_egyediForm::pickRow(const pick::PickRequest& request)
{
    // The identifier filter keeps the text of the last showing in pick mode.
    return master::MasterForm::pickRow(request);
}

bool TTetel_egyediForm::eventFilter(QObject* watched, QEvent* event)
{
    // Megjegyzes is tested first because the filter is already installed on other controls while
    // the constructor has not yet created the memo. Returning true keeps the double-click from
    // also selecting a word.
    if (event->type() == QEvent::MouseButtonDblClick && Megjegyzes && watched == Megjegyzes->viewport()) {
        guarded([this] { MegjegyzesSzerkesztes(); })();
        return true;
    }
    // Entering the shift or the grade opens the edit panel, as the
    // identifier does.
    if (event->type() == QEvent::FocusIn && (watched == Muszak || watched == Minosites) && !isEditPanelOpen())
        Kinyit->trigger();
    // F2 in a name field opens the picker for the code behind that name; the key is used up here.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        if (watched == MunkatarsNev) {
            guarded([this] { MunkatarsValasztas(QStringLiteral("munkatars")); })();
            return true;
        }
        if (watched == MinositoNev) {
            guarded([this] { MunkatarsValasztas(QStringLiteral("minosito")); })();
            return true;
        }
    }
    // Events not used up above, including the focus event that has just opened the panel, go on to
    // the base class.
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace items
