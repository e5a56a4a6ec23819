#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/db/value.h"
#include "platform/decimal/decimal.h"

namespace platform::db {

class Connection;
class Dataset;

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// One column of a dataset. Fields belong to their dataset and keep their
// identity across close and reopen (a reference taken once stays valid as
// long as the dataset lives), so handlers may hold on to them.
//
// Reading gives the value of the current record (or of the edit buffer in
// edit/insert state, or of the record being calculated/filtered inside
// OnCalcFields and the filter). Setting is allowed in edit and insert state
// (and for calculated fields inside OnCalcFields); values are converted to the
// field's type, and a value that cannot be converted throws DbError.
//
// Setting a value runs, in order: the conversion, the read-only and size
// checks, OnValidate (may change the value, or refuse it by throwing: the
// old value stays), the store, OnChange (may set other fields; runs whoever
// sets the value, a control or code). Either handler can be detached for a
// scope with detachOnValidate()/detachOnChange().
class Field {
public:
    // Gets the value about to be stored (already of the field's type); may
    // replace it, or throw (DbError, SilentAbort, ...) to refuse it.
    using ValidateHandler = std::function<void(Field&, QVariant&)>;
    using ChangeHandler = std::function<void(Field&)>;

    // Detaches a handler while it lives and attaches it again at the end of
    // the scope (a handler set meanwhile is replaced by the old one).
    class HandlerGuard {
    public:
        HandlerGuard(HandlerGuard&& o) noexcept;
        HandlerGuard(const HandlerGuard&) = delete;
        HandlerGuard& operator=(const HandlerGuard&) = delete;
        HandlerGuard& operator=(HandlerGuard&&) = delete;
        ~HandlerGuard();

    private:
        friend class Field;
        HandlerGuard(Field* f, bool validate);
        Field* m_field;
        bool m_validate;
        ValidateHandler m_validateHandler;
        ChangeHandler m_changeHandler;
    };

    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    const QString& displayLabel() const { return m_label; }
    void setDisplayLabel(const QString& label) { m_label = label; }
    bool isCalculated() const { return m_calculated; }
    // Position in the dataset's field list; -1 when the field is not part of
    // the current structure (a column that the last open did not return).
    int index() const { return m_index; }
    Dataset& dataset() const { return *m_ds; }

    bool isNull() const;
    QVariant value() const;
    // The server's text of the value while the record comes straight from
    // the result (browse state, not rewritten since): true with `text`
    // (nullptr for null) and `length`, for writers that pass the text on
    // as it came; false otherwise (read value() then).
    bool rawText(const char*& text, int& length) const;
    // The value before the current edit (the stored record); null while
    // inserting.
    QVariant oldValue() const;

    QString asString() const;
    qlonglong asInteger() const;
    Decimal asDecimal() const; // null reads as 0
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QTime asTime() const;
    bool asBool() const; // null reads as false
    QByteArray asBytes() const;

    void setValue(const QVariant& value);
    void setNull() { setValue(QVariant()); }
    void setAsString(const QString& v) { setValue(v); }
    void setAsInteger(qlonglong v) { setValue(v); }
    void setAsDecimal(const Decimal& v) { setValue(QVariant::fromValue(v)); }
    void setAsDate(const QDate& v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsBool(bool v) { setValue(v); }
    void setAsBytes(const QByteArray& v) { setValue(v); }

    // Where the column comes from (table OID, 1-based column), 0 if computed.
    unsigned originTable() const { return m_table; }
    int originColumn() const { return m_tableColumn; }
    // The same as "table.column" (empty when computed); a query reads the
    // names from the catalogue once per session.
    QString origin() const;
    void setOrigin(const QString& origin) { m_origin = origin; }

    // -- events
    void setOnValidate(ValidateHandler h) { m_onValidate = std::move(h); }
    void setOnChange(ChangeHandler h) { m_onChange = std::move(h); }
    const ValidateHandler& onValidate() const { return m_onValidate; }
    const ChangeHandler& onChange() const { return m_onChange; }
    [[nodiscard]] HandlerGuard detachOnValidate() { return HandlerGuard(this, true); }
    [[nodiscard]] HandlerGuard detachOnChange() { return HandlerGuard(this, false); }

    // -- properties kept with the field (they survive close and reopen)
    // A required field may not be null when the record is posted.
    bool isRequired() const { return m_required; }
    void setRequired(bool on) { m_required = on; }
    // A read-only field refuses values (calculated fields still take theirs
    // inside OnCalcFields).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // Longest text a String field takes (0: no limit); longer text is
    // refused, never cut. A query takes it from varchar(n)/char(n).
    int size() const { return m_size; }
    void setSize(int chars) { m_size = chars; }
    // Masks for display and editing ("###,###,##0.####", "#0 %",
    // "00000000"), applied by the views through the shared formatter.
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& f) { m_displayFormat = f; }
    const QString& editFormat() const { return m_editFormat; }
    void setEditFormat(const QString& f) { m_editFormat = f; }
    const QString& editMask() const { return m_editMask; }
    void setEditMask(const QString& m) { m_editMask = m; }

private:
    friend class Dataset;
    Field(Dataset* ds, const QString& name) : m_ds(ds), m_name(name), m_label(name) {}

