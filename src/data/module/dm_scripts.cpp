// Update scripts delivered with the program and the check of the program's
// version against the database and the maker's newest release.

#include <algorithm>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include "data/dm.h"
#include "data/update_scripts.h"
#include "data/presence.h"
#include "data/sql_helpers.h"
#include "data/module/dm_seams.h"
#include "data/module/dm_sql_internal.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_log.h"
#include "data/message_box.h"
#include "platform/db/transaction.h"


using dmsql::MT;
using platform::db::Connection;
using platform::db::Result;

namespace {

// Serialises the script runs of workstations starting at the same time;
// the number is this program's own (pg_advisory_lock key space).
constexpr qlonglong kScriptLockKey = 7104105;

const QStringList kRecordedUnrun = {QStringLiteral("update_7.55#1.sql"), QStringLiteral("update_7.65#1.sql")};

struct ScriptName {
    bool parsed = false;
    qlonglong major = 0;
    QString minor;
    qlonglong serial = 0;
    QString name;
};

ScriptName parseScriptName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^update_(\\d+)\\.(\\d+)#(\\d+)\\.sql$"),
                                       QRegularExpression::CaseInsensitiveOption);
    ScriptName s;
    s.name = name;
    const auto m = re.match(name);
    if (m.hasMatch()) {
        s.parsed = true;
        s.major = m.captured(1).toLongLong();
        s.minor = m.captured(2);
        s.serial = m.captured(3).toLongLong();
    }
    return s;
}

// Version order: the part before the dot as a number, the part after it as
// decimal places (7.55 before 7.6, as 7.5.5 before 7.6), then the serial as
// a number (#2 before #10); names of another form last, by name.
bool scriptBefore(const ScriptName& a, const ScriptName& b)
{
    if (a.parsed != b.parsed) return a.parsed;
    if (!a.parsed) return a.name < b.name;
    if (a.major != b.major) return a.major < b.major;
    const int w = int(std::max(a.minor.size(), b.minor.size()));
    const QString am = a.minor.leftJustified(w, u'0'), bm = b.minor.leftJustified(w, u'0');
    if (am != bm) return am < bm;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.name < b.name;
}

QDateTime asMoment(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

bool askDownload()
{
    return IniFunct::ShowBox(QStringLiteral("Kezdődhet a program frissítése internetről?"),
                           QStringLiteral("Frissítés letöltése"),
                             platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No)
           == platform::ui::DialogButton::Yes;
}

QString& programVersionOverride()
{
    static QString v;
    return v;
}

} // namespace

void TStartupReport::StatusLine(const QString& text)
{
    m_status = text;
    if (m_splash) m_splash->SetTableName(text);
}

QString TScriptFolders::ScriptFolder() const
{
    if (!m_scriptFolder.isEmpty()) return m_scriptFolder;
    // Beside the program by default; read only: done scripts are marked in
    // _scriptlog, never deleted.
    return IniFunct::ExeDir() + QStringLiteral("database_scripts");
}

QString TScriptFolders::SchemaScriptFolder() const
{
    // Compiled in: the program folder is read only and need not hold them.
    return m_schemaScriptFolder.isEmpty() ? QStringLiteral(":/database/updates") : m_schemaScriptFolder;
}

QStringList TScriptFolders::SchemaScripts() const
{
    // Their names begin with their four-digit number: the name order is the
    // running order.
    QStringList names = QDir(SchemaScriptFolder()).entryList({QStringLiteral("*.sql")}, QDir::Files);
    std::sort(names.begin(), names.end());
    return names;
}

QString ProgramVersionText()
{
    if (!programVersionOverride().isEmpty()) return programVersionOverride();
    return IniFunct::GetExeVersion();
}

void SetProgramVersionText(const QString& version)
{
    programVersionOverride() = version;
}

void UpdateScriptService::SetNewScriptLogOK()
{
    // The script log table and its status column asked in one statement.
    const Result t = m_dm.ZConnection.exec(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM information_schema.tables WHERE table_schema = 'public' "
        "AND table_name = '_scriptlog'), "
        "EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = 'public' "
        "AND table_name = '_scriptlog' AND column_name = 'statusz')"));
    m_dm.m_scriptLogOK = t.rowCount() > 0 && t.asBool(0, 0);
    m_dm.m_scriptLogStatus = m_dm.m_scriptLogOK && t.asBool(0, 1);
}

