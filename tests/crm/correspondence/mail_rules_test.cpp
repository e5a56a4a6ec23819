// Mail rules: the preview browser's history, the HTML colouring, the
// templates' defaults, the compose window's send through the queue, and the
// lists with the subscriptions of contact addresses.

#include <memory>

#include <gtest/gtest.h>

#include "crm/mail/explorer_history.h"
#include "crm/mail/html_coloring.h"
#include "crm/mail/mail_compose.h"
#include "crm/mail/mail_lists.h"
#include "crm/mail/mail_templates.h"
#include "data/mail_service.h"
#include "data/dm_connection_params.h"
#include "data/ini_funct_settings.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"

using platform::ui::DialogButton;

namespace {

// ---- the browser's history ---------------------------------------------------

TEST(ExplorerHistoryRules, BackTwiceThenALinkDropsThePageShownAndTheOnesAfterIt)
{
    // userNavigation() marks the next beforeNavigate() as the window's own. The mark lasts for one
    // navigation, so it has to be set again before each.
    crm::ExplorerHistory h;
    for (const char* a : {"A", "B", "C"}) {
        h.userNavigation();
        h.beforeNavigate(QString::fromLatin1(a));
    }
    // Positions count from zero, so C, the third address, is at 2.
    EXPECT_EQ(h.position(), 2);
    // Back twice: the addresses are in the history, only the position moves.
    h.userNavigation();
    // backAddress() is read before the move: from C it gives B, and the second round gives A.
    h.beforeNavigate(h.backAddress());
    h.userNavigation();
    h.beforeNavigate(h.backAddress());
    EXPECT_EQ(h.entries(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(h.position(), 0);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_TRUE(h.canGoForward());
    // A link from A to D: the position (0) is not the last, so the entries
    // from it to the end go, A with them.
    h.beforeNavigate(QStringLiteral("D"));
    EXPECT_EQ(h.entries(), QStringList{"D"});
    EXPECT_EQ(h.position(), 0);
    // The recent list holds the window's own navigations only, newest first.
    EXPECT_EQ(h.recent(), (QStringList{"A", "B", "C"}));
}

TEST(ExplorerHistoryRules, RevisitingMovesThePositionAndANewShowingStartsEmpty)
{
    crm::ExplorerHistory h;
    for (const char* a : {"A", "B", "C"}) h.beforeNavigate(QString::fromLatin1(a));
    // B is already in the history, so the position moves to it and the entries after it stay. A
    // link to an unknown address from here would cut the list instead.
    h.beforeNavigate(QStringLiteral("B"));
    EXPECT_EQ(h.entries().size(), 3);
    EXPECT_EQ(h.position(), 1);
    EXPECT_TRUE(h.recent().isEmpty()); // links only
    h.userNavigation();
    h.beforeNavigate(QStringLiteral("C"));
    h.userNavigation();
    h.beforeNavigate(QStringLiteral("A"));
    // Neither C nor A is new to the history, yet both enter the recent list, because that depends
    // on the mark and not on the entries.
    EXPECT_EQ(h.recent(), (QStringList{"A", "C"}));
    h.clear();
    EXPECT_TRUE(h.entries().isEmpty());
    // An empty history has position -1, which leaves neither direction open.
    EXPECT_EQ(h.position(), -1);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_FALSE(h.canGoForward());
    // Clearing concerns the entries and the position; the recent list outlives the showing.
    EXPECT_EQ(h.recent(), (QStringList{"A", "C"}));
}

// ---- colouring ---------------------------------------------------------------

QString szinek(const QString& text)
{
    // Turns the colours into one letter per character, k for blue, p for red and z for green, so
    // that an expected string lines up with the text position by position.
    QString out;
    for (crm::HtmlSzin s : crm::htmlSzinek(text))
        out += s == crm::HtmlSzin::Kek ? u'k' : s == crm::HtmlSzin::Piros ? u'p' : u'z';
    return out;
}

TEST(HtmlColouring, TextBlueTagRedQuotedValueGreen)
{
    // In the first row the quotes themselves are red and just the x between them is green. In the
    // third, the > inside the open quote still ends the tag, so b is blue, but the quote stays
    // open: the next < is green, and so is what follows up to the closing quote. Braces colour
    // like angle brackets.
    const struct {
        const char* text;
        const char* colours;
    } cases[] = {
        {"a <p class=\"x\">b", "kkppppppppppzppk"},
        {"\"a\" <b>", "kkkkppp"},                  // a quote outside a tag changes nothing
        {"<a x=\"y>b<c \">", "ppppppzzkzzzpp"},     // an open quote greens the next tag
        {"{x}", "ppp"},
    };
    for (const auto& c : cases) EXPECT_EQ(szinek(QString::fromUtf8(c.text)), QString::fromLatin1(c.colours)) << c.text;
    EXPECT_EQ(crm::htmlSzinRgb(crm::HtmlSzin::Kek), QColor(0, 0, 255));
    EXPECT_EQ(crm::htmlSzinRgb(crm::HtmlSzin::Piros), QColor(255, 0, 0));
    EXPECT_EQ(crm::htmlSzinRgb(crm::HtmlSzin::Zold), QColor(0, 128, 0));
}

TEST(MailRecipients, OnlyOneMailboxPasses)
{
    // A recipient must be one mailbox, bare or with a name, and blanks around it are tolerated. A
    // line break could start a further mail header, and a comma, a semicolon or a second bracketed
    // address would name a second recipient, so all of these are refused, as is empty text.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"a@b.hu", true},
        {"Kovács Béla <kovacs@pelda.hu>", true},
        {"  x.y@pelda.co.hu ", true},
        {"a@b.hu\r\nBcc: c@d.hu", false},
        {"nem cím", false},
        {"a@b.hu, c@d.hu", false},
        {"a@b.hu;c@d.hu", false},
        {"Béla <a@b.hu> <c@d.hu>", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(crm::egyCimzett(QString::fromUtf8(c.text)), c.ok) << c.text;
}

// ---- with the firm database ----------------------------------------------------

class MailRules : public testsupport::FirmTest {
protected:
    MailRules() : FirmTest("crm_mail_rules") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        info = std::make_unique<testsupport::InfoStandIn>("crm_mail_rules");
        SetInfoConnectionParams(dm(), info->params());
        // Code 50 ties the owner to a partner record, and that partner's contacts supply the
        // sender.
        exec("UPDATE tulajdonos SET nev1 = 'Minta Kft.', telepules = 'Szeged', partner_kod = 50");
        exec("INSERT INTO partner (kod, nev) VALUES (50, 'Minta Kft.'), (100, 'Alfa Kft'), (101, 'Béta Bt')");
        // The owner's default contact, 501, is neither the first nor the last of its three, so
        // choosing by position would not find it. Contact 602 has no address and must be left out
        // of the address lists.
        exec("INSERT INTO partner_emailtar (kod, partner_kod, nev, email, alapertelmezett) VALUES "
             "(500, 50, 'Iroda', 'iroda@minta.hu', 0), (501, 50, 'Főnök', 'fonok@minta.hu', 1), "
             "(502, 50, 'Raktár', 'raktar@minta.hu', 0), "
             "(600, 100, 'Anna', 'anna@alfa.hu', 1), (601, 101, 'Béla', 'bela@beta.hu', 1), "
             "(602, 101, 'Üres', '', 0)");
    }
    void TearDown() override
    {
        FirmTest::TearDown();
        info.reset();
    }
    int events() { return count("SELECT count(*) FROM esemeny_naplo"); }

    std::unique_ptr<testsupport::InfoStandIn> info;
};

TEST_F(MailRules, ANewTemplateTakesTheOwnersDefaultContactOfThree)
{
    master::MasterEditor ed(dm(), crm::emailSablonProfile(), crm::emailSablonHooks());
    ed.show();
    ed.Ujtetel();
    EXPECT_EQ(ed.query().fieldByName("felado_nev").asString(), "Főnök");
    EXPECT_EQ(ed.query().fieldByName("felado_email").asString(), "fonok@minta.hu");
    // None marked: any one of them.
    exec("UPDATE partner_emailtar SET alapertelmezett = 0 WHERE partner_kod = 50");
    // Which contact is chosen without a default is left open; the test asks just for a filled
    // address.
    EXPECT_FALSE(crm::tulajdonosKapcsolat(conn()).email.isEmpty());
    exec("DELETE FROM partner_emailtar WHERE partner_kod = 50");
    // No contact at all gives an empty address rather than an exception.
    EXPECT_TRUE(crm::tulajdonosKapcsolat(conn()).email.isEmpty());
}

TEST_F(MailRules, TheDefaultTemplateOnABrowsedRowEditsItAndReplacesTheBody)
{
    // The address of the letterhead picture in the template is built from this global setting.
    IniFunct::MainTable.Maker.WebServer = QStringLiteral("https://www.pelda.hu");
    exec("INSERT INTO email_sablon (kod, sablonnev, html) VALUES (7, 'Számla', '<p>régi</p>')");
    master::MasterEditor ed(dm(), crm::emailSablonProfile(), crm::emailSablonHooks());
    ed.show();
    ASSERT_TRUE(ed.query().locate("kod", 7));
    ASSERT_FALSE(ed.isEditing());
    // The action runs on a row that is merely browsed, so it has to open the edit before it can
    // replace the body.
    ASSERT_TRUE(ed.runExtraAction(QStringLiteral("AlapSablon")));
    EXPECT_TRUE(ed.isEditing());
    const QStringList golden{
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
        "<HTML>",
        "<HEAD>",
        "\t<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=utf-8\">",
        "\t<TITLE></TITLE>",
        " <META NAME=\"GENERATOR\" CONTENT=\"Velkoran Rendszer 2020\">",
        "</HEAD>",
        "<BODY LANG=\"hu-HU\" DIR=\"LTR\">",
        "<IMG SRC=\"https://www.pelda.hu/ftp/fejlogo.jpg\" NAME=\"fejlec\" ALIGN=LEFT WIDTH=721 HEIGHT=74 BORDER=0>"
        "<BR CLEAR=LEFT><BR>",
        "<P>Tisztelt, partnerünk!</P>",
        "<P>Mellékelten küldöm a számlánkat.</P>",
        "<P><BR>Üdvözlettel:<BR>",
        "<BR>",
        "Minta Kft.<BR>",
        "Szeged",
        "</P>",
        "</BODY>",
        "</HTML>",
    };
    // The lines are joined by a bare carriage return, with none after the last. The name and town
    // near the end come from the owner's row set up above.
    EXPECT_EQ(ed.query().fieldByName("html").asString(), golden.join(u'\r'));
    // Not posted.
    EXPECT_EQ(scalar("SELECT html FROM email_sablon WHERE kod = 7"), "<p>régi</p>");
}

TEST_F(MailRules, AMailToAContactQueuesOneRowAndFilesOneEvent)
{
    crm::EmailKuldes k(dm());
    // Choosing the partner before refreshing narrows the address list to that partner, here to
    // Anna alone.
    k.partnerValaszt(100, QStringLiteral("Alfa Kft"));
    k.cimekFrissitese();
    ASSERT_EQ(k.cimek().size(), 1);
    EXPECT_EQ(k.cimzett, "Anna <anna@alfa.hu>");
    k.targy = QStringLiteral("Árajánlat – őszi");
    // The tags take 3 + 4 = 7 characters, so 12000 - 7 letters make a body of exactly 12000. The
    // same length is expected in the queue, which shows that long bodies are not cut.
    k.szoveg = QStringLiteral("<p>") + QString(12000 - 7, QChar(u'x')) + QStringLiteral("</p>");
    // A positive result means the mail was queued; a refusal over the sender's data gives -1.
    EXPECT_GT(k.kuld(), 0);
    const auto rows = info->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subject, "Árajánlat – őszi");
    EXPECT_EQ(rows[0].body.size(), 12000);
    // The sender is not set on the compose window: it is the owner's default contact, in the same
    // name and bracketed address form as the recipient.
    EXPECT_EQ(rows[0].sender, "Főnök <fonok@minta.hu>");
    EXPECT_EQ(rows[0].to, "Anna <anna@alfa.hu>");
    EXPECT_EQ(scalar("SELECT partner_kod || '|' || megjegyzes FROM esemeny_naplo"),
              QStringLiteral("100|[Email] Árajánlat – őszi"));
}

TEST_F(MailRules, ChoosingAddressesMovesThePartnerAndATypedOneFilesNoEvent)
{
    crm::EmailKuldes k(dm());
    // Without a chosen partner the list covers the contacts of all partners, the owner's own
    // included.
    k.cimekFrissitese();
    // Every non-empty address by contact name; the first chosen.
    QStringList nevek;
    for (const auto& c : k.cimek()) nevek << c.nev;
    // Five of the six contacts are listed, in order of name; the one with an empty address is
    // missing.
    EXPECT_EQ(nevek, (QStringList{"Anna", "Béla", "Főnök", "Iroda", "Raktár"}));
    EXPECT_EQ(k.partnerKod, 100);
    k.valaszt(1);
    EXPECT_EQ(k.partnerKod, 101);
    EXPECT_EQ(k.partnerNev, "Béta Bt");
    // Index -1 means no choice and clears the partner too.
    k.valaszt(-1);
    EXPECT_EQ(k.partnerKod, 0);

    // Selecting Anna first sets partner 100, so the typed address has something to detach. With
    // the partner back at 0 the mail still goes out, but there is nobody to file an event for.
    k.valaszt(0);
    k.begepel(QStringLiteral("valaki@pelda.hu"));
    k.targy = QStringLiteral("Kézi");
    EXPECT_GT(k.kuld(), 0);
    EXPECT_EQ(k.partnerKod, 0);
    EXPECT_EQ(events(), 0);
    EXPECT_EQ(info->rows().size(), 1u);

    for (const char* rossz : {"a@b.hu\r\nBcc: c@d.hu", "nem cím"}) {
        k.begepel(QString::fromUtf8(rossz));
        try {
            k.kuld();
            // Reached when kuld() returns normally, which would mean the bad address was accepted.
            ADD_FAILURE() << "queued: " << rossz;
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.text(), "A címzett e-mail címe hibás!");
        }
    }
    // Both refusals come before anything is written, so the row from the typed address is still
    // the sole one.
    EXPECT_EQ(info->rows().size(), 1u);
}

TEST_F(MailRules, AnOwnerContactWithoutNameOrAddressQueuesNothing)
{
    // The owner's other two contacts are complete, yet they are not used in its place: the default
    // contact has to be complete itself.
    exec("UPDATE partner_emailtar SET nev = '' WHERE kod = 501");
    crm::EmailKuldes k(dm());
    k.begepel(QStringLiteral("valaki@pelda.hu"));
    // The scripted dialog must be registered before kuld() shows it, and the text has to match
    // including the carriage return in the middle.
    dialogs->expect(QStringLiteral("A feladó nevét meg kell adnia a partnertörzsben a \rMinta Kft. nevű belső, 50 kódú "
                                   "partner kapcsolat adatlapján."));
    EXPECT_EQ(k.kuld(), -1);
    // The name is restored before the address is emptied, so that the second message can be told
    // apart from the first.
    exec("UPDATE partner_emailtar SET nev = 'Főnök', email = '' WHERE kod = 501");
    dialogs->expect(QStringLiteral("A feladó emailcímét meg kell adnia a partnertörzsben a \rMinta Kft. nevű belső, 50 "
                                   "kódú partner kapcsolat adatlapján."));
    EXPECT_EQ(k.kuld(), -1);
    EXPECT_TRUE(info->rows().empty());
}

TEST_F(MailRules, ATemplateWithACopyAddressQueuesTwoRowsAndOneEvent)
{
    exec("INSERT INTO email_sablon (kod, sablonnev, level_targya, html, felado_nev, felado_email, masolat_email) VALUES "
         "(3, 'Számla', 'Számlája', '<p>{partner}</p>', 'Minta', 'szamla@minta.hu', 'archiv@minta.hu')");
    // The template brings its own sender and copy address, so the owner's contact plays no part
    // here.
    mailOf(dm()).SendEmail_Sablon(100, 3, QStringLiteral("anna@alfa.hu"), QString(), QString());
    const auto rows = info->rows();
    ASSERT_EQ(rows.size(), 2u);
    // The placeholder reaches the queue as it was written in the template.
    EXPECT_EQ(rows[0].body, "<p>{partner}</p>");
    // The copy is a separate row with its own recipient, and its subject carries a suffix that
    // tells it from the original.
    EXPECT_EQ(rows[1].subject, "Számlája (másolat)");
    EXPECT_EQ(rows[1].to, "archiv@minta.hu");
    // The copy is not filed a second time: two queued rows belong to one event.
    EXPECT_EQ(events(), 1);
}

// ---- lists and subscriptions -------------------------------------------------

class ListRules : public testsupport::FirmTest {
protected:
    ListRules() : FirmTest("crm_mail_lists") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // Subscriptions are guarded by the partner master's edit right, so it is switched on for
        // the test user before any list is added or removed.
        exec("UPDATE _setup SET torzs_jog_partner_e = 1 WHERE userid = 'teszt'");
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Alfa Kft')");
        exec("INSERT INTO partner_emailtar (kod, partner_kod, nev, email) VALUES (600, 100, 'Anna', 'anna@alfa.hu')");
        exec("INSERT INTO partner_email_lista (kod, nev, linuxname) VALUES (1, 'Hírlevél', 'hirlevel'), "
             "(2, 'Akciók', 'akciok'), (3, 'Webbolt', 'webbolt')");
    }
    // Keeps the order of the rows, so the comparisons below check sorting as well as content.
    static QStringList nevek(const QList<crm::ListaSor>& sorok)
    {
        QStringList out;
        for (const auto& s : sorok) out << s.nev;
        return out;
    }
};

