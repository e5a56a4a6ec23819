#pragma once

// Item pictures loaded in bulk from a folder of JPEG files named after the
// item: <code>.jpg is the item's primary webshop picture (type 3),
// <code>_2.jpg … <code>_9.jpg its further webshop pictures (type 2). Every
// file is read into memory, shrunk to fit 450 x 450 when over 512000 bytes,
// and stored with a 150 x 150 thumbnail. A file named like a picture the
// item already has replaces it, so a second run adds nothing. Unreadable
// files, pictures that are not JPEG and unknown items are logged and
// skipped. Rules only.

#include <functional>

#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace importexport {

class KepBetoltes {
public:
    explicit KepBetoltes(platform::db::Connection& conn);

    // "Csak kép nélküli tételhez betöltés": items that have any picture are left out.
    bool csakKepNelkul = false;

    static constexpr qint64 kMeretHatar = 512000;
    static constexpr int kAtmeretezes = 450;
    static constexpr int kKicsi = 150;

    // The item code of a file name: the part before the first '.', 0 when
    // it is not a whole number ("12_2.jpg", "abc.jpg").
    static int kodFajlnevbol(const QString& fajlNev);

    // The message of a picture still too big after shrinking, and its caption.
    static QString tulNagySzoveg();
    static QString tulNagyCim();

    struct Eredmeny {
        int betoltott = 0; // pictures stored (new or replaced)
        int kihagyott = 0; // files logged and left out
        bool nincsJog = false;
    };
    // Loads the folder's pictures in file-name order. `naplo` gets each log
    // line, `uzenet` the too-big message (the run goes on), `kozben` is
    // called between files (the window lets events run there).
    Eredmeny futtat(const QString& mappa, const std::function<void(const QString&)>& naplo,
                    const std::function<void(const QString& szoveg, const QString& cim)>& uzenet,
                    const std::function<void()>& kozben = {});

private:
    bool kepBetolt(const QString& utvonal, const QString& nev, int kod, int tipus,
                   const std::function<void(const QString&)>& naplo,
                   const std::function<void(const QString&, const QString&)>& uzenet);
    int kepekSzama(int kod);
    platform::db::Connection& m_conn;
};

} // namespace importexport
