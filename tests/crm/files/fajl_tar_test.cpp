// The file store's rules: rights of every operation checked where the write
// is made, names, the folder tree, deleting whole subtrees, the single root
// and content that travels unchanged.

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "crm/files/fajl_tar.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/firm_fixture.h"

using crm::FajlSor;
using crm::FajlTar;

namespace {

// Exercises the file store on a real database, as several users and from two connections. The
// helpers write rows and rights by plain SQL, past the store's own checks, so a test can set up
// any combination and then let FajlTar act on it. A refusal shows as a platform::UserError, and
// row counts or a fingerprint of the table then show that nothing was half written. The racing
// tests hold an open transaction on a second connection while a thread works on the fixture's own;
// the thread is joined before that connection is used here again.
class FajlTarTest : public testsupport::FirmTest {
protected:
    FajlTarTest() : FirmTest("fajl_tar") {}

    // A row under `parent` owned by `owner` (empty: nobody) with the owner's
    // and the others' rights as "rmd" bits, e.g. "110".
    int add(int parent, const QString& owner, const char* tulaj, const char* masok, int mappa = 1,
            const QString& nev = QStringLiteral("x"), const QByteArray& fajl = {})
    {
        // Turns one character into a right: "110" grants reading and modifying and withholds
        // deleting.
        const auto bit = [](const char* s, int i) { return s[i] == '1' ? 1 : 0; };
        // An empty owner is stored as NULL, and so is the content of a folder. RETURNING hands
        // back the new key, which callers use as the parent of further rows.
        return int(conn()
                       .exec(QStringLiteral("INSERT INTO fajl_tar (nev, mappa, mappa_kod, tulajdonos_userid, fajl, "
                                            "jogosultsag_tulaj_olvasas, jogosultsag_tulaj_modositas, "
                                            "jogosultsag_tulaj_torles, jogosultsag_olvasas, jogosultsag_modositas, "
                                            "jogosultsag_torles) VALUES ($1, $2::smallint, $3::integer, $4, $5::bytea, "
                                            "$6::smallint, $7::smallint, $8::smallint, $9::smallint, $10::smallint, "
                                            "$11::smallint) RETURNING kod"),
                             {nev, mappa, parent, owner.isEmpty() ? QVariant() : QVariant(owner),
                              mappa == 1 ? QVariant() : QVariant(fajl), bit(tulaj, 0), bit(tulaj, 1), bit(tulaj, 2),
                              bit(masok, 0), bit(masok, 1), bit(masok, 2)})
                       .asInteger(0, 0));
    }
    int root() { return FajlTar(conn(), QStringLiteral("teszt")).ensureRoot(); }
    void superuser(const QString& user)
    {
        // The store is given only a user name, so being a superuser has to come from this row. The
        // one parameter fills both the name and the user id.
        exec(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser, hasznalatban) VALUES ($1, $1, 1, 1)"), {user});
    }
    int rows() { return count(QStringLiteral("SELECT count(*) FROM fajl_tar")); }
    QString fingerprint()
    {
        // Hashes whole rows in key order, so a change in any column, an added row or a missing one
        // gives a different value.
        return scalar(QStringLiteral("SELECT string_agg(md5(t::text), ',' ORDER BY kod) FROM fajl_tar t"));
    }
};

} // namespace

TEST_F(FajlTarTest, NamesSplitAtTheLastDot)
{
    struct Case {
        const char* file;
        const char* nev;
        const char* ext;
    };
    // The extension comes back in upper case and without its dot. Only the last dot splits, a
    // leading dot does not, and folders in front of the name are dropped: "archive.tar.gz" gives
    // "archive.tar" and "GZ", "/home/u/../x" gives "x" and no extension.
    const Case cases[] = {{"report.final.pdf", "report.final", "PDF"}, {"README", "README", ""},
                          {"archive.tar.gz", "archive.tar", "GZ"},      {"/home/u/../x", "x", ""},
                          {".profile", ".profile", ""},                 {"levél.Docx", "levél", "DOCX"}};
    for (const Case& c : cases) {
        const auto n = FajlTar::splitName(QString::fromUtf8(c.file));
        EXPECT_EQ(n.nev, QString::fromUtf8(c.nev)) << c.file;
        EXPECT_EQ(n.kiterjesztes, QString::fromUtf8(c.ext)) << c.file;
    }
}

