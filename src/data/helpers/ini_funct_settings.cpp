/*
 * Loads and stores the program's settings, which live in two INI files: a connection file for the
 * database, maker and add-on options, and a machine file for printers, colours, folders and help
 * window sizes. Values pass from the files into the shared MainTable and back out of it again.
 * Reading accepts several locations with the user's own folder first, while writing goes to that
 * folder. ReadSettings runs the steps in a fixed order, because later ones repair or depend on
 * values taken in by earlier ones. The rest supplies the paths, the command line switches, the
 * country code list and the choice of report printer.
 */
#include "data/ini_funct_settings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include "data/dm_windows.h"
#include "data/ini_funct_abev.h"
#include "data/message_box.h"
#include "platform/ini/ini_file.h"

namespace IniFunct {

namespace {

using platform::ini::IniFile;

// An override of the program's folder; empty means none is set and ExeDir works the folder out
// itself. It is kept with its trailing slash, so it can be returned as it is.
QString g_exeDir;

// File names are appended directly to the folders built here, so each must end in a slash:
// "/opt/x" becomes "/opt/x/", and "/opt/x/" stays unchanged. An empty path turns into "/", the
// root folder, which is why SetExeDir tests for empty text before calling this.
QString withSlash(QString p)
{
    if (!p.endsWith(u'/')) p += u'/';
    return p;
}

// A value of the machine file that must be a whole number; anything else
// stops the reading of that file.
struct BadNumber {
    QString key;
};

// Reads a decimal number and throws BadNumber when the text is not one, so "12" and " 12 " give
// 12, while "12a", a blank text or a number too large for int end the reading. The default is
// passed as text and goes through the same parsing, so it must be a valid number too.
int strictInt(const IniFile& ini, const QString& section, const QString& key, const QString& dflt)
{
    bool ok = false;
    const int v = ini.value(section, key, dflt).trimmed().toInt(&ok, 10);
    if (!ok) throw BadNumber{key};
    return v;
}

// The forgiving counterpart of strictInt: text that does not parse gives dflt, and the reading
// goes on. With dflt 1, "2" gives 2 and "abc" gives 1.
int lenientInt(const IniFile& ini, const QString& section, const QString& key, int dflt)
{
    bool ok = false;
    const int v = ini.value(section, key).trimmed().toInt(&ok, 10);
    return ok ? v : dflt;
}

// The order of the candidates is their priority. A folder that happens to have the right name is
// passed over, and an empty result means that no candidate is a file.
QString existing(const QStringList& candidates)
{
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile()) return c;
    return {};
}

// The user's own file wins over the one beside the program. WriteSettings saves into the user's
// folder, so what it saved is found first at the next reading.
QString connectionFilePath()
{
    return existing({UserSettingsDir() + ConnectionFileName, ExeDir() + ConnectionFileName});
}

// Besides the user's folder this searches the system-wide configuration folders, on Linux
// typically /etc/xdg, so one machine file can serve several users.
QString machineFilePath()
{
    QStringList candidates{UserSettingsDir() + MachineFileName};
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // Starts at 1 because Qt puts the writable location first in this list, and UserSettingsDir
    // has already supplied that one as a candidate.
    for (qsizetype i = 1; i < dirs.size(); ++i) candidates << withSlash(dirs[i]) + QStringLiteral("Lumaro/") + MachineFileName;
    return existing(candidates);
}

// mkpath also creates the missing parents, so DataDir itself comes into being here. Folders that
// already exist are no error, so both reading functions can call this each time.
void createDataFolders()
{
    QDir().mkpath(DataDir() + QStringLiteral("FRX"));
}

void readMaker(const IniFile& ini, TMakerSettings& m)
{
    const QString s = QStringLiteral("Maker");
    // A freshly built object supplies the defaults. Taking them from m instead would let values of
    // an earlier reading survive after their keys were removed from the file.
    const TMakerSettings d;
    m.InfoHost = ini.value(s, QStringLiteral("InfoHost"), d.InfoHost);
    m.InfoPort = lenientInt(ini, s, QStringLiteral("InfoPort"), d.InfoPort);
    m.InfoDatabase = ini.value(s, QStringLiteral("InfoDatabase"), d.InfoDatabase);
    m.InfoUser = ini.value(s, QStringLiteral("InfoUser"), d.InfoUser);
    // The passwords have no value in the program: only the file gives them.
    m.InfoPassword = ini.value(s, QStringLiteral("InfoPassword"));
    m.WebServer = ini.value(s, QStringLiteral("WebServer"));
    m.EchoService = ini.value(s, QStringLiteral("EchoService"));
    // Settings can be read more than once in a run, and without this the servers would pile up.
    // Blank entries are dropped and the rest trimmed: "a, ,b" gives "a" and "b".
    m.HostedServers.clear();
    for (const QString& h : ini.value(s, QStringLiteral("HostedServers")).split(u',', Qt::SkipEmptyParts))
        if (!h.trimmed().isEmpty()) m.HostedServers << h.trimmed();
    m.HostedServer = ini.value(s, QStringLiteral("HostedServer"));
    m.SupportPhone = ini.value(s, QStringLiteral("SupportPhone"));
    m.ProxyTestUrl = ini.value(s, QStringLiteral("ProxyTestUrl"));
    m.MnbService = ini.value(s, QStringLiteral("MnbService"));
    m.TradeCardPassword = ini.value(s, QStringLiteral("TradeCardPassword"));
    m.TradeCardVatNumber = ini.value(s, QStringLiteral("TradeCardVatNumber"), d.TradeCardVatNumber);
}

// The part shared by both reading functions. The [Sales] section used here belongs to the
// connection file; the machine file has a section of the same name with other keys.
void readDatabaseKeys(const IniFile& ini, TMainTable& t)
{
    t.TestedVersion = ini.value(QStringLiteral("Sales"), QStringLiteral("TestedVersion"));
    const QString db = QStringLiteral("DataBase");
    t.Host = ini.value(db, QStringLiteral("Host"), QStringLiteral("localhost"));
    t.Database = ini.value(db, QStringLiteral("Database"), QStringLiteral("Lumaro_Data"));
    t.Protocol = ini.value(db, QStringLiteral("Protocol"), QStringLiteral("postgresql-7.3"));
    t.User = ini.value(db, QStringLiteral("User"), QStringLiteral("LumUser"));
    // No password in the program: a file without one is named at start-up
    // (an empty value is a role without a password, and is kept).
    t.DatabasePasswordMissing = !ini.contains(db, QStringLiteral("Password"));
    t.Password = ini.value(db, QStringLiteral("Password"));
    t.Port = ini.value(db, QStringLiteral("Port"), QStringLiteral("0"));
    // Trimmed and lower-cased because WriteSettings compares the value with "prefer" exactly: "
    // Prefer " must count as the default. A blank value becomes the default as well.
    t.SslMode = ini.value(db, QStringLiteral("SslMode"), QStringLiteral("prefer")).trimmed().toLower();
    if (t.SslMode.isEmpty()) t.SslMode = QStringLiteral("prefer");
    t.SslRootCert = ini.value(db, QStringLiteral("SslRootCert")).trimmed();
}

// The maker's hosted database service listens on 65432 only.
void applyHostedServerRule(TMainTable& t)
{
    for (const QString& h : t.Maker.HostedServers) {
        if (t.Host.compare(h, Qt::CaseInsensitive) == 0 && t.Port != QStringLiteral("65432")) {
            t.Port = QStringLiteral("65432");
            return;
        }
    }
}

// The full reading of the connection file, used by ReadSettings. ReadDatabaseSettings repeats just
// the database and maker steps, so a change to the order of those steps belongs in both places.
void readConnectionFile(const IniFile& ini, TMainTable& t)
{
    readDatabaseKeys(ini, t);
    t.SqlDebug = lenientInt(ini, QStringLiteral("test"), QStringLiteral("sql_debug"), 0);
    const QString sk = QStringLiteral("specialis_kiegeszitesek");
    auto& s = t.specialis_kiegeszitesek;
    s.tetel_kereses_sor2 = ini.value(sk, QStringLiteral("tetel_kereses_sor2"), QStringLiteral("sor2"));
    // The default above covers a missing key; this line covers a key that is present but blank.
    if (s.tetel_kereses_sor2.trimmed().isEmpty()) s.tetel_kereses_sor2 = QStringLiteral("sor2");
    s.GLS_import_konyvtar = ini.value(sk, QStringLiteral("GLS_import_konyvtar"));
    s.MPL_import_konyvtar = ini.value(sk, QStringLiteral("MPL_import_konyvtar"));
    s.expressone_import_konyvtar = ini.value(sk, QStringLiteral("expressone_import_konyvtar"));
    s.MPL_szolgaltatasok =
        ini.value(sk, QStringLiteral("MPL_szolgaltatasok"), QStringLiteral("UVT,DOK,TEV,IDO,SKZ,TER,SZK,ORZ_5,ENY"));
    s.szamla_archivalas = ini.value(sk, QStringLiteral("szamla_archivalas"));
    readMaker(ini, t.Maker);
    applyHostedServerRule(t);
}

// The program's folder is part of the section name, so two installations that share one machine
// file keep separate save folders. For a program in /opt/x the section is "Save_/opt/x/". Reading
// and writing must both take the name from here.
QString saveSection()
{
    return QStringLiteral("Save_") + ExeDir();
}

// Keys in the order of the file; fields read before a bad number keep their
// new values.
void readMachineFile(const IniFile& ini, TMainTable& t)
{
    const QString s = QStringLiteral("Sales");
    auto str = [&](const char* key, const QString& d = {}) { return ini.value(s, QString::fromLatin1(key), d); };
    t.Printer = str("Printer");
    t.PrinterNyugta = str("PrinterNyugta");
    t.PrinterPDF = str("PrinterPDF");
    t.PrinterCimke = str("PrinterCimke");
    t.PrinterKomissio = str("PrinterKomissio");
    t.PrinterSzamla = str("PrinterSzamla");
    t.PrinterSzamlaFormat = str("PrinterSzamlaFormat", QStringLiteral("0"));
    t.PrinterSzamla_multi = str("PrinterSzamla_multi", QStringLiteral("0"));
    t.PrinterSzamla_MATRIX = str("PrinterSzamla_MATRIX", QStringLiteral("0"));
    // The numbered printers fall back to PrinterSzamla, which therefore has to be read before
    // them. If it is "A" and PrinterSzamla3 has no key, PrinterSzamla3 becomes "A" too.
    // WriteSettings stores the resolved names, so after a save each numbered printer has a value
    // of its own.
    t.PrinterSzamla1 = str("PrinterSzamla1", t.PrinterSzamla);
    t.PrinterSzamla2 = str("PrinterSzamla2", t.PrinterSzamla);
    t.PrinterSzamla3 = str("PrinterSzamla3", t.PrinterSzamla);
    t.PrinterSzamla4 = str("PrinterSzamla4", t.PrinterSzamla);
    t.PrinterSzamla5 = str("PrinterSzamla5", t.PrinterSzamla);
    // A two-step fallback: this printer takes PrinterSzamla when it has no key, and its own
    // numbered printers then take the result.
    t.PrinterSzallito = str("PrinterSzallito", t.PrinterSzamla);
    t.PrinterSzallito_multi = str("PrinterSzallito_multi", QStringLiteral("0"));
    t.PrinterSzallito_MATRIX = str("PrinterSzallito_MATRIX", QStringLiteral("0"));
    t.PrinterSzallito1 = str("PrinterSzallito1", t.PrinterSzallito);
    t.PrinterSzallito2 = str("PrinterSzallito2", t.PrinterSzallito);
    t.PrinterSzallito3 = str("PrinterSzallito3", t.PrinterSzallito);
    t.PrinterSzallito4 = str("PrinterSzallito4", t.PrinterSzallito);
    t.PrinterSzallito5 = str("PrinterSzallito5", t.PrinterSzallito);
    t.PrinterBoritek = str("PrinterBoritek");
    t.BoritekHelye = lenientInt(ini, s, QStringLiteral("BoritekHelye"), 1);
    t.BizPrint = lenientInt(ini, s, QStringLiteral("BizPrint"), 1);
    t.BoritekTalca = lenientInt(ini, s, QStringLiteral("BoritekTalca"), 1);
    t.Nyomtatvany_sorkiemeles = lenientInt(ini, s, QStringLiteral("Nyomtatvany_sorkiemeles"), 16777215);
    t.Bizonylat_sorkiemeles = lenientInt(ini, s, QStringLiteral("Bizonylat_sorkiemeles"), 16777215);
    // From here on a bad number can end the reading. If folyamatos_ping holds "x", the printers
    // and colours above are already taken over, while the save folder, the help window sizes and
    // the ABEV paths keep what they held before. Moving a key across this point changes what
    // survives a damaged file.
    t.komissio_forditas_automatikusan = strictInt(ini, s, QStringLiteral("komissio_forditas_automatikusan"), QStringLiteral("0"));
    t.folyamatos_ping = strictInt(ini, s, QStringLiteral("folyamatos_ping"), QStringLiteral("0"));
    t.cimke_aut_nyomtatas = strictInt(ini, s, QStringLiteral("cimke_aut_nyomtatas"), QStringLiteral("0"));
    t.komissiopolckezelesraktar = strictInt(ini, s, QStringLiteral("komissiopolckezelesraktar"), QStringLiteral("1"));
    t.autnyomtatottcimkesablonkod = strictInt(ini, s, QStringLiteral("autnyomtatottcimkesablonkod"), QStringLiteral("1"));
    // Whether the folder really exists is checked later, in completeMachineSettings.
    t.SaveDir = ini.value(saveSection(), QStringLiteral("SaveDir"), DataDir() + QStringLiteral("save"));
    const QString h = QStringLiteral("HelpWin");
    const QString zero = QStringLiteral("0");
    t.HelpPosLeft = strictInt(ini, h, QStringLiteral("HelpPosLeft"), zero);
    t.HelpPosTop = strictInt(ini, h, QStringLiteral("HelpPosTop"), zero);
    t.HelpWidth = strictInt(ini, h, QStringLiteral("HelpWidth"), zero);
    t.HelpHeight = strictInt(ini, h, QStringLiteral("HelpHeight"), zero);
    t.HelpMainWidth = strictInt(ini, h, QStringLiteral("HelpMainWidth"), zero);
    t.HelpMainHeight = strictInt(ini, h, QStringLiteral("HelpMainHeight"), zero);
    t.abev_inditofajl = ini.value(QStringLiteral("ABEV"), QStringLiteral("abev_inditofajl"));
    t.abev_import_konyvtar = ini.value(QStringLiteral("ABEV"), QStringLiteral("abev_import_konyvtar"));
    t.szamla_archiv_konyvtar = ini.value(QStringLiteral("Archive"), QStringLiteral("szamla_archiv_konyvtar"));
}

// Highlight colours and the save folder: applied also when there is no
// machine file, so that a fresh workstation does not paint rows black or
// save into a folder that does not exist.
void completeMachineSettings(TMainTable& t)
{
    if (t.Nyomtatvany_sorkiemeles == 0) t.Nyomtatvany_sorkiemeles = 16777215;
    // 16777215 is 0xFFFFFF and 15132390 is 0xE6E6E6, so the three colour channels are equal and
    // their byte order does not matter. This grey replaces a value of 0; a machine file without
    // the key has already given 16777215 in readMachineFile.
    if (t.Bizonylat_sorkiemeles == 0) t.Bizonylat_sorkiemeles = 15132390;
    // A path that exists but is not a folder is replaced as well. The replacement goes into
    // MainTable, so the next WriteSettings stores it.
    if (t.SaveDir.isEmpty() || !QFileInfo(t.SaveDir).isDir()) {
        t.SaveDir = DataDir() + QStringLiteral("save");
        QDir().mkpath(t.SaveDir); // a failure is ignored: saving reports it
    }
}

void loadError(const QString& path)
{
    // The caption is the shared language text "betoltesi_hiba" of "All";
    // this runs before the language texts can be read, so its default.
    ShowBox(path + QStringLiteral(" fájl betöltése megszakadt!"), QStringLiteral("Betöltés hiba"));
}

} // namespace

