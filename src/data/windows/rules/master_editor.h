#pragma once

// The master-table editor: the rules of every window that keeps one table
// (rights, mandatory fields, stamps and audit rows, the default row, sorting,
// searching, paging, pick mode, print and export), without any widget, so
// that tests and other windows drive it directly. A window instantiates it
// with a profile (what is particular to the table) and hooks (what its
// rules add); the window binding (master_form.h) only shows it.
//
// Writes go through the editor's query: the row, the clearing of the other
// default rows and the before/after-write hooks run in one transaction, in
// which the user's right is checked again. The audit row is written only
// once the change is committed, so a refused write leaves no audit row.

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "data/message_box.h"
#include "data/z_query.h"
#include "platform/db/dataset.h"
#include "platform/ui/grid_column.h"

class TDM;
namespace platform {
class UserError;
}
namespace platform::db {
class Connection;
}
namespace platform::report {
class Report;
class Band;
} // namespace platform::report

namespace master {

class MasterEditor;

// A field that may not stay empty, with the message shown when it does.
struct MandatoryField {
    QString field;
    QString message;
};

// A computed column, filled by the calcFields hook each time a row is read.
struct CalcField {
    QString name;
    platform::db::FieldType type = platform::db::FieldType::String;
};

// One filter of the filter panel: its label and the query parameter it
// fills. A LIKE filter gets the typed text escaped and followed by "%".
struct FilterDef {
    QString param;
    QString label;
    bool like = true;
    // A LIKE filter that matches anywhere in the text: "%" also before it.
    bool anywhere = false;
};

// A printed column of the list: title and field; numbered 1, 2, ... in the
// order given (the list-report engine pairs them by that number).
struct ReportColumn {
    QString title;
    QString field;
};

enum class DefaultRowKind { None, Single, PerGroup };

// What a window fixes about its table.
struct MasterProfile {
    QString formName;      // the window's name without its T ("Mennyisegi_egysegForm")
    QString caption;       // "Mennyiségi egység törzs"
    QString queryName;     // "Mennyisegi_egysegZQuery"
    QStringList sql;       // the query's template lines
    int orderLine = -1;    // the line replaced by the order clause; -1: none
    QString table;         // the table the rows are written into
    QString keyField = QStringLiteral("kod");
    QString rightsKey;     // torzs_jog_<key>_i/_e/_d
    QString logCategory;   // "MENNYISÉGI EGYSÉG"
    // Logged fields, joined by logSeparator; "%1" in a name stands for the
    // current language code ("Lang_%1" is the name in the user's language).
    QStringList logFields;
    QString logSeparator = QStringLiteral("; ");
    std::vector<MandatoryField> mandatory; // checked in this order
    DefaultRowKind defaultRow = DefaultRowKind::None;
    QString defaultField = QStringLiteral("alapertelmezett");
    QString defaultGroupField; // per-group default: one per value of this field ("deviza_nev")
    int reportNumber = 0;
    QString reportTitle;
    QString reportSubtitle;
    std::vector<ReportColumn> reportColumns;
    int reportPageColumns = 1; // columns of rows per printed page
    int helpPage = 0;
    QString lookupTable;   // the data module's cached look-up to close when the window closes
    bool laterForm = false;
    // A write the database refuses keeps the typed values in edit (the later
    // form otherwise gives the row up).
    bool keepEditOnPostError = false;
    bool rowLimit = false; // paging with the user's row limit, and a filter panel
    std::vector<FilterDef> filters;
    bool multilingual = false;
    bool import = false;
    // The import reads a Paradox or dBase table (with a field mapping the
    // user sets) instead of a spreadsheet.
    bool importFromDesktopTable = false;
    QString firstField;    // the first edit field of the panel
    std::vector<CalcField> calcFields;
    std::vector<platform::ui::GridColumn> columns; // the grid's columns, in order
};

// Grid columns in the order given: field and title (empty: the field's
// label) and, where set, the width in pixels.
struct ColumnSpec {
    QString field;
    QString title;
    int width = 0;
};
std::vector<platform::ui::GridColumn> gridColumns(const std::vector<ColumnSpec>& specs);
// `columns` followed by the six columns of the audit stamps (who recorded
// the row and when, who changed it last and when).
std::vector<platform::ui::GridColumn> withAuditColumns(std::vector<ColumnSpec> columns);

// The start of a table's profile: the window's name and caption, its
// query's name, the table written, the right key and the audit category.
MasterProfile tableProfile(const QString& formName, const QString& caption, const QString& queryName,
                           const QString& table, const QString& rightsKey = {}, const QString& logCategory = {});
// The list's statement: "select *" from `table`, the `where` lines, blank
// lines up to line `orderLine`, which holds `order` (empty: blank until the
// user sorts), then the `after` lines.
QStringList selectLines(const QString& table, const QStringList& where, int orderLine, const QString& order,
                        const QStringList& after = {});
// The printed list: its number in the stored layouts, title, subtitle and
// columns.
void setReport(MasterProfile& profile, int number, const QString& title, const QString& subtitle,
               std::vector<ReportColumn> columns);
// A name kept in three languages (lang_0000040e, lang_00000409,
// lang_00000407): `title` and the same "(angolul)" and "(németül)", followed
// by `more`; as grid columns and as printed columns.
std::vector<ColumnSpec> nameColumns(const QString& title, std::vector<ColumnSpec> more = {});
std::vector<ReportColumn> nameReportColumns(const QString& title, std::vector<ReportColumn> more = {});

// An action a window adds to the standard ones.
struct ExtraAction {
    QString name;
    QString caption;
    std::function<void(MasterEditor&)> run;
};

// What a window's rules add. Every hook is optional. A hook refuses by
// throwing (platform::db::SilentAbort after telling the user,
// platform::UserError with the text to show).
struct MasterHooks {
    // Before every opening of the query: filter parameters, extra lines.
    std::function<void(MasterEditor&, platform::db::Query&)> beforeOpen;
    // Values of a new row before the user fills it.
    std::function<void(MasterEditor&)> newRecord;
    // The computed columns of the row being read.
    std::function<void(platform::db::Dataset&)> calcFields;
    // Checks of the row after the mandatory fields, before the write.
    std::function<void(MasterEditor&)> checks;
    // Inside the write's transaction, before and after the row is written
    // (after: the row's key is known).
    std::function<void(MasterEditor&, platform::db::Connection&)> beforeWrite;
    std::function<void(MasterEditor&, platform::db::Connection&)> afterWrite;
    // Inside the delete's transaction, before and after the row is deleted.
    std::function<void(MasterEditor&, platform::db::Connection&)> beforeDelete;
    std::function<void(MasterEditor&, platform::db::Connection&)> afterDelete;
    // A protected row may not be edited or deleted: the text says why
    // (empty: not protected).
    std::function<QString(MasterEditor&)> protectedRow;
    // What the audit row says of the current row (empty function: the
    // profile's logged fields).
    std::function<QString(platform::db::Dataset&)> logText;
    // What a pick returns besides the code (the price kind's name, ...).
    std::function<QVariantMap(MasterEditor&)> pickExtras;
    std::vector<ExtraAction> extraActions;
    // A row the window never edits or deletes, refused without a message:
    // an edit after the rights check, a delete before the rights check and
    // the question (a storno twin kept by the database).
    std::function<bool(MasterEditor&)> silentlyProtected;
    // A row that may be edited but not deleted: the text says why (empty:
    // deletable); refused after the right, before the question.
    std::function<QString(MasterEditor&)> undeletableRow;
    // After a committed write and its audit row, and after a committed
    // delete and its audit row (outside the write's transaction).
    std::function<void(MasterEditor&)> afterPostCommitted;
    std::function<void(MasterEditor&)> afterDeleteCommitted;
    // Adds bands or controls to the list's report once it is laid out from
    // the profile.
    std::function<void(MasterEditor&, platform::report::Report&)> reportLayout;
    // Filter texts of the report's filter line beyond the profile's filters
    // (each a label followed by its value).
    std::function<QStringList(const MasterEditor&)> filterLabels;
    // Around a print: before the list is handed to the engine (the list may
    // be opened differently) and after it came back.
    std::function<void(MasterEditor&)> beforePrint;
    std::function<void(MasterEditor&)> afterPrint;
};

enum class Right { Insert, Edit, Delete };

// Shows a refusal of the rules to the user (the window library installs it).
using RefusalPresenter = std::function<void(const platform::UserError&)>;
void setRefusalPresenter(RefusalPresenter presenter);
const RefusalPresenter& refusalPresenter();
// Refuses what the user asked: the text goes to the refusal presenter and
// the operation stops as a silent abort; without a presenter the
// platform::UserError leaves the operation. An empty caption: the program's
// ordinary one.
[[noreturn]] void refuse(const QString& text, const QString& caption = {});

// The page footer of a list report: the owner line, "Rendszer idő:" with
// the print time and "Lap:" with the page number, placed from the right
// edge of a band `widthMm` wide.
struct ListFooterLook {
    QString band = QStringLiteral("PageFooterBand");
    double bandHeightMm = 0;                          // 0: 20 pixels
    QString owner;                                    // empty: filled when printed
    double ownerGapPx = 270;                          // the owner line ends this far from the right
    QString timeControl = QStringLiteral("QRSysData_Ido");
    QString timeMask = QStringLiteral("yyyy.MM.dd. hh:mm");
    double topMm = 0;
    double rowMm = 0;                                 // 0: 16 pixels
    double fontPt = 0;                                // 0: the report's font
};
platform::report::Band& addListFooter(platform::report::Report& report, double widthMm, const ListFooterLook& look = ListFooterLook());

// Hands a list report to the list-report engine: the report, its bands,
// the mode and the number of the user's stored layout. The shell wires the
// engine; tests put a fake in its place.
struct ListReportRequest {
    platform::report::Report* report = nullptr;
    platform::report::Band* headerBand = nullptr;
    platform::report::Band* detailBand = nullptr;
    platform::report::Band* summaryBand = nullptr;
    QString reportMode = QStringLiteral("Normal");
    int reportNumber = 0;
};
using ListReportRunner = std::function<void(const ListReportRequest&)>;
void setListReportRunner(ListReportRunner runner);
const ListReportRunner& listReportRunner();

// What the export window runs: the caller's statement (without the page's
// LIMIT line), its bound parameters and its calculated fields. The window
// reads the rows itself, in a read-only transaction of its own.
struct ExportRequest {
    QString title;
    QStringList sqlLines;
    // Bound parameters by name (without the colon), ":kod" among them.
    QVariantMap params;
    std::vector<CalcField> calcFields;
    std::function<void(platform::db::Dataset&)> onCalcFields;
};
using ExportRunner = std::function<void(const ExportRequest& request)>;
void setExportRunner(ExportRunner runner);
const ExportRunner& exportRunner();
// The export of a query as it last read: its lines without the blank ones
// and the page's LIMIT line, with its bound parameters.
ExportRequest exportRequestOf(const platform::db::Query& query, const QString& title);
// Hands the request to the export window the shell wired (unwired: std::logic_error).
void runExport(const ExportRequest& request);

// Hands a window's dataset to the spreadsheet import: the rows go in one at
// a time through the dataset, with its checks, stamps and audit rows.
struct ImportRequest {
    platform::db::Dataset* dataset = nullptr;
    // The connection the dataset writes on (its key sequence is set past the
    // keys the import gave).
    platform::db::Connection* conn = nullptr;
    // Fields never imported.
    QStringList neverImported;
    // The rows come from a Paradox or dBase table, each copied through the
    // dataset as the user maps its fields, instead of from a spreadsheet.
    bool desktopTable = false;
    // Whether the user may empty the table before the rows come in (the
    // master's delete right); none: he may not.
    std::function<bool()> mayDelete;
};
using ImportRunner = std::function<void(const ImportRequest& request)>;
void setImportRunner(ImportRunner runner);
const ImportRunner& importRunner();
// Hands the request to the import window the shell wired (unwired: std::logic_error).
void runImport(const ImportRequest& request);


class MasterEditor : public QObject {
    Q_OBJECT
public:
    // `dm`: the data module of the editor's settings, texts, audit rows and
    // look-ups; `conn` (none: the data module's) the connection its rows are
    // read and written on.
    MasterEditor(TDM& dm, MasterProfile profile, MasterHooks hooks = {}, platform::db::Connection* conn = nullptr,
                 QObject* parent = nullptr);
    ~MasterEditor() override;

