// Language texts: messages and component captions looked up in lang_text,
// which fills itself with every text met; the optional in-memory copy; the
// languages and phrases of printed documents.

#include <QtCore/QRandomGenerator>

#include "data/dm.h"
#include "data/module/dm_topic_helpers.h"
#include "data/lang_service.h"
#include "data/sql_helpers.h"
#include "data/module/dm_sql_internal.h"
#include "data/ini_funct_log.h"
#include "data/message_box.h"
#include "data/z_query.h"
#include "platform/db/mem_table.h"
#include "platform/db/transaction.h"

using dmsql::MT;
using platform::db::FieldType;

namespace {

// Serves both as the fallback language and as the ending of a column name, so it must match its
// entry in kLangColumns exactly.
const QString kHungarian = QStringLiteral("0000040E");
// The language columns lang_text has.
const QStringList kLangColumns = {QStringLiteral("0000040E"), QStringLiteral("00000409"), QStringLiteral("00000407")};
// Width of a text column of lang_text and of the in-memory copy.
constexpr int kTextWidth = 500;
// Less than the table's width: a text of 320 characters is stored whole in lang_text but read from
// the in-memory copy as its first 200.
constexpr int kMemoryWidth = 200;

} // namespace

// Built at the first call and then kept by the data module, which owns it; callers must not delete
// it. The ping setting is taken over at that moment only.
TZQuery* TDM::Lang_textZQuery()
{
    if (!m_langText) {
        m_langText = dmtopic::keptQuery(ZConnection, QStringLiteral("Lang_textZQuery"),
                                        {QStringLiteral("select *"), QStringLiteral("  from lang_text"),
                                         QStringLiteral("  where Lang_FormName = :FormName"),
                                         QStringLiteral("    and Lang_Object = :Object"),
                                         QStringLiteral("    and Lang_Object_Type = :Type")});
        m_langText->setPingServerBeforeOpen(MT().PingBeforeOpen);
    }
    return m_langText.get();
}

// Creates the table with its fields but does not open it. Being open is what makes GetLangAll read
// from it, so opening it without filling it would hide the database texts.
platform::db::MemTable* TDM::Lang_textMemory()
{
    if (!m_langMemory) {
        m_langMemory = std::make_unique<platform::db::MemTable>();
        m_langMemory->setName(QStringLiteral("Lang_textMemory"));
        m_langMemory->addField(QStringLiteral("Kod"), FieldType::Integer);
        // The order of the addField calls is the order in which Get_Lang_Text_To_Local_MemDatabase
        // builds its rows: kod, the languages, form, type, object. A change here must be made
        // there too.
        for (const QString& code : kLangColumns) m_langMemory->addField(QStringLiteral("Lang_") + code, FieldType::String);
        m_langMemory->addField(QStringLiteral("Lang_FormName"), FieldType::String);
        m_langMemory->addField(QStringLiteral("Lang_Object_Type"), FieldType::String);
        m_langMemory->addField(QStringLiteral("Lang_Object"), FieldType::String);
    }
    return m_langMemory.get();
}

void ReloadLangSettings(TDM& dm)
{
    // Nothing is read here; the next LangInForce call sees the flag and queries _setup again.
    dm.m_langLoaded = false;
}

// Returns the code of the language to show, kept in the data module and read again after a reload
// request or when another user has logged in.
QString LangInForce(TDM& dm)
{
    if (!dm.m_langLoaded || dm.m_langUser != MT().UserId) {
        auto q = dmsql::tempQuery(dm.ZConnection, QStringLiteral("LangSettingsSQL"),
                                                          QStringLiteral("SELECT lang, multilangmode FROM _setup WHERE userid = $1"),
                                                          {MT().UserId});
        q->open();
        // The defaults are set before the row is examined, so a user without a _setup row gets
        // Hungarian. With multilangmode 1 a lang of "00000409" is taken over; with 0 the code
        // stays "0000040E".
        dm.m_langCode = kHungarian;
        dm.m_multiLang = false;
        if (!q->isEmpty()) {
            const QString lang = q->field(0).asString().trimmed().toUpper();
            dm.m_multiLang = q->field(1).asInteger() == 1;
            // Only the languages lang_text has a column for; any other
            // reads the program's own Hungarian texts.
            if (dm.m_multiLang && kLangColumns.contains(lang)) dm.m_langCode = lang;
        }
        // Recorded last: if the query throws, the old user and flag remain and the next call asks
        // again.
        dm.m_langUser = MT().UserId;
        dm.m_langLoaded = true;
    }
    return dm.m_langCode;
}