    Dataset* m_ds;
    QString m_name;
    QString m_label;
    FieldType m_type = FieldType::String;
    bool m_calculated = false;
    int m_index = -1;
    unsigned m_table = 0;
    int m_tableColumn = 0;
    mutable QString m_origin;
    bool m_required = false;
    bool m_readOnly = false;
    int m_size = 0;
    QString m_displayFormat, m_editFormat, m_editMask;
    ValidateHandler m_onValidate;
    ChangeHandler m_onChange;
};

// Description of a data field for subclasses and in-memory tables.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    QString displayLabel; // empty: the name
    unsigned table = 0;
    int tableColumn = 0;
    int size = 0; // longest text, 0: no limit
    bool operator==(const FieldDef&) const = default;
};

// What a post or delete error handler decides: let the error through, or
// stop silently (it has told the user already).
enum class ErrorAction { Fail, Abort };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// The dataset: records held on the client, a current record, fields by
// name, the browse/edit/insert state machine and the events around each
// operation, in the order the program's handlers expect:
//
//   open    BeforeOpen, AfterOpen, AfterScroll (when not empty)
//   close   BeforeClose, AfterClose
//   scroll  BeforeScroll, AfterScroll (first/last/next/prior/recNo/locate)
//   insert  BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
//   edit    BeforeEdit, AfterEdit
//   post    BeforePost, (write), AfterPost
//   cancel  BeforeCancel, [BeforeScroll], AfterCancel, [AfterScroll] (brackets: insert only)
//   delete  BeforeDelete, BeforeScroll, (write), AfterDelete, AfterScroll
//
// A handler stops the operation by throwing (SilentAbort when the user has
// been told already); the dataset then stays as it was before the operation
// (a before-post abort leaves the record in edit state with its values,
// nothing written). A write that the server refuses raises DbError and
// likewise leaves state and values as they were. Scrolling, inserting and
// closing first post a modified edit (or cancel an unmodified one).
//
// Calculated fields are declared with addCalculatedField() and filled by the
// OnCalcFields handler, which is called per record when its values are first
// needed and again after each change in edit/insert.
//
// Qt signals tell views (grids, binders) what changed; they are not events
// a handler can abort with.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Dataset&)>;
    // Gets the error of a refused write; Abort turns it into SilentAbort.
    using ErrorEvent = std::function<ErrorAction(Dataset&, const DbError&)>;
    struct Events {
        Event beforeOpen, afterOpen, beforeClose, afterClose;
        Event beforeInsert, afterInsert, onNewRecord;
        Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
        Event beforeDelete, afterDelete, beforeScroll, afterScroll, onCalcFields;
        ErrorEvent onPostError, onDeleteError;
    };
    // A predicate over the current record; filter handlers read fields as
    // usual.
    using Filter = std::function<bool(Dataset&)>;
    using Bookmark = qint64;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // The component's name (e.g. "CikkZQuery"); also objectName().
    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    virtual QString className() const { return QStringLiteral("Dataset"); }

    Events& events() { return m_events; }

    // A number for the program's own use (which document, which mode).
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // -- open and close ------------------------------------------------------
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool isActive() const { return m_state != DatasetState::Inactive; }
    // Reads the records again and returns to the same record: by its key
    // values when the dataset has key fields (keyFieldIndexes()), otherwise
    // by record number.
    void refresh();
    DatasetState state() const { return m_state; }

    // -- navigation ------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_view.empty(); }
    // Records visible through the filter.
    int recordCount() const { return int(m_view.size()); }
    // 1-based number of the current record, 0 when empty.
    int recNo() const { return m_view.empty() ? 0 : m_cur + 1; }
    void setRecNo(int recNo);

    // -- fields ------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const
    {
        if (index < 0 || index >= int(m_fields.size())) failFieldIndex(index);
        return *m_fields[size_t(index)];
    }
    // Throws DbError when there is no such field (names are case-insensitive).
    Field& fieldByName(const QString& name) const;
    Field* findField(const QString& name) const;
    // fieldByName() for a name written in the code as Latin-1 text (handlers
    // reading a record's fields by name, field after field): the field
    // found is kept by the text's address, checked against the text at each
    // use, so that no text is made and no name hashed per read.
    Field& fieldByLatin1(const char* name) const;
    QStringList fieldNames() const;
    // Declares a calculated field (before open).
    void addCalculatedField(const QString& name, FieldType type, const QString& displayLabel = {});
    // Makes every listed record's calculated fields now instead of when
    // each is first read (a list that has the time while the rest of its
    // answers are still on their way). The values are the same either way;
    // a handler that fails leaves its record to be calculated again.
    void calculateAll();

    // -- editing ------------------------------------------------------------
    void edit();
    // insert() puts the new record before the current one, append() at the end.
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Leaves edit or insert state: posts a modified record, cancels an
    // untouched one (controls write their pending text first).
    void checkBrowseMode();
    // True once a field was set in the current edit/insert.
    bool isModified() const { return m_modified; }
    // Visible row (0-based) at which the record being inserted will stand;
    // -1 when not inserting.
    int insertRow() const { return m_state == DatasetState::Insert ? m_insertAt : -1; }
    virtual bool canModify() const { return true; }

    // -- searching and filtering ------------------------------------------------
    // Makes the first record whose fields (names joined by ';') equal the
    // values current (one value, or a QVariantList for several fields). With
    // PartialKey a text field matches when it starts with the value. False
    // (position unchanged) when none matches.
    bool locate(const QString& fields, const QVariant& values, LocateOptions options = {});
    void setFilter(Filter filter);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    // -- bookmarks and controls ----------------------------------------------------
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    // Makes the bookmarked record current with the scroll events; false
    // (nothing happens) when it is gone or filtered out.
    bool gotoBookmark(Bookmark b);
    // While disabled, views get no signals; enabling sends one full reset.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // -- for views ------------------------------------------------------------
    // The value of field `field` in visible record `row` (0-based) without
    // scrolling; in edit/insert the current record shows the edit buffer.
    QVariant valueAt(int row, int field);
    // The server's text of data field `field` in visible record `row` while
    // it comes straight from the result (not being edited, not rewritten, of
    // the field's own type): true with `text` (nullptr for null) and
    // `length`, for readers of whole lists that write the text on without a
    // QVariant; false otherwise (read valueAt() then). A calculated number
    // field whose value is already made and zero reads as "0", the text of
    // that value.
    bool rawAt(int row, int field, const char*& text, int& length) const;

    // Connection the dataset belongs to (none for in-memory tables).
    Connection* connection() const { return m_conn; }
    void setConnection(Connection* conn);

