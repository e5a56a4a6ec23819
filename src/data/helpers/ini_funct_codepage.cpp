#include "data/ini_funct_codepage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QtCore/QChar>

namespace IniFunct {

namespace {

// The upper half (0x80-0xFF) of an 8-bit code page, read once from iconv:
// the character of each byte and the byte of each character.
struct CodePageTable {
    std::array<char16_t, 128> toUnicode{};  // 0 where the byte is unassigned
    // The byte of each UTF-16 unit from 0x80 on; 0 where the code page has
    // none (every byte of the upper half is 0x80 or more). Looked up by
    // index: files of hundreds of thousands of fields go through here.
    std::vector<unsigned char> fromUnicode = std::vector<unsigned char>(0x10000, 0);

    explicit CodePageTable(const char* codePage)
    {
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
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)
                && sizeof out - outLeft == 2) {
                const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(out[0])
                                                         | (static_cast<unsigned char>(out[1]) << 8));
                toUnicode[static_cast<std::size_t>(b - 0x80)] = u;
                fromUnicode[u] = static_cast<unsigned char>(b);
            }
        }
        iconv_close(cd);
    }

    // A character the code page lacks becomes one '?', so the output has one
    // byte per character of the text (a surrogate pair is one character).
    void append(QByteArray& out, QStringView text) const
    {
        const qsizetype start = out.size();
        out.resize(start + text.size());
        char* p = out.data() + start;
        const char16_t* s = text.utf16();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Four plain ASCII characters at a time: the fixed-width records
            // are mostly blanks, digits and letters without accents (the
            // units are read in little-endian order).
            static_assert(std::endian::native == std::endian::little);
#if defined(__SSE2__)
            // Sixteen at a time where the processor packs them.
            while (i + 16 <= n) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
                const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(a, b));
                p += 16;
                i += 16;
            }
#endif
            while (i + 4 <= n) {
                std::uint64_t w;
                std::memcpy(&w, s + i, sizeof w);
                if (w & 0xFF80FF80FF80FF80ull) break;
                p[0] = static_cast<char>(w);
                p[1] = static_cast<char>(w >> 16);
                p[2] = static_cast<char>(w >> 32);
                p[3] = static_cast<char>(w >> 48);
                p += 4;
                i += 4;
            }
            if (i >= n) break;
            const char16_t c = s[i];
            if (c < 0x80) {
                *p++ = static_cast<char>(c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i;
            const unsigned char b = fromUnicode[c];
            *p++ = b ? static_cast<char>(b) : '?';
        }
        out.resize(p - out.constData());
    }

    QByteArray encode(const QString& text) const
    {
        QByteArray out;
        append(out, text);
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
void AppendCp1250(QByteArray& out, QStringView text) { cp1250().append(out, text); }
QString FromCp1250(const QByteArray& bytes) { return cp1250().decode(bytes); }
QByteArray ToCp852(const QString& text) { return cp852().encode(text); }
void AppendCp852(QByteArray& out, QStringView text) { cp852().append(out, text); }
QString FromCp852(const QByteArray& bytes) { return cp852().decode(bytes); }
QByteArray AnsiToOem(const QString& text) { return ToCp852(text); }

} // namespace IniFunct
