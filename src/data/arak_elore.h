#pragma once
// Item prices read ahead for many lines priced in a row (a document filled
// from a list): what TDM::GetPartnerEgysegar and dmprices::GetTetelEgysegar read
// of each item, read for all the items in a few statements. While one is
// active on the thread, those two answer from it for exactly the items,
// partner, dates, quantity and price kinds it was read for, and read as
// ever for anything else.

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/decimal/decimal.h"

class TDM;

namespace dmprices {

// Where the partner price's item row has its columns (the item, its group's
// rows for the quantity band and, with the quotes, the partner's quote):
// found once for a result, not by name for every line priced from it.
struct PartnerArOszlopok {
    PartnerArOszlopok(const platform::db::Result& r, bool ajanlattal);
    int akcios = -1;
    std::array<int, 6> fajta{};
    int forditottanAdozhat = -1;
    int afaKulcs = -1;
    int afaSzazalek = -1;
    int kampanyok = -1;
    int csoportAr = -1;
    // The quote's columns: -1 in a row read without them.
    int ajanlatok = -1;
    int vanAjanlat = -1;
    int ajanlatNetto = -1;
    int ajanlatBrutto = -1;
    int ajanlatAfa = -1;
    int ajanlatDeviza = -1;
    // The item's whole-number columns (kind, categories, reverse charge, VAT
    // key, campaigns) are integer columns: read straight from their text.
    bool egeszek = false;
    // The VAT rate and the group price are numeric columns.
    bool szamok = false;
};

// A rule of a partner group's prices: the price kind and its factor for the
// items of the categories it names on each level (nullopt: none named).
struct CsoportSzabaly {
    int egysegarKod = 0;
    platform::Decimal szorzo;
    std::exception_ptr szorzoHiba; // the factor could not be read
    std::array<std::optional<int>, 6> fajta;
};

class ArakElore {
public:
    ArakElore() = default;
    // Reads ahead the prices of `tetelKodok` for lines of quantity
    // `mennyiseg` to `partnerKod` on `datum` in `deviza`.
    ArakElore(TDM& dm, const QList<int>& tetelKodok, int partnerKod, const QDate& datum, const QString& deviza,
              const platform::Decimal& mennyiseg);
    // One item's prices for the line being filled, read in the exchange that
    // carries the line's other statements: adds its statements to
    // `utasitasok` (`arazas`: with those of the partner price, the item and
    // quote row and the group's price rules, read afresh as a line reads
    // them; always the item's prices of every price kind, whichever the line
    // asks); olvasott() then takes their answers, in the same order, from
    // `eredmenyek` at `elso`.
    ArakElore(TDM& dm, int tetelKod, int partnerKod, const QDate& datum, const platform::Decimal& mennyiseg,
              bool arazas, std::vector<platform::db::BatchStatement>& utasitasok);
    void olvasott(const std::vector<platform::db::Result>& eredmenyek, size_t elso);

    // The item, group and quote row of an item (the columns of the per-line
    // statement) when read for these values; false otherwise.
    bool tetelSor(int tetelKod, int csoport, const QDate& ma, const platform::Decimal& n, int partnerKod,
                  const QDate& datum, const platform::db::Result*& r, int& sor,
                  const PartnerArOszlopok*& oszlopok) const;
    // The group's price rules when read for that group; nullptr otherwise.
    const std::vector<CsoportSzabaly>* szabalyok(int csoport) const;
    // The day the prices were read for ("today" of every line priced from them).
    const QDate& ma() const { return m_ma; }
    // The item's price of a price kind when read: `sor` -1 when it has none.
    bool egysegar(int tetelKod, int egysegarKod, const platform::db::Result*& r, int& sor) const;

private:
    // Finds the price rows of `tetelek` in m_egysegarak.
    void arSorok(const QList<int>& tetelek);

    bool m_egyben = false; // the item rows were read
    int m_csoport = 0;
    QDate m_ma;
    platform::Decimal m_n;
    int m_partnerKod = 0;
    QDate m_datum;
    platform::db::Result m_tetelek;
    std::optional<PartnerArOszlopok> m_tetelOszlopok;
    QHash<int, int> m_tetelSor;
    bool m_vanSzabaly = false;
    std::vector<CsoportSzabaly> m_szabalyok;
    QSet<int> m_arfajtak;
    bool m_mindenArfajta = false; // every price kind of the items was read
    int m_egyTetel = 0;           // the item of the one-line reading
    bool m_egyArazas = false;
    platform::db::Result m_egysegarak;
    // The price kinds and rows of each item read, one item's together; and
    // where each item read has its own (an item without prices: none).
    std::vector<std::pair<int, int>> m_arSorok;
    QHash<int, std::pair<int, int>> m_egysegarTetelek;
};

// The read-ahead prices consulted on this thread (none: nullptr).
const ArakElore*& aktivArakElore();

// Makes `arak` the consulted one for its lifetime (nullptr: none).
class AktivArakElore {
public:
    explicit AktivArakElore(const ArakElore* arak) : m_previous(aktivArakElore()) { aktivArakElore() = arak; }
    ~AktivArakElore() { aktivArakElore() = m_previous; }
    AktivArakElore(const AktivArakElore&) = delete;
    AktivArakElore& operator=(const AktivArakElore&) = delete;

private:
    const ArakElore* m_previous;
};

} // namespace dmprices
