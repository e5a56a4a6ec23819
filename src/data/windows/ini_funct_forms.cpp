// The common set-up of every window: look, queries, grid layouts, tagged
// controls and the small helpers list windows share.

#include "data/windows/ini_funct_forms.h"

#include <algorithm>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include "data/windows/about_box.h"
#include "data/dm_connection.h"
#include "data/startup_report.h"
#include "data/lang_service.h"
#include "data/user_layouts.h"
#include "data/module/dm_sql_internal.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_themes.h"
#include "data/windows/kereses_form.h"
#include "data/message_box.h"
#include "data/owner_switches.h"
#include "data/windows/progress_form.h"
#include "data/z_query.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DatasetModel;
using platform::ui::GridColumn;

namespace IniFunct {

namespace {

// The dynamic property that ties a window to its menu item; SetFormMenuItem writes it and
// RefreshOpenForms reads it through FormMenuItem.
const char* const kMenuItemProperty = "MenuItem";

bool mainConnected(TDM& dm)
{
    return mainConnectionOf(dm).isConnected();
}

TAboutBox* visibleSplash(TDM& dm)
{
    // The cast gives null when there is no splash or it is of another class.
    TAboutBox* s = dynamic_cast<TAboutBox*>(startupOf(dm).Splash());
    return s && s->isVisible() ? s : nullptr;
}

void splashTable(TDM& dm, const QString& text)
{
    // Does nothing once the splash is hidden, so the dataset actions can call it at any time.
    if (TAboutBox* s = visibleSplash(dm)) s->SetTableName(text);
}

// The user's setting from the open settings row, `fallback` without one.
QVariant setting(TDM& dm, const char* column, const QVariant& fallback)
{
    return UserSetting(dm, QLatin1String(column), fallback);
}

// The three font names the settings offer, each as the bundled font that
// measures like it; anything else is Arial.
QString fontFamily(const QString& stored)
{
    // The initialiser of a static runs once, so the fonts are loaded at the first call and not for
    // every window. Two directory layouts are tried; a path that does not exist adds no font and
    // is passed over.
    static bool loaded = [] {
        platform::report::loadReportFonts();
        const char* serif[] = {"/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
                               "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
                               "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
                               "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf"};
        for (const char* f : serif) QFontDatabase::addApplicationFont(QString::fromLatin1(f));
        return true;
    }();
    Q_UNUSED(loaded);
    const QString name = stored.trimmed();
    if (name == QLatin1String("Times New Roman")) return QStringLiteral("Liberation Serif");
    // "Arial", "MS Sans Serif" and every other name.
    return QStringLiteral("Liberation Sans");
}

// Read once for each window and handed to lookOf, so the font settings are not read again for
// every control.
struct Fonts {
    QFont general;
    QFont grid;
    QFont gridTitle;
};

Fonts readFonts(TDM& dm)
{
    auto size = [](const QVariant& v) {
        // A missing, empty or non-numeric size converts to 0 and becomes 8, since a point size
        // must be above zero.
        const int s = v.toInt();
        return s == 0 ? 8 : s;
    };
    Fonts f;
    f.general = QFont(fontFamily(setting(dm, "betutipus_mindenmas", QString()).toString()));
    f.general.setPointSize(size(setting(dm, "betumeret_mindenmas", 0)));
    f.grid = QFont(fontFamily(setting(dm, "betutipus_tablazatok", QString()).toString()));
    f.grid.setPointSize(size(setting(dm, "betumeret_tablazatok", 0)));
    f.grid.setBold(setting(dm, "betustilus_tablazatok", QString()).toString().trimmed() == QStringLiteral("félkövér"));
    // The column titles follow the general font, not the grid's, and are always bold.
    f.gridTitle = f.general;
    f.gridTitle.setBold(true);
    return f;
}

void setBackground(QWidget* w, const QColor& c, QPalette::ColorRole role = QPalette::Window)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
    // A plain widget does not paint its Window colour unless it fills its background. The other
    // roles are painted by the control itself.
    if (role == QPalette::Window) w->setAutoFillBackground(true);
}

// The required-field colour of data-aware edits (stored as 16777156).
QColor requiredColor()
{
    return ColorFromBGR(16777156);
}

bool boundToRequiredField(QWidget* w)
{
    // The first binder that has a field decides; a control without one is not required.
    for (auto* b : w->findChildren<platform::ui::FieldBinder*>(QString(), Qt::FindDirectChildrenOnly))
        if (platform::db::Field* f = b->field()) return f->isRequired();
    return false;
}

bool isPanel(const QWidget* w)
{
    // Compares exact class names because every widget is a QWidget, and a cast would take each of
    // them for a panel.
    const QByteArray cls = w->metaObject()->className();
    return cls == "QFrame" || cls == "QWidget" || cls == "QGroupBox";
}

void lookOf(TDM& dm, QWidget* form, QWidget* w, const Fonts& fonts)
{
    // The kinds are tried in turn and the first match returns. Panels come last, and a widget of
    // no listed kind keeps its look.
    const QString name = w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (name == QLatin1String("PanelFej")) {
            // The window's header strip: its text is the window's title.
            setBackground(label, ThemeColors(1));
            QFont f = fonts.general;
            f.setPointSize(16);
            label->setFont(f);
            // The window takes its title from the strip even when the next line hides the strip by
            // the user's setting. An empty strip leaves the title alone.
            if (!label->text().isEmpty()) form->setWindowTitle(label->text());
            label->setVisible(setting(dm, "showwindowtitles", 1).toInt() == 1);
            return;
        }
        label->setFont(fonts.general);
        if (label->height() == 13) label->resize(label->width(), 16);
        return;
    }
    if (auto* grid = qobject_cast<QTableView*>(w)) {
        setBackground(grid, ThemeColors(3), QPalette::Base);
        grid->setFont(fonts.grid);
        QHeaderView* h = grid->horizontalHeader();
        setBackground(h, ThemeColors(4), QPalette::Button);
        h->setFont(fonts.gridTitle);
        return;
    }
    if (qobject_cast<QTreeView*>(w) || qobject_cast<QListWidget*>(w)) {
        setBackground(w, ThemeColors(3), QPalette::Base);
        w->setFont(fonts.general);
        return;
    }
    if (qobject_cast<QStatusBar*>(w)) {
        setBackground(w, ThemeColors(4));
        w->setFont(fonts.general);
        return;
    }
    if (qobject_cast<QTabWidget*>(w)) {
        w->setFont(fonts.general);
        return;
    }
    if (qobject_cast<QToolBar*>(w)) {
        setBackground(w, ThemeColors(5));
        return;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)
        || qobject_cast<QPlainTextEdit*>(w)) {
        // Edits that are not bound to a required field keep the background they have.
        if (boundToRequiredField(w)) setBackground(w, requiredColor(), QPalette::Base);
        w->setFont(fonts.general);
        return;
    }
    if (qobject_cast<QAbstractButton*>(w)) {
        w->setFont(fonts.general);
        return;
    }
    if (isPanel(w)) {
        // Colour 4 is the usual one for a panel; the names below pick another. A name that merely
        // begins with "Panel_hatter" counts as well, so "Panel_hatter2" gets colour 1.
        QColor c = ThemeColors(4);
        if (name == QLatin1String("PanelGomb") || name.startsWith(QLatin1String("Panel_hatter")))
            c = ThemeColors(1);
        else if (name == QLatin1String("DBNavPanel"))
            c = ThemeColors(5);
        else if (name == QLatin1String("Panel_SzuresSav"))
            c = ThemeColors(6);
        else if (name == QLatin1String("Panel_Szures"))
            c = ThemeColors(8);
        setBackground(w, c);
        w->setFont(fonts.general);
    }
}