void dmsql::insertLangRow(platform::db::Connection& conn, const QString& formName, const QString& type,
                          const QString& object, const QString& hungarian)
{
    // One row per (form, object, type): two workstations meeting the same
    // new key add it once, and a blanked translation is not added again.
    // A text longer than the column is stored cut; the caller still shows
    // it whole. ('?\?\?' is "???": written so, it reads as no trigraph.)
    static const QString sql = QStringLiteral(
        "INSERT INTO lang_text (lang_0000040e, lang_00000409, lang_00000407, lang_formname, lang_object_type, "
        "lang_object) VALUES ($1, '?\?\?', '?\?\?', $2, $3, $4) "
        "ON CONFLICT (lang_formname, lang_object, lang_object_type) DO NOTHING");
    // Only the Hungarian text is cut to the column width; form, type and object go in unshortened,
    // as they make up the key.
    const QVariantList params{hungarian.left(kTextWidth), formName, type, object};
    if (conn.inTransaction()) {
        // Inside the caller's transaction a failed insert must not spoil it.
        platform::db::Savepoint sp(conn);
        conn.execPrepared(sql, params);
        sp.release();
    } else {
        conn.execPrepared(sql, params);
    }
}

// Reads one text from the open in-memory copy or else from lang_text. The database path empties
// text when there is no row, while the in-memory path leaves it unchanged, so callers should pass
// in an empty string.
void LangService::GetLangAll(const QString& formName, const QString& object, QString& text, const QString& type)
{
    // Looks at the member directly, because Lang_textMemory() would create the table merely to be
    // asked whether it is open.
    if (m_dm.m_langMemory && m_dm.m_langMemory->isActive()) {
        m_dm.GetLangAll_Local(formName, object, text, type);
        return;
    }
    const QString column = QStringLiteral("Lang_") + LangInForce(m_dm);
    TZQuery* q = m_dm.Lang_textZQuery();
    // The query is kept between calls and may still hold the previous result, so it is closed
    // before the new parameters are set.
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
        text = m->fieldByName(QStringLiteral("Lang_") + LangInForce(*this)).asString();
}

void LangService::GetLangText(const QString& formName, const QString& key, QString& text, const QString& defaultText)
{
    // Without a default there is nothing to store or show, and text keeps what the caller had in
    // it.
    if (defaultText.isEmpty()) return;
    QString found;
    GetLangAll(formName, key, found, QStringLiteral("TEXT"));
    // Empty means either no row or a blank translation. The insert adds the missing row and does
    // nothing for an existing one, and in both cases the default is shown. The lookup comes before
    // the language test, so Hungarian users fill the table too.
    if (found.isEmpty()) {
        dmsql::insertLangRow(m_dm.ZConnection, formName, QStringLiteral("TEXT"), key, defaultText);
        found = defaultText;
    }
    // Hungarian users always see the program's own text.
    text = LangInForce(m_dm) != kHungarian ? found : defaultText;
}

