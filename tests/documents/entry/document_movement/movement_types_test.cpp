/*
 * Checks how a document's kind, its movement type and its warehouses limit one another. The kind
 * decides which types and warehouses are offered; a type written to the header presets the
 * warehouses and enables or disables their controls; a warehouse can in turn put its partner on
 * the document. Lines already entered, the user's permissions and an exclusive warehouse then
 * override parts of this. Each test prepares a session, writes header fields and reads back the
 * header, the lists and the state of the controls.
 */
#include <QtTest/QSignalSpy>

#include "movement_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace documents::entry;

namespace {

// Adds two readers for the list queries, which compare the codes offered and leave their order out
// of the test.
class MovementTypes : public movementtest::MovementTest {
protected:
    // Closes and opens the query first, so the list is built from the present state of the session
    // and not from rows read before. The codes are sorted to be comparable with a fixed list. The
    // cursor is left at the end.
    static QList<int> offered(DocumentSession& s)
    {
        QList<int> kods;
        s.MozgasnemZQuery.close();
        s.MozgasnemZQuery.open();
        for (s.MozgasnemZQuery.first(); !s.MozgasnemZQuery.eof(); s.MozgasnemZQuery.next())
            kods << int(s.MozgasnemZQuery.fieldByName(QStringLiteral("kod")).asInteger());
        std::sort(kods.begin(), kods.end());
        return kods;
    }
    // The same for a warehouse query; changes made to permissions in the database show up because
    // of the reopening.
    static QList<int> listed(TZQuery& q)
    {
        QList<int> kods;
        q.close();
        q.open();
        for (q.first(); !q.eof(); q.next()) kods << int(q.fieldByName(QStringLiteral("kod")).asInteger());
        std::sort(kods.begin(), kods.end());
        return kods;
    }
};

// The seeded types: 1 receipt, 2 issue, 3 transfer, 4 receipt sale (kind 3),
// 5 delivery note (4), 6 invoice (5), 7 consignment (2, transfer), 8
// production (8), 9 project (13), 10 purchase ticket (14, receipt), 11 export
// (18); ours: 40, 43 issues, 41 receipt, 42 transfer into a consignment
// warehouse.
TEST_F(MovementTypes, OfferedPerKindWithAndWithoutTheUserRestriction)
{
    // One row per kind: the types offered without the restriction, and with it.
    struct Case {
        int kind;
        QList<int> free;
        QList<int> restricted; // type 6 and 43 not permitted to the user
    };
    // Types 6 and 43 are the ones taken from the user. Kind 7 offers both and loses both, going
    // from nine types to seven; the invoice kinds offer type 6 alone and are left with an empty
    // list; kinds that offer neither keep their list.
    const QList<Case> cases = {
        {1, {1, 10, 41}, {1, 10, 41}},
        {101, {1, 10, 41}, {1, 10, 41}},
        {14, {10}, {10}},
        {6, {3, 7}, {3, 7}}, // 42 ends in a consignment warehouse
        {106, {3, 7}, {3, 7}},
        {2, {7}, {7}},
        {102, {7}, {7}},
        {3, {4}, {4}},
        {4, {5}, {5}},
        {5, {6}, {}},
        {105, {6}, {}},
        {16, {6}, {}},
        {18, {11}, {11}},
        {7, {2, 4, 5, 6, 8, 9, 11, 40, 43}, {2, 4, 5, 8, 9, 11, 40}},
        {107, {2, 4, 5, 6, 8, 9, 11, 40, 43}, {2, 4, 5, 8, 9, 11, 40}},
        {10, {2, 4, 5, 6, 8, 9, 11, 40, 43}, {2, 4, 5, 8, 9, 11, 40}},
    };
    // Withdrawn before the loop and left so: while the setting is 0 the permission rows must have
    // no effect, which the free lists prove.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _mozgasnem_engedely SET engedelyezett = 0 "
                                                    "WHERE munkatars_kod = 1 AND mozgasnem_kod IN (6, 43)"));
    // The setting is read once per document: each state on a document of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Needed in each round, because the round before ended with the restriction on.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kiemelt_mozgasnem_korlatozas = 0"));
        auto s = prepared(c.kind);
        EXPECT_EQ(offered(*s), c.free);
        // Switched on while the first document is open. Its list has to stay as it was even after
        // reopening, and the document prepared next has to show the shorter one.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kiemelt_mozgasnem_korlatozas = 1"));
        EXPECT_EQ(offered(*s), c.free) << "a change applies from the next document";
        auto next = prepared(c.kind);
        EXPECT_EQ(offered(*next), c.restricted);
    }
}

