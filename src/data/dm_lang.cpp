// Language texts: messages and component captions looked up in lang_text,
// which fills itself with every text met; the optional in-memory copy; the
// languages and phrases of printed documents.

#include <QtCore/QRandomGenerator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "data/dm.h"
#include "data/dm_sql_internal.h"
#include "data/ini_funct_log.h"
#include "data/message_box.h"
#include "data/z_query.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/field_binder.h"

using dmsql::MT;
using platform::db::FieldType;

namespace {

// Translates messages and component captions through lang_text, adding a row for a text it has not
// met. GetLangText, GetLangObject and GetLangSubObject build a key of form, object and type and
// hand it to GetLangAll, which reads the in-memory copy while that is active and the server
// otherwise. The column read follows LangInForce, cached per user until ReloadLangSettings drops
// it. Get_Lang_Text_To_Local_MemDatabase fills the copy or, when it already holds rows, closes it.
// GetLangKeyInfo and GetBizonylat_nyelvInfo read language records and document phrases from tables
// of their own.
const QString kHungarian = QStringLiteral("0000040E");
// Returned as the text itself when a component gets no type code; nothing is looked up or inserted
// for it.
const QString kUnknownType = QStringLiteral("!! ismeretlen típus !!");
// The language columns lang_text has.
const QStringList kLangColumns = {QStringLiteral("0000040E"), QStringLiteral("00000409"), QStringLiteral("00000407")};
// Width of a text column of lang_text and of the in-memory copy.
constexpr int kTextWidth = 500;
constexpr int kMemoryWidth = 200;

// Looks at direct children only, so a binder that belongs to a nested widget does not make its
// container count as data-bound.
bool hasBinder(const QObject* o)
{
    return o->findChild<platform::ui::FieldBinder*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// The radio buttons of a group box, in the order they were added.
QList<QRadioButton*> radioItems(const QObject* group)
{
    return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// A group box without radio buttons of its own does not count; LangObjectType then treats it as a
// plain panel.
bool isRadioGroup(const QObject* o)
{
    return qobject_cast<const QGroupBox*>(o) && !radioItems(o).isEmpty();
}

// The page of a tab widget this widget is, or nullptr.
QTabWidget* tabOf(const QObject* o)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page's parent is that stack and
    // its grandparent the tab widget. A page of a free-standing stack fails the second cast and
    // gives nullptr.
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w || !qobject_cast<QStackedWidget*>(w->parent())) return nullptr;
    return qobject_cast<QTabWidget*>(w->parent()->parent());
}

// The type matters only for tab pages, whose caption is held by the tab widget. It must come from
// LangObjectType for the same object: TBSH is given only when tabOf finds a tab widget, so tabs
// cannot be null here.
QString captionOf(QObject* o, const QString& type)
{
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    if (type == QStringLiteral("TBSH")) {
        QTabWidget* tabs = tabOf(o);
        return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(o)));
    }
    return {};
}

} // namespace

// The codes are stored as lang_object_type and are part of the key: changing one makes the rows
// saved under the old code unreachable. Null or an unrecognised object gives an empty string,
// which the callers take as unknown type.
QString TDM::LangObjectType(const QObject* c)
{
    if (!c) return {};
    if (qobject_cast<const QLabel*>(c)) return QStringLiteral("LABL");
    if (qobject_cast<const QRadioButton*>(c)) return QStringLiteral("RBTN");
    if (qobject_cast<const QCheckBox*>(c)) return hasBinder(c) ? QStringLiteral("DCHB") : QStringLiteral("CHKB");
    if (qobject_cast<const QToolButton*>(c)) return QStringLiteral("SPBN");
    if (qobject_cast<const QPushButton*>(c)) return QStringLiteral("BTBN");
    // Must precede the plain QGroupBox test, which would match as well and return PANL.
    if (isRadioGroup(c)) return hasBinder(c) ? QStringLiteral("DBRG") : QStringLiteral("RGRP");
    if (qobject_cast<const QGroupBox*>(c)) return QStringLiteral("PANL");
    if (qobject_cast<const QAction*>(c))
        return qobject_cast<const QMenu*>(c->parent()) ? QStringLiteral("MITM") : QStringLiteral("ACTN");
    // Tested last, so a page that is itself a label or a group box keeps the type of its own
    // class.
    if (tabOf(c)) return QStringLiteral("TBSH");
    return {};
}

