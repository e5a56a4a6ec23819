#pragma once

#include <memory>

#include <QtCore/QString>
#include <QtGui/QFont>

class QTextDocument;

namespace platform::report {

// Text measured in mm on a fixed 720-dpi reference device, so that a
// layout comes out the same on screen, in a PDF and on paper.
double textWidthMm(const QString& text, const QFont& font);
// Height of the text in a box of the given width (wrapped when wrap).
double textHeightMm(const QString& text, const QFont& font, double widthMm, bool wrap);
// Height of HTML rich text laid out in the given width.
double richTextHeightMm(const QString& html, const QFont& defaultFont, double widthMm);
// HTML rich text laid out on the reference device in the given width, as
// it is measured and painted. The last few are kept (on the application's
// thread), so that the same text is parsed and laid out once for measuring
// and painting, and once for a run of letters with the same body. Only
// drawn, never changed.
std::shared_ptr<QTextDocument> richTextDocument(const QString& html, const QFont& defaultFont, double widthMm);

// The reference device's resolution.
constexpr double referenceDpi = 720.0;

} // namespace platform::report
