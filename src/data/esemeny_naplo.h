#pragma once

// The partner's event log (esemeny_naplo): its numbering lock and filing a
// printed form. Every writer of esemeny_naplo.naploszam (the next number
// among the partner's entries) takes the partner's numbering lock before it
// reads the largest, so two workstations filing at once get consecutive
// numbers.

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

class TDM;

namespace platform::db {
class Connection;
}

namespace esemenynaplo {

// The first key of the advisory lock pair; the second is the partner's key.
inline constexpr int ZarKulcs = 0x4e41504c;

// Takes the partner's numbering lock until the current transaction ends.
void Zar(platform::db::Connection& db, int partnerKod);
// Inside a transaction: takes the partner's numbering lock and gives the
// partner's next journal number (1 + the largest; 1 for the first entry).
// Every writer numbers through here; a unique index guards the result.
int KovetkezoNaploszam(platform::db::Connection& db, int partnerKod);
// The event remark as its column keeps it: the first 100 characters.
QString Megjegyzes(const QString& megjegyzes);
// Appends an event (kind -10) to the partner's log, with an RTF file
// attached when the kind is "RTF" and the file exists; its kod.
int AddNew_Esemeny(platform::db::Connection& conn, int partnerKod, const QString& megjegyzes, const QString& leiras,
                   const QDate& datum, const QString& fileName, const QString& fileKind, int emailKuldemenySzam);
// Files an event (kind -10) with an RTF text attached (none when empty):
// what AddNew_Esemeny files from a file, from memory. Its kod.
int AddRtf(platform::db::Connection& conn, int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
           const QByteArray& rtf, int emailKuldemenySzam);
// Files a printed form in the partner's log (kind -10): the remark, the
// variable lines, the date, the form's code and one RTF document per printed
// page (up to ten; an empty one leaves its slot empty). Its kod; throws the
// database's error (nothing is written then).
int AddNyomtatvany(TDM& dm, int partnerKod, const QString& megjegyzes, const QString& leiras, const QDate& datum,
                   const QString& doccode, const QList<QByteArray>& oldalak);

} // namespace esemenynaplo