TEST_F(MovementTypes, TheListStandsOnTheHeadersTypeAfterEachReopen)
{
    auto s = prepared(7);
    set(*s, "mozgasnem_kod", 43);
    // Reopening a query would otherwise leave it on its first row, and the list would show a type
    // other than the one on the header.
    s->MozgasnemZQuery.close();
    s->MozgasnemZQuery.open();
    EXPECT_EQ(s->MozgasnemZQuery.fieldByName(QStringLiteral("kod")).asInteger(), 43);
    // The check returns true and moves the list to the type when it is offered. Type 41 is a
    // receipt, so it is missing from the list of kind 7 and gives false.
    EXPECT_TRUE(s->Mozgasnem_kod_ellenorzes(40));
    EXPECT_EQ(s->MozgasnemZQuery.fieldByName(QStringLiteral("kod")).asInteger(), 40);
    // A type the list does not hold stays on the header.
    EXPECT_FALSE(s->Mozgasnem_kod_ellenorzes(41));
    set(*s, "mozgasnem_kod", 41);
    EXPECT_EQ(headerInt(*s, "mozgasnem_kod"), 41);
}

TEST_F(MovementTypes, ATypePresetsItsWarehousesAndAReceiptHasNoSource)
{
    // An issue takes goods from a warehouse and has no target: type 43 presets source 10, leaves
    // the target at 0, and the controls of the target side are disabled along with it.
    auto issue = prepared(7);
    set(*issue, "mozgasnem_kod", 43);
    EXPECT_EQ(headerInt(*issue, "forras_raktar_kod"), 10);
    EXPECT_EQ(headerInt(*issue, "cel_raktar_kod"), 0);
    // The session's copy of the type's data has to follow the code on the header.
    EXPECT_EQ(issue->MozgasnemAdat.nev, QStringLiteral("Központi kiadás"));
    EXPECT_TRUE(issue->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
    EXPECT_FALSE(issue->controlEnabled(QStringLiteral("DBLookupComboBox_cel")));
    EXPECT_TRUE(issue->controlEnabled(QStringLiteral("SpeedButton_forras_raktar_partner")));
    EXPECT_FALSE(issue->controlEnabled(QStringLiteral("SpeedButton_cel_raktar_partner")));

    // Type 41 names warehouse 10 as source: a receipt clears it anyway.
    auto receipt = prepared(1);
    set(*receipt, "mozgasnem_kod", 41);
    // The kind of document outweighs the type's own row: the source becomes 0, while target 11 is
    // taken over as the type names it.
    EXPECT_EQ(headerInt(*receipt, "forras_raktar_kod"), 0);
    EXPECT_EQ(headerInt(*receipt, "cel_raktar_kod"), 11);
    EXPECT_FALSE(receipt->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
    EXPECT_TRUE(receipt->controlEnabled(QStringLiteral("DBLookupComboBox_cel")));
}

TEST_F(MovementTypes, ALockedTypeDisablesBothCombos)
{
    // The lock comes from the type's own row, so it has to hold whether or not the permission
    // restriction is on.
    for (int korlatozas : {0, 1}) {
        SCOPED_TRACE(korlatozas);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kiemelt_mozgasnem_korlatozas = $1::smallint"), {korlatozas});
        auto s = prepared(7);
        set(*s, "mozgasnem_kod", 40);
        // The warehouse is still preset; the lock forbids changing it, not filling it.
        EXPECT_EQ(headerInt(*s, "forras_raktar_kod"), 10);
        for (const char* c : {"DBLookupComboBox_forras", "DBLookupComboBox_cel", "SpeedButton_forras_raktar_partner",
                              "SpeedButton_cel_raktar_partner"})
            EXPECT_FALSE(s->controlEnabled(QString::fromLatin1(c))) << c;
        // Another type frees them again.
        set(*s, "mozgasnem_kod", 43);
        // Just the source is checked, as the target of an issue is disabled in any case.
        EXPECT_TRUE(s->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
    }
}

TEST_F(MovementTypes, WithLinesATypeChangeMovesNoWarehouse)
{
    // The source is changed to 11 by hand, so it differs from the 10 that both later types name; a
    // preset that slipped through would show.
    auto s = prepared(7);
    set(*s, "mozgasnem_kod", 2);
    set(*s, "forras_raktar_kod", 11);
    addLine(*s);
    // Called directly to apply to the controls what the line means for the warehouses.
    s->RaktarTiltasTetelHatasara();
    EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
    set(*s, "mozgasnem_kod", 40);
    // The type itself does change, along with its data; the warehouses alone are held, because the
    // line was entered for the warehouse on the header.
    EXPECT_EQ(s->MozgasnemAdat.nev, QStringLiteral("Zárolt kiadás"));
    EXPECT_EQ(headerInt(*s, "forras_raktar_kod"), 11);
    EXPECT_EQ(headerInt(*s, "cel_raktar_kod"), 0);
    set(*s, "mozgasnem_kod", 43);
    EXPECT_EQ(headerInt(*s, "forras_raktar_kod"), 11);
    // Type 43 frees the source on an empty document, but not while there is a line.
    for (const char* c : {"DBLookupComboBox_forras", "DBLookupComboBox_cel", "SpeedButton_forras_raktar_partner",
                          "SpeedButton_cel_raktar_partner"})
        EXPECT_FALSE(s->controlEnabled(QString::fromLatin1(c))) << c;
}

TEST_F(MovementTypes, TheExclusiveWarehouseIsForcedBackExceptForConsignmentSales)
{
    // Set before the sessions are prepared; SetUp switches it off again for the next test.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 11 WHERE userid = 'admin'"));
    {
        auto s = prepared(7);
        // Connected before the type is written, since the signal is sent during that write.
        QSignalSpy flashes(s.get(), &DocumentSession::labelFlashRequested);
        set(*s, "mozgasnem_kod", 43);
        // Type 43 would preset warehouse 10; the exclusive warehouse replaces it with 11. That
        // gives exactly one flash, naming the label and the reason.
        EXPECT_EQ(headerInt(*s, "forras_raktar_kod"), 11);
        ASSERT_EQ(flashes.size(), 1);
        EXPECT_EQ(flashes[0][0].toString(), QStringLiteral("Label_forras"));
        EXPECT_EQ(flashes[0][1].toString(), QStringLiteral("Kizárólagos raktár beállítás miatt blokkolt mező!"));
        EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
        set(*s, "forras_raktar_kod", 10);
        // Writing the field directly does not get round the rule either, and the warehouse data
        // held by the session belongs to 11, not to the rejected 10.
        EXPECT_EQ(headerInt(*s, "forras_raktar_kod"), 11);
        EXPECT_EQ(s->ForrasRaktarAdat.nev, QStringLiteral("Bolt"));
    }
    {
        // A receipt: the target is the user's warehouse.
        auto s = prepared(1);
        set(*s, "mozgasnem_kod", 1);
        EXPECT_EQ(headerInt(*s, "cel_raktar_kod"), 11);
        set(*s, "cel_raktar_kod", 10);
        EXPECT_EQ(headerInt(*s, "cel_raktar_kod"), 11);
    }
    {
        // A consignment sale takes the goods from the seller's warehouse.
        auto s = prepared(5, false, true);
        // In consignment mode the source stays free and warehouse 12 is kept, even though the
        // exclusive warehouse is 11.
        EXPECT_TRUE(s->controlEnabled(QStringLiteral("DBLookupComboBox_forras")));
        set(*s, "forras_raktar_kod", 12);
        EXPECT_EQ(headerInt(*s, "forras_raktar_kod"), 12);
        EXPECT_EQ(headerInt(*s, "forras_raktar_tipus"), 3);
    }
}

TEST_F(MovementTypes, AWarehouseOwnedByAPartnerPutsItOnTheDocument)
{
    // A consignment sale from the seller's warehouse: the seller is the partner.
    auto sale = prepared(5, false, true);
    set(*sale, "forras_raktar_kod", 12);
    // Warehouse 12 belongs to partner 610. The partner button is disabled with it, so the partner
    // cannot drift apart from the warehouse.
    EXPECT_EQ(headerInt(*sale, "partner_kod"), 610);
    EXPECT_EQ(header(*sale, "partner_nev").toString(), QStringLiteral("Bizományos Kft"));
    EXPECT_FALSE(sale->controlEnabled(QStringLiteral("SpeedButton_Partner")));

    // A transfer into a site puts the site's partner on, whatever its type.
    auto transfer = prepared(6, true);
    set(*transfer, "cel_raktar_kod", 13);
    // Warehouse 13 is linked to partner 611, which replaces whatever partner the transfer had.
    EXPECT_EQ(headerInt(*transfer, "partner_kod"), 611);
    EXPECT_FALSE(transfer->controlEnabled(QStringLiteral("SpeedButton_Partner")));

    // Into the firm's own warehouse: the firm's own partner, when it has one.
    m_boxes.expect({QStringLiteral("A megadott célraktárhoz / telephelyhet nincs kapcsolva belső partnerbejegyzés a "
                                   "raktártörzsben. \rKifogásolt raktár / telephely neve: Központi raktár"),
                    platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                    QStringLiteral("Partnerkapcsolás hiánya")});
    set(*transfer, "cel_raktar_kod", 10);
    EXPECT_EQ(headerInt(*transfer, "partner_kod"), 611); // the firm has no partner: unchanged
    // Changed while the transfer is open: the next change of target has to find the firm's
    // partner, so no second message is scripted for it.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET partner_kod = 611"));
    set(*transfer, "cel_raktar_kod", 11);
    EXPECT_EQ(headerInt(*transfer, "partner_kod"), 611);
    // The firm's own warehouse names no partner, so the choice is open again, unlike with site 13.
    EXPECT_TRUE(transfer->controlEnabled(QStringLiteral("SpeedButton_Partner")));
}

TEST_F(MovementTypes, WarehouseListsPerKindAndPermission)
{
    auto s = prepared(7);
    // Consignment warehouse 12 is left out of both lists of an ordinary issue, and the buttons for
    // a partner's warehouse are hidden.
    EXPECT_EQ(listed(s->Raktar_nevek_forrasZQuery), (QList<int>{10, 11, 13}));
    EXPECT_EQ(listed(s->Raktar_nevek_celZQuery), (QList<int>{10, 11, 13}));
    EXPECT_FALSE(s->ForrasRaktarPartnerGombLathato);
    EXPECT_FALSE(s->CelRaktarPartnerGombLathato);

    auto consignment = prepared(2);
    // A consignment document may use all four warehouses on either side.
    EXPECT_EQ(listed(consignment->Raktar_nevek_forrasZQuery), (QList<int>{10, 11, 12, 13}));
    EXPECT_EQ(listed(consignment->Raktar_nevek_celZQuery), (QList<int>{10, 11, 12, 13}));
    EXPECT_TRUE(consignment->ForrasRaktarPartnerGombLathato);
    EXPECT_TRUE(consignment->CelRaktarPartnerGombLathato);

    auto sale = prepared(5, false, true);
    // A consignment sale can take goods from a consignment warehouse alone, and 12 is the one
    // there is.
    EXPECT_EQ(listed(sale->Raktar_nevek_forrasZQuery), (QList<int>{12}));
    EXPECT_TRUE(sale->ForrasRaktarPartnerGombLathato);

    // Only the warehouses the user may use.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET kiemelt_raktar_korlatozas = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _raktar_engedely SET engedelyezett = CASE WHEN raktar_kod = 11 THEN 1 ELSE 0 END "
                                                    "WHERE munkatars_kod = 1"));
    // The session prepared at the start is used again: unlike the restriction on movement types,
    // this one takes effect as soon as the list is reopened.
    EXPECT_EQ(listed(s->Raktar_nevek_forrasZQuery), (QList<int>{11}));
    EXPECT_EQ(listed(s->Raktar_nevek_celZQuery), (QList<int>{11}));
    // Given back by hand, because SetUp resets the permissions for movement types but not those
    // for warehouses.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _raktar_engedely SET engedelyezett = 1"));
}

} // namespace