TEST_F(FajlTarTest, AFreshRootIsOneRowNobodyStoresIntoUntilASuperuserGrantsIt)
{
    const int r = root();
    // A second call must find the existing root and return the same key, not add another.
    EXPECT_EQ(root(), r);
    EXPECT_EQ(scalar(QStringLiteral("SELECT nev FROM fajl_tar WHERE kod = $1"), {r}), QStringLiteral("\\"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM fajl_tar WHERE kod = $1 AND tulajdonos_userid IS NULL "
                                   "AND jogosultsag_modositas = 0"),
                    {r}),
              1);
    // The user is made a superuser before the first attempts, so the refusals below show that this
    // alone gives no right to store.
    superuser(QStringLiteral("teszt"));
    FajlTar tar(conn(), QStringLiteral("teszt"));
    EXPECT_THROW(tar.store(r, QStringLiteral("a.txt"), "x", {}), platform::UserError);
    EXPECT_THROW(tar.newFolder(r, QStringLiteral("Iratok")), platform::UserError);
    EXPECT_EQ(rows(), 1);
    // The superuser makes itself the owner; then it may store.
    FajlSor row = *tar.row(r);
    row.tulajdonos_userid = QStringLiteral("teszt");
    // Changing the owner is what a superuser may do. The new root's owner rights are already 111,
    // so once it has an owner that user can store without any further grant.
    tar.saveProperties(row);
    EXPECT_GT(tar.store(r, QStringLiteral("a.txt"), "x", {}), 0);

    // Two workstations opening an empty store make one root between them.
    exec(QStringLiteral("DELETE FROM fajl_tar"));
    // A second connection is needed because two transactions have to be open at the same time, as
    // with two workstations.
    platform::db::Connection other(QStringLiteral("masik"), conn().params());
    other.connect();
    // Stays open until the commit below, so the first root is made but not yet visible to the
    // thread's connection.
    platform::db::Transaction tx(other);
    FajlTar(other, QStringLiteral("mas")).ensureRoot();
    std::thread t([&] { FajlTar(conn(), QStringLiteral("teszt")).ensureRoot(); });
    // Gives the thread time to reach ensureRoot() while the other root is still uncommitted. A
    // store that merely looked for a root would see none now and add a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    tx.commit();
    // The count below runs on the connection the thread uses, so the thread has to be finished
    // first.
    t.join();
    EXPECT_EQ(rows(), 1);
}

