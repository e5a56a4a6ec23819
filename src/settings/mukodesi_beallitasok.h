#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace platform::db {
class Connection;
}

namespace settings {

// One row of the master-table rights: its caption, the key the master
// windows build their column names from, and the columns shown for it.
struct TorzsJogSor {
    QString felirat;
    QString kulcs;
    QStringList oszlopok;
    bool tiltott = false; // shown, not editable
};

// The master-table rights in the order the rights tab lists them.
const std::vector<TorzsJogSor>& torzsJog();

// Which movement types a movement-type field of the per-user settings offers.
struct MozgasnemMezo {
    QString mezo;
    int tipus = 0;
    int bizonylatKapcsolat = 0;
    bool raktarakkal = false; // the production lists join both warehouses
};
const std::vector<MozgasnemMezo>& mozgasnemMezok();

// The rights buttons on a row read by column name: every column beginning
// with "torzs_jog_" becomes `ertek`.
void mindenJog(QVariantMap& sor, int ertek);
// "Beállításokat felcseréli": 0 or empty becomes 1, anything else 0.
void jogokFelcserelese(QVariantMap& sor);

// The audit row's kind after a user's rights, warehouses or movement types
// changed: "MUNKATÁRS JOGOK" (whose, which settings; never a value).
QString jogNaploKategoria();

// One user's row of `_setup` as the per-user settings window edits it, and
// his allowed movement types and warehouses. Every write is an
// administrator's (read from munkatars inside the transaction).
class MukodesiBeallitasok {
public:
    using KodNev = std::pair<int, QString>;

    explicit MukodesiBeallitasok(platform::db::Connection& conn);

    // Columns of `_setup` this window never writes.
    static QStringList nemSzerkesztett();

    // The users in use by name: code, login and name.
    struct Munkatars {
        int kod = 0;
        QString userId;
        QString nev;
    };
    std::vector<Munkatars> munkatarsak();

    // The user's row by column name; empty when he has none.
    QVariantMap olvas(const QString& userId);

    // Saves the edited columns of `adatok` for `userId` on behalf of
    // `bejelentkezett`, making the row when the user has none. Columns
    // outside the edited ones are ignored. Throws platform::UserError for a
    // non-administrator, writing nothing.
    void ment(const QString& bejelentkezett, const QString& userId, const QVariantMap& adatok);

    // The movement types `mezo` offers (code, name), by name.
    std::vector<KodNev> mozgasnemLista(const QString& mezo);
    // The warehouses of the production tab: material and finished goods
    // (`uzem` false) or the factory (`uzem` true).
    std::vector<KodNev> gyartasRaktarLista(bool uzem);

    // The name shown beside a code column (default partners, the warehouse,
    // the project filters); empty for an unknown code.
    QString kodNev(const QString& mezo, int kod);
    // The languages of "Alapértelmezett nyelv:" (code, name) in their order.
    std::vector<std::pair<QString, QString>> nyelvek();

    // Whether the user is linked to an agent (the partner restriction needs one).
    bool uzletkotohozRendelt(int munkatarsKod);

    // The user's allowed (`engedelyezett` true) or still allowable movement
    // types and warehouses (code, name), by name.
    std::vector<KodNev> mozgasnemEngedelyek(int munkatarsKod, bool engedelyezett);
    std::vector<KodNev> raktarEngedelyek(int munkatarsKod, bool engedelyezett);

    // Allows or withdraws one movement type / warehouse, or all of them when
    // no code is given; written at once. Administrators only.
    void mozgasnemEngedely(const QString& bejelentkezett, int munkatarsKod, std::optional<int> mozgasnemKod,
                           bool engedelyezett);
    void raktarEngedely(const QString& bejelentkezett, int munkatarsKod, std::optional<int> raktarKod,
                        bool engedelyezett);

private:
    void engedely(const QString& bejelentkezett, const QString& tabla, const QString& oszlop, int munkatarsKod,
                  std::optional<int> kod, bool engedelyezett);
    std::vector<KodNev> kodNevek(const QString& sql, const QVariantList& params);

    platform::db::Connection& m_conn;
};

} // namespace settings