    const MasterProfile& profile() const { return m_profile; }
    TDM& dm() const { return m_dm; }
    MasterHooks& hooks() { return m_hooks; }
    TZQuery& query() const { return *m_query; }
    platform::db::Connection& connection() const;

    // Questions and warnings only when on screen; refusals always.
    bool interactive() const { return m_interactive; }
    void setInteractive(bool on) { m_interactive = on; }

    // -- window state kept for callers -----------------------------------------
    bool KivalasztoMod = false;  // pick mode: set by the caller, cleared at close
    int KeresettKod = 0;         // row to start from in pick mode; 0: none
    QString KivalasztottKod;     // the picked row's code; empty: nothing picked
    QVariantMap KivalasztottExtras; // what the pick returns besides the code
    QString RendezoMezo;         // the field the list is ordered by
    int RendezesIrany = 2;       // 1 descending, 2 ascending
    int OsszesSor = 0;           // rows without the limit (row-limited windows)
    int Lap = 1;                 // the page shown, from 1
    bool LimitKi = false;        // the row limit switched off

    // -- life of the window ------------------------------------------------------
    // Showing: clears the pick result, page and limit switch, sorts by the
    // first column ascending, opens the list and, in pick mode, positions on
    // KeresettKod.
    void show();
    // Whether the window may close: an open change is cancelled (the later
    // form at once; the plain form after "Folyamatban lévő tranzakció" is
    // answered Yes).
    bool canClose();
    // Closing: clears pick mode, closes the cached look-up and the query.
    void close();