TEST_F(FajlTarTest, EveryOperationChecksTheRightsOfTheRowItWrites)
{
    const int r = root();
    superuser(QStringLiteral("fonok"));
    // The failure message prints the operation as its position here, so "op 3" means Delete.
    enum Op { Open, Store, Folder, Delete, WriteBack, Rename, Link, OwnerRights };
    struct Case {
        const char* user;
        const char* owner; // of the target row
        // Owner and others get separate bits, often contrary ones, so a check of the wrong set
        // shows up. With 011/111 the owner is refused reading although everybody else may read:
        // the owner's bits replace the others', they are not added to them.
        const char* tulaj;
        const char* masok;
        Op op;
        bool ok;
    };
    // "teszt" owns with owner's bits; "kovacs" vs "Kovacs" is another user.
    const Case cases[] = {
        {"teszt", "teszt", "100", "111", Open, true},       {"teszt", "teszt", "011", "111", Open, false},
        {"kovacs", "Kovacs", "111", "100", Open, true},     {"kovacs", "Kovacs", "111", "011", Open, false},
        {"fonok", "teszt", "111", "000", Open, false},      {"teszt", "teszt", "010", "000", Store, true},
        {"teszt", "teszt", "101", "111", Store, false},     {"mas", "teszt", "111", "010", Store, true},
        {"mas", "teszt", "111", "101", Store, false},       {"fonok", "teszt", "111", "000", Store, false},
        {"teszt", "teszt", "010", "000", Folder, true},     {"teszt", "teszt", "101", "111", Folder, false},
        {"teszt", "teszt", "001", "000", Delete, true},     {"teszt", "teszt", "110", "111", Delete, false},
        {"mas", "teszt", "111", "001", Delete, true},       {"mas", "teszt", "111", "110", Delete, false},
        {"teszt", "teszt", "110", "000", WriteBack, true},  {"teszt", "teszt", "101", "111", WriteBack, false},
        {"teszt", "teszt", "010", "111", WriteBack, false}, {"mas", "teszt", "111", "110", WriteBack, true},
        {"mas", "teszt", "111", "100", WriteBack, false},   {"teszt", "teszt", "000", "000", Rename, true},
        {"mas", "teszt", "111", "111", Rename, false},      {"fonok", "teszt", "000", "000", Rename, true},
        {"mas", "teszt", "111", "010", Link, true},         {"mas", "teszt", "111", "101", Link, false},
        {"teszt", "teszt", "000", "000", Link, true},       {"fonok", "teszt", "000", "000", Link, true},
        {"teszt", "teszt", "111", "111", OwnerRights, false}, {"fonok", "teszt", "000", "000", OwnerRights, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the root alone, so rows left by the case before cannot influence
        // it.
        exec(QStringLiteral("DELETE FROM fajl_tar WHERE kod <> $1"), {r});
        const QString user = QString::fromLatin1(c.user);
        // Folder operations go to a folder, the rest to a file in a folder
        // everybody may use.
        const bool onFolder = c.op == Store || c.op == Folder;
        // A file target lies in this fully open folder, so a refusal can only come from the file's
        // own rights. A folder target hangs directly under the root, which grants no modifying, so
        // a success there must come from the target's rights.
        const int open = add(r, QStringLiteral("senki"), "111", "111");
        const int target = onFolder ? add(r, QString::fromLatin1(c.owner), c.tulaj, c.masok)
                                    : add(open, QString::fromLatin1(c.owner), c.tulaj, c.masok, 0,
                                          QStringLiteral("f"), "tartalom");
        // The original content's fingerprint, taken with full rights.
        const QByteArray hash = FajlTar::sha256("tartalom");
        // Taken after the rows are set up and before the operation, so a difference can only come
        // from the operation.
        const QString before = fingerprint();
        FajlTar tar(conn(), user);
        // Wrapped in a function so that the same operation can be run under either expectation
        // below.
        const auto run = [&] {
            switch (c.op) {
            case Open: EXPECT_EQ(tar.content(target), QByteArray("tartalom")); break;
            case Store: tar.store(target, QStringLiteral("uj.txt"), "uj", {}); break;
            case Folder: tar.newFolder(target, QStringLiteral("Új")); break;
            case Delete: tar.remove(target); break;
            // Writing back needs both reading and modifying: 110 passes, while 010 and 101 are
            // refused to the owner.
            case WriteBack: tar.writeBack(target, "más", hash); break;
            case Rename: {
                // row() has to return the row whatever the read right says, since the superuser
                // renames a 000/000 file here. The refusal is expected from saving, not from
                // looking.
                FajlSor s = *tar.row(target);
                s.nev = QStringLiteral("átnevezve");
                tar.saveProperties(s);
                break;
            }
            case Link: {
                FajlSor s = *tar.row(target);
                // A link needs less than a rename: another user with the modify right may set it,
                // while renaming is left to the owner and the superuser.
                s.partner_kod = 7;
                tar.saveProperties(s);
                break;
            }
            case OwnerRights: {
                FajlSor s = *tar.row(target);
                // Flips the bit (1 becomes 0, 0 becomes 1), so the save is a real change whatever
                // the case starts with. The owner is refused this even with full rights; the
                // superuser is not.
                s.jogosultsag_tulaj_torles = 1 - s.jogosultsag_tulaj_torles;
                tar.saveProperties(s);
                break;
            }
            }
        };
        const std::string what = std::string(c.user) + " on " + c.owner + " " + c.tulaj + "/" + c.masok + " op "
            + std::to_string(int(c.op));
        if (c.ok) {
            EXPECT_NO_THROW(run()) << what;
            // Opening is the one operation that writes nothing, so only the others must alter the
            // fingerprint.
            if (c.op != Open) {
                EXPECT_NE(fingerprint(), before) << what;
            }
        } else {
            EXPECT_THROW(run(), platform::UserError) << what;
            EXPECT_EQ(fingerprint(), before) << what;
        }
    }
}

TEST_F(FajlTarTest, ContentTravelsUnchangedAndWriteBackUpdatesItsSize)
{
    const int r = root();
    // A new root lets nobody store, so the right is granted here by SQL.
    exec(QStringLiteral("UPDATE fajl_tar SET jogosultsag_modositas = 1, jogosultsag_olvasas = 1 WHERE kod = $1"), {r});
    // The third argument caps the size of a file, here at 1 MiB, low enough to be exceeded cheaply
    // below.
    FajlTar tar(conn(), QStringLiteral("teszt"), 1024 * 1024);
    QByteArray bytes;
    // Multiplying by 7 steps through all 256 byte values before repeating, zero bytes included.
    // With the zero appended after the loop, any handling as text or as a C string would change or
    // cut the content.
    for (int i = 0; i < 70000; ++i) bytes.append(char(i * 7 % 256));
    bytes.append('\0');
    // The keys in braces are partner, fesem_kod and project in that order; the checks below find 3
    // and 5 in the first and the last.
    const int k = tar.store(r, QStringLiteral("/tmp/report.final.pdf"), bytes, QStringLiteral("leírás"), {3, 4, 5});
    const FajlSor row = *tar.row(k);
    EXPECT_EQ(row.nev, QStringLiteral("report.final"));
    EXPECT_EQ(row.kiterjesztes, QStringLiteral("PDF"));
    EXPECT_EQ(row.file_size_byte, bytes.size());
    EXPECT_EQ(row.tulajdonos_userid, QStringLiteral("teszt"));
    EXPECT_EQ(row.partner_kod, 3);
    EXPECT_EQ(row.projekt_kod, 5);
    // The modification time stays empty after storing; the first write-back sets it.
    EXPECT_FALSE(row.modositva.isValid());
    EXPECT_EQ(tar.content(k), bytes);

    const QByteArray longer = bytes + bytes;
    // The hash names the content the writer had opened. The write goes through only while the
    // stored content still matches it.
    tar.writeBack(k, longer, FajlTar::sha256(bytes));
    EXPECT_EQ(tar.content(k), longer);
    EXPECT_EQ(tar.row(k)->file_size_byte, longer.size());
    EXPECT_TRUE(tar.row(k)->modositva.isValid());
    // A second writer who opened the old content is refused.
    try {
        // The stored content is now the doubled one, so the hash of the first version no longer
        // fits.
        tar.writeBack(k, "harmadik", FajlTar::sha256(bytes));
        ADD_FAILURE() << "no refusal";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("A fájlt közben más módosította."));
    }
    EXPECT_EQ(tar.content(k), longer);
    // Over the cap: nothing stored.
    const int before = rows();
    // One byte over the cap, so this also pins down where the limit lies.
    EXPECT_THROW(tar.store(r, QStringLiteral("nagy.bin"), QByteArray(1024 * 1024 + 1, 'x'), {}), platform::UserError);
    EXPECT_EQ(rows(), before);
}

