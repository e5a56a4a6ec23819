/*
 * Builds the shipping-method window on the shared master window: a three-page panel over the
 * current row, with pickers, clear buttons and a list of hand-over points. Profile() and Hooks()
 * feed the base class before the constructor body runs; the body then binds the widgets to the
 * editor's dataset, whose current row is the state the handlers share. The pickers and the memo
 * editor write into the row and leave it in edit, while the clear functions go through
 * setAndPost(). AtadasiPontListaAllapot() runs again after scrolls, reloads and returns to
 * browsing, to keep the memo in step with the stored source.
 */
#include "masters/szallitasmod_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/pick_reference.h"
#include "masters/memo_editor_form.h"
#include "masters/rules/master_profiles.h"
#include "masters/rules/master_reads.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;
using platform::ui::runAction;

// The codes stored in atadasi_pont_valaszto, paired by position with AtadasiPontNevek(). The order
// is that of the combo, not of the numbers: index 1 stores 10 and index 6 stores 1. An entry has
// to be added or moved in both lists at the same index, or stored rows would show the wrong name.
const QVariantList& TszallitasmodForm::AtadasiPontErtekek()
{
    static const QVariantList values = {0, 10, 11, 12, 13, 14, 1, 2, 3, 9};
    return values;
}

// Ten names for the ten codes. The last one goes with code 9, the value AtadasiPontListaAllapot()
// tests for, so that entry is the one that enables the free list.
const QStringList& TszallitasmodForm::AtadasiPontNevek()
{
    static const QStringList names = {
        QStringLiteral("cím alapján azonosít"),
        QStringLiteral("Postacsomag (MPL)"),
        QStringLiteral("GLS"),
        QStringLiteral("DHL"),
        QStringLiteral("Postacsomag (postán maradó)"),
        QStringLiteral("Express One"),
        QStringLiteral("Pick Pack Pont - https://www.pickpackpont.hu"),
        QStringLiteral("Posta Pont (MOL) - https://www.posta.hu/postapont"),
        QStringLiteral("Posta Pont - https://www.posta.hu/postapont"),
        QStringLiteral("Szabadon definiált átvételi pontok"),
    };
    return names;
}

MasterProfile TszallitasmodForm::Profile() { return masters::szallitasmodProfile(); }

// Called while the base class is still being constructed, so the callbacks capture no form
// pointer. They hold dm by reference, which means dm has to outlive the editor that keeps them.
master::MasterHooks TszallitasmodForm::Hooks(TDM& dm)
{
    master::MasterHooks h;
    // A new row starts as not the default one and with code 0, the first entry of the combo.
    h.newRecord = [](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
        ed.query().fieldByName(QStringLiteral("atadasi_pont_valaszto")).setValue(0);
    };
    // Turns the two stored codes into the names shown. A code of 0 means nothing is linked: the
    // query or look-up is skipped. The item name costs one query per calculated row that has an
    // item.
    h.calcFields = [&dm](Dataset& ds) {
        const int tetel = int(ds.fieldByName(QStringLiteral("kapcsolt_tetel")).asInteger());
        ds.fieldByName(QStringLiteral("tetel_nev"))
            .setValue(tetel != 0 ? masters::tetelNev(*ds.connection(), tetel) : QString());
        TFizmodInfo fm;
        const int fizmod = int(ds.fieldByName(QStringLiteral("fizetesmod")).asInteger());
        if (fizmod != 0) lookupsOf(dm).GetFizmodInfo(fizmod, QString(), fm);
        // The name is used just when the look-up delivered a record with a non-zero kod, so a code
        // that is not found shows blank.
        ds.fieldByName(QStringLiteral("fizetesmod_str")).setValue(fm.kod != 0 ? fm.nev : QString());
    };
    return h;
}

void TszallitasmodForm::pageRow(QWidget* page, const QString& label, QWidget* control, const QString& field)
{
    // Registered with the panel (the mandatory check focuses it), shown on its page.
    addEditRow(label, control, field);
    moveEditRow(control, page);
}

