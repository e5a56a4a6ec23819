/*
 * Puts a master table's editor on screen: toolbars, an optional filter bar with paging, the grid
 * and a folding edit sheet. Actions, keys and filter edits call into m_editor, mostly through
 * guarded or runAction, and the editor's signals come back to refresh the buttons, the paging, the
 * sort mark and the panel. Actions are built before widgets, because the toolbars and the menu
 * reuse them. Derived windows add their fields through addEditRow or addNameRow. pickRow runs the
 * same window modally as a picker, with KivalasztoMod set for that run.
 */
#include "data/windows/master_form.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"

#include <algorithm>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/windows/grid_column_edit_form.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/register_window.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"
#include "platform/widgets/sheet_scroll_area.h"

using platform::ui::guarded;
using platform::ui::runAction;

namespace master {

namespace {

constexpr int kBarHeight = 20;
constexpr int kImageFrissit = 7;
constexpr int kImageFrissitStale = 22;

// A label that reports clicks (the filter bar's caption and the limit text).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    // The press stays accepted because the base handler is not called, so it does not travel on to
    // the bar. Otherwise a click on the "Szűrés" caption would toggle the panel twice, once here
    // and once in eventFilter.
    void mousePressEvent(QMouseEvent*) override { runAction(m_onClick); }

private:
    std::function<void()> m_onClick;
};

} // namespace

MasterForm::MasterForm(TDM& dm, MasterProfile profile, MasterHooks hooks, QWidget* parent,
                       platform::db::Connection* conn)
    : LumaroForm(dm, parent)
    , m_editor(std::make_unique<MasterEditor>(dm, std::move(profile), std::move(hooks), conn))
{
    // The profile was moved into the editor, so it is read back from there.
    const MasterProfile& p = m_editor->profile();
    setObjectName(p.formName);
    setWindowTitle(p.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // This serves the fields of the edit sheet. On the grid, eventFilter takes Enter before the
    // dialog sees it.
    SetEnterMovesFocus(true);
    buildActions();
    buildWidgets();
    AddLayoutGrid(DBGridMAIN);

    MasterEditor& ed = *m_editor;
    connect(&ed, &MasterEditor::editingChanged, this, [this](bool) { updateActions(); });
    connect(&ed, &MasterEditor::editPanelRequested, this, [this] {
        openEditPanel(true);
        focusFirstField();
    });
    connect(&ed, &MasterEditor::focusField, this, [this](const QString& field) {
        // The keys keep the spelling given to addEditRow, so the search ignores case instead of
        // looking the name up directly.
        for (auto it = m_fieldWidgets.begin(); it != m_fieldWidgets.end(); ++it)
            if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
                openEditPanel(true);
                it.value()->setFocus();
            }
    });
    // accept() still passes through done(), where the editor can refuse the close.
    connect(&ed, &MasterEditor::picked, this, [this] { accept(); });
    connect(&ed, &MasterEditor::sortChanged, this, [this] { updateSortIndicator(); });
    connect(&ed, &MasterEditor::listOpened, this, [this] { updatePaging(); });
    connect(&ed, &MasterEditor::staleChanged, this, [this](bool stale) {
        Frissit->setProperty("ImageIndex", stale ? kImageFrissitStale : kImageFrissit);
    });

    // Has to follow setWindowTitle, since the splash text contains the title.
    FormCreate();
}

MasterForm::~MasterForm() = default;

// ---- building -------------------------------------------------------------------------