    // -- state -----------------------------------------------------------------------
    bool isEditing() const;
    bool isInserting() const;

    // -- rights ----------------------------------------------------------------------
    // Whether the logged user has the right (_setup.torzs_jog_<key>_i/_e/_d = 1).
    // While an import runs (importing::Scope) each right is read once for
    // the run, not twice for every row it writes.
    bool hasRight(Right right) const;

    // -- the standard actions ----------------------------------------------------
    void Ujtetel();
    void Torles();
    // Starts editing the current row (Enter on the grid outside pick mode).
    void Modositas();
    void Rogzites();
    void Visszavonas();
    // Pick mode only: stores the current row's code; true when picked.
    bool Kivalaszt();
    // Reads the list again and returns to the current row; nothing while a
    // row is being inserted or edited.
    void Frissit();

    // -- sorting and searching -------------------------------------------------
    // A click on the title of the column showing `fieldName`: a new column
    // sorts ascending, the same column again flips the direction. A computed
    // column or a field the profile does not list does not sort.
    bool sortByField(const QString& fieldName);
    // Positions on the first row whose sort field begins with `text`,
    // ignoring case; false when none does.
    bool search(const QString& text);

    // -- paging (row-limited windows) -------------------------------------------
    int limit() const;               // the user's row limit, as the last open read it
    // The row limit the caller has just read with its own settings (from the
    // user's settings row): the next open takes it instead of reading it.
    void limitKnown(int n) { m_limitKnown = n; }
    int pageCount() const;           // ceil(OsszesSor / limit); 1 when the limit is off
    QString limitText() const;       // "max. 50 tétel!" or "limit kikapcsolva."
    bool canGoBack() const { return !LimitKi && Lap > 1; }
    bool canGoForward() const { return !LimitKi && Lap < pageCount(); }
    void firstPage();
    void nextPage();
    void priorPage();
    void lastPage();
    // Asks "Limit felügyelés" and, on Yes, lists every row on one page.
    bool switchLimitOff();