// Tries three sources in turn: the folder given to SetExeDir, Qt's own answer, and the link
// /proc/self/exe. Qt can name the folder only once an application object exists, so the last
// source serves calls made before that; canonicalPath follows the link and drops the file name.
QString ExeDir()
{
    if (!g_exeDir.isEmpty()) return g_exeDir;
    if (QCoreApplication::instance()) return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

// Empty text removes the override. The folder decides where the connection file is looked for and
// which save section applies, so set it before the settings are read.
void SetExeDir(const QString& folder)
{
    g_exeDir = folder.isEmpty() ? QString() : withSlash(folder);
}

// On Linux usually the Lumaro folder under ~/.config. This only builds the path and does not
// create the folder.
QString UserSettingsDir()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + QStringLiteral("Lumaro/");
}

QString DataDir()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("Lumaro/");
}

// When there is no connection file yet, the message names the place where WriteSettings would
// create one, so the user still learns which file to fill in.
QString MissingSettingMessage(const QString& section, const QString& key)
{
    QString file = connectionFilePath();
    if (file.isEmpty()) file = UserSettingsDir() + ConnectionFileName;
    return MissingSettingMessageIn(file, section, key);
}

QString MissingSettingMessageIn(const QString& file, const QString& section, const QString& key)
{
    // The three texts go into a single arg call on purpose: it replaces the marks in one pass, so
    // a path that itself contains "%2" is not filled in a second time, as it would be with chained
    // calls.
    return QStringLiteral("Hiányzó beállítás: a(z) %1 fájl [%2] szakaszában nincs megadva a(z) %3 érték.\n"
                          "A jelszót a program nem tartalmazza, csak ebből a beállításból olvassa.")
        .arg(file, section, key);
}

