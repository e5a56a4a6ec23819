// Courier and postal label files: the GLS and Express One semicolon files and
// the postal service's label XML, written into the folders the carriers'
// label programs watch, and the street-address split the postal label needs.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamWriter>

#include "data/courier_imports.h"
#include "data/dm.h"
#include "data/reference_lookups.h"
#include "data/mpl_import_xml.h"
#include "data/module/dm_sql_internal.h"
#include "data/document_kinds.h"
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"
#include "platform/core/display_format.h"
#include "platform/core/owner_only_file.h"
#include "platform/db/row_reader.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace {

// Hand-over point kinds of a shipping method.
constexpr int kAtadasGls = 11;
constexpr int kAtadasExpressOne = 14;
constexpr int kAtadasPostaPont = 2;
constexpr int kAtadasHazhoz = 10;
constexpr int kAtadasPostan = 13;

// Ceiling for the declared value offered in the postal dialog: a gross of 72300 is offered as
// 50000, one of 12500 stays as it is. The collection amount is not held to it.
const Decimal kMaxErteknyilvanitas(50000);

// The ten column titles stand in the same order as the fields list in csvLabel, and nothing but
// position ties them together, so a column must be added or moved in both places. The contact
// column carries the phone number.
const QString kCsvHeader = QStringLiteral(
    "Utánvét összege;Utánvét hivatkozás;Ügyfél hivatkozás;Címzett Név;Címzett Utca;Címzett Város;"
    "Címzett Irányítószám;Címzett Ország;Címzett Kapcsolattartó;Címzett E-mail cím");

// One document with its printed postal address.
struct LabelDoc {
    int kod = 0;
    int fajta = 0;
    QString bizonylatszam;
    int partnerKod = 0;
    int fizetesmodKod = 0;
    int szallitasmodKod = 0;
    // Gross total in forint. The semicolon files print it as the collection amount; the postal
    // label derives both its declared value and its collection amount from it.
    Decimal bruttoHuf;
    QString megjegyzes;
    // Taken from the text snapshot row of the document, not from the partner's present data. All
    // four are empty when the document has no snapshot.
    QString postacimNev, postacimTelepules, postacimIszam, postacimCim;
    QString telefon, email; // the snapshot's partner_telefon / partner_email
};

// Fills d and returns true, or returns false and leaves d untouched when no document has this kod.
// The LEFT JOIN keeps a document without a snapshot row, and COALESCE turns each NULL into 0 or an
// empty text, so callers need not tell NULL from empty.
bool readDoc(platform::db::Connection& c, int kod, LabelDoc& d)
{
    const auto r = c.exec(
        QStringLiteral("SELECT f.kod, COALESCE(f.bizonylat_fajta, 0) AS bizonylat_fajta, "
                       "COALESCE(f.bizonylatszam, '') AS bizonylatszam, COALESCE(f.partner_kod, 0) AS partner_kod, "
                       "COALESCE(f.fizetesmod_kod, 0) AS fizetesmod_kod, COALESCE(f.szallitasmod_kod, 0) AS szallitasmod_kod, "
                       "COALESCE(f.brutto_arbevetel_vegosszeg_huf, 0) AS brutto_arbevetel_vegosszeg_huf, "
                       "COALESCE(f.megjegyzes, '') AS megjegyzes, "
                       "COALESCE(s.partner_postacim_nev, '') AS partner_postacim_nev, "
                       "COALESCE(s.partner_postacim_telepules, '') AS partner_postacim_telepules, "
                       "COALESCE(s.partner_postacim_iszam, '') AS partner_postacim_iszam, "
                       "COALESCE(s.partner_postacim_cim, '') AS partner_postacim_cim, "
                       "COALESCE(s.partner_telefon, '') AS partner_telefon, COALESCE(s.partner_email, '') AS partner_email "
                       "FROM raktar_mozgas_fej f LEFT JOIN bizonylatszoveg_fej s ON s.fej_kod = f.kod "
                       "WHERE f.kod = $1::integer"),
        {qlonglong(kod)});
    if (r.rowCount() == 0) return false;
    // By name: a column added to the list cannot shift the others.
    platform::db::readRow(
        r, 0, d, {{"kod", &LabelDoc::kod}, {"bizonylat_fajta", &LabelDoc::fajta},
                  {"bizonylatszam", &LabelDoc::bizonylatszam}, {"partner_kod", &LabelDoc::partnerKod},
                  {"fizetesmod_kod", &LabelDoc::fizetesmodKod}, {"szallitasmod_kod", &LabelDoc::szallitasmodKod},
                  {"brutto_arbevetel_vegosszeg_huf", &LabelDoc::bruttoHuf}, {"megjegyzes", &LabelDoc::megjegyzes},
                  {"partner_postacim_nev", &LabelDoc::postacimNev},
                  {"partner_postacim_telepules", &LabelDoc::postacimTelepules},
                  {"partner_postacim_iszam", &LabelDoc::postacimIszam},
                  {"partner_postacim_cim", &LabelDoc::postacimCim}, {"partner_telefon", &LabelDoc::telefon},
                  {"partner_email", &LabelDoc::email}});
    return true;
}

