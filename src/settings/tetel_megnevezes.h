#pragma once

// The printed item name's composition: a code of nine digits, one per
// position in print order (0 or a blank: empty), each digit a part of the
// item record. The editor lists every part once: the code's parts first,
// ticked and in their order, then the others unticked. Parts are told apart
// by their digit, never by their text (the owner names lines 2 to 4 freely).
// Without any window.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace settings {

struct TetelMegnevezesResz {
    int szamjegy = 0;   // 1 name, 2-4 the extra lines, 5 code, 6 text code, 7 ledger number, 8 barcode, 9 weight
    QString szoveg;
    bool bejelolt = false;
};

// The parts' texts: "Név", the owner's names of lines 2 to 4, "Kód",
// "Szöveges kód", "Főkönyviszám", "Vonalkód", "Egy egység súlya".
QString reszSzoveg(int szamjegy, const QStringList& sorNevek);

// The editor's list for a code.
QVector<TetelMegnevezesResz> olvasKod(const QString& kod, const QStringList& sorNevek);
// The code of a list: the ticked parts' digits top to bottom, then zeros up
// to nine.
QString irKod(const QVector<TetelMegnevezesResz>& lista);
// Moves the item at `from` to `to`, shifting the ones between.
void mozgat(QVector<TetelMegnevezesResz>& lista, int from, int to);

// The general composition's columns, and the document kinds' columns that a
// general change overwrites when the user asks so (kinds 1 to 17 and the
// hotel booking sheet; the export invoice, the work sheet and the picking
// variant keep their own).
QString altalanosKodOszlop();
QString altalanosElvalasztoOszlop();
QStringList felulirtKodOszlopok();
QStringList felulirtElvalasztoOszlopok();

} // namespace settings
