#pragma once

// The rules of the printed forms' register ("Nyomtatványok"): the program's
// internal forms, a new form started from the default forms, the default
// flag, page numbers and the order of the variables. Every change that writes
// more than one row is one transaction: it happens whole or not at all.

#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace printing::forms {

// The codes of the program's own forms.
inline const QString BelsoNyomtatvanyKodok = QStringLiteral("497,498,499,503,542,733,735,739,DIJ");

// True when a non-empty code occurs anywhere in the internal codes' text (so
// a piece of it, such as 49 or DI, counts too); an empty code never does.
bool BelsoNyomtatvany(const QString& kod);

class NyomtatvanyTorzs {
public:
    explicit NyomtatvanyTorzs(TDM& dm) : m_dm(dm) {}

    // A new form ("névtelen", in use, letterhead on its first page) with the
    // pages (without their remarks) and variables of every default form that
    // is not a letterhead, positions and page numbers kept; its key.
    int UjAlapertelmezettbol();
    // Makes the form the default of its kind (letterheads and other forms
    // apart): the previous default of the same kind loses the flag in the
    // same transaction. `alapertelmezett` false only clears the form's flag.
    void SetAlapertelmezett(int kod, bool alapertelmezett);
    // The page number a new page of the form gets: the largest + 1, 1 for
    // the first.
    int KovetkezoLap(int fejKod);
    // Adds a page with the next number; its key.
    int UjLap(int fejKod);
    // The position a new variable gets: the largest + 1, 1 for the first.
    int KovetkezoValtozo(int fejKod);
    // Swaps the variable with its nearest neighbour above (fel) or below;
    // false when it has none (nothing changes).
    bool ValtozoMozgat(int valtozoKod, bool fel);
    // A code change is refused when the new code counts as internal.
    static bool KodModosithato(const QString& ujKod) { return !BelsoNyomtatvany(ujKod); }
    // The form's name ("" when there is no such form).
    QString Nev(int kod);
    // The number of a page ("" when there is no such page).
    QString LapSzam(int lapKod);
    // The partner a test print is made for: the last by name; 0 when there
    // is none.
    int TesztPartner();

    // ---- the register window's reads and writes, on its editor's connection ----
    // The register's query lines (filtered by name, description and code;
    // line 10 is the order).
    static QStringList RegiszterSql();
    struct Lap {
        int kod = 0;
        int lap = 0;
        QString megjegyzes;
    };
    // The form's pages by number.
    static std::vector<Lap> Lapok(platform::db::Connection& conn, int fejKod);
    static void LapModositas(platform::db::Connection& conn, int fejKod, int lapKod, int lap, const QString& megjegyzes);
    static void LapTorles(platform::db::Connection& conn, int fejKod, int lapKod);
    // Opens the page's text for editing (`rtf`, written back by post()).
    static void LapSzovegNyit(platform::db::Query& lap, int fejKod, int lapKod);
    struct Valtozo {
        int kod = 0;
        // Name, variable name, type, default value and the choices (one a line).
        QStringList szovegek;
    };
    // The form's variables by position.
    static std::vector<Valtozo> Valtozok(platform::db::Connection& conn, int fejKod);
    // Writes the variable's texts (name, variable name, type, default, choices).
    static void ValtozoModositas(platform::db::Connection& conn, int fejKod, int valtozoKod, const QStringList& szovegek);
    // A new text variable at the position; its key.
    static int UjValtozo(platform::db::Connection& conn, int fejKod, int pozicio);
    static void ValtozoTorles(platform::db::Connection& conn, int fejKod, int valtozoKod);

private:
    TDM& m_dm;
};

} // namespace printing::forms