void MasterForm::buildActions()
{
    addWindowAction(Ujtetel, "Ujtetel", QStringLiteral("Újtétel felvitele"));
    addWindowAction(Torles, "Torles", QStringLiteral("Tétel törlés"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    addWindowAction(Kivalaszt, "Kivalaszt", QStringLiteral("Kiválasztás"));
    addWindowAction(Kinyit, "Kinyit", QStringLiteral("Kinyit"));
    addWindowAction(Becsuk, "Becsuk", QStringLiteral("Becsuk"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissit"));
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Nyomtatás"));
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Export, "Export", QStringLiteral("Export"));
    // Import stays null when the profile has no import; the connection below and the popup menu
    // test the pointer.
    if (m_editor->profile().import) addWindowAction(Import, "Import", QStringLiteral("Adatok importálása külső fájlból"));

    for (QAction* a : {Frissit, Nyomtatas, Segitseg}) a->setShortcutContext(Qt::WindowShortcut);
    Frissit->setShortcut(Qt::Key_F12);
    Nyomtatas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Segitseg->setShortcut(Qt::Key_F1);
    Frissit->setProperty("ImageIndex", kImageFrissit);

    MasterEditor& ed = *m_editor;
    connect(Ujtetel, &QAction::triggered, this, guarded([&ed] { ed.Ujtetel(); }));
    connect(Torles, &QAction::triggered, this, guarded([&ed] { ed.Torles(); }));
    connect(Rogzites, &QAction::triggered, this, guarded([this, &ed] {
                ed.Rogzites();
                // Reached only when saving returns normally; if it throws, the focus stays where
                // the user was typing.
                DBGridMAIN->setFocus();
            }));
    connect(Visszavonas, &QAction::triggered, this, guarded([this, &ed] {
                DBGridMAIN->setFocus();
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // The destructor restores the cursor even when Visszavonas throws; a plain call
                // after it would be skipped and leave the wait cursor on.
                struct Restore {
                    ~Restore() { QApplication::restoreOverrideCursor(); }
                } restore;
                ed.Visszavonas();
            }));
    connect(Kivalaszt, &QAction::triggered, this, guarded([&ed] { ed.Kivalaszt(); }));
    connect(Kinyit, &QAction::triggered, this, [this] { openEditPanel(true); });
    connect(Becsuk, &QAction::triggered, this, [this] { openEditPanel(false); });
    connect(Frissit, &QAction::triggered, this, guarded([&ed] { ed.Frissit(); }));
    connect(Nyomtatas, &QAction::triggered, this, guarded([&ed] { ed.print(); }));
    connect(Export, &QAction::triggered, this, guarded([&ed] { ed.exportList(); }));
    if (Import) connect(Import, &QAction::triggered, this, guarded([&ed] { ed.importRows(); }));
    connect(OszlopKarbantartas, &QAction::triggered, this, guarded([this] {
                TGridColumnEditForm& editor = GridColumnEditForm();
                editor.AktivTablazat = DBGridMAIN;
                editor.exec();
            }));
    connect(OszlopMentes, &QAction::triggered, this,
            guarded([this] { SaveGridLayouts(); }));
    connect(Segitseg, &QAction::triggered, this,
            guarded([this] { IniFunct::ShowHelpPage(m_editor->profile().helpPage); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
}

void MasterForm::buildWidgets()
{
    const MasterProfile& p = m_editor->profile();
    setMinimumSize(640, 250);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    PanelFej = new QFrame(this);
    PanelFej->setObjectName(QStringLiteral("PanelFej"));
    auto* fejLayout = new QHBoxLayout(PanelFej);
    fejLayout->addWidget(new QLabel(p.caption, PanelFej));
    root->addWidget(PanelFej);

    // Toolbars: the first group with captions on the left, Kilépés with its
    // caption and the rest as icons on the right, laid out right to left.
    auto* bars = new QHBoxLayout;
    m_leftBar = new QToolBar(this);
    m_leftBar->setObjectName(QStringLiteral("ActionToolBar1"));
    m_leftBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* a : {Ujtetel, Torles, Rogzites, Visszavonas, Kivalaszt, Kinyit, Becsuk}) m_leftBar->addAction(a);
    for (const ExtraAction& x : m_editor->hooks().extraActions) {
        auto* a = new QAction(x.caption, this);
        a->setObjectName(x.name);
        // Copied into the handler, so that it keeps no reference into the hook list.
        const QString name = x.name;
        connect(a, &QAction::triggered, this, guarded([this, name] { m_editor->runExtraAction(name); }));
        m_leftBar->addAction(a);
    }
    m_rightBar = new QToolBar(this);
    m_rightBar->setObjectName(QStringLiteral("ActionToolBar2"));
    // The first action added sits at the right edge, so read from the right the order is Kilepes,
    // Segitseg, Nyomtatas, Frissit.
    m_rightBar->setLayoutDirection(Qt::RightToLeft);
    m_rightBar->addAction(Kilepes);
    for (QAction* a : {Segitseg, Nyomtatas, Frissit}) {
        m_rightBar->addAction(a);
        if (auto* b = qobject_cast<QToolButton*>(m_rightBar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    if (auto* b = qobject_cast<QToolButton*>(m_rightBar->widgetForAction(Kilepes)))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bars->addWidget(m_leftBar, 1);
    bars->addWidget(m_rightBar);
    root->addLayout(bars);

    // Without a row limit there is no filter bar: Panel_Szures, the paging buttons and m_blink are
    // not made, so code that runs in every window tests the pointers first.
    if (p.rowLimit) buildFilterPanel(this), root->addWidget(Panel_Szures);

    DBGridMAIN = dmwindows::egySorosRacs(this, "DBGridMAIN");
    m_model = new platform::ui::DatasetModel(&m_editor->query(), this);
    // An empty column list in the profile leaves the model with its default columns.
    if (!p.columns.empty()) m_model->setColumns(p.columns);
    DBGridMAIN->setModel(m_model);
    m_model->attachHeader(DBGridMAIN->horizontalHeader());
    // Must come after setModel, which is what gives the view the selection model for this model.
    m_model->followCurrent(DBGridMAIN->selectionModel());
    DBGridMAIN->horizontalHeader()->setSectionsClickable(true);
    DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
    // eventFilter handles the grid's keys and, in the later form, its tint on focus.
    DBGridMAIN->installEventFilter(this);
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, guarded([this](int section) {
                const platform::ui::GridColumn* c = m_model->columnAt(section);
                if (c) m_editor->sortByField(c->fieldName);
                // The header moves its own sort mark on a click, so the mark is set back to what
                // the editor really sorts by, also when the section has no column.
                updateSortIndicator();
            }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                // Outside pick mode a double click does nothing here.
                if (m_editor->KivalasztoMod) m_editor->Kivalaszt();
            }));
    root->addWidget(DBGridMAIN, 1);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu->addAction(Ujtetel);
    PopupMenu->addAction(Torles);
    PopupMenu->addAction(Nyomtatas);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Export);
    if (Import) PopupMenu->addAction(Import);
    PopupMenu->addSeparator();
    PopupMenu->addAction(OszlopKarbantartas);
    PopupMenu->addAction(OszlopMentes);
    PopupMenu->addSeparator();
    PopupMenu->addAction(Kilepes);
    // For a scroll area the position arrives in viewport coordinates, hence the mapping through
    // viewport().
    connect(DBGridMAIN, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(DBGridMAIN->viewport()->mapToGlobal(at)); });

    Panel_Also = new QFrame(this);
    Panel_Also->setObjectName(QStringLiteral("Panel_Also"));
    auto* also = new QVBoxLayout(Panel_Also);
    m_editHost = new QWidget;
    // Left empty here; the rows come in through addEditRow.
    m_editLayout = new QFormLayout(m_editHost);
    // A sheet taller than the screen scrolls; Rögzítés stays in view.
    also->addWidget(new platform::ui::SheetScrollArea(m_editHost, Panel_Also));
    RogzitesButton = new QPushButton(QStringLiteral("Rögzítés"), Panel_Also);
    RogzitesButton->setObjectName(QStringLiteral("RogzitesButton"));
    RogzitesButton->setAutoDefault(false);
    // Triggers the action instead of calling the editor, so the button shares its error handling
    // and the return of the focus to the grid.
    connect(RogzitesButton, &QPushButton::clicked, Rogzites, &QAction::trigger);
    also->addWidget(RogzitesButton, 0, Qt::AlignRight);
    root->addWidget(Panel_Also);
}

void MasterForm::buildFilterPanel(QWidget* host)
{
    MasterEditor& ed = *m_editor;
    Panel_Szures = new QFrame(host);
    Panel_Szures->setObjectName(QStringLiteral("Panel_Szures"));
    auto* col = new QVBoxLayout(Panel_Szures);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    Panel_SzuresSav = new QFrame(Panel_Szures);
    Panel_SzuresSav->setObjectName(QStringLiteral("Panel_SzuresSav"));
    Panel_SzuresSav->setFixedHeight(kBarHeight);
    Panel_SzuresSav->setAutoFillBackground(true);
    // Lets a click on the bare part of the bar toggle the panel, as a click on its caption does.
    Panel_SzuresSav->installEventFilter(this);
    auto* bar = new QHBoxLayout(Panel_SzuresSav);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->addWidget(new ClickLabel(QStringLiteral("Szűrés"), Panel_SzuresSav, [this] { toggleFilterPanel(); }));
    SzuresTorles = new QToolButton(Panel_SzuresSav);
    SzuresTorles->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    connect(SzuresTorles, &QToolButton::clicked, this, guarded([this, &ed] {
                for (QLineEdit* e : std::as_const(m_filterEdits)) {
                    // Without the block each clear() would send its own textChanged to
                    // setFilterValue; clearFilters below does the whole job in one call.
                    const QSignalBlocker block(e);
                    e->clear();
                }
                ed.clearFilters();
            }));
    bar->addWidget(SzuresTorles);
    bar->addStretch(1);
    auto* limit = new ClickLabel(QString(), Panel_SzuresSav, [&ed] { ed.switchLimitOff(); });
    Label_limit = limit;
    Label_limit->setObjectName(QStringLiteral("Label_limit"));
    bar->addWidget(Label_limit);
    // Makes one paging button and stores it in the member passed by reference. The order of the
    // calls below is the order on the bar, with the page number between the backward and the
    // forward buttons.
    auto page = [&](QToolButton*& b, const char* name, const QString& text, std::function<void()> step) {
        b = new QToolButton(Panel_SzuresSav);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(text);
        connect(b, &QToolButton::clicked, this, guarded(std::move(step)));
        bar->addWidget(b);
    };
    page(ElsoLap, "ElsoLap", QStringLiteral("Első lap"), [&ed] { ed.firstPage(); });
    page(ElozoLap, "ElozoLap", QStringLiteral("Előző lap"), [&ed] { ed.priorPage(); });
    Label_Of_No = new QLabel(Panel_SzuresSav);
    Label_Of_No->setObjectName(QStringLiteral("Label_Of_No"));
    bar->addWidget(Label_Of_No);
    page(KovetkezoLap, "KovetkezoLap", QStringLiteral("Következő lap"), [&ed] { ed.nextPage(); });
    page(UtolsoLap, "UtolsoLap", QStringLiteral("Utolsó lap"), [&ed] { ed.lastPage(); });
    col->addWidget(Panel_SzuresSav);

    auto* filters = new QWidget(Panel_Szures);
    auto* form = new QFormLayout(filters);
    for (const FilterDef& f : m_editor->profile().filters) {
        auto* e = new QLineEdit(filters);
        e->setObjectName(QStringLiteral("Edit_") + f.param);
        const QString param = f.param;
        // Typing only hands the text to the editor; the list is refreshed when Enter is pressed.
        // The parameter name is captured by value, since the loop variable is gone when the signal
        // comes.
        connect(e, &QLineEdit::textChanged, this, [&ed, param](const QString& t) { ed.setFilterValue(param, t); });
        connect(e, &QLineEdit::returnPressed, this, guarded([&ed] { ed.Frissit(); }));
        form->addRow(f.label, e);
        m_filterEdits.insert(f.param, e);
    }
    col->addWidget(filters);
    // The folded state is a height limit that leaves room for the bar alone and cuts off the
    // filters below it. It is set after the bar has its controls, because barHeight measures them.
    Panel_Szures->setMaximumHeight(barHeight());

    m_blink = new QTimer(this);
    // One step every 500 ms makes a full on and off cycle last a second. The timer is not started
    // here: FormShow starts it and FormClose stops it.
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, [this] { blinkStep(); });
}

// Builds a row of a line edit bound to `field` and a button that opens the language sheet for
// `languagePrefix`, and returns the edit. What addEditRow registers for the field is the row
// widget, not the edit.
QLineEdit* MasterForm::addNameRow(const QString& label, QToolButton*& languageButton, const QString& field,
                                  const QString& languagePrefix, const QString& editName, bool opensPanel)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(editName);
    platform::ui::bindLineEdit(edit, &editor().query(), field);
    languageButton = new QToolButton(row);
    languageButton->setObjectName(QStringLiteral("NyelvButton"));
    languageButton->setText(QStringLiteral("..."));
    connect(languageButton, &QToolButton::clicked, this,
            guarded([this, languagePrefix] { showLanguageSheet(languagePrefix); }));
    // Code that sets the focus by field name reaches the row, and the proxy passes the focus on to
    // the edit.
    row->setFocusProxy(edit);
    layout->addWidget(edit, 1);
    layout->addWidget(languageButton);
    addEditRow(label, row, field);
    if (opensPanel) edit->installEventFilter(this);
    return edit;
}

void MasterForm::showLanguageSheet(const QString& prefix, const QString& title)
{
    // The sheet gets this window's query and connection, with the editor's save and cancel as
    // callbacks, so it need not know the editor itself. An empty title falls back to the window's
    // own.
    TTobbNyelvuAdatlapForm::Megnyit(
        formDataModule(), editor().connection(), this, editor().query(), prefix,
        title.isEmpty() ? windowTitle() : title, [this] { editor().Rogzites(); }, [this] { editor().Visszavonas(); });
}

void MasterForm::addEditRow(const QString& label, QWidget* control, const QString& field)
{
    m_editLayout->addRow(label, control);
    m_fieldWidgets.insert(field, control);
    // The first row added becomes the target of focusFirstField, so the order of the calls decides
    // where the focus lands. A control that already has an object name keeps it.
    if (m_firstField.isEmpty()) {
        m_firstField = field;
        control->setObjectName(control->objectName().isEmpty() ? QStringLiteral("FirstField") : control->objectName());
        // Entering the first field opens the edit panel.
        control->installEventFilter(this);
    }
}

// ---- state of the parts ---------------------------------------------------------------

void MasterForm::updateActions()
{
    // The exit action is locked until the edit is saved or cancelled; closing by another route is
    // checked in done().
    const bool editing = m_editor->isEditing();
    Visszavonas->setEnabled(editing);
    Kilepes->setEnabled(!editing);
}

void MasterForm::updatePaging()
{
    if (!Panel_Szures) return;
    MasterEditor& ed = *m_editor;
    Label_limit->setText(ed.limitText());
    Label_Of_No->setText(QString::number(ed.Lap));
    ElsoLap->setEnabled(ed.canGoBack());
    ElozoLap->setEnabled(ed.canGoBack());
    KovetkezoLap->setEnabled(ed.canGoForward());
    UtolsoLap->setEnabled(ed.canGoForward());
}

void MasterForm::updateSortIndicator()
{
    QHeaderView* h = DBGridMAIN->horizontalHeader();
    const int col = m_model->columnOf(m_editor->RendezoMezo);
    // A RendezesIrany of 1 shows as descending, every other value as ascending. Setting the mark
    // does not emit sectionClicked, so the click handler is not entered again.
    h->setSortIndicator(col, m_editor->RendezesIrany == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MasterForm::openEditPanel(bool open)
{
    m_editPanelOpen = open;
    // Folded by a height of 0 instead of being hidden, so the fields can still take the focus;
    // entering the first one is what unfolds the panel in eventFilter.
    Panel_Also->setMaximumHeight(open ? QWIDGETSIZE_MAX : 0);
    Kinyit->setVisible(!open);
    Becsuk->setVisible(open);
}

bool MasterForm::isEditPanelOpen() const { return m_editPanelOpen; }

bool MasterForm::isFilterPanelOpen() const { return m_filterOpen; }

int MasterForm::barHeight()
{
    // As high as its controls need (those a window adds too), so that their
    // texts are read whole.
    const int h = std::max(kBarHeight, Panel_SzuresSav->layout()->sizeHint().height());
    // The larger value wins: a size hint of 26 makes the bar 26 high, while a hint of 14 leaves it
    // at 20. Measured on each call, so controls added later are counted the next time.
    Panel_SzuresSav->setFixedHeight(h);
    return h;
}

void MasterForm::toggleFilterPanel()
{
    m_filterOpen = !m_filterOpen;
    Panel_Szures->setMaximumHeight(m_filterOpen ? QWIDGETSIZE_MAX : barHeight());
    // Clears a highlight at once instead of leaving it until the next blink step, up to 500 ms
    // later.
    paintBar(false);
}

void MasterForm::paintBar(bool highlighted)
{
    m_barHighlighted = highlighted;
    QPalette pal = Panel_SzuresSav->palette();
    // Both colours come from the window's palette, because the bar's own Window colour may still
    // be the highlight.
    pal.setColor(QPalette::Window, highlighted ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window));
    Panel_SzuresSav->setPalette(pal);
}

// 22 while the editor reports the list as stale, otherwise 7; the staleChanged handler swaps them.
int MasterForm::frissitImageIndex() const { return Frissit->property("ImageIndex").toInt(); }

void MasterForm::blinkStep()
{
    if (!Panel_SzuresSav) return;
    const bool blink = !m_filterOpen && filterActive();
    // While the panel is folded and a filter is set, the bar alternates: plain, highlighted,
    // plain. Once either condition ends, the next step passes false and the bar stays plain.
    paintBar(blink && !m_barHighlighted);
}

bool MasterForm::filterActive() const { return m_editor->filterIsSet(); }

void MasterForm::focusFirstField()
{
    // The lookup gives null when the window has no edit rows.
    if (QWidget* w = m_fieldWidgets.value(m_firstField)) w->setFocus();
}

// ---- showing, closing, the pick protocol -------------------------------------------------

void MasterForm::FormShow()
{
    MasterEditor& ed = *m_editor;
    if (Panel_Szures) {
        // Each opening starts with the filters folded, whatever state the last one ended in.
        m_filterOpen = false;
        Panel_Szures->setMaximumHeight(barHeight());
    }
    runAction([&ed] { ed.show(); });
    // A picker starts with the edit sheet folded and the Kivalaszt action visible; a plain editor
    // starts the other way round.
    openEditPanel(!ed.KivalasztoMod);
    Kivalaszt->setVisible(ed.KivalasztoMod);
    updateActions();
    // The rights are asked in a runAction of their own, so a failure here does not keep the steps
    // below from running.
    runAction([&] {
        Ujtetel->setEnabled(ed.hasRight(Right::Insert));
        Torles->setEnabled(ed.hasRight(Right::Delete));
    });
    updateSortIndicator();
    updatePaging();
    if (m_blink) m_blink->start();
    DBGridMAIN->setFocus();
}

void MasterForm::done(int result)
{
    bool mayClose = true;
    // When the check itself fails, the window may close only if nothing is being edited. A refusal
    // returns before LumaroForm::done, so the dialog stays open and its queries are not closed.
    if (!runAction([&] { mayClose = m_editor->canClose(); })) mayClose = !m_editor->isEditing();
    if (!mayClose) return;
    LumaroForm::done(result);
}

void MasterForm::FormClose()
{
    // Stopped first, so that no blink step asks the editor about its filters after it has been
    // closed. LumaroForm closes the window's datasets only after this method.
    if (m_blink) m_blink->stop();
    runAction([this] { m_editor->close(); });
}

// Runs the window as a picker and returns the key and extras the editor holds afterwards. The
// wanted code, the presets and KivalasztoMod must be set before exec(), because FormShow runs
// inside it, calls the editor's show() and reads the mode. The mode is cleared afterwards, so a
// later plain showing is an editor again.
pick::PickResult MasterForm::pickRow(const pick::PickRequest& request)
{
    MasterEditor& ed = *m_editor;
    ed.KeresettKod = request.KeresettKod;
    for (auto it = request.presets.begin(); it != request.presets.end(); ++it)
        ed.setFilterValue(it.key(), it.value().toString());
    ed.KivalasztoMod = true;
    exec();
    ed.KivalasztoMod = false;
    return {ed.KivalasztottKod, ed.KivalasztottExtras};
}

pick::PickResult FormPicker::pick(const pick::PickRequest& request)
{
    // An unset m_form and one that returns null end the same way: the message is shown and the
    // result is empty.
    MasterForm* form = m_form ? m_form() : nullptr;
    if (!form) {
        pick::showPickerMissing();
        return {};
    }
    return form->pickRow(request);
}

// ---- keys and activation ----------------------------------------------------------------

bool MasterForm::EscapeKey()
{
    // Esc cancels a running edit first. With no edit it closes the later form, and in the plain
    // form it does nothing.
    if (m_editor->isEditing())
        Visszavonas->trigger();
    else if (m_editor->profile().laterForm)
        Kilepes->trigger();
    // True in every case, since false would let QDialog reject the window on Esc.
    return true;
}

// Sets `handled` to false for keys the grid should get itself: combinations with Ctrl or Alt, and
// keys that give no single printable character. Ins, Del and Enter are taken before the modifier
// test, so they are handled here with Ctrl or Alt held as well.
void MasterForm::gridKey(QKeyEvent* event, bool& handled)
{
    MasterEditor& ed = *m_editor;
    const bool later = ed.profile().laterForm;
    handled = true;
    switch (event->key()) {
    case Qt::Key_Insert:
        // The later form goes through the action (nothing when it is
        // disabled); the plain one reaches the dataset, which refuses.
        if (later) {
            if (Ujtetel->isEnabled()) Ujtetel->trigger();
        } else {
            runAction([&ed] { ed.Ujtetel(); });
        }
        return;
    case Qt::Key_Delete:
        if (later) {
            if (Torles->isEnabled()) Torles->trigger();
        } else {
            runAction([&ed] { ed.Torles(); });
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter picks the row in pick mode. Otherwise it starts an edit, and the sheet opens only
        // if the call succeeded and the editor is then really editing.
        if (ed.KivalasztoMod) {
            runAction([&ed] { ed.Kivalaszt(); });
        } else if (runAction([&ed] { ed.Modositas(); }) && ed.isEditing()) {
            openEditPanel(true);
            focusFirstField();
        }
        return;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        handled = false;
        return;
    }
    // An arrow key has an empty text and so goes on to the grid; Esc gives one character that is
    // not printable and reaches the dialog the same way.
    if (event->text().size() != 1 || !event->text().at(0).isPrint()) {
        handled = false;
        return;
    }
    // Digits and letters open the search popup on the sort field; other
    // characters do nothing.
    const QChar typed = event->text().at(0);
    runAction([&] { IniFunct::ShowKeresesPopup(typed, this, &ed.query(), ed.RendezoMezo); });
}

bool MasterForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress) {
        bool handled = false;
        gridKey(static_cast<QKeyEvent*>(event), handled);
        if (handled) return true;
    } else if (watched == DBGridMAIN && event->type() == QEvent::FocusIn && m_editor->profile().laterForm) {
        // The later form tints the grid while it has the focus.
        QPalette pal = DBGridMAIN->palette();
        // Derived from the window's colour, not the grid's, so repeated focusing does not brighten
        // it further. Each channel gains 50 up to 255: 100, 150, 220 becomes 150, 200, 255.
        const QColor base = palette().color(QPalette::Window);
        pal.setColor(QPalette::Base, QColor(std::min(255, base.red() + 50), std::min(255, base.green() + 50),
                                            std::min(255, base.blue() + 50)));
        DBGridMAIN->setPalette(pal);
    } else if (watched == DBGridMAIN && event->type() == QEvent::FocusOut && m_editor->profile().laterForm) {
        // Puts the window's whole palette on the grid, not just its Base colour.
        DBGridMAIN->setPalette(palette());
    } else if (watched == Panel_SzuresSav && event->type() == QEvent::MouseButtonPress) {
        toggleFilterPanel();
        return true;
    } else if (event->type() == QEvent::FocusIn && m_fieldWidgets.value(m_firstField) == watched) {
        openEditPanel(true);
    }
    return QDialog::eventFilter(watched, event);
}

void MasterForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_editor->isEditing())
        // Which window took over is known once the change is complete.
        QTimer::singleShot(0, this, [this] { checkDeactivation(); });
}

void MasterForm::checkDeactivation()
{
    // The call comes later than the event, so the edit may be over or the window active again.
    if (!m_editor->isEditing() || isActiveWindow()) return;
    QWidget* w = QApplication::activeWindow();
    // No active window means that the focus went to another program; the edit is kept then.
    if (!w) return;
    // A question of this window, or a picker it opened, sits on top of it
    // modally: the edit waits for its answer. Only another window of the
    // program taking over gives the edit up.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == this) return;
    // Covers modal windows that do not have this one among their parents, such as a message box
    // made without a parent.
    if (w->isModal() || w->windowModality() != Qt::NonModal) return;
    runAction([this] { m_editor->Visszavonas(); });
}

} // namespace master

namespace master {

void MasterForm::setFilterPanelOpen(bool open)
{
    // toggleFilterPanel only flips the state, so a request for the present state must do nothing.
    // In a window without a filter bar the call has no effect.
    if (Panel_Szures && m_filterOpen != open) toggleFilterPanel();
}

} // namespace master