TszallitasmodForm::TszallitasmodForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(dm), parent, conn)
    , m_dm(dm)
{
    Dataset& q = editor().query();
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The QFormLayout built with w as its parent becomes the page's layout, which is where the
    // moved rows go.
    auto page = [this](const QString& title, const char* name) {
        auto* w = new QWidget(PageControl);
        w->setObjectName(QString::fromLatin1(name));
        new QFormLayout(w);
        PageControl->addTab(w, title);
        return w;
    };
    QWidget* p1 = page(QStringLiteral("Szállításmód és fizetésmód"), "TabSheet1");
    QWidget* p2 = page(QStringLiteral("Korlátozások"), "TabSheet2");
    QWidget* p3 = page(QStringLiteral("Átadási pont választó"), "TabSheet3");
    editLayout()->addRow(PageControl);

    // The button is taken as a reference to the pointer, so the member itself is set. The same
    // goes for the edit helper further down.
    auto toolButton = [this](QToolButton*& b, const char* name, const QString& text, const QString& hint, QWidget* host) {
        b = new QToolButton(host);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
    };
    auto rowWidget = [](QWidget* parent) {
        auto* w = new QWidget(parent);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        return std::make_pair(w, l);
    };

    // Page 1: the name, the fee item and the payment method.
    FirstField = addNameRow(QStringLiteral("Szállításmód:"), NyelvButton);
    // addNameRow returns the line edit, but the row belongs to the widget around it, hence
    // parentWidget().
    moveEditRow(FirstField->parentWidget(), p1);
    moveEditRow(addPickRow(QStringLiteral("Kapcsolódó díjtétel:"), TetelNevEdit, "TetelNevEdit", QStringLiteral("tetel_nev"),
                           TetelTorzsButton, "TetelTorzsButton", QStringLiteral("..."), [this] { TetelTorzsClick(); },
                           QStringLiteral("tetel_nev")),
                p1);
    TetelTorzsButton->setToolTip(QStringLiteral("Tétel törzs"));
    moveEditRow(addPickRow(QStringLiteral("Fizetés módja:"), FizetesmodEdit, "FizetesmodEdit", QStringLiteral("fizetesmod_str"),
                           FizetesmodTorzsButton, "FizetesmodTorzsButton", QStringLiteral("..."),
                           [this] { FizetesmodTorzsClick(); }, QStringLiteral("fizetesmod_str")),
                p1);
    FizetesmodTorzsButton->setToolTip(QStringLiteral("Fizetésmód törzs"));

    // Page 2: the restrictions, each line with its clear button.
    auto edit = [this, &q](QLineEdit*& e, const char* name, const char* field, QWidget* host) {
        e = new QLineEdit(host);
        e->setObjectName(QString::fromLatin1(name));
        platform::ui::bindLineEdit(e, &q, QLatin1String(field));
        // The filter lets eventFilter() open the edit panel when one of these fields gets the
        // focus.
        e->installEventFilter(this);
    };
    // Builds one "from - to" line with a single clear button for both ends. It is used for the
    // weight and the total, which differ in their fields, unit and clear function.
    auto rangeRow = [&](QLineEdit*& from, const char* fromName, const char* fromField, QLineEdit*& to, const char* toName,
                        const char* toField, const QString& unit, QToolButton*& clear, const char* clearName,
                        const QString& label, void (TszallitasmodForm::*clearFn)()) {
        auto [w, l] = rowWidget(p2);
        edit(from, fromName, fromField, w);
        edit(to, toName, toField, w);
        toolButton(clear, clearName, QStringLiteral("X"), QString(), w);
        // The member pointer is captured by value because the click comes long after the locals of
        // rangeRow are gone. runAction wraps the call, as it does for the handlers in
        // eventFilter().
        connect(clear, &QToolButton::clicked, this, [this, clearFn] { runAction([this, clearFn] { (this->*clearFn)(); }); });
        l->addWidget(from);
        l->addWidget(new QLabel(unit + QStringLiteral(" - "), w));
        l->addWidget(to);
        l->addWidget(new QLabel(unit + QStringLiteral(" - ig"), w));
        l->addWidget(clear);
        // The row is registered with the plain container, so focus given to it has to be passed on
        // to the lower limit. The row is also known by the lower limit's field alone.
        w->setFocusProxy(from);
        pageRow(p2, label, w, QLatin1String(fromField));
    };
    rangeRow(SulyTolEdit, "SulyTolEdit", "suly_tol", SulyIgEdit, "SulyIgEdit", "suly_ig", QStringLiteral("kg"),
             SulyTorlesButton, "SulyTorlesButton", QStringLiteral("Súlykorlát:"), &TszallitasmodForm::SulyTorles);
    rangeRow(VegosszegTolEdit, "VegosszegTolEdit", "vegosszeg_tol", VegosszegIgEdit, "VegosszegIgEdit", "vegosszeg_ig",
             QStringLiteral("HUF"), VegosszegTorlesButton, "VegosszegTorlesButton", QStringLiteral("Összeg korlát:"),
             &TszallitasmodForm::VegosszegTorles);
    {
        auto [w, l] = rowWidget(p2);
        edit(IranyitoszamEdit, "IranyitoszamEdit", "iranyitoszam_korlatozas", w);
        toolButton(IranyitoszamTorlesButton, "IranyitoszamTorlesButton", QStringLiteral("X"), QString(), w);
        connect(IranyitoszamTorlesButton, &QToolButton::clicked, this, [this] { runAction([this] { IranyitoszamTorles(); }); });
        l->addWidget(IranyitoszamEdit, 1);
        l->addWidget(IranyitoszamTorlesButton);
        w->setFocusProxy(IranyitoszamEdit);
        pageRow(p2, QStringLiteral("Irányítószám korlátozás:"), w, QStringLiteral("iranyitoszam_korlatozas"));
    }

    // Page 3: the courier or the source of the hand-over points.
    SzallitoCombo = new QComboBox(p3);
    SzallitoCombo->setObjectName(QStringLiteral("SzallitoCombo"));
    // Binds by value, not by index: picking the third name, index 2, writes 11 into the row.
    platform::ui::bindValueCombo(SzallitoCombo, &q, QStringLiteral("atadasi_pont_valaszto"), AtadasiPontNevek(),
                                 AtadasiPontErtekek());
    pageRow(p3, QStringLiteral("Szállító:"), SzallitoCombo, QStringLiteral("atadasi_pont_valaszto"));
    AtadasiPontMemo = new QPlainTextEdit(p3);
    AtadasiPontMemo->setObjectName(QStringLiteral("AtadasiPontMemo"));
    platform::ui::bindMemo(AtadasiPontMemo, &q, QStringLiteral("atadasi_pont_lista"));
    // An edit with a scroll area receives its mouse events on the viewport, so a filter on the
    // memo itself would miss the double click.
    AtadasiPontMemo->viewport()->installEventFilter(this);
    pageRow(p3, QStringLiteral("Átadási pontok:"), AtadasiPontMemo, QStringLiteral("atadasi_pont_lista"));

    HasznalatbanCheck = addCheckRow(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"), QStringLiteral("HasznalatbanCheck"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"),
                                       QStringLiteral("AlapertelmezettCheck"));

    // The first page whenever an insert begins or a post is refused.
    master::MasterEditor& ed = editor();
    // The page is switched before the focus is set, because the name field cannot show the focus
    // while its page is hidden.
    connect(&ed, &master::MasterEditor::editPanelRequested, this, [this] {
        PageControl->setCurrentIndex(0);
        FirstField->setFocus();
    });
    // Reacts to the Hungarian name alone, the field the profile makes mandatory. The comparison
    // ignores case because the column is also written Lang_0000040E in the queries.
    connect(&ed, &master::MasterEditor::focusField, this, [this](const QString& field) {
        if (field.compare(QStringLiteral("lang_0000040e"), Qt::CaseInsensitive) != 0) return;
        PageControl->setCurrentIndex(0);
        FirstField->setFocus();
    });
    // The hand-over list follows the stored source: after a scroll and a post.
    connect(&q, &Dataset::currentChanged, this, [this] { AtadasiPontListaAllapot(); });
    // Entering edit or insert is passed over; the return to Browse covers both a post and a
    // cancelled edit.
    connect(&q, &Dataset::stateChanged, this, [this](platform::db::DatasetState s) {
        if (s == platform::db::DatasetState::Browse) AtadasiPontListaAllapot();
    });
    connect(&q, &Dataset::rowsReset, this, [this] { AtadasiPontListaAllapot(); });
}