// The quiet, smaller reading: it takes the database and maker values without touching the machine
// file or showing a box. With no file, or one that fails to load, MainTable keeps what it held and
// the result is still true, so true does not prove that anything was read.
bool ReadDatabaseSettings()
{
    createDataFolders();
    const QString path = connectionFilePath();
    if (path.isEmpty()) return true;
    IniFile ini(path);
    if (!ini.load()) return true;
    readDatabaseKeys(ini, MainTable);
    readMaker(ini, MainTable.Maker);
    applyHostedServerRule(MainTable);
    return true;
}

// Reads both files independently: a failure in one shows a message and makes the result false, but
// the other is still read and the closing steps still run. MainTable is therefore usable after
// false, with a mixture of new and earlier values.
bool ReadSettings()
{
    createDataFolders();
    bool ok = true;
    if (const QString path = connectionFilePath(); !path.isEmpty()) {
        IniFile ini(path);
        if (ini.load()) {
            readConnectionFile(ini, MainTable);
        } else {
            loadError(path);
            ok = false;
        }
    }
    if (const QString path = machineFilePath(); !path.isEmpty()) {
        IniFile ini(path);
        try {
            // A failed load is thrown as an empty BadNumber so that it shares the handler below
            // with a bad number inside the file.
            if (!ini.load()) throw BadNumber{};
            readMachineFile(ini, MainTable);
        } catch (const BadNumber&) {
            loadError(path);
            ok = false;
        }
    }
    // Must follow both the normal reading and the failed one, since either can leave a colour at 0
    // or a save folder that does not exist.
    completeMachineSettings(MainTable);
    CheckAbevSettings(false); // fills empty form-program settings from the installed program
    SelectReportPrinter();
    return ok;
}

