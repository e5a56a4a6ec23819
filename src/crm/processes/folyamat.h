#pragma once

// Processes: building blocks, process templates with their steps, processes
// started from a template and the steps of a process. Numbering, moving and
// copying steps happen inside one transaction on the locked header, so two
// workstations never give one number twice nor copy a template's steps twice.
// Step writes need the "folyamat_def" master rights and are audited.

#include <optional>
#include <vector>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>

namespace platform::db {
class Connection;
}

namespace crm {

// One choice of the duration list: its Hungarian label and the interval
// literal stored.
struct FolyamatHosszValasztas {
    QString label;
    QString value;
    qint64 seconds = 0; // as the server's extract(epoch ...) gives it
};

// The 39 choices of the duration list, shortest first.
const std::vector<FolyamatHosszValasztas>& FolyamatHossz();
// The index of the choice with `seconds` (an interval's length read back by
// extract(epoch ...)); -1 when none matches.
int folyamatHosszIndex(qint64 seconds);
// The index of the choice an interval read back as text matches by value
// ("7 days" is "1 hét", "1 mon" is "1 hónap"); -1 when none does.
int folyamatHosszIndexText(const QString& interval);

// A step of a template (folyamat_def) or of a process (folyamat).
struct FolyamatLepes {
    int kod = 0;
    int fej_kod = 0;
    int blokk_no = 0;
    int blokk_kod = 0; // 0: no block yet
    int felelos_kod = 0;
    int hossz = 0;     // templates only
    int hossz_index = -1; // index into FolyamatHossz(); -1: none
    QString leiras;    // processes only
    QString blokk_kod_text;
};

// The header of a process (folyamat_fej).
struct FolyamatFej {
    int kod = 0;
    int folyamat_def_kod = 0;
    QDate datum;
    QTime ido;
    QString nev;
    int felelos_kod = 0;
    QString leiras;
};

// The first block by name: a new step's default block.
struct AlapBlokk {
    int kod = 0, felelos_kod = 0, hossz = 0;
};

// The process list's filters.
struct FolyamatSzuro {
    QString nev;                      // name prefix, any case
    int felelos_kod = 0;              // 0: everybody's
    std::optional<QDateTime> folyamatban; // only processes running then
};

class Folyamatok {
public:
    enum class Tabla { Sablon, Folyamat }; // folyamat_def or folyamat

    Folyamatok(platform::db::Connection& db, QString userId);

    AlapBlokk alapBlokk();
    // A block's name; empty when there is no such block.
    QString blokkNev(int kod);

    // A template's or a process's steps in their order.
    std::vector<FolyamatLepes> lepesek(Tabla t, int fejKod);
    // Saves a step (kod 0: a new one, numbered after the header's highest
    // under the header's lock); its key. A process step needs a description.
    int mentLepes(Tabla t, const FolyamatLepes& lepes);
    void torolLepes(Tabla t, int kod);
    // Swaps the step's number with the next (or previous) step's; false
    // when it has no such neighbour.
    bool mozgatLepes(Tabla t, int kod, bool fel);

    // A new process started from template `defKod`: its name, responsible
    // person and the workstation's moment `most`.
    FolyamatFej inditas(int defKod, const QDateTime& most);
    // Saves a process header (kod 0: a new one) and, when it came from a
    // template and has no steps yet, copies the template's steps in the
    // same transaction; its key.
    int mentFolyamat(const FolyamatFej& fej);
    void torolFolyamat(int kod);
    std::vector<FolyamatFej> folyamatok(const FolyamatSzuro& szuro);

    // Deletes a building block; refused while a step uses it.
    void torolBlokk(int kod);

    // Whether the user has the "folyamat_def" right 'i', 'e' or 'd'.
    bool jog(char op);

private:
    void requireJog(char op);
    void audit(const QString& muvelet, const QString& leiras);

    platform::db::Connection& m_db;
    QString m_user;
};

} // namespace crm
