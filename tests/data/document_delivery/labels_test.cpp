// Courier and postal label files and the street-address split.

#include <sys/stat.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "data/windows/mpl_valaszto_dialogus_form.h"
#include "data/windows/num_edit.h"
#include "data/temp_folder.h"
#include "delivery_fixture.h"
#include "data/reference_lookups.h"
#include "data/dm_connection.h"
#include "data/dm.h"

using platform::Decimal;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

namespace {

// The header line and the document line of the fixture's invoice in CP1250,
// written out byte by byte.
const QByteArray kGoldenHeader =
    "Ut\xE1""nv\xE9""t \xF6""sszege;Ut\xE1""nv\xE9""t hivatkoz\xE1""s;\xDC""gyf\xE9""l hivatkoz\xE1""s;"
    "C\xED""mzett N\xE9""v;C\xED""mzett Utca;C\xED""mzett V\xE1""ros;C\xED""mzett Ir\xE1""ny\xED""t\xF3""sz\xE1""m;"
    "C\xED""mzett Orsz\xE1""g;C\xED""mzett Kapcsolattart\xF3"";C\xED""mzett E-mail c\xED""m\r\n";

// Fixture for the three label writers. It sends their output to one temporary folder and stops the
// clock, so that file names can be predicted. A test creates a payment method, a shipping method
// and a document, calls a writer, then checks the return value, the bytes of the file and the log.
// Expected message boxes are announced to noBoxes before the call that raises them.
class Labels : public DeliveryTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because the statements below already use dm() and the
        // database.
        DeliveryTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // These settings are global and outlive a test. They are set again every time because a
        // label run can change them, as the MPL service codes show.
        auto& sk = IniFunct::MainTable.specialis_kiegeszitesek;
        sk.GLS_import_konyvtar = folder.path();
        sk.expressone_import_konyvtar = folder.path();
        sk.MPL_import_konyvtar = folder.path();
        sk.MPL_szolgaltatasok = QStringLiteral("UVT,DOK");
        // The hour, minute and second have one digit, which makes the zero padding of the file
        // names visible.
        dm().LabelClock = [] { return QDateTime(QDate(2016, 3, 5), QTime(9, 7, 3, 120)); };
        // "köz" is left out on purpose of this list: addresses containing it serve as the case
        // that cannot be split.
        exec(QStringLiteral("INSERT INTO _kozterulet (kozterulet) VALUES ('út'), ('utca'), ('tér')"));
    }

    int fizmod(const QString& nev)
    {
        const int kod = id(QStringLiteral("INSERT INTO fizetesmod (lang_0000040e) VALUES ($1) RETURNING kod"), {nev});
        CloseLookup(dm(), QStringLiteral("fizetesmod")); // as the window that changes the table does
        return kod;
    }
    // The number chooses the carrier and the kind of delivery. The tests pass 11 for GLS, 14 for
    // Express One, and 10, 13 or 2 for MPL.
    int szallmod(int atadas)
    {
        const int kod = id(QStringLiteral("INSERT INTO szallitasmod (lang_0000040e, atadasi_pont_valaszto) "
                                          "VALUES ('Futár', $1) RETURNING kod"),
                           {atadas});
        // The cached lookup is dropped after the insert, otherwise a copy loaded earlier could
        // miss the new row.
        CloseLookup(dm(), QStringLiteral("szallitasmod"));
        return kod;
    }
    // A document with its printed postal address.
    int doc(int kind, int fm, int szm, const QString& brutto, int partnerKod,
            const QString& nev = QStringLiteral("Kiss Ödön Kft;\nraktár"),
            const QString& cim = QStringLiteral("Fő utca 12.\r\n2. em"))
    {
        const int kod = header(kind, {{"bizonylatszam", QStringLiteral("SZ-2024/0000007")},
                                      {"partner_kod", partnerKod},
                                      {"fizetesmod_kod", fm},
                                      {"szallitasmod_kod", szm},
                                      {"brutto_arbevetel_vegosszeg_huf", QVariant::fromValue(*Decimal::parse(brutto))},
                                      {"megjegyzes", QStringLiteral("Hívjon előtte")}});
        // Name and address are stored with the document's printed texts, apart from the partner's
        // own record. The default name holds a semicolon and a line break and the default address
        // a CR LF, characters that would break a semicolon-separated file.
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_kod, partner_postacim_nev, "
                            "partner_postacim_telepules, partner_postacim_iszam, partner_postacim_cim, "
                            "partner_telefon, partner_email) VALUES ($1, $2, $3, 'Győr', '9021', $4, "
                            "'+36 96 000 000', 'posta@pelda.hu')"),
             {kod, partnerKod, nev, cim});
        return kod;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a file that cannot be opened apart from an empty one in the
        // comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString log()
    {
        // The entries are joined in the order they were written, one per line, so a test compares
        // the complete log at once.
        return one(QStringLiteral("SELECT string_agg(muvelet || ' | ' || leiras, E'\\n' ORDER BY kod) FROM _masterlog"));
    }
    // Directories are not listed, so the result counts the files alone.
    QStringList files() { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir folder;
    // From 9:07:03.120 the GLS name takes unpadded parts and the milliseconds, giving 9_7_3_120.
    const QString glsName = QStringLiteral("2016_03_05__9_7_3_120.csv");
    // Express One pads minutes and seconds but not the hour, and has no milliseconds: 9_07_03.
    const QString expressName = QStringLiteral("2016_03_05__9_07_03.csv");
};

} // namespace

