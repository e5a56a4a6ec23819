/*
 * Turns a plain-text form and one document's data into the bytes for a dot-matrix printer. parse
 * sorts the form's lines into four sections and refuses bad directives, widths and decimals at
 * once, so that rendering can rely on them. szoveg expands each section line by line through
 * sorKiir, joins the results and cuts them into pages; nyomtat then encodes that text with kodol.
 * A parsed form is not changed by rendering, so it can serve several documents.
 */
#include "printing/matrix/matrix_sablon.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

#include <QtCore/QRegularExpression>

namespace printing::matrix {

namespace {

// The groups are dataset, field, alignment, width and decimals: [SZÁMLA tétel
// mezők."mennyiseg":>10.2] gives ">", "10" and "2" for the last three. Decimals can only follow a
// width. A bracket that does not fit the pattern is no field and prints as it stands.
const QRegularExpression& mezoMinta()
{
    static const QRegularExpression re(QStringLiteral(R"re(\[([^\]"]+)\."([^"]+)"(?::([<>]?)(\d+)(?:\.(\d+))?)?\])re"));
    return re;
}

// The widest field a line takes and the most decimals a number shows: a
// dot-matrix line is some hundred characters wide.
constexpr int kMaxSzelesseg = 500;
constexpr int kMaxTizedes = 10;

void mezokEllenoriz(const QString& sor)
{
    auto it = mezoMinta().globalMatch(sor);
    while (it.hasNext()) {
        const auto m = it.next();
        bool ok = true;
        // A run of digits too long for an int makes toInt return 0, which would pass the limit;
        // the test of ok catches it.
        if (!m.captured(4).isEmpty() && (m.captured(4).toInt(&ok) > kMaxSzelesseg || !ok))
            throw std::invalid_argument(QStringLiteral("Hibás mezőszélesség a sablonban (legfeljebb %1): %2")
                                            .arg(kMaxSzelesseg)
                                            .arg(m.captured(0))
                                            .toStdString());
        if (!m.captured(5).isEmpty() && (m.captured(5).toInt(&ok) > kMaxTizedes || !ok))
            throw std::invalid_argument(QStringLiteral("Hibás tizedesjegyszám a sablonban (legfeljebb %1): %2")
                                            .arg(kMaxTizedes)
                                            .arg(m.captured(0))
                                            .toStdString());
    }
}

QString rtrim(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// A negative width means the template gave none, and the value keeps its own length.
QString igazit(const QString& s, int szelesseg, bool jobbra)
{
    if (szelesseg < 0) return s;
    if (s.size() >= szelesseg) return s.left(szelesseg);
    return jobbra ? s.rightJustified(szelesseg, u' ') : s.leftJustified(szelesseg, u' ');
}

// An exact number wins over a date, and a date over text. Without decimals in the template a
// number shows two.
QString formaz(const Ertek& e, int tizedes)
{
    if (e.szam) return e.szam->toHungarian(tizedes < 0 ? 2 : tizedes);
    if (e.datum.isValid()) return e.datum.toString(QStringLiteral("yyyy.MM.dd."));
    return e.szoveg;
}

struct Kornyezet {
    const Adatok& adatok;
    const Sor* tetel; // the current line row inside the line section
};

// Outside the line section tetel is null, so a line field used in a header or footer finds nothing
// and prints as an empty value.
const Ertek* keres(const Kornyezet& k, const QString& halmaz, const QString& mezo)
{
    const Sor* sor = nullptr;
    if (halmaz == k.adatok.fejNev) sor = &k.adatok.fej;
    else if (halmaz == k.adatok.tetelNev) sor = k.tetel;
    if (!sor) return nullptr;
    auto it = sor->constFind(mezo.toLower());
    return it == sor->constEnd() ? nullptr : &*it;
}

// The printed lines of one template line.
QStringList sorKiir(const QString& sablonSor, const Kornyezet& k)
{
    QString sor = sablonSor;
    const bool elhagyhato = sor.startsWith(u'?');
    if (elhagyhato) sor.remove(0, 1);
    // The first entry is the template line itself; further entries hold the continuation lines of
    // values with line breaks.
    QStringList ki{QString()};
    bool vanErtek = false;
    qsizetype pos = 0;
    auto it = mezoMinta().globalMatch(sor);
    while (it.hasNext()) {
        const auto m = it.next();
        ki[0] += sor.mid(pos, m.capturedStart() - pos);
        pos = m.capturedEnd();
        const Ertek* e = keres(k, m.captured(1), m.captured(2));
        const int szelesseg = m.captured(4).isEmpty() ? -1 : m.captured(4).toInt();
        const int tizedes = m.captured(5).isEmpty() ? -1 : m.captured(5).toInt();
        const bool jobbra = m.captured(3) == QLatin1String(">");
        QString ertek = e ? formaz(*e, tizedes) : QString();
        // CR LF is replaced before the lone CR, otherwise one break would count as two.
        ertek.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (!ertek.trimmed().isEmpty()) vanErtek = true;
        const QStringList reszek = ertek.split(u'\n');
        const qsizetype oszlop = ki[0].size();
        ki[0] += igazit(reszek.first(), szelesseg, jobbra);
        for (qsizetype i = 1; i < reszek.size(); ++i) {
            if (ki.size() <= i) ki << QString();
            // Padding up to the column where the field began keeps the parts under each other:
            // after the eight characters of "Vevő:   ", the second part of a name starts behind
            // eight blanks.
            ki[i] = ki[i].leftJustified(oszlop, u' ') + igazit(reszek[i], szelesseg, jobbra);
        }
    }
    ki[0] += sor.mid(pos);
    // The empty list adds no line to the page count. A '?' line without any field is dropped too,
    // as nothing sets vanErtek.
    if (elhagyhato && !vanErtek) return {};
    for (QString& s : ki)
        s = rtrim(s);
    return ki;
}

QStringList szakaszKiir(const QStringList& sorok, const Kornyezet& k)
{
    QStringList ki;
    for (const QString& s : sorok)
        ki += sorKiir(s, k);
    return ki;
}

} // namespace

