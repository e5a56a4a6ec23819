#pragma once

// The workstation's own settings: the connection file "Lumaro.ini" and the
// machine file "Lumaro_machine_sp.ini", read into the one settings record
// IniFunct::MainTable, and the command line.
//
// Folders: the per-user settings folder is $XDG_CONFIG_HOME/Lumaro/
// (~/.config/Lumaro/); both files are always written there. The connection
// file is read from there, else from the program folder; the machine file
// from there, else from the system's configuration folders (/etc/xdg/Lumaro/).
// Data the program writes (the "FRX" templates, the save folder, the log)
// lives in the data folder $XDG_DATA_HOME/Lumaro/ (~/.local/share/Lumaro/),
// never beside the program.

#include <array>

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace IniFunct {

struct Tspecialis_kiegeszitesek {
    QString tetel_kereses_sor2;
    QString GLS_import_konyvtar;
    QString MPL_import_konyvtar;
    QString MPL_szolgaltatasok;
    QString expressone_import_konyvtar;
    QString szamla_archivalas;
};

// Where the maker's services are. The information database's address values
// default to the ones the program has always used; its password and the
// trade-card credential come from the file only; the web addresses have no
// default (an empty one makes its look-up fail at once). Section [Maker] of
// the connection file; read only, never written.
struct TMakerSettings {
    QString InfoHost;
    int InfoPort = 65432;
    QString InfoDatabase = QStringLiteral("ZidaZavaze_Data");
    QString InfoUser = QStringLiteral("ZidaZavazeUser");
    QString InfoPassword; // from the file only; no value in the program
    QString WebServer;      // "https://host": echo page, help pages, downloads
    QString EchoService;    // address of the public IP-echo page
    QStringList HostedServers; // the hosted database servers (port 65432)
    QString HostedServer;   // offered by the connection window's default button
    QString SupportPhone;   // shown in the connection window's note
    QString ProxyTestUrl;   // a public page that proves a proxy works
    QString MnbService;     // the central bank's rate service; empty: the bank's own
    // The sender's credential and tax number of the trade-card request.
    QString TradeCardPassword; // from the file only; no value in the program
    QString TradeCardVatNumber = QStringLiteral("77526812");
};

struct TMainTable {
    // Printers of the machine file
    QString Printer, PrinterKomissio, PrinterNyugta, PrinterPDF, PrinterCimke;
    QString PrinterSzamla, PrinterSzamlaFormat, PrinterSzamla_multi;
    QString PrinterSzamla1, PrinterSzamla2, PrinterSzamla3, PrinterSzamla4, PrinterSzamla5;
    QString PrinterSzallito, PrinterSzallito_multi;
    QString PrinterSzallito1, PrinterSzallito2, PrinterSzallito3, PrinterSzallito4, PrinterSzallito5;
    QString PrinterSzamla_MATRIX, PrinterSzallito_MATRIX, PrinterBoritek;
    int BoritekHelye = 0;
    int BoritekTalca = 0;
    // The language of the program's texts
    QString LangCode;
    // Highlighted rows of forms and documents; whether documents print
    int Nyomtatvany_sorkiemeles = 0;
    int Bizonylat_sorkiemeles = 0;
    int BizPrint = 0;
    // The firm's special extensions
    Tspecialis_kiegeszitesek specialis_kiegeszitesek;
    // The save folder and the version last tested
    QString SaveDir;
    QString TestedVersion;
    // From the maker's information database
    QString LastVersion;
    int RequiredVersion = 0;
    QDateTime LastVersionDate;
    QDateTime NextVersionDate;
    // Help window
    int HelpPosLeft = 0, HelpPosTop = 0, HelpWidth = 0, HelpHeight = 0, HelpMainWidth = 0, HelpMainHeight = 0;
    // Network identity, presence, login state
    QString PublicIP;
    QString LocalHostName;
    QString LocalIP;
    QDateTime LastSign;
    bool LoggedIn = false;
    // The logged user
    QString UserId;
    int UserKod = 0;
    QString UserNev;
    int UserSuperuser = 0;
    // The connection
    QString Host, Protocol, Database, User, Password, Port;
    // The database link's encryption ([DataBase] SslMode, libpq's sslmode:
    // prefer, require, verify-ca, verify-full) and the root certificate the
    // server's certificate is checked against ([DataBase] SslRootCert).
    QString SslMode = QStringLiteral("prefer");
    QString SslRootCert;
    // The connection file was read and has no Password key: the program does
    // not start (it holds no password of its own to fall back on).
    bool DatabasePasswordMissing = false;
    // Internet reached; the placeholder categories of the item types
    bool InternetOk = false;
    std::array<int, 6> UresFajtaKod{};
    // Tracing of the SQL statements
    int SqlDebug = 0;
    // The tax-form program and the export and archive folders
    QString abev_inditofajl;
    QString abev_import_konyvtar;
    QString szamla_archiv_konyvtar;
    // The server is pinged before a query opens
    bool PingBeforeOpen = false;
    // Automatic jobs
    int folyamatos_ping = 0;
    int komissio_forditas_automatikusan = 0;
    int cimke_aut_nyomtatas = 0;
    int komissiopolckezelesraktar = 0;
    int autnyomtatottcimkesablonkod = 0;

    TMakerSettings Maker;
};

// The one settings record every unit reads and writes.
inline TMainTable MainTable;
// The command-line parameters in upper case, in the order given.
inline QStringList ParamList;
// The 27 EU member states' country codes.
inline QStringList EUCountryCodes;
// The printer reports print on: `Printer` when installed, else the default.
inline QString ReportPrinter;

inline const QString ConnectionFileName = QStringLiteral("Lumaro.ini");
inline const QString MachineFileName = QStringLiteral("Lumaro_machine_sp.ini");

// Folders, each with a trailing '/'.
QString ExeDir();              // the program folder (read only)
QString UserSettingsDir();     // per-user settings folder
QString DataDir();             // per-user data folder
// For tests and relocated installs: where ExeDir() points (empty: the
// program file's folder).
void SetExeDir(const QString& folder);

// "Hiányzó beállítás: …": the connection file, section and key of a password
// setting that is not given.
QString MissingSettingMessage(const QString& section, const QString& key);
// The same for a setting of the named file.
QString MissingSettingMessageIn(const QString& file, const QString& section, const QString& key);

// Reads only TestedVersion and the DataBase keys (and [Maker]) of the
// connection file and applies the hosted-server rule. Always true.
bool ReadDatabaseSettings();
// Reads both files completely; false when one of them failed to load (a box
// names it, the other file is still read).
bool ReadSettings();
// Writes the record into the per-user folder. Throws std::runtime_error when
// a file cannot be written.
bool WriteSettings();
// Empties ParamList and fills EUCountryCodes.
void InitGlobalLists();
// ParamList from the program's arguments (without the program itself).
void ReadCommandLine();
void ReadCommandLine(const QStringList& arguments);
// Whether `sw` ("/PING") was given.
bool HasParam(const QString& sw);

// ReportPrinter from MainTable.Printer and the installed printers.
void SelectReportPrinter();

} // namespace IniFunct