TEST_F(Labels, GlsFileAgainstGoldenBytes)
{
    // The first contact is marked as default and the second is newer. The expected line carries
    // the second one's data, so the mark does not decide.
    exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, telefon, email, alapertelmezett) VALUES "
                        "($1, '', 'regi@pelda.hu', 1), ($1, '+36 30 111 2222', 'uj@pelda.hu', 0)"),
         {partner});
    const int kod = doc(5, fizmod(QStringLiteral("Utánvét GLS")), szallmod(11), QStringLiteral("12345.5"), partner);
    EXPECT_EQ(dm().GLS_Import_fajl(kod), 1);
    EXPECT_EQ(files(), QStringList{glsName});
    // Semicolon, CR and LF each become one blank, so "Kft;\nraktár" has two blanks in the middle.
    // Telephone and e-mail come from the contact, not from the document. The literals are split
    // after the hex escapes because a following letter such as "d" would be read as another hex
    // digit.
    const QByteArray line = "12345,5;SZ-2024/0000007;" + QByteArray::number(partner) +
                            ";Kiss \xD6""d\xF6""n Kft  rakt\xE1""r;F\xF5"" utca 12.  2. em;Gy\xF5""r;9021;"
                            "Magyarorsz\xE1""g;+36 30 111 2222;uj@pelda.hu\r\n";
    EXPECT_EQ(read(folder.filePath(glsName)), kGoldenHeader + line);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(folder.filePath(glsName)).constData(), &st), 0);
    // The file holds a customer's name and address, so group and others get no access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The log keeps name and address as stored, with the semicolon and line breaks that the file
    // replaces.
    EXPECT_EQ(log(), QStringLiteral("GLS címke | létrejött: SZ-2024/0000007; utánvétösszege: 12345,5; partner: "
                                    "Kiss Ödön Kft;\nraktár, Győr, Fő utca 12.\r\n2. em, fájl: ") +
                         glsName);
}

