#pragma once

// The compliance declaration of a year: which layout prints it and its
// computed texts.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QString>

namespace platform::db {
class Connection;
}

namespace platform::report {
class Report;
}

namespace settings {

enum class DeclarationLayout { Tanusitvany, Nyilatkozat2014, Nyilatkozat2016 };

// 2014 and 2015: the first declaration; before 2016 otherwise (2011-2013):
// the certificate; from 2016: the later declaration. The year as a number.
DeclarationLayout DeclarationLayoutOf(int year);

// The years offered (2011-2020) and each button's caption.
constexpr int kFirstDeclarationYear = 2011;
constexpr int kLastDeclarationYear = 2020;
QString DeclarationButtonCaption(int year);

// The certificate's validity line.
QString CertificateValidity(int year);
// The declaration's validity memo by the server's date.
QString DeclarationValidity(int year, const QDate& serverDate);
// "Nyomtatva:" and the server's date on the next line.
QString DeclarationPrinted(const QDate& serverDate);

// The owner firm the declaration is addressed to.
struct DeclarationOwner {
    QString nev1, telepules, utca, adoszam;
};
DeclarationOwner ReadDeclarationOwner(platform::db::Connection& conn);
// The database server's date.
QDate ServerDate(platform::db::Connection& conn);

// The layout of the year filled for the owner, dated by the server's date.
// The issuer's fixed texts come from the maker's resource files.
std::unique_ptr<platform::report::Report> DeclarationReport(int year, const DeclarationOwner& owner,
                                                            const QDate& serverDate);
// The fixed texts of a layout: "kiallito" (the issuer's block) and "szoveg"
// (the certifying or declaring text).
QString DeclarationFixedText(DeclarationLayout layout, const QString& part);

} // namespace settings