// In multi-language mode: the captions of the component from the language
// texts.
void translate(TDM& dm, const QString& formName, QObject* o)
{
    // These two components keep their captions in every language.
    if (o->objectName() == QLatin1String("VegosszegPanel") || o->objectName() == QLatin1String("Label_Of_No")) return;
    if (auto* grid = qobject_cast<QTableView*>(o)) {
        auto* model = qobject_cast<DatasetModel*>(grid->model());
        // The titles of a grid are left as they are while its dataset is closed.
        if (!model || !model->dataset() || !model->dataset()->isActive()) return;
        std::vector<GridColumn> columns = model->columns();
        bool changed = false;
        for (GridColumn& c : columns) {
            Dataset* ds = model->dataset();
            platform::db::Field* f = ds->findField(c.fieldName);
            if (!f) continue;
            QString text;
            // Asked for by the field's index in the dataset, not by the column's place, which the
            // user can change.
            langOf(dm).GetLangSubObject(formName, grid, text, f->index());
            if (!text.isEmpty() && text != c.title) {
                c.title = text;
                changed = true;
            }
        }
        // Setting the columns resets the grid, so it is done just when a title differs.
        if (changed) model->setColumns(columns);
        return;
    }
    // Without this test the unknown-type text would come back and be shown as the caption.
    if (LangObjectType(o).isEmpty()) return;
    QString text;
    langOf(dm).GetLangObject(formName, o, text);
    if (text.isEmpty()) return;
    if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
}

