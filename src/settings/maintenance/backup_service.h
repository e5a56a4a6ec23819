#pragma once

// Backup and restore of the firm's database with PostgreSQL's own pg_dump and
// pg_restore, run with argument lists (never through a shell) and the
// password only in the child's environment.
//
// A backup is written as "<name>.part" (owner-only) and renamed over the
// chosen name when pg_dump ends well, so a failed dump never leaves a file
// under that name and an older backup stays whole until then. Backups hold
// the whole firm: only an administrator (or a user given the menu item) makes
// one, only an administrator restores. A restore never
// empties the live database: the file is checked first, a safety backup is
// made, the archive is loaded into a new database "<db>_visszatoltes" and
// checked there, and only then the live database is renamed aside
// ("<db>_elotte_<yyyyMMdd_HHmmss>", kept) and the new one takes its name. A
// failure drops the new database and leaves the live one as it was.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/db/connection.h"

class TDM;

namespace settings {

// How a run of one of the tools ended.
struct ToolRun {
    bool started = false;
    int exitCode = -1;
    bool cancelled = false;
    QString output; // what the tool wrote (its messages), for the log
    bool ok() const { return started && !cancelled && exitCode == 0; }
};

struct RestoreResult {
    QString oldDatabase; // the live database's new name, kept
    QString safetyBackup;
};

class BackupService {
public:
    // `binDir`: the folder of pg_dump and pg_restore (IniFunct::PgBinDir()).
    BackupService(TDM& dm, QString binDir);

    // "V" + version + "_" + the date in the short date format with blanks
    // removed and "." replaced by "_" + ".backup", in `folder`.
    static QString defaultFileName(const QString& folder, const QString& version, const QDate& today,
                                   const QString& shortDateFormat = QStringLiteral("yyyy.MM.dd."));
    // The archiving item's file: the owner's tax number + the default name,
    // in the temporary folder.
    static QString archiveFileName(TDM& dm, const QString& version, const QDate& today);
    // One leading and one trailing double quote removed.
    static QString stripQuotes(const QString& name);

    // A typed name (quotes stripped) as an absolute path; empty for none.
    static QString absoluteFile(const QString& name);
    // The refusal that names the database role's missing right.
    static QString restoreRightText(const QString& role, const QString& database);

    // Refuses (platform::UserError) a user who is neither an administrator
    // (read from the database) nor holds the menu item `menuItem`.
    void requireBackupRight(const QString& menuItem);
    // The right checked, then pg_dump -F c -b -v into "<file>.part" (created
    // new and owner-only by this program, handed to pg_dump open), renamed
    // over `file` on exit 0; the part file is removed otherwise.
    ToolRun backup(const QString& file, const QString& menuItem = QStringLiteral("Ments1"));
    // Whether the login may create and rename databases (the restore's road).
    bool loginMayRestore();
    // The box text of a backup's outcome.
    static QString backupMessage(const ToolRun& run);

    // Refuses (platform::UserError) what a restore may not start with: a user
    // who is no superuser (read from the database), a login without the
    // right to create databases (the refusal names it), a left-over
    // "<db>_visszatoltes", a missing or unreadable file (pg_restore --list),
    // a typed database name other than the live one, another workstation's
    // session on the database, a login that may not create and rename
    // databases. Nothing is changed.
    void checkRestore(const QString& file, const QString& typedDatabase);
    // The whole restore (checks included). Throws platform::UserError when
    // refused or failed; the live database is then as it was.
    RestoreResult restore(const QString& file, const QString& typedDatabase);

    // Asked between the waits of a running tool: true ends the child.
    void setCancelCheck(std::function<bool()> check) { m_cancel = std::move(check); }
    // Called while a tool runs (a window keeps its events going).
    void setWaitHook(std::function<void()> hook) { m_wait = std::move(hook); }
    // The maintenance database the renames run on ("postgres").
    void setMaintenanceDatabase(const QString& name) { m_maintenanceDb = name; }
    // A clock for the names of the kept database and the safety backup.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    static QString restoredName(const QString& database) { return database + QStringLiteral("_visszatoltes"); }
    static QString successMessage();

private:
    ToolRun dump(const QString& file);
    bool userIsSuperuser();
    ToolRun runTool(const QString& program, const QStringList& args, int outputFd = -1);
    QStringList connectionArgs() const;
    QStringList otherSessions();
    void dropRestored(platform::db::Connection& admin, const QString& name);

    TDM& m_dm;
    QString m_binDir;
    platform::db::ConnectionParams m_params;
    QString m_maintenanceDb = QStringLiteral("postgres");
    std::function<bool()> m_cancel;
    std::function<void()> m_wait;
    std::function<QDateTime()> m_now;
};

} // namespace settings