MatrixSablon MatrixSablon::parse(const QString& text)
{
    MatrixSablon t;
    // Lines before the first @szakasz go to the header section. Naming a section again appends to
    // it.
    QStringList* szakasz = &t.m_fej;
    QString szoveg = text;
    szoveg.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList sorok = szoveg.split(u'\n');
    if (!sorok.isEmpty() && sorok.last().isEmpty()) sorok.removeLast();
    for (const QString& sor : sorok) {
        if (sor.startsWith(u';')) continue;
        if (!sor.startsWith(u'@')) {
            mezokEllenoriz(sor);
            szakasz->append(sor);
            continue;
        }
        const QStringList p = sor.mid(1).simplified().split(u' ');
        const QString kulcs = p.value(0).toLower();
        const QString ertek = p.value(1);
        if (kulcs == QStringLiteral("kódlap")) {
            kodol(QString(), ertek); // refuses an unknown code page now, not at the print
            t.m_kodlap = ertek;
        } else if (kulcs == QStringLiteral("oldalhossz")) {
            bool ok = false;
            const int n = ertek.toInt(&ok);
            if (!ok || n < 1) throw std::invalid_argument("Hibás oldalhossz a sablonban: " + ertek.toStdString());
            t.m_oldalhossz = n;
        } else if (kulcs == QStringLiteral("szakasz")) {
            const QString nev = ertek.toLower();
            if (nev == QStringLiteral("fej")) szakasz = &t.m_fej;
            else if (nev == QStringLiteral("tétel")) szakasz = &t.m_tetel;
            else if (nev == QStringLiteral("lábléc")) szakasz = &t.m_lablec;
            else if (nev == QStringLiteral("lapfej")) szakasz = &t.m_lapfej;
            else throw std::invalid_argument("Ismeretlen szakasz a sablonban: " + ertek.toStdString());
        } else {
            throw std::invalid_argument("Ismeretlen utasítás a sablonban: " + sor.toStdString());
        }
    }
    return t;
}

QString MatrixSablon::szoveg(const Adatok& adatok) const
{
    QStringList sorok = szakaszKiir(m_fej, {adatok, nullptr});
    for (const Sor& t : adatok.tetelek)
        sorok += szakaszKiir(m_tetel, {adatok, &t});
    sorok += szakaszKiir(m_lablec, {adatok, nullptr});
    // A page header as long as the page would leave no room: left out.
    const QStringList lapfej = m_lapfej.size() < m_oldalhossz ? szakaszKiir(m_lapfej, {adatok, nullptr}) : QStringList();

    QString ki;
    int lapSor = 0;
    bool elsoLap = true;
    const auto lapvege = [&] {
        ki += u'\f';
        lapSor = 0;
        elsoLap = false;
    };
    for (const QString& s : sorok) {
        // The page header waits until another line really follows. With 72 lines a page, a text of
        // exactly 72 lines ends after one form feed, while a 73rd line opens a second page with
        // the header above it.
        if (lapSor == 0 && !elsoLap) {
            for (const QString& f : lapfej) {
                ki += f + QStringLiteral("\r\n");
                ++lapSor;
            }
        }
        ki += s + QStringLiteral("\r\n");
        if (++lapSor >= m_oldalhossz) lapvege();
    }
    // Closes a page that was begun but not filled. A text without any line still gives one form
    // feed.
    if (lapSor > 0 || ki.isEmpty()) ki += u'\f';
    return ki;
}

QByteArray MatrixSablon::nyomtat(const Adatok& adatok) const { return kodol(szoveg(adatok), m_kodlap); }

QByteArray kodol(const QString& text, const QString& kodlap)
{
    iconv_t cd = iconv_open(kodlap.toLatin1().constData(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("Ismeretlen kódlap: " + kodlap.toStdString());
    QByteArray ki;
    // Character by character, so that one the code page lacks becomes '?'
    // and the rest still prints.
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane takes two UTF-16 units, which have to be converted
        // together.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QByteArray be = text.mid(i, n).toUtf8();
        i += n;
        char kimenet[16];
        char* inp = be.data();
        size_t inLeft = size_t(be.size());
        char* outp = kimenet;
        size_t outLeft = sizeof kimenet;
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) {
            // Puts the converter back into its initial state, so that the failed character does
            // not affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            ki += '?';
            continue;
        }
        ki.append(kimenet, qsizetype(outp - kimenet));
    }
    iconv_close(cd);
    return ki;
}

} // namespace printing::matrix