QString ownerTaxNumber(TDM& dm)
{
    TZQuery* q = ownerRowOf(dm);
    // No open owner row means an empty tax number, which is then passed to the owner switches.
    if (!q || !q->isActive() || q->isEmpty()) return {};
    platform::db::Field* f = q->findField(QStringLiteral("adoszam"));
    return f ? f->asString().trimmed() : QString();
}

void replaceProjekt(QObject* o)
{
    // Matches in any letter case and inside longer texts: "Projekt lista" becomes "Átadási jegyzék
    // lista". It applies to labels and to actions that belong to a menu.
    static const QRegularExpression re(QStringLiteral("Projekt"), QRegularExpression::CaseInsensitiveOption);
    const QString to = QStringLiteral("Átadási jegyzék");
    if (auto* l = qobject_cast<QLabel*>(o)) l->setText(l->text().replace(re, to));
    else if (auto* a = qobject_cast<QAction*>(o); a && qobject_cast<QMenu*>(a->parent()))
        a->setText(a->text().replace(re, to));
}

// Windows shown so far, in the order of their first show.
QList<QPointer<QWidget>>& shownForms()
{
    // The guarded pointers turn null when a window is destroyed, so the list does not own the
    // windows or keep them alive.
    static QList<QPointer<QWidget>> forms;
    return forms;
}

void noteShown(QWidget* form)
{
    auto& forms = shownForms();
    // Destroyed windows are dropped at each call. A window already in the list keeps its first
    // place and is not added twice.
    forms.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const auto& p : forms)
        if (p == form) return;
    forms.append(form);
}

} // namespace

// ---------------------------------------------------------------- look

void SetFormAppearance(TDM& dm, QWidget* form)
{
    // Sets up a window in a fixed order: theme colours first, then fonts, full screen, and last
    // one pass over all its components. It can run again on the same window, as RefreshOpenForms
    // does after settings change.
    if (!form) return;
    noteShown(form);
    InitThemeColors();
    SetThemeByIndex(ThemeIndexForSetting(setting(dm, "color_main", 1).toInt()));
    // With these three colours all black the window keeps its own look. The return also skips the
    // fonts, the full-screen size, the translation and the queries' ping setting.
    if (ThemeColors(1) == QColor(Qt::black) && ThemeColors(5) == QColor(Qt::black)
        && ThemeColors(4) == QColor(Qt::black))
        return;
    dmsql::BusyCursor busy;
    const Fonts fonts = readFonts(dm);
    const QString formName = form->objectName();
    const bool isMain = formName == QLatin1String("MenuForm");

    if (isMain) {
        for (QToolBar* bar : form->findChildren<QToolBar*>()) {
            QPalette p = bar->palette();
            p.setColor(QPalette::Window, ThemeColors(1));
            p.setColor(QPalette::Button, ThemeColors(1));
            p.setColor(QPalette::Highlight, ThemeColors(1));
            bar->setPalette(p);
            bar->setAutoFillBackground(true);
        }
    }

    // Full screen: the main window, and other windows that can be
    // maximised and resized; dialogs keep their size.
    const bool resizable = form->minimumSize() != form->maximumSize();
    // A window whose smallest and largest sizes are equal counts as fixed and is not stretched.
    // The available geometry leaves out the space taken by task bars.
    if (HasParam(QStringLiteral("/FULL_SCREEN"))
        && (isMain || (resizable && (form->windowFlags() & Qt::WindowMaximizeButtonHint))))
        if (const QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen())
            form->setGeometry(s->availableGeometry());

    // Both switches are read once before the loop, as they are the same for all components.
    const bool multiLang = setting(dm, "multilangmode", 0).toInt() == 1;
    const bool projektSwitch = owners::ownerSwitches(ownerTaxNumber(dm)).projectCalledHandoverList;
    QList<QObject*> components = form->findChildren<QObject*>();
    for (QObject* o : components) {
        // The guard is around one component, so a failure in it shows a message and the loop goes
        // on with the next.
        try {
            // Comes before the tag test, so a component with a negative tag is translated too.
            if (multiLang) translate(dm, formName, o);
            if (auto* q = qobject_cast<TZQuery*>(o)) {
                // A query has no look; it just takes over the present ping setting.
                q->setPingServerBeforeOpen(MainTable.PingBeforeOpen);
                continue;
            }
            // A negative tag keeps a component out of the look and of the renaming below.
            if (ComponentTag(o) < 0) continue;
            if (auto* w = qobject_cast<QWidget*>(o)) lookOf(dm, form, w, fonts);
            // Runs after the translation, so that the word is replaced in the translated text as
            // well.
            if (projektSwitch) replaceProjekt(o);
        } catch (const std::exception&) {
            ShowBox(QStringLiteral("Hiba a ") + formName + QStringLiteral(", ") + o->objectName()
                        + QStringLiteral(" objektumában"),
                    DialogCaption());
        }
    }
    setBackground(form, isMain ? ThemeColors(2) : ThemeColors(1));
}

