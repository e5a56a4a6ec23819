/*
 * Converts text between QString and two 8-bit code pages, Windows-1250 and 852, by table lookup.
 * Each page's table is filled through iconv at the first conversion that needs it and then kept,
 * so later conversions never call iconv. Characters below 0x80 bypass the tables in both
 * directions, since both pages share ASCII there.
 */
#include "data/ini_funct_codepage.h"

#include <array>
#include <iconv.h>
#include <stdexcept>
#include <string>

#include <QtCore/QHash>

namespace IniFunct {

namespace {

// The upper half (0x80-0xFF) of an 8-bit code page, read once from iconv:
// the character of each byte and the byte of each character.
struct CodePageTable {
    std::array<char16_t, 128> toUnicode{};  // 0 where the byte is unassigned
    QHash<char16_t, char> fromUnicode;

    explicit CodePageTable(const char* codePage)
    {
        // The byte order is named explicitly because plain "UTF-16" may put a byte order mark in
        // front, which would break the two-byte test below.
        iconv_t cd = iconv_open("UTF-16LE", codePage);
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv does not know the code page ") + codePage);
        for (int b = 0x80; b <= 0xFF; ++b) {
            char in = static_cast<char>(b);
            char out[8];
            char* inPtr = &in;
            char* outPtr = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            // Returns the converter to its initial state, so a byte that failed cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // An unassigned byte fails here and keeps its 0 in toUnicode, which decode() turns
            // into U+FFFD.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)
                && sizeof out - outLeft == 2) {
                // Low byte first: 0xF5 in CP1250 arrives as 0x51 0x01 and gives U+0151.
                const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(out[0])
                                                         | (static_cast<unsigned char>(out[1]) << 8));
                toUnicode[static_cast<std::size_t>(b - 0x80)] = u;
                fromUnicode.insert(u, static_cast<char>(b));
            }
        }
        iconv_close(cd);
    }

    // A character the code page lacks becomes one '?', so the output has one
    // byte per character of the text.
    QByteArray encode(const QString& text) const
    {
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.unicode() < 0x80) {
                out.append(static_cast<char>(c.unicode()));
                continue;
            }
            // Skips the second half of a surrogate pair; the first half is not in the table, so
            // the whole pair becomes a single '?'.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
            out.append(fromUnicode.value(c.unicode(), '?'));
        }
        return out;
    }

    QString decode(const QByteArray& bytes) const
    {
        QString out;
        out.reserve(bytes.size());
        for (char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            if (u < 0x80) {
                out.append(QLatin1Char(b));
                continue;
            }
            const char16_t c = toUnicode[u - 0x80];
            out.append(c ? QChar(c) : QChar(QChar::ReplacementCharacter));
        }
        return out;
    }
};

const CodePageTable& cp1250()
{
    // Built once even when threads race for it; if the constructor throws, the next call tries
    // again.
    static const CodePageTable table("CP1250");
    return table;
}

const CodePageTable& cp852()
{
    static const CodePageTable table("CP852");
    return table;
}

} // namespace

QByteArray ToCp1250(const QString& text) { return cp1250().encode(text); }
QString FromCp1250(const QByteArray& bytes) { return cp1250().decode(bytes); }
QByteArray ToCp852(const QString& text) { return cp852().encode(text); }
QString FromCp852(const QByteArray& bytes) { return cp852().decode(bytes); }
QByteArray AnsiToOem(const QString& text) { return ToCp852(text); }

} // namespace IniFunct
