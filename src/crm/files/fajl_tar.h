#pragma once

// The internal file store (fajl_tar): folders and files kept in the shared
// database, with an owner and two sets of rights per row. Every operation
// checks the logged user's rights itself, inside its own transaction, on the
// rows it reads locked; the windows only mirror the answers in their
// buttons. Content travels in binary form both ways and never lies on disk
// here (opening a file is FajlMegnyitas's job).

#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::db {
class Connection;
}

namespace crm {

// One row of the store without its content.
struct FajlSor {
    int kod = 0;
    QString nev;
    QString kiterjesztes;
    int mappa = 0;
    int mappa_kod = 0;
    QDateTime betoltve;
    QDateTime modositva;
    qint64 file_size_byte = 0;
    QString tulajdonos_userid; // empty: nobody owns it (the fresh root)
    QString leiras;
    int jogosultsag_olvasas = 0, jogosultsag_modositas = 0, jogosultsag_torles = 0;
    int jogosultsag_tulaj_olvasas = 0, jogosultsag_tulaj_modositas = 0, jogosultsag_tulaj_torles = 0;
    int partner_kod = 0, fesem_kod = 0, projekt_kod = 0;

    bool isFolder() const { return mappa == 1 || mappa_kod == 0; }
};

// The logged user's rights on one row.
struct FajlJogok {
    bool olvasas = false, modositas = false, torles = false;
};

// A folder of the tree: its parent and its depth under the root (root 0).
struct MappaCsomopont {
    int kod = 0;
    int mappa_kod = 0;
    QString nev;
    int szint = 0;
};

// The links a file is stored with (0 = none).
struct FajlKapcsolat {
    int partner_kod = 0, fesem_kod = 0, projekt_kod = 0;
};

// A file's name as the store keeps it: the name before the last dot and the
// extension after it in upper case; a name without a dot has no extension.
struct FajlNev {
    QString nev;
    QString kiterjesztes;
};

// The cap of a stored file: machine setting [Fajltar] MaxMeretMB (256).
qint64 fajlTarMaxBytes();

class FajlTar {
public:
    // `userId` is the logged user's login name, compared exactly; whether the
    // user is a superuser is read from the database. `maxBytes` caps a
    // stored or written-back content.
    FajlTar(platform::db::Connection& db, QString userId, qint64 maxBytes = kDefaultMaxBytes);

    static constexpr qint64 kDefaultMaxBytes = 256LL * 1024 * 1024;
    qint64 maxBytes() const { return m_maxBytes; }

    static FajlNev splitName(const QString& fileName);
    // The rights `userId` has on `row` (the owner by the owner's columns,
    // everybody else by the others').
    static FajlJogok rights(const FajlSor& row, const QString& userId);
    FajlJogok rights(const FajlSor& row) const { return rights(row, m_user); }
    bool isSuperuser();

    // The root's key; 0 when the store has none.
    int rootKod();
    // Makes the root when the store has none (two workstations at once make
    // one); its key. Opened by a superuser, a root without owner becomes
    // that superuser's.
    int ensureRoot();
    // What the user must do before anybody can store a file (the root has
    // no owner and gives the user no right to store); empty when nothing.
    QString rootHint();

    // Every folder under the root in one statement, parents before their
    // children, siblings by name.
    std::vector<MappaCsomopont> folderTree();
    // Its statement (no parameters).
    static QString folderTreeSql();
    // The rows of one folder (sub-folders first), sorted by a column of
    // sortFields(); "file_size_kb" sorts by the size in bytes.
    std::vector<FajlSor> list(int mappaKod, const QString& sortField = {}, bool descending = false);
    // Every row but the root linked to the partner, event and project given
    // (0 = no condition on it).
    std::vector<FajlSor> linked(const FajlKapcsolat& keys, const QString& sortField = {}, bool descending = false);
    static bool isSortField(const QString& field);
    // One row; nullopt when it is not there.
    std::optional<FajlSor> row(int kod);

    // Stores a file into folder `mappaKod` under the folder's modify right.
    // Its key.
    int store(int mappaKod, const QString& fileName, const QByteArray& content, const QString& leiras,
              const FajlKapcsolat& links = {});
    // Stores a file into the root for a partner, event or project, under the
    // root's modify right ("Nincs root mappa definiálva !" without a root).
    int storeLinked(const QString& fileName, const QByteArray& content, const QString& leiras,
                    const FajlKapcsolat& links);
    // A new folder under `parent`, under the parent's modify right; 0 for an
    // empty name (nothing made).
    int newFolder(int parent, const QString& nev);

    // A file's content under its read right.
    QByteArray content(int kod);
    // Writes changed content back under the file's read and modify rights,
    // unless the stored content is no longer the one `openedSha256` was taken
    // of ("A fájlt közben más módosította."). Sets modositva and the size.
    void writeBack(int kod, const QByteArray& newContent, const QByteArray& openedSha256);
    // Deletes a file, or a folder with everything under it, all or nothing:
    // refused whole when the user may not delete one of its rows.
    void remove(int kod);
    // How many rows lie directly in a folder.
    int childCount(int kod);

    // Saves the properties dialog's row: the owner and the owner's rights
    // only by a superuser; the others' rights, name and description by the
    // owner or a superuser; the links also by whoever may modify the row.
    // A field the user may not change that differs is refused whole.
    void saveProperties(const FajlSor& changed);

    static QByteArray sha256(const QByteArray& content);

    // The users in use (login name, name), by name: the owners to choose.
    std::vector<std::pair<QString, QString>> activeUsers();
    // What the properties show of the links: the partner's name and, only
    // with a partner, the event's remark and the project's description
    // with its dates.
    struct KapcsolatSzovegek {
        QString partner, esemeny, projekt;
    };
    KapcsolatSzovegek linkTexts(const FajlKapcsolat& links);

private:
    FajlSor lockedRow(int kod, const QString& missingText);
    int insertRow(const FajlSor& parent, const QString& nev, const QString& kiterjesztes, int mappa,
                  const QByteArray* content, const QString& leiras, const FajlKapcsolat& links);
    void checkSize(qint64 size) const;
    std::vector<FajlSor> readRows(const QString& sql, const QVariantList& params);

    platform::db::Connection& m_db;
    QString m_user;
    qint64 m_maxBytes;
};

} // namespace crm
