#pragma once

// The data module's windows as its rules see them. The rules never include a
// window: they call these seams, which the window library (data/windows)
// fills when a program links it (the library's install source does it before
// main). A program without windows (a rules-only test, a batch tool) runs
// with the seams empty: no splash, no progress window, and a question only a
// window can ask is answered as if the user had cancelled it.

#include <functional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;
struct TAddNew_szallitoi_szamla_dlgValues;
struct Tmpl_valaszto_dialogusValues;

// The values the connection window edits.
struct TConnectValues {
    QString PublicIP;
    QString Host;
    QString Database;
    QString Protocol;
    QString User;
    QString Password;
    QString Port;
};

// The start-up splash as the data module reports to it.
class StartupSplash {
public:
    virtual ~StartupSplash() = default;
    // The database line under the version.
    virtual void SetDatabase(const QString& database, const QString& host) = 0;
    // A start-up step: its text, and the bar moves on by one.
    virtual void IncProgress(const QString& text) = 0;
    // A detail of the step (empty clears it).
    virtual void SetTableName(const QString& text) = 0;
    // The status of a long operation: the splash shows itself if hidden.
    virtual void ShowStatus(const QString& text) = 0;
};

// What the user chose in the storno dialog.
struct SztornoValasz {
    bool penzugy = true; // the financial records are cancelled too
    bool jelen = false;  // the storno is dated today, not with the original's dates
    QString ok;          // the reason
};

namespace dmwindows {

struct Windows {
    // The connection attempts' progress window: each failed attempt (1, 2, ...).
    std::function<void(TDM& dm, int attempt)> connectAttempt;
    // ... and the end of the attempts.
    std::function<void(TDM& dm, bool connected)> connectDone;
    // The connection settings window after a failed connection: true and the
    // values changed when the user wants another attempt.
    std::function<bool(TDM& dm, TConnectValues& values)> connectSettings;
    // The storno dialog of a document shown as `szam` (with the reason of a
    // wrong storno, when there was one): true and the answer when accepted.
    std::function<bool(TDM& dm, const QString& szam, const QString& tevesOk, SztornoValasz& valasz)> sztorno;
    // The same for the cancelling of a single-unit deed: the reason.
    std::function<bool(TDM& dm, const QString& szam, const QString& tevesOk, QString& ok)> szEgytekOkirat;
    // The supplier-invoice number and date of a new receipt.
    std::function<bool(TDM& dm, TAddNew_szallitoi_szamla_dlgValues& values)> szallitoiSzamla;
    // The label print choice.
    std::function<bool(Tmpl_valaszto_dialogusValues& values, TDM& dm)> mplValaszto;
    // After a reconnect: the queries of the windows on screen anew.
    std::function<void(TDM& dm)> reopenWindowQueries;
    // The printers installed on this machine, and the default one.
    std::function<QStringList()> printerNames;
    std::function<QString()> defaultPrinter;
    // An error of the program-wide formula evaluator, in a box of its own.
    std::function<void(const QString& message)> formulaError;
    // The stand-in of the unit register window: the index of the unit
    // chosen among the texts, -1 for none.
    std::function<int(const QStringList& egyedek)> egyedLista;
};

// The seams in use (empty ones until the window library fills them).
Windows& windows();

} // namespace dmwindows