TEST_F(FajlTarTest, DeletingAFolderTakesItsWholeSubtreeOrNothing)
{
    const int r = root();
    // Builds a chain of folders, root, a, b, c, with a file in the innermost, and a sibling of a
    // that must survive.
    const int a = add(r, QStringLiteral("teszt"), "111", "000");
    const int b = add(a, QStringLiteral("teszt"), "111", "000");
    const int c = add(b, QStringLiteral("teszt"), "111", "000");
    add(c, QStringLiteral("teszt"), "111", "000", 0, QStringLiteral("f"), "x");
    const int keep = add(r, QStringLiteral("teszt"), "111", "000");
    FajlTar tar(conn(), QStringLiteral("teszt"));
    // Counts direct children only: b, not c or the file further down.
    EXPECT_EQ(tar.childCount(a), 1);
    // The tree in one statement: parents before children.
    const auto tree = tar.folderTree();
    // The five are the root, a, b, c and the sibling; the file is left out. Levels count from 0 at
    // the root, so c, the deepest, comes last with level 3.
    ASSERT_EQ(tree.size(), 5U);
    EXPECT_EQ(tree[0].kod, r);
    EXPECT_EQ(tree[4].kod, c);
    EXPECT_EQ(tree[4].szint, 3);

    // Another owner's row three levels down keeps everything.
    const int foreign = add(c, QStringLiteral("mas"), "111", "000", 0, QStringLiteral("g"), "y");
    const int before = rows();
    // The starting folder and those below it belong to the user, so the refusal can only come from
    // the foreign file at the bottom. The rights of the whole subtree must therefore be checked
    // before the deletion takes effect.
    EXPECT_THROW(tar.remove(a), platform::UserError);
    EXPECT_EQ(rows(), before);
    exec(QStringLiteral("DELETE FROM fajl_tar WHERE kod = $1"), {foreign});

    tar.remove(a);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM fajl_tar WHERE kod <> $1 AND kod <> $2"), {r, keep}), 0);
    EXPECT_THROW(tar.remove(r), platform::UserError);
}