int UpdateScriptService::FindScriptlogItem(const QString& name)
{
    if (!m_dm.m_scriptLogOK) return -2;
    auto q = dmsql::tempQuery(m_dm.ZConnection, QStringLiteral("FindScriptlogItemSQL"),
                                                  QStringLiteral("SELECT *\n  from _scriptlog\n  where script = $1\n  order by kod"), {name});
    q->open();
    if (q->isEmpty()) return -1;
    if (!m_dm.m_scriptLogStatus) return 0;
    return int(q->fieldByName(QStringLiteral("statusz")).asInteger());
}

void UpdateScriptService::AddScriptLogItem(const QString& name, int status)
{
    if (!m_dm.m_scriptLogOK) return;
    if (!m_dm.m_scriptLogStatus) {
        m_dm.ZConnection.exec(QStringLiteral("INSERT INTO _scriptlog (script) SELECT $1::text WHERE NOT EXISTS "
                                             "(SELECT 1 FROM _scriptlog WHERE script = $1)"),
                         {name});
        return;
    }
    const Result u = m_dm.ZConnection.exec(
        QStringLiteral("UPDATE _scriptlog SET statusz = $2 WHERE kod = "
                       "(SELECT kod FROM _scriptlog WHERE script = $1 ORDER BY kod LIMIT 1)"),
        {name, status});
    if (u.affectedRows() == 0)
        m_dm.ZConnection.exec(QStringLiteral("INSERT INTO _scriptlog (script, statusz) VALUES ($1, $2)"), {name, status});
}

bool UpdateScriptService::FindLogItem(const QString& muvelet, const QString& leiras)
{
    auto q = dmsql::tempQuery(m_dm.ZConnection, QStringLiteral("FindLogItemSQL"),
                                                  QStringLiteral("SELECT kod\n  from _masterlog\n  where \"muvelet\" = $1\n"
                                                                 "   and \"leiras\" = $2\n  LIMIT 1"),
                                                  {muvelet, leiras});
    q->open();
    return !q->isEmpty();
}


namespace {

// Runs one script file in one transaction; with `log` records the outcome
// (a success in the script's own transaction). True when it ran; otherwise
// `error`, when given, receives the reason.
bool startUpdateScript(TDM& dm, const QString& path, bool log, QString* error = nullptr)
{
    const QString name = QFileInfo(path).fileName();
    dm.Startup.StatusLine(QStringLiteral("Szkript fájl futtatása: ") + name);
    bool ok = false;
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + path).toStdString());
        const QString text = QString::fromUtf8(f.readAll());
        platform::db::Transaction tr(dm.ZConnection);
        dm.ZConnection.execScript(text);
        // Recorded in the script's own transaction: a start broken off
        // between the two would otherwise run the script again next time.
        if (log) scriptsOf(dm).AddScriptLogItem(name, 1);
        tr.commit();
        ok = true;
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what());
        // The server's own words for the user, without the connection's name.
        if (error) {
            const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
            *error = db ? db->message() : reason;
        }
        IniFunct::WriteLog(QStringLiteral("Szkript fájl futtatása HIBA: ") + name + QStringLiteral(": ") + reason);
    }
    if (!dm.ZConnection.autoCommit()) dm.ZConnection.setAutoCommit(true);
    if (log && !ok) scriptsOf(dm).AddScriptLogItem(name, 0);
    dm.Startup.StatusLine(ok ? QStringLiteral("Szkript fájl futtatása: ") + name + QStringLiteral(" (OK)")
              : QStringLiteral("Szkript fájl futtatása HIBA: ") + name);
    return ok;
}

} // namespace

bool& dmseam::UpdateScriptsRan()
{
    static bool ran = false;
    return ran;
}

