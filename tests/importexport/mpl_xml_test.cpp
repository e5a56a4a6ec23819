// The postal label file's binding both ways: the twenty written elements in
// their order, the four declared ones left out, and a file read back.

#include <gtest/gtest.h>

#include "data/mpl_import_xml.h"

namespace {

// Fills one label, exports it, compares element positions in the text, then parses the bytes back.
// GetMPLimport is overloaded: a document gives the XML, and XML gives an optional document.
TEST(MplXml, WrittenInOrderAndReadBack)
{
    TXMLImportType doc;
    // s refers to the element inside doc, so the fields set through it are exported, and it is
    // compared again after the read.
    TXMLSorType& s = doc.Add();
    s.sorszam = 1;
    s.nev = QStringLiteral("Kiss Ödön");
    s.iranyitoszam = 9021;
    s.erteknyilvanitas = 50000;
    s.szolgaltatasok = QStringLiteral("UVT,DOK,KH_HA");
    const QByteArray xml = MPL_kezbesitesi_fajl_export::GetMPLimport(doc);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QString text = QString::fromUtf8(xml);
    EXPECT_LT(text.indexOf(QStringLiteral("<sorszam>1</sorszam>")), text.indexOf(QStringLiteral("<nev>Kiss Ödön</nev>")));
    // meretZ was not set and is still written, as 0.
    EXPECT_LT(text.indexOf(QStringLiteral("<kezbesito_hely></kezbesito_hely>")), text.indexOf(QStringLiteral("<meretZ>0</meretZ>")));
    EXPECT_FALSE(text.contains(QStringLiteral("masolatok_szama")));
    EXPECT_FALSE(text.contains(QStringLiteral("hulladek")));

    const std::optional<TXMLImportType> back = MPL_kezbesitesi_fajl_export::GetMPLimport(xml);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(back->sor[0], s);
    // A foreign root element gives an empty optional, not a document without labels.
    EXPECT_FALSE(MPL_kezbesitesi_fajl_export::GetMPLimport(QByteArray("<other/>")));

    TXMLImportType two;
    two.Add().sorszam = 2;
    // Inserted at index 0, so the label added first moves to index 1.
    two.Insert(0).sorszam = 1;
    EXPECT_EQ(two.Item(0).sorszam, 1);
    EXPECT_EQ(two.Item(1).sorszam, 2);
}

} // namespace