// ---------------------------------------------------------------- queries

int ComponentTag(const QObject* component)
{
    if (!component) return 0;
    // Datasets carry a tag of their own; other components hold it in the dynamic property "Tag".
    // One that was never set reads as 0.
    if (auto* ds = qobject_cast<const Dataset*>(component)) return int(ds->tag());
    return component->property("Tag").toInt();
}

bool DatasetAction(TDM& dm, Dataset* query, const QString& action)
{
    // Nothing to act on, or no connection, counts as success, so callers do not report an error
    // for it.
    if (!query || !mainConnected(dm)) return true;
    dmsql::BusyCursor busy;
    bool ok = true;
    const int tag = ComponentTag(query);
    if (action == QLatin1String("OPEN") || action == QLatin1String("CLOSE")) {
        // A negative tag or tag 10 keeps a query out of OPEN and CLOSE, and that too counts as
        // success. REFRESH does not look at the tag.
        if (tag < 0 || tag == 10) return true;
        splashTable(dm, query->name());
        try {
            if (action == QLatin1String("OPEN")) {
                if (auto* z = qobject_cast<TZQuery*>(query)) z->setPingServerBeforeOpen(MainTable.PingBeforeOpen);
                query->open();
            } else {
                // An unfinished edit or insert is cancelled first, so its changes are dropped
                // before the query closes.
                if (query->state() == DatasetState::Edit || query->state() == DatasetState::Insert) query->cancel();
                query->close();
            }
        } catch (const platform::db::SilentAbort&) {
            // Reported to the caller as a failure, but with no message box and no log entry.
            ok = false;
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            platform::ui::showError(message, QStringLiteral("Error"));
            // The log line ends with a class name in brackets, and database errors are written
            // there as EZSQLException.
            QString cls = QStringLiteral("Exception");
            if (dynamic_cast<const platform::db::DbError*>(&e)) cls = QStringLiteral("EZSQLException");
            WriteLog(message + QStringLiteral(" [") + cls + QStringLiteral("]"));
            ok = false;
        }
    } else if (action == QLatin1String("REFRESH")) {
        try {
            QVariant kod;
            // The row is remembered by its "kod" before closing: with the cursor on kod 42, the
            // reopened query is searched for 42. A closed or empty query, or one without that
            // field, is simply reopened.
            const bool hasKod = query->isActive() && query->findField(QStringLiteral("kod"));
            if (hasKod && !query->isEmpty()) kod = query->fieldByName(QStringLiteral("kod")).value();
            query->close();
            query->open();
            if (hasKod && kod.isValid() && !kod.isNull()) query->locate(QStringLiteral("kod"), kod);
        } catch (const std::exception&) {
            // A failed refresh shows no message; the caller learns of it from the result.
            ok = false;
        }
    }
    // Clears the table name on the splash, after a failure as well.
    splashTable(dm, QString());
    return ok;
}

