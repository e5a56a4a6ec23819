/*
 * Colours HTML source with a small state machine, one colour per character; the state passed by
 * reference lets an editor colour line after line, while the shorter overload starts afresh.
 */
#include "crm/mail/html_coloring.h"

namespace crm {

QList<HtmlSzin> htmlSzinek(const QString& text)
{
    HtmlAllapot a;
    return htmlSzinek(text, a);
}

QList<HtmlSzin> htmlSzinek(const QString& text, HtmlAllapot& allapot)
{
    QList<HtmlSzin> out;
    out.reserve(text.size());
    bool& tag = allapot.tag;
    bool& quoted = allapot.idezet;
    HtmlSzin& elozo = allapot.elozo;
    for (QChar c : text) {
        // Opening before the colour is chosen and closing after it keeps both brackets inside the
        // tag.
        if (c == u'<' || c == u'{') tag = true;
        HtmlSzin szin;
        if (tag && c == u'"') {
            const bool nyito = !quoted;
            quoted = !quoted;
            // In <a="b"> both quotes are red and b is green.
            szin = nyito ? elozo : HtmlSzin::Piros;
        } else {
            szin = !tag ? HtmlSzin::Kek : quoted ? HtmlSzin::Zold : HtmlSzin::Piros;
        }
        out.append(szin);
        elozo = szin;
        if (c == u'>' || c == u'}') tag = false;
    }
    return out;
}

QColor htmlSzinRgb(HtmlSzin szin)
{
    switch (szin) {
    case HtmlSzin::Kek:
        return QColor(0, 0, 255);
    case HtmlSzin::Piros:
        return QColor(255, 0, 0);
    case HtmlSzin::Zold:
        break;
    }
    return QColor(0, 128, 0);
}

} // namespace crm