// The base class goes first. The window then starts on the first page at each showing, and the
// memo is set for the current row without waiting for a dataset signal.
void TszallitasmodForm::FormShow()
{
    masters::MasterWindow::FormShow();
    PageControl->setCurrentIndex(0);
    AtadasiPontListaAllapot();
}

// Drops the fizetesmod look-up after the base class has closed, so that later reads do not use
// names cached here.
void TszallitasmodForm::FormClose()
{
    masters::MasterWindow::FormClose();
    // The payment-method names the look-ups gave may have changed here too.
    CloseLookup(m_dm, QStringLiteral("fizetesmod"));
}

// Enables the memo when the stored source is 9, the freely defined points. With no open dataset or
// no row, it is disabled.
void TszallitasmodForm::AtadasiPontListaAllapot()
{
    const Dataset& q = editor().query();
    bool on = false;
    if (q.isActive() && !q.isEmpty()) {
        const platform::db::Field& f = q.fieldByName(QStringLiteral("atadasi_pont_valaszto"));
        // The stored value, not the one being edited.
        const QVariant v = q.state() == platform::db::DatasetState::Browse ? f.value() : f.oldValue();
        on = v.toInt() == 9;
    }
    AtadasiPontMemo->setEnabled(on);
}

// Lets a write join an edit that is already running instead of starting a second one.
void TszallitasmodForm::editRow()
{
    if (!editor().isEditing()) editor().query().edit();
}