TEST_F(ListRules, AddRemoveAndRemoveAllMoveListsBetweenTheTwoSidesWithAuditRows)
{
    crm::EmailtarBejegyzesek b(dm(), 100, 600);
    // Free lists come by code, 1, 2, 3, which is not alphabetical.
    EXPECT_EQ(nevek(b.szabadListak()), (QStringList{"Hírlevél", "Akciók", "Webbolt"}));
    // List 2 is added before list 1, so a result ordered by list code would put the names the
    // other way round.
    EXPECT_TRUE(b.hozzaad(2));
    EXPECT_TRUE(b.hozzaad(1));
    EXPECT_EQ(nevek(b.bejegyzesek()), (QStringList{"Akciók", "Hírlevél"}));
    EXPECT_EQ(nevek(b.szabadListak()), QStringList{"Webbolt"});
    // The partner's code is stored in the subscription row next to the contact's.
    EXPECT_EQ(scalar("SELECT partner_kod FROM partner_emailtar_bejegyzes LIMIT 1"), "100");
    // torol() takes the subscription's own code, not the list's; on this side the two are
    // different numbers.
    b.torol(b.bejegyzesek().first().kod);
    EXPECT_EQ(nevek(b.bejegyzesek()), QStringList{"Hírlevél"});
    b.torolMind();
    EXPECT_TRUE(b.bejegyzesek().isEmpty());
    b.torolMind(); // nothing to remove: nothing happens
    // Removing all writes one entry per list removed, here just the one still left, and the second
    // call on an empty side writes none.
    EXPECT_EQ(audit("EMAILLISTA"),
              (QStringList{"Lista bejegyzés rögzítve: Akciók; Anna <anna@alfa.hu>; 600",
                           "Lista bejegyzés rögzítve: Hírlevél; Anna <anna@alfa.hu>; 600",
                           "Lista bejegyzés törölve: Akciók; Anna <anna@alfa.hu>; 600",
                           "Lista bejegyzés törölve: Hírlevél; Anna <anna@alfa.hu>; 600"}));
}