TEST_F(Labels, ExpressOneFileNameAndBackup)
{
    const int kod = doc(5, fizmod(QStringLiteral("Utánvét Express One")), szallmod(14), QStringLiteral("990"), 0,
                        QStringLiteral("Nagy Éva"), QStringLiteral("Tér köz 1"));
    // The backup lies outside the temporary folder and would survive a run, so it is removed
    // before the call and again at the end. A leftover could otherwise satisfy the comparison.
    const QString backup = IniFunct::GetTempDir() + QStringLiteral("ExpressOneBackup/") + expressName;
    QFile::remove(backup);
    EXPECT_EQ(dm().Expressone_Import_fajl(kod), 1);
    EXPECT_EQ(files(), QStringList{expressName});
    // partner 0: no telephone, no e-mail
    const QByteArray bytes = kGoldenHeader + "990;SZ-2024/0000007;0;Nagy \xC9""va;T\xE9""r k\xF6""z 1;Gy\xF5""r;9021;"
                                             "Magyarorsz\xE1""g;;\r\n";
    EXPECT_EQ(read(folder.filePath(expressName)), bytes);
    // The backup must be a byte for byte copy of the file handed to the carrier.
    EXPECT_EQ(read(backup), bytes);
    QFile::remove(backup);
    EXPECT_TRUE(log().startsWith(QStringLiteral("Express One címke | létrejött: SZ-2024/0000007; utánvétösszege: 990;")));
    // the GLS writer has nothing to do for an Express One document
    EXPECT_EQ(dm().GLS_Import_fajl(kod), 1);
    // The list is unchanged although the call answered 1: that result means nothing went wrong,
    // not that a file was written.
    EXPECT_EQ(files(), QStringList{expressName});
}

TEST_F(Labels, CashOnDeliveryByCarrierPaymentAndKind)
{
    // An amount needs kind 5 and a matching payment name. GLS takes "Utánvét GLS" exactly, so the
    // plain name and a longer one give 0. Express One takes its own name and the plain "Utánvét".
    const struct {
        bool gls;
        const char* payment;
        int kind;
        const char* amount;
    } cases[] = {
        {true, "Utánvét GLS", 5, "73250"},   {true, "Utánvét GLS", 4, "0"},
        {true, "Utánvét", 5, "0"},           {true, "Utánvét GLS futár", 5, "0"},
        {false, "Utánvét Express One", 5, "73250"}, {false, "Utánvét", 5, "73250"},
        {false, "Utánvét", 4, "0"},          {false, "Átutalás", 5, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gls ? "GLS " : "Express One ") + c.payment + " " + std::to_string(c.kind));
        // The clock stands still, so the documents of one carrier share a file name. Deleting the
        // previous file ensures that the content read below belongs to this case.
        for (const QString& f : files()) QFile::remove(folder.filePath(f));
        // The shipping method has to fit the writer that is called, otherwise no file would be
        // made.
        const int kod = doc(c.kind, fizmod(QString::fromUtf8(c.payment)), szallmod(c.gls ? 11 : 14),
                            QStringLiteral("73250.00"), partner);
        ASSERT_EQ(c.gls ? dm().GLS_Import_fajl(kod) : dm().Expressone_Import_fajl(kod), 1);
        ASSERT_EQ(files().size(), 1);
        const QByteArray content = read(folder.filePath(files().first()));
        // The amount is the first field after the header, and 73250.00 is written without its
        // decimals.
        EXPECT_EQ(content.mid(kGoldenHeader.size()).split(';').first(), QByteArray(c.amount));
    }
}

TEST_F(Labels, ContactTelephoneFallsBackToThePartners)
{
    // The newer contact has an e-mail but no telephone, so the two fields must be filled from
    // different places.
    exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, telefon, email) VALUES "
                        "($1, '+36 30 999 9999', 'regi@pelda.hu'), ($1, '', 'uj@pelda.hu')"),
         {partner});
    const int kod = doc(4, fizmod(QStringLiteral("Átutalás")), szallmod(11), QStringLiteral("10"), partner);
    ASSERT_EQ(dm().GLS_Import_fajl(kod), 1);
    // Index 1 is the document line after the header, and trimming removes the CR that remains from
    // the line end.
    const QList<QByteArray> fields = read(folder.filePath(glsName)).split('\n').at(1).trimmed().split(';');
    // The count is asserted first because the checks below index fields 8 and 9.
    ASSERT_EQ(fields.size(), 10);
    // This is the partner's own number. The older contact's 999 9999 is passed over, so the search
    // does not go back through earlier contacts.
    EXPECT_EQ(fields[8], "+36 1 555 0000");
    EXPECT_EQ(fields[9], "uj@pelda.hu");
}