// Writes the given fields into the current row and hands it to Rogzites() at once. If the user was
// already editing, the other changes typed so far go along with it.
void TszallitasmodForm::setAndPost(const std::vector<std::pair<QString, QVariant>>& values)
{
    Dataset& q = editor().query();
    // An empty table has no row to write to, unless an insert is under way.
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    editRow();
    for (const auto& [field, value] : values) q.fieldByName(field).setValue(value);
    editor().Rogzites();
}

// Links a fee item chosen from the item list, opened on the current one. The code goes into the
// row but is not posted, so the user can still give the change up.
void TszallitasmodForm::TetelTorzsClick()
{
    Dataset& q = editor().query();
    if (!q.isActive()) return;
    pick::PickRequest req;
    req.KeresettKod = int(q.fieldByName(QStringLiteral("kapcsolt_tetel")).asInteger());
    // The item list filtered to shipping and courier items, no item record needed.
    req.presets.insert(QStringLiteral("tetelTipusSzuro"), 9);
    req.presets.insert(QStringLiteral("TeljesTetelInfo"), false);
    const pick::PickResult r = pick::TetelPicker::pick(req);
    // Leaving the picker without a choice returns before editRow(), so the row is not put into
    // edit for nothing.
    if (!r.picked()) return;
    editRow();
    q.fieldByName(QStringLiteral("kapcsolt_tetel")).setValue(r.KivalasztottKod.toInt());
}

