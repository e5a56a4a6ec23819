#pragma once

// Pictures stored in the database (item and category pictures and their
// thumbnails) are JPEG files; these helpers shrink them before they are
// stored.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>

#include "platform/core/user_error.h"

namespace platform::db {
class Connection;
}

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

// --- Pictures loaded into a record -------------------------------------------------
// The item and category picture dialogs load a file the same way: the
// bytes are checked to be a JPEG, shrunk when over the firm's size limit,
// refused when still over it, and a thumbnail is made. Everything happens on
// the bytes, without working files.

// The firm's settings for pictures loaded into records.
struct PictureSettings {
    qint64 maxBytes = 0;  // largest picture accepted (the setting in KiB x 1024)
    int shrinkWidth = 0;  // width of the box a too large picture is shrunk into; <= 0: no shrinking
    QSize thumbnail{150, 150};
};

// The picture limits of `_setup_main` and the thumbnail box of the webshop
// settings' first row (150 for a missing or non-numeric value; 150 x 150
// without the table or a row).
PictureSettings ReadPictureSettings(platform::db::Connection& conn);
QSize ReadThumbnailSize(platform::db::Connection& conn);

// A JPEG of the picture in `jpeg` that fits into width x height, as
// ResizeJpegFile makes it; empty when the picture has no size. Throws
// EJpegError (naming `name`) when the bytes are not a readable JPEG.
QByteArray ResizeJpeg(const QByteArray& jpeg, int width, int height, const QString& name = QString());

// Whether the bytes are a JPEG picture the program can decode (judged by
// the content, never by a file name).
bool IsReadableJpeg(const QByteArray& bytes);

struct LoadedPicture {
    bool accepted = false; // false: over the limit even after shrinking
    QByteArray picture;    // what goes into the picture column
    QByteArray thumbnail;  // empty: no thumbnail could be made (the old one stays)
};

// Prepares the file's bytes for storing under `settings`. Throws EJpegError
// (naming `name`) when they are not a readable JPEG.
LoadedPicture PreparePicture(const QByteArray& file, const PictureSettings& settings, const QString& name);
// The box a too large picture is shrunk into: the width and two thirds of
// it, rounded (800 gives 800 x 533).
QSize ShrinkBox(int width);


} // namespace IniFunct