TEST_F(Labels, MissingFolderIsReportedAndLogged)
{
    // GLS gets a path that does not exist and Express One an empty one. Both count as an
    // unavailable folder and both are reported.
    IniFunct::MainTable.specialis_kiegeszitesek.GLS_import_konyvtar = folder.filePath(QStringLiteral("nincs"));
    IniFunct::MainTable.specialis_kiegeszitesek.expressone_import_konyvtar.clear();
    const int gls = doc(5, fizmod(QStringLiteral("Utánvét GLS")), szallmod(11), QStringLiteral("10"), partner);
    const int exp = doc(5, fizmod(QStringLiteral("Utánvét")), szallmod(14), QStringLiteral("10"), partner);
    noBoxes.expect(QStringLiteral("A GLS import könyvtár nem elérhető, ezért a címkefájl nem készült el!"));
    noBoxes.expect(QStringLiteral("A Express One import könyvtár nem elérhető, ezért a címkefájl nem készült el!"));
    EXPECT_EQ(dm().GLS_Import_fajl(gls), 0);
    EXPECT_EQ(dm().Expressone_Import_fajl(exp), 0);
    // One entry per refused label, GLS first because it ran first.
    EXPECT_EQ(log(), QStringLiteral("GLS címke | import könyvtár hiányában nem készült el: SZ-2024/0000007\n"
                                    "Express One címke | import könyvtár hiányában nem készült el: SZ-2024/0000007"));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(Labels, AFileThatCannotBeWrittenAnswers0)
{
    // a folder stands where the file should go
    ASSERT_TRUE(QDir(folder.path()).mkdir(glsName));
    // The import folder itself is available here, so the writer gets as far as opening the file
    // and fails there, which has its own message and log entry.
    const int kod = doc(5, fizmod(QStringLiteral("Utánvét GLS")), szallmod(11), QStringLiteral("10"), partner);
    noBoxes.expect(QStringLiteral("A GLS címkefájl nem jött létre: ") + folder.filePath(glsName));
    EXPECT_EQ(dm().GLS_Import_fajl(kod), 0);
    // Unlike the entry for a missing folder, this one also names the file that was attempted.
    EXPECT_EQ(log(), QStringLiteral("GLS címke | nem jött létre: SZ-2024/0000007; fájl: ") + folder.filePath(glsName));
}

namespace {

// The child elements of the label's one item, in order.
QStringList mplElements(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    QStringList out;
    QString root;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        // The first start element is the root. It is noted as "<name>" so that the expected list
        // also fixes its name.
        if (root.isEmpty()) {
            root = r.name().toString();
            out << QStringLiteral("<") + root + u'>';
        } else if (r.name() != QLatin1String("sor")) {
            const QString name = r.name().toString();
            // The read moves past the element's end tag, so the loop continues with the next
            // sibling. An element with children would raise a reader error.
            out << name + u'=' + r.readElementText();
        }
    }
    // A parse error becomes an item of the list, so malformed XML fails the comparison and shows
    // its cause.
    if (r.hasError()) out << QStringLiteral("ERROR ") + r.errorString();
    return out;
}

} // namespace