// A field of the semicolon file: the file has no quoting, so a separator or
// a line break inside a value would shift every later field.
QString csvField(QString v)
{
    // One character is swapped for one blank, so the length stays the same: "Fő u. 1;2" becomes
    // "Fő u. 1 2", and a CR LF pair becomes two blanks.
    for (QChar& ch : v)
        if (ch == u';' || ch == u'\r' || ch == u'\n') ch = u' ';
    return v;
}

QString clockDateText(const QDateTime& now)
{
    // The workstation's short date ("2016. 03. 05."), blanks out, dots to "_".
    QString s = now.date().toString(QStringLiteral("yyyy. MM. dd."));
    // The blanks go first, then the dots: "2016. 03. 05." becomes "2016.03.05." and then
    // "2016_03_05_". The closing dot leaves an underscore at the end, and csvLabel adds one more,
    // so file names begin "2016_03_05__".
    s.remove(u' ');
    s.replace(u'.', u'_');
    return s;
}

// Replaces a file that already has this name. True means that the file was opened, took every byte
// and was closed without an error.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!platform::openOwnerOnly(f, QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The byte count is checked before close and the error state after it. QFile buffers its
    // writes, so a full disk may show up only when close flushes the buffer, while a successful
    // close resets an earlier error.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

int toInt(const Decimal& d)
{
    // Rounding comes before the conversion, and halves go to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4. The result must fit an int, as the 64-bit value is narrowed without a check.
    return int(d.rounded(0, platform::RoundingMode::HalfEven).toInt64());
}

} // namespace

