/*
 * Keeps the active colour theme, converts and adjusts colours, and fits report labels to a chosen
 * language. The theme functions share ThemeColors and one table built on first use;
 * SetThemeByIndex goes through SetThemeByName, which copies a table row into ThemeColors.
 * SetReportLanguage picks its labels and their text numbers with ReportLanguageOrder, then takes
 * captions and font from the language service reached through langOf.
 */
#include "data/ini_funct_themes.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include "data/lang_service.h"
#include "data/message_box.h"
#include "platform/report/report.h"

namespace IniFunct {

// Holds no valid colour until something sets it; the first call that reaches themes() gives it the
// first theme, so InitThemeColors or such a call has to come before it is read.
TThemeColors ThemeColors;

namespace {

struct NamedTheme {
    const char* name;
    TThemeColors colors;
};

std::array<NamedTheme, 5>& themes()
{
    static std::array<NamedTheme, 5> table;
    static bool filled = false;
    if (!filled) {
        auto make = [](const char* name, std::array<unsigned, 8> rgb) {
            NamedTheme t{name, {}};
            // The table gives colours as 0xRRGGBB; fromRgb ignores the alpha byte, so they come
            // out opaque.
            for (size_t i = 0; i < 8; ++i) t.colors.colors[i] = QColor::fromRgb(QRgb(rgb[i]));
            return t;
        };
        table = {make("SZURKE", {0xD4D4D4, 0x646464, 0xFFFFFF, 0xB8B8B8, 0x989898, 0x989898, 0xFF0000, 0xB8B8B8}),
                 make("LILA", {0xB79BE6, 0x630CF3, 0xFFFFFF, 0x988AB7, 0x71539D, 0x8575DF, 0xFF0000, 0xBAA5DA}),
                 make("NARANCS", {0xFFB56A, 0xFF8040, 0xFFFFFF, 0xE6994D, 0xEE5B2B, 0xD89149, 0xFF0000, 0xDE7D54}),
                 make("ZOLD", {0xB7FFB7, 0x008000, 0xFFFFFF, 0xA8C987, 0x4F9331, 0x53A941, 0xFF0000, 0xACE089}),
                 make("KEK", {0xAED5FB, 0x0078B3, 0xFFFFFF, 0x7DBFEC, 0x4886F9, 0x4886F9, 0xFF0000, 0x7DBFEC})};
        filled = true;
        // A theme put in place before the first fill is kept; only an untouched ThemeColors, whose
        // first colour is invalid, gets SZURKE.
        if (!ThemeColors.colors[0].isValid()) ThemeColors = table[0].colors;
    }
    return table;
}

// The palette colour standing for a system colour index of the stored
// values (the few the settings can hold).
QColor systemColor(int index)
{
    // Without a QGuiApplication there is no application palette to ask, so a default QPalette
    // answers.
    const QPalette p = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette()
                                                                                    : QPalette();
    switch (index) {
    case 5: return p.color(QPalette::Base);             // window background
    case 8: return p.color(QPalette::Text);             // window text
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);          // button face
    case 18: return p.color(QPalette::ButtonText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

// Delphi's Round: halves to the even neighbour; n / d with d > 0.
int roundHalfEven(int n, int d)
{
    // Division truncates towards zero, so a negative remainder is moved into 0..d-1 and q lowered
    // to the floor: -250 / 100 gives q -3 and r 50, and the tie then goes to the even -2.
    int q = n / d;
    int r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q % 2) != 0)) ++q;
    return q;
}

} // namespace

void InitThemeColors()
{
    themes();
}

const TThemeColors& Theme(int index)
{
    auto& t = themes();
    // Indexes count from 1: 3 gives row 2, NARANCS, while 0 or 6 falls back to the first theme.
    return t[size_t(index >= 1 && index <= 5 ? index - 1 : 0)].colors;
}

bool SetThemeByName(const QString& name)
{
    for (const NamedTheme& t : themes())
        if (name.toUpper() == QLatin1String(t.name)) {
            ThemeColors = t.colors;
            return true;
        }
    return false;
}

void SetThemeByIndex(int index)
{
    // The order must match the rows in themes(), because Theme takes the same index as a row
    // position.
    static const char* const names[] = {"SZURKE", "LILA", "NARANCS", "ZOLD", "KEK"};
    // Unlike Theme, an index out of range changes nothing.
    if (index < 1 || index > 5) return;
    SetThemeByName(QLatin1String(names[index - 1]));
}