// Each file is loaded, changed and saved, rather than written from nothing. Sections that are read
// but not set here, such as [Maker] in the connection file and [Archive] in the machine file,
// depend on that load to stay in the file.
bool WriteSettings()
{
    const TMainTable& t = MainTable;
    const QString dir = UserSettingsDir();

    IniFile conn(dir + ConnectionFileName);
    // The result is not tested, because on a first save there is no file to load yet.
    conn.load();
    conn.clearSection(QStringLiteral("Sales"));
    conn.setValue(QStringLiteral("Sales"), QStringLiteral("TestedVersion"), t.TestedVersion);
    const QString db = QStringLiteral("DataBase");
    conn.setValue(db, QStringLiteral("Host"), t.Host);
    conn.setValue(db, QStringLiteral("Database"), t.Database);
    conn.setValue(db, QStringLiteral("Protocol"), t.Protocol);
    conn.setValue(db, QStringLiteral("User"), t.User);
    // A missing password stays missing: an empty one written here would
    // read as "no password" next time.
    if (!t.DatabasePasswordMissing) conn.setValue(db, QStringLiteral("Password"), t.Password);
    conn.setValue(db, QStringLiteral("Port"), t.Port);
    // The link's encryption only when set otherwise than the default.
    if (t.SslMode != QStringLiteral("prefer")) conn.setValue(db, QStringLiteral("SslMode"), t.SslMode);
    if (!t.SslRootCert.isEmpty()) conn.setValue(db, QStringLiteral("SslRootCert"), t.SslRootCert);
    const QString sk = QStringLiteral("specialis_kiegeszitesek");
    const auto& s = t.specialis_kiegeszitesek;
    conn.setValue(sk, QStringLiteral("tetel_kereses_sor2"), s.tetel_kereses_sor2);
    conn.setValue(sk, QStringLiteral("GLS_import_konyvtar"), s.GLS_import_konyvtar);
    conn.setValue(sk, QStringLiteral("MPL_import_konyvtar"), s.MPL_import_konyvtar);
    conn.setValue(sk, QStringLiteral("MPL_szolgaltatasok"), s.MPL_szolgaltatasok);
    conn.setValue(sk, QStringLiteral("expressone_import_konyvtar"), s.expressone_import_konyvtar);
    conn.setValue(sk, QStringLiteral("szamla_archivalas"), s.szamla_archivalas);
    // It holds the database password (and may hold the information
    // database's): readable by its owner only.
    conn.save(true);

    IniFile mach(dir + MachineFileName);
    mach.load();
    const QString sales = QStringLiteral("Sales");
    auto put = [&](const char* key, const QString& v) { mach.setValue(sales, QString::fromLatin1(key), v); };
    // Plain decimal digits without grouping marks, whatever the language settings, which is the
    // form strictInt and lenientInt read back.
    auto num = [](int v) { return QString::number(v); };
    put("Printer", t.Printer);
    put("PrinterNyugta", t.PrinterNyugta);
    put("PrinterPDF", t.PrinterPDF);
    put("PrinterCimke", t.PrinterCimke);
    put("PrinterKomissio", t.PrinterKomissio);
    put("PrinterSzamla", t.PrinterSzamla);
    put("PrinterSzamlaFormat", t.PrinterSzamlaFormat);
    put("PrinterSzamla_multi", t.PrinterSzamla_multi);
    put("PrinterSzamla_MATRIX", t.PrinterSzamla_MATRIX);
    put("PrinterSzamla1", t.PrinterSzamla1);
    put("PrinterSzamla2", t.PrinterSzamla2);
    put("PrinterSzamla3", t.PrinterSzamla3);
    put("PrinterSzamla4", t.PrinterSzamla4);
    put("PrinterSzamla5", t.PrinterSzamla5);
    put("PrinterSzallito", t.PrinterSzallito);
    put("PrinterSzallito_multi", t.PrinterSzallito_multi);
    put("PrinterSzallito_MATRIX", t.PrinterSzallito_MATRIX);
    put("PrinterSzallito1", t.PrinterSzallito1);
    put("PrinterSzallito2", t.PrinterSzallito2);
    put("PrinterSzallito3", t.PrinterSzallito3);
    put("PrinterSzallito4", t.PrinterSzallito4);
    put("PrinterSzallito5", t.PrinterSzallito5);
    put("PrinterBoritek", t.PrinterBoritek);
    put("BoritekHelye", num(t.BoritekHelye));
    put("BizPrint", num(t.BizPrint));
    put("BoritekTalca", num(t.BoritekTalca));
    put("Nyomtatvany_sorkiemeles", num(t.Nyomtatvany_sorkiemeles));
    put("Bizonylat_sorkiemeles", num(t.Bizonylat_sorkiemeles));
    put("komissio_forditas_automatikusan", num(t.komissio_forditas_automatikusan));
    put("folyamatos_ping", num(t.folyamatos_ping));
    put("cimke_aut_nyomtatas", num(t.cimke_aut_nyomtatas));
    put("komissiopolckezelesraktar", num(t.komissiopolckezelesraktar));
    put("autnyomtatottcimkesablonkod", num(t.autnyomtatottcimkesablonkod));
    const QString abev = QStringLiteral("ABEV");
    mach.clearSection(abev);
    mach.setValue(abev, QStringLiteral("abev_inditofajl"), t.abev_inditofajl);
    mach.setValue(abev, QStringLiteral("abev_import_konyvtar"), t.abev_import_konyvtar);
    const QString help = QStringLiteral("HelpWin");
    mach.clearSection(help);
    mach.setValue(help, QStringLiteral("HelpPosLeft"), num(t.HelpPosLeft));
    mach.setValue(help, QStringLiteral("HelpPosTop"), num(t.HelpPosTop));
    mach.setValue(help, QStringLiteral("HelpWidth"), num(t.HelpWidth));
    mach.setValue(help, QStringLiteral("HelpHeight"), num(t.HelpHeight));
    mach.setValue(help, QStringLiteral("HelpMainWidth"), num(t.HelpMainWidth));
    mach.setValue(help, QStringLiteral("HelpMainHeight"), num(t.HelpMainHeight));
    // The save folder is read from the section that carries the program's folder in its name, so a
    // plain [Save] section plays no part in readMachineFile.
    mach.eraseSection(QStringLiteral("Save"));
    mach.setValue(saveSection(), QStringLiteral("SaveDir"), t.SaveDir);
    // Its [Mail] section holds the mail server's password, and the Firebird
    // migration's window keeps its password here: then the owner alone may
    // read it (and the mail sender reads no other).
    mach.save(mach.hasSection(QStringLiteral("Mail")) || mach.holdsPassword());

    // MainTable.Printer may have changed since the last reading, and ReportPrinter is derived from
    // it.
    SelectReportPrinter();
    return true;
}

