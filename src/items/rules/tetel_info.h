#pragma once

// The rules of the item information window ("Tétel információs ablak"): the
// counter's search over items, kept as their keys, and what the window shows
// of the current one (its row, stock, prices, pictures and the unit price a
// chosen partner would pay). It edits nothing.

#include <memory>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "data/dm_info_records.h"

class TDM;
class TZQuery;

namespace items {

// The filter fields; each matches the start of its column.
struct TetelInfoSzuro {
    QString nev, sor2, sor3, sor4, szovegesKod, vonalkod, kod;
};

// The search statement: the keys of the found items. `semmi` when the
// search can find nothing (a code that is not a number).
struct TetelInfoSql {
    QStringList lines;
    QVariantList values;
    bool semmi = false;
};
TetelInfoSql tetelInfoSql(const TetelInfoSzuro& szuro);

class TetelInfo {
public:
    explicit TetelInfo(TDM& dm);
    ~TetelInfo();

    // Runs the search; with a code every other field is emptied first (the
    // caller's fields too). The first found item becomes current.
    void Kereses(TetelInfoSzuro& szuro);
    const QList<int>& talalatok() const { return m_kulcsok; }
    int aktualis() const { return m_aktualis; }
    // Makes found item `index` current and reads what it shows.
    void Mozgas(int index);

    TZQuery& TetelZQuery() { return *m_tetel; }
    TZQuery& Tetel_egysegarZQuery() { return *m_egysegar; }
    TZQuery& Tetel_raktarZQuery() { return *m_raktar; }
    TZQuery& Tetel_raktar_osszegZQuery() { return *m_osszeg; }
    TZQuery& Tetel_KepekZQuery() { return *m_kepek; }

    // Hot price kinds are listed only after "Árfelfedés".
    bool forroArak() const { return m_forro; }
    void setForroArak(bool on);

    // The chosen partner (0: none) and the price it pays for the current item.
    void setPartner(int kod);
    int partnerKod() const { return m_partnerKod; }
    const TPartnerInfo& partner() const { return m_partner; }
    // The gross unit price, whole, with digit groups and ",-"; empty with
    // no current item.
    const QString& partnerAr() const { return m_partnerAr; }
    // "n / m": the picture at `index` (0-based) of the current item's m.
    QString kepSzamlalo(int index) const;

private:
    void arak();
    void partnerArSzamitas();
    TDM& m_dm;
    std::unique_ptr<TZQuery> m_keres, m_tetel, m_egysegar, m_raktar, m_osszeg, m_kepek;
    QList<int> m_kulcsok;
    int m_aktualis = -1;
    bool m_forro = false;
    int m_partnerKod = 0;
    TPartnerInfo m_partner;
    QString m_partnerAr;
};

} // namespace items