TEST_F(FajlTarTest, AStoreRacingAFolderDeleteLeavesNoOrphan)
{
    const int r = root();
    const int a = add(r, QStringLiteral("teszt"), "111", "000");
    const int b = add(a, QStringLiteral("teszt"), "111", "000");
    // Counts rows whose parent key matches no row. The root has parent 0 and is left out.
    const auto orphans = [&] {
        return count(QStringLiteral("SELECT count(*) FROM fajl_tar f WHERE mappa_kod <> 0 AND NOT EXISTS "
                                    "(SELECT 1 FROM fajl_tar p WHERE p.kod = f.mappa_kod)"));
    };
    // The store holds the inner folder when the delete starts: the delete
    // waits and takes the new file along.
    platform::db::Connection other(QStringLiteral("masik"), conn().params());
    other.connect();
    {
        platform::db::Transaction tx(other);
        // Locks the inner folder, not the one being deleted, so the delete has to lock its way
        // down the tree to notice.
        other.exec(QStringLiteral("SELECT 1 FROM fajl_tar WHERE kod = $1::integer FOR UPDATE"), {b});
        // Until the commit the delete cannot see this row. A list of the subtree made before
        // waiting for the lock would miss it and leave it behind.
        other.exec(QStringLiteral("INSERT INTO fajl_tar (nev, mappa, mappa_kod, tulajdonos_userid) "
                                  "VALUES ('uj', 0, $1::integer, 'teszt')"),
                   {b});
        // Atomic because the thread writes it while this one reads it.
        std::atomic<bool> done{false};
        std::thread t([&] {
            FajlTar(conn(), QStringLiteral("teszt")).remove(a);
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Still false after the pause means the delete is waiting for the lock; otherwise it would
        // have ended long ago.
        EXPECT_FALSE(done.load());
        tx.commit();
        t.join();
    }
    EXPECT_EQ(orphans(), 0);
    // Only the root is left: a, b and the newly inserted file are all gone.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM fajl_tar")), 1);

    // The delete holds the folder: the store waits and is refused.
    const int c = add(r, QStringLiteral("teszt"), "111", "000");
    {
        platform::db::Transaction tx(other);
        other.exec(QStringLiteral("SELECT 1 FROM fajl_tar WHERE kod = $1::integer FOR UPDATE"), {c});
        // Not yet committed, so the store's connection still sees the folder. It must wait for the
        // row and look again afterwards, or it would store into a folder that is gone.
        other.exec(QStringLiteral("DELETE FROM fajl_tar WHERE kod = $1::integer"), {c});
        std::atomic<bool> refused{false};
        std::thread t([&] {
            try {
                FajlTar(conn(), QStringLiteral("teszt")).store(c, QStringLiteral("a.txt"), "x", {});
            } catch (const platform::UserError&) {
                refused = true;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tx.commit();
        t.join();
        EXPECT_TRUE(refused.load());
    }
    EXPECT_EQ(orphans(), 0);
}

TEST_F(FajlTarTest, ListsShowFoldersFirstAndLinkedFilesByTheirKeys)
{
    const int r = root();
    // Named to sort last, so its first place in the lists can only come from being a folder.
    const int dir = add(r, QStringLiteral("teszt"), "111", "000", 1, QStringLiteral("zeta"));
    exec(QStringLiteral("INSERT INTO fajl_tar (nev, mappa, mappa_kod, file_size_byte, partner_kod, fesem_kod, projekt_kod) "
                        "VALUES ('alfa', 0, $1::integer, 3000, 10, 0, 0), ('beta', 0, $1::integer, 1000, 10, 5, 0), "
                        "('gamma', 0, $2::integer, 2000, 0, 0, 8)"),
         {r, dir});
    FajlTar tar(conn(), QStringLiteral("teszt"));
    const auto names = [](const std::vector<FajlSor>& rows) {
        QStringList out;
        for (const auto& f : rows) out << f.nev;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(names(tar.list(r)), QStringLiteral("zeta,alfa,beta"));
    // The flag asks for descending order: 3000 before 1000, and the reverse without it. The folder
    // leads both ways.
    EXPECT_EQ(names(tar.list(r, QStringLiteral("file_size_kb"), true)), QStringLiteral("zeta,alfa,beta"));
    EXPECT_EQ(names(tar.list(r, QStringLiteral("file_size_kb"), false)), QStringLiteral("zeta,beta,alfa"));
    // A sort key that is not one of the list's columns is refused with an error for the user.
    EXPECT_THROW(tar.list(r, QStringLiteral("fajl; DROP TABLE x")), platform::UserError);
    // A zero key means no filter, so partner 10 finds both files, the one with fesem_kod 5 as
    // well. Giving the 5 narrows it to that one.
    EXPECT_EQ(names(tar.linked({10, 0, 0})), QStringLiteral("alfa,beta"));
    EXPECT_EQ(names(tar.linked({10, 5, 0})), QStringLiteral("beta"));
    // A project without a partner filters by the project alone.
    EXPECT_EQ(names(tar.linked({0, 0, 8})), QStringLiteral("gamma"));
}

TEST_F(FajlTarTest, TheLinkedStoreGoesToTheRootUnderItsModifyRight)
{
    FajlTar tar(conn(), QStringLiteral("teszt"));
    try {
        // Storing a linked file does not create the root as ensureRoot() does; without one it is
        // refused.
        tar.storeLinked(QStringLiteral("a.txt"), "x", {}, {1, 0, 0});
        ADD_FAILURE() << "no refusal";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Nincs root mappa definiálva !"));
    }
    const int r = root();
    EXPECT_THROW(tar.storeLinked(QStringLiteral("a.txt"), "x", {}, {1, 0, 0}), platform::UserError);
    exec(QStringLiteral("UPDATE fajl_tar SET jogosultsag_modositas = 1 WHERE kod = $1"), {r});
    const int k = tar.storeLinked(QStringLiteral("a.txt"), "x", {}, {1, 2, 0});
    // No folder was given: linked files land directly in the root.
    EXPECT_EQ(tar.row(k)->mappa_kod, r);
    EXPECT_EQ(tar.row(k)->fesem_kod, 2);
}

TEST_F(FajlTarTest, AStoreADeleteAndARightsChangeEachLeaveATraceARefusalNone)
{
    const int r = root();
    superuser(QStringLiteral("teszt"));
    FajlTar tar(conn(), QStringLiteral("teszt"));
    const auto trace = [&] {
        // Joins the log entries of the file store in the order written, each as user and text, so
        // one comparison covers their number, order and wording.
        return scalar(QStringLiteral("SELECT string_agg(felhasznalo || '|' || leiras, ';' ORDER BY kod) FROM _masterlog "
                                     "WHERE muvelet = 'FÁJLTÁR'"));
    };
    // The owner's rights, granted by the superuser: a rights change.
    FajlSor row = *tar.row(r);
    row.tulajdonos_userid = QStringLiteral("teszt");
    // Only the owner changes here, so the entry shows the same rights before and after, 111 -> 111
    // and 000 -> 000.
    tar.saveProperties(row);
    const int kod = tar.store(r, QStringLiteral("/tmp/szerzodes.pdf"), "tartalom", {});
    // Another user without the delete right: refused, no trace.
    const QString before = trace();
    EXPECT_THROW(FajlTar(conn(), QStringLiteral("mas")).remove(kod), platform::UserError);
    EXPECT_EQ(trace(), before);
    tar.remove(kod);
    // The old owner is empty, hence the two spaces before the arrow. Storing logs the file name as
    // given, without its folder, and 8 bytes for "tartalom"; deleting logs the name put together
    // from the row, so the extension appears in upper case. The second placeholder occurs twice
    // and both places get the file's key.
    EXPECT_EQ(trace(), QStringLiteral("teszt|Jogok: \\ (kód %1); tulajdonos  -> teszt; tulajdonos jogai 111 -> 111; "
                                      "mások jogai 000 -> 000;"
                                      "teszt|Betárolva: szerzodes.pdf (kód %2) a(z) \\ mappába, 8 bájt;"
                                      "teszt|Törölve: szerzodes.PDF (kód %2)")
                           .arg(r)
                           .arg(kod))
        << trace().toStdString();
}