// Created on first use and kept, so repeated look-ups only change the parameters. All columns are
// selected because the language column is picked by name after opening.
TZQuery* TDM::Lang_textZQuery()
{
    if (!m_langText) {
        m_langText = std::make_unique<TZQuery>(&ZConnection);
        m_langText->setName(QStringLiteral("Lang_textZQuery"));
        m_langText->setPingServerBeforeOpen(MT().PingBeforeOpen);
        m_langText->sql().setLines({QStringLiteral("select *"), QStringLiteral("  from lang_text"),
                                    QStringLiteral("  where Lang_FormName = :FormName"),
                                    QStringLiteral("    and Lang_Object = :Object"),
                                    QStringLiteral("    and Lang_Object_Type = :Type")});
    }
    return m_langText.get();
}

// Only defines the table and does not open it; while it is inactive GetLangAll goes to the server.
platform::db::MemTable* TDM::Lang_textMemory()
{
    if (!m_langMemory) {
        m_langMemory = std::make_unique<platform::db::MemTable>();
        m_langMemory->setName(QStringLiteral("Lang_textMemory"));
        // Get_Lang_Text_To_Local_MemDatabase appends its rows by position, so this order must
        // match there: Kod, the languages as in kLangColumns, form, type, object.
        m_langMemory->addField(QStringLiteral("Kod"), FieldType::Integer);
        for (const QString& code : kLangColumns) m_langMemory->addField(QStringLiteral("Lang_") + code, FieldType::String);
        m_langMemory->addField(QStringLiteral("Lang_FormName"), FieldType::String);
        m_langMemory->addField(QStringLiteral("Lang_Object_Type"), FieldType::String);
        m_langMemory->addField(QStringLiteral("Lang_Object"), FieldType::String);
    }
    return m_langMemory.get();
}

// Only drops the flag; _setup is read again at the next LangInForce call.
void TDM::ReloadLangSettings()
{
    m_langLoaded = false;
}

// Without a _setup row the answer is Hungarian. With multilangmode 1 and lang 00000409 the result
// is 00000409; with multilangmode 0 the same lang gives 0000040E.
QString TDM::LangInForce()
{
    if (!m_langLoaded || m_langUser != MT().UserId) {
        auto q = dmsql::tempQuery(ZConnection, QStringLiteral("LangSettingsSQL"),
                                  QStringLiteral("SELECT lang, multilangmode FROM _setup WHERE userid = $1"),
                                  {MT().UserId});
        q->open();
        m_langCode = kHungarian;
        m_multiLang = false;
        if (!q->isEmpty()) {
            // Upper case because contains() compares exactly and kLangColumns writes the Hungarian
            // code as 0000040E.
            const QString lang = q->field(0).asString().trimmed().toUpper();
            m_multiLang = q->field(1).asInteger() == 1;
            // Only the languages lang_text has a column for; any other
            // reads the program's own Hungarian texts.
            if (m_multiLang && kLangColumns.contains(lang)) m_langCode = lang;
        }
        // Set last: when the query throws, the cache still counts as stale and the next call reads
        // again.
        m_langUser = MT().UserId;
        m_langLoaded = true;
    }
    return m_langCode;
}

void TDM::insertLangRow(const QString& formName, const QString& type, const QString& object, const QString& hungarian)
{
    // One row per (form, object, type): two workstations meeting the same
    // new key add it once, and a blanked translation is not added again.
    // A text longer than the column is stored cut; the caller still shows
    // it whole. ('?\?\?' is "???": written so, it reads as no trigraph.)
    static const QString sql = QStringLiteral(
        "INSERT INTO lang_text (lang_0000040e, lang_00000409, lang_00000407, lang_formname, lang_object_type, "
        "lang_object) VALUES ($1, '?\?\?', '?\?\?', $2, $3, $4) "
        "ON CONFLICT (lang_formname, lang_object, lang_object_type) DO NOTHING");
    // The order follows $1 to $4: here the type comes before the object, while the look-ups take
    // the object first.
    const QVariantList params{hungarian.left(kTextWidth), formName, type, object};
    if (ZConnection.inTransaction()) {
        // Inside the caller's transaction a failed insert must not spoil it.
        platform::db::Savepoint sp(ZConnection);
        ZConnection.execPrepared(sql, params);
        // Releasing keeps the row as part of the caller's transaction, so it is lost if that one
        // rolls back.
        sp.release();
    } else {
        ZConnection.execPrepared(sql, params);
    }
}