signals:
    // Fields (re)built: after open and close.
    void structureChanged();
    // Records changed wholesale (open, close, refresh, filter, sort, an
    // emptied table); single inserts and deletes have their own signals.
    void rowsReset();
    // Values of one visible record changed (post, field set while editing).
    void rowChanged(int row);
    // A record was added at visible row `row` (an insert posted, a record
    // loaded into an unsorted in-memory table).
    void rowInserted(int row);
    // The record at visible row `row` was deleted.
    void rowRemoved(int row);
    // The record is about to be posted or left: controls holding text the
    // user typed write it into their fields now.
    void updateRecord();
    // A field of the edit buffer was set (edit/insert).
    void fieldChanged(int field);
    // Another record became current.
    void currentChanged(int row);
    void stateChanged(platform::db::DatasetState state);

protected:
    // The before-open step: runs the BeforeOpen handler. Query classes that
    // check the server first override it and call this first.
    virtual void DoBeforeOpen();
    // Fills structure and records (setStructure, setSourceRows/addRow).
    virtual void openData() = 0;
    virtual void closeData() {}
    // Writes of the post and delete; values hold the data fields in field
    // order and may be updated (server defaults, keys). Throwing leaves the
    // dataset as it was.
    virtual void writeInsert(std::vector<QVariant>& values, const std::vector<bool>& assigned) {}
    virtual void writeEdit(const std::vector<QVariant>& oldValues, std::vector<QVariant>& values,
                           const std::vector<bool>& changed) {}
    virtual void writeDelete(const std::vector<QVariant>& values) {}
    // Values a new record starts with, before OnNewRecord (the data fields
    // of the insert buffer, all null); they do not count as a change.
    virtual void initNewRecord(std::vector<QVariant>& values) {}
    // Data fields that identify a record (for refresh); none by default.
    virtual std::vector<int> keyFieldIndexes() { return {}; }
    // "table.column" of a data field, for Field::origin().
    virtual QString originOf(const Field& field) const { return {}; }

    void setStructure(const std::vector<FieldDef>& dataFields);
    // For writeInsert/writeEdit: the row the server returned for the record
    // being posted, read into the record only when a field is read.
    // `columnOfField` gives the result column per data field (-1: keep the
    // posted value).
    void setReturnedRow(const Result& row, const std::vector<int>& columnOfField);
    // A data field of the row the server returned for the write in progress
    // (after writeInsert/writeEdit); invalid when none was returned for it.
    QVariant returnedValue(int field) const;
    // Records backed by a result (read lazily, converted when read).
    void setSourceRows(const Result& result);
    // Takes over the records of `other` (same data fields, same types) while
    // each still comes straight from its result, unfiltered, unsorted and
    // without calculated fields: they are shared, not copied. Only this
    // dataset open, empty and in browse state, and `other` in browse state
    // (no edit pending). False, and nothing changed, otherwise.
    bool shareSourceRows(const Dataset& other);
    void addRow(std::vector<QVariant> values);
    int dataFieldCount() const { return m_dataFields; }
    // Orders the view by one field (empty name: storage order).
    void setSort(const QString& fieldName, bool ascending);
    void removeAllRows();
    QString connectionName() const;