// Writes one semicolon file with a header and one data line, for GLS or for Express One. Returns 0
// when the document, the import folder or the finished file is missing. It returns 1 both for a
// written file and for a document that is not handed over by this carrier, so 1 alone does not
// prove that a file exists.
static int csvLabel(TDM& dm, int kod, bool gls)
{
    LabelDoc d;
    if (!readDoc(dm.ZConnection, kod, d)) return 0;
    TSzallitasmodInfo szm;
    dm.GetSzallitasmodInfo(d.szallitasmodKod, QString(), szm);
    // Decided before the folder is looked at, so a document of another carrier brings up no
    // message about a folder it does not need.
    if (szm.atadasi_pont_valaszto != (gls ? kAtadasGls : kAtadasExpressOne)) return 1;
    TFizmodInfo fm;
    dm.GetFizmodInfo(d.fizetesmodKod, QString(), fm);

    const QString carrier = gls ? QStringLiteral("GLS") : QStringLiteral("Express One");
    const QString category = carrier + QStringLiteral(" címke");
    const QString folder = gls ? dmsql::MT().specialis_kiegeszitesek.GLS_import_konyvtar
                               : dmsql::MT().specialis_kiegeszitesek.expressone_import_konyvtar;
    // The empty setting needs its own test: QDir takes an empty path as the working directory,
    // which exists, and the label would land there.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        platform::ui::showMessage(QStringLiteral("A ") + carrier +
                                  QStringLiteral(" import könyvtár nem elérhető, ezért a címkefájl nem készült el!"));
        dm.AddLogItem(category, QStringLiteral("import könyvtár hiányában nem készült el: ") + d.bizonylatszam);
        return 0;
    }

    // Phone and e-mail come from the partner's address book here, not from the snapshot values in
    // d that the postal label uses. The row with the highest kod is taken, and a document without
    // a partner keeps both empty.
    QString telefon;
    QString email;
    if (d.partnerKod != 0) {
        const auto r = dm.ZConnection.exec(QStringLiteral("SELECT COALESCE(telefon, ''), COALESCE(email, '') "
                                                       "FROM partner_emailtar WHERE partner_kod = $1::integer "
                                                       "ORDER BY kod DESC, alapertelmezett DESC LIMIT 1"),
                                        {qlonglong(d.partnerKod)});
        if (r.rowCount() > 0) {
            telefon = r.asString(0, 0);
            email = r.asString(0, 1);
        }
        // Covers both a partner with no address book row and a row whose phone is blank. The
        // e-mail has no such second source.
        if (telefon.isEmpty()) {
            const auto p = dm.ZConnection.exec(
                QStringLiteral("SELECT COALESCE(telefon, '') FROM partner WHERE kod = $1::integer"),
                {qlonglong(d.partnerKod)});
            if (p.rowCount() > 0) telefon = p.asString(0, 0);
        }
    }

    // Only an invoice is collected on delivery. GLS asks for the exact payment method name, while
    // Express One accepts a name that merely contains the word, so "Utánvét GLS" counts for both
    // and "Utánvét" for Express One alone. In the other cases the amount column reads 0.
    const bool utanvet = d.fajta == kinds::Fajta::Szamla && (gls ? fm.nev == QStringLiteral("Utánvét GLS")
                                                    : fm.nev.contains(QStringLiteral("Utánvét")));
    const QString osszeg = utanvet ? platform::formatNumber(QString(), d.bruttoHuf) : QStringLiteral("0");
    const QStringList fields{osszeg,
                             d.bizonylatszam,
                             QString::number(d.partnerKod),
                             d.postacimNev,
                             d.postacimCim,
                             d.postacimTelepules,
                             d.postacimIszam,
                             QStringLiteral("Magyarország"),
                             telefon,
                             email};
    QStringList line;
    // Cleaning comes before the join, so the nine semicolons that join puts in are the only ones
    // in the line and the ten values stay under their titles.
    for (const QString& f : fields) line << csvField(f);
    const QByteArray bytes = IniFunct::ToCp1250(kCsvHeader + QStringLiteral("\r\n") + line.join(u';') +
                                                QStringLiteral("\r\n"));

    // The clock is read once and gives both the date and the time of the name, so a label made at
    // midnight cannot pair one day's date with the next day's time. LabelClock, when set, replaces
    // the system clock.
    const QDateTime now = dm.LabelClock ? dm.LabelClock() : QDateTime::currentDateTime();
    QString name = clockDateText(now) + u'_';
    // GLS names carry unpadded parts down to the millisecond, Express One names padded minutes and
    // seconds. For 09:07:04.030 on 5 March 2016 that is "2016_03_05__9_7_4_30.csv" against
    // "2016_03_05__9_07_04.csv".
    if (gls) {
        const QTime t = now.time();
        name += QString::number(t.hour()) + u'_' + QString::number(t.minute()) + u'_' + QString::number(t.second()) +
                u'_' + QString::number(t.msec());
    } else {
        QString t = now.time().toString(QStringLiteral("H:mm:ss"));
        t.remove(u' ');
        t.replace(u':', u'_');
        name += t;
    }
    name += QStringLiteral(".csv");
    const QString path = QDir(folder).filePath(name);

    const QString reszletek = d.bizonylatszam + QStringLiteral("; utánvétösszege: ") + osszeg +
                              QStringLiteral("; partner: ") + d.postacimNev + QStringLiteral(", ") +
                              d.postacimTelepules + QStringLiteral(", ") + d.postacimCim + QStringLiteral(", fájl: ") +
                              name;
    // Success also requires that the file can be found under its path after writing. A failure is
    // both logged and shown to the user, and no Express One copy is attempted.
    if (!writeBytes(path, bytes) || !QFileInfo::exists(path)) {
        dm.AddLogItem(category, QStringLiteral("nem jött létre: ") + d.bizonylatszam + QStringLiteral("; fájl: ") + path);
        platform::ui::showMessage(QStringLiteral("A ") + carrier + QStringLiteral(" címkefájl nem jött létre: ") + path);
        return 0;
    }
    if (gls) {
        dm.AddLogItem(category, QStringLiteral("létrejött: ") + reszletek);
        return 1;
    }
    // Express One keeps a copy of every label of its own.
    const QString backupDir = IniFunct::GetTempDir() + QStringLiteral("ExpressOneBackup");
    QDir().mkpath(backupDir);
    const QString backup = QDir(backupDir).filePath(name);
    // The copy gets the same name and the same bytes. If it fails, only the wording of the log
    // entry changes and the result is still 1, because the label itself is already in the import
    // folder.
    const bool copied = writeBytes(backup, bytes) && QFileInfo::exists(backup);
    dm.AddLogItem(category, (copied ? QStringLiteral("létrejött: ") : QStringLiteral("létrejött, DE másolatképzés nem sikerült: ")) +
                             reszletek);
    return 1;
}

