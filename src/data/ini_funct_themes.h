#pragma once

// Colour themes of the windows, colour arithmetic, stored colour values,
// and the language labels of printed reports.

#include <array>

#include <QtCore/QString>
#include <QtGui/QColor>

namespace platform::report {
class Report;
struct Control;
} // namespace platform::report

class TDM;

namespace IniFunct {

// The eight colours of a theme, in record order (colour 1 at index 0).
struct TThemeColors {
    std::array<QColor, 8> colors;
    // Theme colour n (1..8).
    const QColor& operator()(int n) const { return colors[size_t(n - 1)]; }
};

// The colours of the current theme (theme 1 until another is chosen).
extern TThemeColors ThemeColors;

// Fills the five theme tables (done on first use too).
void InitThemeColors();
// The theme of that name (SZURKE, LILA, NARANCS, ZOLD, KEK; any case);
// false and no change for an unknown name.
bool SetThemeByName(const QString& name);
// 1 SZURKE, 2 LILA, 3 NARANCS, 4 ZOLD, 5 KEK; other values change nothing.
void SetThemeByIndex(int index);
// The theme the common look uses for a stored `color_main`: 1..5 as they
// are, any other value theme 1.
int ThemeIndexForSetting(int colorMain);
// A theme's colours without choosing it (index 1..5; others give theme 1).
const TThemeColors& Theme(int index);

int ClampChannel(int value);
// Adds `delta` to each of red, green and blue, clamped to 0..255.
QColor ShiftColor(const QColor& color, int delta);
// Each channel c becomes c - c * percent / 100 (rounded, halves to even).
QColor DarkenColor(const QColor& color, int percent);

// A colour stored as an integer in the settings (blue-green-red order,
// 0x00BBGGRR; system colours 0x800000nn / 0xFF0000nn by their palette
// counterpart) as a QColor, and back.
QColor ColorFromBGR(qint64 stored);
qint64 ColorToBGR(const QColor& color);

// The order number in a report label's name that takes part in the report
// language switch: the name ends in "_lang" (any case) and the part after
// its first "_" (at most 20 characters) without "_lang" is a number. False
// when the name ends in "_lang" but holds no number, or does not end so
// (then `isLanguageLabel` is false too).
bool ReportLanguageOrder(const QString& labelName, int& order, bool* isLanguageLabel = nullptr);

// Sets the "_lang" labels of a report to the phrases of document language
// `languageKey` (lang_key.key_code) with its font. An unknown key disables
// every such label. A label whose name holds no number shows the "Belső
// hiba" box; the others are still set and the result is false.
bool SetReportLanguage(TDM& dm, platform::report::Report& report, const QString& languageKey);
// Copies enabled state, left, width, font name, size and colour of one
// report label to another.
void CopyQRLabelLayout(const platform::report::Control& from, platform::report::Control& to);

// Sets a data text's font from the language key when the key is known.
bool SetDBTextLanguage(TDM& dm, platform::report::Control& text, const QString& languageKey);

} // namespace IniFunct