TEST_F(Labels, MplLabelHomeDelivery)
{
    const int kod = doc(5, fizmod(QStringLiteral("Utánvét MPL")), szallmod(10), QStringLiteral("73250"), partner,
                        QStringLiteral("Kiss Ödön"), QStringLiteral("Fő utca 12."));
    Tmpl_valaszto_dialogusValues shown;
    // The callback takes the place of the dialog window. It receives the prefilled values by
    // reference, its edits go into the label, and returning false means cancel.
    dm().RunMplDialog = [&](Tmpl_valaszto_dialogusValues& v) {
        shown = v;
        v.NumEdit_Tomeg = Decimal(1500);
        return true;
    };
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 1);
    // The document total is 73250, so the declared value stops at 50000.
    EXPECT_EQ(shown.NumEdit_Erteknyilvanitas, Decimal(50000)); // declared value capped
    EXPECT_EQ(shown.NumEdit_Arufizetes, Decimal(73250));       // cash on delivery is not
    EXPECT_TRUE(shown.RadioButton_haznal);
    EXPECT_FALSE(shown.RadioButton_postanmarado || shown.RadioButton_postapont);
    EXPECT_EQ(shown.Edit_szolgaltatasok, "UVT,DOK");

    // The name comes from the document key and not from the clock, which is why a repeated run
    // meets the same file.
    const QString path = folder.filePath(QStringLiteral("LM-%1.xml").arg(kod));
    const QByteArray xml = read(path);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The list fixes the order of the elements as well as their values. Home delivery appends
    // KH_HA to the chosen service codes, and "Fő utca 12." arrives as street, kind and number.
    EXPECT_EQ(mplElements(xml),
              (QStringList{QStringLiteral("<MPLimport>"), QStringLiteral("sorszam=1"), QStringLiteral("nev=Kiss Ödön"),
                           QStringLiteral("iranyitoszam=9021"), QStringLiteral("telepules=Győr"),
                           QStringLiteral("tomeg=1500"), QStringLiteral("erteknyilvanitas=50000"),
                           QStringLiteral("arufizetes=73250"), QStringLiteral("szolgaltatasok=UVT,DOK,KH_HA"),
                           QStringLiteral("ugyfeladat1=bizonylatszám: SZ-2024/0000007"),
                           QStringLiteral("ugyfeladat2=partner: %1").arg(partner),
                           QStringLiteral("email=posta@pelda.hu"), QStringLiteral("telefon=+36 96 000 000"),
                           QStringLiteral("cimzett_kozterulet_nev=Fő"), QStringLiteral("cimzett_kozterulet_jelleg=utca"),
                           QStringLiteral("cimzett_kozterulet_hsz=12."), QStringLiteral("megjegyzes=Hívjon előtte"),
                           QStringLiteral("kezbesito_hely="), QStringLiteral("meretX=0"), QStringLiteral("meretY=0"),
                           QStringLiteral("meretZ=0")}));

    // a second run rewrites the same file
    dm().RunMplDialog = [](Tmpl_valaszto_dialogusValues& v) {
        v.NumEdit_Tomeg = Decimal(2000);
        return true;
    };
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 1);
    // Still a single file after two runs, and its weight is checked next to show that it holds the
    // second run's data.
    EXPECT_EQ(files(), QStringList{QStringLiteral("LM-%1.xml").arg(kod)});
    EXPECT_TRUE(mplElements(read(path)).contains(QStringLiteral("tomeg=2000")));
    // The partner's name and address: the owner's only.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Labels, MplLabelAtThePostOffice)
{
    const int kod = doc(4, fizmod(QStringLiteral("Átutalás")), szallmod(13), QStringLiteral("1000"), partner,
                        QStringLiteral("Nagy Éva"), QStringLiteral("Batthyány köz 3"));
    Tmpl_valaszto_dialogusValues shown;
    dm().RunMplDialog = [&](Tmpl_valaszto_dialogusValues& v) {
        shown = v;
        // The user picks the post office instead of the home delivery the
        // known street suggested.
        v.RadioButton_haznal = false;
        // The values are plain flags without the exclusive behaviour of real radio buttons, so the
        // other flag has to be cleared by hand.
        v.RadioButton_postanmarado = true;
        v.RxLookupEdit_postanev = QStringLiteral("Győr 1 posta");
        v.Edit_szolgaltatasok = QStringLiteral("UVT");
        return true;
    };
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 1);
    // no listed public-space kind: the whole address goes into the street name
    EXPECT_EQ(shown.Edit_Cimzett_kozterulet_nev, "Batthyány köz 3");
    EXPECT_EQ(shown.Edit_Cimzett_kozterulet_jelleg, "");
    EXPECT_EQ(shown.Edit_kozterulet_hsz, "");
    // The payment method is a transfer, so there is no cash on delivery, while the declared value
    // is the full 1000, below the cap.
    EXPECT_EQ(shown.NumEdit_Arufizetes, Decimal(0));
    EXPECT_EQ(shown.NumEdit_Erteknyilvanitas, Decimal(1000));
    // A street name is known: the dialog starts on home delivery even for a
    // shipping method of the post office.
    EXPECT_TRUE(shown.RadioButton_haznal);
    EXPECT_FALSE(shown.RadioButton_postanmarado);
    const QStringList el = mplElements(read(folder.filePath(QStringLiteral("LM-%1.xml").arg(kod))));
    // The code appended follows the choice made in the dialog: KH_PM for the post office.
    EXPECT_TRUE(el.contains(QStringLiteral("szolgaltatasok=UVT,KH_PM")));
    EXPECT_TRUE(el.contains(QStringLiteral("kezbesito_hely=Győr 1 posta")));
    // The dialog was offered "Batthyány köz 3", but a parcel waiting at the post office is written
    // without a street.
    EXPECT_TRUE(el.contains(QStringLiteral("cimzett_kozterulet_nev=")));
    // the changed service codes are the new default
    EXPECT_EQ(IniFunct::MainTable.specialis_kiegeszitesek.MPL_szolgaltatasok, "UVT");
}