private:
    friend class Field;
    friend class Connection;
    // Values the server returned for a posted record, converted when read.
    // Only the texts are kept (one allocation), not the server's result.
    // A record the server returned whole (every data field) keeps no
    // values of its own until one is read: a writer holds every record it
    // posted, and a wide row's values cost many times its text.
    struct Returned {
        QByteArray text;
        // Per data field: offset in text (-1 when vals holds the value, -2
        // for null) and length.
        std::vector<std::pair<int, int>> span;
        bool whole = false; // every data field came back
    };
    // What a record holds beyond its place in the result: its own values
    // and its calculated fields.
    struct RowData {
        std::vector<QVariant> vals;  // data fields, when materialised (empty until read for a whole returned row)
        std::vector<QVariant> calc;  // calculated fields
        std::shared_ptr<Returned> returned;
        bool calcDone = false;
    };
    // Kept small: a result of a few hundred thousand rows gets one each, and
    // most of them never need more than their place in it.
    struct Row {
        int src = -1;  // row of m_source, or -1 when data->vals holds it
        Bookmark id = 0;
        std::unique_ptr<RowData> data; // made when first needed
        RowData& more()
        {
            if (!data) data = std::make_unique<RowData>();
            return *data;
        }
        bool calcDone() const { return data && data->calcDone; }
    };
    void attachReturned(Row& r);

    QVariant fieldValue(int index);
    // The server's text of a data field of the current record while it
    // comes straight from the result (browse state, row not rewritten):
    // true with `text` (nullptr for null) and `length`; false otherwise.
    bool rawCurrent(int index, const char*& text, int& length) const;
    QVariant fieldOldValue(int index);
    void setFieldValue(int index, const QVariant& v);
    QVariant rowData(int rowIndex, int field);
    std::vector<QVariant> rowDataValues(int rowIndex);
    void ensureCalc(int rowIndex);
    // Runs OnCalcFields into `values`, which hold the fields from index
    // `first` on (0: a whole edit buffer; the data-field count: the
    // calculated fields alone). `row` >= 0: the data fields are read from
    // that listed row.
    void calcBuffer(std::vector<QVariant>& values, int first, int row = -1);
    void fire(const Event& e) { if (e) e(*this); }
    void checkActive() const;
    void checkCanModify() const;
    void beginInsert(bool append);
    void scrollTo(int viewIndex);
    void setState(DatasetState s);
    void rebuildView();
    bool passesFilter(int rowIndex);
    bool sortedBefore(int rowA, int rowB, int sortField);
    int sortFieldIndex() const;
    // Puts one record into the view at its place; its visible row, or -1
    // when the filter hides it.
    int placeInView(int rowIndex);
    bool moveToBookmark(Bookmark b);
    template <typename Write> void guardedWrite(const ErrorEvent& handler, Write&& write);
    void connectionGone() { m_conn = nullptr; }
    void notifyReset();
    void notifyCurrent();
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void failFieldIndex(int index) const;

    Events m_events;
    qint64 m_tag = 0;
    DatasetState m_state = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_allFields;
    std::vector<Field*> m_fields;
    QHash<QString, Field*> m_byName;    // lower-case name -> field of the structure
    mutable QHash<QString, Field*> m_byOtherCase; // a name asked for in other case -> field of the structure
    QHash<QString, Field*> m_allByName; // lower-case name -> every field ever made
    struct Latin1Name {
        const char* text = nullptr;
        Field* field = nullptr;
    };
    mutable std::array<Latin1Name, 128> m_byLatin1{}; // by the text's address, four per set, for fieldByLatin1()
    std::vector<FieldDef> m_calcDefs;
    int m_dataFields = 0;
    // What the fields were last built from: a structure built again from
    // the same descriptions keeps its fields and their lookup as they are.
    std::vector<FieldDef> m_builtFrom;
    size_t m_builtCalcDefs = 0;
    bool m_built = false;

    Result m_source;
    std::vector<FieldType> m_sourceTypes; // of m_source's columns
    // Values of result rows already converted, kept so that a cell read
    // again (a grid painting its rows, a handler reading a field twice) is
    // not converted again. A fixed number of slots, by record and field: the
    // rows a grid shows stay in it, a scan over every row reuses the slots.
    // Only rows that come straight from the result use it, and their values
    // never change (a post moves a record out of the result).
    struct CachedValue {
        Bookmark id = 0;
        int field = -1;
        bool held = false; // the value is kept (the cell was asked for twice)
        QVariant value;
    };
    std::vector<CachedValue> m_cache;
    CachedValue& cacheSlot(Bookmark id, int field);
    std::vector<Row> m_rows;
    std::vector<int> m_view;
    int m_cur = -1;
    bool m_bof = true, m_eof = true;
    Bookmark m_nextId = 1;

    std::vector<QVariant> m_buf; // edit/insert buffer: data then calc fields
    std::vector<bool> m_assigned;
    std::shared_ptr<Returned> m_returned; // of the write in progress
    bool m_modified = false;
    int m_insertAt = 0;

    // Record read by OnCalcFields or the filter instead of the current one.
    std::vector<QVariant>* m_ctxValues = nullptr;
    int m_ctxFirst = 0; // field index of (*m_ctxValues)[0]
    int m_ctxRow = -1;
    // While a listed row's calculated fields are made: the row whose data
    // fields OnCalcFields reads (m_ctxValues then holds only the calculated ones).
    int m_ctxCalcRow = -1;

    Filter m_filter;
    bool m_filtered = false;
    QString m_sortField;
    bool m_sortAsc = true;
    int m_controlsDisabled = 0;
    Connection* m_conn = nullptr;
};

} // namespace platform::db

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::db::LocateOptions)