// Works as TetelTorzsClick() does, but puts the focus on the payment-method field afterwards.
// Besides its button, F2 in that field calls it.
void TszallitasmodForm::FizetesmodTorzsClick()
{
    Dataset& q = editor().query();
    if (!q.isActive()) return;
    pick::PickRequest req;
    req.KeresettKod = int(q.fieldByName(QStringLiteral("fizetesmod")).asInteger());
    const pick::PickResult r = pick::FizetesmodPicker::pick(req);
    if (!r.picked()) return;
    editRow();
    // Just the code is stored; the name shown in FizetesmodEdit is the calculated fizetesmod_str.
    q.fieldByName(QStringLiteral("fizetesmod")).setValue(r.KivalasztottKod.toInt());
    FizetesmodEdit->setFocus();
}

void TszallitasmodForm::TetelTorles() { setAndPost({{QStringLiteral("kapcsolt_tetel"), 0}}); }

void TszallitasmodForm::FizetesmodTorles() { setAndPost({{QStringLiteral("fizetesmod"), 0}}); }

// Both ends are cleared in one call, so the row is handed to Rogzites() once and not with half the
// range gone.
void TszallitasmodForm::SulyTorles()
{
    setAndPost({{QStringLiteral("suly_tol"), 0}, {QStringLiteral("suly_ig"), 0}});
}

void TszallitasmodForm::VegosszegTorles()
{
    setAndPost({{QStringLiteral("vegosszeg_tol"), 0}, {QStringLiteral("vegosszeg_ig"), 0}});
}

void TszallitasmodForm::IranyitoszamTorles() { setAndPost({{QStringLiteral("iranyitoszam_korlatozas"), QString()}}); }

// Opens the hand-over points in a larger editor, one per line. It does nothing while the memo is
// disabled, that is, unless the stored source is 9.
void TszallitasmodForm::AtadasiPontSzerkesztes()
{
    Dataset& q = editor().query();
    if (!q.isActive() || !AtadasiPontMemo->isEnabled()) return;
    // Starts from the memo's text, not from the field, so it takes what is on screen. Splitting
    // and joining at the same character keeps blank lines and their order.
    QStringList lines = AtadasiPontMemo->toPlainText().split(u'\n');
    if (!TMemo_editorForm::edit(lines, QStringLiteral("Szállítási - átadópontok (soronként egy)"), this)) return;
    // Reached after the editor was accepted. The new list stays in the row's edit and is not
    // posted here.
    editRow();
    q.fieldByName(QStringLiteral("atadasi_pont_lista")).setValue(lines.join(u'\n'));
}

// Handles the double click on the memo and the special keys of the two pick fields, and passes the
// rest on to the base class. Returning true keeps a handled event from the widget.
bool TszallitasmodForm::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer is tested first because the filter is already on the page 2 fields before the
    // constructor creates the memo.
    if (AtadasiPontMemo && watched == AtadasiPontMemo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        runAction([this] { AtadasiPontSzerkesztes(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The field shows a calculated name, so Delete cannot edit its text; it sets the linked
        // code to 0 and posts.
        if (watched == TetelNevEdit && key == Qt::Key_Delete) {
            runAction([this] { TetelTorles(); });
            return true;
        }
        if (watched == FizetesmodEdit && key == Qt::Key_Delete) {
            runAction([this] { FizetesmodTorles(); });
            return true;
        }
        if (watched == FizetesmodEdit && key == Qt::Key_F2) {
            runAction([this] { FizetesmodTorzsClick(); });
            return true;
        }
    }
    // Entering the fee item or a restriction opens the edit panel.
    if (event->type() == QEvent::FocusIn
        && (watched == TetelNevEdit || watched == SulyTolEdit || watched == SulyIgEdit || watched == VegosszegTolEdit
            || watched == VegosszegIgEdit || watched == IranyitoszamEdit))
        Kinyit->trigger();
    return masters::MasterWindow::eventFilter(watched, event);
}