    // -- filters -------------------------------------------------------------------
    void setFilterValue(const QString& param, const QString& text);
    QString filterValue(const QString& param) const;
    void clearFilters();
    // A filter is set when one of the query's parameters holds neither an
    // empty text nor "%".
    bool filterIsSet() const;
    // The list no longer shows what the filters ask (until Frissit).
    bool isStale() const { return m_stale; }
    // The report's filter line: the limit text in brackets and each set
    // filter as its label followed by its value.
    QString filterLine() const;

    // -- print and export ----------------------------------------------------
    // The list's report, laid out once from the profile.
    platform::report::Report& report();
    // Hands the report to the list-report engine.
    void print();
    // Runs the list's statement (every page) inside a read-only transaction
    // and, the transaction ended, hands the rows read to `sink`.
    void exportRows(const std::function<void(platform::db::Dataset&)>& sink);
    // The list's statement (every page), parameters and calculated fields,
    // as the export window runs them.
    ExportRequest exportRequest() const;
    // Through the wired export window.
    void exportList();
    // Through the wired spreadsheet import, into the list's rows.
    void importRows();

    // A field of the current row; inside the write hooks the row as written
    // (after the write: with the key the database gave it).
    QVariant rowValue(const QString& fieldName) const;

    // The text of the audit row for the current row.
    QString logText() const;

