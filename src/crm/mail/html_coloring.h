#pragma once

// The HTML colouring of the compose window's body: blue outside tags, red
// inside a tag ("<" or "{" opens one, ">" or "}" closes it and stays red),
// green inside a double-quoted value within a tag. The opening quote keeps
// the colour of the character before it; the quoted state carries over the
// end of a tag, so a quote left open greens the next tag.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace crm {

enum class HtmlSzin { Kek, Piros, Zold };

// Where the colouring stands between two pieces of a text (the lines of an
// editor, coloured one by one).
struct HtmlAllapot {
    bool tag = false;
    bool idezet = false;
    HtmlSzin elozo = HtmlSzin::Kek;
};

// One colour per character of `text`; `allapot` carries on from the piece
// before and is left for the next.
QList<HtmlSzin> htmlSzinek(const QString& text, HtmlAllapot& allapot);
QList<HtmlSzin> htmlSzinek(const QString& text);
QColor htmlSzinRgb(HtmlSzin szin);

} // namespace crm
