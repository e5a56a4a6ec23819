// The trade-card request: the document byte for byte, the credential from
// the settings, and the window's run.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/temp_folder.h"
#include "support/firm_fixture.h"
#include "tax/trade_card.h"
#include "tax/window/ekaer_szallito_kuld_ablak_form.h"

namespace {

// Checks the trade-card request at two levels: the XML writer on its own, and the window that asks
// for a file name and writes the document there. The writer tests compare a built request with a
// stored file and a hand-filled one with the expected elements. The window tests set the password
// in IniFunct::MainTable before the form is created, replace its clock and save dialog with
// lambdas, then trigger Start and look at the disk. An unreadable stored file yields an empty
// array, which makes the comparison fail instead of passing unnoticed.
QByteArray golden()
{
    QFile f(QStringLiteral(LUMARO_SOURCE_DIR "/tests/tax/trade_card/golden_request.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TradeCardRequest, TheWindowsRequestByteForByte)
{
    const QByteArray xml = tax::WriteTradeCardRequest(tax::BuildTradeCardRequest(QStringLiteral("titkosan:-"),
                                                                                 QStringLiteral("77526812")));
    EXPECT_EQ(xml.toStdString(), golden().toStdString());
    // The document carries the SHA-512 of the password as upper-case hex. Checking it apart from
    // the stored file shows which part broke when the digest changes.
    EXPECT_TRUE(xml.contains("<passwordHash>" + IniFunct::Sha512Hex(QStringLiteral("titkosan:-")).toUpper().toLatin1()
                             + "</passwordHash>"));
    // Another password gives another digest.
    const QByteArray other = tax::WriteTradeCardRequest(tax::BuildTradeCardRequest(QStringLiteral("más"), QStringLiteral("1")));
    EXPECT_FALSE(other.contains(IniFunct::Sha512Hex(QStringLiteral("titkosan:-")).toUpper().toLatin1()));
    EXPECT_TRUE(other.contains("<VATNumber>1</VATNumber>"));
}

TEST(TradeCardRequest, ReachedElementsOnlyWithExactNamesAndIds)
{
    tax::TXMLManageTradeCardsRequest r;
    tax::TXMLTradeCardOperationType op;
    tax::TXMLTradeCardType card;
    card.sellerVatNumber = QStringLiteral("1");
    card.vehicle2 = tax::TXMLBasicVehicleDetailType{QStringLiteral("ABC-123"), std::nullopt};
    // Held by pointer because the type contains itself: a card nested in a card.
    card.tradeCardType = std::make_shared<tax::TXMLTradeCardType>();
    // False is still a set value and has to be written; leaving an element out is for members
    // never assigned, such as the header.
    card.tradeCardType->isIntermodal = false;
    // A list that is set but empty gives "<items/>", unlike one left unset.
    card.tradeCardType->items = tax::TXMLTradeCardItemsType{};
    tax::TXMLTradeCardItemType item;
    item.id = QStringLiteral("7");
    item.transportLincense = QStringLiteral("x");
    tax::TXMLDeliveryPlanType plan;
    plan.id = QStringLiteral("p1");
    // Assignment copies the item, so the parts are filled from the inside out; a change to item
    // after this line would not reach the document.
    plan.items = tax::TXMLTradeCardItemsType{item};
    card.deliveryPlans = tax::TXMLDeliveryPlanListType{plan};
    op.tradeCard = card;
    r.tradeCardOperations = tax::TXMLTradeCardOperationListType{op};
    const QString xml = QString::fromUtf8(tax::WriteTradeCardRequest(r));
    EXPECT_FALSE(xml.contains(QStringLiteral("<header")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<sellerVatNumber>1</sellerVatNumber>")));
    // The line break after the tag shows that the element opens a block with children, not a plain
    // value.
    EXPECT_TRUE(xml.contains(QStringLiteral("<vehicle2>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tradeCardType>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<isIntermodal>false</isIntermodal>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<items/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<deliveryPlan id=\"p1\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<tradeCardItem id=\"7\">")));
    // The spelling is part of the expected output: the element name must match it letter for
    // letter.
    EXPECT_TRUE(xml.contains(QStringLiteral("<transportLincense>x</transportLincense>")));
    // Element order counts too. indexOf() gives -1 for a missing element, which would pass as
    // "less than"; the two contains() checks above rule that out.
    EXPECT_LT(xml.indexOf(QStringLiteral("<vehicle2>")), xml.indexOf(QStringLiteral("<tradeCardType>")));
}

class TradeCardWindow : public testsupport::FirmTest {
protected:
    TradeCardWindow() : FirmTest("tax_trade_card") {}
};

TEST_F(TradeCardWindow, WritesTheChosenFileWithTheConfiguredCredential)
{
    IniFunct::MainTable.Maker.TradeCardPassword = QStringLiteral("beállított");
    tax::Tekaer_szallito_kuld_ablakForm form(dm(), mainConnectionOf(dm()));
    // The date range comes from this clock: 10 May 2024 gives the whole month, 1 to 31 May.
    form.clock = [] { return QDateTime(QDate(2024, 5, 10), QTime(8, 0)); };
    QTemporaryDir dir;
    QString chosen;
    // Captures chosen by reference, so the same lambda first answers like a cancelled dialog and,
    // once chosen is assigned, with a path.
    form.SaveDialog1 = [&] { return chosen; };
    form.show();
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2024, 5, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2024, 5, 31));
    form.Start->trigger(); // cancelled: nothing written
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A number with a quote is a value, not SQL.
    form.Edit_bizonylatszam1->setText(QStringLiteral("A'1"));
    // Typing a document number is enough to switch the selection from the period to the number;
    // nothing clicked the button.
    EXPECT_TRUE(form.RadioButton2->isChecked());
    chosen = dir.filePath(QStringLiteral("ekaer.xml"));
    // The path is part of the expected text, so chosen must be set before this line.
    dialogs->expect(QStringLiteral("A fájl elkészült, itt található: ") + chosen);
    form.Start->trigger();
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    // Ties the file to the setting made at the top: the digest is that of the configured password,
    // accents included.
    EXPECT_TRUE(xml.contains(IniFunct::Sha512Hex(QStringLiteral("beállított")).toUpper().toLatin1()));
    // The run also leaves its query's text in the temporary folder.
    EXPECT_TRUE(QFile::exists(IniFunct::GetTempDir() + QStringLiteral("ekaer_szallito_kuld_ablakForm_SzamlaZQuery.sql")));
    form.close();
}

TEST_F(TradeCardWindow, WithoutTheCredentialSettingNothingIsWrittenAndTheSettingIsNamed)
{
    // The program holds no credential of its own.
    IniFunct::MainTable.Maker.TradeCardPassword.clear();
    tax::Tekaer_szallito_kuld_ablakForm form(dm(), mainConnectionOf(dm()));
    form.clock = [] { return QDateTime(QDate(2024, 5, 10), QTime(8, 0)); };
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("ekaer.xml"));
    // Answers with a usable path, so a missing file below cannot be put down to a cancelled
    // dialog.
    form.SaveDialog1 = [&] { return chosen; };
    form.show();
    // The message has to name both the section and the key, so that the user knows what to fill
    // in.
    dialogs->expect(IniFunct::MissingSettingMessage(QStringLiteral("Maker"), QStringLiteral("TradeCardPassword")));
    form.Start->trigger();
    EXPECT_FALSE(QFile::exists(chosen));
    form.close();
}

} // namespace