// Empties ParamList too, so it has to run before ReadCommandLine; afterwards it would discard the
// switches.
void InitGlobalLists()
{
    ParamList.clear();
    // These are ISO country codes, so Greece is GR here and not EL, the prefix used in its VAT
    // numbers.
    EUCountryCodes = QStringList{
        QStringLiteral("FI"), QStringLiteral("SE"), QStringLiteral("EE"), QStringLiteral("LV"), QStringLiteral("LT"),
        QStringLiteral("IE"), QStringLiteral("DK"), QStringLiteral("NL"), QStringLiteral("DE"), QStringLiteral("PL"),
        QStringLiteral("BE"), QStringLiteral("LU"), QStringLiteral("CZ"), QStringLiteral("SK"), QStringLiteral("FR"),
        QStringLiteral("AT"), QStringLiteral("HU"), QStringLiteral("RO"), QStringLiteral("IT"), QStringLiteral("SI"),
        QStringLiteral("HR"), QStringLiteral("PT"), QStringLiteral("ES"), QStringLiteral("BG"), QStringLiteral("GR"),
        QStringLiteral("MT"), QStringLiteral("CY")};
}

void ReadCommandLine()
{
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself, not a switch. The test is needed because
    // removeFirst must not be called on an empty list.
    if (!args.isEmpty()) args.removeFirst();
    ReadCommandLine(args);
}

// Switches are stored in upper case, so users may type them in any case. A second call replaces
// the earlier list.
void ReadCommandLine(const QStringList& arguments)
{
    ParamList.clear();
    for (const QString& a : arguments) ParamList << a.toUpper();
}

// The comparison is case-sensitive and the stored switches are upper case, so sw must be given in
// upper case: "-debug" on the command line is found as "-DEBUG", not as "-debug".
bool HasParam(const QString& sw)
{
    return ParamList.contains(sw);
}

// The saved printer is used only if it is among the installed ones at this moment; otherwise the
// system's default printer is taken. Both functions of the window layer may be unset, and without
// them ReportPrinter ends up empty. Call this again whenever MainTable.Printer changes.
void SelectReportPrinter()
{
    const QString wanted = MainTable.Printer;
    const auto& w = dmwindows::windows();
    if (!wanted.isEmpty() && w.printerNames && w.printerNames().contains(wanted))
        ReportPrinter = wanted;
    else
        ReportPrinter = w.defaultPrinter ? w.defaultPrinter() : QString();
}

} // namespace IniFunct