// Works as a switch: with a filled copy the call closes it and lookups go back to the database;
// otherwise it loads the whole of lang_text. An open but empty table is loaded again.
void TDM::Get_Lang_Text_To_Local_MemDatabase()
{
    platform::db::MemTable* m = Lang_textMemory();
    if (m->isActive() && m->recordCount() > 0) {
        m->close();
        return;
    }
    Startup.StatusLine(QStringLiteral("Nyelvi fájl megnyitása..."));
    try {
        platform::db::Transaction tr(ZConnection);
        dmsql::BusyCursor busy;
        auto q = dmsql::tempQuery(ZConnection, QStringLiteral("Lang_TextSQL"),
                                                      QStringLiteral("select *\n   from lang_text\n   order by Lang_FormName, Lang_Object, "
                                                                     "Lang_Object_Type"));
        q->open();
        // The table may already be open without rows, so it is opened only if needed and then
        // emptied before the rows are added.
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
            // The division runs only inside the loop, so an empty lang_text cannot divide by zero.
            // Row 50 of 200 shows 25%.
            Startup.StatusLine(QStringLiteral("Nyelvi fájl feldolgozása: ")
                               + QString::number(qRound(done * 100.0 / total)) + u'%');
        }
        m->enableControls();
        tr.commit();
        Startup.StatusLine(QString());
    } catch (const std::exception&) {
        // The error may come before disableControls or after enableControls, so the state is
        // checked to keep the two calls paired.
        if (m->controlsDisabled()) m->enableControls();
        Startup.StatusLine(QString());
        IniFunct::ShowBox(QStringLiteral("Hiba a lokális nyelvi fájl lértehozásakor!"), IniFunct::DialogCaption());
    }
}

void LangService::GetLangKeyInfo(const QString& keyCode, TLangKeyInfo& info)
{
    // Cleared first, so an empty or unknown code gives back a blank record and not the values of
    // an earlier call.
    info = TLangKeyInfo{};
    // No language (a print in Hungarian only): no row has an empty code, the
    // languages window refuses one, so there is nothing to ask.
    if (keyCode.isEmpty()) return;
    auto q = dmsql::tempQuery(m_dm.ZConnection, QStringLiteral("GetLangKeyInfoSQL"),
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

// Gives the phrase numbered orderField in the language named by column, such as "Lang_0000040E".
// The text is left empty when the language, the row or the column is not found.
void LangService::GetBizonylat_nyelvInfo(int orderField, const QString& column, QString& text)
{
    text.clear();
    // The column must name a document language of lang_key.
    QString known;
    // Upper and lower case are treated alike. The test also keeps other columns of
    // bizonylat_nyelv, such as order_field, from being read through this method.
    dmsql::GetSQLResult(m_dm.ZConnection, QStringLiteral("SELECT key_code FROM lang_key WHERE lower('lang_' || key_code) = lower($1) LIMIT 1"),
                        known, {column});
    if (known.isEmpty()) return;
    if (!m_dm.m_bizonylatNyelv) {
        m_dm.m_bizonylatNyelv = dmtopic::keptQuery(m_dm.ZConnection, QStringLiteral("Bizonylat_nyelvZQuery"),
                                                   {QStringLiteral("select * from bizonylat_nyelv")});
        m_dm.m_bizonylatNyelv->setPingServerBeforeOpen(MT().PingBeforeOpen);
    }
    // Opened once and left open, so later calls only search the rows already fetched; this method
    // does not pick up changes made to the table meanwhile.
    if (!m_dm.m_bizonylatNyelv->isActive()) m_dm.m_bizonylatNyelv->open();
    if (!m_dm.m_bizonylatNyelv->locate(QStringLiteral("order_field"), orderField)) return;
    // A language can be listed in lang_key without a column of its own in bizonylat_nyelv;
    // findField then gives null and the text stays empty.
    if (const auto* f = m_dm.m_bizonylatNyelv->findField(column)) text = f->asString();
}

// ---- The data module's language texts are LangService's ---------------------------

LangService langOf(TDM& dm)
{
    return LangService(dm);
}

// The service calls back into GetLangAll_Local and not into this method, so the two do not call
// each other in a circle.
void TDM::GetLangAll(const QString& formName, const QString& object, QString& text, const QString& type)
{
    langOf(*this).GetLangAll(formName, object, text, type);
}

void TDM::GetLangText(const QString& formName, const QString& key, QString& text, const QString& defaultText)
{
    langOf(*this).GetLangText(formName, key, text, defaultText);
}

void TDM::GetLangKeyInfo(const QString& keyCode, TLangKeyInfo& info)
{
    langOf(*this).GetLangKeyInfo(keyCode, info);
}

void TDM::GetBizonylat_nyelvInfo(int orderField, const QString& column, QString& text)
{
    langOf(*this).GetBizonylat_nyelvInfo(orderField, column, text);
}
