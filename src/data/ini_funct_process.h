#pragma once

// Other programs and the machine around the program: starting programs and
// waiting for them, opening files and addresses with the desktop's program,
// counting running programs, the local database server kept in the user's
// data folder, autostart entries, the checked download of the maker's
// updater, and small file, path and sound helpers.
//
// Programs always start from a program path and an argument list, never
// through a shell: an argument reaches the program exactly as given, spaces,
// quotes and ";" included.

#include <functional>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "data/ini_funct_env.h"

class QNetworkAccessManager;

namespace IniFunct {

// --- Processes ---------------------------------------------------------------------

// The exit code reported for a program that still runs (callers compare with it).
inline constexpr int kStillActive = 259;
// RunStartBat's answer when the program could not be started.
inline constexpr int kCouldNotStart = 126;
// RunProcess's answer for a program that ended by a signal (a crash).
inline constexpr int kEndedAbnormally = 255;

// Starts `program` with `arguments` in `workingFolder` (empty: the current
// folder). −1 when it cannot start. With `wait` it waits (the windows stay
// responsive meanwhile) and answers the exit code; without, kStillActive
// while it runs.
int RunProcess(const QString& program, const QStringList& arguments, const QString& workingFolder, bool wait);
// RunProcess in the program's current folder.
int RunProcessHere(const QString& program, const QStringList& arguments, bool wait);
// Runs `program` with `arguments` in `folder` and waits for it: its exit
// code, or kCouldNotStart when it could not start (a missing folder
// included). `hidden` has no meaning here: no console window is made.
int RunStartBat(const QString& folder, const QString& program, const QStringList& arguments, bool hidden);
// Opens a file, folder or address with the desktop's program for it
// (xdg-open). A text without a scheme is a path, made absolute. False when
// the opener could not be started.
bool ShellOpen(const QString& pathOrAddress);
// How many running processes have `program` as their program file's name
// or full path (case ignored), read from /proc.
int CountRunningProcesses(const QString& program);

// --- The local database server -------------------------------------------------------

// PostgreSQL 15's programs, as installed by the distribution.
QString PgBinDir();
// The local server's folder, with a trailing '/': "pgsql/" in the user's data
// folder, with the cluster in "data" and the server log "pg.log". When the
// program runs as root, the server runs as the "postgres" system user; if
// that user cannot reach root's data folder, the folder is "Lumaro/pgsql/"
// in the postgres user's home instead.
QString LocalPgFolder();
// Whether the host setting means this machine: "localhost" (any case) or
// "127.0.0.1".
bool IsLocalServerHost(const QString& host);

// Hooks of the server start: the small window shown meanwhile (the shell
// wires it), the test connection and the wait between the tries (tests).
// They live in the program's services object (app::services().localServer).
struct LocalServerHooks {
    std::function<void(bool visible)> window;
    std::function<bool()> testConnect;
    std::function<void(int ms)> wait;
};

// Reads the settings again; when the host is this machine and the server
// programs are installed, starts the local server (making the cluster first
// when there is none) on the settings' port, listening on the loopback only,
// and waits for a test connection (up to 11 tries 500 ms apart); the last
// failure shows "A szerver indítása sikertelen, kérem szóljon a
// rendszergazdájának.". True when a test connection succeeded; false also
// when there was nothing to start.
bool StartLocalPgServer();
// Stops the local server under the same two conditions (settings not read
// again, no window).
// Left running while other programs have sessions on it.
void StopLocalPgServer();
// The tries of the start: up to `tries` times wait `stepMs`, then try a test
// connection; true at the first success.
bool WaitForLocalServer(const std::function<bool()>& testConnect, const std::function<void(int)>& wait,
                        int tries = 11, int stepMs = 500);

// --- Registry, autostart and .NET ------------------------------------------------------
// There is no registry and no .NET here: these answer empty.

QVariant ReadRegistryValue(const QString& root, const QString& key, const QString& valueName);
QString GetProgramFilesDir();
QString GetApplicationPath(const QString& name);
QString GetFileTypeOpenCommand(const QString& extension);
QStringList GetKeyboardLayouts();
QString GetDotNetKeyVersion(const QString& key);
QString GetDotNetVersion();
// Nothing to download on this system: false.
bool DownloadDotNet452();

// Autostart entries are desktop files "<name>.desktop" in the user's
// autostart folder (~/.config/autostart). Writing needs a plain file name
// and an existing program file; any failure gives false or an empty text.
bool SetAutostartEntry(const QString& name, const QString& programPath);
bool DeleteAutostartEntry(const QString& name);
QString GetAutostartEntry(const QString& name);

// --- The updater ---------------------------------------------------------------------

// The updater's path on the maker's web server and the detached signature the
// maker publishes beside it: 64 bytes, Ed25519 over the program's bytes (see
// README, "Signing the updater").
inline const QString kUpdaterPath = QStringLiteral("/tarvonic%20r.%202007/update/updater_files/updater.exe");
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// The maker's public key (32 bytes) the updater's signature is checked
// against; built into the program, never read from a setting.
QByteArray UpdaterPublicKey();

// Why the updater did not start: no signature published, or one that does
// not match the program or the maker's key.
QString UpdaterSignatureMissingText();
QString UpdaterSignatureWrongText();

enum class CheckedDownload { Ok, NotHttps, DownloadFailed, SignatureMissing, SignatureWrong, WriteFailed };

// Downloads `url` and the signature published at `url` + kSignatureSuffix and
// writes the program to `target` (mode 0700) only when the signature is the
// one `publicKey` made over exactly these bytes. With `requireHttps`, an
// address that is not https:// downloads nothing. `progress` follows the
// program's own download.
CheckedDownload DownloadCheckedProgram(QNetworkAccessManager& client, const QString& url, const QString& target,
                                       bool requireHttps = true, const DownloadProgress& progress = {},
                                       const QByteArray& publicKey = UpdaterPublicKey());

// Downloads the updater from the maker's web server into the data folder,
// checks it and starts it without waiting; true when it started (the caller
// then disconnects and ends the program). A wrong or missing signature runs
// nothing and says so; a failed download returns false without a message.
// `progress` follows the download (the shell's download window).
bool DownloadUpdater(const DownloadProgress& progress = {});
// The same from any address (tests use a local one over plain HTTP, and a
// key pair of their own in place of the maker's: `publicKey` is for them).
bool DownloadUpdaterFrom(const QString& url, bool requireHttps, const DownloadProgress& progress = {},
                         const QByteArray& publicKey = UpdaterPublicKey());

// --- Files, paths, sound ------------------------------------------------------------

// "$/x" (or "$\x") -> the program folder + "x"; other paths unchanged.
QString ExpandExeDirPath(const QString& path);
// Paths have no short form here: the path itself.
QString GetShortPath(const QString& path);
// A new empty file in the temporary folder, "TMP" + a unique part, with the
// given extension ("." added when missing); its path.
QString GetTempFileNameExt(const QString& extension);
// The file's size in bytes, −1 when missing; with `inKB` divided by 1024,
// then 0 for a missing file.
qint64 GetFileSize(const QString& path, bool inKB);
QStringList GetFontNames();

// The network adapters' addresses as "aa-bb-cc-dd-ee-ff", without the
// all-zero one.
inline QStringList MacAddressList;
bool GetMacAddresses();

// The desktop's beep (frequency and duration have no meaning here).
void BeepSound(int frequency, int durationMs);
// There is no PC speaker to drive: these do nothing (callers switch the
// speaker off after a tone).
void SpeakerOn(int frequency);
void SpeakerOff();

} // namespace IniFunct
