#pragma once

// What the data sheets of the main documents window read and write: the
// statements of their datasets, the right to the quote sheet and the
// delivery identifiers of documents.

#include <functional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace documents::registers::adatlapsql {

// The datasets' statements, each of one document (parameter :kod).
QStringList statuszFej();
QStringList munkalapFej();
QStringList munkalapZaradek();
QStringList munkalapStatuszok();
QStringList megjegyzesFej();
QStringList kezbesitesiAdat();

// The logged user may edit the quote sheet.
bool arajanlatAdatlapJog(platform::db::Connection& conn);

// The delivery identifier of document `fejKod`.
void kezbesitesiAzonositoIras(platform::db::Connection& conn, int fejKod, const QString& azonosito);

// One row of a delivery file: a document number and its identifier.
struct KezbesitesiSor {
    QString szam;
    QString azonosito;
};
// Every identifier onto the delivery note or invoice of its number, in one
// transaction (a failure leaves none of them written); numbers not found
// are skipped. `lepes` runs before each row. The count written.
int kezbesitesiAzonositokIrasa(platform::db::Connection& conn, const QList<KezbesitesiSor>& sorok,
                               const std::function<void(const KezbesitesiSor&)>& lepes);

} // namespace documents::registers::adatlapsql
