#pragma once

#include <QtCore/QString>

// The Hungarian title of a grid column by its field name, for the columns the
// lists and the document lines show without a title of their window's; empty
// for a name the program has no title for. The window side hands it to the
// grids.
QString gridColumnTitle(const QString& fieldName);
