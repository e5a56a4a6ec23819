#pragma once

// The three runs of the accounting export: the double-entry files packed
// into a zip archive, the dBase table of customer invoices copied where the
// user says, and the single-entry files packed into a zip archive. Files
// are written whole or not at all; the window only asks for the targets.

#include <functional>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "cash/accounting_export/export_selection.h"

namespace platform::db {
class Connection;
}

namespace cash {

inline const QString kFeladasTxt = QStringLiteral("FELADAS.TXT");
inline const QString kUgyfelTxt = QStringLiteral("UGYFEL.TXT");
inline const QString kSzamlaTxt = QStringLiteral("SZAMLA.TXT");
inline const QString kVevoTxt = QStringLiteral("VEVO.TXT");
inline const QString kRlbTable = QStringLiteral("RLB_FELADAS.dbf");

// What the runs show while they work (the program's progress window).
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // A new pass: its heading and record count.
    virtual void start(const QString& heading, int count) = 0;
    // After each record.
    virtual void step(int position) = 0;
    // At the end of the run.
    virtual void finish() = 0;
};

inline const QString kSzamlakHeading = QStringLiteral("Számlák feladása ...");
inline const QString kPartnerekHeading = QStringLiteral("Partnerek feladása ...");

class AccountingExport {
public:
    // `folder`: where the files are built (the program's temporary folder),
    // with or without a trailing '/'.
    AccountingExport(platform::db::Connection& conn, QString folder);

    void setProgress(ExportProgress* progress) { m_progress = progress; }
    // Warnings only for a window on screen; refusals always.
    void setInteractive(bool on) { m_interactive = on; }

    // The refusals of the settings, before anything is asked or written
    // (throw platform::UserError).
    static void CheckDoubleEntry(const ExportSettings& s);
    void CheckSingleEntry(const ExportSettings& s);
    static void CheckDbase(const ExportSettings& s);

    // FELADAS.TXT and UGYFEL.TXT into the folder, then packed into `archive`.
    // Stores the firm's code in the owner row first.
    void RunDoubleEntry(const ExportSettings& s, const QString& archive);
    // SZAMLA.TXT and VEVO.TXT into the folder, then packed into `archive`.
    void RunSingleEntry(const ExportSettings& s, const QString& archive);
    // RLB_FELADAS.dbf in the folder (its header dated `headerDate`); the
    // table's path.
    QString BuildDbase(const ExportSettings& s, const QDate& headerDate);
    // Copies the table to `target`; an existing file is replaced only when
    // the user says so. True when copied.
    bool CopyDbase(const QString& table, const QString& target);

    QString path(const QString& fileName) const;

    // Packs those of `files` that exist, under their bare names, into
    // `archive` (deflate level 9), replacing it whole. Throws std::runtime_error
    // with the reason when the archive cannot be written.
    static void PackArchive(const QStringList& files, const QString& archive);

private:
    void progressStart(const QString& heading, int count);
    void progressStep(int position);
    void progressFinish();
    // Packs the files; a failure is shown and the text files stay.
    void pack(const QStringList& files, const QString& archive);
    void warnTruncatedCodes(const QList<int>& codes, int digits, bool suggestLong);

    platform::db::Connection& m_conn;
    QString m_folder;
    ExportProgress* m_progress = nullptr;
    bool m_interactive = false;
};

} // namespace cash