TEST_F(ListRules, EachSideNamesItsListByCode)
{
    crm::EmailtarBejegyzesek b(dm(), 100, 600);
    EXPECT_TRUE(b.hozzaad(2));
    EXPECT_TRUE(b.hozzaad(1));
    // A subscription: its own code and its list's; a free list: its code twice.
    const auto kodok = [](const QList<crm::ListaSor>& sorok) {
        QList<std::pair<int, int>> out;
        for (const auto& s : sorok) out << std::pair{s.kod, s.listaKod};
        return out;
    };
    const auto bejegyzesek = kodok(b.bejegyzesek());
    ASSERT_EQ(bejegyzesek.size(), 2);
    EXPECT_EQ(bejegyzesek[0].second, 2);
    EXPECT_EQ(bejegyzesek[1].second, 1);
    // The first number must be the key of the subscription row itself, since that is what a
    // removal needs.
    EXPECT_EQ(QString::number(bejegyzesek[0].first),
              scalar("SELECT kod FROM partner_emailtar_bejegyzes WHERE partner_email_lista_kod = 2"));
    EXPECT_EQ(kodok(b.szabadListak()), (QList<std::pair<int, int>>{{3, 3}}));
}

TEST_F(ListRules, TwoWorkstationsAddingOnePairMakeOneRow)
{
    // One object stands for both windows: adding the same list twice is the state that the slower
    // workstation would meet.
    crm::EmailtarBejegyzesek b(dm(), 100, 600);
    EXPECT_TRUE(b.hozzaad(1));
    // Another workstation's window still offered the list.
    EXPECT_FALSE(b.hozzaad(1));
    EXPECT_EQ(count("SELECT count(*) FROM partner_emailtar_bejegyzes"), 1);
    EXPECT_EQ(audit("EMAILLISTA").size(), 1);
}