bool FormDatasetsAction(TDM& dm, QObject* owner, const QString& action)
{
    if (!owner || !mainConnected(dm)) return true;
    dmsql::BusyCursor busy;
    bool ok = true;
    bool pinged = false;
    try {
        for (platform::db::Query* q : owner->findChildren<platform::db::Query*>()) {
            // The server is pinged once per round, at the first TZQuery, and not again before each
            // query of the window.
            if (!pinged && MainTable.PingBeforeOpen)
                if (auto* z = qobject_cast<TZQuery*>(q)) {
                    z->PingServerAndReconnect();
                    pinged = true;
                }
            // A query that fails does not stop the others, but the whole round then returns false.
            if (!DatasetAction(dm, q, action)) ok = false;
        }
    } catch (...) {
        // A failed ping ends the round; the window shows what it has.
        ok = false;
    }
    splashTable(dm, QString());
    return ok;
}

// ---------------------------------------------------------------- grid layouts

QString GridColumnKey(const QTableView* grid, const QString& columnKey)
{
    // Grid "DBGrid" with tag 2 and column "nev" gives "DBGrid2nev"; without a tag it is
    // "DBGrid0nev". Saving and loading share this key, so renaming a grid or changing its tag
    // loses the layouts already stored for it.
    return grid->objectName() + QString::number(ComponentTag(grid)) + columnKey;
}

void SaveGridLayout(TDM& dm, const QString& formName, QTableView* grid)
{
    auto* model = grid ? qobject_cast<DatasetModel*>(grid->model()) : nullptr;
    if (!model) return;
    dmsql::BusyCursor busy;
    TProgress_Form* progress = nullptr;
    // The progress window appears just for a grid that is on screen; saving a hidden one stays
    // silent.
    if (grid->isVisible()) {
        progress = &Progress_Form();
        progress->SetHeading(QStringLiteral("Kis türelmet...\nA táblázat(ok) oszlop beállításainak mentése folyamatban."));
        progress->DuckInit(int(model->columns().size()));
        progress->show();
    }
    try {
        // Only this grid's own columns are written, each by its exact
        // stored name, and a row only when a value changed: the layouts
        // of grids whose names begin the same way stay as they are.
        const std::vector<GridColumn> columns = model->columns();
        QHeaderView* header = grid->horizontalHeader();
        for (size_t i = 0; i < columns.size(); ++i) {
            const GridColumn& c = columns[i];
            int width = c.width;
            // A width of 0 or less means that none was set, so a visible column's width is
            // measured from the header. A hidden column is stored with the value it has.
            if (width <= 0 && c.visible) {
                const int section = model->columnOf(c.layoutKey());
                if (section >= 0 && header) width = header->sectionSize(section);
            }
            // The place stored is the index among all columns, hidden ones included, which is what
            // LoadGridLayout expects.
            layoutsOf(dm).SetGrid(MainTable.UserId, formName, c.visible ? 1 : 0, width, int(i), GridColumnKey(grid, c.layoutKey()));
            if (progress) progress->DuckRepaint(int(i) + 1);
        }
    } catch (...) {
        // A layout that cannot be stored is not worth a message.
    }
    // Outside the try block, so the progress window goes away even when saving failed.
    if (progress) progress->hide();
}

