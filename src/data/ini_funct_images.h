#pragma once

// Pictures stored in the database (item and category pictures and their
// thumbnails) are JPEG files; these helpers shrink them before they are
// stored.

#include <QtCore/QString>

#include "platform/core/user_error.h"

namespace IniFunct {

// A picture file that cannot be decoded (not a JPEG, cut short, unreadable).
// The text is the Hungarian message to show; the caller changes nothing.
class EJpegError : public platform::UserError {
public:
    explicit EJpegError(const QString& path);
};

// Whether `path` holds a picture the program can decode.
bool IsReadablePicture(const QString& path);

// Writes into `target` a JPEG of the picture in `source` that fits into
// width x height keeping its proportions. The decoder reduces large
// pictures at reading (to a half, quarter or eighth) and the result is drawn
// into the new size. False when the picture has no size (or the box has
// none, or the target cannot be written); throws EJpegError when the source
// cannot be decoded.
bool ResizeJpegFile(const QString& source, const QString& target, int width, int height);

// The size ResizeJpegFile gives a picture of w x h in a box of
// boxW x boxH, and the reduction (1, 2, 4 or 8) the decoder reads it at.
struct JpegFit {
    int width = 0;
    int height = 0;
    int reduction = 1;
};
JpegFit FitJpeg(int w, int h, int boxW, int boxH);

} // namespace IniFunct
