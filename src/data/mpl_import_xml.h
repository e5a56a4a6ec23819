#pragma once

// The postal service's label file: root MPLimport holding sor elements, each
// one label. The writer fills elements 1 to 20 in this order; the last four
// are part of the layout but never written.

#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct TXMLSorType {
    int sorszam = 0;
    QString nev;
    int iranyitoszam = 0;
    QString telepules;
    int tomeg = 0;
    int erteknyilvanitas = 0;
    int arufizetes = 0;
    QString szolgaltatasok;
    QString ugyfeladat1;
    QString ugyfeladat2;
    QString email;
    QString telefon;
    QString cimzett_kozterulet_nev;
    QString cimzett_kozterulet_jelleg;
    QString cimzett_kozterulet_hsz;
    QString megjegyzes;
    QString kezbesito_hely;
    int meretX = 0;
    int meretY = 0;
    int meretZ = 0;
    // Declared by the layout; a file this program writes leaves them out.
    std::optional<QString> masolatok_szama;
    std::optional<QString> inverz_masolat;
    std::optional<QString> fix_kezbesitesi_nap;
    std::optional<QString> hulladek;

    bool operator==(const TXMLSorType&) const = default;
};

struct TXMLImportType {
    std::vector<TXMLSorType> sor;

    int Count() const { return int(sor.size()); }
    TXMLSorType& Item(int index) { return sor.at(size_t(index)); }
    TXMLSorType& Add()
    {
        sor.emplace_back();
        return sor.back();
    }
    TXMLSorType& Insert(int index)
    {
        return *sor.insert(sor.begin() + qBound(0, index, int(sor.size())), TXMLSorType{});
    }
};

namespace MPL_kezbesitesi_fajl_export {
// The document as UTF-8 XML (declaration with encoding "UTF-8").
QByteArray GetMPLimport(const TXMLImportType& root);
// A label file read back; nothing when it is no MPLimport document.
std::optional<TXMLImportType> GetMPLimport(const QByteArray& xml);
} // namespace MPL_kezbesitesi_fajl_export