bool UpdateScriptService::QueryingUpdateScript()
{
    dmseam::UpdateScriptsRan() = false;
    SetNewScriptLogOK();
    QStringList others;
    try {
        others = dmpresence::GetAktivKliens(m_dm.ZConnection, true);
    } catch (const platform::db::DbError& e) {
        // A database from before the presence table: nobody can be seen.
        IniFunct::WriteLog(QStringLiteral("Aktív kliensek nem kérdezhetők le: ") + e.message());
    }
    if (m_dm.m_tulajdonos) m_dm.m_tulajdonos->close();

    // The program's own schema changes. Done means run successfully: one
    // that failed runs again at the next start, since the program cannot
    // work on a schema that lacks it.
    const auto ownDone = [this](const QString& name) {
        const int status = FindScriptlogItem(name);
        return status == 1 || (status == 0 && !m_dm.m_scriptLogStatus);
    };
    QSet<QString> done; // read at once: the list grows with every release
    if (m_dm.m_scriptLogOK) {
        const Result r = m_dm.ZConnection.exec(m_dm.m_scriptLogStatus
                                              ? QStringLiteral("SELECT script FROM _scriptlog WHERE statusz = 1")
                                              : QStringLiteral("SELECT script FROM _scriptlog"));
        for (int i = 0; i < r.rowCount(); ++i) done.insert(r.asString(i, 0));
    }
    const QDir ownDir(m_dm.Scripts.SchemaScriptFolder());
    QStringList own;
    for (const QString& n : m_dm.Scripts.SchemaScripts())
        if (!done.contains(n)) own << n;

    const QDir dir(m_dm.Scripts.ScriptFolder());
    std::vector<ScriptName> scripts;
    if (dir.exists())
        for (const QString& n : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) scripts.push_back(parseScriptName(n));
    if (own.isEmpty() && scripts.empty()) return true;
    std::sort(scripts.begin(), scripts.end(), scriptBefore);

    // A workstation starting at the same moment waits here and then finds
    // the scripts recorded.
    m_dm.ZConnection.exec(QStringLiteral("SELECT pg_advisory_lock($1)"), {kScriptLockKey});
    struct Unlock {
        Connection& c;
        ~Unlock()
        {
            try {
                if (c.isConnected()) c.exec(QStringLiteral("SELECT pg_advisory_unlock($1)"), {kScriptLockKey});
            } catch (const std::exception&) {
            }
        }
    } unlock{m_dm.ZConnection};

    // Whether a script may run now: asks once when other workstations are
    // signed in; false (the connection closed) when the user declines.
    enum class Decision { Undecided, Yes, No } decision = Decision::Undecided;
    const auto mayRun = [&] {
        if (others.isEmpty()) return true;
        if (decision == Decision::Undecided) {
            IniFunct::ShowBox(
                QStringLiteral("Az új verzióra való átállás során nem lehet más kliens nem lehet aktív!\n"
                               "Jelenleg a következő felhasználók vannak a rendszerben: \n")
                    + others.join(u'\n')
                    + QStringLiteral("\n\nGondoskodjon arról, hogy a fenti felhasználók elhagyják a rendszert és "
                                     "indítsa újra a programot!"),
                QStringLiteral("Más kliensek a rendszerben."));
            decision = IniFunct::ShowBox(
                           QStringLiteral("A figyelmeztetés ellenére megpróbálja a felhasználók jelenléte mellett "
                                          "a frissítést elvégezni? (legtöbbször nincs következémnye)"),
                           QStringLiteral("Kényszerített frissítés"),
                           platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No)
                               == platform::ui::DialogButton::Yes
                           ? Decision::Yes
                           : Decision::No;
        }
        if (decision == Decision::Yes) return true;
        m_dm.ZConnection.disconnect();
        return false;
    };

    for (const QString& name : own) {
        if (ownDone(name)) continue; // another workstation ran it meanwhile
        if (!mayRun()) return false;
        QString error;
        dmseam::UpdateScriptsRan() = true;
        if (!startUpdateScript(m_dm, ownDir.filePath(name), true, &error)) {
            // Nothing after it runs, and the program does not start on a
            // schema only partly brought up to date.
            m_dm.ZConnection.disconnect();
            IniFunct::ShowBox(
                QStringLiteral("Az adatbázis frissítése nem sikerült: a(z) „%1” frissítő szkript hibát jelzett, "
                               "a módosításai visszavonásra kerültek.\n\n%2\n\n"
                               "A program a félig frissített adatbázison nem indul el. A hiba elhárítása után "
                               "indítsa újra a programot: a frissítés ettől a szkripttől folytatódik.")
                    .arg(name, error),
                QStringLiteral("Adatbázis frissítése"));
            return false;
        }
    }

    for (const ScriptName& s : scripts) {
        if (kRecordedUnrun.contains(s.name, Qt::CaseInsensitive)) {
            AddScriptLogItem(s.name, 1);
            continue;
        }
        const int status = FindScriptlogItem(s.name);
        if (status >= 0) continue; // done, or failed once: never run again
        if (FindLogItem(QStringLiteral("UpdateScript"), s.name)) {
            AddScriptLogItem(s.name, 1);
            continue;
        }
        if (!mayRun()) return false;
        dmseam::UpdateScriptsRan() = true;
        startUpdateScript(m_dm, dir.filePath(s.name), true);
    }
    return true;
}