int CourierImportService::GLS_Import_fajl(int kod)
{
    return csvLabel(m_dm, kod, true);
}

int CourierImportService::Expressone_Import_fajl(int kod)
{
    return csvLabel(m_dm, kod, false);
}

// Prepares the dialog values from the document, lets the user change them, then writes the label
// XML. Returns 0 when the folder, the document or the written file is missing, and 1 after a
// written file or a cancelled dialog. An unset folder ends it silently; a folder that is set but
// does not exist brings up a message.
int CourierImportService::MPL_Import_fajl(int kod)
{
    // A reference into the shared settings, not a copy: the assignment to MPL_szolgaltatasok
    // further down changes the running program's settings, which WriteSettings then stores.
    auto& sk = dmsql::MT().specialis_kiegeszitesek;
    const QString folder = sk.MPL_import_konyvtar;
    if (folder.isEmpty()) return 0;
    if (!QDir(folder).exists()) {
        platform::ui::showMessage(
            QStringLiteral("A MPL import könyvtár nem elérhető, ezért a címkefájl nem készült el!"));
        return 0;
    }
    LabelDoc d;
    if (!readDoc(m_dm.ZConnection, kod, d)) return 0;
    TSzallitasmodInfo szm;
    m_dm.GetSzallitasmodInfo(d.szallitasmodKod, QString(), szm);
    TFizmodInfo fm;
    m_dm.GetFizmodInfo(d.fizetesmodKod, QString(), fm);

    Tmpl_valaszto_dialogusValues v;
    v.Edit_nev = d.postacimNev;
    v.Edit_Iranyitoszam = d.postacimIszam;
    v.Edit_Telepules = d.postacimTelepules;
    v.NumEdit_Tomeg = Decimal(0);
    // Rounded to whole forints before the cap and the collection amount are worked out, so both
    // start from the same figure: 12344.50 becomes 12344.
    const Decimal brutto(d.bruttoHuf.rounded(0, platform::RoundingMode::HalfEven));
    v.NumEdit_Erteknyilvanitas = brutto > kMaxErteknyilvanitas ? kMaxErteknyilvanitas : brutto;
    // Collection applies only when the payment method has exactly this name, and the full rounded
    // gross is taken: for 72300 the declared value is 50000 but the collection amount stays 72300.
    v.NumEdit_Arufizetes = fm.nev == QStringLiteral("Utánvét MPL") ? brutto : Decimal(0);
    v.Edit_megjegyzes = d.megjegyzes;
    v.Edit_Ugyfeladat1 = QStringLiteral("bizonylatszám: ") + d.bizonylatszam;
    v.Edit_Ugyfeladat2 = QStringLiteral("partner: ") + QString::number(d.partnerKod);
    v.Edit_Email = d.email;
    v.Edit_Telefon = d.telefon;
    Tbontott_cim bontott;
    dmref::cim_bontas(m_dm.ZConnection, d.postacimCim, bontott);
    // cim_bontas leaves bontott as it was when it finds no street kind, so an empty name is the
    // sign of an unsplit address. The whole address then goes into the street name field.
    if (!bontott.kozterulet_nev.isEmpty()) {
        v.Edit_Cimzett_kozterulet_nev = bontott.kozterulet_nev;
        v.Edit_Cimzett_kozterulet_jelleg = bontott.kozterulet_jelleg;
        v.Edit_kozterulet_hsz = bontott.kozterulet_hsz;
    } else {
        v.Edit_Cimzett_kozterulet_nev = d.postacimCim;
    }
    v.RadioButton_haznal = szm.atadasi_pont_valaszto == kAtadasHazhoz;
    v.RadioButton_postanmarado = szm.atadasi_pont_valaszto == kAtadasPostan;
    v.RadioButton_postapont = szm.atadasi_pont_valaszto == kAtadasPostaPont;
    // A known street means home delivery, whatever the shipping method
    // says; without one there is no home delivery to choose.
    if (!v.Edit_Cimzett_kozterulet_nev.isEmpty()) {
        v.RadioButton_haznal = true;
        v.RadioButton_postanmarado = false;
        v.RadioButton_postapont = false;
    } else {
        v.RadioButton_haznal = false;
    }
    v.Edit_szolgaltatasok = sk.MPL_szolgaltatasok;

    // RunMplDialog, when set, stands in for the registered window. With neither present the result
    // is false, which is handled like a cancelled dialog: no file, and 1 is returned.
    const bool ok = m_dm.RunMplDialog ? m_dm.RunMplDialog(v)
                                      : dmwindows::windows().mplValaszto && dmwindows::windows().mplValaszto(v, m_dm);
    if (!ok) return 1;

    // The list the user leaves in the dialog becomes the default for the next label. This runs
    // before the KH_ code is appended to the local copy, so the delivery mode of one parcel does
    // not get into the stored default.
    if (v.Edit_szolgaltatasok != sk.MPL_szolgaltatasok) {
        sk.MPL_szolgaltatasok = v.Edit_szolgaltatasok;
        try {
            IniFunct::WriteSettings();
        } catch (const std::exception& e) {
            // The label still goes out; the changed default is only lost.
            IniFunct::WriteLog(QString::fromUtf8(e.what()));
        }
    }
    QString szolgaltatasok = v.Edit_szolgaltatasok;
    QString kezbesitoHely;
    QString kozteruletNev, kozteruletJelleg, kozteruletHsz;
    // One delivery mode is chosen and its code appended, so a list "A,B" becomes "A,B,KH_HA". The
    // street parts are sent for home delivery only, the office or PostaPont name for the other
    // two; what does not apply stays empty.
    if (v.RadioButton_haznal) {
        kozteruletNev = v.Edit_Cimzett_kozterulet_nev;
        kozteruletJelleg = v.Edit_Cimzett_kozterulet_jelleg;
        kozteruletHsz = v.Edit_kozterulet_hsz;
        szolgaltatasok += QStringLiteral(",KH_HA");
    } else if (v.RadioButton_postanmarado) {
        kezbesitoHely = v.RxLookupEdit_postanev;
        szolgaltatasok += QStringLiteral(",KH_PM");
    } else if (v.RadioButton_postapont) {
        kezbesitoHely = v.RxLookupEdit_postapont;
        szolgaltatasok += QStringLiteral(",KH_PP");
    }

    bool irszOk = false;
    const int iranyitoszam = v.Edit_Iranyitoszam.trimmed().toInt(&irszOk);

    TXMLImportType doc;
    TXMLSorType& sor = doc.Add();
    sor.sorszam = 1;
    sor.nev = v.Edit_nev;
    // A postcode that is not a plain number becomes 0: " 1051 " gives 1051, "H-1051" gives 0.
    sor.iranyitoszam = irszOk ? iranyitoszam : 0;
    sor.telepules = v.Edit_Telepules;
    sor.tomeg = toInt(v.NumEdit_Tomeg);
    sor.erteknyilvanitas = toInt(v.NumEdit_Erteknyilvanitas);
    sor.arufizetes = toInt(v.NumEdit_Arufizetes);
    sor.szolgaltatasok = szolgaltatasok;
    sor.ugyfeladat1 = v.Edit_Ugyfeladat1;
    sor.ugyfeladat2 = v.Edit_Ugyfeladat2;
    sor.email = v.Edit_Email;
    sor.telefon = v.Edit_Telefon;
    sor.cimzett_kozterulet_nev = kozteruletNev;
    sor.cimzett_kozterulet_jelleg = kozteruletJelleg;
    sor.cimzett_kozterulet_hsz = kozteruletHsz;
    sor.megjegyzes = v.Edit_megjegyzes;
    sor.kezbesito_hely = kezbesitoHely;
    const QByteArray xml = MPL_kezbesitesi_fajl_export::GetMPLimport(doc);

    const QString path = QDir(folder).filePath(QStringLiteral("LM-") + QString::number(kod) + QStringLiteral(".xml"));
    // QSaveFile collects the data in a temporary file and puts it in place at commit, so a program
    // watching the folder does not meet a half-written label. The name depends on kod alone: a
    // repeated label for 1234 replaces LM-1234.xml, and a failed write leaves the earlier one
    // standing.
    QSaveFile f(path);
    const bool written = platform::openOwnerOnly(f) && f.write(xml) == xml.size() && f.commit();
    if (!written) {
        platform::ui::showMessage(QStringLiteral("A MPL címkefájl nem jött létre: ") + path);
        return 0;
    }
    return 1;
}