// On the server path a missing row empties the text, while GetLangAll_Local leaves it as it was.
// The callers here pass a fresh empty string, so both read as not found.
void TDM::GetLangAll(const QString& formName, const QString& object, QString& text, const QString& type)
{
    if (m_langMemory && m_langMemory->isActive()) {
        GetLangAll_Local(formName, object, text, type);
        return;
    }
    const QString column = QStringLiteral("Lang_") + LangInForce();
    TZQuery* q = Lang_textZQuery();
    // The query is shared and may still be open from the previous look-up; it has to run again
    // with the new parameters.
    q->close();
    q->setParam(QStringLiteral("FormName"), formName);
    q->setParam(QStringLiteral("Object"), object);
    q->setParam(QStringLiteral("Type"), type);
    q->open();
    text = q->isEmpty() ? QString() : q->fieldByName(column).asString();
}

void TDM::GetLangAll_Local(const QString& formName, const QString& object, QString& text, const QString& type)
{
    platform::db::MemTable* m = Lang_textMemory();
    if (!m->isActive()) return;
    if (m->locate(QStringLiteral("Lang_FormName;Lang_Object;Lang_Object_Type"), QVariantList{formName, object, type},
                  platform::db::LocateOption::PartialKey))
        text = m->fieldByName(QStringLiteral("Lang_") + LangInForce()).asString();
}

// An empty default leaves the text untouched and stores nothing. The look-up runs for Hungarian
// users too, so a new key gets its row whoever meets it first.
void TDM::GetLangText(const QString& formName, const QString& key, QString& text, const QString& defaultText)
{
    if (defaultText.isEmpty()) return;
    QString found;
    GetLangAll(formName, key, found, QStringLiteral("TEXT"));
    // True for a missing row and for a blank translation alike; in the second case the insert
    // meets the existing key and changes nothing, and the default is used.
    if (found.isEmpty()) {
        insertLangRow(formName, QStringLiteral("TEXT"), key, defaultText);
        found = defaultText;
    }
    // Hungarian users always see the program's own text.
    text = LangInForce() != kHungarian ? found : defaultText;
}

// The key is the objectName, so renaming a component in code starts a new row and leaves its
// translations under the old name.
void TDM::GetLangObject(const QString& formName, QObject* component, QString& text)
{
    const QString type = LangObjectType(component);
    if (type.isEmpty()) {
        text = kUnknownType;
        return;
    }
    const QString caption = captionOf(component, type);
    const QString name = component->objectName();
    QString found;
    GetLangAll(formName, name, found, type);
    // Tested before the insert, so a separator gets no row.
    if (caption == QStringLiteral("-")) {
        found = caption; // a menu separator stays one in every language
    } else if (found.isEmpty() && !caption.isEmpty()) {
        insertLangRow(formName, type, name, caption);
        GetLangAll(formName, name, found, type);
    }
    text = found;
}

// A part is named by its owner, a '%' and its own mark: the field name for a grid column
// (Grid%name), the position for a radio item (Group%0). Reordering radio buttons therefore shifts
// the stored texts to other items, while reordering columns does not.
void TDM::GetLangSubObject(const QString& formName, QObject* component, QString& text, int index)
{
    QString type, object, caption;
    if (auto* grid = qobject_cast<QAbstractItemView*>(component)) {
        auto* model = qobject_cast<platform::ui::DatasetModel*>(grid->model());
        // An index outside the fields, or a model that is not a DatasetModel, leaves the type
        // empty and ends in the unknown-type text.
        if (model && model->dataset() && index >= 0 && index < model->dataset()->fieldCount()) {
            type = QStringLiteral("GCOL");
            object = grid->objectName() + u'%' + model->dataset()->field(index).name();
            caption = model->headerData(index, Qt::Horizontal).toString();
        }
    } else if (isRadioGroup(component)) {
        const auto items = radioItems(component);
        type = hasBinder(component) ? QStringLiteral("DRGI") : QStringLiteral("RGIT");
        object = component->objectName() + u'%' + QString::number(index);
        // An index out of range keeps the type but has no caption: a stored text may still be
        // found, yet nothing is inserted.
        if (index >= 0 && index < items.size()) caption = items.at(index)->text();
    }
    if (type.isEmpty()) {
        text = kUnknownType;
        return;
    }
    QString found;
    GetLangAll(formName, object, found, type);
    if (found.isEmpty() && !caption.isEmpty()) {
        insertLangRow(formName, type, object, caption);
        GetLangAll(formName, object, found, type);
    }
    text = found;
}