TEST_F(Labels, MplFolderAndCancel)
{
    const int kod = doc(5, fizmod(QStringLiteral("Utánvét MPL")), szallmod(2), QStringLiteral("10"), partner);
    dm().RunMplDialog = [](Tmpl_valaszto_dialogusValues&) { return false; };
    // A cancel is answered with 1 like a success, which separates it from the folder failures
    // below.
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 1); // cancelled: nothing written
    EXPECT_TRUE(files().isEmpty());

    IniFunct::MainTable.specialis_kiegeszitesek.MPL_import_konyvtar.clear();
    // No message is announced for an empty MPL folder, unlike Express One, where an empty setting
    // is reported.
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 0); // silently
    // A folder that is set but does not exist does bring up the message.
    IniFunct::MainTable.specialis_kiegeszitesek.MPL_import_konyvtar = folder.filePath(QStringLiteral("nincs"));
    noBoxes.expect(QStringLiteral("A MPL import könyvtár nem elérhető, ezért a címkefájl nem készült el!"));
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 0);
}

TEST_F(Labels, AddressSplit)
{
    // With "út" and "útja" both listed, "Rákóczi útja 5" checks that the longer word is found
    // whole and is not cut after "út".
    exec(QStringLiteral("INSERT INTO _kozterulet (kozterulet) VALUES ('útja')"));
    // The kind comes back as it is listed, so "UTCA" gives "utca". The name may have several
    // words, and everything after the kind goes into the rest, as in "3/A".
    const struct {
        const char* cim;
        const char* split; // name|kind|rest, "-" when unchanged
    } cases[] = {
        {"Fő utca 12.", "Fő|utca|12."},
        {"Petőfi Sándor utca 3/A", "Petőfi Sándor|utca|3/A"},
        {"Kossuth Lajos UTCA 3", "Kossuth Lajos|utca|3"}, // A-Z are compared lower-cased
        {"FŐ ÚT 5", "-"},                                 // Ú is not
        {"utca 5", "-"},                                  // no blank before the kind
        {"Rákóczi útja 5", "Rákóczi|útja|5"},
        {"Batthyány köz 3", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cim);
        // The fields start as "-" because an address that cannot be split leaves the structure
        // untouched. An empty start would not tell that apart from fields that were cleared.
        Tbontott_cim b{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
        dmref::cim_bontas(mainConnectionOf(dm()), QString::fromUtf8(c.cim), b);
        const QString got = b.kozterulet_nev == QLatin1String("-")
                                ? QStringLiteral("-")
                                : b.kozterulet_nev + u'|' + b.kozterulet_jelleg + u'|' + b.kozterulet_hsz;
        EXPECT_EQ(got, QString::fromUtf8(c.split));
    }
}

TEST_F(Labels, DialogShowsAndReadsBackItsFields)
{
    // The form gets its two lists from functions of the town, post offices first and post points
    // second, so it can be tested without a database.
    Tmpl_valaszto_dialogusForm form(
        [](const QString& town) {
            return town == QLatin1String("Szeged") ? QStringList{"Szeged 1 posta", "Szeged 2 posta"} : QStringList{};
        },
        [](const QString& town) { return town == QLatin1String("Szeged") ? QStringList{"MOL Szeged"} : QStringList{}; });
    Tmpl_valaszto_dialogusValues v;
    v.Edit_nev = QStringLiteral("Kiss Ödön");
    v.Edit_Telepules = QStringLiteral("Győr");
    v.NumEdit_Erteknyilvanitas = Decimal(50000);
    v.RadioButton_haznal = true;
    form.setValues(v);
    form.show();
    form.activateWindow();
    // Typed keys and focus changes need an active window, and leaving the town field is what the
    // next steps rely on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.windowTitle(), "MPL postai címke létrehozása");
    EXPECT_EQ(form.NumEdit_Erteknyilvanitas->text(), "50000");
    // The lookup knows nothing for Győr, so the list starts empty.
    EXPECT_EQ(form.RxLookupEdit_postanev->count(), 0);

    form.Edit_Telepules->setFocus();
    // Selecting the old text lets the typed town replace Győr instead of being added to it.
    form.Edit_Telepules->selectAll();
    QTest::keyClicks(form.Edit_Telepules, QStringLiteral("Szeged"));
    // Tab leaves the field, and after that the list holds the two offices of the new town.
    QTest::keyClick(form.Edit_Telepules, Qt::Key_Tab);
    EXPECT_EQ(form.RxLookupEdit_postanev->count(), 2);
    // A blank as thousands separator is accepted: "1 250" is read back as 1250.
    form.NumEdit_Tomeg->setText(QStringLiteral("1 250"));
    // Clicking this button also clears the home delivery that setValues() had switched on, as the
    // values below confirm.
    QTest::mouseClick(form.RadioButton_postanmarado, Qt::LeftButton);
    form.RxLookupEdit_postanev->setCurrentIndex(1);
    QTest::mouseClick(form.OkButton, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const Tmpl_valaszto_dialogusValues out = form.values();
    EXPECT_EQ(out.Edit_nev, "Kiss Ödön");
    EXPECT_EQ(out.Edit_Telepules, "Szeged");
    EXPECT_EQ(out.NumEdit_Tomeg, Decimal(1250));
    EXPECT_TRUE(out.RadioButton_postanmarado);
    EXPECT_FALSE(out.RadioButton_haznal);
    EXPECT_EQ(out.RxLookupEdit_postanev, "Szeged 2 posta");
    // Nobody chose a point: after the refill the town's single entry is the current one.
    EXPECT_EQ(out.RxLookupEdit_postapont, "MOL Szeged");
}

TEST_F(Labels, MplPostPointsShownWithTheirAddressChosenByName)
{
    // The town is stored once as "Győr" and once as "GYŐR". Both points are expected, so the
    // comparison ignores case for accented letters too, and Pápa stays out.
    exec(QStringLiteral("INSERT INTO _mpl_mol_postapontok (telepules, iranyitoszam, cim, pontnev) VALUES "
                        "('Győr', '9023', 'Szent István út 10.', 'MOL Győr Belváros'), "
                        "('GYŐR', '9027', 'Kandó Kálmán u. 2.', 'MOL Győr Ipari park'), "
                        "('Pápa', '8500', 'Fő tér 1.', 'MOL Pápa')"));
    // The offices are inserted as 62 before 1 and expected the other way round, so the list is
    // sorted. "Budapesti út" shows that the town must match as a whole and not as a beginning.
    exec(QStringLiteral("INSERT INTO _mpl_postai_szolgaltatohelyek (telepules, postanev) VALUES "
                        "('Budapest', 'Budapest 62 posta'), ('Budapest', 'Budapest 1 posta'), "
                        "('Budapesti út', 'Nem ez')"));
    // No street known: the shipping method's post point is the start.
    const int kod = doc(5, fizmod(QStringLiteral("Átutalás")), szallmod(2), QStringLiteral("1000"), partner,
                        QStringLiteral("Nagy Éva"), QString());
    QStringList shownPoints, budapest;
    bool startedOnPoint = false;
    dm().RunMplDialog = [&](Tmpl_valaszto_dialogusValues& v) {
        // The real form runs inside the callback with the real lookups, so this test covers the
        // path from the tables through the dialog to the label.
        Tmpl_valaszto_dialogusForm form([this](const QString& t) { return mpl::postak(dm(), t); },
                                        [this](const QString& t) { return mpl::postapontok(dm(), t); });
        form.setValues(v);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        // Read before any input, so it reflects the start chosen from the document: shipping
        // method 2 with no street.
        startedOnPoint = form.RadioButton_postapont->isChecked();
        for (int i = 0; i < form.RxLookupEdit_postapont->count(); ++i)
            shownPoints << form.RxLookupEdit_postapont->itemText(i);
        // The user goes down the list to the second point.
        form.RxLookupEdit_postapont->setFocus();
        // Beginning at the first entry, one Down key reaches the second point whatever was
        // selected before.
        form.RxLookupEdit_postapont->setCurrentIndex(0);
        QTest::keyClick(form.RxLookupEdit_postapont, Qt::Key_Down);
        // The values are taken before the town is retyped below, because the new town refills the
        // lists and would lose the chosen point.
        v = form.values();
        // The town typed in small letters lists that town's post offices.
        form.Edit_Telepules->setFocus();
        form.Edit_Telepules->selectAll();
        QTest::keyClicks(form.Edit_Telepules, QStringLiteral("budapest"));
        QTest::keyClick(form.Edit_Telepules, Qt::Key_Tab);
        for (int i = 0; i < form.RxLookupEdit_postanev->count(); ++i)
            budapest << form.RxLookupEdit_postanev->itemText(i);
        return true;
    };
    EXPECT_EQ(dm().MPL_Import_fajl(kod), 1);
    EXPECT_TRUE(startedOnPoint);
    // The entries show the name with its address, while the label written later carries the name
    // alone.
    EXPECT_EQ(shownPoints, (QStringList{QStringLiteral("MOL Győr Belváros (Szent István út 10.)"),
                                        QStringLiteral("MOL Győr Ipari park (Kandó Kálmán u. 2.)")}));
    EXPECT_EQ(budapest, (QStringList{QStringLiteral("Budapest 1 posta"), QStringLiteral("Budapest 62 posta")}));
    const QStringList el = mplElements(read(folder.filePath(QStringLiteral("LM-%1.xml").arg(kod))));
    EXPECT_TRUE(el.contains(QStringLiteral("kezbesito_hely=MOL Győr Ipari park"))) << el.join(u'\n').toStdString();
    // A post point appends KH_PP to the service codes from the settings.
    EXPECT_TRUE(el.contains(QStringLiteral("szolgaltatasok=UVT,DOK,KH_PP")));
    EXPECT_TRUE(el.contains(QStringLiteral("cimzett_kozterulet_nev=")));
}

TEST_F(Labels, DialogFindsTheGivenPointByItsName)
{
    // Each entry is a pair: the name that is stored and the longer text that is shown.
    const auto points = [](const QString& town) {
        QList<mpl::Hely> h;
        if (town == QStringLiteral("Győr"))
            h.push_back(mpl::Hely{QStringLiteral("MOL Győr"), QStringLiteral("MOL Győr (Fő út 1.)")});
        if (town == QStringLiteral("Pápa"))
            h.push_back(mpl::Hely{QStringLiteral("MOL Pápa"), QStringLiteral("MOL Pápa (Fő tér 1.)")});
        return mpl::Helyek(h);
    };
    // The form is never shown here, so filling the list and finding the point must both happen
    // inside setValues().
    Tmpl_valaszto_dialogusForm form([](const QString&) { return QStringList{}; }, points);
    Tmpl_valaszto_dialogusValues v;
    v.Edit_Telepules = QStringLiteral("Pápa");
    v.RadioButton_postapont = true;
    v.RxLookupEdit_postapont = QStringLiteral("MOL Pápa");
    form.setValues(v);
    // The given value is the plain name, yet the entry with the address becomes current, so the
    // search goes by name and not by the visible text.
    EXPECT_EQ(form.RxLookupEdit_postapont->currentText(), "MOL Pápa (Fő tér 1.)");
    // Reading back returns the plain name, so a value passes through the form unchanged.
    EXPECT_EQ(form.values().RxLookupEdit_postapont, "MOL Pápa");
}
