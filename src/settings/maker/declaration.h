#pragma once

// The compliance declaration of a year: which layout prints it and its
// computed texts.

#include <QtCore/QDate>
#include <QtCore/QString>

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

} // namespace settings