TEST_F(ListRules, WithoutThePartnerEditRightNothingIsWritten)
{
    exec("UPDATE _setup SET torzs_jog_partner_e = 0 WHERE userid = 'teszt'");
    crm::EmailtarBejegyzesek b(dm(), 100, 600);
    EXPECT_THROW(b.hozzaad(1), platform::UserError);
    // The row goes in by plain SQL, because hozzaad() is refused here. Without it torolMind()
    // would have nothing to remove and would return before the right could matter.
    exec("INSERT INTO partner_emailtar_bejegyzes (partner_emailtar_kod, partner_email_lista_kod, partner_kod) "
         "VALUES (600, 1, 100)");
    EXPECT_THROW(b.torolMind(), platform::UserError);
    // The one row is the one inserted by hand: the refused addition left nothing and the refused
    // removal took nothing.
    EXPECT_EQ(count("SELECT count(*) FROM partner_emailtar_bejegyzes"), 1);
    EXPECT_TRUE(audit("EMAILLISTA").isEmpty());
}

TEST_F(ListRules, AListInUseIsNotDeletedAndTheThreeListsShareRightsAndAudit)
{
    // This subscription is what makes list 1 count as in use.
    exec("INSERT INTO partner_emailtar_bejegyzes (partner_emailtar_kod, partner_email_lista_kod, partner_kod) "
         "VALUES (600, 1, 100)");
    master::MasterEditor ed(dm(), crm::listaProfile(crm::ListaFajta::Email), crm::listaHooks(crm::ListaFajta::Email));
    ed.show();
    ASSERT_TRUE(ed.query().locate("kod", 1));
    // Two dialogs are expected in this order: the confirmation, answered with yes, then the error,
    // matched on part of its text and on its title.
    dialogs->expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    dialogs->expect({QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez."),
                     DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains,
                     QStringLiteral("Törlés hiba")});
    // The exception's type is left open; what matters is that the deletion does not end normally
    // and that the row is still there.
    EXPECT_ANY_THROW(ed.Torles());
    EXPECT_EQ(count("SELECT count(*) FROM partner_email_lista WHERE kod = 1"), 1);

    // Each kind gets an editor of its own, built from the same profile and hook functions with a
    // different argument.
    for (auto f : {crm::ListaFajta::Fax, crm::ListaFajta::Sms}) {
        master::MasterEditor e(dm(), crm::listaProfile(f), crm::listaHooks(f));
        e.show();
        e.Ujtetel();
        e.query().fieldByName("nev").setValue(QStringLiteral("Értesítő"));
        e.query().fieldByName("linuxname").setValue(QStringLiteral("értesítő"));
        e.Rogzites();
    }
    // The accented letters are stored as typed.
    EXPECT_EQ(scalar("SELECT linuxname FROM partner_fax_lista"), "értesítő");
    EXPECT_EQ(count("SELECT count(*) FROM partner_sms_lista"), 1);
    // Fax and SMS lists are logged under the e-mail lists' audit name, so the two entries are
    // identical and do not tell which kind was added.
    EXPECT_EQ(audit("EMAILLISTA"),
              (QStringList{"Új tétel rögzítve: Értesítő; értesítő", "Új tétel rögzítve: Értesítő; értesítő"}));
}

} // namespace
