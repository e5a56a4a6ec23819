#pragma once

// The category price multipliers: the six category levels side by side, each
// a list of its categories with their multiplier, a lower level following the
// current categories above it; editing a multiplier under the category
// rights; and the database's own function that applies the multipliers,
// which only a superuser may run. No window here.

#include <array>
#include <functional>
#include <memory>

#include <QtCore/QString>

class TDM;
class TZQuery;

namespace platform::db {
class Connection;
}

namespace custom {

class DunelSzorzo {
public:
    static constexpr int Szintek = 6;

    // `dm`: its language texts and delete-error message; `conn` the
    // connection the levels are read and written on.
    DunelSzorzo(TDM& dm, platform::db::Connection& conn);
    ~DunelSzorzo();

    TZQuery& Fajta(int n) const { return *m_szint[size_t(n - 1)]; }

    // The six level statements, opened from the top (on show), closed.
    void open();
    void close();
    // Re-reads every level (F12).
    void Frissit();
    // Re-reads the levels below n, deepest first (5, 6, 4, 3, 2 from 1).
    void Kaszkad(int n);
    // Re-reads one level keeping its current category when still listed;
    // a pending change leaves it alone.
    void DataFrissit(int n);

    void Modositas(int n); // Enter: the current row into edit
    void Uj(int n);
    void Torles(int n);
    void Rogzites(int n);    // stores the level's pending change
    void Visszavonas(int n); // gives it up
    void VisszavonasMind();  // Esc, and Yes to the close question

    bool Folyamatban(int n) const;
    bool Folyamatban() const;
    bool UresSor(int n) const;
    int AktualisKod(int n) const;

    // Runs "SELECT dunel_szorzo_refresh()"; refused unless the logged-in
    // user is a superuser.
    void Aktualizalas();

    // Called after a level's pending state changed (the window's actions).
    std::function<void()> allapotValtozott;

private:
    void wire(int n);

    TDM& m_dm;
    platform::db::Connection& m_conn;
    std::array<std::unique_ptr<TZQuery>, Szintek> m_szint;
};

// "Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r..."
QString tranzakcioMegszakitasKerdes(TDM& dm);
QString tranzakcioMegszakitasCim(TDM& dm); // "Folyamatban lévő tranzakció"

} // namespace custom