bool LoadGridLayout(TDM& dm, const QString& formName, QTableView* grid)
{
    auto* model = grid ? qobject_cast<DatasetModel*>(grid->model()) : nullptr;
    if (!model) return false;
    bool found = false;
    try {
        std::vector<GridColumn> columns = model->columns();
        // -1 stands for a column without a stored place.
        std::vector<int> stored(columns.size(), -1);
        for (size_t i = 0; i < columns.size(); ++i) {
            int position = -1, width = -1, visible = -1;
            layoutsOf(dm).GetGrid(MainTable.UserId, formName, position, width, visible, GridColumnKey(grid, columns[i].layoutKey()));
            // Three values still at -1 mean that nothing is stored for this column, which then
            // keeps its designed look.
            if (position == -1 && width == -1 && visible == -1) continue;
            found = true;
            columns[i].visible = visible == 1;
            // A stored width of 0 or less does not replace the designed one.
            if (width > 0) columns[i].width = width;
            stored[i] = position;
        }
        // Move each column to its stored place; places that clash never
        // settle, so at most 30 rounds.
        struct Entry {
            GridColumn column;
            int want;
        };
        std::vector<Entry> order;
        for (size_t i = 0; i < columns.size(); ++i) order.push_back({columns[i], stored[i]});
        // With A, B, C wanting 2, 0, 1, the first round moves A to 2, giving B C A, and B and C
        // then already stand right; the second round moves nothing and ends the loop. If A and B
        // both want 1, they change places twice in every round and the limit stops them.
        for (int pass = 0; pass < 30; ++pass) {
            bool moved = false;
            for (size_t k = 0; k < order.size(); ++k) {
                // Walk by column, not by place: find each column anew.
                const GridColumn target = columns[k];
                auto it = std::find_if(order.begin(), order.end(),
                                       [&](const Entry& e) { return e.column.layoutKey() == target.layoutKey(); });
                const int current = int(it - order.begin());
                // A place beyond the end becomes the last one: 9 among four columns is 3.
                const int want = std::min(it->want, int(order.size()) - 1);
                // A column with place 0 or without a place is not moved itself; it ends up where
                // the moves of the others leave it.
                if (want > 0 && want != current) {
                    Entry e = *it;
                    order.erase(it);
                    order.insert(order.begin() + want, e);
                    moved = true;
                }
            }
            if (!moved) break;
        }
        std::vector<GridColumn> result;
        for (const Entry& e : order) result.push_back(e.column);
        // A layout that hides every column would leave an empty grid, so all of them are shown
        // instead.
        if (std::none_of(result.begin(), result.end(), [](const GridColumn& c) { return c.visible; }))
            for (GridColumn& c : result) c.visible = true;
        for (size_t i = 0; i < result.size(); ++i) result[i].position = int(i);
        // A list refreshed with its layout as it stands is not laid out
        // again: new columns reset the grid, its header measuring every title.
        if (!model->hasOwnColumns() || result != model->columns()) model->setColumns(std::move(result));
    } catch (...) {
        // A layout that cannot be read leaves the grid as designed.
    }
    // True once one column had a stored row, also when a later step failed and the grid kept its
    // columns.
    return found;
}

// ---------------------------------------------------------------- tagged controls

void SetTaggedControls(QWidget* form, bool enabled, bool visible)
{
    // Tags above 9999 mark the controls that are switched together: 10000 belongs to them, 9999
    // does not. Nested controls are found as well.
    if (!form) return;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (ComponentTag(w) > 9999) {
            w->setEnabled(enabled);
            w->setVisible(visible);
        }
}

void SetTaggedControlsEnabled(QWidget* form, bool enabled)
{
    // The same controls as in SetTaggedControls, but whether they are visible is left alone.
    if (!form) return;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (ComponentTag(w) > 9999) w->setEnabled(enabled);
}

// ---------------------------------------------------------------- open windows

void SetFormMenuItem(QWidget* form, const QString& menuItem)
{
    if (form) form->setProperty(kMenuItemProperty, menuItem);
}

QString FormMenuItem(const QWidget* form)
{
    return form ? form->property(kMenuItemProperty).toString() : QString();
}

QList<QWidget*> OpenForms()
{
    QList<QWidget*> out;
    auto& forms = shownForms();
    // Destroyed windows must go first, because the loop below uses the pointers without testing
    // them.
    forms.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const auto& p : forms)
        if (p->isVisible()) out << p.data();
    // Windows that are on screen without having been set up by the common
    // look (none should be, but a reconnect must not miss one).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !out.contains(w) && !w->objectName().isEmpty()
            && !w->findChildren<platform::db::Query*>().isEmpty())
            out << w;
    return out;
}

void ReopenOpenFormsQueries(TDM& dm)
{
    for (QWidget* w : OpenForms()) {
        // The main window's queries are left open. In the other windows every query is closed
        // before the first is opened again, which drops unfinished edits.
        if (w->objectName() == QLatin1String("MenuForm")) continue;
        FormDatasetsAction(dm, w, QStringLiteral("CLOSE"));
        FormDatasetsAction(dm, w, QStringLiteral("OPEN"));
    }
}