// ---- The data module's label files are CourierImportService's ---------------------

CourierImportService courierImportsOf(TDM& dm)
{
    return CourierImportService(dm);
}

int TDM::GLS_Import_fajl(int kod)
{
    return courierImportsOf(*this).GLS_Import_fajl(kod);
}

int TDM::Expressone_Import_fajl(int kod)
{
    return courierImportsOf(*this).Expressone_Import_fajl(kod);
}

int TDM::MPL_Import_fajl(int kod)
{
    return courierImportsOf(*this).MPL_Import_fajl(kod);
}

// Splits "Fő utca 5" into the name "Fő", the kind "utca" and the number "5". The first kind in
// list order that occurs in the address wins, even if another one stands earlier in the text.
// Without a match bontott is not touched, so callers pass in a fresh one.
void dmref::cim_bontas(platform::db::Connection& conn, const QString& cim, Tbontott_cim& bontott)
{
    // Only A-Z are lowered: an accented capital keeps its case, as the list
    // stores the kinds in lower case.
    QString kisbetus = cim;
    // Changed character by character in place, so the length stays the same and a position found
    // in kisbetus is valid in cim too.
    for (QChar& ch : kisbetus)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + 32);
    const auto r = conn.exec(QStringLiteral("SELECT COALESCE(kozterulet, '') FROM _kozterulet ORDER BY kod"));
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString jelleg = r.asString(i, 0);
        // An empty kind would make the pattern two blanks and split the address at a doubled
        // blank.
        if (jelleg.isEmpty()) continue;
        // The blanks on both sides make it a whole-word match: "utca" is not found inside "Kisutca
        // 5", nor at the very end of "Fő utca", where no blank follows.
        const QString minta = u' ' + jelleg + u' ';
        const qsizetype p = kisbetus.indexOf(minta);
        if (p < 0) continue;
        // Name and number are cut from the original text and keep their capitals, while the kind
        // is given as the list spells it. In "Fő utca 5" the pattern starts at 2 and is 6 long, so
        // the number starts at 8.
        bontott.kozterulet_nev = cim.left(p);
        bontott.kozterulet_jelleg = jelleg;
        bontott.kozterulet_hsz = cim.mid(p + minta.size());
        return;
    }
}