void ReadVersionInfo(TDM& dm)
{
    try {
        if (!dm.ZConnection_info.isConnected()) dm.ZConnection_info.connect();
        const Result info =
            dm.ZConnection_info.exec(QStringLiteral("SELECT last_version, required_version FROM lm_2007_info"));
        if (info.rowCount() > 0) {
            MT().LastVersion = info.asString(0, 0);
            MT().RequiredVersion = int(info.asInteger(0, 1));
        }
        const Result d = dm.ZConnection_info.exec(
            QStringLiteral("SELECT datum FROM lm_2007_verzio WHERE last_version = $1 LIMIT 1"), {MT().LastVersion});
        if (d.rowCount() == 1)
            MT().LastVersionDate = d.isNull(0, 0) ? QDateTime::currentDateTime() : asMoment(d.value(0, 0));
        const Result n = dm.ZConnection_info.exec(
            QStringLiteral("SELECT datum FROM lm_2007_verzio WHERE last_version > $1 order by datum LIMIT 1"),
            {ProgramVersionText()});
        MT().NextVersionDate = (n.rowCount() == 0 || n.isNull(0, 0)) ? QDateTime()
                                                                    : QDateTime(asMoment(n.value(0, 0)).date(), QTime(0, 0));
    } catch (const std::exception& e) {
        // Without the maker's database only this database's own mark is
        // checked.
        IniFunct::WriteLog(QStringLiteral("A verzióinformáció nem olvasható: ") + QString::fromUtf8(e.what()));
    }
}

bool UpdateScriptService::CheckProgramVersion()
{
    m_dm.Startup.StatusLine(QStringLiteral("Verzió ellenőrzés"));
    try {
        IniFunct::ReadSettings();
        const QString program = ProgramVersionText();
        QString database;
        dmsql::GetSQLResult(m_dm.ZConnection, QStringLiteral("SELECT aktivalt_verzio FROM tulajdonos LIMIT 1"), database);
        // Versions compare as texts, character by character.
        if (QString::compare(database, program) > 0) {
            IniFunct::ShowBox(QStringLiteral("A hálózaton a program új verzióját installálták.\n"
                                           "Önnek is át kell térnie az új verzióra, a fennakadások elkerülése "
                                           "érdekében.\n\nA frissítés letöltése és aktiválása a következő ablakban "
                                           "történhet,\nvagy elérhető a következő linken keresztül:\n"),
                            QStringLiteral("Program verzió eltérés."));
            if (askDownload()) dmseam::DownloadUpdater();
            m_dm.ZConnection.disconnect();
            return false;
        }
        if (QString::compare(database, program) < 0)
            dmsql::ExecSQL(m_dm.ZConnection, QStringLiteral("UPDATE tulajdonos SET aktivalt_verzio = $1"), {program});
        if (MT().RequiredVersion == 1 && QString::compare(MT().LastVersion, program) > 0) {
            IniFunct::ShowBox(QStringLiteral("A programból egy KÖTELEZŐEN frissítendő verzió került kiadásra.\n"
                                           "Önnek is át kell térnie az új verzióra, a frissítés nagyon fontos "
                                           "változásokat tartalmaz.\n\nA frissítés letöltése és aktiválása a "
                                           "következő ablakban történhet!\n"),
                            QStringLiteral("Kötelező frissítés."));
            if (askDownload()) dmseam::DownloadUpdater();
            m_dm.ZConnection.disconnect();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("Verzió ellenőrzés hiba: ") + QString::fromUtf8(e.what()));
        return true;
    }
}

// ---- The data module's update scripts are UpdateScriptService's -------------------

UpdateScriptService scriptsOf(TDM& dm)
{
    return UpdateScriptService(dm);
}

bool TDM::QueryingUpdateScript()
{
    return scriptsOf(*this).QueryingUpdateScript();
}

void TDM::SetNewScriptLogOK()
{
    scriptsOf(*this).SetNewScriptLogOK();
}

int TDM::FindScriptlogItem(const QString& name)
{
    return scriptsOf(*this).FindScriptlogItem(name);
}

void TDM::AddScriptLogItem(const QString& name, int status)
{
    scriptsOf(*this).AddScriptLogItem(name, status);
}

bool TDM::FindLogItem(const QString& muvelet, const QString& leiras)
{
    return scriptsOf(*this).FindLogItem(muvelet, leiras);
}

bool TDM::CheckProgramVersion()
{
    return scriptsOf(*this).CheckProgramVersion();
}
