// The form filler's data-sheet file, the monthly cash-invoice sheet built
// into it, and the hand-over to the form filler through its start file.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"
#include "support/firm_fixture.h"
#include "tax/anyk_sheet.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AnykSheetFile, HeaderLinesCountAndName)
{
    tax::AnykSheet s{QStringLiteral("ESZIG"), 0, {}};
    EXPECT_EQ(tax::AnykSheetBytes(s), "$ny_azon=ESZIG\r\n$sorok_sz\xE1ma=5\r\n$d_lapok_sz\xE1ma=1\r\n$d_lap1=\r\n$info=\r\n");
    s.pages = 3;
    for (int i = 0; i < 40; ++i) s.lines << QStringLiteral("0001=%1").arg(i);
    const QByteArray bytes = tax::AnykSheetBytes(s);
    EXPECT_TRUE(bytes.contains("$sorok_sz\xE1ma=45\r\n"));
    EXPECT_TRUE(bytes.contains("$d_lap1=1,2,3\r\n"));
    EXPECT_EQ(tax::AnykSheetFileName(QStringLiteral("PTGSZLAH"), QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)),
                                     QStringLiteral("1.2.3")),
              "PTGSZLAH_2024_03_15_14_05_09 (VR2020 - V1.2.3).imp");
}

class Ptgszlah : public testsupport::FirmTest {
protected:
    Ptgszlah() : FirmTest("tax_anyk_sheet") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        if (HasFatalFailure()) return;
        IniFunct::SetExeDir(QStringLiteral(LUMARO_SOURCE_DIR "/tests/tax/anyk_sheet"));
        IniFunct::MainTable.abev_import_konyvtar = m_root.path() + QStringLiteral("/import; ide");
        QDir().mkpath(IniFunct::MainTable.abev_import_konyvtar);
        exec(QStringLiteral("INSERT INTO _abev (nev, mezok) VALUES ('PTGSZLAH', "
                            "E'adószám=12345678-2-41\\r\\nnév=Minta Kft.\\r\\nszékhely_település=\\r\\n"
                            "pénzátvétel_neve=Pult')"));
        ASSERT_TRUE(dm().ANYK_ReadData(dm().ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/PTGSZLAH.csv")));
        dm().RefillANYKMezok(QStringLiteral("PTGSZLAH"));
    }

    void TearDown() override
    {
        IniFunct::SetExeDir({});
        FirmTest::TearDown();
    }

    tax::PtgszlahInvoice invoice(const QDate& day, const QString& number, int storno = 0)
    {
        tax::PtgszlahInvoice i;
        i.kelte = day;
        i.bizonylatszam = number;
        i.sztornozottKod = storno;
        i.nev = QStringLiteral("Vevő");
        i.telepules = QStringLiteral("Pécs");
        i.cim = QStringLiteral("Fő u. 1.");
        i.deviza = QStringLiteral("HUF");
        i.brutto = *platform::Decimal::parse(QStringLiteral("1270.5"));
        return i;
    }
};

TEST_F(Ptgszlah, PagesByDayAndTwentyRows)
{
    std::vector<tax::PtgszlahInvoice> invoices{invoice(QDate(2024, 3, 1), "A1"), invoice(QDate(2024, 3, 2), "A2"),
                                               invoice(QDate(2024, 3, 3), "A3")};
    auto sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), invoices);
    EXPECT_EQ(sheet.pages, 3);
    const QStringList head = sheet.lines.mid(0, 4);
    EXPECT_EQ(head, (QStringList{"0001=12345678241", "0002=Minta Kft.", "0004=20240301", "0005=20240331"}));
    EXPECT_EQ(sheet.lines.mid(4, 9),
              (QStringList{"0006[1]=20240301", "0007[1]=Pult", "0008[1]=A1", "0009[1]=NOR", "0011[1]=Vevő",
                           "0012[1]=Pécs, Fő u. 1.", "0013[1]=HUF", "0014[1]=1270,5", "0006[2]=20240302"}));

    invoices.clear();
    for (int i = 1; i <= 45; ++i) invoices.push_back(invoice(QDate(2024, 3, 5), QStringLiteral("B%1").arg(i)));
    sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), invoices);
    EXPECT_EQ(sheet.pages, 3);
    EXPECT_EQ(sheet.lines.filter(QStringLiteral("[3]=")).size(), 2 + 5 * 6);
    EXPECT_TRUE(sheet.lines.contains(QStringLiteral("0141[2]=B40")));  // row 20, column 1 of page 2
}

TEST_F(Ptgszlah, CancellingInvoiceNamesTheCancelledOne)
{
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte) "
                        "VALUES (77, 5, 'A/2024/0000007', '2024-03-01')"));
    const auto sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), {invoice(QDate(2024, 3, 2), "S1", 77)});
    EXPECT_TRUE(sheet.lines.contains(QStringLiteral("0009[1]=SZN")));
    EXPECT_TRUE(sheet.lines.contains(QStringLiteral("0010[1]=A/2024/0000007")));
}

TEST_F(Ptgszlah, WrittenIntoTheImportFolderAndHandedOver)
{
    const auto sheet = tax::BuildPtgszlah(dm(), QDate(2024, 3, 10), {invoice(QDate(2024, 3, 2), "A1")});
    const QString path = tax::WriteAnykSheet(sheet, QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)), QStringLiteral("9"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(IniFunct::MainTable.abev_import_konyvtar).absolutePath());
    EXPECT_TRUE(readAll(path).startsWith("$ny_azon=PTGSZLAH\r\n$sorok_sz\xE1ma="));

    // A start script that records its arguments and ends with a code.
    const QString script = m_root.path() + QStringLiteral("/abev start.sh");
    const QString record = m_root.path() + QStringLiteral("/args.txt");
    for (int code : {0, 3}) {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\nexit %2\n").arg(record).arg(code).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        IniFunct::MainTable.abev_inditofajl = script;
        EXPECT_EQ(tax::HandOverToAnyk(path), code);
        const QString list = IniFunct::GetTempDir() + QStringLiteral("abev_import_lista.txt");
        EXPECT_EQ(QString::fromUtf8(readAll(record)),
                  QStringLiteral("1\ncmd:file.import ") + list + u'\n');
        EXPECT_EQ(QString::fromUtf8(readAll(list)).trimmed(), path);
    }
}

TEST_F(Ptgszlah, InvoicesOfTheMonthByPaymentMethod)
{
    exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, fizetesmod_kod) VALUES "
                        "(1, 5, 'A1', '2024-03-02', 1), (2, 5, 'A2', '2024-03-01', 2), (3, 16, 'E1', '2024-03-01', 1), "
                        "(4, 5, 'A4', '2024-04-01', 1)"));
    const auto all = tax::PtgszlahInvoices(dm(), QDate(2024, 3, 20), 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].bizonylatszam, "A2");
    const auto cash = tax::PtgszlahInvoices(dm(), QDate(2024, 3, 20), 1);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0].bizonylatszam, "A1");
}

} // namespace
