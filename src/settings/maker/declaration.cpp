#include "settings/maker/declaration.h"

namespace settings {

namespace {

QString shortDate(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

} // namespace

DeclarationLayout DeclarationLayoutOf(int year)
{
    if (year == 2014 || year == 2015) return DeclarationLayout::Nyilatkozat2014;
    if (year < 2016) return DeclarationLayout::Tanusitvany;
    return DeclarationLayout::Nyilatkozat2016;
}

QString DeclarationButtonCaption(int year)
{
    return QString::number(year) + QStringLiteral(" évre szóló tanusítvány letöltése");
}

QString CertificateValidity(int year)
{
    return QStringLiteral("A tanúsítvány érvényes: ") + shortDate(QDate(year, 1, 1)) + QStringLiteral(" - ")
           + shortDate(QDate(year, 12, 31)) + QStringLiteral(" - ig.");
}

QString DeclarationValidity(int year, const QDate& serverDate)
{
    const QString period = shortDate(QDate(year, 1, 1)) + QStringLiteral("-től, ") + shortDate(QDate(year, 12, 31))
                           + QStringLiteral("-ig érvényes.");
    if (year < serverDate.year()) return QStringLiteral("Jelen nyilatkozat ") + period;
    return QStringLiteral("Jelen nyilatkozat egy következő vonatkozó jogszabályváltozásig, de legfeljebb ") + period;
}

QString DeclarationPrinted(const QDate& serverDate)
{
    return QStringLiteral("Nyomtatva:\n") + shortDate(serverDate);
}

} // namespace settings
