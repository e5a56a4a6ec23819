#pragma once

// The dot-matrix forms: our own plain-text template format and its renderer.
//
// A template is a UTF-8 text file. Lines beginning with ';' are comments.
// Directives begin with '@':
//   @kódlap CP852        code page of the printed bytes (default CP852)
//   @oldalhossz 72       page length in lines; a form feed ends every page
//   @szakasz fej         the lines that follow belong to a section:
//                        "fej" (once, first), "tétel" (once per line row),
//                        "lábléc" (once, last), "lapfej" (repeated at the top
//                        of every page after the first)
// Every other line is printed as it stands, except its fields:
//   [SZÁMLA fejrész mezők."fej_cim"]        the value as it is
//   [SZÁMLA tétel mezők."mennyiseg":>10.2]   right-aligned in 10 columns, 2
//                                             decimals ('<' or nothing: left)
// A value wider than its field is cut to the width. A value holding line
// breaks continues on the next printed lines in the same column. A line
// starting with '?' is left out when all of its fields are empty.
// Output lines end with CR LF and trailing blanks are dropped.

#include <optional>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/decimal/decimal.h"

namespace printing::matrix {

// One value of a dataset row, as the template prints it.
struct Ertek {
    QString szoveg;                         // text, integer or bool
    std::optional<platform::Decimal> szam;  // exact numbers
    QDate datum;                            // dates print as "yyyy.MM.dd."
};
// A row: field name (lower case) -> value.
using Sor = QHash<QString, Ertek>;

struct Adatok {
    QString fejNev;   // the header dataset's user name
    Sor fej;
    QString tetelNev; // the lines dataset's user name
    QList<Sor> tetelek;
};

class MatrixSablon {
public:
    // Reads a template; throws std::invalid_argument with a Hungarian
    // message on an unknown directive, section or code page.
    static MatrixSablon parse(const QString& text);

    QString kodlap() const { return m_kodlap; }
    int oldalhossz() const { return m_oldalhossz; }

    // The printed text: lines joined by CR LF, pages ended by a form feed.
    QString szoveg(const Adatok& adatok) const;
    // The printed bytes in the template's code page; a character the code
    // page lacks prints as '?'.
    QByteArray nyomtat(const Adatok& adatok) const;

private:
    QString m_kodlap = QStringLiteral("CP852");
    int m_oldalhossz = 72;
    QStringList m_fej, m_tetel, m_lablec, m_lapfej;
};

// Text in a code page by iconv ("CP852", "CP1250", ...); a character the
// code page lacks becomes '?'. Throws std::invalid_argument for a code page
// iconv does not know.
QByteArray kodol(const QString& text, const QString& kodlap);

// The built-in templates, written into the templates' folder when missing.
QString BeepitettSzamlaSablon();
QString BeepitettSzallitoSablon();

} // namespace printing::matrix