    // Runs one of the profile's extra actions by name; false when unknown.
    bool runExtraAction(const QString& name);

signals:
    // An insert or edit began or ended (Visszavonas/Kilepes follow it).
    void editingChanged(bool editing);
    // The edit panel is needed (an insert started); focus the first field.
    void editPanelRequested();
    // A mandatory field was empty: put the focus on its control.
    void focusField(const QString& fieldName);
    // A pick was made: the window closes.
    void picked();
    // Sort field or direction changed.
    void sortChanged();
    // The list was (re)opened: page, count and limit text may have changed.
    void listOpened();
    void staleChanged(bool stale);

private:
    class WriteQuery;
    friend class WriteQuery;
    void wireEvents();
    void applyLines(platform::db::Query& q);
    QString orderClause() const;
    void refuse(const QString& text, const QString& caption = {}) const;
    void requireRight(Right right) const;
    void requireUnprotected();
    bool isSilentlyProtected();
    void checkMandatory();
    void clearOtherDefaults(platform::db::Connection& conn);
    void writeInTransaction(std::vector<QVariant>& row, Right right, const std::function<void()>& write);
    QString lang(const QString& key, const QString& def) const;
    void setStale(bool on);
    void buildReport();
    void printList(platform::report::Report& r);

    TDM& m_dm;
    MasterProfile m_profile;
    MasterHooks m_hooks;
    platform::db::Connection* m_conn = nullptr;
    std::unique_ptr<TZQuery> m_query;
    bool m_interactive = true;
    bool m_stale = false;
    bool m_opened = false;
    QHash<QString, QString> m_filterText;
    QString m_pendingLog;
    QString m_pendingLogPrefix;
    bool m_defaultPosted = false;
    mutable int m_limit = -1;
    int m_limitKnown = -1;
    // The rights read during import run m_rightsRun (importing::runNumber()).
    mutable int m_rightsRun = 0;
    mutable QHash<QString, bool> m_runRights;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace master