int ThemeIndexForSetting(int colorMain)
{
    return colorMain >= 1 && colorMain <= 5 ? colorMain : 1;
}

int ClampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

QColor ShiftColor(const QColor& color, int delta)
{
    const QColor c = color.toRgb();
    // Channels are limited one by one, so 250 shifted by 10 stops at 255; alpha is dropped.
    return QColor(ClampChannel(c.red() + delta), ClampChannel(c.green() + delta), ClampChannel(c.blue() + delta));
}

QColor DarkenColor(const QColor& color, int percent)
{
    const QColor c = color.toRgb();
    // Ties go to the even amount: 25 percent of 54 is 13.5, so 14 is taken off and 40 remains.
    auto ch = [percent](int v) { return ClampChannel(v - roundHalfEven(v * percent, 100)); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

QColor ColorFromBGR(qint64 stored)
{
    const quint32 v = quint32(stored);
    // The cast keeps the low 32 bits, so a negative stored value works: -16777211 is 0xFF000005
    // and gives system colour 5. Other values have red in the lowest byte, so 255 is pure red.
    if ((v & 0xFF000000u) == 0x80000000u || (v & 0xFF000000u) == 0xFF000000u) return systemColor(int(v & 0xFFu));
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint64 ColorToBGR(const QColor& color)
{
    const QColor c = color.toRgb();
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

bool ReportLanguageOrder(const QString& labelName, int& order, bool* isLanguageLabel)
{
    const bool lang = labelName.endsWith(QLatin1String("_lang"), Qt::CaseInsensitive);
    if (isLanguageLabel) *isLanguageLabel = lang;
    if (!lang) return false;
    // The number is read after the first underscore: QRLabel_12_lang leaves 12_lang, then 12. A
    // name like Label_lang leaves no number, so the result is false although it is a language
    // label.
    const int us = labelName.indexOf(u'_');
    QString part = labelName.mid(us + 1, 20).toLower();
    part.remove(QStringLiteral("_lang"));
    bool ok = false;
    order = part.toInt(&ok);
    return ok;
}

bool SetReportLanguage(TDM& dm, platform::report::Report& report, const QString& languageKey)
{
    TLangKeyInfo info;
    langOf(dm).GetLangKeyInfo(languageKey, info);
    std::vector<platform::report::Control*> labels;
    for (platform::report::Band* band : report.bands())
        for (const auto& c : band->controls()) {
            bool isLang = false;
            int order = 0;
            ReportLanguageOrder(c->name, order, &isLang);
            if (c->kind == platform::report::ControlKind::Label && isLang) labels.push_back(c.get());
        }
    // A language without a key code hides the language labels and counts as success.
    if (info.key_code.isEmpty()) {
        for (platform::report::Control* c : labels) c->enabled = false;
        return true;
    }
    bool allSet = true;
    for (platform::report::Control* c : labels) {
        int order = 0;
        if (!ReportLanguageOrder(c->name, order)) {
            ShowBox(QStringLiteral("Belső hiba a ") + report.name()
                        + QStringLiteral(" nyomtatvány nyelvi kiegészítésében: ") + c->name,
                    QStringLiteral("Belső hiba"));
            // One bad label does not stop the rest; it keeps its caption and state, and the result
            // turns false.
            allSet = false;
            continue;
        }
        QString text;
        langOf(dm).GetBizonylat_nyelvInfo(order, QStringLiteral("lang_") + languageKey, text);
        c->caption = text;
        if (!info.font.trimmed().isEmpty()) c->font.setFamily(info.font.trimmed());
        c->enabled = true;
    }
    return allSet;
}

void CopyQRLabelLayout(const platform::report::Control& from, platform::report::Control& to)
{
    to.enabled = from.enabled;
    // Only left edge and width are copied; the target keeps its top and height.
    to.geometry.moveLeft(from.geometry.left());
    to.geometry.setWidth(from.geometry.width());
    to.font.setFamily(from.font.family());
    to.font.setPointSizeF(from.font.pointSizeF());
    to.color = from.color;
}

bool SetDBTextLanguage(TDM& dm, platform::report::Control& text, const QString& languageKey)
{
    TLangKeyInfo info;
    langOf(dm).GetLangKeyInfo(languageKey, info);
    if (!info.key_code.isEmpty() && !info.font.trimmed().isEmpty()) text.font.setFamily(info.font.trimmed());
    return true;
}

} // namespace IniFunct