void RefreshOpenForms(TDM& dm)
{
    // OpenForms returns a list of its own, so SetFormAppearance can change the list of shown
    // windows during the loop.
    for (QWidget* w : OpenForms()) {
        SetFormAppearance(dm, w);
        const QString name = w->objectName();
        // These windows take on the new look but are not closed from here.
        if (name == QLatin1String("MenuForm") || name == QLatin1String("LoginForm")
            || name == QLatin1String("AboutBox"))
            continue;
        const QString item = FormMenuItem(w);
        if (item.isEmpty()) continue;
        // A negative value for the window's menu item closes the window; one without a menu item
        // stays open.
        if (layoutsOf(dm).GetMenuVisible(MainTable.UserId, item) < 0) w->close();
    }
}

// ---------------------------------------------------------------- small helpers

void CopyControlPlacement(const QWidget* from, QWidget* to)
{
    if (!from || !to) return;
    to->setEnabled(from->isEnabled());
    // Takes the left edge and the width, and keeps the target's own top and height: from (10, 5,
    // 100, 20) to (0, 40, 50, 25) gives (10, 40, 100, 25).
    to->setGeometry(from->x(), to->y(), from->width(), to->height());
}

QLabel* AddPanelFej(QWidget* form, QBoxLayout* layout, const QString& text)
{
    auto* cim = new QLabel(text, form);
    // lookOf knows the header strip by this name. It then replaces the font set here and makes the
    // text the window's title.
    cim->setObjectName(QStringLiteral("PanelFej"));
    QFont f = cim->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    cim->setFont(f);
    layout->addWidget(cim);
    return cim;
}

void FlashLabelHint(QLabel* label, const QString& message)
{
    if (!label) return;
    const QPalette saved = label->palette();
    QColor colour = Qt::red;
    auto paint = [&](const QColor& c) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, c);
        label->setPalette(p);
        // Repainted at once, because this function does not return to the event loop between the
        // steps. The four paints hold the window up for about 120 ms.
        label->repaint();
        QThread::msleep(30);
    };
    paint(colour);
    for (int step : {50, 100, 150}) {
        // Each shift starts from the colour before it, so the steps add up.
        colour = ShiftColor(colour, step);
        paint(colour);
    }
    label->setPalette(saved);
    label->repaint();
    // The colours are restored, but the message stays on the label as its tooltip.
    label->setToolTip(message);
    label->repaint();
}

bool ShowKeresesPopup(QChar key, QWidget* form, Dataset* dataset, const QString& fieldName)
{
    const ushort code = key.unicode();
    // Digits, the range from A to z and the accented letters from 193 to 251 open the popup: "a"
    // is 97 and "á" is 225, while a space, 32, does not.
    const bool searchable = (code >= '0' && code <= '9') || (code >= 65 && code <= 122) || (code >= 193 && code <= 251);
    if (!searchable || !dataset) return false;
    TKeresesForm& popup = KeresesForm();
    // The key that opened the popup becomes the first letter of the search text, so it need not be
    // typed again.
    popup.Edit_kereses->setText(QString(key));
    if (form) {
        const QPoint centre = form->mapToGlobal(form->rect().center());
        popup.move(centre - popup.rect().center());
    }
    if (popup.exec() != QDialog::Accepted) return false;
    const QString text = popup.Edit_kereses->text();
    // The search ignores letter case and accepts the beginning of a value, so the cursor can move
    // even when the function returns false below.
    if (!dataset->locate(fieldName, text,
                         platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                             | platform::db::LocateOption::PartialKey))
        return false;
    platform::db::Field* f = dataset->findField(fieldName);
    // True just for a full and exact match: "kov" can find "Kovács", but the result is false.
    return f && f->asString() == text;
}

void MoveListItem(QListWidget* items, int from, int after)
{
    // An item that already stands right behind `after` stays where it is; -1 as `after` means the
    // front of the list.
    if (!items || from < 0 || from >= items->count() || from == after + 1) return;
    QListWidgetItem* item = items->takeItem(from);
    // The item goes in at after + 1 before the old place is taken out.
    int target = after + 1;
    // Taking the item out shifts the later rows up by one. In A B C D, moving 0 behind 2 aims at
    // 3, corrected to 2, and gives B C A D; moving 3 behind 0 needs no correction and gives A D B
    // C.
    if (from < target) --target;
    items->insertItem(std::clamp(target, 0, items->count()), item);
}

} // namespace IniFunct