void TDM::Get_Lang_Text_To_Local_MemDatabase()
{
    platform::db::MemTable* m = Lang_textMemory();
    // With rows loaded the call only closes the copy, and look-ups return to the server; the next
    // call loads it afresh.
    if (m->isActive() && m->recordCount() > 0) {
        m->close();
        return;
    }
    splashStatus(QStringLiteral("Nyelvi fájl megnyitása..."));
    try {
        platform::db::Transaction tr(ZConnection);
        dmsql::BusyCursor busy;
        auto q = dmsql::tempQuery(ZConnection, QStringLiteral("Lang_TextSQL"),
                                  QStringLiteral("select *\n   from lang_text\n   order by Lang_FormName, Lang_Object, "
                                                 "Lang_Object_Type"));
        q->open();
        if (!m->isActive()) m->open();
        m->emptyTable();
        m->disableControls();
        const int total = q->recordCount();
        int done = 0;
        for (q->first(); !q->eof(); q->next()) {
            QVariantList row;
            row << q->fieldByName(QStringLiteral("kod")).value();
            for (const QString& code : kLangColumns)
                row << q->fieldByName(QStringLiteral("lang_") + code).asString().left(kMemoryWidth);
            row << q->fieldByName(QStringLiteral("lang_formname")).asString().left(kMemoryWidth)
                << q->fieldByName(QStringLiteral("lang_object_type")).asString().left(kMemoryWidth)
                << q->fieldByName(QStringLiteral("lang_object")).asString().left(kMemoryWidth);
            m->appendRecord(row);
            ++done;
            // Rounded percentage: record 3 of 8 gives 37.5 and shows 38%.
            splashStatus(QStringLiteral("Nyelvi fájl feldolgozása: ") + QString::number(qRound(done * 100.0 / total))
                   + u'%');
        }
        m->enableControls();
        tr.commit();
        splashStatus(QString());
    } catch (const std::exception&) {
        // The failure may come before or after disableControls, so the state is asked first. The
        // transaction and the busy cursor are local to the try block and already gone when the box
        // opens.
        if (m->controlsDisabled()) m->enableControls();
        splashStatus(QString());
        IniFunct::ShowBox(QStringLiteral("Hiba a lokális nyelvi fájl lértehozásakor!"), IniFunct::DialogCaption());
    }
}

// The record is reset first, so an unknown key code leaves default values and not those of an
// earlier call.
void TDM::GetLangKeyInfo(const QString& keyCode, TLangKeyInfo& info)
{
    info = TLangKeyInfo{};
    auto q = dmsql::tempQuery(ZConnection, QStringLiteral("GetLangKeyInfoSQL"),
                              QStringLiteral("SELECT *\n from lang_key\n where key_code = $1"), {keyCode});
    q->open();
    if (q->isEmpty()) return;
    info.key_code = q->fieldByName(QStringLiteral("key_code")).asString();
    info.key_order = int(q->fieldByName(QStringLiteral("key_order")).asInteger());
    info.key_name = q->fieldByName(QStringLiteral("key_name")).asString();
    info.font = q->fieldByName(QStringLiteral("font")).asString();
    info.carset = q->fieldByName(QStringLiteral("carset")).asString();
    info.key_code_withname = q->fieldByName(QStringLiteral("key_code_withname")).asString();
}

// The text stays empty when the column names no known language, no row has that order_field, or
// the table lacks the column. Case does not matter in the language test: Lang_0000040E matches
// key_code 0000040e.
void TDM::GetBizonylat_nyelvInfo(int orderField, const QString& column, QString& text)
{
    text.clear();
    // The column must name a document language of lang_key.
    QString known;
    GetSQLResult(QStringLiteral("SELECT key_code FROM lang_key WHERE lower('lang_' || key_code) = lower($1) LIMIT 1"),
                 known, {column});
    if (known.isEmpty()) return;
    if (!m_bizonylatNyelv) {
        m_bizonylatNyelv = std::make_unique<TZQuery>(&ZConnection);
        m_bizonylatNyelv->setName(QStringLiteral("Bizonylat_nyelvZQuery"));
        m_bizonylatNyelv->setPingServerBeforeOpen(MT().PingBeforeOpen);
        m_bizonylatNyelv->sql().setText(QStringLiteral("select * from bizonylat_nyelv"));
    }
    // Left open after the first use: later calls search the rows already read, so a change to
    // bizonylat_nyelv is not seen until the query is closed and opened again.
    if (!m_bizonylatNyelv->isActive()) m_bizonylatNyelv->open();
    if (!m_bizonylatNyelv->locate(QStringLiteral("order_field"), orderField)) return;
    if (const auto* f = m_bizonylatNyelv->findField(column)) text = f->asString();
}
